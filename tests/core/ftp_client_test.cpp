/*
 * Runs the FTP client against two loopback servers, one with TLS and one without, and records what
 * its owner would see: states, status texts, progress, cursor changes and the downloaded file. The
 * owner's order is to set connection, security and files, hook up the callbacks, connect, download
 * only if the client is still in order, and then disconnect. The servers are started once and
 * shared, while each test gets its own environment. A second, simpler fixture tests error texts,
 * the temporary file and the stored login without a server.
 */
#include "core/Files.h"
#include "core/FtpClient.h"
#include "core/Settings.h"
#include "kit/net/testing/FtpTestServer.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kit::net::testing::FtpTestServer;
using kit::testing::TempEnvironment;

namespace {

// The table expects this size as 300000 bytes, so the two numbers have to change together.
const std::string kursdata(300000, 'k');

class FtpClientTest : public ::testing::Test {
protected:
    // A server that did not start gets no files here; SetUp then fails every test with the
    // server's own reason.
    static void SetUpTestSuite()
    {
        tls = std::make_unique<FtpTestServer>(FtpTestServer::Tls);
        plain = std::make_unique<FtpTestServer>(FtpTestServer::Plain);
        for (FtpTestServer* s : {tls.get(), plain.get()})
            if (s->running()) {
                s->putFile("kursdata.txt", kursdata);
                s->putFile("tom.txt", "");
            }
    }
    static void TearDownTestSuite()
    {
        tls.reset();
        plain.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(tls->running()) << tls->failure();
        ASSERT_TRUE(plain->running()) << plain->failure();
    }

    // What the owner saw of one client.
    struct Seen {
        std::vector<std::string> statuses;
        std::vector<float> progress;
        std::vector<FtpCursor> cursors;
        // The value -1 is neither of the expected states 0 and 2, so a step that was never
        // recorded cannot pass.
        int stateAfterConnect = -1;
        int inOrder = -1;
        int stateAfterDisconnect = -1;
        std::string file;
    };

    // A helper that gives a client a working setup, not the SetUp hook of the test framework. Rows
    // call it first and then override single settings.
    static void setUp(CFtpClient& client, const FtpTestServer& server, const RWCString& password = FtpTestServer::password)
    {
        // The second argument is the proxy type, and 0 means a direct connection. The proxy
        // details are filled in all the same: a name ending in .invalid cannot be resolved, so a
        // client that used it would fail.
        client.setConnection(1, 0, "127.0.0.1", FtpTestServer::user, password, server.port(), 10, "proxy.invalid", 8080,
                             "proxyanv", "proxy-pw-31");
        // With 0 the connection must be encrypted, and the server's certificate is checked against
        // this CA file.
        client.setSecurity(0, TempEnvironment::text(server.caFile()));
    }

    // The owner's calling order.
    Seen run(CFtpClient& client, const RWCString& remote)
    {
        Seen seen;
        // The name comes with an empty file, so a run that never downloads ends with 0 bytes.
        const RWCString local = getTempFileName("tx");
        client.setFiles(0, remote, local);
        // The callbacks refer to a local of this function, so the client must not be driven again
        // after it returns.
        client.statusCallback = [&](const RWCString& t) { seen.statuses.emplace_back(t.data()); };
        client.progressCallback = [&](float p) { seen.progress.push_back(p); };
        client.cursorCallback = [&](FtpCursor c) { seen.cursors.push_back(c); };
        client.connect();
        seen.stateAfterConnect = client.getConnectionState();
        if (client.isInOrder())
            client.download();
        client.disconnect();
        seen.stateAfterDisconnect = client.getConnectionState();
        // Read after disconnecting, so it covers the whole sequence and not just the connect step.
        seen.inOrder = client.isInOrder();
        // The content has to be read before the file is removed.
        seen.file = TempEnvironment::readFile(kit::resolve(client.getLocalFileName()));
        kit::removeFile(local);
        return seen;
    }

    std::string logText() const
    {
        return TempEnvironment::readFile(env.dataFolder() / "log" / (kit::folders().programName() + ".log"));
    }

    TempEnvironment env;
    static std::unique_ptr<FtpTestServer> tls;
    static std::unique_ptr<FtpTestServer> plain;
};

std::unique_ptr<FtpTestServer> FtpClientTest::tls;
std::unique_ptr<FtpTestServer> FtpClientTest::plain;

bool contains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

class FtpClientBasics : public kit::testing::KitTest {};

} // namespace

TEST_F(FtpClientTest, DownloadsAndFailuresAgainstTheLoopbackServer)
{
    const std::string busy = "Hämtning av filer pågår...";
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the servers are passed
        // in as arguments.
        void (*prepare)(CFtpClient&, const FtpTestServer& tlsServer, const FtpTestServer& plainServer);
        const char* remote;
        int inOrder;
        // 2 means that the connection is up and 0 that it is not. A refused login still gives 2:
        // the server answered, and only the in-order flag falls.
        int stateAfterConnect;
        const char* statusPart; // in one of the status texts; null: only the busy text
        std::size_t bytes;
    };
    const Case cases[] = {
        {"good download", [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) { setUp(c, t); },
         "kursdata.txt", 1, 2, nullptr, 300000},
        {"refused login",
         [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) { setUp(c, t, "fel-ord-99"); },
         "kursdata.txt", 0, 2, "530", 0},
        {"proxy type 7",
         [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) {
             // The general setup comes first, so that the CA file is in place and the unknown
             // proxy type is the only thing wrong.
             setUp(c, t);
             c.setConnection(1, 7, "127.0.0.1", FtpTestServer::user, FtpTestServer::password, t.port(), 10, "", 0, "",
                             "");
         },
         "kursdata.txt", 0, 0, "Okänd typ av proxyserver. (7)", 0},
        {"empty file", [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) { setUp(c, t); }, "tom.txt",
         1, 2, nullptr, 0},
        {"missing remote file", [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) { setUp(c, t); },
         "saknas.txt", 0, 2, "550", 0},
        {"TLS with a wrong CA",
         [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) {
             setUp(c, t);
             // Replaces the CA file with one that does not vouch for this server, so connecting
             // fails and the state stays 0.
             c.setSecurity(0, TempEnvironment::text(t.otherCaFile()));
         },
         "kursdata.txt", 0, 0, "certifikat", 0},
        {"server without TLS", [](CFtpClient& c, const FtpTestServer&, const FtpTestServer& p) { setUp(c, p); },
         "kursdata.txt", 0, 0, "krypterad", 0},
        {"server without TLS, allowed",
         [](CFtpClient& c, const FtpTestServer&, const FtpTestServer& p) {
             setUp(c, p);
             // With 1 the client may go on without encryption; the row above shows the same server
             // refused when it may not.
             c.setSecurity(1, "");
         },
         "kursdata.txt", 1, 2, nullptr, 300000},
        {"direct connection through proxy type 255",
         [](CFtpClient& c, const FtpTestServer& t, const FtpTestServer&) {
             // Type 255 goes direct as well, so the proxy that cannot be resolved does no harm.
             c.setConnection(1, 255, "127.0.0.1", FtpTestServer::user, FtpTestServer::password, t.port(), 10,
                             "proxy.invalid", 8080, "", "");
             c.setSecurity(0, TempEnvironment::text(t.caFile()));
         },
         "kursdata.txt", 1, 2, nullptr, 300000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CFtpClient client;
        k.prepare(client, *tls, *plain);
        const Seen seen = run(client, k.remote);
        EXPECT_EQ(seen.inOrder, k.inOrder);
        EXPECT_EQ(seen.stateAfterConnect, k.stateAfterConnect);
        EXPECT_EQ(seen.stateAfterDisconnect, 0);
        EXPECT_EQ(seen.file.size(), k.bytes);
        if (k.statusPart) {
            EXPECT_TRUE(contains(seen.statuses, k.statusPart)) << (seen.statuses.empty() ? "" : seen.statuses.back());
        }
        // True when the download was started. The missing file needs its own test: its connect
        // succeeds and the failure comes during the download, so its state and flag look just like
        // those of a refused login.
        const bool downloaded = k.stateAfterConnect == 2 && (k.inOrder || std::string(k.remote) == "saknas.txt");
        if (!downloaded) {
            // Nothing after the failed step: no busy text, no cursor, no progress.
            EXPECT_FALSE(contains(seen.statuses, busy));
            EXPECT_TRUE(seen.cursors.empty());
            EXPECT_TRUE(seen.progress.empty());
            continue;
        }
        ASSERT_FALSE(seen.statuses.empty());
        EXPECT_EQ(seen.statuses.front(), busy);
        // The arrow comes back exactly once, even when the download fails.
        EXPECT_EQ(seen.cursors, (std::vector<FtpCursor>{FtpCursor::Wait, FtpCursor::Arrow}));
        ASSERT_GE(seen.progress.size(), 2u);
        // Progress is set to 0 both before and after the transfer, so the last value says nothing
        // about success and the highest one is checked instead. It reaches 100 only when bytes
        // arrived.
        EXPECT_EQ(seen.progress.front(), 0.0f);
        EXPECT_EQ(seen.progress.back(), 0.0f);
        float highest = 0;
        for (const float p : seen.progress)
            highest = std::max(highest, p);
        EXPECT_EQ(highest, k.bytes > 0 ? 100.0f : 0.0f);
    }
    const std::string log = logText();
    // All rows write to the same log. None of the passwords may appear in it, neither the right
    // one, the wrong one nor that of the unused proxy.
    EXPECT_EQ(log.find(FtpTestServer::password), std::string::npos);
    EXPECT_EQ(log.find("fel-ord-99"), std::string::npos);
    EXPECT_EQ(log.find("proxy-pw-31"), std::string::npos);
}

TEST_F(FtpClientBasics, ErrorCodesBecomeTexts)
{
    CFtpClient client;
    std::vector<std::string> statuses;
    client.statusCallback = [&](const RWCString& t) { statuses.emplace_back(t.data()); };
    client.reportError(4711);
    // Code 0 still makes a call, with an empty text, so an owner can use it to clear the status
    // line.
    client.reportError(0);
    client.reportError(kit::net::TimedOut);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Okänt fel nummer: 4711", "", "Servern svarade inte i tid."}));
}

TEST_F(FtpClientBasics, OwnTemporaryFileIsRemovedWhenReplacedOrAtTheEnd)
{
    RWCString own;
    {
        CFtpClient client;
        // A new client has a temporary file of its own before setFiles is called, and its
        // destructor removes it.
        own = client.getLocalFileName();
        EXPECT_TRUE(fileExists(own));
    }
    EXPECT_FALSE(fileExists(own));

    CFtpClient client;
    own = client.getLocalFileName();
    const RWCString other = getTempFileName("tx");
    client.setFiles(0, "kursdata.txt", other);
    // Naming another file drops the client's own at once. The file passed in belongs to the caller
    // and is left alone.
    EXPECT_FALSE(fileExists(own));
    EXPECT_TRUE(fileExists(other));
    kit::removeFile(other);
}

TEST_F(FtpClientBasics, ShippedLoginIsTheDefaultAndItsPasswordMovesToTheSecretStore)
{
    // This environment is the program folder from the build, not an empty temporary one.
    TempEnvironment program{std::filesystem::path(VT_BIN_DIR)};
    CSettings settings;
    // Both are absent before a client exists, so what is found further down was put there by its
    // constructor.
    EXPECT_TRUE(settings.getSharedString("internet\\ftpKlientLosenord").isNull());
    EXPECT_FALSE(std::filesystem::exists(program.dataFolder() / "secrets"));
    CFtpClient client;
    EXPECT_EQ(settings.getSharedString("internet\\ftpKlientLosenord"), RWCString("tornado58"));
    EXPECT_TRUE(std::filesystem::exists(program.dataFolder() / "secrets"));
    EXPECT_TRUE(settings.getFtpKlientAdress().isNull());
    // Never in the registry store, so never in a settings export.
    settings.setSharedString("internet\\ftpKlientAdress", "ftp.example");
    // Recent writes can still sit in the write-ahead file, so both files are searched.
    const std::string store = TempEnvironment::readFile(program.registryFile())
        + TempEnvironment::readFile(program.registryFile().string() + "-wal");
    // Finding the address proves that a shared setting would show up in this search; without it,
    // the missing password would prove nothing.
    EXPECT_NE(store.find("ftp.example"), std::string::npos);
    EXPECT_EQ(store.find("tornado58"), std::string::npos);
}
