// FAM pages 2 to 4: the household's limits from the open return and the members' saved returns.
#include "returnforms/supplementary/FAM.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "kit/win/Paths.h"

#include <array>

using namespace fam;

namespace {

constexpr int p2(int no) { return Page2 * 1000 + no; }

// The four tax columns of one return: with 900005106 set to 1 the reduced figures, otherwise the
// ordinary ones; clamped as the declarant's and the spouse's rows show them, or as they are.
std::array<double, 4> taxColumns(const std::function<double(int)>& v, bool clamp)
{
    const bool reduced = v(900005106) == 1;
    const double c1 = reduced ? v(900005089) : v(900005033);
    const double c2 = reduced ? v(900005091) : v(900005007);
    const double c3 = reduced ? v(900005090) : v(900005008);
    if (!clamp)
        return {c1, c2, c3, v(900000101)};
    return {positivePart(c1), reduced ? positivePart(c2) : c2, c3, v(900000101)};
}

} // namespace

double MemberTax::value(int fieldId) const
{
    CVtForm f(const_cast<CForm2Dlist*>(&list), 0, 0);
    return f.getFieldValue(fieldId, 1);
}

bool CFAMHousehold::ownTaxExists() const
{
    return formExists(form::SBCU, 1);
}

void CFAMHousehold::recomputeOwn()
{
    const auto& calculate = vtFormServices().recalculatePersonTax;
    if (ownTaxExists() && calculate && getFormList())
        calculate(*getFormList());
}

std::unique_ptr<MemberTax> CFAMHousehold::readMember(int row) const
{
    RWCString path;
    getFieldText(path, rowPath(row), 1);
    if (path.isNull())
        return nullptr;
    auto member = std::make_unique<MemberTax>();
    std::int32_t version = 0;
    if (!fileExists(path) || !readReturnFile(path, member->list, version, 1) || version != ReturnVersion ||
        !member->list.findForm(form::SBCU, 1)) {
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
    setFieldValue(p2(1), own(900005002));
    setFieldValue(p2(2), positivePart(own(900000022)));
    setFieldValue(p2(3), (getFieldValue(p2(1)) + getFieldValue(p2(2))) * 0.6);
    if (auto spouse = readMember(2)) {
        setFieldValue(p2(11), spouse->value(900005002));
        setFieldValue(p2(12), positivePart(spouse->value(900000022)));
        setFieldValue(p2(13), (getFieldValue(p2(11)) + getFieldValue(p2(12))) * 0.6);
    } else {
        // A spouse who no longer counts leaves no figures behind.
        for (int no : {11, 12, 13})
            setFieldValue(p2(no), 0);
    }
    double income = 0, other = 0;
    for (int row = 3; row <= 8; ++row)
        if (auto m = readMember(row)) {
            income += m->value(900005002);
            other += positivePart(m->value(900000022));
        }
    setFieldValue(p2(21), income);
    setFieldValue(p2(22), other);
    setFieldValue(p2(23), (income + other) * 0.6);
    setFieldValue(p2(30), getFieldValue(p2(3)) + getFieldValue(p2(13)) + getFieldValue(p2(23)));
}

void CFAM_2::calcTaxRows()
{
    const auto own = taxColumns([&](int id) { return getFieldValue(id, 1); }, true);
    for (int c = 0; c < 4; ++c)
        setFieldValue(p2(40 + c), own[c]);
    setFieldValue(p2(44), own[0] + own[1] + own[2] + own[3]);
    if (auto spouse = readMember(2)) {
        const auto s = taxColumns([&](int id) { return spouse->value(id); }, true);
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
            const auto t = taxColumns([&](int id) { return m->value(id); }, false);
            for (int c = 0; c < 4; ++c)
                sums[c] += t[c];
        }
    setFieldValue(p2(60), positivePart(sums[0]));
    setFieldValue(p2(61), positivePart(sums[1]));
    setFieldValue(p2(62), sums[2]);
    setFieldValue(p2(63), sums[3]);
    setFieldValue(p2(64), positivePart(sums[0]) + positivePart(sums[1]) + sums[2] + sums[3]);
    setFieldValue(p2(70), getFieldValue(p2(44)) + getFieldValue(p2(54)) + getFieldValue(p2(64)));
}

void CFAM_2::distributeExcess()
{
    setFieldValue(p2(80), getFieldValue(p2(70)));
    setFieldValue(p2(81), getFieldValue(p2(30)));
    const double excess = positivePart(getFieldValue(p2(80)) - getFieldValue(p2(81)));
    setFieldValue(p2(82), excess);
    const double a = getFieldValue(900005030, 1), b = getFieldValue(900005031, 1), c = getFieldValue(900005032, 1);
    setFieldValue(p2(84), a);
    setFieldValue(p2(86), b);
    setFieldValue(p2(88), c);
    const double s = a + b + c;
    if (s > 0) {
        setFieldValue(p2(83), a / s * excess);
        setFieldValue(p2(85), b / s * excess);
        setFieldValue(p2(87), c / s * excess);
    }
}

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
