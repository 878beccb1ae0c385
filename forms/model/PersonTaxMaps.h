#pragma once
// Copy tables of the person tax calculation between its data form (900/910), its result page
// (930/932) and its dialog-data form (931/933). Every field is of instance 1. The tables are held
// for this year; the next year exchanges the form numbers, and rows marked for one year only are
// skipped (or used) there. Rows are applied in order: a field written twice ends with the later
// row, and a conditional row leaves its field alone when its condition fails.

#include "forms/model/UxForm.h"

#include <span>

namespace taxmaps {

enum class Op : unsigned char {
    Copy,        // the number of a
    Const,       // k
    Text,        // the text of a
    Eq,          // 1 if a = k, else 0
    Ne,          // 1 if a != k, else 0
    ConstIf,     // k, written only when a != 0
    Choose,      // text t1 if a != 0, else t2
    SupportArea, // unless the user chose it: 1 if a != 0 and b = 0, else 0
    OverK,       // the larger of 0 and a - k
    PosDiff,     // the positive part of a - b
    Sum,         // a + b + c (c optional)
    PosSum,      // the positive parts of a, b and c added
    Pick,        // a if c != 0, else b
    Thousands,   // a - b, rounded down to a multiple of 1000
    Share,       // a * b / c, written only when c != 0
    Minus,       // -a when a < 0, else 0
    Abs,         // |a|
    AllZero,     // 1 if a, b and c are all 0, else 0
    ParishFlag,  // from the taxpayer's parish code: 1 in support area A when a = 0, else 0;
                 // unchanged when the code is empty
};

enum class Year : unsigned char { Both, Current, Next };

struct Row {
    int target;
    Op op;
    int a = 0;
    int b = 0;
    int c = 0;
    double k = 0;
    const char* t1 = "";
    const char* t2 = "";
    Year year = Year::Both;
};

// The field id of the next year's forms: 900 -> 910, 930 -> 932, 931 -> 933.
int nextYearField(int fieldId);

// Applies the rows to the forms of `form`'s return, for the next year when `nextYear` is set.
void apply(CUxForm& form, std::span<const Row> rows, bool nextYear);

// The tables, in the order they are listed here.
std::span<const Row> newDialogDataRows();  // a dialog-data form just created
std::span<const Row> radioStateRows();     // after a transfer (modes 1 and 2)
std::span<const Row> dialogToDataRows();   // the dialog-data form into the data form (mode 0)
std::span<const Row> resultPageRows();     // the result page from the data form
std::span<const Row> dialogRefreshRows();  // refreshing the dialog-data form, last of all

} // namespace taxmaps
