// The allowed-forms trees: what the tree of a kind of return must allow, and the shipped trees.

#include "tools/vtdata/TreeCompiler.h"

#include "forms/model/NavigationTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string allErrors(const std::vector<vtdata::TreeError>& errors)
{
    std::string all;
    for (const vtdata::TreeError& e : errors)
        all += e.message + "\n";
    return all;
}

// A person's tree as the rules and the guide need it; `leaveOut` drops the nodes of that code.
std::string personTree(const std::string& leaveOut = "")
{
    const char* lines[] = {
        "1",        "\tK1",      "\t\tK2",     "\t\tK4",      "\t\t\tK4A",  "\t\t\tK4C",   "\t\t\tK11",   "\t\t\tBAR",
        "\t\t\tBSA", "\t\t\t\tBAT", "\t\tK5",   "\t\tK6",      "\t\tK7",     "\t\tK8",      "\t\tK9",      "\t\tK15A",
        "\t\tK15B",  "\tK3",      "\tK10",      "\t\tBK10",   "\tK10A",     "\tK12",       "\tN1",        "\t\tN1A",
        "\t\t\tBN1", "\t\t\tBN1J", "\t\tN2A",   "\t\t\tRN2A", "\t\tN6",     "\t\t\tBN6",   "\t\t\t\tFN6", "\t\tBN1",
        "\tN2",      "\t\tRN2",   "\t\tN4",     "\tN3A",      "\tN7",       "\tT1",        "\tT2",        "\tFR",
        "\t\tBFU",   "\tKL",      "\t3700",     "\t\t18A",    "\t\t18B",    "\t\t18BE",    "\tBRN",       "\tBLS",
        "\tBUFS",    "\tBUFH",    "\tBUFL",     "\tBUFI",     "\tBUFP",     "BOKALK",      "\tANL",       "\tSL",
        "\tRAL",
    };
    std::string text;
    for (const char* l : lines)
        if (std::string(l).substr(std::string(l).find_first_not_of('\t')) != leaveOut)
            text += std::string(l) + "\n";
    return text;
}

TEST(AllowedFormsTrees, TheTreeOfAKindAllowsWhatItsGuideAndItsParentRulesAdd)
{
    EXPECT_EQ(allErrors(vtdata::checkTreeFile("1.txt", personTree())), "");

    // The person's guide adds N4; no rule gives it a parent in a person's return.
    const std::string noN4 = allErrors(vtdata::checkTreeFile("1.txt", personTree("N4")));
    EXPECT_NE(noN4.find("the form guide adds N4"), std::string::npos) << noN4;

    // K4 goes below K1 by the rules: a K4 elsewhere does not do.
    std::string moved = personTree("K4");
    moved.replace(moved.find("\tK3\n"), 4, "\tK3\n\t\tK4\n");
    const std::string k4 = allErrors(vtdata::checkTreeFile("1.txt", moved));
    EXPECT_NE(k4.find("attaches K4 below K1, but the tree holds no K1 -> K4"), std::string::npos) << k4;

    // Below the main form means below its own node, not below a free-standing one of that code.
    const std::string free = allErrors(vtdata::checkTreeFile("1.txt", personTree("T1") + "T1\n"));
    EXPECT_NE(free.find("attaches T1 below 1"), std::string::npos) << free;

    // A rule that chooses the parent wants the form somewhere; forms allowed everywhere need nothing.
    const std::string k2 = allErrors(vtdata::checkTreeFile("1.txt", personTree("K2")));
    EXPECT_NE(k2.find("attaches K2 in this kind of return"), std::string::npos) << k2;

    // The partnership's guide adds BAA.
    const std::string partnership = allErrors(vtdata::checkTreeFile("4.txt", "4\n\tR4\n\t4C\n\t\tN3B\n\tN3B\n\t2004B\n\tK7\n"));
    EXPECT_NE(partnership.find("the form guide adds BAA"), std::string::npos) << partnership;
}

// The shipped trees as the build checked and copied them: a person's return takes N4 (the person's
// guide offers it), where the forms that sum it can take it over.
TEST(AllowedFormsTrees, ShippedTreesAllowEveryFormTheirKindAdds)
{
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "BOLVARN.txt"}) {
        std::ifstream f(fs::path(VT_BIN_DIR) / name, std::ios::binary);
        ASSERT_TRUE(f) << name;
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(allErrors(vtdata::checkTreeFile(name, bytes)), "") << name;
    }
    CNavigationTree person;
    ASSERT_TRUE(person.load(RWCString((fs::path(VT_BIN_DIR) / "1.txt").string())).ok());
    EXPECT_TRUE(person.containsText("N4"));
}

} // namespace
