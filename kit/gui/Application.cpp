#include "kit/gui/Application.h"

#include "kit/gui/Display.h"
#include "kit/gui/Window.h"
#include "kit/tools/CodePage.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace kit::gui {

namespace {

struct LoopState {
    bool quit = false;
    int code = 0;
    kit::Callback<int()> idle;
    int waitCursors = 0;
};

LoopState& loop()
{
    static LoopState s;
    return s;
}

// The application object made by ensureApplication lives to the end of the process.
int g_argc = 1;
char g_arg0[] = "veltoran";
char* g_argv[] = {g_arg0, nullptr};

// Swedish texts Qt's catalogues lack: the standard buttons of every dialog box (Qt asks its platform
// theme for them) and the file dialog's words that Qt's Swedish catalogue leaves in English.
class MissingSwedishTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        (void)disambiguation;
        (void)n;
        struct Text {
            const char* context;
            const char* source;
            const char16_t* swedish;
        };
        static const Text texts[] = {
            {"QPlatformTheme", "OK", u"OK"},
            {"QPlatformTheme", "Save", u"Spara"},
            {"QPlatformTheme", "Save All", u"Spara alla"},
            {"QPlatformTheme", "Open", u"Öppna"},
            {"QPlatformTheme", "&Yes", u"&Ja"},
            {"QPlatformTheme", "Yes to &All", u"Ja till &alla"},
            {"QPlatformTheme", "&No", u"&Nej"},
            {"QPlatformTheme", "N&o to All", u"N&ej till alla"},
            {"QPlatformTheme", "Abort", u"Avbryt"},
            {"QPlatformTheme", "Retry", u"Försök igen"},
            {"QPlatformTheme", "Ignore", u"Ignorera"},
            {"QPlatformTheme", "Close", u"Stäng"},
            {"QPlatformTheme", "Cancel", u"Avbryt"},
            {"QPlatformTheme", "Discard", u"Förkasta"},
            {"QPlatformTheme", "Help", u"Hjälp"},
            {"QPlatformTheme", "Apply", u"Verkställ"},
            {"QPlatformTheme", "Reset", u"Återställ"},
            {"QPlatformTheme", "Restore Defaults", u"Återställ standardvärden"},
            {"QFileDialog", "Look in:", u"Leta i:"},
            {"QFileDialog", "Files of type:", u"Filformat:"},
            {"QFileSystemModel", "Computer", u"Dator"},
            {"QFileSystemModel", "Name", u"Namn"},
            {"QFileSystemModel", "Size", u"Storlek"},
            {"QFileSystemModel", "Date Modified", u"Ändringsdatum"},
        };
        if (!context || !source)
            return QString();
        for (const Text& t : texts)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
                return QString::fromUtf16(t.swedish);
        return QString();
    }
};

// Qt's own dialogs (file choosers, colour and font dialogs, standard buttons) speak Swedish like the
// program: Qt's Swedish catalogue where it has a text, the program's own where it has none.
void installSwedishTexts(QCoreApplication& app)
{
    // Translators installed later are asked first: the program's texts are the last resort.
    app.installTranslator(new MissingSwedishTexts(&app));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qt_sv", "qtbase_sv"}) {
        auto* catalogue = new QTranslator(&app);
        if (catalogue->load(QString::fromLatin1(name), folder))
            app.installTranslator(catalogue);
        else
            delete catalogue;
    }
}

// The desktop's icon theme names the program's pictures. Where the desktop names none (a bare X
// server, the offscreen platform) or lacks a picture, the Adwaita theme the program installs stands in.
void prepareIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    QStringList dataDirs{qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"))};
    dataDirs += qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                    .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& d : dataDirs) {
        const QString icons = d + QStringLiteral("/icons");
        if (!paths.contains(icons) && QDir(icons).exists())
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace

bool displayAvailable(std::string* missing)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        return true;
    // The text is Windows-1252 like every literal; the terminal gets UTF-8.
    if (missing)
        *missing = kit::toUtf8(RWCString("Ingen grafisk skärm hittades: varken DISPLAY eller WAYLAND_DISPLAY är satt. "
                   "Starta programmet i en skrivbordsmiljö eller under en virtuell skärm (xvfb-run).\n"
                   "No graphical display found: neither DISPLAY nor WAYLAND_DISPLAY is set. "
                   "Start the program in a desktop session or under a virtual display (xvfb-run)."));
    return false;
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    auto* app = new QApplication(g_argc, g_argv);
    installSwedishTexts(*app);
    prepareIconTheme();
}

bool hasApplication() { return QCoreApplication::instance() != nullptr; }

std::vector<RWCString> commandLineArguments(int argc, char** argv)
{
    std::vector<RWCString> out;
    for (int i = 1; i < argc; ++i) {
        bool lossless = true;
        out.push_back(kit::fromUtf8(argv[i], &lossless));
    }
    return out;
}

namespace {
RWCString joinedCommandLine(const std::vector<RWCString>& arguments)
{
    RWCString out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const RWCString& a = arguments[i];
        if (i > 0)
            out.append(' ');
        if (a.contains(" ") || a.isNull())
            out.append('"').append(a).append('"');
        else
            out.append(a);
    }
    return out;
}
} // namespace

RWCString commandLineText(int argc, char** argv)
{
    return joinedCommandLine(commandLineArguments(argc, argv));
}

int run(int argc, char** argv, const std::function<int(const RWCString&)>& applicationMain,
        const std::function<void()>& atEnd)
{
    return run(argc, argv, std::function<int(const std::vector<RWCString>&)>(
                               [&](const std::vector<RWCString>& arguments) {
                                   return applicationMain(joinedCommandLine(arguments));
                               }),
               atEnd);
}

int run(int argc, char** argv, const std::function<int(const std::vector<RWCString>&)>& applicationMain,
        const std::function<void()>& atEnd)
{
    static int s_argc;
    s_argc = argc;
    QApplication app(s_argc, argv);
    // The font database (the system's font configuration and its list of fonts) is read on a thread
    // of its own while the start builds its windows; the first text measured waits for it. It loads
    // no font: Qt keeps loaded fonts per thread, so the GUI thread could not use one loaded here.
    std::thread fonts([] { QFontDatabase::families(); });
    struct Join {
        std::thread& t;
        ~Join()
        {
            t.join();
            finishBitmapPrefetch();
        }
    } joinFonts{fonts};
    app.setQuitOnLastWindowClosed(false);
    installSwedishTexts(app);
    prepareIconTheme();
#ifndef QT_NO_SESSIONMANAGER
    // The end of the desktop session reaches the main window as message 22 (end of session).
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager&) {
        if (Window* w = mainWindow()) {
            kit::Message m(kit::msg::EndSession, 1);
            w->sendMessage(m);
        }
    });
#endif
    loop().quit = false;
    struct End {
        const std::function<void()>& atEnd;
        ~End()
        {
            if (atEnd)
                atEnd();
        }
    } end{atEnd};
    // The application object has taken the toolkit's own options out of argv.
    const int start = applicationMain(commandLineArguments(s_argc, argv));
    if (start != 0)
        return start;
    while (getAndDispatch()) {
    }
    processPendingEvents();
    return loop().code;
}

void quit(int code)
{
    loop().quit = true;
    loop().code = code;
    if (auto* d = QAbstractEventDispatcher::instance())
        d->wakeUp();
}

bool quitRequested() { return loop().quit; }
int quitCode() { return loop().code; }

bool peekMessage()
{
    // Dispatch what is already there without waiting; the loop then knows whether more waits.
    QCoreApplication::sendPostedEvents();
    auto* d = QAbstractEventDispatcher::instance();
    return d && d->processEvents(QEventLoop::AllEvents);
}

bool getAndDispatch()
{
    if (loop().quit)
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (loop().quit)
        return false;
    if (!loop().idle.empty() && loop().idle() != 0)
        return !loop().quit;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !loop().quit;
}

void processPendingEvents()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void setIdleHandler(kit::Callback<int()> idle) { loop().idle = std::move(idle); }

void postToGui(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [f = std::move(fn)] { f(); }, Qt::QueuedConnection);
}

unsigned registerMessage(const RWCString& name)
{
    static std::mutex m;
    static std::map<std::string, unsigned> ids;
    std::lock_guard g(m);
    std::string key = name.str();
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = ids.find(key);
    if (it != ids.end())
        return it->second;
    const unsigned id = 0xC000 + static_cast<unsigned>(ids.size());
    ids[key] = id;
    return id;
}

// ---------------------------------------------------------------- timers

struct Timer::Impl {
    QTimer timer;
    kit::Callback<int(Timer*)> fn;
};

Timer::Timer() : impl_(std::make_unique<Impl>())
{
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] { impl_->fn(this); });
}

Timer::~Timer() = default;

void Timer::setHandler(kit::Callback<int(Timer*)> fn) { impl_->fn = std::move(fn); }
void Timer::start(int ms) { impl_->timer.start(ms); }
void Timer::stop() { impl_->timer.stop(); }
bool Timer::isActive() const { return impl_->timer.isActive(); }
int Timer::interval() const { return impl_->timer.interval(); }

// ---------------------------------------------------------------- cursors

CursorShape cursorForResource(int id)
{
    switch (id) {
    case 11014: return CursorShape::Hand;
    case 11015: return CursorShape::Drag;
    case 12001: return CursorShape::Cross;
    case 12002: return CursorShape::Forbidden;
    case 12003: return CursorShape::SizeWE;
    case 12004: return CursorShape::SizeNS;
    default: return CursorShape::Arrow;
    }
}

BusyCursor::BusyCursor() { showWaitCursor(); }
BusyCursor::~BusyCursor()
{
    if (loop().waitCursors > 0) {
        --loop().waitCursors;
        if (QGuiApplication::instance())
            QGuiApplication::restoreOverrideCursor();
    }
}

void showWaitCursor()
{
    ++loop().waitCursors;
    if (QGuiApplication::instance())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void showArrowCursor()
{
    while (loop().waitCursors > 0) {
        --loop().waitCursors;
        if (QGuiApplication::instance())
            QGuiApplication::restoreOverrideCursor();
    }
}

bool waitCursorShown() { return loop().waitCursors > 0; }

} // namespace kit::gui
