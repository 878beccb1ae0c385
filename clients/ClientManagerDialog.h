#pragma once
// "Klienthanteraren" (dialog 299, the advanced open): the saved returns of this year's or last
// year's data folder of this program or of another program of the family (a tab each), or of a
// folder the person picks. A return is opened in the program it belongs to or handed to the
// sibling-file import; the list can be sorted by a heading, searched, printed, walked row by row and
// thinned out (a file goes to the trash), and last year's returns of this program can be converted
// into this year's data folder.
//
// The dialog keeps the person's last choices per tax year in the program's settings
// ("klientHanteraren\...<year>") and the column widths ("klientHanteraren\kolumnvidd1".."5").

#include "clients/ClientSearchDialogs.h"
#include "document/PublicPart.h"
#include "kit/gui/FormDialog.h"
#include "kit/tools/Callback.h"
#include "kit/win/Files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CClientList;
class CClientModel;
class CForm2Dlist;
class CClientScanner;
class CClientTable;
class CPrivatePart;
class CSettings;
class zPrinterDisplay;

namespace kit::gui {
class zTabCtrl;
class zToolbar;
} // namespace kit::gui

namespace clientfolder {
inline constexpr int ThisYear = 64;
inline constexpr int LastYear = 128;
inline constexpr int OwnFolder = 256;
} // namespace clientfolder

// The toolbar of the client manager: picture strip 370, buttons for commands 400 to 412.
class tbKlienthanterarenToolbar1;

// What the client manager needs from the program.
struct ClientManagerSetup {
    RWCString programName = "Veltoran"; // caption of its messages, title of the printout
    RWCString versionText;              // subtitle of the printout
    RWCString yearText;                 // the tax year, "2007"
    bool startInThisYear = true;
    CSettings* settings = nullptr;      // the program's settings (borrowed)
    CPublicPart programHeader;          // the running program's header
    HelpShower help;
    int helpTopic = 1053;
    int searchHelpTopic = 1051;
    kit::Callback<void(const RWCString&)> status;
    kit::Callback<void(float)> progress;
    std::shared_ptr<zPrinterDisplay> printer;
    // Reads a return's taxpayer part against a program header (the scanner's load callback);
    // loadReturnTaxpayer when empty.
    kit::Callback<int(const RWCString&, const void*, CPrivatePart&, int)> readHeader;
    // (program, file): opens the return in its program.
    std::function<void(const RWCString&, const RWCString&)> openInProgram;
    // (program, file): hands the return to the sibling-file import.
    std::function<void(const RWCString&, const RWCString&)> importSiblingFile;
    // (file, folder): converts last year's return into the folder; 1 written, 2 a return of that
    // name is there already, 0 not converted.
    std::function<int(const RWCString&, const RWCString&)> convertIntoFolder;
    // (file, form number, instance): copies that instance of the return into a new instance of the
    // open return; 1 when it was imported, 0 when nothing was.
    std::function<int(const RWCString&, int, int)> importSingleForm;
    // The form choice over a return's forms ("Inläsning av enstaka bilaga/blankett"): the label
    // typed or picked; false when cancelled.
    std::function<bool(const CForm2Dlist&, RWCString&)> chooseFormLabel;
    // Shows a client's basic data read-only in the basic-data dialog with "Importera"; true when
    // the person imports them.
    std::function<bool(CPrivatePart&)> confirmBasicData;
    // Replaces the open return's basic data; 1 when taken over.
    std::function<int(CPrivatePart&)> setTaxpayerData;
    // How the backup measures its destination (the kit's measures when empty).
    std::function<bool(const RWCString&, std::uint64_t&)> measureFreeSpace;
    std::function<kit::VolumeKind(const RWCString&)> volumeKind;
};

class DKlienthanteraren : public kit::gui::zFormDialog {
public:
    static constexpr int resourceId = 299;
    static constexpr int folderTabsId = 100;
    static constexpr int programTabsId = 101;
    static constexpr int openButtonId = 355;

    DKlienthanteraren(kit::gui::Window* parent, const ClientManagerSetup& setup);
    ~DKlienthanteraren() override;

    // ---- The runner's steps ----
    // Reads "mappar\sokUnderMappar" and the settings of the year.
    void readSettings();
    // Writes the column widths and the settings of the year (also after a cancel).
    void writeSettings();
    // Program tabs of the year, the stored program's tab selected, the folder tab of the start,
    // then the list.
    void prepare();

    // ---- Operations ----
    RWCString getSelectedFile() const;
    void rebuildClientList();
    void buildProgramTabs();
    int onFolderTabChanged();
    int onProgramTabChanged();
    // Sorts by the code (0 file name, 1 name, 2 number, 4 customer number, 4096 file date); the same
    // code again does nothing unless forced.
    int sortClientList(int code, bool force);
    int openSelected();
    int deleteSelected();
    int printList();
    int searchList();
    int showHelp();
    int convertPreviousYear();
    // "Enstaka...": a form of the current row's return, named by its label, into the open return.
    int importSingleForm();
    // "Basuppgifter...": the current row's basic data, shown and taken over into the open return.
    int importBasicData();
    // "Säkerhetskopiera till diskett": every listed return into the folder picked ("a:\" when
    // none is).
    int copyAllClients();
    // Selects the row, kept within the list's rows.
    void goToRow(int row);
    // Enables command 412 for last year's folder of this program only.
    void updateConvertState();

    int onCommand(kit::CommandEvent& e) override;

    // ---- State ----
    int confirmed() const { return confirmed_; }
    int importRequested() const { return importRequested_; }
    int folderChoice() const { return folderChoice_; }
    int sortCode() const { return sortCode_; }
    const RWCString& currentFolder() const { return currentFolder_; }
    const RWCString& programPath() const { return programPath_; }
    const RWCString& ownFolder() const { return ownFolder_; }
    // The key of the selected program tab; empty when none is selected.
    RWCString selectedProgramKey() const;
    int selectedProgramTab() const { return selectedProgramTab_; }
    const std::vector<RWCString>& programKeys() const { return programKeys_; }
    CClientTable* table() const { return table_.get(); }
    CClientScanner* scanner() const { return scanner_.get(); }
    kit::gui::zToolbar* toolbar() const;
    kit::gui::zTabCtrl* folderTabs() const { return folderTabs_; }
    kit::gui::zTabCtrl* programTabs() const { return programTabs_; }
    bool convertEnabled() const;
    // How many scans the dialog has made (a rescan only when the program or the folder changed).
    int scanCount() const { return scanCount_; }

protected:
    void onOpening() override;

private:
    long yearOfChoice() const;
    RWCString ownProgramKey() const;
    RWCString yearKey(const char* key) const;
    void status(const RWCString& text);
    void progress(float percent);
    void focusTable();
    void selectProgramTab(int id);
    bool insideListedFolder(const RWCString& path) const;
    void layoutControls();

    ClientManagerSetup setup_;
    long year_ = 0;
    RWCString programPath_, ownFolder_, currentFolder_, lastSearchWord_;
    int lastSearchOption_ = 0;
    int lastFoundRow_ = 0;
    int sortCode_ = 0;
    int folderChoice_ = clientfolder::ThisYear;
    int importRequested_ = 0;
    int searchSubFolders_ = 0;
    int confirmed_ = 0;
    bool busy_ = false;
    int programTabCount_ = 0;
    int selectedProgramTab_ = -1; // tab id; -1 for none
    RWCString storedProgramKey_;
    int scanCount_ = 0;
    std::vector<RWCString> programKeys_;
    // Key of each program tab in the order of the tabs.
    std::vector<RWCString> tabKeys_;
    CPublicPart programHeader_;

    std::unique_ptr<tbKlienthanterarenToolbar1> toolbar_;
    kit::gui::zTabCtrl* folderTabs_ = nullptr;
    kit::gui::zTabCtrl* programTabs_ = nullptr;
    std::unique_ptr<CClientModel> model_;
    std::unique_ptr<CClientTable> table_;
    std::unique_ptr<CClientScanner> scanner_;
    // The list shown while there is no folder to scan.
    std::unique_ptr<CClientList> emptyList_;
    struct PrintRun;
    std::shared_ptr<PrintRun> printRun_;
};

// The runner's work over a dialog made by the caller: the settings read, the tabs and the list
// prepared, the modal run, the open or import, the settings written. Returns 1.
int runKlienthanteraren(DKlienthanteraren& d, const ClientManagerSetup& setup);
// Runs the client manager and, when it was confirmed, opens the return of the current row in its
// program or hands it to the sibling-file import. The settings of the year are written whether or
// not it was confirmed. Returns 1.
int runKlienthanterarenDialog(kit::gui::Window* parent, const ClientManagerSetup& setup);
