/*
 * Computes the taxes of page 1 from its own bases and from the worksheets on pages 2 and 3. A
 * change in a worksheet field is looked up in a table of steps, the rows from that step to the end
 * of its part are rerun, and computeTaxes then refreshes page 1 from the results. The pages share
 * nothing but the form's fields, so a row must be written before a later row reads it. On page 1
 * the fiscal year decides both the rates and which worksheet result, A or B, is taken.
 */
#include "returnforms/appendices/BLS.h"

#include "core/AmountMath.h"
#include "core/YearConstants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

using namespace bls;

namespace {

// The salary-tax lines of page 1: base, tax and whether a negative base gives no tax.
struct TaxLine {
    int base;
    int tax;
    bool clampNegative;
    // Whether the tax is rounded down to a whole number: a base of 10001 gives 2426.2426 and is
    // written as 2426.
    bool floored;
};
// The last row taxes the net base, and its tax in 049 is the one the summary carries on.
constexpr std::array<TaxLine, 10> kTaxLines = {{
    {p1(10), p1(11), false, false},
    {p1(12), p1(13), false, false},
    {p1(19), p1(20), false, true},
    {p1(23), p1(24), false, false},
    {p1(25), p1(26), false, false},
    {p1(27), p1(28), true, false},
    {p1(32), p1(33), true, false},
    {p1(42), p1(43), false, false},
    {p1(44), p1(45), true, false},
    {NetBase, p1(49), false, true},
}};

// The page-1 fields whose change runs the computation.
constexpr std::array<int, 16> kComputeTriggers = {16, 18, 23, 25, 27, 32, 34, 42, 44, 45, 53, 55, 56, 57, 67, 68};

// The steps of a worksheet part in order and the fields that start the chain at each step.
struct Step {
    // Field number of the row's result, which is also the name of the step.
    int result;
    std::array<int, 5> triggers; // unused places 0
};

double sum(const CUxForm& f, std::initializer_list<int> ids)
{
    double s = 0;
    for (int id : ids)
        s += f.getFieldValue(id);
    return s;
}

// The step of `steps` that field number `no` starts, or 0.
template <std::size_t N>
int startStep(const std::array<Step, N>& steps, int no)
{
    // The test for a number above 0 keeps field 0 from matching the zeros that fill unused trigger
    // places.
    for (const Step& s : steps)
        if (no > 0 && std::find(s.triggers.begin(), s.triggers.end(), no) != s.triggers.end())
            return s.result;
    return 0;
}

// The step that field number `no` starts in either part, or 0.
template <std::size_t A, std::size_t B>
int startStep(const std::array<Step, A>& partA, const std::array<Step, B>& partB, int no)
{
    const int step = startStep(partA, no);
    return step ? step : startStep(partB, no);
}

// Runs the part that holds `step` from that step to its end; step results are unique per page.
template <std::size_t A, std::size_t B, class Run>
void runChain(const std::array<Step, A>& partA, const std::array<Step, B>& partB, int step, Run run)
{
    // `on` starts as false for each part, so the part without the step runs nothing. On page 2,
    // step 41 runs 41, 45 and 35 and leaves part A alone.
    auto runPart = [&](const auto& part) {
        bool on = false;
        for (const Step& s : part) {
            on = on || s.result == step;
            if (on)
                run(s.result);
        }
    };
    runPart(partA);
    runPart(partB);
}

} // namespace

// Refreshes page 1 from top to bottom. The order matters: the rates and worksheet results come
// first, then the bases, the net base, the taxes on them and last the summary, each reading fields
// written just before.
void CBLS::computeTaxes()
{
    RWCString from;
    getFieldText(from, From);
    // The dates are compared as text, which gives the right order only for dates written year
    // first with fixed widths.
    const std::string d = from.data();
    const double rate = (d > std::string(getInkomstarSlut().data()) || isXSet(CalendarYear)) ? LateRate : EarlyRate;
    for (int id : {p1(37), p1(54), p1(58)})
        setFieldValue(id, rate);
    // Without the test for an empty date, a missing start date would sort before the income year
    // and select the B results.
    const bool earlyFiscalYear = !d.empty() && d < std::string(getInkomstarStart().data());

    setFieldValue(p1(48), SalaryTaxRate);
    setFieldValue(p1(10), getFieldValue(earlyFiscalYear ? Page2ResultB : Page2ResultA));
    setFieldValue(p1(12), getFieldValue(earlyFiscalYear ? Page3ResultB : Page3ResultA));
    setFieldValue(p1(19), getFieldValue(p1(16)) + getFieldValue(p1(18)));
    // 036 is a percentage of 034, and the rate is then taken on that part: 100000 at 50 percent
    // and 3.24 gives 1620, which lowers the net base.
    setFieldValue(p1(38), getFieldValue(p1(37)) * (getFieldValue(p1(34)) * getFieldValue(p1(36)) / 100) / 100);
    // Negative bases count in full here and offset the others; only the result is held at 0 or
    // above. The clamp in the table concerns a line's own tax.
    const double bases = sum(*this, {p1(10), p1(12), p1(19), p1(23), p1(25), p1(27), p1(32), p1(42), p1(44)});
    setFieldValue(NetBase, std::max(0.0, bases - getFieldValue(p1(38))));

    const double t = getFieldValue(p1(48)) / 100;
    for (const TaxLine& line : kTaxLines) {
        double base = getFieldValue(line.base);
        if (line.clampNegative)
            base = std::max(0.0, base);
        const double tax = base * t;
        setFieldValue(line.tax, line.floored ? std::floor(tax) : tax);
    }
    setFieldValue(p1(39), 0);

    // The yield is rounded down to whole hundreds before it is taxed: 100000 at 3.24 gives 3240,
    // then 3200, and a tax of 480 at 15 percent. The second base works the same way with 27
    // percent, giving 864.
    setFieldValue(YieldBase1, floorToMultiple(100, getFieldValue(p1(53)) * getFieldValue(p1(54)) / 100));
    setFieldValue(p1(56), getFieldValue(YieldBase1) * 0.15);
    setFieldValue(YieldBase2, floorToMultiple(100, getFieldValue(p1(57)) * getFieldValue(p1(58)) / 100));
    setFieldValue(p1(61), getFieldValue(YieldBase2) * 0.27);
    setFieldValue(p1(62), getFieldValue(p1(56)) + getFieldValue(p1(61)));
    setFieldValue(p1(65), getFieldValue(p1(49)));
    setFieldValue(p1(66), getFieldValue(p1(62)));
    setFieldValue(p1(69), sum(*this, {p1(65), p1(66), p1(67)}) - getFieldValue(p1(68)));
}

// The head is written in any case, but the period and the taxes wait until a fiscal year is known.
// The dates are filled and checked before the taxes, which depend on the start date.
int CBLS_1::recalculate()
{
    const int result = CBLS::recalculate();
    writeAttachmentHead({Name, Number, AttachmentNo, OwnNo});
    if (!getRakenskapsar().isNull()) {
        fillRakenskapsarFields(From, To, instance_);
        checkRakenskapsarFields(From, To);
        computeTaxes();
    }
    return result;
}

int CBLS_1::fieldChanged(int fieldId)
{
    const int result = CBLS::fieldChanged(fieldId);
    const int no = fieldId - Page1 * 1000;
    // Relies on 005 to 008 being consecutive: the calendar-year box, the other-period box and the
    // two dates.
    if (fieldId >= CalendarYear && fieldId <= To) {
        checkRakenskapsarFields(fieldId, To);
        computeTaxes();
    } else if (std::find(kComputeTriggers.begin(), kComputeTriggers.end(), no) != kComputeTriggers.end()) {
        // Some triggers, such as 045, 055 and 056, are computed fields; typing over one brings the
        // computed value back.
        computeTaxes();
    }
    return result;
}

// ---- page 2 ----

namespace {
constexpr std::array<Step, 3> kPage2A = {{{2, {{1, 2}}}, {6, {{5, 6}}}, {10, {{9, 10}}}}};
// The order here is the order of running, so 35, the result, stands last. Box 900 starts at 31
// because rows 31, 41 and 45 depend on it.
constexpr std::array<Step, 5> kPage2B = {
    {{27, {{26, 27}}}, {31, {{30, 31, 900}}}, {41, {{40, 41}}}, {45, {{44, 45}}}, {35, {{34, 35, 46}}}}};
} // namespace

// Rows before `step` are not rerun; their stored values are used. With 001 = 100000 and 005 =
// 10000, rows 2 and 6 become 3500 and 65, and result A is 3565 plus 009.
void CBLS_2::computeFrom(int step)
{
    const bool optional = isXSet(Page2OptionalRows) != 0;
    auto v = [this](int no) { return getFieldValue(p2(no)); };
    auto run = [&](int s) {
        switch (s) {
        case 2: setFieldValue(p2(2), v(1) * 0.035); break;
        case 6: setFieldValue(p2(6), v(5) * 0.0065); break;
        case 10: setFieldValue(Page2ResultA, v(2) + v(6) + v(9)); break;
        case 27: setFieldValue(p2(27), v(26) * 0.035); break;
        case 31: setFieldValue(p2(31), optional ? v(30) * 0.0072 : 0); break;
        case 41: setFieldValue(p2(41), optional ? v(40) * 0.035 : 0); break;
        case 45: setFieldValue(p2(45), optional ? v(44) * 0.0065 : 0); break;
        default: setFieldValue(Page2ResultB, v(27) + v(31) + v(34) + v(41) + v(45) + v(46)); break;
        }
    };
    runChain(kPage2A, kPage2B, step, run);
}

int CBLS_2::fieldChanged(int fieldId)
{
    const int result = CBLS::fieldChanged(fieldId);
    const int no = fieldId - Page2 * 1000;
    // Step 0 means that the field belongs to no row. The worksheet runs before page 1, which reads
    // its result.
    if (const int step = startStep(kPage2A, kPage2B, no)) {
        computeFrom(step);
        computeTaxes();
    }
    return result;
}

// ---- page 3 ----

namespace {
constexpr std::array<Step, 4> kPage3A = {{{5, {{2, 3, 5}}}, {8, {{6, 8}}}, {11, {{9, 11}}}, {16, {{1, 15, 16}}}}};
constexpr std::array<Step, 7> kPage3B = {{{25, {{22, 23, 25}}},
                                      {30, {{28, 30}}},
                                      {33, {{31, 33}}},
                                      {45, {{42, 43, 45}}},
                                      {49, {{47, 49}}},
                                      {52, {{50, 52}}},
                                      {54, {{21, 34, 41, 53, 54}}}}};
} // namespace

// Part A with 001 = 10000, 002 = 4, 003 = 3 and 006 = 20000: row 5 is 600, row 8 is 118, and with
// the rest empty result A is 9282.
void CBLS_3::computeFrom(int step)
{
    auto v = [this](int no) { return getFieldValue(p3(no)); };
    auto run = [&](int s) {
        switch (s) {
        case 5: setFieldValue(p3(5), v(2) * v(3) * 50); break;
        case 8: setFieldValue(p3(8), v(6) * 0.0059); break;
        case 11: setFieldValue(p3(11), v(9) * 0.0192); break;
        case 16: setFieldValue(Page3ResultA, v(15) + (v(1) - v(5) - v(8) - v(11))); break;
        case 25: setFieldValue(p3(25), v(22) * v(23) * 50); break;
        case 30: setFieldValue(p3(30), v(28) * 0.0059); break;
        case 33: setFieldValue(p3(33), v(31) * 0.0207); break;
        case 45: setFieldValue(p3(45), v(42) * v(43) * 50); break;
        case 49: setFieldValue(p3(49), v(47) * 0.0059); break;
        case 52: setFieldValue(p3(52), v(50) * 0.0192); break;
        default:
            // Four amounts less the six computed deductions. The result may be negative and then
            // lowers page 1's sum of bases.
            setFieldValue(Page3ResultB, (v(21) + v(34) + v(41) + v(53)) - (v(25) + v(30) + v(33) + v(45) + v(49) + v(52)));
            break;
        }
    };
    runChain(kPage3A, kPage3B, step, run);
}

int CBLS_3::fieldChanged(int fieldId)
{
    const int result = CBLS::fieldChanged(fieldId);
    const int no = fieldId - Page3 * 1000;
    if (const int step = startStep(kPage3A, kPage3B, no)) {
        computeFrom(step);
        computeTaxes();
    }
    return result;
}
