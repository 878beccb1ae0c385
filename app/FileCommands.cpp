// The file commands of the main window: New, Open, Close, Save and Save As, with the bookkeeping
// around the document engine's work (the work status of the return, the remarks reminder and the
// client register), and printing the form instance shown.

#include "app/CommandTables.h"
#include "app/HelpFiles.h"
#include "app/WMain.h"
#include "app/SruExportDialog.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "document/SaveRetrieveEngine.h"
#include "document/VTSaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/window/FormExterior.h"
#include "newreturn/BasicDataDialog.h"
#include "dialogs/StatusDialog.h"
#include "tables/TableDialogs.h"
#include "clients/ClientDatabase.h"
#include "clients/ClientFolderDialogs.h"
#include "clients/ClientManagerDialog.h"
#include "app/ManagerDialogs.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"
#include "core/StringUtil.h"
#include "sruexport/SruApprovalScan.h"
#include "sruexport/SruProgramHost.h"
#include "forms/model/VtForm.h"

namespace {

// "YYYYMMDD" as "YYYY-MM-DD".
RWCString dashedDate(const RWCString& d)
{
    // Text of any other length, the empty one included, comes back unchanged. The pairs below are
    // start and length: "20070502" gives "2007", "05" and "02", joined to "2007-05-02".
    if (d.length() != 8)
        return d;
    return d(0, 4) + "-" + d(4, 2) + "-" + d(6, 2);
}

} // namespace

CommandTable fileCommands()
{
    // Static, because the returned table is a span that only points at the rows; they must outlive
    // the call. The two send commands share one handler and are the rows here with a state
    // condition.
    static constexpr CommandRow rows[] = {
        {cmd::NewReturn, &WMain::newReturn},     {cmd::OpenReturn, &WMain::openReturn},
        {cmd::OpenPreviousYear, &WMain::openPreviousYear},
        {cmd::OpenAdvanced, &WMain::openAdvanced},
        {cmd::CloseReturn, &WMain::closeReturn}, {cmd::SaveReturn, &WMain::saveReturn},
        {cmd::SaveReturnAs, &WMain::saveReturnAs}, {cmd::Exit, &WMain::exitCommand},
        {cmd::PrintFormInstance, &WMain::printShownFormInstance},
        {cmd::PrintReturn, &WMain::printReturn},
        {cmd::BasicData, &WMain::editBasicData},
        {cmd::ImportFromAccounting, &WMain::importFromAccounting},
        {cmd::ImportYearEndFile, &WMain::importYearEndFile},
        {cmd::ImportSruFiles, &WMain::importSruFiles},
        {cmd::ImportShareFile, &WMain::onImportShareFile},
        {cmd::ImportBrokerFile, &WMain::onImportBrokerFile},
        {cmd::ExportSru, &WMain::exportSru},
        {cmd::SendToDiskette, &WMain::sendReturn, &WMain::returnOpen},
        {cmd::SendToMail, &WMain::sendReturn, &WMain::returnOpen},
        {cmd::ImportFormFromReturn, &WMain::importFormFromReturn},
        {cmd::BackupClients, &WMain::backupClients},
    };
    return rows;
}

int WMain::printShownFormInstance(kit::CommandEvent&)
{
    // The active child can be another kind of window, such as the background window; the cast then
    // gives null and nothing is printed.
    const auto* w = dynamic_cast<CFormExterior*>(activeChild());
    if (!w)
        return 0;
    return printFormInstance(w->getPageId() / 1000, w->getInstance(), 1, 0);
}

int WMain::importFromAccounting(kit::CommandEvent&)
{
    // The import exists only in this kind of engine. The cast gives null for another kind and also
    // when there is no engine, and both answer 0.
    if (auto* engine = dynamic_cast<CVTSaveRetrieveEngine*>(engine_.get()))
        return engine->importFromAccounting();
    return 0;
}

int WMain::sendReturn(kit::CommandEvent& e)
{
    // One handler serves two menu items and tells them apart by the id; anything but SendToMail
    // goes to the diskette copy.
    return e.id == cmd::SendToMail ? mailDocument() : copyDocumentToDiskette();
}

int WMain::printReturn(kit::CommandEvent&)
{
    printProject();
    return 1;
}

int WMain::question(const RWCString& text)
{
    return box(text, kit::mb::YesNo | kit::mb::IconQuestion);
}

int WMain::information(const RWCString& text)
{
    return box(text, kit::mb::Ok | kit::mb::IconInformation);
}

// True means that the user has chosen to look at the remarks, and the caller must then drop its
// own command: closing and saving both return at once. False lets the command go on, also when the
// user answers No.
bool WMain::remarksFirst(const char* settingKey)
{
    if (!settings_ || settings_->getInt(settingKey) == 0)
        return false;
    // The form manager's own commands take care of the remarks.
    if (getActiveChildAnswering12011())
        return false;
    // Form 945, instance 1, is the sign that there are remarks; without it nothing is asked.
    if (!document_.formList.findForm(945, 1))
        return false;
    kit::gateway().playSound("ding.wav");
    if (question("Det finns anmärkningar i deklarationskontrollen, vill du se dem nu ?") != kit::mb::IdYes)
        return false;
    showProjectManager();
    return true;
}

void WMain::askStatusChange()
{
    // The setting works in reverse: any value but 0 turns the question off, and so do missing
    // settings.
    if (!settings_ || settings_->getInt("alternativ\\andraStatusFraga") != 0)
        return;
    // Without an open return there is no status to change.
    if (document_.formList.instances.count() == 0 && document_.fileName.isNull())
        return;
    const int status = static_cast<int>(document_.privatePart.getStatus());
    // Status 0 is begun, 1 finished and 32 not begun. A begun return is always asked about, one
    // not begun only when it has been changed: 32 with modified 0 returns here, and so does status
    // 1.
    if (!(status == 0 || (status == 32 && document_.modified)))
        return;
    const RWCString current = status == 0 ? "Påbörjad" : "Ej påbörjad";
    const RWCString proposed = status == 0 ? "Färdig" : "Påbörjad";
    const RWCString text = "Din deklaration är markerad med status '" + current
        + "' i basuppgifter. Vill ni ändra detta till '" + proposed + "'? \n"
        + "(För att inte visa denna fråga, bocka av detta alternativ i Verktyg/Övriga inställningar under "
          "Import/Visa-fliken)";
    if (question(text) != kit::mb::IdYes)
        return;
    if (status == 0) {
        document_.privatePart.setStatus(1);
        document_.privatePart.setDatumFardig(getToday());
    } else {
        document_.privatePart.setStatus(0);
        document_.privatePart.setDatumPaborjad(getToday());
    }
    // The new status is itself a change to the return, so the mark is set before the save below.
    document_.modified = 1;
    updateClientRegister();
    saveDocument();
}

void WMain::askStartStatus()
{
    // Only a return with status 32, not begun, is asked about, so once the status is 0 later saves
    // pass straight through.
    if (!settings_ || settings_->getInt("alternativ\\andraStatusFragaPaborjad") != 0
        || static_cast<int>(document_.privatePart.getStatus()) != 32)
        return;
    DStatus dialog(this, settings_.get());
    if (!kit::gateway().runModal(dialog))
        return;
    document_.privatePart.setStatus(0);
    document_.privatePart.setDatumPaborjad(dashedDate(getToday()));
    // The return is only marked as changed here. Both callers, saveReturn and saveReturnAs, go on
    // to save it.
    document_.modified = 1;
    updateClientRegister();
}

void WMain::updateClientRegister()
{
    // The register is the program's own: it is there once its database can be found.
    CMyADODataBase db(year_);
    if (!db.locateDatabase())
        return;
    RWCString holder;
    if (db.isLocked(document_.privatePart.getPersonalNo(), holder)) {
        question("Denna klient redigeras och är låst av " + holder + ". Gick därför inte att ändra statusen.");
        return;
    }
    sendBasicDataWithFileName(document_.privatePart);
}

void WMain::linkToRegister(DBasuppgifter& dialog)
{
    dialog.programName = getProgramName();
    if (settings_)
        dialog.homePage = settings_->getHemsidaAdress();
    dialog.ownerCallback = [this](CPrivatePart& part) { fetchBasicData(part); };
    dialog.sendToRegister = [this](CPrivatePart& part) { sendBasicDataWithFileName(part); };
    dialog.useClientRegister = true;
    // The receiver holds a reference to the dialog, so whoever calls linkToRegister must clear it
    // with setTaxpayerReceiver(nullptr) before the dialog goes out of scope. While it is set,
    // exchangeBasicData hands a fetched client to the dialog instead of copying it into the open
    // return.
    setTaxpayerReceiver([&dialog](const CPrivatePart& part) { dialog.lookupMunicipality(part); });
}

void WMain::resetTaxDisplay()
{
    setStatusItemText(kTaxStatusItem, RWCString());
    // The status item is cleared every time, but the stored setting only when no return is open,
    // so calling this beside an open return leaves the setting alone.
    if (settings_ && !returnOpen())
        settings_->setInt("skatteberakning\\lokalskatt", 0);
}

void WMain::startTaxDisplay()
{
    // Cleared first, so that the figure of an earlier return does not remain when no return is
    // open.
    resetTaxDisplay();
    if (returnOpen())
        CVtForm(&document_.formList, 0, 0).storeTaxFigure();
}

int WMain::newReturn(kit::CommandEvent&)
{
    askStatusChange();
    resetTaxDisplay();
    // The open return may be left: unchanged, saved or discarded; Cancel ends New here.
    if (engine_ && !engine_->querySaveChanges())
        return 0;
    // The new return's basic data go into a part of their own until the dialog is confirmed, so
    // that a client fetched from the register never lands in the return still open.
    CPrivatePart fresh;
    DBasuppgifter dialog(this);
    dialog.chooseFromTaxTable = [this](KommunRecord& row) { return ::chooseFromTaxTable(this, 1072, row, 1); };
    dialog.setNewReturnMode();
    dialog.setPart(&fresh);
    dialog.fillDeklarationstypList();
    linkToRegister(dialog);
    const bool confirmed = kit::gateway().runModal(dialog);
    // Stays 0 when the dialog is cancelled, when the old return will not close and when a guide is
    // run; only openForm gives another answer.
    int opened = 0;
    // A window that refuses to close keeps the open return as it was.
    if (confirmed && closeDocument() == 0) {
        // The dialog has worked on the fresh part until now. It is pointed at the document's part
        // only after the old return is closed, and storeToPrivatePart then writes the entries
        // there, into the new return.
        dialog.setPart(&document_.privatePart);
        dialog.setFormList(&document_.formList);
        dialog.storeToPrivatePart();
        document_.modified = 1;
        // The guide of the return's kind sets up its forms and opens the main form, unless the
        // user has turned the guides off: then the main form of the kind opens.
        const bool guides = !(settings_ && settings_->getInt("alternativ\\inteVisaGuide") != 0);
        // The main form is found by comparing kinds: each candidate's kind is set against the one
        // chosen in the dialog, and the first match ends the loop. If none matches, no form is
        // opened.
        for (const int mainForm : {102, 135, 190, 140})
            if (formNoToDeklarationstyp(mainForm, 1) == document_.privatePart.getDeklarationstyp()) {
                if (guides)
                    runGuideFor(mainForm);
                else
                    opened = openForm(mainForm, 1, 0, 0);
                break;
            }
        startTaxDisplay();
        updateCommandStates();
    }
    // Reached on both the confirmed and the cancelled path, because the dialog that the receiver
    // refers to ends with this method.
    setTaxpayerReceiver(nullptr);
    updateFrameCaption();
    return opened;
}

int WMain::editBasicData(kit::CommandEvent&)
{
    CPrivatePart& part = document_.privatePart;
    // Copied before the kind is filled in below, so that a cancelled dialog takes that back too.
    // The copy also serves as the measure of whether anything was changed.
    const CPrivatePart before = part;
    // A return without a kind takes that of its main form.
    if (part.getDeklarationstyp().isNull())
        for (const int mainForm : {102, 135, 190, 140})
            if (document_.formList.findForm(mainForm, 1)) {
                part.setDeklarationstyp(formNoToDeklarationstyp(mainForm, 1));
                break;
            }
    DBasuppgifter dialog(this);
    dialog.chooseFromTaxTable = [this](KommunRecord& row) { return ::chooseFromTaxTable(this, 1072, row, 1); };
    dialog.setExistingReturnMode();
    dialog.fillDeklarationstypList();
    dialog.setFormList(&document_.formList);
    dialog.setPart(&part);
    linkToRegister(dialog);
    const bool confirmed = kit::gateway().runModal(dialog);
    // Cleared before the answer is looked at, so that both ways out leave no receiver behind.
    setTaxpayerReceiver(nullptr);
    if (!confirmed) {
        // What the dialog wrote into the part at once is undone.
        dialog.lookupMunicipality(before);
        part = before;
        return 0;
    }
    dialog.transferToTaxForms();
    dialog.storeToPrivatePart();
    // Confirming without a change leaves the return unmarked and spares the recalculation of the
    // open windows.
    if (!part.isEqual(before)) {
        document_.modified = 1;
        onMainFormChanged();
        refreshFormWindows();
    }
    updateFrameCaption();
    return 1;
}

void WMain::refreshFormWindows()
{
    for (kit::gui::zMDIChildFrame* c : children())
        if (auto* w = dynamic_cast<CFormExterior*>(c)) {
            // A window may have no page object; its values are still refreshed. Recalculation
            // comes first so that the refresh shows its results. Children that are not form
            // windows are passed over.
            if (CFormControl* page = w->getPageObject())
                page->recalculate();
            w->refreshValues();
        }
}

int WMain::openReturn(kit::CommandEvent&)
{
    askStatusChange();
    // The 1 asks for the ordinary chooser; openPreviousYear passes 0 for last year's returns.
    openDocumentDialog(1);
    // Runs whether or not a return was opened. The status text goes in either case, the stored tax
    // setting only if no return is open afterwards.
    resetTaxDisplay();
    updateFrameCaption();
    return 0;
}

// The chooser starts in last year's data folder and lists last year's returns; the engine converts
// what it can and refuses the rest.
int WMain::openPreviousYear(kit::CommandEvent&)
{
    openDocumentDialog(0);
    resetTaxDisplay();
    updateFrameCaption();
    return 0;
}

ClientManagerSetup WMain::clientDialogSetup()
{
    // The common part for the advanced open, the single-form import and the backup. The callbacks
    // hold this window and a plain pointer to the engine, so the setup must not outlive either;
    // the callers use it for one dialog and let it go.
    ClientManagerSetup setup;
    setup.programName = programName_;
    setup.versionText = versionText_;
    setup.yearText = year_;
    setup.startInThisYear = true;
    setup.settings = settings_.get();
    setup.programHeader = document_.header;
    setup.help = showProgramHelpTopic;
    setup.status = [this](const RWCString& text) { setStatusText(text); };
    setup.progress = [this](float percent) { setProgress(percent); };
    // Must come before the next line, which copies the printer display into the setup.
    ensurePrinterDisplay();
    setup.printer = printerDisplay_;
    CSaveRetrieveEngine* engine = engine_.get();
    setup.importSingleForm = [this, engine](const RWCString& file, int formNo, int instance) {
        if (!engine)
            return 0;
        // The form goes into the open return's own list. An answer of 0 means nothing was
        // imported, and the commands and caption are then left as they are.
        const int imported = engine->importFormFromFile(file, formNo, instance, &document_.formList);
        if (imported) {
            updateCommandStates();
            updateFrameCaption();
        }
        return imported;
    };
    setup.chooseFormLabel = [this](const CForm2Dlist& forms, RWCString& label) {
        return chooseFormPage(this, "Inläsning av enstaka bilaga/blankett", "För att läsa in EGEN, skriv EGEN",
                              "För att läsa in exemplar 2 av EGEN, skriv Nr2-EGEN", forms, label);
    };
    // The basic-data dialog shows the client's data read-only; "Importera" takes them over.
    setup.confirmBasicData = [this](CPrivatePart& part) {
        DBasuppgifter dialog(this);
        dialog.setExistingReturnMode();
        dialog.setPart(&part);
        dialog.setImportMode();
        // Company, partnership and foundation returns, by main form 135, 140 and 190, are shown
        // without the person fields; other kinds keep them.
        for (const int form : {135, 140, 190})
            if (part.getDeklarationstyp() == formNoToDeklarationstyp(form, 1))
                dialog.showPersonFields(false);
        return kit::gateway().runModal(dialog);
    };
    setup.setTaxpayerData = [this, engine](CPrivatePart& part) {
        // Without an engine, or when the engine does not replace the data, 0 is answered before
        // any form is recalculated.
        if (!engine || !engine->replacePrivatePart(&part))
            return 0;
        onMainFormChanged();
        refreshFormWindows();
        updateFrameCaption();
        return 1;
    };
    return setup;
}

int WMain::openAdvanced(kit::CommandEvent&)
{
    ClientManagerSetup setup = clientDialogSetup();
    CSaveRetrieveEngine* engine = engine_.get();
    // These three callbacks are added for this dialog alone; the import and backup dialogs run
    // without them.
    setup.openInProgram = [this, engine](const RWCString& program, const RWCString& file) {
        // Asked before the other file is opened, while the document still holds the return that
        // the question is about.
        askStatusChange();
        engine->openInProgram(program, file);
        resetTaxDisplay();
        updateFrameCaption();
    };
    setup.importSiblingFile = [engine](const RWCString& program, const RWCString& file) {
        engine->importSiblingFile(program, file, 0, true, 0);
    };
    setup.convertIntoFolder = [engine](const RWCString& file, const RWCString& folder) {
        return engine->makeFileName(file, folder);
    };
    runKlienthanterarenDialog(this, setup);
    return 0;
}

int WMain::importFormFromReturn(kit::CommandEvent&)
{
    runImporteraEnstakaDialog(this, clientDialogSetup());
    return 1;
}

int WMain::backupClients(kit::CommandEvent&)
{
    runSakerhetskopieraDialog(this, clientDialogSetup());
    return 1;
}

int WMain::closeReturn(kit::CommandEvent&)
{
    if (remarksFirst("alternativ\\deklarationskontrollForeStang"))
        return 0;
    // The question has to come before the closing, since it reads and changes the basic data of
    // the return that is about to go.
    askStatusChange();
    queryCloseDocument();
    resetTaxDisplay();
    return 0;
}

int WMain::saveReturn(kit::CommandEvent&)
{
    if (remarksFirst("alternativ\\deklarationskontrollForeSpara"))
        return 0;
    // A return that already has a file name is saved without the question; saveReturnAs puts it
    // regardless of the name.
    if (document_.fileName.isNull())
        askStartStatus();
    saveDocument();
    return 0;
}

int WMain::saveReturnAs(kit::CommandEvent&)
{
    if (remarksFirst("alternativ\\deklarationskontrollForeSpara"))
        return 0;
    askStartStatus();
    saveDocumentAs();
    return 0;
}

int WMain::exitCommand(kit::CommandEvent&)
{
    exitApplication();
    return 1;
}

namespace {

bool holdsSeries(const CForm2Dlist& list, int wanted)
{
    // The walk ends when the list gives 0 or less for the next series, so an empty list, or a
    // wanted number below 1, answers false.
    for (int s = list.firstSeries(); s > 0; s = list.nextSeries(s))
        if (s == wanted)
            return true;
    return false;
}

} // namespace

int WMain::exportSru(kit::CommandEvent&)
{
    if (!settings_ || !engine())
        return 0;
    CSettings& s = *settings_;
    // The export context keeps a pointer to this host, so it has to live until the dialog has
    // finished; as a local of this method it does.
    SruProgramHost host(*engine());
    host.openReturn = [this] { return document_.fileName; };
    host.status = [this](const RWCString& t) { setStatusText(t); };
    host.record = [this](CPrivatePart& part, const RWCString& path) { recordInRegister(part, path); };

    SruExportContext c;
    c.settings = &s;
    c.programHeader = document_.header;
    c.programName = getProgramName();
    c.versionText = versionText_;
    c.dataFolder = s.getDataFolder();
    c.searchSubFolders = static_cast<int>(s.getInt("mappar\\sokUnderMappar"));
    c.onlyFiledBySru = static_cast<int>(s.getInt("alternativ\\markeradForSRUExportIBasuppgifterna"));
    c.onlyFinished = static_cast<int>(s.getInt("alternativ\\markeradFinishedIBasuppgifterna"));
    c.onlySigned = static_cast<int>(s.getInt("alternativ\\markeradSignedIBasuppgifterna"));
    c.status = [this](const RWCString& t) { setStatusText(t); };
    c.progress = [this](float p) { setProgress(p); };
    c.host = &host;
    c.checkFiles = [this, &s] {
        updateSruEldaExportFlags(s.getDataFolder(), document_.header, *engine(),
                                 {[this](const RWCString& t) { setStatusText(t); }, [this](float p) { setProgress(p); }});
    };
    c.help = showProgramHelpTopic;
    // The context is moved into the dialog, so c must not be read after this line.
    DExportSRUDiskett dialog(this, std::move(c));
    // The second argument is true only if the return both holds forms of the series and is marked
    // for SRU export. An empty answer means there is nothing to warn about, and the dialog opens
    // at once.
    const RWCString warning = openReturnExportWarning(
        kit::displayPath(document_.fileName),
        holdsSeries(document_.formList, series::Taxeringsblanketter) && document_.privatePart.getExportViaSRU() != 0);
    if (!warning.isNull())
        box(warning, kit::mb::Ok | kit::mb::IconExclamation);
    kit::gateway().runModal(dialog);
    // Puts the progress display back to 0 however the dialog ended.
    setProgress(0);
    return 1;
}

void WMain::recordInRegister(CPrivatePart& part, const RWCString& path)
{
    // The same two conditions as in exchangeBasicData, a client marked for the register and a
    // personal number that is not blank, but here nothing is said when they fail.
    if (part.getKommunicera() == 0 || isBlank(part.getPersonalNo()))
        return;
    CMyADODataBase db(getYear());
    // The order matters: the connection uses the data folder of a located database, and is not
    // tried when none was found.
    if (!db.locateDatabase() || !db.openConnection(db.getDataFolder(), getProgramName()))
        return;
    // The path comes from the caller, so a file other than the open return can be recorded for its
    // client.
    db.saveClient(&part, getProgramName(), "Alla handläggare", path);
}
