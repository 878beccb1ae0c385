#pragma once
// WMain: the tax program's main window. It gives the frame its identity (name, version, year,
// return-file extension), its menu bar (menu 689) with one handler bound to every item (the theme
// tables of app/CommandTables.h), its toolbar and status line, the defaults of the first start of
// this release and the share-depot file type.

#include "app/UXMain.h"
#include "forms/model/ParentRules.h"

#include <vector>

class DBasuppgifter;
struct ClientManagerSetup;

class WMain : public UXMain {
public:
    static constexpr const char* versionText = "2007.4";

    WMain(const RWCString& caption, std::vector<RWCString> arguments = {}, int startShowCommand = 1);
    ~WMain() override;
    // The revision id shown by the about box and written to "programInformation\revisionsId" at start.
    void setRevisionId(const RWCString& id) { revision_ = id; }

    // ---- Overrides ----
    RWCString getApplicationText(int index) override;
    int getApplicationFlag(int index) override;
    int onCommand(kit::CommandEvent& e) override;
    int onZoomCommand(kit::CommandEvent& e) override;
    bool handleCommandLineOption(const RWCString& option, const RWCString& argument) override;
    CSaveRetrieveEngine* createSaveRetrieveEngine() override;
    void createPage(int pageId, int instance, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist* list) override;
    // The program's rules before a form is shown: kind of return, single-instance forms, the summary
    // forms' transfer check, remarks followed instead of shown, BOLVARN never opened. 1 when handed
    // to the frame.
    int openForm(int formNo, int instance, int pageId, int fieldNo) override;
    // Forms with pages of their own class (the page factory's answer).
    bool isFormAvailable(int formNo) override;
    // The final-tax statement BESK: its page fills it from the tax calculation alone.
    bool isWorkedOutForm(int formNo) override;
    // By the wings' parent rules (forms/model/ParentRules.h).
    int chooseParentForm(int mainFormNo, int formNo) override;
    // After a change of the main form: the first page of every instance of series 1, the chain of
    // the return's kind (K forms and INK1 with its main page, 1MAN; INK2; INK4; INK3 with its main
    // form), the dependent forms and calculations, then the export-via-SRU flag of the taxpayer data
    // from the first SRU form of series 1.
    void onMainFormChanged() override;
    // Brings one form that depends on the main form up to date: 1MAN (103) is made when the return
    // holds INK1 and takes INK1's values again; FR, FAM and FAMNY recalculate the page named; the
    // calculations of the data forms and the reports are recalculated through a page of their class
    // (KOMPLETT and KOMPLETTNY page by page) when the return holds their instance 1.
    virtual void refreshFormByNumber(int formNo, int pageId);
    // The form commands enabled by the return's allowed-forms tree and corrected by its kind; 702
    // when the client's year-end file exists.
    void rebuildProjectPane(int) override;
    // The pages and forms that depend on a page just created are recalculated quietly.
    void onPageChanged(int pageId) override;
    // The status line's tax figure starts from the opened return's own tax.
    void onReturnOpened() override { startTaxDisplay(); }
    // The frame's caption with the name the instance holds (": <name>") for forms with a name field.
    void getFormCaption(RWCString& out, int formNo, int instance) override;
    // Recalculation helpers of the page links and the main-form change (with mainPage 1 the main
    // page too). The person and foundation helpers run once until a field changes (flag 0x20000 on
    // instance 1 of the main form).
    void recalculateCapitalPages();
    void recalculatePersonReturn(int mainPage);
    void recalculateCompanyReturn(int mainPage);
    void recalculateFoundationReturn(int mainPage);
    void recalculatePartnershipReturn(int mainPage);
    // The tree text of an instance: its caption and the name it holds (remarks: their message, kind
    // and colour); the return's own node is marked when the basic data carry a comment.
    void getFormInstanceTreeInfo(int formNo, int instance, int& kind, kit::gui::Color& colour, RWCString& text,
                                 int& markedForPrint, int& markedFinished) override;
    // The form manager with the remark area (unless switched off), its texts and help.
    CUxProjectManager* createProjectManager() override;
    // Remark filter, the return check before a rebuild and the remarks put aside after it.
    int showReturnCheck(int command) override;
    // A remark's longer text; the taxpayer's comment for the return itself.
    RWCString getFormInstanceText(int formNo, int instance) override;
    // A remark's kind, target and command.
    void getFormInstanceIcon(int formNo, int instance, int& entry, int& remark, int& target, int& command) override;
    // An option K11 goes below a BAA only when it is marked as holding share and index options.
    void linkFormInstance(int attachmentNo, int parentAttachmentNo, int series) override;
    // "&Gå till...": a form page named by its label.
    int goToFormPage(kit::CommandEvent& e);
    // "&Blanketthanteraren".
    int showFormManager(kit::CommandEvent& e);
    // "Blankettguide": the form guide of the open return's main form.
    int formGuide(kit::CommandEvent& e);
    // "Sammanställning deklaration": the summary form of the open return's main form.
    int openSummary(kit::CommandEvent& e);
    // The form guide of a declaration kind (its main form number) over the open return.
    void runGuideFor(int kind);

    // ---- File commands ----
    int newReturn(kit::CommandEvent& e);
    int openReturn(kit::CommandEvent& e);
    int openPreviousYear(kit::CommandEvent& e);
    // "Öppna avancerat": the client manager over the data folders of the family's programs.
    int openAdvanced(kit::CommandEvent& e);
    // "Import av blankett från annan deklaration": a form of another saved return into this one.
    int importFormFromReturn(kit::CommandEvent& e);
    // "Säkerhetskopiera": the saved returns copied to the diskette folder or another folder.
    int backupClients(kit::CommandEvent& e);
    int closeReturn(kit::CommandEvent& e);
    int saveReturn(kit::CommandEvent& e);
    int saveReturnAs(kit::CommandEvent& e);
    // Edits the open return's basic data; confirmed, the tax calculation and the form windows follow.
    int editBasicData(kit::CommandEvent& e);
    // "Impor&t av redovisning (SIE)...": an SIE file of the accounting program into the open return.
    int importFromAccounting(kit::CommandEvent& e);
    // "Export SRU/ELDA...": the export list of the data folder's returns.
    int exportSru(kit::CommandEvent& e);
    // An exported return's new taxpayer data into the client register, under its file; nothing said.
    void recordInRegister(CPrivatePart& part, const RWCString& path);
    // Recomputes the page of every form window and shows its changed fields.
    void refreshFormWindows();
    // "Skriv ut" of a form page's popup: the instance the active form window shows.
    int printShownFormInstance(kit::CommandEvent& e);
    // "Skriv ut..." (menu, Ctrl+P, the toolbar's printer): printProject.
    int printReturn(kit::CommandEvent& e);
    // 710 the open return copied to the diskette, 711 attached to a new mail.
    int sendReturn(kit::CommandEvent& e);

    // ---- Import commands ----
    // The client's file of the family's year-end program: "<SIE folder>\<personal number> <last day
    // of the fiscal year>.pg"; empty without a fiscal year or when that program is not installed.
    RWCString getYearEndFileName();
    // "Import från Kvarnholme": the year-end file into the return through the SIE import, when it
    // exists; nothing otherwise.
    int importYearEndFile(kit::CommandEvent& e);
    // "Import av föregående års SRU-filer": a file chosen, the open return closed, the file's values
    // into the new return.
    int importSruFiles(kit::CommandEvent& e);
    // The first file dropped on the window, when it exists as a regular file: an SIE file (".se") is
    // imported into the return, a share-depot file (".akt") into K4A or BSA and BAT, any other file
    // is opened as a return (UXMain's open); 1.
    int openDocumentFile(const kit::gui::CDropEvent& drop) override;
    // "Import från aktiedepå" (706, ".akt" files) and the broker's transaction files (707, ".dat"):
    // a file chosen in "Hämta aktiefiler", then its import.
    int onImportShareFile(kit::CommandEvent& e);
    int onImportBrokerFile(kit::CommandEvent& e);
    // The import of one share-depot file or broker file into the open return.
    void importShareFile(const RWCString& path);
    void importBrokerFile(const RWCString& path);
    // True when the code is in the ISIN table (the table is read for every call).
    static bool isKnownIsin(const RWCString& code);

    // ---- Printing the return ----
    // The print menu, the lists of its choice, the output (printer or PDF file), the engines of the
    // forms and the tax-calculation report chained in one print job. 1 when a job started.
    int printProject() override;
    // The PDF proposed: the return's base name in the documents folder, or "vt<n>.pdf".
    RWCString makeOutputFileName();

    // ---- Handlers and helpers ----
    int arrangeWindows(kit::CommandEvent& e);
    int openFormCommand(kit::CommandEvent& e);
    // 716-719, 721, 722: re-sent under the frame's ids to the command operation.
    int resendUnderFrameIds(kit::CommandEvent& e);
    // "Flytta värden till annan blankett...": a business's figures from a form to its variant (725
    // to 728; N2 and N2A go on to their account schedules). Each step names the source instance in
    // the choice dialog, or says that the source form is missing.
    int moveValuesN1ToN1A(kit::CommandEvent& e);
    int moveValuesN1AToN1(kit::CommandEvent& e);
    int moveValuesN2ToN2A(kit::CommandEvent& e);
    int moveValuesN2AToN2(kit::CommandEvent& e);
    // Copies the listed fields of the source instance into the target instance of the variant form
    // (made when missing; N1 and N2 are replaced only after a question), through the quiet field
    // setter; the source stays as it was. Ends in the form manager, whatever happened.
    void transferBetweenFormVariants(int sourceFormNo, int sourceInstance, int targetInstance);
    void moveValuesStep(int sourceFormNo);
    // "<code> (Bilaga: <n>) finns redan skapad. Vill ni ersätta denna?"; true on Yes.
    bool askReplace(int formNo, int attachment);
    int applyToolbarZoom(kit::CommandEvent& e);
    // The comparison of the two municipal-tax tables written to the program's log, with its status
    // texts under the busy cursor.
    void writeTaxTableComparison();
    int onTaxCalculationKey(kit::CommandEvent& e);
    // The calculation help of the focused number field of the active form window; elsewhere the
    // window's own command.
    int calculationHelp(kit::CommandEvent& e);
    int goToTaxCalculation(int mainFormNo, bool thisYear);
    int viewToggle(kit::CommandEvent& e);
    int exitCommand(kit::CommandEvent& e);
    int openAddress(kit::CommandEvent& e);
    int startCalculatorCommand(kit::CommandEvent&) { return startCalculator(); }
    // "&Fenmarken": the client-register program brought forward or started as a program of the family; 1.
    int openClientRegister(kit::CommandEvent&);
    // The settings hub; an accepted base-font change reopens the active form window where it was.
    int openSettings(kit::CommandEvent&);
    // The municipal tax table of this year (906) or next year (907), for browsing.
    int showTaxTableCommand(kit::CommandEvent& e);
    // The share table (903) and the car-benefit table of this year (904) or next year (905).
    int showReferenceTableCommand(kit::CommandEvent& e);
    // The program's documents: 913 the manual, 914 and 915 the tax guides, 920 the readme, 921 the
    // licence text.
    int openProgramDocument(kit::CommandEvent& e);
    // 909: the help for the active window (a form page's id, the form manager's topic, the topic a
    // window answers 11002 with, the contents without a window, else the windows' topic).
    int showContextHelp(kit::CommandEvent& e);
    // 910 the help's contents, 911 its word search, 902 the information set at its contents.
    int showHelpContentsCommand(kit::CommandEvent& e);
    int showHelpSearchCommand(kit::CommandEvent& e);
    int showInformationBank(kit::CommandEvent& e);
    // 917: a question to the support by mail.
    int sendSupportQuestionCommand(kit::CommandEvent& e);
    // 922: the about box.
    int showAbout(kit::CommandEvent& e);
    // A command that does nothing (answers 0).
    int ignoreCommand(kit::CommandEvent& e);

    // ---- States of the command tables ----
    // A return is open (the form list holds forms).
    bool returnOpen() const { return document_.formList.getCount() != 0; }

private:
    // The steps the file commands share: the remarks reminder (true: the user went to the remarks,
    // the command ends), the work-status question, the start-status question, the client register's
    // status and the status line's tax display.
    bool remarksFirst(const char* settingKey);
    void askStatusChange();
    void askStartStatus();
    void updateClientRegister();
    // Links the basic-data dialog to the register for its run: the owner's fetch and send, and the
    // fetched data going into the dialog (the caller restores the receiver afterwards).
    void linkToRegister(DBasuppgifter& dialog);
    // What the client dialogs (693, 703, 713) get from the main window: the program, the year, the
    // settings, and the engine's imports into the open return.
    ClientManagerSetup clientDialogSetup();
    // The status line's tax item emptied; with no return open the figure a change is measured from
    // is 0 (an open return keeps its own).
    void resetTaxDisplay();
    // The tax item emptied and the open return's own tax stored as the figure its first change is
    // measured from.
    void startTaxDisplay();
    int question(const RWCString& text);
    int information(const RWCString& text);
    void bindMenu();
    void registerShareDepotType();
    void firstStartOfRelease();
    int zoomBoxChanged(kit::gui::zComboBoxStatic*);
};

// The wings' parent rules, each its own table: a wing with a folder of its own adds its table here.
std::vector<ParentRuleTable> programParentRules();

// What the start installs before the main window: the services the tax-form base reaches (the
// return's readers, the tax calculations, the sibling-file import) and the wings' field rules.
void installProgramServices();

// The program's main function: builds the main window from string 612 and keeps it; 0 to run the loop.
int applicationMain(const std::vector<RWCString>& arguments, std::unique_ptr<WMain>& window);
