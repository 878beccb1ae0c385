// Interest on the balance between the final tax and what was paid in advance, and the final
// balance to pay or to get back.

#include "tax/PersonTaxThisYear.h"

#include "core/AmountMath.h"
#include "core/DateUtil.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/datecalc/DateCalc.h"


namespace {

struct RantaDatum {
    const char* beslut;       // decision date of the final tax, when none is given
    const char* betalning;    // payment day that goes with it
    const char* basranta;     // start of the interest period, when none is given
    const char* slut;         // the day the final tax falls due
    const char* tidigast;     // earliest payment date counted
};

constexpr RantaDatum kDatumDettaAr{"20071210", "20080312", "20070212", "20070504", "20070212"};
constexpr RantaDatum kDatumNastaAr{"20081210", "20090312", "20080212", "20080504", "20080212"};

// Cost interest on a residual tax: the first 20000 free, the next 10000 at the rate, the rest
// at 1.25 times the rate.
double kost(double a, double r, double n)
{
    return (positivePart(minValue(10000, a - 20000)) * r / 100 + positivePart(a - 30000) * r / 100 * 1.25) * n / 365;
}

// Cost interest on what is still unpaid after the due day: the first 30000 at the rate.
double kost2(double e, double r, double n)
{
    return (positivePart(minValue(30000, e)) * r / 100 + positivePart(e - 30000) * r / 100 * 1.25) * n / 365;
}

// Income interest on an excess: 45 % of the rate.
double intakt(double e, double r, double n) { return e * r * 0.45 / 100 * n / 365; }

// The year, month and day of a real date YYYYMMDD; false for any other text.
bool readDate(const RWCString& date, int& y, int& m, int& d)
{
    if (date.length() != 8)
        return false;
    int v[8];
    for (int k = 0; k < 8; ++k) {
        const char c = date[k];
        if (c < '0' || c > '9')
            return false;
        v[k] = c - '0';
    }
    y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    m = v[4] * 10 + v[5];
    d = v[6] * 10 + v[7];
    return isValidYMD(y, m, d);
}

// Whole calendar days from one date to the next, 0 when the second is not later. A text that is
// not a real date has no place in the calendar: a period that starts or ends there has no days.
double days(const RWCString& from, const RWCString& to)
{
    int fy, fm, fd, ty, tm, td;
    if (!readDate(from, fy, fm, fd) || !readDate(to, ty, tm, td))
        return 0;
    return positivePart(static_cast<double>(JulianDay(ty, tm, td)) - JulianDay(fy, fm, fd));
}

// Two digits with a leading zero.
void appendTwoDigits(RWCString& text, int n)
{
    text.append(static_cast<char>('0' + n / 10 % 10));
    text.append(static_cast<char>('0' + n % 10));
}

} // namespace

RWCString CSBCurrent::nextSkattekontoDag(std::int32_t year, std::int32_t month, std::int32_t day)
{
    std::int32_t y = year;
    std::int32_t m = month;
    std::int32_t d;
    const std::int32_t sen = month == 12 ? 27 : 26;
    if (day < 12) {
        d = (month == 1 || month == 8) ? 17 : 12;
    } else if (day < sen) {
        d = sen;
    } else if (month == 12) {
        y = year + 1;
        m = 1;
        d = 17;
    } else if (month == 7) {
        m = 8;
        d = 17;
    } else {
        m = month + 1;
        d = 12;
    }
    RWCString text = intToString(y);
    appendTwoDigits(text, m);
    appendTwoDigits(text, d);
    return text;
}

void CSBCurrent::calcRanta()
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    const RantaDatum& datum = nextYear_ ? kDatumNastaAr : kDatumDettaAr;

    o.intaktsranta = false;

    if (isBlank(i.beslutsdatumSlutligSkatt)) {
        i.beslutsdatumSlutligSkatt = datum.beslut;
        i.betalningsdag = datum.betalning;
    } else if (isBlank(i.betalningsdag)) {
        // The payment day follows from the decision date, so the interest after it is counted.
        int y, m, d;
        splitDate(i.beslutsdatumSlutligSkatt, y, m, d);
        i.betalningsdag = getBetalningsdag(y, m, d);
    }
    if (isBlank(i.basrantaDatum))
        i.basrantaDatum = datum.basranta;

    const RWCString dslut(datum.slut);
    RWCString dbet = i.basrantaDatum;
    if (dbet.compareTo(datum.tidigast) < 0)
        dbet = datum.tidigast;
    const RWCString& dx = i.basrantaAndradDatum;
    const RWCString& dy = i.betalningsdag;
    if (i.basrantaSats == 0)
        i.basrantaSats = 3.0;
    const double r1 = i.basrantaSats;
    const double r2 = i.basrantaAndradSats;

    double k = o.slutligSkatt - o.preliminarSkatt - positivePart(i.inbetalning1) - positivePart(i.inbetalning2);
    double e = k - i.fyllnadsinbetalning;

    int by, bm, bd;
    splitDate(i.beslutsdatumSlutligSkatt, by, bm, bd);
    const RWCString dz = nextSkattekontoDag(by, bm, bd);

    const bool dxTom = isBlank(dx);
    const bool dxEfterSlut = !dxTom && dx.compareTo(dslut) >= 0;

    double ranta = 0;
    if (k > 20000) {
        double i1;
        double kostnad = 0;
        if (dxTom) {
            i1 = kost(k, r1, days(dbet, dslut));
            if (e > 0)
                kostnad = kost2(e, r1, days(dslut, dy)) + i1;
        } else if (dxEfterSlut) {
            i1 = kost(k, r1, days(dbet, dslut));
            if (e > 0)
                kostnad = kost2(e, r1, days(dslut, dx)) + kost2(e, r2, days(dx, dy)) + i1;
        } else {
            i1 = kost(k, r1, days(dbet, dx)) + kost(k, r2, days(dx, dslut));
            if (e > 0)
                kostnad = kost2(e, r2, days(dslut, dy)) + i1;
        }
        if (e > 0) {
            ranta = kostnad;
        } else {
            // Paid in full by the supplementary payment: cost interest up to the due day set
            // against income interest on the excess after it.
            const double over = absValue(e);
            const double l = dxEfterSlut ? intakt(over, r2, days(dx, dz)) + intakt(over, r1, days(dslut, dx))
                                         : intakt(over, r1, days(dslut, dz));
            if (i1 < l) {
                o.intaktsranta = true;
                ranta = l - i1;
            } else {
                ranta = i1 - l;
            }
        }
    } else if (k > 0) {
        double factor = 1.0;
        const RWCString* slut = &dy;
        if (e < 0) {
            e = absValue(e);
            factor = 0.45;
            slut = &dz;
            o.intaktsranta = true;
        }
        if (dxEfterSlut) {
            const RWCString& delning = dx.compareTo(dy) <= 0 ? dx : *slut;
            ranta = days(dx, *slut) * e * r2 * factor / 100 / 365 + factor * e * r1 / 100 * days(dslut, delning) / 365;
        } else {
            ranta = days(dslut, *slut) * e * r1 * factor / 100 / 365;
        }
    } else {
        // An excess from the start: income interest.
        o.intaktsranta = true;
        k = absValue(k);
        e = absValue(e);
        if (dxTom) {
            ranta = days(dslut, dz) * e * r1 * 0.45 / 100 / 365 + r1 * k * 0.45 / 100 * days(dbet, dslut) / 365;
        } else if (dxEfterSlut) {
            ranta = e * r1 * 0.45 / 100 * days(dslut, dx) / 365 + r1 * k * 0.45 / 100 * days(dbet, dslut) / 365
                + days(dx, dz) * e * r2 * 0.45 / 100 / 365;
        } else {
            ranta = k * r2 * 0.45 / 100 * days(dx, dslut) / 365 + k * r1 * 0.45 / 100 * days(dbet, dx) / 365
                + days(dslut, dz) * r2 * e * 0.45 / 100 / 365;
        }
    }
    i.rantaBeraknad = ranta;
}

void CSBCurrent::calcSlutbelopp()
{
    CSBCurrentInput& i = *in_;
    CSBCurrentOutput& o = *out_;
    o.summaInbetalningar = i.fyllnadsinbetalning + i.inbetalning1 + i.inbetalning2;
    o.restSkatt = o.slutligSkatt - o.preliminarSkatt - o.summaInbetalningar + i.forseningsavgift;

    if (i.rantaAutomatik)
        i.rantaBelopp = o.intaktsranta ? i.rantaBeraknad : -i.rantaBeraknad;
    else if (!o.intaktsranta)
        i.rantaBelopp = -i.rantaBelopp; // an entered cost interest is stored with its sign turned

    o.ranta = i.rantaBelopp;
    o.attBetalaEllerFa = o.restSkatt - o.ranta;

    o.restSkattPositiv = o.restSkatt > 0 ? 1 : 0;
    o.rantaEjPositiv = o.ranta <= 0 ? 1 : 0;
    o.attBetalaPositiv = o.attBetalaEllerFa > 0 ? 1 : 0;

    o.restSkatt = absValue(o.restSkatt);
    o.ranta = absValue(o.ranta);
    o.attBetalaEllerFa = absValue(o.attBetalaEllerFa);
}
