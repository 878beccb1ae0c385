// BOKALK pages 7 and 8: the summaries of this year and the coming year. Both run the current year's
// person engine once per adult; the coming year differs only by its inputs (raised salaries, the
// loans' second year, the coming year's property-tax rates).

#include "returnforms/appendices/BOKALK.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"

#include <cstring>

using namespace bokalk;

namespace {

// The adults' fields of page 3: the first adult's number, the second's number + 2.
int adultField(int adult, int no)
{
    return p3(no + 2 * adult);
}

// Per-adult figures of the summary.
struct Income {
    double salary, first, second, capital, currentOnly;
};

} // namespace

PersonEngineInputs CBOKALK::taxRunInputs(int adult, double salary) const
{
    const auto v = [&](int no) { return getFieldValue(adultField(adult, no)); };
    const double first = v(26) + v(34) - v(38);
    const double second = v(42) + v(50) - v(54);
    const double capital = v(58);
    // The rates: the dwelling's municipality for both when 521 is ticked; else the first adult's own,
    // and for the second adult the first adult's when 001 is ticked, else the second's own.
    int rateField = p2(26);
    if (isXSet(p2(521)))
        rateField = p2(65);
    else if (adult == 1 && !isXSet(p2(1)))
        rateField = p2(41);
    PersonEngineInputs in;
    in.numbers = {
        {900000016, isXSet(adult == 0 ? Adult1Church : Adult2Church) ? 1.0 : 0.0},
        {900000008, getFieldValue(rateField)},
        {900000105, getFieldValue(rateField + 2)},
        {900000012, v(18)},
        {900000020, v(22)},
        {900000123, salary - v(18)},
        {900000018, first},
        {900000126, first},
        {900000017, salary},
        {900000019, second},
        // The net capital income as the engine's capital input (the data form's 061 and 074 are the
        // expansion fund's allocation and reversal, which a capital figure must not reach).
        {900000022, capital},
    };
    in.texts = {{900000002, text(adult == 0 ? Adult1Number : Adult2Number)}};
    return in;
}

bool CBOKALK::runTax(const PersonEngineInputs& inputs, double& tax)
{
    const auto& run = vtFormServices().runPersonEngine;
    std::map<int, double> r;
    if (!run || !run(inputs, r))
        return false;
    tax = r[900005008] + r[900005009] + r[900005013] + r[900005014] + r[900005015] + r[900005040] + r[900005041] -
          r[900005063];
    return true;
}

void CBOKALK::computeSummaryCurrentYear()
{
    computeSummary(false);
}

void CBOKALK::computeSummaryNextYear()
{
    computeSummary(true);
}

void CBOKALK::computeSummary(bool nextYear)
{
    const int page = nextYear ? Page8 : Page7;
    const auto f = [page](int no) { return page * 1000 + no; };
    const auto set = [&](int no, double x) { setFieldValue(f(no), x); };
    const auto get = [&](int no) { return getFieldValue(f(no)); };

    // 1. Income per adult.
    Income in[2];
    for (int a = 0; a < 2; ++a) {
        const auto v = [&](int no) { return getFieldValue(adultField(a, no)); };
        double salary = v(6);
        if (nextYear)
            salary += salary * v(10) / 100;
        in[a] = {salary, v(26) + v(34) - v(38), v(42) + v(50) - v(54), v(58), positivePart(v(66))};
        double income = salary + in[a].first + in[a].second;
        if (!nextYear)
            income += in[a].currentOnly;
        set(10 + a, income);
    }
    set(13, get(10) + get(11));
    set(12, get(13) / 12);

    // 2. The tax of each adult; a run that cannot be made keeps the adult's figures.
    for (int a = 0; a < 2; ++a) {
        double tax = 0;
        if (!runTax(taxRunInputs(a, in[a].salary), tax))
            continue;
        set(20 + a, getFieldValue(adultField(a, 14)));
        set(30 + a, nextYear ? tax : tax + 0.3 * in[a].currentOnly);
    }
    // 3, 4.
    set(23, get(20) + get(21));
    set(22, get(23) / 12);
    set(33, get(30) + get(31));
    set(32, get(33) / 12);
    set(40, get(10) - get(20) - get(30));
    set(41, get(11) - get(21) - get(31));
    set(43, get(40) + get(41));
    set(42, get(43) / 12);

    // 5-8. Fees of the monthly-fee branch, or the house's property tax.
    clearFields({f(50), f(51), f(52), f(53), f(80), f(83)});
    if (isXSet(MonthlyFee)) {
        set(50, getFieldValue(p2(8)) * 12);
        set(51, getFieldValue(p2(13)) * 12);
        set(53, get(50) + get(51));
        set(52, get(53) / 12);
        const double rate = nextYear ? 0.005 : 0.01;
        set(83, (getFieldValue(p2(44)) * getFieldValue(p2(45)) + getFieldValue(p2(29)) * getFieldValue(p2(30))) * rate);
    } else {
        // The year of construction compared as text: an empty year is below both bands.
        const RWCString built = text(p2(70));
        const bool oldest = std::strcmp(built.data(), "1996") < 0;
        const bool middle = !oldest && std::strcmp(built.data(), "2000") < 0;
        const double value = getFieldValue(p2(69));
        if (!nextYear) {
            double fraction = 1.0;
            if (isFieldFilled(p2(60))) {
                const RWCString from = removeDateDashes(text(p2(60)));
                fraction = getYearFraction(from, getDatePart(from, 'Y') + "1231");
            }
            const double rate = getFieldValue(p2(71));
            if (oldest)
                set(83, value * rate * 0.01 * fraction);
            else if (middle)
                set(83, value * rate * 0.005 * fraction);
        } else {
            const double rate = getFieldValue(p2(72));
            if (oldest)
                set(83, rate * value * 0.005);
            else if (middle)
                set(83, rate * value * 0.0025);
        }
    }
    if (isXSet(House) && isXSet(p2(51)))
        set(83, 0);
    set(82, get(83) / 12);

    // 9-11. Interest, running costs and amortisation.
    set(63, nextYear ? getFieldValue(p5(75)) + getFieldValue(p2(75)) - getFieldValue(p5(73))
                     : getFieldValue(p5(65)) + getFieldValue(p2(75)) - getFieldValue(p5(63)));
    set(62, get(63) / 12);
    set(73, getFieldValue(p4(37)));
    set(72, get(73) / 12);
    set(93, getFieldValue(nextYear ? p5(76) : p5(66)));
    set(92, get(93) / 12);

    // 12-14. Housing cost, the 30 % reduction for interest, and what is left of the cost.
    set(102, get(52) + get(62) + get(72) + get(82) + get(92));
    set(103, get(53) + get(63) + get(73) + get(83) + get(93));
    set(113, nextYear ? getFieldValue(p5(75)) * 0.3
                      : (getFieldValue(p5(65)) + getFieldValue(p6(67)) * getFieldValue(p6(68)) / 100) * 0.3);
    set(112, get(113) / 12);
    set(122, get(102) - get(112));
    set(123, get(103) - get(113));

    // 15-17. Tax-free income, living costs and what remains.
    set(133, getFieldValue(p3(86)));
    set(132, get(133) / 12);
    double living = getFieldValue(isXSet(p6(4)) ? p6(170) : p6(171));
    if (nextYear)
        living -= getFieldValue(p6(68)) * getFieldValue(p6(69)) / 100;
    set(142, living);
    set(143, get(142) * 12);
    set(152, get(42) - get(122) + get(132) - get(142));
    set(153, get(43) - get(123) + get(133) - get(143));
}

int CBOKALK_7::recalculate()
{
    const int result = CBOKALK::recalculate();
    computeSummaryCurrentYear();
    return result;
}

int CBOKALK_8::recalculate()
{
    const int result = CBOKALK::recalculate();
    computeSummaryNextYear();
    return result;
}
