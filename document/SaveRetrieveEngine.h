#pragma once
// CSaveRetrieveEngine: the document engine of the program. It opens a ".dk7" return file as the
// current document, saves it, guards it against other program runs, writes the backup copy of the
// run, names files, keeps the recent-file list and reads other return files for the rest of the
// program. It owns no document: the open return (ReturnDocument: header, taxpayer part, form list,
// file name, modified flag) and the settings belong to the main window, which hands them to the
// engine and reaches the window through one DocumentFrame. The engine keeps the run's backup-copy name.
//
// The return file is the header (CPublicPart), the taxpayer part (CPrivatePart) and the form list
// (CForm2Dlist), in that order, in the binary archive's encoding, without any header of its own.
//
// Safety of the user's work:
//  - A save writes a new file in the same folder and renames it over the old one; a failed save
//    leaves the old file, the document's name and its lock as they were, and says so.
//  - An open reads the file into a separate return first; the open return is replaced only when the
//    read succeeded and the main window closed the old one.
//  - The current file carries the read-only mark (which the family's other programs look at) and a
//    lock file "<file>.lck" naming user, host and process (DocumentLock.h). A file held by another
//    run opens read-only; saving it asks for another name.
//  - The backup copy lives in "<data folder>/backup" and nowhere else.

#include "document/DocumentFrame.h"
#include "document/RecentFiles.h"
#include "forms/model/MainWindowIface.h"
#include "kit/archive/Archive.h"
#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CConversion;
class ConversionForms;
class CForm2Dlist;
class CFormInstance;
class CPrivatePart;
class CPublicPart;
class CSettings;
struct ReturnDocument;
class CUxForm;
class ClientRegisterLink;
class DocumentLock;

// Cursors the engine asks the owner for.
namespace enginecursor {
inline constexpr int Arrow = 0;
inline constexpr int Busy = 1;
} // namespace enginecursor

// Numbers of the owner's texts the engine shows.
namespace enginetext {
inline constexpr int FilterName = 0;
inline constexpr int FilterPattern = 1;
inline constexpr int NotAReturn = 2;
inline constexpr int WriteFailed = 3;
inline constexpr int SaveChanges = 5;
inline constexpr int AlreadyOpen = 6;
} // namespace enginetext

// A value the conversion put into the new return, replayed through its page afterwards.
struct ConversionChange {
    int fieldId;
    int instance;
    double number;
    RWCString text;
};

// The command the owner window gets before a save (note windows save their notes).
inline constexpr int commandSaveNotes = 10054;

class CSaveRetrieveEngine : public zEvH, public ReturnFileEngine {
public:
    // The open return stays the owner's; it outlives the engine.
    CSaveRetrieveEngine(kit::WindowId owner, ReturnDocument& document, const RWCString& programName,
                        const RWCString& year, const RWCString& extension, CSettings* settings);
    ~CSaveRetrieveEngine() override;
    CSaveRetrieveEngine(const CSaveRetrieveEngine&) = delete;
    CSaveRetrieveEngine& operator=(const CSaveRetrieveEngine&) = delete;

    // The owner's side; null restores the frame that does nothing. Not owned.
    void setFrame(DocumentFrame* frame);
    DocumentFrame& frame() const { return *frame_; }

    // Versions in [lowest, limit) are offered to convertFromVersion.
    void setConvertibleRange(int lowest, int limit);
    // Not owned; null restores the link that does nothing.
    void setClientRegister(ClientRegisterLink* link);

    RWCString getMessageText(int number);
    const RWCString& getProgramName() const { return programName_; }
    const RWCString& getExtension() const { return extension_; }
    const RWCString& getYear() const { return year_; }
    // The open return the engine works on.
    ReturnDocument& document() const { return document_; }
    // This run's backup copy (writeBackupCopy writes it only inside the backup folder).
    const RWCString& backupFileName() const { return backupFileName_; }
    void setBackupFileName(const RWCString& name) { backupFileName_ = name; }

    // ---- Virtual operations ----
    // Builds the new parts from the parts of an older file through the version's conversion table
    // (Conversion.h); 1 when it did, 0 (nothing changed) when no usable table exists. makeCurrent 1:
    // the return is being opened as the current document.
    virtual int convertFromVersion(int oldVersion, CPrivatePart* oldPart, CForm2Dlist* oldList, int currentVersion,
                                   CPrivatePart* newPart, CForm2Dlist* newList, int makeCurrent);
    virtual int saveDocument(const RWCString& fileName, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list,
                             int makeCurrent);
    virtual int importSieTo(const RWCString& sieFile, int target, int option, int flags);
    virtual int importSie(const RWCString& sieFile);
    // Opens the file as the current document; 1 when it was read and became the open return.
    virtual int openDocument(const RWCString& fileName, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list,
                             bool unnamed);
    virtual bool importSiblingFile(const RWCString& programKey, const RWCString& fileName, int target, bool option,
                                   int flags);
    // Writes the source return, read (and converted from an older version) as an open does, into the
    // folder under its own default name, without a message: 1 written, 2 a file of that name is
    // there already and was left as it is, 0 not converted (no readable return, no name, or the
    // write failed).
    virtual int makeFileName(const RWCString& sourceFile, const RWCString& targetFolder);
    virtual int saveDocumentAs();

    // ---- Other programs of the family (SaveRetrieveEngineFamily.cpp) ----
    // A program of the family is found by the class name its store registers
    // ("programInformation\klassNamn") among this user's endpoints, and started only as a regular
    // executable of the program folder or of a registered install folder (kit::Process, no shell).
    // Brings the running program of the key forward, or starts it, and hands it the open return's
    // client as record 430 unless it shows a dialog; true only when the record was sent. Without an
    // open client nothing is started and the answer is false.
    bool startProgram(const RWCString& programKey);
    // Opens the file in the program it belongs to: with this program's own path here, after the save
    // question; with an empty program through the desktop (web and mail addresses, documents that are
    // not programs; anything else is logged and left); otherwise in that program of the family,
    // started when it does not run, as record 428 when the file exists and no dialog is up there.
    void openInProgram(const RWCString& program, const RWCString& fileName);
    // Opens an existing regular file as the open return here, after the save question; 1 when it
    // became the open return.
    int openFileHere(const RWCString& fileName);
    // A folder the user chose, as a full path, stored under the setting, "mappar\data" or
    // "mappar\sie"; the program folder and a missing folder are refused with a box. True when stored.
    bool checkAndStoreFolder(const RWCString& setting, const RWCString& folder);
    bool checkAndStoreDataFolder(const RWCString& folder);
    bool checkAndStoreSieFolder(const RWCString& folder);

    // ---- Open and save ----
    // The checks before an open as the current document, with their questions; 1 when it may be
    // read. The lock decided here is used by the open of that file that follows.
    int checkCanOpen(const RWCString& fileName);
    // Reads a file into the given parts; with makeCurrent they are replaced only on success and the
    // file becomes the current document (no close is asked for: openDocument does that).
    int loadFile(const RWCString& fileName, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list,
                 int makeCurrent);
    // Reads the three parts from an open archive with the header check and the conversion of older
    // versions; 1 when they were read.
    int readWithConversion(kit::Archive& archive, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list,
                           int makeCurrent);
    void writeBackupCopy();
    // Saves under the current name, or through saveDocumentAs when there is none or the document
    // is open read-only.
    int save();
    // 1 when the caller may leave the current document.
    int querySaveChanges();
    // Stores the number into a number field, in the decimals its type takes (whole for a Long
    // field), or the text into any other field, creating the instance when the return lacks it.
    int setFieldValue(int fieldId, int instance, double number, const RWCString& text);
    int storeFieldAmount(int fieldId, int instance, double number);
    int setPrivatePart(CPrivatePart* part);

    // ---- Save As and the open dialog ----
    int openDocumentDialog(bool thisYear);

    // ---- Recent files ----
    void addRecentFile(const RWCString& fileName, int menuOnly);
    // Commands 401 to 405.
    int openRecentFile(kit::CommandEvent& event);
    int openRecentFile(int commandId);

    // ---- Returns as values ----
    // Reads a return file into a document of the caller's, as an open does (the header check, the
    // conversion of older versions, a message when the file is no readable return) but without
    // making it the open return: neither the open return nor the file's mark or lock is touched.
    // The document gets the file's header, taxpayer part and forms, the name, and no changes; what it
    // held goes. 0, the document unchanged, when the file was not read or the document is the open
    // return (openDocument opens that).
    int readReturnFile(const RWCString& fileName, ReturnDocument& document);
    // Writes a document under the program's header as a save does (a new file put in place of the
    // old one; a file another run holds or one carrying a read-only mark is refused, with a message)
    // but without making it the open return. The document is not changed (its Path values are
    // emptied only for the time of the write). Another document than the open return is never
    // written over the open return's file. 1 when written.
    int writeReturnFile(ReturnDocument& document, const RWCString& fileName);
    // Writes the open return's three parts to a new file (a copy to hand on, e.g. by mail) and nothing
    // else: the return keeps its name, lock, changes flag, read-only mark and register entry, and the
    // copy gets no read-only mark. 1 when written; a failed write leaves no file.
    int writePlainCopy(const RWCString& fileName);

    // ---- Other return files ----
    int readProjectFromFile(const RWCString& fileName, CForm2Dlist& list) override;
    int readLinkedReturn(const RWCString& fileName, CForm2Dlist& list, std::int32_t& version) override;
    Rewrite rewriteLinkedReturn(const RWCString& fileName,
                                const std::function<bool(CForm2Dlist& list, std::int32_t version)>& change) override;
    // Copies instance (form, instance) of the file into a new instance of the open return; 1 when
    // values were taken over, 0 when nothing was done (the return is then unchanged).
    int importFormFromFile(const RWCString& fileName, int formNo, int instance, CForm2Dlist* list);
    int replacePrivatePart(CPrivatePart* part);

    // ---- The lock of the current document ----
    // The document came from a file another run holds (or the user chose not to take): it keeps its
    // name, but saving asks for a new one.
    bool isReadOnlyDocument() const { return readOnlyDocument_; }
    // The main window's close: the file's mark and lock file go, the setting naming the open file is
    // emptied and the document has no name.
    void closeCurrentFile();
    // At start-up, for the file the setting "sakerhetsSystem\aktuellFil" still names: when its lock
    // file is a stale one of this host, the mark and the lock file are removed. True when cleared.
    static bool releaseLeftoverLock(const RWCString& fileName);

    // ---- The backup copy ----
    // "<data folder>\backup" (made when missing).
    static RWCString backupFolder();
    // A new, unused name in the backup folder.
    static RWCString makeBackupFileName();
    static bool isInBackupFolder(const RWCString& path);
    // The backup copy the setting "sakerhetsSystem\backupFil" names, when it exists in the backup
    // folder; empty otherwise (a setting naming any other file is not followed).
    static RWCString previousBackupFile(CSettings& settings);

protected:
    // Carries every value of one old instance into the new list by the table; the values that
    // changed are added to `changes`. Always 1.
    int applyConversionTable(CFormInstance& oldInstance, CForm2Dlist& oldList, CForm2Dlist& newList,
                             CConversion& table, ConversionForms& forms, std::vector<ConversionChange>& changes);
    // Stores each change again through its page's own field logic (the owner's page provider).
    void replayChanges(const std::vector<ConversionChange>& changes, CForm2Dlist& newList);
    // Writes the three parts; a seam for the save's own checks.
    virtual int writeParts(kit::Archive& archive, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list);
    void showBox(const RWCString& text, unsigned style);
    // While set, showBox logs its text instead of asking (runs over many files report themselves).
    bool quietBoxes_ = false;
    void status(const RWCString& text);
    void cursor(int kind);

    kit::WindowId owner_;
    ReturnDocument& document_;
    RWCString programName_;
    RWCString extension_;
    RWCString year_;
    RWCString backupFileName_;
    CSettings* settings_;
    int lowestConvertible_ = 0;
    int versionLimit_ = 0;
    // The version of an earlier year's return the last conversion took over without a table (so
    // without the year change); 0 when it had one or was of this year.
    int convertedWithoutTable_ = 0;

private:
    enum class Access { refused, writable, readOnly };

    // Why the file may not be written over (held by another run, not lockable, carrying a
    // read-only mark); empty when it may. The lock is probed, not taken over.
    static RWCString writeRefusal(const RWCString& fileName, DocumentLock& lock);

    int readWithConversion(kit::Archive& archive, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list,
                           int makeCurrent, bool notifyClientRegister);
    // The read of loadFile without its makeCurrent steps: status, cursor, message 2 on failure.
    int readFile(const RWCString& fileName, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list);
    Access decideAccess(const RWCString& fileName);
    // The access decided for the file by the last checkCanOpen, or a quiet look at its lock.
    Access takePendingAccess(const RWCString& fileName);
    void dropPending();
    // Moves what was read aside into the open return's parts.
    static void adoptParts(CPublicPart* fromHeader, CPrivatePart* fromPart, CForm2Dlist* fromList,
                           CPublicPart* header, CPrivatePart* part, CForm2Dlist* list);
    void makeCurrent(const RWCString& fileName, Access access);
    // Drops the lock of the current file and its mark (when it was ours).
    void releaseCurrentLock();
    // Whether the system path names the open return's file.
    bool isCurrentFile(const std::filesystem::path& target) const;
    // Names the open return; its file is resolved to the system's path here, once.
    void nameDocument(const RWCString& fileName);

    // The open return's file as the system names it; empty while the return has no name.
    std::filesystem::path currentPath_;
    DocumentFrame* frame_;
    ClientRegisterLink* clientRegister_;
    std::unique_ptr<DocumentLock> lock_;
    bool readOnlyDocument_ = false;
    std::unique_ptr<DocumentLock> pendingLock_;
    RWCString pendingFile_;
    Access pendingAccess_ = Access::refused;
};

// Writes header, taxpayer part and form list to an archive opened for writing; 1 when the archive has
// no error afterwards. A Path value embeds only a file the program made for it in its private
// temporary folder; any other path is stored as an empty value.
int writeDocumentParts(kit::Archive& archive, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list);

// The 35 bytes of record 430: the client's number from byte 0 and the program key from byte 15, each
// ending in a zero, all other bytes zero. Empty when the number is over 14 characters or the key over 19.
std::string familyClientRecord(const RWCString& clientNo, const RWCString& programKey);

// ---- Other return files (OtherReturns.cpp); none of these touches a file's read-only mark ----

// Reads the file's taxpayer part into `part`; with check set the file's header must pass the check
// against the program header first. 1 when the taxpayer part was read. No message.
int readDocumentHeader(const RWCString& fileName, CPublicPart* programHeader, CPrivatePart* part, int check);
// Reads all three parts without any check (the form list's instances are appended); 1 when all three
// were read. No message.
int readDocumentFile(const RWCString& fileName, CPublicPart* header, CPrivatePart* part, CForm2Dlist* list);
// Copies an instance with its values from one list into another under the same form and instance.
void copyFormInstance(CForm2Dlist* source, int formNo, int instance, CForm2Dlist* target);
