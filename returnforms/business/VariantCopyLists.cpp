#include "returnforms/business/VariantCopyLists.h"

#include "forms/model/FormNumbers.h"
#include "returnforms/business/ResultChain.h"

#include <span>

namespace variants {

namespace {

constexpr CopyKind T = CopyKind::Text;
constexpr CopyKind N = CopyKind::Number;

// A row of single fields or ranges given as field numbers of the two forms.
constexpr CopyRow r(int n, int a, CopyKind k = N)
{
    return {n, n, a, a, k};
}
constexpr CopyRow r(int nFirst, int nLast, int aFirst, int aLast, CopyKind k = N)
{
    return {nFirst, nLast, aFirst, aLast, k};
}

// The lists name only fields their forms' pages hold: a field of one side that the other form's
// pages have no place for does not move.
constexpr CopyRow kN1[] = {
    r(150000005, 150000008, 275000005, 275000008, T),
    r(150000013, 275000013, T),
    r(150000909, 275000910, T),
    r(150000026, 275000026, T),
    r(150000022, 275000022, T),
    r(150000030, 150000032, 275000030, 275000032),
    r(150000035, 150000038, 275000035, 275000038),
    r(150000034, 275000034),
    r(150000039, 150000040, 275000039, 275000040),
    r(150000045, 275000045),
    r(150000047, 150000049, 275000047, 275000049),
    r(150000042, 275000060),
    r(150000101, 275000057),
    r(150000043, 275000061),
    r(150000052, 275000052),
    // N1's own VAT entries on page 2 (not its totals with the variants) to N1A's page 1.
    r(150005901, 275000907),
    r(150005902, 150005903, 275000905, 275000906),
    r(150005918, 275000908),
    r(150005007, 275005007),
    r(150005015, 150005019, 275005015, 275005019),
    r(150005027, 150005031, 275005027, 275005031),
    r(150005040, 150005043, 275005040, 275005043),
    r(150005045, 275005045),
    r(150005046, 275005070),
    r(150005060, 150005063, 275005050, 275005053),
    r(150005075, 150005077, 275005060, 275005062),
    r(150005079, 275005064),
};

constexpr CopyRow kN2[] = {
    // The calendar-year box with the others, so that the fiscal year arrives as it is.
    r(155000005, 155000008, 280000005, 280000008, T),
    r(155000013, 280000013, T),
    r(155000910, 280000910, T),
    r(155000026, 280000026, T),
    r(155000022, 280000025, T),
    r(155000901, 280000907),
    r(155000902, 155000903, 280000905, 280000906),
    r(155000908, 280000908),
    r(155005001, 155005002, 280005001, 280005002),
    r(155005004, 155005005, 280005004, 280005005),
    r(155005003, 280005003),
    r(155005006, 155005008, 280005006, 280005008),
    r(155005011, 155005012, 280005011, 280005012),
    r(155005021, 280005021),
    r(155005025, 280005024),
    r(155005023, 280005023),
    r(155005079, 280005041),
    r(155005031, 280005028),
    r(155005017, 280005035),
    r(155005033, 155005034, 280005036, 280005037),
    r(155010006, 280010006),
    r(155010008, 155010009, 280010008, 280010009),
    r(155010011, 155010013, 280010011, 280010013),
    r(155010015, 155010019, 280010015, 280010019),
    r(155010027, 155010031, 280010027, 280010031),
    r(155010033, 155010042, 280010033, 280010042),
    r(155010044, 155010045, 280010044, 280010045),
    r(155010047, 155010051, 280010048, 280010052),
    r(155010052, 155010056, 280010056, 280010060),
};

constexpr CopyRow kRN2[] = {
    r(156000004, 281000004),
    r(156000006, 156000010, 281000006, 281000010),
    r(156000012, 156000013, 281000012, 281000013),
    r(156000047, 281000047),
    r(156000021, 156000025, 281000021, 281000025),
    r(156000031, 281000031),
    r(156000034, 156000035, 281000034, 281000035),
    r(156000037, 281000037),
    r(156000032, 281000032),
    r(156000040, 156000044, 281000040, 281000044),
    r(156000050, 281000050),
    r(156000055, 156000061, 281000055, 281000061),
    r(156005001, 156005004, 281005001, 281005004),
    r(156005006, 156005009, 281005006, 281005009),
    r(156005017, 156005018, 281005017, 281005018),
    r(156005020, 281005020),
    r(156005022, 281005022),
    r(156005027, 281005027),
    r(156005030, 281005030),
    r(156005035, 156005036, 281005035, 281005036),
    r(156005038, 156005040, 281005038, 281005040),
    r(156005042, 281005042),
    r(156005047, 281005047),
    r(156005049, 281005049),
    r(156005052, 281005052),
    r(156005041, 281005041),
    r(156005055, 281005055),
    r(156005061, 156005064, 281005061, 281005064),
    r(156005066, 156005068, 281005066, 281005068),
    r(156005070, 156005075, 281005070, 281005075),
    r(156005077, 156005078, 281005077, 281005078),
    r(156005080, 156005081, 281005080, 281005081),
};

std::span<const CopyRow> rowsOf(int sourceFormNo)
{
    switch (sourceFormNo) {
    case form::N1: case form::N1A: return kN1;
    case form::N2: case form::N2A: return kN2;
    case form::RN2: case form::RN2A: return kRN2;
    default: return {};
    }
}

bool isVariantSide(int sourceFormNo)
{
    return sourceFormNo == form::N1A || sourceFormNo == form::N2A || sourceFormNo == form::RN2A;
}

} // namespace

int variantOf(int sourceFormNo)
{
    switch (sourceFormNo) {
    case form::N1: return form::N1A;
    case form::N1A: return form::N1;
    case form::N2: return form::N2A;
    case form::N2A: return form::N2;
    case form::RN2: return form::RN2A;
    case form::RN2A: return form::RN2;
    default: return 0;
    }
}

std::vector<CopyRow> copyRows(int sourceFormNo)
{
    const std::span<const CopyRow> rows = rowsOf(sourceFormNo);
    return {rows.begin(), rows.end()};
}

std::vector<CopyStep> copySteps(int sourceFormNo)
{
    const bool fromVariant = isVariantSide(sourceFormNo);
    std::vector<CopyStep> steps;
    for (const CopyRow& row : rowsOf(sourceFormNo))
        for (int i = 0; row.nFirst + i <= row.nLast; ++i) {
            const int n = row.nFirst + i, a = row.aFirst + i;
            steps.push_back(fromVariant ? CopyStep{a, n, row.kind} : CopyStep{n, a, row.kind});
        }
    return steps;
}

std::vector<int> derivedResults(int sourceFormNo)
{
    switch (sourceFormNo) {
    case form::N1: return resultchain::openingResults(resultchain::n1Map());
    case form::N1A: return resultchain::openingResults(resultchain::n1aMap());
    case form::N2: return resultchain::openingResults(resultchain::n2Map());
    case form::N2A: return resultchain::openingResults(resultchain::n2aMap());
    default: return {};
    }
}

} // namespace variants
