/*
 * Pins down how the kit's containers behave at their edges: reading outside them gives an empty
 * value instead of failing, and writing either grows them or is refused. The tokenizer and the
 * lists are walked into plain vectors by two helpers and compared whole. The lists hold bare
 * pointers, so the tests also settle who deletes the elements.
 */
#include "kit/tools/Arrays.h"
#include "kit/tools/Lists.h"
#include "kit/tools/TableModel.h"
#include "kit/tools/Tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
std::vector<RWCString> tokens(const RWCString& text, const char* delims)
{
    kit::Tokenizer t(text);
    std::vector<RWCString> out;
    // A null string marks the end of the text, so the loop needs no count; it relies on the
    // tokenizer not giving empty tokens in between.
    for (RWCString s = t.next(delims); !s.isNull(); s = t.next(delims))
        out.push_back(s);
    EXPECT_TRUE(t.next(delims).isNull()); // stays exhausted
    return out;
}

template <class List>
std::vector<int> values(const List& list)
{
    std::vector<int> out;
    for (int* p : list)
        out.push_back(*p);
    return out;
}
} // namespace

TEST(Tokenizer, RunsOfDelimitersNeverGiveEmptyTokens)
{
    using V = std::vector<RWCString>;
    EXPECT_EQ(tokens("a#b#c", "#"), (V{"a", "b", "c"}));
    // An empty middle part shifts the later ones forward.
    EXPECT_EQ(tokens("Arial##12#", "#"), (V{"Arial", "12"}));
    EXPECT_EQ(tokens("  1 255  0 ", " "), (V{"1", "255", "0"}));
    EXPECT_EQ(tokens("a,b;c", ",;"), (V{"a", "b", "c"}));
    EXPECT_EQ(tokens("", "#"), V{});
    EXPECT_EQ(tokens("###", "#"), V{});

    kit::Tokenizer t("x y\tz");
    EXPECT_EQ(t.next(), "x");
    // The first call stops at the space without consuming it. No semicolon follows, so the whole
    // rest comes back, leading space included.
    EXPECT_EQ(t.next(";"), " y\tz"); // delimiters may change between calls
    EXPECT_TRUE(t.done());
}

TEST(Lists, KeepInsertionOrderAndOwnNothing)
{
    int v[5] = {0, 1, 2, 3, 4};
    zPlist<int> list;
    list.append(&v[1]);
    list.append(&v[3]);
    list.prepend(&v[0]);
    list.insertAfter(&v[1], &v[2]);
    // Without an element to insert after, the new one goes to the end of the list.
    list.insertAfter(nullptr, &v[4]);
    EXPECT_EQ(values(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.count(), 5u);
    EXPECT_EQ(list.getAt(3), &v[3]);
    EXPECT_EQ(list.getAt(5), nullptr);
    EXPECT_EQ(list.index(&v[2]), 2u);

    EXPECT_TRUE(list.remove(&v[2]));
    EXPECT_FALSE(list.remove(&v[2]));
    EXPECT_EQ(list.removeAt(0), &v[0]);
    EXPECT_EQ(list.removeAt(9), nullptr);
    EXPECT_EQ(values(list), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.first(), &v[1]);
    EXPECT_EQ(list.last(), &v[4]);

    list.removeAll();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(v[3], 3); // nothing was deleted
}

TEST(Lists, StringListsHoldPointersAndClearAndDestroyDeletesThem)
{
    RWCStringSlist names;
    names.append(new RWCString("Skatt"));
    names.append(new RWCString("Moms"));
    names.prepend(new RWCString("Ränta"));
    std::vector<RWCString> seen;
    for (RWCString* s : names)
        seen.push_back(*s);
    EXPECT_EQ(seen, (std::vector<RWCString>{"Ränta", "Skatt", "Moms"}));
    names.clearAndDestroy(); // leak-free under sanitizers
    EXPECT_EQ(names.count(), 0u);

    // Deleting through the base must run the derived destructor, which needs the base's to be
    // virtual.
    zDblList* base = new RWCStringDlist; // node lists derive from the untyped base
    delete base;
}

TEST(Arrays, PointerArrayGrowsOnSlotAndIntArrayStopsAtItsLimit)
{
    int a = 1;
    kit::PtrArray<int> ptrs;
    EXPECT_EQ(ptrs.get(40), nullptr);
    EXPECT_EQ(ptrs.size(), 0u);
    // Asking for slot 40 makes the array 41 long, and the skipped slots read as null.
    ptrs.slot(40) = &a;
    EXPECT_EQ(ptrs.size(), 41u);
    EXPECT_EQ(ptrs.get(40), &a);
    EXPECT_EQ(ptrs.get(39), nullptr);

    // The limit is 100 elements and the step 10, so setting index 2 gives a size of 10, and 99 is
    // the last index accepted.
    kit::IntArray ints(100, 10);
    EXPECT_EQ(ints.get(9000), 0);
    EXPECT_EQ(ints.size(), 0u); // reading never grows
    EXPECT_TRUE(ints.set(2, -7));
    EXPECT_EQ(ints.size(), 10u); // grows by the step
    EXPECT_EQ(ints.get(2), -7);
    EXPECT_TRUE(ints.set(99, 5));
    EXPECT_EQ(ints.size(), 100u);
    EXPECT_FALSE(ints.set(100, 5)); // an index from a crafted file cannot exhaust memory
    // This is the largest index there is; adding 1 to it wraps to 0, so a check on the needed size
    // instead of the index would let it through.
    EXPECT_FALSE(ints.set(static_cast<std::size_t>(-1), 5));
    EXPECT_EQ(ints.size(), 100u);
}

TEST(TableModel, GrowsOnSetCellAndMovesRows)
{
    zTableLargeModel t(2, 2);
    EXPECT_EQ(t.cell(1, 1), "");
    EXPECT_EQ(t.cell(9, 9), "");
    // Columns and rows count from 1, so column 0 is refused, while cell (5, 3) widens the table
    // from 2 x 2 to 5 x 3.
    EXPECT_FALSE(t.setCell(0, 1, "x"));
    EXPECT_TRUE(t.setCell(5, 3, "c5r3"));
    EXPECT_EQ(t.columns(), 5);
    EXPECT_EQ(t.rows(), 3);
    t.setCell(1, 1, "r1");
    t.setCell(1, 2, "r2");
    t.setCell(2, 2, "r2b");

    t.deleteRow(1); // later rows move up
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.cell(1, 1), "r2");
    EXPECT_EQ(t.cell(2, 1), "r2b");
    EXPECT_EQ(t.cell(5, 2), "c5r3");
    EXPECT_EQ(t.cell(5, 3), "");
    EXPECT_FALSE(t.deleteRow(3));

    // Row 1 held "r2" and "r2b" and row 2 held "c5r3". They change places whole, empty cells
    // included, so cell (1, 1) is now empty and three cells are still filled.
    EXPECT_TRUE(t.swapRows(1, 2));
    EXPECT_EQ(t.cell(1, 2), "r2");
    EXPECT_EQ(t.cell(5, 1), "c5r3");
    EXPECT_EQ(t.cell(1, 1), "");
    EXPECT_EQ(t.cellCount(), 3);

    zTableLargeModel copy;
    t.copyTo(copy);
    t.clear();
    EXPECT_EQ(t.cellCount(), 0);
    EXPECT_EQ(t.columns(), 5); // clear keeps the size
    EXPECT_EQ(copy.cell(2, 2), "r2b");
    EXPECT_EQ(copy.rows(), 2);

    copy.setDimensions(1, 2); // shrinking drops what falls outside
    EXPECT_EQ(copy.cell(2, 2), "");
    // Growing back does not revive dropped cells: "c5r3" is gone, while "r2" in column 1 stayed
    // inside throughout.
    copy.setDimensions(5, 2);
    EXPECT_EQ(copy.cell(5, 1), "");
    EXPECT_EQ(copy.cell(1, 2), "r2");
}
