#include "kit/gui/Application.h"
#include "kit/gui/QtGateway.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/Gateway.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using namespace kit::gui;

namespace {

class GatewayTest : public kit::gui::testing::GuiTest {};

// Answers the Qt box that opens next by clicking the button with this text (or Escape).
void answerNextBox(const QString& buttonText, QString* seenText = nullptr)
{
    QTimer::singleShot(0, [buttonText, seenText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenText)
            *seenText = box->windowTitle() + "|" + box->text();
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
