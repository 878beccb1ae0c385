/*
 * Moves values between the dialog fields, the data form and the calculation's records by means of
 * tables instead of code for each field. Dialog values (931...) go to data fields (900...) with
 * kDialogToData, readInputRecord fills In from those, and writeResults puts Out and parts of In
 * back, after which kResultPage and kDialogRefresh bring them to the result page and the dialogs.
 * Tables are written with this year's field numbers, and nextYearField shifts them for next year.
 * Rows run in table order and later rows may read what earlier ones wrote, so their order matters.
 * Values are read and written in instance 1.
 */
#include "tax/pages/PersonTaxMaps.h"

#include "core/NumberUtil.h"
#include "forms/model/VtForm.h"

#include <array>
#include <algorithm>
#include <cmath>

namespace taxmaps {
namespace {

// These helpers build table rows with the target first and the sources after it, the same
// direction as an assignment. A row built without cur or next applies to both years.
constexpr Row cp(int t, int a) { return {t, Op::Copy, a}; }
constexpr Row num(int t, double k) { return {t, Op::Const, 0, 0, 0, k}; }
constexpr Row txt(int t, int a) { return {t, Op::Text, a}; }
// Writes 1 or 0, never blank. Together with ne it turns one number into a pair of opposite boxes:
// when field 900000099 holds 0, box 931020111 gets 1 and 931020112 gets 0.
constexpr Row eq(int t, int a, double k) { return {t, Op::Eq, a, 0, 0, k}; }
constexpr Row ne(int t, int a, double k) { return {t, Op::Ne, a, 0, 0, k}; }
// Writes the constant only if field a is nonzero and otherwise leaves the target as it was.
// Several such rows with one target therefore read a group of radio buttons, where the marked
// button supplies the value.
constexpr Row numIf(int t, double k, int a) { return {t, Op::ConstIf, a, 0, 0, k}; }
// Picks one of two texts by whether field a is nonzero. The row keeps bare pointers, so the texts
// must outlive the table, as string literals do.
constexpr Row choose(int t, int a, const char* yes, const char* no)
{
    return {t, Op::Choose, a, 0, 0, 0, yes, no};
}
// General form for the operations with up to three sources. An operand left at 0 reads as 0.0 in
// apply, which lets a sum of two fields use the same operation as a sum of three.
constexpr Row op(int t, Op o, int a, int b = 0, int c = 0) { return {t, o, a, b, c}; }
constexpr Row overK(int t, int a, double k) { return {t, Op::OverK, a, 0, 0, k}; }
// Takes the row by value and returns a changed copy, so one row can be wrapped for this year and a
// variant of it for next year.
constexpr Row cur(Row r)
{
    r.year = Year::Current;
    return r;
}
constexpr Row next(Row r)
{
    r.year = Year::Next;
    return r;
}

// One row shared by kNewDialogData and kDialogRefresh, so that a new dialog and a refreshed one
// work out the support-area box alike.
constexpr Row kSupportArea = op(931011204, Op::SupportArea, 900000168, 900000170);

// Start values for the dialogs of a new calculation. The order counts: the constants are written
// to the data fields first and copied to the dialogs afterwards, and the parish row sets 900000168
// before kSupportArea reads it. Both the standard rates (such as 931015002) and the chosen rates
// (931015003) start from the same year constant, here 900010030, so the year constants have to be
// in the form before these rows are applied.
const Row kNewDialogData[] = {
    num(900000009, 12), num(900000084, 100), num(900000023, 1), num(900000133, 100), num(900000134, 100),
    cur(op(900000168, Op::ParishFlag, 900000170)),
    cp(931014010, 900000084), cp(931014011, 900000023), cp(931014044, 900000133),
    cp(931014045, 900000134), cur(cp(931014046, 900000156)), cur(cp(931014047, 900000157)),
    cp(931014057, 900000165), cp(931014058, 900000166), cp(931014059, 900000167),
    cur(kSupportArea), cp(931011038, 900000009), eq(931020111, 900000099, 0),
    ne(931020112, 900000099, 0), cur(choose(930000040, 900000079, "", "X")),
    cur(choose(930000041, 900000079, "X", "")),
    eq(931005111, 900000029, 0), eq(931005112, 900000029, 3), eq(931005113, 900000029, 30),
    eq(931005114, 900000030, 0), eq(931005115, 900000030, 10), cp(931005117, 900000066),
    cp(931005118, 900000067), cp(931005119, 900000068), cp(931005120, 900000031),
    op(931005121, Op::AllZero, 900000067, 900000068, 900000031), cp(931015002, 900010030),
    cp(931015004, 900010034), cp(931015006, 900010035), cp(931015008, 900010036),
    cp(931015010, 900010031), cp(931015012, 900010032), cp(931015014, 900010033),
    cp(931015003, 900010030), cp(931015005, 900010034), cp(931015007, 900010035),
    cp(931015011, 900010031), cp(931015009, 900010036), cp(931015013, 900010032),
    cp(931015015, 900010033), cp(931004002, 900010030), cp(931004004, 900010034),
    cp(931004006, 900010035), cp(931004008, 900010036), cp(931004010, 900010031),
    cp(931004012, 900010032), cp(931004014, 900010033),
    // The foreign-tax method as the refresh shows it: a new calculation keeps deduction.
    eq(931017101, 900000081, 0), cp(931018201, 900000115),
    ne(931018202, 900000116, 0), eq(931018203, 900000116, 0), cp(931018204, 900000117),
    cp(931022001, 900000143), cp(931022002, 900000144), cp(931022003, 900000145),
    cp(931022004, 900000146), txt(931020005, 900000112), txt(931020006, 900000113),
};

// Turns the number in 900000029 into three buttons: 30 marks 931005113 and clears the other two,
// and a value besides 0, 3 and 30 leaves the three unmarked. kDialogRefresh has no rows for these
// buttons, so a plain refresh does not set them.
const Row kRadioStates[] = {
    eq(931005111, 900000029, 0), eq(931005112, 900000029, 3), eq(931005113, 900000029, 30),
};

// The way back from the dialogs to the data fields, for values a person can enter. Buttons become
// numbers again: with only 931005113 marked, the rows for 0 and 3 are passed over and 900000029
// gets 30. With none marked it keeps its old number. Two rows write 900000116, and the later one,
// from 931018203, decides; they agree as long as the two boxes are opposite, which
// DSBSjoInkomst::checkControl sees to when one is checked.
const Row kDialogToData[] = {
    cp(900000017, 931011001), cp(900000018, 931011002), cp(900000019, 931011003),
    cp(900000020, 931011004), cp(900000022, 931011007), cp(900000009, 931011038),
    cp(900000010, 931011040), cp(900000012, 931011042), cp(900000100, 931011045),
    cp(900000063, 931011201), cp(900000114, 931011202), cp(900000162, 931011203),
    cur(cp(900000168, 931011204)), cp(900000101, 931019001), cp(900000102, 931019003),
    cp(900000103, 931019004), cp(900000143, 931022001), cp(900000144, 931022002),
    cp(900000145, 931022003), cp(900000146, 931022004), cp(900000049, 931008022),
    cp(900000050, 931008023), cp(900000051, 931008024), cp(900000028, 931005003),
    cp(900000024, 931005004), cp(900000025, 931005006), cp(900000026, 931005007),
    cp(900000071, 931005010), cp(900000034, 931005011), cp(900000053, 931005014),
    numIf(900000029, 0, 931005111), numIf(900000029, 3, 931005112), numIf(900000029, 30, 931005113),
    numIf(900000030, 0, 931005114), numIf(900000030, 10, 931005115), cp(900000066, 931005117),
    cp(900000067, 931005118), cp(900000068, 931005119), cp(900000031, 931005120),
    cp(900010030, 931015002), cp(900010034, 931015004), cp(900010035, 931015006),
    cp(900010036, 931015008), cp(900010031, 931015010), cp(900010032, 931015012),
    cp(900010033, 931015014), cp(900000085, 931015003), cp(900000086, 931015005),
    cp(900000087, 931015007), cp(900000088, 931015009), cp(900000089, 931015011),
    cp(900000091, 931015013), cp(900000090, 931015015), cp(900000075, 931004030),
    cp(900000076, 931004031), cp(900000108, 931004040), cp(900000109, 931004041),
    cp(900000074, 931006022), cp(900000061, 931006023), cp(900000052, 931007002),
    cp(900000054, 931007003), cp(900000055, 931007004), cp(900000056, 931007005),
    cp(900000072, 931007006), cp(900000073, 931007007), cp(900000082, 931007009),
    cp(900000171, 931007008), cp(900000060, 931002022), cp(900000095, 931002023),
    cp(900000036, 931012022), cp(900000035, 931012023), cp(900000046, 931000022),
    cp(900000047, 931000023), cp(900000048, 931000024), cp(900000037, 931000030),
    cp(900000038, 931000031), cp(900000039, 931000032), cp(900000040, 931000036),
    cp(900000041, 931000037), cp(900000042, 931000038), cp(900000043, 931000039),
    cp(900000044, 931000040), cp(900000045, 931000041), cp(900000123, 931001002),
    cp(900000124, 931001003), cp(900000125, 931001004), cp(900000126, 931001006),
    cp(900000127, 931001007), cp(900000128, 931001008), cp(900000141, 931001011),
    cp(900000169, 931001013), cp(900000084, 931014010), cp(900000023, 931014011),
    cp(900000083, 931014024), cp(900000129, 931014038), cp(900000130, 931014040),
    cp(900000133, 931014044), cp(900000134, 931014045), cur(cp(900000156, 931014046)),
    cur(cp(900000157, 931014047)), cp(900000158, 931014048), cp(900000165, 931014057),
    cp(900000166, 931014058), cp(900000167, 931014059), cp(900000032, 931013022),
    cp(900000033, 931013023), cp(900000069, 931013024), cp(900000057, 931009022),
    cp(900000058, 931009023), cp(900000119, 931009024), ne(900000099, 931020112, 0),
    txt(900000110, 931020001), cp(900000096, 931020002), txt(900000111, 931020003),
    cp(900000097, 931020004), txt(900000112, 931020005), txt(900000113, 931020006),
    cp(900000098, 931020007), cp(900000077, 931017022), cp(900000078, 931017023),
    cp(900000080, 931017024), cp(900000147, 931017031), eq(900000081, 931017101, 0),
    cp(900000163, 931024001), cp(900000164, 931024002), cp(900000115, 931018201),
    ne(900000116, 931018202, 0), eq(900000116, 931018203, 0), cp(900000117, 931018204),
    cp(900000118, 931018001), cp(900000120, 931018002), cp(900000121, 931018003),
};

// Fills the result page. Amounts that can go either way get their heading from a flag in the
// results: 900005024 nonzero gives "Kvarskatt", zero gives "Överskjutande skatt". The interest is
// shown without its sign.
const Row kResultPage[] = {
    txt(930000001, 900000001), cp(930000005, 900005009), cp(930000006, 900005008),
    cp(930000008, 900005007), cp(930000009, 900005033), cp(930000010, 900005040),
    cp(930000011, 900005041), cp(930000012, 900005013), cp(930000013, 900005010),
    cp(930000014, 900005011), cp(930000015, 900005012), cp(930000020, 900005015),
    cp(930000022, 900005017), cp(930000023, 900005063), cp(930000025, 900005018),
    cp(930000026, 900005019), cp(930000027, 900005023), cp(930000029, 900000062),
    cp(930000031, 900005020), op(930000032, Op::Abs, 900000070), cp(930000034, 900005022),
    choose(930000030, 900005024, "Kvarskatt", "Överskjutande skatt"),
    choose(930000033, 900005026, "ATT BETALA", "ATT ÅTERFÅ"),
};

// Brings data and results to the dialogs after a calculation. The wealth rows build on each other
// and must keep their order: with a tax of 3000 in 931008032, 600000 in 931008030 and 1000000 in
// 931008031, the share 931008033 is 1800; if 931008034 is 300, 931008035 becomes 1500. Limits that
// differ by year come as a cur and next pair: 9500 in 900000136 gives 2500 over 7000 this year and
// 1500 over 8000 next year.
const Row kDialogRefresh[] = {
    cp(931011001, 900000017), cp(931011002, 900000018), cp(931011003, 900000019),
    cp(931011004, 900000020), cp(931011007, 900000022), cp(931011010, 900005003),
    cp(931011015, 900005028), cp(931011038, 900000009), cp(931011040, 900000010),
    cp(931011042, 900000012), cp(931011045, 900000100), cp(931011201, 900000063),
    cp(931011202, 900000114), cp(931011203, 900000162), cur(kSupportArea),
    cp(931021001, 900000135), cp(931021002, 900000136), cur(overK(931021003, 900000136, 7000)),
    next(overK(931021003, 900000136, 8000)),
    cp(931021004, 900000137), cp(931021005, 900000138), cp(931021006, 900000139),
    cur(overK(931021007, 900000139, 1000)), next(overK(931021007, 900000139, 5000)),
    cp(931021008, 900000017), cp(931023001, 900000148),
    cp(931023002, 900000149), cp(931023003, 900000150), cp(931023004, 900000151),
    overK(931023005, 900000151, 1000), cp(931023006, 900000152), cp(931023007, 900000153),
    cp(931023008, 900000154), cp(931023009, 900000155), cp(931023010, 900005001),
    op(931010001, Op::Pick, 900000122, 900000017, 900000114),
    op(931010002, Op::Sum, 900000018, 900000019), cp(931010003, 900000020),
    cp(931010004, 900000120), cp(931010005, 900005004), cp(931010007, 900005016),
    cp(931010008, 900005072), cp(931010010, 900005002), cp(931010011, 900005009),
    cp(931019001, 900000101), cp(931019003, 900000102), cp(931019004, 900000103),
    cp(931019005, 900005029), op(931016001, Op::Pick, 900000122, 900000017, 900000114),
    op(931016002, Op::Sum, 900000018, 900000019), cp(931016003, 900000020),
    cp(931016004, 900000120), cp(931016005, 900005004), cp(931016007, 900005016),
    cp(931016008, 900005072), cp(931016010, 900005002), cp(931016011, 900005008),
    cp(931022001, 900000143), cp(931022002, 900000144), cp(931022003, 900000145),
    cp(931022004, 900000146), cp(931008022, 900000049), cp(931008023, 900000050),
    cp(931008024, 900000051), op(931008025, Op::PosSum, 900000049, 900000050, 900000051),
    op(931008026, Op::Sum, 900000049, 900000050, 900000051), cp(931008027, 900010011),
    op(931008028, Op::Thousands, 900005115, 900010011), cp(931008029, 900005129),
    cp(931008030, 900000049), op(931008031, Op::PosSum, 900000049, 900000050, 900000051),
    cp(931008032, 900005129), op(931008033, Op::Share, 931008032, 931008030, 931008031),
    op(931008034, Op::PosDiff, 900005089, 900005101), op(931008035, Op::PosDiff, 931008033, 931008034),
    op(931005001, Op::PosDiff, 900000018, 900000106), cp(931005003, 900000028),
    cp(931005004, 900000024), op(931005005, Op::PosDiff, 900000019, 900000106),
    cp(931005006, 900000025), cp(931005007, 900000026), cp(931005010, 900000071),
    cp(931005011, 900000034), cp(931005012, 900005040), cp(931005014, 900000053),
    cp(931005117, 900000066), cp(931005118, 900000067), cp(931005119, 900000068),
    cp(931005120, 900000031), cp(931015002, 900010030), cp(931015004, 900010034),
    cp(931015006, 900010035), cp(931015008, 900010036), cp(931015010, 900010031),
    cp(931015012, 900010032), cp(931015014, 900010033), cp(931015003, 900000085),
    cp(931015005, 900000086), cp(931015007, 900000087), cp(931015009, 900000088),
    cp(931015011, 900000089), cp(931015013, 900000091), cp(931015015, 900000090),
    cp(931004002, 900005047), cp(931004004, 900005051), cp(931004006, 900005052),
    cp(931004008, 900005053), cp(931004010, 900005048), cp(931004012, 900005049),
    cp(931004014, 900005050), cp(931004016, 900005046), cp(931004003, 900005054),
    cp(931004005, 900005058), cp(931004007, 900005059), cp(931004009, 900005060),
    cp(931004011, 900005055), cp(931004013, 900005057), cp(931004015, 900005056),
    cp(931004017, 900005040), cp(931004018, 900005131), cp(931004022, 900005132),
    cp(931004023, 900005133), cp(931004024, 900005134), cp(931004030, 900000075),
    cp(931004031, 900000076), cp(931004032, 900005134), cp(931004040, 900000108),
    cp(931004041, 900000109), cp(931004042, 900005135), cp(931004050, 900005136),
    cp(931004060, 900005140), cp(931004061, 900005141), cp(931004062, 900005142),
    cp(931004063, 900005143), cp(931004064, 900005144), cp(931004065, 900005145),
    cp(931004066, 900005146), cp(931004067, 900005147), cp(931006022, 900000074),
    cp(931006023, 900000061), cp(931007002, 900000052), cp(931007003, 900000054),
    cp(931007004, 900000055), cp(931007005, 900000056), cp(931007006, 900000072),
    cp(931007007, 900000073), cp(931007009, 900000082), cp(931007008, 900000171),
    cp(931002022, 900000060), cp(931002023, 900000095), cp(931012022, 900000036),
    cp(931012023, 900000035), cp(931003032, 900005093), cp(931003033, 900005094),
    cp(931003034, 900005095), cp(931003035, 900005097), cp(931003036, 900005098),
    cp(931003037, 900005099), cp(931000022, 900000046), cp(931000023, 900000047),
    cp(931000024, 900000048), cp(931000030, 900000037), cp(931000031, 900000038),
    cp(931000032, 900000039), cp(931000036, 900000040), cp(931000037, 900000041),
    cp(931000038, 900000042), cp(931000039, 900000043), cp(931000040, 900000044),
    cp(931000041, 900000045), cp(931001002, 900000123), cp(931001003, 900000124),
    cp(931001004, 900000125), cp(931001005, 900005118), cp(931001006, 900000126),
    cp(931001007, 900000127), cp(931001008, 900000128), cp(931001009, 900005119),
    cp(931001010, 900005015), cp(931001011, 900000141), cp(931001013, 900000169),
    cp(931014002, 900000121), cp(931014010, 900000084), cp(931014011, 900000023),
    op(931014022, Op::Minus, 900005001), cp(931014024, 900000083), cp(931014026, 900005065),
    cp(931014028, 900005071), cp(931014030, 900005062), cp(931014031, 900005061),
    cp(931014032, 900005064), op(931014033, Op::Sum, 900000125, 900000128),
    cp(931014034, 900005070), cp(931014038, 900000129), cp(931014039, 900005120),
    cp(931014040, 900000130), cp(931014041, 900005122), cp(931014042, 900005068),
    cp(931014043, 900005121), cp(931014044, 900000133), cp(931014045, 900000134),
    cp(931014051, 900000160), cp(931014052, 900000132), cur(cp(931014046, 900000156)),
    cur(cp(931014047, 900000157)), cp(931014048, 900000158), cp(931014049, 900005069),
    cp(931014057, 900000165), cp(931014058, 900000166), cp(931014059, 900000167),
    cp(931013022, 900000032), cp(931013023, 900000033), cp(931013024, 900000069),
    cp(931009022, 900000057), cp(931009023, 900000058), cp(931009024, 900000119),
    eq(931020111, 900000099, 0), ne(931020112, 900000099, 0), txt(931020001, 900000110),
    cp(931020002, 900000096), txt(931020003, 900000111), cp(931020004, 900000097),
    txt(931020005, 900000112), txt(931020006, 900000113), cp(931020007, 900000098),
    cp(931017022, 900000077), cp(931017023, 900000078), cp(931017024, 900000080),
    cp(931017031, 900000147), cp(931017025, 900005107), cp(931017026, 900005108),
    cp(931017027, 900005109), cp(931017028, 900005111), cp(931017029, 900005112),
    cp(931017030, 900005110), eq(931017101, 900000081, 0), cp(931024001, 900000163),
    cp(931024002, 900000164), cp(931018201, 900000115), ne(931018202, 900000116, 0),
    eq(931018203, 900000116, 0), cp(931018204, 900000117), cp(931018001, 900000118),
    cp(931018002, 900000120), cp(931018003, 900000121),
};

// Cuts negative values to 0. A NaN also gives 0, because its comparison with 0 is false.
double positive(double x) { return x >= 0 ? x : 0; }

// Defaults for a new data form. The rates that readInputRecord later takes as the applied ones
// (900010039 to 900010046) are filled from the standard rates, so a new calculation starts with
// the standard charges until other rates are stored.
const InputRow kNewDataForm[] = {
    {900010039, &In::standardSjukforsakringsavgift}, {900010040, &In::standardArbetsskadeavgift},
    {900010041, &In::standardArbetsmarknadsavgift}, {900010042, &In::standardAllmanLoneavgift},
    {900010044, &In::standardEfterlevandepensionsavgift}, {900010045, &In::standardAlderspensionsavgift},
    {900010046, &In::standardForaldraforsakringsavgift}, {900000084, &In::bredbandAndelProcent},
    {900000023, &In::bredbandAntal}, {900000009, &In::antalManader}, {900000029, &In::karenstid},
    {900000030, &In::nedsattningProcent}, {900000066, &In::avgiftFlagga1}, {900000067, &In::avgiftFlagga2},
    {900000068, &In::avgiftFlagga3}, {900000031, &In::avgiftFlagga4}, {900000081, &In::avrakningMetod},
    {900000133, &In::fastighetAgarandelProcent}, {900000134, &In::fastighetTaxenhetAndelProcent},
    {900000115, &In::sjoinkomst}, {900000116, &In::sjoinkomstNarfart}, {900000117, &In::sjoinkomstHelAr},
    {900000143, &In::uppgift143}, {900000144, &In::uppgift144}, {900000145, &In::uppgift145},
    {900000146, &In::uppgift146}, {900000112, &In::beslutsdatumSlutligSkatt}, {900000113, &In::betalningsdag},
};

// Amounts and rates fixed by the income year. The same standard rates that kNewDataForm puts in
// the applied fields are stored here under 900010030 to 900010036, where the dialogs find them for
// comparison. The wealth exemption 900010011 is missing from this list because writeResults
// supplies it.
const InputRow kYearConstants[] = {
    {900010001, &In::tidigareNedreSkiktgrans1}, {900010002, &In::tidigareNedreSkiktgrans2},
    {900010003, &In::tidigareNedreSkiktgrans3}, {900010004, &In::tidigareNedreSkiktgrans4},
    {900010005, &In::prisbasbelopp}, {900010006, &In::forhojtPrisbasbelopp},
    {900010007, &In::nedreSkiktgrans}, {900010008, &In::ovreSkiktgrans},
    {900010009, &In::statligSkattesatsNedre}, {900010010, &In::statligSkattesatsOvre},
    {900010013, &In::grundavdragParameter1}, {900010014, &In::grundavdragLagstaAndel},
    {900010015, &In::grundavdragParameter3}, {900010016, &In::grundavdragParameter4},
    {900010017, &In::grundavdragParameter5}, {900010018, &In::pensionsavgiftAvrundning},
    {900010019, &In::parameterSats}, {900010020, &In::kapitalskattesats},
    {900010021, &In::formogenhetsskattesats}, {900010022, &In::expansionsfondsskattSats},
    {900010023, &In::fodelsearGransYngre}, {900010024, &In::allmanPensionsavgiftSats},
    {900010025, &In::sjukforsakringsavgiftKarens3}, {900010026, &In::sjukforsakringsavgiftKarens30},
    {900010027, &In::sarskildLoneskattSats}, {900010028, &In::sarskildLoneskattAldreSats},
    {900010029, &In::sjukforsakringsavgiftNormal}, {900010030, &In::standardSjukforsakringsavgift},
    {900010031, &In::standardArbetsskadeavgift}, {900010032, &In::standardAllmanLoneavgift},
    {900010033, &In::standardArbetsmarknadsavgift}, {900010034, &In::standardEfterlevandepensionsavgift},
    {900010035, &In::standardAlderspensionsavgift}, {900010036, &In::standardForaldraforsakringsavgift},
};

// The data fields that make up the calculation's input. One number may serve different members by
// year: 900000158 is the installation cost this year and the working income next year. One field
// may also fill two members, as 900000132 does. The last two rows read the result page into
// rantaBelopp and forseningsavgift, which earlier rows have filled from 900000070 and 900000062;
// being later, the page's values win, so keep them last.
const InputRow kDataToInput[] = {
    {900000001, &In::namn}, {900000002, &In::personnummer}, {900000003, &In::uppgift3},
    {900000004, &In::uppgift4}, {900000005, &In::kommun}, {900000006, &In::forsamling},
    {900000007, &In::uppgift7}, {900000008, &In::kommunalSkattesats}, {900000009, &In::antalManader},
    {900000010, &In::ejGrundavdragsgrundande}, {900000012, &In::uppgift12}, {900000014, &In::ensamstaende},
    {900000015, &In::dodsbo}, {900000016, &In::markeringJa}, {900000017, &In::inkomstAvTjanst},
    {900000018, &In::aktivNaringsverksamhet}, {900000019, &In::passivNaringsverksamhet},
    {900000020, &In::allmannaAvdrag}, {900000022, &In::kapitalinkomst}, {900000023, &In::bredbandAntal},
    {900000024, &In::aktivNaringsverksamhet2}, {900000025, &In::egenPensionsforsakringspremie},
    {900000026, &In::pensionskostnadAnstallda}, {900000028, &In::sjukpenninggrundandeAnnan},
    {900000029, &In::karenstid}, {900000030, &In::nedsattningProcent}, {900000031, &In::avgiftFlagga4},
    {900000032, &In::preliminarSkatt1}, {900000033, &In::preliminarSkatt2}, {900000034, &In::avdragPassiv},
    {900000035, &In::mervardesskattUtgaende}, {900000036, &In::mervardesskattAvdrag},
    {900000037, &In::tidigareBeskattningsbarInkomst9}, {900000038, &In::tidigareBeskattningsbarInkomst8},
    {900000039, &In::tidigareBeskattningsbarInkomst7}, {900000040, &In::tidigareBeskattningsbarInkomst6},
    {900000041, &In::tidigareBeskattningsbarInkomst5}, {900000042, &In::tidigareBeskattningsbarInkomst4},
    {900000043, &In::tidigareBeskattningsbarInkomst3}, {900000044, &In::tidigareBeskattningsbarInkomst2},
    {900000045, &In::tidigareBeskattningsbarInkomst1}, {900000046, &In::fordelningsArBakat},
    {900000047, &In::fordelningsArFramtida}, {900000048, &In::inkomstAttFordela},
    {900000049, &In::formogenhetEgen}, {900000050, &In::formogenhetAndel2},
    {900000051, &In::formogenhetAndel3}, {900000052, &In::taxeringsvardeSmahus},
    {900000053, &In::nedsattningUnderlag}, {900000054, &In::taxeringsvardeUtlandsbostad},
    {900000055, &In::taxeringsvardeHyreshus}, {900000056, &In::taxeringsvardeHyreshusNedsatt},
    {900000057, &In::inbetalning1}, {900000058, &In::fyllnadsinbetalning}, {900000059, &In::uppgift59},
    {900000060, &In::avkastningsskattUnderlag15}, {900000061, &In::expansionsfondAvsattning},
    {900000062, &In::forseningsavgift}, {900000063, &In::grundavdragUtanJamforelse},
    {900000162, &In::lagstaGrundavdrag}, {900000168, &In::grundavdragTillaggFlagga, Year::Current},
    {900000170, &In::grundavdragTillaggSparr, Year::Current},
    {900000064, &In::marginalTillagg, Year::Current}, {900000065, &In::uppgift65},
    {900000066, &In::avgiftFlagga1}, {900000067, &In::avgiftFlagga2}, {900000068, &In::avgiftFlagga3},
    {900000069, &In::preliminarSkatt3}, {900000070, &In::rantaBelopp}, {900000071, &In::avdragAktiv},
    {900000072, &In::taxeringsvardeIndustri}, {900000171, &In::taxeringsvardeVattenkraft, Year::Current},
    {900000171, &In::taxeringsvardeVattenkraft2, Year::Next}, {900000073, &In::taxeringsvardeLokaler},
    {900000074, &In::expansionsfondAterforing}, {900000075, &In::nedsattningAnnanVerksamhet1},
    {900000076, &In::nedsattningAnnanVerksamhet2}, {900000077, &In::utlandskInkomst},
    {900000078, &In::utlandskInkomst2}, {900000080, &In::utlandskSkatt1}, {900000147, &In::utlandskSkatt2},
    {900000081, &In::avrakningMetod}, {900000163, &In::utlandskAvrakning1},
    {900000164, &In::utlandskAvrakning2}, {900000082, &In::taxeringsvardeSmahusNedsatt},
    {900000083, &In::bredbandKostnad}, {900000084, &In::bredbandAndelProcent},
    {900000156, &In::miljoinstallationTak10000, Year::Current},
    {900000157, &In::miljoinstallationTak15000, Year::Current},
    {900000158, &In::miljoinstallationKostnad, Year::Current}, {900000158, &In::arbetsinkomst, Year::Next},
    {900000085, &In::valdSjukforsakringsavgift}, {900000086, &In::valdEfterlevandepensionsavgift},
    {900000087, &In::valdAlderspensionsavgift}, {900000088, &In::valdForaldraforsakringsavgift},
    {900000089, &In::valdArbetsskadeavgift}, {900000090, &In::valdArbetsmarknadsavgift},
    {900000091, &In::valdAllmanLoneavgift}, {900000092, &In::dodsboTidigare}, {900000093, &In::uppgift93},
    {900000094, &In::uppgift94}, {900000095, &In::avkastningsskattUnderlag27}, {900000096, &In::basrantaSats},
    {900000097, &In::basrantaAndradSats}, {900000098, &In::rantaBeraknad}, {900000099, &In::rantaAutomatik},
    {900000100, &In::uppgift100}, {900000101, &In::kommunalInkomstskatt}, {900000102, &In::kyrkoavgift},
    {900000103, &In::begravningsavgift}, {900000104, &In::begravningsavgiftSats},
    {900000105, &In::kyrkoavgiftSats}, {900000106, &In::avdragEgenavgifterGemensamt},
    {900000107, &In::fastighetTyp}, {900000108, &In::regionalNedsattningAnnan1},
    {900000109, &In::regionalNedsattningAnnan2}, {900000110, &In::basrantaDatum},
    {900000111, &In::basrantaAndradDatum}, {900000112, &In::beslutsdatumSlutligSkatt},
    {900000113, &In::betalningsdag}, {900000114, &In::expertskatt}, {900000115, &In::sjoinkomst},
    {900000116, &In::sjoinkomstNarfart}, {900000117, &In::sjoinkomstHelAr}, {900000118, &In::sjoinkomstDagar},
    {900000119, &In::inbetalning2}, {900000120, &In::sjoinkomstAvdrag},
    {900000121, &In::sjoinkomstSkattereduktion}, {900000122, &In::skattepliktigTjanst},
    {900000123, &In::pensionsgrundandeLon}, {900000124, &In::pensionsgrundandeLonAvdrag},
    {900000169, &In::pensionsgrundandeOvrig}, {900000125, &In::pensionsunderlagLon},
    {900000126, &In::pensionsgrundandeNaring}, {900000127, &In::pensionsgrundandeNaringAvdrag},
    {900000128, &In::pensionsunderlagNaring}, {900000129, &In::fackforeningsavgift},
    {900000130, &In::aKassaavgift}, {900000132, &In::fastighetTaxeringsvarde}, {900000132, &In::uppgift132},
    {900000133, &In::fastighetAgarandelProcent}, {900000134, &In::fastighetTaxenhetAndelProcent},
    {900000135, &In::uppgift135}, {900000136, &In::uppgift136}, {900000137, &In::uppgift137},
    {900000138, &In::uppgift138}, {900000139, &In::uppgift139}, {900000143, &In::uppgift143},
    {900000144, &In::uppgift144}, {900000145, &In::uppgift145}, {900000146, &In::uppgift146},
    {900000160, &In::reduktionFormogenhetsskatt}, {900000167, &In::reduktionStormfalldSkog},
    {900010001, &In::tidigareNedreSkiktgrans1}, {900010002, &In::tidigareNedreSkiktgrans2},
    {900010003, &In::tidigareNedreSkiktgrans3}, {900010004, &In::tidigareNedreSkiktgrans4},
    {900010005, &In::prisbasbelopp}, {900010006, &In::forhojtPrisbasbelopp},
    {900010007, &In::nedreSkiktgrans}, {900010008, &In::ovreSkiktgrans},
    {900010009, &In::statligSkattesatsNedre}, {900010010, &In::statligSkattesatsOvre},
    {900010011, &In::formogenhetFribelopp}, {900010013, &In::grundavdragParameter1},
    {900010014, &In::grundavdragLagstaAndel}, {900010015, &In::grundavdragParameter3},
    {900010016, &In::grundavdragParameter4}, {900010017, &In::grundavdragParameter5},
    {900010018, &In::pensionsavgiftAvrundning}, {900010019, &In::parameterSats},
    {900010020, &In::kapitalskattesats}, {900010021, &In::formogenhetsskattesats},
    {900010022, &In::expansionsfondsskattSats}, {900010023, &In::fodelsearGransYngre},
    {900010024, &In::allmanPensionsavgiftSats}, {900010025, &In::sjukforsakringsavgiftKarens3},
    {900010026, &In::sjukforsakringsavgiftKarens30}, {900010027, &In::sarskildLoneskattSats},
    {900010028, &In::sarskildLoneskattAldreSats}, {900010029, &In::sjukforsakringsavgiftNormal},
    {900010030, &In::standardSjukforsakringsavgift}, {900010031, &In::standardArbetsskadeavgift},
    {900010032, &In::standardAllmanLoneavgift}, {900010033, &In::standardArbetsmarknadsavgift},
    {900010034, &In::standardEfterlevandepensionsavgift}, {900010035, &In::standardAlderspensionsavgift},
    {900010036, &In::standardForaldraforsakringsavgift}, {900010039, &In::sjukforsakringsavgift},
    {900010040, &In::arbetsskadeavgift}, {900010041, &In::arbetsmarknadsavgift},
    {900010042, &In::allmanLoneavgift}, {900010044, &In::efterlevandepensionsavgift},
    {900010045, &In::alderspensionsavgift}, {900010046, &In::foraldraforsakringsavgift},
    {900010052, &In::begransningKommunalSkatt}, {900010053, &In::begransningFormogenhetsskatt},
    {900010054, &In::begransningStatligSkatt}, {900010055, &In::begransningKapitalskatt},
    {900010056, &In::begransningInkomst}, {900010057, &In::begransningKapitalinkomst},
    {900010058, &In::begransningPerson1KommunalSkatt}, {900010059, &In::begransningPerson1Formogenhetsskatt},
    {900010060, &In::begransningPerson1StatligSkatt}, {900010061, &In::begransningPerson1Kapitalskatt},
    {900010062, &In::begransningPerson1Inkomst}, {900010063, &In::begransningPerson1Kapitalinkomst},
    {900010064, &In::begransningPerson2KommunalSkatt}, {900010065, &In::begransningPerson2Formogenhetsskatt},
    {900010066, &In::begransningPerson2StatligSkatt}, {900010067, &In::begransningPerson2Kapitalskatt},
    {900010068, &In::begransningPerson2Inkomst}, {900010069, &In::begransningPerson2Kapitalinkomst},
    {900010070, &In::begransningPerson3KommunalSkatt}, {900010071, &In::begransningPerson3Formogenhetsskatt},
    {900010072, &In::begransningPerson3StatligSkatt}, {900010073, &In::begransningPerson3Kapitalskatt},
    {900010074, &In::begransningPerson3Inkomst}, {900010075, &In::begransningPerson3Kapitalinkomst},
    {900010076, &In::begransningPerson4KommunalSkatt}, {900010077, &In::begransningPerson4Formogenhetsskatt},
    {900010078, &In::begransningPerson4StatligSkatt}, {900010079, &In::begransningPerson4Kapitalskatt},
    {900010080, &In::begransningPerson4Inkomst}, {900010081, &In::begransningPerson4Kapitalinkomst},
    {900010082, &In::begransningPerson5KommunalSkatt}, {900010083, &In::begransningPerson5Formogenhetsskatt},
    {900010084, &In::begransningPerson5StatligSkatt}, {900010085, &In::begransningPerson5Kapitalskatt},
    {900010086, &In::begransningPerson5Inkomst}, {900010087, &In::begransningPerson5Kapitalinkomst},
    {900010088, &In::begransningPerson6KommunalSkatt}, {900010089, &In::begransningPerson6Formogenhetsskatt},
    {900010090, &In::begransningPerson6StatligSkatt}, {900010091, &In::begransningPerson6Kapitalskatt},
    {900010092, &In::begransningPerson6Inkomst}, {900010093, &In::begransningPerson6Kapitalinkomst},
    {930000032, &In::rantaBelopp}, {930000029, &In::forseningsavgift},
};

// Where the results go. Some sources are members of In rather than Out, so those input values are
// written back to the form as well. Zero rows overwrite fields that have no result in the year,
// for example the marginal taxes 900005123 to 900005128 next year, so no earlier number stays
// there. The row for 900000144 must come before the one for 900000146, whose formula reads it back
// from the form.
const OutputRow kResults[] = {
    {900005001, &Out::kapitalNetto}, {900005002, &Out::beskattningsbarForvarvsinkomst},
    {900005003, &Out::taxeradForvarvsinkomst}, {900005004, &Out::forvarvsinkomstStatlig},
    {900005005, &Out::forvarvsinkomstOavrundad}, {900005006, &Out::grundavdragTak},
    {900005007, &Out::statligSkattKapital}, {900005008, &Out::statligSkattForvarv},
    {900005009, &Out::kommunalSkatt}, {900005010, &Out::fastighetsskatt}, {900005011, &Out::avkastningsskatt},
    {900005012, &Out::mervardesskatt}, {900005013, &Out::expansionsfondsskatt},
    {900005014, &Out::ovrigtAvdrag}, {900005015, &Out::allmanPensionsavgift},
    {900005016, &Out::pensionsavgiftAvdrag}, {900005017, &Out::summaSkatt}, {900005018, &Out::slutligSkatt},
    {900005019, &Out::preliminarSkatt}, {900005020, &Out::restSkatt}, {900005021, &Out::ranta},
    {900005022, &Out::attBetalaEllerFa}, {900005023, &Out::summaInbetalningar},
    {900005024, &Out::restSkattPositiv}, {900005025, &Out::rantaEjPositiv},
    {900005026, &Out::attBetalaPositiv}, {900005027, &Out::begransningTak},
    {900005028, &Out::expertskattFriDel}, {900005029, &Out::kommunalSkattOchAvgifter},
    {900005030, &Out::formogenhet1}, {900005031, &Out::formogenhet2}, {900005032, &Out::formogenhet3},
    {900005033, &Out::formogenhetsskatt1}, {900005034, &Out::formogenhetsskatt2},
    {900005035, &Out::formogenhetsskatt3}, {900005036, &Out::sjukforsakringsavgiftBelopp},
    {900005037, &Out::arbetsskadeavgiftBelopp}, {900005038, &Out::arbetsmarknadsavgiftBelopp},
    {900005039, &Out::allmanLoneavgiftBelopp}, {900005040, &Out::egenavgifter},
    {900005041, &Out::sarskildLoneskatt}, {900005138, &Out::sarskildLoneskattForvarv},
    {900005042, &Out::efterlevandepensionsavgiftBelopp}, {900005043, &Out::alderspensionsavgiftBelopp},
    {900005044, &Out::foraldraforsakringsavgiftBelopp}, {900005045, &Out::avvikandeAvgiftssatser},
    {900005046, &Out::generellNedsattning}, {900005047, &Out::sjukforsakringsavgiftSats},
    {900005048, &Out::arbetsskadeavgiftSats}, {900005049, &Out::allmanLoneavgiftSats},
    {900005050, &Out::arbetsmarknadsavgiftSats}, {900005051, &Out::efterlevandepensionsavgiftSats},
    {900005052, &Out::alderspensionsavgiftSats}, {900005053, &Out::foraldraforsakringsavgiftSats},
    {900005054, &Out::sjukforsakringsavgiftVisad}, {900005055, &Out::arbetsskadeavgiftVisad},
    {900005056, &Out::arbetsmarknadsavgiftVisad}, {900005057, &Out::allmanLoneavgiftVisad},
    {900005058, &Out::efterlevandepensionsavgiftVisad}, {900005059, &Out::alderspensionsavgiftVisad},
    {900005060, &Out::foraldraforsakringsavgiftVisad}, {900005061, &Out::skattereduktionUtrymme},
    {900005062, &Out::summaSkattereduktioner}, {900005063, &Out::skattereduktionUtnyttjad},
    {900005064, &Out::skattereduktionEjUtnyttjad}, {900005065, &Out::reduktionUnderskottKapital},
    {900005066, &Out::reduktion30Procent}, {900005067, &Out::reservUt1},
    {900005068, &Out::reduktionFastighetsskatt}, {900005069, &Out::reduktionMiljoinstallation, Year::Current},
    {900005069, &Out::jobbskatteavdrag, Year::Next}, {900000160, &In::reduktionFormogenhetsskatt},
    {900000167, &In::reduktionStormfalldSkog}, {900005075, Zero{}, Year::Current},
    {900005070, &Out::reduktionPensionsavgift}, {900005071, &Out::reduktionBredband},
    {900005072, &Out::grundavdrag}, {900005073, &Out::reservUt4}, {900005074, &Out::grundavdragJamforelse},
    {900005076, &Out::harGrundavdrag}, {900005077, &Out::fordelningsbelopp},
    {900005078, &Out::antalFordelningsar}, {900005079, &Out::fordelningsbeloppKontroll},
    {900005080, &Out::inkomstUtanFordelning}, {900005081, &Out::genomsnittsinkomst},
    {900005082, &Out::statligSkattUtanFordelning}, {900005083, &Out::skattPerFordelningsar},
    {900005084, &Out::skattAckumuleradInkomst}, {900005085, &Out::ackumuleradSankning},
    {900005086, &Out::statligSkattMedFordelning}, {900005087, &Out::statligSkattMedFordelning2},
    {900005088, &Out::ackumuleradBeraknad}, {900005089, &Out::begransningFormogenhetsskattFore},
    {900005090, &Out::begransningStatligSkattFore}, {900005091, &Out::begransningKapitalskattFore},
    {900005092, &Out::begransningSummaSkatt}, {900005093, &Out::begransningMaxFormogenhetsskatt},
    {900005094, &Out::begransningMaxStatligSkatt}, {900005095, &Out::begransningMaxKapitalskatt},
    {900005096, &Out::begransningMaxSumma}, {900005097, &Out::begransningSankningFormogenhetsskatt},
    {900005098, &Out::begransningSankningStatligSkatt}, {900005099, &Out::begransningSankningKapitalskatt},
    {900005100, &Out::begransningSankningSumma}, {900005101, &Out::begransningFormogenhetsskattEfter},
    {900005102, &Out::begransningStatligSkattEfter}, {900005103, &Out::begransningKapitalskattEfter},
    {900005104, &Out::begransningSkattEfter}, {900005105, &Out::begransningSankningAvrundad},
    {900005106, &Out::begransningBeraknad}, {900005107, &Out::utlandskFastighetsskattDel},
    {900005108, &Out::utlandskStatligSkattDel}, {900005109, &Out::utlandskKommunalSkattDel},
    {900005110, &Out::utlandskKapitalskattDel}, {900005111, &Out::avrakningSparrbelopp},
    {900005112, &Out::progressionsTillagg}, {900005113, &Out::utlandskBeraknad},
    {900005114, &Out::intaktsranta}, {900005115, &Out::formogenhetTotal},
    {900005116, &Out::formogenhetOverFribelopp}, {900005117, &Out::taxeringsvardeSumma},
    {900005118, &Out::pensionsavgiftLon}, {900005119, &Out::pensionsavgiftNaring},
    {900005120, &Out::reduktionFackforeningsavgift}, {900005121, &Out::fastighetTaxeringsvardeHel},
    {900005122, &Out::reduktionAKassaavgift}, {900005123, &Out::marginalSkatt, Year::Current},
    {900005123, Zero{}, Year::Next}, {900005124, &Out::marginalKommunalSkatt, Year::Current},
    {900005124, Zero{}, Year::Next}, {900005125, &Out::marginalStatligSkatt, Year::Current},
    {900005125, Zero{}, Year::Next}, {900005126, &Out::marginalAvgifter, Year::Current},
    {900005126, Zero{}, Year::Next}, {900005127, &Out::marginalPensionsavgift, Year::Current},
    {900005127, Zero{}, Year::Next}, {900005128, &Out::marginalSkattereduktion, Year::Current},
    {900005128, Zero{}, Year::Next}, {900005129, &Out::formogenhetsskattTotal}, {900005130, Zero{}},
    {900005131, &Out::regionalNedsattningBerakning}, {900005132, &Out::summaAvgiftssatser},
    {900005133, &Out::egenavgifterFore}, {900005134, &Out::generellNedsattningBerakning},
    {900005135, &Out::regionalNedsattning}, {900005136, &Out::summaNedsattning},
    {900005137, Zero{}, Year::Current}, {900005140, &Out::sjukforsakringsavgiftNetto},
    {900005141, &Out::efterlevandepensionsavgiftNetto}, {900005142, &Out::alderspensionsavgiftNetto},
    {900005143, &Out::foraldraforsakringsavgiftNetto}, {900005144, &Out::arbetsskadeavgiftNetto},
    {900005145, &Out::allmanLoneavgiftNetto}, {900005146, &Out::arbetsmarknadsavgiftNetto},
    {900005147, &Out::egenavgifterNetto}, {900005148, Zero{}}, {900005149, Zero{}}, {900005150, Zero{}},
    {900000143, &Out::inkomstINedreSkikt}, {900000144, Formula::SmallerStateTax},
    {900000145, &Out::inkomstOverOvreBrytpunkt}, {900000146, Formula::StateTaxAboveLower},
    {900000102, &In::kyrkoavgift}, {900000103, &In::begravningsavgift},
    {900000101, &In::kommunalInkomstskatt}, {900000018, &In::aktivNaringsverksamhet},
    {900000019, &In::passivNaringsverksamhet}, {900000008, &In::kommunalSkattesats},
    {900000105, &In::kyrkoavgiftSats}, {900000104, &In::begravningsavgiftSats},
    {900010011, &In::formogenhetFribelopp}, {900000120, &In::sjoinkomstAvdrag},
    {900000121, &In::sjoinkomstSkattereduktion}, {900010039, &In::sjukforsakringsavgift},
    {900010044, &In::efterlevandepensionsavgift}, {900010045, &In::alderspensionsavgift},
    {900010040, &In::arbetsskadeavgift}, {900010046, &In::foraldraforsakringsavgift},
    {900010042, &In::allmanLoneavgift}, {900010041, &In::arbetsmarknadsavgift},
    {900000024, &In::aktivNaringsverksamhet2}, {900000071, &In::avdragAktiv},
    {900000122, &In::skattepliktigTjanst}, {900000112, &In::beslutsdatumSlutligSkatt},
    {900000113, &In::betalningsdag}, {900000110, &In::basrantaDatum},
    {900000111, &In::basrantaAndradDatum, Year::Current}, {900000096, &In::basrantaSats},
    {900000097, &In::basrantaAndradSats}, {900000098, &In::rantaBeraknad}, {900000070, &In::rantaBelopp},
    {900000125, &In::pensionsunderlagLon}, {900000128, &In::pensionsunderlagNaring},
};

// The parish row of kNewDialogData as a table of its own, so that seedNewDataForm can set the flag
// without touching the dialogs. Keep the two alike.
const Row kParishFlag[] = {cur(op(900000168, Op::ParishFlag, 900000170))};

// Joins several lambdas into one callable for std::visit. The using declaration puts their call
// operators into one overload set; otherwise a call would be ambiguous between the bases. The
// template arguments are deduced from the braces, which for an aggregate without a deduction guide
// takes C++20.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};

} // namespace

// Translates a field number of this year into the one for next year by its leading three digits:
// 900000099 becomes 910000099, 930000040 becomes 932000040 and 931005111 becomes 933005111.
// Numbers already shifted fall to the default and come back unchanged, so a second call does no
// harm.
int nextYearField(int fieldId)
{
    switch (fieldId / 1000000) {
    case 900: return fieldId + 10000000;
    case 930:
    case 931: return fieldId + 2000000;
    default: return fieldId;
    }
}

// Runs the rows one at a time against the form, reading and writing in place. A row sees what
// earlier rows wrote, and a row that ends in continue either has written a text itself or leaves
// its target as it was; the others share the numeric write at the end of the loop.
void apply(CUxForm& form, std::span<const Row> rows, bool nextYear)
{
    // Names the year to leave out instead of the year to keep, so rows without a year limit match
    // neither value and run in both years.
    const Year skip = nextYear ? Year::Current : Year::Next;
    auto id = [&](int f) { return nextYear ? nextYearField(f) : f; };
    // Field 0 stands for an operand that was not given and reads as 0.0 without asking the form.
    // Sums with two sources rely on it.
    auto get = [&](int f) { return f ? form.getFieldValue(id(f), 1) : 0.0; };
    for (const Row& r : rows) {
        if (r.year == skip)
            continue;
        const int target = id(r.target);
        double v = 0;
        switch (r.op) {
        case Op::Copy: v = get(r.a); break;
        case Op::Const: v = r.k; break;
        // Copies the text itself, without passing through a number, so dates and names keep their
        // form. It must skip the numeric write below, which would replace the text with v.
        case Op::Text: {
            RWCString t;
            form.setFieldText(target, form.getFieldText(t, id(r.a), 1), 1);
            continue;
        }
        // Exact comparison of doubles is enough here, since the tables compare with whole numbers
        // such as 0, 3, 10 and 30.
        case Op::Eq: v = get(r.a) == r.k ? 1 : 0; break;
        case Op::Ne: v = get(r.a) != r.k ? 1 : 0; break;
        case Op::ConstIf:
            // An unmarked button must not write, or it would wipe out the number supplied by the
            // marked one in a neighbouring row.
            if (get(r.a) == 0)
                continue;
            v = r.k;
            break;
        case Op::Choose:
            form.setFieldText(target, get(r.a) != 0 ? r.t1 : r.t2, 1);
            continue;
        case Op::SupportArea:
            // A box the person has set is left alone. For other cases it is worked out anew on
            // each run, so it follows a change of parish or of the blocking field.
            if (form.isUserEntered(target, 1))
                continue;
            // Field a is the parish flag and b the field that blocks the addition: a = 1 and b = 0
            // gives 1, any other combination of marked and unmarked gives 0.
            v = get(r.a) != 0 && get(r.b) == 0 ? 1 : 0;
            break;
        case Op::OverK: v = positive(get(r.a) - r.k); break;
        // The result stops at 0 when the second amount is larger: 500 less 800 is shown as 0, not
        // -300.
        case Op::PosDiff: v = positive(get(r.a) - get(r.b)); break;
        case Op::Sum: v = get(r.a) + get(r.b) + get(r.c); break;
        // Cuts the parts before adding them, unlike Sum. For -100000, 300000 and 0 the result is
        // 300000, where Sum gives 200000; the wealth rows show both figures.
        case Op::PosSum: v = positive(get(r.a)) + positive(get(r.b)) + positive(get(r.c)); break;
        // The third operand is the condition, not the first: c nonzero takes a, otherwise b. In
        // the account rows 900000114 decides whether 900000122 or 900000017 is shown as the
        // income.
        case Op::Pick: v = get(r.c) != 0 ? get(r.a) : get(r.b); break;
        case Op::Thousands:
            // Taxable wealth: wealth under the exemption is taxed as nothing, and shown so.
            v = positive(std::floor((get(r.a) - get(r.b)) / 1000) * 1000);
            break;
        case Op::Share: {
            // Nothing to share out of: no share (an earlier share would outlive its tax).
            const double d = get(r.c);
            // Multiplies the tax in a by the own part in b over the whole in c. The test for 0
            // also avoids a division that would give an infinity or a NaN in the field.
            v = d == 0 ? 0 : get(r.a) * get(r.b) / d;
            break;
        }
        // Shows a deficit as a positive amount: -2500 gives 2500, while a surplus gives 0. Abs, in
        // contrast, would show a surplus too.
        case Op::Minus: v = get(r.a) < 0 ? -get(r.a) : 0; break;
        case Op::Abs: v = std::fabs(get(r.a)); break;
        // Marks the "none of these" box when the three flags are unmarked. 900000066 is not among
        // the operands in kNewDialogData, so it has no effect on the box.
        case Op::AllZero: v = get(r.a) == 0 && get(r.b) == 0 && get(r.c) == 0 ? 1 : 0; break;
        case Op::ParishFlag: {
            RWCString code;
            // The code may contain blanks, which are dropped before the conversion, so "12 34 56"
            // is looked up as 123456.
            const RWCString lkf = form.getLkfKod();
            for (std::size_t i = 0; i < lkf.length(); ++i)
                if (lkf[i] != ' ')
                    code += lkf[i];
            // Without a code there is no parish to judge, and the flag keeps its earlier value
            // instead of being cleared.
            if (code.isNull())
                continue;
            // The blocking field is tested here as well as in SupportArea: with 900000170 marked,
            // the flag itself becomes 0 even for a parish in the support area.
            v = CVtForm::isStodomradeAParish(stringToLong(code)) && get(r.a) == 0 ? 1 : 0;
            break;
        }
        }
        // Written at once rather than gathered up, since later rows may use this target as a
        // source.
        form.setFieldValue(target, v, 1);
    }
}

namespace {

// Writes members of the input record to the form, as told by the table. kNewDataForm and
// kYearConstants differ only in their rows, so both go through here; the year limit and the shift
// of field numbers work as in apply.
void writeInputRows(CUxForm& form, const In& in, std::span<const InputRow> rows, bool nextYear)
{
    for (const InputRow& r : rows) {
        if (r.year == (nextYear ? Year::Current : Year::Next))
            continue;
        const int id = nextYear ? nextYearField(r.field) : r.field;
        // The stored pointer to member selects the lambda by type. Text members match the first
        // one exactly and prefer it to the generic one, which converts the numeric members to
        // double, the type the form takes.
        std::visit(Overload{
                       [&](RWCString In::*m) { form.setFieldText(id, in.*m, 1); },
                       [&](auto m) { form.setFieldValue(id, static_cast<double>(in.*m), 1); },
                   },
                   r.member);
    }
}

} // namespace

// Prepares the data form of a new calculation in three steps: defaults from the fresh record, then
// the parish flag, then the user's settings. The parish row reads the form, so the municipality
// and parish code should be in place before the call if the flag is to be set.
void seedNewDataForm(CUxForm& form, const In& fresh, const SeedSettings& settings, bool nextYear)
{
    writeInputRows(form, fresh, kNewDataForm, nextYear);
    // The table's only row is limited to this year, so this call changes nothing for next year.
    apply(form, kParishFlag, nextYear);
    const int page = nextYear ? 932000000 : 930000000;
    // Only the value 1 turns automatic interest on; other settings, including values above 1,
    // store 0. The calculation setting below treats every nonzero value as on.
    form.setFieldValue(nextYear ? 910000099 : 900000099, settings.autoInterest == 1 ? 1 : 0, 1);
    // The two boxes of the page are written together with opposite texts, so exactly one carries
    // the X. Writing just one could leave both marked from before.
    form.setFieldText(page + 40, settings.autoCalculation != 0 ? "X" : "", 1);
    form.setFieldText(page + 41, settings.autoCalculation != 0 ? "" : "X", 1);
}

// Stores the year's constants. Call it before newDialogDataRows() is applied, since those rows
// copy the standard rates from the fields written here.
void writeYearConstants(CUxForm& form, const In& in, bool nextYear)
{
    writeInputRows(form, in, kYearConstants, nextYear);
}

// Fills the input record from the form. Members that have no row for the year keep what the caller
// put in them, so the record should be initialised before the call. Rows run in order, and where
// two rows share a member the later field wins.
void readInputRecord(const CUxForm& form, In& in, bool nextYear)
{
    for (const InputRow& r : kDataToInput) {
        if (r.year == (nextYear ? Year::Current : Year::Next))
            continue;
        const int id = nextYear ? nextYearField(r.field) : r.field;
        // There is a lambda for text, one for double and one for 32-bit integers, and no generic
        // one. A table row with a member of another type therefore fails to compile until its
        // conversion is decided here.
        std::visit(Overload{
                       [&](RWCString In::*m) {
                           // A buffer for getFieldText, whose return value is what goes into the
                           // record.
                           RWCString t;
                           in.*m = form.getFieldText(t, id, 1);
                       },
                       [&](double In::*m) { in.*m = form.getFieldValue(id, 1); },
                       [&](std::int32_t In::*m) {
                           // Truncated toward zero, as a conversion does.
                           in.*m = static_cast<std::int32_t>(form.getFieldValue(id, 1));
                       },
                   },
                   r.member);
    }
}

// Puts the finished calculation back into the form. It takes In as well as Out because kResults
// has sources in both. Call it before resultPageRows() and dialogRefreshRows() are applied, as
// those copy from the fields written here.
void writeResults(CUxForm& form, const Out& out, const In& in, bool nextYear)
{
    for (const OutputRow& r : kResults) {
        if (r.year == (nextYear ? Year::Current : Year::Next))
            continue;
        const int id = nextYear ? nextYearField(r.field) : r.field;
        // The most specific lambda wins: texts of In and flags of Out have their own, and the
        // generic pair handles the remaining numbers of the two records. Flags are written as 1 or
        // 0, which the Choose rows then test.
        std::visit(Overload{
                       [&](Zero) { form.setFieldValue(id, 0, 1); },
                       [&](Formula f) {
                           // Splits the state tax on earned income into two parts. With lower
                           // 12000 and earned 20000, field 900000144 gets 12000 and 900000146 gets
                           // 8000. With earned 9000, the first gets 9000 and the second 0.
                           const double lower = out.statligSkattNedre, earned = out.statligSkattForvarv;
                           if (f == Formula::SmallerStateTax) {
                               form.setFieldValue(id, std::min(lower, earned), 1);
                           } else {
                               // The field just written by the SmallerStateTax row, which is why
                               // that row comes earlier in kResults. The next-year number is what
                               // nextYearField gives for 900000144.
                               const int before = nextYear ? 910000144 : 900000144;
                               // If the first part already equals the whole tax, nothing is left
                               // above it and 0 is written. Otherwise the rest is cut at 0.
                               form.setFieldValue(
                                   id, form.getFieldValue(before, 1) == earned ? 0 : positive(earned - lower), 1);
                           }
                       },
                       [&](RWCString In::*m) { form.setFieldText(id, in.*m, 1); },
                       [&](bool Out::*m) { form.setFieldValue(id, out.*m ? 1 : 0, 1); },
                       [&](auto In::*m) { form.setFieldValue(id, static_cast<double>(in.*m), 1); },
                       [&](auto Out::*m) { form.setFieldValue(id, static_cast<double>(out.*m), 1); },
                   },
                   r.source);
    }
}

// These functions lend out the tables without copying. The spans point at arrays that last as long
// as the program, so a caller may keep them.
std::span<const InputRow> newDataFormRows() { return kNewDataForm; }
std::span<const InputRow> yearConstantRows() { return kYearConstants; }
std::span<const InputRow> inputRecordRows() { return kDataToInput; }
std::span<const OutputRow> resultRows() { return kResults; }

// The rows from here on are meant for apply, which needs the same nextYear value as the form being
// filled. The field numbers in the spans are this year's, so a caller that looks up a row itself
// must shift them with nextYearField.
std::span<const Row> newDialogDataRows() { return kNewDialogData; }
std::span<const Row> radioStateRows() { return kRadioStates; }
std::span<const Row> dialogToDataRows() { return kDialogToData; }
std::span<const Row> resultPageRows() { return kResultPage; }
std::span<const Row> dialogRefreshRows() { return kDialogRefresh; }

} // namespace taxmaps
