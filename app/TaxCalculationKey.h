#pragma once
// Ctrl+T, the tax-calculation key of the main window: which year's calculation it goes to, and the
// menu command of that calculation for the return's kind.

enum class TaxKeyChoice { Nothing, ThisYear, NextYear, Ask };

// By the form of the page shown (0 without a form window) and whether the return holds instance 1
// of a preliminary-return form: the basic data and the preliminary-return forms go to next year, the
// person's result pages stay, any other form goes to this year; without a form window the person is
// asked when the return holds a preliminary-return form.
TaxKeyChoice taxKeyChoice(int shownFormNo, bool preliminaryForms);
// The preliminary-return forms that make the key ask.
bool isPreliminaryReturnForm(int formNo);
// The calculation item of the menu for the main form (INK2 135, INK3 190, INK4 140, any other the
// person's) and the year.
int taxCalculationCommand(int mainFormNo, bool thisYear);
