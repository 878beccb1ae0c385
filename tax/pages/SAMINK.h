#pragma once
// SAMINK1-SAMINK4 (forms 750, 760, 770, 780): one page each summarising the return's main form INK1,
// INK2, INK3 or INK4. Nothing is typed: each recalculation writes the taxpayer's head, then, when
// the return is of the form's kind, the key amounts of the main form and the results of the tax
// calculation, run afresh through a temporary result page for INK1-INK3 (SAMINK4 reads the
// partnership's taxes on SHCU).

#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace samink {
constexpr int Page1 = 750000;
constexpr int Page2 = 760000;
constexpr int Page3 = 770000;
constexpr int Page4 = 780000;
constexpr int field(int pageId, int fieldNo) { return pageId * 1000 + fieldNo; }
} // namespace samink

// What the four summaries share: the head and the arithmetic over the source forms.
class CSummaryPage : public CVtForm {
public:
    using CVtForm::CVtForm;

protected:
    // While a summary is written, a field that a page of an older layout lacks reads as 0 or empty
    // text and takes no value, without a box: the summary reads forms the person cannot mend.
    class QuietFields {
    public:
        explicit QuietFields(CSummaryPage& page) : page_(page), was_(page.isRecalculating()) { page.setRecalculating(1); }
        ~QuietFields() { page_.setRecalculating(was_); }
        QuietFields(const QuietFields&) = delete;
        QuietFields& operator=(const QuietFields&) = delete;

    private:
        CSummaryPage& page_;
        int was_;
    };
    // Fields 001-005: number, name, street address, postal address, municipality.
    void writeHead();
    // Field n of the own page.
    int own(int fieldNo) const { return samink::field(getPageId(), fieldNo); }
    void put(int fieldNo, double value) { setFieldValue(own(fieldNo), value); }
    // A field of another form: own instance number, or instance 1.
    double v(int fieldId) const { return getFieldValue(fieldId); }
    double v1(int fieldId) const { return getFieldValue(fieldId, 1); }
    double c(int base, int correction) const { return getCorrectedValue(base, correction); }
    bool exists(int formNo, int instance = 1) const;
    // A row of the tax calculation: the value when its test is above 0, else 0, so a tax that has
    // dropped to 0 does not leave its old figure behind.
    void putWhenPositive(int fieldNo, double test, double value) { put(fieldNo, test > 0 ? value : 0); }
};

class CSAMINK1 : public CSummaryPage {
public:
    using CSummaryPage::CSummaryPage;
};
class CSAMINK1_1 : public CSAMINK1 {
public:
    using CSAMINK1::CSAMINK1;
    int recalculate() override;
};

class CSAMINK2 : public CSummaryPage {
public:
    using CSummaryPage::CSummaryPage;
};
class CSAMINK2_1 : public CSAMINK2 {
public:
    using CSAMINK2::CSAMINK2;
    int recalculate() override;
};

class CSAMINK3 : public CSummaryPage {
public:
    using CSummaryPage::CSummaryPage;
};
class CSAMINK3_1 : public CSAMINK3 {
public:
    using CSAMINK3::CSAMINK3;
    int recalculate() override;
};

class CSAMINK4 : public CSummaryPage {
public:
    using CSummaryPage::CSummaryPage;
};
class CSAMINK4_1 : public CSAMINK4 {
public:
    using CSAMINK4::CSAMINK4;
    int recalculate() override;
};

// The summary form of the main form (102 -> 750, 135 -> 760, 140 -> 780, 190 -> 770); 0 for any
// other.
int summaryFormOf(int mainFormNo);
