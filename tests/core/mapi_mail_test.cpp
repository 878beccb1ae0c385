#include "core/MapiMail.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kit::testing::TempEnvironment;

namespace {

std::string baseName(const RWCString& pathText)
{
    const std::string s = pathText.str();
    return s.substr(s.find_last_of("\\/") + 1);
}

} // namespace

TEST(MapiMail, HandsTheMessageToTheMailProgramAsTheGatewaySeesIt)
{
    TempEnvironment env;
    const RWCString a = TempEnvironment::text(env.writeFile("out/a.dk7", "A"));
    const RWCString b = TempEnvironment::text(env.writeFile("out/b.txt", "B"));
    const RWCString c = TempEnvironment::text(env.writeFile("out/c.sru", "C"));

    const struct {
        const char* what;
        const char* recipient;
        RWCString attachment;
        std::vector<RWCString> list;
        bool desktopTakes;
        int result;
        std::vector<std::string> recipients, files;
    } cases[] = {
        {"no recipient: the mail program asks", "", {}, {}, true, 0, {}, {}},
        {"recipient set", "support@example.org", {}, {}, true, 0, {"support@example.org"}, {}},
        {"one attachment", "", a, {}, true, 0, {}, {"a.dk7"}},
        {"the list in order wins over the single file", "", a, {c, b, a}, true, 0, {}, {"c.sru", "b.txt", "a.dk7"}},
        {"hand-off failed", "x@example.org", {}, {}, false, CMapiMail::mailFailure, {"x@example.org"}, {}},
    };
    for (const auto& k : cases) {
        kit::testing::ScriptedAnswerer answerer;
        answerer.setDesktopResult(k.desktopTakes);
        CMapiMail mail;
        ASSERT_TRUE(mail.available) << "the test machine has no mail hand-off";
        mail.subject = "Supportfråga på Veltoran 2007.4";
        mail.body = "Fråga till supporten: ";
        mail.recipient = k.recipient;
        mail.attachment = k.attachment;
        mail.attachmentList = k.list;
        EXPECT_EQ(mail.send(), k.result) << k.what;
        ASSERT_EQ(answerer.desktopRequests().size(), 1u) << k.what;
        const kit::DesktopRequest& r = answerer.desktopRequests()[0];
        EXPECT_EQ(r.kind, kit::DesktopRequest::ComposeMail) << k.what;
        EXPECT_EQ(r.subject, "Supportfråga på Veltoran 2007.4") << k.what;
        EXPECT_EQ(r.body, "Fråga till supporten: ") << k.what;
        std::vector<std::string> recipients, files;
        for (const auto& t : r.recipients)
            recipients.push_back(t.str());
        for (const auto& t : r.attachments)
            files.push_back(baseName(t));
        EXPECT_EQ(recipients, k.recipients) << k.what;
        EXPECT_EQ(files, k.files) << k.what;
        // The mail program reads copies in the kit's mail folder, never the caller's files.
        for (const auto& t : r.attachments)
            EXPECT_NE(t.str().find("\\mail-out\\"), std::string::npos) << t.data();
    }
}

TEST(MapiMail, WithoutAMailProgramNothingIsHandedOver)
{
    TempEnvironment env;
    fs::create_directories(env.root() / "nobin");
    const kit::testing::ScopedVariable path("PATH", (env.root() / "nobin").string());
    kit::testing::ScriptedAnswerer answerer;
    CMapiMail mail;
    EXPECT_FALSE(mail.available);
    mail.recipient = "support@example.org";
    EXPECT_EQ(mail.send(), CMapiMail::mailNotSupported);
    EXPECT_TRUE(answerer.desktopRequests().empty());
}

TEST(MapiMail, ARecipientThatCouldBeAnOptionIsRefused)
{
    TempEnvironment env;
    kit::testing::ScriptedAnswerer answerer;
    CMapiMail mail;
    mail.recipient = "--attach=/etc/passwd";
    EXPECT_EQ(mail.send(), CMapiMail::mailFailure);
    EXPECT_TRUE(answerer.desktopRequests().empty());
}
