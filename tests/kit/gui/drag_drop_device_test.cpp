// The drop device: a desktop drop on the window reaches the callback once, after the drop, with the
// files as path texts; a destroyed device takes no more drops and its window accepts none.

#include "kit/gui/Controls.h"
#include "kit/gui/DragDropDevice.h"
#include "kit/gui/Frame.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

using namespace kit::gui;

namespace {

class DragDropDeviceTest : public kit::gui::testing::GuiTest {};

// Sends the desktop's enter and drop of these local files to the widget; whether the drop was taken.
// With asText the files come as plain text too, as X11 desktops offer them.
bool desktopDrop(QWidget* widget, const std::vector<QString>& files, bool asText = false)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls.push_back(QUrl::fromLocalFile(f));
    data.setUrls(urls);
    if (asText)
        data.setText(urls.front().toString());
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

TEST_F(DragDropDeviceTest, ADropReachesTheCallbackOnceAfterTheDrop)
{
    zMDIAppFrame frame("Ram");
    std::vector<std::vector<std::string>> drops;
    auto device = std::make_unique<CDragDropDevice>(&frame, [&drops](const CDropEvent& e) {
        std::vector<std::string> names;
        for (int i = 0; i < e.fileCount(); ++i)
            names.push_back(kit::toUtf8(kit::displayPath(e.fileName(i))));
        drops.push_back(names);
    });
    EXPECT_TRUE(frame.qwidget()->acceptDrops());

    ASSERT_TRUE(desktopDrop(frame.qwidget(), {"/tmp/a.dk7", "/tmp/b.se"}));
    // The callback runs after the desktop's drop has ended.
    EXPECT_TRUE(drops.empty());
    settle();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops.front(), (std::vector<std::string>{"/tmp/a.dk7", "/tmp/b.se"}));

    // A drop posted before the device went finds no callback; the window accepts no more drops.
    ASSERT_TRUE(desktopDrop(frame.qwidget(), {"/tmp/c.dk7"}));
    device.reset();
    settle();
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_FALSE(frame.qwidget()->acceptDrops());
    EXPECT_FALSE(desktopDrop(frame.qwidget(), {"/tmp/d.dk7"}));
}

// Files dropped on a text field of the window open as a drop on the window; the field's text stays.
TEST_F(DragDropDeviceTest, FilesDroppedOnATextFieldGoToTheWindow)
{
    zMDIAppFrame frame("Ram");
    zEditBox memo(&frame, 201, nullptr);
    memo.show();
    memo.setText("text");
    int drops = 0;
    CDragDropDevice device(&frame, [&drops](const CDropEvent&) { ++drops; });
    // The field's text area (the scroll area's viewport) is where a drop on it lands.
    auto* area = qobject_cast<QAbstractScrollArea*>(memo.qwidget());
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(desktopDrop(area->viewport(), {"/tmp/a.dk7"}, true));
    settle();
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(memo.text(), "text");
}

} // namespace
