// The file engine's calls into the main window reach the program's own operations: an opened return
// rebuilds the form commands for its main form and shows the form manager, and the recalculation
// after an import recalculates the first page of every attachment of series 1.

#include "document/VTSaveRetrieveEngine.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "kit/archive/Archive.h"
#include "forms/model/FormNumbers.h"
#include "tests/app/MainWindowFixture.h"
#include "kit/desktop/FileTypes.h"
#include "kit/tools/CodePage.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The arguments a desktop passes for an entry's Exec value and one file: quoted arguments unquoted
// (\" \` \$ \\ inside), %f the file's path as one argument, the program dropped.
std::vector<RWCString> desktopArguments(const std::string& exec, const std::string& file)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    std::vector<RWCString> out;
    for (std::size_t i = 1; i < words.size(); ++i)
        out.push_back(kit::fromUtf8(words[i] == "%f" ? file : words[i]));
    return out;
}

class RecordingMain : public WMain {
public:
    using WMain::WMain;
    void rebuildProjectPane(int mainForm) override
    {
        paneRebuilds.push_back(mainForm);
        WMain::rebuildProjectPane(mainForm);
    }
    void recalculatePageInstance(int pageId, int instance) override
    {
        recalculated.emplace_back(pageId, instance);
        WMain::recalculatePageInstance(pageId, instance);
    }
    std::vector<int> paneRebuilds;
    std::vector<std::pair<int, int>> recalculated;
};

class FrameEngineCallsTest : public MainWindowTest {
protected:
    RecordingMain& recording()
    {
        w.reset();
        w = std::make_unique<RecordingMain>(kit::gui::Resources::string(612));
        settle();
        answerer.clearRecords();
        return static_cast<RecordingMain&>(*w);
    }
};

TEST_F(FrameEngineCallsTest, AnOpenedReturnRebuildsTheFormCommandsAndShowsTheFormManager)
{
    const RWCString file = saveNewReturn("anna.dk7", [](CPrivatePart& p) { p.setNamn("Anna Andersson"); });
    RecordingMain& m = recording();
    answerer.pickFile(file);
    command(692);
    settle();
    ASSERT_EQ(m.getFileName(), file);
    ASSERT_FALSE(m.paneRebuilds.empty());
    EXPECT_EQ(m.paneRebuilds.back(), form::INK1);
    EXPECT_NE(m.activeProjectManager(), nullptr);
    EXPECT_EQ(m.getActiveChildAnswering12011(), m.activeChild());

    // After an import: the first page of each attachment of series 1, in attachment order.
    m.recalculated.clear();
    auto* engine = dynamic_cast<CVTSaveRetrieveEngine*>(m.engine());
    ASSERT_NE(engine, nullptr);
    engine->recalculateDocument();
    std::vector<std::pair<int, int>> expected;
    CForm2Dlist& l = m.getFormList();
    for (int a = l.firstAttachmentNumber(1); a; a = l.nextAttachmentNumber(a, 1))
        if (const CFormInstance* f = l.findInSeries(a, 1))
            expected.emplace_back(f->firstPageId(), f->instance);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(m.recalculated, expected);
}

TEST_F(FrameEngineCallsTest, TheCommandLineOpensAReturnOrImportsAnSieFileIntoIt)
{
    const RWCString file = saveNewReturn("anna.dk7", [](CPrivatePart& p) { p.setNamn("Anna Andersson"); });
    const std::filesystem::path sie = kit::folders().homeFolder() / "test3.se";
    std::filesystem::copy_file(std::string(VT_TESTDATA_DIR) + "/sie/jsisie_Briljant_Test3.SE", sie);
    std::filesystem::permissions(sie, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // A return alone: opened as it is, unchanged.
    w.reset();
    w = std::make_unique<WMain>(kit::gui::Resources::string(612), std::vector<RWCString>{file});
    settle();
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_EQ(*w->getModifiedFlag(), 0);
    w.reset();

    // "/s <SIE file> <return>": the return opened, the file imported into it, the return changed.
    answerer.onDialog([](kit::DialogProbe& p) { p.press(1); }, "Importera till");
    answerer.answer(kit::mb::IdYes, "slutar inte under inkomståret 2006"); // the file's year is 1997
    w = std::make_unique<WMain>(kit::gui::Resources::string(612),
                                std::vector<RWCString>{"/s", kit::pathText(sie), file});
    settle();
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_EQ(*w->getModifiedFlag(), 1);
    EXPECT_NE(list().firstInstance(156), 0);
    *w->getModifiedFlag() = 0;
}

} // namespace

// The return's desktop entry, as a double click runs it: the program gets the return's absolute system
// path (no blank in it) as its argument and opens it.
TEST_F(FrameEngineCallsTest, TheDesktopEntryOpensTheReturnByItsAbsolutePath)
{
    const RWCString file = saveNewReturn("anna.dk7", [](CPrivatePart& p) { p.setNamn("Anna Andersson"); });
    w.reset();
    kit::desktop::FileType type;
    type.typeName = "malmqvistdataDeklarationsfil";
    std::ifstream entry(kit::desktop::FileTypes::entryFile(type));
    ASSERT_TRUE(entry) << "the start registers the return's file type";
    std::string line, exec;
    while (std::getline(entry, line) && exec.empty())
        if (line.starts_with("Exec="))
            exec = line.substr(5);
    const std::string path = kit::resolve(file).string();
    ASSERT_EQ(path.front(), '/');
    const std::vector<RWCString> arguments = desktopArguments(exec, path);
    ASSERT_EQ(arguments.size(), 1u) << exec;
    EXPECT_EQ(arguments[0], RWCString(path));

    w = std::make_unique<WMain>(kit::gui::Resources::string(612), arguments);
    settle();
    EXPECT_EQ(kit::resolve(w->getFileName()), kit::resolve(file));
    EXPECT_EQ(w->privatePart().getNamn(), "Anna Andersson");
}

// A damaged return named on the command line: refused with the engine's message for a file it
// cannot read, and nothing of it opens (no form asks for fields the file did not have).
TEST_F(FrameEngineCallsTest, ADamagedReturnOnTheCommandLineIsRefusedAndOpensNothing)
{
    const RWCString file = saveNewReturn("anna.dk7", [](CPrivatePart& p) { p.setNamn("Anna Andersson"); });
    const RWCString refusal = w->getApplicationText(2);
    w.reset();
    const auto damaged = [&](const char* name, const std::function<void(CForm2Dlist&)>& damage) {
        CPublicPart header;
        CPrivatePart part;
        CForm2Dlist l;
        EXPECT_EQ(readDocumentFile(file, &header, &part, &l), 1);
        damage(l);
        const RWCString out = folder + "\\" + name;
        kit::Archive archive(out, "wb");
        EXPECT_EQ(writeDocumentParts(archive, &header, &part, &l), 1);
        archive.close();
        return out;
    };
    const auto firstPage = [](CForm2Dlist& l) { return l.instances.first()->pages.first(); };
    struct Case {
        const char* what;
        RWCString file;
    } cases[] = {
        {"a field numbered 2^31-1",
         damaged("falt.dk7", [&](CForm2Dlist& l) { firstPage(l)->appendField(new CFieldValue(0x7FFFFFFF, 1, "", LONG_FIELD)); })},
        {"a field numbered past the pages' numbers",
         damaged("falt1000.dk7", [&](CForm2Dlist& l) { firstPage(l)->appendField(new CFieldValue(1000, 1, "", LONG_FIELD)); })},
        {"cut short in the form list", [&] {
             const RWCString out = folder + "\\kort.dk7";
             std::filesystem::copy_file(kit::resolve(file), kit::resolve(out));
             std::filesystem::resize_file(kit::resolve(out), std::filesystem::file_size(kit::resolve(out)) - 9);
             return out;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerer.clearRecords();
        w = std::make_unique<WMain>(kit::gui::Resources::string(612), std::vector<RWCString>{RWCString(kit::resolve(c.file).string())});
        settle();
        std::vector<RWCString> texts;
        for (const auto& q : answerer.questions())
            texts.push_back(q.text);
        EXPECT_EQ(texts, std::vector<RWCString>{refusal});
        EXPECT_EQ(w->getFileName(), "");
        EXPECT_EQ(list().getCount(), 0);
        w.reset();
    }
}
