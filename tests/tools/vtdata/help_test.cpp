#include "tools/vtdata/HelpWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A help folder whose "veltoran" set lists every dialog topic and the page of one page source.
class HelpRun : public ::testing::Test {
protected:
    HelpRun()
    {
        root = fs::temp_directory_path() / ("vtdata_help_" + std::to_string(std::random_device{}()));
        fs::remove_all(root);
        write(root / "forms" / "102-1" / "102000.page", "page 102000 \"1\"\n");
        std::string topics = "0 index.html\n102000 blankett.html\n";
        for (int t : vtdata::dialogHelpTopics())
            topics += std::to_string(t) + " dialog.html\n";
        write(set() / "topics.txt", topics);
        for (const char* page : {"index.html", "blankett.html", "dialog.html"})
            write(set() / page, "<html></html>");
        write(root / "help" / "selvind" / "topics.txt", "0 index.html\n");
        write(root / "help" / "selvind" / "index.html", "<html></html>");
    }
    ~HelpRun() override { fs::remove_all(root); }
    fs::path set() const { return root / "help" / "veltoran"; }
    int run(std::string& err)
    {
        std::ostringstream out;
        const int rc = vtdata::runHelp((root / "help").string(), (root / "forms").string(), (root / "bin").string(), out);
        err = out.str();
        return rc;
    }
    fs::path root;
};

TEST_F(HelpRun, CopiesCompleteSetsAndFailsOnMissingTopicsOrPages)
{
    std::string err;
    ASSERT_EQ(run(err), 0) << err;
    EXPECT_TRUE(fs::exists(root / "bin" / "help" / "veltoran" / "blankett.html"));
    EXPECT_TRUE(fs::exists(root / "bin" / "help" / "selvind" / "index.html"));

    // A page source without its line.
    write(root / "forms" / "102-1" / "102005.page", "page 102005 \"1\"\n");
    EXPECT_EQ(run(err), 1);
    EXPECT_NE(err.find("topic 102005 the program opens has no line"), std::string::npos) << err;
    fs::remove(root / "forms" / "102-1" / "102005.page");

    // A line naming a page that is not there, or one outside the set.
    std::ofstream(set() / "topics.txt", std::ios::app) << "7 saknas.html\n8 ../selvind/index.html\n";
    EXPECT_EQ(run(err), 1);
    EXPECT_NE(err.find("topics.txt:"), std::string::npos);
    EXPECT_NE(err.find("\"saknas.html\" is missing"), std::string::npos) << err;
    EXPECT_NE(err.find("\"../selvind/index.html\" is missing"), std::string::npos) << err;
}

} // namespace
