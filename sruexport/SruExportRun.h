#pragma once
// The SRU export run: the marked returns of the export list written as SRU files to one of three
// targets, and each exported return recorded (in the return file, the client register and the list).
//   - diskette: the drive of "basuppgifterSRU\enhet" (kit/win maps "a:" to a folder); one forms file
//     per return named after the return file, and INFO.SRU listing every forms file of the target;
//     on a small or removable medium the room is tested and a full medium asks for the next one;
//   - ELDA: "<basuppgifterSRU\bibliotekElda>\SRU07\OPREP", as the diskette without room tests;
//   - e-service: a new folder "filöverföring YYYYMMDD HHMMSS" under "basuppgifterSRU\bibliotekEtjanst"
//     with one BLANKETTER.SRU for all returns and its INFO.SRU; once the forms file reaches
//     2 000 000 bytes the run goes on in a sub-folder "del2" (then "del3" inside it, ...).
//
// Each return's blocks are written whole or not at all: a return that fails leaves the forms file as
// the returns before it left it. Two returns whose files share a name never share a forms file on a
// medium: the second gets a free name. The return open in the program is skipped (it stays marked).
// An exported return keeps its file's modification time and read-only mark.

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CPrivatePart;
class CSruEngine;
class CSettings;
struct ReturnDocument;

// The export list as the run sees it: rows 1 to rowCount in the list's current order.
class SruExportRows {
public:
    virtual ~SruExportRows() = default;
    virtual int rowCount() const = 0;
    virtual int markedCount() const = 0;
    // The program's path text of the row's return file.
    virtual RWCString filePath(int row) const = 0;
    virtual bool isMarked(int row) const = 0;
    virtual void clearMark(int row) = 0;
    // The date (YYYYMMDD) the row's return was exported.
    virtual void setSruExportDate(int row, const RWCString& date) = 0;
    // The list shows what changed.
    virtual void refresh() = 0;
};

// What the run needs of the running program.
class SruExportHost {
public:
    virtual ~SruExportHost() = default;
    // The path text of the return open in the program; empty when none.
    virtual RWCString openReturnFile() const = 0;
    virtual void setStatusText(const RWCString& text) = 0;
    // Reads a return file (with the header check and the conversion of older versions) into the
    // document; 1 when read. The reader reports its own errors.
    virtual int readReturn(const RWCString& path, ReturnDocument& document) = 0;
    // Writes the document to the file under the program's header, replacing the file in one step; 1
    // when written.
    virtual int writeReturn(ReturnDocument& document, const RWCString& path) = 0;
    // Tells the client register of the return's new taxpayer data.
    virtual void recordInRegister(CPrivatePart& taxpayer, const RWCString& path) = 0;
    // The drive's kind and sizes; the program's answers come from kit/win, tests give their own.
    struct Medium {
        enum Kind { unknown, fixed, removable } kind = unknown;
        std::uint64_t totalBytes = 0;
        std::uint64_t freeBytes = 0;
    };
    virtual Medium medium(const RWCString& drive);
};

class CSruExportRun {
public:
    CSruExportRun(CSettings& settings, SruExportHost& host, SruExportRows& rows, kit::WindowId owner = {});

    // The three buttons of the export dialog: each tests for marked rows and the required sender
    // data, checks its target, runs its driver and says how it went. Return 0.
    int onViaElda();
    int onDiskett();
    int onViaEtjanst();

    // The drivers: 1 when INFO.SRU was written in the (last) target folder and no error or warning
    // (a field the walk could not find, a return the reader refused, a forms file not written, a file
    // in the way) was said during the run.
    int exportToMedium(const RWCString& folder, int disketteMode);
    int exportToEtjanstFolder(const RWCString& folder);

    // After a run: whether a return was exported (the list is then rebuilt), and the buttons
    // "Starta ELDA" and "Till E-tjänst" to show.
    bool exportedSinceBuild() const { return exportedSinceBuild_; }
    bool showStartElda() const { return showStartElda_; }
    bool showToEtjanst() const { return showToEtjanst_; }
    // The folder the last e-service run wrote into (its first folder).
    RWCString lastEtjanstFolder() const { return lastEtjanstFolder_; }

    // The e-service split size, for tests; 2 000 000 bytes by default.
    void setSplitSize(std::int64_t bytes) { splitSize_ = bytes; }

    // Sender data, in the order of the settings: organisation number, company, street address,
    // postal code, postal town, department, contact, e-mail, telephone, fax, drive.
    struct SenderData {
        RWCString orgNumber, company, address, postalCode, town, department, contact, email, telephone,
            fax, drive;
    };
    static SenderData loadSenderData(CSettings& settings);

private:
    bool checkStart();
    bool isOpenReturn(const RWCString& path);
    // Before anything is written: one question naming, per marked return, every amount in a field
    // without a code (CSruEngine::uncodedAmounts) with its form and instance, field, label and amount;
    // true to go on (Yes, or nothing to name).
    bool confirmUncodedForms();
    // A driver's start: the sender data read, and nothing said or noted yet.
    void startRun();
    void noteChangedTexts(const CSruEngine& engine);
    // What the end message adds: how many amounts of the exported returns had no code, and the texts
    // written with other characters; empty when neither.
    RWCString endNotes() const;
    // The row's return, read; null (and said, by the reader) when it cannot be read, or null without
    // a word when its file is gone.
    std::unique_ptr<ReturnDocument> loadReturn(int row);
    // Exports the row's read return into the folder; mode 0 writes its own forms file, 1 appends to
    // BLANKETTER.SRU. 1 when exported and recorded.
    int exportReturn(int row, const RWCString& folder, int mode, const RWCString& formsFileName,
                     ReturnDocument& doc);
    // The returns folder and the backup copies' folder are no targets (said in a box).
    bool refusesTarget(const RWCString& folder);
    // The name of the row's forms file in the folder; empty (said in a box) when a file of the name
    // that is no SRU file is there.
    RWCString formsFileFor(int row, const RWCString& folder, const CPrivatePart& part,
                           const std::set<RWCString>& namesOfRun);
    int writeInfo(const RWCString& folder, int onlyFormsFile);
    void progress();

    CSettings& settings_;
    SruExportHost& host_;
    SruExportRows& rows_;
    kit::WindowId owner_;
    SenderData sender_;
    RWCString progressText_;
    std::int64_t splitSize_ = 2000000;
    bool exportedSinceBuild_ = false;
    bool errors_ = false;                // a box of an error or warning was shown during the run
    std::set<RWCString> unreadable_;     // returns the reader refused in this run (lower case)
    int uncodedLeftOut_ = 0;             // amounts of the exported returns in fields without a code
    std::vector<std::pair<RWCString, RWCString>> changedTexts_; // (text, as written), each once
    bool showStartElda_ = false;
    bool showToEtjanst_ = false;
    RWCString lastEtjanstFolder_;
};
