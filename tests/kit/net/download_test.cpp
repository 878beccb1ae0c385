/*
 * Exercises the FTP client against two local servers, one with TLS and one without, which are
 * started once and shared by the suite. A test takes a working connection from to(), spoils or
 * loosens what it is about, opens a Download with it and then asks for sizes or files. Results are
 * judged by the error code, the message, the local file and, in one test, the log. The temporary
 * environment belongs to the single test, so its files and log do not mix with those of another.
 */
#include "kit/net/Download.h"
#include "kit/net/testing/FtpTestServer.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using kit::net::Connection;
using kit::net::Download;
using kit::net::testing::FtpTestServer;
using kit::testing::TempEnvironment;
namespace fs = std::filesystem;

namespace {

// Repeatable text in which the term i / 251 breaks the 26-letter cycle. Index 0 gives 'a', 1 gives
// 'h', and 251 gives 'q' where the plain cycle would give 'p'. A lost or swapped block of a
// multiple of 26 bytes would otherwise be easy to miss.
std::string pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

class DownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tls = std::make_unique<FtpTestServer>(FtpTestServer::Tls);
        plain = std::make_unique<FtpTestServer>(FtpTestServer::Plain);
        for (FtpTestServer* s : {tls.get(), plain.get()}) {
            // A server that did not start gets no files here; SetUp then reports its failure text.
            if (!s->running())
                continue;
            s->putFile("kurs.txt", pattern(70000));
            s->putFile("tom.txt", "");
            // 8388608 bytes, large enough for a transfer to be stopped midway.
            s->putFile("stor.bin", pattern(8 << 20));
        }
    }
    static void TearDownTestSuite()
    {
        tls.reset();
        plain.reset();
    }
    // A failed assertion here keeps the test body from running, so the tests can use both servers
    // without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(tls->running()) << tls->failure();
        ASSERT_TRUE(plain->running()) << plain->failure();
    }

    // The baseline that opens against the TLS server as it stands. Unencrypted connections are not
    // allowed here, so a test has to switch that on itself to open the plain server.
    static Connection to(const FtpTestServer& s)
    {
        Connection c;
        c.host = "127.0.0.1";
        c.port = s.port();
        c.user = FtpTestServer::user;
        c.password = FtpTestServer::password;
        c.timeoutSeconds = 10;
        c.caFile = TempEnvironment::text(s.caFile());
        return c;
    }
    // Reads the log under this test's own data folder, so it has to be called while env is alive.
    std::string logText() const
    {
        return TempEnvironment::readFile(env.dataFolder() / "log" / (kit::folders().programName() + ".log"));
    }
    fs::path local() const { return env.root() / "hamtad.txt"; }

    // A new fixture object is made for each test, and with it a new environment, unlike the static
    // servers below.
    TempEnvironment env;
    static std::unique_ptr<FtpTestServer> tls;
    static std::unique_ptr<FtpTestServer> plain;
};

std::unique_ptr<FtpTestServer> DownloadTest::tls;
std::unique_ptr<FtpTestServer> DownloadTest::plain;

} // namespace

TEST_F(DownloadTest, ConnectionsAreEncryptedAndVerifiedOrRefused)
{
    struct Case {
        const char* name;
        bool tlsServer;
        // Changes the baseline connection for one case. A plain function pointer is enough because
        // the lambdas capture nothing; what they need from the server arrives as the second
        // argument.
        void (*adjust)(Connection&, const FtpTestServer&);
        int error;      // 0: opens
        bool encrypted; // when it opens
    };
    const Case cases[] = {
        {"TLS with the server's CA", true, [](Connection&, const FtpTestServer&) {}, 0, true},
        {"TLS with another CA", true,
         [](Connection& c, const FtpTestServer& s) { c.caFile = TempEnvironment::text(s.otherCaFile()); },
         kit::net::CertificateRefused, false},
        {"TLS with another CA, unencrypted allowed: no retry without TLS", true,
         [](Connection& c, const FtpTestServer& s) {
             // Permission to go unencrypted covers a server that offers no TLS. It must not turn a
             // failed certificate check into a plain connection.
             c.caFile = TempEnvironment::text(s.otherCaFile());
             c.allowUnencrypted = true;
         },
         kit::net::CertificateRefused, false},
        {"TLS with the system's CAs alone", true, [](Connection& c, const FtpTestServer&) { c.caFile = ""; },
         kit::net::CertificateRefused, false},
        {"TLS server, unencrypted allowed: still TLS", true,
         [](Connection& c, const FtpTestServer&) { c.allowUnencrypted = true; }, 0, true},
        {"plain server refused by default", false, [](Connection&, const FtpTestServer&) {}, kit::net::TlsRequired,
         false},
        {"plain server when allowed", false,
         [](Connection& c, const FtpTestServer&) { c.allowUnencrypted = true; }, 0, false},
        {"active data connections", false,
         [](Connection& c, const FtpTestServer&) {
             // The data connection is first needed when the file is fetched, so the transfer in
             // the loop is the real check of active mode.
             c.allowUnencrypted = true;
             c.passive = false;
         },
         0, false},
        {"wrong password", true, [](Connection& c, const FtpTestServer&) { c.password = "fel-ord-99"; },
         kit::net::LoginRefused, false},
        {"unknown proxy type", true, [](Connection& c, const FtpTestServer&) { c.proxyType = 7; },
         kit::net::UnknownProxyType, false},
        {"a user part in the address", true,
         [](Connection& c, const FtpTestServer&) { c.host = "x:pw-in-host@127.0.0.1"; }, kit::net::BadAddress, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const FtpTestServer& server = k.tlsServer ? *tls : *plain;
        Connection c = to(server);
        k.adjust(c, server);
        Download d;
        // The code is compared after success as well, so a successful open must leave it at 0.
        EXPECT_EQ(d.open(c), k.error == 0);
        EXPECT_EQ(d.errorCode(), k.error) << d.errorMessage().data();
        if (k.error != 0) {
            // A refused case must still explain itself, and it ends here because there is no
            // session to ask for files.
            EXPECT_FALSE(d.errorMessage().isNull());
            continue;
        }
        EXPECT_EQ(d.encrypted(), k.encrypted);
        EXPECT_EQ(d.size("kurs.txt"), std::optional<std::uint64_t>(70000));
        ASSERT_TRUE(d.fetchTo("kurs.txt", local())) << d.errorMessage().data();
        EXPECT_EQ(TempEnvironment::readFile(local()), pattern(70000));
    }
    // Read after the loop so that it covers every case. Neither the right password, the wrong one
    // nor the one embedded in the host may appear, while the connections made without TLS must
    // have left their notice.
    const std::string log = logText();
    EXPECT_EQ(log.find(FtpTestServer::password), std::string::npos);
    EXPECT_EQ(log.find("fel-ord-99"), std::string::npos);
    EXPECT_EQ(log.find("pw-in-host"), std::string::npos);
    EXPECT_NE(log.find("okrypterad"), std::string::npos) << log;
}

TEST_F(DownloadTest, RefusedLoginCarriesTheServersReply)
{
    Connection c = to(*tls);
    c.password = "fel-ord-99";
    Download d;
    EXPECT_FALSE(d.open(c));
    // 530 is FTP's reply for a refused login; finding it shows that the server's own answer
    // reaches the message.
    EXPECT_NE(std::string(d.errorMessage().data()).find("530"), std::string::npos) << d.errorMessage().data();
    EXPECT_FALSE(d.isOpen());
}

TEST_F(DownloadTest, ServerThatDoesNotAnswerIsReported)
{
    // A port that nothing listens on: bound and closed again.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one at bind, and getsockname reads the number
    // back before the socket is closed.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    Connection c = to(*tls);
    // The port is stored in network byte order and has to be converted for the connection.
    c.port = ntohs(a.sin_port);
    Download d;
    EXPECT_FALSE(d.open(c));
    EXPECT_EQ(d.errorCode(), kit::net::ConnectFailed);
}

TEST_F(DownloadTest, SizesProgressAndMissingFiles)
{
    Download d;
    ASSERT_TRUE(d.open(to(*tls))) << d.errorMessage().data();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    d.onProgress = [&](std::uint64_t done, std::uint64_t total) { seen.emplace_back(done, total); };

    // An empty file has a known size of 0, which differs from the empty optional given for a
    // missing file. Progress may be reported or not, but never with a count above 0.
    EXPECT_EQ(d.size("tom.txt"), std::optional<std::uint64_t>(0));
    ASSERT_TRUE(d.fetchTo("tom.txt", local()));
    EXPECT_EQ(fs::file_size(local()), 0u);
    for (const auto& [done, total] : seen)
        EXPECT_EQ(done, 0u);

    // The callback keeps appending to the same list, so the empty file's entries have to go before
    // the next transfer is judged.
    seen.clear();
    ASSERT_TRUE(d.fetchTo("kurs.txt", local()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, 70000u);
    // Counts may repeat but not fall, and the last one must equal the full 70000.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].first, seen[i - 1].first);
    // Exact comparison: the owner may read and write, and group and others get nothing.
    EXPECT_EQ(fs::status(local()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_FALSE(d.size("saknas.txt"));
    EXPECT_EQ(d.errorCode(), kit::net::RemoteFileMissing);
    // 550 is FTP's reply for an unavailable file. The fetch below runs on the same session and
    // must give the same error code.
    EXPECT_NE(std::string(d.errorMessage().data()).find("550"), std::string::npos) << d.errorMessage().data();
    EXPECT_FALSE(d.fetchTo("saknas.txt", local()));
    EXPECT_EQ(d.errorCode(), kit::net::RemoteFileMissing);
}

TEST_F(DownloadTest, CapAndStopEndATransfer)
{
    Download d;
    ASSERT_TRUE(d.open(to(*tls))) << d.errorMessage().data();
    // The third argument is the largest size accepted, itself included: 70000 passes for a file of
    // 70000 bytes, and 69999 is one too few.
    EXPECT_TRUE(d.fetchTo("kurs.txt", local(), 70000));
    EXPECT_FALSE(d.fetchTo("kurs.txt", local(), 69999));
    EXPECT_EQ(d.errorCode(), kit::net::TooLarge);

    Download stopped;
    ASSERT_TRUE(stopped.open(to(*tls)));
    kit::net::StopToken stop;
    // Only the address is handed over, so the token has to live as long as the transfer uses it.
    stopped.setStopToken(&stop);
    // Waiting for a count above 0 means the stop comes once data has arrived, not before the
    // transfer starts.
    stopped.onProgress = [&](std::uint64_t done, std::uint64_t) {
        if (done > 0)
            stop.requestStop();
    };
    EXPECT_FALSE(stopped.fetchTo("stor.bin", local()));
    EXPECT_EQ(stopped.errorCode(), kit::net::Stopped);
    // A stopped transfer leaves its partial file behind, shorter than the 8388608 bytes on the
    // server.
    EXPECT_LT(fs::file_size(local()), std::uintmax_t(8 << 20));
}
