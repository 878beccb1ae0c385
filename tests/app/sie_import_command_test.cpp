// "Impor&t av redovisning (SIE)..." from the menu: the SIE folder's files listed, one chosen, the
// target asked and the balances imported into BN6 with the accounts it leaves out in CHKSIE.

#include "app/CommandIds.h"
#include "app/WMain.h"
#include "tests/app/MainWindowFixture.h"

#include "core/Settings.h"
#include "forms/model/FormLists.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class SieImportCommandTest : public MainWindowTest {};

TEST_F(SieImportCommandTest, ImportFromAccountingListsTheSieFolderAndImportsTheChosenFile)
{
    const fs::path sie = kit::folders().homeFolder() / "sie";
    fs::create_directories(sie);
    // A sole trader's file: the balances go to BN6 of a person's return.
    fs::copy_file(std::string(VT_TESTDATA_DIR) + "/sie/jsisie_Briljant_Test3.SE", sie / "test3.se");
    fs::permissions(sie / "test3.se", fs::perms::owner_write, fs::perm_options::add);
    w->settings()->setSieFolder("c:\\sie");
    command(691);
    settle();

    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_EQ(p.caption(), "Import från redovisning");
        p.press(355);
    }, "Import från redovisning");
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_TRUE(p.isChecked(204)); // RN2 proposed for a personal number
        p.check(208, true);
        p.check(210, true);
        p.press(1);
    }, "Importera till");
    command(cmd::ImportFromAccounting);
    settle();
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_TRUE(list().findForm(585, list().firstInstance(585)));
    EXPECT_NE(list().firstInstance(790), 0);

    // Cancelled, nothing more is asked.
    answerer.clearRecords();
    answerer.onDialog([](kit::DialogProbe& p) { p.press(2); }, "Import från redovisning");
    command(cmd::ImportFromAccounting);
    settle();
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(answerer.requests().size(), 1u);
}

TEST_F(SieImportCommandTest, ASoleTradersFileGoesIntoRN2UnderN2)
{
    const fs::path sie = kit::folders().homeFolder() / "sie";
    fs::create_directories(sie);
    fs::copy_file(std::string(VT_TESTDATA_DIR) + "/sie/jsisie_Briljant_Test3.SE", sie / "test3.se");
    fs::permissions(sie / "test3.se", fs::perms::owner_write, fs::perm_options::add);
    w->settings()->setSieFolder("c:\\sie");
    command(691);
    settle();

    answerer.onDialog([](kit::DialogProbe& p) { p.press(355); }, "Import från redovisning");
    answerer.onDialog([](kit::DialogProbe& p) {
        EXPECT_TRUE(p.isChecked(204));
        p.press(1);
    }, "Importera till");
    // The test file's fiscal year is 1997: the import asks before it goes on.
    answerer.answer(kit::mb::IdYes, "slutar inte under inkomståret 2006");
    command(cmd::ImportFromAccounting);
    settle();
    EXPECT_EQ(answerer.pending(), 0u);
    // The schedule and its N2 are made, the schedule attached to the N2; every account of the file
    // carries a code the schedule's map places, so CHKSRU lists nothing.
    ASSERT_NE(list().findForm(156, 1), nullptr);
    ASSERT_NE(list().findForm(155, 1), nullptr);
    EXPECT_EQ(list().findForm(156, 1)->parentAttachmentNo, list().findForm(155, 1)->attachmentNo);
    EXPECT_EQ(list().firstInstance(800), 0);
}

} // namespace
