// INK1, the form class: choice lists, menus, links, field commands, the reduction fetched from the
// tax calculation, the base font and the strike-over marks.

#include "returnforms/main/INK1.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "forms/model/Catalogue.h"
#include "forms/model/Identifiers.h"
#include "returnforms/main/BAS.h"

#include <optional>

using ink1::p1;
using ink1::p2;

C1::C1(CForm2Dlist* formList, int pageId, int instance) : CVtForm(formList, pageId, instance) {}

C1::~C1() = default;

int C1::fillChoiceList(int fieldId, RWCStringDlist* list)
{
    // The field id is not looked at after this call: the same seven choices are appended for
    // whichever field asks, and the caller gets the base class's result.
    const int result = CVtForm::fillChoiceList(fieldId, list);
    for (const char* choice : {"", "11", "12", "13", "21", "22", "23"})
        appendChoiceItem(list, choice);
    return result;
}

// ---- base font and marks ----

void C1::loadPrintBaseFont()
{
    // Without settings the font members keep whatever was loaded before. The print and screen
    // loaders fill the same five members, so the one called last decides the font of the next
    // re-stored value.
    CSettings* s = getSettings();
    if (!s)
        return;
    fontFace = s->getString("typsnitt\\font\\grundfontBlanketter");
    fontSize = static_cast<int>(s->getInt("typsnitt\\storlek\\grundfontBlanketter"));
    fontColour = static_cast<int>(s->getInt("typsnitt\\color\\grundfontBlanketter"));
    fontStyle = static_cast<int>(s->getInt("typsnitt\\fontstyle\\grundfontBlanketter"));
    fontWeight = static_cast<int>(s->getInt("typsnitt\\weight\\grundfontBlanketter"));
}

void C1::loadScreenBaseFont()
{
    CSettings* s = getSettings();
    if (!s)
        return;
    fontFace = s->getString("typsnitt\\font\\grundfontBlanketterBildskarm");
    fontSize = static_cast<int>(s->getInt("typsnitt\\storlek\\grundfontBlanketterBildskarm"));
    fontColour = static_cast<int>(s->getInt("typsnitt\\color\\grundfontBlanketterBildskarm"));
    fontStyle = static_cast<int>(s->getInt("typsnitt\\fontstyle\\grundfontBlanketterBildskarm"));
    fontWeight = static_cast<int>(s->getInt("typsnitt\\weight\\grundfontBlanketterBildskarm"));
}

int C1::recalculate()
{
    CVtForm::recalculate();
    // From here the shared font members hold the print font, so code that re-stores values for the
    // screen has to load the screen font first.
    loadPrintBaseFont();
    return 0;
}

int C1::leavingPage()
{
    CVtForm::leavingPage();
    // This must come before the marking, because markPairs re-stores the pre-printed values with
    // the font members and loads the screen font itself only during a recalculation. In the other
    // order the values could be written with the print font that recalculate left behind.
    loadScreenBaseFont();
    markCorrectedPage1();
    markCorrectedPage2();
    return 0;
}

namespace {

// Pre-printed field, own field, overlay text field.
struct MarkedPair {
    int pre, own, strike;
};

// The overlay's number on this page is the pre-printed field's number plus 300, as 10 gives 310.
// The own field follows the pre-printed one directly, except that 91 is paired with 63.
constexpr MarkedPair kPage1Pairs[] = {
    {p1(10), p1(11), p1(310)}, {p1(12), p1(13), p1(312)}, {p1(20), p1(21), p1(320)}, {p1(22), p1(23), p1(322)},
    {p1(24), p1(25), p1(324)}, {p1(27), p1(28), p1(327)}, {p1(32), p1(33), p1(332)}, {p1(40), p1(41), p1(340)},
    {p1(50), p1(51), p1(350)}, {p1(44), p1(45), p1(344)}, {p1(54), p1(55), p1(354)}, {p1(61), p1(62), p1(361)},
    {p1(91), p1(63), p1(391)}, {p1(70), p1(71), p1(370)}, {p1(74), p1(75), p1(374)}, {p1(80), p1(81), p1(380)},
    {p1(83), p1(84), p1(383)}, {p1(89), p1(90), p1(389)},
};
// On page 2 the overlay's number is the pre-printed field's number plus 200, as 120 gives 320.
constexpr MarkedPair kPage2Pairs[] = {
    {p2(120), p2(121), p2(320)}, {p2(123), p2(124), p2(323)}, {p2(129), p2(130), p2(329)},
    {p2(132), p2(133), p2(332)}, {p2(134), p2(135), p2(334)},
};

// Style codes of a re-stored pre-printed value: plain, or struck out.
constexpr int kPlain = 0;
constexpr int kStruckOut = 4;

} // namespace

void C1::markPairs(int page)
{
    const MarkedPair* begin = page == 1 ? std::begin(kPage1Pairs) : std::begin(kPage2Pairs);
    const MarkedPair* end = page == 1 ? std::end(kPage1Pairs) : std::end(kPage2Pairs);
    // The overlays are emptied before the comparison, so a mark from an earlier pass disappears
    // once its pair no longer differs.
    for (const MarkedPair* r = begin; r != end; ++r)
        setFieldText(r->strike, "");
    if (isRecalculating())
        loadScreenBaseFont();
    CSettings* s = getSettings();
    const RWCString strike = s && s->getInt("utskrift\\kortOverStrykning") != 0 ? "----------"
                                                                                : "     ---------------";
    // Writes the field's current value back to itself, so only the look changes and the amount
    // stays. The first round below sets all pre-printed values plain, which removes old
    // strike-outs; the second strikes just those that were corrected.
    auto restore = [&](int fieldId, int style) {
        setStyledNumber(fieldId, fontFace, fontSize, fontColour, fontStyle, fontWeight, style, 0, 0, "leftUp", 0,
                        getFieldValue(fieldId));
    };
    for (const MarkedPair* r = begin; r != end; ++r)
        restore(r->pre, kPlain);
    for (const MarkedPair* r = begin; r != end; ++r) {
        const double pre = getFieldValue(r->pre);
        const double own = getFieldValue(r->own);
        // An empty own field also reads as 0.0, so a zero counts as a correction only when it was
        // entered explicitly. With 500 pre-printed, an empty own field leaves the pair alone,
        // while an explicit 0 strikes out the 500.
        if (pre == 0.0 || (own == 0.0 && !isExplicitZero(r->own)))
            continue;
        // With 500 pre-printed, an own value of 400 strikes the 500 out and fills the overlay. An
        // own value of 500 corrects nothing and is reset to 0.
        if (pre != own) {
            restore(r->pre, kStruckOut);
            setFieldText(r->strike, strike);
        } else {
            setFieldValue(r->own, 0.0);
        }
    }
}

void C1::markCorrectedPage1()
{
    markPairs(1);
}

void C1::markCorrectedPage2()
{
    markPairs(2);
}

// ---- attachments ----

int C1::firstAttachedTo(int childFormNo) const
{
    for (int n = firstInstance(childFormNo); n != 0; n = nextInstance(childFormNo, n))
        if (isAttachedTo(ink1::FormNo, instance_, childFormNo, n))
            return n;
    return 0;
}

bool C1::isFirstAttachedTo(int childFormNo, int parentFormNo, int parentInstance) const
{
    // Only the first instance of the child form is examined. A parent instance of 0 gives false,
    // so callers can pass the result of firstInstance straight in even when the parent form is
    // absent.
    const int first = firstInstance(childFormNo);
    return first != 0 && parentInstance != 0 && isAttachedTo(parentFormNo, parentInstance, childFormNo, first);
}

bool C1::isK10Attached() const
{
    // K10 may hang directly on this return or on the first instance of form 225 or 227; each of
    // the three counts.
    return isFirstAttachedTo(205, ink1::FormNo, instance_) || isFirstAttachedTo(205, 225, firstInstance(225)) ||
           isFirstAttachedTo(205, 227, firstInstance(227));
}

bool C1::isK12Attached() const
{
    return isFirstAttachedTo(206, ink1::FormNo, instance_) || isFirstAttachedTo(206, 225, firstInstance(225));
}

bool C1::hasAttachedFR() const
{
    return hasAttachment(ink1::FormNo, 265) != 0;
}

// ---- menus and links ----

std::vector<C1::LinkTarget> C1::linkTargets(int fieldId) const
{
    // The order of this list is a contract: linkMenuItems numbers its entries in this order, and
    // goToLinkedForm uses a position in a freshly built list as its index. Changing the order for
    // one of them alone would open the wrong form.
    std::vector<LinkTarget> out;
    auto all = [&](int formNo, int goTo) {
        for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n))
            out.push_back({formNo, n, goTo});
    };
    auto attached = [&](int formNo, int goTo) {
        for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n))
            if (isAttachedTo(ink1::FormNo, instance_, formNo, n))
                out.push_back({formNo, n, goTo});
    };
    // Fields 910 and 924 offer only instances attached to this return. The other fields offer
    // every instance of their forms, whatever it is attached to.
    switch (fieldId) {
    case p1(910): attached(535, 535000003); break;
    case p1(924): attached(265, 265000005); break;
    case p1(926): all(235, 235000006); all(220, 220000006); break;
    case p1(927): all(205, 205000021); all(227, 227000010); all(196, 196000010); break;
    case p1(990): all(540, 540000003); break;
    case p1(991): all(542, 542000003); break;
    case p2(900):
    case p2(925): all(150, 150000931); all(155, 155005931); all(196, 196000931); break;
    case p2(918): all(150, 150000075); all(155, 155005072); break;
    default: break;
    }
    return out;
}

std::vector<kit::MenuItem> C1::linkMenuItems(int fieldId) const
{
    std::vector<kit::MenuItem> items;
    int command = formcmd::LinkFirst;
    RWCString t;
    for (const LinkTarget& target : linkTargets(fieldId)) {
        const RWCString code = formNoToCode(target.formNo);
        RWCString text;
        if (fieldIdToPageId(fieldId) == ink1::Page2) {
            // Page 2 fields list only forms 150, 155 and 196, so the last alternative stands for
            // 196. Another form added to a page 2 field in linkTargets needs its own name field
            // here.
            const int nameField = target.formNo == 150 ? 150000001 : target.formNo == 155 ? 155000001 : 196000003;
            text = "Gå till blankett " + code + " (" + getFieldText(t, nameField, target.instance) + ")";
        } else {
            text = "Gå till blankett " + code + " bilaga (" +
                   intToString(getAttachmentNumber(target.formNo, target.instance)) + ")";
        }
        items.emplace_back(command++, text);
    }
    // Create entries use fixed commands counted down from 14199, apart from the running numbers of
    // the go-to entries. They must agree with newTargets in goToLinkedForm, where 14199 belongs to
    // the first slot, 14198 to the second and 14197 to the third; for 926 that is T1, then T2.
    auto create = [&](int id, const char* text) { items.emplace_back(id, text); };
    switch (fieldId) {
    case p1(910): create(14199, "Skapa ny blankett KL"); break;
    case p1(924): create(14199, "Skapa ny blankett FR"); break;
    case p1(926):
        create(14198, "Skapa ny blankett T2");
        create(14199, "Skapa ny blankett T1");
        break;
    case p1(927):
        create(14197, "Skapa ny blankett K10");
        create(14198, "Skapa ny blankett K4C");
        create(14199, "Skapa ny blankett N3A");
        break;
    case p1(990): create(14199, "Skapa ny blankett SB1"); break;
    case p1(991): create(14199, "Skapa ny blankett SB2"); break;
    case p2(900):
    case p2(925):
        create(14197, "Skapa blankett N1");
        create(14198, "Skapa blankett N2");
        create(14199, "Skapa blankett N3A");
        break;
    case p2(918):
        create(14198, "Skapa blankett N1");
        create(14199, "Skapa blankett N2");
        break;
    default: break;
    }
    return items;
}

double C1::frPropertyTotal() const
{
    RWCString period;
    auto years = [&](int fieldId, int n) {
        getFieldText(period, fieldId, n);
        // An empty period counts as a full year, so the value is then taken without reduction for
        // time.
        return period.isNull() ? 1.0 : getPeriodInYears(period, 0);
    };
    auto owned = [&](int value, int numerator, int denominator, int n) {
        return mulDiv(getFieldValue(value, n), getFieldValue(numerator, n), getFieldValue(denominator, n));
    };
    double total = 0;
    for (int n = firstInstance(265); n != 0; n = nextInstance(265, n)) {
        // Each of the two properties on a form is held at zero or above separately, so a negative
        // one cannot reduce the others. A value of 1000000 with share 1/2 and half a year adds
        // 1000000 × 1/2 × 0.5 = 250000.
        total += maxValue(0.0, years(265000013, n) * owned(265000014, 265000015, 265000016, n));
        total += maxValue(0.0, years(265000006, n) * owned(265000007, 265000008, 265000009, n));
    }
    return total;
}

std::vector<kit::MenuItem> C1::propertyValueMenuItems() const
{
    const int count = instanceCount(265);
    if (count == 0)
        return {kit::MenuItem(14099, "Inga taxeringsvärden inmatade på FR blanketten")};
    // The rounding serves the menu text only; runFormCommand calculates the total again and passes
    // it on unrounded.
    const RWCString amount = doubleToString(floorTolerant(frPropertyTotal()), 1);
    return {kit::MenuItem(14000, "Hämta belopp (" + amount + ") från FR blankett" + (count == 1 ? "en" : "erna"))};
}

int C1::fieldPopupMenu(int fieldId, kit::Point point)
{
    switch (fieldId) {
    case p1(1):
    case p1(2):
    case p1(3):
        showPopupMenu({kit::MenuItem(formcmd::FetchAddress, "Hämta adress")}, point);
        return 1;
    case p1(80):
    case p1(81):
    case p1(83):
    case p1(84):
    case p1(89):
    case p1(90):
        showPopupMenu(propertyValueMenuItems(), point);
        return 1;
    case p2(107):
    case p2(108):
        showPopupMenu({kit::MenuItem(14000, "Hämta nedsättning från skatteberäkningen")}, point);
        return 1;
    case p1(902):
    case p1(904):
    case p2(900):
    case p2(918):
    case p2(925):
        showLinkMenu(fieldId, point, linkMenuItems(fieldId));
        return 1;
    default:
        return CVtForm::fieldPopupMenu(fieldId, point);
    }
}

int C1::fieldAction(int fieldId, kit::Point point)
{
    switch (fieldId) {
    case p1(900):
        fetchTaxOfficeAddress();
        return 1;
    case p1(902):
    case p1(910):
    case p1(924):
    case p1(940):
    case p1(942):
        // LinkLast tells goToLinkedForm that the field itself was clicked and no menu entry
        // chosen. The fields in the next group can lead to several forms or instances and
        // therefore show their list instead.
        goToLinkedForm(formcmd::LinkLast, fieldId);
        return 1;
    case p1(904):
    case p1(926):
    case p1(927):
    case p1(990):
    case p1(991):
    case p2(900):
    case p2(918):
    case p2(925):
        showLinkMenu(fieldId, point, linkMenuItems(fieldId));
        return 1;
    default:
        return CVtForm::fieldAction(fieldId, point);
    }
}

int C1::hasFieldAction(int fieldId)
{
    static constexpr int active[] = {p1(1),   p1(2),   p1(3),   p1(902), p1(904), p1(910), p1(924), p1(926),
                                     p1(927), p1(940), p1(942), p1(990), p1(991), p2(900), p2(918), p2(925)};
    for (int id : active)
        if (id == fieldId)
            return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int C1::goToLinkedForm(int index, int fieldId)
{
    // The tests below and the returned id use the mapped field, not the one passed in.
    fieldId = linkCommandField(fieldId);
    // One past the last instance is a number not yet in use: after instance 3 the jump goes to 4,
    // and after none, where the last is 0, to 1.
    auto goNew = [&](int formNo, int goTo) { gotoField(goTo, lastInstance(formNo) + 1); };
    // The first instance when one has this page's instance number, else a new one.
    auto goFirstOrNew = [&](int formNo, int goTo, bool firstIsOne) {
        if (formExists(formNo, instance_))
            gotoField(goTo, firstIsOne ? 1 : firstInstance(formNo));
        else
            goNew(formNo, goTo);
    };
    auto goListed = [&]() {
        const std::vector<LinkTarget> targets = linkTargets(fieldId);
        // The list is rebuilt at the time of the jump, so an index outside it is ignored rather
        // than used to read past the end.
        if (index >= 0 && index < static_cast<int>(targets.size()))
            gotoField(targets[index].fieldId, targets[index].instance);
    };
    const bool click = index == formcmd::LinkLast;
    if (fieldId == p1(940)) {
        fileLink();
        return fieldId;
    }
    if (fieldId == p1(942)) {
        if (click)
            goFirstOrNew(310, 310000006, true);
        return fieldId;
    }
    // Each link field: what a click opens (0: its list), and the new instance that the list's last
    // entries 99, 98 and 97 create.
    struct LinkField {
        int fieldId;
        int clickTarget;
        bool firstIsOne;
        int newTargets[3];
    };
    static const LinkField links[] = {
        {p1(910), 535000003, false, {535000003}},
        {p1(924), 265000005, true, {265000005}},
        {p1(926), 0, false, {235000006, 220000006}},
        {p1(927), 0, false, {196000013, 227000010, 205000021}},
        {p1(990), 0, false, {540000003}},
        {p1(991), 0, false, {542000003}},
        {p2(900), 0, false, {196000931, 155005931, 150000931}},
        {p2(925), 0, false, {196000931, 155005931, 150000931}},
        {p2(918), 0, false, {155005072, 150000075}},
    };
    for (const LinkField& l : links) {
        if (l.fieldId != fieldId)
            continue;
        // The form number is the field id divided by 1000000 with the remainder dropped: 155005931
        // / 1000000 = 155.
        if (click && l.clickTarget)
            goFirstOrNew(l.clickTarget / 1000000, l.clickTarget, l.firstIsOne);
        else if (index >= 97 && index <= 99 && l.newTargets[99 - index])
            goNew(l.newTargets[99 - index] / 1000000, l.newTargets[99 - index]);
        else if (index <= 96)
            goListed();
        break;
    }
    return fieldId;
}

void C1::fileLink()
{
    kit::FileRequest request;
    request.owner = getPopupParent();
    request.title = "Hämta";
    request.filters = {{"All Files (*.*)", "*.*"}};
    if (CSettings* s = getSettings())
        request.folder = s->getDataFolder();
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    // Cancelling the file choice also removes an earlier link: the name and path are emptied,
    // while the number in field 4 stays as it was.
    if (!chosen) {
        setFieldText(p1(941), "", 1);
        setFieldText(p1(943), "", 1);
        return;
    }
    setFieldText(p1(4), readPersonOrgNrOfReturn(*chosen), 1);
    setFieldText(p1(941), getFileBaseName(*chosen) + getFileExtension(*chosen), 1);
    setFieldText(p1(943), *chosen, 1);
}

int C1::runFormCommand(int)
{
    // The command number is ignored; the field the menu was opened for decides what is fetched,
    // and the target also names the instance to write to.
    const CommandTarget t = commandTarget();
    switch (t.fieldId) {
    case p2(107):
    case p2(108): {
        double first = 0, second = 0;
        // Without instance 1 of form 900 the fetch succeeds and leaves both amounts at their
        // initial 0, so both fields are written as 0. On failure neither is touched. Note the
        // crossing: the first amount goes to 108 and the second to 107.
        if (fetchReductionFromTaxCalculation(first, second)) {
            setFieldValue(p2(108), first, t.instance);
            setFieldValue(p2(107), second, t.instance);
        }
        break;
    }
    case p1(80):
    case p1(81):
    case p1(83):
    case p1(84):
    case p1(89):
    case p1(90):
        setFieldValue(t.fieldId, frPropertyTotal(), t.instance);
        // Called explicitly so that the page also reacts to the fetched amount as to a changed
        // field.
        fieldChanged(t.fieldId);
        break;
    default:
        break;
    }
    return t.fieldId;
}

bool C1::fetchReductionFromTaxCalculation(double& first, double& second)
{
    if (!formExists(900, 1))
        return true;
    // The calculation has to run before the two fields are read, otherwise they could hold amounts
    // from before the latest changes. The service may be unset and the form list may be null; both
    // are tested before the call.
    const auto& calculate = vtFormServices().recalculatePersonTax;
    if (!calculate || !formList_ || !calculate(*formList_))
        return false;
    first = getFieldValue(900005046, 1);
    second = getFieldValue(900005135, 1);
    return true;
}
