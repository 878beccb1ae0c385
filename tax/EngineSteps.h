#pragma once
// Steps that several engines compute alike on different fields or with different rates: the
// property tax, the broadband reduction and the foreign-tax credit of companies and foundations.

#include "tax/EngineRecords.h"

// Property-tax rate of each kind of taxation value; a kind that is left out is left out of the
// sum of taxation values too.
struct FastighetsskattSatser {
    double smahusNedsatt{0.005};
    double smahus{0.01};
    double utlandsbostad{0.01};
    double hyreshus{0.005};
    double hyreshusNedsatt{0.0025};
    double lokaler{0.01};
    double industri{0.005};
    double vattenkraft2{0.017};
    double vattenkraft{0.017};
    bool medVattenkraft{true};
    bool medVattenkraft2{true};

    // The next year taxes rental buildings at lower rates.
    static FastighetsskattSatser nastaAr()
    {
        FastighetsskattSatser s;
        s.hyreshus = 0.004;
        s.hyreshusNedsatt = 0.002;
        return s;
    }
};

// Writes taxeringsvardeSumma and fastighetsskatt; each product is rounded down on its own.
void beraknaFastighetsskatt(const CSBCurrentInput& in, CSBCurrentOutput& out, const FastighetsskattSatser& satser);

// The broadband reduction before any cap: half the cost above 8000 per connection, at most 5000
// per connection, times the share; never below 0 and not rounded.
double bredbandReduktion(const CSBCurrentInput& in);

// The foreign-tax credit block of a company or a foundation, as references into its input record.
struct AvrakningBlock {
    double& utlandskSkatt;
    double& svenskSkatt;
    double& svenskAvkastningsskatt;
    double& svenskSkattSumma;
    double& utlandskInkomst;
    double& totalInkomst;
    double& sparrbelopp;
    double& avrakningAret;
    double& skattForeAvrakning;
    double& skattJamforelse;
    double& skattSkillnad;
    double& avrakningEfterSkillnad;
    double& skattEfterSkillnad;
    double& avrakningTidigareAr;
    double& avrakning;
    double& avrakningOvrig;
    double& ejAvraknat;
    double& avrakningManuell;
};

AvrakningBlock bolagAvrakning(CBSCurrentInput& in);
AvrakningBlock stiftelseAvrakning(CSSCurrentInput& in);

// Credits foreign tax against the income tax and, for what exceeds it, the yield tax; both are
// replaced by the amounts after the credit. The block keeps what the next run needs.
void avraknaUtlandskSkatt(AvrakningBlock b, double& inkomstskatt, double& avkastningsskatt);
