// Real companies' SIE files into R2 through the program's own R2 map and pages: every account with an
// SRU code and a balance lands on a line, the two sides of page 1 differ as the file's #UB lines do,
// and INK2 takes the schedule's result.

#include "returnforms/main/INK2.h"
#include "returnforms/main/Pages.h"
#include "returnforms/testing/DocumentFixture.h"
#include "returnforms/testing/PageFixture.h"

#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using kit::mb::IdOk;
using kit::mb::IdYes;

namespace {

const std::string kSieDir = std::string(VT_TESTDATA_DIR) + "/sie/";

CVtForm* makeProgramPage(CForm2Dlist* list, int pageId, int instance)
{
    for (const PageRow& row : mainPages())
        if (row.pageId == pageId && row.make)
            return row.make(list, pageId, instance);
    return new CVtForm(list, pageId, instance);
}

// The main window's side of the engine as the program has it: a quiet field change reaches the page,
// so a line the engine sets after the import (the rounding difference) updates the page's totals.
class ProgramFrame : public FakeDocumentFrame {
public:
    void notifyFieldQuietly(CUxForm* page, zEvH* handler, int fieldNo) override
    {
        FakeDocumentFrame::notifyFieldQuietly(page, handler, fieldNo);
        FormEvent e;
        e.code = formevent::FieldChangedQuiet;
        e.field = fieldNo;
        page->dispatchProcess(e);
    }
};

class R2SieFiles : public formtest::PageFixture {
protected:
    R2SieFiles()
    {
        frame.texts = d.frame.texts;
        d.engine->setFrame(&frame);
        namespace fs = std::filesystem;
        for (const char* f : {"135000.ctl", "135005.ctl", "135010.ctl", "135015.ctl", "136000.ctl", "136005.ctl",
                              "800000.ctl", "R2.sru"})
            fs::copy_file(fs::path(VT_BIN_DIR) / f, programFolder() / f, fs::copy_options::overwrite_existing);
        // A company's return: INK2 is the main form; the schedule and the log are attached to it.
        d.list.addForm(ink2::FormNo, 1, 1, 0, 1, 0);
        frame.onCreateForm = [this](int formNo, int instance) {
            d.list.addForm(formNo, instance, ++lastAttachment_, 1, 1, 0);
        };
        frame.pages = [](int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list) {
            CVtForm* p = makeProgramPage(list, pageId, instance);
            page = p;
            handler = p;
        };
        frame.onChooseSieTarget = [](int, SieTargetChoice& c) {
            c.form = 136;
            return true;
        };
    }

    CVTSaveRetrieveEngine& engine() { return static_cast<CVTSaveRetrieveEngine&>(*d.engine); }
    double value(int fieldId)
    {
        CVtForm f(&d.list, fieldId / 1000, 1);
        return f.getFieldValue(fieldId, 1);
    }
    // The accounts CHKSRU lists, in order.
    std::vector<int> loggedAccounts()
    {
        std::vector<int> out;
        if (!d.list.findForm(800, 1))
            return out;
        for (int field = 800000015; value(field) != 0; field += 5)
            out.push_back(static_cast<int>(value(field)));
        return out;
    }

    ProgramFrame frame; // outlives the engine, which points at it
    returntest::Document d;
    kit::testing::ScriptedAnswerer answerer;
    int lastAttachment_ = 1;
};

struct CompanyFile {
    const char* file;
    double assets, liabilities; // page 1's totals, 030 and 077
    double profit;              // page 2's result of the year, 068
    std::vector<int> unplaced;  // accounts the file gives no SRU code
    bool longName = false;      // a company name longer than the basic data's 35 characters
};

TEST_F(R2SieFiles, CompanyFilesFillTheScheduleAndInk2TakesTheResult)
{
    // The #UB lines of each file sum to assets less equity and liabilities: BL0001 212 583.47 (its
    // bank account 1930 carries a liability code), e-conomic 474 420.91, Visma's practice company
    // 19 675.70; each line is rounded on its own. The result differs from that sum where the file
    // has a result account without an SRU code (9999 and 7699).
    const CompanyFile files[] = {
        {"jsisie_BL0001_typ4.SE", 747456, 534872, 223703, {9999}, true},
        {"alipsa_e-conomic_9.se", 1446508, 972088, 477221, {7699}},
        {"jsisie_Visma_Bokforing_Sie1.SE", 690736, 671060, 19676, {}},
    };
    for (const CompanyFile& c : files) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(std::filesystem::is_regular_file(kSieDir + c.file)) << "the test file " << kSieDir + c.file << " is missing";
        d.list.removeForm(136, 1);
        d.list.removeForm(800, 1);
        // None of the files' fiscal years ends in 2006: the import asks first.
        answerer.answer(IdYes, "slutar inte under inkomståret 2006");
        if (c.longName)
            answerer.answer(IdOk, "Namn (högst 35 tecken)");
        if (!c.unplaced.empty())
            answerer.answer(IdOk, "CHKSRU");
        EXPECT_EQ(engine().importSie(RWCString((kSieDir + c.file).c_str())), 1);

        EXPECT_EQ(loggedAccounts(), c.unplaced);
        EXPECT_EQ(value(136000030), c.assets);
        EXPECT_EQ(value(136000077), c.liabilities);
        EXPECT_EQ(value(136005068), c.profit);
        EXPECT_EQ(value(136005069), 0);

        std::unique_ptr<CVtForm> page2(makeProgramPage(&d.list, ink2::Page2, 1));
        page2->recalculate();
        EXPECT_EQ(value(135005002), c.profit);
        EXPECT_EQ(value(135005003), 0);
    }
    EXPECT_EQ(answerer.pending(), 0u);
}

TEST_F(R2SieFiles, FundCodesFillTheReserveLinesAndStayOutOfChksru)
{
    // A 2006 company whose accounting program codes each year's tax-allocation reserve: 345 for the
    // fund of the 2005 taxation, 347 for the one of this year's, a code no source gives a year of.
    const std::string sie = "#FLAGGA 0\n#SIETYP 4\n#FNAMN \"Fonderna AB\"\n#ORGNR 556123-4567\n"
                            "#RAR 0 20060101 20061231\n#KONTO 1930 \"Bank\"\n#SRU 1930 200\n#UB 0 1930 100000\n"
                            "#KONTO 2125 \"Periodiseringsfond 2005\"\n#SRU 2125 345\n#UB 0 2125 -60000\n"
                            "#KONTO 2127 \"Periodiseringsfond 2007\"\n#SRU 2127 347\n#UB 0 2127 -40000\n";
    const RWCString file(env().writeFile("home/fonder.se", sie).string());
    EXPECT_EQ(engine().importSie(file), 1);

    EXPECT_EQ(loggedAccounts(), std::vector<int>{});
    EXPECT_EQ(value(136000080), 60000); // 2005 taxation
    EXPECT_EQ(value(136000055), 40000); // 2003 and earlier: every fund without its year's line
    EXPECT_EQ(value(136000056) + value(136000081) + value(136000082), 0);
    EXPECT_EQ(value(136000030), 100000);
    EXPECT_EQ(value(136000077), 100000);
    EXPECT_EQ(answerer.pending(), 0u);
}

TEST_F(R2SieFiles, RoundingDifferenceGoesOnTheLineOfTheChosenCodeAndTheTotalsFollow)
{
    const std::string sie = "#FLAGGA 0\n#SIETYP 4\n#FNAMN \"Bolaget AB\"\n#ORGNR 556123-4567\n"
                            "#RAR 0 20060101 20061231\n#KONTO 1930 \"Bank\"\n#SRU 1930 200\n#UB 0 1930 1000\n"
                            "#KONTO 2440 \"Leverantörsskulder\"\n#SRU 2440 300\n#UB 0 2440 -997\n";
    const RWCString file(env().writeFile("home/avrundning.se", sie).string());
    struct Case {
        const char* code;
        double line, assets, liabilities; // the code's line after the import, then 030 and 077
        int lineField;
    };
    const Case cases[] = {
        {"300", 1000, 1000, 1000, 136000070}, // trade payables: the difference is added
        {"200", 997, 997, 997, 136000027},    // cash and bank: the difference is taken away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        d.list.removeForm(136, 1);
        d.settings.setInt("alternativ\\rundaAvVidSieImport", 1);
        d.settings.setInt("alternativ\\rundaAvVidSieImportVarde", 5);
        d.settings.setString("alternativ\\overforDiffTillR21", c.code);
        engine().importSie(file);
        EXPECT_EQ(value(c.lineField), c.line);
        EXPECT_EQ(value(136000030), c.assets);
        EXPECT_EQ(value(136000077), c.liabilities);
    }
}

} // namespace

