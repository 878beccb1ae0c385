// A second reference of the start benchmark: the bare Qt window of bare_window_main.cpp that also
// shows the texts of the program's first screen in the fonts the program draws them in (the menu
// titles, the start page's headings and links, the zoom box's text, the status line), so that the
// cost of loading and shaping those fonts is on both sides. Ended at its first idle moment as the
// bare window is.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QWidget>

#include <cstdlib>

namespace {

class StartTexts : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        struct Text {
            const char* family;
            int pixels;
            int weight;
            const char* text;
        };
        static const Text texts[] = {
            {"Liberation Sans", 56, 400, "veltoran"},
            {"Liberation Sans", 56, 400, "2007.4d"},
            {"Liberation Sans", 16, 700, "ETT PROGRAM FRÅN MALMQVISTDATA"},
            {"Liberation Sans", 13, 700, "Ny..."},
            {"Liberation Sans", 13, 700, "Öppna..."},
            {"DejaVu Sans", 13, 700, "·"},
            {"Liberation Sans", 14, 700, "MALMQVISTDATA PÅ INTERNET"},
            {"Liberation Sans", 13, 400, "Malmqvistdata"},
            {"Liberation Sans", 13, 700, "Kvistberg"},
            {"Liberation Sans", 13, 700, "Supportfråga"},
            {"Liberation Sans", 11, 400, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzåäöÅÄÖ"},
        };
        QPainter p(this);
        p.fillRect(rect(), QColor(24, 38, 77));
        p.setPen(Qt::white);
        int y = 60;
        for (const Text& t : texts) {
            QFont f(QString::fromLatin1(t.family));
            f.setPixelSize(t.pixels);
            f.setWeight(QFont::Weight(t.weight));
            p.setFont(f);
            p.drawText(40, y, QString::fromUtf8(t.text));
            y += t.pixels + 8;
        }
        p.setFont(QApplication::font());
        p.drawText(600, 40, QStringLiteral("Bredd"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Arkiv", "&Redigera", "Vi&sa", "&Blanketter", "Be&räkningar", "&Verktyg", "&Info",
                              "&Hjälp"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    window.setCentralWidget(new StartTexts);
    window.statusBar()->showMessage(QStringLiteral("Starta genom att välja ny på arkivmenyn..."));
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::_Exit(0);
}
