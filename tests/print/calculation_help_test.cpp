// The calculation help over a small return: the 20-column row in FALT, load and store through the
// dialog as a person fills it, removal, two instances, a full table, and the printout read back from
// the spooled PDF.

#include "print/CalculationHelp.h"

#include "forms/model/FieldValue.h"
#include "kit/convert/PageContent.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/print/Spooler.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using formtest::control;
using kit::DialogProbe;

namespace {

// A field id is the page id times 1000 plus the control number: page 102000 and control 5 give
// 102000005.
constexpr int kAmount = 102000005;
constexpr int kOther = 102000006;

// A spooler with an empty queue list, for the case where "Skriv ut" finds nowhere to print.
struct NoPrinters : kit::print::Spooler {
    std::vector<kit::print::QueueInfo> queues() override { return {}; }
    bool submit(const kit::print::QueueInfo&, const std::string&, const RWCString&, const kit::print::JobOptions&) override
    {
        return false;
    }
};

// Each test starts with form 102 in two instances and a help table that is defined with 500 rows.
// Results are looked at from two sides: cell() reads the stored row, while value() and marked()
// read the form field the help belongs to.
class CalculationHelpTest : public formtest::PageFixture {
protected:
    CalculationHelpTest()
    {
        kit::gui::testing::ensureOffscreenApplication();
        writeRows(500);
        writePage(102000, {control(5, DOUBLE_FIELD, "0"), control(6, DOUBLE_FIELD, "0")});
        list().addForm(102, 1, 0, 0, 1, 0);
        list().addForm(102, 2, 0, 0, 1, 0);
    }

    void writeRows(int rows)
    {
        // The control's size text is columns by rows, such as 20x500. A smaller table must be
        // written before anything has created the table.
        const std::string size = "20x" + std::to_string(rows);
        writePage(948000, {control(1, TABLE_FIELD, size.c_str())});
    }
    CForm2Dlist& list() { return mainWindow.formList; }
    CFieldTable* table() { return calchelp::helpTable(list(), calchelp::StorageField, false); }
    // There is no null check, and table() passes false, which does not ask for the table to be
    // created. Call this after a help has been stored or the table made.
    RWCString cell(int column, int row) { return table()->getCell(column, row); }
    double value(int fieldId, int instance) { return CUxForm(&list(), 102000, instance).getFieldValue(fieldId, instance); }
    bool marked(int fieldId, int instance)
    {
        return CUxForm(&list(), 102000, instance).isBerakningshjalpMarked(fieldId, instance) != 0;
    }

    // Fills the dialog as a person does: each line's text, then its amount, leaving it for the next.
    static void fill(DialogProbe& p, const char* heading, std::vector<std::pair<const char*, const char*>> lines,
                     const char* notes = "")
    {
        p.focus(DBerakningshjalp::Heading);
        p.type(heading);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            p.focus(DBerakningshjalp::TextIds[i]);
            p.type(lines[i].first);
            p.focus(DBerakningshjalp::AmountIds[i]);
            p.type(lines[i].second);
        }
        // Moving on to the notes makes the last amount lose the focus, which is when the sum is
        // recalculated. Callers may therefore read Sum directly after fill().
        p.focus(DBerakningshjalp::Notes);
        p.type(notes);
    }

    // Queue a dialog script first, unless no dialog is expected to open. In these tests OK (1)
    // gives true once the help is stored or removed; Avbryt (2) gives false, and so does a help
    // that found no room.
    bool show(int fieldId, int instance, zPrinterDisplay* printer = nullptr)
    {
        return showBerakningshjalp(nullptr, list(), "Veltoran", "2007.4", fieldId, instance, calchelp::StorageField,
                                   printer);
    }

    kit::testing::ScriptedAnswerer answerer;
};

TEST_F(CalculationHelpTest, OkStoresTheRowAndPutsTheSumIntoTheMarkedField)
{
    // Attachment number 3 is already taken in series 11, so the new form 948 is expected to get 3
    // + 1 = 4.
    list().addForm(300, 1, 3, 0, 11, 0); // another form of series 11
    answerer.onDialog([](DialogProbe& p) {
        fill(p, "Resor", {{"Tåg", "100"}, {"Hotell", "-40"}, {"", ""}}, "Kvitton finns");
        EXPECT_EQ(p.text(DBerakningshjalp::Sum), "60"); // the sum follows the amounts as they are left
        p.press(1);
    });
    ASSERT_TRUE(show(kAmount, 1));

    const CFormInstance* falt = list().findForm(948, 1);
    ASSERT_TRUE(falt);
    EXPECT_EQ(falt->series, 11);
    EXPECT_EQ(falt->attachmentNo, 4);
    const struct {
        int column;
        const char* text;
    } row[] = {{1, "102000005"}, {2, "Resor"}, {3, "Tåg"},  {4, "100"},  {5, "Hotell"}, {6, "-40"},
               {7, ""},          {8, ""},      {18, ""},    {19, "Kvitton finns"},      {20, "1"}};
    for (const auto& c : row)
        EXPECT_EQ(cell(c.column, 1), c.text) << "column " << c.column;
    EXPECT_EQ(value(kAmount, 1), 60);
    EXPECT_TRUE(marked(kAmount, 1));
    EXPECT_FALSE(marked(kOther, 1));

    // Opening again shows what was stored.
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_EQ(p.text(DBerakningshjalp::Heading), "Resor");
        EXPECT_EQ(p.text(DBerakningshjalp::TextIds[1]), "Hotell");
        EXPECT_EQ(p.text(DBerakningshjalp::Sum), "60");
        EXPECT_EQ(p.text(DBerakningshjalp::Notes), "Kvitton finns");
        p.press(2);
    });
    EXPECT_FALSE(show(kAmount, 1));
}

TEST_F(CalculationHelpTest, LoadAnswersTheRowNoneOrNoStorage)
{
    calchelp::Help h;
    h.heading = "A";
    h.amounts[0] = 5;
    // -1 means that the table can be used but has no row for this field and instance. Passed to
    // store(), the same number makes it find the row itself.
    EXPECT_EQ(calchelp::load(list(), kAmount, 1, calchelp::StorageField, h), -1);
    EXPECT_EQ(calchelp::store(list(), kOther, 1, -1, calchelp::StorageField, h, false), 1);
    EXPECT_EQ(calchelp::store(list(), kAmount, 1, -1, calchelp::StorageField, h, false), 2);
    calchelp::Help read;
    EXPECT_EQ(calchelp::load(list(), kAmount, 1, calchelp::StorageField, read), 2);
    EXPECT_EQ(read.heading, "A");
    EXPECT_EQ(read.amounts[0], 5);
    EXPECT_EQ(read.amounts[1], 0);

    // A return whose program folder has no FALT definition has no place for helps: no dialog.
    CForm2Dlist empty;
    // The definition is deleted before the new list is first used, so the table cannot be made and
    // load() answers -2 instead of -1. No dialog script is queued, as none may open.
    fs::remove(programFolder() / "948000.ctl");
    EXPECT_EQ(calchelp::load(empty, kAmount, 1, calchelp::StorageField, read), -2);
    EXPECT_FALSE(showBerakningshjalp(nullptr, empty, "Veltoran", "2007.4", kAmount, 1));
}

TEST_F(CalculationHelpTest, RemovingEmptiesTheRowAndKeepsTheValue)
{
    answerer.onDialog([](DialogProbe& p) {
        fill(p, "Resor", {{"Tåg", "100"}});
        p.press(1);
    });
    answerer.onDialog([](DialogProbe& p) {
        p.check(DBerakningshjalp::Remove, true);
        p.press(1);
    });
    answerer.onDialog([](DialogProbe& p) {
        EXPECT_EQ(p.text(DBerakningshjalp::Heading), "");
        EXPECT_EQ(p.text(DBerakningshjalp::TextIds[0]), "");
        p.press(2);
    });
    ASSERT_TRUE(show(kAmount, 1));
    ASSERT_TRUE(show(kAmount, 1));
    for (int c = 1; c <= calchelp::ColumnCount; ++c)
        EXPECT_EQ(cell(c, 1), "") << "column " << c;
    // The removed help takes its mark along but leaves the sum, 100, as an ordinary value in the
    // field.
    EXPECT_EQ(value(kAmount, 1), 100);
    EXPECT_FALSE(marked(kAmount, 1));
    EXPECT_FALSE(show(kAmount, 1));
}

TEST_F(CalculationHelpTest, TwoInstancesOfAFormKeepTwoRows)
{
    calchelp::helpTable(list(), calchelp::StorageField, true);
    calchelp::Help h;
    h.amounts[0] = 7;
    // A row belongs to a field and an instance together: the same field id with instance 2 must
    // not overwrite row 1, so it gets row 2.
    ASSERT_EQ(calchelp::store(list(), kAmount, 1, -1, calchelp::StorageField, h, false), 1);
    h.amounts[0] = 9;
    ASSERT_EQ(calchelp::store(list(), kAmount, 2, -1, calchelp::StorageField, h, false), 2);
    EXPECT_EQ(cell(20, 1), "1");
    EXPECT_EQ(cell(20, 2), "2");
    EXPECT_EQ(value(kAmount, 1), 7);
    EXPECT_EQ(value(kAmount, 2), 9);
    calchelp::Help read;
    EXPECT_EQ(calchelp::load(list(), kAmount, 2, calchelp::StorageField, read), 2);
    EXPECT_EQ(read.amounts[0], 9);
    // Removing instance 2's help leaves instance 1's row alone.
    EXPECT_EQ(calchelp::store(list(), kAmount, 2, -1, calchelp::StorageField, h, true), 2);
    // Both rows had the same id in column 1, so a removal that matched on the field alone could
    // have emptied this one.
    EXPECT_EQ(cell(1, 1), "102000005");
    EXPECT_EQ(calchelp::store(list(), kOther, 1, -1, calchelp::StorageField, h, true), 0);
}

TEST_F(CalculationHelpTest, AFullTableRefusesANewHelpAndWritesNothing)
{
    // The smaller definition has to be in place before helpTable() creates the table below; two
    // helps then fill it.
    writeRows(2);
    calchelp::helpTable(list(), calchelp::StorageField, true);
    calchelp::Help h;
    h.amounts[0] = 1;
    ASSERT_EQ(calchelp::store(list(), kAmount, 1, -1, calchelp::StorageField, h, false), 1);
    ASSERT_EQ(calchelp::store(list(), kAmount, 2, -1, calchelp::StorageField, h, false), 2);
    answerer.onDialog([](DialogProbe& p) {
        fill(p, "Ny", {{"x", "50"}});
        p.press(1);
    });
    answerer.answer(kit::mb::IdOk, "inte plats");
    EXPECT_FALSE(show(kOther, 1));
    // findRow() answers 0 for no match. The heading, the field value and the mark are checked too,
    // because a refusal after a partial write would leave the form showing a sum with no help
    // behind it.
    EXPECT_EQ(table()->findRow(1, "102000006"), 0);
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(value(kOther, 1), 0);
    EXPECT_FALSE(marked(kOther, 1));
    // A help that has its row is still changed.
    answerer.onDialog([](DialogProbe& p) {
        p.focus(DBerakningshjalp::AmountIds[1]);
        p.type("4");
        p.press(1);
    });
    EXPECT_TRUE(show(kAmount, 2));
    EXPECT_EQ(value(kAmount, 2), 5);
}

TEST_F(CalculationHelpTest, NoteLinesOf55Characters)
{
    const std::string n55(55, 'a');
    const struct {
        std::string notes;
        std::vector<std::size_t> lengths;
    } cases[] = {{"", {0}}, {n55, {55}}, {n55 + "b", {55, 1}}, {std::string(120, 'c'), {55, 55, 10}}};
    for (const auto& c : cases) {
        const auto lines = calchelp::noteLines(RWCString(c.notes.c_str()));
        // Short notes are filled up with empty lines to 15, while longer ones get as many as they
        // need: 20 x 55 characters give 20.
        ASSERT_EQ(lines.size(), 15u) << c.notes.size();
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].length(), i < c.lengths.size() ? c.lengths[i] : 0u) << c.notes.size() << " line " << i;
    }
    EXPECT_EQ(calchelp::noteLines(RWCString(std::string(20 * 55, 'd').c_str())).size(), 20u);
}

std::string pdfText(const std::string& pdf)
{
    std::string text;
    for (const std::string& page : kit::convert::pdfPageTexts(pdf))
        text += page + "\n";
    return text;
}

TEST_F(CalculationHelpTest, PrintThenOkPrintsThePageAndKeepsOneRow)
{
    const fs::path dir = fs::temp_directory_path() / ("vt_calchelp_" + std::to_string(kit::processId()));
    fs::create_directories(dir);
    kit::print::FolderSpooler spooler(dir.string());
    // installSpooler() hands back the spooler that was in use. The local one must be taken out
    // again before it goes out of scope, or later prints would reach a destroyed object.
    kit::print::Spooler* previous = kit::print::installSpooler(&spooler);
    const std::string notes56 = std::string(55, 'n') + "Z";
    answerer.onDialog([&](DialogProbe& p) {
        fill(p, "Resor i tjänsten",
             {{"L1", "1"}, {"L2", "2"}, {"L3", "3"}, {"L4", "4"}, {"L5", "5"}, {"L6", "6"}, {"L7", "7"}, {"L8", "8"}},
             notes56.c_str());
        // "Skriv ut" stores the help and prints it but keeps the dialog open, so the OK after it
        // stores a second time. That second store must reuse row 1.
        p.press(DBerakningshjalp::Print);
        EXPECT_FALSE(p.closed());
        p.press(1);
        EXPECT_TRUE(p.closed());
    });
    // The result is kept in a variable so that the old spooler is back before ASSERT_TRUE can
    // leave the function.
    const bool ok = show(kAmount, 1);
    kit::print::installSpooler(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(table()->findRow(1, "102000005"), 1);
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(value(kAmount, 1), 36);

    const auto jobs = kit::print::FolderSpooler::jobs(dir.string());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Utskrift Veltoran");
    const std::string text = pdfText(jobs[0].pdfPath);
    for (const char* expected : {"Beräkningshjälp", "Utskrift från Veltoran 2007.4", "Rubrik", "Resor i tjänsten", "Text",
                                 "Belopp", "L1", "L8", "Summa", "36", "Noteringar"})
        EXPECT_NE(text.find(kit::toUtf8(std::string_view(expected))), std::string::npos) << kit::toUtf8(std::string_view(expected));
    // 56 characters of notes: 55 on one line, the last one on the next.
    EXPECT_NE(text.find(std::string(55, 'n') + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(55, 'n') + "Z"), std::string::npos);
    fs::remove_all(dir);
}

TEST_F(CalculationHelpTest, NoPrinterSaysSoAfterStoring)
{
    NoPrinters none;
    kit::print::Spooler* previous = kit::print::installSpooler(&none);
    answerer.onDialog([](DialogProbe& p) {
        fill(p, "Resor", {{"Tåg", "12"}});
        p.press(DBerakningshjalp::Print);
        p.press(2);
    });
    answerer.answer(kit::mb::IdOk, "Inga skrivare installerade.");
    // The answer is false because the dialog is left with Avbryt after the message, not because
    // storing failed.
    EXPECT_FALSE(show(kAmount, 1));
    kit::print::installSpooler(previous);
    // Avbryt after "Skriv ut" keeps what "Skriv ut" stored.
    EXPECT_EQ(cell(1, 1), "102000005");
    EXPECT_EQ(value(kAmount, 1), 12);
}

} // namespace
