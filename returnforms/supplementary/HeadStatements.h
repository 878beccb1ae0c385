#pragma once
// Statements of the tax authority's set whose own logic is the taxpayer's identity at their head,
// checks of personal numbers and dates, and copies of a block of fields: 2300 (three pages, the
// second and third copies of the first), 2304, 2320, 2322, 2323 and the order form 2695, whose
// second block mirrors the first.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace f2300 {
constexpr int Page1 = 424000, Page2 = 424005, Page3 = 424010;
constexpr int f(int pageId, int no) { return pageId * 1000 + no; }
// The recipient's personal number on page 1.
constexpr int RecipientNo = f(Page1, 15);
// Page 1's fields that pages 2 and 3 repeat, texts and numbers in copy order. Field 48 stays each
// page's own.
struct CopiedField {
    int no;
    bool number;
};
inline constexpr CopiedField kCopied[] = {
    {5, false},  {6, false},  {7, false},  {8, false},  {31, false}, {20, true},  {21, true},  {22, true},
    {23, true},  {24, true},  {25, true},  {26, true},  {27, true},  {28, true},  {29, true},  {30, true},
    {32, true},  {33, false}, {34, false}, {35, false}, {36, false}, {37, false}, {38, false}, {39, false},
    {40, true},  {41, true},  {42, true},  {43, false}, {44, false}, {45, false}, {46, false}, {47, false},
    {49, false}, {50, false}, {51, false}, {52, false}, {53, false}, {54, false}, {55, false}, {10, false},
    {11, false}, {12, false}, {15, false}, {16, false}, {17, false},
};
} // namespace f2300

namespace f2695 {
constexpr int Page = 300000;
constexpr int f(int no) { return Page * 1000 + no; }
// (first, mirror): the mirror always holds the first field's text.
struct Pair {
    int first, mirror;
};
inline constexpr Pair kPairs[] = {{1, 51}, {2, 52}, {3, 53}, {4, 54},  {5, 55},
                                  {6, 56}, {7, 57}, {8, 58}, {12, 62}, {13, 63}};
constexpr int PersonalNo = 2, Date = 6;
} // namespace f2695

// A statement page with the taxpayer's head in fields 1 to 4: name, street address, postcode and
// town, personal or organisation number.
class CHeadStatement : public CVtForm {
public:
    using CVtForm::CVtForm;
    int recalculate() override;

protected:
    int field(int no) const { return getPageId() * 1000 + no; }
    void writeTaxpayerHead();
};

class C2300 : public CHeadStatement {
public:
    using CHeadStatement::CHeadStatement;
};

class C2300_1 : public C2300 {
public:
    using C2300::C2300;
    // Any change brings pages 2 and 3 of every 2300 in the return up to date.
    int fieldChanged(int fieldId) override;
};

// Pages 2 and 3: the head, then page 1's fields of the same instance.
class C2300_2 : public C2300 {
public:
    using C2300::C2300;
    int recalculate() override;
};

class C2300_3 : public C2300_2 {
public:
    using C2300_2::C2300_2;
};

// 2304, 2320, 2322 and 2323: the head, whose number field 4 is checked when typed.
class CHeadNumberStatement : public CHeadStatement {
public:
    using CHeadStatement::CHeadStatement;
    int fieldChanged(int fieldId) override;
};

class C2304_1 : public CHeadNumberStatement {
public:
    using CHeadNumberStatement::CHeadNumberStatement;
};
class C2320_1 : public CHeadNumberStatement {
public:
    using CHeadNumberStatement::CHeadNumberStatement;
};
class C2322_1 : public CHeadNumberStatement {
public:
    using CHeadNumberStatement::CHeadNumberStatement;
};
class C2323_1 : public CHeadNumberStatement {
public:
    using CHeadNumberStatement::CHeadNumberStatement;
};

class C2695_1 : public CVtForm {
public:
    using CVtForm::CVtForm;
    // A change of either field of a pair checks it when it is a number or a date, then the mirror
    // takes the first field's text again.
    int fieldChanged(int fieldId) override;
};
