// The parent of a new form instance by the wings' rules: each (main form, form) pair has at most one
// rule; fixed parents, parents chosen from the return's forms, a setting or the user's answer; main
// forms without rules of their own take the rules for other returns. In the running window the
// chosen parent is created when missing and the link recorded.

#include "app/WMain.h"
#include "tests/app/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class FakeChoice : public ParentChoice {
public:
    bool exists(int formNo) override { return forms.count(formNo) != 0; }
    bool askYes(const RWCString& text) override
    {
        questions.push_back(text.data());
        return yes;
    }
    long setting(const char* key) override { return settings.count(key) ? settings[key] : 0; }

    std::set<int> forms;
    bool yes = true;
    std::map<std::string, long> settings;
    std::vector<std::string> questions;
};

} // namespace

TEST(ParentRules, EachFormHasOneRulePerMainForm)
{
    std::set<std::pair<int, int>> seen;
    for (const ParentRuleTable wing : programParentRules()) {
        for (const ParentRule& rule : wing) {
            EXPECT_NE(rule.formNos[0], 0) << rule.name;
            EXPECT_TRUE(rule.choose == nullptr || rule.parentFormNo == 0) << rule.name;
            for (const int f : rule.formNos) {
                if (f == 0)
                    break;
                EXPECT_TRUE(seen.emplace(rule.mainFormNo, f).second) << rule.name << ": " << f;
            }
        }
    }
}

TEST(ParentRules, ParentsOfNewForms)
{
    const std::vector<ParentRuleTable> rules = programParentRules();
    const struct {
        int mainFormNo, formNo;
        std::set<int> forms;
        bool yes;
        int parent;
    } cases[] = {
        {102, 150, {}, true, 102},      {102, 225, {}, true, 160},       {102, 215, {}, true, 225},
        {102, 601, {}, true, 600},      {390, 601, {}, true, 600},       {102, 999, {}, true, 0},
        {102, 185, {155}, true, 155},   {102, 185, {150, 155}, false, 155}, {102, 185, {}, true, 150},
        {102, 240, {180, 195}, false, 195}, {102, 240, {195}, true, 195}, {102, 240, {}, true, 160},
        {102, 272, {270}, true, 0},     {102, 272, {}, true, 270},       {102, 590, {585}, true, 585},
        {102, 590, {}, true, 185},      {102, 640, {275}, true, 275},    {102, 690, {}, true, 810},
        {135, 250, {}, false, 135},     {135, 250, {197}, false, 197},   {135, 150, {}, true, 0},
        {140, 197, {138}, true, 138},   {140, 197, {}, true, 140},       {140, 548, {}, true, 196}, {140, 548, {197}, true, 197}, {135, 546, {}, true, 545}, {190, 546, {}, true, 545},
        {190, 590, {585}, true, 185},   {190, 640, {}, true, 150},       {390, 414, {412}, true, 412},
        {390, 661, {}, true, 410},      {390, 150, {}, true, 0},         {0, 150, {}, true, 102},
        {103, 136, {}, true, 135},      {103, 414, {410, 412}, false, 412}, {103, 270, {}, true, 0},
    };
    for (const auto& c : cases) {
        FakeChoice at;
        at.forms = c.forms;
        at.yes = c.yes;
        EXPECT_EQ(chooseParentByRules(rules, at, c.mainFormNo, c.formNo), c.parent)
            << c.mainFormNo << " " << c.formNo;
    }

    // The question names the new form; a setting keeps BSA off K4.
    FakeChoice at;
    EXPECT_EQ(chooseParentByRules(rules, at, 102, 280), 150);
    ASSERT_EQ(at.questions.size(), 1u);
    EXPECT_EQ(at.questions[0], "Vill du koppla N2A till N1? I annat fall kopplas den till N2.");
    EXPECT_EQ(chooseParentByRules(rules, at, 102, 270), 225);
    at.settings["alternativ\\lankaEjBSAtillK4"] = 1;
    EXPECT_EQ(chooseParentByRules(rules, at, 102, 270), 0);
}

namespace {

using ParentLinksTest = MainWindowTest;

// The parents of an instance upwards, by form number, as the return records them.
std::vector<int> parentChain(CForm2Dlist& list, const CFormInstance* f)
{
    std::vector<int> chain;
    while (f && f->parentAttachmentNo && chain.size() < 10) {
        f = list.findInSeries(f->parentAttachmentNo, f->series);
        chain.push_back(f ? f->formNo : -1);
    }
    return chain;
}

} // namespace

// A new instance created in the running window of each kind of return: the parent the rules choose is
// created when missing, the link is recorded, and a question is the user's Yes/No box.
TEST_F(ParentLinksTest, NewInstancesAreLinkedToTheParentTheRulesChoose)
{
    buildEveryForm();
    const int yes = kit::mb::IdYes, no = kit::mb::IdNo;
    const struct {
        int mainFormNo;            // 0: a return without one
        std::vector<int> before;   // created first, in order
        int formNo;
        const char* question;      // the box's text begins so; none asked without it
        int answer;
        std::vector<int> chain;    // the new instance's parent, its parent ...
    } cases[] = {
        // K4A below K4 below K1 below the main form, the missing ones created on the way.
        {102, {}, 215, nullptr, 0, {225, 160, 102}},
        {102, {150, 155}, 185, "Du har skapat både N1 och N2. N6 kan kopplas till båda.", no, {155, 102}},
        {102, {155}, 185, nullptr, 0, {155, 102}},
        {102, {}, 280, "Vill du koppla N2A till N1? I annat fall kopplas den till N2.", yes, {150, 102}},
        {102, {}, 240, nullptr, 0, {160, 102}},
        {102, {180, 195}, 240, "Du har skapat både K5 och K6. K2 kan kopplas till båda.", no, {195, 160, 102}},
        {102, {}, 272, nullptr, 0, {270, 225, 160, 102}},
        {102, {270}, 272, nullptr, 0, {}},   // BAT stays free-standing beside an existing BSA
        {102, {}, 613, nullptr, 0, {265, 102}},
        {102, {}, 601, nullptr, 0, {600}},
        // The preliminary-tax forms of a person's return: BN below 4314 below the series' BOLVARN.
        {102, {}, 661, nullptr, 0, {410, 390}},
        {102, {410}, 414, nullptr, 0, {410, 390}},
        {102, {}, 690, nullptr, 0, {810}},
        {102, {410}, 690, nullptr, 0, {810}},   // BOLVARN's rules give RAL none: INK1's do
        // The BN1J question names BN1 in its second sentence, as it always has.
        {102, {150, 275}, 640, "Du har skapat både N1 och N1A. BN1J kan kopplas till båda. Vill du koppla BN1 till N1 ?",
         no, {275, 150, 102}},
        {0, {}, 225, nullptr, 0, {160, 102}},   // no main form: INK1 comes as K1's parent
        {135, {197}, 250, "Vill du koppla N4 till SD2? I annat fall kopplas den till N3B.", no, {197, 135}},
        {135, {}, 547, nullptr, 0, {545, 135}},
        {140, {}, 547, nullptr, 0, {548, 196}},
        {140, {197}, 548, nullptr, 0, {197, 140}},   // BAAHB below the N3B that takes its set-off
        {140, {197}, 547, nullptr, 0, {548, 197, 140}},
        {140, {138}, 197, nullptr, 0, {138, 140}},
        {190, {}, 640, nullptr, 0, {150, 190}},
        {190, {}, 590, "Vill du koppla N6 till N1? I annat fall kopplas den till N2.", no, {185, 155, 190}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mainFormNo) + " " + std::to_string(c.formNo));
        list().deleteAll();
        if (c.mainFormNo)
            list().addForm(c.mainFormNo, 1, 1, 0, 1, 0);
        list().invalidateIndex();
        for (const int f : c.before)
            ASSERT_NE(w->ensureForm(f, 1), nullptr) << f;
        answerer.clearRecords();
        if (c.question)
            answerer.answer(c.answer, c.question);
        const CFormInstance* created = w->ensureForm(c.formNo, 1);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(parentChain(list(), created), c.chain);
        EXPECT_EQ(answerer.pending(), 0u);
        ASSERT_EQ(answerer.questions().size(), c.question ? 1u : 0u);
        if (c.question) {
            const auto& q = answerer.questions()[0];
            EXPECT_EQ(q.style & (kit::mb::ButtonMask | kit::mb::IconMask), kit::mb::YesNo | kit::mb::IconQuestion);
            EXPECT_EQ(q.caption, "Veltoran");
        }
    }

    // The setting keeps a new BSA off K4.
    w->settings()->setInt("alternativ\\lankaEjBSAtillK4", 1);
    list().deleteAll();
    list().addForm(102, 1, 1, 0, 1, 0);
    list().invalidateIndex();
    const CFormInstance* bsa = w->ensureForm(270, 1);
    ASSERT_NE(bsa, nullptr);
    EXPECT_TRUE(parentChain(list(), bsa).empty());
    EXPECT_EQ(list().findForm(225, 1), nullptr);
}
