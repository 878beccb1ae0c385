/*
 * Exercises the field reads and writes of CUxForm on small fixture pages, along with the marks,
 * flags and change journals that go with them. The tests call the form and then often look at the
 * stored CFieldValue directly through value(), so that a faulty read cannot hide a faulty write. A
 * refused call shows up as a message box recorded in the main window, and these records pile up
 * until clearRecords(), which is why tests clear them before they count boxes. The tests near the
 * end open journals and ask whether values differ from what they were at the opening.
 */
#include "forms/model/UxForm.h"
#include "forms/model/ValueChanges.h"
#include "core/ShownNames.h"

#include "returnforms/testing/PageFixture.h"
#include "core/Files.h"
#include "core/FieldText.h"

#include <gtest/gtest.h>

#include <functional>

using formtest::control;

namespace {

// A field id is the page id times 1000 plus the field number, and the page id begins with the form
// number: 160000001 is form 160, page 160000, field 1.
constexpr int kDouble = 160000001;
constexpr int kText = 160000002;
constexpr int kDate = 160000003;
constexpr int kTable = 160000004;
constexpr int kLong = 160000005;
constexpr int kCheck = 160000006;
// Its control is written with type 0, so both the number read and the text read refuse it.
constexpr int kUntyped = 160000008;
// No control 99 is written to the page, so this id finds the form and the page but no field.
constexpr int kMissing = 160000099;

// Provides one instance of form 160 with a field of several kinds on its first page, and direct
// access to the stored values, bypassing the field API under test.
class FieldApiTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        writePage(160000, {control(1, DOUBLE_FIELD, "0"), control(2, TEXT_FIELD, "abc"), control(3, DATE_FIELD, ""),
                           control(4, TABLE_FIELD, "2x2"), control(5, LONG_FIELD, "0"),
                           control(6, CHECK_BOX, ""), control(8, 0, ""), control(9, BUTTON_FIELD, "Beräkna")});
        // A second page of the same form, for calls where the page id differs from the first
        // page's.
        writePage(160005, {control(12, DOUBLE_FIELD, "0")});
        // Form 102 gets a page here but no instance; the test of the main form's mark adds one.
        writePage(102000, {control(1, TEXT_FIELD, "")});
        list().addForm(160, 1, 1, 0, 1, 0);
    }
    CForm2Dlist& list() { return mainWindow.formList; }
    CFieldValue* value(int fieldId, int instance = 1)
    {
        // Integer division takes the id apart: 160005012 gives form 160, page 160005 and field 12.
        // The form instance, page and field must exist, since the result of each lookup is used at
        // once.
        return list().findForm(fieldId / 1000000, instance)->findPage(fieldId / 1000)->findField(fieldId % 1000);
    }
    // Without a box this is an empty string, so a comparison with an expected message fails in the
    // ordinary way.
    RWCString lastBox() const { return mainWindow.boxes.empty() ? RWCString() : mainWindow.boxes.back().text; }
};

// Runs four operations against four bad targets. Two reads on a missing form or page are quiet,
// which leaves twelve combinations that must show exactly one box.
TEST_F(FieldApiTest, ErrorMatrixNamesTheOperationAndTheField)
{
    CUxForm form(&list(), 160000, 1);
    RWCString text;
    using Call = std::function<void(int pageId, int instance, int fieldNo)>;
    struct Op {
        const char* name;
        Call call;
        // The field whose kind the operation cannot handle: text field 2 for the numeric calls,
        // number field 1 for the text calls.
        int wrongKindField;
        const char* wrongKind;
    };
    // The text read starts from "old", so a failed read that left the caller's string as it was
    // would not compare equal to the empty text.
    const Op ops[] = {
        {"setField", [&](int p, int i, int f) { form.setField(p, i, f, 7.0); }, 2, "icke numerisk fältattribut."},
        {"setField", [&](int p, int i, int f) { form.setField(p, i, f, RWCString("t")); }, 1, "numerisk fältattribut."},
        {"getField", [&](int p, int i, int f) { EXPECT_EQ(form.getField(p, i, f), 0.0); }, 2,
         "icke numerisk fältattribut."},
        {"getXField", [&](int p, int i, int f) { EXPECT_EQ(form.getXField(text = "old", p, i, f), ""); }, 1,
         "numerisk fältattribut."},
    };
    struct Target {
        int pageId, instance, fieldNo;
        const char* failure;
    };
    for (const Op& op : ops) {
        // Built anew for each operation because the last row depends on its wrong kind of field.
        // The other three fail at the form, the page and the field number in turn.
        const Target targets[] = {
            {160000, 7, 1, "icke existerande blankett."},
            {160010, 1, 1, "icke existerande sidanummer."},
            {160000, 1, 99, "icke existerande fältnummer."},
            {160000, 1, op.wrongKindField, op.wrongKind},
        };
        for (const Target& t : targets) {
            mainWindow.clearRecords();
            op.call(t.pageId, t.instance, t.fieldNo);
            // A read of a form or page the return does not hold is quiet: it reads as empty.
            const RWCString failure(t.failure);
            // Both conditions are needed: writes report a missing form or page, and reads still
            // report a missing field or a wrong kind.
            const bool quietRead = RWCString(op.name).view().starts_with("get")
                && (failure.contains("blankett") || failure.contains("sidanummer"));
            if (quietRead) {
                EXPECT_TRUE(mainWindow.boxes.empty()) << op.name << " " << t.failure;
                continue;
            }
            ASSERT_EQ(mainWindow.boxes.size(), 1u) << op.name << " " << t.failure;
            // The expected text is put together from operation, failure and field reference, so a
            // box naming the wrong method or place fails.
            EXPECT_EQ(lastBox(), RWCString(op.name) + " anropas med " + t.failure +
                                     form.fieldReference(t.pageId, t.instance, t.fieldNo));
            EXPECT_EQ(mainWindow.boxes[0].style, kit::mb::IconStop);
            EXPECT_EQ(mainWindow.boxes[0].caption, getProgramCaption());
        }
    }
    // The text write into a number field left it alone; the number write left the text alone.
    EXPECT_EQ(value(kDouble)->number, 0.0);
    EXPECT_EQ(value(kText)->text, "abc");

    // Page-id form: instance 0 finds nothing; the field-id form reads the own instance.
    list().addForm(160, 2, 2, 0, 1, 0);
    CUxForm second(&list(), 160005, 2);
    mainWindow.clearRecords();
    // The value is stored directly in instance 2, so the reads below do not depend on a write
    // through the API.
    value(160005012, 2)->number = 4.0;
    // Instance 0 is taken literally when a page id is given, and no such instance exists. The next
    // call names no instance and reads the form's own, number 2.
    EXPECT_EQ(second.getField(160005, 0, 12), 0.0);
    EXPECT_EQ(second.getFieldValue(160005012), 4.0);
    EXPECT_EQ(second.getField(160005, 3, 12), 0.0);
    EXPECT_TRUE(mainWindow.boxes.empty());
    // A write to a form the return does not hold still says so.
    second.setField(160005, 3, 12, 1.0);
    EXPECT_EQ(lastBox(), "setField anropas med icke existerande blankett. (Nr3-K1-2,12)");
}

// Reading a text field as a number would normally show a box; during a quiet recalculation it must
// still yield 0 but show nothing.
TEST_F(FieldApiTest, QuietModeDropsTheBoxButNotTheResult)
{
    struct Quiet : CUxForm {
        using CUxForm::CUxForm;
        // The refused read comes first, so the write after it also shows that a refusal does not
        // stop the recalculation.
        int recalculate() override
        {
            read = getFieldValue(kText);
            setFieldValue(kDouble, 3.0);
            return 0;
        }
        // Starts at -1 so that the 0 expected afterwards proves that the read took place.
        double read = -1;
    } form(&list(), 160000, 1);
    form.recalculateQuiet();
    EXPECT_EQ(form.read, 0.0);
    EXPECT_EQ(value(kDouble)->number, 3.0); // writes go on while recalculating
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(FieldApiTest, NumbersAndTexts)
{
    CUxForm form(&list(), 160000, 1);
    struct Case {
        int field;
        double in, stored;
    };
    // Long fields round to whole numbers, with the limit a little below one half: 2.4995 becomes 3
    // but 2.4994 becomes 2. The negative half -2.5 goes up to -2. Double fields keep what they are
    // given. The -7.2 must stay the last long case, since the -7 it leaves is read further down.
    for (const Case& c : {Case{kLong, 2.4995, 3}, Case{kLong, 2.4994, 2}, Case{kLong, -2.5, -2}, Case{kLong, -7.2, -7},
                          Case{kDouble, 2.4995, 2.4995}, Case{kDouble, -1.0, -1.0}}) {
        form.setFieldValue(c.field, c.in);
        EXPECT_EQ(form.getFieldValue(c.field), c.stored) << c.field << " " << c.in;
    }

    RWCString out;
    form.setFieldText(kText, "Öre");
    EXPECT_EQ(form.getFieldText(out, kText), "Öre");
    // The text read returns the caller's own string, so the result lives as long as that string
    // does.
    EXPECT_EQ(&form.getFieldText(out, kText), &out);

    // A number from either kind.
    form.setFieldText(kText, "12.5");
    // The text "12.5" is converted to a number, where getFieldValue would refuse the text field.
    EXPECT_EQ(form.getFieldAsNumber(kText), 12.5);
    EXPECT_EQ(form.getFieldAsNumber(kLong), -7.0);

    // Program writes leave the user's mark alone.
    form.setUserEntered(kDouble, 1);
    form.setFieldValue(kDouble, 9.0);
    EXPECT_EQ(form.isUserEntered(kDouble), 1);
    form.setUserEntered(kDouble, 0);
    EXPECT_EQ(form.isUserEntered(kDouble), 0);

    // Another instance by the field-id form.
    list().addForm(160, 2, 2, 0, 1, 0);
    // The third argument names the instance; instance 1 must keep the 9 written above.
    form.setFieldValue(kDouble, 5.0, 2);
    EXPECT_EQ(value(kDouble, 2)->number, 5.0);
    EXPECT_EQ(value(kDouble, 1)->number, 9.0);
    EXPECT_TRUE(mainWindow.boxes.empty());

    // A value of neither kind is refused by both.
    form.getFieldValue(kUntyped);
    EXPECT_EQ(lastBox(), "getField anropas med icke numerisk fältattribut. (K1-1,8)");
    form.getFieldText(out, kUntyped);
    EXPECT_EQ(lastBox(), "getXField anropas med numerisk fältattribut. (K1-1,8)");
}

TEST_F(FieldApiTest, CheckMarksEmptinessAndClearing)
{
    CUxForm form(&list(), 160000, 1);
    // The check is case-sensitive: a capital X counts as set, a small x does not, and neither
    // causes a box.
    form.setFieldText(kCheck, "X");
    EXPECT_EQ(form.isXSet(kCheck), 1);
    form.setFieldText(kCheck, "x");
    EXPECT_EQ(form.isXSet(kCheck), 0);
    EXPECT_TRUE(mainWindow.boxes.empty());
    // On a number field the answer is 0 together with a box.
    EXPECT_EQ(form.isXSet(kDouble), 0);
    EXPECT_EQ(lastBox(), "isXSet anropas med numerisk värde."); // no field reference

    EXPECT_EQ(form.isFieldEmpty(kDouble), 1);
    // Filled means other than zero, so a negative fraction counts too.
    form.setFieldValue(kDouble, -0.5);
    EXPECT_EQ(form.isFieldFilled(kDouble), 1);
    EXPECT_EQ(form.isFieldEmpty(kText), 0);
    // One call clears both kinds: the number goes to 0 and the text to empty.
    form.clearFields({kDouble, kText});
    EXPECT_EQ(value(kDouble)->number, 0.0);
    EXPECT_EQ(value(kText)->text, "");
    EXPECT_EQ(form.isFieldEmpty(kText), 1);

    // A missing field is reported once, through the text read, and counts as empty.
    mainWindow.clearRecords();
    EXPECT_EQ(form.isFieldEmpty(kMissing), 1);
    // A single box shows that the emptiness check stops after the failed text read and does not
    // try a number read as well.
    ASSERT_EQ(mainWindow.boxes.size(), 1u);
    EXPECT_EQ(lastBox(), "getXField anropas med icke existerande fältnummer. (K1-1,99)");
}

TEST_F(FieldApiTest, YearsAndStyledValues)
{
    CUxForm form(&list(), 160000, 1);
    // The second argument picks the year, 1 giving 2007 and 0 giving 2006. A number field receives
    // it as a number and a text field as digits.
    form.setTaxeringsarOrInkomstar(kLong, 1);
    form.setTaxeringsarOrInkomstar(kText, 0);
    EXPECT_EQ(value(kLong)->number, 2007.0);
    EXPECT_EQ(value(kText)->text, "2006");

    form.setStyledText(kText, "Arial", 10, 0, 1, 700, 0, 0, 0, "L", 0, "Summa");
    EXPECT_EQ(value(kText)->text, makeStyledText("Arial", 10, 0, 1, 700, 0, 0, 0, "L", 0, "Summa"));
    // A styled number is kept in two parts: 12.6 is rounded to 13 in the number, while the text
    // holds the style with empty content.
    form.setStyledNumber(kLong, "Arial", 10, 0, 1, 700, 0, 0, 0, "R", 0, 12.6);
    EXPECT_EQ(value(kLong)->number, 13.0);
    EXPECT_EQ(value(kLong)->text, makeStyledText("Arial", 10, 0, 1, 700, 0, 0, 0, "R", 0, ""));
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(FieldApiTest, FieldChangedMarksTheFieldAndClearsTheMainFormMark)
{
    // The main form starts out marked, so that the change event has a mark to remove.
    list().addForm(102, 1, 2, 0, 1, INSTANCE_MARK);
    CUxForm page(&list(), 160000, 1);
    FormEvent e;
    e.code = formevent::FieldChanged;
    // The event carries the field number within the page, so 1 here means kDouble.
    e.field = 1;
    EXPECT_EQ(page.dispatchProcess(e), 0);
    EXPECT_EQ(page.isUserEntered(kDouble), 1);
    EXPECT_EQ(page.isInstanceMarked(102, 1), 0);

    // The event removed the mark, so it is set again to show that the quiet call removes it too.
    // Unlike the event, the quiet call leaves the field without the user's mark.
    page.setInstanceMark(102, 1, 1);
    page.fieldChangedQuiet(kText);
    EXPECT_EQ(page.isInstanceMarked(102, 1), 0);
    EXPECT_EQ(page.isUserEntered(kText), 0);
}

// The order of the calls is part of the test: command 64 answers 1 the first time and 0 the
// second, with only a repeated 128 between them.
TEST_F(FieldApiTest, FieldFlagCommands)
{
    CUxForm page(&list(), 160000, 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 128), 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 64), 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 128), 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 64), 0);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 0x8000), 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 0x4000), 1);
    // The mark is set through its own method first, and the command on the next line then answers
    // 1.
    page.setBerakningshjalpMark(kDouble, 0, 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 0x40000), 1);
    EXPECT_EQ(page.fieldFlagCommand(kDouble, 2), 0);
}

// A journal tells a value or instance that each writer of the field API left other than it was from
// one put back as it was; the change is counted for the form written.
TEST_F(FieldApiTest, JournalTellsWhatTheFieldApiLeftChanged)
{
    CUxForm page(&list(), 160000, 1);
    RWCString text;
    // Keeps the original "abc", which the two text cases need to put the value back.
    page.getFieldText(text, kText, 1);
    struct Write {
        const char* what;
        std::function<void()> change, back;
    };
    // Each pair changes something and then restores it. The toggle is its own reverse, so both
    // halves make the same call.
    const Write writes[] = {
        {"a number", [&] { page.setFieldValue(kDouble, 5, 1); }, [&] { page.setFieldValue(kDouble, 0, 1); }},
        {"a text", [&] { page.setFieldText(kText, "xyz", 1); }, [&] { page.setFieldText(kText, text, 1); }},
        {"a raw text", [&] { page.setFieldTextRaw(160000, 1, 2, "raw"); },
         [&] { page.setFieldTextRaw(160000, 1, 2, text); }},
        {"a value's flag", [&] { page.setFieldHiddenOfInstance(kDouble, 1, 1); },
         [&] { page.setFieldHiddenOfInstance(kDouble, 1, 0); }},
        {"a toggled flag", [&] { page.toggleExplicitZero(kDouble); }, [&] { page.toggleExplicitZero(kDouble); }},
        {"an instance's mark", [&] { page.setInstanceMark(160, 1, 1); }, [&] { page.setInstanceMark(160, 1, 0); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        const std::uint64_t counted = valuechanges::ofForm(160);
        // Opened anew in each round, after the previous round's journal has ended; one opened
        // inside another could not tell changes apart.
        const valuechanges::Journal journal;
        EXPECT_FALSE(journal.changedAny());
        w.change();
        EXPECT_TRUE(journal.changedAny());
        EXPECT_GT(valuechanges::ofForm(160), counted);
        w.back();
        // The journal compares contents, so two writes that cancel out count as no change.
        EXPECT_FALSE(journal.changedAny());
    }
    // An instance flag the asker names is not looked at.
    {
        // The block ends this journal before the outer one below is opened.
        const valuechanges::Journal journal;
        page.setInstanceMark(160, 1, 1);
        EXPECT_FALSE(journal.changedAny(INSTANCE_MARK));
        page.setInstanceMark(160, 1, 0);
    }
    // A journal opened inside another keeps nothing: it cannot tell, so it answers changed.
    const valuechanges::Journal outer;
    const valuechanges::Journal inner;
    EXPECT_FALSE(outer.changedAny());
    EXPECT_TRUE(inner.changedAny());
}

// A value or instance the journal kept that goes meanwhile (its form removed) makes it answer that
// values changed, without looking at what is gone.
TEST_F(FieldApiTest, JournalOfAValueThatWentAnswersChanged)
{
    for (bool instanceOnly : {false, true}) {
        // The form is added before the journal opens and removed while it is open, so each round
        // needs a new instance 2.
        list().addForm(160, 2, 2, 0, 1, 0);
        CUxForm page(&list(), 160000, 2);
        const valuechanges::Journal journal;
        if (instanceOnly)
            page.setInstanceMark(160, 2, 1);
        else
            page.setFieldValue(kDouble, 5, 2);
        list().removeForm(160, 2);
        EXPECT_TRUE(journal.changedAny()) << instanceOnly;
    }
}

// A field's change marks it as typed by the user, but for a button's: a click is no entry.
TEST_F(FieldApiTest, AChangeMarksTheFieldTypedButNotAButton)
{
    CUxForm page(&list(), 160000, 1);
    page.fieldChanged(kDouble);
    // Field 9 is the button on the fixture page.
    page.fieldChanged(160000009);
    EXPECT_EQ(page.isUserEntered(kDouble, 1), 1);
    EXPECT_EQ(page.isUserEntered(160000009, 1), 0);
}

} // namespace
