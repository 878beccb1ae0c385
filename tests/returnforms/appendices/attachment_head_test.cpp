// What every attachment page shares, over the five pages SB1, SB2, T1, T2 and KL: the head written
// from the taxpayer part at every recalculation, the attachment-number pair switched by the return's
// own numbering, and the silence of messages during a recalculation while questions are still asked.

#include "returnforms/appendices/SB1.h"
#include "returnforms/appendices/SB2.h"
#include "returnforms/supplementary/KL.h"
#include "returnforms/supplementary/T1.h"
#include "returnforms/supplementary/T2.h"

#include "forms/model/BasicData.h"
#include "forms/model/PageRows.h"
#include "returnforms/testing/ReturnData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct AttachmentPage {
    const char* code;
    int formNo;
    int pageId;
    PageMaker make;
    int name, number, attachment, own;
};

const AttachmentPage kPages[] = {
    {"SB1", sb1::FormNo, sb1::Page, makePage<CSB1_1>, sb1::Name, sb1::Number, sb1::AttachmentNo, sb1::OwnNo},
    {"SB2", sb2::FormNo, sb2::Page, makePage<CSB2_1>, sb2::Name, sb2::Number, sb2::AttachmentNo, sb2::OwnNo},
    {"T1", t1::FormNo, t1::Page, makePage<CT1_1>, t1::Name, t1::Number, t1::AttachmentNo, t1::OwnNo},
    {"T2", t2::FormNo, t2::Page, makePage<CT2_1>, t2::Name, t2::Number, t2::AttachmentNo, t2::OwnNo},
    {"KL", kl::FormNo, kl::Page, makePage<CKL_1>, kl::Name, kl::Number, kl::AttachmentNo, kl::OwnNo},
};

class AttachmentHeadTest : public ::testing::Test {
protected:
    AttachmentHeadTest()
    {
        r.mainWindow.taxpayer.namn = "Eva Svensson";
        r.mainWindow.taxpayer.personalNo = "640823-3234";
        // BAS holds other basic data: the attachment pages take the taxpayer part's.
        r.list().addForm(form::BAS, 1, 0, 0, 4, 0);
        r.text(basfield::Namn, "Bo Basson");
        r.text(basfield::PersonOrgNr, "121212-1212");
    }
    int enabledCommands(int fieldId, int state) const
    {
        int count = 0;
        for (const kit::CommandEvent& c : r.mainWindow.commands)
            count += c.id == maincmd::SetFieldEnabled && c.valueA == fieldId && c.valueB == state;
        return count;
    }
    returntest::ReturnData r;
};

TEST_F(AttachmentHeadTest, HeadAndAttachmentNumberPairOnEveryPage)
{
    for (const AttachmentPage& p : kPages) {
        SCOPED_TRACE(p.code);
        r.attach(p.formNo, 1); // a first instance, so that the page's own has another number
        const int n = r.attach(p.formNo, 1);
        const int attachmentNo = r.form().getAttachmentNumber(p.formNo, n);
        std::unique_ptr<CVtForm> page(p.make(&r.list(), p.pageId, n));

        // Typed head values do not survive; BAS is not the source.
        r.text(p.name, "Skrivet namn", n);
        r.text(p.own, "B7", n);
        r.mainWindow.taxpayer.egenBilagenumrering = 0;
        page->recalculateQuiet();
        EXPECT_EQ(r.str(p.name, n), "Eva Svensson");
        EXPECT_EQ(r.str(p.number, n), "640823-3234");
        EXPECT_DOUBLE_EQ(r.get(p.attachment, n), attachmentNo);
        EXPECT_FALSE(page->isFieldHidden(p.attachment));
        EXPECT_TRUE(page->isFieldHidden(p.own));
        EXPECT_EQ(r.str(p.own, n), "");

        // Own numbering: the typed number shown, enabled and kept; the automatic one hidden.
        r.mainWindow.clearRecords();
        r.mainWindow.taxpayer.egenBilagenumrering = 1;
        r.text(p.own, "B7", n);
        page->recalculateQuiet();
        EXPECT_TRUE(page->isFieldHidden(p.attachment));
        EXPECT_FALSE(page->isFieldHidden(p.own));
        EXPECT_EQ(enabledCommands(p.own, 1), 1);
        EXPECT_EQ(r.str(p.own, n), "B7");

        // Back to automatic numbering at the next recalculation.
        r.mainWindow.taxpayer.egenBilagenumrering = 0;
        page->recalculateQuiet();
        EXPECT_EQ(r.str(p.own, n), "");
        EXPECT_TRUE(page->isFieldHidden(p.own));
        EXPECT_FALSE(page->isFieldHidden(p.attachment));
    }
    EXPECT_TRUE(r.mainWindow.boxes.empty());
}

// A page object whose instance has gone (removed while its window was open): every write of the
// recalculation fails. Quietly recalculated, no box is shown; questions are still asked.
TEST_F(AttachmentHeadTest, MessagesSilentInRecalculationQuestionsAsked)
{
    for (const AttachmentPage& p : kPages) {
        SCOPED_TRACE(p.code);
        std::unique_ptr<CVtForm> page(p.make(&r.list(), p.pageId, 99));
        r.mainWindow.clearRecords();
        page->recalculateQuiet();
        EXPECT_TRUE(r.mainWindow.boxes.empty());
        page->recalculate();
        EXPECT_FALSE(r.mainWindow.boxes.empty());

        r.mainWindow.clearRecords();
        page->setRecalculating(1);
        page->warningMessage("Varning", 0, 0);
        r.mainWindow.boxAnswers.push_back(kit::mb::IdYes);
        EXPECT_EQ(page->askYesNo("Fråga?", 0), 1);
        ASSERT_EQ(r.mainWindow.boxes.size(), 1u);
        EXPECT_EQ(r.mainWindow.boxes[0].text, "Fråga?");
    }
}

// The head of pages that take it from BAS: BAS's name with its c/o line when the return holds BAS,
// else the taxpayer part.
TEST_F(AttachmentHeadTest, HeadFromBasWhenTheReturnHoldsIt)
{
    const int n = r.attach(sb1::FormNo, 1);
    CVtForm page(&r.list(), sb1::Page, n);
    const CVtForm::AttachmentHead head{sb1::Name, sb1::Number, 0, 0, CVtForm::HeadSource::BasWhenPresent};
    r.text(basfield::Co, "Ann Basson");
    page.writeAttachmentHead(head);
    EXPECT_EQ(r.str(sb1::Name, n), "Bo Basson, Ann Basson");
    EXPECT_EQ(r.str(sb1::Number, n), "121212-1212");
    r.list().removeForm(form::BAS, 1);
    page.writeAttachmentHead(head);
    EXPECT_EQ(r.str(sb1::Name, n), "Eva Svensson");
    EXPECT_EQ(r.str(sb1::Number, n), "640823-3234");
}

} // namespace
