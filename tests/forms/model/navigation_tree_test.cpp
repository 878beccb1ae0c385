#include "forms/model/NavigationTree.h"

#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tree below `node` as "text(child child ...)".
std::string shape(const NavigationNode& node)
{
    std::string s = node.text.str();
    if (!node.children.empty()) {
        s += "(";
        for (std::size_t i = 0; i < node.children.size(); ++i)
            s += (i ? " " : "") + shape(*node.children[i]);
        s += ")";
    }
    return s;
}

TEST(NavigationReader, LinesBecomeNodesByTheirTabs)
{
    struct Case {
        const char* text;
        const char* tree;
        NavigationReadStatus status;
    };
    const std::string tooLong = "1\n\t" + std::string(kNavigationMaxLine, 'K') + "\n";
    const std::string longest = "1\n" + std::string(kNavigationMaxLine, 'K') + "\n";
    std::string deepest = "1\n";
    std::string tooDeep = "1\n";
    for (int t = 1; t <= kNavigationMaxTabs; ++t) {
        deepest += std::string(static_cast<std::size_t>(t), '\t') + "N\n";
        tooDeep += std::string(static_cast<std::size_t>(t), '\t') + "N\n";
    }
    tooDeep += std::string(static_cast<std::size_t>(kNavigationMaxTabs + 1), '\t') + "X\n";

    const Case cases[] = {
        {"1\n\tK1\n\t\tK2\n\t\tK4\n\t\t\tK4A\n\tK3\nKB\n\tBKB\n", "(1(K1(K2 K4(K4A)) K3) KB(BKB))",
         NavigationReadStatus::ok},
        {"1\r\n\tK1\r\n", "(1(K1))", NavigationReadStatus::ok},
        {"1\n\tK1", "(1(K1))", NavigationReadStatus::ok},     // last line without a line end
        {"1\n\t\t\n\n\tK1\n", "(1(K1))", NavigationReadStatus::ok}, // tab-only and empty lines skipped
        {"", "", NavigationReadStatus::ok},
        {"1\n\t\tK2\n", "(1)", NavigationReadStatus::tooManyTabs}, // two levels deeper
        {"\tK1\n", "", NavigationReadStatus::tooManyTabs},         // the first line has a tab
        {tooDeep.c_str(), nullptr, NavigationReadStatus::tooManyTabs},
        {deepest.c_str(), nullptr, NavigationReadStatus::ok},
        {tooLong.c_str(), "(1)", NavigationReadStatus::tooLongLine},
        {longest.c_str(), nullptr, NavigationReadStatus::ok},
    };
    for (const Case& c : cases) {
        NavigationNode root;
        const NavigationReadResult r = readNavigationText(c.text, root);
        EXPECT_EQ(r.status, c.status) << c.text;
        if (c.tree) {
            EXPECT_EQ(shape(root), c.tree) << c.text;
        }
    }

    NavigationNode root;
    const NavigationReadResult r = readNavigationText("1\n\tK1\n\t\t\tK9\n", root);
    EXPECT_EQ(r.line, 3);
    EXPECT_EQ(r.message(), "Text file contains too many tabs = aborting read");
    const NavigationReadResult tooLongResult{NavigationReadStatus::tooLongLine, 1};
    EXPECT_EQ(tooLongResult.message(), "Text file contains too long line - aborting read.");
}

TEST(NavigationTree, LoadsTheFileIntoBothSections)
{
    kit::testing::TempEnvironment env;
    const auto file = env.writeFile("prog/1.txt", "1\n\tK1\n\t\tK4\nOVERSIKT\n");
    const RWCString folder = kit::testing::TempEnvironment::text(file.parent_path());
    EXPECT_EQ(CNavigationTree::treeFileName(folder, "BOLVARNXYZ"), folder + "\\BOLVARNX.txt");

    CNavigationTree tree;
    tree.setRootText("Anna");
    tree.setSectionTexts("Kopplade", "Fristående");
    EXPECT_TRUE(tree.load(CNavigationTree::treeFileName(folder, "1")).ok());
    EXPECT_EQ(shape(tree.root()), "Anna(Kopplade(1(K1(K4)) OVERSIKT) Fristående(1(K1(K4)) OVERSIKT))");
    EXPECT_TRUE(tree.containsText("K4"));
    EXPECT_TRUE(tree.containsText("Kopplade"));
    EXPECT_FALSE(tree.containsText("K5"));
    EXPECT_FALSE(tree.containsText("k4"));

    // A missing file leaves empty sections, and loading again starts afresh.
    EXPECT_TRUE(tree.load(folder + "\\2.txt").ok());
    EXPECT_EQ(shape(tree.root()), "Anna(Kopplade Fristående)");
}

} // namespace
