#pragma once
// The person tax engine of the current income year, and the base of every other tax engine.
//
// An engine is built over one input and one output record (neither copied nor owned), runs
// `calculate` once and is thrown away. The run reads nothing but the two records: no settings, no
// globals, no files. A later year or another kind of taxpayer differs by overriding the virtual
// steps below; shared steps choose the year's dates by the next-year flag alone.

#include "tax/EngineRecords.h"

#include <cstdint>

class CSBCurrent {
public:
    // Run modes. The result page passes 0 (normal) and 2 (right after a transfer of the return's
    // amounts); 1 leaves out the limitation rule; 4 also fills the marginal block.
    enum Mode : std::int32_t {
        ModeNormal = 0,
        ModeUtanBegransning = 1,
        ModeEfterOverforing = 2,
        ModeMarginal = 4,
    };

    CSBCurrent(CSBCurrentInput* input, CSBCurrentOutput* output);
    virtual ~CSBCurrent() = default;
    CSBCurrent(const CSBCurrent&) = delete;
    CSBCurrent& operator=(const CSBCurrent&) = delete;

    // The whole calculation, once.
    void calculate(std::int32_t mode);

    // ---- Overridable steps (a later year or another kind replaces these) ----
    // Basic deduction for an income, capped; months is the truncated number of months.
    virtual double grundavdragFor(double income, double cap, std::int32_t months);
    // State income tax in two brackets; writes the two parts into the output record.
    virtual double computeStatligSkatt(double taxableIncome);
    virtual void calcGrundavdrag();
    virtual void calcFastighetsskatt();
    // Cap of the general reduction of the contributions; no run calls it.
    virtual double generellNedsattningTak();
    virtual void calcSkattereduktion();
    // Income-related property-tax reduction; never below 0.
    virtual double calcFastighetsskattReduktion();
    virtual void setupAvgiftssatser();
    virtual void calcEgenavgifter(double base);
    virtual void calcNedsattningEgenavgifter(double base);
    virtual void calcLoneskatt(double base);
    virtual void calcEgenavgifterOchLoneskatt();

    // ---- Shared steps, in run order ----
    void checkBegransatSkattskyldig();
    void setFormogenhetFribelopp();
    void calcSjoinkomst();
    void calcExpertskatt();
    void calcForvarvsinkomst();
    void copyKapitalinkomst();
    void calcFormogenhetAndelar();
    void calcAllmanPensionsavgift();
    void calcBeskattningsbarInkomst();
    // State tax on earned income with the estate and limited-liability rules.
    double statligSkattFor(double taxableIncome);
    void calcKommunalSkatt();
    void calcKapitalskatt();
    void calcFormogenhetsskatt();
    void calcAckumuleradInkomst();
    // The first n taxable incomes of past years, nearest first (at most nine).
    double sumTidigareInkomster(double n) const;
    void calcBegransningsregeln();
    void applyBegransningOchAckumulering();
    void calcAvkastningsskatt();
    void calcMervardesskatt();
    void calcExpansionsfondsskatt();
    void calcUtlandskSkatt();
    void calcSummaSkatt();
    void calcPreliminarSkatt();
    void calcRanta();
    void calcSlutbelopp();
    void calcSkiktbelopp();

    // The next tax-account day on or after a refund decision, as YYYYMMDD.
    static RWCString nextSkattekontoDag(std::int32_t year, std::int32_t month, std::int32_t day);

    // ---- Birth-year bands, read from the personal number and the year's limits ----
    bool isFoddFromGransYngre() const;
    bool isFoddForeGransYngre() const;
    bool isFoddSenastGransAldre() const;
    bool isFoddAretForeGransYngre() const;
    bool isFodd1936Eller1937() const;
    // Born after the older limit year and before the younger one.
    bool isFoddMellanGranserna() const;

    CSBCurrentInput* input() const { return in_; }
    CSBCurrentOutput* output() const { return out_; }
    bool isNextYear() const { return nextYear_; }
    std::int32_t mode() const { return mode_; }

protected:
    // Takes a foreign-tax credit against the taxes in order (capital, earned income, property,
    // municipal) until each reaches 0; what no tax can absorb is not credited.
    void creditForeignTax(double credit);

    CSBCurrentInput* in_;
    CSBCurrentOutput* out_;
    bool nextYear_ = false;
    std::int32_t mode_ = ModeNormal;
};
