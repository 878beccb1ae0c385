#pragma once
// Free functions over a return's form list and the page definition files: the main form of a series,
// page numbers, form labels ("Nr2-K4-3"), whether a form may be added to a return, whether a return
// holds anything for a print selection, and the fixed reference tables of two calculation pages.

#include "forms/model/FormLists.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <vector>

// The instances of the series by ascending attachment number, the first in list order of each
// number; the walk ends before the number 0 (so a series holding a 0 gives only its negative
// numbers). Read from the form list's index of the walks.
std::vector<CFormInstance*> seriesInAttachmentOrder(const CForm2Dlist& list, int series);

// The instance numbers of the form, ascending, as the list's walk by instance number gives them (it
// ends before the number 0 the same way). Read from the form list's index of the walks.
std::vector<int> instanceNumbersInOrder(const CForm2Dlist& list, int formNo);

// The first instance of that walk that is the series' main form; null when there is none.
CFormInstance* findMainInstance(const CForm2Dlist& list, int series);

// The form number of the first instance of the series (by ascending attachment number) that is the
// series' main form; 0 when there is none.
int findMainForm(const CForm2Dlist& list, int series);

// Instances looked at by the passes of findMainInstance and findMainForm since the start (the list's
// index counts its own, formListScanVisits): the large-return tests check that they look at each
// instance a bounded number of times.
std::uint64_t seriesWalkVisits();

// Page number: 1 + the number of the form's definition files whose page id is below the page id.
int pageIdToPageNumber(int pageId);
// The page id with that page number; 0 when none or the form number is 0.
int pageNumberToPageId(int formNo, int pageNumber);

// "Nr" + instance + "-" (instance above 1), the form code, "-" + page number (page id above 0).
RWCString formInstanceLabel(int formNo, int instance, int pageId);
// 1 when the label names an existing page (and an instance above 1 only for a form that allows
// several); the outputs keep what was parsed either way. Case-insensitive.
int parseFormLabel(const RWCString& text, int& formNo, int& instance, int& pageId, int& fieldNo);
// The same; pageGiven tells whether the text gave a page part.
int parseFormLabelWithPage(const RWCString& text, int& formNo, int& instance, int& pageId, int& pageGiven);
// "<label>..<label>" or one label; 1 when both ends parse.
int parseFormLabelRange(const RWCString& text, int& formNo, int& instance, int& firstPageId, int& lastPageId,
                        int& pageGiven);

// Whether the form may be added to the return: never for numbers of 1000 or more; always for forms
// allowed everywhere or when the form's series has no main form; otherwise when the allowed-forms
// tree of the main form holds the form's code.
int isFormAllowed(const CForm2Dlist& list, int formNo);
// 1 when an instance of series 1 has a form of the print selection.
int isAnyFormInPrintSelection(const CForm2Dlist& list, int selectionFlag);

int isAtMost100(double x);

// Conversion factors by year (tables 1-4) of the K10 sub-attachment.
double conversionFactorByYear(int table, int year);
// Household amounts of the housing-cost calculation by number of persons.
double householdAmountA(int persons);
double householdAmountB(int persons);
double householdAmountC(int persons);
// kind 1, 2 or 3; 0 for any other kind.
double householdAmountD(int persons, int kind);
// Person amounts by age and the first letter of the category text (K, M, F or P); table C takes
// F and P at 11 to 14 as K and M.
double personAmountA(int age, const RWCString& category);
double personAmountB(int age, const RWCString& category);
double personAmountC(int age, const RWCString& category);
double personAmountD(int age, const RWCString& category);
double personAmountE(int age, const RWCString& category);
