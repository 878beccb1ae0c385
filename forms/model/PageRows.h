#pragma once
// A wing's page table: each wing of return forms (returnforms/<wing>/Pages.cpp) lists the page ids of
// its forms with the name of each page's class and, once the class is written, the function that
// builds it. The page factory merges the wings' tables; a row without a builder is a plain CVtForm page
// (a form whose class has not been written yet).

#include "forms/model/VtForm.h"

#include <span>

using PageMaker = CVtForm* (*)(CForm2Dlist* list, int pageId, int instance);

struct PageRow {
    int pageId;
    const char* className;
    // Null: the page has no class of its own and is built as a plain CVtForm.
    PageMaker make = nullptr;
};

// The builder of page class T, for a row of a wing's table: {150000, "CN1_1", makePage<CN1_1>}.
template <class T>
CVtForm* makePage(CForm2Dlist* list, int pageId, int instance)
{
    return new T(list, pageId, instance);
}

using PageTable = std::span<const PageRow>;
