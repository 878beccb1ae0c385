#include "forms/model/FormLists.h"
#include "core/ShownNames.h"

#include "returnforms/testing/PageFixture.h"
#include "core/DateUtil.h"
#include "core/Files.h"
#include "forms/definitions/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>

using formtest::control;

namespace {

class FormListsTest : public formtest::PageFixture {};

TEST_F(FormListsTest, NewInstanceTakesEveryDefaultFromTheDefinitionFile)
{
    writePage(160000, {
                          control(1, DOUBLE_FIELD, "12.5"),
                          control(2, LONG_FIELD, "2.5"),
                          control(3, SINGLE_FIELD, " 1 000.5"),
                          control(4, TEXT_FIELD, "abc"),
                          control(5, DATE_FIELD, "d"),
                          control(6, DATE_FIELD, "D"),
                          control(7, DATE_FIELD, "20060101"),
                          control(8, BITMAPBUTTON_FIELD, "knapp"),
                          control(9, BITMAPBUTTON_FIELD, "c:\\bilder\\knapp.bmp"),
                          control(10, TABLE_FIELD, "3x10"),
                          control(11, TABLE_FIELD, "2X4"),
                          control(12, CHECK_BOX | NO_DISPLAY, "X"),
                      });
    CForm2Dlist list;
    CFormInstance* f = list.addForm(160, 1, 1, 0, 1, 0);
    ASSERT_EQ(f->pageCount, 1);
    const CPageValues* p = f->findPage(160000);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->fieldCount, 12);

    EXPECT_DOUBLE_EQ(p->findField(1)->number, 12.5);
    EXPECT_DOUBLE_EQ(p->findField(2)->number, 3.0);
    EXPECT_DOUBLE_EQ(p->findField(3)->number, 1000.5);
    EXPECT_EQ(p->findField(3)->text, " 1 000.5");
    EXPECT_EQ(p->findField(4)->text, "abc");
    EXPECT_DOUBLE_EQ(p->findField(4)->number, 0.0);
    EXPECT_EQ(p->findField(5)->text, getToday());
    EXPECT_EQ(p->findField(6)->text, getToday());
    EXPECT_EQ(p->findField(7)->text, "20060101");
    EXPECT_EQ(p->findField(8)->text, getProgramFolder() + "\\knapp.bmp");
    EXPECT_EQ(p->findField(9)->text, "c:\\bilder\\knapp.bmp");
    ASSERT_NE(p->findField(10)->getTable(), nullptr);
    EXPECT_EQ(p->findField(10)->getTable()->model().columns(), 3);
    EXPECT_EQ(p->findField(10)->getTable()->model().rows(), 10);
    EXPECT_EQ(p->findField(11)->getTable()->model().columns(), 2);
    EXPECT_EQ(p->findField(11)->getTable()->model().rows(), 4);
    EXPECT_EQ(p->findField(4)->getTable(), nullptr);
    EXPECT_EQ(p->findField(12)->flags, CHECK_BOX | NO_DISPLAY);
    // Fields keep the file's order.
    EXPECT_EQ(p->fields.first()->fieldNo, 1);
    EXPECT_EQ(p->fields.last()->fieldNo, 12);
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(FormListsTest, PagesComeFromTheFormsDefinitionFilesInPageIdOrder)
{
    for (int id : {310015, 310005, 310000, 310010})
        writeNumberPage(id, {1});
    writeNumberPage(3100050, {1}); // not "310" + three characters
    writeNumberPage(311000, {1});
    CForm2Dlist list;
    const CFormInstance* f = list.addForm(310, 1, 1, 0, 1, 0);
    ASSERT_EQ(f->pageCount, 4);
    std::vector<int> ids;
    for (const CPageValues* p : f->pages)
        ids.push_back(p->pageId);
    EXPECT_EQ(ids, (std::vector<int>{310000, 310005, 310010, 310015}));

    EXPECT_EQ(f->firstPageId(), 310000);
    EXPECT_EQ(f->lastPageId(), 310015);
    EXPECT_EQ(f->nextPageId(310005), 310010);
    EXPECT_EQ(f->nextPageId(310015), 0);
    EXPECT_EQ(f->previousPageId(310005), 310000);
    EXPECT_EQ(f->previousPageId(310000), 0);

    // A form without definition files has no pages.
    EXPECT_EQ(list.addForm(312, 1, 2, 0, 1, 0)->pageCount, 0);
}

TEST_F(FormListsTest, PageIdsFollowTheProgramFolderWhenItChanges)
{
    namespace fs = std::filesystem;
    writeNumberPage(310000, {1});
    // An older folder: its listing may be kept.
    fs::last_write_time(programFolder(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    EXPECT_EQ(findDefinitionPageIds(310), (std::vector<int>{310000}));
    EXPECT_EQ(findDefinitionPageIds(310), (std::vector<int>{310000}));
    // A page added (or removed) changes the folder, and the next lookup sees it at once.
    writeNumberPage(310005, {1});
    EXPECT_EQ(findDefinitionPageIds(310), (std::vector<int>{310000, 310005}));
    fs::last_write_time(programFolder(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    fs::remove(programFolder() / "310000.ctl");
    EXPECT_EQ(findDefinitionPageIds(310), (std::vector<int>{310005}));
}

TEST_F(FormListsTest, ANewInstanceReadsItsPageOnceWhileTheFileStandsAndAgainWhenItChanges)
{
    namespace fs = std::filesystem;
    const fs::path file = programFolder() / "310000.ctl";
    auto age = [&](int minutes) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
    };
    writePage(310000, {control(1, DOUBLE_FIELD, "5")});
    age(2);
    const std::uint64_t reads = definitionFileReads();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CPageValues(310000, 0).findField(1)->number, 5.0);
    EXPECT_EQ(definitionFileReads() - reads, 1u);
    // Written again, of the same size, with an older time than the first: read again.
    writePage(310000, {control(1, DOUBLE_FIELD, "7")});
    age(3);
    EXPECT_EQ(CPageValues(310000, 0).findField(1)->number, 7.0);
    // Just written: read every time, as its time may not yet tell the next change.
    writePage(310000, {control(1, DOUBLE_FIELD, "8")});
    EXPECT_EQ(CPageValues(310000, 0).findField(1)->number, 8.0);
    writePage(310000, {control(1, DOUBLE_FIELD, "9")});
    EXPECT_EQ(CPageValues(310000, 0).findField(1)->number, 9.0);
}

// Removing every instance of a form at once takes what a walk by number meets, of each number the
// first in list order, and keeps the lookups and the family index right.
TEST_F(FormListsTest, RemovingAFormsInstancesTakesWhatAWalkMeets)
{
    CForm2Dlist list;
    auto append = [&](int formNo, int instance, int attachment, int parent) {
        auto* f = new CFormInstance();
        f->formNo = formNo;
        f->instance = instance;
        f->attachmentNo = attachment;
        f->parentAttachmentNo = parent;
        list.appendInstance(f);
        return f;
    };
    append(160, 1, 1, 0);
    append(945, 1, 2, 1);
    append(945, 3, 3, 1);
    CFormInstance* second = append(945, 3, 4, 1);
    append(945, 2, 5, 0);
    ASSERT_EQ(list.instancesOfForm(945).size(), 3u);
    ASSERT_EQ(list.attachedInstances(945, 1).size(), 2u);
    list.removeInstancesOf(945);
    EXPECT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.instances.count(), 2u);
    EXPECT_EQ(list.findForm(945, 3), second);
    EXPECT_EQ(list.findForm(945, 1), nullptr);
    EXPECT_EQ(list.instancesOfForm(945), (std::vector<CFormInstance*>{second}));
    EXPECT_EQ(list.attachedInstances(945, 1), (std::vector<CFormInstance*>{second}));
    EXPECT_EQ(list.instanceNumbersInWalkOrder(945), (std::vector<int>{3}));

    // An instance added and one removed after: the family index follows.
    CFormInstance* added = append(945, 1, 6, 1);
    EXPECT_EQ(list.attachedInstances(945, 1), (std::vector<CFormInstance*>{added, second}));
    list.removeForm(945, 3);
    EXPECT_EQ(list.attachedInstances(945, 1), (std::vector<CFormInstance*>{added}));
    second = nullptr;
    list.findForm(160, 1)->parentAttachmentNo = 6;
    EXPECT_EQ(list.attachedInstances(160, 6).size(), 1u);
}

TEST_F(FormListsTest, MissingDefinitionFileShowsTheErrorAndLeavesThePageEmpty)
{
    CPageValues missing(999000, 0);
    EXPECT_EQ(missing.fieldCount, 0);
    ASSERT_EQ(mainWindow.boxes.size(), 1u);
    EXPECT_EQ(mainWindow.boxes[0].text, "Kan inte hitta fil med fältinformation.");
    EXPECT_EQ(mainWindow.boxes[0].caption, getProgramCaption());
    EXPECT_EQ(mainWindow.boxes[0].style & kit::mb::IconMask, kit::mb::IconStop);

    // An empty file is a page without fields, not an error.
    writePage(998000, {});
    CPageValues empty(998000, 0);
    EXPECT_EQ(empty.fieldCount, 0);
    EXPECT_EQ(mainWindow.boxes.size(), 1u);
}

TEST_F(FormListsTest, AddFormReturnsTheExistingInstanceUnchanged)
{
    CForm2Dlist list;
    CFormInstance* first = list.addForm(312, 1, 4, 2, 1, INSTANCE_MARKED_FOR_PRINT);
    CFormInstance* again = list.addForm(312, 1, 9, 9, 4, 0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->attachmentNo, 4);
    EXPECT_EQ(again->parentAttachmentNo, 2);
    EXPECT_EQ(again->series, 1);
    EXPECT_EQ(again->flags, INSTANCE_MARKED_FOR_PRINT);
    EXPECT_EQ(list.count, 1);

    list.addForm(312, 2, 5, 0, 1, 0);
    list.removeForm(312, 1);
    list.removeForm(312, 7); // none: nothing
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.findForm(312, 1), nullptr);
    EXPECT_NE(list.findForm(312, 2), nullptr);
    EXPECT_EQ(list.findForm(312, 0), nullptr); // instance 0 is not mapped here
}

TEST_F(FormListsTest, WalksOverInstancesAttachmentNumbersAndSeries)
{
    CForm2Dlist list;
    list.addForm(275, 5, 7, 0, 1, 0);
    list.addForm(275, 1, 3, 0, 1, 0);
    list.addForm(275, 2, 12, 0, 1, 0);
    list.addForm(390, 1, 1, 0, 4, 0);
    list.addForm(294, 1, 2, 0, 2, 0);

    struct Case {
        const char* what;
        int got;
        int want;
    };
    const Case cases[] = {
        {"first instance", list.firstInstance(275), 1},
        {"last instance", list.lastInstance(275), 5},
        {"next of 2", list.nextInstance(275, 2), 5},
        {"next of 3", list.nextInstance(275, 3), 5},
        {"next of 5", list.nextInstance(275, 5), 0},
        {"previous of 5", list.previousInstance(275, 5), 2},
        {"previous of 1", list.previousInstance(275, 1), 0},
        {"instances of a missing form", list.firstInstance(280), 0},
        {"first attachment", list.firstAttachmentNumber(1), 3},
        {"last attachment", list.lastAttachmentNumber(1), 12},
        {"next attachment of 3", list.nextAttachmentNumber(3, 1), 7},
        {"previous attachment of 12", list.previousAttachmentNumber(12, 1), 7},
        {"previous attachment of 3", list.previousAttachmentNumber(3, 1), 0},
        {"attachments of series 4", list.lastAttachmentNumber(4), 1},
        {"first series", list.firstSeries(), 1},
        {"last series", list.lastSeries(), 4},
        {"next series of 1", list.nextSeries(1), 2},
        {"next series of 4", list.nextSeries(4), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;

    EXPECT_EQ(list.findByAttachmentNumber(12)->instance, 2);
    EXPECT_EQ(list.findByAttachmentNumber(1), nullptr); // attachment 1 is in series 4
    EXPECT_EQ(list.findInSeries(1, 4)->formNo, 390);
}

TEST_F(FormListsTest, ResetToDefaultsRestoresTheDefinitionAndClearsStateBits)
{
    writePage(160000, {control(1, LONG_FIELD, "7.5"), control(2, TEXT_FIELD, "abc"),
                       control(3, DATE_FIELD, "d")});
    CForm2Dlist list;
    CPageValues* p = list.addForm(160, 1, 1, 0, 1, 0)->findPage(160000);
    for (CFieldValue* v : p->fields) {
        v->number = 42;
        v->text = "ändrad";
        v->flags |= VALUE_USER_ENTERED | VALUE_EXPLICIT_ZERO;
    }
    // A value without a control stays as it is.
    p->appendField(new CFieldValue(50, 5.0, "egen", TEXT_FIELD | VALUE_USER_ENTERED));

    p->resetToDefaults();
    EXPECT_DOUBLE_EQ(p->findField(1)->number, 8.0);
    EXPECT_EQ(p->findField(1)->text, "7.5");
    EXPECT_EQ(p->findField(2)->text, "abc");
    EXPECT_DOUBLE_EQ(p->findField(2)->number, 0.0);
    EXPECT_EQ(p->findField(3)->text, "d"); // the date rule of a new page is not applied
    for (int no : {1, 2, 3})
        EXPECT_FALSE(p->findField(no)->hasBits(VALUE_USER_ENTERED | VALUE_EXPLICIT_ZERO)) << no;
    EXPECT_EQ(p->findField(50)->text, "egen");
    EXPECT_TRUE(p->findField(50)->hasBits(VALUE_USER_ENTERED));
}

TEST_F(FormListsTest, FieldStorageBindsEachTypeToTheMemberHoldingItsValue)
{
    writePage(160000, {control(3, DOUBLE_FIELD, "1"), control(7, TEXT_FIELD, "t"), control(12, TABLE_FIELD, "2x2"),
                       control(20, DATE_FIELD, "20060101")});
    CForm2Dlist list;
    CPageValues* p = list.addForm(160, 1, 1, 0, 1, 0)->findPage(160000);
    CFieldStorage storage;
    p->bindFieldStorage(storage);
    EXPECT_EQ(storage.getFieldCount(), 4);
    EXPECT_GE(storage.size(), 21);
    EXPECT_EQ(storage.get(3)->number, &p->findField(3)->number);
    EXPECT_EQ(storage.get(3)->text, nullptr);
    EXPECT_EQ(storage.get(7)->text, &p->findField(7)->text);
    EXPECT_EQ(storage.get(12)->table, p->findField(12)->getTable());
    EXPECT_EQ(storage.get(20)->text, &p->findField(20)->text);
    EXPECT_EQ(storage.get(5)->number, nullptr);
    EXPECT_EQ(storage.get(5)->text, nullptr);
    // Editing through the binding changes the return's value.
    *storage.get(3)->number = 99;
    EXPECT_DOUBLE_EQ(p->findField(3)->number, 99.0);

    // Values with numbers no page can have stay in the page, unbound, and never size the storage.
    for (int no : {INT_MAX, 100000000, 1000, -1})
        p->appendField(new CFieldValue(no, 7, "", DOUBLE_FIELD));
    CFieldStorage again;
    p->bindFieldStorage(again);
    EXPECT_EQ(again.size(), 21);
    EXPECT_EQ(again.get(1000), nullptr);
    EXPECT_EQ(again.get(-1), nullptr);
    EXPECT_EQ(p->fieldCount, 8);
    EXPECT_NE(p->findField(INT_MAX), nullptr);
}

TEST(FieldTable, CellsGrowClearAndCopy)
{
    CFieldTable t(2, 2);
    t.setCell(4, 3, "x");
    EXPECT_EQ(t.model().columns(), 4);
    EXPECT_EQ(t.model().rows(), 3);
    EXPECT_EQ(t.getColumnCount(), 2); // the counts follow only clear and copy
    EXPECT_EQ(t.getCell(4, 3), "x");
    EXPECT_EQ(t.getCell(1, 1), "");
    EXPECT_EQ(t.findRow(4, "x"), 3);
    EXPECT_EQ(t.findRow(0, "x"), 0);
    EXPECT_EQ(t.findRow(5, "x"), 0);

    zTableLargeModel copy;
    t.copyCellsTo(&copy);
    t.clear();
    EXPECT_EQ(t.getCell(4, 3), "");
    EXPECT_EQ(t.getColumnCount(), 4);
    EXPECT_EQ(t.getRowCount(), 3);
    t.copyCellsFrom(&copy);
    EXPECT_EQ(t.getCell(4, 3), "x");
    t.copyCellsFrom(nullptr);
    EXPECT_EQ(t.getCell(4, 3), "x");
}

TEST(FieldValue, LongStoresAreRoundedHalfUp)
{
    CFieldValue l(1, 0, "0", LONG_FIELD);
    CFieldValue d(2, 0, "0", DOUBLE_FIELD);
    setFieldValueNumber(l, 2.5);
    setFieldValueNumber(d, 2.5);
    EXPECT_DOUBLE_EQ(l.number, 3.0);
    EXPECT_DOUBLE_EQ(d.number, 2.5);
    setFieldValueNumber(l, -2.5);
    EXPECT_DOUBLE_EQ(l.number, -2.0);
}

} // namespace
