// The share-transaction table and the sales table, run over both copies: K4 (pages 225010 and
// 225005) and K4A (pages 215005 and 215000).

#include "CapitalFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One parameter set of the suite: k4a picks the form, its pages and the expected results, while
// name becomes the suffix of the test name.
struct Copy {
    const char* name;
    bool k4a;
};

// Holds the transaction page and the sales page of one copy, open on the same instance, so that a
// test can change one table and read the effect in the other. Each test runs once for K4 and once
// for K4A.
class ShareTableTest : public ::testing::TestWithParam<Copy> {
protected:
    void SetUp() override
    {
        k4a_ = GetParam().k4a;
        formNo_ = k4a_ ? form::K4A : form::K4;
        // K4 is attached for both copies, since K4A is hung on K4's attachment number and that
        // number must exist first.
        r.attach(form::K4, 0);
        if (k4a_)
            r.attach(form::K4A, r.form().getAttachmentNumber(form::K4, 1));
        // The page numbers must be set before open() builds the forms; the field id helpers below
        // count from them too.
        txPage = k4a_ ? k4a::Page2 : k4::Page3;
        salesPage = k4a_ ? k4a::Page1 : k4::Page2;
        rows = k4a_ ? 28 : 29;
        open(1);
    }
    // Moves the fixture to another instance: both page objects are replaced and v(), s() and
    // runCommand() follow instance_. What was stored for the earlier instance stays in r.
    void open(int instance)
    {
        instance_ = instance;
        if (k4a_) {
            txForm = std::make_unique<CK4A_2>(&r.list(), txPage, instance);
            salesForm = std::make_unique<CK4A_1>(&r.list(), salesPage, instance);
        } else {
            txForm = std::make_unique<CK4_3>(&r.list(), txPage, instance);
            salesForm = std::make_unique<CK4_2>(&r.list(), salesPage, instance);
        }
    }
    // Field ids: transaction row r, column 1..8 (security ... average); sales row r, column 0..6
    // (number ... loss); the sale date of sales row r.
    int tx(int row, int col) const { return txPage * 1000 + 8 * row - 8 + col; }
    // On page 225005, sale(1, 3) is 225005000 + 7 + 1 + 3 = 225005011. The seven columns of row 19
    // end at 140 and the dates start at 160, so a row's date lies apart from its other fields and
    // has to be moved along separately.
    int sale(int row, int col) const { return salesPage * 1000 + 7 * row + 1 + col; }
    int saleDate(int row) const { return salesPage * 1000 + 159 + row; }

    // Typing into a field: the value, then the page's field change.
    void type(CVtForm& page, int fieldId, const char* text)
    {
        // Storing the value computes nothing by itself; fieldChanged runs the page's rules. Tests
        // that need a value in place without those rules call the setter alone.
        page.setFieldText(fieldId, text);
        page.fieldChanged(fieldId);
    }
    void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    // Types one row in the order a user would. The kind comes before the number and the amount
    // because the sign rule reads it when they change. Columns 5, 7 and 8 are left out, as the
    // page computes them.
    void transaction(int row, const char* security, const char* date, const char* kind, double number,
                     double amount)
    {
        type(*txForm, tx(row, 1), security);
        type(*txForm, tx(row, 2), date);
        type(*txForm, tx(row, 3), kind);
        type(*txForm, tx(row, 4), number);
        type(*txForm, tx(row, 6), amount);
    }
    // The price comes last, so that number, security and date are in place when its change looks
    // up the cost.
    void saleRow(int row, double number, const char* security, const char* date, double price)
    {
        type(*salesForm, sale(row, 0), number);
        type(*salesForm, sale(row, 1), security);
        type(*salesForm, saleDate(row), date);
        type(*salesForm, sale(row, 2), price);
    }
    double v(int fieldId) { return r.get(fieldId, instance_); }
    std::string s(int fieldId)
    {
        const RWCString t = r.str(fieldId, instance_);
        return std::string(t.data(), t.length());
    }
    // Makes the field current and sends the command straight to the page, without a popup menu.
    // The tests use 13996 to insert and 13997 to delete a row; the field passed tells which row is
    // meant.
    void runCommand(CVtForm& page, int fieldId, int id)
    {
        r.at(fieldId, instance_);
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        page.onCommand(e);
    }

    captest::CapitalReturn r;
    bool k4a_ = false;
    int formNo_ = 0;
    int instance_ = 1;
    int txPage = 0, salesPage = 0, rows = 0;
    // Declared after r, so they are destroyed before it: both forms were built on a pointer to its
    // list.
    std::unique_ptr<CVtForm> txForm, salesForm;
};

TEST_P(ShareTableTest, KindsAreCheckedAndWrittenBack)
{
    // typed goes into the kind column; k4 and k4a are the texts expected to be left there. Only
    // K4A can refuse a text in this table, which k4aRefuses marks.
    struct Case {
        const char* typed;
        const char* k4;  // what K4 keeps
        const char* k4a; // what K4A keeps
        bool k4aRefuses;
    };
    // A lone k or K is written out as "Köp" by both copies. "fö" and "Fö" become "Förs" in K4
    // only; K4A warns and keeps them as typed. The other spellings pass unchanged.
    const Case cases[] = {
        {"k", "Köp", "Köp", false},   {"K", "Köp", "Köp", false},     {"fö", "Förs", "fö", true},
        {"Fö", "Förs", "Fö", true},   {"split", "split", "split", false}, {"ib", "ib", "ib", false},
        {"s", "s", "s", false},       {"n", "n", "n", false},         {"KÖP", "KÖP", "KÖP", false},
        {"köp", "köp", "köp", false}, {"F", "F", "F", false},
    };
    for (const Case& c : cases) {
        // Box texts pile up over the cases, so they are cleared to compare only the box of this
        // one.
        r.mainWindow.boxes.clear();
        type(*txForm, tx(1, 3), c.typed);
        EXPECT_EQ(s(tx(1, 3)), k4a_ ? c.k4a : c.k4) << c.typed;
        EXPECT_EQ(r.boxTexts(), k4a_ && c.k4aRefuses ? "Felaktig händelse|" : "") << c.typed;
    }
    // "kÖp" is refused although "KÖP", "Köp" and "köp" pass, so the check goes by listed spellings
    // and not by ignoring case.
    for (const char* wrong : {"Köpa", "x", "kÖp", "IBB"}) {
        r.mainWindow.boxes.clear();
        type(*txForm, tx(2, 3), wrong);
        EXPECT_EQ(r.boxTexts(), "Felaktig händelse|") << wrong;
        EXPECT_EQ(s(tx(2, 3)), wrong) << "the text stays";
    }
}

TEST_P(ShareTableTest, SignRuleFollowsTheKind)
{
    const std::string sale = "Eftersom transaktionen är en 'Försäljning' kommer Veltoran att korrigera värdet så att "
                             "det redovisas negativt.|";
    const std::string buy =
        "Eftersom transaktionen är ett 'Köp' kommer Veltoran att korrigera värdet så att det redovisas positivt.|";
    transaction(1, "ABB", "20060102", "Köp", 100, 10000);
    EXPECT_EQ(r.boxTexts(), "");
    // The row is typed field by field and without an amount, so that the number alone raises the
    // box.
    type(*txForm, tx(2, 1), "ABB");
    type(*txForm, tx(2, 3), "Förs");
    type(*txForm, tx(2, 4), 30);
    EXPECT_EQ(r.boxTexts(), sale);
    EXPECT_DOUBLE_EQ(v(tx(2, 4)), -30);
    // 100 - 30 = 70. Had the holding been computed from the number as typed, it would be 130.
    EXPECT_DOUBLE_EQ(v(tx(2, 5)), 70) << "negated before the computation";
    r.mainWindow.boxes.clear();
    // The rule covers the amount as well as the number, and for a purchase it turns the sign the
    // other way.
    type(*txForm, tx(1, 6), -10000);
    EXPECT_EQ(r.boxTexts(), buy);
    EXPECT_DOUBLE_EQ(v(tx(1, 6)), 10000);
    // "KÖP" is accepted but never corrected.
    r.mainWindow.boxes.clear();
    type(*txForm, tx(3, 3), "KÖP");
    type(*txForm, tx(3, 4), -5);
    EXPECT_EQ(r.boxTexts(), "");
    EXPECT_DOUBLE_EQ(v(tx(3, 4)), -5);
    // Quiet: no box, the correction all the same.
    txForm->setFieldValue(tx(2, 4), 10);
    // The quiet change is used with the same sign conflict as before: 10 on a sale must still end
    // up as -10.
    txForm->fieldChangedQuiet(tx(2, 4));
    EXPECT_EQ(r.boxTexts(), "");
    EXPECT_DOUBLE_EQ(v(tx(2, 4)), -10);
}

TEST_P(ShareTableTest, AverageMethodChain)
{
    // The expected columns 5 to 8 of the sale row: holding after it, amount, remaining basis and
    // average.
    struct Row {
        double holding, amount, basis, average;
    };
    struct Case {
        const char* name;
        double buyNumber, buyAmount, saleNumber;
        const char* saleKind;
        Row sale;
    };
    // Selling 1 of 3 bought for 1 000: the average 333.33 gives a sale amount of -334, so the
    // basis is 1 000 - 334 = 666 and the new average 666 / 2 = 333. In the last case 50 are added
    // at amount 0, so the basis stays 10 000 over 150.
    const Case cases[] = {
        {"100 for 10 000, sell 30", 100, 10000, -30, "Förs", {70, -3000, 7000, 100}},
        {"3 for 1 000, sell 1", 3, 1000, -1, "Förs", {2, -334, 666, 333}},
        {"empty kind with a negative number sells", 3, 1000, -1, "", {2, -334, 666, 333}},
        {"F with a negative number sells", 100, 10000, -30, "F", {70, -3000, 7000, 100}},
        {"F with a positive number adds at its amount", 100, 10000, 50, "F", {150, 0, 10000, 10000.0 / 150}},
    };
    for (const Case& c : cases) {
        transaction(1, "ABB", "20060102", "Köp", c.buyNumber, c.buyAmount);
        // The cases reuse rows 1 and 2. The amount is typed as 0 and the page replaces it, so no
        // result is left from the case before.
        transaction(2, "ABB", "20060301", c.saleKind, c.saleNumber, 0);
        EXPECT_DOUBLE_EQ(v(tx(2, 5)), c.sale.holding) << c.name;
        EXPECT_DOUBLE_EQ(v(tx(2, 6)), c.sale.amount) << c.name;
        EXPECT_DOUBLE_EQ(v(tx(2, 7)), c.sale.basis) << c.name;
        EXPECT_DOUBLE_EQ(v(tx(2, 8)), c.sale.average) << c.name;
    }

    // Changing the purchase recomputes the rows of its security below it; another security starts
    // at 0, also on the last row; a sale without holding keeps its amount.
    transaction(2, "ABB", "20060301", "Förs", -30, 0);
    // Volvo has no purchase above it, so there is no average to price the sale with and the typed
    // -500 stays.
    transaction(3, "Volvo", "20060401", "Förs", -10, -500);
    EXPECT_DOUBLE_EQ(v(tx(3, 5)), 0);
    EXPECT_DOUBLE_EQ(v(tx(3, 6)), -500);
    EXPECT_DOUBLE_EQ(v(tx(3, 7)), 0);
    type(*txForm, tx(1, 6), 20000);
    // The average is now 20 000 / 100 = 200, so the sale takes 30 × 200 = 6 000 and leaves 14 000.
    EXPECT_DOUBLE_EQ(v(tx(2, 6)), -6000);
    EXPECT_DOUBLE_EQ(v(tx(2, 7)), 14000);
    transaction(rows, "Ericsson", "20061201", "Köp", 10, 1000);
    EXPECT_DOUBLE_EQ(v(tx(rows, 5)), 10);
    EXPECT_DOUBLE_EQ(v(tx(rows, 8)), 100);

    // A changed security recomputes nothing until a number or amount changes.
    type(*txForm, tx(2, 1), "Volvo");
    EXPECT_DOUBLE_EQ(v(tx(2, 5)), 70);
    // Ditto marks take the security of the row above.
    type(*txForm, tx(4, 1), "\"");
    // The mark is replaced by the name itself, so the next ditto below can copy from this row in
    // turn.
    EXPECT_EQ(s(tx(4, 1)), "Volvo");
    type(*txForm, tx(5, 1), "+");
    EXPECT_EQ(s(tx(5, 1)), "Volvo");
}

TEST_P(ShareTableTest, OpeningBalanceFromThePreviousInstance)
{
    transaction(1, "ABB", "20060102", "Köp", 100, 10000);
    transaction(2, "ABB", "20060301", "Förs", -30, 0);
    // K4A hangs on the K4 form, K4 on nothing (0). Further instances must use the same number to
    // belong to the same series.
    const int attach = k4a_ ? r.form().getAttachmentNumber(form::K4, 1) : 0;
    r.attach(formNo_, attach, 2);
    open(2);
    type(*txForm, tx(1, 1), "ABB");
    if (!k4a_) // K4 brings it at the page's recalculation, K4A already on the change of the security
        txForm->recalculate();
    EXPECT_EQ(s(tx(1, 3)), "IB");
    // The date is that of the last filled row in instance 1. The row below takes its closing
    // figures from there too: 70 left, basis 10 000 - 3 000 = 7 000, average 100.
    EXPECT_EQ(s(tx(1, 2)), "20060301");
    EXPECT_DOUBLE_EQ(v(tx(1, 4)), 70);
    EXPECT_DOUBLE_EQ(v(tx(1, 6)), 7000);
    EXPECT_DOUBLE_EQ(v(tx(1, 8)), 100);

    // Only row 1 filled in the previous instance: nothing is carried.
    r.attach(formNo_, attach, 3);
    r.attach(formNo_, attach, 4);
    open(3);
    transaction(1, "Volvo", "20060102", "Köp", 10, 100);
    open(4);
    type(*txForm, tx(1, 1), "Volvo");
    // Called for both copies here, so that K4 too has had its chance to bring a balance before the
    // row is found empty.
    txForm->recalculate();
    EXPECT_EQ(s(tx(1, 3)), "");
    EXPECT_DOUBLE_EQ(v(tx(1, 4)), 0);
}

TEST_P(ShareTableTest, SaleCostLookupAndTheTwentyPercentRule)
{
    // The average of 100 makes the sale's own cost 30 × 100 = 3 000, the figure the 20 % rule is
    // weighed against below.
    transaction(1, "ABB", "20060102", "Köp", 100, 10000);
    transaction(2, "ABB", "20060301", "Förs", -30, 0);
    saleRow(1, 30, "ABB", "20060301", 20000);
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), 4000) << "max(3 000, 20 % of 20 000)";
    EXPECT_DOUBLE_EQ(v(sale(1, 5)), 16000);
    EXPECT_DOUBLE_EQ(v(sale(1, 6)), 0);
    type(*salesForm, sale(1, 2), 10000);
    // 20 % of 10 000 is 2 000, less than the cost of 3 000, so the cost counts and the gain is 7
    // 000.
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), 3000);
    EXPECT_DOUBLE_EQ(v(sale(1, 5)), 7000);

    // A cost the user enters stays; "Koppla på automatiken igen" brings the rule back.
    type(*salesForm, sale(1, 3), 1000);
    type(*salesForm, sale(1, 2), 20000);
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), 4000) << "the lookup writes whether entered or not";
    type(*salesForm, sale(1, 3), 1000);
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), 1000);
    EXPECT_DOUBLE_EQ(v(sale(1, 5)), 19000);
    // The answer has to be queued before the menu opens, as fieldPopupMenu takes it during the
    // call.
    r.mainWindow.popupAnswers = {13990};
    r.at(sale(1, 3));
    salesForm->fieldPopupMenu(sale(1, 3), {1, 1});
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), 4000);
    EXPECT_DOUBLE_EQ(v(sale(1, 5)), 16000);

    // Gain and loss whole kronor on both paths: whole(price) - whole(cost).
    type(*salesForm, sale(2, 2), 1000.7);
    type(*salesForm, sale(2, 3), 1200.9);
    // 1 000 - 1 200 is a loss of 200. Subtracting first would give 200.2, so the decimals must go
    // before the subtraction.
    EXPECT_DOUBLE_EQ(v(sale(2, 6)), 200);
    // Leaving the transaction page writes the sales table by the other path, which must come to
    // the same figures.
    txForm->leavingPage();
    EXPECT_DOUBLE_EQ(v(sale(2, 6)), 200);
    EXPECT_DOUBLE_EQ(v(sale(2, 5)), 0);
}

TEST_P(ShareTableTest, FirstOrLastMatchingSale)
{
    transaction(1, "ABB", "20060102", "Köp", 100, 10000);
    // The page replaces the typed -500 with 10 × the average of 100, so this row offers a cost of
    // 1 000 and row 3 one of 900. 20 % of the price is just 200 and doesn't decide the result.
    transaction(2, "ABB", "20060301", "Förs", -10, -500);
    transaction(3, "Volvo", "20060301", "Förs", -10, -900);
    // Row 3 is a sale without holding of its own security, so it keeps its amount; give it ABB's
    // name afterwards so that both rows match the sale.
    txForm->setFieldText(tx(3, 1), "ABB");
    saleRow(1, 10, "ABB", "20060301", 1000);
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), k4a_ ? 900 : 1000) << "K4 takes the first match, K4A the last";
}

TEST_P(ShareTableTest, LeavingTheTransactionPageTransfersCosts)
{
    transaction(1, "ABB", "20060102", "Köp", 100, 10000);
    transaction(2, "ABB", "20060301", "Förs", -30, 0);
    // The sales row is filled with setters alone, so no lookup runs before the transaction page is
    // left.
    salesForm->setFieldValue(sale(1, 0), 30);
    salesForm->setFieldText(sale(1, 1), "ABB");
    // K4 gets a date that differs from the transaction's on purpose; K4A gets the same date, or it
    // would find no match.
    salesForm->setFieldText(saleDate(1), k4a_ ? "20060301" : "20061231");
    salesForm->setFieldValue(sale(1, 2), 12000);
    salesForm->setFieldValue(sale(1, 3), 100);
    // The cost of 100 is marked as entered by the user, and the transfer still replaces it. 20 %
    // of 12 000 is 2 400, so the 3 000 from the transaction counts.
    salesForm->setUserEnteredOfInstance(sale(1, 3), 1, 1);
    EXPECT_EQ(txForm->leavingPage(), 0);
    EXPECT_DOUBLE_EQ(v(sale(1, 3)), 3000) << "K4 ignores the date, K4A compares it";
    EXPECT_DOUBLE_EQ(v(sale(1, 5)), 9000);
    const int sums = k4a_ ? k4a::p1(202) : k4::p2(210);
    EXPECT_DOUBLE_EQ(v(sums), 9000);
}

TEST_P(ShareTableTest, InsertAndDeleteRows)
{
    // Sales table: inserting at row 5 moves rows 5..18 down; row 5 is empty afterwards.
    for (int row = 1; row <= 18; ++row) {
        // Setters alone: the gains are not computed until the insertion writes them.
        salesForm->setFieldValue(sale(row, 0), row);
        salesForm->setFieldText(sale(row, 1), ("S" + std::to_string(row)).c_str());
        salesForm->setFieldText(saleDate(row), "20060101");
        salesForm->setFieldValue(sale(row, 2), 1000 * row);
    }
    salesForm->setFieldValue(sale(5, 4), 77); // the unused column stays put
    // The command is given from the row's last column; row 5 is taken from the field, and the move
    // covers all the columns tested and the separate date.
    runCommand(*salesForm, sale(5, 6), 13996);
    EXPECT_EQ(s(sale(5, 1)), "");
    EXPECT_EQ(s(saleDate(5)), "");
    EXPECT_EQ(s(sale(6, 1)), "S5");
    EXPECT_EQ(s(sale(19, 1)), "S18");
    EXPECT_DOUBLE_EQ(v(sale(19, 2)), 18000);
    EXPECT_DOUBLE_EQ(v(sale(19, 5)), 18000) << "gains written again after the move";
    EXPECT_DOUBLE_EQ(v(sale(5, 4)), 77);
    // Row 19 filled: the warning, nothing moves.
    runCommand(*salesForm, sale(2, 6), 13996);
    EXPECT_EQ(r.boxTexts(), "Kan inte infoga (sista raden är inte tom)|");
    EXPECT_EQ(s(sale(2, 1)), "S2");
    // Deleting row 1 moves every row up.
    runCommand(*salesForm, sale(1, 6), 13997);
    // The row emptied by the insertion moves up with the rest, so S18 goes from row 19 to 18 and
    // the last row, with its date, is cleared.
    EXPECT_EQ(s(sale(1, 1)), "S2");
    EXPECT_EQ(s(sale(18, 1)), "S18");
    EXPECT_EQ(s(sale(19, 1)), "");
    EXPECT_EQ(s(saleDate(19)), "");

    // Transaction table: a last row holding only a kind refuses the insertion.
    r.mainWindow.boxes.clear();
    // Stored without a field change. One filled column is enough for the row to count as not
    // empty.
    txForm->setFieldText(tx(rows, 3), "Köp");
    runCommand(*txForm, tx(1, 8), 13996);
    EXPECT_EQ(r.boxTexts(), "Kan inte infoga (sista raden är inte tom)|");
    txForm->setFieldText(tx(rows, 3), "");
    transaction(1, "ABB", "20060102", "Köp", 100, 10000);
    transaction(2, "ABB", "20060301", "Förs", -30, 0);
    transaction(3, "ABB", "20060401", "Förs", -10, 0);
    runCommand(*txForm, tx(2, 8), 13996);
    EXPECT_EQ(s(tx(2, 1)), "");
    EXPECT_EQ(s(tx(3, 1)), "ABB");
    EXPECT_DOUBLE_EQ(v(tx(3, 7)), 0) << "basis and average wait for a recomputation";
    // Deleting row 1 moves the rest up and recomputes each moved row.
    runCommand(*txForm, tx(2, 8), 13997);
    // The empty row 2 goes first, which closes the gap. Deleting the purchase in row 1 then leaves
    // the two sales in rows 1 and 2 with nothing bought before them.
    runCommand(*txForm, tx(1, 8), 13997);
    EXPECT_EQ(s(tx(1, 3)), "Förs");
    EXPECT_DOUBLE_EQ(v(tx(1, 5)), 0) << "no holding before it";
    EXPECT_EQ(s(tx(2, 3)), "Förs");
    EXPECT_EQ(s(tx(3, 1)), "");
}

// The generator turns the name into the suffix, such as KindsAreCheckedAndWrittenBack/K4A.
// GoogleTest requires suffixes to be unique and allows only letters, digits and underscores in
// them.
INSTANTIATE_TEST_SUITE_P(Copies, ShareTableTest, ::testing::Values(Copy{"K4", false}, Copy{"K4A", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
