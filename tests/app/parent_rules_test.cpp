// The parent of a new form instance by the wings' rules: each (main form, form) pair has at most one
// rule; fixed parents, parents chosen from the return's forms, a setting or the user's answer; main
// forms without rules of their own take the rules for other returns.

#include "app/WMain.h"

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
        {140, 197, {138}, true, 138},   {140, 197, {}, true, 140},       {140, 548, {}, true, 196},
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
