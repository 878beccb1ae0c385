#include "dialogs/AboutDialog.h"

#include "core/Settings.h"
#include "kit/gui/Controls.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/tools/Clock.h"
#include "kit/win/Folders.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class AboutDialogTest : public kit::gui::testing::GuiTest {
protected:
    AboutDialogTest()
    {
        settings.setString("programInformation\\programNamn", "Veltoran");
        settings.setString("programInformation\\versionsId", "2007.4");
        settings.setSharedString("internet\\supportEmail", "support@example.org");
        settings.setSharedString("internet\\infoEmail", "info@example.org");
        settings.setSharedString("internet\\tekniskSupportEmail", "teknik@example.org");
        settings.setSharedString("internet\\kvistbergEmail", "fragor@example.org");
        settings.setSharedString("internet\\hemsidaAdress", "https://www.example.org/");
        answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    }
    // Runs the box as the main window does and hands it to `inspect` while it is open.
    void run(const std::function<void(DAbout&, kit::DialogProbe&)>& inspect)
    {
        DAbout d(nullptr, &settings);
        d.setProgramName("Veltoran");
        d.setVersion("2007.4");
        d.setVersionLetter("d");
        answerer.onDialog([&](kit::DialogProbe& p) { inspect(d, p); });
        kit::gateway().runModal(d);
    }
    CSettings settings{"2007"};
};

} // namespace

TEST_F(AboutDialogTest, ShowsTheVersionLinePictureLinksAndTooltips)
{
    kit::FixedClock clock(2031, 3, 4);
    kit::Clock::install(&clock);
    run([&](DAbout& d, kit::DialogProbe& p) {
        EXPECT_EQ(p.text(2001), "Veltoran 2007.4d, Copyright © 1995-2031");
        // The picture and its frame centred across the box, a tenth of the free height down.
        const kit::gui::Size area = d.clientSize();
        for (const int id : {355, 999}) {
            const kit::gui::Rect r = d.control(id)->geometry();
            EXPECT_EQ(r.left, (area.width - r.width()) / 2) << id;
            EXPECT_EQ(r.top, (area.height - r.height()) / 10) << id;
        }
        const struct {
            int id;
            const char* text;
            const char* tip;
        } links[] = {
            {345, "info@example.org", "Klicka här om du vill skicka ett allmänt mail till Malmqvistdata"},
            {344, "support@example.org", "Klicka här om du vill skicka ett support mail till Malmqvistdata"},
            {348, "teknik@example.org", "Klicka här om du vill skicka ett tekniskt support mail till Malmqvistdata"},
            {349, "fragor@example.org", "Klicka här om du vill skicka ett mail till Kvistberg"},
            {346, "https://www.example.org/", "Klicka här om du vill gå till Malmqvistdatas hemsida"},
        };
        ASSERT_EQ(d.links().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(d.links()[i]->linkId(), links[i].id);
            EXPECT_EQ(d.links()[i]->linkText(), links[i].text);
            EXPECT_EQ(d.control(links[i].id)->toolTip(), links[i].tip);
        }
    });
    kit::Clock::install(nullptr);
    ASSERT_EQ(answerer.sounds().size(), 1u);
    EXPECT_TRUE(answerer.sounds()[0].str().ends_with("\\about.wav")) << answerer.sounds()[0].data();
}

TEST_F(AboutDialogTest, LinksMailOrOpenTheHomePageOnALeftClick)
{
    run([&](DAbout& d, kit::DialogProbe&) {
        // The recipient is read at the click, not when the box opened.
        settings.setSharedString("internet\\supportEmail", "ny@example.org");
        const struct {
            int id;
            const char* subject;
            const char* body;
            const char* recipient;
        } mails[] = {
            {344, "Supportfråga på Veltoran 2007.4", "Fråga till supporten: ", "ny@example.org"},
            {348, "Supportfråga på Veltoran 2007.4", "Fråga till supporten: ", "teknik@example.org"},
            {345, "Fråga på Veltoran 2007.4", "Fråga till Malmqvistdata: ", "info@example.org"},
            {349, "Fråga på Veltoran 2007.4", "Fråga till Malmqvistdata: ", "fragor@example.org"},
        };
        for (const auto& m : mails) {
            answerer.clearRecords();
            EXPECT_EQ(d.link(m.id)->onMouseDown(kit::gui::RightButton, {}), 0);
            EXPECT_TRUE(answerer.desktopRequests().empty()) << m.id;
            d.link(m.id)->onMouseDown(kit::gui::LeftButton, {});
            ASSERT_EQ(answerer.desktopRequests().size(), 1u) << m.id;
            const kit::DesktopRequest& r = answerer.desktopRequests()[0];
            EXPECT_EQ(r.kind, kit::DesktopRequest::ComposeMail);
            EXPECT_EQ(r.subject, m.subject) << m.id;
            EXPECT_EQ(r.body, m.body) << m.id;
            EXPECT_EQ(r.recipients, std::vector<RWCString>{m.recipient}) << m.id;
        }
        answerer.clearRecords();
        d.link(346)->onMouseDown(kit::gui::LeftButton, {});
        ASSERT_EQ(answerer.desktopRequests().size(), 1u);
        EXPECT_EQ(answerer.desktopRequests()[0].kind, kit::DesktopRequest::OpenUrl);
        EXPECT_EQ(answerer.desktopRequests()[0].target, "https://www.example.org/");

        // An address that is no web page opens nothing.
        settings.setSharedString("internet\\hemsidaAdress", "file:///etc/passwd");
        answerer.clearRecords();
        d.link(346)->onMouseDown(kit::gui::LeftButton, {});
        EXPECT_TRUE(answerer.desktopRequests().empty());

        // Without a mail program: the message, under the link's caption.
        std::filesystem::create_directories(kit::folders().dataFolder() / "nobin");
        const kit::testing::ScopedVariable path("PATH", (kit::folders().dataFolder() / "nobin").string());
        answerer.clearRecords();
        d.link(344)->onMouseDown(kit::gui::LeftButton, {});
        EXPECT_TRUE(answerer.desktopRequests().empty());
        ASSERT_EQ(answerer.questions().size(), 1u);
        EXPECT_EQ(answerer.questions()[0].text, "Kan inte skicka epost.");
        EXPECT_EQ(answerer.questions()[0].caption, "Veltoran");
    });
}
