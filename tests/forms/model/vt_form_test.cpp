#include "forms/model/VtForm.h"

#include "returnforms/testing/PageFixture.h"
#include "core/Files.h"
#include "core/Settings.h"
#include "forms/model/BasicData.h"

#include <gtest/gtest.h>

#include <vector>

using formtest::control;

namespace {

// Records what the command table routes to the overridable operations.
class RecordingForm : public CVtForm {
public:
    using CVtForm::CVtForm;
    int goToLinkedForm(int index, int fieldId) override
    {
        calls.push_back({"link", index, fieldId});
        return 0;
    }
    int applyFraction(int choice) override
    {
        calls.push_back({"fraction", choice, 0});
        return 0;
    }
    int runTransferCommand(int kind) override
    {
        calls.push_back({"transfer", kind, 0});
        return 0;
    }
    int runFormCommand(int command) override
    {
        calls.push_back({"command", command, 0});
        return 0;
    }
    struct Call {
        const char* what;
        int a, b;
    };
    std::vector<Call> calls;
};

using VtFormTest = formtest::CommandFixture;

TEST_F(VtFormTest, CommandTableRoutesToTheOperations)
{
    RecordingForm f(&list(), 160000, 1);
    struct Case {
        int id;
        const char* what;
        int a, b;
    };
    const Case cases[] = {{14100, "link", 0, 0},     {14199, "link", 99, 0},  {13994, "fraction", 3, 0},
                          {13991, "fraction", 0, 0}, {13996, "transfer", 1, 0}, {13997, "transfer", 2, 0},
                          {14000, "command", 14000, 0}, {14099, "command", 14099, 0}};
    for (const Case& c : cases) {
        f.calls.clear();
        EXPECT_EQ(command(f, c.id), 1) << c.id;
        ASSERT_EQ(f.calls.size(), 1u) << c.id;
        EXPECT_STREQ(f.calls[0].what, c.what);
        EXPECT_EQ(f.calls[0].a, c.a) << c.id;
        EXPECT_EQ(f.calls[0].b, c.b) << c.id;
    }
    f.calls.clear();
    EXPECT_EQ(command(f, 14200), 0);
    EXPECT_EQ(command(f, 13004), 0);
    EXPECT_TRUE(f.calls.empty());
}

namespace rules {
int runs = 0;
int lastChoice = -1;
} // namespace rules

TEST_F(VtFormTest, RegisteredRulesAnswerTheirFieldsAndTheBaseDefaultsElsewhere)
{
    static constexpr FieldRule kRows[] = {
        {"test share", FieldRuleKind::Share, [](int page, int field) { return page == 160000 && field == 160000005; },
         [](const CVtForm&, int) { return std::vector<kit::MenuItem>{kit::MenuItem(13991, "Hela")}; },
         [](CVtForm&, const FieldRuleTarget& at, int choice) {
             ++rules::runs;
             rules::lastChoice = choice + at.instance * 100;
         }},
        {"test automatik", FieldRuleKind::Automatik, [](int, int field) { return field == 160000005; }, nullptr,
         [](CVtForm&, const FieldRuleTarget&, int) { ++rules::runs; }},
    };
    registerFieldRules(kRows);
    registerFieldRules(kRows); // an install that runs again replaces its rows
    EXPECT_EQ(fieldRules().size(), 2u);

    CVtForm f(&list(), 160000, 1);
    rules::runs = 0;
    at(160000005, 2);
    command(f, 13993);
    EXPECT_EQ(rules::runs, 1);
    EXPECT_EQ(rules::lastChoice, 202);
    command(f, 13990);
    EXPECT_EQ(rules::runs, 2);
    ASSERT_EQ(f.shareMenuItems(160000005).size(), 1u);

    // Fields without a row: no share items, no field commands, the plain transfer item.
    at(160000006);
    command(f, 13991);
    command(f, 13990);
    EXPECT_EQ(rules::runs, 2);
    EXPECT_TRUE(f.shareMenuItems(160000006).empty());
    EXPECT_TRUE(f.fieldCommandMenuItems(160000006).empty());
    f.showTransferMenu(160000006, {1, 1});
    ASSERT_EQ(mainWindow.popups.size(), 1u);
    ASSERT_EQ(mainWindow.popups[0].items.size(), 1u);
    EXPECT_EQ(mainWindow.popups[0].items[0].text, "Överför");
}

TEST_F(VtFormTest, TaxOfficeAddressGoesToTheFirstMainForm)
{
    writePage(102000, {control(1, TEXT_FIELD, ""), control(2, TEXT_FIELD, ""), control(3, TEXT_FIELD, "")});
    list().addForm(102, 1, 1, 0, 1, 0);
    list().addForm(102, 2, 2, 0, 1, 0);
    vtFormServices().chooseTaxOfficeAddress = [](std::array<RWCString, 3>& lines) {
        lines = {"SKATTEVERKETS KONTOR I EXEMPELSTAD", "BOX 1", "10005 EXEMPELSTAD"};
        return true;
    };
    CVtForm page(&list(), 102000, 2);
    at(102000001, 2);
    command(page, 13005);
    RWCString t;
    EXPECT_EQ(page.getFieldText(t, 102000001, 1), "SKATTEVERKETS KONTOR I EXEMPELSTAD");
    EXPECT_EQ(page.getFieldText(t, 102000003, 1), "10005 EXEMPELSTAD");
    EXPECT_EQ(page.getFieldText(t, 102000001, 2), "");

    // Cancelled: nothing is written.
    vtFormServices().chooseTaxOfficeAddress = [](std::array<RWCString, 3>&) { return false; };
    page.setFieldText(102000002, "kvar", 1);
    command(page, 13005);
    EXPECT_EQ(page.getFieldText(t, 102000002, 1), "kvar");
}

TEST_F(VtFormTest, PreviousIncomeYear)
{
    EXPECT_EQ(CVtForm::previousIncomeYear("2007"), "2006");
    EXPECT_EQ(CVtForm::previousIncomeYear("2000"), "99");
    EXPECT_EQ(CVtForm::previousIncomeYear("2001"), "2000");
}

TEST_F(VtFormTest, NthInstanceCountsAcrossCalls)
{
    writeNumberPage(540000, {3});
    writeNumberPage(542000, {3});
    list().addForm(540, 1, 5, 0, 1, 0);
    list().addForm(540, 3, 6, 0, 1, 0);
    list().addForm(542, 2, 7, 0, 1, 0);
    CVtForm f(&list(), 102000, 1);
    int searching = 1, counter = 0;
    EXPECT_EQ(f.gotoNthInstance(searching, counter, 3, 540, 540000003), 0);
    EXPECT_EQ(f.gotoNthInstance(searching, counter, 3, 542, 542000003), 2);
    EXPECT_EQ(searching, 0);
    ASSERT_EQ(mainWindow.posted.size(), 1u);
    EXPECT_EQ(mainWindow.posted[0].wParam, 2u);
    EXPECT_EQ(mainWindow.posted[0].lParam, 542000003);
    EXPECT_EQ(f.gotoNthInstance(searching, counter, 3, 540, 540000003), 0); // the walk is over
}

// ---- property-tax unit forms ----

class PropertyUnitsTest : public VtFormTest {
protected:
    void SetUp() override
    {
        VtFormTest::SetUp();
        writeNumberPage(102000, {80, 81, 83, 84, 89, 90});
        writeNumberPage(102005, {120, 121, 123, 124, 129, 130, 132, 133});
        writeNumberPage(135000, {37, 38, 42, 43, 52, 53, 62, 63, 77, 78, 82, 83});
        writePage(560000, {control(146, DOUBLE_FIELD, "0"), control(147, DOUBLE_FIELD, "0"),
                           control(911, CHECK_BOX, ""), control(913, CHECK_BOX, "")});
        writePage(575000, {control(76, DOUBLE_FIELD, "0"), control(126, DOUBLE_FIELD, "0"),
                           control(910, CHECK_BOX, "")});
        list().addForm(102, 1, 1, 0, 1, 0);
        list().addForm(135, 1, 2, 0, 1, 0);
    }
    int disabledCount(int fieldId) const
    {
        int n = 0;
        for (const kit::CommandEvent& c : mainWindow.commands)
            if (c.id == maincmd::SetFieldEnabled && c.valueA == fieldId && c.valueB == 0)
                ++n;
        return n;
    }
};

TEST_F(PropertyUnitsTest, AttachedUnitsAreSummedIntoTheirPairs)
{
    CVtForm ink1(&list(), 102000, 1);
    EXPECT_FALSE(ink1.collectPropertyUnits(102));

    // BUFS with T1 = 0 and T2 = 250 000 under the flag: 080/081 emptied and locked, 084 written.
    list().addForm(560, 1, 10, 1, 1, 0);
    CVtForm bufs(&list(), 560000, 1);
    bufs.setFieldValue(560000147, 250000);
    bufs.setFieldText(560000913, "X");
    ink1.setFieldValue(102000080, 999);
    EXPECT_TRUE(ink1.collectPropertyUnits(102));
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102000080), 0.0);
    EXPECT_EQ(disabledCount(102000080), 1);
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102000083), 0.0);
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102000084), 250000.0);

    // BUFI on INK2 with its flag: the amount into 083, 082 emptied.
    list().addForm(575, 1, 11, 2, 1, 0);
    CVtForm bufi(&list(), 575000, 1);
    bufi.setFieldValue(575000076, 100);
    bufi.setFieldValue(575000126, 20);
    bufi.setFieldText(575000910, "X");
    CVtForm ink2(&list(), 135000, 1);
    EXPECT_TRUE(ink2.collectPropertyUnits(135));
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(135000083), 120.0);
    EXPECT_DOUBLE_EQ(ink2.getFieldValue(135000082), 0.0);
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(PropertyUnitsTest, AmountsOfARemovedUnitDoNotStayBehind)
{
    list().addForm(560, 1, 10, 1, 1, 0);
    CVtForm bufs(&list(), 560000, 1);
    bufs.setFieldValue(560000146, 400000);
    CVtForm ink1(&list(), 102000, 1);
    ink1.collectPropertyUnits(102);
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102000080), 400000.0);
    ink1.setFieldValue(102000083, 7000);
    ink1.setUserEntered(102000083, 1); // as if typed

    list().removeForm(560, 1);
    mainWindow.commands.clear();
    EXPECT_FALSE(ink1.collectPropertyUnits(102));
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102000080), 0.0);  // written by the collection: cleared
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102000083), 7000.0); // typed: stays
    EXPECT_EQ(disabledCount(102000080), 0);
    // A field the collection never feeds on INK1 is left alone.
    ink1.setFieldValue(102005120, 5);
    ink1.collectPropertyUnits(102);
    EXPECT_DOUBLE_EQ(ink1.getFieldValue(102005120), 5.0);
}

// ---- basic data ----

class BasicDataTest : public VtFormTest {
protected:
    void SetUp() override
    {
        VtFormTest::SetUp();
        std::vector<CControlData> bas;
        for (int no : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 19})
            bas.push_back(control(no, TEXT_FIELD, ""));
        for (int no : {15, 16, 17})
            bas.push_back(control(no, DOUBLE_FIELD, "0"));
        bas.push_back(control(200, CHECK_BOX, ""));
        bas.push_back(control(201, CHECK_BOX, ""));
        writePage(294000, bas);
        writePage(140000, {control(1, CHECK_BOX, ""), control(2, CHECK_BOX, ""), control(3, TEXT_FIELD, ""),
                           control(4, TEXT_FIELD, "")});
    }
};

TEST_F(BasicDataTest, RecordFromTheBasicDataPage)
{
    CVtForm f(&list(), 102000, 1);
    CBasFormData empty;
    f.readBasFormData(empty);
    EXPECT_EQ(empty.name, "");

    list().addForm(294, 1, 1, 0, 2, 0);
    CVtForm bas(&list(), 294000, 1);
    bas.setFieldText(294000002, "Anna Exempel");
    bas.setFieldValue(294000015, 31.55);
    bas.setFieldText(294000200, "X");
    struct Case {
        const char* status;
        double CBasFormData::*flag;
        int fieldId;
    };
    const Case cases[] = {
        {"Ensamstående (barn till ensamstående)", &CBasFormData::single, 910000014},
        {"Sambeskattad (barn till sambeskattad)", &CBasFormData::jointlyTaxed, 0},
        {"Dödsbo", &CBasFormData::estate, 910000015},
        {"Dödsbo 2003 eller tidigare", &CBasFormData::olderEstate, 910000092},
        {"Dödsbo 2002 eller tidigare", &CBasFormData::olderEstate, 910000092},
        {"Gift", nullptr, 0},
    };
    for (const Case& c : cases) {
        bas.setFieldText(294000010, c.status);
        CBasFormData r;
        f.readBasFormData(r);
        EXPECT_EQ(r.name, "Anna Exempel") << c.status; // no c/o: no ", "
        EXPECT_DOUBLE_EQ(r.municipalTaxRate, 31.55);
        EXPECT_DOUBLE_EQ(r.churchMember, 1.0);
        EXPECT_EQ(r.civilStatusFieldId, c.fieldId) << c.status;
        EXPECT_DOUBLE_EQ(r.single + r.jointlyTaxed + r.estate + r.olderEstate, c.flag ? 1.0 : 0.0) << c.status;
        if (c.flag) {
            EXPECT_DOUBLE_EQ(r.*c.flag, 1.0) << c.status;
        }
    }
    bas.setFieldText(294000019, "c/o Berg");
    CBasFormData r;
    f.readBasFormData(r);
    EXPECT_EQ(r.name, "Anna Exempel, c/o Berg");
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(BasicDataTest, AddressLines)
{
    CVtForm f(&list(), 102000, 1);
    mainWindow.taxpayer.gatuadress = "Storgatan 1 ";
    mainWindow.taxpayer.postnummer = "";
    mainWindow.taxpayer.postort = "";
    EXPECT_EQ(f.getAddressLine(), "Storgatan 1");
    mainWindow.taxpayer.postnummer = "10005";
    mainWindow.taxpayer.postort = "EXEMPELSTAD";
    EXPECT_EQ(f.getAddressLine(), "Storgatan 1, 10005 EXEMPELSTAD");
    EXPECT_EQ(f.getBasAddressLine(), "Storgatan 1, 10005 EXEMPELSTAD"); // no BAS
    list().addForm(294, 1, 1, 0, 2, 0);
    f.setFieldText(294000003, "Basvägen 2", 1);
    EXPECT_EQ(f.getBasAddressLine(), "Basvägen 2");
}

TEST_F(BasicDataTest, ReturnFileOfAPersonalNumber)
{
    CSettings settings("2007");
    mainWindow.settings = &settings;
    const RWCString data = kit::testing::TempEnvironment::text(env().dataFolder());
    settings.setDataFolder(data);
    CVtForm f(&list(), 102000, 1);
    // 640823-3234 is valid; the name takes the date digits and the first two of the last four.
    env().writeFile("data/veltoran/64082332.34", "x");
    env().writeFile("data/veltoran/64082332.dk7", "x");
    struct Case {
        int type;
        const char* number;
        const char* name;
    };
    const Case cases[] = {
        {0, "640823-3234", "64082332.dk7"},
        {0, "6408233234", "64082332.dk7"},  // without separator: normalised first
        {0, "640823+3234", "64082332.dk7"}, // holder aged 100 or more
        {1, "640823-3234", "64082332.34"},
        {8, "640823-3234", ""},             // "0640823.234" does not exist
        {5, "640823-3234", ""},
        {0, "640823-3235", ""},             // check digit wrong
    };
    for (const Case& c : cases) {
        settings.setInt("filNamn\\filNamnTyp", c.type);
        const RWCString found = f.findReturnFileOf(c.number);
        const RWCString name = found.isNull() ? RWCString() : getFileBaseName(found) + getFileExtension(found);
        EXPECT_EQ(name, RWCString(c.name)) << c.type << c.number;
    }
    mainWindow.settings = nullptr;
    EXPECT_EQ(f.findReturnFileOf("640823-3234"), "");
}

TEST_F(BasicDataTest, FiscalYearBlock)
{
    list().addForm(140, 1, 1, 0, 1, 0);
    CVtForm f(&list(), 140000, 1);
    RWCString t;
    mainWindow.taxpayer.rakenskapsar = "20060101-20061231";
    f.fillRakenskapsarFields(140000003, 140000004, 1);
    EXPECT_EQ(f.getFieldText(t, 140000001), "X");
    EXPECT_EQ(f.getFieldText(t, 140000002), "");
    EXPECT_EQ(f.getFieldText(t, 140000003), "");

    mainWindow.taxpayer.rakenskapsar = "20060701-20070630";
    f.fillRakenskapsarFields(140000003, 140000004, 1);
    EXPECT_EQ(f.getFieldText(t, 140000001), "");
    EXPECT_EQ(f.getFieldText(t, 140000002), "X");
    EXPECT_EQ(f.getFieldText(t, 140000003), "20060701");
    EXPECT_EQ(f.getFieldText(t, 140000004), "20070630");

    mainWindow.taxpayer.rakenskapsar = "20060101-2006123";
    f.setFieldText(140000003, "kvar");
    f.fillRakenskapsarFields(140000003, 140000004, 1);
    EXPECT_EQ(f.getFieldText(t, 140000003), "kvar");
}

} // namespace
