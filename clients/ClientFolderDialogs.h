#pragma once
// Two dialogs over the saved returns of this program, listed as the client manager lists them
// (this year's or last year's data folder, or a folder the person picks; the sort and the own
// folder of the year come from the settings, and nothing is written back):
//
// - "Säkerhetskopiera" (dialog 325, DSakerhetskopiera): every row carries a backup mark ("X"),
//   all marked at first; the marked returns are copied to the diskette folder or a folder the
//   person picks (clients/BackupCopy).
// - "Import av blankett från annan deklaration" (dialog 324, DImporteraEnstaka): a double click
//   on a client reads its return and lists the labels of its forms; "&Importera" copies the chosen
//   form from that return into the open return, as often as wanted.

#include "clients/BackupCopy.h"
#include "clients/ClientManagerDialog.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "forms/model/FormLists.h"
#include "kit/gui/FormDialog.h"

#include <memory>
#include <vector>

class CClientList;
class CClientModel;
class CClientScanner;
class CClientTable;

namespace kit::gui {
class zTabCtrl;
class zComboBoxStatic;
} // namespace kit::gui

// The labels of a return's forms in the listed series: the series in ascending order, within one
// by attachment number ("EGEN", "Nr2-EGEN", ...).
std::vector<RWCString> formLabelsOfSeries(const CForm2Dlist& list, const std::vector<int>& series);

// Imports the form the label names from `file` through `import`, with the messages of a label that
// names no form and of a failed import. Returns 1 when imported.
int importFormByLabel(kit::gui::Window* owner, const RWCString& caption, const RWCString& label, const RWCString& file,
                      const std::function<int(const RWCString&, int, int)>& import);

// The folder tabs, the table and the scan the two dialogs share.
class CClientFolderDialog : public kit::gui::zFormDialog {
public:
    static constexpr int folderTabsId = 100;
    static constexpr int actionButtonId = 355;

    ~CClientFolderDialog() override;

    // "mappar\sokUnderMappar", the sort and the own folder of the year.
    void readSettings();
    // The program keys, the folder tab of the start, then the list.
    void prepare();
    // Lists this program's returns of the chosen folder; no folder, or one that is missing, leaves
    // the list as it was.
    void rebuildList();
    int onFolderTabChanged();
    // Sorts by the code (0 file name, 1 name, 2 number, 4 customer number, 4096 file date); the
    // same code again does nothing unless forced.
    int sortClientList(int code, bool force);
    RWCString getSelectedFile() const;

    int folderChoice() const { return folderChoice_; }
    int sortCode() const { return sortCode_; }
    const RWCString& currentFolder() const { return currentFolder_; }
    const RWCString& ownFolder() const { return ownFolder_; }
    CClientTable* table() const { return table_.get(); }
    kit::gui::zTabCtrl* folderTabs() const { return folderTabs_; }
    int scanCount() const { return scanCount_; }

protected:
    CClientFolderDialog(kit::gui::Window* parent, int resourceId, const ClientManagerSetup& setup);
    // Made by the derived dialog's constructor.
    void setTable(std::unique_ptr<CClientModel> model, std::unique_ptr<CClientTable> table);
    virtual CClientList* scan(CClientScanner& scanner) = 0;
    using Headings = const char* const[5];
    virtual const Headings& headings() const = 0;
    void focusTable();
    void status(const RWCString& text);
    kit::WindowId boxOwner() const { return handle(); }

    ClientManagerSetup setup_;
    long year_ = 0;
    RWCString ownFolder_, currentFolder_;
    int sortCode_ = 0;
    int folderChoice_ = clientfolder::ThisYear;
    int searchSubFolders_ = 0;
    bool busy_ = false;
    int scanCount_ = 0;
    std::vector<RWCString> programKeys_;
    CPublicPart programHeader_;
    kit::gui::zTabCtrl* folderTabs_ = nullptr;
    std::unique_ptr<CClientModel> model_;
    std::unique_ptr<CClientTable> table_;
    std::unique_ptr<CClientScanner> scanner_;
};

class DSakerhetskopiera : public CClientFolderDialog {
public:
    static constexpr int resourceId = 325;
    static constexpr int destinationTextId = 2000;
    static constexpr int chooseButtonId = 374;
    static constexpr int markAllButtonId = 375;

    DSakerhetskopiera(kit::gui::Window* parent, const ClientManagerSetup& setup);

    // "Ange destinationsmapp": the folder picked becomes the destination.
    int chooseDestination();
    int toggleCurrentMark();
    // Marks or unmarks every row, as the button's caption says.
    int toggleAllMarks();
    void setAllMarks(bool marked);
    // "&Kopiera": the marked rows into the destination.
    int copyMarkedClients();

    int onCommand(kit::CommandEvent& e) override;

    const RWCString& destination() const { return destination_; }
    bool markAllNext() const { return markAllNext_; }
    RWCString markAllCaption() const;
    const backupcopy::Result& lastRun() const { return lastRun_; }

protected:
    void onOpening() override;
    CClientList* scan(CClientScanner& scanner) override;
    const Headings& headings() const override;

private:
    void layoutControls();

    RWCString destination_ = "a:\\";
    bool markAllNext_ = false;
    backupcopy::Result lastRun_;
};

class DImporteraEnstaka : public CClientFolderDialog {
public:
    static constexpr int resourceId = 324;
    static constexpr int formComboId = 380;
    static constexpr int chosenTextId = 2000;

    // `series`: the series whose forms are offered (1 and 4).
    DImporteraEnstaka(kit::gui::Window* parent, const ClientManagerSetup& setup, std::vector<int> series);

    // The double click: reads the current row's return and lists its forms.
    int onClientChosen();
    int onImportButton();
    // The combo box's label from the chosen client's return (the one whose labels the combo box
    // shows, whichever row is current now).
    int importChosenForm();

    int onCommand(kit::CommandEvent& e) override;

    const std::vector<RWCString>& formLabels() const { return formLabels_; }
    // The return the labels belong to; empty before the first double click.
    const RWCString& chosenFile() const { return chosenFile_; }
    const CPrivatePart& chosenTaxpayer() const { return chosenPart_; }

protected:
    void onOpening() override;
    CClientList* scan(CClientScanner& scanner) override;
    const Headings& headings() const override;

private:
    void layoutControls();
    void fillFormCombo();

    std::vector<int> series_;
    std::vector<RWCString> formLabels_;
    RWCString chosenFile_;
    CPublicPart chosenHeader_;
    CPrivatePart chosenPart_;
    std::unique_ptr<CForm2Dlist> chosenForms_;
};

// The menu's runners: the dialog over this year's folder, run modally. Both return 1.
int runSakerhetskopieraDialog(kit::gui::Window* parent, const ClientManagerSetup& setup);
int runImporteraEnstakaDialog(kit::gui::Window* parent, const ClientManagerSetup& setup);
