// BKB's transfers: the declarant's column from the open return, the spouse's from the spouse's
// return file and page 5's last-year figures from last year's files. Other files are only read,
// through the bounded reader of linked returns.
#include "returnforms/appendices/BKB.h"

#include "core/Files.h"

using namespace bkb;

namespace {

// Starts with a line break so that it stands as the second line of each warning it is appended to.
const char* const CheckPath = "\r\nVar god kontrollera sökväg och filnamn.";

// Whether the form has an instance attached to the first instance of the parent form.
bool hasChildOf(const CVtForm& source, int parentFormNo, int childFormNo)
{
    // Looks at the parent form's first instance alone: a child attached only to a second instance
    // gives false. Instance number 0 means there is none, and it also ends the walk over the
    // child's instances.
    const int parent = source.firstInstance(parentFormNo);
    if (parent == 0)
        return false;
    for (int n = source.firstInstance(childFormNo); n != 0; n = source.nextInstance(childFormNo, n))
        if (source.isAttachedTo(parentFormNo, parent, childFormNo, n))
            return true;
    return false;
}

// The text of instance 1's field; empty when that page has no such field.
RWCString textOf(const CVtForm& source, int fieldId)
{
    // The lookup comes first, so a missing page gives an empty text without the field being read.
    RWCString t;
    if (source.findValue(fieldId, 1) == nullptr)
        return t;
    return source.getFieldText(t, fieldId, 1);
}

} // namespace

// Fills one column of pages 1 to 5 from `source`, which is this form itself for the declarant and
// the loaded file for the spouse. Reads of the return go through `source` and writes go to this
// form. Page 1 is filled before the main form is known, because its sums name their parent forms
// outright; the later pages need the main form number.
void CBKB::transferReturn(CVtForm& source, bool spouse)
{
    // Offset from the declarant's field to the spouse's: put(p1(10), x) writes 601000010 for the
    // declarant and 601000011 for the spouse. It holds for pages 1 to 3 and the amounts there;
    // page 5 has another layout and names both fields.
    const int s = spouse ? 1 : 0;
    auto put = [&](int fieldId, double value) { setFieldValue(fieldId + s, value); };
    auto under = [&](int parentFormNo, int childFormNo, IntList fields) {
        return source.sumFieldsOverAllAttachments(parentFormNo, childFormNo, fields);
    };
    // A business amount: N1A under N1, N1 under INK1 and N1A under N2, with the same field number.
    auto business = [&](int n1Field) {
        // Keeps the page and field digits and swaps the form number: 150005016 leaves 5016, which
        // gives 275005016 on N1A. A line whose field numbers differ between N1 and N1A cannot use
        // this and is written out, as 020 is below.
        const int n1aField = form::N1A * 1000000 + n1Field % 1000000;
        return under(form::N1, form::N1A, {n1aField}) + under(form::INK1, form::N1, {n1Field}) +
               under(form::N2, form::N1A, {n1aField});
    };
    // N1 page 1 field 030 and N1A's the same, etc.; page-2 fields of N1 are 150005xxx, of N1A 275005xxx.
    put(p1(10), business(150000030));
    put(p1(12), business(150000031));
    put(p1(16), business(150000035));
    put(p1(18), business(150000036));
    put(p1(36), business(150000037));
    put(p1(38), business(150000038));
    put(p1(40), business(150000039));
    put(p1(42), business(150000040));
    put(p1(20), under(form::INK1, form::N1, {150005076}) + under(form::N1, form::N1A, {275005061}) +
                    under(form::N2, form::N1A, {275005061}));
    put(p1(22), business(150005016));
    put(p1(24), business(150005028));
    put(p1(26), business(150005041));
    put(p1(28), under(form::N1, form::RN2A, {281000058}) + under(form::N2, form::RN2, {156000058}) +
                    under(form::N2A, form::RN2A, {281000058}));
    put(p1(30), under(form::N1, form::RN2A, {281000056}) + under(form::N2, form::RN2, {156000056}) +
                    under(form::N2A, form::RN2A, {281000056}) + under(form::INK1, form::N3A, {196010024, 196010025}));

    // With no main form there is nothing to hang the remaining sums on, so pages 2 to 5 keep what
    // they have.
    const int m = source.getMainFormNo();
    if (m == 0)
        return;
    // The INK1 fields are read only when INK1 is the main form. For another main form the two
    // helpers give 0, and put then writes that 0 over an earlier figure.
    const bool ink1 = m == form::INK1;
    auto corrected = [&](int base, int correction) { return ink1 ? source.getCorrectedValue(base, correction, 1) : 0.0; };
    auto ink1Value = [&](int fieldId) { return ink1 ? source.getFieldValue(fieldId, 1) : 0.0; };

    put(p2(12), corrected(102000010, 102000011) + corrected(102000012, 102000013));
    put(p2(14), corrected(102000022, 102000023) + corrected(102000020, 102000021));
    put(p2(16), corrected(102000024, 102000025));
    put(p2(18), under(m, form::T1, {235000009, 235000010}) + under(m, form::T2, {220000011}));
    put(p2(30), ink1Value(102000014));
    put(p2(32), ink1Value(102000016));
    put(p2(34), ink1Value(102000017));
    put(p2(36), ink1Value(102000018));
    // The texts of T1 and T2 have one field for both columns: the transfer run last writes them.
    if (hasChildOf(source, m, form::T1)) {
        setFieldText(p2(40), textOf(source, 235000011));
        setFieldText(p2(43), textOf(source, 235000012));
        setFieldText(p2(46), textOf(source, 235000013));
    }
    const double t1 = under(m, form::T1, {235000014});
    put(p2(47), t1);
    // A T1 total other than 0 locks this column's item amounts 041 and 044, since the total then
    // comes from T1. With a total of 0 they are opened for typing.
    setFieldsEnabled(t1 == 0, {p2(41) + s, p2(44) + s});
    if (hasChildOf(source, m, form::T2)) {
        setFieldText(p2(49), textOf(source, 220000012));
        setFieldText(p2(52), textOf(source, 220000013));
        setFieldText(p2(55), textOf(source, 220000014));
    }
    const double t2 = under(m, form::T2, {220000016});
    put(p2(59), t2);
    // The same rule for T2: its total in 059 locks or opens the column's 050, 053 and 056.
    setFieldsEnabled(t2 == 0, {p2(50) + s, p2(53) + s, p2(56) + s});

    put(p3(1), under(m, form::FR, {265005197}) + under(m, form::K10, {205000033}));
    put(p3(3), under(m, form::FR, {265000130}));
    put(p3(48), under(m, form::K3, {110000026}));
    put(p3(56), under(form::K1, form::K7, {115000008}));
    put(p3(60), under(form::K1, form::K8, {198000300, 198005300}));
    put(p3(62), under(form::K1, form::K15A, {120000008, 120000014, 120000020, 120000026}) +
                    under(form::K1, form::K15B, {210000008, 210000014}));
    put(p3(64), under(form::K1, form::K9, {199000300, 199005300}));
    put(p3(66), under(form::K4, form::K11, {230000300, 230005300}) + under(form::K8, form::K11, {230000300, 230005300}) +
                    under(form::K9, form::K11, {230000300, 230005300}));
    put(p3(40), under(m, form::FR, {265010086}));
    put(p3(42), ink1Value(102000056));

    if (!spouse) {
        // Taxes: KL's figure, else the tax calculation's, brought up to date first.
        auto recalculateTax = [&] {
            // The service may be unset and the form may have no list; the figures are then read as
            // they stand.
            if (vtFormServices().recalculatePersonTax && getFormList())
                vtFormServices().recalculatePersonTax(*getFormList());
        };
        // KL goes before the tax calculation: when both exist, 080 comes from KL and the
        // calculation is not run for it.
        if (formExists(form::KL, 1)) {
            setFieldValue(p4(80), under(m, form::KL, {535000067}));
        } else if (formExists(form::SBCU, 1)) {
            recalculateTax();
            setFieldValue(p4(80), getFieldValue(900000032, 1));
            setFieldValue(p4(82), getFieldValue(900000033, 1));
        }
        // Starts at 0 so that the write below also clears the field when neither source exists. FR
        // goes before the tax calculation here.
        double withheld = 0;
        if (formExists(form::FR, 1)) {
            withheld = under(m, form::FR, {265000131, 265005198});
        } else if (formExists(form::SBCU, 1)) {
            recalculateTax();
            withheld = getFieldValue(900000069, 1);
        }
        // Neither FR nor the tax calculation: no figure, not an old one.
        setFieldValue(p4(84), withheld);
    } else {
        // The spouse's saved tax calculation, as it was saved.
        if (source.formExists(form::KL, 1)) {
            setFieldValue(p4(81), source.sumFieldsOverAllAttachments(m, form::KL, {535000067}));
        } else if (source.formExists(form::SBCU, 1)) {
            setFieldValue(p4(81), source.getFieldValue(900000032, 1));
            setFieldValue(p4(83), source.getFieldValue(900000033, 1));
        }
        if (source.formExists(form::FR, 1))
            setFieldValue(p4(85), under(m, form::FR, {265000131, 265005198}));
        else
            setFieldValue(p4(85), source.formExists(form::SBCU, 1) ? source.getFieldValue(900000069, 1) : 0.0);
    }

    // Page 5, this year.
    setFieldValue(spouse ? p5(41) : p5(13), under(m, form::FR, {265000903}));
    // The spouse's fields do not follow the declarant's by 1 on this page: 016 pairs with 044 and
    // 031 with 062. Both numbers are therefore given and put is not used.
    setFieldValue(spouse ? p5(44) : p5(16), under(m, form::FR, {265000035}));
    setFieldValue(spouse ? p5(47) : p5(19), under(m, form::FR, {265005221, 265005226}));
    setFieldValue(spouse ? p5(53) : p5(25), spouse ? under(m, form::FR, {265000050, 265000051})
                                                   : under(m, form::FR, {265000055}));
    setFieldValue(spouse ? p5(62) : p5(31), under(form::INK1, form::N1, {150005071}));
    setFieldValue(spouse ? p5(50) : p5(22), under(m, form::FR, {265010087}));
}

// Source and target are the same form. That works because the transfer reads fields of other forms
// and writes fields of 601, so no written figure is read back as a source.
void CBKB::transferOwnReturn()
{
    transferReturn(*this, false);
}

void CBKB::transferOwnLastYear()
{
    transferLastYear(OwnLastYearPath, false, "Kan inte hitta deklarantens deklarationsfil förra året");
}

void CBKB::transferSpouseLastYear()
{
    transferLastYear(SpouseLastYearPath, true, "Kan inte hitta makes deklarationsfil förra året");
}

// Reads last year's file and fills one person's last-year figures on page 5. An empty path ends it
// silently; a missing file, an unreadable one or one from another year gives a warning and leaves
// the fields as they were.
void CBKB::transferLastYear(int pathField, bool spouse, const char* notFoundText)
{
    const RWCString path = text(pathField);
    if (path.isNull())
        return;
    // The file is read first; only a failed read asks whether it is there at all.
    CForm2Dlist list;
    std::int32_t version = 0;
    const bool read = readReturnFile(path, list, version, 0) != 0;
    if (!read && !fileExists(path)) {
        warningMessage(RWCString(notFoundText) + CheckPath, kit::mb::Ok, kit::mb::IconExclamation);
        return;
    }
    // Both ends of the version range are accepted: 20062 and 20064 pass, 20065 does not. A file
    // that exists but cannot be read gets this same warning.
    if (!read || version < LastYearVersionFirst || version > LastYearVersionLast) {
        warningMessage(RWCString("Deklarationsfilen är inte från förra året") + CheckPath, kit::mb::Ok,
                       kit::mb::IconExclamation);
        return;
    }
    // Works on the local `list`, which must outlive it; it is declared after the list and so is
    // destroyed before it.
    CVtForm source(&list, Page1, 1);
    const int m = source.getMainFormNo();
    // Without a main form the FR figures become 0, so old figures do not stay beside a newly read
    // file.
    auto fr = [&](IntList fields) { return m ? source.sumFieldsOverAllAttachments(m, form::FR, fields) : 0.0; };
    // Each last-year field is one number below this year's field for the same item: 012 beside 013
    // for the declarant, 040 beside 041 for the spouse.
    setFieldValue(spouse ? p5(40) : p5(12), fr({265000903}));
    setFieldValue(spouse ? p5(43) : p5(15), fr({265000035}));
    setFieldValue(spouse ? p5(46) : p5(18), fr({265005221, 265005226}));
    setFieldValue(spouse ? p5(49) : p5(21), fr({265010087}));
    setFieldValue(spouse ? p5(52) : p5(24), fr({265000055}));
    setFieldValue(spouse ? p5(61) : p5(30), source.sumFieldsOverAllAttachments(form::INK1, form::N1, {150005071}));
}

void CBKB::transferSpouseReturn()
{
    // A path in INK1's 943 replaces the one in 007, also when 007 is already filled in. An empty
    // 943 leaves 007 alone, so a path typed there is still used.
    if (isXSet(Transfers) && formExists(form::INK1, 1)) {
        RWCString named;
        getFieldText(named, 102000943, 1);
        if (!named.isNull())
            setFieldText(SpousePath, named);
    }
    const RWCString path = text(SpousePath);
    if (path.isNull())
        return;
    CForm2Dlist list;
    std::int32_t version = 0;
    if (!readReturnFile(path, list, version, 1)) {
        // Asked only after a failed read, to tell a missing file from one that is there but cannot
        // be read as a return for this year.
        if (!fileExists(path)) {
            warningMessage(RWCString("Kan inte hitta makes deklarationsfil") + CheckPath, kit::mb::Ok,
                           kit::mb::IconExclamation);
            return;
        }
        warningMessage(RWCString("Makes deklarationsfil kan inte läsas som en deklaration för i år") + CheckPath,
                       kit::mb::Ok, kit::mb::IconExclamation);
        return;
    }
    CVtForm source(&list, Page1, 1);
    // Stops before transferReturn, which would otherwise write the spouse's page-1 column before
    // it noticed that the main form is missing.
    if (source.getMainFormNo() == 0)
        return;
    transferReturn(source, true);
}
