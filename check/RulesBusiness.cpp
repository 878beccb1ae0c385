// The rules on the business-income forms: one of N1 and N2 and one N6, N6's transition and special
// items, BN1's receivables and payables against N1, N2's result against its account schedule RN2,
// the numbering of several N1A or N2A, N6's code 942, reversed self-employment contributions and
// one-year VAT.

#include "check/INFO.h"

#include "check/RuleTexts.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

namespace {

// N6, page 1: the transition item in columns A and B, the special item, its first value, and the
// capital bases it works on.
constexpr int kN6TransitionA = 185000031;
constexpr int kN6TransitionB = 185000071;
constexpr int kN6PositiveBaseA = 185000016;
constexpr int kN6SpecialA = 185000033;
constexpr int kN6NegativeBaseA = 185000034;
constexpr int kN6PositiveBaseB = 185000074;
constexpr int kN6SpecialB = 185000072;
constexpr int kN6NegativeBaseB = 185000075;
// Both columns are measured against this one first value: checkBusinessForms compares the special
// item of column A and that of column B with the same field.
constexpr int kN6SpecialFirst = 185000917;
constexpr int kN6Code942 = 185000067;

// Shared by column A and column B, so the two remarks differ only in the field they open.
const char* const kSpecialItemMessage = "Du har en Särskild post angiven som ger positivt kapitalunderlag";
const char* const kSpecialItemAdvice =
    "Den särskilda posten får bara minska det negativa kapitalunderlaget, ej medföra överskott";

// BN1 and N1 page 2: receivables (code 859) and payables (code 869), and the opening items of N1
// page 1 at codes 181 and 183.
constexpr int kBn1Receivables[] = {645000019, 645000016};
// As with the receivables, exactly two fields: the sum in checkBN1AgainstN1 takes an array of two
// and does not compile with another length.
constexpr int kBn1Payables[] = {645000025, 645000022};
// A value other than 0 here silences the remark on N1 code 181 for this BN1; kBn1PayablesDone does
// the same for code 183.
constexpr int kBn1ReceivablesDone = 645000053;
constexpr int kBn1OpeningReceivables[] = {645000015, 645000018};
constexpr int kBn1PayablesDone = 645000064;
constexpr int kBn1OpeningPayables[] = {645000021, 645000024};
constexpr int kN1Code859 = 150005058;
constexpr int kN1Code869 = 150005059;
constexpr int kN1Code181 = 150000047;
constexpr int kN1Code183 = 150000049;

// N2 page 2 codes 605 and 606 against RN2 codes 599 and 596.
constexpr int kN2Code605 = 155005001;
constexpr int kN2Code606 = 155005002;
constexpr int kRn2Code599 = 156005083;
constexpr int kRn2Code596 = 156005084;

constexpr int kN1ANumber = 275000009;
constexpr int kN2ANumber = 280000009;

constexpr int kN2Code942Source = 155000965;
// One filled field among these six is enough for checkN6Code942 to expect a value at code 942 when
// it is called for N1.
constexpr int kN1Code942Sources[] = {150005051, 150005052, 150005053, 150005054, 150005055, 150005056};

// Reversed contributions (code 818) without imposed contributions (code 819).
struct ReversalFields {
    int formNo;
    // Serves twice: the field that must be filled for the rule to apply, and the field the remark
    // opens.
    int reversed;
    int imposed;
    const char* message;
    const char* advice;
};
// One row per form that has the pair of codes; a further form needs a row here and no change in
// checkEgenavgiftAterforing. The order of the rows is the order in which the remarks are made.
const ReversalFields kReversals[] = {
    {form::N2, 155005053, 155005054,
     "Du har återfört egenavgifter vid kod 818, men har inget några påförda egenavgifter vid kod 819 på blankett "
     "N2 sid 2",
     "Du har återfört avdragna egenavgifter från föregående års taxering på blankett N2 sid 2 kod 818, men du  har "
     "inte angivit några påförda egenavgifter enligt slutskattsedeln vid kod 819"},
    {form::N1, 150000071, 150000072,
     "Du har återfört egenavgifter vid kod 818, men har inget några påförda egenavgifter vid kod 819 på blankett "
     "N1 sid 1",
     "Du har återfört avdragna egenavgifter från föregående års taxering på blankett N1 sid 1 kod 818, men du  har "
     "inte angivit några påförda egenavgifter enligt slutskattsedeln vid kod 819"},
    {form::N3A, 196000043, 196000044,
     "Du har återfört egenavgifter vid kod 818, men har inget några påförda egenavgifter vid kod 819 på blankett "
     "N3A sid 1",
     "Du har återfört avdragna egenavgifter från föregående års taxering på blankett N3A sid 1 kod 818, men du  har "
     "inte angivit några påförda egenavgifter enligt slutskattsedeln vid kod 819"},
};

// One-year VAT: the check boxes, INK1's input and output VAT, and N1's VAT fields.
constexpr int kN1OneYearVat = 150000909;
constexpr int kN2OneYearVat = 155000910;
constexpr int kInk1InputVat = 102005111;
constexpr int kInk1OutputVat = 102005110;
// Only the field that the remark opens; the test itself reads the one-year VAT box and INK1's
// output VAT.
constexpr int kN1VatTarget = 150000013;
constexpr int kN2VatTarget = 155000013;
constexpr int kN1TaxableSales = 150000030;
constexpr int kN1OutputVat954 = 150005095;
constexpr int kN1OutputVatTarget = 150005901;
constexpr int kN1Costs[] = {150000035, 150000037, 150000038, 150000040};
constexpr int kN1InputVat = 150005918;

const char* const kN2VatAdvice =
    "Ta bort kryss för redovisning av ettårsmoms på N2 sid 1 eller redovisa moms N2 sid 1";

// Command 0, for remarks that carry no command.
constexpr int kNoCommand = 0;
// The remarks of these rules that carry command 1 post nothing (no command bears it).
constexpr int kCommandOne = 1;

} // namespace

// First looks at which forms the return holds, then walks every N6 for its own items and counts
// them on the way, so that the remark on too many N6 comes last. Remarks about the set of forms as
// a whole carry form, instance and field 0, since no single field is to blame.
void CINFO::checkBusinessForms(const CheckArgs&)
{
    // firstInstance gives 0 when the return has no such form, so this asks only whether both kinds
    // are present, not how many there are of each.
    if (firstInstance(form::N1) != 0 && firstInstance(form::N2) != 0)
        remark(remarkkind::Error, "Deklarationen innehåller både N1 och N2 blanketter, endast en är tillåten",
               "Använd N1 eller N2 för din huvudverksamhet. För övrig verksamhet ska du använda N1A eller N2A. För "
               "att byta blankett gå till Redigeramenyn och välj där byte av blankett",
               0, 0, 0, kNoCommand);

    // Counted in the loop below, which has to visit every N6 anyway.
    int count = 0;
    for (int t = firstInstance(form::N6); t != 0; t = nextInstance(form::N6, t)) {
        ++count;
        const double transitionA = getFieldValue(kN6TransitionA, t);
        const double transitionB = getFieldValue(kN6TransitionB, t);
        // A column that is 0 counts as not used and is not compared: 5000 against 0 passes, 5000
        // against 4000 gives the remark. The comparison is exact, without any tolerance.
        if (transitionA != 0 && transitionB != 0 && transitionA != transitionB)
            remark(remarkkind::Error,
                   "Övergångsposten på blankett " + formInstanceLabel(form::N6, t, form::N6 * 1000) +
                       " skiljer sig mellan kolumn A och B",
                   RWCString(), form::N6, t, kN6TransitionA, kNoCommand);
        // The special item may only reduce a negative base. A positive base in the same column
        // together with any special item other than 0 is therefore an error, whatever the sizes of
        // the two.
        if (getFieldValue(kN6PositiveBaseA, t) > 0 && getFieldValue(kN6SpecialA, t) != 0)
            remark(remarkkind::Error, kSpecialItemMessage, kSpecialItemAdvice, form::N6, t, kN6SpecialA, kNoCommand);
        // The same test for column B. The columns are judged separately, so one N6 can get the
        // remark twice, each opening its own column's field.
        if (getFieldValue(kN6PositiveBaseB, t) > 0 && getFieldValue(kN6SpecialB, t) != 0)
            remark(remarkkind::Error, kSpecialItemMessage, kSpecialItemAdvice, form::N6, t, kN6SpecialB, kNoCommand);
        const double specialFirst = getFieldValue(kN6SpecialFirst, t);
        // Fires when part of the first value is unused while there is still a negative base to
        // reduce. With a first value of 10000, a special item of 6000 and 3000 in the negative
        // base field the remark comes; with 10000 in the special item, or 0 in the base, it does
        // not. The base is tested as greater than 0, so the field is expected to hold the negative
        // base without a minus sign.
        if (getFieldValue(kN6SpecialA, t) < specialFirst && getFieldValue(kN6NegativeBaseA, t) > 0)
            remark(remarkkind::Warning,
                   "Du har ett större ursprungligt värde för Särskild post än du har vid srukod 929.",
                   "Du kan minska ditt negativa underlag ytterligare genom att öka din Särskilda post vid kod 929",
                   form::N6, t, kN6SpecialA, kNoCommand);
        // Column B against the same first value as column A; only the special item, the base and
        // the code named in the text differ.
        if (getFieldValue(kN6SpecialB, t) < specialFirst && getFieldValue(kN6NegativeBaseB, t) > 0)
            remark(remarkkind::Warning,
                   "Du har ett större ursprungligt värde för Särskild post än du har vid srukod 948.",
                   "Du kan minska ditt negativa underlag ytterligare genom att öka din Särskilda post vid kod 948",
                   form::N6, t, kN6SpecialB, kNoCommand);
    }
    // kronor only writes plain digits, so it serves for the count too: three forms read "3 N6
    // blanketter".
    if (count > 1)
        remark(remarkkind::Error,
               "Deklarationen innehåller " + checktext::kronor(count) + " N6 blanketter, endast en är tillåten",
               "Om du har flera verksamheter som drivs som enskilda firmor ska de slås ihop och redovisas på en N6. Du "
               "kan använda dig av vår beräkningsbilaga BN6. Den kan du skapa upp en för varje verksamhet. Du kan även "
               "göra SIE-importer till denna bilaga. ",
               0, 0, 0, kNoCommand);
}

// Works on the first N1 alone and on the BN1 forms attached to it. Each such BN1 is compared by
// itself with N1's codes 859 and 869, and then checked for opening items that may still be
// contained in codes 181 and 183. The remarks open fields of N1, not of BN1.
void CINFO::checkBN1AgainstN1(const CheckArgs&)
{
    // The rest reads N1's instance 1 directly, so it must exist before any field or attachment
    // number is asked for.
    if (!formExists(form::N1, 1))
        return;
    const int n1Attachment = getAttachmentNumber(form::N1, 1);
    // Each field is cut to whole kronor before the addition, not after it: 100.60 and 200.70 give
    // 300, not 301. A value that is no finite number adds 0.
    const auto sum = [this](const int(&fields)[2], int b) {
        return checktext::truncatedKronor(getFieldValue(fields[0], b)) +
               checktext::truncatedKronor(getFieldValue(fields[1], b));
    };
    for (int b = firstInstance(form::BN1); b != 0; b = nextInstance(form::BN1, b)) {
        // An attachment number of 0 identifies no N1, so it must not match a BN1 whose parent
        // number is also 0. A BN1 attached to something else is passed over.
        if (n1Attachment == 0 || getParentAttachmentNumber(form::BN1, b) != n1Attachment)
            continue;
        const std::int64_t receivables = sum(kBn1Receivables, b);
        // The whole-kronor sum is held against the field as it stands, without cutting the field:
        // a sum of 300 equals 300 but not 300.50. A BN1 sum of 0 is compared too, so an amount at
        // code 859 with nothing on BN1 also gives the remark.
        if (static_cast<double>(receivables) != getFieldValue(kN1Code859, 1))
            remark(remarkkind::Warning, "Summa kundfordringar på BN1 stämmer inte med SRU kod 859 på N1 sid 2",
                   "På bilaga BN1 har du angivit att du har kundfordringar för " + checktext::kronor(receivables) +
                       "kr, men på N1 sid 2 vid SRU-kod 859 har du tagit upp " + fieldValueText(kN1Code859, 1),
                   form::N1, 1, kN1Code859, kCommandOne);
        // Payables follow the same steps as receivables, against code 869.
        const std::int64_t payables = sum(kBn1Payables, b);
        if (static_cast<double>(payables) != getFieldValue(kN1Code869, 1))
            remark(remarkkind::Warning, "Summa leverantörsskulder på BN1 stämmer inte med SRU kod 869 på N1 sid 2",
                   "På bilaga BN1 har du angivit att du har leverantörsskulder  för " + checktext::kronor(payables) +
                       "kr, men på N1 sid 2 vid SRU-kod 869 har du tagit upp " + fieldValueText(kN1Code869, 1),
                   form::N1, 1, kN1Code869, kCommandOne);
        // Needs three things together: an amount left at code 181, at least one opening receivable
        // on BN1, and 0 in the field that silences the remark. Without opening receivables nothing
        // suggests that code 181 includes any, so the remark would have no ground.
        if (getFieldValue(kN1Code181, 1) != 0 && getFieldValue(kBn1ReceivablesDone, b) == 0 &&
            (getFieldValue(kBn1OpeningReceivables[0], b) != 0 || getFieldValue(kBn1OpeningReceivables[1], b) != 0))
            remark(remarkkind::Warning,
                   "Du har " + fieldValueText(kN1Code181, 1) +
                       " vid SRU-kod 181 på blankett N1. Om det ingår kundfordringar i detta belopp bör du korrigera "
                       "detta manuellt.",
                   "Enligt RSV:s upplysningar ska kundfordringar ingå i omsättningen vid kod 150-151 på blankett N1. Vi "
                   "minskar därför omsättningen med dina ingående kundfordringar. Vid konverteringen från föregående "
                   "år har vi dock inte tagit bort hela beloppet vid kod 181 då det även kan ingå ingående lager och "
                   "dyl där. Kontrollera därför beloppet och korrigera manuellt.",
                   form::N1, 1, kN1Code181, kCommandOne);
        // The counterpart for payables: code 183, the opening payables and their own silencing
        // field.
        if (getFieldValue(kN1Code183, 1) != 0 && getFieldValue(kBn1PayablesDone, b) == 0 &&
            (getFieldValue(kBn1OpeningPayables[0], b) != 0 || getFieldValue(kBn1OpeningPayables[1], b) != 0))
            remark(remarkkind::Warning,
                   "Du har " + fieldValueText(kN1Code183, 1) +
                       " vid SRU-kod 183 på blankett N1. Om det ingår leverantörsskulder i detta belopp bör du "
                       "korrigera detta manuellt.",
                   "Enligt RSV:s upplysningar ska leverantörsskulderna ingå vid kostnadskoderna 170-175 och 194 på "
                   "blankett N1. Vid konverteringen från föregående år har vi dock inte tagit bort hela beloppet vid "
                   "kod 183 då det även kan ingå andra ingående upplupna kostnader där. Kontrollera därför beloppet "
                   "och korrigera manuellt.",
                   form::N1, 1, kN1Code183, kCommandOne);
    }
}

void CINFO::checkN2ResultAgainstRN2(const CheckArgs&)
{
    // The forms are paired by their order, first N2 with first RN2 and so on, not by attachment.
    // The loop ends as soon as either kind runs out: with two N2 and one RN2 only the first N2 is
    // compared. Both counters must advance together, or the pairs shift.
    for (int q = firstInstance(form::N2), r = firstInstance(form::RN2); q != 0 && r != 0;
         q = nextInstance(form::N2, q), r = nextInstance(form::RN2, r)) {
        // Exact comparison: the settings that allow small differences in checkBalanceSheet play no
        // part here.
        if (getFieldValue(kN2Code605, q) != getFieldValue(kRn2Code599, r))
            remark(remarkkind::Error,
                   "Redovisat resultat på N2 sid2, SRU 605 (" + fieldValueText(kN2Code605, q) +
                       "kr) stämmer inte med redovisat resultat på N2 sid6, SRU 599 (" + fieldValueText(kRn2Code599, r) +
                       "kr)",
                   "Ni har troligen manuellt lagt in annat resultat vid SRU-kod 605  på blankett N2 sid 2. Korrigera "
                   "antingen på räkenskapsschemat eller vid kod 605.",
                   form::N2, q, kN2Code605, kNoCommand);
        // Tested independently of code 605, so a pair of forms can give both remarks.
        if (getFieldValue(kN2Code606, q) != getFieldValue(kRn2Code596, r))
            remark(remarkkind::Error,
                   "Redovisat resultat på N2 sid2, SRU 606 (" + fieldValueText(kN2Code606, q) +
                       "kr) stämmer inte med redovisat resultat på N2 sid6, SRU 596 (" + fieldValueText(kRn2Code596, r) +
                       "kr)",
                   "Ni har troligen manuellt lagt in annat resultat vid SRU-kod 606 på blankett N2 sid 2. Korrigera "
                   "antingen på räkenskapsschemat eller vid kod 606.",
                   form::N2, q, kN2Code606, kNoCommand);
    }
}

// Several N1A or N2A can only be told apart by their numbers, so each of them must have one other
// than 0. Duplicate numbers are not looked for.
void CINFO::checkAttachmentNumbering(const CheckArgs&)
{
    // Each form number goes with its own numbering field; the two kinds are counted and checked
    // separately, so one N1A and one N2A need no numbers.
    for (const auto& [formNo, numberField] : {std::pair{form::N1A, kN1ANumber}, std::pair{form::N2A, kN2ANumber}}) {
        // A single form, or none, needs no number.
        if (instanceCount(formNo) <= 1)
            continue;
        // A form whose page has no numbering field (N1A) is numbered by its attachment alone.
        for (int e = firstInstance(formNo); e != 0; e = nextInstance(formNo, e))
            if (findValue(numberField, e) && getFieldValue(numberField, e) == 0)
                remark(remarkkind::Error,
                       "Numrering på blankett " + formInstanceLabel(formNo, e, formNo * 1000) + " är noll",
                       RWCString(), formNo, e, numberField, kNoCommand);
    }
}

// args[0] is the number of the form the rule is run for, N1 or N2; with another number nothing is
// remarked. Only the first instance of each form is read.
void CINFO::checkN6Code942(const CheckArgs& args)
{
    // Both column B base fields must hold something other than 0 before the rule goes on. The test
    // for the form comes first because the values are read from its instance 1.
    if (!formExists(form::N6, 1) || getFieldValue(kN6PositiveBaseB, 1) == 0 || getFieldValue(kN6NegativeBaseB, 1) == 0)
        return;
    if (getFieldValue(kN6Code942, 1) != 0)
        return;
    // Stays false unless the business form has an amount that should have led to a value at code
    // 942.
    bool missing = false;
    // N2 has one source field, which must differ from 0. N1 has six, and one filled field is
    // enough.
    if (args[0] == form::N2)
        missing = formExists(form::N2, 1) && getFieldValue(kN2Code942Source, 1) != 0;
    else if (args[0] == form::N1 && formExists(form::N1, 1))
        for (int field : kN1Code942Sources)
            missing = missing || isFieldFilled(field, 1);
    if (missing)
        remark(remarkkind::Warning, "Du har inget värde angivit på N6 sid 1 vid SRU kod 942.",
               "Kontrollera att värden kommit in korrekt", form::N6, 1, kN6Code942, kCommandOne);
}

// Looks at each form by itself: imposed contributions on one N1 do not answer for a reversal on
// another.
void CINFO::checkEgenavgiftAterforing(const CheckArgs&)
{
    for (const ReversalFields& r : kReversals)
        for (int i = firstInstance(r.formNo); i != 0; i = nextInstance(r.formNo, i))
            if (isFieldFilled(r.reversed, i) && !isFieldFilled(r.imposed, i))
                remark(remarkkind::Warning, r.message, r.advice, r.formNo, i, r.reversed, kCommandOne);
}

// Two separate parts. When the main form is INK1, its input and output VAT decide the remarks for
// every N1 and N2 with the one-year VAT box crossed. After that each N1 is tested against its own
// VAT fields, whatever the main form is. An N1 can therefore get remarks from both parts.
void CINFO::checkEttarsmoms(const CheckArgs&)
{
    if (getMainFormNo() == form::INK1) {
        const double input = getFieldValue(kInk1InputVat, 1);
        const double output = getFieldValue(kInk1OutputVat, 1);
        // With both INK1 amounts present there is nothing to remark, and the walk through the
        // forms is skipped.
        if (input == 0 || output == 0) {
            // Here N1 is tested only for output VAT; missing input VAT on N1 is left to the last
            // loop, which also requires costs.
            if (output == 0)
                for (int n = firstInstance(form::N1); n != 0; n = nextInstance(form::N1, n))
                    if (isXSet(kN1OneYearVat, n))
                        remark(remarkkind::Warning,
                               "Verksamheten på blankett N1 redovisar ettårsmoms men ingen 'utgående' moms finns "
                               "redovisad på N1 sid 2",
                               "Ta bort kryss för redovisning av ettårsmoms på N1 sid 1 eller redovisa moms på N1 sid 2",
                               form::N1, n, kN1VatTarget, kCommandOne);
            // N2 is tested for both kinds of VAT, and when INK1 has neither, one crossed N2 gets
            // two remarks that open the same field.
            for (int m = firstInstance(form::N2); m != 0; m = nextInstance(form::N2, m)) {
                if (!isXSet(kN2OneYearVat, m))
                    continue;
                if (input == 0)
                    remark(remarkkind::Warning,
                           "Verksamheten på blankett N2 redovisar ettårsmoms men ingen 'ingående' moms finns "
                           "redovisad N2 sid 1",
                           kN2VatAdvice, form::N2, m, kN2VatTarget, kCommandOne);
                if (output == 0)
                    remark(remarkkind::Warning,
                           "Verksamheten på blankett N2 redovisar ettårsmoms men ingen 'utgående' moms finns "
                           "redovisad N2 sid 1",
                           kN2VatAdvice, form::N2, m, kN2VatTarget, kCommandOne);
            }
        }
    }

    // Sales at code 150 are what make output VAT expected: a crossed N1 without such sales gets no
    // remark here.
    for (int n = firstInstance(form::N1); n != 0; n = nextInstance(form::N1, n))
        if (getFieldValue(kN1TaxableSales, n) != 0 && isXSet(kN1OneYearVat, n) &&
            getFieldValue(kN1OutputVat954, n) == 0)
            remark(remarkkind::Warning,
                   "Du har skattepliktig försäljning vid kod 150 på N1 men saknar utgående moms vid kod 954.",
                   "Du har markerat att du redovisar ettårsmoms och du har skattepliktig försäljning vid kod 150 på N1 "
                   "med " +
                       checktext::amount(getFieldValue(kN1TaxableSales, n)) +
                       ". Du ska då specificera din utgående moms på sid 2 på N1",
                   form::N1, n, kN1OutputVatTarget, kCommandOne);
    // Input VAT is expected only where there are costs to bear it, so a crossed N1 without input
    // VAT is remarked only if at least one of the four cost fields is filled.
    for (int n = firstInstance(form::N1); n != 0; n = nextInstance(form::N1, n)) {
        if (!isXSet(kN1OneYearVat, n) || getFieldValue(kN1InputVat, n) != 0)
            continue;
        bool costs = false;
        for (int field : kN1Costs)
            costs = costs || isFieldFilled(field, n);
        if (costs)
            remark(remarkkind::Warning, "Du redovisar ettårsmoms men du har ingen ingående moms redovisad på N1 sid 2",
                   "Du har markerat att du redovisar ettårsmoms på N1 sid 1. Ingen ingående moms finns ifylld i det "
                   "röda fältet på sid 2 på N1, fast du har utgifter vid flera SRU-koder.",
                   form::N1, n, kN1InputVat, kCommandOne);
    }
}
