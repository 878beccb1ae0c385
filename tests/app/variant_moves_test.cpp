// "Flytta värden till annan blankett...": the copy lists of N1/N1A, N2/N2A and RN2/RN2A both ways
// through the quiet field setter, the missing-form messages, the choice dialog, the question before
// N1 or N2 is replaced and the new instances of the other targets.

#include "MainWindowFixture.h"

#include "core/NumberUtil.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/business/VariantCopyLists.h"

#include <map>
#include <set>

namespace {

class VariantMovesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        command(691);
        settle();
        answerer.clearRecords();
        // The cases count the return's form instances: the return check files no remarks among them.
        w->settings()->setInt("projektHanteraren\\infoTyp", 606);
    }
    CVtForm& values()
    {
        if (!reader)
            reader = std::make_unique<CVtForm>(&list(), 0, 0);
        return *reader;
    }
    double num(int fieldId, int instance) { return values().getFieldValue(fieldId, instance); }
    RWCString text(int fieldId, int instance)
    {
        RWCString t;
        return values().getFieldText(t, fieldId, instance);
    }
    int make(int formNo) { return w->ensureForm(formNo, list().lastInstance(formNo) + 1) ? list().lastInstance(formNo) : 0; }
    // Chooses the line (the first when empty) in the next choice dialog and presses OK.
    void choose(const RWCString& caption, const RWCString& line = RWCString())
    {
        answerer.onDialog(
            [line](kit::DialogProbe& p) {
                if (!line.isNull()) {
                    EXPECT_TRUE(p.select(179, line));
                }
                p.press(1);
            },
            caption);
    }
    std::vector<RWCString> boxTexts() const
    {
        std::vector<RWCString> all;
        for (const auto& q : answerer.questions())
            all.push_back(q.text);
        return all;
    }

    // Whether the instance's pages carry the field.
    bool carried(int fieldId, int instance)
    {
        const CFormInstance* f = list().findForm(fieldId / 1000000, instance);
        const CPageValues* page = f ? f->findPage(fieldId / 1000) : nullptr;
        return page && page->findField(fieldId % 1000);
    }

    std::unique_ptr<CVtForm> reader;
};

// Fills every source field of the list with its own value, moves it, and compares field by field.
// Fields the target page computes itself (share amounts, results, capped or remaining depreciation
// values) and fields the target's pages do not carry are left out of the comparison.
struct Direction {
    int source;
    std::set<int> notCompared;
};

// A text fit for its field: the fiscal-year box and dates, or a mark.
RWCString textFor(int fieldId)
{
    switch (fieldId % 1000) {
    case 5: return "";
    case 6: return "X";
    case 7: return "20060501";
    case 8: return "20070430";
    default: return "X";
    }
}

TEST_F(VariantMovesTest, EveryListedFieldArrivesInBothDirections)
{
    EXPECT_EQ(variants::copyRows(form::N1).size(), 27u);
    EXPECT_EQ(variants::copyRows(form::N2).size(), 29u);
    EXPECT_EQ(variants::copyRows(form::RN2).size(), 32u);
    const Direction directions[] = {
        {form::N1, {275000061, 275005043}},
        {form::N1A, {150000043, 150005043}},
        {form::N2, {280005028, 280005035, 280010052, 280010060}},
        {form::N2A, {155005031, 155005017, 155010051, 155010056}},
        {form::RN2, {}},
        {form::RN2A, {}},
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.source);
        const int source = make(d.source);
        ASSERT_NE(source, 0);
        const std::vector<variants::CopyStep> steps = variants::copySteps(d.source);
        std::map<int, double> sentNumbers;
        std::map<int, RWCString> sentTexts;
        int k = 0;
        for (const variants::CopyStep& s : steps) {
            ++k;
            if (!carried(s.from, source))
                continue;
            if (s.kind == variants::CopyKind::Text) {
                values().setFieldText(s.from, textFor(s.from), source);
                sentTexts[s.from] = text(s.from, source);
            } else {
                values().setFieldValue(s.from, k, source);
                sentNumbers[s.from] = num(s.from, source);
            }
        }
        // The frame recalculates the return's business forms after the move (the form manager's
        // refresh): the source is taken as its own recalculation leaves it.
        w->recalculateForm(d.source);
        for (auto& [id, v] : sentNumbers)
            v = num(id, source);
        for (auto& [id, t] : sentTexts)
            t = text(id, source);
        const int target = variants::variantOf(d.source);
        const int targetInstance = list().lastInstance(target) + 1;
        answerer.answerUnscriptedBoxes(kit::mb::IdYes);
        answerer.clearRecords();
        if ((target == form::N1 || target == form::N2 || target == form::RN2) && list().firstInstance(target) != 0)
            answerer.answer(kit::mb::IdYes, "finns redan skapad");
        if ((target == form::N1A || target == form::N2A) && list().firstInstance(form::N1) != 0 &&
            list().firstInstance(form::N2) != 0)
            answerer.answer(kit::mb::IdYes, "Vill du koppla");   // to N1
        answerer.answer(kit::mb::IdNo, "tömma");   // the source keeps its figures
        w->transferBetweenFormVariants(d.source, source, targetInstance);
        settle();
        // Fields one form's pages do not carry are passed over without a field-API error.
        for (const auto& q : answerer.questions())
            EXPECT_FALSE(q.text.contains("anropas")) << q.text.data();
        const int written = list().findForm(target, targetInstance) ? targetInstance : list().firstInstance(target);
        std::vector<int> differing;
        for (const variants::CopyStep& s : steps) {
            if (!carried(s.from, source) || !carried(s.to, written))
                continue;
            const bool same = s.kind == variants::CopyKind::Text ? text(s.to, written) == sentTexts[s.from]
                                                                : num(s.to, written) == sentNumbers[s.from];
            if (!same && !d.notCompared.count(s.to))
                differing.push_back(s.to);
            // The source is only read.
            if (s.kind == variants::CopyKind::Number) {
                EXPECT_EQ(num(s.from, source), sentNumbers[s.from]) << s.from;
            }
        }
        EXPECT_TRUE(differing.empty()) << [&] {
            std::string all;
            for (int id : differing)
                all += std::to_string(id) + " ";
            return all;
        }();
        // Nothing moved is marked as typed by the user, but for the residual-value depreciation,
        // which the depreciation page itself keeps from its automatic value once it is written.
        const std::set<int> residual = {275005064, 150005079, 280010051, 155010050};
        for (const variants::CopyStep& s : steps)
            if (carried(s.to, written) && !residual.count(s.to)) {
                EXPECT_EQ(values().isUserEntered(s.to, written), 0) << s.to;
            }
    }
}

TEST_F(VariantMovesTest, MissingSourcesAreNamedAndTheScheduleStepAlwaysFollows)
{
    // Neither N2 nor RN2: both messages, N2 first, with the warning icon.
    command(727);
    settle();
    ASSERT_EQ(answerer.questions().size(), 2u);
    EXPECT_EQ(answerer.questions()[0].text, "Kan ej överföra värden. Blankett N2 finns inte");
    EXPECT_EQ(answerer.questions()[1].text, "Kan ej överföra värden. Blankett RN2 finns inte");
    EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconExclamation);
    answerer.clearRecords();
    command(725);
    settle();
    EXPECT_EQ(boxTexts(), std::vector<RWCString>{"Kan ej överföra värden. Blankett N1 finns inte"});

    // N2 and RN2: Avbryt on N2's dialog still offers RN2, whose move makes RN2A.
    const int n2 = make(form::N2);
    const int rn2 = make(form::RN2);
    values().setFieldValue(156000004, 321, rn2);
    values().setFieldValue(155005003, 77, n2);
    answerer.clearRecords();
    answerer.completeDialog(false);
    choose("Överför värden från blankett RN2 till RN2A");
    command(727);
    settle();
    // The new RN2A may bring an N2A as its parent, but none of N2's values moved.
    EXPECT_EQ(num(280005003, 1), 0);
    ASSERT_NE(list().findForm(form::RN2A, 1), nullptr);
    EXPECT_EQ(num(281000004, 1), 321);
    EXPECT_NE(list().findForm(form::N2, n2), nullptr);
}

TEST_F(VariantMovesTest, N1ToN1ATwiceMakesConsecutiveInstancesAndBackAsksFirst)
{
    const int n1 = make(form::N1);
    values().setFieldText(150000013, "Konsult", n1);
    values().setFieldValue(150000030, 1000, n1);
    for (int round = 1; round <= 2; ++round) {
        choose("Överför värden från blankett N1 till N1A",
               "Bilaga " + intToString(values().getAttachmentNumber(form::N1, n1)) + ": Konsult");
        command(725);
        settle();
        ASSERT_NE(list().findForm(form::N1A, round), nullptr) << round;
        EXPECT_EQ(num(275000030, round), 1000);
    }
    EXPECT_EQ(list().lastInstance(form::N1A), 2);

    // N1A back into the existing N1: No changes nothing, Yes writes the listed fields into it.
    values().setFieldValue(275000030, 5000, 2);
    const int count = list().getCount();
    answerer.clearRecords();
    choose("Överför värden från blankett N1A till N1", "Bilaga " +
                                                          intToString(values().getAttachmentNumber(form::N1A, 2)) +
                                                          ": Konsult");
    answerer.answer(kit::mb::IdNo, "N1 (Bilaga: " + intToString(values().getAttachmentNumber(form::N1, n1)) +
                                       ") finns redan skapad. Vill ni ersätta denna?");
    command(726);
    settle();
    EXPECT_EQ(num(150000030, n1), 1000);
    EXPECT_EQ(list().getCount(), count);
    choose("Överför värden från blankett N1A till N1", "Bilaga " +
                                                          intToString(values().getAttachmentNumber(form::N1A, 2)) +
                                                          ": Konsult");
    answerer.answer(kit::mb::IdYes, "finns redan skapad");
    command(726);
    settle();
    EXPECT_EQ(num(150000030, n1), 5000);
    EXPECT_EQ(list().getCount(), count);
    EXPECT_EQ(list().lastInstance(form::N1), 1);
    EXPECT_EQ(num(275000030, 2), 5000);
}

TEST_F(VariantMovesTest, N2AToN2WritesTheScheduleN2Reads)
{
    const int n2 = make(form::N2);
    const int rn2 = make(form::RN2);
    const int n2a = make(form::N2A);
    const int rn2a = make(form::RN2A);
    ASSERT_NE(n2a, 0);
    ASSERT_NE(rn2a, 0);
    values().setFieldValue(281005001, 600000, rn2a);
    values().setFieldValue(280005003, 700, n2a);
    answerer.clearRecords();
    choose("Överför värden från blankett N2A till N2");
    answerer.answer(kit::mb::IdYes, "N2 (Bilaga:");
    choose("Överför värden från blankett RN2A till RN2");
    answerer.answer(kit::mb::IdYes, "RN2 (Bilaga: " + intToString(values().getAttachmentNumber(form::RN2, rn2)));
    command(728);
    settle();
    EXPECT_EQ(list().lastInstance(form::N2), n2);
    EXPECT_EQ(list().lastInstance(form::RN2), rn2);
    EXPECT_EQ(num(155005003, n2), 700);
    EXPECT_EQ(num(156005001, rn2), 600000);
}

} // namespace

namespace {

// After a move the person may empty the source of the moved figures, so that the business does not
// count twice; No keeps them.
TEST_F(VariantMovesTest, TheSourceIsEmptiedOnlyWhenThePersonSaysSo)
{
    const int n1 = make(form::N1);
    values().setFieldText(150000013, "Konsult", n1);
    values().setFieldValue(150000030, 200000, n1);
    const RWCString question = "Värdena är flyttade till N1A. Vill ni tömma N1 (Bilaga: " +
                               intToString(values().getAttachmentNumber(form::N1, n1)) + ") på de flyttade värdena?";
    answerer.answer(kit::mb::IdNo, question);
    w->transferBetweenFormVariants(form::N1, n1, 1);
    settle();
    EXPECT_EQ(num(150000030, n1), 200000);
    EXPECT_EQ(num(275000030, 1), 200000);
    answerer.answer(kit::mb::IdYes, question);
    w->transferBetweenFormVariants(form::N1, n1, 2);
    settle();
    EXPECT_EQ(num(150000030, n1), 0);
    EXPECT_EQ(text(150000013, n1), "");
    EXPECT_EQ(num(275000030, 2), 200000);
    EXPECT_EQ(text(275000013, 2), "Konsult");
    EXPECT_EQ(answerer.pending(), 0u);
}

// Every field a copy list names is on the pages of its form (each side read as a source).
TEST_F(VariantMovesTest, EveryListedFieldIsOnItsFormsPages)
{
    for (int source : {form::N1, form::N1A, form::N2, form::N2A, form::RN2, form::RN2A}) {
        SCOPED_TRACE(source);
        const int instance = make(source);
        ASSERT_NE(instance, 0);
        for (const variants::CopyStep& s : variants::copySteps(source)) {
            EXPECT_TRUE(carried(s.from, instance)) << s.from;
        }
    }
}

// The fiscal-year boxes and dates arrive as they are on the source, each direction and each kind of
// year: an empty box is not ticked on the way.
TEST_F(VariantMovesTest, TheFiscalYearArrivesAsOnTheSource)
{
    struct Case {
        int source;
        const char* calendar;   // 005
        const char* broken;     // 006
        const char* from;       // 007
        const char* to;         // 008
    };
    const Case cases[] = {
        {form::N1, "X", "", "", ""},
        {form::N1A, "X", "", "", ""},
        {form::N2, "X", "", "", ""},
        {form::N2A, "", "X", "20060501", "20070430"},
        {form::N1, "", "X", "20060701", "20070630"},
    };
    answerer.answerUnscriptedBoxes(kit::mb::IdYes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const int source = make(c.source);
        ASSERT_NE(source, 0);
        const int base = c.source * 1000000;
        values().setFieldText(base + 5, c.calendar, source);
        values().setFieldText(base + 6, c.broken, source);
        values().setFieldText(base + 7, c.from, source);
        values().setFieldText(base + 8, c.to, source);
        const int target = variants::variantOf(c.source);
        const int targetInstance = list().lastInstance(target) + 1;
        w->transferBetweenFormVariants(c.source, source, targetInstance);
        settle();
        const int written = list().findForm(target, targetInstance) ? targetInstance : list().firstInstance(target);
        const int to = target * 1000000;
        EXPECT_EQ(text(to + 5, written) + "|" + text(to + 6, written) + "|" + text(to + 7, written) + "|" +
                      text(to + 8, written),
                  RWCString(c.calendar) + "|" + c.broken + "|" + c.from + "|" + c.to);
    }
}

} // namespace

namespace {

// A person with one active business of 200 000 in income and no other income, born 1965, municipal
// tax 31 % and no fees, worked by hand (rules of the income year 2006):
//   business form: result 200 000; standard contribution deduction 25 % = 50 000; surplus 150 000,
//   which INK1 takes at 028 (active business).
//   earned income 150 000; basic deduction 30 500 − 100 × floor((150 000 − 124 200) / 1 000) = 28 000;
//   taxable income 122 000: municipal tax 31 % = 37 820; no state tax (below 306 000).
//   general pension contribution 7 % of 150 000 = 10 500, credited back in full as a tax reduction.
//   self-employment contributions 30.71 % of 150 000 = 46 065 (14 415 + 1 020 + 2 865 + 6 600 + 2 550
//   + 15 315 + 3 300), less the reduction of 5 % of 150 000 = 7 500 (INK1 2:108): 38 565.
//   final tax 37 820 + 38 565 + 10 500 − 10 500 = 76 385.
constexpr double kSurplus = 150000;
constexpr double kReduction = 7500;
constexpr double kFinalTax = 76385;

class OneBusinessMoveTest : public VariantMovesTest {
protected:
    void SetUp() override
    {
        VariantMovesTest::SetUp();
        installProgramServices();
        CPrivatePart& part = w->privatePart();
        part.setPersonalNo("650101-1234");
        part.setEgnaKommunalskatter(1);
        part.setKommunalskatt(31);
        part.setKyrkoavgift(0);
        part.setBegravningsavgift(0);
        command(746);
        command(872);
        settle();
    }
    void TearDown() override { vtFormServices() = saved; }
    // A business form with its calendar-year box (N1 and N2 also their active box), and the income
    // on the given field.
    int business(int formNo, int incomeField, double income)
    {
        const int n = make(formNo);
        const int page1 = formNo * 1000000;
        values().setFieldText(page1 + 5, "X", n);
        if (formNo == form::N1 || formNo == form::N2)
            values().setFieldText(page1 + 10, "X", n);
        if (incomeField)
            values().setFieldValue(incomeField, income, n);
        return n;
    }
    // The return's figures as the form manager's check sees them right after a move.
    void expectReturnFigures(double surplus, const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(num(102005028, 1), surplus);
        EXPECT_EQ(num(102005108, 1), num(900005046, 1));
        if (surplus == kSurplus) {
            EXPECT_EQ(num(102005108, 1), kReduction);
            EXPECT_EQ(num(900005022, 1), kFinalTax);
        }
    }

    const VtFormServices saved = vtFormServices();
};

// Moved and the source emptied, the business counts once: the source keeps none of the results its
// chain made of the emptied lines, and the return's figures are those of the one business. The
// main form (N1 or N2) stays where the variant moves back into it.
TEST_F(OneBusinessMoveTest, AnEmptiedSourceCountsNothing)
{
    struct Case {
        int source;
        int main;         // the main business form the return holds beside the variant, or 0
        int incomeField;  // on the source
        std::vector<int> derived;
    };
    const Case cases[] = {
        {form::N1, 0, 150000030, {150000050, 150000051}},
        {form::N1A, form::N1, 275000030, {275000050, 275000051, 275000055}},
        {form::N2, 0, 155005001, {155005030, 155005017}},
        {form::N2A, form::N2, 280005001, {280005034, 280005035, 280005038}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        for (int formNo : {form::N1, form::N1A, form::N2, form::N2A})
            while (list().firstInstance(formNo) != 0)
                w->deleteFormInstance(formNo, list().firstInstance(formNo));
        if (c.main)
            business(c.main, 0, 0);
        const int source = business(c.source, c.incomeField, 200000);
        // INK1 takes its reduction from the calculation of the refresh before.
        w->onMainFormChanged();
        w->onMainFormChanged();
        expectReturnFigures(kSurplus, "before");

        answerer.clearRecords();
        if (c.main)
            answerer.answer(kit::mb::IdYes, "finns redan skapad");
        answerer.answer(kit::mb::IdYes, "tömma");
        const int target = variants::variantOf(c.source);
        w->transferBetweenFormVariants(c.source, source, list().lastInstance(target) + 1);
        settle();
        EXPECT_EQ(num(c.incomeField, source), 0);
        for (int id : c.derived) {
            EXPECT_EQ(num(id, source), 0) << id;
        }
        expectReturnFigures(kSurplus, "after");
    }
}

// Kept on the source, the figures count twice, as the person chose; the return follows the move at
// once, so INK1's reduction of the contributions is the calculation's.
TEST_F(OneBusinessMoveTest, AKeptSourceIsFollowedByTheReturnAtOnce)
{
    const int n1 = business(form::N1, 150000030, 200000);
    answerer.answer(kit::mb::IdNo, "tömma");
    w->transferBetweenFormVariants(form::N1, n1, 1);
    settle();
    // N1: its own 200 000 and the N1A's 200 000, less 25 %.
    expectReturnFigures(300000, "after");
    EXPECT_EQ(num(102005108, 1), 9000);
}

} // namespace
