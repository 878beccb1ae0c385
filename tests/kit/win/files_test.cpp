/*
 * Exercises the kit's file layer against a real file system: temporary files, listings and lookups
 * that ignore case, text files, saves that commit by rename, copies, free space and lock files.
 * Each test on the fixture works below env.root(); paths mostly pass through kit::pathText before
 * they reach the kit, and results are then checked with std::filesystem, stat or raw bytes, not
 * only through the kit. Where another run matters, a forked child plays it by exiting, being
 * killed or racing over pipes. The parent waits for such a child before it uses its pid as that of
 * a dead process.
 */
#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using kit::testing::TempEnvironment;

class Files : public kit::testing::KitTest {};

// Eight threads make 50 files each, so 8 * 50 = 400 different names must come out. The set
// swallows duplicates, so one name handed out twice would leave it at 399.
TEST_F(Files, TempFilesArePrivateAndUniqueUnderConcurrency)
{
    std::set<std::string> names;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const RWCString name = kit::createTempFile("fm");
                // Taken only after the file is made: the mutex guards the set, while the
                // createTempFile calls stay free to overlap.
                std::lock_guard lock(m);
                names.insert(name.str());
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(names.size(), 400u);
    // One failed call could add an empty name and still leave 400 entries, so that is ruled out
    // separately.
    EXPECT_EQ(names.count(""), 0u);

    const fs::path one = kit::resolve(RWCString(*names.begin()));
    struct stat st {};
    ASSERT_EQ(::stat(one.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(one.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(one.parent_path(), kit::folders().tempFolder());
    // rfind with position 0 can match only at the very start, so this is a test for the prefix:
    // "fm", the pid of this process, then "_".
    EXPECT_EQ(one.filename().string().rfind("fm" + std::to_string(::getpid()) + "_", 0), 0u);
    // The prefix becomes part of a file name; one that would climb out of the temp folder gives a
    // null name.
    EXPECT_TRUE(kit::createTempFile("..\\x").isNull());
}

TEST_F(Files, TempFilesGoAwayWithTheirProcess)
{
    // One made by a process that has exited normally.
    const fs::path marker = env.root() / "child-temp";
    const pid_t child = ::fork();
    if (child == 0) {
        const RWCString t = kit::createTempFile("tx");
        // Memory is not shared after the fork, so the child hands its file's path to the parent
        // through a marker file.
        FILE* f = std::fopen(marker.c_str(), "w");
        std::fputs(kit::resolve(t).c_str(), f);
        std::fclose(f);
        // std::exit runs exit handlers and static destructors, as a normal end does; ::_exit would
        // skip them.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const fs::path made = TempEnvironment::readFile(marker);
    // fs::exists is false for an empty path, so without this check a child that wrote nothing
    // would let the next one pass.
    ASSERT_FALSE(made.empty());
    EXPECT_FALSE(fs::exists(made));

    // One left by a process that died: removed when the temp folder is next taken into use.
    const fs::path orphan = kit::folders().tempFolder() / ("vt" + std::to_string(child) + "_abc123");
    // The child has been waited for, so the pid in this name no longer belongs to a running
    // process, which is what makes the file an orphan.
    env.writeFile(fs::relative(orphan, env.root()).string(), "old");
    const fs::path mine = kit::resolve(kit::createTempFile("vt"));
    // Dropping the caches makes the folders() call below take the temp folder into use again. The
    // file of this process has the same "vt" prefix but a live pid, so it must survive the
    // clearing.
    kit::resetCaches();
    kit::folders();
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(mine));
}

TEST_F(Files, WritesIntoTheProgramFolderFail)
{
    const fs::path prog = env.root() / "prog";
    fs::create_directories(prog);
    TempEnvironment inner(prog);
    // The folder must exist once inner is set up; otherwise the calls below could fail merely
    // because it is missing, and the test would show nothing about the refusal.
    fs::create_directories(prog);
    const RWCString target = kit::pathText(prog / "x.log");
    kit::TextFile f(target, kit::TextFile::writeMode);
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(kit::AtomicFile(target).isOpen());
    // The native path is tried as well as the kit's own form, so that the refusal does not depend
    // on how the path is spelled.
    EXPECT_FALSE(kit::AtomicFile(kit::resolve(target)).isOpen());
    EXPECT_FALSE(kit::createFolderPath(kit::pathText(prog / "sub")));
    EXPECT_FALSE(fs::exists(prog / "x.log"));
    // The refusal is reported as "access denied" in Swedish, the same text a user would see for a
    // real permission error.
    EXPECT_EQ(kit::lastErrorText(), RWCString("Åtkomst nekad."));
}

TEST_F(Files, ReadOnlyIsJudgedFromTheModeBits)
{
    // Root may write anyway; the mark must still read as protected.
    const RWCString f = kit::pathText(env.writeFile("r.dk7", "x"));
    EXPECT_FALSE(kit::isWriteProtected(f));
    ASSERT_TRUE(kit::setReadOnly(f));
    EXPECT_TRUE(kit::isWriteProtected(f));
    ASSERT_TRUE(kit::clearReadOnly(f));
    EXPECT_FALSE(kit::isWriteProtected(f));
    // A name without a file also reads as protected, so true does not tell a caller that the file
    // exists.
    EXPECT_TRUE(kit::isWriteProtected(f + "-missing"));
}

TEST_F(Files, FindFileListsMatchesInByteOrderAndResumes)
{
    // The last two names are UTF-8 on disk. \xC3\x85 is a letter that the kit's one-byte text can
    // hold; \xE4\xB8\xAD is a Chinese character that it cannot.
    for (const char* n : {"b.CTL", "A.ctl", "c.gra", "\xC3\x85.ctl", "\xE4\xB8\xAD.ctl"})
        env.writeFile(std::string("forms/") + n, "12345");
    fs::create_directories(env.root() / "forms" / "sub.ctl");
    const RWCString folder = kit::pathText(env.root() / "forms");

    kit::FindFile search;
    kit::FindData d;
    std::vector<std::string> seen;
    // first opens the search and fills d with the first match, next goes on from there, and either
    // returns false when there is nothing more to give.
    for (bool ok = search.first(folder + "\\*.ctl", d); ok; ok = search.next(d)) {
        seen.push_back(d.name.str());
        if (d.name == "A.ctl") {
            EXPECT_EQ(d.size, 5);
            EXPECT_EQ(d.attributes & kit::attrDirectory, 0u);
        }
        if (d.name == "sub.ctl") {
            EXPECT_NE(d.attributes & kit::attrDirectory, 0u);
        }
    }
    // Byte order puts 'A' (0x41) before 'b' (0x62), 's' (0x73) and 0xC5, whatever case the names
    // use. The pattern matches .CTL too, folders are listed with files, and the name that the
    // one-byte text cannot hold is left out instead of being given in a form that would not lead
    // back to the file.
    EXPECT_EQ(seen, (std::vector<std::string>{"A.ctl", "b.CTL", "sub.ctl", "\xC5.ctl"}));
    EXPECT_FALSE(search.isOpen()); // closed itself when exhausted
    // The same object can start a new search after the last one has ended. No match and no folder
    // both come back as false.
    EXPECT_FALSE(search.first(folder + "\\*.none", d));
    EXPECT_FALSE(search.first(kit::pathText(env.root() / "missing") + "\\*", d));
}

// A listing and the lookups of names share the folder's kept names: a listing after a lookup, and a
// lookup after a listing, see files that came and went in between, whoever changed them.
TEST_F(Files, FindFileAndLookupsFollowChangesToAKeptFolder)
{
    env.writeFile("forms/Old.ctl", "1");
    const RWCString folder = kit::pathText(env.root() / "forms");
    // Makes a new FindFile each time, so a difference between two listings comes from the folder
    // and not from a search that was resumed.
    const auto listed = [&] {
        kit::FindFile search;
        kit::FindData d;
        std::vector<std::string> seen;
        for (bool ok = search.first(folder + "\\*.ctl", d); ok; ok = search.next(d))
            seen.push_back(d.name.str());
        return seen;
    };
    EXPECT_FALSE(kit::exists(folder + "\\missing.rgb")); // the folder's names are kept from here on
    EXPECT_EQ(listed(), (std::vector<std::string>{"Old.ctl"}));

    const fs::path dir = env.root() / "forms";
    // A shell makes the change, so no kit call happens from which the kept names could be updated;
    // the kit has to notice it from the folder itself.
    ASSERT_EQ(std::system(("cd '" + dir.string() + "' && touch New.CTL Missing.RGB && rm Old.ctl").c_str()), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"New.CTL"}));
    // The earlier "not there" answer for this name must not be kept either. The file is spelled
    // Missing.RGB on disk and is still found.
    EXPECT_TRUE(kit::exists(folder + "\\missing.rgb"));
    EXPECT_FALSE(kit::exists(folder + "\\old.ctl"));

    // Now the changes come from this process, one of them directly through std::filesystem, again
    // without a kit lookup in between.
    fs::remove(dir / "Missing.RGB");
    env.writeFile("forms/Third.ctl", "1");
    EXPECT_FALSE(kit::exists(folder + "\\missing.rgb"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"New.CTL", "Third.ctl"}));
}

TEST_F(Files, TextFileLinesAndLineEnds)
{
    const fs::path p = env.writeFile("t.txt", "one\r\ntwo\rx\nlast");
    kit::TextFile in(kit::pathText(p), kit::TextFile::readMode);
    RWCString line;
    std::vector<std::string> lines;
    while (in.readLine(line))
        lines.push_back(line.str());
    // Both \r\n and \n end a line and are taken off, a lone \r stays within its line, and the last
    // line counts although no line end follows it.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\rx", "last"}));

    kit::TextFile out(kit::pathText(env.root() / "o.txt"), kit::TextFile::writeMode);
    // The \n within the text becomes \r\n and one more \r\n ends the line, so "a\nb" is stored as
    // two lines.
    EXPECT_TRUE(out.writeLine("a\nb"));
    out.close();
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "o.txt"), "a\r\nb\r\n");
}

TEST_F(Files, AtomicFileReplacesOnlyOnCommit)
{
    const fs::path target = env.writeFile("ret.dk7", "old");
    {
        // The inner block destroys f without a commit, which has to drop the partial file and
        // leave the target untouched.
        kit::AtomicFile f(kit::pathText(target));
        ASSERT_TRUE(f.isOpen());
        f.write("new, half written");
        struct stat st {};
        ASSERT_EQ(::stat(f.tempPath().c_str(), &st), 0);
        // The partial file is private while it is being written, although it already holds the
        // user's data.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    } // a save interrupted before the rename
    EXPECT_EQ(TempEnvironment::readFile(target), "old");
    // A partial file is named after its target with a dot in front, here ".ret.dk7." and more, so
    // the search for that text finds any that was left.
    for (const auto& e : fs::directory_iterator(env.root()))
        EXPECT_EQ(e.path().filename().string().find(".ret.dk7."), std::string::npos);

    kit::AtomicFile f(kit::pathText(target));
    f.write("new");
    EXPECT_TRUE(f.commit());
    EXPECT_EQ(TempEnvironment::readFile(target), "new");
}

TEST_F(Files, AtomicFileThroughALinkReplacesTheFileItNames)
{
    const fs::path real = env.writeFile("riktig/ret.dk7", "old");
    const fs::path link = env.root() / "genvag.dk7";
    fs::create_symlink(real, link);
    kit::AtomicFile f(kit::pathText(link));
    // rename works only within one file system, and renaming over the link would replace the link
    // itself. The partial file therefore belongs in the folder of the file that the link leads to.
    EXPECT_EQ(f.tempPath().parent_path(), real.parent_path()) << "written beside the real file";
    f.write("new");
    ASSERT_TRUE(f.commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempEnvironment::readFile(real), "new");
    EXPECT_EQ(TempEnvironment::readFile(link), "new");
}

TEST_F(Files, AtomicFileRemovesThePartialFilesOfDeadRuns)
{
    const fs::path target = env.writeFile("spar/ret.dk7", "old");
    // Two runs killed in the middle of a save, and one still writing.
    for (int run = 0; run < 2; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // SIGKILL ends the child without running any destructor, so its partial file stays behind
        // as it would after a crash.
        if (child == 0) {
            kit::AtomicFile f(kit::pathText(target));
            f.write("half");
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    const auto entries = [&] {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()));
    };
    // The target and one partial file make 2. Had the second child not cleared up after the first,
    // there would be 3.
    EXPECT_EQ(entries(), 2u) << "the second run removed the first one's file";
    kit::AtomicFile live(kit::pathText(target));
    live.write("still writing");
    // Opening live has removed the second child's file and added its own, so the count is still 2.
    EXPECT_EQ(entries(), 2u) << "the target and the live run's file";

    kit::AtomicFile f(kit::pathText(target));
    f.write("new");
    ASSERT_TRUE(f.commit());
    // f's partial file became the target by the rename. The one belonging to live stays, because
    // its pid is that of a running process, this one.
    EXPECT_EQ(entries(), 2u);
    EXPECT_TRUE(fs::exists(live.tempPath()));
    EXPECT_EQ(TempEnvironment::readFile(target), "new");
}

TEST_F(Files, FolderPathAndCopy)
{
    const RWCString deep = kit::pathText(env.root() / "a" / "b" / "c");
    EXPECT_TRUE(kit::createFolderPath(deep));
    EXPECT_TRUE(kit::createFolderPath(deep)); // exists afterwards: true again
    // Unlike createFolderPath, createFolder counts a folder that already exists as a failure.
    EXPECT_FALSE(kit::createFolder(deep));
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once. It also shows that the copy treats the bytes as binary.
    const RWCString src = kit::pathText(env.writeFile("a/src.bin", std::string("\0\1\2", 3)));
    EXPECT_TRUE(kit::copyFile(src, deep + "\\dst.bin"));
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "a/b/c/dst.bin"), std::string("\0\1\2", 3));
    EXPECT_FALSE(kit::copyFile(src, src));
    EXPECT_FALSE(kit::copyFile(src + "x", deep + "\\y"));
    EXPECT_FALSE(kit::removeFolder(deep)); // not empty
    EXPECT_TRUE(kit::moveToTrash(deep));
    EXPECT_FALSE(fs::exists(env.root() / "a/b/c"));
    // The folder goes to the trash whole, under its last name "c", where removeFolder refused it
    // for having content.
    EXPECT_TRUE(fs::exists(env.root() / "data/Trash/files/c/dst.bin"));
    EXPECT_GT(kit::freeSpace(kit::pathText(env.root())), 0u);
    // A path that cannot be measured gives 0, the same as a full disk; measureFreeSpace keeps the
    // two apart by its return value.
    EXPECT_EQ(kit::freeSpace("q:\\"), 0u);
}

TEST_F(Files, AWholeCopyReplacesTheTargetOnlyWhenItSucceeds)
{
    const RWCString src = kit::pathText(env.writeFile("w/src.bin", "new bytes"));
    const RWCString target = kit::pathText(env.writeFile("w/dst.bin", "old"));
    // Counts what lies in the folder, so a partial file left beside the source and the target
    // would show as a third entry.
    auto folderEntries = [&] { return std::distance(fs::directory_iterator(env.root() / "w"), fs::directory_iterator()); };
    EXPECT_TRUE(kit::copyFileWhole(src, target));
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "w/dst.bin"), "new bytes");
    EXPECT_EQ(folderEntries(), 2);
    // A source that breaks off while being read: the target keeps its bytes and nothing is left beside it.
    EXPECT_FALSE(kit::copyFileWhole("\\proc\\self\\mem", target));
    // /proc/self/mem can be opened, but reading from its start fails because nothing is mapped at
    // address 0. The failure thus comes during the copy and not when the source is opened.
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "w/dst.bin"), "new bytes");
    EXPECT_EQ(folderEntries(), 2);
    // A destination that cannot be written (a file where the folder should be), the same file, none.
    EXPECT_FALSE(kit::copyFileWhole(src, target + "\\x.bin"));
    EXPECT_FALSE(kit::copyFileWhole(src, src));
    EXPECT_FALSE(kit::copyFileWhole(src + "x", target));

    std::uint64_t bytes = 1;
    EXPECT_TRUE(kit::measureFreeSpace(kit::pathText(env.root()), bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_FALSE(kit::measureFreeSpace("q:\\", bytes));
    EXPECT_FALSE(kit::measureFreeSpace(kit::pathText(env.root() / "missing"), bytes));
    // The first call left a value above 0, so the 0 here was set by the calls that failed: a
    // caller never reads an old figure after a failure.
    EXPECT_EQ(bytes, 0u);
}

TEST_F(Files, ACopyFolderTakesWholeFilesOnly)
{
    // The 40000 bytes are far above the limit of 1000 set further down, so that copy has to break
    // off partway.
    const fs::path src = env.writeFile("k/src.bin", std::string(40000, 'n'));
    env.writeFile("into/old.bin", "old");
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(env.root() / "into"))
            names.push_back(e.path().filename().string());
        // A directory iterator gives entries in no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    kit::CopyFolder into(kit::pathText(env.root() / "into"));
    ASSERT_TRUE(into.isOpen());
    std::uint64_t bytes = 0;
    EXPECT_TRUE(into.measureFreeSpace(bytes));
    EXPECT_GT(bytes, 0u);
    // A new name and a name taken (replaced).
    EXPECT_TRUE(into.copyWhole(src, "ny.bin"));
    EXPECT_TRUE(into.copyWhole(src, "old.bin"));
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "into/ny.bin"), std::string(40000, 'n'));
    EXPECT_EQ(TempEnvironment::readFile(env.root() / "into/old.bin"), std::string(40000, 'n'));
    // Failures leave nothing, under the name or beside it: a source that breaks off, a full medium,
    // a missing source, a name that is no plain name, the same file.
    EXPECT_FALSE(into.copyWhole("/proc/self/mem", "mem.bin"));
    {
        // Holds for this block only. Both a new name and a taken one are tried: the first must not
        // appear, the second must keep the 40000 bytes it had.
        kit::testing::FileSizeLimit limit(1000);
        EXPECT_FALSE(into.copyWhole(src, "stor.bin"));
        EXPECT_FALSE(into.copyWhole(src, "old.bin"));
    }
    EXPECT_FALSE(into.copyWhole(env.root() / "k/saknas.bin", "saknas.bin"));
    EXPECT_FALSE(into.copyWhole(src, "../ut.bin"));
    // Copying src.bin into its own folder under its own name would make source and target one
    // file, so it is refused.
    EXPECT_FALSE(kit::CopyFolder(kit::pathText(env.root() / "k")).copyWhole(src, "src.bin"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"ny.bin", "old.bin"}));
    EXPECT_EQ(fs::file_size(env.root() / "into/old.bin"), 40000u);
    // "../ut.bin" would have landed here, one level above the copy folder.
    EXPECT_FALSE(fs::exists(env.root() / "ut.bin"));

    // No folder, a file, the program folder: not open, and no copy.
    EXPECT_FALSE(kit::CopyFolder(kit::pathText(env.root() / "saknas")).isOpen());
    kit::CopyFolder file(kit::pathText(src));
    EXPECT_FALSE(file.isOpen());
    // An object that did not open stays harmless to use: its calls return false and need no isOpen
    // check first.
    EXPECT_FALSE(file.measureFreeSpace(bytes));
    EXPECT_FALSE(file.copyWhole(src, "x.bin"));
    const fs::path prog = env.root() / "prog";
    fs::create_directories(prog);
    TempEnvironment inner(prog);
    fs::create_directories(prog);
    EXPECT_FALSE(kit::CopyFolder(kit::pathText(prog)).isOpen());
}

// Every copy carries its source's permission bits, whatever the umask lets a new file have: a private
// return gives a private copy, new or replacing a file that was readable by all. A private file is
// made 0600 and an existing one is left as it is.
TEST_F(Files, CopiesCarryTheirSourcesPermissionBits)
{
    // With mask 022 a new file usually comes out as 0644, whatever the mask of the person running
    // the tests. A copy that left its mode to the system would therefore fail for 0600 and 0640.
    const mode_t oldMask = ::umask(022);
    const auto mode = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()) & 0777u; };
    const fs::path dir = env.root() / "perm";
    fs::create_directories(dir);
    kit::CopyFolder into(kit::pathText(dir));
    ASSERT_TRUE(into.isOpen());
    // The three ways to copy share one signature here, so each goes through exactly the same
    // checks.
    struct Copy {
        const char* what;
        std::function<bool(const fs::path&, const std::string&)> copy;
    } copies[] = {
        {"copyFile", [&](const fs::path& s, const std::string& n) { return kit::copyFile(kit::pathText(s), kit::pathText(dir / n)); }},
        {"copyFileWhole", [&](const fs::path& s, const std::string& n) { return kit::copyFileWhole(s, dir / n); }},
        {"CopyFolder", [&](const fs::path& s, const std::string& n) { return into.copyWhole(s, n); }},
    };
    for (const Copy& c : copies) {
        for (const unsigned bits : {0600u, 0640u, 0644u}) {
            // to_string writes the bits in decimal, so a trace or a file name shows 384 for 0600,
            // 416 for 0640 and 420 for 0644.
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bits));
            const fs::path src = env.writeFile("perm-src/" + std::string(c.what) + std::to_string(bits), "deklaration");
            fs::permissions(src, static_cast<fs::perms>(bits));
            const std::string fresh = std::string(c.what) + "-ny" + std::to_string(bits);
            const std::string replaced = std::string(c.what) + "-gammal" + std::to_string(bits);
            env.writeFile("perm/" + replaced, "x");
            // The file to be replaced starts out readable by all, so a 0600 source has to narrow
            // it; keeping the old target's mode would be wrong here.
            fs::permissions(dir / replaced, static_cast<fs::perms>(0644));
            ASSERT_TRUE(c.copy(src, fresh));
            ASSERT_TRUE(c.copy(src, replaced));
            EXPECT_EQ(mode(dir / fresh), bits);
            EXPECT_EQ(mode(dir / replaced), bits);
        }
    }
    EXPECT_TRUE(kit::createPrivateFile(dir / "privat.pdf"));
    EXPECT_EQ(mode(dir / "privat.pdf"), 0600u);
    fs::permissions(dir / "privat.pdf", static_cast<fs::perms>(0640));
    // An existing file counts as success, but its mode stays at 0640: only a file made by the call
    // gets 0600.
    EXPECT_TRUE(kit::createPrivateFile(dir / "privat.pdf"));
    EXPECT_EQ(mode(dir / "privat.pdf"), 0640u);
    // A missing parent folder is not created.
    EXPECT_FALSE(kit::createPrivateFile(dir / "saknas" / "x.pdf"));
    ::umask(oldMask);
}

TEST_F(Files, LockIsExclusiveAndStaleOnlyForDeadLocalProcesses)
{
    const RWCString file = kit::pathText(env.writeFile("r.dk7", "x"));
    // Two locks use the kit's path and one the resolved path, and all three have to meet at the
    // same r.dk7.lck.
    kit::FileLock a(file), b(file), byPath(kit::resolve(file));
    ASSERT_TRUE(a.acquire());
    // The lock is held by the object, not by the process: a second FileLock in the same process is
    // refused as well.
    EXPECT_FALSE(b.acquire());
    EXPECT_FALSE(byPath.acquire()); // the same lock file as the name's
    // The holder's text ends in a space and the pid; RW_NPOS would mean that it was not found.
    EXPECT_NE(a.holder().index(RWCString(" " + std::to_string(::getpid()))), RW_NPOS);
    a.release();
    EXPECT_TRUE(b.acquire());
    b.release();

    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // The child must be waited for before its pid counts as dead. Until then it remains as a
    // zombie, and the system still knows the pid.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // A lock file has three lines: user, host and pid.
    env.writeFile("r.dk7.lck", "u\n" + std::string(host) + "\n" + std::to_string(child) + "\n");
    EXPECT_TRUE(a.acquire()); // its process is gone
    a.release();
    // The pid is just as dead here, but another host's processes cannot be looked up from this
    // one, so the lock must be respected.
    env.writeFile("r.dk7.lck", "u\nanother-host\n" + std::to_string(child) + "\n");
    EXPECT_FALSE(a.acquire());
}

namespace {

std::string thisHostName()
{
    // gethostname need not end a cut-off name with a zero. The array is zeroed and its last byte
    // kept out of the call, so the text always ends.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return host;
}

// Sets both times of p to the given number of seconds ago. A link is not followed, so the link
// itself ages and the file it names keeps its times.
void setAge(const fs::path& p, int seconds)
{
    const struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

TEST_F(Files, LockFilesThatNameNobodyAreUnknownHoldersNeverReadBlockingTakenOverOnlyWhenTold)
{
    const RWCString file = kit::pathText(env.writeFile("r.dk7", "x"));
    const fs::path lock = kit::resolve(file + ".lck");
    const fs::path elsewhere = env.writeFile("other.lck", "u\nanother-host\n1\n");
    const fs::path fifo = env.root() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Each entry puts something at the lock's path that is not a small plain file. The large one
    // begins with three well-formed lines, so only what follows them makes its holder unknown.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a link to a FIFO", [&] { fs::create_symlink(fifo, lock); }},
        {"a link to a well-formed lock", [&] { fs::create_symlink(elsewhere, lock); }},
        {"a folder", [&] { fs::create_directory(lock); }},
        {"a folder with content", [&] { fs::create_directories(lock / "x"); }},
        {"a large file", [&] { env.writeFile("r.dk7.lck", "u\n" + thisHostName() + "\n1\n" + std::string(8000, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link and not what it leads to, so the pipe and the other lock last
        // through all the cases.
        fs::remove_all(lock);
        c.make();
        setAge(lock, 3600); // however old: an unknown holder is never stale
        // A reader that blocked on a FIFO would hang here; the watchdog opens the other end to free it.
        std::atomic<bool> done{false}, hung{false};
        std::thread watchdog([&] {
            // Gives the reader 300 * 10 ms, about 3 seconds, before it counts as hung.
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (; !done; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
                hung = true;
                // O_NONBLOCK keeps the watchdog from hanging too: opening a pipe for writing then
                // fails at once if nobody is reading. If a reader is waiting, the open frees it
                // and the close gives it end of file. Both paths are tried because the pipe may be
                // the lock itself or lie behind a link, and the loop repeats in case the reader
                // opens it again.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                const int fd2 = ::open(lock.c_str(), O_WRONLY | O_NONBLOCK);
                ::close(fd);
                ::close(fd2);
            }
        });
        kit::FileLock a(file);
        const bool taken = a.acquire();
        // Has to come before the join, since the watchdog runs until it sees this flag.
        done = true;
        watchdog.join();
        EXPECT_FALSE(hung) << "reading the lock blocked";
        EXPECT_FALSE(taken);
        EXPECT_EQ(a.failure(), EBUSY);
        EXPECT_EQ(a.seen().kind, kit::FileLock::Holder::Kind::unknown);
        EXPECT_TRUE(a.holder().isNull());
        // symlink_status looks at the name itself, so a link counts as present whatever it leads
        // to: a refused acquire removes nothing.
        EXPECT_TRUE(fs::exists(fs::symlink_status(lock)));
        // Told that nobody works in the file, the lock is taken over: its name then is a lock of ours
        // (what a link named is left alone). A folder with something in it stays.
        const bool full = fs::exists(lock / "x");
        // Only the folder that holds x resists; an empty folder is replaced like the other cases.
        EXPECT_EQ(a.takeOver(), !full);
        if (full) {
            EXPECT_TRUE(fs::is_directory(lock / "x"));
            // The folder is left for the remove_all at the start of the next round.
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
        EXPECT_EQ(a.holder(), RWCString(kit::toUtf8(kit::userName()) + "@" + thisHostName() + " " + std::to_string(::getpid())));
        a.release();
        EXPECT_FALSE(fs::exists(fs::symlink_status(lock)));
    }
    // The link was replaced by the take-over and not written through, so the lock it named still
    // has its old bytes.
    EXPECT_EQ(TempEnvironment::readFile(elsewhere), "u\nanother-host\n1\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove_all(lock);
}

TEST_F(Files, EmptyOrUnreadableLockIsStaleOnlyWhenOld)
{
    const RWCString file = kit::pathText(env.writeFile("r.dk7", "x"));
    const fs::path lock = kit::resolve(file + ".lck");
    // Three unfinished or broken locks: nothing at all, a user without host or pid, and a pid that
    // is no number. Unlike the cases of the test before, a run that died while writing could leave
    // such a small plain file, so age alone makes it stale.
    for (const std::string& body : {std::string(), std::string("u\n"), std::string("u\n" + thisHostName() + "\nx7\n")}) {
        SCOPED_TRACE(body);
        env.writeFile("r.dk7.lck", body);
        kit::FileLock a(file);
        EXPECT_FALSE(a.acquire()) << "a run may be writing it just now";
        EXPECT_EQ(a.seen().kind, kit::FileLock::Holder::Kind::unknown);
        // Thirty seconds is long enough for a run to have finished writing its three lines.
        setAge(lock, 30);
        ASSERT_TRUE(a.acquire());
        // Lets the caller know that the lock was not free but taken from an earlier holder.
        EXPECT_TRUE(a.replacedStale());
        EXPECT_EQ(a.holder(), RWCString(kit::toUtf8(kit::userName()) + "@" + thisHostName() + " " + std::to_string(::getpid())));
        a.release();
        EXPECT_FALSE(fs::exists(lock));
    }
}

TEST_F(Files, LockThatCannotBeWrittenSaysWhy)
{
    const RWCString file = kit::pathText(env.writeFile("r.dk7", "x"));
    // A write that finds no room: a file-size limit of nothing stands for a full disk.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which the
    // lock can then report.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    kit::FileLock a(file);
    // The result is kept and judged only after the limit is lifted, because a failed check may
    // print to a file and would meet the same limit.
    const bool taken = a.acquire();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(taken);
    EXPECT_EQ(a.failure(), EFBIG);
    // Tells a lock that could not be written from one that somebody else holds.
    EXPECT_EQ(a.seen().kind, kit::FileLock::Holder::Kind::none);
    EXPECT_FALSE(fs::exists(kit::resolve(file + ".lck"))) << "no empty lock is left behind";

    if (::geteuid() != 0) { // the owner of every folder may write anywhere
        const fs::path folder = env.root() / "skrivskyddad";
        fs::create_directory(folder);
        const RWCString inside = kit::pathText(folder / "r.dk7");
        ::chmod(folder.c_str(), 0555);
        kit::FileLock b(inside);
        EXPECT_FALSE(b.acquire());
        EXPECT_EQ(b.failure(), EACCES);
        ::chmod(folder.c_str(), 0755);
    }
}

TEST_F(Files, TakeOversKilledBeforeTheirRenameLeaveNothingForLong)
{
    const fs::path target = env.writeFile("spar/r.dk7", "x");
    const RWCString file = kit::pathText(target);
    // This host's tag, as the partial file of a save shows it: ".r.dk7.<tag><pid>.XXXXXX".
    std::string tag;
    {
        kit::AtomicFile probe(file);
        const std::string name = probe.tempPath().filename().string();
        // ".r.dk7." and ".XXXXXX" are 7 characters each, which gives the 14. For a 27-character
        // name and a 4-digit pid, 27 - 14 - 4 = 9 characters are left for the tag.
        tag = name.substr(std::string(".r.dk7.").size(), name.size() - 14 - std::to_string(::getpid()).size());
    }
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string lock = "r.dk7.lck.";
    const std::string deadOfThisHost = lock + tag + std::to_string(dead) + "-0.tmp";
    const std::string live = lock + tag + std::to_string(::getpid()) + "-7.tmp";
    // Needs a tag that is surely not this host's, so the second choice is used if the first
    // happens to be the real one.
    const std::string otherHost = lock + (tag == "00000000-" ? "00000001-" : "00000000-") + std::to_string(dead) + "-0.tmp";
    const std::string folderOfDead = lock + tag + std::to_string(dead) + "-1.tmp";
    const auto leave = [&] {
        for (const std::string& name : {deadOfThisHost, live, otherHost})
            env.writeFile("spar/" + name, "u\nh\n1\n");
        fs::create_directories(target.parent_path() / folderOfDead);
    };
    const auto left = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            names.insert(e.path().filename().string());
        // The target and the lock itself come and go as they should; only leftovers are to be
        // compared.
        names.erase("r.dk7");
        names.erase("r.dk7.lck");
        return names;
    };
    // Only the file with this host's tag and a dead pid may go. A live pid may still be at work,
    // another host's pid cannot be checked, and a folder is not something a take-over writes.
    const std::set<std::string> kept{live, otherHost, folderOfDead};

    leave();
    kit::FileLock a(file);
    ASSERT_TRUE(a.acquire());
    EXPECT_EQ(left(), kept) << "taking the lock";
    a.release();

    // A take-over's own new lock is gone once it has been renamed.
    env.writeFile("spar/r.dk7.lck", "u\nanother-host\n1\n");
    ASSERT_FALSE(a.acquire());
    ASSERT_TRUE(a.takeOver());
    // The new lock is first written under a name of its own; after the rename no such name may
    // remain.
    EXPECT_EQ(left(), kept);
}

TEST_F(Files, OnlyOneOfTwoTakersGetsALock)
{
    const RWCString file = kit::pathText(env.writeFile("r.dk7", "x"));
    const fs::path lock = kit::resolve(file + ".lck");

    // Both have seen another host's lock; both are told to take it over.
    env.writeFile("r.dk7.lck", "u\nanother-host\n1\n");
    kit::FileLock a(file), b(file);
    ASSERT_FALSE(a.acquire());
    ASSERT_FALSE(b.acquire());
    EXPECT_EQ(a.seen().host, RWCString("another-host"));
    EXPECT_TRUE(a.takeOver());
    // takeOver works only against the lock that the object last saw, so permission to replace one
    // holder does not extend to the next.
    EXPECT_FALSE(b.takeOver()) << "the lock a took over is no longer the one b saw";
    EXPECT_TRUE(a.held());
    EXPECT_FALSE(b.held());
    EXPECT_NE(a.holder().index(RWCString(" " + std::to_string(::getpid()))), RW_NPOS);
    // b's later release or destruction leaves a's lock alone; a's release removes it.
    b.release();
    EXPECT_TRUE(fs::exists(lock));

    // Another host that took a's lock over: a's release leaves that lock alone.
    env.writeFile("r.dk7.lck.new", "v\nanother-host\n2\n");
    // The rename puts a different file under the lock's name, as a take-over by another host
    // would. a still believes it holds the lock, so its release has to look at what is there
    // before removing it.
    fs::rename(env.root() / "r.dk7.lck.new", lock);
    a.release();
    EXPECT_EQ(TempEnvironment::readFile(lock), "v\nanother-host\n2\n");
    fs::remove(lock);

    // Processes racing for one stale lock of this host: exactly one wins each round.
    for (int round = 0; round < 20; ++round) {
        const pid_t dead = ::fork();
        if (dead == 0)
            ::_exit(0);
        ::waitpid(dead, nullptr, 0);
        env.writeFile("r.dk7.lck", "u\n" + thisHostName() + "\n" + std::to_string(dead) + "\n");
        // results carries one byte from each child to the parent. Nothing is ever written to
        // release: closing its last write end is the signal for the children to leave.
        int results[2], release[2];
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(release), 0);
        constexpr int takers = 6;
        std::vector<pid_t> children;
        for (int t = 0; t < takers; ++t) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(results[0]);
                ::close(release[1]);
                kit::FileLock mine(file);
                const char won = mine.acquire() ? '1' : '0';
                (void)!::write(results[1], &won, 1);
                // A winner that left early would turn its own lock into one of a dead process, and
                // a later taker could rightly win it too, giving two winners in one round.
                char c;
                (void)!::read(release[0], &c, 1); // hold the lock until every taker has tried
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(results[1]);
        ::close(release[0]);
        int winners = 0;
        for (int t = 0; t < takers; ++t) {
            char won = '0';
            ASSERT_EQ(::read(results[0], &won, 1), 1);
            winners += won == '1';
        }
        ::close(release[1]);
        // The write end of release was closed just above, and each child closed its own copy at
        // the start, so their reads now end and the waits can return.
        for (const pid_t child : children)
            ::waitpid(child, nullptr, 0);
        ::close(results[0]);
        EXPECT_EQ(winners, 1) << "round " << round;
        // The children leave through ::_exit, which runs no destructors, so the winner's lock is
        // still there and must go before the next round.
        fs::remove(lock);
    }
}

// Clearing a test environment makes its own files removable but never changes a file it links to:
// the program's shipped files are linked into such environments.
TEST(TempEnvironmentTest, ClearingLeavesLinkedFilesAlone)
{
    namespace fs = std::filesystem;
    kit::testing::TempEnvironment outside;
    const fs::path shipped = outside.writeFile("shipped.txt", "tree");
    fs::permissions(shipped, fs::perms(0644), fs::perm_options::replace);
    {
        kit::testing::TempEnvironment env;
        fs::create_directories(env.root() / "program");
        fs::create_symlink(shipped, env.root() / "program" / "shipped.txt");
        const fs::path own = env.writeFile("own.txt", "x");
        // A file that only its owner may read gives the clearing a reason to change modes.
        // Changing a mode normally follows links, so doing the same to every entry would reach
        // shipped.txt, whose 0644 is checked after env is gone.
        fs::permissions(own, fs::perms::owner_read, fs::perm_options::replace);
    }
    EXPECT_EQ(fs::status(shipped).permissions() & fs::perms::all, fs::perms(0644));
}
