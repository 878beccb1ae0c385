#pragma once

// The benchmarks' return of 200 form instances: INK1 with K10, FR, N1A, K1 and K5 attachments,
// some free-standing, some below INK1 or K1.

#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"

namespace apptest {

inline void fillTwoHundredForms(CForm2Dlist& list)
{
    list.deleteAll();
    int n = 1;
    auto add = [&](int formNo, int instance, int parent) { list.addForm(formNo, instance, n++, parent, 1, 0); };
    for (int i = 1; i <= 40; ++i)
        add(form::K10, i, 200);
    for (int i = 1; i <= 60; ++i)
        add(form::FR, i, 200);
    for (int i = 1; i <= 40; ++i)
        add(form::N1A, i, i % 2 ? 0 : 200);
    add(form::K1, 1, 200);
    for (int i = 1; i <= 58; ++i)
        add(form::K5, i, i % 3 ? 141 : 0);
    list.addForm(form::INK1, 1, 200, 0, 1, 0);
    list.invalidateIndex();
}

} // namespace apptest
