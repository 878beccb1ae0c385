// What the main window brings up to date after a change of the main form: the dependent forms by
// number (which page of which form is recalculated, and when), the chain of each kind of return, the
// export-via-SRU flag of the taxpayer data; and the rules of opening a summary form.

#include "app/WMain.h"
#include "tests/app/MainWindowFixture.h"
#include "document/PrivatePart.h"
#include "forms/model/UxForm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The main window recording the recalculations asked of the frame: "p<page>" for a page in every
// instance, "f<form>" for every page of a form, "r<form>/<page>" for a refresh by number and
// "i<page>:<instance>" for one instance's page asked for directly.
class RecordingMain : public EveryFormBuilt {
public:
    using EveryFormBuilt::EveryFormBuilt;
    void recalculatePageInstances(int pageId) override
    {
        log("p" + std::to_string(pageId));
        ++depth_;
        EveryFormBuilt::recalculatePageInstances(pageId);
        --depth_;
    }
    void recalculateForm(int formNo) override
    {
        log("f" + std::to_string(formNo));
        ++depth_;
        EveryFormBuilt::recalculateForm(formNo);
        --depth_;
    }
    void recalculatePageInstance(int pageId, int instance) override
    {
        log("i" + std::to_string(pageId) + ":" + std::to_string(instance));
        ++depth_;
        EveryFormBuilt::recalculatePageInstance(pageId, instance);
        --depth_;
    }
    void refreshFormByNumber(int formNo, int pageId) override
    {
        log("r" + std::to_string(formNo) + "/" + std::to_string(pageId));
        ++depth_;
        EveryFormBuilt::refreshFormByNumber(formNo, pageId);
        --depth_;
    }
    std::vector<std::string> calls;
    // How deep calls made from within recorded ones are recorded too (0: only the outermost).
    int recordedDepth = 0;

private:
    void log(std::string s)
    {
        if (depth_ <= recordedDepth)
            calls.push_back(std::move(s));
    }
    int depth_ = 0;
};

class MainFormRefreshTest : public MainWindowTest {
protected:
    MainFormRefreshTest()
    {
        w.reset();
        w = std::make_unique<RecordingMain>(kit::gui::Resources::string(612));
        settle();
        answerer.clearRecords();
    }
    RecordingMain& main() { return static_cast<RecordingMain&>(*w); }
    // A return of the given forms in series 1 (instance 1 each, in attachment order), nothing else.
    void returnOf(std::initializer_list<int> forms)
    {
        list().deleteAll();
        int a = 0;
        for (const int f : forms)
            list().addForm(f, 1, ++a, 0, 1, 0);
        main().calls.clear();
    }
    // Step one of the chain: the first page of every instance of series 1, in attachment order.
    Calls firstPages()
    {
        Calls out;
        for (int a = list().firstAttachmentNumber(1); a; a = list().nextAttachmentNumber(a, 1))
            if (const CFormInstance* f = list().findInSeries(a, 1))
                out.push_back("i" + std::to_string(f->firstPageId()) + ":" + std::to_string(f->instance));
        return out;
    }
    std::vector<std::string> refresh(int formNo, int pageId)
    {
        main().calls.clear();
        main().recordedDepth = 1;
        main().refreshFormByNumber(formNo, pageId);
        main().recordedDepth = 0;
        return {main().calls.begin() + 1, main().calls.end()};
    }
};

TEST_F(MainFormRefreshTest, FormsRefreshedByNumber)
{
    struct Case {
        std::initializer_list<int> forms;
        int formNo;
        int pageId;
        Calls calls;
    };
    const Case cases[] = {
        {{102}, 103, 103000, {"p103000", "p103005"}},
        {{135}, 103, 103000, {}},
        {{102, 265}, 265, 265015, {"p265015"}},
        {{102}, 265, 265015, {}},
        {{102, 310}, 310, 310005, {"p310005"}},
        {{102, 310}, 310, 310010, {"p310010"}},
        {{102, 310}, 310, 310015, {}},
        {{102}, 310, 310005, {}},
        {{102, 312}, 312, 312010, {"p312010"}},
        {{102, 312}, 312, 312000, {}},
        {{102, 981}, 981, 981000, {"p981000", "p981005", "p981010"}},
        {{102}, 981, 981000, {}},
        {{102, 984}, 984, 984000, {"p984000", "p984005", "p984010"}},
        {{102}, 102, 102000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.formNo) + "/" + std::to_string(c.pageId));
        returnOf(c.forms);
        EXPECT_EQ(refresh(c.formNo, c.pageId), c.calls);
    }
    // 1MAN is made when a person's return lacks it.
    returnOf({102});
    refresh(103, 103000);
    EXPECT_NE(list().findForm(103, 1), nullptr);
}

TEST_F(MainFormRefreshTest, CalculationsAndReportsAreRecalculatedOnlyWhenThereIsOne)
{
    // The person's calculation of this year makes its result page and reports when it runs.
    returnOf({102});
    refresh(900, 900000);
    EXPECT_EQ(list().findForm(930, 1), nullptr);
    returnOf({102, 900});
    refresh(900, 900000);
    EXPECT_NE(list().findForm(930, 1), nullptr);
    EXPECT_NE(list().findForm(980, 1), nullptr);

    // The summary report KUND writes its header: the date of the day.
    returnOf({102, 980});
    refresh(980, 980000);
    RWCString date;
    for (int no = 200; no <= 219 && date.isNull(); ++no)
        if (CUxForm(&list(), 0, 0).findValue(980000000 + no, 1))
            CUxForm(&list(), 0, 0).getFieldText(date, 980000000 + no, 1);
    EXPECT_FALSE(date.isNull());
}

TEST_F(MainFormRefreshTest, ChainOfEachKindOfReturn)
{
    const Calls refreshes = {"r265/265015", "r310/310005", "r310/310010", "r312/312005", "r312/312010",
                             "r900/900000", "r910/910000", "r905/905000", "r915/915000", "r920/920000",
                             "r925/925000", "r980/980000", "r983/983000", "r981/981000", "r984/984000",
                             "r985/985000", "r986/986000", "r990/990000", "r991/991000"};
    const Calls capital = {"p225005", "p225000", "p198005", "p199000", "p240000"};
    const Calls person = {"p585000", "p185000", "f275", "f280", "f150", "f155", "p160000", "p310015", "p102000"};
    const auto join = [](std::initializer_list<Calls> parts) {
        Calls out;
        for (const Calls& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        std::initializer_list<int> forms;
        Calls chain;
    };
    const Case cases[] = {
        {"INK1", {265, 102}, join({capital, person, {"p102005", "r103/103000"}})},
        {"INK2", {135}, {"f135"}},
        {"INK4", {140}, {"f140"}},
        {"INK3", {190}, {"p585000", "p185000", "f275", "f280", "f150", "f155", "f190"}},
        {"no main form", {}, join({capital, person})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returnOf(c.forms);
        const Calls first = firstPages();
        w->onMainFormChanged();
        EXPECT_EQ(main().calls, join({first, c.chain, refreshes}));
    }

    // The person's and the foundation's chains run once until a field changes.
    returnOf({102});
    w->onMainFormChanged();
    main().calls.clear();
    const Calls first = firstPages();
    w->onMainFormChanged();
    const Calls again = join({first, capital, {"p102005", "r103/103000"}, refreshes});
    EXPECT_EQ(main().calls, again);
}

TEST_F(MainFormRefreshTest, ExportViaSruFollowsTheFirstSruFormOfTheReturn)
{
    struct Case {
        std::initializer_list<int> forms;
        double before;
        double after;
    };
    const Case cases[] = {
        {{135}, 0, 1},
        {{265, 205}, 0, 1},
        {{102}, 1, 0},
        {{900}, 1, 0},
        {{}, 1, 1},
    };
    for (const Case& c : cases) {
        returnOf(c.forms);
        w->privatePart().setExportViaSRU(c.before);
        w->onMainFormChanged();
        EXPECT_EQ(w->privatePart().getExportViaSRU(), c.after) << list().getCount();
    }
}

TEST_F(MainFormRefreshTest, SummaryFormsCheckTheirCalculationBeforeTheyOpen)
{
    const RWCString warning = "Skatteberäkningen har ingen automatik, gå till skatteberäkningen och uppdatera "
                              "manuellt \neller använd automatisk överföring. Överföringen kan vara inaktuell";
    // Manual transfer: the person's calculation keeps it in its data form; the company's and the
    // foundation's calculations take it from their result page's box.
    struct Case {
        std::initializer_list<int> forms;
        int manualField;
        const char* setting;
        int summary;
    };
    const Case cases[] = {
        {{900}, 900000079, "skatteberakning\\foreslaAutomatikDettaArForFysiker", 750},
        {{900}, 900000079, "skatteberakning\\foreslaAutomatikDettaArForFysiker", 740},
        {{905, 934}, 934000041, "skatteberakning\\foreslaAutomatikDettaArForBolag", 760},
        {{920, 938}, 938000045, "skatteberakning\\foreslaAutomatikDettaArForStiftelse", 770},
    };
    for (const Case& c : cases) {
        for (const long propose : {0L, 1L}) {
            SCOPED_TRACE(std::to_string(c.summary) + " propose " + std::to_string(propose));
            returnOf(c.forms);
            CUxForm values(&list(), 0, 0);
            if (c.manualField / 1000000 == 900)
                values.setFieldValue(c.manualField, 1, 1);
            else
                values.setFieldText(c.manualField, "X", 1);
            w->settings()->setInt(c.setting, propose);
            answerer.clearRecords();
            EXPECT_EQ(w->openForm(c.summary, 1, 0, 0), 1);
            const bool warned = !answerer.questions().empty() && answerer.questions().front().text == warning;
            EXPECT_EQ(warned, propose == 0);
            EXPECT_NE(list().findForm(c.summary, 1), nullptr);
            w->closeAllChildren();
        }
    }

    // SAMINK4: no calculation is run; the partnership calculation's box decides.
    for (const bool automatic : {false, true}) {
        returnOf({370});
        if (automatic)
            CUxForm(&list(), 0, 0).setFieldText(370000005, "X", 1);
        answerer.clearRecords();
        EXPECT_EQ(w->openForm(780, 1, 0, 0), 1);
        EXPECT_EQ(!answerer.questions().empty() && answerer.questions().front().text == warning, !automatic);
        EXPECT_EQ(std::count(main().calls.begin(), main().calls.end(), "r900/900000"), 0);
        w->closeAllChildren();
    }
    returnOf({});
    answerer.clearRecords();
    EXPECT_EQ(w->openForm(780, 1, 0, 0), 1);
    ASSERT_FALSE(answerer.questions().empty());
    EXPECT_EQ(answerer.questions().front().text, "Ingen skatteberäkning är skapad, överföring är ej möjlig");
}

} // namespace
