// The rules on the partnership share N3A: an acquisition price below market value, a reduction of
// expansion funds larger than needed, a tax on expansion funds that does not match them (page 3 is
// recomputed first), and a book gain or loss on property without its tax amounts.

#include "check/INFO.h"

#include "check/RuleTexts.h"
#include "forms/model/FormNumbers.h"
#include "returnforms/business/N3A.h"

#include <cmath>

namespace {

constexpr int kReduction = 196000042;
constexpr int kBookGain = 196000055;
constexpr int kBookLoss = 196000056;
constexpr int kFundsChange = 196005042;
constexpr int kPage3 = 196010;
constexpr int kMarketValueTarget = 196010025;
constexpr int kTaxableGain = 196010029;
constexpr int kDeductibleLoss = 196010030;
constexpr int kFunds = 196010045;
constexpr int kFundsTax = 196010046;
constexpr int kMarketValue = 196010067;
constexpr int kAcquisitionPrice = 196010068;

constexpr double kGrossUp = 1.3889;
constexpr double kFundsTaxRate = 0.28;
constexpr double kReductionTolerance = 2.0;
constexpr double kTaxTolerance = 1.0;

// Command 1: stored with the remark, posts nothing when it is opened.
constexpr int kCommandOne = 1;

// The tax on the funds in whole kronor, rounded down; the small margin keeps a product such as
// 0.28 × 25 that lands a hair below its whole number on it.
double expectedFundsTax(double funds)
{
    return std::floor(funds * kFundsTaxRate + 1e-9);
}

} // namespace

void CINFO::checkN3AMarketValue(const CheckArgs&)
{
    for (int i = firstInstance(form::N3A); i != 0; i = nextInstance(form::N3A, i))
        if (getFieldValue(kAcquisitionPrice, i) < getFieldValue(kMarketValue, i))
            remark(remarkkind::Warning, "Förvärvspriset understiger marknadsvärdet vid kod 738 på N3A sidan 3",
                   "Om fastigheten eller bostadsrätten kan antas komma att bli privatbostad i och med överlåtelsen "
                   "ska, om förvärvspriset understiger marknadsvärdet, överlåtelsen anses ha skett till ett pris som "
                   "motsvarar marknadsvärdet. När kapitalvinsten redovisas på blankett K7 ska därför som "
                   "avyttringspris marknadsvärdet tas upp och inte den faktiska ersättningen. Det belopp som varmed "
                   "ersättningen understiger marknadsvärdet ska också tas upp som ett uttag vid punkt 75 på N3A (den "
                   "skattepliktiga kapitalvinsten enligt blankett K7 tas upp vid punkt 80)",
                   form::N3A, i, kMarketValueTarget, kCommandOne);
}

void CINFO::checkExpansionsmedel(const CheckArgs&)
{
    const auto taxDiffers = [this](int i) {
        const double expected = expectedFundsTax(getFieldValue(kFunds, i));
        const double tax = getFieldValue(kFundsTax, i);
        return expected < tax - kTaxTolerance || expected > tax + kTaxTolerance;
    };
    for (int i = firstInstance(form::N3A); i != 0; i = nextInstance(form::N3A, i)) {
        const double change = getFieldValue(kFundsChange, i);
        if (change < 0 && std::fabs(change * kGrossUp) + kReductionTolerance < getFieldValue(kReduction, i)) {
            const double needed = std::fabs(std::ceil(change * kGrossUp));
            remark(remarkkind::Warning, "Du har en minskat dina expansionsmedel fast du inte behöver",
                   "Du har en minskning av expansionsmedel som är " + fieldValueText(kReduction, i) +
                       " kr vid kod 878 på N3a sidan 1. Du behöver bara minska med " +
                       (needed == 0.0 ? RWCString() : checktext::amount(needed)) +
                       " enl kod 868 sidan 2. I vissa fall kan det uppkomma en 'omöjlig situation' i programmet som "
                       "gör att denna minskning inte uppdateras som den ska. Därför har vi lagt in en varning "
                       "istället. Du kan bortse från varningen om du manuellt har lagt in denna minskning.",
                   form::N3A, i, kReduction, kCommandOne);
        }

        if (getFieldValue(kFunds, i) == 0.0 || !taxDiffers(i))
            continue;
        // Page 3 is worked out again as an edit of the taxable gain would, then compared once more.
        recalculateReturn([&] {
            CN3A_3 page(getFormList(), kPage3, i);
            page.fieldChangedQuiet(kTaxableGain);
        });
        if (taxDiffers(i))
            remark(remarkkind::Warning,
                   "Beräkningen för SRU kod 797 stämmer inte överens med värdet för sru kod 796 på N3A sid 3",
                   "Går ej att lösa med automatik", form::N3A, i, kDeductibleLoss, kCommandOne);
    }
}

void CINFO::checkN3APropertyResult(const CheckArgs&)
{
    for (int i = firstInstance(form::N3A); i != 0; i = nextInstance(form::N3A, i)) {
        if (getFieldValue(kTaxableGain, i) == 0.0 && getFieldValue(kBookGain, i) != 0.0)
            remark(remarkkind::Warning,
                   "Du har angett bokförd vinst vid avyttring av fastighet/bostadsrätt vid kod 804 på N3A sidan 1",
                   "Du har angett bokförd vinst vid avyttring av fastighet/bostadsrätt vid kod 804 på N3A sidan 1 men "
                   "du  har inte angett någon skattepliktig vinst som får öka din anskaffningsutgift vid kod 787 på N3A "
                   "sidan 3",
                   form::N3A, i, kBookGain, kCommandOne);
        if (getFieldValue(kDeductibleLoss, i) == 0.0 && getFieldValue(kBookLoss, i) != 0.0)
            remark(remarkkind::Warning,
                   "Du har angett bokförd förlust vid avyttring av fastighet/bostadsrätt vid kod 805 på N3A sidan 1.",
                   "Du har angett bokförd förlust vid avyttring av fastighet/bostadsrätt vid kod 805 på N3A sidan 1 men "
                   "du  har inte angett någon avdragsgill kapitalförlust för denna vid vid kod 793 på N3A sidan 3",
                   form::N3A, i, kBookLoss, kCommandOne);
    }
}
