// The converter's RTF, EMF and HTML documents: a two-page job written through a target, then each
// file read back as its format: the EMF pictures by the kit's reader and played, the RTF by a small
// group parser, the HTML as XML; each holds the pages' pictures and texts.

#include "kit/convert/Target.h"

#include "kit/gfx/Emf.h"
#include "kit/gui/Display.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/tools/CodePage.h"
#include "kit/win/testing/ExitProcess.h"
#include "kit/win/testing/LoadedLibraries.h"

#include <QImage>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using kit::convert::Target;

namespace {

// Gives each test a folder for the finished documents and one shared way, convert(), to make them.
// The path it returns is that of the first page's file, and Target::pageFileName() leads from it
// to the files of later pages.
class ConvertTest : public kit::gui::testing::GuiTest {
protected:
    ConvertTest()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. The child of the death test at the end gets a folder of its own in the same
        // way.
        dir = fs::temp_directory_path() / ("vt_convert_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~ConvertTest() override { fs::remove_all(dir); }

    // Two pages: a frame, a rule and a text each.
    std::string convert(int type, const char* name)
    {
        // The steps follow a fixed order: open the target, draw the document on its display,
        // finish the target, and only then take the file.
        Target t(type, 300);
        // EXPECT is used throughout because the ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(t.open("Deklaration"));
        zPrinterDisplay* d = t.display();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(d->startDocument("Deklaration"));
        for (int page = 1; page <= 2; ++page) {
            EXPECT_TRUE(d->startPage());
            d->setFont(kit::gui::zFont("Liberation Sans", 120, 700));
            d->rectangle(kit::gui::Rect{150, 150, 2300, 3300});
            d->line(150, 500, 2300, 500);
            // The text is chosen for what the formats must escape: å, ä and ö for RTF, & and < for
            // HTML. The page number tells the two pages apart, so a page written twice or in the
            // wrong file is noticed.
            d->text(300, 300, RWCString("Sida ") + std::to_string(page).c_str() + " åäö & <x>");
            EXPECT_TRUE(d->endPage());
        }
        EXPECT_TRUE(d->endDocument());
        EXPECT_TRUE(t.finish());
        const std::string path = (dir / name).string();
        EXPECT_TRUE(t.takeFile(path));
        // After takeFile() the result is at the path asked for and the temporary file is gone.
        EXPECT_FALSE(fs::exists(t.tempPath()));
        // VT_PRINT_SHOTS=<folder> keeps a copy for a person to open.
        if (const char* keep = std::getenv("VT_PRINT_SHOTS"))
            for (int page = 1; page <= 2; ++page)
                if (fs::exists(Target::pageFileName(path, page)))
                    fs::copy_file(Target::pageFileName(path, page),
                                  fs::path(keep) / fs::path(Target::pageFileName(path, page)).filename(),
                                  fs::copy_options::overwrite_existing);
        return path;
    }
    static std::string read(const std::string& path)
    {
        // Binary, so that the checks see the bytes as they were written, line ends included.
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    fs::path dir;
};

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on one character past the start of the last match, so overlapping matches
    // count too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(ConvertTest, EmfOnePicturePerPageReadAndPlayed)
{
    // An EMF file holds one picture, so a job of two pages becomes two files: the first keeps the
    // given name and the second gets -2 before the extension.
    const std::string first = convert(kit::convert::Emf, "dekl.emf");
    const std::string second = Target::pageFileName(first, 2);
    EXPECT_EQ(fs::path(second).filename(), "dekl-2.emf");
    for (const auto& [path, page] : {std::pair{first, 1}, std::pair{second, 2}}) {
        kit::Emf emf(RWCString(path.c_str()));
        ASSERT_TRUE(emf.isValid()) << path;
        // In little-endian order the bytes are 20 45 4D 46, the text " EMF" that marks the format.
        EXPECT_EQ(emf.header().signature, 0x464D4520u);
        // Keeps a list of what is drawn instead of painting it, so that the played records can be
        // searched by kind below.
        kit::gui::RecordingDisplay out(800, 1100, 96);
        kit::EmfPlayStats stats;
        EXPECT_TRUE(emf.play(out, kit::gui::Rect{0, 0, 800, 1100}, &stats));
        // No record in the file may be one that the player passes over.
        EXPECT_EQ(stats.skipped, 0);
        bool found = false;
        // The whole text has to come back as one primitive with this page's number, not in pieces.
        for (const auto& t : out.of(kit::gui::RecordingDisplay::Primitive::Text))
            found = found || t.text == RWCString("Sida ") + std::to_string(page).c_str() + " åäö & <x>";
        EXPECT_TRUE(found) << path;
        EXPECT_FALSE(out.of(kit::gui::RecordingDisplay::Primitive::Line).empty());
        EXPECT_FALSE(out.of(kit::gui::RecordingDisplay::Primitive::Rectangle).empty());
    }
    EXPECT_FALSE(fs::exists(Target::pageFileName(first, 3)));
}

TEST_F(ConvertTest, RtfHoldsEachPagesPictureAndText)
{
    const std::string rtf = read(convert(kit::convert::Rtf, "dekl.rtf"));
    // rfind() with position 0 can match only at the very start, so this asks whether the file
    // begins with the RTF header.
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // Groups balance (escaped braces aside) and close at the end.
    int depth = 0, minimum = 1;
    // minimum starts at 1 and takes the depth after each closing brace. A balanced document brings
    // it to 0; a brace that closes more than was opened brings it to -1, even if a later one evens
    // out the final depth.
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}')
            minimum = std::min(minimum, --depth);
        // Once the outermost group has closed, nothing but line ends may follow.
        if (depth == 0 && i + 1 < rtf.size()) {
            EXPECT_TRUE(rtf.find_first_not_of("\r\n", i + 1) == std::string::npos) << "text after the document";
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_GE(minimum, 0);
    // One picture for each page, but a single page break, since it stands between the two. The
    // line end in the pattern keeps longer control words that begin with \page out of the count.
    EXPECT_EQ(count(rtf, "\\pngblip"), 2);
    EXPECT_EQ(count(rtf, "\\page\n"), 1);
    // The Swedish letters are written as hex escapes of their Windows-1252 codes, E5, E4 and F6; &
    // and < have no meaning in RTF and stand as they are.
    EXPECT_EQ(count(rtf, "Sida 1 \\'e5\\'e4\\'f6 & <x>"), 1);
    EXPECT_EQ(count(rtf, "Sida 2 \\'e5\\'e4\\'f6 & <x>"), 1);
    // The picture's hex digits are a PNG.
    const std::size_t at = rtf.find("\\pichgoal");
    // The digits begin on the line after \pichgoal. If that word is missing, both searches give
    // npos, the added 1 wraps to 0, and the check below sees the start of the document and fails.
    const std::size_t hex = rtf.find('\n', at) + 1;
    // Sixteen digits are the eight bytes of the PNG signature.
    EXPECT_EQ(rtf.substr(hex, 16), "89504e470d0a1a0a");
}

TEST_F(ConvertTest, HtmlIsWellFormedWithPicturesAndTexts)
{
    const std::string html = read(convert(kit::convert::Html, "dekl.html"));
    QXmlStreamReader xml(QByteArray::fromStdString(html));
    int sections = 0, images = 0;
    QStringList paragraphs;
    // atEnd() is also true after an error, so a malformed document ends the loop early; hasError()
    // below tells the two apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"section")
            ++sections;
        else if (xml.name() == u"img") {
            const QString src = xml.attributes().value("src").toString();
            ASSERT_TRUE(src.startsWith("data:image/png;base64,"));
            QImage image;
            // 22 is the length of "data:image/png;base64,", checked just above; the rest is the
            // picture.
            EXPECT_TRUE(image.loadFromData(QByteArray::fromBase64(src.mid(22).toLatin1()), "PNG"));
            EXPECT_GT(image.height(), image.width());   // an A4 page standing
            ++images;
        } else if (xml.name() == u"p") {
            // Reads on to the closing tag, and an element inside the paragraph would count as an
            // error. The reader has already turned &amp; and &lt; back into characters.
            paragraphs << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(images, 2);
    // The expected text holds one byte per letter and is converted to UTF-8 before it can be
    // compared with a QString.
    EXPECT_TRUE(paragraphs.contains(QString::fromStdString(kit::toUtf8(RWCString("Sida 1 åäö & <x>")))));
    EXPECT_TRUE(paragraphs.contains(QString::fromStdString(kit::toUtf8(RWCString("Sida 2 åäö & <x>")))));
}

TEST_F(ConvertTest, AJobWithoutPagesMakesNoDocument)
{
    // The display is never drawn on. finish() must report that there is nothing to deliver, and
    // takeFile() after it must neither succeed nor leave a file behind.
    Target t(kit::convert::Html, 300);
    ASSERT_TRUE(t.open());
    EXPECT_FALSE(t.finish());
    EXPECT_FALSE(t.takeFile((dir / "tom.html").string()));
    EXPECT_FALSE(fs::exists(dir / "tom.html"));
}

// In a process of its own: a conversion that does not read its PDF back (EMF) loads nothing of the PDF
// reader; the first that does (HTML) loads it through its module.
TEST_F(ConvertTest, ThePdfReaderLoadsWithTheFirstConversionThatReadsItsPdf)
{
    // This style starts the test program anew for the child. A plain fork would inherit the
    // libraries that earlier tests have loaded, and the first check would fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code names the step that failed: 1, a PDF library was there from the start; 2, the
    // EMF conversion loaded it; 3, the HTML had no picture or a library was still not loaded. The
    // folder is passed on because the fixture's destructor does not run when the process exits.
    EXPECT_EXIT(
        {
            using kit::testing::libraryMapped;
            if (libraryMapped("libQt6Pdf") || libraryMapped("libvt_pdf.so"))
                kit::testing::exitProcess(1, {dir});
            convert(kit::convert::Emf, "dekl.emf");
            if (libraryMapped("libQt6Pdf"))
                kit::testing::exitProcess(2, {dir});
            const std::string html = read(convert(kit::convert::Html, "dekl.html"));
            const bool ok = html.find("data:image/png;base64,") != std::string::npos && libraryMapped("libvt_pdf.so")
                            && libraryMapped("libQt6Pdf");
            kit::testing::exitProcess(ok ? 0 : 3, {dir});
        },
        ::testing::ExitedWithCode(0), "");
}
