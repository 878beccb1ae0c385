// The user information bound to the shared settings (its passwords only in the secret store), the
// letters FAX, KOMP and SMFF prefilled from the return and the user information, and the own
// attachments EGEN and EGEN2 with and without the return's own numbering.

#include "returnforms/supplementary/Letters.h"
#include "returnforms/supplementary/OwnAttachments.h"
#include "returnforms/supplementary/UserInfo.h"

#include "ApplicationFixture.h"

#include "core/DateUtil.h"
#include "forms/model/FormNumbers.h"
#include "core/Settings.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/LegacyRegistry.h"
#include "returnforms/testing/DocumentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UserLettersTest : public ::testing::Test {
protected:
    void SetUp() override { r.mainWindow.activeFormWindow = &window; }
    std::string text(int fieldId, int instance = 1) { return r.str(fieldId, instance).str(); }

    apptest::ApplicationData r;
    forms::testing::FakeFormWindow window;
};

TEST_F(UserLettersTest, UserInformationRoundTripsThroughTheSharedSettings)
{
    const int n = r.add(form::ANVANDARINFO);
    CANVANDARINFO_1 page(&r.list(), userinfo::Page, n);
    // A fresh installation: every field empty.
    page.recalculate();
    for (const userinfo::Binding& b : userinfo::plainBindings())
        EXPECT_EQ(text(b.fieldId, n), "") << b.fieldId;

    // Settings into the fields at recalculation, in the table's order of keys.
    CSettings& s = *r.settings;
    s.setSharedString("anvandarinfo\\kundNo", "K-17");
    s.setSharedString("anvandarinfo\\email", "anna@example.se");
    s.setSharedString("anvandarinfo\\not3", "tredje");
    page.recalculate();
    EXPECT_EQ(text(userinfo::f(1), n), "K-17");
    EXPECT_EQ(text(userinfo::f(8), n), "anna@example.se");
    EXPECT_EQ(text(userinfo::f(18), n), "tredje");

    // Leaving stores every field, an emptied one as empty text; another object sees it at once.
    int k = 0;
    for (const userinfo::Binding& b : userinfo::plainBindings())
        r.text(b.fieldId, ("v" + std::to_string(++k)).c_str(), n);
    r.text(userinfo::f(8), "", n);
    EXPECT_EQ(page.leavingPage(), 0);
    CSettings other("2007");
    EXPECT_EQ(other.getAnvandarinfoKundNo(), RWCString("v1"));
    EXPECT_EQ(other.getAnvandarinfoForetagsadress(), RWCString("v2"));
    EXPECT_EQ(other.getAnvandarinfoKvistbergAnvandarnamn(), RWCString("v9"));
    EXPECT_EQ(other.getAnvandarinfoNot3(), RWCString("v13"));
    EXPECT_EQ(other.getAnvandarinfoEmail(), RWCString(""));
    // A typed value is not the user's mark.
    EXPECT_EQ(page.fieldChanged(userinfo::f(3)), 0);
    EXPECT_EQ(page.isUserEntered(userinfo::f(3)), 0);
}

TEST_F(UserLettersTest, PasswordsLiveOnlyInTheSecretStore)
{
    const int n = r.add(form::ANVANDARINFO);
    CANVANDARINFO_1 page(&r.list(), userinfo::Page, n);
    // What the masked fields hand over goes to the secret store, not into field values.
    EXPECT_EQ(page.storeMaskedText(userinfo::PartnerPassword, "partner-hemlis-71"), 1);
    EXPECT_EQ(page.storeMaskedText(userinfo::UpdatePassword, "uppdat-hemlis-72"), 1);
    EXPECT_EQ(page.storeMaskedText(userinfo::f(3), "x"), 0);
    // An older file's value in a password field is dropped at recalculation.
    r.text(userinfo::UpdatePassword, "gammalt", n);
    page.recalculate();
    page.leavingPage();
    EXPECT_EQ(text(userinfo::PartnerPassword, n), "");
    EXPECT_EQ(text(userinfo::UpdatePassword, n), "");
    RWCString shown;
    EXPECT_EQ(page.getMaskedText(userinfo::PartnerPassword, shown), 1);
    EXPECT_EQ(shown, RWCString("partner-hemlis-71"));
    EXPECT_EQ(CSettings("2007").getAnvandarinfoUppdateringLosenord(), RWCString("uppdat-hemlis-72"));

    // Neither the settings' table nor a saved return holds them.
    returntest::Document doc;
    const RWCString path = returntest::returnsFolder(r.env()) + "\\anvandare.dk7";
    CPublicPart header("veltoran", 20074, 18);
    ASSERT_EQ(doc.engine->saveDocument(path, &header, &doc.part, &r.list(), 0), 1);
    kit::Registry::close();
    std::string bytes = kit::testing::TempEnvironment::readFile(r.env().registryFile());
    bytes += kit::testing::TempEnvironment::readFile(r.env().registryFile().string() + "-wal");
    bytes += kit::testing::TempEnvironment::readFile(kit::resolve(path));
    EXPECT_EQ(bytes.find("hemlis"), std::string::npos);
    EXPECT_EQ(bytes.find("gammalt"), std::string::npos);
}

TEST_F(UserLettersTest, APasswordLeftInTheSettingsTableMovesToTheSecretStore)
{
    RWCString key = r.settings->getSharedStorePath() + "anvandarinfo\\kvistbergLosenord";
    ASSERT_TRUE(kit::testing::writeLegacyPlainValue(kit::RegRoot::currentUser, key, "gammalt-losen"));
    const int n = r.add(form::ANVANDARINFO);
    CANVANDARINFO_1 page(&r.list(), userinfo::Page, n);
    RWCString shown;
    EXPECT_EQ(page.getMaskedText(userinfo::PartnerPassword, shown), 1);
    EXPECT_EQ(shown, RWCString("gammalt-losen"));
    EXPECT_FALSE(kit::testing::readLegacyPlainValue(kit::RegRoot::currentUser, key).has_value());
    EXPECT_EQ(CSettings("2007").getAnvandarinfoKvistbergLosenord(), RWCString("gammalt-losen"));
}

TEST_F(UserLettersTest, FaxTakesTheUserInformation)
{
    const int n = r.add(form::FAX);
    CFAX_1 page(&r.list(), fax::Page, n);
    page.recalculate();
    EXPECT_EQ(text(fax::Subject, n), "Synpunkter på Veltoran 2007.4");
    EXPECT_EQ(text(fax::Date, n), getToday().str());
    // No company address: the fetch is disabled; with one the recalculation enables it again.
    EXPECT_EQ(r.enabledState(fax::Fetch), 0);
    CSettings& s = *r.settings;
    const char* values[] = {"Berg Redovisning AB", "Anna Berg", "08-1", "08-2", "a@b.se", "n1", "n2", "n3"};
    s.setAnvandarinfoForetagsadress(values[0]);
    s.setAnvandarinfoAnvandarNamn(values[1]);
    s.setAnvandarinfoTelefon(values[2]);
    s.setAnvandarinfoFaxnummer(values[3]);
    s.setAnvandarinfoEmail(values[4]);
    s.setAnvandarinfoNot1(values[5]);
    s.setAnvandarinfoNot2(values[6]);
    s.setAnvandarinfoNot3(values[7]);
    page.recalculate();
    EXPECT_EQ(r.enabledState(fax::Fetch), 1);
    page.fieldChanged(fax::Fetch);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(text(fax::f(5 + k), n), values[k]) << k;
}

TEST_F(UserLettersTest, LettersAddresseesSubjectsDateAndSignature)
{
    // The fixture's main form is INK1 (102): the addressee lines are its 001 to 003.
    r.text(102000001, "Skatteverket");
    r.text(102000002, "Box 1");
    r.text(102000003, "12345 Kvarnby");
    const int k = r.add(form::KOMP);
    const int s = r.add(form::SMFF);
    CKOMP_1 komp(&r.list(), letter::KompPage, k);
    CSMFF_1 smff(&r.list(), letter::SmffPage, s);
    komp.recalculate();
    smff.recalculate();
    struct Expect {
        int id;
        int instance;
        std::string value;
    };
    const Expect expected[] = {
        {292000001, k, "Anna Berg"},
        {292000002, k, "Storgatan 1"},
        {292000003, k, "12345 Kvarnby"},
        {292000006, k, "Skatteverket"},
        {292000008, k, "12345 Kvarnby"},
        {292000009, k, "Angående kompletteringsbetalning till skattekontot för 450101-1234"},
        {292000005, k, getToday().str()},
        {292000022, k, "Anna Berg"},
        {290000007, s, "Box 1"},
        {290000009, s, "Svar på förfrågan angående  450101-1234"},
        {290000005, s, getToday().str()},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(text(e.id, e.instance), e.value) << e.id;

    // A typed date and signature survive; an emptied date is today's again.
    r.text(292000005, "20070110", k);
    r.text(292000022, "A. Berg", k);
    komp.recalculate();
    EXPECT_EQ(text(292000005, k), "20070110");
    EXPECT_EQ(text(292000022, k), "A. Berg");
    r.text(292000005, "", k);
    komp.recalculate();
    EXPECT_EQ(text(292000005, k), getToday().str());

    // A company return takes them from INK2 (135); a main form the letters do not know gives none.
    r.list().removeForm(102, 1);
    r.writePage(135000, {{1, returntest::Txt}, {2, returntest::Txt}, {3, returntest::Txt}});
    r.attach(135, 0, 1);
    CVtForm(&r.list(), 135000, 1).setFieldText(135000001, "Skatteverket Storföretag", 1);
    komp.recalculate();
    EXPECT_EQ(text(292000006, k), "Skatteverket Storföretag");
    r.list().removeForm(135, 1);
    komp.recalculate();
    EXPECT_EQ(text(292000006, k), "");
}

TEST_F(UserLettersTest, OwnAttachmentsShowTheirNumbers)
{
    const int a = r.add(form::EGEN);
    const int b = r.add(form::EGEN);
    const int c = r.add(form::EGEN2);
    CEGEN_1 first(&r.list(), egen::Page, a);
    CEGEN_1 second(&r.list(), egen::Page, b);
    CEGEN2_1 lines(&r.list(), egen::Page2, c);
    auto id = [](int page, int no) { return page * 1000 + no; };

    for (CVtForm* p : {static_cast<CVtForm*>(&first), static_cast<CVtForm*>(&second), static_cast<CVtForm*>(&lines)})
        p->recalculate();
    EXPECT_EQ(text(id(egen::Page, egen::Name), a), "Anna Berg");
    EXPECT_EQ(text(id(egen::Page2, egen::Number), c), "450101-1234");
    EXPECT_EQ(r.get(id(egen::Page, egen::AttachmentNo), a), r.list().findForm(200, a)->attachmentNo);
    EXPECT_EQ(r.get(id(egen::Page, egen::AttachmentNo), b), r.list().findForm(200, b)->attachmentNo);
    EXPECT_NE(r.get(id(egen::Page, egen::AttachmentNo), a), r.get(id(egen::Page, egen::AttachmentNo), b));
    EXPECT_EQ(r.get(id(egen::Page2, egen::AttachmentNo), c), r.list().findForm(201, c)->attachmentNo);

    // Own numbering: the typed number shows and survives; switched off it is emptied.
    r.mainWindow.taxpayer.egenBilagenumrering = 1;
    r.text(id(egen::Page, egen::OwnNo), "B7", a);
    first.recalculate();
    EXPECT_EQ(text(id(egen::Page, egen::OwnNo), a), "B7");
    EXPECT_EQ(first.isFieldHidden(id(egen::Page, egen::AttachmentNo), a), 1);
    EXPECT_EQ(first.isFieldHidden(id(egen::Page, egen::OwnNo), a), 0);
    r.mainWindow.taxpayer.egenBilagenumrering = 0;
    first.recalculate();
    EXPECT_EQ(text(id(egen::Page, egen::OwnNo), a), "");
    EXPECT_EQ(first.isFieldHidden(id(egen::Page, egen::OwnNo), a), 1);
}

} // namespace
