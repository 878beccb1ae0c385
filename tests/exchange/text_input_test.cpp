// The readers' input layer: blocks that always end at a line end, CR LF read as LF wherever the
// block boundaries fall, lines longer than the buffer, a last line without its end.

#include "exchange/TextInput.h"
#include "tests/exchange/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using exchange::TextInput;
using exchange::testing::ReaderTest;

namespace {

class TextInputTest : public ReaderTest {};

TEST_F(TextInputTest, EveryBufferSizeReadsTheSameLinesAndBlocksEndAtLineEnds)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += std::string(static_cast<std::size_t>(i % 7 * 5), static_cast<char>('a' + i % 26)) +
                (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r\r\n");
    text += "x\ry\r"; // a lone CR stays, also as the file's last byte
    std::string expected;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            expected += text[i];
    const RWCString path = file("lines.txt", text);

    for (std::size_t size : {16u, 17u, 18u, 23u, 40u, 64u, 1000u}) {
        SCOPED_TRACE(size);
        // Byte by byte, with unget and peek on the way.
        TextInput in(path, size);
        ASSERT_TRUE(in.isOpen());
        std::string got;
        for (int c = in.get(); c != TextInput::kEnd; c = in.get()) {
            in.unget();
            EXPECT_EQ(in.peek(), c);
            got += static_cast<char>(in.get());
        }
        EXPECT_EQ(got, expected);

        // By blocks: each holds whole lines but the last.
        TextInput blocks(path, size);
        std::string joined;
        while (blocks.fill()) {
            std::string block(blocks.cursor(), blocks.limit());
            joined += block;
            if (joined.size() < expected.size()) {
                EXPECT_EQ(block.back(), '\n');
            }
            blocks.advanceTo(blocks.limit());
        }
        EXPECT_EQ(joined, expected);
    }
}

TEST_F(TextInputTest, MissingFileAndEmptyFile)
{
    TextInput missing(file("x", "") + "-gone");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.get(), TextInput::kEnd);
    TextInput empty(file("empty.txt", ""));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_EQ(empty.get(), TextInput::kEnd);
    EXPECT_FALSE(empty.fill());
}

} // namespace
