#include "app/UXMain.h"
#include "app/Background.h"
#include "app/ClientRegister.h"
#include "app/CommandIds.h"
#include "app/HelpFiles.h"
#include "app/NoteWindow.h"
#include "document/ClientRegisterLink.h"

#include "dialogs/ImportDialogs.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/window/FormExterior.h"
#include "forms/window/FormInterior.h"
#include "kit/desktop/Desktop.h"
#include "kit/gui/Display.h"
#include "kit/gui/DragDropDevice.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/Resources.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Registry.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <iostream>
#include <utility>

namespace {

// Puts items before the item `before` inside its top-level drop-down (rebuilt as a whole, the only
// way the kit's menu changes a drop-down); false when no drop-down holds the item. Done before the
// menu goes to the frame, so that the menu bar is built once.
bool insertMenuItemsBefore(kit::gui::Menu& menu, int before, const std::vector<kit::gui::res::MenuItemDef>& add)
{
    using D = kit::gui::res::MenuItemDef;
    std::function<bool(std::vector<D>&)> insert = [&](std::vector<D>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == D::Item && items[i].id == before) {
                items.insert(items.begin() + static_cast<long>(i), add.begin(), add.end());
                return true;
            }
            if (insert(items[i].children))
                return true;
        }
        return false;
    };
    for (int p = 0; p < menu.popupCount(); ++p) {
        std::vector<D> children = menu.items()[static_cast<std::size_t>(p)].children;
        if (!insert(children))
            continue;
        const RWCString text = menu.popupText(p);
        menu.deletePopup(p);
        menu.insertPopup(p, text, children);
        return true;
    }
    return false;
}

// The six print margins, in the frame's order.
constexpr const char* kPrintMarginKeys[6] = {
    "utskrift\\topMarginalRSV",          "utskrift\\topMarginalNormal",   "utskrift\\vansterMarginalNormalUdda",
    "utskrift\\vansterMarginalNormalJamn", "utskrift\\vansterMarginalRSVUdda", "utskrift\\vansterMarginalRSVJamn"};

} // namespace

UXMain::UXMain(const RWCString& caption, std::vector<RWCString> arguments, int startShowCommand)
    : zMDIAppFrame(caption), arguments_(std::move(arguments)), startShowCommand_(startShowCommand)
{
}

UXMain::~UXMain()
{
    destroyed_ = true;
    // The client register hears that the program closes; the calculator this frame started goes.
    closeRegisterConversation();
    closeStartedCalculator();
    if (settings_) {
        const kit::RegistryBatch batch;
        // The main window's placement (a print run never showed the window: the stored one stays).
        if (!printRun_) {
            const kit::gui::Rect g = normalGeometry();
            Placement p;
            p.left = g.left;
            p.top = g.top;
            p.right = g.right;
            p.bottom = g.bottom;
            const bool maximised = isMaximized(), minimised = isMinimized();
            p.showCommand = maximised ? 3 : minimised ? 2 : 1;
            storePlacement(*settings_, p, maximised, minimised);
        }
        // A clean end leaves nothing to recover: this run's record goes, other runs' stay.
        settings_->removeRecoveryRecord(kit::processId());
        // The printer the next start looks for, and the margins.
        // A display not used in this run is made now: the start's choice is what is stored.
        ensurePrinterDisplay();
        settings_->setSkrivare(printerDisplay_ && printerDisplay_->hasDevice() ? printerDisplay_->identity()
                                                                               : RWCString());
        for (int i = 0; i < 6; ++i)
            settings_->setInt(kPrintMarginKeys[i], printMargins_[i]);
        // The spooler entry is not written back: nothing writes win.ini.
    }
    if (settings_)
        settings_->flush();
    closeDocument();
    stopWelcomeText();
    backupTimer_.reset();
    // This run's backup copy: only a copy of this run, in the backup folder, under its own kind of name.
    if (backupFileRun(backupFileName_) == kit::processId()) {
        clearReadOnly(backupFileName_);
        kit::removeFile(backupFileName_);
    }
    // The start page's worker is stopped and joined before anything it shows goes; a print still
    // running ends while the frame is whole.
    background_.reset();
    printerWatch_.reset();
    printWork_.reset();
    finishingWork_.clear();
    helpFiles_.reset();
    engine_.reset();
    settings_.reset();
    printerDisplay_.reset();
    dropDevice_.reset();
    if (splash_) {
        CSplashWindow* s = splash_;
        splash_ = nullptr;
        delete s;
    }
    endpoint_.close();
    if (applicationMainWindow() == this)
        setApplicationMainWindow(nullptr);
}

// ---- The document engine's frame ----

// The engine's view of the frame: texts, status line, caption, pages, form instances, the close and
// the recent-file menu go to the frame's own operations.
class UXMain::EngineFrame : public DocumentFrame {
public:
    explicit EngineFrame(UXMain& frame) : frame_(frame) {}

    RWCString messageText(int number) override { return frame_.getApplicationText(number); }
    void showStatus(const RWCString& text) override { frame_.setStatusText(text); }
    void showCursor(int kind) override { frame_.setWaitCursor(kind == enginecursor::Busy); }
    // An opened or changed return: the form commands follow its kind.
    void showProjectTree(int mainFormNo) override { frame_.rebuildProjectPane(mainFormNo); }
    void updateCaption() override { frame_.updateFrameCaption(); }
    int ownerCommand(kit::CommandEvent& event) override { return frame_.onCommand(event); }
    void providePage(int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list) override
    {
        frame_.providePage(pageId, instance, page, handler, list);
    }
    void notifyFieldQuietly(CUxForm* page, zEvH* handler, int fieldNo) override
    {
        frame_.notifyFieldQuietly(page, handler, fieldNo);
    }
    void showProgress(float percent) override { frame_.setProgress(percent); }
    void renumberSeries(CForm2Dlist* list, int series) override { frame_.renumberSeries(list, series); }
    void createFormInstance(int formNo, int instance) override { frame_.createFormInstance(formNo, instance); }
    // Before a save: what depends on the main form is brought up to date.
    void refreshMainForm() override { frame_.onMainFormChanged(); }
    // After an open: the form manager.
    void refreshProjectManager() override { frame_.showProjectManager(); }
    void showProjectDisplay() override { frame_.showProjectManager(); }
    void recalculateReturn() override { frame_.recalculateReturnForms(); }
    int chooseFormInstance(int formNo) override { return frame_.chooseFormInstance(formNo); }
    bool chooseSieTarget(int proposedForm, SieTargetChoice& choice) override
    {
        return runImportTargetDialog(&frame_, proposedForm, choice.form, choice.bn6, choice.bas2003);
    }
    int closeDocument() override { return frame_.closeDocument(); }
    // A return that became the open one takes over the client's current basic data from the
    // register, and the register learns the file.
    void taxpayerOpened(CPrivatePart* part) override
    {
        if (!part)
            return;
        frame_.fetchBasicData(*part);
        frame_.sendBasicDataWithFileName(frame_.document_.privatePart);
    }
    void taxpayerSaved(CPrivatePart* part) override
    {
        if (part)
            frame_.sendBasicDataWithFileName(*part);
    }
    void returnOpened() override { frame_.onReturnOpened(); }
    void showRecentFileMenu(const RecentFileMenu& menu) override { frame_.showRecentFileMenu(menu); }
    bool chooseSieFile(RWCString& fileName) override { return frame_.chooseSieFile(fileName); }
    int applicationFlag(int index) override { return frame_.getApplicationFlag(index); }

private:
    UXMain& frame_;
};

// ---- Start ----

void UXMain::initialize()
{
    setApplicationMainWindow(this);
    if (const int bitmap = getApplicationFlag(16))
        splash_ = new CSplashWindow(this, bitmap, 3);

    calculatorMessage_ = kit::gui::registerMessage("KulrixMessage");
    settings_ = std::make_unique<CFrameSettings>(year_, extension_, documentType_, programName_);
    readNumberSettings();
    if (settings_->getSkrivbordMappNamn().isNull())
        settings_->setSkrivbordMappNamn("Malmqvistdata");
    // The profile file (winIni_) reads empty, and the clock (kit::Clock) keeps Stockholm's time
    // whatever zone the system is set to: both need nothing here.

    const bool firstRun = settings_->isFirstRun();
    const RWCString storedVersionText = settings_->getVersionsId();
    const int storedVersion = settings_->getInt("programInformation\\versionsNummer");
    ProgramIdentity id{programName_, year_, getApplicationText(7), version_, revision_, endpointClassName(),
                       extension_, documentType_};
    // The other programs of the family find this one's endpoint by the registered class name.
    if (settings_->getString("programInformation\\klassNamn") != id.className)
        settings_->setKlassNamn(id.className);
    if (firstRun || storedVersionText != id.versionText) {
        box(versionMessage(id, firstRun, storedVersionText), kit::mb::Ok | kit::mb::IconInformation);
        maintainProgramGroup(*settings_, id, firstRun, storedVersionText,
                             kit::pathText(kit::folders().executable()));
        onNewVersion(storedVersion, version_, firstRun);
        createDocumentFolders(*settings_);
    }
    {
        // The start's settings reach the disk together.
        kit::RegistryBatch batch;
        writeVersionMarkers(*settings_, id);
        writeStartDefaults(*settings_);
        zoom_ = readZoomSettings(*settings_);
    }

    // The help files: this program's HTML help and the information set; the other two are only
    // closed at the end.
    helpFiles_ = std::make_unique<CHelpFiles>(kit::foldCase(programName_) + ".chm", "selvind.hlp");
    helpFiles_->setThirdHelpFile("strofil.hlp");
    helpFiles_->setFourthHelpFile("support.hlp");

    // Margins and the spooler entry the exit writes back (the printer display comes with its first use).
    readPrintMargins();
    spoolerText_ = winIni_.readString("windows", "spooler");

    const StartCommandLine cmd = handleCommandLine_ ? parseStartCommandLine(arguments_) : StartCommandLine{};
    const bool print = kit::foldCase(cmd.option) == "/p";

    // The welcome text's ticker (not in a print run, which shows no window), the document engine,
    // the header of saved returns, the drop device, the backup timer and the frame's command ranges.
    if (!print)
        welcomeTicker_ = std::make_unique<kit::gui::Timer>(this, &UXMain::welcomeTick, 100);
    registerConversation_.reset();
    registerConversationOpened_ = false;
    engine_.reset(createSaveRetrieveEngine());
    if (engine_) {
        engineFrame_ = std::make_unique<EngineFrame>(*this);
        engine_->setFrame(engineFrame_.get());
        registerLink_ = makeClientRegisterLink();
        engine_->setClientRegister(registerLink_.get());
    }
    secondFileName_ = RWCString();
    document_.header = CPublicPart(getProgramName(), version_, 18);
    dropDevice_ = std::make_unique<kit::gui::CDragDropDevice>(
        this, [this](const kit::gui::CDropEvent& drop) { openDocumentFile(drop); });
    if (!print)
        backupTimer_ = std::make_unique<kit::gui::Timer>(this, &UXMain::backupTimer, 300000);
    bind(401, 405, [this](kit::CommandEvent& e) { return engine_ ? engine_->openRecentFile(e) : 0; });
    bind(412, 427, [this](kit::CommandEvent& e) { return onZoomCommand(e); });
    bind(13002, 13002, [this](kit::CommandEvent& e) { return splashGone(e); });
    if (engine_)
        engine_->addRecentFile(RWCString(), 1);

    if (!print) {
        kit::RegistryBatch batch;
        const auto stored = [this](const char* key) { return settings_->getInt(key) == 0 ? 1 : 0; };
        showToolbar(stored("huvudFonster\\verktygsRad"));
        showStatusLine(stored("huvudFonster\\statusRad"));
        showWindowElement(8, "huvudFonster\\sidflikRad", stored("huvudFonster\\sidflikRad"));
        showWindowElement(30, "huvudFonster\\serieflikRad", stored("huvudFonster\\serieflikRad"));
        showWindowElement(9, "huvudFonster\\blankettflikRad", stored("huvudFonster\\blankettflikRad"));
        showWindowElement(27, "huvudFonster\\nummerflikRad", stored("huvudFonster\\nummerflikRad"));
        if (settings_->getInt("huvudFonster\\bakgrund") == 0) {
            settings_->setInt("huvudFonster\\bakgrund", 1);
            if (const int c = getApplicationFlag(10))
                postFrameCommand(c);
        }
        showWindowElement(28, "huvudFonster\\navigeringsTrad", stored("huvudFonster\\navigeringsTrad"));
        showWindowElement(17, "huvudFonster\\verktygslada", stored("huvudFonster\\verktygslada"));
        showWindowElement(23, "huvudFonster\\blanketthanterare", stored("huvudFonster\\blanketthanterare"));

        const Placement p = storedPlacement(*settings_, startShowCommand_);
        if (p.right > p.left && p.bottom > p.top)
            setGeometry(kit::gui::Rect{p.left, p.top, p.right, p.bottom});
        else
            resize(1024, 740);
        // The show command: 3 maximised, 2, 6 and 7 minimised, any other the normal rectangle.
        if (p.showCommand == 3)
            showMaximized();
        else if (p.showCommand == 2 || p.showCommand == 6 || p.showCommand == 7)
            showMinimized();
        else
            show();
    } else {
        printRun_ = true;
        if (!cmd.first.isNull() && fileExists(cmd.first)) {
            // The return is printed to its end before the program ends: the job would otherwise stop
            // after its first sheet when the loop ends.
            CPublicPart header;
            const bool opened =
                engine_ && engine_->openDocument(cmd.first, &header, &document_.privatePart, &document_.formList, false);
            if (opened) {
                printProject();
                finishPrinting();
            }
            quitPosted_ = true;
            kit::gui::quit(opened ? 0 : 1);
        } else {
            // Nothing to print: say so and end with an error code.
            box("Filen " + (cmd.first.isNull() ? RWCString("som ska skrivas ut") : kit::displayPath(cmd.first)) + " finns inte.",
                kit::mb::Ok | kit::mb::IconStop);
            quitPosted_ = true;
            kit::gui::quit(2);
        }
    }

    // The other runs are known before any recovery record is read: a running one's are never touched.
    std::vector<std::uint32_t> otherRuns;
    if (!print) {
        kit::ipc::Hello hello;
        hello.programKey = settings_->getProgramKey();
        hello.className = endpointClassName();
        hello.title = caption();
        hello.pid = static_cast<std::uint32_t>(kit::processId());
        hello.mainWindow = handle();
        endpoint_.open(hello, endpointRequests());
        // A change of the default printer arrives as a settings change.
        printerWatch_ = std::make_unique<kit::print::DefaultPrinterWatch>(this);
        otherRuns = kit::ipc::runningInstances(hello.className);
        // Only a copy of this program on the same store counts as already started.
        storeMark_ = std::make_unique<kit::ipc::StoreMark>(hello.className);
        anotherInstance_ = storeMark_->othersRunning();
    }

    if (!print) {
        const Recovery r = prepareRecovery(*settings_, otherRuns);
        backupFileName_ = r.backupFile;
        if (engine_)
            engine_->setBackupFileName(backupFileName_);
        if (!r.leftBackup.isNull()) {
            if (box(recoveryQuestion(), kit::mb::YesNo | kit::mb::IconStop) == kit::mb::IdYes && engine_) {
                // Taken back as an untitled return: the user saves it under the name that applies.
                CPublicPart header;
                if (engine_->openDocument(r.leftBackup, &header, &document_.privatePart, &document_.formList, true))
                    document_.modified = 1;
            }
            discardLeftBackup(*settings_, r);
        } else if (engine_) {
            const RWCString option = kit::foldCase(cmd.option);
            const auto open = [&](const RWCString& file) {
                CPublicPart header;
                return engine_->openDocument(file, &header, &document_.privatePart, &document_.formList, false);
            };
            if (option.length() == 2 && option != "/s" && option != "/t") {
                handleCommandLineOption(cmd.option, cmd.first);
            } else if (option == "/s") {
                if (!cmd.first.isNull() && fileExists(cmd.first)) {
                    if (!cmd.second.isNull() && fileExists(cmd.second))
                        open(cmd.second);
                    engine_->importSie(cmd.first);
                    document_.modified = 1;
                }
            } else if (option == "/t") {
                if (!cmd.first.isNull() && fileExists(cmd.first)) {
                    engine_->openDocumentDialog(true);
                    engine_->importSie(cmd.first);
                    document_.modified = 1;
                }
            } else if (!cmd.first.isNull() && fileExists(cmd.first)) {
                open(cmd.first);
            }
        }
    }

    // A splash without a time of its own goes now; a timed one closes itself.
    if (splash_ && !splash_->closesItself()) {
        CSplashWindow* s = splash_;
        forgetSplash();
        s->close();
    }
    if (!print && singleInstanceCheck_ && anotherInstance_)
        box("OBS! Detta program finns redan uppstartat", kit::mb::Ok | kit::mb::IconStop);

    if (!print) {
        // The folder is chosen for the user and said so; the settings dialog is not where to go first.
        if (const auto message = checkDataFolder(*settings_, suggestDataFolder(id)))
            box(*message, kit::mb::Ok | kit::mb::IconInformation);
    }
}

// ---- Commands ----

void UXMain::addFamilyProgramItems(kit::gui::Menu& menu)
{
    const int before = getApplicationFlag(14);
    if (!before)
        return;
    using D = kit::gui::res::MenuItemDef;
    std::vector<D> items;
    for (const int command : familyProgramMenuCommands()) {
        D d;
        d.kind = command == 0 ? D::Separator : D::Item;
        d.id = command;
        d.text = command == 461 ? RWCString("Kvistberg") : RWCString();
        d.bitmap = command == 461 ? 497 : 0;
        for (const FamilyProgram& p : familyPrograms())
            if (p.command == command) {
                d.text = p.label;
                d.bitmap = p.bitmap;
            }
        items.push_back(d);
    }
    insertMenuItemsBefore(menu, before, items);
}

void UXMain::bind(int first, int last, Handler handler)
{
    if (!menu())
        setMenu(new kit::gui::Menu());
    menu()->bind(this, kit::Callback<int(kit::CommandEvent&)>([this, h = std::move(handler)](kit::CommandEvent& e) {
        if (onHandlerCalled)
            onHandlerCalled(e.id);
        return h(e);
    }), first, last);
}

void UXMain::afterCurrentEvent(std::function<void()> work)
{
    const kit::WindowId target = handle();
    kit::gui::postToGui([target, work = std::move(work)] {
        // The frame may be gone by then.
        if (dynamic_cast<UXMain*>(kit::gui::Window::fromHandle(target)))
            work();
    });
}

void UXMain::postFrameCommand(int id)
{
    const kit::WindowId target = handle();
    kit::gui::postToGui([target, id] {
        if (auto* frame = dynamic_cast<UXMain*>(kit::gui::Window::fromHandle(target))) {
            kit::CommandEvent e(static_cast<std::uint16_t>(id));
            frame->dispatchCommand(e);
        }
    });
}

int UXMain::handleEvent(kit::Event& e)
{
    if (auto* c = dynamic_cast<kit::CommandEvent*>(&e))
        return c->result = dispatchCommand(*c);
    return Window::handleEvent(e);
}

int UXMain::onCommand(kit::CommandEvent& e)
{
    // The page menu: the k-th page of the active window's instance (0 or past the last: its first).
    if (e.valueA == 0 && e.code == 0 && e.id >= 300 && e.id <= 399)
        if (const auto* w = dynamic_cast<CFormExterior*>(activeChild())) {
            const int formNo = w->getPageId() / 1000;
            int pageId = w->getPageId();
            if (const CFormInstance* f = document_.formList.findForm(formNo, w->getInstance())) {
                const int k = e.id - 300;
                pageId = 0;
                int n = 0;
                for (int p = f->firstPageId(); p && k > 0; p = f->nextPageId(p))
                    if (++n == k) {
                        pageId = p;
                        break;
                    }
            }
            openForm(formNo, w->getInstance(), pageId, 0);
            return 1;
        }

    switch (e.id) {
    case 10033:
        updateCommandStates();
        return 1;
    case 441:
    case 442:
    case 444:
    case 445:
    case 446:
    case 449:
    case 450:
        switchToProgram(familyProgramKey(e.id));
        return 1;
    case 461:
        return openPartnerAddress();
    case cmd::FrameHelp:
        if (const auto* w = dynamic_cast<CFormExterior*>(activeChild()))
            return showHelpIndex(w->getPageId());
        return showHelpContents();
    case cmd::FrameHelpSearch:
        return showSupportHelp();
    case cmd::FrameSupportQuestion:
        return sendSupportQuestion();
    case cmd::FrameHomePage:
        return openHomePage();
    case cmd::FrameTestVersionNotice:
        return sendTestVersionNotice();
    case framecmd::ToggleToolPalette:
        // The stored value is 1 while the palette is hidden: showing it is the toggle.
        return showToolPalette(settings_ ? static_cast<int>(settings_->getInt("huvudFonster\\verktygslada")) : 1);
    case 10056:
        return setFullScreen(settings_ && settings_->getInt("huvudFonster\\fullSkarmslage") != 0);
    case 13002:
        forgetSplash();
        return 1;
    // Questions and navigation of the form windows.
    case 10058:
        return 1;
    // The form window asks from inside the notification of one of its tab rows or its tree; moving
    // rebuilds those controls, so the move runs after the notification has returned.
    case framecmd::OpenPage:
        if (!dynamic_cast<CFormExterior*>(activeChild()))
            return zMDIAppFrame::onCommand(e);
        afterCurrentEvent([this, a = e.valueA, b = e.valueB] { openForm(a / 1000, b, a, 0); });
        return 1;
    case framecmd::OpenInstance:
        if (!dynamic_cast<CFormExterior*>(activeChild()))
            return zMDIAppFrame::onCommand(e);
        afterCurrentEvent([this, a = e.valueA, b = e.valueB] { openForm(a, b, 0, 0); });
        return 1;
    case framecmd::InstanceAt: {
        // Position 1.. among the form's instances; 100 is the number a new one gets.
        if (e.valueA == 100)
            return document_.formList.lastInstance(e.valueB) + 1;
        int n = 0;
        for (int i = document_.formList.firstInstance(e.valueB); i; i = document_.formList.nextInstance(e.valueB, i))
            if (++n == e.valueA)
                return i;
        return 0;
    }
    case framecmd::AllowsSeveral:
        return allowsSeveralInstances(e.valueB) ? 1 : 0;
    case framecmd::FirstInstance:
        return document_.formList.firstInstance(e.valueB);
    case framecmd::NextInstance:
        return document_.formList.nextInstance(e.valueB, e.valueA);
    case framecmd::OpenSeries: {
        // The series' first attachment on its first page; without one the window's own instance.
        const auto* w = dynamic_cast<CFormExterior*>(activeChild());
        if (!w)
            return zMDIAppFrame::onCommand(e);
        afterCurrentEvent([this, s = e.valueA, formNo = w->getPageId() / 1000, instance = w->getInstance()] {
            if (const CFormInstance* f = document_.formList.findInSeries(document_.formList.firstAttachmentNumber(s), s)) {
                const int f0 = f->formNo, i0 = f->instance;
                openForm(f0, i0, f->firstPageId(), 0);
                openForm(f0, i0, 0, 0);
            } else {
                openForm(formNo, instance, 0, 0);
            }
        });
        return 1;
    }
    case 465:
    case 466:
        return transferSettingsFile(e.id == 465);
    case 10016:
    case 10017:
    case 10018:
    case 10019:
    case 10020:
    case 10021:
    case 10022:
    case 10023:
    case 10025:
    case 10026:
    case 10027:
    case 10028:
        // Page, instance and attachment moves act in the active form window; without one nothing.
        moveInFormWindow(e.id);
        return 1;
    case 10032:
        if (auto* w = dynamic_cast<CFormExterior*>(activeChild())) {
            w->toggleControlInfo();
            if (settings_)
                settings_->setInt("sakerhetsSystem\\kontrollInfomation",
                                  settings_->getInt("sakerhetsSystem\\kontrollInfomation") == 0 ? 1 : 0);
            return 1;
        }
        return zMDIAppFrame::onCommand(e);
    case 10048:
    case 10049:
        if (auto* w = dynamic_cast<CFormExterior*>(activeChild())) {
            if (e.id == 10048)
                w->toggleGraphicsSize();
            if (settings_)
                settings_->setInt("zoom\\vaxlaGrafikStorlek", settings_->getInt("zoom\\vaxlaGrafikStorlek") == 0 ? 1 : 0);
        }
        return 1;
    default:
        return zMDIAppFrame::onCommand(e);
    }
}

void UXMain::readPrintMargins()
{
    for (int i = 0; i < 6; ++i)
        printMargins_[i] = settings_ ? static_cast<int>(settings_->getInt(kPrintMarginKeys[i])) : 0;
}

void UXMain::ensurePrinterDisplay() const
{
    if (printerDisplayMade_)
        return;
    printerDisplayMade_ = true;
    // "device,driver,port" as the exit stored it: kept while the printer list holds the device with
    // the same driver and port (a printer moved to another port is dropped), else the default.
    const RWCString stored = trimLeft(trimRight(settings_ ? settings_->getSkrivare() : RWCString()));
    if (!isBlank(stored) && stored.index(",") != RW_NPOS) {
        auto display = std::make_shared<zPrinterDisplay>(stored);
        if (display->hasDevice() && display->identity().compareTo(stored, RWCString::ignoreCase) == 0) {
            printerDisplay_ = std::move(display);
            return;
        }
    }
    printerDisplay_ = std::make_shared<zPrinterDisplay>();
}

void UXMain::refreshPrinterDisplay()
{
    ensurePrinterDisplay();
    if (printerDisplay_ && printerDisplay_->hasDevice() && !zPrinterDisplay(printerDisplay_->identity()).hasDevice())
        printerDisplay_.reset();
    if (!printerDisplay_)
        printerDisplay_ = std::make_shared<zPrinterDisplay>();
}

kit::gui::zMDIChildFrame* UXMain::activeChildAnswering(int query) const
{
    kit::gui::zMDIChildFrame* child = activeChild();
    if (!child)
        return nullptr;
    kit::CommandEvent q(static_cast<std::uint16_t>(query));
    return child->onCommand(q) == 1 ? child : nullptr;
}

void UXMain::appendPopupItem(std::vector<kit::MenuItem>& popup, int command, const RWCString& text, int state)
{
    popup.emplace_back(command, text, state != 0, false);
}

int UXMain::transferSettingsFile(bool exporting)
{
    if (!settings_)
        return 1;
    const RWCString path = kit::displayPath(settings_->regFilePath());
    bool ok = false;
    RWCString refused;
    if (exporting) {
        ok = settings_->exportToRegFile();
    } else {
        const CSettings::SettingsFileRead read = settings_->importFromRegFile();
        ok = read.whole();
        readPrintMargins();
        // What was not taken is named, a few lines of it, with anything unprintable shown as "?".
        constexpr std::size_t shown = 10;
        for (std::size_t i = 0; i < read.refused.size() && i < shown; ++i) {
            std::string line = read.refused[i].str().substr(0, 120);
            for (char& c : line)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    c = '?';
            refused += "\n" + RWCString(std::move(line));
        }
        if (read.refused.size() > shown)
            refused += "\n... och " + intToString(static_cast<int>(read.refused.size() - shown)) + " rader till";
        if (!refused.isNull())
            refused = "\n\nDessa rader i filen lästes inte in:" + refused;
    }
    const RWCString text = exporting ? "Exporten av programmets inställningar till " + path
                                     : "Importen av programmets inställningar från " + path;
    box(text + (ok ? " gick bra." : " gick inte bra.") + refused,
        kit::mb::Ok | (ok ? kit::mb::IconInformation : kit::mb::IconStop));
    return 1;
}

void UXMain::moveInFormWindow(int command)
{
    const auto* w = dynamic_cast<CFormExterior*>(activeChild());
    if (!w)
        return;
    const int pageId = w->getPageId(), formNo = pageId / 1000, instance = w->getInstance();
    const CFormInstance* f = document_.formList.findForm(formNo, instance);
    // An attachment of series 1 by number: its first page.
    const auto openAttachment = [this](int attachmentNo) {
        if (const CFormInstance* t = attachmentNo ? document_.formList.findInSeries(attachmentNo, 1) : nullptr)
            openForm(t->formNo, t->instance, t->firstPageId(), 0);
    };
    switch (command) {
    case 10016:
    case 10017:
    case 10018:
    case 10019:
        if (!f)
            return;
        openForm(formNo, instance,
                 command == 10016   ? f->previousPageId(pageId)
                     : command == 10017 ? f->nextPageId(pageId)
                     : command == 10018 ? f->firstPageId()
                                        : f->lastPageId(),
                 0);
        return;
    case 10020:
    case 10021: {
        const int n = command == 10020 ? document_.formList.previousInstance(formNo, instance)
                                       : document_.formList.nextInstance(formNo, instance);
        openForm(formNo, std::max(1, n), pageId, 0);
        return;
    }
    case 10022:
    case 10023: {
        openForm(formNo, command == 10022 ? document_.formList.firstInstance(formNo) : document_.formList.lastInstance(formNo),
                 pageId, 0);
        return;
    }
    case 10025:
    case 10026:
        if (f)
            openAttachment(command == 10025 ? document_.formList.previousAttachmentNumber(f->attachmentNo, 1)
                                            : document_.formList.nextAttachmentNumber(f->attachmentNo, 1));
        return;
    case 10027:
        openAttachment(document_.formList.firstAttachmentNumber(1));
        return;
    case 10028:
        openAttachment(document_.formList.lastAttachmentNumber(1));
        return;
    default:
        return;
    }
}

int UXMain::splashGone(kit::CommandEvent&)
{
    forgetSplash();
    return 1;
}

// The frame lets go of its splash; a splash still showing must then never call back into a frame
// that may be gone before the splash's time is up.
void UXMain::forgetSplash()
{
    if (splash_)
        splash_->forgetFrame();
    splash_ = nullptr;
}

int UXMain::handleMessage(kit::Message& m)
{
    // The calculator's result, already on the clipboard: pasted into the active form window's field.
    if (m.msg == calculatorMessage_ && calculatorMessage_ != 0 && getActiveFormWindow()) {
        kit::CommandEvent paste(pagecmd::Paste);
        resendCommand(paste);
        return 1;
    }
    if (m.msg == kit::msg::SysCommand && m.wParam == kit::msg::ScClose)
        return exitApplication();
    if (m.msg == kit::msg::EndSession) {
        if (CWPWFrame* note = getActiveNoteWindow()) {
            note->handleMessage(m);
            return 1;
        }
        return 0;
    }
    if (m.msg == kit::msg::SettingChange)
        return onSettingChange(m);
    if (m.msg == kit::msg::CopyData) {
        if (m.lParam)
            receiveCopyData(*reinterpret_cast<const kit::ipc::CopyData*>(m.lParam));
        return 1;
    }
    if (m.msg == mainmsg::GotoField) {
        const long f = static_cast<long>(m.lParam);
        openForm(static_cast<int>(f / 1000000), static_cast<int>(m.wParam), static_cast<int>(f / 1000),
                 static_cast<int>(f % 1000));
        return 1;
    }
    if (m.msg == mainmsg::ReopenFormWindow)
        return reopenActiveFormWindow();
    if (m.msg == mainmsg::Command && m.wParam <= 0xFFFF) {
        kit::CommandEvent e(static_cast<std::uint16_t>(m.wParam));
        dispatchCommand(e);
        return 1;
    }
    return 0;
}

int UXMain::onClose()
{
    // The close box takes the exit path; a refused close keeps the window.
    return exitApplication() ? 0 : 1;
}

int UXMain::exitApplication()
{
    if (queryCloseDocument())
        return 0;
    quitPosted_ = true;
    kit::gui::quit(0);
    if (deleteOnQuit)
        deleteOnQuit();
    return 1;
}

int UXMain::queryCloseDocument()
{
    if (engine_ && !engine_->querySaveChanges())
        return 1;
    return closeDocument();
}

int UXMain::closeDocument()
{
    if (!destroyed_) {
        if (const int refused = closeAllChildren())
            return refused;
    } else {
        // At the end the form windows go without questions, before the values their fields point
        // into: a paint in between would read freed texts.
        for (CFormExterior* w : formWindows())
            delete w;
    }
    // The register learns that the client's return was closed under its name.
    if (!destroyed_ && !document_.fileName.isNull())
        sendBasicDataWithFileName(document_.privatePart);
    document_.modified = 0;
    document_.formList.deleteAll();
    document_.privatePart.reset();
    // The engine gives back the file's mark and lock and empties the open-file setting.
    if (engine_)
        engine_->closeCurrentFile();
    document_.fileName = RWCString();
    secondFileName_ = RWCString();
    if (settings_ && !settings_->getSakerhetsSystemAktuellFil().isNull())
        settings_->setSakerhetsSystemAktuellFil(RWCString());
    if (!destroyed_) {
        updateCommandStates();
        rebuildProjectPane(0);
        updateFrameCaption();
    }
    return 0;
}

// What is typed into the field being edited belongs to the return before it is written: the save
// commands do not move the focus, so without this the file would keep the field's old value.
void UXMain::commitActiveFormField()
{
    if (auto* w = dynamic_cast<CFormExterior*>(activeChild()))
        w->commitLiveField();
}

int UXMain::saveDocument()
{
    commitActiveFormField();
    return engine_ ? engine_->save() : 0;
}

int UXMain::saveDocumentAs()
{
    commitActiveFormField();
    return engine_ ? engine_->saveDocumentAs() : 0;
}

int UXMain::openDocumentDialog(int thisYear)
{
    return engine_ ? engine_->openDocumentDialog(thisYear != 0) : 0;
}

int UXMain::closeActiveChild()
{
    kit::gui::zMDIChildFrame* child = activeChild();
    // The start page goes only through its menu item.
    if (!child || child == background_.get())
        return 0;
    kit::CommandEvent mayClose(10033);
    if (const int refused = child->onCommand(mayClose))
        return refused;
    kit::CommandEvent keep(10040);
    if (child->onCommand(keep))
        return 0;
    // Deleted at once: the window's fields point into the return's values.
    delete child;
    return 0;
}

int UXMain::closeAllChildren()
{
    kit::gui::zMDIChildFrame* previous = nullptr;
    for (;;) {
        // After a deletion the next remaining child becomes the active one; the start page stays.
        if (!activeChild() || activeChild() == background_.get())
            for (kit::gui::zMDIChildFrame* c : children())
                if (c != background_.get()) {
                    c->activate();
                    break;
                }
        kit::gui::zMDIChildFrame* child = activeChild();
        if (!child || child == background_.get() || child == previous)
            return 0;
        previous = child;
        if (const int refused = closeActiveChild())
            return refused;
    }
}

std::vector<CFormExterior*> UXMain::formWindows() const
{
    std::vector<CFormExterior*> out;
    for (kit::gui::zMDIChildFrame* c : children())
        if (auto* f = dynamic_cast<CFormExterior*>(c))
            out.push_back(f);
    return out;
}

CFormExterior* UXMain::findFormWindow(int formNo, int instance) const
{
    for (CFormExterior* f : formWindows())
        if (f->getPageId() / 1000 == formNo && (instance == 0 || f->getInstance() == instance))
            return f;
    return nullptr;
}

FormWindowView* UXMain::getActiveFormWindow()
{
    return dynamic_cast<CFormExterior*>(activeChild());
}

kit::WindowId UXMain::getActiveChildWindow() const
{
    kit::gui::zMDIChildFrame* c = activeChild();
    return c ? c->handle() : 0;
}

void UXMain::updateCommandStates()
{
    if (toolbar_) {
        if (const int c = getApplicationFlag(12); c && ::getProgramName() != "fenmarke")
            enableCommand(c, true);
        for (const int flag : {18, 19, 20})
            if (const int c = getApplicationFlag(flag))
                enableCommand(c, false);
    } else {
        for (const int flag : {18, 19})
            if (const int c = getApplicationFlag(flag))
                enableCommand(c, false);
    }
}

void UXMain::showToolbar(int p)
{
    if (toolbar_ && topBand_) {
        toolbarShown_ = p != 0;
        if (toolbarShown_)
            topBand_->show();
        else
            topBand_->hide();
    }
    refitActiveChild();
    if (const int c = getApplicationFlag(6); c && menu())
        menu()->check(c, p != 0);
    if (settings_)
        settings_->setInt("huvudFonster\\verktygsRad", p ? 0 : 1);
}

void UXMain::showStatusLine(int p)
{
    if (statusLine() && bottomBand_) {
        statusLineShown_ = p != 0;
        if (statusLineShown_)
            bottomBand_->show();
        else
            bottomBand_->hide();
    }
    refitActiveChild();
    if (const int c = getApplicationFlag(7); c && menu())
        menu()->check(c, p != 0);
    if (settings_)
        settings_->setInt("huvudFonster\\statusRad", p ? 0 : 1);
}

void UXMain::refitActiveChild()
{
    if (elementBatch_) {
        pendingRefit_ = true;
        return;
    }
    // The form manager lays its lists out for the client area it was built in: it is built anew.
    if (getActiveChildAnswering12011())
        showProjectManager();
    if (kit::gui::zMDIChildFrame* child = activeChild())
        child->maximize();
}

int UXMain::showWindowElement(int flagIndex, const char* settingKey, int p)
{
    if (const int c = getApplicationFlag(flagIndex); c && menu())
        menu()->check(c, p != 0);
    if (settings_) {
        settings_->setInt(settingKey, p ? 0 : 1);
        if (RWCString(settingKey) == "huvudFonster\\blanketthanterare")
            settings_->setInt("projektHanteraren\\infoTyp", p ? 605 : 606);
    }
    switch (flagIndex) {
    case 8: case 9: case 27: case 28: case 30:
        // The form window reads its rows and tree when it is built.
        rebuildActiveFormWindow();
        break;
    case 23:
        if (getActiveChildAnswering12011())
            showProjectManager();
        break;
    case 10:
        showBackground(p);
        break;
    default: break;
    }
    return 1;
}

int UXMain::showBackground(int p)
{
    // Only the start page comes or goes: the form windows stay open, in front of it.
    if (p) {
        if (!background_) {
            kit::gui::zMDIChildFrame* active = activeChild();
            background_ = std::make_unique<CBackground>(this, this, year_, backgroundFetch);
            background_->maximize();
            background_->create();
            if (active)
                active->activate();
        }
    } else {
        background_.reset();
    }
    return 1;
}

int UXMain::openDocumentFile(const kit::gui::CDropEvent& drop)
{
    // Only the first file, and only a file that is there.
    const RWCString file = drop.fileName(0);
    if (!kit::isRegularFile(file) || !engine_)
        return 1;
    if (!engine_->querySaveChanges())
        return 1;
    CPublicPart header;
    engine_->openDocument(file, &header, &document_.privatePart, &document_.formList, false);
    return 1;
}

void UXMain::setRegisterConversation(std::unique_ptr<kit::ipc::Conversation> conversation)
{
    registerConversation_ = std::move(conversation);
    registerConversationOpened_ = registerConversation_ != nullptr;
}

void UXMain::closeRegisterConversation()
{
    if (registerConversationOpened_ && registerConversation_ && registerConversation_->connected()) {
        // The outcome may come after the window has gone: it then reaches no status line.
        auto* close = new CPrivatePartExecute(*registerConversation_, "VX_CLOSE");
        close->setStatusCallback([](const RWCString& text) {
            if (MainWindowIface* w = applicationMainWindow())
                w->setStatusText(text);
        });
    }
    if (registerConversation_)
        registerConversation_->disconnect();
    registerConversation_.reset();
    registerConversationOpened_ = false;
}

std::unique_ptr<CFrameSettings> UXMain::makeStartPageSettings()
{
    return std::make_unique<CFrameSettings>(year_);
}

void UXMain::openRecentReturn()
{
    if (engine_)
        engine_->openRecentFile(401);
}

void UXMain::openStartPageAddress(const RWCString& address)
{
    kit::desktop::openWebPage(address);
}

int UXMain::setFullScreen(bool on)
{
    static const char* const keys[8] = {"huvudFonster\\verktygslada",   "huvudFonster\\verktygsRad",
                                        "huvudFonster\\statusRad",      "huvudFonster\\sidflikRad",
                                        "huvudFonster\\serieflikRad",   "huvudFonster\\blankettflikRad",
                                        "huvudFonster\\nummerflikRad",  "huvudFonster\\navigeringsTrad"};
    suspendRedraw(true);
    zMDIAppFrame::setFullScreen(on);
    int shown[8] = {};
    if (on) {
        for (int i = 0; i < 8; ++i)
            fullScreenShown_[i] = settings_ && settings_->getInt(keys[i]) != 0 ? 0 : 1;
        if (settings_)
            settings_->setInt("huvudFonster\\verktygsladaFlik", 3);
        shown[0] = 1;
        for (int i = 1; i < 8; ++i)
            shown[i] = 0;
    } else {
        std::copy(std::begin(fullScreenShown_), std::end(fullScreenShown_), shown);
    }
    ++elementBatch_;
    showToolPalette(shown[0]);
    showToolbar(shown[1]);
    showStatusLine(shown[2]);
    showWindowElement(8, keys[3], shown[3]);
    showWindowElement(30, keys[4], shown[4]);
    showWindowElement(9, keys[5], shown[5]);
    showWindowElement(27, keys[6], shown[6]);
    showWindowElement(28, keys[7], shown[7]);
    --elementBatch_;
    const bool rebuild = std::exchange(pendingFormRebuild_, false);
    pendingRefit_ = false;
    if (rebuild)
        rebuildActiveFormWindow();
    refitActiveChild();
    if (const int c = getApplicationFlag(29); c && menu())
        menu()->check(c, on);
    if (settings_)
        settings_->setInt("huvudFonster\\fullSkarmslage", on ? 0 : 1);
    suspendRedraw(false);
    return 1;
}

int UXMain::onMenuInit()
{
    if (auto* w = dynamic_cast<CFormExterior*>(activeChild()))
        w->onFocus(true);
    const bool child = activeChild() != nullptr;
    const auto ask = [this](int query) {
        kit::CommandEvent q(static_cast<std::uint16_t>(query));
        q.valueA = 0;
        onCommand(q);
        return q.valueA;
    };
    const auto enable = [this](int flag, bool on) {
        if (const int c = getApplicationFlag(flag))
            enableCommand(c, on);
    };
    updateFamilyProgramStates();
    const bool editable = child && ask(176) == 0;
    enable(2, editable);
    enable(1, editable);
    enable(4, editable);
    enable(3, child && kit::gui::clipboard::canPaste());
    enable(15, child && ask(198) != 0);
    enable(26, child && ask(10047) != 0);
    return 1;
}

void UXMain::onWelcomeTick()
{
    if (!statusLine())
        return;
    if (welcomePosition_ > 0) {
        const RWCString h = getApplicationText(4);
        RWCString t = statusLine()->text();
        // The swing moves only its own text: once another text shows (a field's help), it is over.
        if (trimLeft(t) != trimLeft(h)) {
            welcomePosition_ = 0;
            welcomeGreeted_ = true;
            return;
        }
        if (t.length() == static_cast<std::size_t>(welcomePosition_) + h.length()) {
            welcomeDirection_ = 0;
        } else if (t.length() == h.length()) {
            welcomePosition_ -= 10;
            welcomeDirection_ = 1;
        }
        if (welcomePosition_ > 0) {
            if (welcomeDirection_ == 1)
                t = " " + t;
            else if (t.length() > 0)
                t = t(1, t.length() - 1);
            setStatusText(t);
        }
    } else if (welcomePosition_ == -1) {
        setStatusText(RWCString());
    } else if (!welcomeGreeted_) {
        welcomeGreeted_ = true;
        setStatusText("Välkommen till " + getProgramName() + "!");
    }
}

int UXMain::stopWelcomeText()
{
    if (welcomePosition_ != -1 && statusLine())
        setStatusText(RWCString());
    welcomePosition_ = -1;
    welcomeTicker_.reset();
    return 0;
}

int UXMain::rebuildActiveFormWindow()
{
    if (elementBatch_) {
        pendingFormRebuild_ = true;
        return 1;
    }
    auto* w = dynamic_cast<CFormExterior*>(activeChild());
    if (!w)
        return 0;
    const int pageId = w->getPageId(), instance = w->getInstance();
    const int fieldId = w->getCurrentFieldId();
    const int fieldNo = fieldId / 1000 == pageId ? fieldId % 1000 : 0;
    // What was typed into the field goes to the return first: the page is not asked to leave, and
    // the window's deletion would drop the text.
    w->commitLiveField();
    delete w;
    openForm(pageId / 1000, instance, pageId, fieldNo);
    return 1;
}

int UXMain::showToolPalette(int p)
{
    showWindowElement(17, "huvudFonster\\verktygslada", p);
    afterCurrentEvent([this, p] {
        if (auto* w = dynamic_cast<CFormExterior*>(activeChild())) {
            w->setToolPaletteSwitch(p != 0);
            w->showToolPalette(p != 0);
        }
    });
    return 1;
}

void UXMain::showRecentFileMenu(const RecentFileMenu& m)
{
    kit::gui::Menu* bar = menu();
    if (!bar)
        return;
    using D = kit::gui::res::MenuItemDef;
    for (int p = 0; p < bar->popupCount(); ++p) {
        if (bar->items()[static_cast<std::size_t>(p)].kind != D::Popup)
            continue;
        std::vector<D> children = bar->items()[static_cast<std::size_t>(p)].children;
        std::erase_if(children, [](const D& d) {
            return (d.kind == D::Separator && d.id == recentfiles::separatorId)
                || (d.kind == D::Item && d.id >= recentfiles::firstCommand
                    && d.id < recentfiles::firstCommand + recentfiles::count);
        });
        for (const kit::MenuItem& item : m.items) {
            D d;
            d.kind = item.text.isNull() ? D::Separator : D::Item;
            d.id = item.id;
            d.text = item.text;
            children.push_back(d);
        }
        const RWCString text = bar->popupText(p);
        bar->deletePopup(p);
        bar->insertPopup(p, text, children);
        break;
    }
    for (const auto& [id, on] : m.checks)
        if (id && bar->has(id))
            bar->check(id, on);
}

int UXMain::reopenActiveFormWindow()
{
    auto* w = dynamic_cast<CFormExterior*>(activeChild());
    if (!w)
        return 0;
    const int pageId = w->getPageId(), instance = w->getInstance();
    const int fieldId = w->getCurrentFieldId();
    const int fieldNo = fieldId / 1000 == pageId ? fieldId % 1000 : 0;
    closeActiveChild();
    openForm(pageId / 1000, instance, pageId, fieldNo);
    return 1;
}

void UXMain::applyZoomText(const RWCString& text)
{
    zoom_ = zoomFromText(text);
    // The active form window takes the zoom shown; it rebuilds its page only for a change.
    if (auto* w = dynamic_cast<CFormExterior*>(activeChild()))
        w->setZoom(zoom_.x, zoom_.y);
}

int UXMain::onZoomCommand(kit::CommandEvent& e)
{
    const auto z = zoomForCommand(e.id);
    if (!z)
        return 0;
    zoom_ = *z;
    return 1;
}

void UXMain::onNewVersion(int, int, bool) {}

bool UXMain::handleCommandLineOption(const RWCString&, const RWCString&)
{
    return true;
}

CSaveRetrieveEngine* UXMain::createSaveRetrieveEngine()
{
    return new CSaveRetrieveEngine(handle(), document_, programName_, year_, extension_, settings_.get());
}

RWCString UXMain::getApplicationText(int index)
{
    switch (index) {
    case 0: return "Datafiler (*.dat)";
    case 1: return "*.dat";
    case 2: return "Filen är ingen datafil.";
    case 3: return "Problem uppstod vid lagring av din datafil.";
    case 4: return "Starta genom att välja ny på arkivmenyn...";
    case 5: return "Vill du spara ändringarna?";
    case 6: return "Datafilen är redan öppnad och inläst.";
    case 8: return "datatyp";
    case 11: return "Klicka här för att gå till Malmqvistdatas hemsida";
    case 13: return "Blanketthanteraren";
    default: return {};
    }
}

int UXMain::getApplicationFlag(int)
{
    return 0;
}

// ---- Status ----

void UXMain::setStatusText(const RWCString& text)
{
    if (!statusLine() || text.length() >= 500)
        return;
    // The progress marks of the engines and scanners (character 127) have no glyph here: dots.
    std::string shown(text.view());
    std::replace(shown.begin(), shown.end(), '\x7F', '.');
    statusLine()->setText(RWCString(shown));
}

void UXMain::setWaitCursor(bool wait)
{
    if (wait)
        kit::gui::showWaitCursor();
    else
        kit::gui::showArrowCursor();
}

bool UXMain::setStatusItemText(int itemId, const RWCString& text)
{
    if (!statusLine())
        return false;
    if (!statusLine()->hasItem(itemId))
        statusLine()->addItem(itemId, kTaxStatusItemWidth);
    statusLine()->setItemText(itemId, text);
    return true;
}

void UXMain::setProgress(float percent)
{
    if (!statusLine())
        return;
    const int n = static_cast<int>(std::floor(percent + 0.5f));
    if (auto* p = statusLine()->progressItem())
        p->setPercent(n);
    else if (n != 0)
        statusLine()->addProgressItem()->setPercent(n);
}

int UXMain::backupTimer(kit::gui::Timer*)
{
    if (engine_)
        engine_->writeBackupCopy();
    return 1;
}

// ---- MainWindowIface ----

ReturnFileEngine* UXMain::getReturnFileEngine()
{
    return engine_.get();
}

int UXMain::postMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    Window::postMessage(msg, wParam, lParam);
    return 1;
}

int UXMain::box(const RWCString& text, unsigned style)
{
    return kit::messageBox(handle(), text, programName_, style);
}

int UXMain::messageBox(const RWCString& text, const RWCString& caption, unsigned style)
{
    return kit::messageBox(handle(), text, caption, style);
}

int UXMain::trackPopup(const std::vector<kit::MenuItem>& items, kit::Point pagePoint)
{
    return kit::gateway().trackPopup(handle(), items, pagePoint, 0);
}

RWCString UXMain::getPersonalNo() const { return document_.privatePart.getPersonalNo(); }
RWCString UXMain::getNamn() const { return document_.privatePart.getNamn(); }
RWCString UXMain::getGatuadress() const { return document_.privatePart.getGatuadress(); }
RWCString UXMain::getCO() const { return document_.privatePart.getCO(); }
RWCString UXMain::getPostnummer() const { return document_.privatePart.getPostnummer(); }
RWCString UXMain::getPostort() const { return document_.privatePart.getPostort(); }
RWCString UXMain::getLand() const { return document_.privatePart.getLand(); }
RWCString UXMain::getTelefonBostad() const { return document_.privatePart.getTelefonBostad(); }
RWCString UXMain::getTelefonArbete() const { return document_.privatePart.getTelefonArbete(); }
RWCString UXMain::getKommun() const { return document_.privatePart.getKommun(); }
RWCString UXMain::getForsamling() const { return document_.privatePart.getForsamling(); }
RWCString UXMain::getLkfKod() const { return document_.privatePart.getLkfKod(); }
RWCString UXMain::getRakenskapsar() const { return document_.privatePart.getRakenskapsar(); }
RWCString UXMain::getKundnummer() const { return document_.privatePart.getKundnummer(); }
double UXMain::getKommunalskatt() const { return document_.privatePart.getKommunalskatt(); }
double UXMain::getKyrkoavgift() const { return document_.privatePart.getKyrkoavgift(); }
double UXMain::getBegravningsavgift() const { return document_.privatePart.getBegravningsavgift(); }
double UXMain::getEgnaKommunalskatter() const { return document_.privatePart.getEgnaKommunalskatter(); }
double UXMain::getTillhorSvKyrkan() const { return document_.privatePart.getTillhorSvKyrkan(); }
double UXMain::getLamnasViaSRU() const { return document_.privatePart.getLamnasViaSRU(); }
double UXMain::getEgenBilagenumrering() const { return document_.privatePart.getEgenBilagenumrering(); }
double UXMain::getExportViaSRU() const { return document_.privatePart.getExportViaSRU(); }
void UXMain::setExportViaSRU(double value) { document_.privatePart.setExportViaSRU(value); }
double UXMain::getCivilstand() const { return document_.privatePart.getCivilstand(); }

// ---- Splash ----

CSplashWindow::CSplashWindow(UXMain* frame, int bitmapId, int seconds)
    : zSplash(bitmapId, seconds > 0 ? seconds * 1000 : 1 << 30), frame_(frame)
{
    if (seconds > 0)
        timer_ = std::make_unique<kit::gui::Timer>(this, &CSplashWindow::expired, seconds * 1000);
    update();
}

CSplashWindow::~CSplashWindow() = default;

void CSplashWindow::close()
{
    timer_.reset();
    kit::CommandEvent e(13002);
    if (frame_)
        frame_->dispatchCommand(e);
    delete this;
}

int CSplashWindow::expired(kit::gui::Timer*)
{
    close();
    return 0;
}
