/*
 * Exercises the path texts, the file and folder operations, disk figures, line reading, bitmap
 * saving and sounds. Most tests run inside a temporary environment where c: stands for its home
 * folder, so files written through env can be opened by program paths. The path functions return
 * lower-case text with backslashes, which means that opening a file has to find it whatever its
 * case on disk. Names meant for a person go through separate functions that bring the case back.
 */
#include "core/Files.h"
#include "core/ShownNames.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;
using kit::testing::TempEnvironment;

class CoreFiles : public kit::testing::KitTest {
protected:
    // The path text of a file below the test's folder, as the program would write it.
    RWCString text(const std::string& relative) { return kit::pathText(env.root() / relative); }
};

TEST(CorePaths, FullPathsAreLowerCaseWithoutTrailingBackslash)
{
    // Slashes turn into backslashes, doubled ones collapse, and ".." cannot climb above the drive.
    // A drive root loses its backslash as well, so "c:" is the full path of the root. A network
    // path gives an empty text.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\Data\\", "c:\\data"},          {"c:\\", "c:"},
        {"c:/Ä//b/", "c:\\ä\\b"},            {"c:\\a\\..\\b\\.\\C", "c:\\b\\c"},
        {"c:\\..\\..", "c:"},                {"\\Tmp\\X.TXT", "\\tmp\\x.txt"},
        {"\\\\server\\share\\x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFullPath(c.in), RWCString(c.out)) << c.in;

    // Empty and relative texts build on the current folder. It is passed through getFullPath first
    // so that both sides are lower-case.
    const RWCString cwd = getFullPath(kit::pathText(fs::current_path()));
    EXPECT_EQ(getFullPath(""), cwd);
    EXPECT_EQ(getFullPath("Sub\\X"), cwd + "\\sub\\x");
}

TEST(CorePaths, SplittingAndJoining)
{
    RWCString drive, dir, name, ext;
    // Only the last dot of the file name starts the extension; the dot in the folder name does not
    // count. The folder keeps a backslash at both ends and the extension keeps its dot.
    splitPath("C:\\A\\b.c\\Report.Final.PDF", drive, dir, name, ext);
    EXPECT_EQ(drive, RWCString("c:"));
    EXPECT_EQ(dir, RWCString("\\a\\b.c\\"));
    EXPECT_EQ(name, RWCString("report.final"));
    EXPECT_EQ(ext, RWCString(".pdf"));
    splitPath("", drive, dir, name, ext);
    // The four outputs still hold the parts of the earlier path, so this shows that an empty path
    // clears them.
    EXPECT_TRUE(drive.isNull() && dir.isNull() && name.isNull() && ext.isNull());

    EXPECT_EQ(getFileBaseName("c:\\a\\Report.PDF"), RWCString("report"));
    EXPECT_EQ(getFileExtension("c:\\a\\Report.PDF"), RWCString(".pdf"));
    EXPECT_TRUE(getFileBaseName("").isNull());
    EXPECT_TRUE(getFileExtension("").isNull());
    EXPECT_EQ(getDrive("D:\\x\\y.z"), RWCString("d:"));
    EXPECT_EQ(getDirectory("D:\\x\\y.z"), RWCString("\\x\\"));
    EXPECT_EQ(getFolderOfPath("D:\\X\\y.z"), RWCString("d:\\x"));
    // The trailing backslash is dropped, so a file in the root gives the bare drive.
    EXPECT_EQ(getFolderOfPath("d:\\y.z"), RWCString("d:"));
    // Drives are counted from a: as 1, and 0 means that the path names no drive.
    EXPECT_EQ(getDriveNumber("d:\\x"), 4);
    EXPECT_EQ(getDriveNumber("A:"), 1);
    EXPECT_EQ(getDriveNumber("\\tmp\\x"), 0);

    // Where both sides bring a backslash, one is kept, and names of blanks alone count as empty. A
    // folder that is a single backslash keeps it, so the last row ends up with two.
    const struct {
        const char* folder;
        const char* name;
        const char* out;
    } joins[] = {
        {"c:\\data\\", "\\file.txt", "c:\\data\\file.txt"}, {"c:", "\\file.txt", "c:\\file.txt"},
        {"  ", " ", ""},                                  {"C:\\Data", "\\X.txt", "c:\\data\\x.txt"},
        {"\\", "\\x", "\\\\x"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(makePath(j.folder, j.name), RWCString(j.out)) << j.folder << " + " << j.name;
    EXPECT_EQ(makeFilePath("c:\\Data", "Deklaration", ".DK7"), RWCString("c:\\data\\deklaration.dk7"));
    EXPECT_EQ(quoteText("a b"), RWCString("\"a b\""));
}

TEST_F(CoreFiles, LowerCasedPathsStillOpenMixedCaseFiles)
{
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    env.writeFile("home/Deklarationer/Anna \xC3\x85" "berg.DK7", "data"); // UTF-8 on disk
    const RWCString lowered = getFullPath("C:\\Deklarationer\\Anna Åberg.DK7");
    EXPECT_EQ(lowered, RWCString("c:\\deklarationer\\anna åberg.dk7"));
    EXPECT_TRUE(fileExists(lowered));
    EXPECT_TRUE(fullPathExists("c:/DEKLARATIONER/anna ÅBERG.dk7"));
    EXPECT_EQ(getFileSize(lowered), 4);
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(fileExists("q:\\x"));
    // Size and time are 0 for a missing file, so a size of 0 alone does not tell it from an empty
    // one.
    EXPECT_EQ(getFileSize("c:\\missing"), 0);
    EXPECT_EQ(getFileTime("c:\\missing"), 0);
}

TEST_F(CoreFiles, TheProgramAndTheUser)
{
    EXPECT_EQ(getProgramName(), RWCString("test_core"));
    const RWCString folder = getProgramFolder();
    EXPECT_EQ(folder, getFullPath(folder));
    EXPECT_EQ(getProgramFilePath(), folder + "\\test_core");
    EXPECT_TRUE(fileExists(getProgramFilePath()));
    // This folder keeps its capital, unlike the texts from getFullPath, so the two should not be
    // compared directly.
    EXPECT_EQ(getMyDocumentsFolder(), RWCString("c:\\Documents"));
    EXPECT_FALSE(getUserName().isNull());
    EXPECT_EQ(getUserName(), getFullPath("\\" + getUserName())(1));
}

// The program folder's text follows a drive mapping that comes to name it, and another environment.
TEST_F(CoreFiles, TheProgramFolderFollowsTheDriveMappings)
{
    const RWCString before = getProgramFolder();
    EXPECT_EQ(getProgramFolder(), before);
    const std::filesystem::path program = kit::folders().programFolder();
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "kit\\drives\\p", program.string().c_str()));
    // The mapping names the program folder itself, so nothing follows the drive. A text remembered
    // from the first call would still be the long path here.
    EXPECT_EQ(getProgramFolder(), RWCString("p:"));
    ASSERT_TRUE(kit::Registry::deleteKey(kit::RegRoot::currentUser, "kit\\drives\\p"));
    EXPECT_EQ(getProgramFolder(), before);
    {
        kit::testing::TempEnvironment other(env.root() / "annan");
        EXPECT_EQ(getProgramFolder(), getFullPath(kit::pathText(env.root() / "annan")));
    }
}

// The names a person reads: a file's with the case it has on disk (or in the text when there is
// none), the program's with a capital.
TEST_F(CoreFiles, ShownNamesKeepTheirCase)
{
    env.writeFile("home/Deklarationer/\xC3\x96" "berg \xC3\x85" "sa.dk7", "data"); // UTF-8 on disk
    const struct {
        const char* path;
        const char* name;
        const char* base;
    } cases[] = {
        {"c:\\deklarationer\\öberg åsa.dk7", "Öberg Åsa.dk7", "Öberg Åsa"},   // lower-cased text, real file
        {"c:\\Deklarationer\\Saknas Här.DK7", "Saknas Här.DK7", "Saknas Här"},  // no such file
        {"Bara Namn.pdf", "Bara Namn.pdf", "Bara Namn"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getShownFileName(c.path), RWCString(c.name)) << c.path;
        EXPECT_EQ(getShownFileBaseName(c.path), RWCString(c.base)) << c.path;
    }
    // With no caption set, it comes from the program name test_core with its first letter raised.
    EXPECT_EQ(getProgramCaption(), RWCString("Test_core"));
    setProgramCaption("Veltoran");
    EXPECT_EQ(getProgramCaption(), RWCString("Veltoran"));
    // The caption is not tied to the fixture, so it is emptied again to keep it out of later
    // tests.
    setProgramCaption(RWCString());
}

TEST_F(CoreFiles, TempAndFreeNames)
{
    const RWCString a = getTempFileName("WP"), b = getTempFileName("wp");
    EXPECT_NE(a, b);
    // The prefix may be given in either case and ends up in lower case.
    EXPECT_EQ(getFileBaseName(a)(0, 2), RWCString("wp"));
    EXPECT_EQ(a, getFullPath(a)); // lower case, full
    // The call creates the file as well as naming it, which keeps the name taken; the caller is
    // left with a real, empty file.
    EXPECT_TRUE(fileExists(a));

    env.writeFile("free/base0.ext", "");
    env.writeFile("free/Base1.EXT", "");
    // Both base0 and Base1.EXT are taken, the second despite its case, so 2 is the first free
    // number.
    EXPECT_EQ(getFreeFileName(text("free"), "base", ".ext"), getFullPath(text("free")) + "\\base2.ext");
}

TEST_F(CoreFiles, FolderCreationReportsTheOutcome)
{
    const RWCString deep = text("a/b/c");
    EXPECT_TRUE(createFolderPath(deep));
    EXPECT_TRUE(fs::is_directory(env.root() / "a/b/c"));
    EXPECT_TRUE(createFolderPath(deep + "\\")); // exists afterwards: true
    EXPECT_FALSE(createFolderPath("   "));
    env.writeFile("file", "x");
    // A file stands where a folder is needed, so the path cannot be created.
    EXPECT_FALSE(createFolderPath(text("file/sub")));
    EXPECT_TRUE(removeFolder(deep));
    // The folder is already gone, and removing a missing folder counts as a failure.
    EXPECT_FALSE(removeFolder(deep));
}

TEST_F(CoreFiles, CopyAndDeleteByPattern)
{
    env.writeFile("src/A.txt", "a");
    env.writeFile("src/b.TXT", "b");
    env.writeFile("src/c.dat", "c");
    fs::create_directories(env.root() / "src/dir.txt");
    fs::create_directories(env.root() / "dst");

    // Copying files onto themselves is refused.
    EXPECT_FALSE(copyFiles(text("src/*.*"), text("src/*.*")));
    // A pattern that matches nothing is a success, so a true result does not prove that a file was
    // copied. deleteFiles answers the same way.
    EXPECT_TRUE(copyFiles(text("src/*.none"), text("dst/*.*")));
    // The star in the target takes the name from the source: A.txt becomes A.bak. The pattern
    // matches b.TXT too, whatever its case.
    EXPECT_TRUE(copyFiles(text("src/*.txt"), text("dst/*.bak")));
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "dst/A.bak"), "a");
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "dst/b.bak"), "b");
    // The folder dir.txt fits this pattern as well, but it is passed over and does not make the
    // call fail.
    EXPECT_TRUE(copyFiles(text("src/*.*"), text("dst/*.*")));
    EXPECT_TRUE(fs::exists(env.root() / "dst/c.dat"));
    EXPECT_TRUE(copyFiles(text("src/c.dat"), text("dst/Kopia.dat")));
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "dst/Kopia.dat"), "c");
    // One failed copy makes the whole call fail.
    EXPECT_FALSE(copyFiles(text("src/*.*"), text("missing/*.*")));

    EXPECT_TRUE(deleteFiles(text("dst/*.bak")));
    EXPECT_FALSE(fs::exists(env.root() / "dst/A.bak"));
    EXPECT_TRUE(fs::exists(env.root() / "dst/A.txt"));
    EXPECT_TRUE(deleteFiles(text("dst/*.none")));
    EXPECT_TRUE(fs::exists(env.root() / "src/dir.txt")); // folders are not files
}

TEST_F(CoreFiles, DeleteReportsAFailedRemoval)
{
    const fs::path prog = env.root() / "prog";
    env.writeFile("prog/x.tmp", "x");
    TempEnvironment inner(prog); // files in the program folder may not be removed
    EXPECT_FALSE(deleteFiles(kit::pathText(prog) + "\\*.tmp"));
    EXPECT_TRUE(fs::exists(prog / "x.tmp"));
}

TEST_F(CoreFiles, FileDateAndTimeAcrossSummerTime)
{
    // The time zone belongs to the whole process, so the old value is kept and put back at the
    // end. tzset makes the C library read the changed variable.
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "Europe/Stockholm", 1);
    ::tzset();
    const RWCString f = kit::pathText(env.writeFile("t.txt", "x"));
    // June has summer time, January does not, and 29 October 2006 is the day the clocks go back.
    // At 14:30 the change has already happened, so the offset must be the one for that date and
    // time, not the one for today or for midnight.
    for (const char* date : {"20060615", "20060115", "20061029"}) {
        ASSERT_TRUE(setFileDateTime(f, date, "1430")) << date;
        EXPECT_EQ(getFileDateText(f), RWCString(date));
        EXPECT_EQ(getFileTimeText(f), RWCString("1430")) << date;
    }
    // Four digits are no date, so nothing is set.
    EXPECT_FALSE(setFileDateTime(f, "2006", "1430"));
    EXPECT_FALSE(setFileDateTime(text("missing"), "20060615", "1430"));
    EXPECT_TRUE(getFileDateText(text("missing")).isNull());
    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(CoreFiles, AttributesAndDisks)
{
    const RWCString f = kit::pathText(env.writeFile("r.dk7", "x"));
    EXPECT_FALSE(isWriteProtected(f));
    EXPECT_TRUE(setReadOnly(f));
    EXPECT_TRUE(isWriteProtected(f));
    EXPECT_TRUE(clearReadOnly(f));
    // No such file exists, and a missing file counts as write-protected.
    EXPECT_TRUE(isWriteProtected(f + "x"));
    // Disks are numbered like drives, so 3 is c:.
    EXPECT_GT(getFreeDiskSpace(3), 0u);
    EXPECT_GE(getDiskSize(3), getFreeDiskSpace(3));
    EXPECT_GT(getDiskSize(1), 0u); // a: is a folder of the data folder
    // Number 17 is q:, which has no folder here, and 99 is past the last letter. Both give 0
    // instead of an error.
    EXPECT_EQ(getFreeDiskSpace(17), 0u);
    EXPECT_EQ(getDiskSize(99), 0u);
    EXPECT_TRUE(deleteToRecycleBin(f));
    EXPECT_FALSE(fileExists(f));
    EXPECT_FALSE(deleteToRecycleBin(RWCString(259, 'x')));
}

TEST_F(CoreFiles, ReadStreamLine)
{
    // The length is given because the text holds a zero byte: 4 + 5 + 9 + 1 + 1 = 20 bytes.
    env.writeFile("l.txt", std::string("ab\r\ncd\r\r\nlong line\0z", 20));
    kit::TextFile in(text("l.txt"), kit::TextFile::readMode);
    char buf[6];
    EXPECT_EQ(readStreamLine(in, buf, 6), 3);
    EXPECT_STREQ(buf, "ab\n");
    // Only the one carriage return next to the line feed is dropped; the extra one stays in the
    // buffer.
    EXPECT_EQ(readStreamLine(in, buf, 6), 4);
    EXPECT_STREQ(buf, "cd\r\n");
    EXPECT_EQ(readStreamLine(in, buf, 6), 5); // cut at size - 1
    EXPECT_STREQ(buf, "long ");
    EXPECT_EQ(readStreamLine(in, buf, 6), 4); // stops at the zero byte
    EXPECT_STREQ(buf, "line");
    // The zero byte was used up by the call before without being counted, so this call reads the z
    // after it.
    EXPECT_EQ(readStreamLine(in, buf, 6), 1);
    EXPECT_EQ(readStreamLine(in, buf, 6), 0);
    EXPECT_EQ(readStreamLine(in, nullptr, 6), 0);
}

TEST_F(CoreFiles, BitmapFileHeader)
{
    // An 8-bit bitmap: 40-byte header, 256 palette entries, 4 pixel bytes.
    std::string dib(40 + 1024 + 4, '\0');
    // Byte 0 holds the header size and byte 14 the bits per pixel; both values fit in the low
    // byte.
    dib[0] = 40;
    dib[14] = 8;
    EXPECT_TRUE(saveDibAsBitmapFile(text("p.bmp"), dib.data(), dib.size()));
    const std::string bmp = TempEnvironment::readFile(env.root() / "p.bmp");
    ASSERT_EQ(bmp.size(), dib.size() + 14);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Puts a little-endian number together from its three low bytes, enough for these small sizes.
    // The casts to unsigned char keep bytes from 0x80 up from turning negative.
    auto u32 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8
                                     | static_cast<unsigned char>(bmp[at + 2]) << 16);
    };
    EXPECT_EQ(u32(2), dib.size() + 14);
    // The pixels start after the file header, the info header and the palette: 14 + 40 + 1024 =
    // 1078.
    EXPECT_EQ(u32(10), 40u + 1024u + 14u);
    EXPECT_EQ(u32(6), 0u);

    dib[14] = 24;
    EXPECT_TRUE(saveDibAsBitmapFile(text("q.bmp"), dib.data(), dib.size()));
    // With 24 bits there is no palette, so the pixels start at 14 + 40 = 54.
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "q.bmp")[10], 54);
    // No data is a success that writes no file.
    EXPECT_TRUE(saveDibAsBitmapFile(text("none.bmp"), nullptr, 0));
    EXPECT_FALSE(fs::exists(env.root() / "none.bmp"));
}

TEST_F(CoreFiles, SoundsAreAskedOfTheGateway)
{
    // It must exist before the sounds are played, since it records the requests that the test
    // reads back.
    kit::testing::ScriptedAnswerer answerer;
    // With 1 the name is looked for in the program folder; with 0 the path is used as it stands.
    CSound("ding.wav", 1).play();
    CSound("c:\\ljud\\x.wav", 0).play();
    ASSERT_EQ(answerer.sounds().size(), 2u);
    EXPECT_EQ(answerer.sounds()[0], getProgramFolder() + "\\ding.wav");
    EXPECT_EQ(answerer.sounds()[1], RWCString("c:\\ljud\\x.wav"));
}
