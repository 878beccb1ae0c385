#include "core/Registry.h"
#include "kit/tools/Lists.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> drain(RWCStringSlist& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.count(); ++i)
        out.push_back(list.getAt(i)->str());
    list.clearAndDestroy();
    return out;
}

} // namespace

class CoreRegistry : public kit::testing::KitTest {
protected:
    CRegistry reg;
};

TEST_F(CoreRegistry, ValuesByKeyPath)
{
    EXPECT_TRUE(reg.setValue("software\\m\\p\\a\\b\\", "x"));
    EXPECT_EQ(reg.getValue("software\\m\\p\\a\\b"), RWCString("x"));
    EXPECT_EQ(reg.getValue("SOFTWARE\\M\\P\\A\\B\\"), RWCString("x"));
    EXPECT_TRUE(reg.keyExists("software\\m\\p\\a\\"));
    EXPECT_FALSE(reg.keyExists("software\\m\\q"));
    EXPECT_TRUE(reg.getValue("software\\m\\p").isNull()); // a parent made along the path has no value
    EXPECT_EQ(reg.trimKeyPath("a\\b\\"), RWCString("a\\b"));
    EXPECT_EQ(reg.trimKeyPath("a\\b"), RWCString("a\\b"));
    EXPECT_TRUE(reg.trimKeyPath("").isNull());
    EXPECT_FALSE(reg.setValue("", "x"));

    for (std::size_t n : {255u, 256u, 300u, 5000u}) {
        const RWCString v(n, 'z');
        EXPECT_TRUE(reg.setValue("long", v));
        EXPECT_EQ(reg.getValue("long"), v) << n;
    }

    const struct {
        const char* stored;
        long number;
    } numbers[] = {{"12 3", 123}, {"abc", 0}, {"", 0}, {"-5", -5}, {" 42x", 42}};
    for (const auto& n : numbers) {
        reg.setValue("n", n.stored);
        EXPECT_EQ(reg.getIntValue("n"), n.number) << n.stored;
    }
    EXPECT_EQ(reg.getIntValue("never"), 0);
    EXPECT_TRUE(reg.setIntValue("n", -17));
    EXPECT_EQ(reg.getValue("n"), RWCString("-17"));
}

TEST_F(CoreRegistry, SubKeysAndLeafKeys)
{
    for (const char* k : {"s\\P\\b", "s\\P\\a\\x", "s\\q"})
        reg.setValue(k, "1");
    const RWCString longName(90, 'k');
    reg.setValue("s\\" + longName, "1");

    RWCStringSlist list;
    EXPECT_EQ(reg.enumSubKeys("s\\", list), 1);
    EXPECT_EQ(drain(list), (std::vector<std::string>{"P", "q", longName.str()}));
    EXPECT_EQ(reg.enumSubKeys("none", list), 1);
    EXPECT_TRUE(drain(list).empty());

    EXPECT_EQ(reg.collectLeafKeys("s\\p\\", list), 1);
    EXPECT_EQ(drain(list), (std::vector<std::string>{"s\\p\\b", "s\\p\\a\\x"}));
    reg.collectLeafKeys("s\\q", list);
    EXPECT_EQ(drain(list), std::vector<std::string>{"s\\q"});
    reg.collectLeafKeys("s\\none", list);
    EXPECT_TRUE(drain(list).empty());
}

TEST_F(CoreRegistry, DeletingAKeyTakesItsPasswordsAlong)
{
    ASSERT_TRUE(reg.setValue("software\\m\\p\\internet\\ftpPassword", "hemligt"));
    ASSERT_TRUE(reg.setValue("software\\m\\p\\internet\\ftpUsername", "anna"));
    ASSERT_TRUE(reg.setValue("software\\m\\q\\internet\\ftpPassword", "annat"));
    EXPECT_TRUE(reg.deleteKey("software\\m\\p\\"));
    EXPECT_FALSE(reg.keyExists("software\\m\\p"));
    EXPECT_TRUE(reg.getValue("software\\m\\p\\internet\\ftpPassword").isNull());
    EXPECT_EQ(reg.getValue("software\\m\\q\\internet\\ftpPassword"), RWCString("annat"));
    EXPECT_FALSE(reg.deleteKey("software\\m\\p"));
}
