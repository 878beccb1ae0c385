#include "kit/gui/testing/GuiTest.h"
#include "kit/help/HelpSet.h"
#include "kit/win/Folders.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kit::help;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Whether the application's modal dialog keeps input from the window.
bool QApplicationPrivateBlocked(QWidget* w)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == modal)
            return false;
    return true;
}

// A small set: the contents, two pages that mention "Basuppgifter", one that does not, a page in a
// sub-folder, and files beside and outside the set that links must not reach.
class HelpTest : public kit::gui::testing::GuiTest {
protected:
    HelpTest()
    {
        root = fs::temp_directory_path() / ("vt_help_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "help" / "prov";
        write(folder / "topics.txt", "# prov\n0 index.html\n7 a.html\n8 a.html#topp\n9 b.html\n10 c.html\n11 sub/d.html\n");
        write(folder / "index.html", "<html><head><title>Inneh\xC3\xA5ll</title></head><body>"
                                     "<a href=\"a.html\">A</a></body></html>");
        write(folder / "a.html", "<html><head><title>Sida A</title></head><body><h1 id=\"topp\">A</h1>"
                                 "<p>H\xC3\xA4r fylls <b>Basuppgifter</b> i.</p></body></html>");
        write(folder / "b.html", "<html><head><title>Sida B</title><style>p{}</style></head><body>"
                                 "<p>basuppgifter &amp; blanketter, basuppgifter</p></body></html>");
        write(folder / "c.html", "<html><head><title>Sida C, blanketter</title></head><body><p>Annat</p>"
                                 "<script>Basuppgifter</script></body></html>");
        write(folder / "sub" / "d.html", "<html><head><title>Sida D</title></head><body>D</body></html>");
        write(folder / "prog.sh", "#!/bin/sh\n");
        fs::permissions(folder / "prog.sh", fs::perms::owner_all);
        write(root / "help" / "outside.html", "<html><body>utanf\xC3\xB6r</body></html>");
        fs::create_symlink(root / "help" / "outside.html", folder / "link.html");
    }
    ~HelpTest() override
    {
        HelpSet::closeAll();
        fs::remove_all(root);
    }
    fs::path root, folder;
};

TEST_F(HelpTest, TopicsNamePagesAndTheContentsComesFirst)
{
    HelpSet set("prov", folder);
    ASSERT_TRUE(set.valid());
    EXPECT_TRUE(set.problems().empty());
    const struct {
        int topic;
        const char* page;
    } cases[] = {{0, "index.html"}, {7, "a.html"}, {8, "a.html"}, {11, "sub/d.html"}, {12, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(set.pageOf(c.topic), c.page) << c.topic;
    EXPECT_EQ(set.anchorOf(8), "topp");
    EXPECT_EQ(set.anchorOf(7), "");
    ASSERT_EQ(set.pages().size(), 5u);
    EXPECT_EQ(set.pages()[0].file, "index.html");
    EXPECT_EQ(set.pages()[1].title, RWCString("Sida A"));
}

TEST_F(HelpTest, BadLinesOfTheTopicsFileAreReported)
{
    const fs::path bad = root / "bad";
    write(bad / "x.html", "<html></html>");
    write(bad / "topics.txt", "1 x.html\n2 saknas.html\nabc x.html\n1 x.html\n3\n4 ../outside.html\n");
    HelpSet set("bad", bad);
    EXPECT_FALSE(set.valid()); // no topic 0
    EXPECT_EQ(set.problems().size(), 6u);
    EXPECT_EQ(set.pageOf(1), "x.html");
    EXPECT_FALSE(set.hasTopic(4));
}

TEST_F(HelpTest, WordSearchFindsThePagesHoldingEveryWord)
{
    HelpSet set("prov", folder);
    auto files = [&](const char* q) {
        std::vector<std::string> out;
        for (const HelpPage& p : set.search(q))
            out.push_back(p.file);
        return out;
    };
    // The page where the word occurs most comes first.
    EXPECT_EQ(files("Basuppgifter"), (std::vector<std::string>{"b.html", "a.html"}));
    EXPECT_EQ(files("BASUPPGIFTER blanketter"), (std::vector<std::string>{"b.html"}));
    EXPECT_EQ(files("h\xE4r"), (std::vector<std::string>{"a.html"})); // CP1252 query, UTF-8 page
    EXPECT_TRUE(files("saknasord").empty());
    // A title that holds the words ranks first.
    EXPECT_EQ(files("blanketter"), (std::vector<std::string>{"c.html", "b.html"}));
    EXPECT_TRUE(files("").empty());
}

TEST_F(HelpTest, LinksLeaveTheSetOnlyAsWebAddresses)
{
    HelpSet set("prov", folder);
    const struct {
        const char* from;
        const char* href;
        HelpLink::Kind kind;
        const char* page;
        const char* anchor;
    } cases[] = {
        {"index.html", "a.html", HelpLink::Page, "a.html", ""},
        {"index.html", "a.html#topp", HelpLink::Page, "a.html", "topp"},
        {"a.html", "#topp", HelpLink::Page, "a.html", "topp"},
        {"sub/d.html", "../b.html", HelpLink::Page, "b.html", ""},
        {"index.html", "sub/d.html", HelpLink::Page, "sub/d.html", ""},
        {"index.html", "https://example.org/hjalp", HelpLink::Web, "", ""},
        {"index.html", "http://example.org", HelpLink::Web, "", ""},
        {"index.html", "../outside.html", HelpLink::Refused, "", ""},
        {"index.html", "link.html", HelpLink::Refused, "", ""},
        {"index.html", "/etc/passwd", HelpLink::Refused, "", ""},
        {"index.html", "file:///etc/passwd", HelpLink::Refused, "", ""},
        {"index.html", "javascript:alert(1)", HelpLink::Refused, "", ""},
        {"index.html", "c:\\windows\\x.html", HelpLink::Refused, "", ""},
        {"index.html", "prog.sh", HelpLink::Refused, "", ""},
        {"index.html", "saknas.html", HelpLink::Refused, "", ""},
    };
    for (const auto& c : cases) {
        const HelpLink l = set.resolveLink(c.from, c.href);
        EXPECT_EQ(l.kind, c.kind) << c.href;
        EXPECT_EQ(l.page, c.page) << c.href;
        EXPECT_EQ(l.anchor, c.anchor) << c.href;
    }
}

TEST_F(HelpTest, OneViewerPerSetShowsTopicsAndTheContentsForAnUnknownOne)
{
    HelpSet set("prov", folder);
    EXPECT_EQ(HelpSet::openViewers(), 0);
    ASSERT_TRUE(set.showTopic(9));
    EXPECT_EQ(set.shownPage(), "b.html");
    EXPECT_TRUE(set.shownNotice().isNull() || set.shownNotice().length() == 0);
    ASSERT_TRUE(set.showTopic(4711));
    EXPECT_EQ(set.shownPage(), "index.html");
    EXPECT_NE(std::string(set.shownNotice().data()).find("4711"), std::string::npos);
    EXPECT_TRUE(HelpSet("prov", folder).showContents());
    EXPECT_EQ(HelpSet::openViewers(), 1);

    const fs::path other = root / "help" / "annan";
    write(other / "topics.txt", "0 start.html\n");
    write(other / "start.html", "<html><title>Annan</title></html>");
    ASSERT_TRUE(HelpSet("annan", other).showContents());
    EXPECT_EQ(HelpSet::openViewers(), 2);
    HelpSet::closeAll();
    settle();
    EXPECT_EQ(HelpSet::openViewers(), 0);
    EXPECT_EQ(set.shownPage(), "");
}

TEST_F(HelpTest, AViewerOpenedFromAModalDialogCanBeUsedAndOutlivesIt)
{
    auto* dialog = new QDialog;
    dialog->setModal(true);
    dialog->show();
    settle();
    HelpSet set("prov", folder);
    ASSERT_TRUE(set.showTopic(7));
    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer_prov")
            viewer = w;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), dialog);
    EXPECT_FALSE(QApplicationPrivateBlocked(viewer));
    dialog->hide();
    delete dialog;
    settle();
    EXPECT_EQ(HelpSet::openViewers(), 1);
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(set.shownPage(), "a.html");
}

TEST_F(HelpTest, SearchOpensWithTheQueryAndListsHits)
{
    HelpSet set("prov", folder);
    ASSERT_TRUE(set.showSearch("Basuppgifter"));
    QWidget* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer_prov")
            viewer = w;
    ASSERT_NE(viewer, nullptr);
    auto* hits = viewer->findChild<QListWidget*>("hits");
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->count(), 2);
    // Enter in the query searches again.
    auto* query = viewer->findChild<QLineEdit*>("query");
    ASSERT_NE(query, nullptr);
    query->setText("blanketter");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(query, &enter);
    ASSERT_EQ(hits->count(), 2);
    EXPECT_EQ(hits->item(0)->text().toStdString(), "Sida C, blanketter");
    query->setText("Basuppgifter");
    QApplication::sendEvent(query, &enter);
    ASSERT_EQ(hits->count(), 2);
    EXPECT_EQ(hits->item(0)->text().toStdString(), "Sida B");
    EXPECT_EQ(set.shownPage(), "index.html");
}

TEST_F(HelpTest, RequestsNameTheSetOfTheirHelpFile)
{
    EXPECT_EQ(setNameOf("c:\\prog\\Veltoran.chm"), RWCString("veltoran"));
    EXPECT_EQ(setNameOf("selvind.hlp"), RWCString("selvind"));
    ::setenv("VELTORAN_PROGRAM_DIR", root.c_str(), 1);
    kit::resetCaches();
    EXPECT_TRUE(carryOut(topicRequest("c:\\x\\prov.chm", 7)));
    HelpSet set("prov.chm");
    EXPECT_EQ(set.shownPage(), "a.html");
    EXPECT_TRUE(carryOut(searchRequest("prov.chm")));
    EXPECT_FALSE(carryOut(topicRequest("saknas.chm", 1)));
    kit::DesktopRequest url;
    url.kind = kit::DesktopRequest::OpenUrl;
    EXPECT_FALSE(carryOut(url));
    ::unsetenv("VELTORAN_PROGRAM_DIR");
    kit::resetCaches();
}

} // namespace
