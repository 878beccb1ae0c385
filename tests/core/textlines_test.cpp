#include "core/TextLines.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

using kit::testing::TempEnvironment;

class TextIO : public kit::testing::KitTest {
protected:
    RWCString text(const std::string& relative) { return kit::pathText(env.root() / relative); }
};

TEST_F(TextIO, ReadsLinesConvertingFromOem)
{
    // å ä ö in code page 850, then a last line without a line end.
    env.writeFile("in.txt", "\x86\x84\x94\r\nsista");
    {
        CTextIO io(text("in.txt"), "");
        EXPECT_EQ(io.getSuccess(), 1);
        EXPECT_EQ(io.readLine(), RWCString("åäö"));
        EXPECT_FALSE(io.eof());
        EXPECT_EQ(io.readLine(), RWCString("sista"));
        EXPECT_TRUE(io.eof());
        EXPECT_TRUE(io.readLine().isNull());
    }
    CTextIO raw(text("in.txt"), "");
    raw.setConversion(0);
    EXPECT_EQ(raw.readLine(), RWCString("\x86\x84\x94"));
}

TEST_F(TextIO, WritesOemLinesWithCrLf)
{
    {
        CTextIO io("", text("out.txt"));
        io.writeLine("abc");
        io.writeLine("Åsa");
        io.writeEnd();
        io.closeOutput();
    }
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "out.txt"), "abc\r\n\x8F" "sa\r\n\r\n");
}

TEST_F(TextIO, MisuseAndMissingFiles)
{
    kit::testing::ScriptedAnswerer answerer;
    answerer.answer(kit::mb::IdOk, "readLine").answer(kit::mb::IdOk, "writeLine").answer(kit::mb::IdOk, "writeEnd");
    {
        CTextIO outOnly("", text("o.txt"));
        EXPECT_TRUE(outOnly.readLine().isNull());
        CTextIO inOnly(text("missing.txt"), "");
        EXPECT_EQ(inOnly.getSuccess(), 0);
        EXPECT_TRUE(inOnly.readLine().isNull());
        inOnly.writeLine("x");
        inOnly.writeEnd();
    }
    ASSERT_EQ(answerer.questions().size(), 3u);
    EXPECT_EQ(answerer.questions()[0].text, RWCString("Call to readLine with uninitialized istream"));
    EXPECT_EQ(answerer.questions()[0].caption, RWCString("CTextIO"));
    EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconInformation);
    EXPECT_EQ(answerer.questions()[2].text, RWCString("Call to writeEnd with uninitialized ostream"));
}
