// Reading return files other than the open one, and taking parts of them into the open return.
// None of these readers touches a file's read-only mark: another run may hold the file.

#include "core/Files.h"
#include "document/DocumentLock.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/ReturnDocument.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormListArchive.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

namespace {

constexpr std::uint32_t kValueTypeMask = 0xF80060FFu;
constexpr std::uint32_t kLongType = 8;

// Number, text and flags of the source value into the target value; a Long target gets the number
// rounded half up. A temporary copy the source owns is copied again for the target, so each copy has
// one owner; false (the target unchanged) when that copy cannot be made.
bool copyValue(const CFieldValue& source, CFieldValue& target, std::uint32_t keepOutBits)
{
    RWCString text = source.text;
    if (ownsTemporaryCopy(source)) {
        text = duplicateTemporaryCopy(source);
        if (text.isNull())
            return false;
    }
    releaseTemporaryCopy(target, source.text);
    const bool longTarget = (target.flags & kValueTypeMask) == kLongType;
    target.number = longTarget ? roundHalfUp(source.number) : source.number;
    target.text = text;
    target.flags = source.flags & ~keepOutBits;
    return true;
}

const char* const attachmentNotCopiedText =
    "En bifogad fil kunde inte kopieras: det finns inte plats i den tillfälliga mappen.";

// Every field of the source instance that the target has on the same page; tables only with
// copyTables. Returns the number of values copied; *lost counts the attached files that could not be
// copied.
int copyValues(const CFormInstance& source, CFormInstance& target, std::uint32_t keepOutBits, bool copyTables,
               int* lost = nullptr)
{
    int copied = 0;
    for (int pageId = source.firstPageId(); pageId != 0; pageId = source.nextPageId(pageId)) {
        const CPageValues* from = source.findPage(pageId);
        const CPageValues* to = target.findPage(pageId);
        if (!from || !to)
            continue;
        for (const CFieldValue* value : from->fields) {
            CFieldValue* targetValue = to->findField(value->fieldNo);
            if (!targetValue)
                continue;
            if (!copyValue(*value, *targetValue, keepOutBits)) {
                if (lost)
                    ++*lost;
                continue;
            }
            if (copyTables && (value->flags & 0xF80360FFu) == TABLE_FIELD && value->getTable() &&
                targetValue->getTable())
                targetValue->getTable()->copyCellsFrom(&value->getTable()->model());
            ++copied;
        }
    }
    return copied;
}

} // namespace

int readDocumentHeader(const RWCString& fileName, CPublicPart* programHeader, CPrivatePart* part, int check)
{
    if (!fileExists(fileName))
        return 0;
    CPublicPart header;
    kit::Archive archive(fileName, "rb");
    int result = 0;
    if (archive.isGood()) {
        persistStorable(archive, header);
        if (archive.isGood()) {
            if (check)
                header.checkCompatibility(*programHeader);
            if (!check || header.getOk()) {
                persistStorable(archive, *part);
                result = archive.isGood() ? 1 : 0;
            }
        }
    }
    archive.close();
    return result;
}

int readDocumentFile(const RWCString& fileName, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list)
{
    if (!fileExists(fileName))
        return 0;
    kit::Archive archive(fileName, "rb");
    bool listRead = false;
    if (archive.isGood())
        persistStorable(archive, *header);
    if (archive.isGood())
        persistStorable(archive, *part);
    if (archive.isGood())
        listRead = readFormList(archive, *list);
    const int result = archive.isGood() && listRead ? 1 : 0;
    archive.close();
    return result;
}

void copyFormInstance(CForm2Dlist* source, int formNo, int instance, CForm2Dlist* target)
{
    const CFormInstance* from = source->findForm(formNo, instance);
    if (!from)
        return;
    target->addForm(from->formNo, from->instance, from->attachmentNo, from->parentAttachmentNo, from->series,
                    from->flags);
    CFormInstance* to = target->findForm(formNo, instance);
    if (!to)
        return;
    copyValues(*from, *to, 0, true);
}

int CSaveRetrieveEngine::readReturnFile(const RWCString& fileName, ReturnDocument& document)
{
    if (&document == &document_)
        return 0;
    ReturnDocument read;
    if (!readFile(fileName, &read.header, &read.privatePart, &read.formList))
        return 0;
    document.adopt(read, true);
    document.fileName = fileName;
    document.modified = 0;
    return 1;
}

int CSaveRetrieveEngine::writeReturnFile(ReturnDocument& document, const RWCString& fileName)
{
    if (&document != &document_ && !document_.fileName.isNull() &&
        (fileName == document_.fileName || isCurrentFile(kit::resolve(fileName)))) {
        showBox(getMessageText(enginetext::AlreadyOpen), kit::mb::IconExclamation | kit::mb::Ok);
        return 0;
    }
    return saveDocument(fileName, &document_.header, &document.privatePart, &document.formList, 0);
}

int CSaveRetrieveEngine::readProjectFromFile(const RWCString& fileName, CForm2Dlist& list)
{
    // Reading another return only reads: the open return's own file is refused (it is in memory),
    // and another run's lock is left alone.
    if (!document_.fileName.isNull() && fileName == document_.fileName) {
        showBox(getMessageText(enginetext::AlreadyOpen), kit::mb::IconExclamation | kit::mb::Ok);
        return 0;
    }
    if (!fileExists(fileName)) {
        showBox("Filen " + kit::displayPath(fileName) + " finns inte.", kit::mb::IconExclamation | kit::mb::Ok);
        return 0;
    }
    CPublicPart header;
    CPrivatePart part;
    return loadFile(fileName, &header, &part, &list, 0);
}

namespace {

// The path of a linked return comes from a return's field, so it may name anything: only a plain
// file no larger than any return is read.
bool isLinkableFile(const RWCString& fileName)
{
    constexpr std::int64_t kMaxReturnBytes = 64 * 1024 * 1024;
    return !fileName.isNull() && kit::isRegularFile(fileName) && kit::fileSize(fileName) <= kMaxReturnBytes;
}

} // namespace

int CSaveRetrieveEngine::readLinkedReturn(const RWCString& fileName, CForm2Dlist& list, std::int32_t& version)
{
    // Read through the checked archive reader, with no box and no lock.
    version = 0;
    if (!isLinkableFile(fileName))
        return 0;
    if (!document_.fileName.isNull() && fileName == document_.fileName)
        return 0;
    CPublicPart header;
    CPrivatePart part;
    if (!readDocumentFile(fileName, &header, &part, &list))
        return 0;
    version = header.getVersion();
    return 1;
}

ReturnFileEngine::Rewrite
CSaveRetrieveEngine::rewriteLinkedReturn(const RWCString& fileName,
                                         const std::function<bool(CForm2Dlist& list, std::int32_t version)>& change)
{
    if (!isLinkableFile(fileName))
        return Rewrite::NotRead;
    if ((!document_.fileName.isNull() && fileName == document_.fileName) || isCurrentFile(kit::resolve(fileName)))
        return Rewrite::Refused;
    ReturnDocument read;
    if (!readDocumentFile(fileName, &read.header, &read.privatePart, &read.formList))
        return Rewrite::NotRead;
    if (!change(read.formList, read.header.getVersion()))
        return Rewrite::Declined;
    DocumentLock lock(fileName);
    const RWCString refusal = writeRefusal(fileName, lock);
    lock.release();
    if (!refusal.isNull())
        return Rewrite::Refused;
    return saveDocument(fileName, &read.header, &read.privatePart, &read.formList, 0) ? Rewrite::Written
                                                                                     : Rewrite::Refused;
}

int CSaveRetrieveEngine::importFormFromFile(const RWCString& fileName, int formNo, int instance, CForm2Dlist* list)
{
    if (list->lastInstance(formNo) >= 1 && !allowsSeveralInstances(formNo))
        return 0;
    CPublicPart header;
    CPrivatePart part;
    CForm2Dlist read;
    if (!loadFile(fileName, &header, &part, &read, 0))
        return 0;
    const CFormInstance* source = read.findForm(formNo, instance);
    if (!source)
        return 0;
    const int n = list->lastInstance(formNo) + 1;
    frame_->createFormInstance(formNo, n);
    CFormInstance* target = list->findForm(formNo, n);
    if (!target)
        return 0;
    int lost = 0;
    copyValues(*source, *target, VALUE_BERAKNINGSHJALP, false, &lost);
    if (lost)
        showBox(attachmentNotCopiedText, kit::mb::IconInformation | kit::mb::Ok);
    frame_->showProjectTree(findMainForm(*list, 1));
    frame_->refreshProjectManager();
    document_.modified = 1;
    return 1;
}

int CSaveRetrieveEngine::replacePrivatePart(CPrivatePart* part)
{
    document_.privatePart = *part;
    frame_->refreshProjectManager();
    document_.modified = 1;
    return 1;
}
