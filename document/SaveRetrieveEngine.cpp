/*
 * Opens, reads, converts and saves returns, and guards the open file with a lock and a read-only
 * mark. Opening runs from checkCanOpen, which leaves its lock and answer pending, through a read
 * into separate parts and the closing of the old return, to makeCurrent, which turns the pending
 * lock into the current one. Saving tests the target's lock, writes header, taxpayer part and form
 * list, then takes over the name and writes the backup copy. These steps share document_, lock_,
 * currentPath_ and the pending fields, so a pending lock must end in makeCurrent or dropPending.
 */
#include "document/SaveRetrieveEngine.h"
#include "kit/win/Log.h"

#include "core/AmountMath.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "core/StringUtil.h"
#include "document/ClientRegisterLink.h"
#include "document/DocumentLock.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/ReturnDocument.h"
#include "forms/model/FormListArchive.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "forms/model/UxForm.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

const char* const lockQuestion =
    "Dokumentet är låst av en annan användare eller så är dokumentet skrivskyddat. "
    "Är ingen annan användare inne i dokumentet kan ni ta bort skrivskyddet och fortsätta arbeta med dokumentet. "
    "Vill ni ta bort skrivskyddet?";

const char* const olderVersionText =
    "Dokumentet är sparat i en för gammal version, läs in i senare version och spara om";
const char* const newerVersionText =
    "Dokumentet är sparat i en senare version. Installera senare version och läs in igen";

// The setting naming the open, locked file; written only when it changes (each write reaches the disk).
void rememberOpenFile(CSettings* settings, const RWCString& fileName)
{
    if (settings && !(settings->getSakerhetsSystemAktuellFil() == fileName))
        settings->setSakerhetsSystemAktuellFil(fileName);
}

// Whether the path names a file inside the program's private temporary folder.
bool isPrivateTempFile(const RWCString& path)
{
    if (path.isNull())
        return false;
    // Only files directly in the temporary folder count, not those in a folder below it. An empty
    // path on either side gives false, which keeps the file from being embedded.
    const std::filesystem::path p = kit::resolve(path);
    const std::filesystem::path& temp = kit::folders().tempFolder();
    return !p.empty() && !temp.empty() && p.parent_path() == temp;
}

} // namespace

// The first archive error stops the parts that follow. The order header, taxpayer part, form list
// is the one readWithConversion expects, so both must change together. A result of 1 covers the
// writing up to here only; the caller still has to check close().
int writeDocumentParts(kit::Archive& archive, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list)
{
    if (archive.isGood())
        persistStorable(archive, *header);
    if (archive.isGood())
        persistStorable(archive, *part);
    // Only a copy the program made itself is embedded (and its name stored): no other file.
    if (archive.isGood())
        writeFormList(archive, *list, isPrivateTempFile);
    return archive.isGood() ? 1 : 0;
}

// ---- construction ----

CSaveRetrieveEngine::CSaveRetrieveEngine(kit::WindowId owner, ReturnDocument& document, const RWCString& programName,
                                         const RWCString& year, const RWCString& extension, CSettings* settings)
    : owner_(owner), document_(document), programName_(programName), extension_(extension), year_(year),
      settings_(settings), frame_(&quietDocumentFrame()),
      clientRegister_(&noClientRegister())
{
}

CSaveRetrieveEngine::~CSaveRetrieveEngine() = default;

void CSaveRetrieveEngine::setConvertibleRange(int lowest, int limit)
{
    // The range includes lowest and excludes limit: with 20201 and 20231, version 20201 is
    // converted and 20231 is not.
    lowestConvertible_ = lowest;
    versionLimit_ = limit;
}

void CSaveRetrieveEngine::setFrame(DocumentFrame* frame)
{
    // Null selects the quiet frame, so calls through frame_ need no null test.
    frame_ = frame ? frame : &quietDocumentFrame();
}

void CSaveRetrieveEngine::setClientRegister(ClientRegisterLink* link)
{
    clientRegister_ = link ? link : &noClientRegister();
}

RWCString CSaveRetrieveEngine::getMessageText(int number)
{
    return frame_->messageText(number);
}

void CSaveRetrieveEngine::showBox(const RWCString& text, unsigned style)
{
    // Quiet mode sends the text to the log instead. Questions that need an answer call
    // kit::messageBox directly and are still shown.
    if (quietBoxes_) {
        kit::log(text);
        return;
    }
    kit::messageBox(owner_, text, programName_, style);
}

void CSaveRetrieveEngine::status(const RWCString& text)
{
    frame_->showStatus(text);
}

void CSaveRetrieveEngine::cursor(int kind)
{
    frame_->showCursor(kind);
}

bool CSaveRetrieveEngine::isCurrentFile(const std::filesystem::path& target) const
{
    // Compares resolved paths, so another spelling of the same file matches. An unnamed return
    // matches nothing.
    return !document_.fileName.isNull() && !target.empty() && target == currentPath_;
}

void CSaveRetrieveEngine::nameDocument(const RWCString& fileName)
{
    document_.fileName = fileName;
    // The path is resolved when the return gets its name and kept for isCurrentFile. Setting
    // document_.fileName elsewhere would leave the two out of step.
    currentPath_ = fileName.isNull() ? std::filesystem::path() : kit::resolve(fileName);
}

// ---- virtual operations without work in the base ----


int CSaveRetrieveEngine::importSieTo(const RWCString&, int, int, int)
{
    return 1;
}

int CSaveRetrieveEngine::importSie(const RWCString&)
{
    return 1;
}

bool CSaveRetrieveEngine::importSiblingFile(const RWCString&, const RWCString&, int, bool, int)
{
    return true;
}

// ---- the lock ----

CSaveRetrieveEngine::Access CSaveRetrieveEngine::decideAccess(const RWCString& fileName)
{
    // Combines two signs, the lock file and the file's read-only mark, into one answer. The lock
    // object, the name and the answer are kept as pending, so that takePendingAccess can use them
    // after the file has been read without asking the user again.
    auto lock = std::make_unique<DocumentLock>(fileName);
    const DocumentLock::State state = lock->probe();
    const bool marked = isWriteProtected(fileName);
    const RWCString drive = getDrive(fileName);
    const bool removable = drive == "a:" || drive == "b:";

    Access access = Access::writable;
    switch (state) {
    case DocumentLock::State::held:
        showBox("Dokumentet används just nu av " + lock->holderText() +
                    ".\n\nDet öppnas skrivskyddat. Vill du behålla ändringar får du spara dem under ett annat namn.",
                kit::mb::IconExclamation | kit::mb::Ok);
        access = Access::readOnly;
        break;
    case DocumentLock::State::unwritable:
        // Nobody else's lock: no take-over question, only the reason.
        showBox("Dokumentet kan inte låsas för ändringar: " + lock->failureText() +
                    "\n\nDet öppnas skrivskyddat. Vill du behålla ändringar får du spara dem under ett annat namn.",
                kit::mb::IconExclamation | kit::mb::Ok);
        access = Access::readOnly;
        break;
    case DocumentLock::State::otherHost:
    case DocumentLock::State::unknown:
        // Another computer's lock, or a lock file that names nobody, is never stale by itself: the user
        // decides.
        if (kit::messageBox(owner_,
                            (state == DocumentLock::State::unknown
                                 ? RWCString("Dokumentet är låst, men låsfilen går inte att läsa.\n\n")
                                 : "Dokumentet är öppnat av " + lock->holderText() + ".\n\n") +
                                lockQuestion,
                            programName_, kit::mb::IconExclamation | kit::mb::YesNo) != kit::mb::IdYes) {
            access = Access::readOnly;
        } else if (lock->takeOver()) {
            // With the lock taken over, the mark the file may carry is removed too, and access
            // stays writable.
            clearReadOnly(fileName);
        } else {
            showBox("Låset kan inte tas bort: " + lock->failureText() +
                        "\n\nDokumentet öppnas skrivskyddat. Vill du behålla ändringar får du spara dem under ett annat namn.",
                    kit::mb::IconExclamation | kit::mb::Ok);
            access = Access::readOnly;
        }
        break;
    case DocumentLock::State::free:
    case DocumentLock::State::stale:
        // A free or stale lock on an unmarked file needs no question: access stays writable.
        if (!marked)
            break;
        // On drives a: and b: the mark is removed without asking; only a failure to remove it
        // makes the document read-only.
        if (removable) {
            if (!clearReadOnly(fileName))
                access = Access::readOnly;
            break;
        }
        // A mark with no live lock of ours: someone else's mark, or ours left by a run that ended.
        if (kit::messageBox(owner_, lockQuestion, programName_, kit::mb::IconExclamation | kit::mb::YesNo) ==
                kit::mb::IdYes &&
            clearReadOnly(fileName)) {
            break;
        }
        access = Access::readOnly;
        break;
    }
    // A document opened read-only keeps no lock, so it does not stop another run from changing the
    // file. The object still becomes pending, which is why makeCurrent tests held() before using
    // it.
    if (access == Access::readOnly)
        lock->release();
    pendingLock_ = std::move(lock);
    pendingFile_ = fileName;
    pendingAccess_ = access;
    return access;
}

CSaveRetrieveEngine::Access CSaveRetrieveEngine::takePendingAccess(const RWCString& fileName)
{
    // The answer is reused only for exactly the same name text. Any other name, even another
    // spelling of the same file, drops the pending lock and is probed anew.
    if (pendingLock_ && pendingFile_ == fileName)
        return pendingAccess_;
    dropPending();
    auto lock = std::make_unique<DocumentLock>(fileName);
    const DocumentLock::State state = lock->probe();
    // Without the questions of checkCanOpen, anything that is not plainly free stays read-only.
    Access access = Access::writable;
    if ((state != DocumentLock::State::free && state != DocumentLock::State::stale) || isWriteProtected(fileName)) {
        access = Access::readOnly;
        lock->release();
    }
    pendingLock_ = std::move(lock);
    pendingFile_ = fileName;
    pendingAccess_ = access;
    return access;
}

// Gives up a lock that no document took over. After makeCurrent has moved the lock away the
// pointer is null, so only the name and the answer are reset and the current lock is untouched.
void CSaveRetrieveEngine::dropPending()
{
    if (pendingLock_)
        pendingLock_->release();
    pendingLock_.reset();
    pendingFile_ = RWCString();
    pendingAccess_ = Access::refused;
}

void CSaveRetrieveEngine::releaseCurrentLock()
{
    // The mark is removed while the lock is still held; the other way round, another run could
    // lock and mark the file in between and lose its mark. Without a held lock the mark is not
    // ours and stays.
    if (lock_ && lock_->held()) {
        clearReadOnly(lock_->file());
        lock_->release();
    }
    lock_.reset();
    readOnlyDocument_ = false;
}

// Gives up the file but not its contents: the lock, the name and the remembered setting go, while
// the taxpayer part and the forms in document_ stay.
void CSaveRetrieveEngine::closeCurrentFile()
{
    releaseCurrentLock();
    nameDocument(RWCString());
    rememberOpenFile(settings_, RWCString());
}

bool CSaveRetrieveEngine::releaseLeftoverLock(const RWCString& fileName)
{
    if (!fileExists(fileName))
        return false;
    DocumentLock lock(fileName);
    // Only a stale lock is cleaned up. In every other state the result is false and the read-only
    // mark is left alone.
    if (lock.probe() != DocumentLock::State::stale)
        return false;
    clearReadOnly(fileName);
    lock.release();
    return true;
}

void CSaveRetrieveEngine::makeCurrent(const RWCString& fileName, Access access)
{
    // The old lock goes first, since releaseCurrentLock empties lock_ and sets readOnlyDocument_
    // to false. Called after the move below, it would release the new file's lock instead.
    releaseCurrentLock();
    // Writable access alone is not enough: the pending lock must belong to this name and still be
    // held. If not, the document is treated as read-only and save() turns to saveDocumentAs.
    if (access == Access::writable && pendingLock_ && pendingFile_ == fileName && pendingLock_->held()) {
        lock_ = std::move(pendingLock_);
        setReadOnly(fileName);
        rememberOpenFile(settings_, fileName);
    } else {
        readOnlyDocument_ = true;
    }
    dropPending();
    nameDocument(fileName);
    frame_->updateCaption();
}

// ---- checks and reading ----

int CSaveRetrieveEngine::checkCanOpen(const RWCString& fileName)
{
    // Releases what an earlier check left behind, so that an opening that was never completed does
    // not keep its file locked.
    dropPending();
    // The same file under another spelling counts too: the open return must not lock itself out.
    if (!document_.fileName.isNull() && (fileName == document_.fileName || isCurrentFile(kit::resolve(fileName)))) {
        showBox(getMessageText(enginetext::AlreadyOpen), kit::mb::IconExclamation | kit::mb::Ok);
        return 0;
    }
    if (!fileExists(fileName)) {
        showBox("Filen " + kit::displayPath(fileName) + " finns inte.", kit::mb::IconExclamation | kit::mb::Ok);
        return 0;
    }
    // Read-only access also counts as permission to open, so the result 1 does not promise that
    // the file can be saved under its own name.
    return decideAccess(fileName) == Access::refused ? 0 : 1;
}

int CSaveRetrieveEngine::readWithConversion(kit::Archive& archive, CPublicPart* header, CPrivatePart* part,
                                            CForm2Dlist* list, int makeCurrent)
{
    // In this shorter form the client register is told exactly when makeCurrent is nonzero.
    return readWithConversion(archive, header, part, list, makeCurrent, makeCurrent != 0);
}

int CSaveRetrieveEngine::readWithConversion(kit::Archive& archive, CPublicPart* header, CPrivatePart* part,
                                            CForm2Dlist* list, int makeCurrent, bool notifyClientRegister)
{
    bool failed = false;
    if (archive.isGood()) {
        persistStorable(archive, *header);
        if (archive.isGood()) {
            // Judged against the header of document_, which for the open return is the program's
            // own. The check must come before the other parts are read, because its result decides
            // whether they go through conversion.
            header->checkCompatibility(document_.header);
            if (!header->getOk()) {
                showBox(header->getCheckMessage(), kit::mb::IconInformation | kit::mb::Ok);
                failed = true;
            }
        }
    }
    if (failed || !archive.isGood())
        return 0;

    int result = 0;
    if (header->getNeedsConversion()) {
        CPrivatePart oldPart;
        CForm2Dlist oldList;
        persistStorable(archive, oldPart);
        if (archive.isGood())
            readFormList(archive, oldList);
        // A damaged older file is not handed to the conversion.
        if (!archive.isGood())
            return 0;
        const int v = header->getVersion();
        if (v >= lowestConvertible_ && v < versionLimit_) {
            // Converted aside: a conversion that is refused or fails half-way leaves the caller's parts as
            // they were.
            CPrivatePart newPart;
            CForm2Dlist newList;
            result = convertFromVersion(v, &oldPart, &oldList, document_.header.getVersion(), &newPart, &newList,
                                        makeCurrent);
            if (result == 1) {
                *part = newPart;
                list->reservedA = newList.reservedA;
                list->reservedB = newList.reservedB;
                for (CFormInstance* f : newList.instances)
                    list->appendInstance(f);
                // The instances now belong to list. Emptying newList without deleting them keeps
                // two lists from holding the same pointers when newList goes out of scope.
                newList.instances.clear();
                newList.count = 0;
                list->invalidateIndex();
            }
        } else {
            const bool newer = v > document_.header.getVersion() ||
                               (v == document_.header.getVersion() && header->getVersion2() > document_.header.getVersion2());
            showBox("Kan inte konvertera från versionnummer: " + intToString(v) + "\n" +
                        (newer ? newerVersionText : olderVersionText),
                    kit::mb::IconInformation | kit::mb::Ok);
            result = 0;
        }
    } else {
        // A file that needs no conversion is read straight into the caller's parts, so an error
        // half-way can leave them partly filled. loadFile, when making the file current, and
        // openDocument pass separate objects and so keep the open return intact.
        persistStorable(archive, *part);
        bool listRead = false;
        if (archive.isGood())
            listRead = readFormList(archive, *list);
        result = archive.isGood() && listRead ? 1 : 0;
    }
    if (result == 1 && notifyClientRegister)
        frame_->taxpayerOpened(part);
    return result;
}

int CSaveRetrieveEngine::readFile(const RWCString& fileName, CPublicPart* header, CPrivatePart* part,
                                  CForm2Dlist* list)
{
    cursor(enginecursor::Busy);
    status("Inläsning pågår...");
    int result = 0;
    RWCString reason;
    if (fileExists(fileName)) {
        kit::Archive archive(fileName, "rb");
        // With 0 and false a plain read does not announce the taxpayer to the frame; loadFile and
        // openDocument do that themselves once the parts have been adopted.
        result = readWithConversion(archive, header, part, list, 0, false);
        reason = archive.errorReason();
        archive.close();
    }
    cursor(enginecursor::Arrow);
    status(RWCString());
    // The reason is null when the file does not exist or the archive itself reported no error; the
    // general text is shown then.
    if (!result)
        showBox(reason.isNull() ? getMessageText(enginetext::NotAReturn) : reason,
                kit::mb::IconInformation | kit::mb::Ok);
    return result;
}

void CSaveRetrieveEngine::adoptParts(CPublicPart* fromHeader, CPrivatePart* fromPart, CForm2Dlist* fromList,
                                     CPublicPart* header, CPrivatePart* part, CForm2Dlist* list)
{
    if (header)
        header->copyFrom(*fromHeader);
    if (part)
        *part = *fromPart;
    if (list) {
        // The old forms are deleted before the swap, so fromList is left with an emptied list and
        // the new forms have a single owner.
        list->deleteAll();
        list->swap(*fromList);
    }
}

int CSaveRetrieveEngine::loadFile(const RWCString& fileName, CPublicPart* header, CPrivatePart* part,
                                  CForm2Dlist* list, int makeCurrentFlag)
{
    // Without the flag the file is read directly into the given parts; no lock is taken, and the
    // open return's name and lock stay as they are.
    if (!makeCurrentFlag)
        return readFile(fileName, header, part, list);

    CPublicPart readHeader;
    CPrivatePart readPart;
    CForm2Dlist readList;
    if (!readFile(fileName, &readHeader, &readPart, &readList)) {
        // A failed read must also give up the lock that checkCanOpen may have left for this file.
        // A pending lock for another name is kept.
        if (pendingFile_ == fileName)
            dropPending();
        return 0;
    }
    const Access access = takePendingAccess(fileName);
    adoptParts(&readHeader, &readPart, &readList, header, part, list);
    makeCurrent(fileName, access);
    frame_->taxpayerOpened(part);
    return 1;
}

int CSaveRetrieveEngine::openDocument(const RWCString& fileName, CPublicPart* header, CPrivatePart* part,
                                      CForm2Dlist* list, bool unnamed)
{
    if (!checkCanOpen(fileName))
        return 0;

    // The file is read aside first: a file that cannot be read leaves the open return as it was.
    CPublicPart readHeader;
    CPrivatePart readPart;
    CForm2Dlist readList;
    // Cleared before the read, so that the value tested at the end belongs to this file and not to
    // one opened earlier.
    convertedWithoutTable_ = 0;
    if (!readFile(fileName, &readHeader, &readPart, &readList)) {
        dropPending();
        return 0;
    }
    // A nonzero answer means the open return was not closed. The new file's lock is then dropped
    // and the parts already read are discarded.
    if (frame_->closeDocument() != 0) {
        dropPending();
        return 0;
    }
    const Access access = takePendingAccess(fileName);
    adoptParts(&readHeader, &readPart, &readList, header, part, list);
    makeCurrent(fileName, access);
    frame_->taxpayerOpened(part);

    // A return of another year from outside this year's data folder is not kept under its name.
    bool keepName = !unnamed;
    if (settings_ && getFolderOfPath(fileName) != settings_->getDataFolder()) {
        // The last digit of the version is divided away: 20231 gives 2023, the same year as 20234.
        // Version 995 gives 99, which is below 2000 and becomes 1900, so it differs from a program
        // year such as 2023 and the name is not kept.
        int fileYear = readHeader.getVersion() / 10;
        if (fileYear < 2000)
            fileYear = 1900;
        if (fileYear != document_.header.getVersion() / 10)
            keepName = false;
    }
    if (!keepName) {
        // Gives up our own lock and mark only; another run's mark stays.
        releaseCurrentLock();
        nameDocument(RWCString());
        rememberOpenFile(settings_, RWCString());
    } else {
        addRecentFile(fileName, 0);
    }
    frame_->showProjectTree(list ? findMainForm(*list, 1) : 0);
    frame_->refreshProjectManager();
    frame_->returnOpened();
    // Without a table the return of an earlier year keeps its status, dates, marks and field layout.
    if (convertedWithoutTable_)
        showBox("Deklarationen är sparad med version " + intToString(convertedWithoutTable_) +
                    " av programmet. Det finns ingen konverteringstabell för den versionen, så deklarationen "
                    "öppnas som den sparades, utan årsbyte: status, datum och markeringar är kvar och "
                    "fälten har den versionens placering.",
                kit::mb::IconInformation | kit::mb::Ok);
    return 1;
}

// ---- writing ----

int CSaveRetrieveEngine::writeParts(kit::Archive& archive, CPublicPart* header, CPrivatePart* part,
                                    CForm2Dlist* list)
{
    return writeDocumentParts(archive, header, part, list);
}

// Returns a null text when the file may be written, otherwise the sentence to show the user. The
// lock is probed in any case, so the caller must either keep it or release it. A target that does
// not exist yet passes the mark test.
RWCString CSaveRetrieveEngine::writeRefusal(const RWCString& fileName, DocumentLock& lock)
{
    const DocumentLock::State state = lock.probe();
    if (state == DocumentLock::State::held || state == DocumentLock::State::otherHost ||
        state == DocumentLock::State::unknown)
        return "Filen " + kit::displayPath(fileName) + " används av " + lock.holderText() + " och kan inte skrivas över.";
    if (state == DocumentLock::State::unwritable)
        return "Filen " + kit::displayPath(fileName) + " kan inte låsas: " + lock.failureText();
    if (kit::existsAt(lock.path()) && kit::isWriteProtectedAt(lock.path()))
        return "Filen " + kit::displayPath(fileName) + " är skrivskyddad och kan inte skrivas över.";
    return RWCString();
}

int CSaveRetrieveEngine::saveDocument(const RWCString& fileName, CPublicPart* header, CPrivatePart* part,
                                      CForm2Dlist* list, int makeCurrentFlag)
{
    if (makeCurrentFlag) {
        cursor(enginecursor::Busy);
        status("Lagring pågår...");
        kit::CommandEvent notes(commandSaveNotes);
        // The notes command and the form refresh run before the write, so that changes they make
        // to the return reach the file.
        frame_->ownerCommand(notes);
        frame_->refreshMainForm();
    }

    // The target must not be a file another run holds, or one carrying someone's read-only mark.
    // The lock held is the open return's: the target is compared with its file as resolved when it
    // became the open return.
    // The target is resolved once: a name not yet in its folder is looked for by listing the folder.
    const std::filesystem::path target = kit::resolve(fileName);
    // A file we already hold is not probed again: it carries our own lock and read-only mark,
    // which writeRefusal would take as reasons to refuse.
    const bool ownFile = lock_ && lock_->held() && isCurrentFile(target);
    std::unique_ptr<DocumentLock> targetLock;
    RWCString refusal;
    if (!ownFile) {
        targetLock = std::make_unique<DocumentLock>(fileName, target);
        refusal = writeRefusal(fileName, *targetLock);
        if (!refusal.isNull())
            targetLock->release();
    }

    int result = 0;
    if (refusal.isNull()) {
        kit::Archive archive(fileName, target, "wb");
        result = writeParts(archive, header, part, list);
        // Closing can still fail after every part was written, so success is decided here. The
        // reason is fetched afterwards to include such an error.
        if (!archive.close())
            result = 0;
        refusal = archive.errorReason();
    }

    if (makeCurrentFlag) {
        if (result) {
            if (!ownFile) {
                // The old file's lock and mark are given up only after the new file has been
                // written, so a failed save under another name leaves the open return locked as
                // before.
                releaseCurrentLock();
                lock_ = std::move(targetLock);
                nameDocument(fileName);
            }
            readOnlyDocument_ = false;
            // Set after every successful save of the open return, also under its old name, so that
            // the file is marked for as long as we hold it.
            setReadOnly(fileName);
            rememberOpenFile(settings_, fileName);
        }
        // The backup copy is written also after a failed save: the work is kept there.
        writeBackupCopy();
        // Must follow writeBackupCopy, which does nothing when modified is 0. After a failed save
        // the value stays, so the user is still asked about the changes on closing.
        if (result)
            document_.modified = 0;
        cursor(enginecursor::Arrow);
        status(RWCString());
    }
    // A copy or a failed save does not keep its target locked. After a successful save under a new
    // name targetLock has been moved into lock_ and is null here.
    if (targetLock && (!makeCurrentFlag || !result))
        targetLock->release();

    if (!result) {
        if (!refusal.isNull())
            showBox(refusal, kit::mb::IconInformation | kit::mb::Ok);
        showBox(getMessageText(enginetext::WriteFailed), kit::mb::IconInformation | kit::mb::Ok);
        return 0;
    }

    // The register learns the file's name only if the taxpayer part allows the link, has a
    // personal number and the file exists. A register that cannot be located does not make the
    // save fail.
    if (part->getKommunicera() != 0 && !part->getPersonalNo().isNull() && fileExists(fileName)) {
        if (clientRegister_->locateDatabase(year_))
            clientRegister_->setFileName(header->getProgramName(), part->getPersonalNo(), fileName);
    }
    if (makeCurrentFlag)
        frame_->taxpayerSaved(part);
    return 1;
}

// Writes the open return without probing a lock and without changing its name, its marks or its
// modified state.
int CSaveRetrieveEngine::writePlainCopy(const RWCString& fileName)
{
    kit::Archive archive(fileName, "wb");
    int result = writeDocumentParts(archive, &document_.header, &document_.privatePart, &document_.formList);
    if (!archive.close())
        result = 0;
    // Removes what was written, so that a failure leaves no incomplete return under this name.
    if (!result)
        kit::removeFile(fileName);
    return result;
}

void CSaveRetrieveEngine::writeBackupCopy()
{
    // An unchanged return needs no copy. The folder test keeps an empty or stray name from
    // overwriting a file outside backup.
    if (document_.modified == 0 || !isInBackupFolder(backupFileName_))
        return;
    cursor(enginecursor::Busy);
    status("Säkerhetskopiering pågår...");
    // The previous copy was left read-only, so the mark is lifted for the write and set again
    // afterwards.
    clearReadOnly(backupFileName_);
    kit::Archive archive(backupFileName_, "wb");
    writeDocumentParts(archive, &document_.header, &document_.privatePart, &document_.formList);
    archive.close();
    setReadOnly(backupFileName_);
    cursor(enginecursor::Arrow);
    status(RWCString());
}

int CSaveRetrieveEngine::save()
{
    // A return without a name, or one opened without a lock, cannot be written back to its own
    // file and needs a new name.
    if (document_.fileName.isNull() || readOnlyDocument_)
        return saveDocumentAs();
    return saveDocument(document_.fileName, &document_.header, &document_.privatePart, &document_.formList, 1);
}

int CSaveRetrieveEngine::querySaveChanges()
{
    if (document_.modified == 0)
        return 1;
    // The result 1 lets the caller go on and 0 stops it. Yes goes on only if the save succeeds;
    // Cancel stops, as does any answer other than Yes or No.
    switch (kit::messageBox(owner_, getMessageText(enginetext::SaveChanges), programName_,
                            kit::mb::IconQuestion | kit::mb::YesNoCancel)) {
    case kit::mb::IdYes:
        return save() ? 1 : 0;
    case kit::mb::IdNo:
        return 1;
    default:
        return 0;
    }
}

// ---- values into the open return ----

namespace {

// A number as a field of the type holds it: whole for a Long field, otherwise with as many decimals
// as the field shows (Single 1, Double 2, Float 4); halves go up.
double inFieldDecimals(std::uint32_t type, double number)
{
    // A Single field turns 12.25 into 12.3, a Double field turns 12.125 into 12.13, and a Long
    // field turns 12.5 into 13.
    switch (type) {
    case SINGLE_FIELD: return roundToDecimals(1, number);
    case DOUBLE_FIELD: return roundToDecimals(2, number);
    case FLOAT_FIELD: return roundToDecimals(4, number);
    default: return roundHalfUp(number);
    }
}

} // namespace

int CSaveRetrieveEngine::setFieldValue(int fieldId, int instance, double number, const RWCString& text)
{
    // A zero id or instance names no field and is passed over with the same result 1 as a stored
    // value.
    if (fieldId == 0 || instance == 0)
        return 1;
    const int formNo = fieldIdToFormNo(fieldId);
    const int pageId = fieldIdToPageId(fieldId);
    const int fieldNo = fieldIdToFieldNo(fieldId);
    if (!document_.formList.findForm(formNo, instance))
        frame_->createFormInstance(formNo, instance);
    // Looked up again because the frame may not have created the instance; the value is then
    // dropped without an error.
    if (document_.formList.findForm(formNo, instance)) {
        CUxForm* page = nullptr;
        zEvH* handler = nullptr;
        frame_->providePage(pageId, instance, page, handler, &document_.formList);
        if (page && handler) {
            // The kind of the field decides which argument is used: a numeric field takes number,
            // rounded to its own decimals, and other fields take text.
            if (page->isNumericField(fieldId, instance))
                page->setFieldValue(fieldId, inFieldDecimals(page->findValue(fieldId, instance)->type(), number),
                                    instance);
            else
                page->setFieldText(fieldId, text, instance);
            frame_->notifyFieldQuietly(page, handler, fieldNo);
        }
        // The page obtained from providePage is ours to delete, also when no handler came with it;
        // deleting null does nothing.
        delete page;
    }
    status(RWCString(1, '\x7F'));
    return 1;
}

// Unlike setFieldValue this creates no missing form and does not round the number. The change is
// sent through the page's own dispatchProcess instead of the frame's quiet notification.
int CSaveRetrieveEngine::storeFieldAmount(int fieldId, int instance, double number)
{
    CUxForm* page = nullptr;
    zEvH* handler = nullptr;
    frame_->providePage(fieldIdToPageId(fieldId), instance, page, handler, &document_.formList);
    if (page && handler) {
        page->setFieldValue(fieldId, number, instance);
        FormEvent event;
        event.code = formevent::FieldChanged;
        event.field = fieldIdToFieldNo(fieldId);
        page->dispatchProcess(event);
    }
    delete page;
    status(RWCString(1, '\x7F'));
    return 1;
}

int CSaveRetrieveEngine::setPrivatePart(CPrivatePart* part)
{
    document_.privatePart = *part;
    return 1;
}

// ---- the backup copy ----

RWCString CSaveRetrieveEngine::backupFolder()
{
    const std::filesystem::path folder = kit::folders().dataFolder() / "backup";
    const RWCString text = kit::pathText(folder);
    // Created on each call, so a caller can use the path at once even if the folder had been
    // removed.
    createFolderPath(text);
    return text;
}

RWCString CSaveRetrieveEngine::makeBackupFileName()
{
    // A private temporary file gives a name no other run uses; the copy itself goes to backup/.
    const RWCString temp = kit::createTempFile("vt");
    if (temp.isNull())
        return {};
    const std::filesystem::path name = kit::resolve(temp).filename();
    // Only the name is wanted, so the temporary file is deleted. If none could be made the result
    // is empty, and isInBackupFolder rejects an empty name.
    kit::removeFile(temp);
    return kit::pathText(kit::resolve(backupFolder()) / name);
}

bool CSaveRetrieveEngine::isInBackupFolder(const RWCString& path)
{
    if (path.isNull())
        return false;
    const std::filesystem::path p = kit::resolve(path);
    // The file must lie directly in the folder: backup/vt1 passes, backup/old/vt1 does not.
    return !p.empty() && p.parent_path() == kit::folders().dataFolder() / "backup";
}

RWCString CSaveRetrieveEngine::previousBackupFile(CSettings& settings)
{
    const RWCString name = settings.getSakerhetsSystemBackupFil();
    // The stored name is used only if it lies in the backup folder and the file still exists;
    // otherwise the result is empty, meaning there is no earlier copy.
    return isInBackupFolder(name) && fileExists(name) ? name : RWCString();
}
