/*
 * Runs one export of the returns marked in a list, either as one forms file per return on a medium
 * or in a folder, or as one shared forms file in a folder stamped with date and time. Each entry
 * point checks the sender data and the target, lets confirmUncodedForms read the marked returns
 * and ask about amounts without a code, and then starts the export loop. The loop loads a return,
 * has a CSruEngine write its blocks, and stamps and saves the return again; INFO.SRU comes last.
 * Failures and notes gather in errors_, uncodedLeftOut_ and changedTexts_, which startRun resets
 * and the closing box reports. unreadable_ is filled before startRun and has to outlive it.
 */
#include "sruexport/SruExportRun.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "document/ReturnDocument.h"
#include "document/SaveRetrieveEngine.h"
#include "sruexport/SruEngine.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace {

constexpr const char* kCaption = "Veltoran";
constexpr std::uint64_t kSmallMedium = 3000000;  // a diskette, below this size
// Bytes that must be free, and exceeded, before another forms file is started; the file's own size
// is not known at that point.
constexpr std::uint64_t kLeastFreeSpace = 20000;
constexpr int kMostEntriesOnSmallMedium = 222;

int box(kit::WindowId owner, const RWCString& text, unsigned style)
{
    return kit::messageBox(owner, text, kCaption, style);
}

RWCString shown(const RWCString& path) { return kit::displayPath(path); }

// Counts the direct entries of the folder, subfolders included but not their contents. A folder
// that cannot be opened gives 0, and an error on the way ends the count at what was reached.
int countEntries(const RWCString& folder)
{
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator(kit::resolve(folder), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// Shown by the two medium exports whenever exportToMedium gives 0, whatever the cause, so it can
// follow a more specific box.
constexpr const char* kErrorsReported =
    "Under exporten till diskett/Eldaprogram har varningar eller fel rapporterats. Fel som måste "
    "åtgärdas för att exporten ska vara godkänd är om filen info.sru inte kunde skapas på "
    "exportdisketten, ta bort alla filer på disketten och gör om exporten på nytt.";

// Lower case on both sides because Windows file names ignore case; full paths so that a relative
// and an absolute spelling of one folder can match.
bool samePath(const RWCString& a, const RWCString& b)
{
    return toLowerSwedish(getFullPath(a)) == toLowerSwedish(getFullPath(b));
}

RWCString fileNameOf(const RWCString& path)
{
    RWCString drive, directory, name, extension;
    splitPath(path, drive, directory, name, extension);
    return name + extension;
}

} // namespace

SruExportHost::Medium SruExportHost::medium(const RWCString& drive)
{
    Medium m;
    switch (kit::volumeKind(drive)) {
    case kit::VolumeKind::fixed: m.kind = Medium::fixed; break;
    case kit::VolumeKind::removable: m.kind = Medium::removable; break;
    // Every other kind of volume lands here; exportToMedium then lets the free space alone decide.
    default: m.kind = Medium::unknown; break;
    }
    m.totalBytes = kit::totalSpace(drive);
    m.freeBytes = kit::freeSpace(drive);
    return m;
}

CSruExportRun::CSruExportRun(CSettings& settings, SruExportHost& host, SruExportRows& rows, kit::WindowId owner)
    : settings_(settings), host_(host), rows_(rows), owner_(owner)
{
}

// Read afresh from the settings both by checkStart and by startRun, so a run works on its own
// copy. The drive is used in the prompt for the next diskette and does not go into the files.
CSruExportRun::SenderData CSruExportRun::loadSenderData(CSettings& s)
{
    SenderData d;
    d.orgNumber = s.getSruOrganisationsnummer();
    d.company = s.getSruForetag();
    d.address = s.getSruGatuadress();
    d.postalCode = s.getSruPostnummer();
    d.town = s.getSruPostort();
    d.department = s.getSruAvdelning();
    d.contact = s.getSruNamn();
    d.email = s.getSruEmail();
    d.telephone = s.getSruTelefon();
    d.fax = s.getSruFax();
    d.drive = s.getSruEnhet();
    return d;
}

// With no row marked the answer is false without a box. Number, company, postal code and town are
// mandatory; the remaining sender fields may be empty.
bool CSruExportRun::checkStart()
{
    if (rows_.markedCount() == 0)
        return false;
    const SenderData d = loadSenderData(settings_);
    if (d.orgNumber.isNull() || d.company.isNull() || d.postalCode.isNull() || d.town.isNull()) {
        box(owner_, "Alla obligatoriska uppgifter är inte ifyllda. Fyll i uppgifter för medieleverantör.",
            kit::mb::IconStop);
        return false;
    }
    return true;
}

// Gives 0 on every path, so the return value says nothing of the outcome; that shows in the boxes
// and in showStartElda_, which is set after a faultless export.
int CSruExportRun::onViaElda()
{
    if (!checkStart())
        return 0;
    const RWCString target = settings_.getSruBibliotekElda() + "\\SRU07\\OPREP";
    if (!kit::isDirectory(target)) {
        box(owner_, "Biblioteket " + shown(target) + " existerar inte. Installera smartdisk igen.", kit::mb::IconStop);
        return 0;
    }
    if (!confirmUncodedForms())
        return 0;
    // Mode 0 switches off the tests for free space and entries and with them the prompts for a new
    // diskette.
    if (exportToMedium(target, 0) == 1) {
        box(owner_,
            "Exporten till Skatteverkets Eldaprogram har utförts korrekt. Du kan starta ELDA direkt från Veltoran "
            "genom knappen Starta ELDA i exportdialogen " + endNotes(),
            kit::mb::IconInformation);
        showStartElda_ = true;
    } else {
        box(owner_, kErrorsReported + endNotes(), kit::mb::IconInformation);
    }
    return 0;
}

int CSruExportRun::onDiskett()
{
    if (!checkStart())
        return 0;
    const RWCString drive = settings_.getSruEnhet();
    box(owner_,
        "Sätt in disketten i " + kit::displayPath(drive) +
            " och tryck OK, alternativt om du använder USB-minne tillse att det sitter på plats.",
        kit::mb::IconInformation);
    // Tested after the box above, since the user may insert the medium while that box is open.
    if (!kit::isDirectory(drive)) {
        box(owner_,
            "Ingen diskett i " + kit::displayPath(drive) +
                ". Sätt in disketten och försök igen, alternativt om du använder USB-minne tillse att det "
                "sitter på plats..",
            kit::mb::IconStop);
        return 0;
    }
    if (!confirmUncodedForms())
        return 0;
    if (exportToMedium(drive, 1) == 1)
        box(owner_, "Exporten till diskett/Eldaprogram har utförts korrekt" + endNotes(), kit::mb::IconInformation);
    else
        box(owner_, kErrorsReported + endNotes(), kit::mb::IconInformation);
    return 0;
}

int CSruExportRun::onViaEtjanst()
{
    if (!checkStart())
        return 0;
    const RWCString target = settings_.getSruBibliotekEtjanst() + "\\" +
                             toLowerSwedish("Filöverföring " + getCurrentDate() + " " + getCurrentTime());
    // The result of the creation is not looked at here; the isDirectory test that follows decides
    // whether the run goes on.
    kit::createFolderPath(target);
    if (!kit::isDirectory(target)) {
        box(owner_, "Biblioteket " + shown(target) + " existerar inte.", kit::mb::IconStop);
        return 0;
    }
    if (!confirmUncodedForms()) {
        kit::removeFolder(target); // made for this run, still empty
        return 0;
    }
    // Set before the export starts, so it names this run's folder even when the export reports
    // errors.
    lastEtjanstFolder_ = target;
    if (exportToEtjanstFolder(target) == 1) {
        box(owner_,
            RWCString("Exporten av filer till mapp för vidare överföring via Skatteverkets E-tjänster är klar.\r\n") +
                "Du kommer direkt till Skatteverkets E-tjänster från Veltoran genom knappen " +
                "\"Till E-tjänst\"" + " i exportdialogen.\r\n" + "I fönstret som öppnas så väljer du sedan tjänsten " +
                "\"Filöverföring\".\r\n" + "Dina exportfiler ligger där du sparar dina deklarationer som standard.\r\n" +
                "Denna mappinställning går att ändra i medieleveransdialogen.\r\n" + "I mappen etjänst" +
                " skapas en egen mapp för varje exporttillfälle med datum och klockslag." + endNotes(),
            kit::mb::IconInformation);
        showToEtjanst_ = true;
    } else if (!endNotes().isNull()) {
        // endNotes begins with two line feeds because it normally follows a sentence; standing
        // alone it has them stripped.
        box(owner_, endNotes().strip(RWCString::leading, '\n'), kit::mb::IconInformation);
    }
    return 0;
}

// Has a side effect: it shows a warning each time it answers true. The export loops therefore call
// it after isMarked, so that an unmarked open return gives no box. The paths are compared as they
// stand, apart from case.
bool CSruExportRun::isOpenReturn(const RWCString& path)
{
    const RWCString open = host_.openReturnFile();
    if (open.isNull() || toLowerSwedish(open) != toLowerSwedish(path))
        return false;
    kit::messageBox(0,
                    "VARNING! Du har deklarationen " + shown(path) +
                        " som är markerad för export öppen i Veltoran, vänligen stäng  den öppna filen innan du "
                        "ska exportera den via SRU/ELDA.\n" +
                        "Denna fil kommer ej att exporteras, övriga markerade för export kommer dock att "
                        "exporteras korrekt.",
                    kCaption, kit::mb::IconStop);
    return true;
}

// Adds one dot for each marked return that is handled, exported or not. exportReturn calls it
// itself, so the loops call it just for returns that do not get that far.
void CSruExportRun::progress()
{
    progressText_ += ".";
    host_.setStatusText(progressText_);
}

// Has to run after the forms files of the folder are in place: with onlyFormsFile 0 the engine
// lists the SRU files it finds there.
int CSruExportRun::writeInfo(const RWCString& folder, int onlyFormsFile)
{
    CSruEngine info(folder, "info.sru", nullptr, nullptr, 0);
    info.setSenderAddress(sender_.orgNumber, sender_.company, sender_.address, sender_.postalCode, sender_.town);
    info.setSenderContact(sender_.department, sender_.contact, sender_.email, sender_.telephone, sender_.fax);
    info.writeInfoFile(onlyFormsFile);
    noteChangedTexts(info);
    // Existence alone would accept an INFO.SRU left by an earlier delivery, since a failed write
    // leaves the old file standing; ok() rules that out.
    return kit::exists(folder + "\\INFO.SRU") && info.ok() ? 1 : 0;
}

// Reads every marked return once before anything is written, so that the user can still stop
// without traces in the target. False means the user declined; with no uncoded amount found it is
// true without a question.
bool CSruExportRun::confirmUncodedForms()
{
    // Limits the lines of the box, file names and amounts together; amounts beyond it are just
    // counted and summed up in one closing line.
    constexpr int kMostLines = 30;
    RWCString list;
    int lines = 0, more = 0;
    for (int row = 1; row <= rows_.rowCount(); ++row) {
        const RWCString path = rows_.filePath(row);
        if (!rows_.isMarked(row) || !kit::exists(path))
            continue;
        const RWCString open = host_.openReturnFile();
        if (!open.isNull() && toLowerSwedish(open) == toLowerSwedish(path))
            continue; // skipped by the run, with its own warning
        ReturnDocument doc;
        if (!host_.readReturn(path, doc)) {
            // Keyed by the path in lower case, as loadReturn looks it up. The failure cannot be
            // noted in errors_ here, because startRun clears that flag afterwards.
            unreadable_.insert(toLowerSwedish(path)); // the reader has said why; not read again
            continue;
        }
        const std::vector<CSruEngine::UncodedAmount> amounts = CSruEngine::uncodedAmounts(doc.formList);
        if (amounts.empty())
            continue;
        // The return's name, then each amount under it: its form and instance, field, label and amount.
        if (lines + 1 < kMostLines) {
            list += fileNameOf(path) + ":\n";
            ++lines;
        }
        for (const CSruEngine::UncodedAmount& a : amounts) {
            if (lines < kMostLines) {
                list += "    " + CSruEngine::describe(a) + "\n";
                ++lines;
            } else {
                ++more;
            }
        }
    }
    if (list.isNull())
        return true;
    if (more > 0)
        list += "... och " + intToString(more) + " belopp till\n";
    const int answer = box(owner_,
                           "Beloppen nedan står i fält som saknar SRU-kod, så de kommer inte med i SRU-filerna och "
                           "måste lämnas på annat sätt:\n" +
                               list + "Vill du ändå exportera?",
                           kit::mb::YesNo | kit::mb::IconQuestion);
    return answer == kit::mb::IdYes;
}

// Keeps each pair of old and new text once for the whole run, in the order first met. The sender's
// texts go through every engine and would otherwise be repeated for each return.
void CSruExportRun::noteChangedTexts(const CSruEngine& engine)
{
    for (const auto& change : engine.changedTexts())
        if (std::find(changedTexts_.begin(), changedTexts_.end(), change) == changedTexts_.end())
            changedTexts_.push_back(change);
}

// Changes nothing, so a caller may ask first whether there are notes and then fetch them again.
// With 12 changed texts, 10 are listed and the last line counts 2 more.
RWCString CSruExportRun::endNotes() const
{
    constexpr std::size_t kMostTexts = 10;
    RWCString notes;
    if (uncodedLeftOut_ > 0)
        notes += "\n\n" + intToString(uncodedLeftOut_) +
                 " belopp i fält som saknar SRU-kod kom inte med i SRU-filerna och måste lämnas på annat sätt.";
    if (!changedTexts_.empty()) {
        notes += "\n\nTecken som SRU-filer inte får innehålla har bytts ut i dessa texter:";
        for (std::size_t i = 0; i < changedTexts_.size() && i < kMostTexts; ++i)
            notes += "\n\"" + changedTexts_[i].first + "\" skrevs \"" + changedTexts_[i].second + "\"";
        if (changedTexts_.size() > kMostTexts)
            notes += "\n... och " + intToString(static_cast<int>(changedTexts_.size() - kMostTexts)) + " texter till";
    }
    return notes;
}

// Must come before any early return of an export, since the caller appends endNotes afterwards and
// would otherwise repeat the notes of the run before. unreadable_ is left alone because
// confirmUncodedForms has just filled it.
void CSruExportRun::startRun()
{
    sender_ = loadSenderData(settings_);
    errors_ = false;
    uncodedLeftOut_ = 0;
    changedTexts_.clear();
}

// Null tells the loop to pass the row over. A missing file does not count as an error, while one
// that cannot be read makes the run's result a failure.
std::unique_ptr<ReturnDocument> CSruExportRun::loadReturn(int row)
{
    const RWCString path = rows_.filePath(row);
    if (!kit::exists(path))
        return nullptr; // passed over without a word
    if (unreadable_.count(toLowerSwedish(path))) {
        // Counted now, as the reading failed before startRun cleared the flag.
        errors_ = true;
        return nullptr;
    }
    auto doc = std::make_unique<ReturnDocument>();
    if (!host_.readReturn(path, *doc)) {
        errors_ = true; // the reader has said why
        unreadable_.insert(toLowerSwedish(path));
        return nullptr;
    }
    return doc;
}

// Mode 1 appends the blocks to the shared BLANKETTER.SRU and leaves the closing record to the
// caller; formsFileName is then unused. Mode 0 writes a complete file of that name in the folder.
// The result is the engine's ok flag, and the return is stamped and saved again just when it is
// set.
int CSruExportRun::exportReturn(int row, const RWCString& folder, int mode, const RWCString& formsFileName,
                                ReturnDocument& doc)
{
    const RWCString path = rows_.filePath(row);
    int exported = 0;
    {
        CSruEngine engine(folder, mode ? path : folder + "\\" + formsFileName, &doc.privatePart, &doc.formList,
                          mode);
        engine.setSenderAddress(sender_.orgNumber, sender_.company, sender_.address, sender_.postalCode,
                                sender_.town);
        engine.setSenderContact(sender_.department, sender_.contact, sender_.email, sender_.telephone,
                                sender_.fax);
        const bool ready = engine.isReady() != 0;
        if (ready)
            engine.writeForms(mode);
        // A box said during the walk, or a forms file that could not be written, make the run's result
        // a failure; a return with no form of the export is passed over as before.
        if (engine.internalErrors() > 0 || !ready || (engine.wroteBlock() && !engine.ok()))
            errors_ = true;
        exported = engine.ok();
        if (exported)
            noteChangedTexts(engine);
    }
    if (exported) {
        // Counted for exported returns alone, so the closing note speaks of amounts missing from
        // files that were really written.
        uncodedLeftOut_ += static_cast<int>(CSruEngine::uncodedAmounts(doc.formList).size());
        const RWCString today = getToday();
        CPrivatePart& part = doc.privatePart;
        part.setRegisterText14(today);
        rows_.setSruExportDate(row, today);
        part.setDatumSRULamnad(today);
        if (settings_.getSattDagensDatumILamnadTillSKM() != 0) {
            part.setDatumLamnadTillSKV(today);
            part.setStatus(8);
        }
        part.setSRULamnad(1);
        // An exported return loses its mark, so a new run takes up just those that failed or were
        // passed over.
        rows_.clearMark(row);
        rows_.refresh();
        exportedSinceBuild_ = true;
        // The list's "Ändrad" shows when the return itself was last changed: the file keeps its time
        // and its read-only mark.
        const bool wasProtected = kit::isWriteProtected(path);
        // The mark has to go before the save, and the time has to be read before it, because
        // saving gives the file a new one. The time is put back after a successful save; the
        // read-only mark comes back either way.
        kit::clearReadOnly(path);
        const std::int64_t modified = kit::modificationTime(path);
        if (host_.writeReturn(doc, path))
            kit::setModificationTime(path, modified);
        if (wasProtected)
            kit::setReadOnly(path);
        host_.recordInRegister(part, path);
    }
    progress();
    return exported;
}

// Refuses exactly these two folders; a folder below one of them passes, such as a transfer folder
// kept under the returns.
bool CSruExportRun::refusesTarget(const RWCString& folder)
{
    // The returns' own files and the program's backup copies of them share names with forms files.
    if (samePath(folder, settings_.getDataFolder()) || samePath(folder, CSaveRetrieveEngine::backupFolder())) {
        box(owner_,
            "Enhet för SRU filer kan inte vara samma som bibliotek för deklarationer då dessa filer får samma "
            "filnamn!",
            kit::mb::IconStop);
        return true;
    }
    return false;
}

// Gives the name, without folder, that the return's forms file takes, or an empty one when the
// return is to be passed over. The answer depends on what the folder holds and on namesOfRun, so
// it must be asked again after a change of diskette.
RWCString CSruExportRun::formsFileFor(int row, const RWCString& folder, const CPrivatePart& part,
                                      const std::set<RWCString>& namesOfRun)
{
    const RWCString path = rows_.filePath(row);
    RWCString name = CSruEngine::formsFileName(path);
    if (name != toLowerSwedish(fileNameOf(path))) {
        // A stand-in name: one of this run or one that another return's forms file, or a file that
        // is none, has in the target gives way to the next.
        const RWCString identity = CSruEngine::formatIdentity(part.getPersonalNo());
        // For two returns "åsa öberg" of one person from different folders, the first gets
        // "asaoberg" and the second, finding that name in namesOfRun, "asaober2". A later run over
        // both in the same order finds its own identity in these files and writes over them
        // instead of using up new numbers.
        for (int n = 1; n < 1000; ++n) {
            const RWCString candidate = CSruEngine::shortFormsFileName(path, n);
            const RWCString there = folder + "\\" + candidate;
            if (namesOfRun.count(candidate))
                continue;
            if (!kit::exists(there) ||
                (CSruEngine::isSruFile(there) && CSruEngine::firstIdentity(there) == identity))
                return candidate;
        }
        return RWCString();
    }
    // Two returns of one name never share a forms file: the second takes a free name.
    if (namesOfRun.count(toLowerSwedish(name))) {
        RWCString drive, directory, base, extension;
        splitPath(name, drive, directory, base, extension);
        // Counts from 2, so a second "anna" becomes "anna_2". A candidate that exists in the
        // folder is skipped too, whoever it belongs to; the loop ends at the first free name.
        for (int i = 2;; ++i) {
            const RWCString candidate = base + "_" + intToString(i) + extension;
            if (!namesOfRun.count(candidate) && !kit::exists(folder + "\\" + candidate)) {
                name = candidate;
                break;
            }
        }
    }
    // A file of that name that is no SRU file (a backup copy of the return) is never written over.
    const RWCString there = folder + "\\" + name;
    if (kit::exists(there) && !CSruEngine::isSruFile(there)) {
        box(owner_,
            "Filen " + shown(there) + " finns redan och är ingen SRU-fil (den kan vara en säkerhetskopia av "
            "deklarationen). Den skrivs inte över, och deklarationen " + shown(path) +
                " exporteras inte.",
            kit::mb::IconStop);
        errors_ = true;
        return RWCString();
    }
    return name;
}

int CSruExportRun::exportToMedium(const RWCString& folder, int disketteMode)
{
    // Each re-saved return syncs its file; the folders are synced once, when the run ends.
    kit::FolderSyncBatch folderSyncs;
    startRun();
    if (refusesTarget(folder))
        return 0;
    progressText_ = "Export av SRU filer pågår ...";
    host_.setStatusText(progressText_);

    bool testRoom = disketteMode != 0;
    SruExportHost::Medium medium;
    if (testRoom) {
        // Asked once: kind and total size are taken to hold for the diskettes that follow, while
        // free space and entries are read again for each.
        medium = host_.medium(folder);
        if (medium.kind == SruExportHost::Medium::fixed)
            testRoom = false;
    }
    const bool small = medium.totalBytes < kSmallMedium;
    int entries = testRoom ? countEntries(folder) : 0;
    int written = 0;
    int disketteNumber = 1;
    std::set<RWCString> namesOfRun; // forms files this run wrote
    std::unique_ptr<ReturnDocument> doc;
    // Rows count from 1, so 0 matches none and the first marked row is loaded.
    int docRow = 0;

    // The loop does not advance by itself: each path moves row on, except the change of diskette,
    // which tries the same row again.
    for (int row = 1; row <= rows_.rowCount();) {
        if (!rows_.isMarked(row) || isOpenReturn(rows_.filePath(row))) {
            ++row;
            continue;
        }
        // After a change of diskette the return is still in doc and is not read a second time.
        if (docRow != row) {
            doc = loadReturn(row);
            docRow = row;
        }
        const RWCString name = doc ? formsFileFor(row, folder, doc->privatePart, namesOfRun) : RWCString();
        if (name.isNull()) {
            progress();
            ++row;
            continue;
        }
        // A file that is written over needs no new entry, so the test is left out for it.
        if (testRoom && !kit::exists(folder + "\\" + name)) {
            const std::uint64_t freeBytes = host_.medium(folder).freeBytes;
            bool room = false;
            if (medium.kind == SruExportHost::Medium::unknown)
                room = freeBytes > kLeastFreeSpace; // neither fixed nor removable: its free space decides
            else if (small)
                room = entries + written < kMostEntriesOnSmallMedium && freeBytes > kLeastFreeSpace;
            else
                room = freeBytes > kLeastFreeSpace;
            if (!room) {
                // The full diskette gets its own INFO.SRU before it is taken out, as each one is a
                // delivery in itself.
                writeInfo(folder, 0);
                const int answer = box(owner_,
                                       "Diskett " + intToString(disketteNumber) + " är full. Sätt in en ny diskett i " +
                                           kit::displayPath(sender_.drive) + " och tryck OK!",
                                       kit::mb::OkCancel | kit::mb::IconStop);
                // Cancelling ends the loop; the returns not yet reached keep their marks.
                if (answer != kit::mb::IdOk)
                    break;
                ++disketteNumber;
                // Everything counted for the old diskette is dropped. Names used there are free
                // again, and if the new one has no room either, the prompt simply returns.
                written = 0;
                entries = countEntries(folder);
                namesOfRun.clear();
                continue;
            }
        }
        if (exportReturn(row, folder, 0, name, *doc)) {
            ++written;
            namesOfRun.insert(toLowerSwedish(name));
        }
        doc.reset();
        ++row;
    }
    const int result = writeInfo(folder, 0);
    host_.setStatusText(RWCString());
    // Success takes both the last INFO.SRU and a run without a noted error; one failed return is
    // enough for 0, though the others are exported and marked as such.
    return result && !errors_ ? 1 : 0;
}

int CSruExportRun::exportToEtjanstFolder(const RWCString& target)
{
    // Each re-saved return syncs its file; the folders are synced once, when the run ends.
    kit::FolderSyncBatch folderSyncs;
    startRun();
    if (refusesTarget(target))
        return 0;
    progressText_ = "Export av SRU filer pågår ...";
    host_.setStatusText(progressText_);

    RWCString folder = target;
    // The target folder itself is the first part, so the first folder added is "del2".
    int nextPart = 2;
    std::int64_t size = 0;
    int ok = 1;
    RWCString lastMarked;
    // Captures by reference, so it closes the forms file of whatever folder is current when
    // called. It must therefore run before folder is changed.
    auto endFormsFile = [&] {
        CSruEngine end(folder, lastMarked, nullptr, nullptr, 1);
        end.writeLine("#FIL_SLUT");
    };
    for (int row = 1; row <= rows_.rowCount(); ++row) {
        if (rows_.isMarked(row) && !isOpenReturn(rows_.filePath(row))) {
            lastMarked = rows_.filePath(row);
            if (std::unique_ptr<ReturnDocument> doc = loadReturn(row))
                exportReturn(row, folder, 1, RWCString(), *doc);
            else
                progress();
        }
        const RWCString forms = folder + "\\BLANKETTER.SRU";
        if (kit::exists(forms))
            size = kit::fileSize(forms);
        // A full file moves the export on to a new folder, once a further return is to come: a last
        // folder without forms would be no delivery.
        bool more = false;
        for (int r = row + 1; r <= rows_.rowCount() && !more; ++r)
            more = rows_.isMarked(r);
        // Tested after a whole return has been appended, so a return is not divided and the file
        // may pass the limit by the last one's blocks. With a limit of 100, a file of 90 and a
        // return of 30 give 120, and then the split.
        if (size >= splitSize_ && ok && more) {
            endFormsFile();
            ok = writeInfo(folder, 1);
            // Built on the current folder, so the parts nest: the third one is "del2\del3" below
            // the target.
            const RWCString next = folder + "\\del" + intToString(nextPart);
            box(owner_,
                "Filen blanketter.sru i mappen " + shown(folder) + " har max tillåten storlek. \r\n" +
                    "De klienter som inte fick plats i ursprungsfilen läggs i nya filer i en underliggande mapp " +
                    shown(next) + ". \r\n" +
                    "När du använder E-tjänsten filöverföring få du göra överföringen två gånger på grund av "
                    "detta, en för vardera mapp." +
                    "Både INFO.SRU och BLANKETTER.SRU ska överföras från respektive mapp.",
                kit::mb::OkCancel | kit::mb::IconStop);
            folder = next;
            kit::createFolderPath(folder);
            ++nextPart;
            // The new folder has no forms file yet; a leftover size would trigger another split or
            // a closing record for a file that does not exist.
            size = 0;
        }
    }
    // Size 0 means that no forms file was seen in the current folder, so there is nothing to
    // close. The closing record goes in before INFO.SRU is written.
    if (ok && size != 0)
        endFormsFile();
    const int result = writeInfo(folder, 1);
    host_.setStatusText(RWCString());
    return result && !errors_ ? 1 : 0;
}
