#pragma once
// Dividend statements 18A (without coupon tax), 18B and 18BE (with coupon tax; 18BE in English) and
// the summary 3700 they are attached to. 3700 sums the dividends of its own statements by
// withholding rate and works out the tax at each rate.

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace div18a {
constexpr int Page = 351000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Factor1 = f(7), Factor2 = f(8), Dividend = f(9), Link = f(901);
} // namespace div18a

namespace div18b {
constexpr int Page = 352000;
constexpr int PageE = 353000;
// Field number on the 18B or 18BE page.
constexpr int f(int no, bool english = false) { return (english ? PageE : Page) * 1000 + no; }
constexpr int Factor1 = 11, Factor2 = 12, Dividend = 13, Rate = 18, Link = 901;
} // namespace div18b

namespace div3700 {
constexpr int Page = 355000;
constexpr int f(int no) { return Page * 1000 + no; }
// The withholding rates and the fields of their dividends and taxes.
struct RateLine {
    int percent;
    int dividend;
    int tax;
};
constexpr RateLine kRates[] = {{0, f(21), 0},      {5, f(22), f(24)},  {10, f(26), f(28)}, {15, f(30), f(32)},
                               {20, f(34), f(36)}, {25, f(38), f(40)}, {30, f(42), f(44)}};
} // namespace div3700

// What the three statements share: the taxpayer blocks that "Hämta basuppgifter" fills and the
// link to 3700.
class CDividendStatement : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // A field id of 0: the field of the menu, else the active window's current field.
    int goToLinkedForm(int index, int fieldId) override;
    // Fills the taxpayer block of the current field.
    int runTransferCommand(int kind) override;

protected:
    // Whether the field belongs to a taxpayer block.
    virtual bool isTaxpayerField(int fieldId) const = 0;
    virtual void fillTaxpayerBlock(int fieldId) = 0;
    virtual int linkField() const = 0;
};

class C18A : public CDividendStatement {
public:
    using CDividendStatement::CDividendStatement;

protected:
    bool isTaxpayerField(int fieldId) const override;
    void fillTaxpayerBlock(int fieldId) override;
    int linkField() const override { return div18a::Link; }
};

class C18A_1 : public C18A {
public:
    using C18A::C18A;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

private:
    // 9 = 7 × 8 while the user has not typed a dividend of his own.
    void computeDividend();
};

// 18B, and with english set 18BE.
class C18B : public CDividendStatement {
public:
    C18B(CForm2Dlist* list, int pageId, int instance) : CDividendStatement(list, pageId, instance) {}

protected:
    bool english() const { return getPageId() == div18b::PageE; }
    int f(int no) const { return div18b::f(no, english()); }
    bool isTaxpayerField(int fieldId) const override;
    void fillTaxpayerBlock(int fieldId) override;
    int linkField() const override { return f(div18b::Link); }
};

class C18B_1 : public C18B {
public:
    using C18B::C18B;
    int fieldChanged(int fieldId) override;
};

class C18BE : public C18B {
public:
    using C18B::C18B;
};

class C18BE_1 : public C18B_1 {
public:
    using C18B_1::C18B_1;
};

class C3700 : public CVtForm {
public:
    using CVtForm::CVtForm;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
};

class C3700_1 : public C3700 {
public:
    using C3700::C3700;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

    int statementCount() const { return statementCount_; }

private:
    // The 18A, 18B and 18BE instances attached to this 3700; worked out afresh wherever it is read,
    // since a page object lives for one event only.
    int countStatements() const;
    void computeTaxes();
    void computeTotals();

    int statementCount_ = 0;
};
