#include "dialogs/DialogPage.h"
#include "dialogs/WizardDialog.h"
#include "kit/gui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using kit::DialogProbe;
using kit::gui::zWizardDialog;

namespace {

class WizardTest : public kit::gui::testing::GuiTest {};

// Page 810: check boxes 180 and 234 in a group, a name 103 and a share 106, bound in code.
class BusinessPage : public CDialogPage {
public:
    explicit BusinessPage(kit::gui::Window* w) : CDialogPage(w, 810)
    {
        new kit::gui::zCheckBox(this, 180, "", &withAccounts);
        new kit::gui::zCheckBox(this, 234, "", &withoutAccounts);
        new kit::gui::zStringEdit(this, 103, &name);
        new kit::gui::zDoubleEdit(this, 106, &share, "###.##");
    }
    int withAccounts = 0, withoutAccounts = 0;
    RWCString name;
    double share = 100.0;
    int loads = 0, stores = 0;
    int loadFields() override
    {
        ++loads;
        return CDialogPage::loadFields();
    }
    int* storeCount = nullptr;
    int storeFields() override
    {
        ++stores;
        if (storeCount)
            ++*storeCount;
        return CDialogPage::storeFields();
    }
};

// Page 811: an account-plan radio pair and an organisation number with a picture.
class ImportPage : public CDialogPage {
public:
    explicit ImportPage(kit::gui::Window* w) : CDialogPage(w, 811)
    {
        plans = std::make_unique<kit::gui::zRadioController>(this, 262, 263, &plan);
        new kit::gui::zStringEdit(this, 104, &orgNumber, "999999'-'9999");
    }
    int plan = 262;
    RWCString orgNumber;
    std::unique_ptr<kit::gui::zRadioController> plans;
};

class SalesPage : public CDialogPage {
public:
    explicit SalesPage(kit::gui::Window* w) : CDialogPage(w, 812) {}
};

// The guide skips the import page when no business box is checked, both ways.
class Guide : public CWizardDialog {
public:
    Guide() : CWizardDialog(nullptr, 810, zWizardDialog::HelpButton, "BlankettGuide")
    {
        addPage(business = new BusinessPage(this));
        addPage(import = new ImportPage(this));
        addPage(new SalesPage(this));
    }
    int onNext(kit::CommandEvent& e) override
    {
        if (currentPage() == 0 && !business->getCField(180) && !business->getCField(234))
            setCurrentPage(1);
        return CWizardDialog::onNext(e);
    }
    int onBack(kit::CommandEvent& e) override
    {
        if (currentPage() == 2 && !business->getCField(180) && !business->getCField(234))
            setCurrentPage(1);
        return CWizardDialog::onBack(e);
    }
    int onHelp(kit::CommandEvent&) override
    {
        ++helps;
        return 0;
    }
    BusinessPage* business;
    ImportPage* import;
    int helps = 0;
};

} // namespace

TEST_F(WizardTest, ButtonsSkipsRefusedPictureAndFinish)
{
    Guide g;
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_EQ(p.page(), 0);
        EXPECT_EQ(p.text(zWizardDialog::BackId), "< Bakåt");
        EXPECT_EQ(p.text(zWizardDialog::NextId), "Nästa >");
        EXPECT_EQ(p.text(zWizardDialog::CancelId), "Avbryt");
        EXPECT_EQ(p.text(zWizardDialog::HelpId), "Hjälp");
        EXPECT_FALSE(p.isEnabled(zWizardDialog::BackId));
        p.press(zWizardDialog::HelpId);
        EXPECT_EQ(g.helps, 1);

        // Without a business the import page is skipped, forwards and back.
        p.press(zWizardDialog::NextId);
        EXPECT_EQ(p.page(), 2);
        EXPECT_EQ(p.text(zWizardDialog::NextId), "Slutför");
        EXPECT_TRUE(p.isEnabled(zWizardDialog::BackId));
        p.press(zWizardDialog::BackId);
        EXPECT_EQ(p.page(), 0);
        EXPECT_EQ(p.text(zWizardDialog::NextId), "Nästa >");

        p.check(180, true);
        p.focus(103);
        p.type("Eriksson");
        p.press(zWizardDialog::NextId);
        ASSERT_EQ(p.page(), 1);
        p.check(263, true);
        p.focus(104);
        p.type("5560");
        p.press(zWizardDialog::NextId);   // the organisation number is incomplete
        EXPECT_EQ(p.page(), 1);
        EXPECT_EQ(p.focus(), 104);
        p.type("5560011234");              // replaces the selected text
        EXPECT_EQ(p.text(104), "556001-1234");
        p.press(zWizardDialog::NextId);
        EXPECT_EQ(p.page(), 2);
        p.press(zWizardDialog::NextId);   // Slutför
        EXPECT_TRUE(p.closed());
    });
    EXPECT_TRUE(kit::gateway().runModal(g));
    EXPECT_TRUE(g.finished());
    // Every page transferred to its bound variables.
    EXPECT_EQ(g.business->withAccounts, 1);
    EXPECT_EQ(g.business->name, "Eriksson");
    EXPECT_EQ(g.import->plan, 263);
    EXPECT_EQ(g.import->orgNumber, "556001-1234");
    EXPECT_EQ(g.business->loads, 1);
}

TEST_F(WizardTest, CancelLeavesItUnfinishedAndShownPagesStoreWhenDestroyed)
{
    int stores = 0;
    {
        Guide g;
        g.business->storeCount = &stores;
        answerer.onDialog([&](DialogProbe& p) {
            p.press(zWizardDialog::CancelId);
            EXPECT_TRUE(p.closed());
        });
        EXPECT_FALSE(kit::gateway().runModal(g));
        EXPECT_FALSE(g.finished());
        EXPECT_EQ(stores, 0);
    }
    EXPECT_EQ(stores, 1);   // the first page was shown, so it stores with the wizard
}

TEST_F(WizardTest, PageKeysAndAccessors)
{
    Guide g;
    answerer.answerUnscriptedBoxes(kit::mb::IdOk);
    answerer.onDialog([&](DialogProbe& p) {
        // Enter walks a page's input fields (the check boxes, then the edits) and never closes.
        p.focus(234);
        p.key("Enter");
        EXPECT_EQ(p.focus(), 103);
        p.key("Enter");
        EXPECT_EQ(p.focus(), 106);
        p.key("Up");
        EXPECT_EQ(p.focus(), 103);
        EXPECT_FALSE(p.closed());
        EXPECT_EQ(p.page(), 0);
        g.business->setRField(999, 1);
        g.business->getComboBoxField(998);
        g.business->setField(997, 2.0);
        p.key("Escape");   // a wizard page leaves Escape to the wizard: it cancels
        EXPECT_TRUE(p.closed());
    });
    EXPECT_FALSE(kit::gateway().runModal(g));
    const auto& q = answerer.questions();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].text, "setRField anropad med fel Id, 999");
    EXPECT_EQ(q[1].text, "getComboBoxField anropad med fel Id, 998");
    EXPECT_EQ(q[2].text, "setField anropad med fel Id, 997");
    EXPECT_EQ(q[0].icon(), kit::mb::IconExclamation);
}

TEST_F(WizardTest, NotebookPageEscapeCancelsItsOwner)
{
    struct Notebook : kit::gui::zNotebookDialog {
        Notebook() : zNotebookDialog(nullptr, "Inställningar", 0, 810) {}
        int cancels = 0;
        int onCancel(kit::CommandEvent&) override
        {
            ++cancels;
            return 1;   // its answer is not used by the page
        }
    } nb;
    auto* page = new BusinessPage(nullptr);
    nb.addPage(new CDialogPage(&nb, 812), "Försäljning");
    nb.addPage(page, "Näringsverksamhet");
    answerer.onDialog([&](DialogProbe& p) {
        EXPECT_FALSE(p.isEnabled(kit::gui::zNotebookDialog::ApplyId));
        p.focus(120);
        p.key("Escape");
        EXPECT_TRUE(p.closed());
    });
    EXPECT_FALSE(kit::gateway().runModal(nb));
    EXPECT_EQ(nb.cancels, 1);
}

// For a person: VT_GRAB_DIR=<folder> writes the wizard's first page as a PNG there.
TEST_F(WizardTest, GrabsAPage)
{
    Guide g;
    g.openForProbe();
    settle();
    const char* dir = std::getenv("VT_GRAB_DIR");
    const std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/wizard810.png";
    EXPECT_TRUE(grab(g, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    g.finishProbe();
}
