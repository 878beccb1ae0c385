#pragma once
// The folder scanner that builds the client lists: it counts the candidate files of a folder (and of
// its sub-folders when searchSubFolders is set), then offers each to the owner's load callback, which
// reads the taxpayer data of a return of the wanted program, and reports status texts and progress.
//
// Files whose extension marks them as no return (programs, documents, pictures ...) are never
// offered. The owner sets the folder, the flags, the context and the callbacks, builds once, and
// creates a new scanner for a rescan. The lists belong to the scanner; tables only borrow them.

#include "clients/ClientLists.h"
#include "clients/LoadingStatus.h"
#include "kit/tools/RWCString.h"

class CPrivatePart;

// The standard load callback: reads the header and the taxpayer part of a saved return without a
// message; 1 when the header passes the check against the program header (`context`, a CPublicPart)
// and the taxpayer part was read whole.
int loadReturnTaxpayer(const RWCString& path, const void* context, CPrivatePart& out, int flag);

// True unless the name is "." or ".." or its extension marks a file that is never a return.
bool isCandidateFile(const RWCString& fileName);

class CClientScanner : public CLoadingStatus {
public:
    CClientScanner();
    ~CClientScanner();
    CClientScanner(const CClientScanner&) = delete;
    CClientScanner& operator=(const CClientScanner&) = delete;

    void setFolder(const RWCString& folder) { folder_ = folder; }
    const RWCString& getFolder() const { return folder_; }
    void setProgramName(const RWCString& name) { programName_ = name; }
    const RWCString& getProgramName() const { return programName_; }

    int searchSubFolders = 1;

    // A new list of the folder's returns, unsorted.
    CClientList* buildClientList();
    // A new backup list (every entry marked), sorted by organisation number.
    CBackupClientList* buildBackupList();
    // A new list of the folder's SIE files (".se", no sub-folders), sorted by organisation number.
    CSieClientList* buildSieList();
    // Deletes both lists.
    void clearLists();

    CClientList* scannedList() const { return scannedList_; }
    CClientList* shownList() const { return shownList_; }

protected:
    // Builds `list` as the scanned and shown list: count pass, then the read pass (or the SIE pass).
    void build(CClientList* list, bool sieFiles);
    void countFiles(const RWCString& folder);
    void readFiles(const RWCString& folder);
    void readSieFiles(const RWCString& folder);
    void reportProgress();

    RWCString folder_;
    RWCString programName_;
    CClientList* scannedList_ = nullptr;
    CClientList* shownList_ = nullptr;
};

class CSruClientScanner : public CClientScanner {
public:
    CSruClientScanner() = default;

    // Conditions of the scanned list, set before buildList.
    int onlyFiledBySru = 0;
    int onlyStatusDone = 0;
    int onlySignedOrSubmitted = 0;

    // A new SRU list of every return passing the three conditions, shown and sorted by organisation
    // number.
    CSruClientList* buildList();
    // Makes the shown list the scanned returns that pass the option (srushow) and the inclusive dates
    // (YYYYMMDD, empty for no bound); unsorted. An option outside 0-4 leaves no shown list. 0 when
    // nothing was built.
    int setShowOption(int option, const RWCString& from, const RWCString& to);

    int showOption() const { return showOption_; }
    const RWCString& dateFrom() const { return dateFrom_; }
    const RWCString& dateTo() const { return dateTo_; }

    CSruClientList* sruShownList() const { return static_cast<CSruClientList*>(shownList_); }

private:
    RWCString dateFrom_, dateTo_;
    int showOption_ = srushow::all;
};
