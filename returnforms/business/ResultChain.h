#pragma once
// The business result chain: from the income and cost lines of a sole trader's business to the
// surplus or deficit that INK1 takes, through the spouse's share, interest allocation,
// tax-allocation reserves, expansion fund, pension-premium tax and the standard contribution
// deduction. It also keeps the business's N6 in step and spreads this year's reserve reversal over
// the reserves of earlier years.
//
// The chain is written once over a field map: N1 and N2 give it their own field ids (the maps below,
// kept as data) and the few places where the two forms differ are flags of the map. The chain keeps
// no state of its own beyond the three values of ChainState, which live in the page object.

#include "forms/model/VtForm.h"

#include <array>
#include <span>
#include <vector>

namespace resultchain {

// The field ids of one form's chain. Lists are spans over constant arrays.
struct FieldMap {
    int formNo = 0;
    int pageId = 0;
    std::span<const int> income;
    std::span<const int> costs;
    // Fields summed into the depreciation total before the result (empty: the total is written by
    // the form's depreciation page).
    std::span<const int> depreciationLines;
    int depreciationTotal = 0;
    int result = 0;
    int sharePercent = 0;
    int shareAmount = 0;
    int resultAfterShare = 0;
    std::span<const int> addedAdjustments;
    std::span<const int> subtractedAdjustments;
    int adjustedResult = 0;
    // N2 only: intermediate := adjusted + plus − minus, copied on; 0 when the form has none.
    int adjustedPlus = 0;
    int adjustedMinus = 0;
    int adjustedIntermediate = 0;
    int adjustedCopy = 0;
    std::span<const int> deductions;
    int foundationZeroed = 0;
    int interestBase = 0;
    int unlimitedBox = 0;
    int maxAllocationBox = 0;
    int positiveAllocation = 0;
    int negativeAllocation = 0;
    int reversal = 0;
    int reserveBase = 0;
    int maxReserveBox = 0;
    int reserveAllocation = 0;
    int expansionBase = 0;
    int maxExpansionBox = 0;
    int expansionIncrease = 0;
    int expansionReduction = 0;
    int pensionPremiums = 0;
    int pensionTax = 0;
    int fiscalCalendarBox = 0;
    int fiscalFrom = 0;
    int contributionsReversed = 0;
    int contributionsCharged = 0;
    int contributionBase = 0;
    int contributionRate = 0;
    int contributionDeduction = 0;
    int personalNumber = 0;
    int activeBox = 0;
    int passiveBox = 0;
    int furtherItem = 0;
    int usedAgainstEmployment = 0;
    int surplus = 0;
    int deficit = 0;
    int n6InterestLimit = 0;
    int n6ExpansionLimit = 0;
    int hintBox = 0;
    int hintText = 0;
    int hintPicture = 0;
    int amount = 0;
    int factor = 0;
    int product = 0;
    std::array<int, 6> earlierReserves{};
    std::array<int, 5> reservesLeft{};
    int reserveCopy = 0;
    int reservesLeftTotal = 0;
    // VAT total := sum of the VAT lines (0: the form has none on its chain).
    int vatTotal = 0;
    std::span<const int> vatLines;

    // Where the two forms differ.
    bool deductionRoundedDown = false;     // N1: rate × base / 100 rounded down; N2 half up
    bool questionOnlyWithRate = false;     // N1 asks about a typed deduction only when the rate is set
    bool surplusZeroWhenAnyFilled = false; // N1's explicit-zero rule of the surplus, else N2's
    bool reversalFirst = false;            // N2: reversal and N6 transfer before the result
    const char* deductionPage = "";        // "N1-1" or "N2-2" in the deduction question
    const char* reversalWarning = "";
};

const FieldMap& n1Map();
const FieldMap& n2Map();
// N1A's map names only what its result reaches: depreciation total, result and the share.
const FieldMap& n1aMap();
// N2A's likewise: depreciation total from page 3, result and the share.
const FieldMap& n2aMap();

// The results the opening of the chain works out from the business's lines: the depreciation total
// (where the chain sums it), the result, the share amount and the result after share. The result
// after share keeps its value when no line is filled, so a form emptied of its lines still holds it.
std::vector<int> openingResults(const FieldMap& map);

// The values the page object keeps for its lifetime (all 0 at first).
struct ChainState {
    double expansionReductionMin = 0;
    double expansionReductionMax = 0;
    int n6Attached = 0;
};

// The N6 fields the chain reads and writes (page 1 of N6).
namespace n6 {
constexpr int f(int no) { return 185000000 + no; }
} // namespace n6

inline constexpr const char* HintText = "För utnyttjat underskott vid kod 876 till Allmänt avdrag på INK1.";
// Picture fields load a plain file name from the program folder, never a path.
inline constexpr const char* HintPicture = "glodlampa.bmp";
inline constexpr const char* HintInfo =
    "Du har underskott i aktiv näringsverksamhet. Om verksamheten är nystartad eller är av konstnärlig eller "
    "litterär natur får underskottet kvittas som ett allmänt avdrag mot Tjänst. Kryssa i nedan så förs det "
    "belopp du lagt in vid kod 876 till blankett INK1 sidan 2 kod 45.";

// floor(x + 0.5005) and floor(x + 0.0005).
double halfUp(double x);
double roundedDown(double x);

class ResultChain {
public:
    ResultChain(CVtForm& form, const FieldMap& map, ChainState& state) : f_(form), m_(map), s_(state) {}

    // The N6 values of the attached N6 instances (only when the return's first N6 is attached).
    void collectN6Values();
    // This form's allocations into the attached N6 instances, then collectN6Values.
    void transferToN6();
    // This year's reversal over the reserves of earlier years, oldest first.
    void allocateReserveReversal(bool silent);
    // The whole chain. marksSet: a source of the form counts as filled for the result after share
    // (N1's BN1 marks); noQuestion: the question on a typed deduction is not asked.
    void run(bool marksSet = false, bool noQuestion = false);
    // The opening of the chain alone, as the variant forms of further businesses run it: the depreciation
    // total, the result, the share and the result after share.
    void runResultOnly();

    // Single steps, for the field checks.
    void foundationRule();
    void interestBaseStep();
    void pensionTaxStep();
    void contributionBaseStep();
    void hintStep();

    // Checks of a changed chain field.
    void checkPositiveAllocation();
    void checkReserveAllocation(bool changedItself);
    void checkExpansionIncrease();
    void checkExpansionReduction();
    void checkPassive();
    // The product 931 × 932 and INK1's sum of the products.
    void productStep();

    // Commands on chain fields.
    double maxPositiveAllocation() const;
    double maxReserveAllocation() const;
    double maxExpansionIncrease() const;
    // The share choices 0..4 on the share amount (1 does nothing); the changed field, 0 for none.
    int applyShareChoice(int choice);
    // The deficit hint's information box when it applies.
    void showHintInfo();
    bool deficitHintApplies() const;

private:
    double v(int id) const { return f_.getFieldValue(id); }
    void set(int id, double value) { f_.setFieldValue(id, value); }
    bool x(int id) const { return id != 0 && f_.isXSet(id) != 0; }
    bool quiet() const { return f_.isRecalculating() != 0; }
    double sum(std::span<const int> ids) const;
    bool anyFilled(std::span<const int> ids) const;
    // The return's first N6 instance when it is attached to this form's instance; else 0.
    int firstAttachedN6() const;
    bool attachedN6(int n6Instance) const;
    bool firstN6Ticked092() const;

    void depreciationStep();
    void resultSteps(bool marksSet);
    void adjustedResultStep();
    void positiveAllocationStep();
    void reserveSteps();
    void expansionSteps();
    void deductionStep(bool noQuestion);
    void surplusSteps();

    CVtForm& f_;
    const FieldMap& m_;
    ChainState& s_;
};

} // namespace resultchain
