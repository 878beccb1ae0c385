/*
 * Turns a change on one of four pages into runs of shared page computations over one set of form
 * fields. The fields are the only store of results: a computation reads back what it or another
 * page has just written, so the order of statements and of page runs decides the outcome. Each
 * page handler lets the base class react first, ignores fields of other pages and then picks the
 * computations its field calls for. Values the user typed over a default are guarded by the
 * user-entered flag. The link menus and the file import work beside these computations.
 */
#include "returnforms/capital/K10.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/MainWindowIface.h"
#include "kit/ui/Gateway.h"
#include "returnforms/capital/MainFormLink.h"

#include <algorithm>

using namespace k10;
using formlink::Click;
using formlink::Rule;

namespace {

constexpr int kMainFormField = 102000028;
constexpr int kK4Field = 225000007;

// Field 900 has no menu texts here because page3LinkItems builds its menu through
// mainFormLinkItems; the texts of 901 come from this table.
constexpr formlink::LinkEntry kLinks[] = {
    {.fieldId = p3(900), .click = Click::Go, .clickTarget = kMainFormField, .clickRule = Rule::First},
    {.fieldId = p3(901), .click = Click::Go, .clickTarget = kK4Field, .clickRule = Rule::First,
     .single = {"Gå till blankett K4", 14100, "Skapa blanketten K4"}},
};

} // namespace

// "5560" passes and "5510" fails on its third character; the length test comes first so that the
// indexing stays inside the text.
bool isLimitedCompanyNumber(const RWCString& text)
{
    return text.length() > 3 && text[0] == '5' && text[2] != '0' && text[2] != '1';
}

formlink::LinkTable CK10::formLinks() const
{
    return kLinks;
}

// With 905 = 25 and 907 = 100 the factor is 0.75. The empty result avoids a division by 0 and
// differs from a factor of 0, which callers get when 905 equals 907.
std::optional<double> CK10::factor() const
{
    const double d = getFieldValue(p1(907));
    if (d == 0.0)
        return std::nullopt;
    return 1.0 - getFieldValue(p1(905)) / d;
}

// Takes the larger of the amounts on page 3 (022 + 023) and the factor's part of the shortfall or
// of the saved amount. With the X in page 3's 003, a shortfall of 1000, a factor of 0.25 and 100
// on page 3 the cover is 250. Without a factor the page 3 amounts stand alone.
double CK10::lossCover(double loss, double saved, double amount) const
{
    const double entered = getFieldValue(p3(22)) + getFieldValue(p3(23));
    const std::optional<double> f = factor();
    if (isXSet(p3(3)) != 0)
        return f ? std::max(entered, loss * *f) : entered;
    // In this case the caller has already lowered its limit amount by the factor's part of the
    // saved amount, so no further cover is given.
    if (getFieldValue(p3(1)) != 0.0 && amount != 0.0)
        return 0.0;
    return f ? std::max(entered, saved * *f) : entered;
}

// The lambda v reads the field at the moment of the call, so each step sees the values stored just
// above it. Moving a line up would make it work with figures from the previous run.
void CK10::computePage1()
{
    auto v = [&](int no) { return getFieldValue(p1(no)); };
    const bool zeroLimit = isXSet(p1(92)) != 0;
    const bool alternative = isXSet(p3(3)) != 0;
    const std::optional<double> f = factor();
    if (zeroLimit) {
        setFieldValue(p1(12), 0.0);
        setFieldValue(p1(13), 0.0);
    } else {
        // 250 shares out of 1000 give a quarter of 64950, that is 16237.5. With a total of 0 the
        // division is skipped and 012 keeps its value.
        if (v(11) != 0.0)
            setFieldValue(p1(12), v(10) / v(11) * BaseAmountShare);
        setFieldValue(p1(13), v(15) * SavedUpIndex);
    }
    setFieldValue(p1(14), v(12) + v(13));

    // The limit is lowered by the factor's part of 013 only when the alternative X is off, page
    // 3's 001 and the dividend are both filled and a factor exists. A limit of 200000 with 100000
    // in 013 and a factor of 0.5 becomes 150000.
    const double limit = std::max(v(14), v(16));
    if (zeroLimit)
        setFieldValue(p1(21), 0.0);
    else if (alternative || getFieldValue(p3(1)) == 0.0 || v(20) == 0.0 || !f)
        setFieldValue(p1(21), limit);
    else
        setFieldValue(p1(21), positivePart(limit - v(13) * *f));

    // The difference goes to 022 as a surplus or, with its sign turned, to 023 as a shortfall. The
    // other field is set to 0 so that no earlier figure stays behind.
    const double d = v(20) - v(21);
    setFieldValue(p1(22), d >= 0.0 ? d : 0.0);
    setFieldValue(p1(23), d >= 0.0 ? 0.0 : -d);
    setFieldValue(p1(24), lossCover(v(23), v(13), v(20)));
    setFieldValue(p1(25), positivePart(v(23) - v(24)));
    setFieldValue(p1(31), v(22));
    // 032 draws on 016. Without the alternative X page 3 has first call on that amount, so its 031
    // is taken off here. With 016 = 50, 030 = 300, 031 = 100 and nothing drawn on page 3, 032 is
    // 50, 033 is 150 and 035 is 100.
    if (zeroLimit)
        setFieldValue(p1(32), 0.0);
    else if (alternative)
        setFieldValue(p1(32), positivePart(std::min(v(16), v(30) - v(31))));
    else
        setFieldValue(p1(32), positivePart(std::min(v(16) - getFieldValue(p3(31)), v(30) - v(31))));
    setFieldValue(p1(33), positivePart(v(30) - v(31) - v(32)));
    setFieldValue(p1(35), v(33) * 2.0 / 3.0);
    updateField034();
}

// What remains of 016 after page 1's 032 and page 3's 031 have drawn on it. It stands apart
// because a run of any of the three pages can change one of its terms.
void CK10::updateField034()
{
    setFieldValue(p1(34), positivePart(getFieldValue(p1(16)) - getFieldValue(p1(32)) - getFieldValue(p3(31))));
}

void CK10::computePage2()
{
    auto v = [&](int no) { return getFieldValue(p2(no)); };
    const bool wageRule = isXSet(p2(7)) != 0;
    const std::optional<double> f = factor();
    if (wageRule) {
        setFieldValue(p2(1), v(6) * CapitalInterest);
        // Under the wage rule page 1 owns the dividend, so 050 and 060 are copies and the
        // user-entered mark is dropped. A dividend of 0 leaves both as they are.
        const double dividend = getFieldValue(p1(20));
        if (dividend != 0.0) {
            setFieldValue(p2(50), dividend);
            setFieldValue(p2(60), dividend);
            setUserEntered(p2(50), 0);
        }
    } else {
        setFieldValue(p2(1), 0.0);
        // Without the wage rule a dividend typed on this page survives; a copy left from page 1 is
        // cleared.
        if (isUserEntered(p2(50)) == 0) {
            setFieldValue(p2(50), 0.0);
            setFieldValue(p2(60), 0.0);
            setUserEntered(p2(50), 0);
        }
    }
    // Salaries of 3433000 leave 3000000 above the floor. The low rate gives 600000, the high rate
    // on the 402000 above its limit gives 120600, and 034 becomes 720600.
    const double salaries = positivePart(v(20) + v(24) - SalaryFloor);
    setFieldValue(p2(25), salaries);
    setFieldValue(p2(30), salaries);
    setFieldValue(p2(31), salaries * SalaryLowRate);
    setFieldValue(p2(32), salaries);
    setFieldValue(p2(33), positivePart((salaries - SalaryHighLimit) * SalaryHighRate));
    setFieldValue(p2(34), v(31) + v(33));
    setFieldValue(p2(40), v(34));
    // The share counts follow page 1 until the user types others here.
    if (isUserEntered(p2(41)) == 0)
        setFieldValue(p2(41), getFieldValue(p1(10)));
    if (isUserEntered(p2(42)) == 0)
        setFieldValue(p2(42), getFieldValue(p1(11)));
    if (v(42) != 0.0)
        setFieldValue(p2(43), v(40) * (v(41) / v(42)));

    // The X in page 1's 092 forces the limit amounts to 0, including the 001 stored at the top, so
    // this step has to come after it.
    if (isXSet(p1(92)) != 0) {
        for (int no = 1; no <= 4; ++no)
            setFieldValue(p2(no), 0.0);
    } else {
        RWCString owner;
        getFieldText(owner, p4(2));
        const double own = getFieldValue(p4(14));
        // The salary-based amount counts when an owner is named in page 4's 002, or when the own
        // salary is filled and reaches either the computed requirement or the fixed 649000.
        const bool met = !owner.isNull() ||
                         (own != 0.0 && (getFieldValue(p4(15)) <= own || own >= RequirementEnough));
        setFieldValue(p2(2), met ? v(43) : 0.0);
        setFieldValue(p2(3), wageRule ? getFieldValue(p1(13)) : 0.0);
        setFieldValue(p2(4), v(2) + v(1) + v(3));
    }
    const bool alternative = isXSet(p3(3)) != 0;
    if (!alternative && getFieldValue(p3(1)) != 0.0 && v(50) != 0.0 && f)
        setFieldValue(p2(51), v(4) - v(3) * *f);
    else
        setFieldValue(p2(51), v(4));
    const double d = v(50) - v(51);
    setFieldValue(p2(52), d >= 0.0 ? d : 0.0);
    setFieldValue(p2(53), d >= 0.0 ? 0.0 : -d);
    setFieldValue(p2(54), lossCover(v(53), v(3), v(50)));
    setFieldValue(p2(55), positivePart(v(53) - v(54)));
    setFieldValue(p2(61), v(52));
    // Under the wage rule 062 may not exceed what 016 offers, less page 3's 031 unless the
    // alternative X is set; otherwise the whole rest of the dividend goes here and 063 becomes 0.
    if (wageRule) {
        const double cap = alternative ? getFieldValue(p1(16)) : getFieldValue(p1(16)) - getFieldValue(p3(31));
        setFieldValue(p2(62), std::min(v(60) - v(61), cap));
    } else {
        setFieldValue(p2(62), v(60) - v(61));
    }
    setFieldValue(p2(63), positivePart(v(60) - v(61) - v(62)));
    setFieldValue(p2(64), v(63) * 2.0 / 3.0);
    updateField034();
}

// Splits the gain in 012 by way of the amounts 021 to 025 and finds how much of 016 this page may
// use. It reads pages 1 and 2 and, with the alternative X, reruns page 1 in the middle.
void CK10::computePage3()
{
    auto v = [&](int no) { return getFieldValue(p3(no)); };
    const bool alternative = isXSet(p3(3)) != 0;
    const std::optional<double> f = factor();
    if (isUserEntered(p3(1)) == 0)
        setFieldValue(p3(1), positivePart(getFieldValue(p1(907)) - getFieldValue(p1(905))));
    const double d = v(10) - v(11);
    setFieldValue(p3(12), d > 0.0 ? d : 0.0);
    setFieldValue(p3(13), d > 0.0 ? 0.0 : -d);
    setFieldValue(p3(14), v(13) * 2.0 / 3.0);
    setFieldValue(p3(20), v(10));
    // A figure in 902 replaces the computed 021 and opens 022 and 023 for entry; without it both
    // are locked and, when there is a factor, computed.
    if (v(902) != 0.0) {
        setFieldValue(p3(21), v(902));
        setFieldsEnabled(1, {p3(22), p3(23)});
    } else {
        setFieldsEnabled(0, {p3(22), p3(23)});
        if (f) {
            setFieldValue(p3(21), getFieldValue(p2(6)) * *f);
            // The alternative X bases the amount on the larger shortfall of pages 1 and 2,
            // otherwise it comes from page 1's 013. Either is held to the gain in 012, and the
            // unused field is zeroed because later steps add the two.
            if (alternative) {
                setFieldValue(p3(22),
                              std::min(v(12), std::max(getFieldValue(p1(23)), getFieldValue(p2(53))) * *f));
                setFieldValue(p3(23), 0.0);
            } else {
                setFieldValue(p3(22), 0.0);
                setFieldValue(p3(23), std::min(v(12), getFieldValue(p1(13)) * *f));
            }
        }
        // When 905 exceeds 907 the factor is negative or missing, so amounts built on it are
        // wiped, typed ones included.
        if (getFieldValue(p1(907)) < getFieldValue(p1(905)))
            for (int no : {21, 22, 23})
                setFieldValue(p3(no), 0.0);
    }
    const double x = positivePart(v(20) - v(21) - v(22) - v(23));
    // 025 uses up part of the cap: with 1000000 there, at most 3450000 of the rest fits into 024.
    setFieldValue(p3(24), positivePart(std::min(x, GainCap - v(25))));
    setFieldValue(p3(30), v(12));
    setFieldValue(p3(32), v(24));
    setFieldValue(p3(33), positivePart(v(30) - v(32)));
    // Without the alternative X, 033 = 500, 022 + 023 = 300 and 016 = 100 give 040 = 300, 031 =
    // 100, 035 = 200, 036 = 133.33, 041 = 200 and 042 = 333.33.
    setFieldValue(p3(40), std::min(v(22) + v(23), v(33)));
    if (f) {
        if (alternative) {
            // With the alternative X page 1 draws on 016 first. It is rerun with 031 at 0 so that
            // the 032 and 033 read next are current, and page 3 gets the factor's part of what is
            // left.
            setFieldValue(p3(31), 0.0);
            computePage1();
            const double used = getFieldValue(p2(63)) <= getFieldValue(p1(33)) ? getFieldValue(p1(32))
                                                                                 : getFieldValue(p2(62));
            setFieldValue(p3(31), positivePart(std::min((getFieldValue(p1(16)) - used) * *f, v(40))));
        } else {
            setFieldValue(p3(31), positivePart(std::min(getFieldValue(p1(16)), v(40))));
        }
    }
    setFieldValue(p3(35), positivePart(v(40) - v(31)));
    setFieldValue(p3(36), v(35) * 2.0 / 3.0);
    setFieldValue(p3(41), positivePart(v(33) - (v(22) + v(23))));
    setFieldValue(p3(42), v(36) + v(41));
    // 034 subtracts 031, which has its final value only now; the page 1 run above worked with 031
    // at 0.
    updateField034();
}

// Each copy reads the one before, so the order matters. A salary sum of 4000000 gives a
// requirement of 459800. Page 2 follows because its 002 depends on 014 and 015.
void CK10::updateSalaryRequirement()
{
    setFieldValue(p4(12), getFieldValue(p4(11)));
    setFieldValue(p4(13), getFieldValue(p4(12)) * RequirementRate + RequirementBase);
    setFieldValue(p4(14), getFieldValue(p4(10)));
    setFieldValue(p4(15), getFieldValue(p4(13)));
    computePage2();
}

// Page 3 needs page 1's 013 and 023, and page 2 needs page 3's 022, 023 and 031.
void CK10::computeAll()
{
    computePage1();
    computePage3();
    computePage2();
}

void CK10::checkOrganisationNumber(int fieldId)
{
    RWCString text;
    getFieldText(text, fieldId);
    if (isLimitedCompanyNumber(text))
        validatePersonalNumber(fieldId);
    else
        informationMessage("Organisationsnumret är inte korrekt", kit::mb::Ok, kit::mb::IconInformation);
}

// Nothing is written to the form here until the engine has reported success; a cancelled dialog, a
// missing file, a refused overwrite or an absent engine ends with false.
bool CK10::importTrulsigFile()
{
    MainWindowIface* w = getMainWindow();
    kit::FileRequest request;
    if (w)
        request.owner = w->windowId();
    request.title = "Hämta Trulsig filer";
    request.filters = {{"Alla filer (*.*)", "*.*"}};
    if (CSettings* s = getSettings())
        request.folder = s->getProgramDataFolder("trulsig");
    const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
    if (!chosen || !fileExists(*chosen))
        return false;
    if (isFieldFilled(p1(911)) != 0 &&
        askYesNo("Ni har redan gjort en import. Vill ni skriva över denna K10 med nya värden?",
                 kit::mb::IconQuestion) != 1)
        return false;
    auto* engine = w ? dynamic_cast<CSaveRetrieveEngine*>(w->getReturnFileEngine()) : nullptr;
    if (!engine || !engine->importSiblingFile("trulsig", *chosen, instance_, false, 0))
        return false;
    RWCString drive, folder, name, extension;
    splitPath(*chosen, drive, folder, name, extension);
    // The stored path also marks the import as done: the question above is asked when 911 is
    // filled.
    setFieldText(p1(911), *chosen);
    setFieldText(p1(912), name + extension);
    setFieldText(p1(913), RWCString(std::to_string(static_cast<long long>(getFileTime(*chosen))).c_str()));
    setFieldText(p2(7), "X");
    return true;
}

std::vector<kit::MenuItem> CK10::page3LinkItems(int fieldId) const
{
    return fieldId == p3(900) ? mainFormLinkItems(*this) : linkMenuItems(fieldId);
}

int CK10::goToLinkedForm(int index, int fieldId)
{
    const int at = linkCommandField(fieldId);
    return at == p3(900) ? goToMainFormLink(*this, index, kMainFormField) : followLink(index, at);
}

// ---- page 1 ----

int CK10_1::recalculate()
{
    const int result = CK10::recalculate();
    writeAttachmentHead({.nameFieldId = p1(3), .numberFieldId = p1(4)});
    setFieldEnabled(p1(24), 0);
    computeAll();
    return result;
}

int CK10_1::fieldChanged(int fieldId)
{
    const int result = CK10::fieldChanged(fieldId);
    if (fieldId / 1000 != Page1)
        return result;
    switch (fieldId % 1000) {
    case 2: validateDate(fieldId); break;
    case 6: checkOrganisationNumber(fieldId); break;
    case 7: keepXExclusive(p1(7), {p1(8)}); break;
    case 8: keepXExclusive(p1(8), {p1(7)}); break;
    case 10:
    case 11:
        // The message does not stop the computation, and a total of 0 counts as not yet entered.
        if (getFieldValue(p1(11)) != 0.0 && getFieldValue(p1(11)) < getFieldValue(p1(10)))
            informationMessage("Antalet ägda aktier överstiger totala antalet aktier", kit::mb::Ok,
                               kit::mb::IconInformation);
        computePage1();
        break;
    case 15: case 16: case 21: case 24: case 32: case 905: case 907: computeAll(); break;
    case 20: {
        const double dividend = getFieldValue(p1(20));
        setFieldValue(p1(30), dividend);
        computePage1();
        if (isXSet(p2(7)) != 0) {
            if (dividend != 0.0) {
                setFieldValue(p2(50), dividend);
                setFieldValue(p2(60), dividend);
            }
            computePage2();
        }
        break;
    }
    case 92:
        computePage1();
        computePage2();
        computePage3();
        break;
    case 910:
        // Without this test a change of the field during a recompute would open the file dialog.
        if (isRecalculating() == 0)
            importTrulsigFile();
        break;
    default: break;
    }
    return result;
}

// ---- page 2 ----

int CK10_2::recalculate()
{
    const int result = CK10::recalculate();
    setFieldEnabled(p2(54), 0);
    computeAll();
    return result;
}

int CK10_2::fieldChanged(int fieldId)
{
    const int result = CK10::fieldChanged(fieldId);
    if (fieldId / 1000 != Page2)
        return result;
    switch (fieldId % 1000) {
    case 7: case 20: case 24: computePage2(); break;
    case 41:
    case 42:
        // The mark keeps computePage2 from putting page 1's count back over the typed one.
        setUserEntered(fieldId, 1);
        computePage2();
        break;
    case 50:
        if (isXSet(p2(7)) != 0) {
            setFieldValue(p2(60), getFieldValue(p2(50)));
            // Page 1 must get the new dividend before computePage2 runs, since that copies 020
            // back into 050 and would restore the old figure.
            setFieldValue(p1(20), getFieldValue(p2(50)));
            setFieldValue(p1(30), getFieldValue(p1(20)));
            computePage2();
            computePage1();
        } else {
            setUserEntered(p2(50), 1);
            setFieldValue(p2(60), getFieldValue(p2(50)));
            computePage2();
        }
        break;
    default: break;
    }
    return result;
}

// ---- page 3 ----

int CK10_3::recalculate()
{
    const int result = CK10::recalculate();
    computeAll();
    return result;
}

int CK10_3::fieldChanged(int fieldId)
{
    const int result = CK10::fieldChanged(fieldId);
    if (fieldId / 1000 != Page3)
        return result;
    switch (fieldId % 1000) {
    case 1:
        setUserEntered(fieldId, 1);
        computePage3();
        break;
    case 10: case 11: case 21: case 22: case 23: case 31: computePage3(); break;
    case 3:
        // The order follows who draws on 016 first: page 1 when the X is set, page 3 when it is
        // not, because page 1's 032 then subtracts page 3's 031.
        if (isXSet(p3(3)) != 0) {
            computePage1();
            computePage2();
            computePage3();
        } else {
            computePage3();
            computePage1();
            computePage2();
        }
        break;
    default: break;
    }
    return result;
}

int CK10_3::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (fieldId == p3(900) || fieldId == p3(901)) {
        showLinkMenu(fieldId, point, page3LinkItems(fieldId));
        return 1;
    }
    return CK10::fieldPopupMenu(fieldId, point);
}

int CK10_3::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId == p3(900) || fieldId == p3(901))
        return goToLinkedForm(formlink::DirectClick, fieldId);
    return CK10::fieldAction(fieldId, point);
}

int CK10_3::hasFieldAction(int fieldId)
{
    if (fieldId == p3(900) || fieldId == p3(901))
        return 1;
    return CK10::hasFieldAction(fieldId);
}

// ---- page 4 ----

int CK10_4::recalculate()
{
    const int result = CK10::recalculate();
    computeAll();
    return result;
}

int CK10_4::fieldChanged(int fieldId)
{
    const int result = CK10::fieldChanged(fieldId);
    if (fieldId / 1000 != Page4)
        return result;
    switch (fieldId % 1000) {
    case 2: case 20: case 21: case 22: validatePersonalNumber(fieldId); break;
    case 10: case 11: updateSalaryRequirement(); break;
    case 30: keepXExclusive(p4(30), {p4(31)}); break;
    case 31: keepXExclusive(p4(31), {p4(30)}); break;
    default: break;
    }
    return result;
}
