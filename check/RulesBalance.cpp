// The rules on account schedules and company figures: that a balance sheet balances (RN2 and RN2A
// of a person, R2 of a company, R4 of a partnership), that taxes in a company's accounts are
// adjusted on INK2, that INK2's output VAT covers the taxable withdrawals, that K10 is exported with
// its better alternative, and that every K11 names its option kind.

#include "check/INFO.h"

#include "check/RuleTexts.h"
#include "core/Settings.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

#include <cmath>

namespace {

// An account schedule: its two totals (assets; liabilities and equity) and the field a remark opens.
struct Schedule {
    int formNo;
    int assets;
    int liabilities;
    int target;
};
constexpr Schedule kRn2{form::RN2, 156000030, 156000063, 156000004};
constexpr Schedule kRn2a{form::RN2A, 281000030, 281000063, 281000004};
constexpr Schedule kR2{form::R2, 136000030, 136000077, 136000010};
constexpr Schedule kR4{form::R4, 141000034, 141000066, 141000010};

// Program settings: whether small differences are allowed, and the largest allowed in kronor.
const char* const kAllowDifferenceKey = "alternativ\\ingenVarningForDiff";
const char* const kAllowedDifferenceKey = "alternativ\\ingenVarningForDiffVarde";

constexpr int kR2Taxes598 = 136005067;
constexpr int kInk2Adjustment607 = 135005010;
constexpr int kInk2OutputVat77 = 135010080;
constexpr int kInk2Withdrawals965 = 135010088;
// Just under the 25 % VAT rate, so that a rounded VAT amount passes.
constexpr double kVatShare = 0.2499;

constexpr int kK10AlternativeA = 205000007;
constexpr int kK10AmountA = 205005055;
constexpr int kK10AlternativeB = 205000008;
constexpr int kK10AmountB = 205000025;
constexpr int kK10Target = 205000005;

constexpr int kK11OptionKinds[] = {230000006, 230000008, 230000009, 230000010};

constexpr int kNoCommand = 0;
// The remarks of these rules that carry command 1 post nothing (no command bears it).
constexpr int kCommandOne = 1;

} // namespace

void CINFO::checkK10SruAlternative(const CheckArgs&)
{
    const char* const text =
        "Vid SRU-exporten av blankett K10 har du inte valt det bästa alternativet inför 2008 års taxering";
    for (int s = firstInstance(form::K10); s != 0; s = nextInstance(form::K10, s)) {
        const double a = getFieldValue(kK10AmountA, s);
        const double b = getFieldValue(kK10AmountB, s);
        if ((isXSet(kK10AlternativeA, s) && a > b) || (isXSet(kK10AlternativeB, s) && b > a))
            remark(remarkkind::Warning, text, text, form::K10, s, kK10Target, kCommandOne);
    }
}

void CINFO::checkBalanceSheet(const CheckArgs&)
{
    CSettings* settings = getSettings();
    const bool differenceAllowed = settings && settings->getInt(kAllowDifferenceKey) != 0;
    const double allowed = settings ? static_cast<double>(settings->getInt(kAllowedDifferenceKey)) : 0.0;

    const auto balance = [&](const Schedule& s, int w) {
        const double a = getFieldValue(s.assets, w);
        const double b = getFieldValue(s.liabilities, w);
        const double d = a - b;
        if (a == b || (differenceAllowed && std::fabs(d) <= allowed))
            return;
        // RN2's advice has always had the blank before the difference; the others lack it.
        const char* const advice = s.formNo == form::RN2
                                       ? "Summa tillgångar skiljer sig från summa skulder och eget kapital på "
                                         "räkenskapsschemat. Differensen är "
                                       : "Summa tillgångar skiljer sig från summa skulder och eget kapital på "
                                         "räkenskapsschemat. Differensen är";
        remark(remarkkind::Warning,
               "Räkenskapschemat går inte jämt ut på blankett " + formInstanceLabel(s.formNo, w, s.formNo * 1000),
               advice + checktext::amount(d) + " kr.", s.formNo, w, s.target, kCommandOne);
    };

    switch (getMainFormNo()) {
    case form::INK1:
        for (const Schedule& s : {kRn2, kRn2a})
            for (int w = firstInstance(s.formNo); w != 0; w = nextInstance(s.formNo, w))
                balance(s, w);
        break;
    case form::INK2:
        if (const int w = firstInstance(form::R2)) {
            balance(kR2, w);
            if (getFieldValue(kR2Taxes598, w) > 0 && getFieldValue(kInk2Adjustment607, 1) == 0)
                remark(remarkkind::Warning,
                       "Du har " + fieldValueText(kR2Taxes598, w) +
                           " kr vid kod 598 (skatter) på räkenskapsschemat men inget belopp vid kod 607 på INK2 sid 2.",
                       "Svenska allmänna skatter är ingen avdragsgill kostnad och måste tas upp som en skattemässig "
                       "justering. Detta görs vid kod 607 på sida 2 på huvudblanketten",
                       form::INK2, w, kInk2Adjustment607, kCommandOne);
        }
        break;
    case form::INK4:
        if (const int w = firstInstance(form::R4))
            balance(kR4, w);
        break;
    default:
        break;
    }
}

void CINFO::checkInk2UttagMoms(const CheckArgs&)
{
    if (!formExists(form::INK2, 1))
        return;
    if (getFieldValue(kInk2Withdrawals965, 1) * kVatShare > getFieldValue(kInk2OutputVat77, 1))
        remark(remarkkind::Warning, "Utgående moms vid kod 77 understiger 25% av kod 965",
               "Du har angivit beloppet " + fieldValueText(kInk2Withdrawals965, 1) +
                   " vid kod 965 för momspliktiga uttag av fastighetsförvaltningstjänster. Momsen vid kod 77 uppgår "
                   "dock inte till 25% av den angivna omsättningen.",
               form::INK2, 1, kInk2OutputVat77, kCommandOne);
}

void CINFO::checkK11OptionKind(const CheckArgs&)
{
    for (int c = firstInstance(form::K11); c != 0; c = nextInstance(form::K11, c)) {
        bool named = false;
        for (int field : kK11OptionKinds)
            named = named || isFieldFilled(field, c);
        if (!named)
            remark(remarkkind::Error,
                   "Optionsslag finns inte angivit på blankett " + formInstanceLabel(form::K11, c, form::K11 * 1000),
                   "För att överföring vad gäller aktie och aktieindexoptioner till blankett K4 ska fungera måste du ha "
                   "kryssat för att det gäller Aktie och aktieindexoptioner.",
                   form::K11, c, kK11OptionKinds[0], kNoCommand);
    }
}
