#include "dialogs/ImportDialogs.h"

#include "forms/definitions/DefinitionRecords.h"
#include "forms/model/FormLists.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class ImportDialogsTest : public kit::gui::testing::GuiTest {};

struct TargetRun {
    bool ok = false;
    int form = -1;
    bool bn6 = false, bas2003 = false;
};

TargetRun runTarget(int proposed)
{
    TargetRun r;
    r.ok = runImportTargetDialog(nullptr, proposed, r.form, r.bn6, r.bas2003);
    return r;
}

} // namespace

TEST_F(ImportDialogsTest, TargetDialogOpensOnTheProposedFormAndGivesTheChosenOne)
{
    struct Case {
        int proposed;
        int checkedId;
    };
    for (const Case& c : {Case{135, 202}, Case{140, 202}, Case{136, 202}, Case{141, 203}, Case{156, 204},
                          Case{281, 205}, Case{645, 206}, Case{640, 207}, Case{1, 202}}) {
        answerer.onDialog([&](kit::DialogProbe& p) {
            for (int id = 202; id <= 208; ++id)
                EXPECT_EQ(p.isChecked(id), id == c.checkedId) << c.proposed << " " << id;
            EXPECT_FALSE(p.isChecked(209));
            EXPECT_FALSE(p.isChecked(210));
            p.press(1);
        }, "Importera till");
        const TargetRun r = runTarget(c.proposed);
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.bn6);
    }

    const int forms[] = {136, 141, 156, 281, 645, 640, 1};
    for (int id = 202; id <= 208; ++id) {
        answerer.onDialog([&](kit::DialogProbe& p) {
            p.check(id, true);
            p.press(1);
        });
        EXPECT_EQ(runTarget(136).form, forms[id - 202]);
    }
}

TEST_F(ImportDialogsTest, TheBn6BoxesExcludeEachOther)
{
    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(209, true);
        p.check(210, true);
        EXPECT_FALSE(p.isChecked(209));
        EXPECT_TRUE(p.isChecked(210));
        p.check(208, true);
        p.press(1);
    });
    TargetRun r = runTarget(156);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.form, 1);
    EXPECT_TRUE(r.bn6);
    EXPECT_TRUE(r.bas2003);

    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(210, true);
        p.check(209, true);
        EXPECT_FALSE(p.isChecked(210));
        p.press(1);
    });
    r = runTarget(156);
    EXPECT_TRUE(r.bn6);
    EXPECT_FALSE(r.bas2003);

    // Cancel leaves the outputs as they were.
    answerer.onDialog([](kit::DialogProbe& p) {
        p.check(209, true);
        p.press(2);
    });
    r = runTarget(156);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.form, -1);
    EXPECT_FALSE(r.bn6);
}

namespace {

void addSource(CForm2Dlist& list, int formNo, int instance, const char* name, int attachment = 0)
{
    auto* f = new CFormInstance();
    f->formNo = formNo;
    f->instance = instance;
    f->attachmentNo = attachment ? attachment : instance;
    auto* p = new CPageValues();
    p->pageId = formNo * 1000;
    p->appendField(new CFieldValue(13, 0, name, TEXT_FIELD));
    f->appendPage(p);
    list.appendInstance(f);
}

} // namespace

TEST_F(ImportDialogsTest, SourceDialogListsTheInstancesAndGivesTheChosenOne)
{
    CForm2Dlist list;
    // The lines show attachment numbers and stand for instance numbers.
    addSource(list, 150, 12, "Konsult", 7);
    addSource(list, 150, 1, "Butik");
    addSource(list, 150, 2, "Café");
    addSource(list, 156, 3, "");
    std::vector<int> help;
    DOverforFran d(nullptr, &list, [&](int context) { help.push_back(context); });
    d.fillSourceList(150);
    d.setCaption(150);
    EXPECT_EQ(d.lines(), (std::vector<RWCString>{"Bilaga 1: Butik", "Bilaga 2: Café", "Bilaga 7: Konsult"}));
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_EQ(p.caption(), "Överför värden från blankett N1 till N1A");
        EXPECT_EQ(p.text(179), "Bilaga 1: Butik");
        p.press(141);
        EXPECT_TRUE(p.select(179, "Bilaga 7: Konsult"));
        p.press(1);
    });
    ASSERT_TRUE(kit::gateway().runModal(d));
    EXPECT_EQ(d.getSelectedAttachment(), 7);
    EXPECT_EQ(d.getSelectedInstance(), 12);
    EXPECT_EQ(help, (std::vector<int>{1047, 4000}));

    d.fillSourceList(156);
    EXPECT_EQ(d.lines(), (std::vector<RWCString>{"Bilaga 3"}));
    d.fillSourceList(102);
    EXPECT_TRUE(d.lines().empty());
}
