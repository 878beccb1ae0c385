// BKB's transfers: the declarant's column from the open return, the spouse's from the spouse's saved
// return and page 5's last-year figures from last year's saved returns (saved here by the program's
// own return engine).
#include "tests/returnforms/appendices/KbFixture.h"

#include "returnforms/testing/DocumentFixture.h"

using namespace kbtest;

namespace {

const char* const CheckPath = "\r\nVar god kontrollera sökväg och filnamn.";

class BkbTransferTest : public ::testing::Test {
protected:
    BkbTransferTest()
    {
        r.mainWindow.engine = engine.engine.get();
        folder = returntest::returnsFolder(r.env());
        // T1 with the three text fields of its cost rows.
        r.writePage(235000, {{9, returntest::Num}, {10, returntest::Num}, {11, returntest::Txt},
                             {12, returntest::Txt}, {13, returntest::Txt}, {14, returntest::Num}});
    }

    // A saved return: INK1 and the given forms attached to it (form, then values), with the version.
    struct Form {
        int formNo;
        std::vector<std::pair<int, double>> values;
        std::vector<std::pair<int, const char*>> texts = {};
    };
    RWCString saveReturn(const char* name, std::int32_t version, const std::vector<Form>& forms,
                         bool withMainForm = true)
    {
        ReturnDocument doc;
        int attachment = 1;
        if (withMainForm)
            doc.formList.addForm(form::INK1, 1, attachment, 0, 1, 0);
        for (const Form& f : forms) {
            const int instance = doc.formList.lastInstance(f.formNo) + 1;
            const bool main = f.formNo == form::INK1;
            if (!main)
                doc.formList.addForm(f.formNo, instance, ++attachment, 1, 1, 0);
            CVtForm access(&doc.formList, f.formNo * 1000, main ? 1 : instance);
            for (const auto& [field, value] : f.values)
                access.setFieldValue(field, value, main ? 1 : instance);
            for (const auto& [field, text] : f.texts)
                access.setFieldText(field, text, main ? 1 : instance);
        }
        CPublicPart header("veltoran", version, 18);
        const RWCString path = folder + "\\" + name + ".dk7";
        EXPECT_EQ(engine.engine->saveDocument(path, &header, &doc.privatePart, &doc.formList, 0), 1) << name;
        return path;
    }

    CBKB_1 page1() { return CBKB_1(&r.list(), bkb::Page1, 1); }
    void setPath(int fieldId, const RWCString& path)
    {
        auto p = page1();
        returntest::typeText(p, fieldId, path);
    }

    KbData r;
    returntest::Document engine;
    RWCString folder;
};

} // namespace

TEST_F(BkbTransferTest, DeclarantsColumnComesFromTheOpenReturn)
{
    r.set(102000010, 1000);
    r.set(102000011, 1200);
    r.set(102000012, 300);
    r.set(102000014, 50);
    r.set(102000056, 80);
    const int t1 = r.attach(form::T1, 1);
    r.text(235000011, "Resor", t1);
    r.set(235000014, 400, t1);
    const int n1 = r.attach(form::N1, 1);
    r.set(150000030, 10000, n1);
    r.set(150000031, 500, n1);
    const int kl = r.attach(form::KL, 1);
    r.set(535000067, 7000, kl);
    r.set(bkb::p4(84), 999);

    auto p = page1();
    returntest::typeText(p, bkb::Transfers, "X");
    EXPECT_EQ(r.get(bkb::p1(10)), 10000);
    EXPECT_EQ(r.get(bkb::p1(14)), 10500);
    EXPECT_EQ(r.get(bkb::p2(12)), 1500);
    EXPECT_EQ(r.get(bkb::p2(30)), 50);
    EXPECT_EQ(r.get(bkb::p3(42)), 80);
    EXPECT_EQ(r.str(bkb::p2(40)), "Resor");
    EXPECT_EQ(r.get(bkb::p2(47)), 400);
    EXPECT_EQ(r.enabledState(bkb::p2(41)), 0);
    EXPECT_EQ(r.enabledState(bkb::p2(50)), 1);
    EXPECT_EQ(r.get(bkb::p4(80)), 7000);
    // Neither FR nor a tax calculation: no figure, not the old one.
    EXPECT_EQ(r.get(bkb::p4(84)), 0);
    for (const std::string& box : r.boxTexts())
        ADD_FAILURE() << box;

    // Without a main form only the business sums are taken.
    r.list().removeForm(form::INK1, 1);
    r.set(150000030, 20000, n1);
    r.set(bkb::p2(12), 5);
    p.recalculateQuiet();
    EXPECT_EQ(r.get(bkb::p2(12)), 5);
}

TEST_F(BkbTransferTest, TaxesComeFromTheRecalculatedTaxCalculationWithoutKlAndFr)
{
    r.attach(form::SBCU, 0, 1);
    int runs = 0;
    double withheld = 0;
    vtFormServices().recalculatePersonTax = [&](CForm2Dlist& list) {
        ++runs;
        CVtForm tax(&list, 900000, 1);
        tax.setFieldValue(900000032, 111, 1);
        tax.setFieldValue(900000033, 22, 1);
        tax.setFieldValue(900000069, withheld, 1);
        return true;
    };
    r.set(bkb::p4(84), 999);
    auto p = page1();
    returntest::typeText(p, bkb::Transfers, "X");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(r.get(bkb::p4(80)), 111);
    EXPECT_EQ(r.get(bkb::p4(82)), 22);
    EXPECT_EQ(r.get(bkb::p4(84)), 0);
    withheld = 33;
    p.recalculateQuiet();
    EXPECT_EQ(r.get(bkb::p4(84)), 33);
    // With FR, 084 comes from FR and only 080 runs the calculation.
    const int fr = r.attach(form::FR, 1);
    r.set(265000131, 40, fr);
    runs = 0;
    p.recalculateQuiet();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(r.get(bkb::p4(84)), 40);
    // With KL as well, no result page is built at all.
    const int kl = r.attach(form::KL, 1);
    r.set(535000067, 9000, kl);
    runs = 0;
    p.recalculateQuiet();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(r.get(bkb::p4(80)), 9000);
}

TEST_F(BkbTransferTest, LastYearFilesAreTakenOnlyFromLastYearsVersions)
{
    const Form fr{form::FR, {{265000903, 5000}, {265000055, 700}, {265010087, 300}}};
    const Form n1{form::N1, {{150005071, 900}}};
    struct Case {
        std::int32_t version;
        bool taken;
    };
    for (const Case c : {Case{20061, false}, Case{20062, true}, Case{20064, true}, Case{20065, false},
                         Case{20074, false}}) {
        const RWCString path = saveReturn(("forra" + std::to_string(c.version)).c_str(), c.version, {fr, n1});
        for (int pathField : {bkb::OwnLastYearPath, bkb::SpouseLastYearPath}) {
            const bool spouse = pathField == bkb::SpouseLastYearPath;
            const int shares = spouse ? bkb::p5(40) : bkb::p5(12);
            r.set(shares, -1);
            r.mainWindow.boxes.clear();
            setPath(pathField, path);
            if (c.taken) {
                EXPECT_EQ(r.get(shares), 5000) << c.version;
                EXPECT_EQ(r.get(spouse ? bkb::p5(52) : bkb::p5(24)), 700);
                EXPECT_EQ(r.get(spouse ? bkb::p5(49) : bkb::p5(21)), 300);
                EXPECT_EQ(r.get(spouse ? bkb::p5(61) : bkb::p5(30)), 900);
                EXPECT_TRUE(r.boxTexts().empty());
            } else {
                EXPECT_EQ(r.get(shares), -1) << c.version;
                EXPECT_EQ(r.boxTexts(), std::vector<std::string>{std::string("Deklarationsfilen är inte från förra året") +
                                                                 CheckPath});
            }
        }
    }
    // A path that names no file, and an empty path.
    r.mainWindow.boxes.clear();
    setPath(bkb::OwnLastYearPath, folder + "\\saknas.dk7");
    setPath(bkb::SpouseLastYearPath, folder + "\\saknas.dk7");
    setPath(bkb::SpouseLastYearPath, "");
    EXPECT_EQ(r.boxTexts(), (std::vector<std::string>{
                                std::string("Kan inte hitta deklarantens deklarationsfil förra året") + CheckPath,
                                std::string("Kan inte hitta makes deklarationsfil förra året") + CheckPath}));
}

TEST_F(BkbTransferTest, SpousesColumnComesFromTheSpousesFileNamedOnInk1)
{
    const RWCString spouse =
        saveReturn("make", 20074,
                   {{form::INK1, {{102000010, 2000}, {102000014, 30}}},
                    {form::T1, {{235000014, 100}}, {{235000011, "Makes resor"}}},
                    {form::SBCU, {{900000032, 500}, {900000033, 60}}},
                    {form::FR, {{265000050, 10}, {265000051, 20}, {265000055, 999}, {265000131, 7}}}});
    // The declarant's own T1 text, overwritten by the spouse's (the spouse's transfer runs last).
    const int t1 = r.attach(form::T1, 1);
    r.text(235000011, "Egna resor", t1);
    r.text(102000943, spouse.data());
    auto p = page1();
    returntest::typeText(p, bkb::Transfers, "X");
    EXPECT_EQ(r.str(bkb::SpousePath), spouse);
    EXPECT_EQ(r.get(bkb::p2(13)), 2000);
    EXPECT_EQ(r.get(bkb::p2(31)), 30);
    EXPECT_EQ(r.get(bkb::p2(48)), 100);
    EXPECT_EQ(r.enabledState(bkb::p2(42)), 0);
    EXPECT_EQ(r.str(bkb::p2(40)), "Makes resor");
    EXPECT_EQ(r.get(bkb::p4(81)), 500);
    EXPECT_EQ(r.get(bkb::p4(83)), 60);
    EXPECT_EQ(r.get(bkb::p4(85)), 7);
    // Row 5 of the spouse adds FR 050 and 051.
    EXPECT_EQ(r.get(bkb::p5(53)), 30);
    EXPECT_EQ(r.get(bkb::p5(25)), 0);
    EXPECT_TRUE(r.boxTexts().empty());

    // A spouse's return without a main form gives nothing; last year's return is not this year's.
    r.text(102000943, "");
    r.set(bkb::p2(13), -1);
    setPath(bkb::SpousePath, saveReturn("utan", 20074, {}, false));
    EXPECT_EQ(r.get(bkb::p2(13)), -1);
    setPath(bkb::SpousePath, saveReturn("gammal", 20063, {{form::INK1, {{102000010, 5}}}}));
    EXPECT_EQ(r.get(bkb::p2(13)), -1);
    r.mainWindow.boxes.clear();
    setPath(bkb::SpousePath, folder + "\\saknas.dk7");
    EXPECT_EQ(r.boxTexts(), std::vector<std::string>{std::string("Kan inte hitta makes deklarationsfil") + CheckPath});
}
