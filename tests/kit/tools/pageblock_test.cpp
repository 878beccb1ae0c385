// Page-backed blocks: zeroed, writable to their end, aligned, movable, empty for nothing.

#include "kit/tools/PageBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

TEST(PageBlock, ZeroedWritableAlignedAndMovable)
{
    // The sizes cover less than one 4096-byte page, a bit more than one page, and 3 MiB, which
    // passes the 2 MiB limit where the stricter alignment is expected.
    for (std::size_t bytes : {std::size_t(1), std::size_t(5000), std::size_t(3) << 20}) {
        SCOPED_TRACE(bytes);
        kit::PageBlock b(bytes);
        ASSERT_TRUE(b);
        ASSERT_GE(b.size(), bytes);
        auto* p = static_cast<unsigned char*>(b.data());
        const std::uintptr_t align = bytes >= (std::size_t(2) << 20) ? std::size_t(2) << 20 : 4096;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u);
        EXPECT_EQ(p[0], 0);
        // The last byte is taken from size(), which may exceed the request, so the rounded-up tail
        // must be zeroed and writable too.
        EXPECT_EQ(p[b.size() - 1], 0);
        p[0] = 7;
        p[b.size() - 1] = 9;
        kit::PageBlock moved(std::move(b));
        EXPECT_FALSE(b);
        EXPECT_EQ(static_cast<unsigned char*>(moved.data())[0], 7);
        EXPECT_EQ(static_cast<unsigned char*>(moved.data())[moved.size() - 1], 9);
    }
    kit::PageBlock none(0);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.size(), 0u);
}

} // namespace
