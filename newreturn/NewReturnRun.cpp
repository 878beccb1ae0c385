/*
 * Turns the answers of a finished form guide into forms of the open return. runFormGuide picks the
 * run by kind; a run shows its guide modally, reads the pages by number and control id, and
 * creates, imports or fills forms through the host. A guide left unfinished only opens the main
 * form. Otherwise the main form is ensured first, and a form is created before its fields are
 * written, because the writing helpers do nothing for a form that is not there. The open return is
 * the shared state, so the order of the steps decides which instance numbers later forms get.
 */
#include "newreturn/NewReturnRun.h"

#include "core/Files.h"
#include "core/PersonNr.h"
#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/UxForm.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"
#include "newreturn/FormGuideHost.h"
#include "newreturn/GuideCompany.h"
#include "newreturn/GuideFileChoosers.h"
#include "newreturn/GuidePerson.h"
#include "core/ShownNames.h"

#include <memory>

namespace {

// The run names the forms it creates or writes by their catalogue names.
using namespace form;

// A quiet accessor of the open return: writes into forms without definitions yet do nothing.
class ReturnAccess {
public:
    explicit ReturnAccess(FormGuideHost& host) : host_(host), form_(&host.formList(), 102000, 1)
    {
        form_.setRecalculating(1);
    }
    bool exists(int formNo, int instance) const { return host_.formList().findForm(formNo, instance) != nullptr; }
    void text(int fieldId, const RWCString& value, int instance) { form_.setFieldText(fieldId, value, instance); }
    void number(int fieldId, double value, int instance) { form_.setFieldValue(fieldId, value, instance); }

private:
    FormGuideHost& host_;
    CUxForm form_;
};

// Off gives an empty text rather than no write, so a mark set earlier is cleared.
RWCString mark(bool on) { return on ? "X" : ""; }

// A guide's file field: it shows the path as a person reads it; the program goes on with its path text.
RWCString pathField(CDialogPage& page, int id) { return kit::internalPath(page.getXField(id)); }

// The file's name as a person reads it, with its case.
RWCString fileName(const RWCString& path) { return getShownFileName(path); }

// Takes the next instance number, so a return that already holds the form gets a further one
// instead of having instance 1 reused.
void createNext(FormGuideHost& host, int formNo)
{
    host.ensureForm(formNo, host.nextInstanceNumber(formNo));
}

struct Maximera {
    bool periodiseringsfond, rantefordelning, expansionsfond;
};

// The import page and the partnership page use the same three control ids, so this reads either.
Maximera maximeraOf(CDialogPage& page)
{
    return {page.getCField(125) != 0, page.getCField(180) != 0, page.getCField(139) != 0};
}

// A guide page's answer "aktiv" (270) or "passiv" (271) ticks the business form's box 010 or 011:
// INK1 and the tax calculation take the form's result only under one of them. Without an answer
// nothing is written (the return check then names the form).
void markActivity(ReturnAccess& access, CDialogPage& page, int formNo, int instance)
{
    const bool active = page.getRField(270) != 0, passive = page.getRField(271) != 0;
    if ((!active && !passive) || !access.exists(formNo, instance))
        return;
    // Both boxes are written, which empties the one not chosen: for form 150 and "passiv",
    // 150000010 becomes empty and 150000011 gets "X".
    access.text(formNo * 1000000 + 10, mark(active), instance);
    access.text(formNo * 1000000 + 11, mark(passive), instance);
}

// ---- The person's run ----

void runPersonGuide(kit::gui::Window* parent, FormGuideHost& host)
{
    auto guide = std::make_unique<DGuideFysiker>(parent, host);
    DGuideFysikerPage2& imports = guide->importPage();
    // The shares start at 100, so a row left alone means the whole business: N2 or N2A then gets a
    // remainder of 0 and BN6 gets 100.
    for (int id : {106, 110, 216, 213})
        imports.setField(id, 100.0);
    // Has to come before the dialog is shown, since the guide offers no help while its kind is
    // still 0.
    guide->setKind(guidekind::Person);
    kit::gateway().runModal(*guide);
    if (!guide->finished()) {
        host.openForm(guidekind::Person);
        return;
    }
    CForm2Dlist& list = host.formList();
    ReturnAccess access(host);
    // Read before anything is created: the imports below write BN6 themselves, and asked later
    // this would no longer tell whether the return had one from before.
    const bool hadBn6 = access.exists(BN6, 1);
    host.ensureForm(INK1, 1);
    // The plan goes only to the BN6 imports; those into RN2, RN2A and BN1 pass 0.
    const int plan = imports.getRField(263) ? 1 : 0;
    CDialogPage& businesses = guide->guidePage(1);
    const bool withAccounts = businesses.getCField(180) != 0;
    const bool withoutAccounts = businesses.getCField(234) != 0;
    CSettings* settings = host.settings();
    if (!hadBn6 && settings)
        settings->setOverwriteBN6(0);
    // Without an earlier BN6 the imports are free, whatever the setting. With one, only a stored 1
    // lets them through, and missing settings count as no.
    const bool bn6Allowed = !hadBn6 || (settings && settings->getOverwriteBN6() == 1);
    const Maximera importMarks = maximeraOf(imports);

    // SIE rows.
    int k = 0;
    bool sieUsed = false, madeN1 = false, madeN2 = false;
    const RWCString rn2File = pathField(imports, 264);
    if (!rn2File.isNull()) {
        sieUsed = true;
        host.ensureForm(N2, 1);
        madeN2 = true;
        host.ensureForm(RN2, 1);
        setMaximeraMarks(host, 155005910, importMarks.periodiseringsfond, importMarks.rantefordelning,
                         importMarks.expansionsfond, 1);
        host.importSieTo(rn2File, RN2, 1, 0);
        setN2Andel(host, imports.getField(106), 1);
        if (bn6Allowed) {
            // k numbers the BN6 forms of this run in the order of the rows with a file: RN2 and
            // two RN2A files give 1, 2 and 3, a lone RN2A file gives 1. With overwriting allowed,
            // existing BN6 forms are thus written over from instance 1 up.
            k = 1;
            host.importSieTo(rn2File, BN6, 1, plan);
            setBN6Andel(host, imports.getField(106), 1);
        }
    }
    for (int row = 1; row <= 2; ++row) {
        const DGuideFysikerPage2::ImportRow& r = DGuideFysikerPage2::rn2aRows[row - 1];
        const RWCString file = pathField(imports, r.file);
        if (file.isNull())
            continue;
        sieUsed = true;
        // Asked inside the loop on purpose: when both rows choose "Ny RN2 A", the first row's
        // forms have to exist before the second can get a higher number. If 3 is the highest so
        // far, the rows get 4 and 5.
        const int z = imports.targetInstance(row);
        if (imports.isNewRn2aEntry(row)) {
            if (!list.findForm(N2A, z))
                host.ensureForm(N2A, z);
            host.ensureForm(RN2A, z);
        }
        const double share = imports.getField(r.share);
        host.importSieTo(file, RN2A, z, 0);
        setN2AAndel(host, share, z);
        if (bn6Allowed) {
            ++k;
            host.importSieTo(file, BN6, k, plan);
            setBN6Andel(host, share, k);
        }
    }
    const RWCString n1File = pathField(imports, 267);
    // Unlike the rows above, a file alone is not enough here; box 234 has to be ticked too. The
    // marks go to N1, the import to BN1.
    if (withoutAccounts && !n1File.isNull()) {
        sieUsed = true;
        host.ensureForm(N1, 1);
        madeN1 = true;
        setMaximeraMarks(host, 150000910, importMarks.periodiseringsfond, importMarks.rantefordelning,
                         importMarks.expansionsfond, 1);
        host.importSieTo(n1File, BN1, 1, 0);
        if (bn6Allowed) {
            ++k;
            host.importSieTo(n1File, BN6, k, plan);
            setBN6Andel(host, imports.getField(213), k);
        }
    }
    // Reached when no row brought a file: the answers alone then give an N1 or N2 with its marks
    // but no imported figures.
    if (!sieUsed) {
        if (withoutAccounts) {
            host.ensureForm(N1, 1);
            madeN1 = true;
            setMaximeraMarks(host, 150000910, importMarks.periodiseringsfond, importMarks.rantefordelning,
                             importMarks.expansionsfond, 1);
        }
        if (withAccounts) {
            host.ensureForm(N2, 1);
            madeN2 = true;
            setMaximeraMarks(host, 155005910, importMarks.periodiseringsfond, importMarks.rantefordelning,
                             importMarks.expansionsfond, 1);
        }
    }

    // A form made with a file and one made without both end here, so the activity is marked in one
    // place, after any import.
    if (madeN1)
        markActivity(access, businesses, N1, 1);
    if (madeN2)
        markActivity(access, businesses, N2, 1);

    // Partnerships.
    CDialogPage& holdings = guide->guidePage(3);
    CDialogPage& owners = guide->guidePage(4);
    const Maximera ownerMarks = maximeraOf(owners);
    const RWCString personalNumber = host.personalNumber();
    constexpr int kPartnershipRows[3][2] = {{103, 104}, {107, 108}, {112, 140}};
    int partnershipFiles = 0;
    for (const auto& row : kPartnershipRows) {
        const RWCString file = pathField(owners, row[1]);
        if (file.isNull())
            continue;
        ++partnershipFiles;
        // Fetched anew for each file, so that two files become two forms and not one written
        // twice.
        const int z = host.nextInstanceNumber(N3A);
        host.ensureForm(N3A, z);
        if (access.exists(N3A, z)) {
            const RWCString orgNumber = owners.getXField(row[0]);
            if (!orgNumber.isNull())
                access.text(196000004, orgNumber, z);
            access.text(196000940, fileName(file), z);
            access.text(196000942, file, z);
        }
        copyFromPartnershipReturn(host, file, personalNumber, z, ownerMarks.periodiseringsfond,
                                  ownerMarks.rantefordelning, ownerMarks.expansionsfond);
        markActivity(access, holdings, N3A, z);
    }
    const RWCString firstFile = pathField(owners, 104);
    if (partnershipFiles > 0 && owners.getXField(108).isNull() && owners.getXField(140).isNull() &&
        access.exists(N3A, 1) && !owners.getXField(103).isNull()) {
        auto part = std::make_unique<CPrivatePart>();
        if (readReturnTaxpayer(firstFile, *part))
            access.text(196000003, part->getNamn(), 1);
    } else if (partnershipFiles == 0 && holdings.getCField(139)) {
        // A partnership was answered but no file picked, so one N3A is still made. The empty file
        // name makes copyFromPartnershipReturn read nothing and write sums of 0 along with the
        // marks.
        const int z = host.nextInstanceNumber(N3A);
        host.ensureForm(N3A, z);
        copyFromPartnershipReturn(host, "", "", z, ownerMarks.periodiseringsfond, ownerMarks.rantefordelning,
                                  ownerMarks.expansionsfond);
        markActivity(access, holdings, N3A, z);
    }

    // Closely-held companies: a row with a file or an organisation number gets its K10; the number
    // typed (or read with the file) is the company's on that K10, also over what the import wrote.
    bool closedCompanyUsed = false;
    constexpr int kClosedCompanyRows[3][2] = {{216, 211}, {212, 213}, {214, 220}};
    for (const auto& row : kClosedCompanyRows) {
        const RWCString orgNumber = owners.getXField(row[0]);
        const RWCString file = pathField(owners, row[1]);
        if (file.isNull() && orgNumber.isNull())
            continue;
        closedCompanyUsed = true;
        const int z = host.nextInstanceNumber(K10);
        host.ensureForm(K10, z);
        if (!file.isNull())
            host.importSiblingFile("trulsig", file, z);
        if (!orgNumber.isNull() && access.exists(K10, z))
            access.text(205000006, orgNumber, z);
    }
    // The answer alone gives one empty K10, but never in addition to those the rows made.
    if (!closedCompanyUsed && holdings.getCField(233))
        createNext(host, K10);

    // Single forms of the lettings and sales.
    CDialogPage& lettings = guide->guidePage(6);
    CDialogPage& sales = guide->guidePage(7);
    CDialogPage& exchanges = guide->guidePage(8);
    if (lettings.getCField(138))
        createNext(host, K3);
    // Two questions lead to one form, so both ticks together still create a single K4; K2 below
    // works the same way.
    if (sales.getCField(236) || sales.getCField(241))
        createNext(host, K4);
    if (sales.getCField(248) || sales.getCField(251))
        createNext(host, K2);
    // Control ids repeat across pages, so each entry names its page: 241 on the sales page counts
    // towards K4, while 241 on the exchanges page creates a K4C.
    const struct {
        CDialogPage& page;
        int id;
        int form;
    } singles[] = {{sales, 247, K5}, {sales, 250, K6}, {sales, 249, K7}, {sales, 252, K8},
                   {sales, 253, K9}, {exchanges, 241, K4C}, {exchanges, 242, N4}};
    for (const auto& s : singles)
        if (s.page.getCField(s.id))
            createNext(host, s.form);
    const bool stockOptions = sales.getCField(242), currencyOptions = sales.getCField(243),
               interestOptions = sales.getCField(245), commodityOptions = sales.getCField(246);
    if (stockOptions || currencyOptions || interestOptions || commodityOptions) {
        // The four option answers share one K11 and each ticks its own box there, so any
        // combination creates a single form.
        const int z = host.nextInstanceNumber(K11);
        host.ensureForm(K11, z);
        if (access.exists(K11, z)) {
            const struct {
                bool on;
                int field;
            } options[] = {{stockOptions, 230000006}, {interestOptions, 230000008}, {currencyOptions, 230000009},
                           {commodityOptions, 230000010}};
            for (const auto& o : options)
                if (o.on)
                    access.text(o.field, "X", z);
        }
    }

    // Joint taxation.
    CDialogPage& joint = guide->guidePage(5);
    const RWCString cohabitantFile = pathField(joint, 104);
    constexpr int kChildRelations[6] = {102, 114, 238, 239, 237, 240};
    constexpr int kChildFiles[6] = {107, 110, 140, 211, 213, 220};
    bool familyFiles = !cohabitantFile.isNull();
    for (int r = 0; r < 3; ++r)
        familyFiles = familyFiles || !pathField(joint, kChildFiles[r]).isNull();
    // A FAM already in the return is left untouched. The 102 fields are written before FAM is
    // created, which works because they belong to the main form ensured at the start.
    if (!access.exists(FAM, 1) && familyFiles) {
        const RWCString cohabitantNumber = joint.getXField(103);
        if (!cohabitantNumber.isNull())
            access.text(102000004, cohabitantNumber, 1);
        if (!cohabitantFile.isNull()) {
            access.text(102000943, cohabitantFile, 1);
            access.text(102000941, fileName(cohabitantFile), 1);
        }
        host.ensureForm(FAM, 1);
        if (access.exists(FAM, 1)) {
            access.text(310000006, cohabitantFile, 1);
            access.text(310000206, cohabitantFile.isNull() ? RWCString() : fileName(cohabitantFile), 1);
            for (int r = 0; r < 6; ++r) {
                const RWCString file = pathField(joint, kChildFiles[r]);
                // The relation and the path move on three ids per row, and so does the name in its
                // own range: r = 2 gives 310000014, 310000015 and 310000215. All six rows are
                // written, so one without a file gets its relation and two empty texts.
                access.text(310000008 + 3 * r, joint.getComboBoxField(kChildRelations[r]), 1);
                access.text(310000009 + 3 * r, file, 1);
                access.text(310000209 + 3 * r, file.isNull() ? RWCString() : fileName(file), 1);
            }
        }
    }

    if (businesses.getCField(235))
        createNext(host, T1);
    if (businesses.getCField(236))
        createNext(host, T2);
    host.showProjectManager();
}

// ---- Companies and partnerships ----

void runHousingCompanyGuide(kit::gui::Window* parent, FormGuideHost& host)
{
    auto guide = std::make_unique<DGuideBostadsratt>(parent, host);
    kit::gateway().runModal(*guide);
    // Three percent of the summed tax values: 2,000,000 gives 60,000. It is the one figure below
    // that is computed here and not read from a page field.
    const double standardIncome = 0.03 * guide->sumTaxValues();
    if (!guide->finished()) {
        host.openForm(guidekind::Company);
        return;
    }
    host.ensureForm(INK2, 1);
    if (host.formList().findForm(INK2, 1)) {
        CDialogPage& values = guide->guidePage(2);
        CDialogPage& result = guide->guidePage(3);
        // Each pair is a field of INK2 and the control on page 2 that supplies its number; there
        // is no test for empty or zero, so a 0 is written too.
        constexpr int kValueFields[12][2] = {{135000035, 103}, {135000037, 104}, {135000040, 107},
                                             {135000042, 212}, {135000050, 110}, {135000052, 214},
                                             {135000060, 112}, {135000062, 220}, {135000075, 216},
                                             {135000077, 278}, {135000080, 211}, {135000082, 279}};
        for (const auto& f : kValueFields)
            host.setFieldValue(f[0], 1, values.getField(f[1]), "");
        host.setFieldValue(135005044, 1, standardIncome, "");
        constexpr int kResultFields[4][2] = {{135005045, 106}, {135005046, 108}, {135005047, 107}, {135005065, 110}};
        for (const auto& f : kResultFields)
            host.setFieldValue(f[0], 1, result.getField(f[1]), "");
    }
    host.showProjectManager();
}

void runCompanyGuide(kit::gui::Window* parent, FormGuideHost& host)
{
    // The taxpayer's number decides which guide is shown, not an answer of the user.
    if (isEkonomiskForening(host.personalNumber())) {
        runHousingCompanyGuide(parent, host);
        return;
    }
    auto guide = std::make_unique<DGuideBolag>(parent, host);
    kit::gateway().runModal(*guide);
    if (!guide->finished()) {
        host.openForm(guidekind::Company);
        return;
    }
    host.ensureForm(INK2, 1);
    const RWCString sieFile = pathField(guide->guidePage(2), 103);
    if (!sieFile.isNull())
        host.importSieTo(sieFile, R2, 0, 0);
    else
        host.ensureForm(R2, 1);
    CDialogPage& sales = guide->guidePage(3);
    // Each ticked box gives one further form. A form added here also has to be listed in
    // guideforms::kCompany, which the data build and the guide tests go by.
    constexpr int kAnswers[6][2] = {{125, K7}, {139, BAAH}, {233, BAA}, {235, N4}, {232, K6}, {138, N3B}};
    for (const auto& a : kAnswers)
        if (sales.getCField(a[0]))
            createNext(host, a[1]);
    host.showProjectManager();
}

void runPartnershipGuide(kit::gui::Window* parent, FormGuideHost& host)
{
    auto guide = std::make_unique<DGuideHB>(parent, host);
    kit::gateway().runModal(*guide);
    if (!guide->finished()) {
        host.openForm(guidekind::Partnership);
        return;
    }
    host.ensureForm(INK4, 1);
    const RWCString sieFile = pathField(guide->guidePage(2), 103);
    if (!sieFile.isNull())
        host.importSieTo(sieFile, R4, 0, 0);
    else
        host.ensureForm(R4, 1);
    CDialogPage& owners = guide->guidePage(3);
    CDialogPage& sales = guide->guidePage(4);
    // Ids 125 and 180 occur on both pages with different meanings: on page 3 they create N3B and
    // F2004B, on page 4 BAA and K7.
    if (owners.getCField(125))
        createNext(host, N3B);
    if (owners.getCField(180))
        createNext(host, F2004B);
    if (sales.getCField(125))
        createNext(host, BAA);
    if (sales.getCField(180))
        createNext(host, K7);
    host.showProjectManager();
}

} // namespace

// The result is 0 for each kind, whether the guide was finished or not, so a caller cannot tell a
// cancel from it. An unknown kind does nothing.
int runFormGuide(kit::gui::Window* parent, FormGuideHost& host, int kind)
{
    switch (kind) {
    case guidekind::Person: runPersonGuide(parent, host); break;
    case guidekind::Company: runCompanyGuide(parent, host); break;
    case guidekind::Partnership: runPartnershipGuide(parent, host); break;
    case guidekind::Foundation: host.openForm(guidekind::Foundation); break;
    default: break;
    }
    return 0;
}

// The form number is taken from the field id: 155005910 / 1000000 is 155. The fields follow
// another order than the arguments: rantefordelning goes to 155005910, periodiseringsfond to
// 155005911 and expansionsfond to 155005912. All three are bool, so swapped arguments would
// compile unnoticed.
void setMaximeraMarks(FormGuideHost& host, int firstFieldId, bool periodiseringsfond, bool rantefordelning,
                      bool expansionsfond, int instance)
{
    ReturnAccess access(host);
    if (!access.exists(firstFieldId / 1000000, instance))
        return;
    access.text(firstFieldId, mark(rantefordelning), instance);
    access.text(firstFieldId + 1, mark(periodiseringsfond), instance);
    access.text(firstFieldId + 2, mark(expansionsfond), instance);
}

// The form takes the remainder, not the share itself: a share of 60 writes 40. setN2AAndel does
// the same for N2A.
void setN2Andel(FormGuideHost& host, double share, int instance)
{
    ReturnAccess access(host);
    if (access.exists(N2, instance))
        access.number(155005079, 100.0 - share, instance);
}

void setN2AAndel(FormGuideHost& host, double share, int instance)
{
    ReturnAccess access(host);
    if (access.exists(N2A, instance))
        access.number(280005041, 100.0 - share, instance);
}

// Here the share is written as given, 60 as 60, and to two fields that have to agree.
void setBN6Andel(FormGuideHost& host, double share, int instance)
{
    ReturnAccess access(host);
    if (!access.exists(BN6, instance))
        return;
    access.number(585000055, share, instance);
    access.number(585005055, share, instance);
}

// Looks the person up among the partners of the other return, adds up the two sums beside the
// number and writes them to N3A z with the marks. A file that is empty, cannot be read or has no
// match leaves both sums at 0, and these are still written.
void copyFromPartnershipReturn(FormGuideHost& host, const RWCString& file, const RWCString& personalNumber, int z,
                               bool periodiseringsfond, bool rantefordelning, bool expansionsfond)
{
    double s1 = 0.0, s2 = 0.0;
    if (!file.isNull()) {
        auto other = std::make_unique<CForm2Dlist>();
        if (host.readOtherReturn(file, *other)) {
            // The reader works on the other return's list, so it stays inside the block where that
            // list lives; only the two sums are carried out.
            CUxForm read(other.get(), 140000, 1);
            read.setRecalculating(1);
            bool matched = false;
            // Eight partner rows of ten fields from the first: the number, then the two sums.
            auto addRows = [&](int firstField, int instance) {
                for (int row = 0; row < 8; ++row) {
                    // From 140015009, row 0 has its number there and its sums in 140015010 and
                    // 140015011; row 1 starts at 140015019 and row 7 at 140015079.
                    const int id = firstField + 10 * row;
                    RWCString number;
                    read.getFieldText(number, id, instance);
                    // Compared as text, so both numbers have to be written alike, hyphen included.
                    // A person on several rows of a form gets them all added.
                    if (number == personalNumber) {
                        matched = true;
                        s1 += read.getFieldAsNumber(id + 1, instance);
                        s2 += read.getFieldAsNumber(id + 2, instance);
                    }
                }
            };
            if (other->findForm(INK4, 1))
                addRows(140015009, 1);
            // Searched only while nothing has matched, so a partner found on INK4 is not counted
            // again, and the search ends with the first F2004B that has a match.
            for (int i = other->firstInstance(F2004B); i && !matched; i = other->nextInstance(F2004B, i))
                addRows(145000005, i);
        }
    }
    ReturnAccess access(host);
    if (!access.exists(N3A, z))
        return;
    // Unlike in setMaximeraMarks, only ticked marks are written, so an "X" already on the form
    // stays.
    if (rantefordelning)
        access.text(196000910, "X", z);
    if (periodiseringsfond)
        access.text(196000911, "X", z);
    if (expansionsfond)
        access.text(196000912, "X", z);
    host.setFieldValue(196000013, z, s1, "");
    host.setFieldValue(196000014, z, s2, "");
}
