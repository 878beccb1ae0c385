#include "CheckFixture.h"

#include "forms/model/FormNumbers.h"

using namespace checktest;

namespace {

class RemarkStore : public CheckFixture {
protected:
    // Three findings in the order Fel, Varning, Fel.
    void findThree(Probe& check)
    {
        check.remark(remarkkind::Error, "a", "", 0, 0, 0, 0);
        check.remark(remarkkind::Warning, "b", "", 0, 0, 0, 0);
        check.remark(remarkkind::Error, "c", "", 0, 0, 0, 0);
    }
    std::vector<int> numbers()
    {
        std::vector<int> out;
        for (const RemarkRecord& r : readRemarks(list()))
            out.push_back(r.number);
        return out;
    }
};

TEST_F(RemarkStore, FilterCodesChooseTheKindsStoredWhileTheCounterAlwaysAdvances)
{
    struct Case {
        int code;
        const char* text;
        std::vector<int> stored;
    };
    const Case cases[] = {
        {605, "Alla", {1, 2, 3}}, {606, "Inga", {}}, {607, "Fel", {1, 3}}, {608, "Varning", {2}},
        {609, "Tips", {}},        {0, "", {}},       {610, "", {}},
    };
    for (const Case& c : cases) {
        Probe check(&list(), infofield::Page, 1);
        check.deleteRemarks();
        check.setFilter(c.code);
        EXPECT_EQ(check.filterText(), c.text) << c.code;
        findThree(check);
        EXPECT_EQ(check.remarkCounter(), 4) << c.code;
        EXPECT_EQ(numbers(), c.stored) << c.code;
        // The instances are numbered 1, 2, ... whatever remark numbers they hold.
        for (std::size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_TRUE(list().findForm(form::INFO, static_cast<int>(i) + 1)) << c.code;
    }
}

TEST_F(RemarkStore, TheCheckObjectMakesTheSuppressionFormAndItsFieldsSwitchNumbersOff)
{
    ASSERT_EQ(list().findForm(form::DEKCHECK, 1), nullptr);
    {
        Probe check(&list(), infofield::Page, 1);
        const CFormInstance* d = list().findForm(form::DEKCHECK, 1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->series, 11);
        EXPECT_EQ(d->findPage(947000)->getFieldCount(), 999);
        EXPECT_EQ(mainWindow.modified, 0);
    }
    set(947000002, 1.0);
    Probe check(&list(), infofield::Page, 1);
    check.setFilter(remarkfilter::All);
    findThree(check);
    // A number beyond the suppression fields is stored, without a box.
    check.addRemark(remarkkind::Hint, "d", "", 0, 0, 0, 0, 1000);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 3, 1000}));
    EXPECT_EQ(check.remarkCounter(), 4);
}

TEST_F(RemarkStore, ARemarkHangsUnderItsTargetWhenThatInstanceExists)
{
    addInk1();
    const int k1 = attach(form::K1, 1);
    Probe check(&list(), infofield::Page, 1);
    check.setFilter(remarkfilter::All);
    check.remark(remarkkind::Error, "på K1", "råd", form::K1, k1, 160000012, 0);
    check.remark(remarkkind::Error, "på Nr2-K1", "", form::K1, 2, 160000012, 0);

    const CFormInstance* first = list().findForm(form::INFO, 1);
    EXPECT_EQ(first->parentAttachmentNo, attachmentOf(form::K1, k1));
    EXPECT_EQ(first->series, 1);
    EXPECT_EQ(list().findForm(form::INFO, 2)->parentAttachmentNo, 0);
    const RemarkRecord r = readRemark(list(), 1);
    EXPECT_EQ(r.kind, "Fel");
    EXPECT_EQ(r.message, "på K1");
    EXPECT_EQ(r.advice, "råd");
    EXPECT_EQ(r.targetForm, form::K1);
    EXPECT_EQ(r.targetInstance, 1);
    EXPECT_EQ(r.targetField, 160000012);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(readRemark(list(), 3).instance, 0);
}

TEST_F(RemarkStore, DeletingRemovesEveryRemarkAndANewOneNeverOverwritesAnOldOne)
{
    for (int i : {1, 2, 5})
        list().addForm(form::INFO, i, 10 + i, 0, 10, 0);
    Probe check(&list(), infofield::Page, 1);
    check.deleteRemarks();
    EXPECT_EQ(list().firstInstance(form::INFO), 0);

    check.setFilter(remarkfilter::All);
    check.remark(remarkkind::Error, "ett", "", 0, 0, 0, 0);
    EXPECT_NE(list().findForm(form::INFO, 1), nullptr);

    // A gap in the numbers (1, 2, 4): the new remark comes after the highest.
    check.remark(remarkkind::Error, "två", "", 0, 0, 0, 0);
    list().addForm(form::INFO, 4, 30, 0, 1, 0);
    text(infofield::Message, "fyra", 4);
    check.remark(remarkkind::Error, "fem", "", 0, 0, 0, 0);
    EXPECT_EQ(readRemark(list(), 4).message, "fyra");
    EXPECT_EQ(readRemark(list(), 5).message, "fem");
}

TEST_F(RemarkStore, OpeningGoesOnlyToAnExistingTargetAndPostsOnlyTheCommandsRemarksCarry)
{
    addInk1();
    const int k1 = attach(form::K1, 1);
    constexpr unsigned kCommand = mainmsg::Command;
    constexpr unsigned kGoto = mainmsg::GotoField;
    struct Case {
        const char* what;
        int form, instance, field, command;
        std::vector<std::pair<unsigned, std::intptr_t>> posted; // message, field or command
    };
    const Case cases[] = {
        {"target and field", form::K1, k1, 160000012, 0, {{kGoto, 160000012}}},
        {"command 698 alone", 0, 0, 0, 698, {{kCommand, 698}}},
        {"target and command", form::INK1, 1, 102000004, 872, {{kGoto, 102000004}, {kCommand, 872}}},
        {"open file", 0, 0, 0, 692, {{kCommand, 692}}},
        {"missing instance", form::K1, 2, 160000012, 0, {}},
        {"instance 0", form::K1, 0, 160000012, 0, {}},
        {"field 0", form::K1, k1, 0, 0, {}},
        {"field of another form", form::K1, k1, 102000004, 0, {}},
        {"field of no page", form::K1, k1, 160099001, 0, {}},
        {"command 1", 0, 0, 0, 1, {}},
        {"any other number", 0, 0, 0, 696, {}},
    };
    for (const Case& c : cases) {
        Probe check(&list(), infofield::Page, 1);
        check.deleteRemarks();
        check.setFilter(remarkfilter::All);
        check.remark(remarkkind::Error, c.what, "", c.form, c.instance, c.field, c.command);
        mainWindow.clearRecords();
        CINFO page(&list(), infofield::Page, 1);
        EXPECT_EQ(page.recalculate(), 0) << c.what;
        std::vector<std::pair<unsigned, std::intptr_t>> posted;
        for (const auto& p : mainWindow.posted) {
            posted.emplace_back(p.msg, p.msg == kGoto ? p.lParam : static_cast<std::intptr_t>(p.wParam));
            if (p.msg == kGoto)
                EXPECT_EQ(p.wParam, static_cast<std::uintptr_t>(c.instance)) << c.what;
            else
                EXPECT_EQ(p.lParam, 0) << c.what;
        }
        EXPECT_EQ(posted, c.posted) << c.what;

        // A quiet recompute opens nothing.
        mainWindow.clearRecords();
        page.recalculateQuiet();
        EXPECT_TRUE(mainWindow.posted.empty()) << c.what;
    }
}

TEST_F(RemarkStore, FieldValueTextAndDifference)
{
    addInk1();
    const int k1 = attach(form::K1, 1);
    Probe check(&list(), infofield::Page, 1);
    struct Case {
        double value;
        int field, instance;
        const char* text;
    };
    const Case cases[] = {
        {0, 160000012, k1, "0"},          {1234.5, 160000012, k1, "1234.5"}, {4000000, 160000012, k1, "4000000"},
        {-12.25, 160000012, k1, "-12.25"}, {5, 0, k1, ""},                   {5, 160000012, 0, ""},
    };
    for (const Case& c : cases) {
        set(160000012, c.value, k1);
        EXPECT_EQ(check.fieldValueText(c.field, c.instance), c.text) << c.value;
    }
    const int k2 = attach(form::K1, 1);
    set(160000012, 100, k1);
    set(160000012, 30.5, k2);
    EXPECT_DOUBLE_EQ(check.fieldDifference(160000012, k1, 160000012, k2), 69.5);
}

TEST_F(RemarkStore, SwitchingOffByRemarkNumberAndAllOnAgain)
{
    Probe check(&list(), infofield::Page, 1);
    check.setFilter(remarkfilter::All);
    check.remark(remarkkind::Error, "a", "", 0, 0, 0, 0);
    check.addRemark(remarkkind::Error, "b", "", 0, 0, 0, 0, 1000);
    EXPECT_TRUE(switchRemarkOff(list(), 1));
    EXPECT_EQ(form().getFieldValue(947000001, 1), 1.0);
    // Numbers above 999 cannot be switched off; nor can a remark that does not exist.
    EXPECT_FALSE(switchRemarkOff(list(), 2));
    EXPECT_FALSE(switchRemarkOff(list(), 7));
    switchAllRemarksOn(list());
    EXPECT_EQ(form().getFieldValue(947000001, 1), 0.0);
}

} // namespace
