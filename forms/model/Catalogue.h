#pragma once
// The form catalogue: form numbers, codes, titles, series and the classification of forms. Pure
// functions over fixed tables.

#include "forms/model/FormCodes.h"
#include "kit/tools/RWCString.h"

#include <cstddef>

// The form code as a text value; empty for numbers outside the table.
RWCString formNoToCode(int formNo);
// The form number of a code, compared byte for byte; 0 when unknown. A few program-made forms are not
// found by their code.
int stringToFormNo(const RWCString& code);
// Title of a series, a form or a page (one key space); empty when the table has none.
RWCString formNoToTitle(int key);
// The kind of return a main form stands for ("Allmän självdeklaration" ...); empty otherwise.
RWCString formNoToDeklarationstyp(int formNo, int series);
int isSeriesMainForm(int formNo, int series);
// The series a new instance of the form goes into. Callers pass mode 1; other modes give 1.
int formNoToSeries(int mode, int formNo);
int allowsSeveralInstances(int formNo);
// 1 for forms every kind of return may hold; 210 and 830 only under main form 135.
int isFormAlwaysAllowed(int formNo, int mainFormNo);
// Values up to 103000 are series numbers, larger ones page ids.
int hasNavigationTab(int seriesOrPageId);
int isPrintableFormPage(int pageId);
// 0 for a page that form printing skips or whose ".ctl" file exists and is empty; 1 otherwise
// (also when the file is missing), looking for "<page id>.ctl" in the program folder (or the given one).
int isPrintablePageWithControls(int pageId);
int isPrintablePageWithControls(int pageId, const RWCString& programFolder);
// The form the catalogue names for a menu command; 0 for other commands. For the tax-calculation
// items (872-877) this is the calculation's data form, not the page the item opens; some form items
// have no entry.
int commandToFormNo(int commandId);

// The form items of the main menu: the form an item opens and the instance it asks for (0: the
// open-form operation chooses); catalogueFormNo is what commandToFormNo answers for the command.
struct MenuFormCommand {
    int commandId;
    int formNo;
    int instance;
    int catalogueFormNo;
};
// Null for a command that is not a form item.
const MenuFormCommand* menuFormCommand(int commandId);
const MenuFormCommand* menuFormCommandTable();
std::size_t menuFormCommandCount();
// Whether a form belongs to the print selection flag of the print dialog.
int isFormInPrintSelection(int selectionFlag, int formNo);

// The command-to-form pairs, for checks over the whole table.
struct CommandForm {
    int commandId;
    int formNo;
};
const CommandForm* commandFormTable();
std::size_t commandFormCount();
