/*
 * Rebuilds an explanation page from figures that another form already holds, computing just the
 * intermediate steps it displays. A recalculation empties the page, refreshes the source figures
 * through a temporary result page, and then writes downwards from a cursor that moves ten field
 * numbers per line. The helpers drop whatever falls beyond the last field, so a long page is cut
 * short instead of writing into other fields. Contents are stored in instance 1, while lines are
 * made visible in the page's own instance.
 */
#include "tax/pages/ACK.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "tax/pages/SB.h"

namespace {

constexpr int kInstance = 1;
// The label "20% av" in recalculate is fixed text and has to be changed together with this rate.
constexpr double kRate = 0.2;
// The divisor of the yearly amounts is at most ten years.
constexpr double kMaxYears = 10;

RWCString amountText(double amount)
{
    return doubleToString(amount, 0);
}

} // namespace

CAccumulatedIncomePage::CAccumulatedIncomePage(CForm2Dlist* formList, int pageId, int instance, bool nextYear)
    : CVtForm(formList, pageId, instance), nextYear_(nextYear)
{
}

// With years in both directions the difference counts: 6 back and 2 forward give 4, the second
// step, 14300. Without forward years, 4 back gives 14200.
double CAccumulatedIncomePage::thresholdIncrease(int yearsBack, int yearsForward)
{
    if (yearsBack == 0)
        return 0;
    // Pairs of years share a step: 1-2, 3-4, 5-6, 7-8, 9-10.
    static constexpr double kBackOnly[] = {0, 7400, 14200, 21700, 33000};
    static constexpr double kBothWays[] = {0, 6800, 14300, 24800, 46600};
    const int n = yearsForward == 0 ? yearsBack : yearsBack - yearsForward;
    // Keeps the table index within 0 to 4. It also gives 0 when there are at least as many years
    // forward as back.
    if (n < 1 || n > 10)
        return 0;
    return (yearsForward == 0 ? kBackOnly : kBothWays)[(n - 1) / 2];
}

void CAccumulatedIncomePage::clearPage()
{
    for (int no : {Name, Number, 330, LastText}) {
        setFieldHidden(own(no), 1);
        setFieldText(own(no), "", kInstance);
    }
    setFieldHidden(own(Income), 1);
    setFieldValue(own(Income), 0, kInstance);
    // A label sits at each tenth number and its amount one after it.
    for (int no = FirstLine; no <= LastLine; no += 10) {
        setFieldHidden(own(no), 1);
        setFieldText(own(no), "", kInstance);
        setFieldHidden(own(no + 1), 1);
        setFieldValue(own(no + 1), 0, kInstance);
        // Undoes the mark that recalculate may have put on a zero threshold increase, since the
        // same field can hold another amount next time.
        setExplicitZero(own(no + 1), 0);
    }
}

int CAccumulatedIncomePage::addLine(int fieldId, const RWCString& text, double amount, int offset)
{
    // The cursor moves on even when nothing is written, so later lines are dropped too instead of
    // landing on the last one.
    if (fieldId > own(LastLine))
        return fieldId + 10;
    setFieldText(fieldId, text, kInstance);
    setFieldValue(fieldId + offset, amount, kInstance);
    setFieldHiddenOfInstance(fieldId, getInstance(), 0);
    setFieldHiddenOfInstance(fieldId + offset, getInstance(), 0);
    return fieldId + 10;
}

void CAccumulatedIncomePage::styledLabel(int fieldId, const RWCString& text)
{
    // The limit is LastText, not LastLine as in addLine, so a label may also use the two text
    // lines.
    if (fieldId > own(LastText))
        return;
    setStyledText(fieldId, "Arial", 100, color_, style_, 700, 0, 0, 0, "leftUp", 0, text, getInstance());
    setFieldHiddenOfInstance(fieldId, getInstance(), 0);
}

void CAccumulatedIncomePage::showText(int fieldId, const RWCString& text)
{
    if (fieldId > own(LastText))
        return;
    setFieldText(fieldId, text, kInstance);
    setFieldHiddenOfInstance(fieldId, getInstance(), 0);
}

int CAccumulatedIncomePage::recalculate()
{
    const int result = CVtForm::recalculate();
    clearPage();
    setFieldText(own(Name), getNamn(), kInstance);
    setFieldText(own(Number), getPersonOrgNummer(), kInstance);
    setFieldHidden(own(Name), 0);
    setFieldHidden(own(Number), 0);

    const int dataForm = nextYear_ ? 910 : 900;
    // Without the data form there is nothing to explain, and the page shows just name and number.
    if (!formExists(dataForm, kInstance))
        return result;
    // The relief itself comes from the engine: bring the calculation up to date first.
    if (formExists(nextYear_ ? 932 : 930, kInstance)) {
        if (nextYear_) {
            CSBNY_1 page(formList_, 932000, kInstance);
            page.recalculateQuiet();
        } else {
            CSB_1 page(formList_, 930000, kInstance);
            page.recalculateQuiet();
        }
    }
    CSettings* settings = getSettings();
    color_ = settings ? static_cast<int>(settings->getInt("typsnitt\\color\\grundfontBlanketter")) : 0;
    style_ = settings ? static_cast<int>(settings->getInt("typsnitt\\fontstyle\\grundfontBlanketter")) : 0;

    const int base = dataForm * 1000000;
    // Field numbers are offsets within the data form: for this year, 46 reads field 900000046. The
    // reads must follow the refresh above, or the page would show old figures.
    auto d = [&](int no) { return getFieldValue(base + no, kInstance); };
    const double back = d(46), forward = d(47), income = d(48);
    const double earned = d(5002), stateTax = d(5008), relief = d(5085), threshold = d(10007);
    const int currentYear = nextYear_ ? 2008 : 2007;

    setFieldValue(own(Income), income, kInstance);
    setFieldHidden(own(Income), 0);
    int cursor = own(FirstLine);
    // The text is first written empty and then set as a styled label on the same field, so the
    // position is saved before addLine moves the cursor. The returned id lets a caller reach the
    // amount at id + 1.
    auto line = [&](const RWCString& label, double amount) {
        const int at = cursor;
        cursor = addLine(cursor, "", amount);
        styledLabel(at, label);
        return at;
    };
    auto skip = [&] { cursor += 10; };

    const bool anyYears = back != 0 || forward != 0;
    // Zero years would divide by zero, which is why the divisions by this value are guarded by
    // anyYears.
    const double years = minValue(kMaxYears, back + forward);
    const double yearly = anyYears ? income / years : 0;
    if (back != 0)
        line("Antal fördelningsår bakåt:", back);
    if (forward != 0)
        line("Antal framtida fördelningsår:", forward);
    skip();
    if (income != 0 && anyYears)
        line("Årsbelopp:", yearly);
    skip();

    bool previousIncome = false;
    for (int no = 37; no <= 45; ++no)
        previousIncome = previousIncome || d(no) != 0;
    // Without any earlier income the whole calculation is left out; the closing sentence about the
    // relief can still appear.
    if (previousIncome) {
        styledLabel(cursor, "Beskattningsbar förvärvsinkomst:");
        skip();
        double sum = 0;
        if (earned != 0) {
            // The current year counts without the amount to be spread, which enters the basis
            // later as a yearly share.
            cursor = addLine(cursor, "Tax " + intToString(currentYear) + " (fördelningsbelopp ej medräknat)",
                             earned - income);
            sum = earned - income;
        }
        skip();
        // Runs from the latest year backwards: for 2007, field 45 is 2006 and field 37 is 1998.
        // Years without income take no line.
        for (int no = 45; no >= 37; --no) {
            if (d(no) == 0)
                continue;
            cursor = addLine(cursor, "Tax " + intToString(currentYear - (46 - no)), d(no));
            sum += d(no);
        }
        line("Summa:", sum);
        skip();

        const double average = anyYears ? sum / years : 0;
        if (anyYears)
            line("Genomsnittsinkomst:", average);
        double increase = 0;
        if (back != 0) {
            increase = thresholdIncrease(static_cast<int>(back), static_cast<int>(forward));
            line("Skiktgränsökning:", increase);
        } else if (forward != 0) {
            const int at = line("Skiktgränsökning:", 0);
            // Marks the 0 as intended, on the amount field next to the label.
            setExplicitZero(at + 1, 1);
        }

        if (income != 0 && anyYears) {
            line("Årsbelopp:", yearly);
            const double basis = average + increase + yearly;
            line("Beräkningsunderlag:", basis);
            skip();
            // A basis of 400000 against a threshold of 316700 gives 16660. A basis below the
            // threshold gives 0, not a negative tax.
            const double perYear = positivePart((basis - threshold) * kRate);
            styledLabel(cursor, "Skatt per fördelningsår:");
            skip();
            cursor = addLine(cursor, "20% av (" + amountText(roundHalfUp(basis)) + " - " + amountText(threshold) + ")",
                             perYear);
            skip();
            styledLabel(cursor, "Total skatt på ackumulerad inkomst:");
            skip();
            // The text shows the yearly tax rounded, but the amount multiplies the unrounded
            // value: 16660.4 over 3 years gives 49981.2, not 49980.
            cursor = addLine(cursor,
                             amountText(positivePart(roundHalfUp((basis - threshold) * kRate))) + " x "
                                 + amountText(back + forward),
                             perYear * (back + forward));
            skip();
            // Adding the relief back to the state tax gives the tax without the special
            // calculation: 50000 and 12000 make 62000.
            if (relief + stateTax != 0) {
                showText(cursor, "Om särskild skatteberäkning inte gjorts skulle din statliga skatt ha blivit ");
                skip();
                showText(cursor, amountText(relief + stateTax) + " kr");
                skip();
            }
        }
    }
    if (relief != 0)
        showText(cursor, "Ackumulerad inkomst har sänkt din statliga inkomstskatt med " + amountText(relief) + " kr");
    return result;
}

int CAccumulatedIncomePage::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    if (fieldId == own(Back))
        gotoField(nextYear_ ? 932000001 : 930000001, kInstance);
    return result;
}
