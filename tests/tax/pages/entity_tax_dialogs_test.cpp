// The company's and the foundation's dialogs, driven through their probes from the result pages'
// buttons: every control left is stored, calculated and shown again.

#include "tax/pages/EntityTaxDialogs.h"

#include "kit/gui/Resources.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "DialogDriving.h"
#include "EntityTaxFixture.h"

#include <gtest/gtest.h>

#include <string>

using kit::DialogProbe;
using taxtest::cancel;
using taxtest::enter;
using taxtest::ok;
using taxtest::shown;

namespace {

class EntityTaxDialogs : public taxtest::EntityTaxFixture {
protected:
    void SetUp() override
    {
        kit::gui::testing::ensureOffscreenApplication();
        EntityTaxFixture::SetUp();
    }

    // A click on a button of the result page of the kind and year; the page is built as the
    // program builds it.
    void click(bool foundation, bool ny, int button)
    {
        std::unique_ptr<CEntityTaxPage> page;
        if (foundation)
            page = ny ? std::unique_ptr<CEntityTaxPage>(open<CSSNY_1>()) : open<CSS_1>();
        else
            page = ny ? std::unique_ptr<CEntityTaxPage>(open<CBSNY_1>()) : open<CBS_1>();
        page->fieldChanged(page->forms().result * 1000000 + button);
    }
    static int dialogForm(bool foundation, bool ny) { return (foundation ? 939 : 935) + (ny ? 2 : 0); }
    static int dataForm(bool foundation, bool ny) { return foundation ? (ny ? 925 : 920) : (ny ? 915 : 905); }

    kit::testing::ScriptedAnswerer answerer;
};

// ---- the basis

TEST_F(EntityTaxDialogs, BasisControlsKeepTheirKindsFields)
{
    struct Binding {
        int control, field;
    };
    const std::vector<Binding> company = {{114, 1},  {100, 7},  {108, 10}, {107, 11}, {109, 13}, {101, 15},
                                          {102, 17}, {105, 18}, {106, 19}, {104, 27}, {125, 28}, {112, 29},
                                          {103, 34}, {110, 35}, {126, 57}, {127, 58}};
    const std::vector<Binding> foundation = {{114, 1},  {100, 7},  {108, 10}, {107, 11}, {109, 13},
                                             {101, 15}, {102, 17}, {105, 18}, {106, 19}, {104, 27},
                                             {112, 29}, {111, 30}, {103, 34}, {110, 35}, {113, 8}};
    for (bool isFoundation : {false, true})
        for (bool ny : {false, true}) {
            const auto& bindings = isFoundation ? foundation : company;
            answerer.onDialog(
                [&bindings](DialogProbe& p) {
                    int k = 0;
                    for (const Binding& b : bindings) {
                        enter(p, b.control, std::to_string(1000 + ++k).c_str());
                        p.focus(b.control == 114 ? 100 : 114);
                    }
                    ok(p);
                },
                isFoundation ? "Underlag för stiftelseskatteberäkning" : "Underlag för bolagsskatteberäkning");
            click(isFoundation, ny, 121);
            int k = 0;
            for (const Binding& b : bindings)
                EXPECT_EQ(get(dialogForm(isFoundation, ny) * 1000000 + b.field), 1000 + ++k)
                    << isFoundation << ny << " " << b.control;
            // The calculation took them: the business income is in the data form.
            EXPECT_EQ(get(dataForm(isFoundation, ny) * 1000000 + 1), 1002) << isFoundation << ny;
        }
    EXPECT_EQ(answerer.requests().size(), 4u);
}

TEST_F(EntityTaxDialogs, AvbrytKeepsWhatWasStored)
{
    // Typed, then Avbryt clicked: the click takes the focus, which stores; nothing is undone.
    answerer.onDialog([](DialogProbe& p) {
        enter(p, 105, "777");
        cancel(p);
        EXPECT_TRUE(p.closed());
    });
    click(true, false, 121);
    EXPECT_EQ(get(939000018), 777);
    EXPECT_EQ(get(920000009), 777);
}

TEST_F(EntityTaxDialogs, StormFelledForestReduction)
{
    struct Case {
        const char* volume;
        const char* growth;
        double reduction;
    };
    const Case cases[] = {{"500", "100", 15000}, {"500", "300", 10000}, {"150", "200", 0}, {"150", "0", 0}};
    answerer.onDialog([&cases](DialogProbe& p) {
        // Fields of 0 leave the controls empty at the first load.
        EXPECT_EQ(p.text(126), RWCString(""));
        EXPECT_EQ(p.text(128), RWCString(""));
        for (const Case& c : cases) {
            enter(p, 126, c.volume);
            enter(p, 127, c.growth);
            p.focus(126);
            EXPECT_EQ(shown(p, 128), c.reduction) << c.volume << "/" << c.growth;
        }
        enter(p, 126, "500");
        enter(p, 127, "100");
        p.focus(114);
        // The reduction is the tax's: it reaches the result page's reductions.
        EXPECT_TRUE(p.isEnabled(128));
        EXPECT_FALSE(p.isEnabled(117));
        ok(p);
    });
    click(false, false, 121);
    EXPECT_EQ(get(935000059), 15000);
    EXPECT_EQ(get(905005142), 15000);
    EXPECT_GE(get(934000011), 0);
}

TEST_F(EntityTaxDialogs, NextYearsPropertyLabels)
{
    using kit::gui::Resources;
    auto labels = [](int dialog) {
        std::set<std::string> out;
        for (const auto& c : Resources::dialog(dialog)->controls)
            if (c.kind == kit::gui::res::ControlKind::Label)
                out.insert(c.text.str());
        return out;
    };
    for (int dialog : {705, 706}) {
        EXPECT_TRUE(labels(dialog).count("Hyreshus 0,25 %")) << dialog;
        EXPECT_TRUE(labels(dialog).count("Hyreshus 0,5 %")) << dialog;
    }
    for (int dialog : {687, 686}) {
        EXPECT_TRUE(labels(dialog).count("Hyreshus 0,2 %")) << dialog;
        EXPECT_TRUE(labels(dialog).count("Hyreshus 0,4 %")) << dialog;
        EXPECT_FALSE(labels(dialog).count("Hyreshus 0,5 %")) << dialog;
    }
    // The twins share every control apart from the labels.
    for (auto [cu, ne] : {std::pair{705, 687}, std::pair{706, 686}, std::pair{731, 732}, std::pair{733, 734},
                          std::pair{740, 741}, std::pair{742, 743}}) {
        std::vector<int> a, b;
        for (const auto& c : Resources::dialog(cu)->controls)
            if (c.id != -1)
                a.push_back(c.id);
        for (const auto& c : Resources::dialog(ne)->controls)
            if (c.id != -1)
                b.push_back(c.id);
        EXPECT_EQ(a, b) << cu;
    }
}

// ---- the interest

TEST_F(EntityTaxDialogs, InterestChoiceDatesAndLabel)
{
    for (bool isFoundation : {false, true}) {
        const int g = dialogForm(isFoundation, false) * 1000000 + 1000;
        for (auto [button, manual, automatic] : {std::tuple{166, 0, 1}, std::tuple{165, 1, 0}}) {
            answerer.onDialog([button](DialogProbe& p) {
                p.check(button, true);
                ok(p);
            });
            click(isFoundation, false, 120);
            EXPECT_EQ(get(g + 111), manual) << button;
            EXPECT_EQ(get(g + 112), automatic) << button;
        }
        const std::pair<const char*, const char*> cases[] = {
            {"20080215", "20080526"}, {"20071005", "20080117"}, {"20070920", "20071227"}};
        answerer.onDialog([&cases](DialogProbe& p) {
            // The label keeps the resource's text until the first recalculation.
            EXPECT_EQ(p.text(2010), RWCString("Kostnadsränta"));
            // With no decision date the calculation takes the year's own dates.
            const RWCString decision = p.text(142), payment = p.text(143);
            EXPECT_FALSE(decision.isNull());
            for (auto [decision, payment] : cases) {
                enter(p, 142, decision);
                p.focus(143);
                EXPECT_EQ(p.text(143), RWCString(payment)) << decision;
            }
            // 31 February: refused, and both dates are emptied: the calculation's own come back.
            enter(p, 142, "20080231");
            p.focus(143);
            EXPECT_EQ(p.text(142), decision);
            EXPECT_EQ(p.text(143), payment);
            ok(p);
        });
        answerer.answer(kit::mb::IdOk, "Felaktigt datum");
        click(isFoundation, false, 120);
        EXPECT_EQ(answerer.questions().size(), isFoundation ? 2u : 1u);
    }
}

TEST_F(EntityTaxDialogs, InterestLabelFollowsTheResult)
{
    open<CBS_1>();
    // A large preliminary tax: the interest is on an excess, income interest.
    for (auto [prelim, label] : {std::pair{10000000.0, "Intäktsränta"}, std::pair{0.0, "Kostnadsränta"}}) {
        set(935000007, 1000000);
        set(934000013, prelim);
        answerer.onDialog([label](DialogProbe& p) {
            p.focus(115);
            p.focus(117);
            EXPECT_EQ(p.text(2010), RWCString(label));
            EXPECT_FALSE(p.isEnabled(100));
            ok(p);
        });
        click(false, false, 120);
        EXPECT_EQ(get(905005114), prelim > 0 ? 1 : 0);
    }
}

// ---- the foreign-tax credit

TEST_F(EntityTaxDialogs, ForeignTaxAmountsAndManualEntry)
{
    const std::set<int> computed = {117, 100, 144, 107, 154};
    for (bool isFoundation : {false, true}) {
        const int g = dialogForm(isFoundation, true) * 1000000 + 2000;
        answerer.onDialog([&](DialogProbe& p) {
            for (int id : computed)
                EXPECT_FALSE(p.isEnabled(id)) << id;
            EXPECT_FALSE(p.isEnabled(115));
            EXPECT_FALSE(p.isEnabled(116));
            // "Manuell inmatning" opens the state tax at once; the computed amounts stay shut.
            p.check(145, true);
            EXPECT_TRUE(p.isEnabled(115));
            EXPECT_TRUE(p.isEnabled(116));
            for (int id : computed)
                EXPECT_FALSE(p.isEnabled(id)) << id;
            for (auto [id, text] : {std::pair{114, "4321"}, std::pair{142, "100"}, std::pair{143, "1000"},
                                    std::pair{115, "3000"}, std::pair{116, "500"}}) {
                enter(p, id, text);
                p.focus(id == 114 ? 142 : 114);
            }
            // The sum of the state tax and the limit follow from what was typed.
            EXPECT_EQ(shown(p, 117), 3500);
            EXPECT_EQ(shown(p, 100), 350);
            ok(p);
        });
        click(isFoundation, true, 132);
        const std::pair<int, double> stored[] = {{1, 4321}, {2, 3000}, {3, 500}, {4, 3500}, {5, 100},
                                                 {6, 1000}, {7, 350},  {18, 1}};
        for (auto [no, value] : stored)
            EXPECT_EQ(get(g + no), value) << isFoundation << " " << no;
        EXPECT_EQ(get(dataForm(isFoundation, true) * 1000000 + 114), 4321);
        // Cleared again, the state tax is the calculation's and cannot be typed.
        answerer.onDialog([](DialogProbe& p) {
            EXPECT_TRUE(p.isEnabled(115));
            p.check(145, false);
            EXPECT_FALSE(p.isEnabled(115));
            EXPECT_FALSE(p.isEnabled(116));
            ok(p);
        });
        click(isFoundation, true, 132);
        EXPECT_EQ(get(g + 18), 0);
    }
}

} // namespace
