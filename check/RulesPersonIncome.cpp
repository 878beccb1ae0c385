// The rules on a person's INK1: small incomes of employment on the income statements KL, INK1
// against this year's tax calculation, business incomes without a business form, and the deduction
// for pension-insurance premiums against the income of employment.

#include "check/INFO.h"

#include "check/RuleTexts.h"
#include "forms/model/FormNumbers.h"

#include <cstdint>

namespace {

// Checks a person's INK1 and the KL statements behind it, reading field values by id and instance
// and posting remarks where the figures clash. INK1 and the tax calculation are read as instance
// 1, while attached forms are walked with firstInstance and nextInstance until 0 comes back. The
// rule against the tax calculation has that calculation recomputed before it reads from it; the
// others take the stored values as they stand.
constexpr int kKlIncomes[] = {535000004, 535000007, 535000010, 535000013,
                              535000016, 535000019, 535000022, 535000025};
// The limit itself is not a small income: 999.50 is caught, 1000 is not.
constexpr double kSmallIncome = 1000.0;

// INK1 page 2 and the tax calculation's data form: the reduction of self-employment contributions
// and the tax reduction left over.
constexpr int kInk1ContributionReduction = 102005108;
constexpr int kSbcuContributionReduction = 900005046;
constexpr int kSbcuReductionLeft = 900005064;

// INK1 page 2's business incomes normally fed by N1 or N2, and by N3A.
constexpr int kSoleTraderIncomes[] = {102005028, 102005032, 102005034, 102005037};
// Both lists must hold exactly four ids, because the lambda that walks them takes a reference to
// an array of four. Their first ids also decide whether the pension advice gets its extra
// sentence.
constexpr int kPartnershipIncomes[] = {102005029, 102005033, 102005035, 102005038};

// Income of employment as pairs of the entered field and its correction.
struct Pair {
    int entered;
    int correction;
};
constexpr Pair kEmploymentIncome[] = {{102000010, 102000011}, {102000012, 102000013}, {102000020, 102000021},
                                      {102000022, 102000023}, {102000024, 102000025}, {102000027, 102000028}};
constexpr Pair kPensionPremium{102000032, 102000033};
constexpr Pair kExcludedIncome{102000028, 102000029};
constexpr int kQAdded = 102000029;
constexpr int kQSubtracted[] = {102000014, 102000016, 102000017, 102000018};

// Base amounts of 39 700 kr: 0.5, 10 and 20 of them.
constexpr double kHalfBaseAmount = 19850.0;
// The limits are written out, not derived from one another, so a new base amount means changing
// all three together: 39 700 × 10 = 397 000.
constexpr double kTenBaseAmounts = 397000.0;
constexpr double kTwentyBaseAmounts = 794000.0;
// 5 % of the income above ten base amounts, worked out as × 5 / 100 so that whole kronor stay exact.
constexpr double kPercentAboveTen = 5.0;

const char* const kPremiumMessage = "Inkomst av tjänst är lägre än yrkat allmänt avdrag";

// The remarks of these rules that carry command 1 post nothing (no command bears it).
constexpr int kCommandOne = 1;

} // namespace

// Answers true as soon as one KL is found attached to INK1. It does not say which one, so a caller
// that needs the KL figures walks the instances itself.
bool CINFO::hasKlUnderInk1() const
{
    if (getMainFormNo() != form::INK1 || !formExists(form::INK1, 1))
        return false;
    for (int k = firstInstance(form::KL); k != 0; k = nextInstance(form::KL, k))
        if (isAttachedTo(form::INK1, 1, form::KL, k))
            return true;
    return false;
}

// Posts at most one remark for the whole return. The remark points at no form field but carries
// the command for the tax calculation, where the correction is made.
void CINFO::checkKLSmallIncomes(const CheckArgs&)
{
    if (!hasKlUnderInk1())
        return;
    // The attachment test above is for the return as a whole; this loop reads every KL instance,
    // attached or not.
    for (int k = firstInstance(form::KL); k != 0; k = nextInstance(form::KL, k))
        for (int field : kKlIncomes) {
            const double v = getFieldValue(field, k);
            // Zero and negative amounts are passed over, so an unused row does not count as a
            // small income.
            if (v > 0 && v < kSmallIncome) {
                remark(remarkkind::Warning, "Tjänsteinkomster under 1000 kr finns angivna på KL.",
                       "Består dessa av sjukpenning eller rehabiliteringspenning, måste detta korrigeras manuellt i "
                       "skatteberäkningen. Korrigera underlaget för pensionsavgift. Gå till skatteberäkningen och tryck "
                       "på knappen pensionsavgift. Ändra beloppet vid (Avgår belopp under 1000 kr) så ingen sjukpenning "
                       "eller rehabiliteringpenning ingår i detta belopp",
                       0, 0, 0, remarkcmd::TaxCalculation);
                // Leaves both loops at once, since one remark covers however many small incomes
                // there are.
                return;
            }
        }
}

// Recomputes first and compares afterwards; in the other order INK1 would be held against figures
// from before the latest edits.
void CINFO::checkTaxCalculationReconciliation(const CheckArgs&)
{
    if (!formExists(form::SBCU, 1))
        return;
    // Both the form list and the recalculation service may be absent; the comparison then uses the
    // figures already stored. This step comes before the test for INK1, so the calculation is
    // refreshed for other main forms too.
    if (CForm2Dlist* list = getFormList(); list && vtFormServices().recalculatePersonTax)
        recalculateReturn([&] { vtFormServices().recalculatePersonTax(*list); });
    if (getMainFormNo() != form::INK1 || !formExists(form::INK1, 1))
        return;

    const double calculated = getFieldValue(kSbcuContributionReduction, 1);
    // The calculated reduction may carry öre, so it is rounded before the exact comparison: 1234.6
    // becomes 1235, and INK1 must hold 1235 to pass.
    if (roundHalfUp(calculated) != getFieldValue(kInk1ContributionReduction, 1))
        remark(remarkkind::Error,
               "Nedsättningen av egenavgifter (" + fieldValueText(kInk1ContributionReduction, 1) +
                   "kr) på 1 sidan 2 skiljer sig från skatteberäkningens. (" +
                   checktext::kronor(checktext::flooredKronor(calculated)) + "kr)",
               RWCString(), form::INK1, 1, kInk1ContributionReduction, 0);
    if (getFieldValue(kSbcuReductionLeft, 1) > 0)
        remark(remarkkind::Warning, "Hela skattereduktionen utnyttjas inte",
               "Summan av Kommunalskatt, statlig inkomstskatt och fastighetsskatt understiger den maximala "
               "skattereduktionssumman. Omfördela underskottet av kapital till maka om det är möjligt.",
               0, 0, 0, remarkcmd::TaxCalculation);
}

// Two independent parts, both on INK1 instance 1: business incomes with no form attached to
// explain them, then the pension premium against two separate limits.
void CINFO::checkInk1BusinessAndPension(const CheckArgs&)
{
    if (!formExists(form::INK1, 1))
        return;
    const auto attached = [this](int formNo) {
        for (int i = firstInstance(formNo); i != 0; i = nextInstance(formNo, i))
            if (isAttachedTo(form::INK1, 1, formNo, i))
                return true;
        return false;
    };
    // Posts one remark for each filled field, so four filled fields give four remarks, each
    // opening its own field.
    const auto unlinked = [this](const int(&fields)[4]) {
        for (int field : fields)
            if (isFieldFilled(field, 1))
                remark(remarkkind::Warning, "Du har ingen bilaga kopplad till inkomsten för näringsverksamhet",
                       "Du har värde för inkomst från näringsverksamhet angiven på blankett 1 sid 2. Normalt är "
                       "underbilaga kopplad till detta fält, men du har ingen bilaga kopplad. Kontrollera att beloppet "
                       "stämmer.",
                       form::INK1, 1, field, kCommandOne);
    };
    // One attached N1 or N2 is enough to silence all four fields; the rule does not match a form
    // to a particular income.
    if (!attached(form::N1) && !attached(form::N2))
        unlinked(kSoleTraderIncomes);
    if (!attached(form::N3A))
        unlinked(kPartnershipIncomes);

    const auto pair = [this](const Pair& p) { return getCorrectedValue(p.entered, p.correction, 1); };
    double employment = 0;
    for (const Pair& p : kEmploymentIncome)
        employment += pair(p);
    // The cut to whole kronor comes after the summing, so öre from several pairs add up first:
    // 1000.60 + 500.60 gives 1501, not 1500.
    const std::int64_t w = checktext::truncatedKronor(employment);
    const std::int64_t c = checktext::truncatedKronor(pair(kPensionPremium));
    const std::int64_t e = checktext::truncatedKronor(static_cast<double>(w) - pair(kExcludedIncome));
    // Starts from the already cut sum, and is used below only to tell whether the person is at or
    // under ten base amounts.
    double q = getFieldValue(kQAdded, 1) + static_cast<double>(w);
    for (int field : kQSubtracted)
        q -= getFieldValue(field, 1);

    if (w < c && q <= kTenBaseAmounts) {
        // A negative income allows no deduction, so the highest amount quoted stops at 0.
        const std::int64_t highest = w > 0 ? w : 0;
        RWCString advice = "Du har fyllt i erlagd pensionsförsäkringspremie m.m. med " + checktext::kronor(c) +
                           " kr. Eftersom inkomst av tjänst uppgår till " + checktext::kronor(w) +
                           " kr så är högsta tillåtna avdrag för pensionsförsäkringspremie m.m. " +
                           checktext::kronor(highest) + " kr.";
        if (isFieldFilled(kSoleTraderIncomes[0], 1) || isFieldFilled(kPartnershipIncomes[0], 1))
            advice += " Överstigande del av avdraget kan dras av som kostnad i näringsverksamheten";
        remark(remarkkind::Warning, kPremiumMessage, advice, form::INK1, 1, kPensionPremium.entered, kCommandOne);
    }

    // At twenty base amounts or more nothing is judged here. This test is separate from the one
    // above, so a premium of 25 000 against an income of 10 000 can draw both remarks.
    if (q <= kTenBaseAmounts && static_cast<double>(e) < kTwentyBaseAmounts) {
        const double ed = static_cast<double>(e);
        // Up to ten base amounts the limit is flat. Above them, an income of 500 000 gives 19 850
        // + 103 000 × 5 / 100 = 25 000.
        const double allowed =
            ed <= kTenBaseAmounts ? kHalfBaseAmount : kHalfBaseAmount + (ed - kTenBaseAmounts) * kPercentAboveTen / 100.0;
        if (static_cast<double>(c) > allowed)
            remark(remarkkind::Warning, "Du har gjort större pensionsavsättningar än vad som är tillåtet",
                   "Om din inkomst av tjänst understiger 10 basbelopp så får du bara göra avdrag med 0,5 basbelopp. "
                   "Överstiger din inkomst av tjänst 10 basbelopp får du dessutom göra avdrag med 5% på den del av "
                   "inkomsten som överstiger 10 basbelopp men inte 20 basbelopp. Om dina avdrag avser periodiskt "
                   "understöd bortse från denna varning",
                   form::INK1, 1, kPensionPremium.entered, kCommandOne);
    }
}
