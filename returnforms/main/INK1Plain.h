#pragma once
// 1MAN (form 103): INK1 in the layout printed on plain paper. It holds nothing of its own: each
// recalculation of a page copies INK1's page of the same number (texts, amounts, and the corrected
// value of each pre-printed and own pair) from the return's first INK1.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

#include <initializer_list>

namespace ink1plain {
constexpr int FormNo = form::F1MAN;
constexpr int Page1 = 103000;
constexpr int Page2 = 103005;
constexpr int p1(int fieldNo) { return Page1 * 1000 + fieldNo; }
constexpr int p2(int fieldNo) { return Page2 * 1000 + fieldNo; }
} // namespace ink1plain

class C1MAN : public CVtForm {
public:
    using CVtForm::CVtForm;

protected:
    // A pre-printed field and the own field beside it; the own field's number is also the target's.
    struct Pair {
        int base, own;
    };
    // Copies from INK1 instance `source`, page `ink1Page`, to the same field numbers of this page.
    // A field missing on either side (a return saved with an older layout) is passed over.
    void copyTexts(int source, int ink1Page, std::initializer_list<int> fieldNos);
    void copyAmounts(int source, int ink1Page, std::initializer_list<int> fieldNos);
    void copyCorrected(int source, int ink1Page, std::initializer_list<Pair> pairs);
    bool ink1Holds(int instance, int ink1Page, int fieldNo) const;
    // Whether INK1 instance `instance` and this page both hold the field number.
    bool bothHold(int instance, int ink1Page, int fieldNo) const;
    // Whether this page holds the field number.
    bool holds(int fieldNo) const;
    int own(int fieldNo) const { return getPageId() * 1000 + fieldNo; }
};

class C1MAN_1 : public C1MAN {
public:
    using C1MAN::C1MAN;
    int recalculate() override;

private:
    // Capital gain 045 and loss 055, each the corrected value of its own pair; the "X" in INK1's 047
    // prints a pre-printed gain or loss as an explicit 0.
    void copyCapitalGainAndLoss(int source);
};

class C1MAN_2 : public C1MAN {
public:
    using C1MAN::C1MAN;
    int recalculate() override;
};
