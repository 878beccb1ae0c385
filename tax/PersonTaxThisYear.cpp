/*
 * Turns one person's input record into taxes, reductions and a final amount. calculate runs the
 * steps in a fixed order, and they hand results on through the shared in_ and out_ records;
 * several of them also store derived values in the input. Some fields change meaning along the
 * way: statligSkattForvarv starts as the plain bracket tax, may be replaced by one of two reliefs
 * and may then be raised or credited for foreign income. The birth-year tests at the top choose
 * between rules in the later steps. Moving a step therefore changes amounts even where the code
 * still runs.
 */
#include "tax/PersonTaxThisYear.h"

#include "core/AmountMath.h"
#include "core/NumberUtil.h"
#include "core/PersonNr.h"

#include <cmath>

namespace {

// "19" followed by the first two characters of the personal number.
RWCString birthYear19(const RWCString& personnummer) { return RWCString("19") + personnummer(0, 2); }

// Compares the birth year, in the century the personal number implies (by the taxation year), with a
// limit year. The century is looked up only when it decides the answer.
template <class Test>
bool compareBirthYear(const RWCString& personnummer, const RWCString& limit, Test test)
{
    const RWCString yy = personnummer(0, 2);
    const bool as19 = test((RWCString("19") + yy).compareTo(limit));
    const bool as20 = test((RWCString("20") + yy).compareTo(limit));
    // With the limit 1938 and a test for earlier years, the digits 45 give the same answer for
    // 1945 and 2045, so no lookup is needed. The digits 05 give different answers for 1905 and
    // 2005, and the century has to decide.
    if (as19 == as20)
        return as19;
    return isCentury20(personnummer) ? as20 : as19;
}

} // namespace

// The records are used in place and not copied, so they must outlive the engine.
CSBCurrent::CSBCurrent(CSBCurrentInput* input, CSBCurrentOutput* output) : in_(input), out_(output) {}

void CSBCurrent::calculate(std::int32_t mode)
{
    // Stored first because calcBegransningsregeln and calcSummaSkatt read it.
    mode_ = mode;
    // Has to come before the tax steps, since it may replace the municipal rate and clear the fee
    // rates, and since later steps test the flag it sets.
    checkBegransatSkattskyldig();
    setFormogenhetFribelopp();
    calcSjoinkomst();
    calcExpertskatt();
    calcForvarvsinkomst();
    copyKapitalinkomst();
    calcFormogenhetAndelar();
    calcAllmanPensionsavgift();
    calcGrundavdrag();
    calcBeskattningsbarInkomst();
    // Both relief calculations below compare themselves with this tax, so it must be the plain
    // bracket tax when they run.
    out_->statligSkattForvarv = statligSkattFor(out_->beskattningsbarForvarvsinkomst);
    calcKommunalSkatt();
    calcKapitalskatt();
    calcFormogenhetsskatt();
    calcAckumuleradInkomst();
    calcBegransningsregeln();
    // Runs after both reliefs are computed, because it picks at most one of them. The steps that
    // follow work on the lowered taxes.
    applyBegransningOchAckumulering();
    calcFastighetsskatt();
    // The room for reductions is measured on taxes after relief but before the foreign-tax credit,
    // which follows further down.
    calcSkattereduktion();
    calcEgenavgifterOchLoneskatt();
    calcAvkastningsskatt();
    calcMervardesskatt();
    calcExpansionsfondsskatt();
    calcUtlandskSkatt();
    calcSummaSkatt();
    calcPreliminarSkatt();
    calcRanta();
    calcSlutbelopp();
    // Kept last because earlier steps call statligSkattFor with other incomes, which rewrites the
    // bracket parts in the record.
    calcSkiktbelopp();
}

// ---------------------------------------------------------------------------------------------
// Birth-year bands

bool CSBCurrent::isFoddFromGransYngre() const
{
    const RWCString& pnr = in_->personnummer;
    // A missing or short number counts as born from the limit year on. isFoddForeGransYngre
    // answers false for it, so the two agree.
    if (pnr.length() < 3)
        return true;
    // Strings of four digits sort in year order. The year is read as 19yy without a century
    // lookup, so this is not an exact negation of isFoddForeGransYngre.
    return birthYear19(pnr).compareTo(in_->fodelsearGransYngre) >= 0;
}

bool CSBCurrent::isFoddForeGransYngre() const
{
    const RWCString& pnr = in_->personnummer;
    // Settled before the digits are read, because 19yy would place the holder of a plus number a
    // century too late.
    if (isPlusPersonNumber(pnr))
        return true;
    if (pnr.length() < 3)
        return false;
    return compareBirthYear(pnr, in_->fodelsearGransYngre, [](int c) { return c < 0; });
}

bool CSBCurrent::isFoddSenastGransAldre() const
{
    const RWCString& pnr = in_->personnummer;
    if (isPlusPersonNumber(pnr))
        return true;
    if (pnr.length() < 3)
        return false;
    // The limit year itself is included here, unlike in isFoddForeGransYngre.
    return compareBirthYear(pnr, in_->fodelsearGransAldre, [](int c) { return c <= 0; });
}

bool CSBCurrent::isFoddAretForeGransYngre() const
{
    const RWCString& pnr = in_->personnummer;
    const RWCString year = pnr.length() < 3 ? RWCString() : birthYear19(pnr);
    // With the limit 1938 this holds for the digits 37, read as 1937.
    return stringToLong(year) == stringToLong(in_->fodelsearGransYngre) - 1;
}

bool CSBCurrent::isFodd1936Eller1937() const
{
    const RWCString& pnr = in_->personnummer;
    if (pnr.length() < 3)
        return false;
    const RWCString year = birthYear19(pnr);
    return year == "1936" || year == "1937";
}

bool CSBCurrent::isFoddMellanGranserna() const
{
    const RWCString& pnr = in_->personnummer;
    const int year = pnr.length() > 2 ? stringToLong(birthYear19(pnr)) : 0;
    // Both limit years lie outside the band. A number too short to hold a year gives 0, which
    // falls below it.
    return year > stringToLong(in_->fodelsearGransAldre)
        && year < stringToLong(in_->fodelsearGransYngre);
}

// ---------------------------------------------------------------------------------------------
// Income, basic deduction and income taxes

void CSBCurrent::checkBegransatSkattskyldig()
{
    // Both fields must hold the code; one of them alone is not enough.
    const bool utomlands = in_->kommun == "GD" && in_->forsamling == "GD";
    in_->begransatSkattskyldig = (utomlands || isSamordningsnummer(in_->personnummer)) ? 1 : 0;
    if (in_->begransatSkattskyldig) {
        // These overwrite the entered rates in the input record, so calcKommunalSkatt needs no
        // rates of its own for this group.
        in_->kommunalSkattesats = 25.0;
        in_->kyrkoavgiftSats = 0;
        in_->begravningsavgiftSats = 0;
    }
}

void CSBCurrent::setFormogenhetFribelopp()
{
    in_->formogenhetFribelopp = 1500000;
    // The allowance for joint taxation replaces the default when the person is neither single nor
    // an estate.
    if (in_->ensamstaende == 0 && in_->dodsbo == 0 && in_->dodsboTidigare == 0)
        in_->formogenhetFribelopp = in_->formogenhetFribeloppSambeskattad;
}

void CSBCurrent::calcSjoinkomst()
{
    // The deduction and the reduction are kept in the input record, so they are cleared here to
    // keep older values out of later sums.
    if (in_->sjoinkomst == 0) {
        in_->sjoinkomstAvdrag = 0;
        in_->sjoinkomstSkattereduktion = 0;
        return;
    }
    const bool narfart = in_->sjoinkomstNarfart == 1;
    const double avdrag = narfart ? 35000 : 36000;
    const double reduktion = narfart ? 9000 : 14000;
    if (in_->sjoinkomstHelAr != 0) {
        in_->sjoinkomstAvdrag = avdrag;
        in_->sjoinkomstSkattereduktion = reduktion;
    } else {
        // 100 days at 36000 make 9863.01, which is cut to 9800. The reduction is cut to whole
        // kronor instead: 100 days at 14000 give 3835.
        in_->sjoinkomstAvdrag = floorToMultiple(100, in_->sjoinkomstDagar * avdrag / 365);
        in_->sjoinkomstSkattereduktion = floorToMultiple(1, in_->sjoinkomstDagar * reduktion / 365);
    }
}

void CSBCurrent::calcExpertskatt()
{
    out_->expertskattFriDel = in_->expertskatt ? in_->inkomstAvTjanst * 0.25 : 0;
    // Stored whether or not the relief applies, so readers must test expertskatt before they use
    // it.
    in_->skattepliktigTjanst = in_->inkomstAvTjanst * 0.75;
}

void CSBCurrent::calcForvarvsinkomst()
{
    // A deficit in a business counts as 0 here, so it does not lower the income from employment or
    // from the other business.
    const double aktiv = positivePart(in_->aktivNaringsverksamhet);
    const double passiv = positivePart(in_->passivNaringsverksamhet);
    const double tjanst = in_->expertskatt ? in_->skattepliktigTjanst : in_->inkomstAvTjanst;

    out_->taxeradForvarvsinkomst =
        floorToMultiple(100, positivePart(tjanst + aktiv + passiv - in_->allmannaAvdrag));
    // Holds the business part alone, without employment income, and may be negative when the
    // general deductions are larger.
    out_->forvarvsinkomstOavrundad = passiv + aktiv - in_->allmannaAvdrag;
    out_->forvarvsinkomstStatlig = out_->taxeradForvarvsinkomst;
    // The cap on the basic deduction leaves passive business income and ejGrundavdragsgrundande
    // out. With expert relief the employment income enters at three quarters, to match the taxed
    // part.
    if (in_->expertskatt)
        out_->grundavdragTak = positivePart(floorToMultiple(
            100, (in_->inkomstAvTjanst - in_->ejGrundavdragsgrundande) * 0.75 + aktiv - in_->allmannaAvdrag));
    else
        out_->grundavdragTak = positivePart(floorToMultiple(
            100, aktiv + in_->inkomstAvTjanst - in_->allmannaAvdrag - in_->ejGrundavdragsgrundande));
}

void CSBCurrent::copyKapitalinkomst() { out_->kapitalNetto = in_->kapitalinkomst; }

void CSBCurrent::calcFormogenhetAndelar()
{
    const double egen = in_->formogenhetEgen;
    const double andel2 = in_->formogenhetAndel2;
    const double andel3 = in_->formogenhetAndel3;
    out_->formogenhet1 = positivePart(egen);
    out_->formogenhet2 = positivePart(andel2);
    out_->formogenhet3 = positivePart(andel3);
    if (egen < 0) {
        out_->formogenhet2 = positivePart(egen + andel2 + andel3);
    } else if (andel2 >= 0 && andel3 < 0) {
        out_->formogenhet1 = positivePart(andel3 + egen);
    } else if (andel2 < 0) {
        // Deficits in the other shares are taken from the person's own share one at a time,
        // stopping at 0: 500 with -200 and -100 becomes 300 and then 200.
        out_->formogenhet1 = positivePart(andel2 + egen);
        if (andel3 < 0)
            out_->formogenhet1 = positivePart(out_->formogenhet1 + andel3);
    }
}

void CSBCurrent::calcAllmanPensionsavgift()
{
    const double tak = 8.07 * in_->inkomstbasbelopp;
    const double sats = in_->allmanPensionsavgiftSats;
    const double avrundning = in_->pensionsavgiftAvrundning;
    const double ovrig = in_->pensionsgrundandeOvrig;
    // ovrig is included here so that it uses up part of the ceiling, and is taken out again before
    // the rate is applied. It therefore bears no contribution in this step.
    const double lon = positivePart(ovrig + in_->pensionsgrundandeLon - in_->pensionsgrundandeLonAvdrag);
    const double naring = positivePart(in_->pensionsgrundandeNaring - in_->pensionsgrundandeNaringAvdrag);

    in_->pensionsunderlagLon = minValue(lon, tak);
    in_->pensionsunderlagNaring = minValue(naring, tak);

    const double s = floorToMultiple(100, lon);
    const double b = floorToMultiple(100, naring);
    double sc = s;
    double bc = 0;
    // Pay fills the ceiling first and business income gets what is left. With a ceiling of 300000,
    // pay of 250000 and business income of 100000, 50000 of the business income counts. Pay above
    // the ceiling leaves nothing for it.
    if (s > tak) {
        sc = tak;
        bc = 0;
        in_->pensionsunderlagNaring = 0;
    } else {
        bc = minValue(b, s == 0 ? tak : tak - s);
    }

    // These two amounts are stored before the exemptions below, so they can be above 0 for a
    // person whose contribution is cleared. The added avrundning moves the point where the cut to
    // hundreds falls: with 50, an amount of 1260 becomes 1300.
    out_->pensionsavgiftLon = floorToMultiple(100, positivePart(sc - ovrig) * sats + avrundning);
    out_->pensionsavgiftNaring = floorToMultiple(100, bc * sats + avrundning);

    // General deductions are added back, so the test against the lowest basic deduction looks at
    // the income before them.
    if (in_->allmannaAvdrag + out_->forvarvsinkomstStatlig < in_->prisbasbelopp * in_->grundavdragLagstaAndel
        || isFoddSenastGransAldre() || in_->begransatSkattskyldig || in_->dodsbo || in_->dodsboTidigare) {
        sc = 0;
        bc = 0;
    }

    if (in_->dodsbo || in_->dodsboTidigare)
        out_->allmanPensionsavgift = 0;
    else
        out_->allmanPensionsavgift = floorToMultiple(100, positivePart(sc - ovrig) * sats + avrundning)
            + floorToMultiple(100, sats * bc + avrundning);
    // calcBeskattningsbarInkomst subtracts this field, so it must be set before that step runs.
    out_->pensionsavgiftAvdrag = 0;
}

double CSBCurrent::grundavdragFor(double x, double cap, std::int32_t months)
{
    // The supplement needs its own flag set and the blocking flag clear.
    const double extra = (in_->grundavdragTillaggFlagga != 0 && in_->grundavdragTillaggSparr == 0) ? 5000 : 0;
    const double lagsta = (in_->grundavdragLagstaAndel - 0.13) * in_->prisbasbelopp;
    double base;
    // A part year takes its share of lagsta and ignores the income: three months give a quarter.
    if (months != 12) {
        base = lagsta * months / 12;
    } else if (x <= 16700) {
        base = x;
    } else if (x <= 39300) {
        base = 16800;
    } else if (x <= 107800) {
        // An income of 39800 gives 16900 and 39900 gives 17000. At 107800 the 137th step gives
        // 30500, just below the flat 30600, so changing a limit means checking that the bands
        // still meet.
        base = 16900 + 100 * (ceilToMultiple(0, (x - 39300) / 500) - 1); // steps of 500 open below
    } else if (x < 124200) {
        base = 30600;
    } else if (x < 312200) {
        // An income of 125100 gives 30500 and 125200 gives 30400. The lowest step, just under
        // 312200, gives 11800.
        base = 30500 - 100 * floorToMultiple(0, (x - 124200) / 1000); // steps of 1000 closed below
    } else {
        base = 11700;
    }
    if (in_->lagstaGrundavdrag)
        base = lagsta;
    // The supplement goes in before the rounding and the cap, also for a part year and for the
    // lowest deduction, so the result stays within cap. A negative cap gives 0.
    return positivePart(minValue(cap, ceilToMultiple(100, base + extra)));
}

double CSBCurrent::computeStatligSkatt(double x)
{
    // statligSkattesatsOvre is the whole rate above the upper limit, not an addition to the lower
    // one. With limits of 300000 and 450000 and rates of 0.20 and 0.25, an income of 500000 gives
    // 12500 here and 30000 below, 42500 in all.
    out_->statligSkattOvre = positivePart((x - in_->ovreSkiktgrans) * in_->statligSkattesatsOvre);
    out_->statligSkattNedre =
        positivePart((minValue(x, in_->ovreSkiktgrans) - in_->nedreSkiktgrans) * in_->statligSkattesatsNedre);
    return out_->statligSkattOvre + out_->statligSkattNedre;
}

double CSBCurrent::statligSkattFor(double x)
{
    const double statlig = out_->forvarvsinkomstStatlig;
    // This group is taxed from the first krona, with no lower limit. The lower rate applies to the
    // whole income, so the part above the upper limit adds just the difference between the rates.
    if (in_->dodsboTidigare && statlig > 0)
        return positivePart(floorToMultiple(100, statlig) * in_->statligSkattesatsNedre
                            + (in_->statligSkattesatsOvre - in_->statligSkattesatsNedre)
                                * positivePart(statlig - in_->ovreSkiktgrans));
    // This way and the one below also write the two bracket parts to the record. A call with a
    // trial income therefore leaves the parts of that income behind until calcSkiktbelopp runs.
    if (in_->begransatSkattskyldig == 0 && x > 0)
        return computeStatligSkatt(x);
    out_->statligSkattOvre = 0;
    out_->statligSkattNedre = 0;
    return 0;
}

void CSBCurrent::calcGrundavdrag()
{
    if (in_->dodsbo || in_->dodsboTidigare || in_->antalManader == 0 || in_->begransatSkattskyldig) {
        out_->grundavdrag = 0;
        return;
    }
    // The number of months is cut, so 11.5 becomes 11 and is handled as a part year.
    const auto months = static_cast<std::int32_t>(in_->antalManader); // toward zero
    if (!(isFoddFromGransYngre() && in_->grundavdragUtanJamforelse)) {
        out_->grundavdragJamforelse = positivePart(out_->forvarvsinkomstStatlig) * in_->grundavdragParameter3;
        out_->harGrundavdrag = grundavdragFor(out_->taxeradForvarvsinkomst, out_->grundavdragTak, months) > 0;
    }
    // The call is virtual, so the same step uses the table of whichever year's engine is running.
    out_->grundavdrag = grundavdragFor(out_->taxeradForvarvsinkomst, out_->grundavdragTak, months);
}

void CSBCurrent::calcBeskattningsbarInkomst()
{
    // Deductions larger than the income are lost; the taxable income stops at 0.
    out_->beskattningsbarForvarvsinkomst = positivePart(out_->taxeradForvarvsinkomst - out_->grundavdrag
                                                        - out_->ovrigtAvdrag - out_->pensionsavgiftAvdrag
                                                        - in_->sjoinkomstAvdrag);
}

void CSBCurrent::calcKommunalSkatt()
{
    const double b = out_->beskattningsbarForvarvsinkomst;
    if (in_->begransatSkattskyldig) {
        // Taxed on the earned income itself; a deficit is never taxed.
        const double tjanst = in_->expertskatt ? in_->skattepliktigTjanst : in_->inkomstAvTjanst;
        // Unlike in calcForvarvsinkomst, the business results are added with their signs, so a
        // business deficit lowers this base.
        const double a = tjanst + in_->aktivNaringsverksamhet + in_->passivNaringsverksamhet - in_->allmannaAvdrag;
        in_->kommunalInkomstskatt = positivePart(floorToMultiple(100, a) * in_->kommunalSkattesats / 100);
        out_->kommunalSkatt = in_->kommunalInkomstskatt;
        in_->kyrkoavgift = 0;
        in_->begravningsavgift = 0;
        return;
    }

    in_->kommunalInkomstskatt = floorToMultiple(1, b * in_->kommunalSkattesats / 100);

    // Works on a copy, so the upper-casing does not change the name in the record.
    RWCString kommun = in_->kommun;
    kommun.toUpper(); // a to z only
    // These two municipalities cut each fee to whole kronor separately, the others cut the sum and
    // give the church fee the rest. With a base of 1000, rates of 1.36 and 0.06 make 13.6 and 0.6:
    // separately 13 and 0, together 14 and 0.
    if (kommun == "STOCKHOLM" || kommun == "TRANÅS") {
        in_->kyrkoavgift = floorToMultiple(1, in_->kyrkoavgiftSats * b / 100);
        in_->begravningsavgift = floorToMultiple(1, b * in_->begravningsavgiftSats / 100);
    } else {
        const double avgifter =
            floorToMultiple(1, (in_->begravningsavgiftSats / 100 + in_->kyrkoavgiftSats / 100) * b);
        in_->begravningsavgift = floorToMultiple(1, b * in_->begravningsavgiftSats / 100);
        in_->kyrkoavgift = avgifter - in_->begravningsavgift;
    }

    out_->kommunalSkattOchAvgifter = in_->kyrkoavgift + in_->kommunalInkomstskatt + in_->begravningsavgift;
    out_->kommunalSkatt = b != 0 ? out_->kommunalSkattOchAvgifter : 0;
}

void CSBCurrent::calcKapitalskatt()
{
    // Capital income below 100 gives no tax. A deficit also ends here, and calcSkattereduktion
    // turns it into a reduction instead.
    out_->statligSkattKapital =
        out_->kapitalNetto < 100 ? 0 : floorToMultiple(1, out_->kapitalNetto * in_->kapitalskattesats);
}

void CSBCurrent::calcFormogenhetsskatt()
{
    // The tax is worked out once for the shares together, with one allowance, and split
    // afterwards.
    const double w = positivePart(
        floorToMultiple(1000, out_->formogenhet2 + out_->formogenhet1 + out_->formogenhet3) - in_->formogenhetFribelopp);
    const double t = w * in_->formogenhetsskattesats;
    out_->formogenhetsskattTotal = t;

    const double egen = in_->formogenhetEgen;
    const double andel2 = in_->formogenhetAndel2;
    const double andel3 = in_->formogenhetAndel3;
    const double p = positivePart(andel2) + positivePart(egen) + positivePart(andel3);
    // Also keeps a zero sum out of the divisions below.
    if (p <= 0) {
        out_->formogenhetsskatt1 = out_->formogenhetsskatt2 = out_->formogenhetsskatt3 = 0;
    } else {
        // Each share bears tax in proportion to its part of the positive shares: 3000000 and
        // 1000000 split a tax of 10000 into 7500 and 2500. A negative share gets 0. Each part is
        // cut to whole kronor, so their sum can fall a little short of the total.
        out_->formogenhetsskatt1 = positivePart(floorToMultiple(1, egen / p * t));
        out_->formogenhetsskatt2 = positivePart(floorToMultiple(1, andel2 / p * t));
        out_->formogenhetsskatt3 = positivePart(floorToMultiple(1, andel3 / p * t));
    }
    // Here a deficit in one share lowers the others, which the positive sum used for the split
    // does not allow.
    out_->formogenhetTotal = positivePart(andel2 + egen + andel3);
    out_->formogenhetOverFribelopp = positivePart(out_->formogenhetTotal - in_->formogenhetFribelopp);
}

// The caller passes the number of years less one. That number is at most 10, so the nine stored
// incomes are enough.
double CSBCurrent::sumTidigareInkomster(double n) const
{
    const double tidigare[9] = {
        in_->tidigareBeskattningsbarInkomst1, in_->tidigareBeskattningsbarInkomst2, in_->tidigareBeskattningsbarInkomst3,
        in_->tidigareBeskattningsbarInkomst4, in_->tidigareBeskattningsbarInkomst5, in_->tidigareBeskattningsbarInkomst6,
        in_->tidigareBeskattningsbarInkomst7, in_->tidigareBeskattningsbarInkomst8, in_->tidigareBeskattningsbarInkomst9,
    };
    double sum = 0;
    for (int i = 0; i < 9 && i < n; ++i)
        sum += tidigare[i];
    return sum;
}

void CSBCurrent::calcAckumuleradInkomst()
{
    const double bakat = in_->fordelningsArBakat;
    const double framtida = in_->fordelningsArFramtida;
    const double b = out_->beskattningsbarForvarvsinkomst;
    const double attFordela = in_->inkomstAttFordela;

    // Shows whether the spread leans towards earlier or later years, and picks the old bracket
    // limit further down. Six years back and two ahead give 40 / 10 = 4; a spread mostly ahead
    // gives a negative number.
    const double selector = floorTolerant((bakat - framtida) * 10 / maxValue(10, bakat + framtida));
    out_->antalFordelningsar = floorTolerant(minValue(10, framtida + bakat));
    out_->fordelningsbelopp = minValue(b, attFordela);
    if (attFordela > 0)
        out_->fordelningsbeloppKontroll = out_->fordelningsbelopp / attFordela * attFordela;

    const double antal = out_->antalFordelningsar;
    // The relief needs at least 50000 to spread and a taxable income at least 50000 above the
    // lower limit. The test on antal also protects the divisions below.
    if (antal == 0 || attFordela < 50000 || b < in_->nedreSkiktgrans + 50000) {
        out_->ackumuleradBeraknad = 0;
        return;
    }

    out_->genomsnittsinkomst = floorToMultiple(100, b - out_->fordelningsbelopp);
    // Must be taken while genomsnittsinkomst still holds this year's income without the spread
    // amount, since the next lines turn it into an average.
    out_->statligSkattUtanFordelning = statligSkattFor(out_->genomsnittsinkomst);
    // With an income of 600000, 200000 to spread, four years and earlier incomes of 300000 for
    // three of them, the average is (400000 + 900000) / 4 = 325000.
    out_->genomsnittsinkomst += sumTidigareInkomster(positivePart(antal - 1));
    out_->genomsnittsinkomst = floorToMultiple(100, out_->genomsnittsinkomst / antal);

    // The value -1 means that no old limit applies, which is the case for a selector below 3.
    double tidigareGrans = -1;
    if (selector == 3 || selector == 4)
        tidigareGrans = in_->tidigareNedreSkiktgrans4;
    else if (selector == 5 || selector == 6)
        tidigareGrans = in_->tidigareNedreSkiktgrans3;
    else if (selector == 7 || selector == 8)
        tidigareGrans = in_->tidigareNedreSkiktgrans2;
    else if (selector == 9 || selector == 10)
        tidigareGrans = in_->tidigareNedreSkiktgrans1;
    // Moves the average to this year's level by keeping its distance from the old limit. An
    // average of 325000 against an old limit of 280000 becomes 345000 when today's limit is
    // 300000.
    if (tidigareGrans >= 0)
        out_->genomsnittsinkomst =
            floorToMultiple(100, in_->nedreSkiktgrans + out_->genomsnittsinkomst - tidigareGrans);

    const double a = out_->fordelningsbeloppKontroll / antal;
    const double g = out_->genomsnittsinkomst;
    // Each year's part first fills the gap up to the limit and the rest is taxed. With a = 50000,
    // g = 280000 and a lower limit of 300000, 20000 is free and 30000 is taxed. The 0.05 comes on
    // top of the lower rate for what passes the upper limit.
    out_->skattPerFordelningsar =
        floorToMultiple(100, positivePart(a - positivePart(in_->nedreSkiktgrans - g))) * in_->statligSkattesatsNedre
        + floorToMultiple(100, positivePart(a - positivePart(in_->ovreSkiktgrans - g))) * 0.05;

    out_->skattAckumuleradInkomst = out_->skattPerFordelningsar * antal;
    out_->inkomstUtanFordelning = b - out_->fordelningsbelopp;
    out_->statligSkattMedFordelning2 = out_->skattAckumuleradInkomst + out_->statligSkattUtanFordelning;

    // The relief is marked as computed when it lowers the tax; an equal result counts as no
    // relief.
    if (out_->statligSkattForvarv <= out_->skattAckumuleradInkomst + out_->statligSkattUtanFordelning) {
        out_->ackumuleradBeraknad = 0;
    } else {
        out_->ackumuleradSankning =
            out_->statligSkattForvarv - out_->statligSkattUtanFordelning - out_->skattAckumuleradInkomst;
        out_->statligSkattMedFordelning = out_->skattAckumuleradInkomst + out_->statligSkattUtanFordelning;
        out_->ackumuleradBeraknad = 1;
    }
}

void CSBCurrent::calcBegransningsregeln()
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    // Cleared first, so the early return below leaves the rule switched off.
    o.begransningBeraknad = 0;

    const double personerKommunal = i.begransningPerson1KommunalSkatt + i.begransningPerson2KommunalSkatt
        + i.begransningPerson3KommunalSkatt + i.begransningPerson4KommunalSkatt + i.begransningPerson5KommunalSkatt
        + i.begransningPerson6KommunalSkatt;
    const double personerFormogenhet = i.begransningPerson1Formogenhetsskatt + i.begransningPerson2Formogenhetsskatt
        + i.begransningPerson3Formogenhetsskatt + i.begransningPerson4Formogenhetsskatt
        + i.begransningPerson5Formogenhetsskatt + i.begransningPerson6Formogenhetsskatt;
    const double personerStatlig = i.begransningPerson1StatligSkatt + i.begransningPerson2StatligSkatt
        + i.begransningPerson3StatligSkatt + i.begransningPerson4StatligSkatt + i.begransningPerson5StatligSkatt
        + i.begransningPerson6StatligSkatt;
    const double personerKapitalskatt = i.begransningPerson1Kapitalskatt + i.begransningPerson2Kapitalskatt
        + i.begransningPerson3Kapitalskatt + i.begransningPerson4Kapitalskatt + i.begransningPerson5Kapitalskatt
        + i.begransningPerson6Kapitalskatt;
    const double personerInkomst = i.begransningPerson1Inkomst + i.begransningPerson2Inkomst
        + i.begransningPerson3Inkomst + i.begransningPerson4Inkomst + i.begransningPerson5Inkomst
        + i.begransningPerson6Inkomst;
    // Each person's capital deficit counts as 0, so it does not lower the others' income and with
    // it the ceiling.
    const double personerKapitalinkomst = positivePart(i.begransningPerson1Kapitalinkomst)
        + positivePart(i.begransningPerson2Kapitalinkomst) + positivePart(i.begransningPerson3Kapitalinkomst)
        + positivePart(i.begransningPerson4Kapitalinkomst) + positivePart(i.begransningPerson5Kapitalinkomst)
        + positivePart(i.begransningPerson6Kapitalinkomst);

    o.begransningSummaSkatt = i.begransningKommunalSkatt + i.kommunalInkomstskatt + personerKommunal
        + o.formogenhetsskatt1 + i.begransningFormogenhetsskatt + personerFormogenhet + o.statligSkattForvarv
        + i.begransningStatligSkatt + personerStatlig + o.statligSkattKapital + i.begransningKapitalskatt
        + personerKapitalskatt;

    const double inkomst = positivePart(positivePart(i.begransningKapitalinkomst)
                                        + (o.beskattningsbarForvarvsinkomst + i.begransningInkomst + personerInkomst
                                           + positivePart(o.kapitalNetto))
                                        + personerKapitalinkomst);
    // An income of 500000 allows taxes of 300000. If the sum above is 320000, the excess to share
    // out is 20000.
    o.begransningTak = inkomst * 0.6;

    // Taxes exactly at the ceiling do not trigger the rule.
    if (mode_ == ModeUtanBegransning || !(o.begransningTak < o.begransningSummaSkatt) || !(i.antalManader > 0)) {
        // The household sum above stays as computed; the rule's results are cleared.
        o.begransningFormogenhetsskattFore = o.begransningStatligSkattFore = o.begransningKapitalskattFore = 0;
        o.begransningMaxFormogenhetsskatt = o.begransningMaxStatligSkatt = o.begransningMaxKapitalskatt = 0;
        o.begransningMaxSumma = 0;
        o.begransningSankningFormogenhetsskatt = o.begransningSankningStatligSkatt = 0;
        o.begransningSankningKapitalskatt = o.begransningSankningSumma = 0;
        o.begransningFormogenhetsskattEfter = o.begransningStatligSkattEfter = o.begransningKapitalskattEfter = 0;
        o.begransningSkattEfter = o.begransningSankningAvrundad = 0;
        return;
    }

    const double formogenhet = o.formogenhet2 + o.formogenhet1 + o.formogenhet3;
    // The person carries the part of the excess that matches their share of the household's
    // wealth. Without any wealth the share is 0, and so is the lowering.
    const double andel = formogenhet > 0 ? o.formogenhet1 / formogenhet : 0;
    const double overFribelopp = positivePart(floorToMultiple(1000, formogenhet) - i.formogenhetFribelopp);
    const double f = floorToMultiple(1, overFribelopp * i.formogenhetsskattesats);
    const double h = floorToMultiple(1, overFribelopp * 0.5 * i.formogenhetsskattesats);

    o.begransningStatligSkattFore = o.statligSkattForvarv;
    o.begransningKapitalskattFore = o.statligSkattKapital;
    o.begransningFormogenhetsskattFore = o.formogenhetsskatt1;
    o.begransningMaxStatligSkatt = o.statligSkattForvarv + i.begransningStatligSkatt + personerStatlig;
    o.begransningMaxKapitalskatt = o.statligSkattKapital + i.begransningKapitalskatt + personerKapitalskatt;
    // f - h rounds the half upwards: with a tax of 15001, h is 7500 and 7501 remains.
    o.begransningMaxFormogenhetsskatt = f - h;
    o.begransningMaxSumma = o.begransningMaxStatligSkatt + o.begransningMaxKapitalskatt + o.begransningMaxFormogenhetsskatt;

    // The excess is taken in a fixed order: wealth tax up to half of it, then capital tax, then
    // state tax. An excess of 20000 at a share of 0.75 makes 15000. A wealth tax of 12000 takes
    // 6000 of it, a capital tax of 5000 takes 5000, and 4000 falls on the state tax. What the
    // three cannot hold is dropped.
    double r = positivePart((o.begransningSummaSkatt - o.begransningTak) * andel);
    o.begransningSankningFormogenhetsskatt = minValue(o.formogenhetsskatt1 * 0.5, r);
    r = positivePart(r - o.begransningSankningFormogenhetsskatt);
    o.begransningSankningKapitalskatt = minValue(o.statligSkattKapital, r);
    r = positivePart(r - o.begransningSankningKapitalskatt);
    o.begransningSankningStatligSkatt = minValue(o.statligSkattForvarv, r);
    o.begransningSankningSumma =
        o.begransningSankningFormogenhetsskatt + o.begransningSankningKapitalskatt + o.begransningSankningStatligSkatt;

    // The lowering is cut to whole kronor for each tax, so the amounts after the rule can be
    // slightly higher than the exact ones.
    o.begransningFormogenhetsskattEfter =
        positivePart(o.formogenhetsskatt1 - floorToMultiple(1, o.begransningSankningFormogenhetsskatt));
    o.begransningStatligSkattEfter =
        positivePart(o.statligSkattForvarv - floorToMultiple(1, o.begransningSankningStatligSkatt));
    o.begransningKapitalskattEfter =
        positivePart(o.statligSkattKapital - floorToMultiple(1, o.begransningSankningKapitalskatt));
    o.begransningSkattEfter = o.begransningFormogenhetsskattEfter + o.begransningStatligSkattEfter
        + o.begransningKapitalskattEfter + i.kommunalInkomstskatt;
    // Taken as the difference between before and after, so that it matches the rounded taxes and
    // not the exact sum above.
    o.begransningSankningAvrundad =
        (o.begransningStatligSkattFore + o.begransningFormogenhetsskattFore + o.begransningKapitalskattFore)
        - (o.begransningFormogenhetsskattEfter + o.begransningStatligSkattEfter + o.begransningKapitalskattEfter);
    o.begransningBeraknad = 1;
}

void CSBCurrent::applyBegransningOchAckumulering()
{
    CSBCurrentOutput& o = *out_;
    // When both reliefs were computed, the one that leaves the lower tax is kept, and on a tie it
    // is the income spread. The flag of the other one is cleared, so the record shows which one
    // was applied.
    if (o.ackumuleradBeraknad && o.begransningBeraknad) {
        if (o.statligSkattMedFordelning + o.statligSkattKapital + o.kommunalSkatt + o.formogenhetsskatt1
            <= o.begransningSkattEfter) {
            o.begransningBeraknad = 0;
            o.statligSkattForvarv = o.statligSkattMedFordelning;
            return;
        }
        o.ackumuleradBeraknad = 0;
    } else if (o.ackumuleradBeraknad) {
        o.statligSkattForvarv = o.statligSkattMedFordelning;
        return;
    } else if (!o.begransningBeraknad) {
        return;
    }
    // Reached when the limitation rule is the one to apply. It replaces three taxes, while the
    // income spread replaces the state tax alone.
    o.formogenhetsskatt1 = o.begransningFormogenhetsskattEfter;
    o.statligSkattForvarv = o.begransningStatligSkattEfter;
    o.statligSkattKapital = o.begransningKapitalskattEfter;
}

// ---------------------------------------------------------------------------------------------
// Property tax and tax reductions

void CSBCurrent::calcFastighetsskatt()
{
    const CSBCurrentInput& i = *in_;
    out_->taxeringsvardeSumma = i.taxeringsvardeSmahus + i.taxeringsvardeSmahusNedsatt + i.taxeringsvardeUtlandsbostad
        + i.taxeringsvardeHyreshus + i.taxeringsvardeHyreshusNedsatt + i.taxeringsvardeIndustri
        + i.taxeringsvardeLokaler + i.taxeringsvardeVattenkraft + i.taxeringsvardeVattenkraft2;
    // Each kind of property is cut to whole kronor separately, so two amounts of 0.7 give 0, not
    // 1. Summing the values before applying a shared rate would change the tax.
    out_->fastighetsskatt = floorToMultiple(1, i.taxeringsvardeSmahusNedsatt * 0.005)
        + floorToMultiple(1, i.taxeringsvardeSmahus * 0.01) + floorToMultiple(1, i.taxeringsvardeUtlandsbostad * 0.01)
        + floorToMultiple(1, i.taxeringsvardeHyreshus * 0.005)
        + floorToMultiple(1, i.taxeringsvardeHyreshusNedsatt * 0.0025)
        + floorToMultiple(1, i.taxeringsvardeLokaler * 0.01) + floorToMultiple(1, i.taxeringsvardeIndustri * 0.005)
        + floorToMultiple(1, i.taxeringsvardeVattenkraft2 * 0.017)
        + floorToMultiple(1, i.taxeringsvardeVattenkraft * 0.017);
}

void CSBCurrent::calcSkattereduktion()
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    // Several of these are set below under a condition, but they all enter the sum, so an older
    // value would be counted if it were not cleared.
    o.skattereduktionUtrymme = o.summaSkattereduktioner = o.reduktionUnderskottKapital = 0;
    o.reduktion30Procent = o.reduktionBredband = o.reservUt2 = o.reduktionFastighetsskatt = 0;
    o.reduktionPensionsavgift = o.reduktionFackforeningsavgift = o.reduktionAKassaavgift = 0;
    o.reservUt3 = o.reduktionMiljoinstallation = o.reduktionOvrig = 0;

    if (i.begransatSkattskyldig) {
        i.reduktionFormogenhetsskatt = 0;
        i.reduktionStormfalldSkog = 0;
        return;
    }

    if (o.kapitalNetto < 0) {
        double underskott = absValue(o.kapitalNetto);
        if (underskott > 100000)
            underskott = (underskott - 100000) * 0.7 + 100000;
        o.reduktionUnderskottKapital = floorToMultiple(1, underskott * i.kapitalskattesats);
    }

    if (i.reduktionsunderlag30 > 9999)
        o.reduktion30Procent = positivePart(floorToMultiple(1, minValue(100000, i.reduktionsunderlag30) * 0.3));

    // Half the cost above 8000 for each unit of bredbandAntal, at most 5000 for each. With one
    // unit, 14000 gives 3000 and 20000 gives 5000 instead of 6000. A cost below the threshold
    // gives 0.
    o.reduktionBredband = positivePart(minValue((i.bredbandKostnad - i.bredbandAntal * 8000) * 0.5,
                                                i.bredbandAntal * 5000)
                                       * i.bredbandAndelProcent / 100);

    const double miljo = positivePart(i.miljoinstallationKostnad - 10000);
    // A cost of 50000 gives 12000, which the first flag limits to 10000 and the second leaves as
    // it is. When both flags are set, the lower limit applies because it is tested first.
    if (i.miljoinstallationTak10000 && miljo > 0)
        o.reduktionMiljoinstallation = minValue(miljo * 0.3, 10000);
    else if (i.miljoinstallationTak15000 && miljo > 0)
        o.reduktionMiljoinstallation = minValue(miljo * 0.3, 15000);

    o.reduktionPensionsavgift = positivePart(floorToMultiple(100, o.allmanPensionsavgift));

    // A fee of 399 gives nothing and 400 gives 100.
    if (i.fackforeningsavgift >= 400)
        o.reduktionFackforeningsavgift = floorTolerant(i.fackforeningsavgift * 0.25);
    o.reduktionAKassaavgift = floorTolerant(i.aKassaavgift * 0.4);

    // calcFastighetsskattReduktion reads the value of the whole property, so this has to come
    // before that call. A share of 0 is skipped to avoid dividing by it.
    if (i.fastighetAgarandelProcent != 0)
        o.fastighetTaxeringsvardeHel = i.fastighetTaxeringsvarde / (i.fastighetAgarandelProcent / 100);

    o.reduktionFastighetsskatt = calcFastighetsskattReduktion();

    // Uses kommunalInkomstskatt and not kommunalSkatt, so church and burial fees give no room for
    // reductions.
    o.skattereduktionUtrymme = o.statligSkattForvarv + i.kommunalInkomstskatt + o.fastighetsskatt + o.statligSkattKapital;
    o.summaSkattereduktioner = o.reduktion30Procent + o.reduktionUnderskottKapital + o.reduktionBredband
        + o.reduktionPensionsavgift + i.sjoinkomstSkattereduktion + o.reduktionFastighetsskatt
        + o.reduktionFackforeningsavgift + o.reduktionAKassaavgift + o.reduktionMiljoinstallation + o.reduktionOvrig
        + i.reduktionFormogenhetsskatt;

    const double summa = o.summaSkattereduktioner;
    // If the sum is 5000 and the room 4200, the excess of 800 is taken off and 4200 is used. The
    // storm-felling reduction is added afterwards and is not held back by the room.
    if (summa <= o.skattereduktionUtrymme)
        o.skattereduktionUtnyttjad = summa + i.reduktionStormfalldSkog;
    else
        o.skattereduktionUtnyttjad =
            positivePart(summa - positivePart(summa - o.skattereduktionUtrymme)) + i.reduktionStormfalldSkog;
    o.skattereduktionEjUtnyttjad = positivePart(summa - o.skattereduktionUtnyttjad);
}

double CSBCurrent::calcFastighetsskattReduktion()
{
    const CSBCurrentInput& i = *in_;
    const CSBCurrentOutput& o = *out_;
    const double personerKapitalinkomst = positivePart(i.begransningPerson1Kapitalinkomst)
        + positivePart(i.begransningPerson2Kapitalinkomst) + positivePart(i.begransningPerson3Kapitalinkomst)
        + positivePart(i.begransningPerson4Kapitalinkomst) + positivePart(i.begransningPerson5Kapitalinkomst)
        + positivePart(i.begransningPerson6Kapitalinkomst);
    const double personerInkomst = i.begransningPerson1Inkomst + i.begransningPerson2Inkomst
        + i.begransningPerson3Inkomst + i.begransningPerson4Inkomst + i.begransningPerson5Inkomst
        + i.begransningPerson6Inkomst;

    // The household is expected to bear 4 % of its income itself. Wealth counts as income at 15 %,
    // after the allowance and the property's own value up to 3000000 are taken off: 5000000 with
    // an allowance of 1500000 and a property of 2000000 leaves 1500000, which adds 9000.
    const double hushallsinkomst = 0.04 * positivePart(o.kapitalNetto) + 0.04 * positivePart(i.begransningKapitalinkomst)
        + positivePart(0.04 * personerKapitalinkomst) + 0.04 * o.beskattningsbarForvarvsinkomst
        + 0.04 * i.begransningInkomst + 0.04 * personerInkomst
        + 0.15 * 0.04
            * positivePart(positivePart(i.formogenhetEgen + i.formogenhetAndel2 + i.formogenhetAndel3)
                           - i.formogenhetFribelopp - minValue(3000000, o.fastighetTaxeringsvardeHel));
    // At least 2800 is borne by the household, even with no income.
    const double golv = maxValue(2800, hushallsinkomst);

    const bool typ1 = i.fastighetTyp == 1;
    // Both types reach their cap at the same property value, 3000000.
    const double sats = typ1 ? 0.01 : 0.005;
    const double tak = typ1 ? 30000 : 15000;

    double result;
    // An entry of 0 is handled like 100, as the whole property.
    if (i.fastighetTaxenhetAndelProcent == 0 || i.fastighetTaxenhetAndelProcent == 100)
        result = positivePart(minValue(tak, positivePart(sats * o.fastighetTaxeringsvardeHel)) - golv);
    else
        result = minValue(tak, positivePart(sats * o.fastighetTaxeringsvardeHel * i.fastighetTaxenhetAndelProcent / 100))
            - golv;
    // The person gets their owned part of the reduction. For type 1, a value of 1500000 gives
    // 15000; with 10000 borne by the household 5000 remains, and an owner of half gets 2500.
    if (i.fastighetAgarandelProcent != 100)
        result *= i.fastighetAgarandelProcent / 100;
    // A reduction never turns into a charge.
    return positivePart(result);
}

// ---------------------------------------------------------------------------------------------
// Other taxes, foreign tax, sums

void CSBCurrent::calcAvkastningsskatt()
{
    // The bases are cut to whole hundreds before the rates, and the two products are added without
    // rounding.
    out_->avkastningsskatt = floorToMultiple(100, in_->avkastningsskattUnderlag15) * 0.15
        + floorToMultiple(100, in_->avkastningsskattUnderlag27) * 0.27;
}

// Becomes negative when the deductible tax is larger, and then lowers the total in calcSummaSkatt.
void CSBCurrent::calcMervardesskatt() { out_->mervardesskatt = in_->mervardesskattUtgaende - in_->mervardesskattAvdrag; }

void CSBCurrent::calcExpansionsfondsskatt()
{
    out_->expansionsfondsskatt =
        floorTolerant((in_->expansionsfondAvsattning - in_->expansionsfondAterforing) * in_->expansionsfondsskattSats);
}

void CSBCurrent::creditForeignTax(double credit)
{
    // The order decides which tax is used up first. A credit of 10000 against a capital tax of
    // 4000 and a state tax of 15000 leaves 0 and 9000.
    double* taxes[] = {&out_->statligSkattKapital, &out_->statligSkattForvarv, &out_->fastighetsskatt,
                       &out_->kommunalSkatt};
    for (double* tax : taxes) {
        if (credit <= 0)
            break;
        // A tax that is already negative takes no credit. What is left after the fourth tax is
        // dropped.
        const double taken = minValue(positivePart(*tax), credit);
        *tax -= taken;
        credit -= taken;
    }
}

void CSBCurrent::calcUtlandskSkatt()
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;

    // Entered credit amounts go before both calculated methods and are not tested against the
    // limit below.
    if (i.utlandskAvrakning1 > 0 || i.utlandskAvrakning2 > 0) {
        creditForeignTax(i.utlandskAvrakning2 + i.utlandskAvrakning1);
    } else if (i.avrakningMetod == 0) {
        // Exemption with progression: the foreign income raises the rate on the Swedish income.
        o.utlandskFastighetsskattDel = o.utlandskStatligSkattDel = o.utlandskKommunalSkattDel = 0;
        o.utlandskKapitalskattDel = o.avrakningSparrbelopp = 0;
        if (i.utlandskInkomst > 0) {
            const double total = o.beskattningsbarForvarvsinkomst + i.utlandskInkomst;
            // The Swedish income bears its share of the tax on both incomes. With 300000 at home
            // and 200000 abroad the share is 0.6, so a tax of 40000 on the total gives 24000. If
            // the tax is 5000 so far, the supplement is 19000.
            const double andel = total > 0 ? o.beskattningsbarForvarvsinkomst / total : 0;
            const double skatt = statligSkattFor(total);
            o.progressionsTillagg = positivePart(andel * skatt - o.statligSkattForvarv);
            if (o.progressionsTillagg > 0)
                o.statligSkattForvarv += o.progressionsTillagg;
        }
    } else {
        // Credit method, limited by the Swedish tax on the foreign share of the income.
        o.progressionsTillagg = 0;
        const double arbete = i.aktivNaringsverksamhet + i.inkomstAvTjanst;
        const double f = arbete > 0 ? i.utlandskInkomst / arbete : 0;
        o.utlandskFastighetsskattDel = floorToMultiple(1, i.taxeringsvardeUtlandsbostad * 0.01);
        o.utlandskStatligSkattDel = o.statligSkattForvarv * f;
        o.utlandskKommunalSkattDel = f * o.kommunalSkatt;
        const double g = i.kapitalinkomst > 0 ? i.utlandskInkomst2 / i.kapitalinkomst : 0;
        o.utlandskKapitalskattDel = g * o.statligSkattKapital;
        // The sum of the Swedish taxes on the foreign parts is the most that can be credited.
        o.avrakningSparrbelopp = o.utlandskFastighetsskattDel + o.utlandskStatligSkattDel
            + o.utlandskKommunalSkattDel + o.utlandskKapitalskattDel;

        const double c = minValue(i.utlandskSkatt2 + i.utlandskSkatt1, o.avrakningSparrbelopp);
        const double t1 = std::trunc(i.utlandskSkatt1);
        const double t2 = std::trunc(i.utlandskSkatt2);
        const double kapital = positivePart(o.statligSkattKapital);
        const double forvarv = positivePart(o.statligSkattForvarv);

        // True when the foreign tax reaches or passes the limit, so the limit is what gets
        // credited.
        if (c == o.avrakningSparrbelopp) {
            if (c >= kapital && c < kapital + forvarv) {
                // The foreign tax on capital goes against the capital tax, the rest against the
                // earned-income tax first and then what is left of the capital tax.
                const double motKapital = minValue(kapital, t1);
                // With a capital tax of 5000, an earned-income tax of 20000, c = 12000 and t1 =
                // 3000, 3000 goes here and 9000 against the earned-income tax. The last line gets
                // a remainder when the earned-income tax is used up; since c is below the two
                // taxes together, the capital tax can hold it.
                o.statligSkattKapital -= motKapital;
                const double motForvarv = minValue(forvarv, c - motKapital);
                o.statligSkattForvarv -= motForvarv;
                o.statligSkattKapital -= c - motKapital - motForvarv;
            } else {
                creditForeignTax(c);
            }
        } else if ((i.utlandskSkatt1 > 0 && i.utlandskSkatt2 == 0) || (i.utlandskSkatt2 > 0 && i.utlandskSkatt1 == 0)) {
            creditForeignTax(c);
        } else if (i.utlandskSkatt1 > 0 && i.utlandskSkatt2 > 0) {
            // Each kind against its own tax first: the foreign tax on capital against the capital
            // tax, the rest against the earned-income tax and then the taxes in the usual order.
            const double motKapital = minValue(kapital, positivePart(t1));
            o.statligSkattKapital -= motKapital;
            // The foreign tax that the capital tax could not hold is added to the other kind. With
            // t1 = 3000, a capital tax of 2000 and t2 = 4000, rest is 5000.
            double rest = t2 + (t1 - motKapital);
            // Earned-income tax comes before capital tax here, the reverse of creditForeignTax.
            double* taxes[] = {&o.statligSkattForvarv, &o.statligSkattKapital, &o.fastighetsskatt, &o.kommunalSkatt};
            for (double* tax : taxes) {
                if (rest <= 0)
                    break;
                const double taken = minValue(positivePart(*tax), rest);
                *tax -= taken;
                rest -= taken;
            }
        }
    }

    o.utlandskBeraknad = (o.progressionsTillagg == 0 && i.utlandskSkatt1 == 0 && i.utlandskSkatt2 == 0) ? 0 : 1;
}

void CSBCurrent::calcSummaSkatt()
{
    CSBCurrentOutput& o = *out_;
    o.summaSkatt = o.kommunalSkatt + o.statligSkattForvarv + o.statligSkattKapital + o.formogenhetsskatt1 + o.egenavgifter
        + o.ovrigtAvdrag + o.sarskildLoneskatt + o.mervardesskatt + o.fastighetsskatt + o.avkastningsskatt
        + o.expansionsfondsskatt + o.allmanPensionsavgift;
    // The reductions are taken off here and not in the separate taxes, which therefore keep their
    // amounts before reduction.
    o.slutligSkatt = o.summaSkatt - o.skattereduktionUtnyttjad;
    // The marginal fields are written in this mode alone, so other runs on the same record leave
    // them as they are. Capital, wealth and property taxes are left out of marginalSkatt.
    if (mode_ == ModeMarginal) {
        o.marginalKommunalSkatt = o.kommunalSkatt;
        o.marginalStatligSkatt = o.statligSkattForvarv;
        o.marginalAvgifter = o.sarskildLoneskatt + o.egenavgifter;
        o.marginalPensionsavgift = o.allmanPensionsavgift;
        o.marginalSkattereduktion = o.skattereduktionUtnyttjad;
        o.marginalSkatt = o.kommunalSkatt + o.statligSkattForvarv + o.egenavgifter + o.sarskildLoneskatt
            + o.allmanPensionsavgift - o.skattereduktionUtnyttjad;
    }
}

void CSBCurrent::calcPreliminarSkatt()
{
    out_->preliminarSkatt = in_->preliminarSkatt2 + in_->preliminarSkatt1 + in_->preliminarSkatt3;
}

void CSBCurrent::calcSkiktbelopp()
{
    CSBCurrentOutput& o = *out_;
    // With limits of 300000 and 450000, an income of 500000 has 150000 in the lower bracket and
    // one of 280000 has 0.
    o.inkomstINedreSkikt = positivePart(minValue(o.beskattningsbarForvarvsinkomst, in_->ovreSkiktgrans) - in_->nedreSkiktgrans);
    o.inkomstOverOvreBrytpunkt = positivePart(o.taxeradForvarvsinkomst - in_->ovreBrytpunkt);
    // The bracket parts shown beside the state tax belong to the taxable earned income, whatever
    // other incomes the relief and foreign-income steps taxed on the way.
    statligSkattFor(o.beskattningsbarForvarvsinkomst);
}
