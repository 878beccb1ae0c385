/*
 * Checks how addresses, documents, mail and programs are handed to the desktop. The request
 * functions are called while a ScriptedAnswerer is alive; it records the DesktopRequest objects
 * that pass their checks, so a refusal shows as a missing request. execute() and Process::start()
 * are tried with small shell scripts that write what they received to files under env.root(),
 * which the tests then read back. Tools are found through PATH, so a ScopedPath has to be in place
 * before the call that looks for one.
 */
#include "kit/desktop/Desktop.h"
#include "kit/desktop/Process.h"
#include "kit/ui/testing/ScriptedAnswerer.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace kit::desktop;
using kit::DesktopRequest;
using kit::testing::ScriptedAnswerer;
using kit::testing::TempEnvironment;

namespace {

// PATH pointed at a folder of its own for the test's lifetime.
class ScopedPath {
public:
    // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be picked up
    // by accident.
    explicit ScopedPath(const fs::path& dir)
    {
        // The old value is copied into old_ before setenv runs, because the pointer from getenv
        // may not survive a change of the variable.
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        old_ = old ? old : "";
        ::setenv("PATH", dir.c_str(), 1);
    }
    ~ScopedPath()
    {
        if (had_)
            ::setenv("PATH", old_.c_str(), 1);
        else
            ::unsetenv("PATH");
    }

private:
    // Tells an unset PATH from an empty one; old_ is "" in both cases, but the first must be
    // restored with unsetenv.
    bool had_ = false;
    std::string old_;
};

// Splits at line feeds. A final line feed adds no empty entry, but blank lines inside are kept:
// "a\n\nb\n" gives "a", "", "b". Without a closing line feed, nl is npos and the oversized count
// makes substr run to the end.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto nl = text.find('\n', start);
        out.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return out;
}

class Desktop : public kit::testing::KitTest {
protected:
    // A stand-in for a desktop tool that writes its arguments, one a line, to <name>.args.
    fs::path fakeTool(const std::string& name, int exitCode = 0)
    {
        // The returned path is the argument file, not the tool. It does not exist until the tool
        // has run, so its absence proves that the tool was not called.
        const fs::path out = env.root() / "tools" / (name + ".args");
        // The quoted "$@" keeps an argument with blanks on one line, while an argument that holds
        // a line feed spreads over several. Each run overwrites the file, so it shows the latest
        // call.
        const fs::path tool = env.writeFile("tools/" + name,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() + "'\nexit "
                + std::to_string(exitCode) + "\n");
        ::chmod(tool.c_str(), 0755);
        return out;
    }
    static fs::path writeProgram(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        // The temporary stream closes the file at the end of this statement. It must be closed
        // before the program is started, since Linux refuses to execute a file that is open for
        // writing.
        std::ofstream(p) << text;
        ::chmod(p.c_str(), 0755);
        return p;
    }
    fs::path document(const std::string& name, const std::string& bytes = "text", mode_t mode = 0644)
    {
        // The mode is set with chmod after writing, so the umask cannot change it; one test
        // depends on an exact 0755 to make a document look like a program.
        const fs::path p = env.writeFile("home/" + name, bytes);
        ::chmod(p.c_str(), mode);
        return p;
    }
};

} // namespace

TEST_F(Desktop, OnlyWebAndMailAddressesAreOpened)
{
    ScriptedAnswerer answerer;
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://www.skatteverket.se/etjanster/filoverforing", true},
        {"HTTP://example.se/support.htm", true},
        {"mailto:support@example.se?subject=Fr%C3%A5ga", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.se/", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://example.se/a b", false},
        {"https://example.se/\n", false},
        {"mailto:", false},
        {"mailto:a@example.se?attach=/home/u/.ssh/id_rsa", false},
        {"--help", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openUrl(c.url), c.ok) << c.url;
    // Three rows are marked true, so three requests mean that the refused rows left none behind.
    // ASSERT stops the test here, because the next lines index the list.
    ASSERT_EQ(answerer.desktopRequests().size(), 3u);
    EXPECT_EQ(answerer.desktopRequests()[0].kind, DesktopRequest::OpenUrl);
    EXPECT_EQ(answerer.desktopRequests()[0].target, "https://www.skatteverket.se/etjanster/filoverforing");
}

TEST_F(Desktop, DocumentsAreOpenedButNeverPrograms)
{
    ScriptedAnswerer answerer;
    const fs::path pdf = document("manual.pdf", "%PDF-1.4");
    // Each refused file fails for a reason of its own: execute permission, the name (.desktop,
    // .sh), a leading "#!", or ELF bytes under a .pdf name. A missing file and a folder are
    // refused too. The ELF literal is split after \x7F because the E would otherwise be read as a
    // further hex digit.
    const struct {
        fs::path path;
        bool ok;
    } cases[] = {
        {pdf, true},
        {document("readme.rtf", "{\\rtf1}"), true},
        {document("tool", "binary", 0755), false},
        {document("x.desktop", "[Desktop Entry]\nExec=sh\n"), false},
        {document("run.sh", "echo", 0644), false},
        {document("script", "#!/bin/sh\necho\n", 0644), false},
        {document("elf.pdf", std::string("\x7F" "ELF\x02\x01", 6), 0644), false},
        {env.root() / "home" / "missing.pdf", false},
        {env.root() / "home", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openDocument(TempEnvironment::text(c.path)), c.ok) << c.path;
    ASSERT_EQ(answerer.desktopRequests().size(), 2u);
    EXPECT_EQ(answerer.desktopRequests()[0].kind, DesktopRequest::OpenDocument);
    EXPECT_EQ(answerer.desktopRequests()[0].target, TempEnvironment::text(pdf));
}

TEST_F(Desktop, MailAttachmentsAreCopiedAndOldCopiesRemoved)
{
    ScriptedAnswerer answerer;
    const fs::path outbox = env.dataFolder() / "mail-out";
    const fs::path stale = outbox / "1-1-1";
    fs::create_directories(stale);
    env.writeFile("data/veltoran/mail-out/1-1-1/old.pdf", "old");
    // The folder is back-dated last; writing old.pdf into it would have set its time to now again.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(25));

    const fs::path ret = document("Min deklaration.dk7", "return bytes");
    EXPECT_EQ(composeMail({"support@example.se"}, "Supportfråga på Veltoran", "Fråga till supporten: \r\nhej",
                  {TempEnvironment::text(ret)}),
        MailResult::sent);
    ASSERT_EQ(answerer.desktopRequests().size(), 1u);
    const DesktopRequest& r = answerer.desktopRequests()[0];
    EXPECT_EQ(r.kind, DesktopRequest::ComposeMail);
    EXPECT_EQ(r.recipients, std::vector<RWCString>{"support@example.se"});
    EXPECT_EQ(r.subject, "Supportfråga på Veltoran");
    ASSERT_EQ(r.attachments.size(), 1u);
    const fs::path copy = kit::resolve(r.attachments[0]);
    // The copy lies at mail-out/<folder>/<name>. The folder level in between lets it keep the
    // document's own name without clashing with copies for other mails.
    EXPECT_EQ(copy.parent_path().parent_path(), outbox);
    EXPECT_EQ(copy.filename(), "Min deklaration.dk7");
    EXPECT_EQ(TempEnvironment::readFile(copy), "return bytes");
    // Composing a new mail is what clears the old folder away; the test makes no separate call for
    // it.
    EXPECT_FALSE(fs::exists(stale));

    // Refused before anything reaches the desktop.
    EXPECT_EQ(composeMail({"--attach=/etc/passwd"}, "s", "b", {}), MailResult::failed);
    // A recipient has to be a bare address; a mailto: text could bring its own fields along.
    EXPECT_EQ(composeMail({"mailto:a@example.se?attach=/etc/passwd"}, "s", "b", {}), MailResult::failed);
    // One missing attachment fails the whole mail, so it is not sent without the file.
    EXPECT_EQ(composeMail({"a@example.se"}, "s", "b", {"c:\\finns\\inte.pdf"}), MailResult::failed);
    EXPECT_EQ(answerer.desktopRequests().size(), 1u);

    // A desktop without a mail tool: unavailable; with one that fails: failed.
    answerer.setDesktopResult(false);
    {
        // This folder is not created, so no tool can be found. The block ends before the next
        // ScopedPath starts, which puts the old PATH back in between.
        ScopedPath path(env.root() / "no-tools");
        EXPECT_EQ(composeMail({"a@example.se"}, "s", "b", {}), MailResult::unavailable);
    }
    // The answerer still says false, as in the block above; now PATH holds an xdg-email, and the
    // result changes from unavailable to failed.
    fakeTool("xdg-email", 1);
    ScopedPath path(env.root() / "tools");
    EXPECT_EQ(composeMail({"a@example.se"}, "s", "b", {}), MailResult::failed);
}

TEST_F(Desktop, ProgramsStartOnlyFromProgramFolders)
{
    const fs::path programs = env.root() / "prog";
    const fs::path kulrix = writeProgram(programs / "kulrix", "#!/bin/sh\n");
    const fs::path family = writeProgram(env.root() / "family" / "fenmarken", "#!/bin/sh\n");
    const fs::path elsewhere = writeProgram(env.root() / "home" / "evil", "#!/bin/sh\n");
    // Makes programs the program folder for the rest of the test. The paths above were built from
    // the fixture's env and still point at the same files.
    TempEnvironment scoped(programs);
    ScriptedAnswerer answerer;

    EXPECT_TRUE(startProgram(TempEnvironment::text(kulrix), {"/W", "123"}));
    EXPECT_FALSE(startProgram(TempEnvironment::text(elsewhere), {}));
    // The same call succeeds further down, once the folder is registered, so the registry value
    // alone makes the difference.
    EXPECT_FALSE(startProgram(TempEnvironment::text(family), {}));
    // A family program's registered install folder counts.
    ASSERT_TRUE(kit::Registry::setValue(kit::RegRoot::currentUser, "software\\malmqvistdata\\fenmarke2007\\mappar\\program",
        TempEnvironment::text(family.parent_path())));
    EXPECT_TRUE(startProgram(TempEnvironment::text(family), {}));
    // A line break in an argument is refused even though the program itself is allowed.
    EXPECT_FALSE(startProgram(TempEnvironment::text(kulrix), {"rad\nbrytning"}));
    ASSERT_EQ(answerer.desktopRequests().size(), 2u);
    EXPECT_EQ(answerer.desktopRequests()[0].kind, DesktopRequest::StartProgram);
    EXPECT_EQ(answerer.desktopRequests()[0].args, (std::vector<RWCString>{"/W", "123"}));
}

TEST_F(Desktop, ExecutePassesArgumentVectorsToTheToolsWithoutAShell)
{
    const fs::path openArgs = fakeTool("xdg-open");
    const fs::path mailArgs = fakeTool("xdg-email");
    ScopedPath path(env.root() / "tools");

    DesktopRequest url;
    url.kind = DesktopRequest::OpenUrl;
    // A shell would replace $(id) with the output of a command; the tool must receive these
    // characters unchanged.
    url.target = "https://example.se/?q=$(id)";
    ASSERT_TRUE(execute(url));
    EXPECT_EQ(lines(TempEnvironment::readFile(openArgs)), std::vector<std::string>{"https://example.se/?q=$(id)"});
    // The request is built by hand and has not passed through openUrl, so this shows that execute
    // checks the address itself.
    url.target = "file:///etc/passwd";
    // Without this removal, the file left by the first call would make the absence check below
    // fail.
    fs::remove(openArgs);
    EXPECT_FALSE(execute(url));
    EXPECT_FALSE(fs::exists(openArgs));

    const fs::path doc = document("a b.pdf", "%PDF");
    DesktopRequest open;
    open.kind = DesktopRequest::OpenDocument;
    open.target = TempEnvironment::text(doc);
    ASSERT_TRUE(execute(open));
    // The target goes in as converted text but reaches the tool as the plain file path, with its
    // blank inside one argument.
    EXPECT_EQ(lines(TempEnvironment::readFile(openArgs)), std::vector<std::string>{doc.string()});

    DesktopRequest mail;
    mail.kind = DesktopRequest::ComposeMail;
    mail.recipients = {"support@example.se"};
    mail.subject = "Fråga; $(rm -rf ~)";
    mail.body = "rad 1\r\nrad 2";
    mail.attachments = {TempEnvironment::text(doc)};
    ASSERT_TRUE(execute(mail));
    // The body is one argument; its \r\n became \n, so the fake tool prints it as the two entries
    // "rad 1" and "rad 2". The å arrives as the UTF-8 bytes C3 A5, and the recipient follows the
    // options.
    EXPECT_EQ(lines(TempEnvironment::readFile(mailArgs)),
        (std::vector<std::string>{"--utf8", "--subject", "Fr\xC3\xA5ga; $(rm -rf ~)", "--body", "rad 1", "rad 2", "--attach",
            doc.string(), "support@example.se"}));

    DesktopRequest help;
    help.kind = DesktopRequest::ShowHelp;
    EXPECT_FALSE(execute(help));
}

TEST_F(Desktop, ExecuteStartsAProgramOfTheProgramFolder)
{
    const fs::path programs = env.root() / "prog";
    const fs::path out = env.root() / "started.args";
    // The script needs mv from the normal PATH, so this test sets no ScopedPath.
    const fs::path prog = writeProgram(programs / "kulrix",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() + ".part' && mv '"
            + out.string() + ".part' '" + out.string() + "'\n");
    const fs::path other = writeProgram(env.root() / "home" / "other", "#!/bin/sh\n");
    TempEnvironment scoped(programs);

    DesktopRequest start;
    start.kind = DesktopRequest::StartProgram;
    start.target = TempEnvironment::text(prog);
    start.args = {"/W", "a b", "$HOME"};
    ASSERT_TRUE(execute(start));
    // The program writes its arguments whole and then renames the file, so a busy machine never
    // shows the test half of them.
    for (int i = 0; i < 1000 && TempEnvironment::readFile(out).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop waits at most 1000 x 10 ms, ten seconds. On a timeout the text is empty, lines()
    // returns an empty list and this comparison fails.
    EXPECT_EQ(lines(TempEnvironment::readFile(out)), (std::vector<std::string>{"/W", "a b", "$HOME"}));

    start.target = TempEnvironment::text(other);
    EXPECT_FALSE(execute(start));
}

TEST_F(Desktop, ProcessesStartFromProgramFoldersWithTheirEnvironmentAndAreSeenToEnd)
{
    const fs::path programs = env.root() / "prog";
    const fs::path out = env.root() / "process.out";
    // The sleep keeps the script alive for a moment, so that isRunning() can be seen true before
    // it is seen false.
    const fs::path prog = writeProgram(programs / "kulrix",
        "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$VELTORAN_IPC_TOKEN\" \"$1\" \"$2\" > '" + out.string() + "'\nsleep 0.2\n");
    const fs::path elsewhere = writeProgram(env.root() / "home" / "evil", "#!/bin/sh\n");
    TempEnvironment scoped(programs);

    EXPECT_FALSE(kit::Process::start(TempEnvironment::text(elsewhere), {}));
    EXPECT_FALSE(kit::Process::start(TempEnvironment::text(prog), {"rad\nbrytning"}));
    // A name with an equals sign is refused: "A=B" with value "c" would be stored as "A=B=c" and
    // read back as A with value "B=c".
    EXPECT_FALSE(kit::Process::start(TempEnvironment::text(prog), {}, {{"A=B", "c"}}));
    const auto p = kit::Process::start(TempEnvironment::text(prog), {"/W", "a b"}, {{"VELTORAN_IPC_TOKEN", "t0k"}});
    ASSERT_TRUE(p);
    EXPECT_GT(p->pid(), 0);
    EXPECT_TRUE(p->isRunning());
    for (int i = 0; i < 500 && p->isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(p->isRunning());
    // Read after the process has ended, so the line is complete; it shows the variable and both
    // arguments, "a b" still in one piece.
    EXPECT_EQ(TempEnvironment::readFile(out), "t0k|/W|a b\n");
    // A program that ended needs no closing; one without an endpoint is signalled.
    EXPECT_TRUE(p->requestClose("TTheCalculator", 100));
    // exec puts sleep in the place of the shell, so the process that was started is the one that
    // receives the signal.
    const fs::path sleeper = writeProgram(programs / "sleeper", "#!/bin/sh\nexec sleep 30\n");
    const auto s = kit::Process::start(TempEnvironment::text(sleeper), {});
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->waitReady("TTheCalculator", 100));
    EXPECT_TRUE(s->requestClose("TTheCalculator", 100));
    // This waits at most five seconds, far less than the 30 second sleep, so an end seen here
    // comes from requestClose.
    for (int i = 0; i < 500 && s->isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(s->isRunning());
}
