/*
 * Checks that a slot pool hands out aligned, non-overlapping memory, reuses what is given back,
 * and stays correct when lists on several threads draw nodes at once. The first test works on a
 * pool directly and compares addresses. The second goes through the lists and looks for items that
 * belong to another thread or round.
 */
#include "kit/tools/Lists.h"
#include "kit/tools/SlotPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

TEST(SlotPool, SlotsAreAlignedApartAndAFreedSlotIsReused)
{
    struct alignas(16) Wide {
        char bytes[40];
    };
    // The slot is the size rounded up to the alignment, and at least a pointer: 40 bytes at 16
    // become 48, and 1 byte becomes sizeof(void*).
    for (const auto& [size, align, slot] : std::vector<std::tuple<std::size_t, std::size_t, std::size_t>>{
             {24, 8, 24}, {40, 16, 48}, {1, 1, sizeof(void*)}, {sizeof(Wide), alignof(Wide), 48}}) {
        kit::SlotPool pool(size, align);
        EXPECT_EQ(pool.slotSize(), slot) << size << " " << align;
        // More than one block's worth: no two live slots share a byte.
        std::vector<char*> taken;
        std::set<char*> seen;
        for (int i = 0; i < 30000; ++i) {
            char* p = static_cast<char*>(pool.take());
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u);
            ASSERT_TRUE(seen.insert(p).second);
            taken.push_back(p);
        }
        // The set is already in address order, so checking neighbours is enough to rule out
        // overlap between any two slots.
        std::vector<char*> sorted(seen.begin(), seen.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), pool.slotSize());
        // The slot given back last is the next one taken.
        pool.give(taken[500]);
        EXPECT_EQ(pool.take(), taken[500]);
    }
}

TEST(SlotPool, ListsMadeAndEmptiedOnSeveralThreadsKeepTheirItems)
{
    // Nodes of every list come from one pool; threads that fill and empty lists at once must never
    // get the same node.
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counters need no lock.
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &bad] {
            std::vector<int> items(2000);
            for (int round = 0; round < 50; ++round) {
                zPlist<int> list;
                for (int& i : items) {
                    // The value names thread and round, such as 2000007 for thread 2 in round 7,
                    // so a node mixed up with another thread's list shows as a wrong number.
                    i = t * 1000000 + round;
                    list.append(&i);
                }
                for (int* p : list)
                    bad[static_cast<std::size_t>(t)] += *p != t * 1000000 + round;
                while (!list.isEmpty())
                    list.removeFirst();
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}
