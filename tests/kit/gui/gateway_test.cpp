#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/gui/QtGateway.h"
#include "kit/gui/Window.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/ExitProcess.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

using namespace kit::gui;

namespace {

class GatewayTest : public kit::gui::testing::GuiTest {};

// Answers the Qt box that opens next by clicking the button with this text (or Escape).
void answerNextBox(const QString& buttonText, QString* seenText = nullptr, QMessageBox::Icon* seenIcon = nullptr)
{
    QTimer::singleShot(0, [buttonText, seenText, seenIcon] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenText)
            *seenText = box->windowTitle() + "|" + box->text();
        if (seenIcon)
            *seenIcon = box->icon();
        if (buttonText.isEmpty()) {
            box->reject();
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        box->reject();
    });
}

} // namespace

// With no answerer installed a question fails the running test loudly instead of waiting for a person.
TEST(GatewayWithoutAnswerer, AQuestionFailsTheTest)
{
    kit::gui::testing::ensureOffscreenApplication();
    kit::testing::failOnUnansweredRequests();
    kit::Gateway* previous = kit::installGateway(nullptr);
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(answer = kit::messageBox(0, "Vill du spara?", "Veltoran", kit::mb::YesNoCancel),
                            "Vill du spara?");
    EXPECT_EQ(answer, kit::mb::IdCancel);
    kit::installGateway(previous);
}

TEST_F(GatewayTest, QtMessageBoxShowsTextCaptionAndGivesWin32Answers)
{
    QtGateway qt;
    QString seen;
    answerNextBox(QString::fromUtf8("&Ja"), &seen);
    EXPECT_EQ(qt.messageBox(0, "Första raden\r\nandra", "Veltoran", kit::mb::YesNo | kit::mb::IconQuestion),
              kit::mb::IdYes);
    EXPECT_EQ(seen, QString::fromUtf16(u"Veltoran|Första raden\nandra"));
    // Closing without a choice: No for Yes/No, Cancel where there is one, OK for an OK box.
    answerNextBox(QString());
    EXPECT_EQ(qt.messageBox(0, "t", "c", kit::mb::YesNo), kit::mb::IdNo);
    answerNextBox(QString());
    EXPECT_EQ(qt.messageBox(0, "t", "c", kit::mb::YesNoCancel), kit::mb::IdCancel);
    answerNextBox("OK");
    EXPECT_EQ(qt.messageBox(0, "t", "c", kit::mb::Ok | kit::mb::IconInformation), kit::mb::IdOk);
    answerNextBox(QString::fromUtf8("&Nej"));
    EXPECT_EQ(qt.messageBox(0, "t", "c", kit::mb::YesNoCancel | kit::mb::DefButton2), kit::mb::IdNo);
}

// The dots of a leading capital Ö stay inside the box's text label, whatever the font's ascent.
TEST_F(GatewayTest, TheFirstLineHasRoomForTheMarksOfItsCapitals)
{
    QtGateway qt;
    int room = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QFontMetrics fm(label->font());
        // The first line's baseline lies one ascent below the top of the label's contents.
        room = label->contentsRect().top() + fm.ascent();
        needed = -fm.tightBoundingRect(QString::fromUtf16(u"Öppna blanketten CHKSRU")).top();
        box->accept();
    });
    qt.messageBox(0, "Öppna blanketten CHKSRU för information angående SIE inläsningen.", "Veltoran",
                  kit::mb::Ok | kit::mb::IconInformation);
    EXPECT_GT(needed, 0);
    EXPECT_GE(room, needed);
}

// The dots of the leading Ö are drawn, not cut off: the box's label shows as much more ink for "Ö" than
// for "O" as the letters have when drawn free of any box.
TEST_F(GatewayTest, TheMarksOfALeadingCapitalAreDrawn)
{
    QtGateway qt;
    const auto ink = [](const QImage& image) {
        long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    QFont font;
    const auto boxInk = [&](const char* text) {
        long seen = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            font = label->font();
            QImage shown = label->grab().toImage();
            // Ink against the label's own background.
            const int background = qGray(shown.pixel(shown.width() - 1, shown.height() - 1));
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    seen += std::max(0, background - qGray(shown.pixel(x, y)));
            box->accept();
        });
        qt.messageBox(0, text, "Veltoran", kit::mb::Ok | kit::mb::IconInformation);
        return seen;
    };
    const long dotsInBox = boxInk("Öppna blanketten CHKSRU.") - boxInk("Oppna blanketten CHKSRU.");
    const QFontMetrics fm(font);
    const auto freeInk = [&](const QString& text) {
        QImage image(fm.horizontalAdvance(text) + 8, fm.height() * 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(4, fm.height() * 2, text);
        p.end();
        return ink(image);
    };
    const long dots = freeInk(QString::fromUtf16(u"Ö")) - freeInk(QStringLiteral("O"));
    ASSERT_GT(dots, 0);
    EXPECT_GT(dotsInBox, dots * 3 / 4) << dotsInBox << " of " << dots;
}

// A Return already waiting when the question opens (typed while the program was busy) does not
// answer it; the click after it does.
TEST_F(GatewayTest, KeysTypedBeforeTheQuestionDoNotAnswerIt)
{
    QtGateway qt;
    bool answeredByKey = true;
    QTimer::singleShot(0, [&] {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeModalWidget();
        if (focus) {
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        }
        // After the waiting keys: the person's own answer.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            answeredByKey = box == nullptr;
            if (box)
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Avbryt"))
                        b->click();
        });
    });
    EXPECT_EQ(qt.messageBox(0, "Ändra status?", "Veltoran", kit::mb::OkCancel | kit::mb::IconQuestion), kit::mb::IdCancel);
    EXPECT_FALSE(answeredByKey);
}

TEST_F(GatewayTest, PopupWithoutItemsIsNotShownAndMissingSoundPlaysNothing)
{
    QtGateway qt;
    EXPECT_EQ(qt.trackPopup(0, {}, kit::Point{10, 10}, 0), 0);
    qt.playSound("/no/such/file.wav");   // must neither block nor fail
    kit::DesktopRequest url;
    url.kind = kit::DesktopRequest::OpenUrl;
    url.target = "file:///etc/passwd";
    EXPECT_FALSE(qt.desktop(url));
    kit::DesktopRequest exe;
    exe.kind = kit::DesktopRequest::OpenDocument;
    exe.target = "/bin/sh";
    EXPECT_FALSE(qt.desktop(exe));
}

TEST_F(GatewayTest, AQuestionCarriesTheQuestionMarkAndAnErrorTheStopSign)
{
    QtGateway qt;
    const struct {
        unsigned style;
        QString button;
        QMessageBox::Icon icon;
    } cases[] = {
        {kit::mb::YesNo | kit::mb::IconStop, QString::fromUtf8("&Ja"), QMessageBox::Question},
        {kit::mb::YesNoCancel | kit::mb::IconStop, QString::fromUtf8("&Nej"), QMessageBox::Question},
        {kit::mb::Ok | kit::mb::IconStop, "OK", QMessageBox::Critical},
        {kit::mb::YesNo | kit::mb::IconExclamation, QString::fromUtf8("&Nej"), QMessageBox::Warning},
    };
    for (const auto& c : cases) {
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        answerNextBox(c.button, nullptr, &seen);
        qt.messageBox(0, "Vill du ers\xE4tta dokumentet?", "Veltoran", c.style);
        EXPECT_EQ(seen, c.icon) << c.style;
    }
}

namespace {
struct ChooserSeen {
    QStringList filters;
    QString name;
    QString cancelText;
};

// Looks at the file chooser that opens next and answers it with `path` (empty: Cancel).
void answerNextChooser(ChooserSeen& seen, const QString& path)
{
    QTimer::singleShot(0, [&seen, path] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen.filters = d->nameFilters();
        if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            seen.name = edit->text();
        seen.cancelText = d->labelText(QFileDialog::Reject);
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        d->selectFile(path);
        static_cast<QDialog*>(d)->accept();
    });
}
} // namespace

TEST_F(GatewayTest, FileChooserShowsEachFilterOnceAndNoWildcardName)
{
    QtGateway qt;
    kit::FileRequest r;
    r.kind = kit::FileRequest::Save;
    r.title = "Spara som";
    r.filters = {{"Deklarationer (*.dk7)", "*.dk7"}, {"Alla Filer (*.*)", "*.*"}, {"Texter", "*.txt;*.log"}};
    r.name = "*.dk7";
    r.confirmOverwrite = false;
    ChooserSeen seen;
    answerNextChooser(seen, QString());
    EXPECT_FALSE(qt.chooseFile(r));
    EXPECT_EQ(seen.filters, (QStringList{"Deklarationer (*.dk7)", "Alla Filer (*.*)", "Texter (*.txt *.log)"}));
    EXPECT_EQ(seen.name, QString());
    EXPECT_EQ(seen.cancelText, QStringLiteral("Avbryt"));

    // A real proposed name is preset; the chosen file comes back as the program's path text.
    std::filesystem::create_directories(kit::folders().homeFolder() / "Deklarationer");
    r.name = "Anna Ek.dk7";
    r.folder = "c:\\deklarationer";
    const QString chosen = QString::fromStdString((kit::folders().homeFolder() / "Deklarationer" / "Anna Ek.dk7").string());
    answerNextChooser(seen, chosen);
    const std::optional<RWCString> got = qt.chooseFile(r);
    EXPECT_EQ(seen.name, QStringLiteral("Anna Ek.dk7"));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, RWCString("c:\\Deklarationer\\Anna Ek.dk7"));
}

namespace {
// The program's start with a first step that reports whether Qt's texts are Swedish.
[[noreturn]] void startAndCheckQtTexts()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char name[] = "veltoran";
    char* argv[] = {name, nullptr};
    const int code = kit::gui::run(1, argv, [](const RWCString&) {
        const bool swedish = QCoreApplication::translate("QPlatformTheme", "Cancel") == QStringLiteral("Avbryt")
                             && QCoreApplication::translate("QFileSystemModel", "Name") == QStringLiteral("Namn")
                             && QCoreApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Leta i:");
        kit::gui::quit(swedish ? 0 : 3);
        return 0;
    });
    std::exit(code);
}
} // namespace

// Qt's own dialogs speak Swedish in the program, also where Qt's catalogue has no text. Checked in a
// process of its own: the program's start makes its own application object.
TEST(ProgramStart, QtDialogTextsAreSwedish)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startAndCheckQtTexts(), ::testing::ExitedWithCode(0), "");
}

namespace {
// A program's run whose window (with a child control) is destroyed at the end; 0 when that happens
// while the application object still lives.
[[noreturn]] void runAndEnd(bool refuseStart)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char name[] = "veltoran";
    char* argv[] = {name, nullptr};
    std::unique_ptr<kit::gui::Window> window;
    bool alive = false;
    const int code = kit::gui::run(1, argv, [&](const RWCString&) {
        window = std::make_unique<kit::gui::Window>();
        new kit::gui::zStaticText(window.get(), 1, "barn");
        window->show();
        kit::gui::quit(0);
        return refuseStart ? 5 : 0;
    }, [&] {
        alive = QCoreApplication::instance() != nullptr;
        window.reset();
    });
    std::exit(alive && !window && code == (refuseStart ? 5 : 0) ? 0 : 3);
}
} // namespace

TEST(ProgramStart, WindowsAreDestroyedBeforeTheApplicationObject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndEnd(false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(runAndEnd(true), ::testing::ExitedWithCode(0), "");
}

namespace {

bool mapped(const char* library)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

// In a process of its own: nothing of the sound libraries is loaded until a sound plays.
void playTheFirstSound()
{
    kit::testing::TempEnvironment env{std::filesystem::path(VT_BIN_DIR)};
    kit::resetCaches();
    if (mapped("libvt_sound.so") || mapped("libQt6Multimedia"))
        kit::testing::exitProcess(1);
    const std::filesystem::path wav = env.writeFile("home/ding.wav", "RIFF");
    QtGateway qt;
    qt.playSound(kit::pathText(wav));
    kit::testing::exitProcess(mapped("libvt_sound.so") ? 0 : 2);
}

} // namespace

TEST(Sounds, TheSoundLibraryLoadsWithTheFirstSound)
{
    kit::gui::testing::ensureOffscreenApplication();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playTheFirstSound(), ::testing::ExitedWithCode(0), "");
}

TEST(Sounds, BareNamesLieInTheProgramFolderAndPathTextsResolve)
{
    kit::gui::testing::ensureOffscreenApplication();
    const std::filesystem::path program = std::filesystem::temp_directory_path() / "vt-sounds-program";
    std::filesystem::create_directories(program);
    {
        kit::testing::TempEnvironment env(program);
        std::ofstream(program / "ding.wav") << "RIFF";
        const std::filesystem::path click = env.writeFile("home/Ljud/Click.wav", "RIFF");
        const auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
            std::error_code ec;
            return std::filesystem::equivalent(a, b, ec);
        };
        EXPECT_TRUE(same(kit::gui::soundFile("ding.wav"), program / "ding.wav"));
        EXPECT_TRUE(same(kit::gui::soundFile(kit::pathText(program) + "\\ding.wav"), program / "ding.wav"));
        EXPECT_TRUE(same(kit::gui::soundFile("c:\\ljud\\click.wav"), click)); // lower-cased text
        EXPECT_EQ(kit::gui::soundFile("about.wav"), std::filesystem::path());
        EXPECT_EQ(kit::gui::soundFile(""), std::filesystem::path());
    }
    std::filesystem::remove_all(program);
}

// A Return pressed again after the box it closed has gone was meant for that box: the window under it
// does not get it, while other keys, a later Return and the next box of a run do.
TEST_F(GatewayTest, AnAnswerKeyForAClosedBoxReachesNoOtherWindow)
{
    struct Counting : QWidget {
        std::vector<int> keys;
        void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
    } below;
    below.setFocusPolicy(Qt::StrongFocus);
    below.show();
    below.activateWindow();
    below.setFocus();
    kit::gui::processPendingEvents();

    QtGateway qt;
    const auto pressOn = [](QWidget* w, int key) {
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : ""));
    };
    // The box is answered by Return once its typed-ahead keys are past; a second Return and an "a" follow
    // at once; then a second box of the run is answered by Return in the same way.
    const auto answerByReturn = [&](bool thenMore) {
        QTimer::singleShot(0, [&, thenMore] {
            QTimer::singleShot(0, [&, thenMore] {
                QTimer::singleShot(0, [&, thenMore] {
                    QWidget* box = QApplication::activeModalWidget();
                    ASSERT_NE(box, nullptr);
                    pressOn(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
                    if (thenMore) {
                        pressOn(&below, Qt::Key_Return);
                        pressOn(&below, Qt::Key_A);
                    }
                });
            });
        });
    };
    answerByReturn(true);
    EXPECT_EQ(qt.messageBox(0, "Första frågan?", "Veltoran", kit::mb::YesNo | kit::mb::IconQuestion), kit::mb::IdYes);
    kit::gui::processPendingEvents();
    answerByReturn(false);
    EXPECT_EQ(qt.messageBox(0, "Andra frågan?", "Veltoran", kit::mb::YesNo | kit::mb::IconQuestion), kit::mb::IdYes);
    kit::gui::processPendingEvents();
    EXPECT_EQ(below.keys, std::vector<int>{Qt::Key_A});

    // Once the moment has passed, Return is the window's again.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500)
        kit::gui::processPendingEvents();
    pressOn(&below, Qt::Key_Return);
    kit::gui::processPendingEvents();
    EXPECT_EQ(below.keys, (std::vector<int>{Qt::Key_A, Qt::Key_Return}));
}
