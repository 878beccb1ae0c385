#pragma once
// Copy tables of the person tax calculation between its data form (900/910), its result page
// (930/932) and its dialog-data form (931/933). Every field is of instance 1. The tables are held
// for this year; the next year exchanges the form numbers, and rows marked for one year only are
// skipped (or used) there. Rows are applied in order: a field written twice ends with the later
// row, and a conditional row leaves its field alone when its condition fails.

#include "forms/model/UxForm.h"
#include "tax/EngineRecords.h"

#include <cstdint>
#include <span>
#include <variant>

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
    Thousands,   // a - b rounded down to a multiple of 1000, never below 0 (a taxable amount)
    Share,       // a * b / c; 0 when c = 0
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

// Rows between the data form and the engine's records. A number read into an integer field of the
// input record is truncated toward zero; text fields travel as text; integers and flags are written
// to the form as numbers.
using In = CSBCurrentInput;
using Out = CSBCurrentOutput;
using InField = std::variant<double In::*, std::int32_t In::*, RWCString In::*>;

struct InputRow {
    int field;
    InField member;
    Year year = Year::Both;
};

struct Zero {};
enum class Formula : unsigned char {
    SmallerStateTax,    // the smaller of the lower-bracket and the earned-income state tax
    StateTaxAboveLower, // 0 when the field before took the earned-income tax, else its excess
};
using OutField = std::variant<Zero, Formula, double Out::*, std::int32_t Out::*, bool Out::*, double In::*,
                              std::int32_t In::*, RWCString In::*>;

struct OutputRow {
    int field;
    OutField source;
    Year year = Year::Both;
};

// The settings that choose the proposals of a new data form.
struct SeedSettings {
    int autoInterest = 0;    // interest calculated automatically when 1
    int autoCalculation = 0; // the page starts in automatic mode when not 0
};

// A data form just created: the year constants of a fresh input record and the proposals.
void seedNewDataForm(CUxForm& form, const In& fresh, const SeedSettings& settings, bool nextYear);
// The year constants shown on the data form, on every calculation.
void writeYearConstants(CUxForm& form, const In& in, bool nextYear);
// The data form (and the two result-page amounts) into the input record.
void readInputRecord(const CUxForm& form, In& in, bool nextYear);
// The engine's results, and the input fields the engine may have changed, into the data form.
void writeResults(CUxForm& form, const Out& out, const In& in, bool nextYear);

std::span<const InputRow> newDataFormRows();
std::span<const InputRow> yearConstantRows();
std::span<const InputRow> inputRecordRows();
std::span<const OutputRow> resultRows();

} // namespace taxmaps
