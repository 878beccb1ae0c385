// The reference of the start benchmark: a bare Qt window (a main window with an empty menu bar),
// shown, and ended on the spot when the event loop first finds nothing to do, as the program's start
// is timed (tests/app/bench/first_idle.cpp).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar();
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::_Exit(0);
}
