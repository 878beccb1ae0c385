/*
 * Checks that registering a file type makes its documents open in the program from the desktop.
 * registerType writes a MIME package and a desktop entry and then calls the cache updater. The
 * fixture swaps that updater for a counter, so cacheUpdates shows whether a call changed something
 * on disk. The tests start from two sample types and alter one field at a time to provoke a
 * refusal.
 */
#include "kit/desktop/FileTypes.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace kit::desktop;
using kit::testing::TempEnvironment;

namespace {

// Has a print action but no open arguments; depotType is the reverse, so together they cover both
// forms of the entry.
FileType returnType()
{
    FileType t;
    t.extension = ".dk7";
    t.typeName = "malmqvistdataDeklarationsfil";
    t.description = "Veltoran deklarationsfil";
    t.actions.push_back({"print", "Skriv ut", {"/p"}});
    return t;
}

FileType depotType()
{
    FileType t;
    t.extension = ".akt";
    t.typeName = "malmqvistdataAktiedepafil";
    t.description = "Veltoran aktiedepåfil";
    t.openArgs = {"/a"};
    return t;
}

class Types : public kit::testing::KitTest {
protected:
    // The blank in the path means that an Exec line without quotes would not match the expected
    // text.
    FileTypes types{"/opt/Veltoran 2007/veltoran"};
    int cacheUpdates = 0;
    void SetUp() override
    {
        // The folder checks run inside the callback, once for each update.
        types.setCacheUpdater([this](const fs::path& mime, const fs::path& apps) {
            ++cacheUpdates;
            EXPECT_EQ(mime, env.root() / "data" / "mime");
            EXPECT_EQ(apps, env.root() / "data" / "applications");
        });
    }
};

} // namespace

TEST_F(Types, ReturnAndDepotFilesOpenInTheProgramWithTheirArguments)
{
    ASSERT_TRUE(types.registerType(returnType()));
    ASSERT_TRUE(types.registerType(depotType()));
    EXPECT_EQ(cacheUpdates, 2);

    // The MIME name is the type name in lower case behind "application/x-".
    EXPECT_EQ(FileTypes::mimeType(returnType()), "application/x-malmqvistdatadeklarationsfil");
    const std::string package = TempEnvironment::readFile(FileTypes::packageFile(returnType()));
    EXPECT_NE(package.find("<mime-type type=\"application/x-malmqvistdatadeklarationsfil\">"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.dk7\"/>"), std::string::npos);

    const std::string ret = TempEnvironment::readFile(FileTypes::entryFile(returnType()));
    // The leading line feed ties the match to the start of a line, so a longer key that ends in
    // "Exec=" cannot satisfy it.
    EXPECT_NE(ret.find("\nExec=\"/opt/Veltoran 2007/veltoran\" %f\n"), std::string::npos) << ret;
    EXPECT_NE(ret.find("\nMimeType=application/x-malmqvistdatadeklarationsfil;\n"), std::string::npos);
    EXPECT_NE(ret.find("\nNoDisplay=true\n"), std::string::npos);
    EXPECT_NE(ret.find("\nActions=print;\n"), std::string::npos);
    EXPECT_NE(ret.find("[Desktop Action print]\nName=Skriv ut\nExec=\"/opt/Veltoran 2007/veltoran\" \"/p\" %f\n"),
        std::string::npos);

    const std::string depot = TempEnvironment::readFile(FileTypes::entryFile(depotType()));
    EXPECT_NE(depot.find("\nExec=\"/opt/Veltoran 2007/veltoran\" \"/a\" %f\n"), std::string::npos) << depot;
    // The literal is split after \xA5 because the f of "fil" would be read as another hex digit.
    EXPECT_NE(depot.find("Name=Veltoran aktiedep\xC3\xA5" "fil\n"), std::string::npos);
    EXPECT_EQ(depot.find("Actions="), std::string::npos);
}

TEST_F(Types, NothingIsRewrittenWhenUnchanged)
{
    ASSERT_TRUE(types.registerType(returnType()));
    EXPECT_TRUE(types.changed());
    const auto stamp = fs::last_write_time(FileTypes::entryFile(returnType()));
    // Moved back an hour so that a rewrite would show even if it happened within the same clock
    // tick.
    fs::last_write_time(FileTypes::entryFile(returnType()), stamp - std::chrono::hours(1));
    // Read back instead of computed, since the file system may round the time it stores.
    const auto before = fs::last_write_time(FileTypes::entryFile(returnType()));

    ASSERT_TRUE(types.registerType(returnType()));
    // changed() speaks of the latest registration: true after the first call, false after this
    // repeat.
    EXPECT_FALSE(types.changed());
    EXPECT_EQ(cacheUpdates, 1);
    EXPECT_EQ(fs::last_write_time(FileTypes::entryFile(returnType())), before);

    // A moved installation registers its new place.
    FileTypes moved("/opt/ny/veltoran");
    int movedUpdates = 0;
    moved.setCacheUpdater([&](const fs::path&, const fs::path&) { ++movedUpdates; });
    // The type is the same, so the new program path is the only reason to write again.
    ASSERT_TRUE(moved.registerType(returnType()));
    EXPECT_TRUE(moved.changed());
    EXPECT_EQ(movedUpdates, 1);
    EXPECT_NE(TempEnvironment::readFile(FileTypes::entryFile(returnType())).find("Exec=\"/opt/ny/veltoran\" %f"),
        std::string::npos);
}

TEST_F(Types, MalformedTypesAreRefusedWithoutWriting)
{
    // An extension needs a leading dot and at least one character after it; blanks, slashes and
    // semicolons are refused.
    const char* extensions[] = {"dk7", ".", ".d k", ".dk7/../x", ".dk7;", ""};
    for (const char* e : extensions) {
        FileType t = returnType();
        t.extension = e;
        EXPECT_FALSE(types.registerType(t)) << e;
    }
    FileType noName = returnType();
    noName.typeName = "";
    EXPECT_FALSE(types.registerType(noName));
    FileType badAction = returnType();
    // The id becomes part of the "[Desktop Action print]" header, where "]" and a line break would
    // end the header and add a key line.
    badAction.actions[0].id = "print]\nExec=evil";
    EXPECT_FALSE(types.registerType(badAction));
    FileType badArg = depotType();
    badArg.openArgs = {"/a\n"};
    EXPECT_FALSE(types.registerType(badArg));
    EXPECT_EQ(cacheUpdates, 0);
    // Not even the folder exists, so the checks come before it is created.
    EXPECT_FALSE(fs::exists(env.root() / "data" / "applications"));
}
