// K11: row results and totals, routing by the kind boxes, the BAA guard, the series page, the row
// commands of the three tables, the link menus and the import command.

#include "ShippedPagesFixture.h"

#include "document/SiblingImport.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "returnforms/capital/K11.h"
#include "returnforms/capital/K8K9.h"
#include "returnforms/testing/DocumentFixture.h"

#include <fstream>

using namespace k11;
using captest::type;
using captest::typeText;

namespace {

// Builds a return where a K11 hangs under a K4 and that K4 under a K1; n is the K11's instance.
// attach returns an instance but takes the parent's attachment number, so each parent has to exist
// and be looked up before its child is attached.
class K11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        k1 = r.attach(form::K1, 1);
        k4 = r.attach(form::K4, r.form().getAttachmentNumber(form::K1, k1));
        n = r.attach(form::K11, r.form().getAttachmentNumber(form::K4, k4));
    }
    // Instance 0 falls back to the fixture's K11, so an instance is passed just for other K11s.
    double v(int fieldId, int instance = 0) { return r.get(fieldId, instance ? instance : n); }
    // Row r of page 1 or 2: first field number.
    static int first(int pageId, int row) { return rowEnds(pageId)[row - 1] - 6; }
    void fillRow(CVtForm& page, int pageId, int row, const char* text, double c4, double c5)
    {
        // A field id is the page id times 1000 plus the field number, and a row is seven
        // consecutive numbers ending at its rowEnds entry. Page 230005 has its first row end at
        // 14, so that row starts at 14 - 6 = 8, field 230005008.
        const int f = pageId * 1000 + first(pageId, row);
        page.setFieldValue(f, row);
        page.setFieldText(f + 1, text);
        page.setFieldText(f + 2, "20060301");
        page.setFieldValue(f + 3, c4);
        // Column 5 goes in last, through type, when the other columns are already in place; the
        // tests read the row's result and the totals straight after it.
        type(page, f + 4, c5);
    }

    captest::ShippedPagesReturn r;
    int k1 = 0, k4 = 0, n = 0;
};

TEST_F(K11Test, RowsTotalsAndResultOfBothPages)
{
    CK11_1 one(&r.list(), Page1, n);
    CK11_2 two(&r.list(), Page2, n);
    for (CK11* page : {static_cast<CK11*>(&one), static_cast<CK11*>(&two)}) {
        const int pid = page->getPageId();
        const bool p1page = pid == Page1;
        const int gain = p1page ? p1(169) : p2(211), loss = p1page ? p1(170) : p2(212);
        const int pct = p1page ? p1(221) : p2(221), res = p1page ? p1(222) : p2(222);
        const int last = static_cast<int>(rowEnds(pid).size());
        // Row 1 gains 5000 - 2000 = 3000, row 2 loses 2500 - 1000 = 1500 and the last row gains
        // 500. That makes 3500 in gains, 1500 in losses and 5000 + 1000 + 700 = 6700 in column 4.
        fillRow(*page, pid, 1, "OMX", 5000, 2000);
        fillRow(*page, pid, 2, "OMX", 1000, 2500);
        fillRow(*page, pid, last, "OMX", 700, 200);
        const int f1 = pid * 1000 + first(pid, 1);
        EXPECT_DOUBLE_EQ(v(f1 + 5), 3000);
        EXPECT_DOUBLE_EQ(v(f1 + 6), 0);
        // Row 2 starts seven fields after row 1 and its loss is its seventh field, hence the
        // offset 7 + 6 = 13.
        EXPECT_DOUBLE_EQ(v(f1 + 13), 1500) << "row 2 loss";
        EXPECT_DOUBLE_EQ(v(gain), 3500);
        EXPECT_DOUBLE_EQ(v(loss), 1500);
        EXPECT_DOUBLE_EQ(v(pid * 1000 + 300), 6700) << "column 4, the last row included";
        // 50% of 3500 - 1500 gives 1000.
        type(*page, pct, 50);
        EXPECT_DOUBLE_EQ(v(res), 1000);
        // A loss total above the gains: p / 100 x (L - G); equal totals give 0.
        fillRow(*page, pid, 3, "OMX", 0, 4000);
        // The losses are now 1500 + 4000 = 5500 against gains of 3500, and 50% of the 2000 between
        // them is 1000 again: the result carries no sign, and the two totals tell which way it
        // goes.
        EXPECT_DOUBLE_EQ(v(res), 1000);
        // Refilling row 3 replaces its loss, so the losses become 1500 + 2000 = 3500, level with
        // the gains.
        fillRow(*page, pid, 3, "OMX", 0, 2000);
        EXPECT_DOUBLE_EQ(v(res), 0);
        // The column-4 total cannot be overwritten.
        type(*page, pid * 1000 + 300, 1);
        EXPECT_DOUBLE_EQ(v(pid * 1000 + 300), 6700);
    }
}

TEST_F(K11Test, DittoMarksAndDates)
{
    CK11_1 one(&r.list(), Page1, n);
    typeText(one, p1(16), "\"");
    EXPECT_EQ(r.s(p1(16), n), "\"") << "row 1 stays as typed";
    typeText(one, p1(16), "OMXS30");
    // A plus sign copies the text of the row above just as the ditto mark does.
    typeText(one, p1(23), "+");
    EXPECT_EQ(r.s(p1(23), n), "OMXS30");
    typeText(one, p1(163), "ERIC");
    // Rows 22 and 23 are not adjacent in field numbers: 181 - 7 would be 174, while the text of
    // row 22 is field 163. The row above has to be found through rowEnds.
    typeText(one, p1(181), "\"");
    EXPECT_EQ(r.s(p1(181), n), "ERIC") << "row 23 continues row 22";
    // Month 13 does not exist, so the field is emptied and the message shown.
    typeText(one, p1(17), "20061340");
    EXPECT_EQ(r.s(p1(17), n), "");
    EXPECT_EQ(r.boxTexts(), "Felaktigt datum (ÅÅÅÅMMDD).|");
}

TEST_F(K11Test, KindBoxesRouteTheResultsToTheirParent)
{
    CK11_1 one(&r.list(), Page1, n);
    CK11_2 two(&r.list(), Page2, n);
    // Page 1 holds a pure gain and page 2 a pure loss, both taken at 100%, so 8000 and 5000 can be
    // recognised wherever they land.
    fillRow(one, Page1, 1, "A", 8000, 0);
    type(one, p1(221), 100);
    fillRow(two, Page2, 1, "B", 0, 5000);
    type(two, p2(221), 100);
    // The routing checks below mean nothing unless page 2 has its result, so the test stops here
    // if it is wrong.
    ASSERT_DOUBLE_EQ(v(p2(222)), 5000);

    const int k8 = r.attach(form::K8, r.form().getAttachmentNumber(form::K1, k1));
    const int k9 = r.attach(form::K9, r.form().getAttachmentNumber(form::K1, k1));
    CK4_1 k4p1(&r.list(), k4::Page1, k4);
    CK4_4 k4p4(&r.list(), k4::Page4, k4);
    CK8_2 k8p2(&r.list(), k8::Page2, k8);
    CK9_1 k9p1(&r.list(), k9::Page1, k9);
    // The pages of the former parents are recalculated as well as the new one's, so a figure left
    // behind after the K11 moves would show up.
    auto recalc = [&] {
        k4p1.recalculate();
        k4p4.recalculate();
        k8p2.recalculate();
        k9p1.recalculate();
    };
    struct Case {
        int box;
        int gainField, lossField; // page 1 gain, page 2 loss where they land
    };
    // The commodity case has to stay last, because the K8 totals checked after the loop are what
    // it leaves behind.
    const Case cases[] = {{BoxShares, k4::p1(99), k4::p1(104)},
                          {BoxInterest, k4::p4(218), k4::p4(221)},
                          {BoxCurrency, k9::p1(248), k9::p1(251)},
                          {BoxCommodity, k8::p2(91), k8::p2(94)}};
    const int everywhere[] = {k4::p1(99), k4::p1(104), k4::p4(218), k4::p4(221), k9::p1(248), k9::p1(251),
                              k8::p2(91), k8::p2(94)};
    for (const Case& c : cases) {
        // K8 and K9 take the K11s attached to them.
        const int parent = c.box == BoxCurrency ? r.form().getAttachmentNumber(form::K9, k9)
                           : c.box == BoxCommodity ? r.form().getAttachmentNumber(form::K8, k8)
                                                   : r.form().getAttachmentNumber(form::K4, k4);
        r.list().findForm(FormNo, n)->parentAttachmentNo = parent;
        r.text(c.box, "X", n);
        // Writing the X does not run the box's handling here, so fieldChanged is called for it;
        // that also empties the box chosen in the previous case.
        one.fieldChanged(c.box);
        recalc();
        for (int f : everywhere) {
            // The first three digits of a field id name the form: 225 is K4, 198 is K8, and what
            // remains in this list belongs to K9.
            const int instance = f / 1000000 == 225 ? k4 : f / 1000000 == 198 ? k8 : k9;
            const double expected = f == c.gainField ? 8000 : f == c.lossField ? 5000 : 0;
            EXPECT_DOUBLE_EQ(r.get(f, instance), expected) << c.box << " " << f;
        }
    }
    EXPECT_DOUBLE_EQ(r.get(k8::p2(95), k8), 8000);
    // The loss counts at 70%, 5000 x 0.7 = 3500, while the gain above is carried in full.
    EXPECT_DOUBLE_EQ(r.get(k8::p2(97), k8), 3500);
}

TEST_F(K11Test, OneKindBoxAtATimeAndTheBaaGuard)
{
    CK11_1 one(&r.list(), Page1, n);
    r.text(BoxShares, "X", n);
    one.fieldChanged(BoxShares);
    // Choosing a second kind while the K11 hangs under a K4 is allowed, and the newest choice
    // wins.
    r.text(BoxCurrency, "X", n);
    one.fieldChanged(BoxCurrency);
    EXPECT_EQ(r.s(BoxShares, n), "");
    EXPECT_EQ(r.s(BoxCurrency, n), "X");

    // Attached to BAA with share options: another kind is refused, only the changed box empties.
    const int baa = r.attach(form::BAA, 0, n);
    r.list().findForm(FormNo, n)->parentAttachmentNo = r.form().getAttachmentNumber(form::BAA, baa);
    r.text(BoxShares, "X", n);
    one.fieldChanged(BoxShares);
    r.text(BoxCommodity, "X", n);
    one.fieldChanged(BoxCommodity);
    // There is exactly one message, so ticking the share box under BAA raised none; only the
    // commodity box was refused.
    EXPECT_EQ(r.boxTexts(), "Ni måste först koppla loss K11 från BAA innan ni ändrar slag av option|");
    EXPECT_EQ(r.s(BoxCommodity, n), "");
    EXPECT_EQ(r.s(BoxShares, n), "X");
}

TEST_F(K11Test, SeriesWalk)
{
    CK11_3 three(&r.list(), Page3, n);
    // Page 3 rows also end at column 7, but col counts from 1, so column 1 is the row end minus 6:
    // the row ending at p3(15) starts at p3(9).
    auto f = [](int row, int col) { return p3(rowEnds(Page3)[row - 1] - 7 + col); };
    typeText(three, f(1, 1), "\"");
    EXPECT_EQ(r.s(f(1, 1), n), "\"") << "row 1 stays as typed";
    typeText(three, f(1, 1), "ERI6L250");
    three.setFieldValue(f(1, 3), 100);
    type(three, f(1, 5), 1000);
    typeText(three, f(2, 1), "+");
    type(three, f(2, 3), -30);
    EXPECT_EQ(r.s(f(2, 1), n), "ERI6L250");
    // Row 1 holds 100 units at a cost of 1000, an average of 10. Taking out 30 leaves 70, costs 30
    // x 10 = 300 and leaves 700, and 700 / 70 keeps the average at 10.
    const double row2[] = {-30, 70, -300, 700, 10};
    for (int c = 3; c <= 7; ++c)
        EXPECT_DOUBLE_EQ(v(f(2, c)), row2[c - 3]) << c;
    EXPECT_DOUBLE_EQ(v(f(1, 7)), 10);
    // A disposal whose row above is another series starts from nothing; its cost stays as entered.
    typeText(three, f(3, 1), "VOLV6A200");
    // The cost is put in before the disposal, so the check below shows that the walk leaves it
    // alone.
    three.setFieldValue(f(3, 5), 55);
    type(three, f(3, 3), -10);
    EXPECT_DOUBLE_EQ(v(f(3, 4)), 0);
    EXPECT_DOUBLE_EQ(v(f(3, 5)), 55);
    EXPECT_DOUBLE_EQ(v(f(3, 7)), 0);
    // A change on row 1 walks on through the rows of its series.
    type(three, f(1, 5), 2000);
    // The average of row 1 is now 2000 / 100 = 20, so the 30 units cost 600, and the 1400 left
    // over 70 units is again 20. Row 3 is another series and keeps its 55.
    EXPECT_DOUBLE_EQ(v(f(2, 5)), -600);
    EXPECT_DOUBLE_EQ(v(f(2, 7)), 20);
    EXPECT_DOUBLE_EQ(v(f(3, 5)), 55);
}

TEST_F(K11Test, RowCommandsOfTheThreeTables)
{
    CK11_1 one(&r.list(), Page1, n);
    CK11_2 two(&r.list(), Page2, n);
    CK11_3 three(&r.list(), Page3, n);
    // Every row end offers the row menu, among them 230005077 and 230010127.
    for (int e : {p1(21), p1(168), p1(186), p2(14), p2(77), p2(210), p3(15), p3(127), p3(162)}) {
        // The page 1 object answers for row ends of pages 2 and 3 too, so the row menu does not
        // depend on which page object is asked.
        EXPECT_EQ(one.hasFieldAction(e), 1) << e;
        one.fieldPopupMenu(e, {1, 1});
        EXPECT_EQ(r.lastMenu(), "13996:Infoga rad|13997:Ta bort rad|") << e;
    }
    // Field 20 is column 6 of row 1; the menu belongs to the row's last field.
    EXPECT_EQ(one.hasFieldAction(p1(20)), 0);

    // Page 2: insert at row 2 moves rows 2 and 3 down; the totals follow.
    fillRow(two, Page2, 1, "A", 100, 0);
    fillRow(two, Page2, 2, "B", 200, 0);
    fillRow(two, Page2, 3, "C", 0, 50);
    r.at(p2(21), n);
    // The answer is queued beforehand because the menu is opened, and the chosen command carried
    // out, within the fieldPopupMenu call.
    r.mainWindow.popupAnswers = {13996};
    two.fieldPopupMenu(p2(21), {1, 1});
    // Text fields lie seven apart, so 16, 23 and 30 are rows 2, 3 and 4: the new row is empty, B
    // has moved to row 3 and C to row 4.
    EXPECT_EQ(r.s(p2(16), n), "");
    EXPECT_EQ(r.s(p2(23), n), "B");
    EXPECT_EQ(r.s(p2(30), n), "C");
    // The moved row keeps the 3 it was given in column 1; the rows are not renumbered after an
    // insert.
    EXPECT_DOUBLE_EQ(v(p2(29)), 3) << "c1 moves as a number";
    EXPECT_DOUBLE_EQ(v(p2(35)), 50);
    EXPECT_DOUBLE_EQ(v(p2(211)), 300);
    EXPECT_DOUBLE_EQ(v(p2(212)), 50);
    // Delete row 3 (B): C moves up.
    r.at(p2(28), n);
    r.mainWindow.popupAnswers = {13997};
    two.fieldPopupMenu(p2(28), {1, 1});
    EXPECT_EQ(r.s(p2(23), n), "C");
    EXPECT_EQ(r.s(p2(30), n), "");
    // B's 200 has left the totals: A alone gives the gain, and column 4 is 100 + 0.
    EXPECT_DOUBLE_EQ(v(p2(211)), 100);
    EXPECT_DOUBLE_EQ(v(p2(300)), 100);

    // A filled last row refuses an insert and leaves the table as it was.
    fillRow(two, Page2, 29, "Z", 9, 0);
    r.at(p2(14), n);
    r.mainWindow.popupAnswers = {13996};
    two.fieldPopupMenu(p2(14), {1, 1});
    EXPECT_EQ(r.boxTexts(), "Kan inte infoga (sista raden är inte tom)|");
    EXPECT_EQ(r.s(p2(9), n), "A");

    // Page 1: deleting row 22 moves row 23 up.
    fillRow(one, Page1, 23, "LAST", 300, 0);
    r.at(p1(168), n);
    r.mainWindow.popupAnswers = {13997};
    one.fieldPopupMenu(p1(168), {1, 1});
    // The move crosses the gap in field numbers between rows 22 and 23.
    EXPECT_EQ(r.s(p1(163), n), "LAST");
    EXPECT_DOUBLE_EQ(v(p1(165)), 300);
    EXPECT_DOUBLE_EQ(v(p1(167)), 300) << "the moved row is recomputed";
    EXPECT_EQ(r.s(p1(181), n), "");
    // A total of 300 also shows that the moved row is counted once and not left behind in row 23.
    EXPECT_DOUBLE_EQ(v(p1(169)), 300);

    // Page 3: an insert inside a series splits it; the rows below start again from nothing.
    auto f = [](int row, int col) { return p3(rowEnds(Page3)[row - 1] - 7 + col); };
    typeText(three, f(1, 1), "S");
    three.setFieldValue(f(1, 3), 100);
    type(three, f(1, 5), 1000);
    typeText(three, f(2, 1), "S");
    type(three, f(2, 3), -30);
    r.at(f(2, 7), n);
    r.mainWindow.popupAnswers = {13996};
    three.fieldPopupMenu(f(2, 7), {1, 1});
    EXPECT_EQ(r.s(f(2, 1), n), "");
    EXPECT_EQ(r.s(f(3, 1), n), "S");
    // The disposal keeps its own -30, but the row above it is now empty, so its running quantity
    // starts from 0.
    EXPECT_DOUBLE_EQ(v(f(3, 3)), -30);
    EXPECT_DOUBLE_EQ(v(f(3, 4)), 0);
    // Deleting the empty row joins them again.
    r.at(f(2, 7), n);
    r.mainWindow.popupAnswers = {13997};
    three.fieldPopupMenu(f(2, 7), {1, 1});
    // With row 1 directly above again, 100 - 30 = 70 and the average is back at 1000 / 100 = 10.
    EXPECT_DOUBLE_EQ(v(f(2, 4)), 70);
    EXPECT_DOUBLE_EQ(v(f(2, 7)), 10);
}

TEST_F(K11Test, LinkMenusListTheParentOrOfferTheThreeForms)
{
    CK11_1 one(&r.list(), Page1, n);
    // Parent 0 leaves this K11 unattached, which is what makes the menu offer new forms.
    const int loose = r.attach(form::K11, 0);
    CK11_2 other(&r.list(), Page2, loose);
    EXPECT_EQ(other.hasFieldAction(p2(900)), 1);
    other.fieldAction(p2(900), {1, 1});
    EXPECT_EQ(r.lastMenu(), "14197:Skapa blankett K4|14198:Skapa blankett K8|14199:Skapa blankett K9|");
    struct Case {
        int chosen;
        std::pair<int, int> go;
    };
    // Each target is an instance and a field. A K4 exists already, so the new one is k4 + 1; there
    // is no K8 or K9 yet, so those start at instance 1.
    const Case cases[] = {{14197, {k4 + 1, 225000300}}, {14198, {1, 198005001}}, {14199, {1, 199000008}}};
    r.at(p2(900), loose);
    for (const Case& c : cases) {
        r.mainWindow.popupAnswers = {c.chosen};
        other.fieldPopupMenu(p2(900), {1, 1});
        EXPECT_EQ(r.lastGoto(), c.go) << c.chosen;
    }
    // Attached to K4: its K4 alone.
    one.fieldPopupMenu(p1(900), {1, 1});
    const std::string k4no = std::to_string(r.form().getAttachmentNumber(form::K4, k4));
    EXPECT_EQ(r.lastMenu(), "14100:Gå till blankett K4 bilaga (" + k4no + ")|");
    r.at(p1(900), n);
    r.mainWindow.popupAnswers = {14100};
    // With an answer queued, fieldAction follows the link just as fieldPopupMenu does above.
    one.fieldAction(p1(900), {1, 1});
    EXPECT_EQ(r.lastGoto(), std::make_pair(k4, 225000300));
}

TEST_F(K11Test, ImportHandsTheChosenFileToTheSiblingImporter)
{
    returntest::Document d;
    r.mainWindow.engine = d.engine.get();
    struct Call {
        RWCString program, file;
        int instance = 0, command = 0;
    } call;
    int calls = 0;
    // The callback refers to locals of this test and stays installed until replaced, so it has to
    // be taken out again before the test ends.
    installSiblingImport([&](const SiblingImportOwner&, const RWCString& program, const RWCString& file,
                             int instance, int command) {
        call = {program, file, instance, command};
        ++calls;
        return 1;
    });
    const auto path = r.env().root() / "portfolj.rf7";
    std::ofstream(path) << "x";
    // A second K11 is used so that the instance check cannot pass by happening to match the
    // fixture's own.
    const int second = r.attach(form::K11, 0);
    CK11_1 page(&r.list(), Page1, second);
    // Gain and percentage are stored without a recalculation and the fake importer writes nothing,
    // so the 100 checked below, 10% of 1000, has to come from the page recomputing after the
    // dialog.
    r.set(p1(169), 1000, second);
    r.set(p1(221), 10, second);

    kit::testing::ScriptedAnswerer answerer;
    answerer.pickFile(RWCString(path.string().c_str()));
    page.fieldChanged(ImportButton);
    // The next line reads the first request, so the test must stop here if no dialog was opened.
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    EXPECT_EQ(answerer.fileRequests()[0].title, "Hämta Rimforsen filer");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(call.program, "rimfors");
    EXPECT_EQ(call.file, RWCString(path.string().c_str()));
    EXPECT_EQ(call.instance, second);
    EXPECT_EQ(call.command, ImportButton);
    EXPECT_EQ(r.s(ImportButton, second), "Import från Rimforsen");
    EXPECT_DOUBLE_EQ(r.get(p1(222), second), 100) << "results recomputed after the dialog";

    // A cancelled dialog imports nothing; no dialog while recalculating.
    answerer.pickFile(std::nullopt);
    page.fieldChanged(ImportButton);
    page.fieldChangedQuiet(ImportButton);
    EXPECT_EQ(calls, 1);
    // Two requests are the first import and the cancelled one; the quiet change added none.
    EXPECT_EQ(answerer.fileRequests().size(), 2u);
    installSiblingImport({});
    // d is destroyed when the test body ends, before the fixture's window, so the window must not
    // keep a pointer to its engine.
    r.mainWindow.engine = nullptr;
}

} // namespace
