#include "returnforms/business/DepreciationEngine.h"

#include "forms/model/FormNumbers.h"
#include "forms/model/MainWindowIface.h"
#include "returnforms/business/ResultChain.h"

namespace depreciation {

namespace {

constexpr double pos(double x) { return x > 0 ? x : 0; }

// Field numbers are written as three digits; the layout tables turn them into ids of their page.
template <int Page, int... No>
constexpr int kIds[] = {Page * 1000 + No...};

// ---- N1 layout: N1 page 2 (150005), N1A page 2 (275005) ----
template <int P>
struct N1Groups {
    static constexpr Group groups[] = {
        {kIds<P, 15, 16>, kIds<P, 17, 18, 19>, P * 1000 + 20, kIds<P, 15, 16, 17, 18>, kIds<P, 19, 20>},
        {kIds<P, 27, 28, 7>, kIds<P, 29, 30, 31>, P * 1000 + 32, kIds<P, 7, 27, 28, 29, 30>, kIds<P, 31, 32>},
        {kIds<P, 40, 41>, kIds<P, 42, 43>, P * 1000 + 44, kIds<P, 43>, kIds<P, 40, 41, 42, 44>, P * 1000 + 43},
    };
};

constexpr Group kN1Groups[] = {
    N1Groups<150005>::groups[0], N1Groups<150005>::groups[1], N1Groups<150005>::groups[2],
    {kIds<150005, 60, 61>, kIds<150005, 62, 63>, 150005064, kIds<150005, 63>, kIds<150005, 60, 61, 62, 64>},
};
constexpr ScaledLine kN1Lines[] = {
    {150005046, 150005047, 0.6, 150005048, 150005045, kIds<150005, 46, 47>, kIds<150005, 45, 48>},
};
constexpr Layout kN1{
    .groups = kN1Groups,
    .lines = kN1Lines,
    .residual = {kIds<150005, 75, 76>, kIds<150005, 77>, 150005078, 150005079, 150005080, true, false,
                 kIds<150005, 75, 76, 77, 78>},
    .fiscalFrom = 150000007,
    .fiscalTo = 150000008,
    .handoffTarget = 0,
    .handoffSources = {},
};

constexpr Group kN1AGroups[] = {
    N1Groups<275005>::groups[0], N1Groups<275005>::groups[1], N1Groups<275005>::groups[2],
    {kIds<275005, 50, 51>, kIds<275005, 52, 53>, 275005054, kIds<275005, 53>, kIds<275005, 50, 51, 52, 54>},
};
constexpr ScaledLine kN1ALines[] = {
    {275005070, 275005046, 0.6, 275005047, 275005045, kIds<275005, 46, 70>, kIds<275005, 45, 47>},
};
constexpr Layout kN1A{
    .groups = kN1AGroups,
    .lines = kN1ALines,
    .residual = {kIds<275005, 60, 61>, kIds<275005, 62>, 275005063, 275005064, 275005065, false, true,
                 kIds<275005, 60, 61, 62, 63>},
    .fiscalFrom = 275000007,
    .fiscalTo = 275000008,
    .handoffTarget = 0,
    .handoffSources = {},
};

// ---- N2 layout: N2 page 3 (155010), N2A page 3 (280010) ----
template <int P>
struct N2Groups {
    static constexpr Group common[] = {
        {kIds<P, 7>, kIds<P, 8, 9>, P * 1000 + 10, kIds<P, 8>, kIds<P, 9, 10>},
        {kIds<P, 11>, kIds<P, 12, 13>, P * 1000 + 14, kIds<P, 11, 12>, kIds<P, 13, 14>},
        {kIds<P, 15, 16>, kIds<P, 17, 18, 19>, P * 1000 + 20, kIds<P, 15, 16, 17, 18>, kIds<P, 19, 20>},
        {kIds<P, 27, 28>, kIds<P, 29, 30, 31>, P * 1000 + 32, kIds<P, 27, 28, 29, 30>, kIds<P, 31, 32>},
        {kIds<P, 39, 40>, kIds<P, 41, 42>, P * 1000 + 43, kIds<P, 39, 40, 41, 42, 43>, {}, 0, true},
    };
};

constexpr Group kN2Groups[] = {
    N2Groups<155010>::common[0], N2Groups<155010>::common[1], N2Groups<155010>::common[2],
    N2Groups<155010>::common[3], N2Groups<155010>::common[4],
    {kIds<155010, 52, 53>, kIds<155010, 54, 55>, 155010056, kIds<155010, 52, 53, 54, 55, 56>, {}, 0, true},
};
constexpr ScaledLine kN2Lines[] = {
    {155010006, 155010007, 0.75, 0, 0, kIds<155010, 6, 7>, {}, true, 155010010},
    {155010045, 155010046, 0.6, 155010060, 155010044, kIds<155010, 45, 46>, kIds<155010, 44, 60>},
};
constexpr Layout kN2{
    .groups = kN2Groups,
    .lines = kN2Lines,
    .residual = {kIds<155010, 47, 48>, kIds<155010, 49>, 155010057, 155010050, 155010051, false, true,
                 kIds<155010, 47, 48, 49, 57>},
    .fiscalFrom = 155000007,
    .fiscalTo = 155000008,
    .handoffTarget = 155005029,
    .handoffSources = kIds<155010, 42, 55>,
};

constexpr Group kN2AGroups[] = {
    N2Groups<280010>::common[0], N2Groups<280010>::common[1], N2Groups<280010>::common[2],
    N2Groups<280010>::common[3], N2Groups<280010>::common[4],
    {kIds<280010, 56, 57>, kIds<280010, 58, 59>, 280010060, kIds<280010, 56, 57, 58, 59, 60>, {}, 0, false},
};
constexpr ScaledLine kN2ALines[] = {
    {280010006, 280010007, 0.75, 0, 0, kIds<280010, 6, 7>, {}, true, 280010010},
    {280010045, 280010046, 0.6, 280010047, 280010044, kIds<280010, 45, 46>, kIds<280010, 44, 47>},
};
constexpr Layout kN2A{
    .groups = kN2AGroups,
    .lines = kN2ALines,
    .residual = {kIds<280010, 48, 49>, kIds<280010, 50>, 280010053, 280010051, 280010052, false, true,
                 kIds<280010, 48, 49, 50, 53>},
    .fiscalFrom = 280000007,
    .fiscalTo = 280000008,
    .handoffTarget = 280005027,
    .handoffSources = kIds<280010, 42, 59>,
};

bool contains(std::span<const int> ids, int id)
{
    for (int x : ids)
        if (x == id)
            return true;
    return false;
}

} // namespace

const Layout& n1Layout()
{
    return kN1;
}
const Layout& n1aLayout()
{
    return kN1A;
}
const Layout& n2Layout()
{
    return kN2;
}
const Layout& n2aLayout()
{
    return kN2A;
}

double DepreciationPage::sum(std::span<const int> ids) const
{
    double total = 0;
    for (int id : ids)
        total += v(id);
    return total;
}

void DepreciationPage::computeGroup(const Group& g)
{
    f_.setFieldValue(g.remaining, pos(sum(g.added) - sum(g.subtracted)));
}

void DepreciationPage::computeGroups()
{
    for (const Group& g : l_.groups)
        computeGroup(g);
}

void DepreciationPage::handoff()
{
    if (l_.handoffTarget != 0)
        f_.setFieldValue(l_.handoffTarget, sum(l_.handoffSources));
}

void DepreciationPage::result()
{
    if (resultStep_)
        resultStep_();
}

double DepreciationPage::ceiling()
{
    const Residual& r = l_.residual;
    const double value = r.ceilingOfPositive ? pos(v(r.value)) : v(r.value);
    const double years = f_.yearsBetweenDateFields(l_.fiscalFrom, l_.fiscalTo);
    return resultchain::halfUp(value * 0.25 * years);
}

void DepreciationPage::residualRule(bool fromAutomatic, bool markEntered)
{
    const Residual& r = l_.residual;
    const double most = ceiling();
    if (fromAutomatic && !f_.isUserEntered(r.depreciation))
        f_.setFieldValue(r.depreciation, most);
    if (most < v(r.depreciation) && !f_.isRecalculating())
        f_.warningMessage(CeilingWarning, kit::mb::Ok, kit::mb::IconExclamation);
    if (markEntered)
        f_.setUserEntered(r.depreciation, 1);
    f_.setFieldValue(r.left, pos(v(r.value) - v(r.depreciation)));
    result();
}

void DepreciationPage::reconnectResidual()
{
    const Residual& r = l_.residual;
    f_.setFieldValue(r.depreciation, ceiling());
    f_.setUserEntered(r.depreciation, 0);
    f_.setFieldValue(r.left, pos(v(r.value) - v(r.depreciation)));
    result();
}

bool DepreciationPage::fieldChanged(int fieldId)
{
    for (const ScaledLine& line : l_.lines) {
        const bool share = contains(line.shareFields, fieldId);
        if (!share && !contains(line.sumFields, fieldId))
            continue;
        if (share)
            f_.setFieldValue(line.target, resultchain::halfUp(v(line.source) * line.factor));
        if (line.sum != 0)
            f_.setFieldValue(line.sum, v(line.sumWith) + v(line.target));
        if (share && line.runsResult) {
            result();
            for (const Group& g : l_.groups)
                if (g.remaining == line.thenGroupRemaining)
                    computeGroup(g);
        }
        return true;
    }
    for (const Group& g : l_.groups) {
        const bool runsResult = contains(g.resultFields, fieldId);
        if (!runsResult && !contains(g.plainFields, fieldId))
            continue;
        if (g.capped != 0 && fieldId == g.capped) {
            double others = sum(g.added);
            for (int id : g.subtracted)
                if (id != g.capped)
                    others -= v(id);
            if (others < v(g.capped))
                f_.setFieldValue(g.capped, pos(others));
        }
        computeGroup(g);
        if (runsResult) {
            if (g.handoff)
                handoff();
            result();
        }
        return true;
    }
    const Residual& r = l_.residual;
    if (contains(r.valueFields, fieldId)) {
        const double value = sum(r.plus) - sum(r.minus);
        f_.setFieldValue(r.value, r.valueAtLeastZero ? pos(value) : value);
        residualRule(true, false);
        return true;
    }
    if (fieldId == r.depreciation) {
        residualRule(false, true);
        return true;
    }
    if (fieldId == r.left) {
        residualRule(false, false);
        return true;
    }
    return false;
}

namespace {

void collect(CVtForm& form, int fieldId, double value)
{
    form.setFieldValue(fieldId, value);
    form.setUserEntered(fieldId, 0);
    form.setFieldEnabled(fieldId, 0);
}

} // namespace

bool collectBuildings(CVtForm& form, int pageId, int mainFormNo)
{
    auto id = [&](int no) { return pageId * 1000 + no; };
    if (!form.hasAttachment(mainFormNo, form::F1910) && !form.hasAttachment(mainFormNo, form::F1911)) {
        form.setFieldsEnabled(1, {id(15), id(16), id(18), id(19)});
        return false;
    }
    CVtForm::DepreciationSums s = form.sumAttachedDepreciationForms(mainFormNo, form::F1910);
    s += form.sumAttachedDepreciationForms(mainFormNo, form::F1911);
    collect(form, id(15), s.earlier);
    collect(form, id(16), s.incomeYear);
    collect(form, id(19), s.total1);
    collect(form, id(18), s.total2);
    return true;
}

bool collectLand(CVtForm& form, int pageId, int mainFormNo)
{
    auto id = [&](int no) { return pageId * 1000 + no; };
    if (!form.hasAttachment(mainFormNo, form::F1980) && !form.hasAttachment(mainFormNo, form::F1981) &&
        !form.hasAttachment(mainFormNo, form::F1830)) {
        form.setFieldsEnabled(1, {id(7), id(27), id(28), id(30), id(31)});
        return false;
    }
    const CVtForm::DepreciationSums a = form.sumAttachedDepreciationForms(mainFormNo, form::F1980);
    const CVtForm::DepreciationSums b = form.sumAttachedDepreciationForms(mainFormNo, form::F1981);
    auto over = [&](int childFormNo, int fieldId) { return form.sumOverAttachments(mainFormNo, childFormNo, fieldId); };
    collect(form, id(27), a.earlier + b.earlier + over(form::F1830, 505000143));
    collect(form, id(28), a.incomeYear + b.incomeYear);
    form.setFieldValue(id(29), a.incomeYearSecond + b.incomeYearSecond);
    collect(form, id(7), over(form::F1980, 520005230) + over(form::F1981, 525005221));
    collect(form, id(30), a.total2 + over(form::F1980, 520005232) + b.total2 + over(form::F1981, 525005223) +
                              over(form::F1830, 505000145));
    collect(form, id(31), a.total1 + over(form::F1980, 520005231) + b.total1 + over(form::F1981, 525005222) +
                              over(form::F1830, 505000144));
    return true;
}

bool createStatementFromLink(CVtForm& form, int mainFormNo, int linkField, int index)
{
    const formlink::LinkEntry* link = form.findLink(linkField);
    if (!link)
        return false;
    const int command = formcmd::LinkFirst + index;
    for (const formlink::CreateEntry& c : link->create) {
        if (c.command == 0 || c.command != command)
            continue;
        createAttachedStatement(form, mainFormNo, c.fieldId / 1000000, c.fieldId);
        return true;
    }
    return false;
}

int createAttachedStatement(CVtForm& form, int mainFormNo, int statementFormNo, int fieldId)
{
    const int n = form.lastInstance(statementFormNo) + 1;
    MainWindowIface* window = CUxForm::getMainWindow();
    if (!window || !window->ensureFormInstance(statementFormNo, n, form.getSeries(mainFormNo)))
        return 0;
    form.setParentAttachmentNumber(statementFormNo, n, form.getAttachmentNumber(mainFormNo));
    return form.gotoField(fieldId, n);
}

} // namespace depreciation
