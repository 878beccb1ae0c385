/*
 * Handles the dividend statements 18A and 18B and the summary 3700 that collects them. The common
 * statement class runs menus, links and transfer commands, and asks each statement which fields
 * form its taxpayer block and how to fill it. The summary walks the statements attached to it,
 * sums their dividends by rate, and then derives taxes and totals. That order is needed because
 * each step reads fields written by the one before. The number of attached statements decides
 * whether amounts are shown separately or, from three on, as one total.
 */
#include "returnforms/supplementary/Dividends.h"

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

constexpr const char* kFetchBasicData = "Hämta basuppgifter";
constexpr const char* kRateWarning = "Tillåtna procentsatser är: 0,5,10,15,20,25,30.";

bool inList(int fieldId, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (id == fieldId)
            return true;
    return false;
}

// Opens the first instance of the form at the field; without one the main window chooses the
// instance (instance 0 in the request).
void goToFirstInstance(CVtForm& page, int formNo, int fieldId)
{
    if (const int first = page.firstInstance(formNo); first != 0) {
        page.gotoField(fieldId, first);
        return;
    }
    // The request is posted only outside a recalculation, so computing a page never moves the user
    // to another form.
    if (MainWindowIface* w = page.getMainWindow(); w && !page.isRecalculating())
        w->postMessage(mainmsg::GotoField, 0, fieldId);
}

} // namespace

// ---- statements ----

int CDividendStatement::hasFieldAction(int fieldId)
{
    if (fieldId == linkField() || isTaxpayerField(fieldId))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

int CDividendStatement::fieldPopupMenu(int fieldId, kit::Point point)
{
    // The taxpayer block offers a fetch of basic data and the link field a jump; the chosen
    // command comes back through runTransferCommand or goToLinkedForm.
    if (isTaxpayerField(fieldId)) {
        showLinkMenu(fieldId, point, {kit::MenuItem(formcmd::Transfer2, kFetchBasicData)});
        return 1;
    }
    if (fieldId == linkField()) {
        showLinkMenu(fieldId, point, {kit::MenuItem(formcmd::LinkFirst, "Gå till blankett 3700")});
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CDividendStatement::fieldAction(int fieldId, kit::Point point)
{
    if (fieldId != linkField())
        return CVtForm::fieldAction(fieldId, point);
    goToLinkedForm(formcmd::LinkLast, fieldId);
    return 1;
}

int CDividendStatement::goToLinkedForm(int, int fieldId)
{
    // The index is ignored because a statement has a single target, so the menu's LinkFirst and
    // the click's LinkLast both lead to 3700.
    fieldId = linkCommandField(fieldId);
    if (fieldId == linkField())
        goToFirstInstance(*this, form::F3700, div3700::f(1));
    return fieldId;
}

int CDividendStatement::runTransferCommand(int)
{
    const int fieldId = linkCommandField(0);
    if (isTaxpayerField(fieldId))
        fillTaxpayerBlock(fieldId);
    return fieldId;
}

bool C18A::isTaxpayerField(int fieldId) const
{
    using div18a::f;
    return inList(fieldId, {f(2), f(3), f(4), f(5), f(12)});
}

void C18A::fillTaxpayerBlock(int fieldId)
{
    using div18a::f;
    // The form has two separate blocks, 2 to 4 and 5 with 12. Only the one holding the chosen
    // field is filled, and then as a whole.
    if (inList(fieldId, {f(2), f(3), f(4)})) {
        setFieldText(f(2), getNamn());
        setFieldText(f(3), getPersonOrgNummer());
        setFieldText(f(4), getGatuadress() + ", " + getPostadress());
    } else if (inList(fieldId, {f(5), f(12)})) {
        setFieldText(f(5), getNamn());
        setFieldText(f(12), getPersonOrgNummer());
    }
}

bool C18B::isTaxpayerField(int fieldId) const
{
    // Field 5 takes the personal number only in the Swedish version; the same test guards the
    // filling and the validation.
    if (!english() && fieldId == f(5))
        return true;
    return inList(fieldId, {f(1), f(2), f(4), f(15)});
}

void C18B::fillTaxpayerBlock(int fieldId)
{
    // Field 15 stands alone and gets just the name; the other fields are filled together as the
    // address block.
    if (fieldId == f(15)) {
        setFieldText(f(15), getNamn());
        return;
    }
    setFieldText(f(1), getNamn());
    setFieldText(f(2), getGatuadress());
    setFieldText(f(4), getPostadress());
    if (!english())
        setFieldText(f(5), getPersonOrgNummer());
}

int C18A_1::recalculate()
{
    const int result = CVtForm::recalculate();
    computeDividend();
    return result;
}

void C18A_1::computeDividend()
{
    using namespace div18a;
    // An amount marked as the user's own is never replaced by the product.
    if (isUserEntered(Dividend))
        return;
    setFieldValue(Dividend, getFieldValue(Factor1) * getFieldValue(Factor2));
    // The mark is cleared after the write, so the product keeps counting as computed and follows
    // the next change of a factor.
    setUserEntered(Dividend, 0);
}

int C18A_1::fieldChanged(int fieldId)
{
    using div18a::f;
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == f(3) || fieldId == f(12))
        validatePersonalNumber(fieldId);
    else if (fieldId == f(6))
        validateYear(fieldId);
    else if (fieldId == div18a::Dividend)
        setUserEntered(fieldId, 1);
    else if (fieldId == f(10))
        validateDate(fieldId);
    // This must come after the mark is set above: a dividend just typed then makes computeDividend
    // return at once, whereas the opposite order would overwrite it.
    computeDividend();
    return result;
}

int C18B_1::fieldChanged(int fieldId)
{
    using namespace div18b;
    const int result = CVtForm::fieldChanged(fieldId);
    if (!english() && fieldId == f(5)) {
        validatePersonalNumber(fieldId);
    } else if (fieldId == f(10)) {
        validateYear(fieldId);
    } else if (inList(fieldId, {f(Factor1), f(Factor2), f(Dividend)})) {
        // There is no user mark here: a typed dividend is replaced at once, so factors 100 and 2.5
        // give 250 whatever was entered.
        setFieldValue(f(Dividend), getFieldValue(f(Factor1)) * getFieldValue(f(Factor2)));
    } else if (fieldId == f(Rate)) {
        validatePercent(fieldId);
        // The test uses the whole-number part: 12 warns because it leaves 2 when divided by 5, and
        // 35 because it is above 30. The rate itself stays in the field.
        const double p = std::trunc(getFieldValue(fieldId));
        if (p > 30 || std::fmod(p, 5) != 0)
            warningMessage(kRateWarning, kit::mb::Ok, kit::mb::IconExclamation);
    } else if (fieldId == f(20)) {
        validateDate(fieldId);
    }
    return result;
}

// ---- summary ----

namespace {
bool isStatementLink(int fieldId)
{
    // 901 leads to 18A and 902 to 908 lead to 18B; the menus and the jump rely on this split.
    return fieldId >= div3700::f(901) && fieldId <= div3700::f(908);
}
} // namespace

int C3700::hasFieldAction(int fieldId)
{
    return isStatementLink(fieldId) ? 1 : CVtForm::hasFieldAction(fieldId);
}

int C3700::fieldPopupMenu(int fieldId, kit::Point point)
{
    if (!isStatementLink(fieldId))
        return CVtForm::fieldPopupMenu(fieldId, point);
    if (fieldId == div3700::f(901))
        showLinkMenu(fieldId, point, {kit::MenuItem(formcmd::LinkFirst, "Gå till blankett 18A")});
    else
        showLinkMenu(fieldId, point,
                     {kit::MenuItem(formcmd::LinkFirst, "Gå till blankett 18B"),
                      kit::MenuItem(formcmd::LinkLast, "Gå till blankett 18B (Engelska)")});
    return 1;
}

int C3700::fieldAction(int fieldId, kit::Point point)
{
    if (!isStatementLink(fieldId))
        return CVtForm::fieldAction(fieldId, point);
    // A click opens the same menu as the popup request, so the jump is made only after a choice,
    // in goToLinkedForm.
    return fieldPopupMenu(fieldId, point);
}

int C3700::goToLinkedForm(int index, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    if (!isStatementLink(fieldId))
        return fieldId;
    // Swedish 18B is the default. 901 goes to 18A whatever the index is; for the others, index 99
    // or the distance from LinkFirst to LinkLast chooses the English form.
    int formNo = form::F18B, target = div18b::f(1);
    if (fieldId == div3700::f(901))
        formNo = form::F18A, target = div18a::f(1);
    else if (index == 99 || index == formcmd::LinkLast - formcmd::LinkFirst)
        formNo = form::F18BE, target = div18b::f(1, true);
    goToFirstInstance(*this, formNo, target);
    return fieldId;
}

int C3700_1::countStatements() const
{
    return countAttachments(form::F3700, form::F18A) + countAttachments(form::F3700, form::F18B) +
           countAttachments(form::F3700, form::F18BE);
}

void C3700_1::computeTaxes()
{
    using div3700::f;
    // A line whose tax is 0 has no tax field and is skipped. At 15 percent a dividend of 1,000
    // gives a tax of 150.
    for (const div3700::RateLine& r : div3700::kRates)
        if (r.tax != 0)
            setFieldValue(r.tax, getFieldValue(r.dividend) * r.percent / 100.0);
    setFieldValue(f(54), getFieldValue(f(52)) * 0.30);
}

void C3700_1::computeTotals()
{
    using div3700::f;
    double dividends = getFieldValue(f(20));
    double taxes = 0;
    // Lines without a tax field still count among the dividends, which start from the 18A sum in
    // field 20.
    for (const div3700::RateLine& r : div3700::kRates) {
        dividends += getFieldValue(r.dividend);
        if (r.tax != 0)
            taxes += getFieldValue(r.tax);
    }
    setFieldValue(f(46), dividends);
    setFieldValue(f(48), taxes);
    // 56 and 58 read back 46 and 48, so those must be written first.
    setFieldValue(f(56), getFieldValue(f(46)) + getFieldValue(f(50)) + getFieldValue(f(52)));
    setFieldValue(f(58), getFieldValue(f(48)) + getFieldValue(f(54)));
}

int C3700_1::recalculate()
{
    using div3700::f;
    const int result = CVtForm::recalculate();
    if (getMainFormNo() == form::INK2) {
        // Missing values, including an address of a single blank, leave the summary's own text in
        // place.
        auto write = [&](int fieldId, const RWCString& value) {
            if (!value.isNull() && value != " ")
                setFieldText(fieldId, value);
        };
        write(f(4), getPersonOrgNummer());
        write(f(5), getNamn());
        write(f(6), getGatuadress());
        write(f(7), getPostadress());
    }
    statementCount_ = countStatements();
    // Without attached statements the amounts typed in the summary are kept; only field 17 and the
    // totals below are derived again.
    if (statementCount_ > 0) {
        const int own = getAttachmentNumber(form::F3700);
        double total = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0, sum18a = 0;
        double rateSums[std::size(div3700::kRates)] = {};
        auto walk = [&](int formNo, int factorId, int dividendId, int rateId) {
            for (int n = firstInstance(formNo); n != 0; n = nextInstance(formNo, n)) {
                // A return can hold several summaries, so only statements whose parent attachment
                // number equals this one's own are counted.
                if (getParentAttachmentNumber(formNo, n) != own)
                    continue;
                const double factor = getFieldValue(factorId, n), dividend = getFieldValue(dividendId, n);
                if (statementCount_ >= 3)
                    total += dividend;
                else if (statementCount_ == 1)
                    a1 += factor, b1 += dividend;
                else
                    a2 += factor, b2 += dividend;
                // A rateId of 0 marks 18A, which has no rate: its dividends go to field 20 instead
                // of a rate line.
                if (rateId == 0) {
                    sum18a += dividend;
                    continue;
                }
                const double rate = getFieldValue(rateId, n);
                // The match is exact. A rate found in no line adds to none of them, though its
                // dividend has already been counted above.
                for (std::size_t k = 0; k < std::size(div3700::kRates); ++k)
                    if (rate == div3700::kRates[k].percent)
                        rateSums[k] += dividend;
            }
        };
        for (bool english : {false, true})
            walk(english ? form::F18BE : form::F18B, div18b::f(div18b::Factor2, english),
                 div18b::f(div18b::Dividend, english), div18b::f(div18b::Rate, english));
        const double s = a2;
        a2 = 0;
        walk(form::F18A, div18a::Factor2, div18a::Dividend, 0);
        for (std::size_t k = 0; k < std::size(div3700::kRates); ++k)
            setFieldValue(div3700::kRates[k].dividend, rateSums[k]);
        // The taxes are computed from the dividend fields just written, so this cannot move above
        // the loop.
        computeTaxes();
        if (statementCount_ >= 3) {
            setFieldValue(div3700::f(15), 0);
            setFieldValue(div3700::f(17), total);
        } else {
            setFieldValue(div3700::f(10), a1);
            setFieldValue(div3700::f(11), b1);
            if (a2 == s)
                setFieldValue(div3700::f(14), a2);
            setFieldValue(div3700::f(15), b2);
        }
        setFieldValue(div3700::f(20), sum18a);
    }
    // From three statements on, 17 already holds the total from the walk, and this sum would
    // overwrite it.
    if (statementCount_ < 3)
        setFieldValue(div3700::f(17), sumFields({div3700::f(11), div3700::f(15)}));
    computeTotals();
    return result;
}

int C3700_1::fieldChanged(int fieldId)
{
    using div3700::f;
    const int result = CVtForm::fieldChanged(fieldId);
    const int no = fieldId - f(0);
    if (no == 3 || no == 8) {
        validateDate(fieldId);
    } else if (no == 4) {
        validatePersonalNumber(fieldId);
    } else if (no == 11 || no == 15 || no == 17) {
        // The count is taken afresh, since statementCount_ dates from the last recalculation and a
        // statement may have been added or removed since then.
        if (countStatements() < 3)
            setFieldValue(f(17), sumFields({f(11), f(15)}));
    } else if (inList(no, {20, 21, 22, 26, 30, 34, 38, 42, 46, 50, 52, 56})) {
        // A changed dividend renews all taxes before the totals. The list also holds the sums 46
        // and 56, so a figure typed there is replaced.
        computeTaxes();
        computeTotals();
    } else if (inList(no, {24, 28, 32, 36, 40, 44, 48, 54, 58})) {
        // computeTaxes is left out here so that a tax typed by hand stands, for instance 149 where
        // the rate gives 150. Only the sums 48 and 58 follow; the next change of a dividend
        // computes the tax again.
        setFieldValue(f(48), sumFields({f(24), f(28), f(32), f(36), f(40), f(44)}));
        setFieldValue(f(58), getFieldValue(f(48)) + getFieldValue(f(54)));
    }
    return result;
}
