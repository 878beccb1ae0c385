/*
 * Carries figures from page 1 to page 2 through the form's own fields. Page 1's computation ends
 * by starting page 2's, which runs the tax engine twice, derives a rate from each run and writes
 * three sentences with the results. The user-entered mark on a field steers much of this: a marked
 * tax figure or rate is not overwritten by the engine runs, so the change handlers set the mark
 * before they compute. On the fetch box the mark instead signals a fresh click and is dropped once
 * handled.
 */
#include "returnforms/appendices/BBLS.h"

#include "core/AmountMath.h"
#include "kit/ui/Gateway.h"

#include <cmath>
#include <map>
#include <string>

using namespace bbls;

namespace {

constexpr int FetchBox = p1(10);
constexpr int Active = p1(16);
constexpr int Passive = p1(17);
constexpr int Decrease = p1(46);
constexpr int Increase = p1(48);
constexpr int ResetBox = p2(7);

// The reserve rows of page 1 and the reversal beside each.
constexpr int kReserves[] = {p1(25), p1(28), p1(31), p1(34), p1(37), p1(40), p1(43)};
// The sixth reversal is field 42, not 41, which holds reserves less reversals. The even spacing of
// 3 is broken there, so reversals are summed through this table.
constexpr int kReversals[] = {p1(26), p1(29), p1(32), p1(35), p1(38), p1(42), p1(44)};

// A business form as the fetch reads it: its standard-deduction percentage, profit, deductions,
// additions, the reserve fields (six, then the seventh), the expansion fund and the two boxes.
struct BusinessForm {
    int formNo;
    int percent;
    int profit;
    int deductions[2];
    int additions[2];
    int reserves[7];
    int fund;
    int active;
    int passive;
};

// A zero field number means the form has no such figure: N3A has one addition, and N1 and N2 have
// no fund. Only the second addition and the fund are tested for zero by the fetch; the other
// numbers must be real fields.
constexpr BusinessForm kBusinessForms[] = {
    {form::N1, 150000100, 150000098, {150000070, 150000067}, {150000074, 150000077},
     {150005905, 150005906, 150005907, 150005908, 150005909, 150005910, 150005056}, 0, 150000010, 150000011},
    {form::N2, 155005069, 155005055, {155005066, 155005064}, {155005071, 155005074},
     {155000960, 155000961, 155000962, 155000963, 155000964, 155000966, 155000036}, 0, 155000010, 155000011},
    {form::N3A, 196000046, 196000045, {196000042, 196000041}, {196000048, 0},
     {196010960, 196010961, 196010962, 196010963, 196010964, 196010965, 196010062}, 196010048, 196000010,
     196000011},
};

constexpr int N6Fund = 185000085;
constexpr int N6Increase = 185000086;
constexpr int N6Decrease = 185000087;

// The tax figures that keep a typed value; each before-reversal field has its after-reversal twin
// at the next number.
constexpr int kTaxFigures[] = {11, 12, 60, 61, 14, 15, 20, 21, 23, 24, 26, 27, 29, 32, 30, 33, 35, 36, 62, 63};

bool isTaxFigure(int no)
{
    for (int f : kTaxFigures)
        if (f == no)
            return true;
    return false;
}

} // namespace

RWCString bbls::sentence(const char* lead, double amount)
{
    // Whole kronor; the tolerance keeps 43 200 − 28 000.000000000004 at 15 200.
    const long long whole = static_cast<long long>(amount >= 0 ? floorTolerant(amount) : -floorTolerant(-amount));
    return RWCString((std::string(lead) + std::to_string(whole) + " kr").c_str());
}

// ---- popup and command ----

int CBBLS::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == Rate) {
        showPopupMenu({kit::MenuItem(formcmd::Automatik, "Hämta från skatteberäkningen")}, point);
        return 1;
    }
    return 0;
}

int CBBLS::hasFieldAction(int fieldId)
{
    return fieldId == Rate ? 1 : 0;
}

int CBBLS::reconnectAutomatic()
{
    const int fieldId = commandTarget().fieldId;
    if (fieldId == Rate) {
        setFieldValue(Rate, getFieldValue(RateAfter));
        // Goes through the change handler, which on page 2 marks the rate as user-entered; that
        // mark keeps runEngine from replacing it.
        fieldChanged(Rate);
    }
    return fieldId;
}

// ---- reading other forms ----

double CBBLS::num(int fieldId, int instance) const
{
    // Whatever is not a numeric field in that instance counts as 0, so the sums below need no
    // checks of their own.
    return isNumericField(fieldId, instance) ? getFieldValue(fieldId, instance) : 0.0;
}

bool CBBLS::ticked(int fieldId, int instance) const
{
    return isNonNumericField(fieldId, instance) && isXSet(fieldId, instance);
}

void CBBLS::fetchFromReturn()
{
    // Page 2 calls this at every recalculation without looking at the box, so this check is what
    // keeps a typed income from being overwritten.
    if (!isXSet(FetchBox))
        return;
    if (formExists(form::INK1, 1)) {
        setFieldValue(p1(15), num(102000960, 1));
        setFieldValue(p2(11), getCorrectedValue(102000032, 102000033, 1) + num(102005080, 1));
    }
    // KL's employment income, of the KL instance that carries this instance's number.
    if (formExists(form::KL, 1) && isFieldFilled(535000066, 1) && formExists(form::KL, instance_))
        setFieldValue(p1(15), num(535000066, instance_));
}

void CBBLS::fetchFromBusinessForms()
{
    if (!isXSet(FetchBox))
        return;
    double income = 0;
    double reserves[7] = {};
    double fund = 0;
    for (const BusinessForm& b : kBusinessForms) {
        for (int i = firstInstance(b.formNo); i; i = nextInstance(b.formNo, i)) {
            const bool active = ticked(b.active, i);
            const bool passive = ticked(b.passive, i);
            double r = num(b.percent, i) / 100;
            // With no percentage on the form, an active business gets 25 per cent, a passive one
            // 20 and an unmarked one none.
            if (r == 0)
                r = active ? 0.25 : passive ? 0.2 : 0;
            // A profit of 200,000 less deductions of 20,000 leaves 135,000 at 25 per cent; the
            // additions are then added in full.
            income += (num(b.profit, i) - num(b.deductions[0], i) - num(b.deductions[1], i)) * (1 - r) +
                      num(b.additions[0], i) + (b.additions[1] ? num(b.additions[1], i) : 0);
            for (int k = 0; k < 7; ++k)
                reserves[k] += num(b.reserves[k], i);
            if (b.fund)
                fund += num(b.fund, i);
            // The last instance visited decides the two boxes; with no business form they keep
            // their state.
            setFieldText(Active, active ? "X" : "");
            setFieldText(Passive, passive ? "X" : "");
        }
    }
    for (int i = firstInstance(form::N6); i; i = nextInstance(form::N6, i))
        fund += num(N6Fund, i);
    // Stored even when no form was found, so that sums from a form since removed fall to zero.
    setFieldValue(p1(18), income);
    for (int k = 0; k < 7; ++k)
        setFieldValue(kReserves[k], reserves[k]);
    setFieldValue(p1(45), fund);
}

// ---- page 1 ----

void CBBLS::computeReservesPage()
{
    // The mark means the box was just clicked: the amounts of the former mode are emptied once,
    // and dropping the mark keeps later computations from emptying them again.
    if (isUserEntered(FetchBox)) {
        clearFields({p1(15), p1(18), p1(19), p1(25), p1(28), p1(31), p1(34), p1(37), p1(40), p1(45), Decrease});
        setUserEntered(FetchBox, 0);
    }
    if (isXSet(FetchBox)) {
        // Locked while fetching, as the next fetch would replace anything typed here.
        setFieldsEnabled(0, {p1(15), Active, Passive, p1(18), p1(19), p1(25), p1(28), p1(31), p1(34), p1(37),
                             p1(40), p1(45), p1(47)});
        fetchFromReturn();
        fetchFromBusinessForms();
    } else {
        setFieldsEnabled(1, {p1(15), Active, Passive, p1(18), p1(25), p1(28), p1(31), p1(34), p1(37), p1(40),
                             p1(45), p1(47)});
    }
    // Income after the reversals: an amount of 40,000 reversed raises it by 30,000.
    setFieldValue(p1(19), getFieldValue(p1(18)) + 0.75 * sumFields({p1(26), p1(29), p1(32), p1(35), p1(38),
                                                                     p1(42), Decrease}));
    // The step of 3 visits fields 25, 28 and so on to 43, the same rows as kReserves.
    setFieldValue(p1(50), sumFieldRange(p1(25), p1(43), 3));
    double reversals = 0;
    for (int f : kReversals)
        reversals += getFieldValue(f);
    setFieldValue(p1(51), reversals);
    setFieldValue(p1(41), getFieldValue(p1(50)) - getFieldValue(p1(51)));

    const bool n6 = formExists(form::N6, 1) && formExists(form::N6, instance_);
    if (!isUserEntered(Decrease) && n6) {
        setFieldValue(Decrease, num(N6Decrease, instance_));
        // Left unmarked, so the next computation can take a changed figure from N6; a typed
        // decrease is marked and skips this branch.
        setUserEntered(Decrease, 0);
    }
    // Checked before the closing fund is computed; a decrease larger than the opening fund is
    // emptied, not cut down to fit.
    if (getFieldValue(Decrease) > getFieldValue(p1(45))) {
        errorMessage("Minskningen överstiger ingående värde för expansionsmedel", kit::mb::Ok, kit::mb::IconStop);
        clearField(Decrease);
    }
    if (!isUserEntered(Increase) && n6) {
        setFieldValue(Increase, num(N6Increase, instance_));
        setUserEntered(Increase, 0);
    }
    // An opening fund of 100,000 with a decrease of 30,000 and an increase of 10,000 closes at
    // 80,000.
    setFieldValue(p1(47), positivePart(getFieldValue(p1(45)) - getFieldValue(Decrease) + getFieldValue(Increase)));
    computeLatentTax();
}

// ---- page 2 ----

void CBBLS::resetTaxFigures()
{
    if (!isXSet(ResetBox))
        return;
    for (int no : kTaxFigures) {
        // The mark must go along with the amount, or runEngine would treat the emptied field as
        // typed and leave it empty.
        setUserEntered(p2(no), 0);
        clearField(p2(no));
    }
}

// One engine run: d = 0 before the reversals, 1 after them (the second field of each pair).
void CBBLS::runEngine(int d)
{
    const auto& engine = vtFormServices().runPersonEngine;
    // With no engine installed the tax figures stay as they are, and computeLatentTax carries on
    // with them.
    if (!engine)
        return;
    const auto v = [this](int id) { return getFieldValue(id); };
    const double employment = v(p1(15));
    const double business = v(p1(d ? 19 : 18));
    const bool active = isXSet(Active);
    const bool passive = isXSet(Passive);

    PersonEngineInputs in;
    in.texts = {{900000002, getPersonOrgNummer()}, {900000005, getKommun()}, {900000006, getForsamling()}};
    in.numbers = {{900000008, getKommunalskatt()}, {900000105, getKyrkoavgift()},
                  {900000104, getBegravningsavgift()}, {900000017, employment}};
    // Business income is sent as active or as passive, with the other side set to zero. With
    // neither box ticked no business income is sent.
    if (active)
        in.numbers.insert(in.numbers.end(), {{900000018, business}, {900000019, 0}, {900000123, employment + business}});
    if (passive)
        in.numbers.insert(in.numbers.end(), {{900000018, 0}, {900000019, business}, {900000126, employment}});
    in.numbers.push_back({900000020, v(p2(11 + d))});
    in.numbers.push_back({900000061, v(Increase)});
    // The fund decrease belongs to the run after the reversals only, while the increase goes into
    // both.
    if (d)
        in.numbers.push_back({900000074, v(Decrease)});

    std::map<int, double> r;
    if (!engine(in, r))
        return;
    const int earnedField = p2(8 + d);
    setFieldValue(earnedField, employment + business);
    if (d && !isUserEntered(p2(12)))
        setFieldValue(p2(12), v(p2(11)));

    // A result field keeps a typed value; `keep` false empties it.
    const auto result = [&](int no, int resultId, bool keep = true) {
        // Adding the run number selects the before or after field of the pair. A result the engine
        // did not return reads as 0 from the map.
        const int id = p2(no + d);
        if (!keep)
            clearField(id);
        else if (!isUserEntered(id))
            setFieldValue(id, r[resultId]);
    };
    // An amount that does not apply to a passive business is emptied, even if it was typed.
    result(60, 900005016, !passive);
    result(14, 900005072);
    // Reads fields 60 and 14 of this run, so it must follow their results; whether it is zero
    // decides if the next result is kept.
    setFieldValue(p2(17 + d), positivePart(v(earnedField) - (v(p2(60 + d)) + v(p2(11 + d)) + v(p2(14 + d)))));
    result(20, 900005009, v(p2(17 + d)) != 0);
    result(23, 900005008);
    result(26, 900005040, active);
    result(29, 900005041, passive);
    result(32, 900005013);
    result(35, 900005015, !passive);
    result(62, 900005063);
    setFieldValue(p2(38 + d), v(p2(20 + d)) + v(p2(23 + d)) + v(p2(26 + d)) + v(p2(29 + d)) + v(p2(32 + d)) +
                                  v(p2(35 + d)) - v(p2(62 + d)));
    const double earned = v(earnedField);
    // The average rate in per cent: 90,000 on an income of 300,000 gives 30. Zero income gives 0
    // instead of a division by zero.
    setFieldValue(p2(41 + d), earned == 0 ? 0 : positivePart(v(p2(38 + d)) / earned * 100));
    // In the first run RateAfter still holds the earlier figure; the second run puts the new one
    // in its place.
    if (!isUserEntered(Rate))
        setFieldValue(Rate, v(RateAfter));
}

void CBBLS::computeLatentTax()
{
    // The runs come first so that the latent tax below uses the rate they bring up to date.
    resetTaxFigures();
    runEngine(0);
    runEngine(1);

    const auto v = [this](int id) { return getFieldValue(id); };
    setFieldValue(p2(1), v(p1(41)));
    setFieldValue(p2(2), v(p2(1)) * v(Rate) / 100);
    setFieldValue(p2(4), v(p1(47)));
    // 28 per cent of the fund is taken off, so a fund of 100,000 at a rate of 30 leaves 2,000, and
    // a rate below 28 leaves nothing.
    setFieldValue(p2(5), positivePart(v(p2(4)) * v(Rate) / 100 - v(p2(4)) * 0.28));

    double allReserves = v(p1(45));
    for (int f : kReserves)
        allReserves += v(f);
    // The sum is rounded down to hundreds before the fund's 28 per cent comes off. At 30 per cent,
    // reserves of 200,150 and a fund of 100,000 make 90,045, rounded to 90,000, less 28,000 =
    // 62,000.
    const double x = positivePart(floorToMultiple(100, v(p2(41)) / 100 * allReserves) - v(p1(45)) * 0.28);
    // Uses RateAfter and not Rate, so a rate typed by the user changes the amounts above but not
    // this sentence.
    const double y = positivePart(floorToMultiple(100, v(RateAfter) / 100 * (v(p2(1)) + v(p2(4)))) - v(p2(4)) * 0.28);
    const double z = positivePart(floorToMultiple(100, v(p1(25)) - v(p1(26))));
    setFieldText(p2(45), sentence("Den latenta skatteskulden före återföring är ", x));
    setFieldText(p2(46), sentence("Den latenta skatteskulden efter återföring är ", y));
    setFieldText(p2(47), sentence("Periodiseringsfond måste återföras med ", z));
}

// ---- the pages ----

int CBBLS_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p1(1), getPersonOrgNummer());
    setFieldText(p1(2), getNamn());
    setFieldText(p1(3), getKommun());
    setFieldValue(p1(4), getKommunalskatt());
    showAttachmentNumber(p1(5), p1(899));
    computeReservesPage();
    return result;
}

int CBBLS_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    const int no = fieldId % 1000;
    if (fieldId == FetchBox || fieldId == Decrease || fieldId == Increase) {
        // computeReservesPage reads these marks: on the fetch box as a fresh click, on the two
        // fund fields as typed amounts that N6 must not replace.
        setUserEntered(fieldId, 1);
        computeReservesPage();
    } else if (fieldId == Active || fieldId == Passive) {
        // A cleared box stays cleared; a ticked one clears its partner.
        keepXExclusive(fieldId, {fieldId == Active ? Passive : Active});
    } else if (no == 15 || no == 18 || no == 19 || (no >= 25 && no <= 45 && (no >= 40 || no % 3 != 0)) ||
               no == 47) {
        // Up to 39, numbers divisible by 3 are passed over: 25 and 26 lead here, 27 does not. From
        // 40 to 45 every number does.
        computeReservesPage();
    }
    return result;
}

int CBBLS_2::recalculate()
{
    const int result = CVtForm::recalculate();
    // Brings the employment income on page 1 up to date; the engine runs read it, so the fetch
    // comes first.
    fetchFromReturn();
    computeLatentTax();
    return result;
}

int CBBLS_2::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    const int no = fieldId % 1000;
    if (fieldId == Rate || isTaxFigure(no)) {
        // Marked before computing, or the engine runs would overwrite what was just typed.
        setUserEntered(fieldId, 1);
        computeLatentTax();
    } else if (no == 1 || no == 2 || no == 4 || no == 5 || no == 7 || no == 8 || no == 9 || no == 17 || no == 18 ||
               no == 38 || no == 39 || no == 41 || no == 42) {
        // These get no mark, so the computation may write over them. Field 7 is the reset box,
        // which takes effect here through resetTaxFigures.
        computeLatentTax();
    }
    return result;
}
