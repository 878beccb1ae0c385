#pragma once
// UXMain: the main frame of the program family. It owns the open return (a ReturnDocument), the
// settings object, the document engine, the timers, the status line and the toolbar, and knows
// nothing of tax forms: the program's main window (WMain) derives from it and fills in the
// program's identity, menu, commands and page classes.
//
// UXMain is the kit's MDI application frame: commands reach it through the menu's bindings first (in
// binding order; a nonzero answer ends the dispatch), then through the virtual onCommand, which
// passes what the frame does not take to the active child. Keys of accelerator table 500 become
// commands the same way; entries marked FRAME skip the bindings. The form windows are its MDI
// children; showFormPage is the one place that creates or reuses them.

#include "app/FrameSettings.h"
#include "app/FrameStart.h"
#include "app/MainBars.h"
#include "app/PageFactory.h"
#include "app/StartPage.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/ReturnDocument.h"
#include "document/RecentFiles.h"
#include "forms/model/FormLists.h"
#include "forms/model/MainWindowIface.h"
#include "kit/gui/Application.h"
#include "kit/gui/Frame.h"
#include "kit/desktop/Process.h"
#include "kit/ipc/Ipc.h"
#include "kit/win/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSaveRetrieveEngine;
class ClientRegisterLink;
class CPrintEngine;
class zPrinterDisplay;
class CWPWFrame;
class zPrintJob;
class CSplashWindow;
class CBackground;
class CHelpFiles;
class CFormExterior;
class CTreeCtrl;
class CUxProjectManager;
class CNavigationTree;
namespace kit::gui {
class zTreeItem;
class CDragDropDevice;
class CDropEvent;
}
namespace kit::net {
class StopToken;
}
namespace kit::print {
class DefaultPrinterWatch;
}

// The status line's item for the tax figure of the open return, and its width in pixels.
inline constexpr int kTaxStatusItem = 100;
inline constexpr int kTaxStatusItemWidth = 420;

class UXMain : public kit::gui::zMDIAppFrame, public MainWindowIface, private TaxpayerData, public StartPageHost {
public:
    // The arguments and the show command the program was started with.
    UXMain(const RWCString& caption, std::vector<RWCString> arguments, int startShowCommand);
    ~UXMain() override;

    // ---- Start ----
    void initialize();

    // ---- Command bindings ----
    // A binding of the menu bar (the whole dispatch is the kit frame's dispatchCommand).
    using Handler = std::function<int(kit::CommandEvent&)>;
    void bind(int first, int last, Handler handler);
    // A command dispatched after the current event (commands posted at start).
    void postFrameCommand(int id);
    // Work run after the current event, while the frame still exists.
    void afterCurrentEvent(std::function<void()> work);
    // The program items of the family, before the item of application flag 14 (before the menu is
    // handed to the frame).
    void addFamilyProgramItems(kit::gui::Menu& menu);
    // Called before every bound handler runs (tests see which handler a command reached).
    std::function<void(int id)> onHandlerCalled;
    // Called once the frame's exit asked the loop to end: the owner deletes the window before the
    // application object goes.
    std::function<void()> deleteOnQuit;

    // ---- Virtual operations ----
    virtual void onNewVersion(int previousVersion, int version, bool firstRun);
    virtual bool handleCommandLineOption(const RWCString& option, const RWCString& argument);
    virtual CSaveRetrieveEngine* createSaveRetrieveEngine();
    virtual int openForm(int formNo, int instance, int pageId, int fieldNo);
    // Whether the program can show and work on the form yet; the frame's own answer is yes.
    virtual bool isFormAvailable(int formNo) { (void)formNo; return true; }
    // Whether the form holds nothing but what its page works out from the rest of the return, so that
    // making it to show it changes nothing of the return; the frame's own answer is no.
    virtual bool isWorkedOutForm(int formNo) { (void)formNo; return false; }
    // Says that the form is not available yet when it is not (nothing else happens then).
    bool refuseUnavailableForm(int formNo);
    virtual int onZoomCommand(kit::CommandEvent& e);
    virtual RWCString getApplicationText(int index);
    virtual int getApplicationFlag(int index);
    virtual int printProject() { return 0; }
    // The menu's form commands after a new instance or a closed return; the frame's own does nothing.
    virtual void rebuildProjectPane(int) {}
    // The command enabled when the tree holds its form's code, else disabled.
    void refreshProjectPaneItem(int command, const CNavigationTree& tree);
    // The page factory; the frame's own version makes no pages (both outputs null).
    virtual void createPage(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list);
    // The form a new instance of the form is attached to, by the return's main form; 0: free-standing.
    virtual int chooseParentForm(int mainFormNo, int formNo);
    // After a page is shown or changed: the program recalculates the pages that depend on it.
    virtual void onPageChanged(int pageId);
    // A return read from its file has become the open one; the frame's own does nothing.
    virtual void onReturnOpened() {}
    virtual void deleteFormInstance(int formNo, int instance);
    // A drop of files on the main window: the first file, when it exists as a regular file and the
    // open return may be left, is opened as the return; 1.
    virtual int openDocumentFile(const kit::gui::CDropEvent& drop);

    int onCommand(kit::CommandEvent& e) override;
    int handleMessage(kit::Message& m) override;
    int handleEvent(kit::Event& e) override;
    int onClose() override;

    // ---- Pages and form instances ----
    // Builds the page, sends it one event and deletes it; the page's answer, 0 without a page.
    int sendPageEvent(int pageId, int instance, int code, int field = 0);
    // Quiet recalculation (event 512) of one page instance, of every instance of the page's form, of
    // every page of every instance of a form, and of the first page of each form of series 1.
    void recalculatePageInstance(int pageId, int instance) override;
    void recalculatePageInstances(int pageId) override;
    virtual void recalculateForm(int formNo);
    void recalculateReturnForms();
    // The existing instance, or a new one linked into its series; null when the form is not allowed.
    CFormInstance* ensureFormInstance(int formNo, int instance, int series) override;
    CFormInstance* ensureForm(int formNo, int instance);
    // The parent instance a new instance of the form is linked to (created when missing); null for
    // none. The series becomes the parent's.
    CFormInstance* findParentForm(int formNo, int instance, int& series);
    void relinkChildren(CForm2Dlist* list, int oldNo, int newNo, int series);
    void setAttachmentNumber(CForm2Dlist* list, int current, int newNo, int series);
    void compactAttachmentNumbers(CForm2Dlist* list, int series);
    void renumberSeries(CForm2Dlist* list, int series);
    // The series' main form unlinked and numbered right after the highest other number.
    void placeMainForm(CForm2Dlist* list, int series);
    virtual void linkFormInstance(int attachmentNo, int parentAttachmentNo, int series);
    // Clears (mode 0) or sets (mode 1) the instance's flag 0x20000; the instance (null when missing).
    CFormInstance* setFormFlag20000(int formNo, int instance, int mode);
    bool isFormFlag20000Set(int formNo, int instance) const;
    // 1 when the form has no instance yet or may exist only once; otherwise the user's choice among
    // the instances (highest first) or a new one; 0 when the user cancels.
    int chooseFormInstance(int formNo);
    // The number a new instance of the form gets: the highest + 1 for forms that allow several, else 1.
    int nextInstanceNumber(int formNo) const;
    // The caption of the main window: application text 10, with the taxpayer's name in brackets.
    void updateFrameCaption();
    // What the trees show for a form instance: icon kind (0 ordinary), fill colour (white), text (the
    // instance's caption, without the "Nr<i>-" of instances above 1) and the print and finished marks.
    virtual void getFormInstanceTreeInfo(int formNo, int instance, int& kind, kit::gui::Color& colour,
                                         RWCString& text, int& markedForPrint, int& markedFinished);
    // The navigation tree of a form window over the instances of the series: the main form with the
    // instances linked below it (" - Kopplade"), then each free-standing instance (" - Fristående")
    // with its own linked instances.
    void buildLinkTreeControl(CTreeCtrl& tree, int series);
    // Below the item, depth first: the instances of the series linked to the attachment number.
    void buildLinkTree(CTreeCtrl& tree, kit::gui::zTreeItem* item, int attachmentNo, int series);

    // ---- Form manager ----
    // Closes the active child (its refusal is the answer) and opens a new form manager over the
    // return, wired to this frame, repaired and built; 0.
    int showProjectManager();
    // A new form manager window (not yet wired); the frame's own has no remark area.
    virtual CUxProjectManager* createProjectManager();
    // The manager's return-check commands (605-609 filter, 614 before and 615 after a rebuild, 618
    // the basic data); 1.
    virtual int showReturnCheck(int command) { (void)command; return 1; }
    // The longer text of an instance for the manager's note field; the frame's own is empty.
    virtual RWCString getFormInstanceText(int formNo, int instance) { (void)formNo; (void)instance; return {}; }
    // Entry kind (1 a remark, 2 any other), remark kind, target and command of an instance.
    virtual void getFormInstanceIcon(int formNo, int instance, int& entry, int& remark, int& target, int& command)
    {
        (void)formNo; (void)instance; (void)remark; (void)target; (void)command;
        entry = 2;
    }
    // The form manager when it is the active child; null otherwise.
    CUxProjectManager* activeProjectManager() const;

    // ---- Services ----
    int exitApplication();
    int queryCloseDocument();
    int closeDocument();
    int saveDocument();
    int saveDocumentAs();
    // Commits the text typed into the active form window's current field (its page recomputes).
    void commitActiveFormField();
    int openDocumentDialog(int thisYear);
    // The active child window; refusals of 10033 and 10040 keep it (the answer is returned).
    int closeActiveChild();
    // Every child window, each asked as above; the first refusal stops and is returned.
    int closeAllChildren();
    void updateCommandStates();
    // The form window showing an instance of the form (any instance when 0); null when none.
    CFormExterior* findFormWindow(int formNo, int instance = 0) const;
    std::vector<CFormExterior*> formWindows() const;
    void showToolbar(int p);
    void showStatusLine(int p);
    // Tab rows, navigation tree, background, tool palette, remarks: check mark and setting; a tab-row
    // or tree change rebuilds the active form window, a remarks change the active form manager.
    int showWindowElement(int flagIndex, const char* settingKey, int p);
    // The start page behind the form windows: p nonzero creates the background window when there is
    // none (the active child stays in front), p 0 deletes it; other children stay open; 1.
    int showBackground(int p);
    CBackground* background() const { return background_.get(); }
    // The control text's download the next background window runs (empty: the publisher's server).
    std::function<RWCString(const kit::net::StopToken*)> backgroundFetch;
    // The drop device of the main window (made at start).
    kit::gui::CDragDropDevice* dropDevice() const { return dropDevice_.get(); }
    // The conversation with the client register, sent "VX_CLOSE" when the window goes while it is
    // connected; the register link sets it when it opens one.
    void setRegisterConversation(std::unique_ptr<kit::ipc::Conversation> conversation);
    // The active form window deleted at once (its live field's text kept in the return) and opened
    // again on the same page, instance and field, so that it reads the window settings anew; 0
    // without a form window.
    int rebuildActiveFormWindow();
    // After a bar was shown or hidden: the active form manager is built anew, the active child
    // maximized again.
    void refitActiveChild();
    // Full screen on: the caption goes, the bars, tab rows and tree are hidden and the tool palette
    // shown, their states remembered; off: the caption and the remembered states come back. The
    // check mark of application flag 29 and "huvudFonster\fullSkarmslage" (0 on, 1 off) follow; 1.
    int setFullScreen(bool on);
    // A drop-down of the menu opens: the active form window gets the focus event, cut, copy and
    // delete follow the active child's answer to query 176, paste the clipboard (all four disabled
    // without a child), the commands of flags 15 and 26 the answers to 198 and 10047; 1.
    int onMenuInit();
    void onMenuOpening() override { onMenuInit(); }
    void onMenuItemSelected(int) override { stopWelcomeText(); }
    // One step of the welcome text (the ticker's step, ten a second): the start text swings right
    // by 25 spaces and back, then 15 and 5, then "Välkommen till <program name>!" stays.
    void onWelcomeTick();
    // The welcome text ends for this run: the status line is emptied (once) and the ticker goes; 0.
    int stopWelcomeText();
    // The ticker (null once stopped, and in a print run).
    kit::gui::Timer* welcomeTicker() const { return welcomeTicker_.get(); }
    // The timer of the automatic backup copy (every 300 000 ms; null in a print run).
    kit::gui::Timer* backupCopyTimer() const { return backupTimer_.get(); }
    bool isFullScreenOn() const { return zMDIAppFrame::isFullScreen(); }
    // The tool palette: check mark and setting, then the active form window shows or hides it (after
    // the current event: the palette's own close box calls in here).
    int showToolPalette(int p);
    // Message 11013: the active form window is closed and opened again on the same page and field, so
    // that it takes the stored layout (the tree's width); 0 without a form window.
    int reopenActiveFormWindow();
    // The recent-file entries (401 to 405, behind the separator 1) at the end of the first drop-down,
    // and the check marks the engine hands along.
    void showRecentFileMenu(const RecentFileMenu& m);
    // The SIE file an import takes, chosen in "Import från redovisning" over the SIE folder; false
    // when none was chosen.
    bool chooseSieFile(RWCString& fileName);
    void applyZoomText(const RWCString& text);
    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom z) { zoom_ = z; }
    // ---- Popup menu, printing and copying of form pages ----
    // A right click on a form page that the page did not take: the page's popup menu; 1 when shown.
    int onMouseDown(int button, kit::Point p) override;
    // The popup menu's items for the page the form window shows.
    std::vector<kit::MenuItem> formPagePopupItems(CFormExterior& w);
    // Prints the instance (or, with allInstances, every instance of the form) on the current printer
    // from a copy of its values; 0 when nothing was printed.
    int printFormInstance(int formNo, int instance, int copies, int allInstances) override;
    // The active form window copies its page; its answer, 0 without one.
    int copyPage(kit::CommandEvent& e);
    // The frame's printer display (for the stored printer while it exists, else for the default; made
    // with its first use, so that the start does not load the printing system; null after a print
    // found no printer), the engine and job of the last print.
    zPrinterDisplay* printerDisplay() const
    {
        ensurePrinterDisplay();
        return printerDisplay_.get();
    }
    CPrintEngine* currentPrintEngine() const;
    zPrintJob* currentPrintJob() const;
    // Prints every running job to its end at once (the print switch ends the program afterwards).
    void finishPrinting();
    // The six print margins (top on pre-printed and on plain paper, left on plain paper for odd and
    // even pages, left on pre-printed paper for odd and even pages), read at start and again after
    // the print menu stored them, written back at exit.
    void readPrintMargins();
    const int* printMargins() const { return printMargins_; }
    // Jobs of this frame still printing.
    int printJobsRunning() const;

    // ---- Help and documents ----
    // The help's contents, the help at a topic, the help's word search (empty query); 1.
    int showHelpContents();
    int showHelpIndex(int topic);
    int showSupportHelp();
    // The program's help files (made at start; null before).
    CHelpFiles* helpFiles() const { return helpFiles_.get(); }
    // The readme, the licence text, the manual and the two tax guides of the program folder, opened
    // with the desktop's program for their type; a missing file opens nothing; 1.
    int showReadme();
    int showLicenceText();
    int openManual();
    int openReturnGuide();
    int openDeductionGuide();
    // Starts "EldaWin.exe" of the folder when it is a program of the program folder or of a
    // registered install folder; otherwise nothing; 1.
    int startEldaProgram(const RWCString& folder);

    // ---- The calculator ----
    // Ctrl+K (892): a running calculator (class "TTheCalculator", title "Kulrix") is brought to the
    // front; otherwise Kulrix of the program folder is started for this window with a fresh session
    // token and awaited (at most 5000 ms); a calculator that does not come leaves none; 1.
    int startCalculator();
    // At exit: the calculator this frame started, while it still runs, is asked to close. One the
    // frame only found is left alone.
    void closeStartedCalculator();
    // A result from a calculator (KULRIX_RESULT): taken from the calculator this frame started (its
    // token) or found (its process); a number goes to the clipboard and is pasted into the focused
    // field of the active form window through the calculator message. True when it was pasted.
    bool receiveCalculatorResult(const kit::ipc::Hello& from, const RWCString& token, const RWCString& text);
    kit::WindowId calculatorWindow() const { return calculatorWindow_; }
    // The process id of the calculator this frame started (0: none).
    int startedCalculatorPid() const { return calculatorProcess_ ? calculatorProcess_->pid() : 0; }

    // ---- Other programs of the family (app/FrameFamily.cpp) ----
    // The class name of the frame's endpoint, which the program's store registers for the family.
    RWCString endpointClassName() const;
    // Commands 441-450: the running program of the key is brought forward and told the open client,
    // or, when that is not done, opened through its executable without a file; 1.
    int switchToProgram(const RWCString& key);
    // Command 461: the partner service's address ("internet\kvistbergAdress") in the browser (a box
    // when there is none or no browser); 1.
    int openPartnerAddress();
    // A request of another program (message 74): 428 opens the named return after the save question;
    // 430 offers the return the client register records for the client, when the record is meant for
    // this program and names another client than the open one.
    void receiveCopyData(const kit::ipc::CopyData& data);
    // Message 26: the printer display renewed (the chosen printer while it exists, else the
    // default), the spooler text read again; an active note window gets the message (1), else 0.
    int onSettingChange(kit::Message& m);
    const RWCString& spoolerText() const { return spoolerText_; }
    // The program items' states from the family's registry: each item of an installed program
    // (its executable exists) enabled and checked, the others disabled; the partner item enabled.
    void updateFamilyProgramStates();

    // ---- Support mail, support pages and sending the return ----
    // Each hands its message or address to the desktop and answers 1. Without a mail program, or when
    // the hand-off fails, the mails show "Kan inte skicka epost.".
    // A question to the support address ("internet\supportEmail").
    int sendSupportQuestion();
    // The support page and the home page of the shared settings (web addresses only).
    int openSupportPage();
    int openHomePage();
    // A web address of the settings handed to the desktop's browser; a box says why when there is no
    // address or no browser took it ("what" names the page). True when the browser took it.
    bool openWebAddress(const RWCString& address, const RWCString& what);
    // A copy of the open return attached to a new mail, or copied to drive "a:" (the kit's diskette
    // folder). The copy is written into a private temporary folder without touching the open return
    // (name, changes flag, lock, recorded file, register) and removed afterwards.
    int mailDocument();
    int copyDocumentToDiskette();
    // A mail to the test address ("internet\testEmail") telling where a new test version is fetched.
    int sendTestVersionNotice();

    // ---- Basic data between the return and the client register ----
    // Fetches the client's stored basic data into the part (transfer 0) and hands them to the
    // taxpayer receiver, or writes the part with the open return's file name into the register
    // (transfer 1); the outcome goes to the status line. Nothing for a part kept out of the register.
    int exchangeBasicData(CPrivatePart& part, int transfer);
    int fetchBasicData(CPrivatePart& part) { return exchangeBasicData(part, 0); }
    int sendBasicDataWithFileName(CPrivatePart& part) { return exchangeBasicData(part, 1); }
    // Where fetched basic data go: the open return, or the basic-data dialog while it is open (an
    // empty receiver restores the open return).
    using TaxpayerReceiver = std::function<void(const CPrivatePart&)>;
    void setTaxpayerReceiver(TaxpayerReceiver receiver) { taxpayerReceiver_ = std::move(receiver); }

    CFrameSettings* settings() const { return settings_.get(); }
    CSaveRetrieveEngine* engine() const { return engine_.get(); }
    tbMainMainTools* toolbar() const { return toolbar_; }
    bool isToolbarShown() const { return toolbarShown_; }
    bool isStatusLineShown() const { return statusLineShown_; }
    const RWCString& getProgramName() const { return programName_; }
    const RWCString& getYear() const { return year_; }
    const RWCString& backupFileName() const { return backupFileName_; }
    CSplashWindow* splash() const { return splash_; }
    // The quit was requested by the frame's exit (the loop ends after the current event).
    bool quitPosted() const { return quitPosted_; }

    // ---- MainWindowIface ----
    CForm2Dlist& getFormList() override { return document_.formList; }
    TaxpayerData& getPrivatePart() override { return *this; }
    CSettings* getSettings() override { return settings_.get(); }
    ReturnFileEngine* getReturnFileEngine() override;
    int* getModifiedFlag() override { return &document_.modified; }
    RWCString getFileName() const override { return document_.fileName; }
    void getFormCaption(RWCString& out, int formNo, int instance) override;
    kit::WindowId windowId() const override { return handle(); }
    FormWindowView* getActiveFormWindow() override;
    // The active child when it answers the query with 1 (11002: a window with a help topic of its
    // own; 12011: the form manager), else null.
    kit::gui::zMDIChildFrame* getActiveChildAnswering11002() const { return activeChildAnswering(11002); }
    kit::gui::zMDIChildFrame* getActiveChildAnswering12011() const { return activeChildAnswering(12011); }
    kit::gui::zMDIChildFrame* activeChildAnswering(int query) const;
    // Appends an item to a popup menu: enabled when the state is nonzero, grayed (it cannot be
    // chosen) when 0; never checked.
    static void appendPopupItem(std::vector<kit::MenuItem>& popup, int command, const RWCString& text, int state);
    // The active child when it is a note window (it answers query 14001), else null.
    CWPWFrame* getActiveNoteWindow();
    // A note window over the file, with the file's name as its title, loaded from it; no menu item
    // opens one yet.
    CWPWFrame* openWordProcessorFrame(const RWCString& file);
    kit::WindowId getActiveChildWindow() const override;
    void setStatusText(const RWCString& text) override;
    // An item missing from the status line is added (the tax figure's width).
    bool setStatusItemText(int itemId, const RWCString& text) override;
    void setProgress(float percent) override;
    void setWaitCursor(bool wait) override;
    void onMainFormChanged() override {}
    int postMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    int messageBox(const RWCString& text, const RWCString& caption, unsigned style) override;
    int trackPopup(const std::vector<kit::MenuItem>& items, kit::Point pagePoint) override;

    CPrivatePart& privatePart() { return document_.privatePart; }

protected:
    // The executable's base name (the calculation help is offered in this program only).
    virtual RWCString runningProgramName() const;
    // Shows page p of the instance at the field in a form window; 0 when nothing was shown.
    virtual int showFormPage(int pageId, int instance, int fieldNo);
    int box(const RWCString& text, unsigned style);
    // The file name a copy of the open return goes out under: the return's own name, or the program
    // name + " dokument" + the extension for a return never saved (lower case).
    RWCString outgoingFileName() const;
    // Writes the copy into a fresh private folder and runs `use` with its path; the copy and folder
    // are removed on every path. False when the copy could not be written.
    bool withTemporaryCopy(const std::function<void(const RWCString&)>& use);
    // "Programnamn 2007.4" of the settings (the program's own name when the store has none).
    RWCString programAndVersion() const;
    // Fills the form window's tab rows and navigation tree for the page of the instance.
    void fillFormWindowLists(CFormExterior* w, int pageId, int instance);
    int splashGone(kit::CommandEvent&);
    void forgetSplash();
    // Previous, next, first and last page (10016-10019), instance (10020-10023) and attachment of
    // series 1 (10025-10028) from the active form window; nothing without one.
    void moveInFormWindow(int command);
    // Ctrl+Q and Ctrl+Shift+Q: the settings file written or read, and the outcome said (what an
    // import refused is named); 1.
    int transferSettingsFile(bool exporting);
    // The engine's page provider and quiet field change, and its creation of a form instance.
    void providePage(int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list);
    void notifyFieldQuietly(CUxForm* page, zEvH* handler, int fieldNo);
    void createFormInstance(int formNo, int instance) { ensureForm(formNo, instance); }
    int backupTimer(kit::gui::Timer*);

    // Set by WMain before initialize().
    RWCString programName_, year_, extension_, documentType_, revision_, versionText_;
    int version_ = 0;
    bool singleInstanceCheck_ = false;
    kit::gui::zMDIMarginFrame* topBand_ = nullptr;
    kit::gui::zMDIMarginFrame* bottomBand_ = nullptr;
    tbMainMainTools* toolbar_ = nullptr;
    bool toolbarShown_ = true, statusLineShown_ = true;
    // While full screen is on: which elements were shown before (1), in the order tool palette,
    // toolbar, status line, page, series, form and number tab rows, navigation tree.
    int fullScreenShown_[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // While several elements change at once, the active form window and form manager are rebuilt
    // once at the end.
    int elementBatch_ = 0;
    // The welcome text's position (-1: stopped) and direction (1 right, 0 left), and its ticker.
    int welcomePosition_ = 35, welcomeDirection_ = 1;
    // The closing greeting is written once; hover texts of the start page may replace it.
    bool welcomeGreeted_ = false;
    std::unique_ptr<kit::gui::Timer> welcomeTicker_;
    int welcomeTick(kit::gui::Timer*)
    {
        onWelcomeTick();
        return 1;
    }
    bool pendingFormRebuild_ = false, pendingRefit_ = false;

    std::unique_ptr<CFrameSettings> settings_;
    // The engine's view of the frame; made before the engine, so it outlives it.
    class EngineFrame;
    std::unique_ptr<EngineFrame> engineFrame_;
    std::unique_ptr<CSaveRetrieveEngine> engine_;
    // The open return.
    ReturnDocument document_;
    Zoom zoom_;
    RWCString secondFileName_, backupFileName_;
    std::vector<RWCString> arguments_;
    int startShowCommand_ = 0;
    bool handleCommandLine_ = true;
    unsigned calculatorMessage_ = 0;
    // The calculator: the process this frame started with its token, the process of one it found,
    // and its window.
    std::optional<kit::Process> calculatorProcess_;
    RWCString calculatorToken_;
    std::uint32_t foundCalculatorPid_ = 0;
    kit::WindowId calculatorWindow_ = 0;
    // What the frame's endpoint answers to other programs.
    class EndpointRequests;
    std::shared_ptr<EndpointRequests> endpointRequests_;
    kit::ipc::EndpointHandler* endpointRequests();
    std::unique_ptr<kit::gui::Timer> backupTimer_;
    CSplashWindow* splash_ = nullptr;
    std::unique_ptr<CBackground> background_;
    std::unique_ptr<kit::gui::CDragDropDevice> dropDevice_;
    std::unique_ptr<kit::ipc::Conversation> registerConversation_;
    bool registerConversationOpened_ = false;
    // Sends "VX_CLOSE" on a connected conversation with the client register and lets it go.
    void closeRegisterConversation();
    // A new form window over the whole client area.
    void layOverClientArea(kit::gui::zMDIChildFrame* w);
    // StartPageHost
    std::unique_ptr<CFrameSettings> makeStartPageSettings() override;
    void postStartPageCommand(int command) override { postFrameCommand(command); }
    void openRecentReturn() override;
    void openStartPageAddress(const RWCString& address) override;
    void sendStartPageSupportQuestion() override { sendSupportQuestion(); }
    void openStartPageDeductionGuide() override { openDeductionGuide(); }
    void openStartPageReturnGuide() override { openReturnGuide(); }
    void showStartPageStatus(const RWCString& text) override { setStatusText(text); }
    kit::ipc::Endpoint endpoint_;
    // This run's mark in the user's store; another copy on the store makes anotherInstance_.
    std::unique_ptr<kit::ipc::StoreMark> storeMark_;
    bool anotherInstance_ = false;
    bool quitPosted_ = false;
    bool destroyed_ = false;
    bool printRun_ = false;
    mutable std::shared_ptr<zPrinterDisplay> printerDisplay_;
    mutable bool printerDisplayMade_ = false;
    // The profile file "win.ini" (its devices and spooler entries; it reads empty here).
    kit::IniFile winIni_{"win.ini"};
    int printMargins_[6] = {};
    // The printer display of the start, made once when first needed: the stored printer while the
    // printer list still holds it with the same driver and port, else the default printer.
    void ensurePrinterDisplay() const;
    // Before a print: a display whose printer has gone since it was built (the default-printer watch
    // looks only every half minute) is dropped, and a missing display is made for the default printer.
    void refreshPrinterDisplay();
    // The "spooler" text of win.ini's "windows" section, read again at every settings change.
    RWCString spoolerText_;
    std::unique_ptr<kit::print::DefaultPrinterWatch> printerWatch_;
    struct PrintWork;
    std::shared_ptr<PrintWork> printWork_;
    // Earlier runs whose jobs still print.
    std::vector<std::shared_ptr<PrintWork>> finishingWork_;
    // The run becomes the current one; the previous one stays while its job prints.
    void adoptPrintWork(std::shared_ptr<PrintWork> run);
    TaxpayerReceiver taxpayerReceiver_;
    // The engine's view of the client register (recording a saved return's file name).
    std::unique_ptr<ClientRegisterLink> registerLink_;
    std::unique_ptr<CHelpFiles> helpFiles_;
    // Opens a document of the program folder (a missing one: nothing).
    void openProgramFolderDocument(const char* name);


private:
    // TaxpayerData over the open return's taxpayer part.
    RWCString getPersonalNo() const override;
    RWCString getNamn() const override;
    RWCString getGatuadress() const override;
    RWCString getCO() const override;
    RWCString getPostnummer() const override;
    RWCString getPostort() const override;
    RWCString getLand() const override;
    RWCString getTelefonBostad() const override;
    RWCString getTelefonArbete() const override;
    RWCString getKommun() const override;
    RWCString getForsamling() const override;
    RWCString getLkfKod() const override;
    RWCString getRakenskapsar() const override;
    RWCString getKundnummer() const override;
    double getKommunalskatt() const override;
    double getKyrkoavgift() const override;
    double getBegravningsavgift() const override;
    double getEgnaKommunalskatter() const override;
    double getTillhorSvKyrkan() const override;
    double getLamnasViaSRU() const override;
    double getEgenBilagenumrering() const override;
    double getExportViaSRU() const override;
    void setExportViaSRU(double value) override;
    double getCivilstand() const override;
};

// The splash window: the kit's splash picture; after its time it tells the frame (command 13002)
// and deletes itself.
class CSplashWindow : public kit::gui::zSplash {
public:
    CSplashWindow(UXMain* frame, int bitmapId, int seconds);
    ~CSplashWindow() override;
    // Closes now (the frame's start is done).
    void close();
    // The frame no longer knows this splash (13002 came from elsewhere): it is not told again.
    void forgetFrame() { frame_ = nullptr; }
    // A splash with a time of its own closes itself when the time is up.
    bool closesItself() const { return timer_ != nullptr; }

private:
    int expired(kit::gui::Timer*);
    UXMain* frame_;
    std::unique_ptr<kit::gui::Timer> timer_;
};
