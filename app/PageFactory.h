#pragma once
// The page factory: the one place that knows which class implements each form page. Given a page id
// it builds the page object over a form list and hands back the routine through which form events
// reach it. The caller owns the page and deletes it (most callers after one event).
//
// The factory knows no page itself: each wing lists its forms' pages (returnforms/<wing>/Pages.cpp,
// see forms/model/PageRows.h) and the factory merges the wings' tables. The selection compares the
// whole page id (form number x 1000 + 5 x page index; the dialog-data pages 931011 and 933011 are the
// only ids that are not multiples of 5). A page id that is in no table is no error: both outputs are
// null.

#include "forms/model/PageRows.h"

#include <vector>

// The routine a form window delivers its events through: every page class gets the same one.
using PageEventRoutine = int (CFormControl::*)(const FormEvent&);

class PageFactory {
public:
    explicit PageFactory(const std::vector<PageTable>& wings);

    // Every row of the wings, ascending by page id.
    const std::vector<PageRow>& rows() const { return rows_; }
    // The row of a page id; null for an id in no table.
    const PageRow* find(int pageId) const;
    // Whether the form has pages of its own class: a form whose pages are all plain (its classes not
    // written yet) cannot be worked on and is not opened.
    bool formPagesBuilt(int formNo) const;
    // A new page object of the page id's class (a plain CVtForm for a row without a class of its own)
    // constructed with (list, page id, instance), its document engine set; the routine is
    // CFormControl::dispatchProcess. Unknown page id: both null.
    void create(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list,
                ReturnFileEngine* engine) const;

private:
    std::vector<PageRow> rows_;
};

// The wings of the program, each its own table.
std::vector<PageTable> programWings();
// The factory over the program's wings.
const PageFactory& programPageFactory();

// The program factory's answers, for the main window.
const char* pageClassName(int pageId);
bool formPagesBuilt(int formNo);
void createPageObject(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list,
                      ReturnFileEngine* engine);
