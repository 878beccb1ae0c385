/*
 * Turns the text of one design page into a control-id header. run reads the design into memory,
 * and walkDesignPage feeds its statements to a Walker, which splits them with Words and files the
 * resulting records in a DesignPage. Font, pen, brush and character size carry over from line to
 * line, so the order of statements matters. Errors are collected over the whole page, and run goes
 * on to writeControlIdHeaderFile only when the walk added none.
 */
#include "tools/vtctrlh/DesignPage.h"

#include "tools/vtctrlh/ControlIdHeader.h"
#include "kit/tools/CodePage.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace vtctrlh {

namespace {

// One statement's words, read from the left; the rest of the line is a text.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}

    std::string_view word()
    {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t')
            ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // The whole word must be an int: "12px" stops from_chars before the word's end, "+5" is not
    // accepted, and a value beyond int sets ec. A leading minus is allowed.
    std::optional<int> number()
    {
        const std::string_view w = word();
        int v = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (w.empty() || ec != std::errc() || end != w.data() + w.size())
            return std::nullopt;
        return v;
    }
    // n numbers, or nothing when one is missing or not a number.
    std::optional<std::vector<int>> numbers(int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) {
            const auto x = number();
            if (!x)
                return std::nullopt;
            v.push_back(*x);
        }
        return v;
    }
    std::string_view rest()
    {
        skipBlanks();
        return line_.substr(pos_);
    }
    // Trailing blanks do not count, since rest() skips them: "circle 5 5 3  " passes, "circle 5 5
    // 3 4" does not.
    bool atEnd() { return rest().empty(); }

private:
    void skipBlanks()
    {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }
    std::string_view line_;
    std::size_t pos_ = 0;
};

// Clamped before the cast, which would otherwise wrap: 300 gives 255 rather than 44, and -5 gives
// 0.
std::uint8_t component(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Holds the state that outlasts one statement. Statements go in by file order, then finish() is
// called; page and errors are held by reference and must outlive the walker. A branch that can
// fail checks its arguments before it touches any state, so a rejected statement leaves the page
// and the current styles as they were.
class Walker {
public:
    Walker(const RWCString& designName, DesignPage& page, std::vector<DesignError>& errors)
        : name_(designName), page_(page), errors_(errors)
    {
        // Defaults for designs that draw before setting a style: a drawing is filed under a style
        // record, so shapeStyle_ must hold one from the start.
        setFontFromCode(font_, "ARRM08");
        pen_.setPen(0, 0, 0, 0, 1);
        shapeStyle_ = pen_;
    }

    void statement(int line, std::string_view text)
    {
        line_ = line;
        Words w(text);
        const std::string_view keyword = w.word();
        if (keyword == "name") {
            name_ = kit::fromUtf8(w.rest());
        } else if (keyword == "charsize") {
            const auto v = w.numbers(2);
            // Zero is refused because a width or height of 0 means "not set" to placeText, which
            // then measures the font instead.
            if (!v || !w.atEnd() || (*v)[0] <= 0 || (*v)[1] <= 0)
                return error("charsize needs a width and a height above 0");
            charWidth_ = (*v)[0];
            charHeight_ = (*v)[1];
        } else if (keyword == "font") {
            const std::string_view code = w.word();
            if (code.size() != 6 || !w.atEnd())
                return error("a font code has six characters");
            setFontFromCode(font_, RWCString(std::string(code).c_str()));
        } else if (keyword == "pen") {
            const auto v = w.numbers(5);
            if (!v || !w.atEnd())
                return error("pen needs red, green, blue, style and width");
            pen_.setPen(component((*v)[0]), component((*v)[1]), component((*v)[2]), (*v)[3], (*v)[4]);
            // Shapes take whichever of pen and brush came last. After pen, brush, line, rect, the
            // line is filed under the pen and the rect under the brush, as a brush statement
            // leaves pen_ alone.
            shapeStyle_ = pen_;
        } else if (keyword == "brush") {
            const auto v = w.numbers(4);
            if (!v || !w.atEnd())
                return error("brush needs red, green, blue and hatch");
            CGraphicsData brush;
            brush.setBrush(component((*v)[0]), component((*v)[1]), component((*v)[2]), (*v)[3]);
            shapeStyle_ = brush;
        } else if (keyword == "line" || keyword == "rect" || keyword == "ellipse") {
            const auto v = w.numbers(4);
            if (!v || !w.atEnd())
                return error(std::string(keyword) + " needs x1, y1, x2 and y2");
            CGraphicsData g;
            const auto& c = *v;
            if (keyword == "line")
                g.setLine(c[0], c[1], c[2], c[3]);
            else if (keyword == "rect")
                g.setRectangle(c[0], c[1], c[2], c[3]);
            else
                g.setEllipse(c[0], c[1], c[2], c[3]);
            // An equal style record already in the list is reused, so a drawing can land ahead of
            // records from statements read before it.
            insertGraphicAfterStyle(page_.graphics, keyword == "line" ? pen_ : shapeStyle_, g);
        } else if (keyword == "roundrect") {
            const auto v = w.numbers(6);
            if (!v || !w.atEnd())
                return error("roundrect needs x1, y1, x2, y2 and the corner's width and height");
            CGraphicsData g;
            const auto& c = *v;
            g.setRoundRectangle(c[0], c[1], c[2], c[3], c[4], c[5]);
            insertGraphicAfterStyle(page_.graphics, shapeStyle_, g);
        } else if (keyword == "circle") {
            const auto v = w.numbers(3);
            if (!v || !w.atEnd())
                return error("circle needs x, y and radius");
            CGraphicsData g;
            g.setCircle((*v)[0], (*v)[1], (*v)[2]);
            insertGraphicAfterStyle(page_.graphics, shapeStyle_, g);
        } else if (keyword == "text") {
            const auto v = w.numbers(4);
            const std::string_view rest = w.rest();
            if (!v || rest.empty())
                return error("text needs x1, y1, x2, y2 and a text");
            bool lossless = true;
            const RWCString code = kit::fromUtf8(rest, &lossless);
            if (!lossless)
                return error("the text has characters outside Windows-1252");
            placeText(kit::gui::Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]}, code);
        } else {
            error("unknown statement \"" + std::string(keyword) + "\"");
        }
    }

    // Must run after the last line, because a name statement may follow the header's code text and
    // the last name wins. For "page12" the fifth and sixth characters give page 12. Without a
    // header record nothing is set.
    void finish()
    {
        // The header record carries the page number of the design.
        for (CGraphicsData& g : page_.graphics)
            if (g.getType() == CGraphicsData::HEADER)
                g.setPageNo(pageNoFromDesignName(name_));
    }

private:
    void error(const std::string& message) { errors_.push_back({line_, message}); }

    void placeText(const kit::gui::Rect& box, const RWCString& code)
    {
        const RWCString lead = code(0, 1);
        CGraphicsData g;
        if (lead == "@") {
            int cw = charWidth_, ch = charHeight_;
            // Without a charsize statement the size is measured for each control in the current
            // font and not stored, so a later font statement changes the size for the controls
            // after it.
            if (cw == 0 || ch == 0) {
                const kit::gui::Size s = measureCharacterSize(font_);
                cw = s.width;
                ch = s.height;
            }
            CControlData c;
            // On success the parser has already entered the control's number in page_.numbers,
            // which keeps the header's order; the insertion below keeps page_.controls in number
            // order.
            if (!parseControlCodeText(c, code, box, cw, ch, page_.numbers))
                return error("control code text rejected (fields, type letters or a number already used)");
            insertControlByNumber(page_.controls, c);
        } else if (lead == "£") {
            if (!parseHeaderCode(g, code))
                return error("header code text rejected");
            mergeGraphicRecord(page_.graphics, g);
        } else if (lead == "$") {
            if (!parseBackgroundColorCode(g, code))
                return error("background colour code text rejected");
            mergeGraphicRecord(page_.graphics, g);
        } else if (lead == "¤") {
            if (!parseIdTextCode(g, code, box))
                return error("id text code text rejected");
            insertGraphicAfterStyle(page_.graphics, font_, g);
        } else if (lead == "{") {
            if (!parseTextCode(g, code, box))
                return error("screen text code text rejected");
            insertGraphicAfterStyle(page_.graphics, font_, g);
        } else {
            g.setTextItem(box.left, box.top, box.right, box.bottom, code);
            insertGraphicAfterStyle(page_.graphics, font_, g);
        }
    }

    RWCString name_;
    DesignPage& page_;
    std::vector<DesignError>& errors_;
    int line_ = 0;
    int charWidth_ = 0, charHeight_ = 0;
    CGraphicsData font_, pen_, shapeStyle_;
};

} // namespace

bool walkDesignPage(const std::string& utf8Source, const RWCString& designName, DesignPage& page,
                    std::vector<DesignError>& errors)
{
    // The caller's list may already hold entries, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = errors.size();
    Walker walker(designName, page, errors);
    std::istringstream in(utf8Source);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // With CRLF line ends the carriage return would stick to the last word, and "8" would no
        // longer read as a number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        walker.statement(n, std::string_view(line).substr(start));
    }
    walker.finish();
    return errors.size() == before;
}

void writeControlIdHeaderFile(std::ostream& out, const DesignPage& page, const RWCString& outputFileName)
{
    // The true asks for the include guard that the #endif below closes, so the two must change
    // together.
    writeHeaderBanner(out, outputFileName, true);
    writeGraphicBlocks(out, page.graphics);
    writeControlBlocks(out, page.controls, page.numbers);
    writeHeaderLine(out, "");
    writeHeaderLine(out, "#endif");
}

int run(const std::filesystem::path& design, const std::filesystem::path& output, std::ostream& err)
{
    std::ifstream in(design, std::ios::binary);
    if (!in) {
        err << design.string() << ": cannot be read\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    DesignPage page;
    std::vector<DesignError> errors;
    if (!walkDesignPage(source.str(), kit::fromUtf8(design.stem().string()), page, errors)) {
        for (const DesignError& e : errors)
            err << design.string() << ":" << e.line << ": " << e.message << "\n";
        return 1;
    }
    // The header is composed in memory and the output opened only after a walk without errors,
    // because trunc empties an existing file at once.
    std::ostringstream header;
    writeControlIdHeaderFile(header, page, kit::fromUtf8(output.string()));
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << header.str();
    // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in the test
    // below.
    out.close();
    if (!out) {
        err << output.string() << ": cannot be written\n";
        return 1;
    }
    return 0;
}

} // namespace vtctrlh
