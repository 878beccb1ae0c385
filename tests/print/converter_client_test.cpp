/*
 * Runs a document conversion from the choice of a file name to the finished file and checks what
 * is left on disk and on the status line. prepare() lets the client settle the name and make a
 * printer display, print() sends two sheets into that display, and finishConversion() puts the
 * result in place. The order matters: a refused preparation leaves no display to print on, and the
 * chosen document is not replaced until the end. The answerer plays the person at the file chooser
 * and the replace question, so its answers are queued before prepare().
 */
#include "print/PSFileClient.h"

#include "kit/convert/testing/PdfFile.h"
#include "kit/gui/Application.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text, so a comparison with "old" also proves that
// the file exists.
std::string contents(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two A4 sheets with a line and a text each.
class TwoSheets : public kit::print::Printable {
public:
    int sheet = 1;
    int drawOnDisplay(kit::gui::Display& d, int) override
    {
        d.line(600, 600, 6000, 600);
        d.text(600, 800, "Deklaration");
        return 0;
    }
    // Each call counts a sheet: the first tests 1 < 2 and answers true, the second 2 < 2 and
    // answers false. The object is then used up, so each print needs a new one.
    bool hasMorePages() override { return sheet++ < 2; }
};

// Starts with a document whose content is the word old, so a test can tell whether it was
// replaced, kept or copied. The callbacks collect what the client reports; the last entry is what
// a person would be left seeing.
class ConverterClientTest : public kit::gui::testing::GuiTest {
protected:
    ConverterClientTest()
    {
        folder = fs::temp_directory_path() / ("converter-" + std::to_string(kit::processId()));
        // Clears what an earlier run with the same process id may have left, as a stray .bak would
        // upset the checks.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "Deklaration.pdf") << "old";
        client.statusCallback = [this](const RWCString& t) { status.push_back(t); };
        client.progressCallback = [this](float p) { progress.push_back(p); };
        client.cursorCallback = [this](const RWCString& c) { cursors.push_back(c); };
    }
    ~ConverterClientTest() override { fs::remove_all(folder); }

    // The print command's order: type 1, the proposed name, ask, open, 1200 dpi, prepare.
    void prepare()
    {
        client.initDriver(1);
        client.documentName = kit::pathText(folder / "Deklaration.pdf");
        client.alwaysAsk = true;
        client.openWhenDone = true;
        client.resolution = 1200;
        client.prepareConversion();
    }
    void print()
    {
        ASSERT_TRUE(client.printerDisplay());
        TwoSheets sheets;
        zPrintJob job(&sheets, client.printerDisplay(), nullptr, "Utskrift Veltoran");
        ASSERT_TRUE(job.start());
        // The job advances while events are processed, so the loop must run them until the job
        // ends. The sheets are declared before the job and thus outlive it.
        while (job.running())
            kit::gui::processPendingEvents();
    }

    fs::path folder;
    CPSFileClient client;
    std::vector<RWCString> status, cursors;
    std::vector<float> progress;
};

} // namespace

TEST_F(ConverterClientTest, ReplacesTheChosenDocumentAfterCopyingTheOldOneAndOpensIt)
{
    const RWCString chosen = kit::pathText(folder / "Deklaration.pdf");
    answerer.pickFile(chosen).answer(kit::mb::IdYes, "Deklaration.pdf");
    prepare();
    ASSERT_TRUE(client.ready);
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    EXPECT_EQ(answerer.fileRequests()[0].title, "Spara som");
    EXPECT_EQ(answerer.fileRequests()[0].filters[0].patterns, "*.pdf");
    EXPECT_EQ(answerer.questions().at(0).text,
              "Ett dokument med namnet: \n\n" + kit::displayPath(chosen) + "\n\nfinns redan. Vill du ersätta det?");
    EXPECT_EQ(client.printerDisplay()->pixelsPerInchX(), 1200);
    // The options are non-zero while a conversion is prepared and go back to 0 when it has
    // finished.
    EXPECT_EQ(client.fileNameOptions, 3u);
    // The output is written in the private temporary folder, never beside the program.
    bool inTemp = false;
    // rfind with position 0 tests whether the name begins with ps. The same test after finishing
    // shows that the working file is gone.
    for (auto& e : fs::directory_iterator(kit::folders().tempFolder()))
        inTemp = inTemp || e.path().filename().string().rfind("ps", 0) == 0;
    EXPECT_TRUE(inTemp);

    print();
    client.finishConversion();
    EXPECT_TRUE(client.ready);
    EXPECT_EQ(client.fileNameOptions, 0u);
    EXPECT_EQ(contents(folder / "Deklaration.bak"), "old");
    const auto pages = kit::convert::testing::readPdfPages((folder / "Deklaration.pdf").string());
    ASSERT_TRUE(pages) << "not a readable PDF";
    EXPECT_EQ(pages->size(), 2u);
    ASSERT_EQ(answerer.desktopRequests().size(), 1u);
    EXPECT_EQ(answerer.desktopRequests()[0].kind, kit::DesktopRequest::OpenDocument);
    EXPECT_EQ(answerer.desktopRequests()[0].target, chosen);
    EXPECT_EQ(status.back(), "");
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_EQ(cursors.back(), "arrow");
    EXPECT_FALSE(fs::exists(folder / "Deklaration.pdf.part"));
    for (auto& e : fs::directory_iterator(kit::folders().tempFolder()))
        EXPECT_NE(e.path().filename().string().rfind("ps", 0), 0u) << e.path();
}

TEST_F(ConverterClientTest, CancelledSaveAsOrReplaceAnsweredNoPrintsNothing)
{
    for (bool cancelChooser : {true, false}) {
        // Both ways of declining must end alike. The list is emptied so that status.back() cannot
        // come from the round before, and the callback is set after reset() so that this round's
        // messages are collected too.
        status.clear();
        client.reset();
        client.statusCallback = [this](const RWCString& t) { status.push_back(t); };
        if (cancelChooser)
            answerer.pickFile(std::nullopt);
        else
            answerer.pickFile(kit::pathText(folder / "Deklaration.pdf")).answer(kit::mb::IdNo);
        prepare();
        EXPECT_FALSE(client.ready);
        EXPECT_EQ(client.printerDisplay(), nullptr);
        EXPECT_EQ(status.back(), "Inget giltig dokumentnamn finns");
        // Finishing after a refused preparation must change nothing: no backup appears and the old
        // text stays.
        client.finishConversion();
        EXPECT_EQ(contents(folder / "Deklaration.pdf"), "old");
        EXPECT_FALSE(fs::exists(folder / "Deklaration.bak"));
    }
    EXPECT_TRUE(answerer.desktopRequests().empty());
}

TEST_F(ConverterClientTest, AFailedBackupCopyLeavesTheOldDocumentWholeAndSaysSo)
{
    // A folder with something in it takes the backup's name, so no file can be written over it.
    // The old document must not be replaced without its backup.
    fs::create_directories(folder / "Deklaration.bak" / "upptagen");   // the copy cannot be made
    answerer.pickFile(kit::pathText(folder / "Deklaration.pdf")).answer(kit::mb::IdYes);
    prepare();
    ASSERT_TRUE(client.ready);
    print();
    client.finishConversion();
    EXPECT_FALSE(client.ready);
    EXPECT_EQ(status.back(), "Kan inte kopiera säkerthetskopia");
    EXPECT_EQ(progress.back(), 0.0f) << "the ended conversion shows no progress";
    EXPECT_EQ(contents(folder / "Deklaration.pdf"), "old");
    EXPECT_TRUE(answerer.desktopRequests().empty());
}

TEST_F(ConverterClientTest, ADocumentThatCannotBeOpenedStaysWrittenAndTheProgressGoes)
{
    answerer.pickFile(kit::pathText(folder / "Ny.pdf"));
    answerer.setDesktopResult(false); // no program for the document
    prepare();
    ASSERT_TRUE(client.ready);
    print();
    client.finishConversion();
    // ready is false although the file is written: here it reports that the last step, opening the
    // document, failed.
    EXPECT_FALSE(client.ready);
    EXPECT_TRUE(fs::exists(folder / "Ny.pdf"));
    // The status says what failed and where the written document is, not a missing file.
    EXPECT_EQ(status.back(), "Kan inte starta ordbehandlare: inget program som kan visa dokumentet hittades. "
                             "Dokumentet är sparat som " + kit::displayPath(kit::pathText(folder / "Ny.pdf")) + ".");
    // Progress did reach 100 before it was cleared, so the failed opening did not cut the
    // conversion short.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 100.0f), progress.end());
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_EQ(cursors.back(), "arrow");
}

TEST_F(ConverterClientTest, ANewNameIsTakenWithoutQuestionsAndTheOtherTypesConvertToo)
{
    const RWCString fresh = kit::pathText(folder / "Ny.pdf");
    answerer.pickFile(fresh);
    prepare();
    ASSERT_TRUE(client.ready);
    print();
    client.finishConversion();
    EXPECT_TRUE(answerer.questions().empty());
    EXPECT_TRUE(fs::exists(folder / "Ny.pdf"));
    EXPECT_FALSE(fs::exists(folder / "Ny.bak"));
    EXPECT_EQ(contents(folder / "Deklaration.pdf"), "old");

    // RTF, EMF (a file per page) and HTML under their own extensions and filters.
    struct Case {
        int type;
        const char *extension, *pattern;
        unsigned options;
        std::vector<const char*> files;
    };
    // Two sheets give one file for RTF and HTML but two for EMF, where the second page gets -2
    // before the extension.
    const Case cases[] = {
        {2, ".rtf", "*.rtf", 0x8000003u, {"Typ.rtf"}},
        {3, ".emf", "*.emf", 3u, {"Typ.emf", "Typ-2.emf"}},
        {4, ".html", "*.html", 0x4000003u, {"Typ.html"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        CPSFileClient other;
        other.initDriver(c.type);
        ASSERT_TRUE(other.ready);
        EXPECT_EQ(other.extension, c.extension);
        EXPECT_EQ(other.filterPattern, c.pattern);
        // The name has no extension here; the files looked for below show that the type's own
        // extension is added to it.
        other.documentName = kit::pathText(folder / "Typ");
        other.prepareConversion();
        ASSERT_TRUE(other.ready);
        EXPECT_EQ(other.fileNameOptions, c.options);
        ASSERT_TRUE(other.printerDisplay());
        TwoSheets sheets;
        zPrintJob job(&sheets, other.printerDisplay(), nullptr, "Utskrift Veltoran");
        ASSERT_TRUE(job.start());
        while (job.running())
            kit::gui::processPendingEvents();
        other.finishConversion();
        for (const char* f : c.files)
            EXPECT_TRUE(fs::exists(folder / f)) << f;
    }
}
