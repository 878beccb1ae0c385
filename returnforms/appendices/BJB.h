#pragma once
// BJB (form 530): the stock of a farm at the end of the year. Each page values its stock rows as
// quantity x price, sums them and applies a valuation percentage for obsolescence that may not be
// lower than the page's floor (85 % on page 1, 97 % on page 2).

#include "forms/model/VtForm.h"

#include <span>

namespace bjb {
constexpr int Page1 = 530000, Page2 = 530005;
constexpr int Name = 530000010, Number = 530000002, FiscalYear = 530000003;
constexpr int Total = 800, Percent = 801, StockValue = 802;
// A stock row: its two factors and their product, by field number.
struct Row {
    int a, b, value;
};
extern const Row Page1Rows[36];
extern const Row Page2Rows[39];
} // namespace bjb

class CBJB : public CVtForm {
public:
    using CVtForm::CVtForm;
    void computePage1() { computePage(bjb::Page1, bjb::Page1Rows, 85); }
    void computePage2() { computePage(bjb::Page2, bjb::Page2Rows, 97); }

protected:
    void computePage(int pageId, std::span<const bjb::Row> rows, int floor);
    // Whether the field number is one the page's computation follows.
    static bool isComputedInput(int no, std::span<const bjb::Row> rows);
};

class CBJB_1 : public CBJB {
public:
    using CBJB::CBJB;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
};

class CBJB_2 : public CBJB {
public:
    using CBJB::CBJB;
    int fieldChanged(int fieldId) override;
};
