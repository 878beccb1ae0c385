#include "app/UXMain.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/gui/Display.h"
#include "kit/gui/Resources.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <unistd.h>

namespace {

// Keys of the accelerator table by their names.
int virtualKeyOf(const RWCString& key)
{
    std::string k = key.str();
    for (char& c : k)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9')))
        return k[0];
    if (k.size() >= 2 && k[0] == 'F' && k[1] >= '1' && k[1] <= '9')
        return kit::gui::vk::F1 + std::atoi(k.c_str() + 1) - 1;
    static const struct {
        const char* name;
        int key;
    } named[] = {
        {"ENTER", 13},  {"TAB", 9},   {"ESCAPE", 27}, {"SPACE", 32},  {"BACKSPACE", 8}, {"DELETE", 46},
        {"INSERT", 45}, {"HOME", 36}, {"END", 35},    {"PAGEUP", 33}, {"PAGEDOWN", 34}, {"UP", 38},
        {"DOWN", 40},   {"LEFT", 37}, {"RIGHT", 39},
    };
    for (const auto& n : named)
        if (k == n.name)
            return n.key;
    return 0;
}

} // namespace

UXMain::UXMain(const RWCString& caption, const RWCString& commandLine, int startShowCommand)
    : commandLine_(commandLine), startShowCommand_(startShowCommand)
{
    setCaption(caption);
}

UXMain::~UXMain()
{
    destroyed_ = true;
    if (settings_) {
        // Placement of the main window.
        const kit::gui::Rect g = geometry();
        Placement p;
        p.left = g.left;
        p.top = g.top;
        p.right = g.right;
        p.bottom = g.bottom;
        p.showCommand = isVisible() ? 1 : 3;
        storePlacement(*settings_, p, false, false);
        // A clean end leaves nothing to recover.
        settings_->setSakerhetsSystemBackupFil(RWCString());
        settings_->setSakerhetsSystemAktuellFil(RWCString());
        settings_->flush();
    }
    closeDocument();
    backupTimer_.reset();
    if (!backupFileName_.isNull() && CSaveRetrieveEngine::isInBackupFolder(backupFileName_)) {
        clearReadOnly(backupFileName_);
        kit::removeFile(backupFileName_);
    }
    if (splash_) {
        CSplashWindow* s = splash_;
        splash_ = nullptr;
        delete s;
    }
    endpoint_.close();
    if (applicationMainWindow() == this)
        setApplicationMainWindow(nullptr);
    engine_.reset();
    settings_.reset();
}

// ---- Start ----

void UXMain::initialize()
{
    setApplicationMainWindow(this);
    if (const int bitmap = getApplicationFlag(16))
        splash_ = new CSplashWindow(this, bitmap, 3);

    calculatorMessage_ = kit::gui::registerMessage("KulrixMessage");
    settings_ = std::make_unique<CFrameSettings>(year_, extension_, documentType_, programName_);
    if (settings_->getSkrivbordMappNamn().isNull())
        settings_->setSkrivbordMappNamn("Malmqvistdata");

    const bool firstRun = settings_->isFirstRun();
    const RWCString storedVersionText = settings_->getVersionsId();
    const int storedVersion = settings_->getInt("programInformation\\versionsNummer");
    ProgramIdentity id{programName_, year_, getApplicationText(7), version_, revision_, "zMDIAppFrame",
                       extension_, documentType_};
    if (firstRun || storedVersionText != id.versionText) {
        box(versionMessage(id, firstRun, storedVersionText), kit::mb::Ok | kit::mb::IconInformation);
        maintainProgramGroup(*settings_, id, firstRun, storedVersionText,
                             kit::pathText(kit::folders().executable()));
        onNewVersion(storedVersion, version_, firstRun);
        createDocumentFolders(*settings_);
    }
    writeVersionMarkers(*settings_, id);
    writeStartDefaults(*settings_);
    zoom_ = readZoomSettings(*settings_);

    // The document engine, its timer and the frame's command ranges.
    engine_.reset(createSaveRetrieveEngine());
    if (engine_) {
        engine_->callbacks.messageText = kit::Callback<RWCString(int)>(this, &UXMain::getApplicationText);
        engine_->callbacks.statusText = kit::Callback<void(const RWCString&)>(this, &UXMain::setStatusText);
        engine_->callbacks.progress = kit::Callback<void(float)>(this, &UXMain::setProgress);
        engine_->callbacks.closeDocument = kit::Callback<int()>(this, &UXMain::closeDocument);
        engine_->callbacks.ownerCommand = kit::Callback<int(kit::CommandEvent&)>(this, &UXMain::onCommand);
        engine_->callbacks.windowTitle = kit::Callback<void()>(this, &UXMain::updateFrameCaption);
        engine_->callbacks.pageProvider =
            kit::Callback<void(int, int, CUxForm*&, zEvH*&, CForm2Dlist*)>(this, &UXMain::providePage);
        engine_->callbacks.fieldNotification =
            kit::Callback<void(CUxForm*, zEvH*, int)>(this, &UXMain::notifyFieldQuietly);
        engine_->callbacks.formCreation = kit::Callback<void(int, int)>(this, &UXMain::createFormInstance);
        engine_->callbacks.seriesRenumbering = kit::Callback<void(CForm2Dlist*, int)>(this, &UXMain::renumberSeries);
        engine_->callbacks.attachmentRenumbering =
            kit::Callback<void(CForm2Dlist*, int, int, int)>(this, &UXMain::setAttachmentNumber);
    }
    secondFileName_ = RWCString();
    header_ = CPublicPart(getProgramName(), version_, 18);
    bind(401, 405, [this](kit::CommandEvent& e) { return engine_ ? engine_->openRecentFile(e) : 0; });
    bind(412, 427, [this](kit::CommandEvent& e) { return onZoomCommand(e); });
    bind(13002, 13002, [this](kit::CommandEvent& e) { return splashGone(e); });
    if (const int before = getApplicationFlag(14)) {
        menu_.insertBefore(before, {
            {444, "Veltoran"}, {442, "Trulsig"}, {445, "Rimforsen"}, {450, "Hagelby"}, {0, ""},
            {441, "Fenmarken"}, {0, ""}, {446, "Tilder"}, {0, ""}, {461, "Kvistberg"}, {0, ""},
        });
    }

    const StartCommandLine cmd = handleCommandLine_ ? parseStartCommandLine(commandLine_) : StartCommandLine{};
    const bool print = kit::foldCase(cmd.option) == "/p";
    if (!print) {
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
        layoutBars();
        show();
    } else {
        printRun_ = true;
        if (!cmd.first.isNull() && fileExists(cmd.first)) {
            CPublicPart header;
            if (engine_ && engine_->openDocument(cmd.first, &header, &privatePart_, &formList_, false))
                printProject();
            exitApplication();
        } else {
            // Nothing to print: say so and end with an error code.
            box("Filen " + (cmd.first.isNull() ? RWCString("som ska skrivas ut") : cmd.first) + " finns inte.",
                kit::mb::Ok | kit::mb::IconStop);
            quitPosted_ = true;
            kit::gui::quit(2);
        }
    }

    if (!print) {
        const Recovery r = prepareRecovery(*settings_);
        backupFileName_ = r.backupFile;
        if (!r.leftBackup.isNull()) {
            if (box(recoveryQuestion(), kit::mb::YesNo | kit::mb::IconStop) == kit::mb::IdYes && engine_) {
                // Taken back as an untitled return: the user saves it under the name that applies.
                CPublicPart header;
                if (engine_->openDocument(r.leftBackup, &header, &privatePart_, &formList_, true))
                    modified_ = 1;
            }
            discardLeftBackup(r.leftBackup);
        } else if (engine_) {
            const RWCString option = kit::foldCase(cmd.option);
            const auto open = [&](const RWCString& file) {
                CPublicPart header;
                return engine_->openDocument(file, &header, &privatePart_, &formList_, false);
            };
            if (option.length() == 2 && option != "/s" && option != "/t") {
                handleCommandLineOption(cmd.option, cmd.first);
            } else if (option == "/s") {
                if (!cmd.first.isNull() && fileExists(cmd.first)) {
                    if (!cmd.second.isNull() && fileExists(cmd.second))
                        open(cmd.second);
                    engine_->importSie(cmd.first);
                    modified_ = 1;
                }
            } else if (option == "/t") {
                if (!cmd.first.isNull() && fileExists(cmd.first)) {
                    engine_->openDocumentDialog(true);
                    engine_->importSie(cmd.first);
                    modified_ = 1;
                }
            } else if (!cmd.first.isNull() && fileExists(cmd.first)) {
                open(cmd.first);
            }
        }
        backupTimer_ = std::make_unique<kit::gui::Timer>(this, &UXMain::backupTimer, 300000);
    }

    if (splash_)
        splash_->close();

    if (!print) {
        kit::ipc::Hello hello;
        hello.programKey = settings_->getProgramKey();
        hello.className = "zMDIAppFrame";
        hello.title = caption();
        hello.pid = static_cast<std::uint32_t>(::getpid());
        hello.mainWindow = handle();
        anotherInstance_ = kit::ipc::anotherInstanceRunning(hello.className + "_" + hello.programKey);
        hello.className = hello.className + "_" + hello.programKey;
        endpoint_.open(hello);
        if (singleInstanceCheck_ && anotherInstance_)
            box("OBS! Detta program finns redan uppstartat", kit::mb::Ok | kit::mb::IconStop);

        if (const auto message = checkDataFolder(*settings_, suggestDataFolder(id))) {
            box(*message, kit::mb::Ok | kit::mb::IconStop);
            if (const int c = getApplicationFlag(22))
                postFrameCommand(c);
        }
    }
}

// ---- Commands ----

void UXMain::bind(int first, int last, Handler handler)
{
    bindings_.push_back(Binding{first, last, std::move(handler)});
}

bool UXMain::isBound(int id) const
{
    for (const Binding& b : bindings_)
        if (id >= b.first && id <= b.last)
            return true;
    return false;
}

int UXMain::dispatchCommand(kit::CommandEvent& e)
{
    for (const Binding& b : bindings_) {
        if (e.id >= b.first && e.id <= b.last) {
            if (onHandlerCalled)
                onHandlerCalled(e.id);
            if (const int r = b.handler(e))
                return r;
            break;
        }
    }
    return onCommand(e);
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

bool UXMain::translateAccelerator(int virtualKey, unsigned modifiers)
{
    const auto* table = kit::gui::Resources::accelerators(500);
    if (!table || !isEnabled())
        return false;
    for (const auto& a : table->entries) {
        const unsigned mods = (a.ctrl ? unsigned(kit::gui::ControlKey) : 0u) | (a.shift ? unsigned(kit::gui::ShiftKey) : 0u)
            | (a.alt ? unsigned(kit::gui::AltKey) : 0u);
        if (mods != modifiers || virtualKeyOf(a.key) != virtualKey)
            continue;
        kit::CommandEvent e(static_cast<std::uint16_t>(a.command), 1);
        if (a.frame)
            onCommand(e);
        else
            dispatchCommand(e);
        return true;
    }
    return false;
}

int UXMain::onKeyDown(int virtualKey, unsigned modifiers)
{
    return translateAccelerator(virtualKey, modifiers) ? 1 : 0;
}

int UXMain::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case 10033:
        updateCommandStates();
        return 1;
    case 13002:
        splash_ = nullptr;
        return 1;
    case 465:
    case 466: {
        const bool ok = e.id == 465 ? settings_->exportToRegFile() : settings_->importFromRegFile();
        const RWCString text = e.id == 465
            ? "Exporten av programmets inställningar till " + settings_->regFilePath()
            : "Importen av programmets inställningar från " + settings_->regFilePath();
        box(text + (ok ? " gick bra." : " gick inte bra."), ok ? kit::mb::IconInformation : kit::mb::IconStop);
        return 1;
    }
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
    case 10048:
    case 10049:
        // Page, instance and attachment moves need an active form window; without one they do nothing.
        return 1;
    default:
        // Passed to the active child window; there is none yet.
        return 0;
    }
}

int UXMain::splashGone(kit::CommandEvent&)
{
    splash_ = nullptr;
    return 1;
}

int UXMain::handleMessage(kit::Message& m)
{
    if (m.msg == calculatorMessage_ && calculatorMessage_ != 0)
        return 0;   // pasted into the active form window; there is none
    if (m.msg == kit::msg::SysCommand && m.wParam == kit::msg::ScClose)
        return exitApplication();
    if (m.msg == mainmsg::GotoField) {
        const long f = static_cast<long>(m.lParam);
        openForm(static_cast<int>(f / 1000000), static_cast<int>(m.wParam), static_cast<int>(f / 1000),
                 static_cast<int>(f % 1000));
        return 1;
    }
    if (m.msg == mainmsg::ReopenFormWindow)
        return 0;   // no active form window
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
    if (!destroyed_)
        if (const int refused = closeAllChildren())
            return refused;
    modified_ = 0;
    formList_.deleteAll();
    privatePart_.reset();
    // The engine gives back the file's mark and lock and empties the open-file setting.
    if (engine_)
        engine_->closeCurrentFile();
    fileName_ = RWCString();
    secondFileName_ = RWCString();
    if (settings_)
        settings_->setSakerhetsSystemAktuellFil(RWCString());
    if (!destroyed_) {
        updateCommandStates();
        rebuildProjectPane(0);
        updateFrameCaption();
    }
    return 0;
}

int UXMain::saveDocument()
{
    return engine_ ? engine_->save() : 0;
}

int UXMain::saveDocumentAs()
{
    return engine_ ? engine_->saveDocumentAs() : 0;
}

int UXMain::openDocumentDialog(int thisYear)
{
    return engine_ ? engine_->openDocumentDialog(thisYear != 0) : 0;
}

int UXMain::closeActiveChild()
{
    return 0;
}

int UXMain::closeAllChildren()
{
    return 0;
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

void UXMain::enableCommand(int command, bool enabled)
{
    menu_.enable(command, enabled);
    if (toolbar_)
        if (auto* b = toolbar_->button(command))
            b->enable(enabled);
}

void UXMain::checkCommand(int command, bool on)
{
    menu_.enable(command, true);
    menu_.check(command, on);
}

void UXMain::showToolbar(int p)
{
    if (toolbar_) {
        if (p && !toolbarShown_) {
            toolbarShown_ = true;
            toolbar_->show();
        } else if (!p && toolbarShown_) {
            toolbarShown_ = false;
            toolbar_->hide();
        }
        layoutBars();
    }
    if (const int c = getApplicationFlag(6))
        menu_.check(c, p != 0);
    if (settings_)
        settings_->setInt("huvudFonster\\verktygsRad", p ? 0 : 1);
}

void UXMain::showStatusLine(int p)
{
    if (statusLine_) {
        if (p && !statusLineShown_) {
            statusLineShown_ = true;
            statusLine_->show();
        } else if (!p && statusLineShown_) {
            statusLineShown_ = false;
            statusLine_->hide();
        }
        layoutBars();
    }
    if (const int c = getApplicationFlag(7))
        menu_.check(c, p != 0);
    if (settings_)
        settings_->setInt("huvudFonster\\statusRad", p ? 0 : 1);
}

int UXMain::showWindowElement(int flagIndex, const char* settingKey, int p)
{
    if (const int c = getApplicationFlag(flagIndex))
        menu_.check(c, p != 0);
    if (settings_) {
        settings_->setInt(settingKey, p ? 0 : 1);
        if (RWCString(settingKey) == "huvudFonster\\blanketthanterare")
            settings_->setInt("projektHanteraren\\infoTyp", p ? 605 : 606);
    }
    return 1;
}

void UXMain::applyZoomText(const RWCString& text)
{
    zoom_ = zoomFromText(text);
}

int UXMain::onZoomCommand(kit::CommandEvent& e)
{
    const auto z = zoomForCommand(e.id);
    if (!z)
        return 0;
    zoom_ = *z;
    return 1;
}

int UXMain::notAvailable(const RWCString& what)
{
    box(what + " är inte tillgängligt ännu i den här versionen av programmet.", kit::mb::Ok | kit::mb::IconInformation);
    return 1;
}

void UXMain::onNewVersion(int, int, bool) {}

bool UXMain::handleCommandLineOption(const RWCString&, const RWCString&)
{
    return true;
}

CSaveRetrieveEngine* UXMain::createSaveRetrieveEngine()
{
    return new CSaveRetrieveEngine(handle(), &modified_, programName_, year_, extension_, &fileName_,
                                   &backupFileName_, &privatePart_, &header_, &formList_, settings_.get());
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

void UXMain::menuSelect(int id)
{
    const MainMenu::Item* it = menu_.find(id);
    setStatusText(it ? it->hint : RWCString());
}

// ---- Layout ----

int UXMain::onSize(kit::gui::Size)
{
    layoutBars();
    return 0;
}

void UXMain::layoutBars()
{
    const kit::gui::Size s = clientSize();
    int top = 0;
    if (menuRow_) {
        menuRow_->setGeometry(kit::gui::Rect::fromSize(0, 0, s.width, menuRow_->height()));
        menuRow_->layout(s.width);
        top += menuRow_->height();
    }
    if (toolbar_ && toolbarShown_)
        toolbar_->setGeometry(kit::gui::Rect::fromSize(0, top, s.width, tbMainMainTools::barHeight));
    if (statusLine_ && statusLineShown_) {
        statusLine_->setGeometry(
            kit::gui::Rect::fromSize(0, s.height - StatusLine::lineHeight, s.width, StatusLine::lineHeight));
        statusLine_->layout(s.width);
    }
}

// ---- Status ----

void UXMain::setStatusText(const RWCString& text)
{
    if (statusLine_ && text.length() < 500)
        statusLine_->setText(text);
}

void UXMain::setProgress(float percent)
{
    if (statusLine_)
        statusLine_->setProgress(percent);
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

RWCString UXMain::getPersonalNo() const { return privatePart_.getPersonalNo(); }
RWCString UXMain::getNamn() const { return privatePart_.getNamn(); }
RWCString UXMain::getGatuadress() const { return privatePart_.getGatuadress(); }
RWCString UXMain::getCO() const { return privatePart_.getCO(); }
RWCString UXMain::getPostnummer() const { return privatePart_.getPostnummer(); }
RWCString UXMain::getPostort() const { return privatePart_.getPostort(); }
RWCString UXMain::getLand() const { return privatePart_.getLand(); }
RWCString UXMain::getTelefonBostad() const { return privatePart_.getTelefonBostad(); }
RWCString UXMain::getTelefonArbete() const { return privatePart_.getTelefonArbete(); }
RWCString UXMain::getKommun() const { return privatePart_.getKommun(); }
RWCString UXMain::getForsamling() const { return privatePart_.getForsamling(); }
RWCString UXMain::getLkfKod() const { return privatePart_.getLkfKod(); }
RWCString UXMain::getRakenskapsar() const { return privatePart_.getRakenskapsar(); }
RWCString UXMain::getKundnummer() const { return privatePart_.getKundnummer(); }
double UXMain::getKommunalskatt() const { return privatePart_.getKommunalskatt(); }
double UXMain::getKyrkoavgift() const { return privatePart_.getKyrkoavgift(); }
double UXMain::getBegravningsavgift() const { return privatePart_.getBegravningsavgift(); }
double UXMain::getEgnaKommunalskatter() const { return privatePart_.getEgnaKommunalskatter(); }
double UXMain::getTillhorSvKyrkan() const { return privatePart_.getTillhorSvKyrkan(); }
double UXMain::getLamnasViaSRU() const { return privatePart_.getLamnasViaSRU(); }
double UXMain::getEgenBilagenumrering() const { return privatePart_.getEgenBilagenumrering(); }
double UXMain::getExportViaSRU() const { return privatePart_.getExportViaSRU(); }
void UXMain::setExportViaSRU(double value) { privatePart_.setExportViaSRU(value); }
double UXMain::getCivilstand() const { return privatePart_.getCivilstand(); }

// ---- Splash ----

CSplashWindow::CSplashWindow(UXMain* frame, int bitmapId, int seconds) : frame_(frame)
{
    picture_ = std::make_unique<kit::gui::zBitmap>();
    picture_->loadResource(bitmapId);
    const int w = picture_->isNull() ? 400 : picture_->width();
    const int h = picture_->isNull() ? 260 : picture_->height();
    resize(w, h);
    move(200, 200);
    if (seconds > 0)
        timer_ = std::make_unique<kit::gui::Timer>(this, &CSplashWindow::expired, seconds * 1000);
    show();
    update();
}

CSplashWindow::~CSplashWindow() = default;

int CSplashWindow::draw(kit::gui::Display& d)
{
    if (picture_ && !picture_->isNull())
        d.drawBitmapAt(*picture_, 0, 0);
    return 1;
}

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
