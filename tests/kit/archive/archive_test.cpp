/*
 * Checks the binary layout that kit::Archive writes and reads, in memory and in files, and the
 * object pointers and lists stored through it. The memory tests compare written bytes with
 * hand-built strings and feed such strings to a reader, so layout and reading are pinned apart
 * from each other. The file tests work in a folder of their own and check when a written file
 * takes the place of the old one. The error state runs through it all: the first error stays, and
 * after it neither reads nor writes do anything. Item is the class the pointer tests store, and a
 * reader can make one only after it is registered by name.
 */
#include "kit/archive/Archive.h"
#include "kit/archive/Storable.h"
#include "kit/archive/StorableList.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using kit::Archive;

namespace {

// Takes ints so that values above 127, such as 0xFF, can stand in the braces without a narrowing
// error. push_back keeps zero bytes, which a string made from a plain literal would end at.
std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

class ArchiveFiles : public kit::testing::KitTest {
protected:
    void SetUp() override
    {
        dir_ = env.root() / "returer";
        fs::create_directories(dir_);
    }

    std::string path(const char* leaf) const { return (dir_ / leaf).string(); }
    static std::string contents(const std::string& p) { return kit::testing::TempEnvironment::readFile(p); }
    // The {} becomes a default-made directory_iterator, which is the end iterator, so the distance
    // is the number of entries directly in the folder.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

// A small storable with one number and an optional link to another object.
class Item : public zStorable {
public:
    std::int32_t value = 0;
    // Not owned: Item has no destructor that deletes it. After a read, the object belongs to
    // whoever holds the result, and a link that is not also a list item has to be deleted by hand.
    zStorable* link = nullptr;

    const kit::StorableClass* classDescriptor() const override
    {
        // The function static registers the class at the first call and hands out the same entry
        // afterwards.
        static const kit::StorableClass& entry = kit::registerStorable<Item>("Item");
        return &entry;
    }
    // Serves both directions, so the order here is the format: four bytes of value, then a pointer
    // record. Only the link needs a branch, since persist(value) follows the archive's direction
    // itself.
    void persist(kit::Archive& ar) override
    {
        ar.persist(value);
        if (ar.isStoring())
            kit::writeStorablePointer(ar, link);
        else
            link = kit::readStorablePointer(ar);
    }
};
// Forces the registration before main. Tests that only read, such as BadPointersSetTheirStates,
// never ask an Item of their own for its descriptor and would otherwise depend on an earlier test
// having done so.
const kit::StorableClass* const itemEntry = Item().classDescriptor();

} // namespace

TEST(Archive, PrimitivesHaveTheirLittleEndianBytes)
{
    Archive ar = Archive::memoryWriter();
    ar.writeInt(20074);
    ar.writeInt(-2);
    ar.writeDouble(1.0);
    ar.writeText("veltoran");
    ar.writeText("");
    ar.writeByte(0xBF);
    // 20074 is 0x4E6A, so its low byte 6A comes first; -2 is FE FF FF FF, and 1.0 is
    // 0x3FF0000000000000 with F0 3F last. A text is a four-byte length and its characters with no
    // terminator. The last five bytes are the empty text's length and the single byte, 33 bytes in
    // all.
    EXPECT_EQ(ar.bytes(), bytesOf({0x6A, 0x4E, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 8, 0, 0, 0})
                              + "veltoran" + bytesOf({0, 0, 0, 0, 0xBF}));

    Archive in = Archive::memoryReader(ar.bytes());
    std::int32_t a = 0, b = 0;
    double d = 0;
    RWCString t, keep("kvar");
    std::uint8_t c = 0;
    // The && chain reads from left to right, in the order of the writes, and stops at the first
    // read that fails.
    EXPECT_TRUE(in.readInt(a) && in.readInt(b) && in.readDouble(d) && in.readText(t) && in.readText(keep)
                && in.readByte(c));
    EXPECT_EQ(a, 20074);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(t, "veltoran");
    EXPECT_EQ(keep, "kvar"); // a stored length 0 leaves the text as it was
    EXPECT_EQ(c, 0xBF);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(in.isGood());
}

TEST(Archive, ErrorStateIsStickyAndReadsLeaveTargetsUnchanged)
{
    // Six bytes: one whole int, then two bytes of the next.
    Archive in = Archive::memoryReader(bytesOf({1, 0, 0, 0, 7, 7}));
    std::int32_t v = 0;
    EXPECT_TRUE(in.readInt(v));
    EXPECT_EQ(v, 1);
    // A new value, so that a failed read that stored anything, even the old 1, would show.
    v = 99;
    EXPECT_FALSE(in.readInt(v));
    EXPECT_EQ(v, 99);
    EXPECT_EQ(in.errorState(), Archive::failed);
    std::uint8_t b = 5;
    EXPECT_FALSE(in.readByte(b)); // the two bytes are still there, but nothing is read any more
    EXPECT_EQ(b, 5);
    // remaining() answers 0 in the error state, though two bytes were never consumed.
    EXPECT_EQ(in.remaining(), 0u);
    in.setErrorState(Archive::unknownClass); // the first error stays
    EXPECT_EQ(in.errorState(), Archive::failed);

    // The writing side obeys the same rule: the four bytes of the first int stay, and the int and
    // text after the error add nothing.
    Archive out = Archive::memoryWriter();
    out.writeInt(1);
    out.setErrorState(Archive::failed);
    out.writeInt(2);
    out.writeText("x");
    EXPECT_EQ(out.bytes().size(), 4u);
}

TEST(Archive, StoredLengthsAndCountsAreCheckedAgainstWhatRemains)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    };
    // Three bytes follow each length. 3 fits; -1, 4 and 0x7FFFFFFF are refused, and a refused text
    // must leave its target as it was.
    const Case cases[] = {
        {"fits", bytesOf({3, 0, 0, 0}) + "abc", true},
        {"negative", bytesOf({0xFF, 0xFF, 0xFF, 0xFF}) + "abc", false},
        {"beyond the end", bytesOf({4, 0, 0, 0}) + "abc", false},
        {"huge", bytesOf({0xFF, 0xFF, 0xFF, 0x7F}) + "abc", false},
    };
    for (const Case& c : cases) {
        Archive in = Archive::memoryReader(c.bytes);
        RWCString t("före");
        EXPECT_EQ(in.readText(t), c.ok) << c.what;
        EXPECT_EQ(in.isGood(), c.ok) << c.what;
        EXPECT_EQ(t, c.ok ? RWCString("abc") : RWCString("före")) << c.what;
    }

    struct CountCase {
        std::int32_t count;
        std::size_t itemBytes;
        std::int32_t expected;
        bool good;
    };
    // Eight bytes follow each count. 2 items of 4 bytes fill them exactly, while 3 would need 12
    // and set the error. A negative count reads as 0 and is no error, unlike a negative text
    // length.
    const CountCase counts[] = {{0, 4, 0, true}, {-5, 4, 0, true}, {2, 4, 2, true}, {3, 4, 0, false},
                                {0x7FFFFFFF, 1, 0, false}};
    for (const CountCase& c : counts) {
        Archive ar = Archive::memoryWriter();
        ar.writeInt(c.count);
        ar.writeBytes("12345678", 8);
        Archive in = Archive::memoryReader(ar.bytes());
        EXPECT_EQ(in.readCount(c.itemBytes), c.expected) << c.count;
        EXPECT_EQ(in.isGood(), c.good) << c.count;
    }
}

// Each writer lives in a block of its own, so it is closed and destroyed before the folder is
// looked at.
TEST_F(ArchiveFiles, WritingReplacesTheFileOnlyWhenGood)
{
    const std::string target = path("retur.dk7");
    {
        Archive ar(RWCString(target.c_str()), "wb");
        ar.writeText("första");
        EXPECT_TRUE(ar.close());
    }
    // The length is 6 because the letter ö is a single byte in these literals; in UTF-8 it would
    // take two.
    EXPECT_EQ(contents(target), bytesOf({6, 0, 0, 0}) + "första");

    {
        Archive ar(RWCString(target.c_str()), "wb");
        ar.writeText("andra");
        ar.setErrorState(Archive::failed);
        EXPECT_FALSE(ar.close());
    }
    EXPECT_EQ(contents(target), bytesOf({6, 0, 0, 0}) + "första"); // the failed save kept the old file
    EXPECT_EQ(entries(), 1u);                                    // and left no new file behind

    {
        Archive ar(RWCString(target.c_str()), "wb"); // the destructor commits as close() does
        ar.writeInt(7);
    }
    EXPECT_EQ(contents(target), bytesOf({7, 0, 0, 0}));

    // Windows-shaped names reach the same file.
    RWCString windowsName = kit::testing::TempEnvironment::text(target);
    windowsName.toUpper();
    // The name is now all upper case while the file on disk is not, so the open has to match names
    // without regard to case.
    Archive in(windowsName, "rb");
    EXPECT_EQ(in.remaining(), 4u);
    std::int32_t v = 0;
    EXPECT_TRUE(in.readInt(v));
    EXPECT_EQ(v, 7);
}

TEST_F(ArchiveFiles, FilesThatCannotBeOpenedGiveState2)
{
    // Four ways to fail: a file that does not exist, a folder opened as a file, a target in a
    // folder that does not exist and is not made for it, and a mode other than the reading and
    // writing ones.
    EXPECT_EQ(Archive(RWCString(path("saknas.dk7").c_str()), "rb").errorState(), Archive::failed);
    EXPECT_EQ(Archive(RWCString(dir_.string().c_str()), "rb").errorState(), Archive::failed);
    EXPECT_EQ(Archive(RWCString(path("ingen/mapp.dk7").c_str()), "wb").errorState(), Archive::failed);
    EXPECT_EQ(Archive(RWCString(path("x").c_str()), "ab").errorState(), Archive::failed);
}

// A file much larger than what the reader holds at a time: values and a long text that lie across
// the reader's refills read back whole; a file cut short while it is read fails where it ends.
TEST_F(ArchiveFiles, LargeFilesReadWholeAndOneCutShortFailsWhereItEnds)
{
    const std::string target = path("stor.dk7");
    const int ints = 200000; // 800 000 bytes before the text
    const std::string longText(700001, 'x');
    {
        Archive ar(RWCString(target.c_str()), "wb");
        for (int i = 0; i < ints; ++i)
            ar.writeInt(i);
        ar.writeBytes("abc", 3); // nothing after this lies on a four-byte boundary
        ar.writeText(longText.c_str());
        ar.writeDouble(-2.5);
        ar.writeText("slut");
        ASSERT_TRUE(ar.close());
    }
    // 800 000 for the ints, 3 raw bytes, 4 + 700 001 for the long text, 8 for the double and 4 + 4
    // for the last text: 1 500 024 bytes.
    const std::uint64_t size = 4u * ints + 3 + 4 + longText.size() + 8 + 4 + 4;
    ASSERT_EQ(fs::file_size(target), size);
    {
        Archive in(RWCString(target.c_str()), "rb");
        EXPECT_EQ(in.remaining(), size);
        bool same = true;
        std::int32_t v = -1;
        // The read stands first so that it is done on every round; with same in front, one wrong
        // value would stop the reading and leave the later parts out of place. Gathering the
        // result in one flag gives one failure instead of up to 200 000.
        for (int i = 0; i < ints; ++i)
            same = in.readInt(v) && v == i && same;
        EXPECT_TRUE(same);
        char abc[3] = {};
        RWCString text, end;
        double d = 0;
        EXPECT_TRUE(in.readBytes(abc, 3) && in.readText(text) && in.readDouble(d) && in.readText(end));
        EXPECT_EQ(std::string(abc, 3), "abc");
        EXPECT_EQ(text.str(), longText);
        EXPECT_EQ(d, -2.5);
        EXPECT_EQ(end, "slut");
        EXPECT_EQ(in.remaining(), 0u);
        // At the exact end the state is still good; it is the next read that sets it.
        EXPECT_FALSE(in.readInt(v));
        EXPECT_EQ(in.errorState(), Archive::failed);
    }
    {
        Archive in(RWCString(target.c_str()), "rb");
        // 600 000 bytes hold 150 000 whole ints, so the loop below can count no more than that,
        // though the file was 1 500 024 bytes long when it was opened.
        fs::resize_file(target, 600000); // another program cuts the file while it is read
        std::int32_t v = -1;
        int read = 0;
        while (read < ints && in.readInt(v) && v == read)
            ++read;
        EXPECT_GT(read, 0);
        EXPECT_LT(read, 600000 / 4 + 1);
        EXPECT_EQ(in.errorState(), Archive::failed);
        EXPECT_EQ(in.remaining(), 0u);
        // A reader also reports its error state through close().
        EXPECT_FALSE(in.close());
    }
    fs::resize_file(target, 0);
    // An empty file opens without error, and a view of zero bytes succeeds. Only the failed
    // readByte() sets the state, after which the same zero-byte view is refused.
    Archive empty(RWCString(target.c_str()), "rb");
    std::string_view view;
    EXPECT_TRUE(empty.isGood());
    EXPECT_TRUE(empty.readView(0, view));
    EXPECT_EQ(empty.remaining(), 0u);
    std::uint8_t b = 0;
    EXPECT_FALSE(empty.readByte(b));
    EXPECT_FALSE(empty.readView(0, view)); // nothing is read once the state is not 0
}

// A pointer is stored as a tag byte and a four-byte number. Tag 1 is a new object, followed by its
// class name and its own data; tag 0 refers to an object already stored; tag 2 with -1 is null.
// Objects are numbered from 0 in the order they are met.
TEST(StorablePointers, NewObjectsReferencesAndNone)
{
    auto* first = new Item;
    first->value = 5;
    auto* second = new Item;
    second->value = 6;
    second->link = first; // a back-reference
    zPlist<Item> list;
    list.append(first);
    list.append(second);

    Archive ar = Archive::memoryWriter();
    kit::persistStorableList(ar, list);
    // The class name is stored with its terminating zero, so "Item" has length 5, unlike the texts
    // of writeText(). The count given to std::string takes that zero in from the literal.
    const std::string itemName = bytesOf({5, 0, 0, 0}) + std::string("Item", 5);
    EXPECT_EQ(ar.bytes(), bytesOf({2, 0, 0, 0})                                                   // count
                              + bytesOf({1, 0, 0, 0, 0}) + itemName + bytesOf({5, 0, 0, 0})         // first
                              + bytesOf({2, 0xFF, 0xFF, 0xFF, 0xFF})                                // its link: none
                              + bytesOf({1, 1, 0, 0, 0}) + itemName + bytesOf({6, 0, 0, 0})         // second
                              + bytesOf({0, 0, 0, 0, 0}));                                          // its link: object 0

    Archive in = Archive::memoryReader(ar.bytes());
    zPlist<Item> read;
    // The same call writes or reads, depending on the archive's direction.
    kit::persistStorableList(in, read);
    ASSERT_TRUE(in.isGood());
    ASSERT_EQ(read.count(), 2u);
    EXPECT_EQ(read.getAt(0)->value, 5);
    EXPECT_EQ(read.getAt(1)->value, 6);
    EXPECT_EQ(read.getAt(1)->link, read.getAt(0));
    EXPECT_EQ(read.getAt(0)->link, nullptr);
    // The second item's link points at the first item, which the list destroys, so it must not be
    // deleted separately.
    read.clearAndDestroy();
    list.clearAndDestroy();
}

TEST(StorablePointers, BadPointersSetTheirStates)
{
    const std::string unknownName = bytesOf({1, 0, 0, 0, 0, 6, 0, 0, 0}) + std::string("Okänd", 6);
    struct Case {
        const char* what;
        std::string bytes;
        int state;
    };
    // Only a name that is missing from the registry gives unknownClass; broken data gives failed.
    // The name in the fourth case claims 0x40, 64 bytes, where four follow, and the last object
    // has two of its value's four bytes.
    const Case cases[] = {
        {"unknown class", unknownName + bytesOf({1, 0, 0, 0}), Archive::unknownClass},
        {"reference never read", bytesOf({0, 3, 0, 0, 0}), Archive::failed},
        {"bad tag", bytesOf({9, 0, 0, 0, 0}), Archive::failed},
        {"name beyond the end", bytesOf({1, 0, 0, 0, 0, 0x40, 0, 0, 0}) + "Item", Archive::failed},
        {"object cut short", bytesOf({1, 0, 0, 0, 0, 5, 0, 0, 0}) + std::string("Item", 5) + bytesOf({1, 0}),
         Archive::failed},
    };
    for (const Case& c : cases) {
        Archive in = Archive::memoryReader(c.bytes);
        // Starts as true to show that a failed read clears it.
        bool isNew = true;
        EXPECT_EQ(kit::readStorablePointer(in, &isNew), nullptr) << c.what;
        EXPECT_FALSE(isNew) << c.what;
        EXPECT_EQ(in.errorState(), c.state) << c.what;
    }

    // A list count beyond the file is refused before any item is read.
    Archive in = Archive::memoryReader(bytesOf({0x00, 0x00, 0x00, 0x10}) + bytesOf({2, 0xFF, 0xFF, 0xFF, 0xFF}));
    zPlist<Item> list;
    kit::persistStorableList(in, list);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(in.errorState(), Archive::failed);
}

TEST(StorablePointers, AnOwningListHoldsEachObjectOnce)
{
    // Reading: the second item refers back to the first (tag 0, object 0), and a list whose second item
    // is the object its first item links to.
    const std::string itemName = bytesOf({5, 0, 0, 0}) + std::string("Item", 5);
    const std::string first = bytesOf({1, 0, 0, 0, 0}) + itemName + bytesOf({5, 0, 0, 0});
    const std::string none = bytesOf({2, 0xFF, 0xFF, 0xFF, 0xFF});
    const std::string linked = bytesOf({1, 1, 0, 0, 0}) + itemName + bytesOf({6, 0, 0, 0}) + none;
    // Case one: item 5 without a link, then a reference to object 0, the item itself. Case two:
    // item 5 links to a new object 1, then the list refers to object 1. Both second items are
    // references, so the read fails and keeps the one item already in the list.
    const std::string cases[] = {
        bytesOf({2, 0, 0, 0}) + first + none + bytesOf({0, 0, 0, 0, 0}),
        bytesOf({2, 0, 0, 0}) + first + linked + bytesOf({0, 1, 0, 0, 0}),
    };
    for (const std::string& bytes : cases) {
        Archive in = Archive::memoryReader(bytes);
        zPlist<Item> read;
        kit::persistStorableList(in, read);
        EXPECT_EQ(in.errorState(), Archive::failed);
        ASSERT_EQ(read.count(), 1u);
        EXPECT_EQ(read.getAt(0)->value, 5);
        // Null in the first case, where delete does nothing. In the second it is object 1, which
        // never entered the list and would leak; it has to go before the item that points to it.
        delete read.getAt(0)->link;
        read.clearAndDestroy(); // every object once: no double delete
    }

    // Writing a list that holds one object twice is refused too.
    Item twice;
    zPlist<Item> list;
    list.append(&twice);
    list.append(&twice);
    Archive out = Archive::memoryWriter();
    kit::persistStorableList(out, list);
    EXPECT_EQ(out.errorState(), Archive::failed);
}

TEST_F(ArchiveFiles, NewFilesArePrivateAndExistingOnesKeepTheirMode)
{
    const std::string fresh = path("ny.dk7");
    const std::string shared = path("delad.dk7");
    // The temporary is destroyed at the end of the statement, and that writes the file, so it
    // exists when its mode is set on the next line.
    Archive(RWCString(shared.c_str()), "wb").writeInt(1);
    fs::permissions(shared, fs::perms(0640));
    ::umask(022);
    // With a umask of 022 an ordinary new file would get 0644, so 0600 below shows that the
    // archive asks for the narrower mode itself. The existing file is replaced on writing, so its
    // 0640 has to be carried over.
    for (const std::string& p : {fresh, shared}) {
        Archive ar(RWCString(p.c_str()), "wb");
        ar.writeInt(2);
        EXPECT_TRUE(ar.close());
    }
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all, fs::perms(0640));
}

TEST(StorableRegistry, FindsEntriesByName)
{
    const kit::StorableClass* item = kit::StorableRegistry::find("Item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->size, sizeof(Item));
    // The factory makes a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<zStorable> made(item->factory());
    EXPECT_NE(dynamic_cast<Item*>(made.get()), nullptr);
    EXPECT_EQ(&kit::registerStorable<Item>("Item"), item); // entering a name twice keeps the first entry
    // zString has its entry without this test entering it, and names are matched with regard to
    // case: "item" finds nothing.
    EXPECT_NE(kit::StorableRegistry::find("zString"), nullptr);
    EXPECT_EQ(kit::StorableRegistry::find("item"), nullptr);
}

TEST(ZString, PersistsOneText)
{
    Archive ar = Archive::memoryWriter();
    zString s("Gävle");
    // Written directly, not through a pointer, an object gets no tag, number or class name; the
    // bytes are just those of its text.
    persistStorable(ar, s);
    zString empty;
    persistStorable(ar, empty);
    EXPECT_EQ(ar.bytes(), bytesOf({5, 0, 0, 0}) + "Gävle" + bytesOf({0, 0, 0, 0}));

    Archive in = Archive::memoryReader(ar.bytes());
    zString a, b("kvar");
    // persistStorable() returns the archive, so calls can be nested; the inner one runs first and
    // a is read before b. The stored length 0 leaves b as it was.
    persistStorable(persistStorable(in, a), b);
    EXPECT_EQ(a.text(), "Gävle");
    EXPECT_EQ(b.text(), "kvar");
}
