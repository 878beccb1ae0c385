#pragma once
// BPF (form 730) and BPFAB (form 830): the tax allocation reserve of the year and the reversal of the
// reserves of earlier years, for a person's business (BPF, an attachment of N1, N2 or N3A: 30 % of the
// profit base) and for a limited company (BPFAB, beside the account schedule R2: 25 %). Both keep one
// row per year of allocation and reverse the oldest reserves first; a typed reversal that the
// computation or the reserve does not allow is warned about and then replaced.

#include "forms/model/VtForm.h"

#include <span>

namespace bpf {
constexpr int Page = 730000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Name = f(1), Number = f(3), AttachmentNo = f(4), OwnNo = f(899), FiscalYear = f(40);
constexpr int Result = f(5), Reversal = f(6), Base = f(7), Maximum = f(17), Reserve = f(8), AfterReserve = f(9);
constexpr int FetchBox = f(10), ReserveCopy = f(62), Link = f(901);
constexpr int MaximumCommand = 14000;
} // namespace bpf

namespace bpfab {
constexpr int Page = 830000;
constexpr int f(int no) { return Page * 1000 + no; }
constexpr int Name = f(1), Number = f(2), FiscalYear = f(3), AttachmentNo = f(4), OwnNo = f(899);
constexpr int Added = f(5), Reversal = f(8), Base = f(9), Maximum = f(19), Reserve = f(10), AfterReserve = f(11);
constexpr int ReserveCopy = f(72), Link = f(901);
// Where the link goes: the account schedule R2, instance 1.
constexpr int R2Target = 136005064;
constexpr int MaximumCommand = 13991;
} // namespace bpfab

namespace reserves {
// One year of allocation: the opening value, the amount reversed this year and what remains, with
// the two warnings of the row.
struct Row {
    int opening;
    int reversed;
    int remaining;
    const char* aboveComputation;
    const char* aboveOpening;
};
// The columns' totals and the further amounts in them; the remaining column's further amount is a
// copy of the year's reserve.
struct Totals {
    int opening, openingExtra;
    int reversed, reversedExtra;
    int remaining, reserveCopy, reserve;
};
extern const Row BpfRows[6];
extern const Row BpfabRows[6];
} // namespace reserves

// What BPF and BPFAB share: the row warnings and the reversal of the oldest reserves first.
class CReserveForm : public CVtForm {
public:
    using CVtForm::CVtForm;

protected:
    // Sum of the rows' opening values.
    double openingSum(std::span<const reserves::Row> rows) const;
    // The row's warning, if any: the reversals of this row and the older ones above the total, else
    // this row's reversal above its opening value.
    void warnRow(std::span<const reserves::Row> rows, std::size_t row, int totalFieldId);
    // Reverses the total oldest first, keeping typed reversals the rows allow, then the remainders
    // and the three column totals.
    void reverseOldestFirst(std::span<const reserves::Row> rows, int totalFieldId, const reserves::Totals& totals);
};

class CBPF_1 : public CReserveForm {
public:
    // Finds the N1, N2 or N3A this BPF is attached to (only in a person's return).
    CBPF_1(CForm2Dlist* formList, int pageId, int instance);

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int applyFraction(int choice) override;
    int runFormCommand(int command) override;

    bool hasLink() const { return linkFound_; }
    // The six opening values from the parent form when the box asks for them; the fields open for
    // entry otherwise.
    void fetchOpeningValues();
    // The total reversal within the openings, the profit base, the maximum and the row warnings.
    void runChecks();
    void reverse();

private:
    int linkFieldId_ = 0;
    int linkInstance_ = 0;
    RWCString linkText_;
    bool linkFound_ = false;
    // What the parent's result is made of: minuend - subtrahend.
    int resultPlus_ = 0;
    int resultMinus_ = 0;
};

class CBPFAB_1 : public CReserveForm {
public:
    using CReserveForm::CReserveForm;

    int recalculate() override;
    int fieldChanged(int fieldId) override;
    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int goToLinkedForm(int index, int fieldId) override;
    int applyFraction(int choice) override;
};
