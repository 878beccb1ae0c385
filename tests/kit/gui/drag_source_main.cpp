// A desktop drag source for checking file drops on the running program by hand or with xdotool:
// a small window at the top left corner; pressing the mouse on it drags the files named on the
// command line (as the desktop's file manager would), and the program ends when the drag is over.
//
//   drag_source FILE...    then: xdotool mousemove 40 40 mousedown 1 mousemove ... mouseup 1

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

namespace {

class Source : public QLabel {
public:
    explicit Source(QList<QUrl> urls) : QLabel(QStringLiteral("Dra härifrån")), urls_(std::move(urls)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        // The target reads the files after the drop: the data stay offered a while longer.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.push_back(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    Source s(urls);
    s.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    s.setGeometry(0, 0, 80, 80);
    s.show();
    return app.exec();
}
