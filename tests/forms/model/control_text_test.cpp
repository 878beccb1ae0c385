/*
 * Checks the fetch of a control's text from a file on an FTP server, run against two local
 * servers, one with TLS and one without. The servers live for the whole suite, while every test
 * gets new settings that point at the TLS server and then changes only what it is about. fetch()
 * runs the call, and the tests look at the returned text, at what the main window recorded, at the
 * log and at temporary files left over. Failures are expected to give an empty text, with a
 * message only when the call is not quiet.
 */
#include "core/Settings.h"
#include "forms/model/UxForm.h"
#include "kit/net/testing/FtpTestServer.h"
#include "kit/win/Folders.h"
#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using kit::net::testing::FtpTestServer;
using kit::testing::TempEnvironment;

namespace {

// Page 160000 times 1000 plus control number 2, the number that also ends the key in the file.
constexpr int welcomeField = 160000002; // "P_K1_1_2"
// Program name, version, revision and version type, the same values that SetUp stores in the
// settings.
const char* const remoteName = "veltoran_4_b_1.txt";

class ControlTextTest : public formtest::PageFixture {
protected:
    static void SetUpTestSuite()
    {
        tls = std::make_unique<FtpTestServer>(FtpTestServer::Tls);
        plain = std::make_unique<FtpTestServer>(FtpTestServer::Plain);
        // The wanted key stands on the second line, so a fetch that just took the first text would
        // fail. The byte 0x84 is ä in the DOS code pages 437 and 850; the tests expect it back as
        // 0xE4, its Latin-1 value.
        for (FtpTestServer* s : {tls.get(), plain.get()})
            if (s->running())
                s->putFile(remoteName, "P_K1_1_3 = \"Annat f\x84lt\"\r\nP_K1_1_2 = \"V\x84lkommen till version 4!\"\r\n");
    }
    static void TearDownTestSuite()
    {
        tls.reset();
        plain.reset();
    }
    void SetUp() override
    {
        // The suite set-up skips a server that did not start, so each test stops here with the
        // reason instead of failing later on a missing file.
        ASSERT_TRUE(tls->running()) << tls->failure();
        ASSERT_TRUE(plain->running()) << plain->failure();
        settings = std::make_unique<CSettings>("2007");
        // The main window gets a bare pointer and the fixture keeps ownership, so settings must
        // stay alive while a test uses the window.
        mainWindow.settings = settings.get();
        useServer(*tls);
        settings->setSharedInt("internet\\FTPControlText", 1);
        settings->setSharedInt("internet\\ftpPassive", 1);
        settings->setString("programInformation\\exeFilensNamn", "veltoran.exe");
        settings->setInt("programInformation\\versionsNummer", 4);
        settings->setString("programInformation\\revisionsId", "b");
        settings->setInt("programInformation\\versionsTyp", 1);
    }
    // Needs settings to exist already. It also writes user name and password anew, so a call after
    // a wrong password puts the right one back.
    void useServer(const FtpTestServer& s)
    {
        settings->setSharedString("internet\\ftpAdress", "127.0.0.1");
        settings->setSharedString("internet\\ftpUsername", FtpTestServer::user);
        settings->setSharedString("internet\\ftpPassword", FtpTestServer::password);
        settings->setSharedInt("internet\\ftpPort", s.port());
        settings->setSharedString("internet\\ftpCertifikat", TempEnvironment::text(s.caFile()));
    }
    std::string fetch(int field = welcomeField, int quiet = 1)
    {
        // Starts with other contents, so a failing fetch passes only if it really clears the text.
        RWCString out("stale");
        CUxForm::fetchFtpControlText(out, field, quiet);
        return out.data();
    }
    // Temporary files the fetch left behind.
    int tempFilesLeft() const
    {
        int n = 0;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty walk and the count 0
        // instead of an exception.
        for (const auto& e : std::filesystem::directory_iterator(kit::folders().tempFolder(), ec)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 tests for a prefix, so names beginning with "tx" or "fs" are
            // counted.
            n += name.rfind("tx", 0) == 0 || name.rfind("fs", 0) == 0;
        }
        return n;
    }
    std::string logText()
    {
        return TempEnvironment::readFile(env().dataFolder() / "log" / (kit::folders().programName() + ".log"));
    }

    std::unique_ptr<CSettings> settings;
    static std::unique_ptr<FtpTestServer> tls;
    static std::unique_ptr<FtpTestServer> plain;
};

std::unique_ptr<FtpTestServer> ControlTextTest::tls;
std::unique_ptr<FtpTestServer> ControlTextTest::plain;

} // namespace

TEST_F(ControlTextTest, FileNameComesFromTheVersionValuesAlone)
{
    EXPECT_EQ(CUxForm::controlTextFileName("veltoran.exe", 4, "b", 1), RWCString(remoteName));
    // The folder and the extension of the program name are dropped, while dots, hyphens and
    // underscores in the revision are kept.
    EXPECT_EQ(CUxForm::controlTextFileName("c:\\program\\veltoran.exe", 12, "rc-2.1_x", 0),
              RWCString("veltoran_12_rc-2.1_x_0.txt"));
    // The revision becomes part of a name sent to the server, so separators, blanks, percent signs
    // and bytes outside ASCII give a null name. CR LF matters most, since it ends an FTP command
    // and would start another.
    for (const char* revision : {"../../etc/passwd", "b c", "b/c", "b\\c", "b%2f", "b\r\nDELE x", "\xe5"})
        EXPECT_TRUE(CUxForm::controlTextFileName("veltoran.exe", 4, revision, 1).isNull()) << revision;

    settings->setString("programInformation\\revisionsId", "../x");
    EXPECT_EQ(fetch(welcomeField, 0), "");
    // Exactly one message means the name was refused before the text that announces the transfer.
    ASSERT_EQ(mainWindow.statusTexts.size(), 1u);
    EXPECT_NE(std::string(mainWindow.statusTexts[0].data()).find("ogiltigt"), std::string::npos);
}

TEST_F(ControlTextTest, TextOfTheFieldOrNothingAndNoFileLeft)
{
    EXPECT_EQ(fetch(), "V\xe4lkommen till version 4!");
    EXPECT_EQ(tempFilesLeft(), 0);
    // Field 7 is not in the file: the transfer works, the text is empty, and the temporary file
    // must still go.
    EXPECT_EQ(fetch(160000007), "");
    EXPECT_EQ(tempFilesLeft(), 0);

    settings->setSharedString("internet\\ftpPassword", "fel-ord-99");
    EXPECT_EQ(fetch(), "");
    EXPECT_EQ(tempFilesLeft(), 0);
}

TEST_F(ControlTextTest, SwitchedOffMeansNoConnection)
{
    settings->setSharedInt("internet\\FTPControlText", 0);
    settings->setSharedInt("internet\\ftpPort", 1); // nothing would answer there
    // Not quiet on purpose: a quiet call would leave the window untouched even if it had tried to
    // connect, and the checks below would prove nothing.
    EXPECT_EQ(fetch(welcomeField, 0), "");
    EXPECT_TRUE(mainWindow.statusTexts.empty());
    EXPECT_TRUE(mainWindow.progress.empty());
    EXPECT_EQ(logText(), "");
}

TEST_F(ControlTextTest, QuietTouchesNoCallbackLoudShowsEachStep)
{
    EXPECT_EQ(fetch(welcomeField, 1), "V\xe4lkommen till version 4!");
    // A failing quiet call is tried as well, since an error message is the likeliest thing to slip
    // through.
    settings->setSharedString("internet\\ftpPassword", "fel-ord-99");
    EXPECT_EQ(fetch(welcomeField, 1), "");
    EXPECT_TRUE(mainWindow.statusTexts.empty());
    EXPECT_TRUE(mainWindow.progress.empty());
    EXPECT_TRUE(mainWindow.waitCursors.empty());

    settings->setSharedString("internet\\ftpPassword", FtpTestServer::password);
    EXPECT_EQ(fetch(welcomeField, 0), "V\xe4lkommen till version 4!");
    ASSERT_FALSE(mainWindow.statusTexts.empty());
    EXPECT_EQ(mainWindow.statusTexts.front(), RWCString("Hämtning av filer pågår..."));
    // The wait cursor is switched on once and off once, and the progress ends at 0 so that the
    // window is left as it was before.
    EXPECT_EQ(mainWindow.waitCursors, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mainWindow.progress.empty());
    EXPECT_EQ(mainWindow.progress.back(), 0.0f);
}

TEST_F(ControlTextTest, ProxySettingsPassUnusedUnlessTheProxyIsOn)
{
    // An unknown proxy type shows whether the values are used: the first fetch succeeds although 7
    // is invalid, and only ftpProxy = 1 brings the error out.
    settings->setSharedInt("internet\\proxyType", 7);
    settings->setSharedString("internet\\proxyAdress", "proxy.invalid");
    settings->setSharedInt("internet\\proxyPort", 3128);
    settings->setSharedString("internet\\proxyUsername", "proxyanv");
    settings->setSharedString("internet\\proxyPassword", "proxy-pw-31");
    EXPECT_EQ(fetch(), "V\xe4lkommen till version 4!");
    settings->setSharedInt("internet\\ftpProxy", 1);
    EXPECT_EQ(fetch(welcomeField, 0), "");
    ASSERT_FALSE(mainWindow.statusTexts.empty());
    EXPECT_EQ(mainWindow.statusTexts.back(), RWCString("Okänd typ av proxyserver. (7)"));
    EXPECT_EQ(tempFilesLeft(), 0);
}

TEST_F(ControlTextTest, ShippedDefaultsServeEmptySettings)
{
    std::filesystem::create_directories(programFolder() / "settings");
    writeProgramFile("settings/standard.txt", std::string("# test\r\ninternet\\ftpAdress=127.0.0.1\r\n") +
                                                  "internet\\ftpUsername=" + FtpTestServer::user + "\r\n" +
                                                  "internet\\ftpPassword=" + FtpTestServer::password + "\r\n");
    // Empty values make the fetch fall back on the defaults file. Port and certificate still come
    // from useServer, so those are not tested here.
    settings->setSharedString("internet\\ftpAdress", "");
    settings->setSharedString("internet\\ftpUsername", "");
    settings->setSharedString("internet\\ftpPassword", "");
    // Checked before the fetch, so that the later check shows it was the fetch that stored the
    // value.
    EXPECT_TRUE(settings->getSharedString("internet\\ftpPassword").isNull());

    EXPECT_EQ(fetch(), "V\xe4lkommen till version 4!");
    // The password default now lives in the secret store; the address and name stay defaults.
    EXPECT_EQ(settings->getSharedString("internet\\ftpPassword"), RWCString(FtpTestServer::password));
    EXPECT_TRUE(settings->getSharedString("internet\\ftpAdress").isNull());
}

TEST_F(ControlTextTest, ShippedPasswordDefaultsAreDataNotCode)
{
    TempEnvironment shipped{std::filesystem::path(VT_BIN_DIR)};
    EXPECT_EQ(getShippedSettingDefault("internet\\ftpPassword"), RWCString("vipo6185"));
    EXPECT_EQ(getShippedSettingDefault("INTERNET\\FTPKLIENTLOSENORD"), RWCString("tornado58"));
    // Neither address nor user name has a default here, so both must come from the settings.
    EXPECT_TRUE(getShippedSettingDefault("internet\\ftpAdress").isNull());
    EXPECT_TRUE(getShippedSettingDefault("internet\\ftpUsername").isNull());
}

TEST_F(ControlTextTest, UnencryptedOnlyToTheServerNamedForIt)
{
    useServer(*plain);
    // Without a setting that allows it, an unencrypted server is refused although the login would
    // be right.
    EXPECT_EQ(fetch(welcomeField, 0), "");
    ASSERT_FALSE(mainWindow.statusTexts.empty());
    EXPECT_NE(std::string(mainWindow.statusTexts.back().data()).find("krypterad"), std::string::npos);
    // Naming another server does not help: the value must match the address in use, 127.0.0.1.
    settings->setSharedString("internet\\ftpOkrypteradServer", "annan.server");
    EXPECT_EQ(fetch(), "");
    settings->setSharedString("internet\\ftpOkrypteradServer", "127.0.0.1");
    EXPECT_EQ(fetch(), "V\xe4lkommen till version 4!");
}

TEST_F(ControlTextTest, OverOneMebibyteIsStoppedAndReported)
{
    // The first line is 16 bytes, so the file is 1048592 bytes, 16 over the limit. The wanted key
    // comes first, so an empty result shows that the part already received is not used. The file
    // has its own revision, which leaves the one shared by the other tests alone.
    tls->putFile("veltoran_4_c_1.txt", std::string("P_K1_1_2 = \"x\"\r\n") + std::string(1024 * 1024, '#'));
    settings->setString("programInformation\\revisionsId", "c");
    EXPECT_EQ(fetch(welcomeField, 0), "");
    ASSERT_FALSE(mainWindow.statusTexts.empty());
    EXPECT_NE(std::string(mainWindow.statusTexts.back().data()).find("större än tillåtet"), std::string::npos);
    EXPECT_EQ(tempFilesLeft(), 0);
}

TEST_F(ControlTextTest, NoPasswordInTheLogOrAnyStatusText)
{
    settings->setSharedString("internet\\proxyPassword", "proxy-pw-31");
    // The runs take different ways out: success, refused login, missing field, a proxy that does
    // not answer, and an unencrypted server. None is quiet, because quiet calls would give no
    // status texts to search.
    fetch(welcomeField, 0);
    settings->setSharedString("internet\\ftpPassword", "fel-ord-99");
    fetch(welcomeField, 0);
    fetch(160000007, 0);
    settings->setSharedInt("internet\\ftpProxy", 1);
    settings->setSharedInt("internet\\proxyType", 1);
    settings->setSharedString("internet\\proxyAdress", "127.0.0.1");
    settings->setSharedInt("internet\\proxyPort", 1);
    fetch(welcomeField, 0);
    useServer(*plain);
    settings->setSharedInt("internet\\ftpProxy", 0);
    fetch(welcomeField, 0);

    const std::string log = logText();
    // An empty log or an empty list of texts would pass the search below without testing anything.
    EXPECT_FALSE(log.empty());
    ASSERT_FALSE(mainWindow.statusTexts.empty());
    for (const char* secret : {FtpTestServer::password, "fel-ord-99", "proxy-pw-31"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        for (const RWCString& status : mainWindow.statusTexts)
            EXPECT_EQ(std::string(status.data()).find(secret), std::string::npos) << status.data();
    }
}
