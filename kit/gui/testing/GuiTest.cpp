#include "kit/gui/testing/GuiTest.h"
#include "kit/gui/Frame.h"
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QAction>

#include "kit/gui/Application.h"
#include "kit/gui/ThemeIconsImpl.h"
#include "kit/gui/WindowImpl.h"
#include "kit/tools/Regional.h"

#if __has_include("kit/win/testing/TempEnvironment.h")
#include "kit/win/testing/TempEnvironment.h"
#define VT_HAVE_TEMP_ENVIRONMENT 1
#endif

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>

namespace kit::gui::testing {

struct IconThemeScope::Saved {
    QStringList paths;
    QString name;
};

IconThemeScope::IconThemeScope(const std::string& folder, const std::string& name)
    : saved_(std::make_unique<Saved>(Saved{QIcon::themeSearchPaths(), QIcon::themeName()})), name_(name)
{
    QIcon::setThemeSearchPaths(saved_->paths + QStringList{QString::fromStdString(folder)});
    reselect();
}

IconThemeScope::~IconThemeScope()
{
    QIcon::setThemeSearchPaths(saved_->paths);
    QIcon::setThemeName(saved_->name);
    themeicons::forget();
}

void IconThemeScope::reselect()
{
    // Qt drops its pictures of a theme with a change of name.
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setThemeName(QString::fromStdString(name_));
    themeicons::forget();
}

std::string themePictureFile() { return themeicons::cacheFile().toStdString(); }
void forgetThemePictures() { themeicons::forget(); }

void ensureOffscreenApplication()
{
    const char* p = std::getenv("QT_QPA_PLATFORM");
    if (!p || !*p)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureApplication();
}

struct GuiTest::Environment {
#ifdef VT_HAVE_TEMP_ENVIRONMENT
    kit::testing::TempEnvironment env;
#endif
};

GuiTest::GuiTest()
{
    ensureOffscreenApplication();
    environment_ = std::make_unique<Environment>();
    kit::Clock::install(&clock);
    kit::Regional::set(kit::RegionalValues{});
}

GuiTest::~GuiTest()
{
    settle();
    kit::Clock::install(nullptr);
    environment_.reset();
}

void GuiTest::settle()
{
    for (int i = 0; i < 3; ++i) {
        processPendingEvents();
        deliverFocusNotifications();
    }
}

bool showsFreshPaint(const Window& w)
{
    QWidget* widget = w.qwidget();
    if (!widget || !widget->isVisible())
        return false;
    processPendingEvents();
    QScreen* screen = widget->screen();
    if (!screen)
        return false;
    // The part of the widget that is on the screen (a window may reach past the screen's edge), as
    // the screen shows it and as the widget paints it.
    const QRect global = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).intersected(screen->geometry());
    if (global.isEmpty())
        return false;
    const QRect local(widget->mapFromGlobal(global.topLeft()), global.size());
    const QImage shown = screen->grabWindow(0, global.x() - screen->geometry().x(), global.y() - screen->geometry().y(),
                                            global.width(), global.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = widget->grab(local).toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == fresh;
}

bool GuiTest::grab(const Window& w, const std::string& pngPath)
{
    QWidget* widget = w.qwidget();
    return widget && widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

namespace {
QAction* menuBarAction(zMDIAppFrame& frame, int id)
{
    auto* main = qobject_cast<QMainWindow*>(frame.qwidget());
    if (!main)
        return nullptr;
    // A person opens the drop-down before picking an item.
    frame.buildMenus();
    for (QAction* a : main->menuBar()->findChildren<QAction*>())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}
} // namespace

bool hasMenuItem(zMDIAppFrame& frame, int id) { return menuBarAction(frame, id) != nullptr; }

bool triggerMenuItem(zMDIAppFrame& frame, int id)
{
    QAction* a = menuBarAction(frame, id);
    if (a)
        a->trigger();
    return a != nullptr;
}

bool hoverMenuItem(zMDIAppFrame& frame, int id)
{
    QAction* a = menuBarAction(frame, id);
    if (a)
        a->hover();
    return a != nullptr;
}

bool clickMenuItem(zMDIAppFrame& frame, int id)
{
    QAction* a = menuBarAction(frame, id);
    auto* main = qobject_cast<QMainWindow*>(frame.qwidget());
    auto* menu = a ? qobject_cast<QMenu*>(a->parent()) : nullptr;
    if (!menu || !main || qobject_cast<QMenu*>(menu->parent()))
        return false;   // items of the bar's own drop-downs only
    QMenuBar* bar = main->menuBar();
    bar->setActiveAction(menu->menuAction());
    if (!menu->isVisible())
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
    processPendingEvents();
    if (!menu->isVisible())
        return false;
    const QPoint at = menu->actionGeometry(a).center();
    const QPoint global = menu->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &release);
    return true;
}

std::vector<std::string> menuBarTexts(zMDIAppFrame& frame)
{
    std::vector<std::string> texts;
    if (auto* main = qobject_cast<QMainWindow*>(frame.qwidget()))
        for (QAction* a : main->menuBar()->actions())
            texts.push_back(a->text().toStdString());
    return texts;
}

void pressKey(Window& w, int vkCode, bool ctrl, bool shift)
{
    int key = vkCode;
    switch (vkCode) {
    case vk::Back: key = Qt::Key_Backspace; break;
    case vk::Tab: key = Qt::Key_Tab; break;
    case vk::Return: key = Qt::Key_Return; break;
    case vk::Escape: key = Qt::Key_Escape; break;
    case vk::Prior: key = Qt::Key_PageUp; break;
    case vk::Next: key = Qt::Key_PageDown; break;
    case vk::End: key = Qt::Key_End; break;
    case vk::Home: key = Qt::Key_Home; break;
    case vk::Left: key = Qt::Key_Left; break;
    case vk::Up: key = Qt::Key_Up; break;
    case vk::Right: key = Qt::Key_Right; break;
    case vk::Down: key = Qt::Key_Down; break;
    case vk::Insert: key = Qt::Key_Insert; break;
    case vk::Delete: key = Qt::Key_Delete; break;
    default: break;   // letters, digits and the space have the same codes
    }
    Qt::KeyboardModifiers mods;
    if (ctrl)
        mods |= Qt::ControlModifier;
    if (shift)
        mods |= Qt::ShiftModifier;
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w.qwidget(), &e);
}

void pressKeyNamed(Window& w, const std::string& keyText)
{
    Qt::KeyboardModifiers mods;
    std::string key = keyText;
    for (std::size_t plus = key.find('+'); plus != std::string::npos && plus + 1 < key.size(); plus = key.find('+')) {
        const std::string modifier = key.substr(0, plus);
        if (modifier == "Ctrl")
            mods |= Qt::ControlModifier;
        else if (modifier == "Shift")
            mods |= Qt::ShiftModifier;
        else if (modifier == "Alt")
            mods |= Qt::AltModifier;
        else
            break;
        key = key.substr(plus + 1);
    }
    static const std::pair<const char*, const char*> portable[] = {
        {"PageUp", "PgUp"}, {"PageDown", "PgDown"}, {"Insert", "Ins"}, {"Delete", "Del"}, {"Enter", "Return"}};
    for (const auto& [name, text] : portable)
        if (key == name)
            key = text;
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
    const int code = sequence.isEmpty() ? 0 : sequence[0].key();
    QKeyEvent e(QEvent::KeyPress, code, mods);
    QApplication::sendEvent(w.qwidget(), &e);
}

void typeText(Window& w, const RWCString& text)
{
    const QString all = toQString(text);
    for (const QChar c : all) {
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode()
                        : c == QChar(' ')                         ? int(Qt::Key_Space)
                                                                  : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.qwidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w.qwidget(), &release);
    }
}

void clickAt(Window& w, Point p)
{
    QWidget* widget = w.qwidget();
    const QPointF local(p.x, p.y);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace kit::gui::testing
