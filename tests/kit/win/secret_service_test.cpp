// The passwords of the settings in the desktop's Secret Service: a private session bus with a real
// keyring daemon, started and stopped by the test.

#include "kit/win/Registry.h"
#include "kit/win/SecretStore.h"
#include "kit/win/testing/SecretServiceTestServer.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using kit::RegRoot;
using kit::Registry;
using kit::SecretStore;

namespace {

std::string fileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string hex(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        out += "0123456789abcdef"[c >> 4];
        out += "0123456789abcdef"[c & 15];
    }
    return out;
}

class SecretService : public kit::testing::KitTest {
protected:
    void useService(const std::string& bus)
    {
        ::unsetenv("VELTORAN_SECRET_STORE");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    }
    void useFile() { ::setenv("VELTORAN_SECRET_STORE", "file", 1); }
    std::filesystem::path secretsFile() const { return env.dataFolder() / "secrets"; }
};

TEST_F(SecretService, PasswordsAreKeptInTheServiceAndNotInTheFile)
{
    kit::testing::SecretServiceTestServer server;
    ASSERT_TRUE(server.running()) << server.failure();

    // Saved while only the file was there.
    useFile();
    ASSERT_TRUE(SecretStore::set("prog\\databas\\losenord", "gammalt-ord"));

    useService(server.busAddress());
    // Still read from the file until it is set again, which moves it to the service.
    EXPECT_EQ(SecretStore::get("prog\\databas\\losenord"), RWCString("gammalt-ord"));
    ASSERT_TRUE(SecretStore::set("prog\\databas\\losenord", "nytt-ord"));
    ASSERT_TRUE(Registry::setValue(RegRoot::currentUser, "Prog\\Internet\\ftpPassword", "ftp-hemlis"));
    ASSERT_TRUE(SecretStore::set("prog2\\internet\\ftppassword", "grannens"));
    EXPECT_EQ(SecretStore::get("prog\\databas\\losenord"), RWCString("nytt-ord"));
    EXPECT_EQ(Registry::getValue(RegRoot::currentUser, "Prog\\Internet\\ftpPassword"), RWCString("ftp-hemlis"));
    const std::string file = fileText(secretsFile());
    for (const char* secret : {"gammalt-ord", "nytt-ord", "ftp-hemlis", "grannens"}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        EXPECT_EQ(file.find(hex(secret)), std::string::npos) << secret;
    }
    // The file store knows none of them.
    useFile();
    EXPECT_FALSE(SecretStore::get("prog\\databas\\losenord").has_value());

    // A branch goes whole; a name that only begins the same keeps its password.
    useService(server.busAddress());
    bool removed = false;
    EXPECT_TRUE(SecretStore::removeBranch("prog", &removed));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(SecretStore::get("prog\\databas\\losenord").has_value());
    EXPECT_FALSE(Registry::getValue(RegRoot::currentUser, "Prog\\Internet\\ftpPassword").has_value());
    EXPECT_EQ(SecretStore::get("prog2\\internet\\ftppassword"), RWCString("grannens"));
    EXPECT_TRUE(SecretStore::remove("prog2\\internet\\ftppassword"));
    EXPECT_FALSE(SecretStore::get("prog2\\internet\\ftppassword").has_value());
}

TEST_F(SecretService, WithoutAServiceOnTheBusTheFileServes)
{
    useService("unix:path=" + (env.root() / "no-bus").string());
    ASSERT_TRUE(SecretStore::set("prog\\databas\\losenord", "ord"));
    EXPECT_EQ(SecretStore::get("prog\\databas\\losenord"), RWCString("ord"));
    EXPECT_NE(fileText(secretsFile()).find(hex("ord")), std::string::npos);
}

} // namespace
