#include "kit/win/Folders.h"
#include "kit/win/Registry.h"
#include "kit/win/testing/LegacyRegistry.h"
#include "kit/win/RegistryBranch.h"
#include "kit/win/SecretStore.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using kit::Registry;
using kit::RegRoot;
using kit::testing::TempEnvironment;

namespace {
constexpr RegRoot hkcu = RegRoot::currentUser;
}

class RegistryStore : public kit::testing::KitTest {};

TEST_F(RegistryStore, KeysMatchWithoutCaseAndKeepTheirSpelling)
{
    ASSERT_TRUE(Registry::setValue(hkcu, "Software\\Maker\\Prog2007\\Utskrift\\TextNamn", "Anna"));
    EXPECT_EQ(Registry::getValue(hkcu, "software\\maker\\prog2007\\utskrift\\textnamn\\"), RWCString("Anna"));
    EXPECT_TRUE(Registry::keyExists(hkcu, "SOFTWARE\\MAKER"));
    EXPECT_EQ(Registry::subKeys(hkcu, "software\\maker"), std::vector<RWCString>{"Prog2007"});
    // Parents exist but hold no value; missing keys hold none either.
    EXPECT_FALSE(Registry::getValue(hkcu, "software\\maker").has_value());
    EXPECT_FALSE(Registry::getValue(hkcu, "software\\nothing").has_value());
    EXPECT_FALSE(Registry::getValue(RegRoot::classes, "software\\maker\\prog2007\\utskrift\\textnamn").has_value());
    // Swedish letters fold too.
    ASSERT_TRUE(Registry::setValue(hkcu, "x\\ÅÄÖ", "1"));
    EXPECT_EQ(Registry::getValue(hkcu, "X\\åäö"), RWCString("1"));
}

TEST_F(RegistryStore, ValuesOfAnyLengthAndBytesReadBackWhole)
{
    for (std::size_t n : {0u, 255u, 256u, 300u, 100000u}) {
        RWCString v(n, 'v');
        if (n > 2)
            v[1] = '\0';
        ASSERT_TRUE(Registry::setValue(hkcu, "long\\value", v));
        EXPECT_EQ(Registry::getValue(hkcu, "long\\value"), v) << n;
    }
}

TEST_F(RegistryStore, ListsSubKeysInCreationOrderAndLeavesDepthFirst)
{
    for (const char* k : {"r\\b\\y", "r\\a", "r\\b\\x", "r\\c\\deep\\er"})
        ASSERT_TRUE(Registry::setValue(hkcu, k, "1"));
    EXPECT_EQ(Registry::subKeys(hkcu, "R"), (std::vector<RWCString>{"b", "a", "c"}));
    EXPECT_EQ(Registry::leafKeys(hkcu, "R\\"),
              (std::vector<RWCString>{"R\\b\\y", "R\\b\\x", "R\\a", "R\\c\\deep\\er"}));
    EXPECT_EQ(Registry::leafKeys(hkcu, "r\\a"), std::vector<RWCString>{"r\\a"});
    EXPECT_TRUE(Registry::leafKeys(hkcu, "r\\none").empty());

    const RWCString longName(120, 'n');
    ASSERT_TRUE(Registry::setValue(hkcu, "r\\" + longName, "1"));
    EXPECT_EQ(Registry::subKeys(hkcu, "r").back(), longName);

    EXPECT_TRUE(Registry::deleteKey(hkcu, "r\\B"));
    EXPECT_FALSE(Registry::keyExists(hkcu, "r\\b\\x"));
    EXPECT_TRUE(Registry::keyExists(hkcu, "r\\c\\deep")); // a sibling with a longer name survives
    EXPECT_FALSE(Registry::deleteKey(hkcu, "r\\b"));
    // Written again, a deleted key is made again with its parents.
    ASSERT_TRUE(Registry::setValue(hkcu, "r\\b\\x", "2"));
    EXPECT_EQ(Registry::subKeys(hkcu, "r").back(), RWCString("b"));
    EXPECT_EQ(Registry::getValue(hkcu, "r\\b\\x"), RWCString("2"));
}

TEST_F(RegistryStore, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int perChild = 150;
    pid_t kids[2];
    for (int c = 0; c < 2; ++c) {
        kids[c] = ::fork();
        if (kids[c] == 0) {
            kit::resetCaches(); // a connection of its own
            bool ok = true;
            for (int i = 0; i < perChild; ++i)
                ok = Registry::setValue(hkcu, "p\\k" + RWCString(std::to_string(c * 1000 + i)), "v") && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t k : kids) {
        int status = -1;
        ::waitpid(k, &status, 0);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(Registry::subKeys(hkcu, "p").size(), 2u * perChild);
    // A write of this process is seen by a fresh connection at once.
    ASSERT_TRUE(Registry::setValue(hkcu, "p\\mine", "7"));
    const pid_t reader = ::fork();
    if (reader == 0) {
        kit::resetCaches();
        ::_exit(Registry::getValue(hkcu, "P\\MINE") == RWCString("7") ? 0 : 1);
    }
    int status = -1;
    ::waitpid(reader, &status, 0);
    EXPECT_EQ(status, 0);
}

// Writes in a batch go to the disk together: the log of the store grows by a few pages for 30 writes,
// where 30 single writes append at least a page each; all of them are read back inside the batch and
// by another connection after it.
TEST_F(RegistryStore, ABatchWritesItsSettingsInOneTransaction)
{
    ASSERT_TRUE(Registry::setValue(hkcu, "start\\first", "0"));
    const std::filesystem::path wal = env.registryFile().string() + "-wal";
    auto walSize = [&] { return std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0; };
    auto write30 = [](const char* branch) {
        for (int i = 0; i < 30; ++i)
            EXPECT_TRUE(Registry::setValue(hkcu, RWCString(branch) + "\\k" + RWCString(std::to_string(i)), "v"));
    };
    const auto before = walSize();
    write30("single");
    const auto singly = walSize() - before;
    {
        kit::RegistryBatch batch;
        kit::RegistryBatch inner; // nested batches join the outer one
        write30("batch");
        EXPECT_EQ(Registry::getValue(hkcu, "BATCH\\K29"), RWCString("v"));
    }
    const auto batched = walSize() - before - singly;
    EXPECT_GE(singly, 30u * 4096);
    EXPECT_LT(batched * 4, singly);

    const pid_t reader = ::fork();
    if (reader == 0) {
        kit::resetCaches();
        ::_exit(Registry::subKeys(hkcu, "batch").size() == 30 ? 0 : 1);
    }
    int status = -1;
    ::waitpid(reader, &status, 0);
    EXPECT_EQ(status, 0);
}

// A value set to what is stored already commits nothing; any other value, or a key without one, does.
TEST_F(RegistryStore, AValueSetAsItIsStoredIsNotWrittenAgain)
{
    const std::filesystem::path wal = env.registryFile().string() + "-wal";
    auto walSize = [&] { return std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0; };
    ASSERT_TRUE(Registry::setValue(hkcu, "s\\k", "v"));
    ASSERT_TRUE(Registry::setValue(hkcu, "s\\empty", ""));
    ASSERT_TRUE(Registry::createKey(hkcu, "s\\bare"));
    const auto before = walSize();
    const auto stamp = Registry::changeStamp();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Registry::setValue(hkcu, "S\\K", "v"));
        EXPECT_TRUE(Registry::setValue(hkcu, "s\\empty", ""));
    }
    EXPECT_EQ(walSize(), before);
    EXPECT_EQ(Registry::changeStamp(), stamp);

    EXPECT_TRUE(Registry::setValue(hkcu, "s\\k", "V"));
    EXPECT_EQ(Registry::getValue(hkcu, "s\\k"), RWCString("V"));
    EXPECT_TRUE(Registry::setValue(hkcu, "s\\bare", ""));
    EXPECT_TRUE(Registry::getValue(hkcu, "s\\bare").has_value());
    EXPECT_GT(walSize(), before);
    EXPECT_NE(Registry::changeStamp(), stamp);
}

// Another program that writes a value when told: forked before this process opens the store, so that
// it shares no connection with it.
class OtherProgram {
public:
    explicit OtherProgram(const char* value)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[1]);
            char go = 0;
            const bool told = ::read(fds[0], &go, 1) == 1;
            ::_exit(told && Registry::setValue(hkcu, "s\\k", value) ? 0 : 1);
        }
        ::close(fds[0]);
        go_ = fds[1];
    }
    // Writes and ends.
    void write()
    {
        EXPECT_EQ(::write(go_, "w", 1), 1);
        ::close(go_);
        int status = -1;
        ::waitpid(pid_, &status, 0);
        EXPECT_EQ(status, 0);
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
};

// Inside a read scope a key read again gives what the store gave the first time, until the process
// itself writes; another program's write is seen after the outermost scope, and by other threads.
TEST_F(RegistryStore, AReadScopeKeepsWhatItReadUntilTheProcessWrites)
{
    Registry::close();
    OtherProgram second("2"), fourth("4");
    ASSERT_TRUE(Registry::setValue(hkcu, "s\\k", "1"));
    {
        kit::RegistryReadScope scope;
        EXPECT_EQ(Registry::getValue(hkcu, "S\\K"), RWCString("1"));
        second.write();
        {
            kit::RegistryReadScope inner;
            EXPECT_EQ(Registry::getValue(hkcu, "s\\k"), RWCString("1"));
        }
        EXPECT_EQ(Registry::getValue(hkcu, "s\\k"), RWCString("1"));
        std::optional<RWCString> otherThread;
        std::thread([&] { otherThread = Registry::getValue(hkcu, "s\\k"); }).join();
        EXPECT_EQ(otherThread, RWCString("2"));

        // The process's own writes and deletions are read back at once.
        ASSERT_TRUE(Registry::setValue(hkcu, "s\\k", "3"));
        EXPECT_EQ(Registry::getValue(hkcu, "s\\k"), RWCString("3"));
        EXPECT_EQ(Registry::getValue(hkcu, "S\\K"), RWCString("3"));
        EXPECT_TRUE(Registry::deleteKey(hkcu, "s"));
        EXPECT_FALSE(Registry::getValue(hkcu, "s\\k").has_value());
        fourth.write();
        EXPECT_FALSE(Registry::getValue(hkcu, "s\\k").has_value());
    }
    EXPECT_EQ(Registry::getValue(hkcu, "s\\k"), RWCString("4"));
}

TEST_F(RegistryStore, PasswordsNeverReachTheTable)
{
    const RWCString key = "software\\maker\\ramsystem\\internet\\ftpPassword";
    ASSERT_TRUE(Registry::setValue(hkcu, key, "hemligt-ord-42"));
    EXPECT_EQ(Registry::getValue(hkcu, key), RWCString("hemligt-ord-42"));
    ASSERT_TRUE(Registry::setValue(hkcu, "software\\maker\\ramsystem\\internet\\ftpUsername", "anna"));
    Registry::close();
    std::string bytes = TempEnvironment::readFile(env.registryFile());
    bytes += TempEnvironment::readFile(env.registryFile().string() + "-wal");
    EXPECT_EQ(bytes.find("hemligt-ord-42"), std::string::npos);
    EXPECT_NE(bytes.find("anna"), std::string::npos);

    const std::string secrets = TempEnvironment::readFile(env.dataFolder() / "secrets");
    EXPECT_FALSE(secrets.empty());
    EXPECT_EQ(secrets.find("hemligt"), std::string::npos);
    std::filesystem::permissions(env.dataFolder() / "secrets", std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(Registry::getValue(hkcu, key).has_value()); // a file others may read is refused

    EXPECT_TRUE(kit::isSecretKey("x\\DATABAS\\losenord\\"));
    EXPECT_FALSE(kit::isSecretKey("x\\databas\\losenordsregel"));
}

// A password the user set in the table after a shipped default went into the secret store: the
// user's value is the one read, and it moves to the secret store.
TEST_F(RegistryStore, APlainPasswordInTheTableWinsOverAnEarlierSecret)
{
    const RWCString key = "software\\maker\\ramsystem\\internet\\ftpPassword";
    ASSERT_TRUE(Registry::setValue(hkcu, key, "levererat"));
    ASSERT_TRUE(kit::testing::writeLegacyPlainValue(hkcu, key, "mitt-eget"));
    EXPECT_EQ(Registry::getValue(hkcu, key), RWCString("mitt-eget"));
    EXPECT_FALSE(kit::testing::readLegacyPlainValue(hkcu, key).has_value());
    EXPECT_EQ(Registry::getValue(hkcu, key), RWCString("mitt-eget"));
}

TEST_F(RegistryStore, DeletingAKeyDeletesTheSecretsBelowIt)
{
    const RWCString prog = "Software\\Maker\\Prog2007";
    ASSERT_TRUE(Registry::setValue(hkcu, prog + "\\Internet\\ftpPassword", "ftp-ord"));
    ASSERT_TRUE(Registry::setValue(hkcu, prog + "\\Internet\\ftpUsername", "anna"));
    ASSERT_TRUE(Registry::setValue(hkcu, prog + "\\Databas\\losenord", "db-ord"));
    ASSERT_TRUE(Registry::setValue(hkcu, "Software\\Maker\\Prog2007x\\Databas\\losenord", "grannens"));
    ASSERT_TRUE(Registry::setValue(hkcu, "Software\\Maker\\Prog2006\\Internet\\proxyPassword", "fjolarets"));

    // A key that holds nothing but a secret exists for deleting all the same.
    EXPECT_TRUE(Registry::deleteKey(hkcu, "software\\maker\\prog2007\\DATABAS"));
    EXPECT_FALSE(Registry::getValue(hkcu, prog + "\\Databas\\losenord").has_value());
    EXPECT_EQ(Registry::getValue(hkcu, prog + "\\Internet\\ftpPassword"), RWCString("ftp-ord"));

    EXPECT_TRUE(Registry::deleteKey(hkcu, prog));
    EXPECT_FALSE(Registry::getValue(hkcu, prog + "\\Internet\\ftpPassword").has_value());
    EXPECT_FALSE(Registry::getValue(hkcu, prog + "\\Internet\\ftpUsername").has_value());
    EXPECT_FALSE(kit::SecretStore::get("software\\maker\\prog2007\\internet\\ftppassword").has_value());
    // Keys that only begin with the same letters keep theirs.
    EXPECT_EQ(Registry::getValue(hkcu, "Software\\Maker\\Prog2007x\\Databas\\losenord"), RWCString("grannens"));
    EXPECT_EQ(Registry::getValue(hkcu, "Software\\Maker\\Prog2006\\Internet\\proxyPassword"), RWCString("fjolarets"));
    EXPECT_FALSE(Registry::deleteKey(hkcu, prog)); // nothing left to delete

    // A secret store that cannot be read: the key goes, the failure is told.
    ASSERT_TRUE(Registry::setValue(hkcu, prog + "\\Internet\\ftpUsername", "anna"));
    std::filesystem::permissions(env.dataFolder() / "secrets", std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(Registry::deleteKey(hkcu, prog));
    EXPECT_FALSE(Registry::keyExists(hkcu, prog));
}

TEST_F(RegistryStore, ABranchReadsAndWritesAsItsKeysOneByOne)
{
    const std::vector<std::pair<RWCString, RWCString>> values = {
        {"software\\Maker\\p\\B\\x", "1"},          {"software\\maker\\P\\a", "två"},
        {"software\\maker\\p\\b\\Y", ""},           {"software\\maker\\p\\databas\\losenord", "hemligt"},
        {"software\\maker\\p\\c\\d\\e", RWCString(std::string("n\0ll", 4))},
    };
    const std::vector<bool> stored = kit::setRegistryValues(hkcu, values);
    EXPECT_EQ(stored, std::vector<bool>(values.size(), true));
    ASSERT_TRUE(Registry::setValue(hkcu, "software\\maker\\p\\c\\tom", "x"));
    Registry::createKey(hkcu, "software\\maker\\p\\c\\tom\\under"); // a key without a value
    Registry::setValue(hkcu, "software\\makerx\\z", "utanför");

    const std::vector<RWCString> keys = Registry::leafKeys(hkcu, "software\\maker\\p");
    const std::vector<kit::RegistryLeaf> leaves = kit::registryLeafValues(hkcu, "software\\maker\\p");
    ASSERT_EQ(leaves.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(leaves[i].path, keys[i]) << i;
        if (keys[i].contains("losenord")) {
            EXPECT_FALSE(leaves[i].value.has_value());
        } else {
            EXPECT_EQ(leaves[i].value, Registry::getValue(hkcu, keys[i])) << i;
        }
    }
    EXPECT_EQ(Registry::getValue(hkcu, "software\\maker\\p\\databas\\losenord"), RWCString("hemligt"));
    // A leaf given itself, and a key that is not there.
    ASSERT_EQ(kit::registryLeafValues(hkcu, "software\\maker\\p\\a").size(), 1u);
    EXPECT_EQ(kit::registryLeafValues(hkcu, "software\\maker\\p\\a")[0].value, RWCString("två"));
    EXPECT_TRUE(kit::registryLeafValues(hkcu, "software\\saknas").empty());
}
