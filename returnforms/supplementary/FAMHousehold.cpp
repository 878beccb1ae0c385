// FAM pages 2 to 4: the household's limits from the open return and the members' saved returns.
#include "returnforms/supplementary/FAM.h"
#include "returnforms/supplementary/FamilyDialogs.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

#include <array>
#include <cmath>

using namespace fam;

namespace {

// The four tax columns of one return: with 900005106 set to 1 the reduced figures, otherwise the
// ordinary ones; clamped as the declarant's and the spouse's rows show them, or as they are.
// Next year's columns are always the reduced ones, never clamped.
std::array<double, 4> taxColumns(const std::function<double(int)>& v, bool clamp, bool nextYear)
{
    if (nextYear)
        return {v(910005089), v(910005091), v(910005090), v(910000101)};
    // One switch picks all three reduced figures or all three ordinary ones, so the two sets are
    // not mixed. The fields are taken in the order 89, 91, 90, and callers rely on that order when
    // they store the columns by index.
    const bool reduced = v(900005106) == 1;
    const double c1 = reduced ? v(900005089) : v(900005033);
    const double c2 = reduced ? v(900005091) : v(900005007);
    const double c3 = reduced ? v(900005090) : v(900005008);
    if (!clamp)
        return {c1, c2, c3, v(900000101)};
    // With clamping, the first column cannot go below 0, the second is held at 0 only among the
    // reduced figures, and the last two stay as they are. An ordinary second column of -200
    // therefore remains -200, while a reduced one becomes 0.
    return {positivePart(c1), reduced ? positivePart(c2) : c2, c3, v(900000101)};
}

} // namespace

// Reads through a temporary form laid over the member's own list, so the figure comes from the
// saved file and not from the open return. The same field number can thus be asked of both.
double MemberTax::value(int fieldId) const
{
    CVtForm f(const_cast<CForm2Dlist*>(&list), 0, 0);
    return f.getFieldValue(fieldId, 1);
}

double MemberTax::corrected(int baseFieldId, int correctionFieldId) const
{
    CVtForm f(const_cast<CForm2Dlist*>(&list), 0, 0);
    return f.getCorrectedValue(baseFieldId, correctionFieldId, 1);
}

bool MemberTax::empty(int fieldId) const
{
    CVtForm f(const_cast<CForm2Dlist*>(&list), 0, 0);
    return f.isFieldEmpty(fieldId, 1) != 0;
}

// Gates the calculations on pages 2 and 3. readMember asks the same of a member's file, so a
// return without this form takes no part.
bool CFAMHousehold::ownTaxExists() const
{
    return formExists(taxFormNo(), 1);
}

// Translates a this-year field number to its next-year twin by exchanging the form part, the
// digits above the last six. With FAM as 310 and FAMNY as 312, 310010052 becomes 312010052.
// Numbers of other forms, such as 102000070, pass through unchanged, so the call may be wrapped
// round them too.
int CFAMHousehold::ny(int id) const
{
    if (!next_)
        return id;
    if (id / 1000000 == form::SBCU)
        return id + (form::SBNE - form::SBCU) * 1000000;
    if (id / 1000000 == form::FAM)
        return id + (form::FAMNY - form::FAM) * 1000000;
    return id;
}

void CFAMHousehold::recomputeOwn()
{
    const auto& calculate =
        next_ ? vtFormServices().recalculateNextYearPersonTax : vtFormServices().recalculatePersonTax;
    // The calculation is an optional service. When it is not installed, or there is no tax form or
    // form list, nothing happens and the callers read the figures already stored.
    if (ownTaxExists() && calculate && getFormList())
        calculate(*getFormList());
}

// Gives the saved return behind one household row, or null when the row does not count, so callers
// must test the result. The file is read again at each call and the caller owns the copy. An empty
// path is passed over silently, while a file that is rejected is named in the status text.
std::unique_ptr<MemberTax> CFAMHousehold::readMember(int row) const
{
    RWCString path;
    getFieldText(path, ny(rowPath(row)), 1);
    if (path.isNull())
        return nullptr;
    auto member = std::make_unique<MemberTax>();
    std::int32_t version = 0;
    // The order matters: readReturnFile fills in version and the list, which the later tests then
    // inspect. A file of another return version is refused even if it could be read.
    if (!fileExists(path) || !readReturnFile(path, member->list, version, 1) || version != ReturnVersion ||
        !member->list.findForm(taxFormNo(), 1)) {
        showStatusText("Räknas inte med: " + kit::displayPath(path));
        return nullptr;
    }
    return member;
}

int CFAM_2::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p2(31), getNamn());
    setFieldText(p2(32), getPersonOrgNummer());
    recalcLimit();
    return result;
}

// The steps feed one another: the income rows give the limit in 30, the tax rows give the total in
// 70, and distributeExcess compares the two. Without a tax form only the reductions run, on the
// figures the fields already hold.
void CFAM_2::recalcLimit()
{
    if (ownTaxExists()) {
        recomputeOwn();
        calcIncomeRows();
        calcTaxRows();
        distributeExcess();
    }
    applyReductions();
}

void CFAM_2::calcIncomeRows()
{
    auto own = [&](int id) { return getFieldValue(id, 1); };
    // Next year's other income counts as it is, a loss lowering the sum.
    auto other = [&](double value) { return next_ ? value : positivePart(value); };
    setFieldValue(p2(1), own(ny(900005002)));
    setFieldValue(p2(2), other(own(ny(900000022))));
    // The limit is 60 percent of the two incomes: 200000 and 10000 give 126000. The terms are read
    // back from the fields just written, so those lines must come first.
    setFieldValue(p2(3), (getFieldValue(p2(1)) + getFieldValue(p2(2))) * 0.6);
    if (auto spouse = readMember(2)) {
        setFieldValue(p2(11), spouse->value(ny(900005002)));
        setFieldValue(p2(12), other(spouse->value(ny(900000022))));
        setFieldValue(p2(13), (getFieldValue(p2(11)) + getFieldValue(p2(12))) * 0.6);
    } else {
        // A spouse who no longer counts leaves no figures behind.
        for (int no : {11, 12, 13})
            setFieldValue(p2(no), 0);
    }
    double income = 0, otherIncome = 0;
    // Rows 3 to 8 share one set of fields, so they are summed before being stored. This year a
    // loss is cut to 0 for each member separately: -5000 and 8000 give 8000, but 3000 next year.
    for (int row = 3; row <= 8; ++row)
        if (auto m = readMember(row)) {
            income += m->value(ny(900005002));
            otherIncome += other(m->value(ny(900000022)));
        }
    setFieldValue(p2(21), income);
    setFieldValue(p2(22), otherIncome);
    setFieldValue(p2(23), (income + otherIncome) * 0.6);
    // The household's limit is the sum of the declarant's, the spouse's and the further members'
    // parts; distributeExcess sets it against the tax in 70.
    setFieldValue(p2(30), getFieldValue(p2(3)) + getFieldValue(p2(13)) + getFieldValue(p2(23)));
}

void CFAM_2::calcTaxRows()
{
    // The plain this-year numbers go in without ny, because taxColumns itself chooses the
    // next-year fields.
    const auto own = taxColumns([&](int id) { return getFieldValue(id, 1); }, true, next_);
    for (int c = 0; c < 4; ++c)
        setFieldValue(p2(40 + c), own[c]);
    setFieldValue(p2(44), own[0] + own[1] + own[2] + own[3]);
    if (auto spouse = readMember(2)) {
        const auto s = taxColumns([&](int id) { return spouse->value(id); }, true, next_);
        for (int c = 0; c < 4; ++c)
            setFieldValue(p2(50 + c), s[c]);
        setFieldValue(p2(54), s[0] + s[1] + s[2] + s[3]);
    } else {
        for (int no = 50; no <= 54; ++no)
            setFieldValue(p2(no), 0);
    }
    std::array<double, 4> sums{};
    for (int row = 3; row <= 8; ++row)
        if (auto m = readMember(row)) {
            // The further members are added unclamped, so one member's negative column can offset
            // another's: -300 and 1000 give 700.
            const auto t = taxColumns([&](int id) { return m->value(id); }, false, next_);
            for (int c = 0; c < 4; ++c)
                sums[c] += t[c];
        }
    // Only the finished sums of the first two columns are held at 0, and only this year. Clamping
    // earlier, member by member, would give a higher total.
    if (!next_) {
        sums[0] = positivePart(sums[0]);
        sums[1] = positivePart(sums[1]);
    }
    for (int c = 0; c < 4; ++c)
        setFieldValue(p2(60 + c), sums[c]);
    setFieldValue(p2(64), sums[0] + sums[1] + sums[2] + sums[3]);
    setFieldValue(p2(70), getFieldValue(p2(44)) + getFieldValue(p2(54)) + getFieldValue(p2(64)));
}

void CFAM_2::distributeExcess()
{
    setFieldValue(p2(80), getFieldValue(p2(70)));
    setFieldValue(p2(81), getFieldValue(p2(30)));
    // Tax below the limit gives an excess of 0, never a negative one that would turn the
    // reductions into additions.
    const double excess = positivePart(getFieldValue(p2(80)) - getFieldValue(p2(81)));
    setFieldValue(p2(82), excess);
    const double a = getFieldValue(ny(900005030), 1), b = getFieldValue(ny(900005031), 1), c = getFieldValue(ny(900005032), 1);
    setFieldValue(p2(84), a);
    setFieldValue(p2(86), b);
    setFieldValue(p2(88), c);
    // Dividing by the sum of the shares means they need not add up to 100. An excess of 10000 with
    // shares 50, 30 and 20 gives 5000, 3000 and 2000; shares of 5, 3 and 2 give the same.
    const double s = a + b + c;
    if (s > 0) {
        setFieldValue(p2(83), a / s * excess);
        setFieldValue(p2(85), b / s * excess);
        setFieldValue(p2(87), c / s * excess);
    }
}

// Uses up the declarant's part of the excess, 83, column by column, each step reading what the one
// before it wrote. With 83 at 5000 and columns of 6000, 1500 and 400, the first takes 3000 (at
// most half of it), the second 1500 and the third 400, which leaves 100 in 112.
void CFAM_2::applyReductions()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    setFieldValue(p2(90), minValue(0.5 * v(40), v(83)));
    setFieldValue(p2(91), v(40) - v(90));
    setFieldValue(p2(92), v(83) - v(90));
    setFieldValue(p2(100), minValue(v(41), v(92)));
    setFieldValue(p2(101), v(41) - v(100));
    setFieldValue(p2(102), v(92) - v(100));
    setFieldValue(p2(110), minValue(v(42), v(102)));
    setFieldValue(p2(111), v(42) - v(110));
    setFieldValue(p2(112), v(102) - v(110));
}

namespace {

const char* const kNoTaxCalculation =
    "Ingen skatteberäkning är skapad, skapa en skatteberäkning för att få över värden korrekt";
const char* const kShareSumText = "Summan av procentsatserna får inte överstiga 100";

} // namespace

int CFAM_3::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p3(1), getNamn());
    setFieldText(p3(2), getPersonOrgNummer());
    calcPropertyTaxCap();
    return result;
}

// Takes 0.6 percent (0.04 times 0.15) of the wealth left after the allowance and the property. It
// reads 40 and 43 on this page, so the caller must set those two first. Wealth of 5000000, an
// allowance of 1500000 and property of 2000000 give 9000.
double CFAM_3::calcWealthPart()
{
    if (!ownTaxExists())
        return 0;
    recomputeOwn();
    auto own = [&](int id) { return getFieldValue(id, 1); };
    double wealth = 0;
    if (next_) {
        // Next year: the wealth of every member whose file counts.
        wealth = own(910005030);
        for (int row = 2; row <= 8; ++row)
            if (auto m = readMember(row))
                wealth += m->value(910005030);
    } else {
        // This year only the declarant's own three wealth fields count; the members' files are not
        // read here.
        wealth = own(900000049) + own(900000050) + own(900000051);
    }
    const double allowance = own(ny(900010011));
    // The deducted property is the declarant's percentage of the value in 40, and never more than
    // 3000000.
    const double property = minValue(3000000, getFieldValue(p3(40)) * getFieldValue(p3(43)) / 100);
    return 0.04 * 0.15 * positivePart(wealth - allowance - property);
}

void CFAM_3::calcPropertyTaxCap()
{
    auto v = [&](int no) { return getFieldValue(p3(no)); };
    // The two boxes exclude each other, so both are written each time.
    auto fullRate = [&](bool full) {
        setFieldText(p3(41), full ? "X" : "");
        setFieldText(p3(42), full ? "" : "X");
    };
    // Full rate is the starting point and stays if neither box on the return is ticked. Once a tax
    // form exists, its own field replaces this choice further down.
    fullRate(true);
    if (next_) {
        // Next year's rate before a tax calculation: the boxes of the preliminary return.
        if (formExists(form::F4314, 1)) {
            if (isXSet(410005025, 1))
                fullRate(true);
            else if (isXSet(410005026, 1))
                fullRate(false);
        }
    } else if (getMainFormNo() == form::INK1) {
        setFieldValue(p3(140), getFieldValue(102000130, 1));
        if (isXSet(102000930, 1))
            fullRate(true);
        else if (isXSet(102000931, 1))
            fullRate(false);
    }
    // From here on the figures come from the tax form. Without it the user is told so, and only
    // the rate boxes and, in an INK1 return, field 140 have been brought up to date.
    if (!ownTaxExists()) {
        warningMessage(kNoTaxCalculation, kit::mb::Ok, kit::mb::IconExclamation);
        return;
    }
    recomputeOwn();
    auto own = [&](int id) { return getFieldValue(id, 1); };
    setFieldValue(p3(10), 0.04 * own(ny(900005002)));
    setFieldValue(p3(11), positivePart(0.04 * own(ny(900005001))));
    setFieldValue(p3(12), v(10) + v(11));
    if (auto spouse = readMember(2)) {
        setFieldValue(p3(20), 0.04 * spouse->value(ny(900005002)));
        setFieldValue(p3(21), positivePart(0.04 * spouse->value(ny(900005001))));
        setFieldValue(p3(22), v(20) + v(21));
    } else {
        for (int no : {20, 21, 22})
            setFieldValue(p3(no), 0);
    }
    double income = 0, capital = 0;
    for (int row = 3; row <= 8; ++row)
        if (auto m = readMember(row)) {
            income += 0.04 * m->value(ny(900005002));
            const double part = 0.04 * m->value(ny(900005001));
            // This year a negative part counts as 0 for each member on its own; next year it
            // lowers the sum.
            capital += next_ ? part : positivePart(part);
        }
    setFieldValue(p3(30), income);
    setFieldValue(p3(31), capital);
    setFieldValue(p3(32), income + capital);
    setFieldValue(p3(40), own(ny(900005121)));
    setFieldValue(p3(43), own(ny(900000134)));
    setFieldValue(p3(34), calcWealthPart());
    // The amount the property tax is measured against is at least 2800, so a household with parts
    // of 2000 in all still gets 2800.
    setFieldValue(p3(35), maxValue(2800, v(12) + v(22) + v(32) + v(34)));
    setFieldValue(p3(60), own(ny(900000133)));
    fullRate(own(ny(900000107)) == 1);
    if (!next_)
        setFieldValue(p3(144), 0);
    const bool full = isXSet(p3(41));
    const double cap = full ? 30000 : 15000;
    setFieldValue(p3(45), full ? 1.0 : 0.5);
    // Both the rate in 45 and the share in 43 are percentages, hence the division by 10000. A
    // value of 2000000 at 1.0 and a share of 100 gives 20000, and at 0.5 it gives 10000; the cap
    // then limits the result.
    setFieldValue(p3(44), minValue(cap, v(45) * v(40) * v(43) / 10000));
    if (!next_) {
        // The same calculation on the value from the main form, cut to whole kronor. It is kept in
        // 144 only when it exceeds 44, and a nonzero 144 is what later brings out the explanatory
        // text and 152.
        const double onReturn = std::trunc(minValue(cap, v(45) * v(140) * v(43) / 10000));
        setFieldValue(p3(144), onReturn > v(44) ? onReturn : 0);
    }
    setFieldValue(p3(50), v(44));
    setFieldValue(p3(51), v(35));
    setFieldValue(p3(52), positivePart(v(50) - v(51)));
    // Next year has no comparison with the return's own property tax.
    if (next_) {
    } else if (v(144) != 0) {
        setFieldText(p3(139), "Din fastighetsskatt har reducerats med nya \"takregeln\". Före begränsningen skulle din "
                              "fastighetsskatt varit: ");
        setFieldValue(p3(152), v(144) - v(51));
    } else {
        setFieldText(p3(139), "");
        setFieldValue(p3(152), 0);
    }
    // The same reduction stands in all three share rows; the percentages in 60, 70 and 80 then
    // divide it.
    for (int no : {61, 71, 81})
        setFieldValue(p3(no), v(52));
    setFieldValue(p3(62), v(60) / 100 * v(61));
    setFieldValue(p3(72), v(70) / 100 * v(71));
    setFieldValue(p3(82), v(80) / 100 * v(81));
}

int CFAM_3::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    auto v = [&](int no) { return getFieldValue(p3(no)); };
    if (fieldId == p3(70) || fieldId == p3(80)) {
        // A sum of exactly 100 is accepted. Above that all three shares are cleared, and the
        // amounts below are worked out after the clearing so that they follow the new shares.
        if (v(60) + v(70) + v(80) > 100) {
            warningMessage(kShareSumText, kit::mb::Ok, kit::mb::IconExclamation);
            for (int no : {60, 70, 80})
                setFieldValue(p3(no), 0);
        }
        setFieldValue(p3(72), v(70) / 100 * v(71));
        setFieldValue(p3(82), v(80) / 100 * v(81));
    } else if (fieldId == p3(33)) {
        // The function ny works on field numbers, so the page number is multiplied by 1000 for the
        // translation and divided again afterwards.
        DreduktionFastighet dialog(nullptr, *getFormList(), ny(Page3Id * 1000) / 1000);
        kit::gateway().runModal(dialog);
    } else if (fieldId == p3(90)) {
        gotoField(gotoTarget(), 1);
    }
    return result;
}

int CFAM_4::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p4(1), getNamn());
    setFieldText(p4(2), getPersonOrgNummer());
    // Pages 2 and 3 first, so that their figures are current here.
    CFAM_2(getFormList(), ny(Page2Id * 1000) / 1000, 1).recalculate();
    CFAM_3(getFormList(), ny(Page3Id * 1000) / 1000, 1).recalculate();
    calcFamilyWealthTax();
    return result;
}

// Adds up the household's assets, debts and property, works out the wealth tax in 32 and narrows
// it in steps: 34 is the part that falls on the property in 22, 35 the part weighted by 50 over
// 51, and 62, 72 and 82 the shares of that. Here v takes a full field number and own a number on
// this page.
void CFAM_4::calcFamilyWealthTax()
{
    auto v = [&](int id) { return getFieldValue(id, 1); };
    auto own = [&](int no) { return getFieldValue(p4(no)); };
    double assets = 0, debts = 0, property = 0, charge = 0, propertyTax = 0;
    if (getMainFormNo() == form::INK1) {
        assets = std::trunc(getCorrectedValue(102000070, 102000071, 1));
        debts = std::trunc(getCorrectedValue(102000074, 102000075, 1));
        setFieldValue(p4(100), v(102000130));
    }
    bool propertyFound = false;
    for (int row = 2; row <= 8; ++row) {
        auto m = readMember(row);
        if (!m)
            continue;
        if (m->has(form::INK1)) {
            assets += std::trunc(m->corrected(102000070, 102000071));
            debts += std::trunc(m->corrected(102000074, 102000075));
        }
        // A member may have a main form but no family form; the assets and debts above still
        // count, and only the property and charge are skipped.
        if (!m->has(next_ ? form::FAMNY : form::FAM))
            continue;
        // The spouse's property always counts; of the further members only the first one found.
        if (!m->empty(ny(310010052)) && !m->empty(ny(310010044)) && (row == 2 || !propertyFound)) {
            // Field 45 is a percentage of the value in 40: 50 of 2000000 adds 1000000.
            property += std::trunc(m->value(ny(310010045)) / 100 * m->value(ny(310010040)));
            propertyTax += std::trunc(m->value(ny(310010052)));
            propertyFound = true;
        }
        if (!m->empty(ny(310005090)) && !m->empty(ny(310005091)))
            charge += std::trunc(m->value(ny(310005091)));
    }
    setFieldValue(p4(12), assets);
    // No share gives 0 rather than a division by zero.
    const double shareOfTax = v(ny(310010060));
    setFieldValue(p4(22), shareOfTax == 0 ? 0 : next_ ? own(100) * 100 / shareOfTax : own(100));
    // The three tax columns on page 2 decide the percentages: 3000, 1000 and 1000 give 60, 20 and
    // 20. The test keeps a zero sum from being used as divisor.
    const double columns = std::trunc(v(ny(310005040)) + v(ny(310005050)) + v(ny(310005060)));
    if (columns > 0) {
        setFieldValue(p4(60), v(ny(310005040)) / columns * 100);
        setFieldValue(p4(70), v(ny(310005050)) / columns * 100);
        setFieldValue(p4(80), v(ny(310005060)) / columns * 100);
    }
    const double threshold = isEnsamstaende() || isDodsbo() || isDodsboTidigare() ? 1500000 : 3000000;
    // When both fields on page 2 are filled, the tax is taken from there together with the
    // members' charges. Otherwise it is 1.5 percent of the net wealth above the threshold, in
    // whole thousands: 4200500 less 500000 and 3000000 leaves 700500, which counts as 700000 and
    // gives 10500.
    if (!isFieldEmpty(ny(310005090), 1) && !isFieldEmpty(ny(310005091), 1))
        setFieldValue(p4(32), v(ny(310005091)) + charge);
    else
        setFieldValue(p4(32), floorToMultiple(1000, positivePart(own(12) - debts - threshold)) * 0.015);
    setFieldValue(p4(34), own(12) == 0 ? 0 : own(32) * own(22) / own(12));
    if (next_)
        setFieldValue(p4(40), isFieldEmpty(312010052, 1) ? propertyTax : v(312010052));
    else
        setFieldValue(p4(40), isFieldEmpty(310010052, 1) && isFieldEmpty(310010152, 1)
                                  ? 0
                                  : maxValue(v(310010052), v(310010152)));
    // The declarant's own share is used when both its fields are filled; otherwise the property
    // found in the members' files stands in.
    const double share = !isFieldEmpty(ny(310010040), 1) && !isFieldEmpty(ny(310010045), 1)
                             ? v(ny(310010045)) / 100 * v(ny(310010040))
                             : property;
    setFieldValue(p4(44), share);
    setFieldValue(p4(51), share);
    setFieldValue(p4(50), own(40));
    if (!next_ && v(310010144) != 0)
        setFieldValue(p4(51), v(310010045) * own(100) / 100);
    setFieldValue(p4(52), own(34));
    // A zero divisor gives 0, never a figure left from an earlier run.
    setFieldValue(p4(35), own(51) != 0 ? own(50) / own(51) * own(52) : 0);
    for (int no : {61, 71, 81})
        setFieldValue(p4(no), own(35));
    setFieldValue(p4(62), own(60) / 100 * own(61));
    if (own(70) != 0)
        setFieldValue(p4(72), own(70) / 100 * own(71));
    if (own(80) != 0)
        setFieldValue(p4(82), own(80) / 100 * own(81));
}

int CFAM_4::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    auto v = [&](int no) { return getFieldValue(p4(no)); };
    if (fieldId == p4(70) || fieldId == p4(80)) {
        if (v(60) + v(70) + v(80) > 100) {
            warningMessage(kShareSumText, kit::mb::Ok, kit::mb::IconExclamation);
            for (int no : {60, 70, 80})
                setFieldValue(p4(no), 0);
        }
        // Reads 35 directly, the amount calcFamilyWealthTax also copies to 71 and 81.
        setFieldValue(p4(72), v(70) / 100 * v(35));
        setFieldValue(p4(82), v(80) / 100 * v(35));
    } else if (fieldId == p4(90)) {
        gotoField(gotoTarget(), 1);
    } else if (fieldId == p4(100)) {
        // Field 100 enters into 22 and, in some cases, 51, so the whole chain is worked out again.
        calcFamilyWealthTax();
    }
    return result;
}
