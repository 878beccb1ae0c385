#pragma once
// K7 (form 115), the sale of a business property. Page 1 computes the result of the sale from the
// sale amounts, the acquisition and improvement amounts and the taxpayer's share, and splits it by
// the return's main form: a person's return (and a partnership's without box 900) takes the gain and
// 90 % of it, or the loss and 63 % of it, up through K1; a company's or foundation's return (and a
// partnership's with box 900) takes the gain or loss whole on the main form. Page 2 is a table of
// improvement costs whose two amount columns feed page 1.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace k7 {
constexpr int FormNo = form::K7;
constexpr int Page1 = 115000;
constexpr int Page2 = 115005;
constexpr int p1(int no) { return Page1 * 1000 + no; }
constexpr int p2(int no) { return Page2 * 1000 + no; }
// Page 2: 13 rows of five fields (year, kind, amount, kind, amount) from 001.
constexpr int Rows = 13;
// The amounts of which one must be filled for the main forms and K1 to take the K7.
constexpr int Amounts[] = {p1(6), p1(10), p1(14), p1(18)};
constexpr int Result = p1(20);
// Gain and loss taken up on the main form of a company, foundation or partnership.
constexpr int MainFormGain = p1(44);
constexpr int MainFormLoss = p1(48);
} // namespace k7

// A two-digit year with its century by the form window's rule ("00" to "09" in this century, the
// rest in the last); other texts unchanged.
RWCString widenTwoDigitYear(const RWCString& text);

class CK7 : public CVtForm {
public:
    CK7(CForm2Dlist* formList, int pageId, int instance);

    formlink::LinkTable formLinks() const override;
    void recomputePage1();

protected:
    // The return is a company's (135) or a foundation's (190).
    int companyReturn = 0;
};

class CK7_1 : public CK7 {
public:
    using CK7::CK7;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CK7_2 : public CK7 {
public:
    using CK7::CK7;
    int fieldChanged(int fieldId) override;
};
