#pragma once
// The property-tax unit forms: BUFS small house (560), BUFH rental building, housing (565), BUFL
// rental building, premises (570), BUFI industrial unit (575) and BUFP private dwelling (580). One
// instance is one unit; each row turns a taxable value, a rate in percent and an ownership period into
// a tax. BUFS and BUFH classify each row by its value year, split its period at the start of the income
// year and offer the damping rule per row; the other three compute value x rate x length of period.
// The main form takes the totals through CVtForm::collectPropertyUnits.

#include "forms/model/VtForm.h"

namespace buf {
// Field numbers within a page (the field id is page id x 1000 + number).
constexpr int Name = 1, Number = 2, AttachmentNo = 3, OwnNo = 899, Link = 900, Link2 = 901;
constexpr int ByMonths = 905, ByDays = 906;
// BUFS and BUFH: the taxable-value field of each of the 22 rows, in row order.
constexpr int ClassRows[22] = {6, 12, 18, 24, 30, 36, 42, 48, 56, 62, 68, 74, 80, 86, 92, 106, 112, 118, 124, 130, 136, 142};
// Totals of BUFS and BUFH: before the income year (old, intermediate class), the income year (old,
// intermediate class) and recent-class rows.
constexpr int EarlierOld = 380, EarlierMid = 381, CurrentOld = 146, CurrentMid = 147, Recent = 148;
// The damping buttons 920 .. 941, one per row; with k = button - 920 the row's stores.
constexpr int DampFirst = 920, DampLast = 941;
constexpr int oldValueOf(int k) { return 950 + k; }
constexpr int increaseOf(int k) { return 972 + k; }
constexpr int specialOf(int k) { return 800 + 3 * k; }
// BUFS only: the agricultural-unit old value and increase, and the block of the dialog's other inputs.
constexpr int unitOldOf(int k) { return 600 + 2 * k; }
constexpr int blockOf(int k) { return k < 20 ? 400 + 10 * k : 700 + 10 * (k - 20); }
// BUFL, BUFP and BUFI section 1: rows 6, 12, ... 72 with the tax at +3, total 076. BUFI section 2:
// rows 80, 90, ... 120 with the tax at +4, total 126.
constexpr int SimpleFirst = 6, SimpleLast = 72, SimpleStep = 6, SimpleTotal = 76;
constexpr int SecondFirst = 80, SecondLast = 120, SecondStep = 10, SecondTotal = 126;
} // namespace buf

// The base of the five unit pages: the head, the link back to the main form, the day-count boxes and
// the row computations.
class CBUF : public CVtForm {
public:
    using CVtForm::CVtForm;

    int recalculate() override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    // A link field (or, from the menu, the current field) goes to the main form's property-tax field.
    int goToLinkedForm(int index, int fieldId) override;

    // Recomputes the form's totals; BUFS and BUFH.
    virtual void updateTotals() {}
    // The class of a value year (see classifyValueYearText); the base classifies nothing.
    virtual void classifyValueYear(const RWCString& valueYear, bool& old, bool& intermediate, bool& recent) const;

    // Old up to "1995" (and empty), intermediate "1996" to "2000", recent from "2001", taken from the
    // taxation year and compared as texts; a text between "1995" and "1996" has no class.
    static void classifyValueYearText(const RWCString& valueYear, bool& old, bool& intermediate, bool& recent);
    // The parts of the period (empty: the whole income year) before the income year and in it, in years.
    static void splitPeriodOverYears(const RWCString& period, int byDays, double& earlier, double& current);

    // The field id of a number on this page.
    int id(int no) const { return getPageId() * 1000 + no; }
    int number(int fieldId) const { return fieldId - getPageId() * 1000; }
    bool byDays() const { return isXSet(id(buf::ByDays)) != 0; }

    // The row of base a of BUFS or BUFH: period normalised, value split over the years and classified.
    void computeTaxRow(int a, int byDays);
    // The row's tax := value x rate / 100 x length of the period (empty: one year).
    void computeSimpleRow(int a, int taxOffset);

protected:
    // The main form's field a link field goes to; 0 when none.
    virtual int linkTarget(int mainFormNo, int fieldNo) const;
    // Whether the right click offers "Gå till huvudblankett SD<n>".
    virtual bool hasLinkMenu() const { return true; }
    bool isLinkField(int fieldNo) const;
};

// BUFS and BUFH: rows classified by value year, with the class totals.
class CBUFClassRows : public CBUF {
public:
    using CBUF::CBUF;
    void updateTotals() override;
    void classifyValueYear(const RWCString& valueYear, bool& old, bool& intermediate, bool& recent) const override;
};

class CBUFS_1 : public CBUFClassRows {
public:
    using CBUFClassRows::CBUFClassRows;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The small-house damping dialog of the row of button k (0 .. 21).
    void runDamping(int k);

protected:
    int linkTarget(int mainFormNo, int fieldNo) const override;
    bool hasLinkMenu() const override { return false; }
};

class CBUFH_1 : public CBUFClassRows {
public:
    using CBUFClassRows::CBUFClassRows;
    int recalculate() override;
    int fieldChanged(int fieldId) override;
    // The general damping dialog of the row of button k (0 .. 21).
    void runDamping(int k);
};

class CBUFL_1 : public CBUF {
public:
    using CBUF::CBUF;
    int fieldChanged(int fieldId) override;
};

class CBUFP_1 : public CBUF {
public:
    using CBUF::CBUF;
    int fieldChanged(int fieldId) override;
};

class CBUFI_1 : public CBUF {
public:
    using CBUF::CBUF;
    int recalculate() override;
    int fieldChanged(int fieldId) override;

protected:
    int linkTarget(int mainFormNo, int fieldNo) const override;
    bool hasLinkMenu() const override { return false; }
};
