/*
 * Carries out the popup commands of the form window and the collection of attachment amounts that
 * tax-form pages share. onCommand sorts a command id into an operation; the automatic, transfer,
 * share and field commands take page, instance and field from the active window and run the
 * matching field rules, and the menu builders read their items from the same rules. Collected
 * amounts are written without the user-entered mark, and that mark later decides whether an amount
 * is cleared or kept when its source goes. Dialogs of higher layers are reached through
 * vtFormServices.
 */
#include "forms/model/VtForm.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "core/YearConstants.h"
#include "forms/model/BasicData.h"
#include "forms/model/FieldRules.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ReferenceTable.h"

#include <algorithm>
#include <optional>

VtFormServices& vtFormServices()
{
    static VtFormServices services;
    return services;
}

CVtForm::CVtForm(CForm2Dlist* formList, int pageId, int instance) : CUxForm(formList, pageId, instance) {}

CVtForm::~CVtForm() = default;

// All three ids stay 0 without a main window or an active form window.
CVtForm::CommandTarget CVtForm::commandTarget() const
{
    CommandTarget t;
    if (MainWindowIface* w = getMainWindow()) {
        if (FormWindowView* v = w->getActiveFormWindow()) {
            t.pageId = v->getPageId();
            t.instance = v->getInstance();
            t.fieldId = v->getCurrentFieldId();
        }
    }
    return t;
}

void CVtForm::writeCollected(int fieldId, double value, int instance)
{
    setFieldValue(fieldId, value, instance);
    // If the mark stayed, releaseCollected would take the amount for a typed one and keep it after
    // its source has gone.
    setUserEnteredOfInstance(fieldId, ownInstance(instance), 0);
}

void CVtForm::releaseCollected(int fieldId, int instance, bool clearExplicitZero)
{
    if (!isUserEntered(fieldId, instance)) {
        clearField(fieldId, instance);
        if (clearExplicitZero)
            setExplicitZeroOfInstance(fieldId, ownInstance(instance), 0);
    }
    setFieldEnabled(fieldId, 1);
}

// ---- commands ----

int CVtForm::onCommand(kit::Event& event)
{
    // The base command runs for each id, but its result counts only when no range below matches. A
    // matched id gives 1 even if its operation found nothing to do.
    const int base = CFormControl::onCommand(event);
    const int id = commandIdOf(event);
    using namespace formcmd;
    if (id == FetchAddress) {
        fetchTaxOfficeAddress();
    } else if (id >= ChooseFile1 && id <= ChooseFile3) {
        chooseReturnFile(id - ChooseFile1 + 1);
    } else if (id == Automatik) {
        // The form window reports the popup's field as changed once the menu has closed; that report
        // must not mark the field as typed again.
        automaticField_ = reconnectAutomatic();
    } else if (id >= Share0 && id <= Share4) {
        applyFraction(id - Share0);
    } else if (id == Transfer1 || id == Transfer2) {
        runTransferCommand(id == Transfer1 ? 1 : 2);
    } else if (id >= FieldCommandFirst && id <= FieldCommandLast) {
        runFormCommand(id);
    } else if (id >= LinkFirst && id <= LinkLast) {
        goToLinkedForm(id - LinkFirst, 0);
    } else {
        return base;
    }
    return 1;
}

int CVtForm::goToLinkedForm(int index, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    followLink(index, fieldId);
    return fieldId;
}

int CVtForm::reconnectAutomatic()
{
    const CommandTarget t = commandTarget();
    const FieldRuleTarget at{t.pageId, t.instance, t.fieldId};
    // Runs each matching Automatik rule, where runRule runs just the one that findFieldRule gives.
    for (const FieldRule& r : fieldRules())
        if (r.kind == FieldRuleKind::Automatik && r.applies(t.pageId, t.fieldId))
            r.run(*this, at, 0);
    return t.fieldId;
}

namespace {

// Runs the first row of the kind registered for the command's field.
int runRule(CVtForm& form, FieldRuleKind kind, const FieldRuleTarget& at, int choice)
{
    if (const FieldRule* r = findFieldRule(kind, at.pageId, at.fieldId))
        r->run(form, at, choice);
    return at.fieldId;
}

std::vector<kit::MenuItem> ruleMenu(const CVtForm& form, FieldRuleKind kind, int fieldId)
{
    const FieldRule* r = findFieldRule(kind, fieldIdToPageId(fieldId), fieldId);
    return r && r->menu ? r->menu(form, fieldId) : std::vector<kit::MenuItem>{};
}

} // namespace

int CVtForm::runTransferCommand(int kind)
{
    const CommandTarget t = commandTarget();
    return runRule(*this, FieldRuleKind::Transfer, {t.pageId, t.instance, t.fieldId}, kind);
}

int CVtForm::applyFraction(int choice)
{
    const CommandTarget t = commandTarget();
    return runRule(*this, FieldRuleKind::Share, {t.pageId, t.instance, t.fieldId}, choice);
}

int CVtForm::runFormCommand(int command)
{
    const CommandTarget t = commandTarget();
    return runRule(*this, FieldRuleKind::FieldCommand, {t.pageId, t.instance, t.fieldId}, command);
}

void CVtForm::calculate(int) {}

void CVtForm::resetCalculationFields() {}

// ---- menus ----

void CVtForm::showAutomatikMenu(int, kit::Point point)
{
    showPopupMenu({kit::MenuItem(formcmd::Automatik, "Koppla på automatiken igen")}, point);
}

void CVtForm::showTransferMenu(int fieldId, kit::Point point)
{
    std::vector<kit::MenuItem> items = ruleMenu(*this, FieldRuleKind::Transfer, fieldId);
    // A field without menu rows still gets the plain item, which comes back as kind 1.
    if (items.empty())
        items = {kit::MenuItem(formcmd::Transfer1, "Överför")};
    showPopupMenu(items, point);
}

std::vector<kit::MenuItem> CVtForm::shareMenuItems(int fieldId) const
{
    return ruleMenu(*this, FieldRuleKind::Share, fieldId);
}

void CVtForm::showShareMenu(int fieldId, kit::Point point)
{
    showPopupMenu(shareMenuItems(fieldId), point);
}

std::vector<kit::MenuItem> CVtForm::fieldCommandMenuItems(int fieldId) const
{
    return ruleMenu(*this, FieldRuleKind::FieldCommand, fieldId);
}

void CVtForm::showFieldCommandMenu(int fieldId, kit::Point point)
{
    showPopupMenu(fieldCommandMenuItems(fieldId), point);
}

// ---- forms of the return ----

int CVtForm::getMainFormNo() const
{
    return formList_ ? findMainForm(*formList_, series::Taxeringsblanketter) : 0;
}

bool CVtForm::isSruExportForm(int formNo)
{
    static constexpr int forms[] = {135, 138, 140, 145, 150, 155, 156, 185, 186,
                                    190, 196, 197, 205, 207, 250, 275, 280, 281};
    return std::find(std::begin(forms), std::end(forms), formNo) != std::end(forms);
}

// The caller starts with searching set and keeps counter between calls. With counter 0, wanted 3
// and two instances of a first form, that call leaves counter at 2, and a call for the next form
// opens its first instance.
int CVtForm::gotoNthInstance(int& searching, int& counter, int wanted, int formNo, int fieldId)
{
    if (!searching)
        return 0;
    for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n)) {
        if (++counter == wanted) {
            searching = 0;
            gotoField(fieldId, n);
            return n;
        }
    }
    return 0;
}

int CVtForm::gotoNthLinkedInstance(int& searching, int& counter, int wanted, int ownFormNo, int targetFormNo,
                                   int fieldId, int towardParent)
{
    if (!searching)
        return 0;
    const int own = getAttachmentNumber(ownFormNo);
    const int ownParent = getParentAttachmentNumber(ownFormNo);
    for (int n = firstInstance(targetFormNo); n != 0; n = nextInstance(targetFormNo, n)) {
        // An attachment number of 0 links nothing; without the tests against 0, two instances that
        // both give 0 would pass as linked.
        const bool linked = towardParent ? ownParent != 0 && getAttachmentNumber(targetFormNo, n) == ownParent
                                         : own != 0 && getParentAttachmentNumber(targetFormNo, n) == own;
        if (!linked)
            continue;
        if (++counter == wanted) {
            searching = 0;
            gotoField(fieldId, n);
            return n;
        }
    }
    return 0;
}

void CVtForm::fetchTaxOfficeAddress()
{
    std::array<RWCString, 3> lines;
    const auto& choose = vtFormServices().chooseTaxOfficeAddress;
    if (!choose || !choose(lines))
        return;
    const int mainForm = getMainFormNo();
    if (mainForm == 0)
        return;
    // Page 1 of the main form, instance 1: the return has one tax office whatever page asked.
    for (int k = 0; k < 3; ++k)
        setFieldText(mainForm * 1000000 + k + 1, lines[k], 1);
}

RWCString CVtForm::previousIncomeYear(const RWCString& year)
{
    // "2008" gives "2007" and "2001" gives "2000", but "2000" gives "99": results before 2000 are
    // written with two digits.
    const int previous = stringToLong(year) - 1;
    if (previous >= 2000)
        return intToString(previous);
    // Adding 100 keeps the remainder from being negative: year 0 gives -1 and so "99". A single
    // digit gets a leading 0, so "05" gives "04".
    RWCString two = intToString(((previous % 100) + 100) % 100);
    return two.length() < 2 ? "0" + two : two;
}

void CVtForm::chooseReturnFile(int choice)
{
    if (choice < 1 || choice > 3)
        return;
    CSettings* settings = getSettings();
    RWCString thisYearFolder = settings ? settings->getDataFolder() : RWCString();
    RWCString lastYearFolder;
    {
        // Last year's settings object lives only inside this block and is gone before the dialog
        // opens. The program store key is tried first and the other key is the fallback; the
        // folder stays empty when neither exists.
        const RWCString previous = previousIncomeYear(getTaxeringsar());
        CSettings last(previous);
        const RWCString key = last.getProgramStorePath() + "mappar\\data";
        if (last.keyExists(key)) {
            lastYearFolder = last.getValue(key);
        } else {
            const RWCString other = "malmqvistdata\\" + getProgramName() + previous + "\\mappar\\data";
            if (last.keyExists(other))
                lastYearFolder = last.getValue(other);
        }
    }
    kit::FileRequest request;
    request.owner = getPopupParent();
    request.title = "Hämta";
    request.filters = {{"All Files (*.*)", "*.*"}};
    request.folder = choice == 2 ? thisYearFolder : lastYearFolder;
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    // Choices 1 to 3 give 601000006 to 601000008. A cancelled dialog empties the field, and the
    // change and the recalculation still run.
    const int fieldId = 601000005 + choice;
    setFieldText(fieldId, chosen ? *chosen : RWCString(), 1);
    fieldChanged(fieldId);
    recalculate();
}

// ---- property-tax unit forms ----

namespace {

// Two target fields for one amount: first when no attached unit form has the X, second when one
// has. An id of 0 means the main form has no such target.
struct UnitPair {
    int first = 0;
    int second = 0;
};

// Per main form: the pairs of T1, T2, H1, H2, P, L, I.
struct UnitTargets {
    int mainFormNo;
    UnitPair t1, t2, h1, h2, p, l, i;
};

// Each row follows the member order of UnitTargets. The two ids of a pair need not be neighbours
// (140000070 and 140000028), so neither can be worked out from the other.
constexpr UnitTargets kUnitTargets[] = {
    {102, {102000080, 102000081}, {102000083, 102000084}, {102005120, 102005121}, {102005123, 102005124},
     {102000089, 102000090}, {102005129, 102005130}, {102005132, 102005133}},
    {135, {135000037, 135000038}, {135000042, 135000043}, {135000052, 135000053}, {135000062, 135000063},
     {}, {135000077, 135000078}, {135000082, 135000083}},
    {140, {140000070, 140000028}, {140000126, 140000127}, {140000073, 140000037}, {140000074, 140000040},
     {}, {140000081, 140000082}, {140000086, 140000087}},
    {190, {190000132, 190000133}, {190000136, 190000137}, {190000140, 190000141}, {190000144, 190000145},
     {}, {190000094, 190000096}, {190000104, 190000106}},
};

} // namespace

// Works in three steps: read the sums and X marks of the attached unit forms, clear or release the
// target fields, then write the amounts. The result tells whether a unit form is attached, also
// for a main form without targets, where nothing is written.
bool CVtForm::collectPropertyUnits(int mainFormNo)
{
    struct Unit {
        int formNo;
        bool attached = false;
    };
    auto anyX = [&](int childForm, int checkFieldId) {
        for (int n = firstInstance(childForm); n != 0; n = nextInstance(childForm, n))
            if (isAttachedTo(mainFormNo, instance_, childForm, n) && isXSet(checkFieldId, n))
                return true;
        return false;
    };
    auto sum = [&](int childForm, int fieldId) { return sumOverAttachments(mainFormNo, childForm, fieldId); };

    const bool bufs = hasAttachment(mainFormNo, 560) != 0;
    const bool bufh = hasAttachment(mainFormNo, 565) != 0;
    const bool bufl = hasAttachment(mainFormNo, 570) != 0;
    const bool bufi = hasAttachment(mainFormNo, 575) != 0;
    const bool bufp = hasAttachment(mainFormNo, 580) != 0;
    const bool any = bufs || bufh || bufl || bufi || bufp;

    const double T1 = bufs ? sum(560, 560000146) : 0, T2 = bufs ? sum(560, 560000147) : 0;
    // One X on any attached 560 instance sends the whole T1 or T2 sum to the second field, since
    // the amounts are summed before the field is chosen.
    const bool F1 = bufs && anyX(560, 560000911), F2 = bufs && anyX(560, 560000913);
    const double H1 = bufh ? sum(565, 565000146) : 0, H2 = bufh ? sum(565, 565000147) : 0;
    const double H3 = bufh ? sum(565, 565000380) : 0;
    const bool G1 = bufh && anyX(565, 565000911), G2 = bufh && anyX(565, 565000913);
    const double P = bufp ? sum(580, 580000076) : 0;
    const bool FP = bufp && anyX(580, 580000910);
    const double L = bufl ? sum(570, 570000076) : 0;
    const bool FL = bufl && anyX(570, 570000910);
    const double I = bufi ? sum(575, 575000076) + sum(575, 575000126) : 0;
    const bool FI = bufi && anyX(575, 575000910);

    const UnitTargets* targets = nullptr;
    for (const UnitTargets& u : kUnitTargets)
        if (u.mainFormNo == mainFormNo)
            targets = &u;
    if (!targets)
        return any;

    // The pairs each unit form feeds on this main form.
    const bool onIncomeReturn = mainFormNo == 102;
    struct Feed {
        bool attached;
        std::vector<UnitPair> pairs;
    };
    // P goes in for 102 alone: the other rows hold an empty pair, whose id 0 must not reach the
    // field calls below.
    const Feed feeds[] = {
        {bufs, {targets->t1, targets->t2}},
        {bufh, onIncomeReturn ? std::vector<UnitPair>{} : std::vector<UnitPair>{targets->h1, targets->h2}},
        {bufp, onIncomeReturn ? std::vector<UnitPair>{targets->p} : std::vector<UnitPair>{}},
        {bufl, {targets->l}},
        {bufi, {targets->i}},
    };
    for (const Feed& f : feeds) {
        for (const UnitPair& p : f.pairs) {
            for (int id : {p.first, p.second}) {
                if (f.attached) {
                    // Both fields of the pair are emptied, because the X may have moved the amount
                    // to the other one since last time, and put writes nothing for a zero sum.
                    clearField(id);
                    setFieldEnabled(id, 0);
                } else {
                    // No unit form any more: an amount it wrote does not stay behind.
                    releaseCollected(id);
                }
            }
        }
    }

    // Returns the field written, or 0 when there is no pair or no amount. With T1 = 1500 on form
    // 135, field 135000037 gets it, or 135000038 when F1 is set.
    auto put = [&](const UnitPair& pair, double amount, bool flag) {
        if (pair.first == 0 || amount == 0.0)
            return 0;
        const int id = flag ? pair.second : pair.first;
        setFieldValue(id, amount);
        fieldChanged(id);
        // The mark is cleared after fieldChanged, so the amount ends up as calculated and
        // releaseCollected can clear it later.
        setUserEntered(id, 0);
        return id;
    };
    put(targets->t1, T1, F1);
    put(targets->t2, T2, F2);
    if (mainFormNo == 135) {
        // Form 135 takes H1 and H3 in one field, and their sum decides whether to write: 0 and 200
        // write 200, while 300 and -300 write nothing.
        if (H1 + H3 != 0.0) {
            const int id = G1 ? targets->h1.second : targets->h1.first;
            setFieldValue(id, H1 + H3);
            fieldChanged(id);
            setUserEntered(id, 0);
        }
    } else {
        put(targets->h1, H1, G1);
    }
    put(targets->h2, H2, G2);
    if (onIncomeReturn)
        put(targets->p, P, FP);
    put(targets->l, L, FL);
    if (put(targets->i, I, FI) && mainFormNo == 135)
        clearField(FI ? targets->i.first : targets->i.second);
    return any;
}
