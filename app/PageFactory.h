#pragma once
// The page factory: the one place that knows which class implements each form page. Given a page id
// it builds the page object over a form list and hands back the routine through which form events
// reach it. The caller owns the page and deletes it (most callers after one event).
//
// The selection compares the whole page id (form number x 1000 + 5 x page index; the dialog-data
// pages 931011 and 933011 are the only ids that are not multiples of 5). A page id that is not in the
// table is no error: both outputs are null.

#include "forms/model/VtForm.h"

#include <vector>

// The routine a form window delivers its events through: every page class gets the same one.
using PageEventRoutine = int (CFormControl::*)(const FormEvent&);

struct PageClassName {
    int pageId;
    const char* className;
};
// Every page id the factory knows, ascending, with the name of its page class.
std::vector<PageClassName> pageClassTable();
// The page class of a page id; null for an id outside the table.
const char* pageClassName(int pageId);

// Whether the form has pages of its own class: a form whose pages are all plain (its classes not
// written yet) cannot be worked on and is not opened.
bool formPagesBuilt(int formNo);

// A new page object of the page id's class constructed with (list, page id, instance), its document
// engine set; the routine is CFormControl::dispatchProcess. Unknown page id: both null.
void createPageObject(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list,
                      ReturnFileEngine* engine);
