// The form window frame: tab rows and tree, navigation sent to the main window, a page that refuses
// to be left, the cursor remembered per page and instance; and the INK1 page shown whole.

#include "forms/model/FormLists.h"
#include "forms/model/testing/FakeMainWindow.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "forms/window/NavigationTree.h"
#include "kit/gui/testing/GuiTest.h"
#include "kit/win/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kit::gui;

namespace {

// Every event goes to the recorder; LeavingPage answers `refuse`.
struct LeavePage : CFormControl {
    LeavePage(int pageId, int* refuse) : CFormControl(pageId, 1), refuse_(refuse) {}
    int leavingPage() override { return *refuse_; }
    int* refuse_;
};

class FormWindowTest : public kit::gui::testing::GuiTest {
protected:
    FormWindowTest()
    {
        ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
        kit::resetCaches();
        app_ = std::make_unique<zMDIAppFrame>("Veltoran");
        app_->resize(1200, 1000);
        main_.commandHandler = [this](kit::CommandEvent& e) {
            sent_.push_back(e);
            switch (e.id) {
            case framecmd::InstanceAt: return e.valueA == 100 ? 4 : e.valueA == 1 ? 1 : e.valueA <= 3 ? e.valueA : 0;
            case framecmd::FirstInstance: return 1;
            case framecmd::NextInstance: return e.valueA < 3 ? e.valueA + 1 : 0;
            case framecmd::AllowsSeveral: return several_;
            default: return 0;
            }
        };
        instance_ = std::make_unique<CFormInstance>(102, 1, 1, 0, 1, 0);
    }
    ~FormWindowTest() override
    {
        delete window_;
        app_.reset();
        ::unsetenv("VELTORAN_PROGRAM_DIR");
        kit::resetCaches();
    }

    CFieldStorage storageOf(int pageId)
    {
        CFieldStorage s;
        if (CPageValues* p = instance_->findPage(pageId))
            p->bindFieldStorage(s);
        return s;
    }
    CFormExterior* open(int pageId, float zoom = 1.0f)
    {
        window_ = new CFormExterior(app_.get(), storageOf(pageId), pageId, 1, 0, zoom, zoom, &main_.modified, 1, 1);
        window_->resize(1100, 900);
        window_->setToolPaletteSwitch(0);
        window_->setTreeSwitch(0);
        return window_;
    }
    void fillLists(int forms)
    {
        window_->clearSeriesEntries();
        window_->addSeriesEntry("Taxeringsblanketter", 1);
        window_->clearFormEntries();
        window_->addFormEntry("1", 102);
        if (forms > 1)
            window_->addFormEntry("K4", 225);
        window_->clearPageEntries();
        window_->addPageEntry("Sida 1", 0);
        window_->addPageEntry("Sida 2", 5);
        window_->clearInstanceEntries();
        window_->addInstanceEntry("1", 1);
    }
    std::vector<kit::CommandEvent> sentOf(int id) const
    {
        std::vector<kit::CommandEvent> r;
        for (const auto& e : sent_)
            if (e.id == id)
                r.push_back(e);
        return r;
    }

    forms::testing::FakeMainWindow main_;
    std::unique_ptr<zMDIAppFrame> app_;
    std::unique_ptr<CFormInstance> instance_;
    CFormExterior* window_ = nullptr;
    std::vector<kit::CommandEvent> sent_;
    int several_ = 1;
    int refuse_ = 0;
};

TEST_F(FormWindowTest, RowsAppearWithASecondEntry)
{
    open(102000);
    fillLists(1);
    window_->addFormEntry("1", 102); // the same entry twice is one tab
    window_->showPage();
    EXPECT_EQ(window_->tabRow(CFormExterior::SeriesRow), nullptr);
    EXPECT_EQ(window_->tabRow(CFormExterior::FormRow), nullptr);
    EXPECT_EQ(window_->tabRow(CFormExterior::NumberRow), nullptr);
    ASSERT_NE(window_->tabRow(CFormExterior::PageRow), nullptr);
    EXPECT_EQ(window_->tabRow(CFormExterior::PageRow)->selectedValue(), 0);
    EXPECT_EQ(window_->getTabRowsHeight(), CFormExterior::RowHeight);
    // A second form: the form row appears above the page row.
    fillLists(2);
    window_->addFormEntry("K4", 225); // same value, same text: still two tabs
    window_->addFormEntry("K4 ny", 225); // same value, other text: a third
    EXPECT_TRUE(window_->needsRebuild(102000, 1, 0));
    window_->showPage();
    ASSERT_NE(window_->tabRow(CFormExterior::FormRow), nullptr);
    EXPECT_EQ(window_->tabRow(CFormExterior::FormRow)->count(), 3);
    EXPECT_LT(window_->tabRow(CFormExterior::FormRow)->geometry().top,
              window_->tabRow(CFormExterior::PageRow)->geometry().top);
    EXPECT_EQ(window_->getTabRowsHeight(), 2 * CFormExterior::RowHeight);
}

TEST_F(FormWindowTest, TabSelectionsSendNavigationOnlyForOtherTabs)
{
    open(102000);
    fillLists(2);
    window_->showPage();
    zTabCtrl* pages = window_->tabRow(CFormExterior::PageRow);
    ASSERT_NE(pages, nullptr);
    window_->onPageTabSelected(pages); // the shown page: nothing
    EXPECT_TRUE(sentOf(framecmd::OpenPage).empty());
    pages->selectValue(5);
    settle();
    ASSERT_EQ(sentOf(framecmd::OpenPage).size(), 1u);
    EXPECT_EQ(sentOf(framecmd::OpenPage)[0].valueA, 102005);
    EXPECT_EQ(sentOf(framecmd::OpenPage)[0].valueB, 1);
}

TEST_F(FormWindowTest, InstancePopupOfAFormTab)
{
    open(102000);
    fillLists(2);
    window_->showPage();
    auto* forms = window_->tabRow(CFormExterior::FormRow);
    ASSERT_NE(forms, nullptr);
    auto k4 = [forms] {
        const Rect r = forms->tabRect(1);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    // A form of several instances: three "Gå till " items, a separator and "Skapa ny K4".
    answerer.pickPopup("Skapa ny K4");
    EXPECT_EQ(window_->onFormRowClick(forms, RightButton,
                                      k4()),
              1);
    EXPECT_EQ(answerer.requests().back().text, RWCString("Gå till |Gå till |Gå till ||Skapa ny K4"));
    settle();
    // The choice: 10036 (100) gives the new instance, and the form is opened with it.
    ASSERT_FALSE(sentOf(framecmd::OpenInstance).empty());
    EXPECT_EQ(sentOf(framecmd::OpenInstance).back().valueA, 225);
    EXPECT_EQ(sentOf(framecmd::OpenInstance).back().valueB, 4);
    // A form that exists only once: no separator, no "Skapa ny ".
    several_ = 0;
    answerer.pickPopup(0);
    window_->onFormRowClick(forms, RightButton, k4());
    EXPECT_EQ(answerer.requests().back().text, RWCString("Gå till |Gå till |Gå till "));
    // A command in the popup's range with an argument is the page's.
    kit::CommandEvent withArgument(301, 0, 7);
    sent_.clear();
    window_->onCommand(withArgument);
    EXPECT_TRUE(sentOf(framecmd::InstanceAt).empty());
}

TEST_F(FormWindowTest, APageThatRefusesToBeLeftKeepsTheWindow)
{
    open(102000);
    fillLists(1);
    window_->showPage();
    window_->attachForm(new LeavePage(102000, &refuse_), deliverFormEvent);
    refuse_ = 1;
    EXPECT_EQ(window_->goToPage(storageOf(102005), 102005, 1, 0), 1);
    EXPECT_EQ(window_->getPageId(), 102000);
    EXPECT_EQ(window_->onClose(), 1);
    refuse_ = 0;
    EXPECT_EQ(window_->onClose(), 0);
    EXPECT_EQ(sentOf(framecmd::UpdateCommands).size(), 1u);
}

TEST_F(FormWindowTest, TheCursorIsRememberedPerPageAndInstance)
{
    open(102000);
    fillLists(1);
    window_->showPage();
    CFormInterior* page = window_->page();
    const CControlData* target = nullptr;
    int enabled = 0;
    for (const auto& c : page->controls())
        if (c->enabled && ++enabled == 3)
            target = c.get();
    ASSERT_NE(target, nullptr);
    page->activateField(const_cast<CControlData*>(target), 0, 0);
    const int field = page->currentFieldNo();
    window_->goToPage(storageOf(102005), 102005, 1, 0);
    EXPECT_EQ(window_->getPageId(), 102005);
    EXPECT_EQ(window_->page()->currentFieldNo(), window_->page()->firstEnabledField()->controlNo);
    window_->goToPage(storageOf(102000), 102000, 1, 0);
    EXPECT_EQ(window_->page()->currentFieldNo(), field);
    // Zoom unchanged: nothing; changed: the page reloads and the rows stay.
    CFormInterior* before = window_->page();
    EXPECT_EQ(window_->setZoom(1.0f, 1.0f), 0);
    EXPECT_EQ(window_->page(), before);
    window_->setZoom(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(window_->page()->zoomX, 1.5f);
    EXPECT_NE(window_->tabRow(CFormExterior::PageRow), nullptr);
    EXPECT_EQ(window_->page()->currentFieldNo(), field);
}

// INK1 page 1 at the fit zoom with a few values, and in control-information mode: pictures for a
// person to look at (VT_SHOTS names the folder; nothing is written without it).
TEST_F(FormWindowTest, Ink1PageWholeWithValuesAndInControlInformation)
{
    app_->show();
    open(102000, 0);
    fillLists(2);
    window_->setTreeSwitch(1);
    window_->setTreeProvider([](CTreeCtrl& tree) {
        zTreeItem* root = tree.add(new CTreeItem("Taxeringsblanketter", 0, 0));
        tree.add(new CTreeItem("1 Inkomstdeklaration", 102000, 1), root);
        tree.add(new CTreeItem("K4 Försäljning av värdepapper", 225000, 1), root);
    });
    window_->showPage();
    window_->show();
    settle();
    CFormInterior* page = window_->page();
    ASSERT_GT(page->controls().size(), 20u);
    EXPECT_FALSE(page->horizontalBarShown());
    // A few values as typed into the live control.
    CPageValues* values = instance_->findPage(102000);
    int typed = 0;
    for (const auto& c : page->controls()) {
        if (!c->enabled || typed >= 3 || !(c->flags & LONG_FIELD))
            continue;
        page->activateField(c.get(), 0, 0);
        auto* edit = dynamic_cast<CDoubleField*>(page->currentControl());
        ASSERT_NE(edit, nullptr);
        const char* texts[] = {"412500", "18750", "3200"};
        edit->setText(texts[typed++]);
        edit->commit();
    }
    EXPECT_EQ(typed, 3);
    if (CFieldValue* v = values->findField(1))
        v->text = "Skattekontoret i Kalmar";
    window_->refreshValues();
    settle();
    const char* shots = std::getenv("VT_SHOTS");
    if (shots) {
        EXPECT_TRUE(grab(*window_, std::string(shots) + "/ink1_fit.png"));
    }
    window_->toggleControlInfo();
    settle();
    if (shots) {
        EXPECT_TRUE(grab(*window_, std::string(shots) + "/ink1_info.png"));
    }
    EXPECT_EQ(page->currentControl(), nullptr);
}

} // namespace
