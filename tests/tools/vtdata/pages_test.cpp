#include "tools/vtdata/PageCompiler.h"

#include "forms/definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using vtdata::CompiledPage;
using vtdata::PageContext;
using vtdata::SourceError;

// Page sources are UTF-8 files; u8 literals keep them so whatever the execution character set.
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

PageContext k1Page()
{
    PageContext ctx;
    ctx.formNo = 160;
    ctx.formCode = "K1";
    ctx.pageNumber = 1;
    return ctx;
}

std::vector<SourceError> compile(const std::string& body, CompiledPage& page, PageContext ctx = k1Page())
{
    std::vector<SourceError> errors;
    vtdata::compilePage(utf8(u8"page 160000 \"K1 Kapitalvinster/Kapitalförluster\"\n") + body, "k1.page", ctx, page, errors);
    return errors;
}

const CControlData* field(const CompiledPage& page, int nr)
{
    for (const auto& f : page.fields)
        if (f.record.controlNo == nr)
            return &f.record;
    return nullptr;
}

TEST(PageCompiler, RowsPlaceFieldsInTheirColumns)
{
    CompiledPage page;
    const auto errors = compile("columns label=150 amount=1880 text=900\n"
                                "at 150 300\n"
                                "row 012 long \"Vinst\" ? \"Summan av vinsterna.\"\n"
                                "row 013 text \"Namn\" len=30 show=20\n"
                                "row 014 long \"Summa\" locked default=0\n"
                                "row 015 long \"Data\" hidden\n"
                                "row 016 text \"Kod\" masked\n",
                                page);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    ASSERT_FALSE(page.graphics.empty());
    EXPECT_EQ(page.graphics[0].getType(), CGraphicsData::HEADER);
    EXPECT_EQ(page.graphics[0].getPageNo(), 1);
    EXPECT_EQ(page.graphics[0].getCaption(), "K1 Kapitalvinster/Kapitalförluster");

    const CControlData* amount = field(page, 12);
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->x2, 1880) << "numbers end at the amount column";
    EXPECT_EQ(amount->y1, 300);
    EXPECT_EQ(amount->flags, LONG_FIELD | TAB_MARK);
    EXPECT_EQ(amount->length, 11);
    const CControlData* text = field(page, 13);
    EXPECT_EQ(text->x1, 900) << "texts start at the text column";
    EXPECT_EQ(text->y1, 300 + 40);
    EXPECT_EQ(text->length, 30);
    EXPECT_EQ(text->showLength, 20);
    const CControlData* locked = field(page, 14);
    EXPECT_EQ(locked->enabled, 0);
    EXPECT_EQ(locked->flags, LONG_FIELD) << "locked fields are no tab stops";
    EXPECT_EQ(locked->text, "0");
    EXPECT_EQ(field(page, 15)->flags, LONG_FIELD | NO_DISPLAY);
    EXPECT_EQ(field(page, 16)->flags, TEXT_FIELD | TAB_MARK | MASKED_TEXT);
    EXPECT_EQ(page.fields[0].help, "Summan av vinsterna.");
    EXPECT_EQ(vtdata::helpKey("K1", 2, 12), "P_K1_2_12");
}

TEST(PageCompiler, ErrorsNameFileAndLine)
{
    struct Case {
        std::string body;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"row 012 long \"A\"\nrow 012 long \"B\"\n", 3, "used twice"},
        {"rows first=010 step=1 count=3 long \"R {n}\"\nrow 011 check \"X\"\n", 3, "used twice"},
        {"frobnicate 1 2\n", 2, "unknown statement \"frobnicate\""},
        {"row 012 long \"A\" shiny\n", 2, "unknown option \"shiny\""},
        {"row 012 text \"A\" nozeroprint\n", 2, "does not fit the type text"},
        {"row 012 check \"A\" masked\n", 2, "does not fit the type check"},
        {"row 012 long \"A\" default=12,5\n", 2, "is not a number"},
        {"row 012 date \"A\" default=20060231\n", 2, "must be \"d\" or a date"},
        {"row 012 check \"A\" default=J\n", 2, "must be \"X\" or empty"},
        {"row 1000 long \"A\"\n", 2, "outside 0-999"},
        {utf8(u8"row 012 long \"Łódź\"\n"), 2, "outside Windows-1252"},
        {"row 012 long \"A\" ? \"ej \\\"citat\\\"\"\n", 2, "double quote"},
        {"text 10 10 100 40 \"oavslutad\n", 2, "unterminated string"},
        {"at 150 300\nrow 012 long \"A\" same\nrow 013 long \"B\"\n", 4, "overlaps field 12"},
        {"line 0 0 2000 10\n", 0, "outside the sheet"},
    };
    for (const Case& c : cases) {
        CompiledPage page;
        const auto errors = compile(c.body, page);
        ASSERT_FALSE(errors.empty()) << c.body;
        EXPECT_EQ(errors[0].file, "k1.page");
        EXPECT_EQ(errors[0].line, c.line) << c.body;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.body << " -> " << errors[0].message;
    }

    CompiledPage page;
    PageContext other = k1Page();
    other.formNo = 225;
    const auto errors = compile("", page, other);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("outside its form's folder"), std::string::npos);
}

TEST(PageCompiler, LayoutHelpers)
{
    CompiledPage page;
    const auto errors = compile("columns pre=1480 own=1860\n"
                                "at 150 300\n"
                                "row 010,011 long \"Inkomst\" col=pre,own\n"
                                "strike 310 010\n"
                                "table first=020 step=10 count=2 numbers\n"
                                "  col +0 date 10 \"Datum\"\n"
                                "  col +1 long 9 \"Belopp\" nozeroprint\n"
                                "end\n"
                                "link 910 \"Till K4\"\n"
                                "button 920 \"OK\"\n",
                                page);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    EXPECT_EQ(field(page, 10)->x2, 1480);
    EXPECT_EQ(field(page, 11)->x2, 1860);
    EXPECT_EQ(field(page, 10)->y1, field(page, 11)->y1);
    // The strike mark lies exactly over the pre-printed amount and prints only.
    const CControlData* mark = field(page, 310);
    EXPECT_EQ(mark->flags & PRINTER_DISPLAY, PRINTER_DISPLAY);
    EXPECT_EQ(vtdata::effectiveRect(*mark).x1, vtdata::effectiveRect(*field(page, 10)).x1);
    // Table fields: first + step * row + column offset.
    for (int nr : {20, 21, 30, 31})
        EXPECT_TRUE(field(page, nr)) << nr;
    EXPECT_EQ(field(page, 31)->flags, LONG_FIELD | NO_ZERO_PRINT | TAB_MARK);
    EXPECT_GT(field(page, 30)->y1, field(page, 20)->y1);
    const CControlData* link = field(page, 910);
    EXPECT_EQ(link->flags, TEXT_FIELD | HYPERLINK_FIELD);
    EXPECT_EQ(link->enabled, 0);
    EXPECT_EQ(link->length, 0);
    EXPECT_EQ(link->text, "Till K4");
    EXPECT_EQ(field(page, 920)->flags & CONTROL_TYPE_MASK, BUTTON_FIELD);
    EXPECT_EQ(field(page, 920)->text, "OK");
}

class PagesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("vt_pages_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "forms" / "160-K1");
        fs::create_directories(root_ / "forms" / "include");
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const fs::path& rel, const std::string& text)
    {
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    int run(std::string& messages)
    {
        std::ostringstream err;
        const int rc = vtdata::runPages(root_ / "forms", root_ / "bin", err);
        messages = err.str();
        return rc;
    }
    fs::path root_;
};

TEST_F(PagesRun, WritesDefinitionsAndHelp)
{
    write("forms/include/pair.inc", utf8(u8"row ${nr} long \"${label}\" ? \"Hjälp för ${label}.\"\n"));
    write("forms/160-K1/160000.page", "page 160000 \"K1\"\nrow 001 text \"Namn\" ? \"Skriv namnet.\"\n");
    write("forms/160-K1/160005.page",
          "page 160005 \"K1\"\ninclude \"pair.inc\" nr=012 label=Vinst\nrow 013 long \"Utan text\"\n");
    std::string messages;
    ASSERT_EQ(run(messages), 0) << messages;

    std::vector<CControlData> controls;
    EXPECT_EQ(readControlFile(RWCString((root_ / "bin/160005.ctl").string()), controls).status, DefinitionFileStatus::ok);
    ASSERT_EQ(controls.size(), 2u);
    std::vector<CGraphicsData> graphics;
    readGraphicsFile(RWCString((root_ / "bin/160005.gra").string()), graphics);
    ASSERT_FALSE(graphics.empty());
    EXPECT_EQ(graphics[0].getPageNo(), 2) << "second page of the form";

    std::ifstream in(root_ / "bin/textinfo.txt", std::ios::binary);
    const std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // OEM code page 850: "ä" is 0x84.
    EXPECT_EQ(info, "P_K1_1_1 = \"Skriv namnet.\"\r\nP_K1_2_12 = \"Hj\x84lp f\x94r Vinst.\"\r\n");
}

TEST_F(PagesRun, RefusesBadSourcesWithFileAndLine)
{
    write("forms/160-K1/160000.page", "page 160000 \"K1\"\nrow 001 text \"A\"\nrow 001 text \"B\"\n");
    std::string messages;
    EXPECT_EQ(run(messages), 1);
    EXPECT_NE(messages.find("160000.page:3: field number 1 used twice"), std::string::npos) << messages;
    EXPECT_FALSE(fs::exists(root_ / "bin/160000.ctl"));

    fs::remove_all(root_ / "forms/160-K1");
    fs::create_directories(root_ / "forms/160-K4");
    write("forms/160-K4/160000.page", "page 160000 \"K1\"\n");
    EXPECT_EQ(run(messages), 1);
    EXPECT_NE(messages.find("has the code \"K1\""), std::string::npos) << messages;
}

// The shipped pages as the build compiled them: no text is printed over another.
TEST(ShippedPages, NoTextLiesOverAnother)
{
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(VT_BIN_DIR)) {
        if (entry.path().extension() != ".gra")
            continue;
        ++pages;
        std::vector<CGraphicsData> graphics;
        ASSERT_EQ(readGraphicsFile(RWCString(entry.path().string()), graphics).status, DefinitionFileStatus::ok);
        std::vector<const CGraphicsData*> texts;
        for (const CGraphicsData& g : graphics)
            if (g.getType() == CGraphicsData::TEXT && !g.getText().strip().isNull())
                texts.push_back(&g);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const CGraphicsData& a = *texts[i];
                const CGraphicsData& b = *texts[j];
                const bool overlap = a.getX1() < b.getX2() && b.getX1() < a.getX2() && a.getY1() < b.getY2() &&
                                     b.getY1() < a.getY2();
                EXPECT_FALSE(overlap) << entry.path().filename() << ": \"" << a.getText().data() << "\" and \""
                                      << b.getText().data() << "\"";
            }
    }
    EXPECT_GE(pages, 3);
}

} // namespace
