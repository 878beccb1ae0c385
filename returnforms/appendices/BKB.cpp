#include "returnforms/appendices/BKB.h"

#include "returnforms/appendices/KB.h"

#include "forms/model/Identifiers.h"

using namespace bkb;
using namespace formlink;

namespace {

constexpr int kMainForm = form::INK1;

constexpr SingleEntry kToKb{"Gå till blankett beräkningsbilaga kontantberäkning", formcmd::LinkFirst};
constexpr SingleEntry kToInk1{"Gå till huvudblankett Allmän självdeklaration", formcmd::LinkFirst, nullptr, kMainForm};

// The N2 entries list the N2 instances and open the one they name; a new one takes the number above
// the highest.
constexpr int kN2Field = form::N2 * 1000000 + 1;
// K10 has no amounts here; its create entry opens a new K10 like the other create entries.
constexpr int kK10Field = form::K10 * 1000000 + 6;

// A button that opens the first instance of the form (or a new one), lists its instances and creates one.
constexpr LinkEntry firstOf(int fieldId, int formNo, int targetField)
{
    LinkEntry e{.fieldId = fieldId, .click = Click::Go, .clickTarget = targetField, .clickRule = Rule::FirstOrNew};
    e.list[0] = {formNo, targetField};
    e.create[0] = {formcmd::LinkLast, targetField};
    return e;
}

// A button whose click shows its menu: two listed forms, two create entries (0 for none).
constexpr LinkEntry menuOf(int fieldId, ListTarget a, ListTarget b, int create14198, int create14199)
{
    LinkEntry e{.fieldId = fieldId, .click = Click::Menu};
    e.list[0] = a;
    e.list[1] = b;
    int n = 0;
    if (create14198 != 0)
        e.create[n++] = {formcmd::LinkLast - 1, create14198};
    if (create14199 != 0)
        e.create[n++] = {formcmd::LinkLast, create14199};
    return e;
}

constexpr LinkEntry kLinks[] = {
    {.fieldId = p1(901), .click = Click::Go, .clickTarget = kb::p1(15), .single = kToKb},
    firstOf(p1(902), form::N1, 150000030),
    menuOf(p1(903), {form::N2, kN2Field}, {form::N3A, 196010024}, kN2Field, 196010024),
    firstOf(p1(904), form::N1, 150000035),
    menuOf(p1(905), {form::N2, kN2Field}, {form::N3A, 196010024}, kN2Field, 196010024),
    {.fieldId = p2(901), .click = Click::Go, .clickTarget = kb::p1(17), .single = kToKb},
    {.fieldId = p2(902), .click = Click::Go, .clickTarget = 102000011, .single = kToInk1},
    menuOf(p2(903), {form::T1, 235000009}, {form::T2, 220000011}, 235000009, 220000011),
    {.fieldId = p2(904), .click = Click::Go, .clickTarget = 102000014, .single = kToInk1},
    firstOf(p2(905), form::T1, 235000014),
    firstOf(p2(906), form::T2, 220000016),
    {.fieldId = p3(900), .click = Click::Go, .clickTarget = kb::p1(19), .single = kToKb},
    menuOf(p3(901), {form::FR, 265005006}, {}, kK10Field, 265005006),
    firstOf(p3(902), form::FR, 265000006),
    firstOf(p3(903), form::K3, 110000006),
    menuOf(p3(904), {form::K4, 225000006}, {}, kK10Field, 225000006),
    menuOf(p3(905), {form::K5, 180000006}, {form::K7, 115000006}, 180000006, 115000006),
    firstOf(p3(906), form::K6, 195000006),
    firstOf(p3(907), form::K8, 198000006),
    firstOf(p3(908), form::K9, 199000008),
    firstOf(p3(909), form::K11, 230000006),
    menuOf(p3(910), {form::K15A, 120000006}, {form::K15B, 210000006}, 120000006, 210000006),
    firstOf(p3(911), form::FR, 265010006),
    {.fieldId = p3(912), .click = Click::Go, .clickTarget = 102000001, .single = kToInk1},
    {.fieldId = p4(901), .click = Click::Go, .clickTarget = kb::p1(22), .single = kToKb},
    {.fieldId = p5(901), .click = Click::Go, .clickTarget = kb::p1(26), .single = kToKb},
};

bool isPathField(int fieldId)
{
    return fieldId >= OwnLastYearPath && fieldId <= SpouseLastYearPath;
}

} // namespace

RWCString CBKB::text(int fieldId) const
{
    RWCString t;
    return getFieldText(t, fieldId);
}

LinkTable CBKB::formLinks() const
{
    return kLinks;
}

int CBKB::goToLinkedForm(int index, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    const LinkEntry* link = findLink(fieldId);
    if (link && link->single.onlyWithMainForm != 0 && getMainFormNo() != link->single.onlyWithMainForm)
        return fieldId;
    // The buttons back to KB go to the KB this attachment belongs to.
    if (link && link->clickTarget / 1000000 == form::KB && (index == DirectClick || index == 0)) {
        const int parent = getParentAttachmentNumber(FormNo);
        for (int n = firstInstance(form::KB); n != 0; n = nextInstance(form::KB, n))
            if (parent != 0 && getAttachmentNumber(form::KB, n) == parent) {
                gotoField(link->clickTarget, n);
                return fieldId;
            }
    }
    return CVtForm::goToLinkedForm(index, fieldId);
}

int CBKB::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (isPathField(fieldId)) {
        showPopupMenu({{formcmd::ChooseFile1 + fieldId - OwnLastYearPath, "Hämta filnamn"}}, point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CBKB::fieldAction(int fieldId, kit::Point point)
{
    if (isPathField(fieldId))
        return fieldPopupMenu(fieldId, point);
    return CVtForm::fieldAction(fieldId, point);
}

int CBKB::hasFieldAction(int fieldId)
{
    return isPathField(fieldId) ? 1 : CVtForm::hasFieldAction(fieldId);
}

void CBKB::computeSums()
{
    auto sum = [&](int target, std::initializer_list<int> plus, std::initializer_list<int> minus = {}) {
        double v = 0;
        for (int id : plus)
            v += getFieldValue(id);
        for (int id : minus)
            v -= getFieldValue(id);
        setFieldValue(target, v);
    };
    // Each sum twice: the declarant's fields, then the spouse's (+ 1).
    for (int s = 0; s <= 1; ++s) {
        sum(p1(14 + s), {p1(10 + s), p1(12 + s)});
        sum(p1(44 + s), {p1(16 + s), p1(18 + s), p1(36 + s), p1(38 + s), p1(40 + s), p1(42 + s), p1(20 + s),
                         p1(22 + s), p1(24 + s), p1(26 + s)});
        sum(p1(46 + s), {p1(28 + s), p1(33 + s)});
    }
    for (int s = 0; s <= 1; ++s) {
        sum(p2(22 + s), {p2(12 + s), p2(14 + s), p2(16 + s)}, {p2(20 + s)});
        sum(p2(26 + s), {p2(18 + s)}, {p2(24 + s)});
        sum(p2(38 + s), {p2(30 + s), p2(32 + s), p2(34 + s), p2(36 + s)});
        sum(p2(61 + s), {p2(41 + s), p2(44 + s), p2(47 + s), p2(50 + s), p2(53 + s), p2(56 + s), p2(59 + s)});
    }
    for (int s = 0; s <= 1; ++s) {
        sum(p3(5 + s), {p3(1 + s), p3(3 + s)});
        sum(p3(68 + s), {p3(54 + s), p3(56 + s), p3(58 + s), p3(60 + s), p3(64 + s), p3(66 + s), p3(62 + s)});
        sum(p3(52 + s), {p3(42 + s), p3(44 + s), p3(46 + s), p3(50 + s)});
    }
    for (int s = 0; s <= 1; ++s) {
        sum(p4(44 + s), {p4(1 + s), p4(3 + s), p4(5 + s), p4(7 + s), p4(9 + s), p4(11 + s), p4(13 + s),
                         p4(15 + s), p4(21 + s), p4(25 + s), p4(28 + s)});
        setFieldValue(p4(77 + s), sumFieldRange(p4(50 + s), p4(74 + s), 3));
    }
    // Page 5: last year, this year and the change per row; debts count a decrease as positive.
    struct Row {
        int last;
        bool debt;
    };
    constexpr Row declarant[] = {{12, false}, {15, false}, {18, false}, {21, true}, {24, false}, {27, true}, {30, false}};
    constexpr Row spouse[] = {{40, false}, {43, false}, {46, false}, {49, true}, {52, false}, {55, true}, {61, false}};
    auto block = [&](const Row (&rows)[7], int netLast, int netThis, int total) {
        double last = 0, now = 0, change = 0;
        for (const Row& r : rows) {
            const double a = getFieldValue(p5(r.last)), b = getFieldValue(p5(r.last + 1));
            const double c = r.debt ? a - b : b - a;
            setFieldValue(p5(r.last + 2), c);
            change += c;
            last += r.debt ? -a : a;
            now += r.debt ? -b : b;
        }
        setFieldValue(p5(netLast), last);
        setFieldValue(p5(netThis), now);
        setFieldValue(p5(total), change);
    };
    block(declarant, 36, 37, 38);
    block(spouse, 64, 65, 66);
}

int CBKB::recalculate()
{
    const int result = CVtForm::recalculate();
    if (isFieldEmpty(Transfers))
        return result;
    transferOwnReturn();
    transferOwnLastYear();
    transferSpouseReturn();
    transferSpouseLastYear();
    computeSums();
    return result;
}

int CBKB_1::recalculate()
{
    const int result = CBKB::recalculate();
    setFieldText(p1(1), getNamn());
    setFieldText(p1(2), getPersonOrgNummer());
    return result;
}

int CBKB_1::fieldChanged(int fieldId)
{
    CVtForm::fieldChanged(fieldId);
    const int no = fieldId - Page1 * 1000;
    switch (no) {
    case 2:
    case 4: validatePersonalNumber(fieldId); return 0;
    case 5:
        if (!isRecalculating() && isFieldFilled(Transfers)) {
            transferOwnReturn();
            transferOwnLastYear();
            transferSpouseReturn();
            transferSpouseLastYear();
            computeSums();
        }
        return 0;
    case 6:
    case 7:
    case 8:
        if (!isRecalculating()) {
            if (no == 6)
                transferOwnLastYear();
            else if (no == 7)
                transferSpouseReturn();
            else
                transferSpouseLastYear();
            computeSums();
        }
        return 0;
    default: break;
    }
    if ((no >= 10 && no <= 31) || no == 33 || no == 34 || (no >= 36 && no <= 43) || no == 46 || no == 47)
        computeSums();
    return 0;
}

int CBKB_N::fieldChanged(int fieldId)
{
    CVtForm::fieldChanged(fieldId);
    const int page = fieldId / 1000;
    const int no = fieldId % 1000;
    bool runs = false;
    switch (page) {
    case Page2: runs = no >= 12 && no <= 61 && no != 28 && no != 29 && no != 40 && no != 43 && no != 46 &&
                       no != 49 && no != 52 && no != 55 && no != 58;
        break;
    case Page3: runs = (no >= 1 && no <= 6) || (no >= 40 && no <= 69); break;
    case Page4:
        runs = no >= 1 && no <= 78 && !(no >= 17 && no <= 20) && no != 23 && no != 24 && no != 27 &&
               !(no >= 30 && no <= 43) && !(no >= 46 && no <= 49) && !(no >= 52 && no <= 76 && (no - 52) % 3 == 0);
        break;
    case Page5: runs = no >= 12 && no <= 66 && !(no >= 33 && no <= 35) && !(no >= 58 && no <= 60); break;
    default: break;
    }
    if (runs)
        computeSums();
    return 0;
}
