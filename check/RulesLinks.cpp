// The rules on how attachments are linked: forms of series 1 linked to nothing, FR's property values
// without their basis on INK1, K10 and K12 with sales, K4A transfers, BAR without BAA, FN6 beside
// BN6, N3B beside 4C, and FR beside BUFS.

#include "check/INFO.h"

#include "core/Settings.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

namespace {

// Command 1: stored with the remark, posts nothing when it is opened.
constexpr int kCommandOne = 1;

const char* const kBsaBatNeedNoLink = "alternativ\\lankaEjBSAtillK4";

constexpr int kInk1PropertyValues[] = {102000080, 102000081, 102000083, 102000084};
constexpr int kFrPropertyValues[] = {265000007, 265000014};
constexpr int kFrYearText = 265000046;
constexpr int kFrSendsPropertyValues = 265000919;
constexpr int kK4Transfers[] = {225005204, 225005205, 225005206, 225005207};

bool isSeriesMainForm(int formNo)
{
    return formNo == form::INK1 || formNo == form::INK2 || formNo == form::INK4 || formNo == form::INK3;
}

// Whether the form may stand unlinked in any return.
bool mayStandAlone(int formNo)
{
    // These forms are exempt whatever the settings say. INFO belongs here because remarks are
    // themselves filed as INFO forms, which would otherwise be reported as unlinked.
    if (isFormAlwaysAllowed(formNo, 0) || isSeriesMainForm(formNo) || formNo == form::BPFAB || formNo == form::INFO)
        return true;
    // BSA and BAT are exempt only when the setting holds exactly 1. Without a settings object the
    // code falls through to false, and they must be linked like other forms.
    if (formNo == form::BSA || formNo == form::BAT)
        if (CSettings* settings = CUxForm::getSettings())
            return settings->getInt(kBsaBatNeedNoLink) == 1;
    return false;
}

} // namespace

// Runs a series of independent link tests: first a general walk over series 1 for forms without a
// parent, then tests for particular pairs of forms. A form can be named by both, for instance a
// K10 with sales that is linked to nothing.
void CINFO::checkAttachmentLinks(const CheckArgs&)
{
    // Fixes the severity and the command, so that every remark of this method is a warning that
    // posts nothing when opened.
    const auto warn = [this](const RWCString& message, const RWCString& advice, int formNo, int instance,
                             int field) {
        remark(remarkkind::Warning, message, advice, formNo, instance, field, kCommandOne);
    };

    if (CForm2Dlist* list = getFormList()) {
        // The walk ends at the last number found before it began: remarks filed meanwhile are INFO.
        const int last = list->lastAttachmentNumber(1);
        for (int n = list->firstAttachmentNumber(1); n != 0 && n <= last; n = list->nextAttachmentNumber(n, 1)) {
            const CFormInstance* f = list->findByAttachmentNumber(n);
            // A parent number of 0 means the form is linked to nothing. Numbers for which the list
            // returns no form are passed over.
            if (!f || f->parentAttachmentNo != 0 || mayStandAlone(f->formNo))
                continue;
            warn("Blankett " + formInstanceLabel(f->formNo, f->instance, f->formNo * 1000) + " är okopplad",
                 RWCString(), f->formNo, f->instance, 0);
        }
    }

    if (getMainFormNo() == form::INK1 && formExists(form::INK1, 1) && hasAttachment(form::INK1, form::FR)) {
        RWCString year;
        getFieldText(year, kFrYearText, firstInstance(form::FR));
        // The years are compared as text, which works for four digits: "1999" and "2000" pass,
        // "2001" does not. An empty year sorts before "2000" and passes too. The two sums are
        // tested against zero, so the warning needs a value on FR and none on INK1.
        if (sumFieldsOverAllAttachments(form::INK1, form::FR, kFrPropertyValues) != 0.0 &&
            sumFieldsOfInstance(1, kInk1PropertyValues) == 0.0 && year.compareTo("2000") <= 0)
            warn("Fastighetsvärden finns på FR-1, men inte på 1-1",
                 "Du har angivit att du har fastighet enligt blankett FR. Dock finns inget underlag för fastighet på 1 "
                 "sid 1. Tryck på höger musknapp på fältet dit du vill föra ditt underlag. ",
                 form::INK1, 1, kInk1PropertyValues[0]);
    }

    // Only instance 1 of K1 and K4 is accepted as parent, and one of them is enough. Shared by the
    // K10 and K12 tests below.
    const auto linkedToK1OrK4 = [this](int formNo, int instance) {
        return (formExists(form::K1, 1) && isAttachedTo(form::K1, 1, formNo, instance)) ||
               (formExists(form::K4, 1) && isAttachedTo(form::K4, 1, formNo, instance));
    };
    // A non-zero value in either field is taken as a sale of shares. A K10 with 0 in both may be
    // linked anywhere without this warning.
    for (int k = firstInstance(form::K10); k != 0; k = nextInstance(form::K10, k))
        if ((getFieldValue(205010013, k) != 0.0 || getFieldValue(205010042, k) != 0.0) && !linkedToK1OrK4(form::K10, k))
            warn("Kontrollera hur K10 kopplats, kan vara felaktigt då aktier sålts.",
                 "Eftersom aktier har sålts måste K10 kopplas till K4 eller K1 för att deklarationen ska bli korrekt.",
                 form::K10, k, 205010001);
    for (int k = firstInstance(form::K12); k != 0; k = nextInstance(form::K12, k))
        if ((getFieldValue(206000036, k) != 0.0 || getFieldValue(206000039, k) != 0.0) && !linkedToK1OrK4(form::K12, k))
            warn("Kontrollera hur K12 kopplats, kan vara felaktigt då aktier sålts.",
                 "Eftersom aktier har sålts måste K12 kopplas till K1 eller K4 för att deklarationen ska bli korrekt.",
                 form::K12, k, 206000020);

    // One filled transfer field out of the four is enough. The remark points at the first of them,
    // whichever was filled.
    if (formExists(form::K4, 1) && anyFieldFilledOfInstance(1, kK4Transfers) && !hasAttachment(form::K4, form::K4A))
        warn("Överföring från K4A är redovisad på K4 sid 2 men ingen K4A är kopplad till K4", RWCString(), form::K4, 1,
             kK4Transfers[0]);

    for (int b = firstInstance(form::BAR); b != 0; b = nextInstance(form::BAR, b)) {
        // The link to BAA matters only for a BAR with this box set; the others are left alone.
        if (!isXSet(546000005, b))
            continue;
        bool linked = false;
        // Stops at the first BAA that holds this BAR, so one link among several BAA forms is
        // sufficient. With no BAA at all the loop never runs and the warning is given.
        for (int a = firstInstance(form::BAA); a != 0 && !linked; a = nextInstance(form::BAA, a))
            linked = isAttachedTo(form::BAA, a, form::BAR, b) != 0;
        if (!linked)
            warn("Kontrollera hur BAR kopplats, kan vara felaktigt då fållan ska tillämpas.",
                 "Då räntebärande papper har sålts som ska ingå i fållan, måste BAR kopplas till BAA för att "
                 "deklarationen ska bli rätt",
                 form::BAR, b, 546000014);
    }
}

// Applies only when BN6 is itself attached to N6, since FN6 should then go under BN6. Every FN6
// attached to N6 instance 1 gets its own warning, naming its attachment number so the user can
// tell them apart.
void CINFO::checkFN6Link(const CheckArgs&)
{
    if (!formExists(form::BN6, 1) || !formExists(form::N6, 1) || !hasAttachment(form::N6, form::BN6))
        return;
    for (int i = firstInstance(form::FN6); i != 0; i = nextInstance(form::FN6, i))
        if (isAttachedTo(form::N6, 1, form::FN6, i))
            remark(remarkkind::Warning,
                   "FN6 (Bilaga: " + RWCString(std::to_string(getAttachmentNumber(form::FN6, i))) +
                       ") ligger direkt kopplad till N6.",
                   "Eftersom BN6 finns skapad, koppla FN6 till BN6.", form::FN6, i, 0, kCommandOne);
}

// The same idea one form over: once 4C exists, an N3B belongs under it, and each one attached to
// INK4 instance 1 is reported.
void CINFO::checkN3BLink(const CheckArgs&)
{
    if (!formExists(form::F4C, 1))
        return;
    for (int i = firstInstance(form::N3B); i != 0; i = nextInstance(form::N3B, i))
        if (isAttachedTo(form::INK4, 1, form::N3B, i))
            remark(remarkkind::Warning,
                   "N3B (Bilaga: " + RWCString(std::to_string(getAttachmentNumber(form::N3B, i))) +
                       "  ligger direkt kopplad till INK4.",
                   "Eftersom 4C finns skapad, koppla N3B till 4C.", form::N3B, i, 0, kCommandOne);
}

void CINFO::checkFRAndBUFS(const CheckArgs&)
{
    // Walks to the end without stopping, so the last linked instance wins: if the walk meets 1, 2
    // and 3 and INK1 holds 1 and 3, the result is 3. No linked instance gives 0.
    const auto lastLinked = [this](int formNo) {
        int last = 0;
        for (int i = firstInstance(formNo); i != 0; i = nextInstance(formNo, i))
            if (isAttachedTo(form::INK1, 1, formNo, i))
                last = i;
        return last;
    };
    const int bufs = lastLinked(form::BUFS);
    const int fr = lastLinked(form::FR);
    // The box is read on the last linked FR alone, and the tests for 0 come first so that it is
    // never read for an instance that does not exist. The remark is placed on BUFS, the form the
    // values are taken from according to its text.
    if (bufs != 0 && fr != 0 && isXSet(kFrSendsPropertyValues, fr))
        remark(remarkkind::Warning, "Både FR och BUFS är kopplad till fastighetsunderlaget på 1",
               "Du har både en FR och BUFS kopplad till 1 sid 2. Programmet hämtar fastighetsvärden från BUFS",
               form::BUFS, bufs, 560000004, kCommandOne);
}
