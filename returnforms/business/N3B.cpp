/*
 * Adds up a partner's result from typed amounts and from the attached N4 and BAAHB forms, then
 * splits it into a surplus or a deficit. A recalculation reads the attachments and runs the staged
 * chain from its start; a change in a field of the chain runs it from that field's stage and ends
 * with a run from the start. The stages pass their results on through the form's own fields, so
 * their order matters. The remaining code builds the link menu to the main forms and opens the
 * chosen entry.
 */
#include "returnforms/business/N3B.h"

#include "core/NumberUtil.h"
#include "returnforms/business/ResultChain.h"

#include <cmath>
#include <utility>

using namespace n3b;
using resultchain::halfUp;

namespace {

// Together these split a signed amount over a pair of fields, neither of them negative: -30 gives
// 0 and 30, while 30 gives 30 and 0.
constexpr double pos(double x) { return x > 0 ? x : 0; }
constexpr double neg(double x) { return x < 0 ? -x : 0; }

constexpr int Ink2Target = 135005001;
constexpr int Ink4Target = 140005027;
constexpr int F4cTarget = 138000007;
constexpr int N4Target = 250000030;
// The menu index of the entries that create a form: INK2, INK4, a new 4C.
constexpr int CreateInk2 = 97;
constexpr int CreateInk4 = 98;
constexpr int CreateF4c = 99;

} // namespace

void CN3B_1::takeFromN4()
{
    if (!hasAttachment(FormNo, form::N4)) {
        clearFields({p1(14), p1(19)});
        return;
    }
    // Only the N4 forms attached to this N3B count.
    setFieldsEnabled(0, {p1(14), p1(19)});
    // 013 subtracts 014 and adds 019, so the N4's 057 lowers the result while its 142 and its page
    // 2 072 raise it.
    setFieldValue(p1(14), sumOverAttachments(FormNo, form::N4, 250000057));
    setFieldValue(p1(19), sumOverAttachments(FormNo, form::N4, 250000142) +
                              sumOverAttachments(FormNo, form::N4, 250005072));
}

void CN3B_1::takeFromBaahb()
{
    if (!hasAttachment(FormNo, form::BAAHB))
        return;
    auto sum = [&](int fieldId) { return sumOverAttachments(FormNo, form::BAAHB, fieldId); };
    const double a = sum(548000444);
    const double b = sum(548000242);
    const double c = sum(548000445);
    // 016 adds the whole of 444, and 017 takes it back up to what 445 holds: 444 at 300 and 445 at
    // 500 give 300, 445 at 100 gives 100.
    const double d = a < c ? a : c;
    const double e = pos(sum(548000251) - sum(548000252));
    setFieldsEnabled(0, {p1(16), p1(17)});
    setFieldValue(p1(16), a + b);
    // 013 subtracts 017, so the sum of the four amounts is stored without its sign.
    setFieldValue(p1(17), std::abs(sum(548000253) + sum(548000244) + e + d));
}

// A stage runs when fromStage is at or before it, so a start at 4 leaves 013 and 032 as they
// stand. 038 and 039 have no stage test and are written on each run.
void CN3B_1::calculate(int fromStage, int changedFieldId)
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    const bool fullRun = fromStage == 1;
    if (fromStage <= 1)
        takeFromN4();
    if (fromStage <= 2)
        setFieldValue(p1(13), sumFields({p1(10), p1(26), p1(27), p1(16), p1(19), p1(29)}) -
                                  sumFields({p1(11), p1(12), p1(23), p1(28), p1(17), p1(14)}));
    if (fromStage <= 3)
        setFieldValue(p1(32), pos(v(13)) + pos(v(20)));
    if (fromStage <= 4) {
        const double limit = halfUp(pos(v(13)) * 0.25);
        // A surplus of 100 000 gives a limit of 25 000: an allocation of 30 000 is cut to that and
        // 024 becomes 75 000. With a deficit in 013 the limit is 0, so a positive allocation is
        // removed. An amount equal to the limit passes.
        if (limit < v(22)) {
            if (fullRun || changedFieldId == p1(22))
                warningMessage("Avsättning till periodiseringsfond överstiger 25 % av överskottet.", kit::mb::Ok,
                               kit::mb::IconExclamation);
            setFieldValue(p1(22), limit);
        }
    }
    if (fromStage <= 5) {
        // 023 is already part of 013: it is subtracted there only.
        const double d = v(13) - v(22);
        setFieldValue(p1(24), pos(d));
        setFieldValue(p1(25), neg(d));
    }
    // A partial run still uses the earlier 037; fieldChanged follows it with a full run, so 038
    // and 039 end up on the current one.
    if (fullRun)
        setFieldValue(p1(37), neg(v(13)) + neg(v(20)));
    const double e = sumFields({p1(31), p1(32), p1(33)}) - sumFields({p1(35), p1(37)});
    setFieldValue(p1(38), pos(e));
    setFieldValue(p1(39), neg(e));
}

int CN3B_1::recalculate()
{
    const int result = CVtForm::recalculate();
    setFieldText(p1(1), getNamn());
    setFieldText(p1(2), getPersonOrgNummer());
    // 016 and 017 have to be in place before calculate adds up 013. The chain itself does not read
    // the BAAHB again.
    takeFromBaahb();
    takeFromN4();
    calculate(1, 0);
    return result;
}

int CN3B_1::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    const int no = fieldId % 1000;
    int from = 0;
    if (no == 4) {
        validatePersonalNumber(fieldId);
    } else if (no == 5) {
        validateDate(fieldId);
    } else if (no >= 6 && no <= 9) {
        checkRakenskapsarFields(fieldId, p1(9));
    } else if ((no >= 10 && no <= 12) || no == 14 || no == 16 || no == 17 || no == 19 || (no >= 26 && no <= 29)) {
        // 029 is part of the result of 013.
        from = 1;
    } else if (no == 13) {
        from = 2;
    } else if (no == 20) {
        from = 3;
    } else if (no == 22) {
        from = 4;
    } else if (no >= 23 && no <= 25) {
        from = 5;
    } else if ((no >= 31 && no <= 33) || no == 35 || (no >= 37 && no <= 39)) {
        // No stage test passes at 7, so this run writes 038 and 039 alone.
        from = 7;
    }
    if (from != 0) {
        // The partial run comes first because it carries the field number: a typed 022 above the
        // limit is warned about and cut there, and the full run then finds it within the limit.
        if (from != 1)
            calculate(from, fieldId);
        calculate(1, 0);
    }
    return result;
}

std::vector<kit::MenuItem> CN3B_1::linkItems() const
{
    std::vector<kit::MenuItem> items;
    // Existing forms are numbered in the order INK2, INK4, 4C. goToLinkedForm counts through them
    // in the same order, so the two must change together.
    int command = formcmd::LinkFirst;
    for (int n = firstInstance(form::INK2); n != 0; n = nextInstance(form::INK2, n))
        items.emplace_back(command++, "Gå till huvudblankett SD2");
    for (int n = firstInstance(form::INK4); n != 0; n = nextInstance(form::INK4, n))
        items.emplace_back(command++, "Gå till huvudblankett SD4");
    for (int n = firstInstance(form::F4C); n != 0; n = nextInstance(form::F4C, n))
        items.emplace_back(command++, "Gå till blankett 4C bilaga (" +
                                          intToString(getAttachmentNumber(form::F4C, n)) + ")");
    const bool noMainForm = !formExists(form::INK4) && !formExists(form::INK2);
    // The create entries have fixed indexes from 97 up, clear of the running numbers as long as
    // fewer than 98 forms are listed.
    if (noMainForm) {
        items.emplace_back(formcmd::LinkFirst + CreateInk2, "Skapa ny blankett SD2");
        items.emplace_back(formcmd::LinkFirst + CreateInk4, "Skapa ny blankett SD4");
    }
    if (!formExists(form::INK2))
        items.emplace_back(formcmd::LinkFirst + CreateF4c, "Skapa ny blankett 4C");
    return items;
}

int CN3B_1::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == p1(22)) {
        showPopupMenu({kit::MenuItem(formcmd::Share0, "Beräkna maximal avsättning")}, point);
        return 1;
    }
    if (fieldId == p1(900)) {
        showLinkMenu(fieldId, point, linkItems());
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CN3B_1::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p1(900)) {
        showLinkMenu(fieldId, point, linkItems());
        return 1;
    }
    if (fieldId == p1(901)) {
        gotoField(N4Target, formExists(form::N4, 1) ? 1 : instanceCount(form::N4) + 1);
        return 1;
    }
    return CVtForm::fieldAction(fieldId, point);
}

int CN3B_1::hasFieldAction(int fieldId)
{
    if (fieldId == p1(22) || fieldId == p1(900) || fieldId == p1(901))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CN3B_1::applyFraction(int choice)
{
    if (choice == 0 && commandTarget().fieldId == p1(22)) {
        // The largest allocation the limit allows: a quarter of the surplus.
        setFieldValue(p1(22), halfUp(pos(getFieldValue(p1(13))) * 0.25));
        // The chain is run by hand after the amount is set. The formula is the one stage 4 uses
        // for its limit, so the amount equals the limit and brings no warning.
        fieldChanged(p1(22));
    }
    return 1;
}

int CN3B_1::goToLinkedForm(int index, int fieldId)
{
    const int field = linkCommandField(fieldId);
    if (index == CreateInk2) {
        gotoField(Ink2Target, 1);
    } else if (index == CreateInk4) {
        gotoField(Ink4Target, 1);
    } else if (index == CreateF4c) {
        gotoField(F4cTarget, instanceCount(form::F4C) + 1);
    } else if (index >= 0 && index < CreateInk2) {
        // Both variables live outside the loop so that the count goes on from one form type to the
        // next: with two INK2 and one INK4, index 2 is the INK4.
        int searching = 1;
        int counter = 0;
        for (auto [formNo, target] : {std::pair{form::INK2, Ink2Target}, std::pair{form::INK4, Ink4Target},
                                      std::pair{form::F4C, F4cTarget}})
            gotoNthInstance(searching, counter, index + 1, formNo, target);
    }
    return field;
}
