/*
 * Checks that a form list written to a kit::Archive reads back with the values it should have, and
 * that damaged or impossible input is refused. The tests either build a CForm2Dlist and send it
 * through save and load, or write the stored items by hand to reach values that an ordinary list
 * would not give. The hand-written bytes and the offset sums share one layout: 3 integers for the
 * list, 7 for an instance, 3 for a page, then for a field its flags, number, double, text and
 * whatever its type adds. A change to that layout means changing those sums as well. Several tests
 * also check that a refused read leaves the target list as it was.
 */
#include "forms/model/FormListArchive.h"

#include "returnforms/testing/PageFixture.h"
#include "returnforms/testing/ReturnBuilder.h"
#include "core/AmountMath.h"
#include "core/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <limits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using formtest::control;

namespace {

// Each test gets the environment and the temporary folder from PageFixture. The helpers go through
// memory archives, so a test needs a real file only for attachments or for the file reader itself.
class FormListArchiveTest : public formtest::PageFixture {
protected:
    // Uses EXPECT rather than ASSERT because the function returns a value, so a failed write is
    // reported but the test goes on with whatever bytes there are. A test that expects the write
    // to fail must call writeFormList itself.
    static std::string save(CForm2Dlist& list)
    {
        kit::Archive out = kit::Archive::memoryWriter();
        writeFormList(out, list);
        EXPECT_TRUE(out.isGood());
        return out.bytes();
    }

    static bool load(const std::string& bytes, CForm2Dlist& list, RWCString* message = nullptr)
    {
        kit::Archive in = kit::Archive::memoryReader(bytes);
        return readFormList(in, list, message);
    }

    // Counts the direct entries of the temporary folder, so that a test can compare before and
    // after and find a copy left behind. If the folder cannot be opened, the iterator made with ec
    // equals the end iterator and the count is 0.
    std::size_t tempFolderEntries() const
    {
        const auto& dir = kit::folders().tempFolder();
        std::error_code ec;
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir, ec), std::filesystem::directory_iterator()));
    }

    // A file outside the program folder with `size` bytes 0, 1, 2, ...
    RWCString attachment(std::size_t size)
    {
        const auto path = env().root() / "bilaga.bin";
        std::string bytes(size, '\0');
        // The values climb by 7 modulo 256: 0, 7, 14, up to 252, then 3. As 7 is odd, a run of 256
        // bytes holds each byte value once, including zeros and line ends that a text-mode copy
        // could change.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the path is handed out. The name is fixed: a second call under the
        // same root replaces the first file.
        std::ofstream(path, std::ios::binary) << bytes;
        return kit::testing::TempEnvironment::text(path);
    }
};

// A crafted list: one instance of form 160 with one page holding the given field bytes.
std::string listWithField(const std::function<void(kit::Archive&)>& field, int pageId = 160000)
{
    kit::Archive out = kit::Archive::memoryWriter();
    // In stored order: reservedB 0, reservedA 0, 1 instance; flags 0, form 160, instance 1,
    // attachment 0, parent 0, series 1, 1 page; page reserved 0, the page id, 1 field. The
    // callback must therefore write exactly one field, or the count no longer fits what follows.
    for (int v : {0, 0, 1, 0, 160, 1, 0, 0, 1, 1, 0, pageId, 1})
        out.writeInt(v);
    field(out);
    return out.bytes();
}

// Makes field 4 a table whose stated size is independent of the cells that follow, so the counts
// can contradict the data. The field text is left empty, which means the size can come from the
// two integers alone.
std::string tableField(std::int32_t columns, std::int32_t rows, const std::vector<const char*>& cells = {})
{
    return listWithField([&](kit::Archive& out) {
        out.writeInt(static_cast<int>(TABLE_FIELD));
        out.writeInt(4);
        out.writeDouble(0);
        out.writeText("");
        out.writeInt(columns);
        out.writeInt(rows);
        for (const char* c : cells)
            out.writeText(c);
    });
}

TEST_F(FormListArchiveTest, TableCountsFromTheFileNeverDriveALoopUnchecked)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int columns, rows;
    };
    // A side that is zero or negative gives an empty table and a successful read, however large
    // the other side is. The last case has 65536 x 65536 = 2^32 cells, a product that wraps to 0
    // in 32 bits, so a check done in that width would take it for an empty table.
    const Case cases[] = {
        {"0 columns, 2^31-1 rows", tableField(0, 0x7FFFFFFF), true, 0, 0},
        {"2^31-1 columns, 0 rows", tableField(0x7FFFFFFF, 0), true, 0, 0},
        {"negative columns", tableField(-3, 2), true, 0, 0},
        {"negative rows", tableField(2, INT_MIN), true, 0, 0},
        {"2 x 1", tableField(2, 1, {"", "b"}), true, 2, 1},
        {"a side beyond the largest", tableField(100001, 1), false, 0, 0},
        {"more cells than bytes", tableField(0x10000, 0x10000, {"a"}), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CForm2Dlist list;
        // ASSERT, because the lookups below dereference their results and need a list that was
        // read as expected.
        ASSERT_EQ(load(c.bytes, list), c.ok);
        if (!c.ok)
            continue;
        CFieldValue* v = list.findForm(160, 1)->findPage(160000)->findField(4);
        const zTableLargeModel& m = v->getTable()->model();
        EXPECT_EQ(m.columns(), c.columns);
        EXPECT_EQ(m.rows(), c.rows);
        // Saved again, an empty table is 0 x 0 with no cells.
        EXPECT_EQ(save(list), c.columns ? c.bytes : tableField(0, 0));
    }
}

TEST_F(FormListArchiveTest, FieldNumbersOutsideAPagesRangeAreRefused)
{
    // The accepted range is 0 to 999 with both ends included; -1 and 1000 are the nearest values
    // outside it.
    for (std::int32_t no : {-1, 1000, 100000000, INT_MAX, 0, 999}) {
        const std::string bytes = listWithField([&](kit::Archive& out) {
            out.writeInt(static_cast<int>(LONG_FIELD));
            out.writeInt(no);
            out.writeDouble(5);
            out.writeText("");
        });
        CForm2Dlist list;
        EXPECT_EQ(load(bytes, list), no >= 0 && no <= 999) << no;
    }
}

TEST_F(FormListArchiveTest, PageIdsNoFormCanHaveAreRefused)
{
    // Page ids are form * 1000 + 5 * page and form numbers are below 1000; above 2 147 483 the field
    // ids built from a page id would not fit in an int.
    for (std::int32_t id : {-5, 1000000, 2147484, INT_MAX, 0, 999995}) {
        const std::string bytes = listWithField(
            [&](kit::Archive& out) {
                out.writeInt(static_cast<int>(LONG_FIELD));
                out.writeInt(7);
                out.writeDouble(5);
                out.writeText("");
            },
            id);
        CForm2Dlist list;
        EXPECT_EQ(load(bytes, list), id >= 0 && id <= 999999) << id;
    }
}

// A Long value's stored number is read rounded half up, bit for bit as the rounding gives it: whole
// numbers, halves, 0 of either sign, the edge of exact doubles and numbers that are not finite.
TEST_F(FormListArchiveTest, LongNumbersReadRoundedHalfUpBitForBit)
{
    // This is 2^52, from where doubles have no fraction bits left. Just below it a half is still
    // exact, as in two52 - 0.5. Above it, adding 0.5 can move a whole number: 2^52 + 1 + 0.5 is a
    // tie that goes to the even 2^52 + 2. The values near 9.2e18 lie on either side of what a
    // 64-bit integer holds, so rounding through such an integer would fail for -9.3e18.
    const double two52 = 4503599627370496.0;
    const double cases[] = {0.0, -0.0, 1.0, -1.0, 3.0, -3.0, 2.5, -2.5, 0.4995, -0.4995, 1234567.0, 99.5005,
                            two52 - 1, -(two52 - 1), two52 - 0.5, two52, two52 + 1, -(two52 + 1), 9.2e18, -9.3e18,
                            1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double x : cases) {
        const std::string bytes = listWithField([&](kit::Archive& out) {
            out.writeInt(static_cast<int>(LONG_FIELD));
            out.writeInt(7);
            out.writeDouble(x);
            out.writeText("");
        });
        CForm2Dlist list;
        ASSERT_TRUE(load(bytes, list)) << x;
        const double read = list.findForm(160, 1)->findPage(160000)->findField(7)->number;
        // The reference is roundHalfUp itself, so this test ties the reader to that function and
        // does not say by itself what a given number rounds to.
        const double expected = roundHalfUp(x);
        // Comparing bits tells -0.0 from 0.0, which compare equal as doubles, and lets a NaN match
        // itself, which a comparison of doubles never does.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << x;
    }
}

TEST_F(FormListArchiveTest, AnAttachmentThatCannotBeCopiedOutWholeFailsTheRead)
{
    CForm2Dlist list;
    CFormInstance* f = new CFormInstance();
    // The appended items are not deleted here; they are handed over to the list. The instance and
    // page keep their default keys, which is why the loaded value is later reached through first()
    // and not by form number.
    list.appendInstance(f);
    CPageValues* p = new CPageValues();
    f->appendPage(p);
    p->appendField(new CFieldValue(1, 0, attachment(64 * 1024), PATH_FIELD));
    const std::string bytes = save(list);

    // The temporary folder has room for 4 KiB: the copy would be cut.
    const std::size_t before = tempFolderEntries();
    CForm2Dlist target;
    target.reservedA = 99;
    RWCString message;
    bool read = true;
    {
        // The limit lasts for this block. The 64 KiB attachment cannot fit in 4096 bytes, and the
        // checks after the block run without the limit.
        kit::testing::FileSizeLimit limit(4096);
        read = load(bytes, target, &message);
    }
    EXPECT_FALSE(read);
    // A copy that fails for lack of room gives its own message, not the general read error that
    // damaged bytes give.
    EXPECT_EQ(message, embeddedFileTempFolderText());
    EXPECT_EQ(target.count, 0);
    EXPECT_EQ(target.reservedA, 99);
    EXPECT_EQ(tempFolderEntries(), before) << "the cut copy is gone";

    // A copy that cannot be read is not saved as an empty attachment.
    CForm2Dlist loaded;
    ASSERT_TRUE(load(bytes, loaded));
    CFieldValue* v = loaded.instances.first()->pages.first()->findField(1);
    // After loading, the text of a Path value names the temporary copy, so this removes the file
    // that the next write has to embed.
    kit::removeFile(v->text);
    kit::Archive out = kit::Archive::memoryWriter();
    writeFormList(out, loaded);
    // The failure is found in the archive's state and reason, so a caller that ignores them would
    // take the incomplete output for a saved list.
    EXPECT_EQ(out.errorState(), kit::Archive::failed);
    EXPECT_EQ(out.errorReason(), embeddedFileUnreadableText(v->text));
}

TEST_F(FormListArchiveTest, WritesEveryItemInTheStoredOrder)
{
    // Neighbouring items are given different values, such as 160, 2, 3, 1, 4, so that two of them
    // written in swapped order change the bytes.
    CForm2Dlist list;
    list.reservedA = 11;
    list.reservedB = 22;
    CFormInstance* f = new CFormInstance();
    f->flags = INSTANCE_MARKED_FINISHED;
    f->formNo = 160;
    f->instance = 2;
    f->attachmentNo = 3;
    f->parentAttachmentNo = 1;
    f->series = 4;
    list.appendInstance(f);
    CPageValues* p = new CPageValues();
    p->pageId = 160005;
    p->reserved = 9;
    f->appendPage(p);
    p->appendField(new CFieldValue(7, 1.5, "t", DOUBLE_FIELD));
    CFieldValue* table = new CFieldValue(8, 0, "2x1", TABLE_FIELD);
    // setCell takes the column first and then the row: the text "2x1" gives 2 columns and 1 row,
    // and this fills the second column.
    table->getTable()->setCell(2, 1, "b");
    p->appendField(table);

    kit::Archive want = kit::Archive::memoryWriter();
    // reservedB comes before reservedA in the file, then the instance count.
    for (int v : {22, 11, 1})
        want.writeInt(v);
    for (int v : {static_cast<int>(INSTANCE_MARKED_FINISHED), 160, 2, 3, 1, 4, 1})
        want.writeInt(v);
    for (int v : {9, 160005, 2})
        want.writeInt(v);
    // The first integer of a field holds its flags with the type among them, not a separate type
    // code; a loaded value gets its user-entered and explicit-zero marks back from here.
    want.writeInt(static_cast<int>(DOUBLE_FIELD));
    want.writeInt(7);
    want.writeDouble(1.5);
    want.writeText("t");
    want.writeInt(static_cast<int>(TABLE_FIELD));
    want.writeInt(8);
    want.writeDouble(0);
    want.writeText("2x1");
    want.writeInt(2); // columns
    want.writeInt(1); // rows
    want.writeText("");
    want.writeText("b");
    EXPECT_EQ(save(list), want.bytes());
}

TEST_F(FormListArchiveTest, SaveAndLoadKeepTheReturnWithTheLoadRules)
{
    // The pages are written before addForm, which builds the instance's pages and fields from
    // them; the lookups below depend on that order.
    writePage(160000, {control(1, DOUBLE_FIELD, "0"), control(2, LONG_FIELD, "0"), control(3, DATE_FIELD, "d"),
                       control(4, TEXT_FIELD, "x"), control(5, TABLE_FIELD, "3x10"), control(6, PATH_FIELD, "")});
    writePage(160005, {control(1, CHECK_BOX, "")});
    CForm2Dlist list;
    list.reservedA = 5;
    CFormInstance* f = list.addForm(160, 1, 2, 1, 1, INSTANCE_MARKED_FOR_PRINT | INSTANCE_MARK);
    list.addForm(390, 1, 1, 0, 4, 0);
    CPageValues* p = f->findPage(160000);
    p->findField(1)->number = 1234.25;
    p->findField(1)->flags |= VALUE_USER_ENTERED | VALUE_EXPLICIT_ZERO;
    p->findField(2)->number = 2.5; // a raw store that skipped the rounding
    // A date keeps its text but not its number: the 17 set here comes back as 0.
    p->findField(3)->number = 17;
    p->findField(4)->text = ""; // an empty text comes back empty
    p->findField(5)->getTable()->setCell(1, 1, "Aktie AB");
    // Column 3, row 10 is the last cell of the 3 x 10 table. Together with the first cell it shows
    // that the cells come back in their places and that none is dropped at the end.
    p->findField(5)->getTable()->setCell(3, 10, "-500");
    p->findField(6)->text = attachment(5000);
    f->findPage(160005)->findField(1)->text = "X";

    const std::string bytes = save(list);
    CForm2Dlist loaded;
    ASSERT_TRUE(load(bytes, loaded));

    EXPECT_EQ(loaded.reservedA, 5);
    ASSERT_EQ(loaded.count, 2);
    const CFormInstance* g = loaded.findForm(160, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->flags, INSTANCE_MARKED_FOR_PRINT | INSTANCE_MARK);
    EXPECT_EQ(g->attachmentNo, 2);
    EXPECT_EQ(g->parentAttachmentNo, 1);
    EXPECT_EQ(g->pageCount, 2);
    EXPECT_EQ(loaded.findForm(390, 1)->series, 4);
    const CPageValues* q = g->findPage(160000);
    ASSERT_EQ(q->fieldCount, 6);
    EXPECT_DOUBLE_EQ(q->findField(1)->number, 1234.25);
    EXPECT_EQ(q->findField(1)->flags, DOUBLE_FIELD | VALUE_USER_ENTERED | VALUE_EXPLICIT_ZERO);
    EXPECT_DOUBLE_EQ(q->findField(2)->number, 3.0);
    EXPECT_DOUBLE_EQ(q->findField(3)->number, 0.0);
    EXPECT_EQ(q->findField(3)->text, p->findField(3)->text);
    EXPECT_EQ(q->findField(4)->text, "");
    const CFieldTable* t = q->findField(5)->getTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->model().columns(), 3);
    EXPECT_EQ(t->model().rows(), 10);
    EXPECT_EQ(t->getCell(1, 1), "Aktie AB");
    EXPECT_EQ(t->getCell(3, 10), "-500");
    EXPECT_EQ(g->findPage(160005)->findField(1)->text, "X");

    // The attached file comes back as a new temporary copy with the same bytes.
    const CFieldValue* path = q->findField(6);
    // The loaded value must point at its own copy, marked by PATH_TEMPORARY_COPY in its number, so
    // that the original file and the copy can be changed or removed independently.
    EXPECT_NE(path->text, p->findField(6)->text);
    EXPECT_DOUBLE_EQ(path->number, PATH_TEMPORARY_COPY);
    EXPECT_EQ(getFileSize(path->text), 5000);
    std::string copy = kit::testing::TempEnvironment::readFile(kit::resolve(path->text));
    std::string original = kit::testing::TempEnvironment::readFile(kit::resolve(p->findField(6)->text));
    EXPECT_EQ(copy, original);
}

TEST_F(FormListArchiveTest, EmbeddedFileIsStoredAsItsSizeAndBytes)
{
    CForm2Dlist list;
    CFormInstance* f = new CFormInstance();
    list.appendInstance(f);
    CPageValues* p = new CPageValues();
    f->appendPage(p);
    p->appendField(new CFieldValue(1, 0, attachment(5000), PATH_FIELD));
    const std::string bytes = save(list);
    // List 12, instance 28, page 12, field head 4 + 4 + 8 + text, size 4, then the bytes.
    const std::size_t head = 12 + 28 + 12 + 16 + 4 + p->findField(1)->text.length();
    ASSERT_EQ(bytes.size(), head + 4 + 5000);
    // Reading the four bytes through an archive uses the same byte order as the writer.
    kit::Archive in = kit::Archive::memoryReader(bytes.substr(head, 4));
    std::int32_t size = 0;
    in.readInt(size);
    EXPECT_EQ(size, 5000);
}

TEST_F(FormListArchiveTest, StoredPathIsNeverTakenOverAndTheCopyGoesWithItsValue)
{
    // A file whose Path value names some file of the user, with no bytes stored.
    const RWCString secret = attachment(10);
    kit::Archive out = kit::Archive::memoryWriter();
    // The same head as in listWithField but with attachment number 1 and page id 0, followed by
    // the first two items of field 1. As the page id is 0, the page is fetched with first() below.
    for (int v : {0, 0, 1, 0, 160, 1, 1, 0, 1, 1, 0, 0, 1, static_cast<int>(PATH_FIELD), 1})
        out.writeInt(v);
    out.writeDouble(0);
    out.writeText(secret);
    out.writeInt(0); // size 0: nothing follows

    // Declared outside the block so that the name outlives the list, whose destruction is what
    // removes the copy.
    RWCString copyName;
    {
        CForm2Dlist loaded;
        ASSERT_TRUE(load(out.bytes(), loaded));
        const CFieldValue* v = loaded.findForm(160, 1)->pages.first()->findField(1);
        copyName = v->text;
        EXPECT_NE(copyName, secret);
        EXPECT_FALSE(copyName.isNull());
        EXPECT_TRUE(fileExists(copyName));
        EXPECT_EQ(getFileSize(copyName), 0);
        // Saving again embeds the empty copy, not the named file.
        const std::string again = save(loaded);
        // The last 4 is the size item with no bytes after it. Had the named file been embedded,
        // the result would be at least its 10 content bytes longer for the same path length.
        EXPECT_EQ(again.size(), 12 + 28 + 12 + 16 + 4 + copyName.length() + 4);
    }
    EXPECT_FALSE(fileExists(copyName));
    EXPECT_TRUE(fileExists(secret));
}

TEST_F(FormListArchiveTest, DamagedFilesAreRefusedWithoutTouchingTheList)
{
    CForm2Dlist source;
    source.addForm(312, 1, 1, 0, 1, 0);
    CFormInstance* f = source.findForm(312, 1);
    CPageValues* p = new CPageValues();
    p->pageId = 312000;
    f->appendPage(p);
    CFieldValue* table = new CFieldValue(2, 0, "2x2", TABLE_FIELD);
    table->getTable()->setCell(2, 2, "cell");
    p->appendField(new CFieldValue(1, 3, "text", TEXT_FIELD));
    p->appendField(table);
    p->appendField(new CFieldValue(3, 0, attachment(3000), PATH_FIELD));
    const std::string whole = save(source);

    // The target starts with instance 7, which the source does not have, so a read that cleared,
    // replaced or added to the list before failing would show up in the count, the lookup or
    // reservedA.
    auto refused = [&](const std::string& bytes, const char* what) {
        CForm2Dlist target;
        target.addForm(312, 7, 1, 0, 1, 0);
        target.reservedA = 99;
        RWCString message;
        EXPECT_FALSE(load(bytes, target, &message)) << what;
        EXPECT_EQ(message, formListReadErrorText()) << what;
        EXPECT_EQ(target.count, 1) << what;
        EXPECT_NE(target.findForm(312, 7), nullptr) << what;
        EXPECT_EQ(target.reservedA, 99) << what;
    };

    // Cut short anywhere.
    for (std::size_t n = 0; n < whole.size(); n += (n < 200 ? 1 : 97))
        refused(whole.substr(0, n), "cut short");

    // Huge counts and sizes, each patched into the whole file.
    auto patched = [&](std::size_t at, std::int32_t value) {
        std::string b = whole;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    // Worked through: the instance count is at 8, the page count at 36, the field count at 48,
    // field 1 at 52 and field 2 at 76. The columns are at 99, after 16 bytes of field head, a
    // 4-byte text length and "2x2". The third field starts at 99 + 8 + 20 = 127. A change to the
    // texts or cells above moves the later offsets.
    const std::size_t instanceCount = 8;
    const std::size_t pageCount = 12 + 24;
    const std::size_t fieldCount = 12 + 28 + 8;
    const std::size_t field1 = fieldCount + 4;
    const std::size_t field2 = field1 + 16 + 4 + 4;
    const std::size_t columns = field2 + 16 + 4 + 3;
    const std::size_t cells = 3 * 4 + 4 + 4; // three empty cells and "cell"
    const std::size_t field3 = columns + 8 + cells;
    const std::size_t embeddedSize = field3 + 16 + 4 + p->findField(3)->text.length();
    auto intAt = [&](std::size_t at) {
        kit::Archive in = kit::Archive::memoryReader(whole.substr(at, 4));
        std::int32_t v = 0;
        in.readInt(v);
        return v;
    };
    // The offsets point at what they name.
    EXPECT_EQ(intAt(instanceCount), 1);
    EXPECT_EQ(intAt(pageCount), 1);
    EXPECT_EQ(intAt(fieldCount), 3);
    EXPECT_EQ(intAt(field1 + 16), 4);
    EXPECT_EQ(intAt(columns), 2);
    EXPECT_EQ(intAt(columns + 4), 2);
    EXPECT_EQ(intAt(embeddedSize), 3000);
    refused(patched(instanceCount, 0x7FFFFFFF), "instance count");
    refused(patched(pageCount, 0x7FFFFFFF), "page count");
    refused(patched(fieldCount, 0x7FFFFFFF), "field count");
    // 65536 columns by 2 rows are 131072 cells, each with at least a 4-byte text length, so they
    // would need 524288 bytes where the file holds only a little over 3000.
    refused(patched(columns, 0x10000), "table columns");
    refused(patched(columns + 4, 0x7FFFFFFF), "table rows");
    refused(patched(embeddedSize, 0x7FFFFFFF), "embedded size");
    refused(patched(field1 + 16, 0x7FFFFFFF), "text length");

    // The same file unpatched reads.
    CForm2Dlist ok;
    EXPECT_TRUE(load(whole, ok));
}

// Through a file the list is written and read as through memory, with values, a text and an
// attachment that lie across the reader's refills; a copy cut short next to a refill is refused.
TEST_F(FormListArchiveTest, AFileKeepsTheListAsMemoryDoesAcrossTheReadersRefills)
{
    CForm2Dlist list;
    CFormInstance* first = returntest::addInstance(list, 160, 1, 1, 1, {160000});
    // The odd lengths, 307205 here and 307203 for the attachment, put the integers and doubles
    // that follow off 4-byte boundaries, so a refill can fall in the middle of one.
    returntest::addField(*first->findPage(160000), 1, 0, RWCString(std::string(300 * 1024 + 5, 't')), TEXT_FIELD);
    returntest::addField(*first->findPage(160000), 2, 0, attachment(300 * 1024 + 3), PATH_FIELD);
    for (int i = 0; i < 400; ++i) {
        CFormInstance* f = returntest::addInstance(list, 170, i + 1, i + 2, 1, {170000});
        // Two of three fields are doubles with an empty text; each third is a text holding the
        // instance's index. The 400 instances add at least 256000 bytes to the two large items.
        for (int n = 1; n <= 30; ++n)
            returntest::addField(*f->findPage(170000), n, n * 1000.5 + i, n % 3 ? "" : RWCString(std::to_string(i)),
                                 n % 3 ? DOUBLE_FIELD : TEXT_FIELD);
    }
    const std::string bytes = save(list);
    // Guards the test itself: with less than three 256 KiB buffers of data there would be too few
    // refills to cross.
    ASSERT_GT(bytes.size(), 3u * 256 * 1024);

    const RWCString file = kit::testing::TempEnvironment::text(env().root() / "lista.bin");
    {
        kit::Archive out(file, "wb");
        writeFormList(out, list);
        // Closing comes before the file is read back, and its result is checked because buffered
        // bytes may first be written here.
        ASSERT_TRUE(out.close());
    }
    EXPECT_EQ(returntest::readBytes(file), bytes);
    CForm2Dlist read;
    {
        kit::Archive in(file, "rb");
        ASSERT_TRUE(readFormList(in, read));
        // Nothing may be left over: a reader that lost its place at a refill could otherwise stop
        // early and still report success.
        EXPECT_EQ(in.remaining(), 0u);
    }
    returntest::expectSameReturn(list, read);

    // Cut next to the end of the first buffer and where the long text and the attachment end (the
    // reader holds each of them whole, so its buffer ends there too).
    const std::size_t textEnd = 3 * 4 + 7 * 4 + 3 * 4 + 20 + 300 * 1024 + 5;
    const std::size_t attachmentEnd = textEnd + 20 + first->pages.first()->findField(2)->text.length() + 4 + 300 * 1024 + 3;
    for (const std::size_t at : {std::size_t{256 * 1024}, textEnd, attachmentEnd})
        for (std::size_t n = at - 24; n <= at + 24; ++n) {
            returntest::writeBytes(file, bytes.substr(0, n));
            // The archive is local to the loop body, so the file is closed again before the next
            // pass rewrites it.
            kit::Archive in(file, "rb");
            CForm2Dlist target;
            EXPECT_FALSE(readFormList(in, target)) << n;
            EXPECT_EQ(in.errorState(), kit::Archive::failed) << n;
            EXPECT_EQ(target.count, 0) << n;
        }
}

} // namespace
