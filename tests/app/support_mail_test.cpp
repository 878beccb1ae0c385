// The frame's mail services: the support question, the test-version notice and the home page, and the
// open return sent as a mail attachment or copied to the diskette without touching the open return.
#include "MainWindowFixture.h"

#include "app/CommandIds.h"
#include "app/FrameSettings.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/win/testing/TempEnvironment.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The tests share one pattern: prepare the answers, give a command, then read what the answerer
// recorded. The records pile up until clearRecords(), so a test clears them before a step whose
// requests it counts.
class SupportMailTest : public MainWindowTest {
protected:
    // Sends the command straight to the window's dispatch and returns its result, where 1 means
    // handled. The tests use it for the frame's own command ids.
    int frameCommand(int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return w->dispatchCommand(e);
    }
    // Other desktop requests, such as opening a web address, are left out. Each call builds a new
    // vector of copies, so mails()[0] lasts just for the statement it stands in; keep a copy to
    // use it longer.
    std::vector<kit::DesktopRequest> mails() const
    {
        std::vector<kit::DesktopRequest> out;
        for (const auto& r : answerer.desktopRequests())
            if (r.kind == kit::DesktopRequest::ComposeMail)
                out.push_back(r);
        return out;
    }
    // Gives the texts alone; a box's caption and icon have to be read from the answerer's
    // questions.
    std::vector<RWCString> boxes() const
    {
        std::vector<RWCString> out;
        for (const auto& q : answerer.questions())
            out.push_back(q.text);
        return out;
    }
    // A new return saved under the name in the documents folder, then changed.
    RWCString savedModifiedReturn(const RWCString& name = "anna.dk7")
    {
        command(cmd::NewReturn);
        settle();
        const RWCString file = folder + "\\" + name;
        // The file is chosen in advance, because a new return has no name yet and saving it needs
        // one.
        answerer.pickFile(file);
        EXPECT_EQ(w->engine()->save(), 1);
        EXPECT_EQ(w->getFileName(), file);
        *w->getModifiedFlag() = 1;
        // Drops what the save itself recorded, so that the counts in the tests start from zero.
        answerer.clearRecords();
        return file;
    }
    // Reads in binary, so two files compare byte for byte. A file that is missing gives an empty
    // string and no error, so check that it exists before relying on a comparison.
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Files left in the private temporary folder.
    static int tempEntries()
    {
        // With the error code, a folder that does not exist counts as 0 entries instead of
        // throwing. Subfolders count as one entry and are not entered.
        std::error_code ec;
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(kit::folders().tempFolder(), ec))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(SupportMailTest, SupportQuestionAndTestNoticeGoToTheMailProgram)
{
    w->settings()->setSupportEmail("support@example.org");
    w->settings()->setTestEmail("test@example.org");
    // Two command ids lead to the same mail: one goes through the fixture's command(), the other
    // through frameCommand(), whose result can be checked as well.
    for (const int id : {cmd::SupportQuestion, cmd::FrameSupportQuestion}) {
        answerer.clearRecords();
        if (id == cmd::SupportQuestion)
            command(id);
        else
            EXPECT_EQ(frameCommand(id), 1);
        // Stops the test here if there is no mail, since the lines below index the first one.
        ASSERT_EQ(mails().size(), 1u) << id;
        EXPECT_EQ(mails()[0].subject, "Supportfråga på Veltoran 2007.4");
        EXPECT_EQ(mails()[0].body, "Fråga till supporten: ");
        EXPECT_EQ(mails()[0].recipients, std::vector<RWCString>{"support@example.org"});
        EXPECT_TRUE(boxes().empty());
    }

    answerer.clearRecords();
    EXPECT_EQ(frameCommand(cmd::FrameTestVersionNotice), 1);
    ASSERT_EQ(mails().size(), 1u);
    const kit::DesktopRequest notice = mails()[0];
    // Only the beginning is compared, because the date and time that follow change from run to
    // run.
    EXPECT_TRUE(notice.subject.str().starts_with("Ny testversion av Veltoran 2007.4, Datum: ")) << notice.subject.data();
    EXPECT_TRUE(notice.subject.contains(", Tid: "));
    EXPECT_EQ(notice.recipients, std::vector<RWCString>{"test@example.org"});
    EXPECT_TRUE(notice.body.str().starts_with("Hej!\n\nGå till nedanstående adress")) << notice.body.data();
    EXPECT_TRUE(notice.body.contains("Lösenord meddelas separat. Kontakta webbmaster: "));
    // The colon matters: the sentence checked above also begins with "Lösenord" but goes on
    // without one, so this finds just a line that would give the password itself.
    EXPECT_FALSE(notice.body.contains("Lösenord:"));

    // The hand-off failing is not success.
    answerer.clearRecords();
    answerer.setDesktopResult(false);
    command(cmd::SupportQuestion);
    EXPECT_EQ(boxes(), std::vector<RWCString>{"Kan inte skicka epost."});
    // Set back before the next part, because both failures show the same text. The boxes below
    // must come from the missing mail program and not from a refused hand-off.
    answerer.setDesktopResult(true);

    // No mail program: the message, nothing handed over.
    fs::create_directories(kit::folders().dataFolder() / "nobin");
    // PATH now names one empty folder, so no mail program can be found on it. The object has to
    // live until the loop is done.
    const kit::testing::ScopedVariable path("PATH", (kit::folders().dataFolder() / "nobin").string());
    for (const int id : {cmd::FrameSupportQuestion, cmd::FrameTestVersionNotice}) {
        answerer.clearRecords();
        frameCommand(id);
        EXPECT_TRUE(mails().empty()) << id;
        EXPECT_EQ(boxes(), std::vector<RWCString>{"Kan inte skicka epost."}) << id;
        EXPECT_EQ(answerer.questions()[0].caption, "Veltoran");
    }
}

TEST_F(SupportMailTest, HomePageOpensOnlyAWebAddress)
{
    // An empty setting has its own message. The mailto and file addresses are well formed but are
    // refused for their scheme, so nothing reaches the desktop. told is null for the opened case
    // and must not be read there.
    const struct {
        const char* setting;
        bool opened;
        const char* told;   // a part of the box's text when it is not opened
    } cases[] = {{"https://www.example.org/", true, nullptr},
                 {"", false, "Ingen webbadress är angiven för Malmqvistdatas hemsida."},
                 {"mailto:x@example.org", false, "är ingen webbadress"},
                 {"file:///etc/passwd", false, "är ingen webbadress"}};
    for (const auto& c : cases) {
        w->settings()->setHemsidaAdress(c.setting);
        answerer.clearRecords();
        // The command counts as handled even when the address is refused; the box tells the
        // person.
        EXPECT_EQ(frameCommand(cmd::FrameHomePage), 1);
        ASSERT_EQ(answerer.desktopRequests().size(), c.opened ? 1u : 0u) << c.setting;
        if (c.opened) {
            EXPECT_EQ(answerer.desktopRequests()[0].target, c.setting);
            EXPECT_TRUE(boxes().empty());
        } else {
            ASSERT_EQ(boxes().size(), 1u) << c.setting;
            EXPECT_TRUE(boxes()[0].contains(c.told)) << boxes()[0].data();
        }
    }
    // No browser takes the address: the box says so.
    w->settings()->setHemsidaAdress("https://www.example.org/");
    answerer.setDesktopResult(false);
    answerer.clearRecords();
    frameCommand(cmd::FrameHomePage);
    // The whole text is compared here, since it must name the address that could not be opened.
    EXPECT_EQ(boxes(), std::vector<RWCString>{"Det finns ingen webbläsare som kan öppna https://www.example.org/."});
    answerer.setDesktopResult(true);
}

TEST_F(SupportMailTest, MailAndDisketteCopiesLeaveTheOpenReturnAsItWas)
{
    const RWCString file = savedModifiedReturn();
    const fs::path own = kit::resolve(file);
    // The file's bytes, the recorded file and the count of temporary files are taken before
    // anything is sent and compared at the end.
    const std::string ownBytes = read(own);
    const RWCString recorded = w->settings()->getSakerhetsSystemAktuellFil();
    // Checked beforehand, so that finding the lock at the end means it was kept.
    ASSERT_TRUE(fs::exists(own.string() + ".lck"));
    const int tempBefore = tempEntries();

    command(cmd::SendToMail);
    ASSERT_EQ(mails().size(), 1u);
    EXPECT_EQ(mails()[0].subject, "Veltoran 2007.4 Dokument: ");
    EXPECT_TRUE(mails()[0].recipients.empty());
    EXPECT_TRUE(mails()[0].body.isNull());
    ASSERT_EQ(mails()[0].attachments.size(), 1u);
    // The backslash is part of the comparison, so the file name must be exactly anna.dk7 and not
    // merely end that way.
    EXPECT_TRUE(mails()[0].attachments[0].str().ends_with("\\anna.dk7"));

    const fs::path diskette = kit::driveFolder('a');
    // The drive's folder must exist before the command; without it the copy fails.
    fs::create_directories(diskette);
    command(cmd::SendToDiskette);
    ASSERT_TRUE(fs::exists(diskette / "anna.dk7"));
    // The copies hold the return as it stands, changes included.
    EXPECT_EQ(read(diskette / "anna.dk7"), read(kit::resolve(mails()[0].attachments[0])));
    EXPECT_TRUE(boxes().empty());

    // The open return: name, changes, lock, recorded file, its own file; no temporary copy left.
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_EQ(*w->getModifiedFlag(), 1);
    EXPECT_EQ(w->settings()->getSakerhetsSystemAktuellFil(), recorded);
    EXPECT_TRUE(fs::exists(own.string() + ".lck"));
    EXPECT_EQ(read(own), ownBytes);
    EXPECT_EQ(tempEntries(), tempBefore);

    // "Spara" still writes the return's own file.
    EXPECT_EQ(w->engine()->save(), 1);
    EXPECT_EQ(w->getFileName(), file);
    EXPECT_EQ(*w->getModifiedFlag(), 0);
    EXPECT_FALSE(fs::exists(diskette / "xx"));
}

TEST_F(SupportMailTest, TheCopiesGoOutUnderTheReturnsNameWithItsCase)
{
    // The name has capitals, a blank and a letter outside ASCII, each of which could be lost on
    // the way to a copy.
    savedModifiedReturn("Census Örjan.dk7");
    command(cmd::SendToMail);
    ASSERT_EQ(mails().size(), 1u);
    ASSERT_EQ(mails()[0].attachments.size(), 1u);
    EXPECT_TRUE(mails()[0].attachments[0].str().ends_with("\\Census Örjan.dk7")) << mails()[0].attachments[0].str();

    const fs::path diskette = kit::driveFolder('a');
    fs::create_directories(diskette);
    command(cmd::SendToDiskette);
    // The u8 literals build the path from UTF-8, whatever encoding the source is compiled with.
    EXPECT_TRUE(fs::exists(diskette / u8"Census Örjan.dk7"));
    // This check needs a file system that tells upper from lower case; on another the same file
    // would be found under both names.
    EXPECT_FALSE(fs::exists(diskette / u8"census örjan.dk7"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SupportMailTest, DisketteCopyAsksBeforeReplacingAndReportsAFailedCopy)
{
    command(cmd::NewReturn);
    settle();
    answerer.clearRecords();
    const fs::path diskette = kit::driveFolder('a');
    fs::create_directories(diskette);
    // The name a return gets on the diskette when it has never been saved. The file is put there
    // first, so that the copy meets one already in its place.
    const fs::path target = diskette / "veltoran dokument.dk7";
    { std::ofstream(target) << "old"; }

    // The answer is queued before the command, because the box is answered while the command runs.
    answerer.answer(kit::mb::IdNo, "En fil med detta namn finns redan. Vill du ersätta den?");
    command(cmd::SendToDiskette);
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(answerer.questions()[0].icon(), kit::mb::IconStop);

    // Forgets the first question and its No before the same question is answered with Yes.
    answerer.clearRecords();
    answerer.answer(kit::mb::IdYes, "En fil med detta namn finns redan. Vill du ersätta den?");
    command(cmd::SendToDiskette);
    EXPECT_NE(read(target), "old");

    // No diskette: the copy fails and says so.
    fs::remove_all(diskette);
    answerer.clearRecords();
    command(cmd::SendToDiskette);
    // The same message covers a drive that is not there at all, although its text speaks of write
    // protection.
    EXPECT_EQ(boxes(), std::vector<RWCString>{"Filen kunde inte kopieras. Kontrollera om enheten är skrivskyddad."});
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(SupportMailTest, NoMailProgramStopsTheReturnMailBeforeAnyCopy)
{
    command(cmd::NewReturn);
    settle();
    fs::create_directories(kit::folders().dataFolder() / "nobin");
    const kit::testing::ScopedVariable path("PATH", (kit::folders().dataFolder() / "nobin").string());
    answerer.clearRecords();
    // Counted right before the command, so that a copy made before the mail program was looked for
    // would show as a difference.
    const int tempBefore = tempEntries();
    command(cmd::SendToMail);
    EXPECT_TRUE(mails().empty());
    EXPECT_EQ(boxes(), std::vector<RWCString>{"Kan inte skicka epost."});
    EXPECT_EQ(tempEntries(), tempBefore);
    // The second place a copy could have been left: this folder must not even have been created.
    EXPECT_FALSE(fs::exists(kit::folders().dataFolder() / "mail-out"));
}

TEST_F(SupportMailTest, AboutOpensTheAboutBoxWithItsSound)
{
    RWCString line;
    // The text is fetched while the box is open, so the handler has to be in place before the
    // command. It writes into line, which must outlive the command.
    answerer.onDialog([&](kit::DialogProbe& p) { line = p.text(2001); });
    command(cmd::About);
    ASSERT_EQ(answerer.requests().size(), 1u);
    EXPECT_EQ(answerer.requests()[0].caption, "Om");
    // The version here carries its revision letter, "2007.4d", where the mail subjects above stop
    // at "2007.4".
    EXPECT_TRUE(line.str().starts_with("Veltoran 2007.4d, ")) << line.data();
    ASSERT_EQ(answerer.sounds().size(), 1u);
    EXPECT_TRUE(answerer.sounds()[0].str().ends_with("\\about.wav"));
}
