/*
 * Turns source texts into an RTF document, a plain copy and a PDF. parseDocText cuts a text into
 * blocks; writeReadme places them as shapes on one page, while ManualWriter sets them down PDF
 * pages with a cursor that text moves and a new page resets. Block text is UTF-8 until
 * codePageText converts it, and bullets are added after that as single bytes. runDocs attempts
 * each document even when an earlier one failed.
 */
#include "tools/vtdata/docs/DocsWriter.h"

#include "kit/convert/PageContent.h"
#include "kit/gui/Application.h"
#include "kit/gui/Display.h"
#include "kit/print/PdfDisplay.h"
#include "kit/tools/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace vtdata {

std::vector<DocBlock> parseDocText(const std::string& text)
{
    std::vector<DocBlock> blocks;
    std::istringstream in(text);
    std::string line;
    bool open = false; // the last block takes further lines
    // Example: "- a", then "  b", a blank line and "c" give the item "a b" and the paragraph "c".
    // Leading blanks are dropped, so indenting carries no meaning, and a line of blanks counts as
    // empty. A marker starts a new block even without a blank line before it.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            open = false;
            continue;
        }
        const std::string t = line.substr(first);
        if (t.rfind("## ", 0) == 0) {
            blocks.push_back({DocBlock::Heading, t.substr(3)});
            // Headings and titles are one line long; text on the next line starts a paragraph of
            // its own.
            open = false;
        } else if (t.rfind("# ", 0) == 0) {
            blocks.push_back({DocBlock::Title, t.substr(2)});
            open = false;
        } else if (t.rfind("- ", 0) == 0) {
            blocks.push_back({DocBlock::Item, t.substr(2)});
            open = true;
        } else if (open) {
            // `open` is set only after a block was added, so back() is valid here.
            blocks.back().text += " " + t;
        } else {
            blocks.push_back({DocBlock::Paragraph, t});
            open = true;
        }
    }
    return blocks;
}

namespace {

bool readText(const fs::path& p, std::string& out, std::ostream& err)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        err << p.string() << ": missing\n";
        return false;
    }
    std::ostringstream s;
    // An empty file sets the fail bit of `s`, which is not tested: the result is an empty text and
    // true.
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A text of the program's code page; false (with the file named) when a character is outside it.
bool codePageText(const std::string& utf8, const fs::path& source, RWCString& out, std::ostream& err)
{
    bool lossless = true;
    out = kit::fromUtf8(utf8, &lossless);
    if (!lossless)
        err << source.string() << ": text outside Windows-1252\n";
    return lossless;
}

bool writeReadme(const fs::path& source, const fs::path& target, std::ostream& err)
{
    std::string text;
    if (!readText(source, text, err))
        return false;
    kit::convert::PageContent page;
    // A4 at 300 pixels per inch: 210 / 25.4 * 300 gives about 2480, and 297 / 25.4 * 300 about
    // 3508.
    page.millimetres = {210, 297};
    page.pixels = {2480, 3508};
    RWCString title;
    int y = 0;
    for (const DocBlock& b : parseDocText(text)) {
        RWCString line;
        if (!codePageText(b.text, source, line, err))
            return false;
        // The first title also names the document; later ones are only text.
        if (b.kind == DocBlock::Title && title.isNull())
            title = line;
        if (b.kind == DocBlock::Item)
            line = RWCString("\x95 ") + line; // a bullet
        kit::convert::PageShape s;
        s.kind = kit::convert::PageShape::Text;
        s.text = line;
        s.rect = {0, y, 2000, y + 40};
        s.fontPixels = 40;
        page.shapes.push_back(s);
        // One shape per block, 100 pixels apart: the third block starts at y = 200.
        y += 100;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << kit::convert::writeRtf({page}, {}, title);
    return static_cast<bool>(out);
}

bool writeLicence(const fs::path& source, const fs::path& target, std::ostream& err)
{
    std::string text;
    if (!readText(source, text, err))
        return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // The bytes go out as read, with no markup parsed and no change of code page.
    out << text;
    return static_cast<bool>(out);
}

// The manual on A4 pages at 300 pixels per inch: 20 mm margins, headings bold, page numbers below.
class ManualWriter {
public:
    // Holds a reference, so the display must outlive the writer. The page number and the cursor
    // run on from call to call, so one writer serves one document.
    explicit ManualWriter(kit::print::PdfDisplay& pdf) : pdf_(pdf) {}

    bool write(const std::vector<DocBlock>& blocks, const fs::path& source, std::ostream& err)
    {
        // The first page is opened here, before any text is measured or drawn. A false return
        // further down leaves the document unfinished, and writeManual then drops the file.
        if (!pdf_.startDocument("Manual") || !newPage())
            return false;
        for (const DocBlock& b : blocks) {
            RWCString text;
            if (!codePageText(b.text, source, text, err))
                return false;
            switch (b.kind) {
            case DocBlock::Title:
                // A title starts a page, unless the cursor is still at the top: the first title
                // thus leaves no empty page before it.
                if (y_ > top_)
                    newPage();
                paragraph(text, kit::gui::zFont("Arial", 200, 700), 0, 60);
                break;
            case DocBlock::Heading:
                // Keeps a heading from standing alone at the foot of a page: with bottom_ at 3212
                // it moves to a new page once the cursor is past 2812.
                if (y_ > bottom_ - 400)
                    newPage();
                y_ += 30;
                paragraph(text, kit::gui::zFont("Arial", 140, 700), 0, 25);
                break;
            case DocBlock::Item:
                paragraph(text, kit::gui::zFont("Arial", 105), 60, 12, true);
                break;
            case DocBlock::Paragraph:
                paragraph(text, kit::gui::zFont("Arial", 105), 0, 30);
                break;
            }
        }
        // newPage closes only the page before it, so the last one is closed here.
        endPage();
        return pdf_.endDocument() && pdf_.finish();
    }

private:
    // Must match the resolution writeManual gives the display.
    static constexpr int kPpi = 300;
    // Multiplies before dividing, as 25.4 mm per inch is written 254 / 10 in whole numbers: mm(20)
    // is 60000 / 254 = 236.
    static int mm(int v) { return v * kPpi * 10 / 254; }

    bool newPage()
    {
        if (page_ > 0)
            endPage();
        ++page_;
        y_ = top_;
        return pdf_.startPage();
    }

    void endPage()
    {
        // Leaves the footer font selected, so whoever breaks a page in mid-text must set its own
        // font again. The number is measured in this font to end at the right margin.
        pdf_.setFont(kit::gui::zFont("Arial", 90));
        const RWCString n = RWCString("Sida ") + std::to_string(page_).c_str();
        pdf_.text(right_ - pdf_.textExtent(n).width, bottom_ + mm(8), n);
        pdf_.endPage();
    }

    // Word-wrapped text between the margins (indented), a bullet before a list item.
    void paragraph(const RWCString& text, const kit::gui::zFont& font, int indent, int spaceAfter, bool bullet = false)
    {
        pdf_.setFont(font);
        // Line spacing of 1.2 times the font height; the font must be set first. A height of 50
        // gives 60.
        const int lineHeight = pdf_.textMetrics().height * 12 / 10;
        const int left = left_ + indent;
        if (bullet) {
            // The break is made before the bullet is drawn, so it stays on the page of its first
            // line: flush tests the same cursor position and finds room.
            if (y_ + lineHeight > bottom_) {
                newPage();
                pdf_.setFont(font);
            }
            pdf_.text(left - 45, y_, "\x95");
        }
        std::istringstream words(text.data());
        std::string word, line;
        auto flush = [&] {
            if (y_ + lineHeight > bottom_) {
                newPage();
                pdf_.setFont(font);
            }
            pdf_.text(left, y_, RWCString(line.c_str()));
            y_ += lineHeight;
            line.clear();
        };
        // Breaks before the word that would pass the right margin: 2244 - 236 = 2008 pixels are
        // free, 60 fewer for an item. A single word wider than that is drawn on its own line
        // uncut. Runs of blanks shrink to one.
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && pdf_.textExtent(RWCString(candidate.c_str())).width > right_ - left) {
                flush();
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.empty())
            flush();
        y_ += spaceAfter;
    }

    kit::print::PdfDisplay& pdf_;
    int page_ = 0;
    int left_ = mm(20), right_ = mm(190), top_ = mm(20), bottom_ = mm(272);
    int y_ = 0;
};

bool writeManual(const fs::path& source, const fs::path& target, std::ostream& err)
{
    std::string text;
    if (!readText(source, text, err))
        return false;
    // Fonts and the PDF writer need the application object; no screen is used.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Comes after the variable is set, because Qt reads it when the application object is created.
    // A platform chosen by the caller is kept.
    kit::gui::ensureApplication();
    // Written beside the target and renamed at the end, so an earlier manual stays in place until
    // the new one is complete.
    const fs::path temp = target.string() + ".tmp";
    bool ok = false;
    {
        // The inner scope destroys the display before the file is renamed or removed.
        kit::print::PdfDisplay pdf(temp.string(), 300, "Veltoran - Manual");
        ok = ManualWriter(pdf).write(parseDocText(text), source, err);
    }
    std::error_code ec;
    if (ok)
        fs::rename(temp, target, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        err << target.string() << ": could not be written\n";
        return false;
    }
    return true;
}

} // namespace

int runDocs(const std::string& docsFolder, const std::string& programFolder, std::ostream& err)
{
    const fs::path from(docsFolder), to(programFolder);
    std::error_code ec;
    fs::create_directories(to, ec);
    bool ok = writeReadme(from / "readme.txt", to / "readme.rtf", err);
    // The call stands left of && so that it runs even when `ok` is already false.
    ok = writeLicence(from / "licence.txt", to / "License.txt", err) && ok;
    ok = writeManual(from / "manual.txt", to / "manual.pdf", err) && ok;
    return ok ? 0 : 1;
}

} // namespace vtdata
