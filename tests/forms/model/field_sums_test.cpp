/*
 * Checks how CUxForm adds, counts and compares fields: over attached forms, over lists and ranges
 * of its own fields and over instances, and how it keeps check boxes exclusive. SetUp builds a
 * small tree of K1 forms with K4 forms below them. The K4 amounts are 1, 10, 100 and 1000, so each
 * sum reveals exactly which forms were included. Misuse of a field kind shows up as a box in the
 * main window, which is why many tests also check that none appeared.
 */
#include "forms/model/UxForm.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

using formtest::control;

namespace {

// K1 (160) fields.
constexpr int kA = 160000001;
constexpr int kText = 160000002;
constexpr int kB = 160000003;
constexpr int kLong = 160000004;
constexpr int kBox1 = 160000006;
constexpr int kBox2 = 160000007;
constexpr int kBox3 = 160000008;
// The rows lie ten numbers apart for the range sums, and their preset values 1, 2 and 4 give each
// selection its own total.
constexpr int kRow1 = 160000011;
constexpr int kRow2 = 160000021;
constexpr int kRow3 = 160000031;
// K4 (225) fields.
constexpr int kAmount = 225000001;
constexpr int kMark = 225000002;
constexpr int kKey = 225000003;

class FieldSumsTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        // Values given here are the page's presets, so an instance that nothing has written to
        // still shows 1, 2 and 4 in its rows.
        writePage(160000, {control(1, DOUBLE_FIELD, "0"), control(2, TEXT_FIELD, ""), control(3, DOUBLE_FIELD, "0"),
                           control(4, LONG_FIELD, "0"), control(6, CHECK_BOX, ""), control(7, CHECK_BOX, ""),
                           control(8, CHECK_BOX, ""), control(11, DOUBLE_FIELD, "1"), control(21, DOUBLE_FIELD, "2"),
                           control(31, DOUBLE_FIELD, "4")});
        writePage(225000, {control(1, DOUBLE_FIELD, "0"), control(2, CHECK_BOX, ""), control(3, TEXT_FIELD, "")});
        // Two K1 with attachment numbers 1 and 2, and one that is attached to nothing.
        list().addForm(160, 1, 1, 0, 1, 0);
        list().addForm(160, 2, 2, 0, 1, 0);
        // Its attachment number 0 equals the parent number of the unattached K4, so a plain
        // comparison of the two would wrongly join them.
        list().addForm(160, 5, 0, 0, 1, 0);
        // K4: 1 and 4 below K1 nr 1, 2 below K1 nr 2, 3 attached to nothing.
        struct Child {
            int instance, attachment, parent;
            double amount;
            const char* mark;
            const char* key;
        };
        for (const Child& c : {Child{1, 3, 1, 1, "X", ""}, Child{2, 5, 2, 10, "X", "ABC"},
                               Child{3, 6, 0, 1000, "X", "ABC"}, Child{4, 7, 1, 100, "", "abc"}}) {
            // The form has to be in the list before the object below writes its fields.
            list().addForm(225, c.instance, c.attachment, c.parent, 1, 0);
            CUxForm k4(&list(), 225000, c.instance);
            k4.setFieldValue(kAmount, c.amount);
            k4.setFieldText(kMark, c.mark);
            k4.setFieldText(kKey, c.key);
        }
    }
    CForm2Dlist& list() { return mainWindow.formList; }
};

TEST_F(FieldSumsTest, AttachmentsOfTheOwnParentInstance)
{
    CUxForm k1(&list(), 160000, 1);
    EXPECT_EQ(k1.hasAttachment(160, 225), 1);
    EXPECT_EQ(k1.countAttachments(160, 225), 2);
    EXPECT_EQ(k1.firstAttachment(160, 225), 1);
    // K4 instances 1 and 4 belong to K1 nr 1: 1 + 100 = 101.
    EXPECT_EQ(k1.sumOverAttachments(160, 225, kAmount), 101.0);
    EXPECT_EQ(k1.instanceCount(225), 4);
    EXPECT_EQ(k1.hasAttachment(999, 225), 0);

    // A missing parent instance, and one attached to nothing, have no attachments: the unattached
    // K4 never counts.
    for (int own : {3, 5}) {
        CUxForm missing(&list(), 160000, own);
        EXPECT_EQ(missing.hasAttachment(160, 225), 0) << own;
        EXPECT_EQ(missing.countAttachments(160, 225), 0) << own;
        EXPECT_EQ(missing.firstAttachment(160, 225), 0) << own;
        EXPECT_EQ(missing.sumOverAttachments(160, 225, kAmount), 0.0) << own;
    }

    // The second argument is the series to replace, not an instance: 1 becomes 4 on K4 instance 3
    // too, and a later call for series 2 leaves that 4 alone.
    k1.changeSeries(225, 1, 4);
    EXPECT_EQ(k1.getSeries(225, 3), 4);
    k1.changeSeries(225, 2, 1);
    EXPECT_EQ(k1.getSeries(225, 3), 4);
}

TEST_F(FieldSumsTest, SumsOverAllAttachments)
{
    CUxForm k1(&list(), 160000, 1);
    // Covers the K4 below both K1, whichever K1 asks: 1 + 100 + 10 = 111, without the unattached
    // 1000. The text field in the list adds nothing and is not reported.
    EXPECT_EQ(k1.sumFieldsOverAllAttachments(160, 225, {kAmount, kKey}), 111.0);
    RWCString visited = "x";
    EXPECT_EQ(k1.sumFieldsOverAllAttachmentsListed(visited, 160, 225, {kAmount}), 111.0);
    // Attachment numbers are appended to what the string already holds, parent by parent: 3 and 7
    // below K1 nr 1, then 5 below nr 2.
    EXPECT_EQ(visited, "x3,7,5,");
    // Only ticked forms count: 1 + 10, while the 100 has an empty mark.
    EXPECT_EQ(k1.sumSpecialFieldsOnAllMultiples(160, 225, kMark, kAmount), 11.0);
    EXPECT_TRUE(mainWindow.boxes.empty());

    // Keys "", "ABC" and "abc" with amounts 1, 10 and 100, against "ABC" (byte order, case counts).
    struct Case {
        int op;
        double sum;
    };
    // Each sum spells out the keys that matched: 101 is "" and "abc", 110 is "ABC" and "abc". Code
    // 3 gives 0 although 1 and 2 give 10 and 100 by themselves, so codes are not combined bit by
    // bit.
    for (const Case& c : {Case{0, 1}, Case{1, 10}, Case{2, 100}, Case{4, 0}, Case{8, 11}, Case{16, 101},
                          Case{32, 1}, Case{64, 110}, Case{128, 10}, Case{2048, 110}, Case{3, 0}})
        EXPECT_EQ(k1.sumSpecialFieldsOnAllMultiples(160, 225, kKey, kAmount, "ABC", c.op), c.sum) << c.op;

    // The amount field must be numeric and the key field must not be. Either mistake is reported
    // with its own message and gives 0.
    EXPECT_EQ(k1.sumSpecialFieldsOnAllMultiples(160, 225, kMark, kKey), 0.0);
    EXPECT_EQ(mainWindow.boxes.back().text,
              "En eller fler av parametrarna till sumSpecialFieldsOnAllMultiples är icke numerisk.");
    EXPECT_EQ(k1.sumSpecialFieldsOnAllMultiples(160, 225, kAmount, kAmount, "", 0), 0.0);
    EXPECT_EQ(mainWindow.boxes.back().text,
              "En eller fler av parametrarna till sumSpecialFieldsOnAllMultiples är numerisk.");
    EXPECT_EQ(mainWindow.boxes.size(), 2u);
}

TEST_F(FieldSumsTest, SumsOverFieldsRangesAndInstances)
{
    CUxForm k1(&list(), 160000, 1);
    k1.setFieldValue(kA, 100);
    k1.setFieldValue(kB, -30.5);
    // The third argument is the instance, so this 7 must stay out of the sums for instance 1.
    k1.setFieldValue(kA, 7, 2);
    // 100 - 30.5 = 69.5. The text field and the field number that is not on the page are skipped
    // without a box.
    EXPECT_EQ(k1.sumFields({kA, kText, 160000099, kB}), 69.5);
    EXPECT_EQ(k1.sumFields({}), 0.0);
    // Lists built elsewhere.
    const int ids[] = {kA, kB};
    const std::vector<int> idVector{kA, kB};
    EXPECT_EQ(k1.sumFields(ids), 69.5);
    EXPECT_EQ(k1.sumFields(idVector), 69.5);
    EXPECT_EQ(k1.sumFields(std::span<const int>(idVector).first(1)), 100.0);
    EXPECT_EQ(k1.sumFieldsOfInstance(2, {kA, kB}), 7.0);
    // Subtracting the negative field adds it: 100 - (-30.5) = 130.5.
    EXPECT_EQ(k1.subtractFields(kA, kB), 130.5);
    EXPECT_EQ(k1.sumFieldOverInstances(kA), 107.0);
    EXPECT_TRUE(mainWindow.boxes.empty());

    // The upper end is included: fields 11, 21 and 31 give 1 + 2 + 4 = 7. One number less leaves
    // 31 out and gives 3.
    EXPECT_EQ(k1.sumFieldRange(kRow1, kRow1 + 20, 10, 0), 7.0);
    EXPECT_EQ(k1.sumFieldRange(kRow1, kRow1 + 19, 10, 0), 3.0);
    EXPECT_EQ(k1.sumFieldRange(kRow2, kRow1, 10, 0), 0.0);
    EXPECT_EQ(k1.sumFieldRange(kRow1, kRow3, 0, 0), 0.0); // a step that would never end
    EXPECT_TRUE(mainWindow.boxes.empty());
    // Step 1 visits fields 1, 2 and 3. The text field in the middle is reported but does not stop
    // the sum, unlike in sumFields, which skips it silently.
    EXPECT_EQ(k1.sumFieldRange(kA, kB, 1, 0), 69.5); // no kind check: the text field is reported
    ASSERT_EQ(mainWindow.boxes.size(), 1u);
    EXPECT_EQ(mainWindow.boxes[0].text, "getField anropas med icke numerisk fältattribut. (K1-1,2)");
}

TEST_F(FieldSumsTest, FieldTests)
{
    CUxForm k1(&list(), 160000, 1);
    k1.setFieldValue(kB, -1);
    EXPECT_EQ(k1.negativeField(kB), 1);
    EXPECT_EQ(k1.negativeField(kA), 0);
    EXPECT_EQ(k1.negativeField(kText), 0);
    EXPECT_EQ(mainWindow.boxes.back().text, "negativeField anropas med icke numerisk värde.");
    mainWindow.clearRecords();

    // An empty list has no filled field, yet all of its fields are filled.
    EXPECT_EQ(k1.anyFieldFilled({}), 0);
    EXPECT_EQ(k1.allFieldsFilled({}), 1);
    // The -1 in kB counts as filled and the 0 in kA does not, so "any" holds and "all" fails.
    EXPECT_EQ(k1.anyFieldFilled({kA, kB}), 1);
    EXPECT_EQ(k1.allFieldsFilled({kA, kB}), 0);
    // Instance 2 was never written to; its rows are filled by the page's presets.
    EXPECT_EQ(k1.allFieldsFilledOfInstance(2, {kRow1, kRow2}), 1);
    EXPECT_EQ(k1.anyFieldFilledOfInstance(2, {kA, kText}), 0);

    EXPECT_EQ(k1.Equal({}), 1);
    EXPECT_EQ(k1.Equal({kA, kLong}), 1); // 0 and 0
    EXPECT_EQ(k1.Equal({kText, kA}), 1); // a text first: no check at all
    EXPECT_EQ(k1.Equal({kA, kB}), 0);
    EXPECT_TRUE(mainWindow.boxes.empty());
    // Order matters: with the number first the text is reported, with the text first it was let
    // through.
    EXPECT_EQ(k1.Equal({kA, kText}), 0);
    EXPECT_EQ(mainWindow.boxes.back().text, "Equal anropas med både numerisk och sträng värde.");

    // Corrections override the base when above 0 or explicitly zero.
    k1.setFieldValue(kA, 500);
    k1.setFieldValue(kB, -5);
    // A negative correction is ignored and the base 500 stands, and so does it for a plain 0
    // below; marking that 0 as explicit makes it the result.
    EXPECT_EQ(k1.getCorrectedValue(kA, kB), 500.0);
    k1.setFieldValue(kB, 0);
    EXPECT_EQ(k1.getCorrectedValue(kA, kB), 500.0);
    k1.setExplicitZero(kB, 1);
    EXPECT_EQ(k1.getCorrectedValue(kA, kB), 0.0);
    k1.setFieldValue(kB, 40, 2);
    EXPECT_EQ(k1.getCorrectedValue(kA, kB, 2), 40.0);

    k1.setFieldValue(kA, 333);
    // 333 * 0.5 = 166.5 is rounded up to 167; rounding halves to the even number would give 166.
    k1.setScaledValue(kB, kA, 0.5);
    EXPECT_EQ(k1.getFieldValue(kB), 167.0);
}

TEST_F(FieldSumsTest, CheckBoxGroups)
{
    CUxForm k1(&list(), 160000, 1);
    auto boxes = [&] {
        RWCString a, b, c;
        k1.getFieldText(a, kBox1);
        k1.getFieldText(b, kBox2);
        k1.getFieldText(c, kBox3);
        return a + "|" + b + "|" + c;
    };
    k1.setXExclusive(kBox2, {kBox1, kBox3});
    EXPECT_EQ(boxes(), "|X|");
    // The group may name the box itself; it must still end up ticked.
    k1.setXExclusive(kBox1, {kBox2, kBox3, kBox1});
    EXPECT_EQ(boxes(), "X||");

    k1.setFieldText(kBox2, "X");
    // The box is ticked, so the others are cleared.
    k1.keepXExclusive(kBox1, {kBox2, kBox3});
    EXPECT_EQ(boxes(), "X||");
    k1.setFieldText(kBox1, "");
    k1.setFieldText(kBox3, "X");
    // The box is empty now, but the others are cleared all the same, which leaves the whole group
    // empty.
    k1.keepXExclusive(kBox1, {kBox2, kBox3});
    EXPECT_EQ(boxes(), "||");
    EXPECT_TRUE(mainWindow.boxes.empty());

    // A number field in a group is reported and left alone.
    k1.setFieldValue(kA, 3);
    // The box itself is still ticked after the report, so one wrong field does not cancel the
    // call.
    k1.setXExclusive(kBox1, {kA});
    EXPECT_EQ(mainWindow.boxes.back().text, "setField anropas med numerisk fältattribut. (K1-1,1)");
    EXPECT_EQ(k1.getFieldValue(kA), 3.0);
    EXPECT_EQ(boxes(), "X||");
}

} // namespace
