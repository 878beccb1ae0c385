#pragma once
// The damping rule ("Dämpningsregeln"): when a property's taxation value rose at a general
// assessment, the value to tax is phased in over three tax years. These are the computations of
// the four damping dialogs, kept apart from their widgets so that a form can run them without a
// window (FR recomputes its properties silently). Each calculator holds the numbers its dialog shows,
// by the dialog's control ids, and recomputes as the dialog does when a control is left.

#include "forms/model/FormLists.h"

namespace damping {
// Control ids shared by the dialogs.
constexpr int Old = 103, Increase = 104, Year1 = 106, Year2 = 107, Year3 = 108, New = 110, Land = 112,
              Area = 140, Lowest = 216, Permanent = 125;
} // namespace damping

// The numbers of a value dialog.
struct DampingValues {
    double old = 0;      // 103
    double increase = 0; // 104
    double year1 = 0;    // 106
    double year2 = 0;    // 107
    double year3 = 0;    // 108
    double newValue = 0; // 110
    double land = 0;     // 112
    double area = 0;     // 140
    double lowest = 0;   // 216
    bool permanent = false;

    // The number behind a control id; null for an id the dialogs do not have.
    double* at(int controlId);
};

// The special-assessment terms of a row: S = the rise between the two assessments, H half of it.
struct SpecialTerms {
    double s = 0;
    double h = 0;
};

// The row's three special-assessment fields and the form instance that holds them.
struct SpecialFields {
    int first = 0, second = 0, third = 0;
    int instance = 0;
};

// Whether the page of a special-assessment field is one whose instance may hold them (FR 265000,
// BUFS 560000, BUFH 565000; `bufhOnly` admits only BUFH) and that instance exists.
bool specialFieldsReadable(const CForm2Dlist* list, const SpecialFields& fields, bool bufhOnly);
// S and H from the first two fields when readable, else zero.
SpecialTerms specialTerms(const CForm2Dlist* list, const SpecialFields& fields, bool bufhOnly);

// The lowest value under the land limitation (216) for the year value V and the rate r.
double lowestValueUnderLandLimit(double yearValue, double land, double newValue, double area, double rate);

// 648, general assessment: the increase in thirds over the three years.
class GeneralDampingCalc {
public:
    // Keeps the inputs: 103, 104 when not negative, 110 = old + increase when old is not 0; then
    // recomputes as for 103.
    void setInputs(double old, double increase, SpecialTerms terms);
    void validate(int controlId);

    DampingValues values;
    SpecialTerms terms;
};

// 657, an agricultural unit.
class AgriculturalDampingCalc {
public:
    void setInputs(double old, double increase, double land, double area, bool permanent, double rate);
    // True when the land-value warning is due now (and marks it shown).
    bool validate(int controlId);
    // 107 when 104 is above 0, else 110; capped by 216 when that is set.
    double resultValue() const;

    DampingValues values;
    double rate = 0;
    bool landWarned = false;
};

// 658, small houses (also run unseen by FR).
class SmallHouseDampingCalc {
public:
    // The agricultural-unit figures of the row, kept and handed back.
    struct AgriculturalUnit {
        double old = 0, increase = 0, value = 0, result = 0;
        double land = 0, area = 0, permanent = 0;
        double secondYear = 0;
    };
    struct Inputs {
        double old = 0, increase = 0;
        SpecialTerms terms;
        AgriculturalUnit unit;
        double land = 0, area = 0;
        bool permanent = false;
        double rate = 0;
    };
    // Keeps the unit and the rate; a row that is an agricultural unit (its old value set) leaves the
    // small-house numbers empty. Otherwise fills 103, 104, 110, 112, 140, 125 and recomputes as for 103.
    void setInputs(const Inputs& in);
    // True when the land-value warning is due now (and marks it shown).
    bool validate(int controlId);
    // 108 (which = 1) or 106 (which = 0), capped by 216 when that is set.
    double resultValue(int which) const;
    // The agricultural unit's numbers after its dialog ended with OK.
    void takeAgriculturalUnit(const AgriculturalDampingCalc& unitCalc);

    DampingValues values;
    SpecialTerms terms;
    AgriculturalUnit unit;
    double rate = 0;
    bool landWarned = false;
};

// 655, special assessment: the three assessments and the rise (107 = 104 - 103 when 104 is above 0).
class SpecialDampingCalc {
public:
    void validate(int controlId);
    // Loads 103, 104, 106 from the fields when readable; recomputes as for 103.
    void load(const CForm2Dlist* list, const SpecialFields& fields);
    // Writes 103, 104, 106 into the fields when readable.
    void store(CForm2Dlist* list, const SpecialFields& fields) const;

    DampingValues values;
};

// The value-year rate of a small house from the row's value-year text: 0.01 when empty or before
// "1996", 0.005 up to "2000", 0 after (texts compared as texts).
double valueYearRate(const RWCString& valueYear);
