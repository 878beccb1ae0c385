// The year parameters of the six input records and the start values the engines rely on.

#include "tax/EngineRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineRecords, YearParametersByKind)
{
    struct Row {
        const char* kind;
        const CSBCurrentInput& in;
        std::int32_t prisbasbelopp, tidigare1, tidigare4;
        const char* yngre;
        const char* basrantaDatum;
        double parameterSats;
    };
    const CSBCurrentInput sb;
    const CSBNewInput sbNy;
    const CBSCurrentInput bs;
    const CBSNewInput bsNy;
    const CSSCurrentInput ss;
    const CSSNewInput ssNy;
    const Row rows[] = {
        {"person", sb, 39700, 273800, 298600, "1941", "20070212", 0.0326},
        {"person, next year", sbNy, 40300, 284300, 306000, "1942", "20080212", 0.0354},
        {"company", bs, 39700, 273800, 298600, "1941", "20070212", 0.0326},
        {"company, next year", bsNy, 39700, 273800, 298600, "1941", "20070212", 0.0326},
        {"foundation", ss, 39700, 273800, 298600, "1941", "20070212", 0.0326},
        {"foundation, next year", ssNy, 39700, 273800, 298600, "1941", "20070212", 0.0326},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.in.prisbasbelopp, r.prisbasbelopp) << r.kind;
        EXPECT_EQ(r.in.tidigareNedreSkiktgrans1, r.tidigare1) << r.kind;
        EXPECT_EQ(r.in.tidigareNedreSkiktgrans4, r.tidigare4) << r.kind;
        EXPECT_EQ(r.in.fodelsearGransYngre, r.yngre) << r.kind;
        EXPECT_EQ(r.in.basrantaDatum, r.basrantaDatum) << r.kind;
        EXPECT_EQ(r.in.parameterSats, r.parameterSats) << r.kind;
        // Shared by every year and kind.
        EXPECT_EQ(r.in.nedreSkiktgrans, 306000) << r.kind;
        EXPECT_EQ(r.in.ovreSkiktgrans, 460600) << r.kind;
        EXPECT_EQ(r.in.fodelsearGransAldre, "1937") << r.kind;
        EXPECT_EQ(r.in.grundavdragTillaggFlagga, 0) << r.kind;
        EXPECT_EQ(r.in.grundavdragTillaggSparr, 0) << r.kind;
    }
    EXPECT_EQ(bsNy.bolagsskattesats, 0.28);
    EXPECT_EQ(ssNy.stiftelseSkattesats, 0.28);
    EXPECT_EQ(ssNy.stiftelseFormogenhetsskattesats, 0.0015);
    EXPECT_EQ(ssNy.stiftelseFormogenhetFribelopp, 25000);
    EXPECT_EQ(ssNy.ideellGrundavdrag, 15000);
    EXPECT_EQ(ssNy.stiftelseFlagga1, 1);
}

TEST(EngineRecords, OutputStartsAtZeroWithTheBalanceFlagsSet)
{
    const CSSNewOutput out;
    EXPECT_EQ(out.slutligSkatt, 0);
    EXPECT_EQ(out.stiftelseInkomstskatt, 0);
    EXPECT_FALSE(out.intaktsranta);
    EXPECT_EQ(out.restSkattPositiv, 1);
    EXPECT_EQ(out.rantaEjPositiv, 1);
    EXPECT_EQ(out.attBetalaPositiv, 1);
}

} // namespace
