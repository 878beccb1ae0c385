#pragma once
// The statements of page sources: one PageStatements reads the lines of one page source and builds
// its field and graphics records, with the layout cursor, the open table or boxes and the drawing
// state that the statements share.

#include "tools/vtdata/PageCompiler.h"
#include "tools/vtdata/PageFieldTypes.h"
#include "tools/vtdata/PageTokenizer.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vtdata::pagesrc {

struct TableColumn {
    int offset;
    const TypeInfo* type;
    int width;
    RWCString heading;
    Options options;
    std::string file;
    int line;
};

struct DataEntry {
    int nr;
    const TypeInfo* type;
    RWCString meaning;
    RWCString defaultText;
    Options options;
    int length;
    RWCString help;
    std::string file;
    int line;
};

struct Font {
    RWCString face;
    int size = 0, weight = 0, style = 0, escapement = 0;
    bool operator==(const Font&) const = default;
};

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};

inline const Font kBodyFont{"Arial", 80, 400, 0, 0};
inline const Font kBoldFont{"Arial", 80, 700, 0, 0};
inline const Font kSmallFont{"Small Fonts", 60, 400, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kTint{225, 232, 240};
constexpr int kRightMargin = kSheetWidth - 100;

class PageStatements {
public:
    PageStatements(const PageContext& ctx, CompiledPage& page, std::vector<SourceError>& errors)
        : ctx_(ctx), page_(page), errors_(errors)
    {
        columns_ = {{"label", 150}, {"text", 1150}, {"amount", 1880}, {"check", 1700}};
    }

    void run(const std::vector<SourceLine>& lines);

    std::string fileName_;

private:
    // PageStatements.cpp: errors and texts, coordinates, the statement switch, page and layout
    // statements, page checks
    void error(const std::string& message);
    void errorAt(const std::string& file, int line, const std::string& message);
    RWCString ansi(const std::string& utf8);
    std::optional<int> coord(const Token& t);
    std::optional<int> number(const Token& t, const char* what);
    std::optional<int> color(const Token& t);
    void statement(const std::vector<Token>& t, const std::vector<SourceLine>& lines, std::size_t& index);
    bool expect(const std::vector<Token>& t, std::size_t n, const char* usage);
    void noMore(const std::vector<Token>& t, std::size_t from);
    void pageStatement(const std::vector<Token>& t, bool data);
    void paper(const std::vector<Token>& t);
    bool box4(const std::vector<Token>& t, std::size_t from, int out[4]);
    void columnsStatement(const std::vector<Token>& t);
    void pitchStatement(const std::vector<Token>& t);
    void atStatement(const std::vector<Token>& t);
    void skipStatement(const std::vector<Token>& t);
    void gapStatement(const std::vector<Token>& t);
    void checkGeometry();
    void checkTabOrder();

    // PageStatementsGraphics.cpp: the drawing state and the drawing statements
    void useFont(const Font& f);
    void useTextColor(const Rgb& c);
    void usePen(const Rgb& c, int style, int width);
    void useBrush(const Rgb& c, int hatch);
    void drawText(int x1, int y1, int x2, int y2, const RWCString& text);
    void drawScreenText(int x1, int y1, int x2, int y2, const RWCString& text);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawFrame(int x1, int y1, int x2, int y2);
    void fontStatement(const std::vector<Token>& t);
    void penStatement(const std::vector<Token>& t);
    void brushStatement(const std::vector<Token>& t);
    void colorStatement(const std::vector<Token>& t);
    void textStatement(const std::vector<Token>& t, bool screen);
    void idtextStatement(const std::vector<Token>& t);
    void shapeStatement(const std::vector<Token>& t);
    void circleStatement(const std::vector<Token>& t);
    void titleStatement(const std::vector<Token>& t);
    void sectionStatement(const std::vector<Token>& t);
    void boxStatement();
    void endboxStatement();

    // PageStatementsFields.cpp: fields, rows and the taxpayer head
    struct FieldSpec {
        int nr = -1;
        const TypeInfo* type = nullptr;
        Options options;
        RWCString defaultText;
        bool hasDefault = false;
        int length = -1;
        int show = -1;
        RWCString help;
        std::vector<std::string> cols;
        bool same = false;
        std::optional<int> height;
        std::optional<int> width;
        // The row's, cell's, column's or data entry's text (UTF-8): what a number field holds.
        std::string label;
    };

    bool fieldTail(const std::vector<Token>& t, std::size_t from, FieldSpec& f);
    std::optional<int> fieldNumber(const std::string& s);
    int addField(const FieldSpec& f, int x1, int y1, int x2, int y2, bool rowField);
    int fieldWidth(const FieldSpec& f) const;
    Rect placeInColumn(const FieldSpec& f, int x, int y) const;
    std::string defaultColumn(const TypeInfo* t) const;
    std::optional<int> columnX(const std::string& name);
    void drawFieldNumbers(const std::vector<int>& nrs, int y, bool screen = false);
    void drawRowLabel(const RWCString& label, const FieldSpec& f, int y, int right);
    void rowStatement(const std::vector<Token>& t);
    void rowsStatement(const std::vector<Token>& t);
    void fieldStatement(const std::vector<Token>& t);
    void headStatement(const std::vector<Token>& t);
    void cell(FieldSpec& f, const RWCString& label, int x, int width, int height);
    void strikeStatement(const std::vector<Token>& t);
    void linkStatement(const std::vector<Token>& t);
    void buttonStatement(const std::vector<Token>& t);
    void picbuttonStatement(const std::vector<Token>& t);
    void pictureStatement(const std::vector<Token>& t);

    // PageStatementsTables.cpp: tables, boxes and data pages
    void tableStatement(const std::vector<Token>& t);
    void colStatement(const std::vector<Token>& t);
    void endStatement();
    void layoutTable();
    void boxesStatement(const std::vector<Token>& t);
    void cellStatement(const std::vector<Token>& t);
    void dataStatement(const std::vector<Token>& t);
    void layoutDataPage();

    const PageContext& ctx_;
    CompiledPage& page_;
    std::vector<SourceError>& errors_;
    const SourceLine* cur_ = nullptr;

    bool sawPage_ = false;
    bool dataPage_ = false;
    std::map<std::string, int> columns_;
    int pitch_ = 40;
    int x_ = 150;
    int y_ = 100;
    std::set<int> usedNumbers_;

    Font font_;
    Rgb textColor_, penColor_, brushColor_;
    int penStyle_ = -1, penWidth_ = -1, brushHatch_ = -1;

    bool inTable_ = false;
    int tableFirst_ = -1, tableStep_ = 1, tableCount_ = 0, tablePitch_ = 40;
    bool tableNumbers_ = false;
    std::vector<TableColumn> tableColumns_;
    // The tables laid out one after the other with no other field between them: where each one's
    // fields began in the page's list and its first row. A table beside an earlier one of the run
    // (the same first row) joins it in the tab order.
    struct TableSpan {
        std::size_t start;
        int top;
    };
    std::vector<TableSpan> tableRun_;
    std::size_t tableRunEnd_ = 0;
    std::string tableFile_;
    int tableLine_ = 0;

    bool inBoxes_ = false;
    int boxesHeight_ = 80, boxesX_ = 0;

    int boxDepth_ = 0, boxTop_ = 0;
    std::string boxFile_;
    int boxLine_ = 0;

    std::vector<DataEntry> dataEntries_;
};

} // namespace vtdata::pagesrc
