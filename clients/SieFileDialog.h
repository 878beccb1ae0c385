#pragma once
// "Import från redovisning" (dialog 300): the SIE files an accounting program left in the SIE
// folder, the diskette folder or a folder the person picks, with their company data, so that one
// can be chosen for the import into the return. The list can be sorted by a heading, searched,
// printed and thinned out (a file goes to the trash), and a file's company data can be looked at in
// the basic-data dialog before choosing.

#include "clients/ClientSearchDialogs.h"
#include "kit/gui/FormDialog.h"
#include "kit/tools/Callback.h"

#include <functional>
#include <memory>

class CClientScanner;
class CSieClientModel;
class CSieClientTable;
class CPrivatePart;
class zPrinterDisplay;

namespace kit::gui {
class zTabCtrl;
class zToolbar;
}

namespace siefolder {
inline constexpr int SieFolder = 64;
inline constexpr int Diskette = 128;
inline constexpr int OwnFolder = 256;
} // namespace siefolder

class DImportFranRedovisning : public kit::gui::zFormDialog {
public:
    static constexpr int resourceId = 300;
    static constexpr int tabsId = 100;
    static constexpr int openButtonId = 355;

    explicit DImportFranRedovisning(kit::gui::Window* parent);
    ~DImportFranRedovisning() override;

    // ---- Set up by the runner ----
    void setSieFolder(const RWCString& folder) { sieFolder_ = folder; }
    // The caption of the dialog's messages and the title of its printout.
    void setCaptionText(const RWCString& text) { captionText_ = text; }
    // The printout's subtitle (the program's version).
    void setSubtitleText(const RWCString& text) { subtitleText_ = text; }
    void setHelp(HelpShower help, int topic, int searchTopic);
    // The main window's status line and progress bar, handed to the folder scan.
    void setStatusCallbacks(kit::Callback<void(const RWCString&)> status, kit::Callback<void(float)> progress);
    // The printer display of the print command (borrowed); without one the command makes its own.
    void setPrinterDisplay(std::shared_ptr<zPrinterDisplay> display) { printer_ = std::move(display); }
    // The basic-data dialog that shows a file's company data (borrowed); none shows nothing.
    // Shows a file's company data (the program's basic-data dialog, read-only); none shows nothing.
    using CompanyDataViewer = std::function<void(CPrivatePart& companyData)>;
    void setCompanyDataViewer(CompanyDataViewer viewer) { showCompanyData_ = std::move(viewer); }

    // ---- Operations ----
    // The path of the file in the current row; empty when there is none.
    RWCString getSelectedFile() const;
    // Lists the SIE files of the chosen tab's folder, sorted by the current code.
    void rebuildList();
    int onFolderTabChanged();
    // Sorts by the code (0 file name, 1 company name, 2 organisation number, 4 file date, 8 fiscal
    // year); the same code again does nothing unless forced.
    int sortList(int code, bool force);
    int deleteSelected();
    int printList();
    int searchList();
    int showHelp();
    int showCompanyData();
    // Ends the dialog with the file of the current row ("Ingen SIE fil är markerad." without one).
    int chooseFile();
    // Row navigation (404, 405, 407, 408).
    void goToRow(int row);

    int onCommand(kit::CommandEvent& e) override;

    // ---- State ----
    int confirmed() const { return confirmed_; }
    int folderChoice() const { return folderChoice_; }
    int sortCode() const { return sortCode_; }
    const RWCString& currentFolder() const { return currentFolder_; }
    CSieClientTable* table() const { return table_.get(); }
    kit::gui::zToolbar* toolbar() const { return toolbar_.get(); }
    kit::gui::zTabCtrl* tabs() const { return tabs_; }

protected:
    void onOpening() override;

private:
    void status(const RWCString& text);
    void focusTable();
    bool insideListedFolder(const RWCString& path) const;
    void layoutControls();

    RWCString sieFolder_, currentFolder_, captionText_, subtitleText_;
    RWCString lastSearchWord_;
    int lastSearchOption_ = 0;
    int lastFoundRow_ = 0;
    int folderChoice_ = siefolder::SieFolder;
    int sortCode_ = 0;
    int confirmed_ = 0;
    bool busy_ = false;
    HelpShower help_;
    int helpTopic_ = 0, searchHelpTopic_ = 0;
    kit::Callback<void(const RWCString&)> statusCallback_;
    kit::Callback<void(float)> progressCallback_;
    std::shared_ptr<zPrinterDisplay> printer_;
    CompanyDataViewer showCompanyData_;

    std::unique_ptr<kit::gui::zToolbar> toolbar_;
    kit::gui::zTabCtrl* tabs_ = nullptr;
    std::unique_ptr<CSieClientModel> model_;
    std::unique_ptr<CSieClientTable> table_;
    std::unique_ptr<CClientScanner> scanner_;
    struct PrintRun;
    std::shared_ptr<PrintRun> printRun_;
};

// What the runner needs from its caller.
struct SieFileDialogSetup {
    HelpShower help;
    int helpTopic = 0;
    int searchHelpTopic = 0;
    RWCString programName;   // caption of the messages, title of the printout
    RWCString versionText;   // subtitle of the printout
    kit::Callback<void(const RWCString&)> status;
    kit::Callback<void(float)> progress;
    std::shared_ptr<zPrinterDisplay> printer;
    RWCString sieFolder;
    DImportFranRedovisning::CompanyDataViewer showCompanyData;
};

// Lists the SIE folder and runs the dialog. True when a file was chosen: its path is in `filePath`
// and, when given, 1 in `confirmation`; otherwise both are left as they were.
bool runImportFranRedovisningDialog(kit::gui::Window* parent, const SieFileDialogSetup& setup, RWCString& filePath,
                                    int* confirmation = nullptr);
