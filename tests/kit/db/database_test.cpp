/*
 * Runs the same database tests against SQLite and PostgreSQL, so that callers of Connection see
 * one behaviour: typed values, transactions, errors and row counts. The fixture opens a database
 * for the backend in the test's parameter and makes its tables, and each test then works through
 * Statement and RowSet alone. Outside that pair stand a check of SQLite's file modes and one that
 * the PostgreSQL library is loaded only when it is needed.
 */
#include "kit/db/Database.h"
#include "kit/db/testing/PgTestServer.h"
#include "kit/win/testing/ExitProcess.h"
#include "kit/win/testing/LoadedLibraries.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kit::db;
using kit::db::testing::PgTestServer;

namespace {

PgTestServer& server()
{
    // Made at the first call and shared by the tests after it, so a run without PostgreSQL tests
    // never starts a server.
    static PgTestServer s;
    return s;
}

class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::postgres) {
            ASSERT_TRUE(server().running()) << server().failure();
            config = server().createDatabase("casetable");
        } else {
            // The backend is not set, as SQLite is what a configuration with just a file name
            // opens.
            config.file = RWCString((env.root() / "test.db").string());
        }
        db = Connection::open(config);
        // Plain CREATE TABLE, so it relies on a database where these tables do not exist yet.
        db->executeScript("CREATE TABLE t (k VARCHAR(40), n BIGINT, d DOUBLE PRECISION, s VARCHAR(100));"
                          "CREATE TABLE locks (PersonalNo VARCHAR(20), Locked INTEGER, LockedBy VARCHAR(40));");
    }

    // Declared first and so destroyed last: the connection is closed before the folder of its file
    // goes away.
    kit::testing::TempEnvironment env;
    ConnectionConfig config;
    std::unique_ptr<Connection> db;
};

TEST(SqliteFile, NewDatabaseAndItsLogAreReadableByTheOwnerOnly)
{
    kit::testing::TempEnvironment env;
    // Under 022 a new file would normally be readable by everyone, so the 0600 below must come
    // from the code that opens the database.
    const mode_t old = ::umask(022);
    ConnectionConfig config;
    config.file = RWCString((env.root() / "clients.db").string());
    {
        auto db = Connection::open(config);
        db->executeScript("CREATE TABLE t (k VARCHAR(40)); INSERT INTO t VALUES ('x');");
        // SQLite keeps the -wal and -shm files while the database is in use and removes them when
        // the last connection closes, so they are checked while db is still open.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            const std::string f = (env.root() / "clients.db").string() + suffix;
            ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
        }
    }
    ::umask(old);
}

TEST_P(DatabaseTest, ValuesRoundTripWithTheirTypes)
{
    struct Case {
        const char* key;
        Value n, d, s;
    };
    // -9007199254740993 is one beyond what a double holds exactly, so a trip through floating
    // point would change it. The text has a quote, a comment sign and a whole statement, which
    // must come back as plain data. The last row keeps empty text and zero apart from null.
    const Case cases[] = {
        {"plain", std::int64_t{42}, 1.5, RWCString("text")},
        {"o'brien", std::int64_t{-9007199254740993}, -0.1, RWCString("Ålö är ''; DROP TABLE t; --")},
        {"nulls", Null{}, Null{}, Null{}},
        {"empty", std::int64_t{0}, 0.0, RWCString("")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->execute(Statement("INSERT INTO t (k, n, d, s) VALUES (?, ?, ?, ?)").bind(c.key).bind(c.n).bind(c.d).bind(c.s)), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // PostgreSQL turns the unquoted alias N into n while SQLite keeps it, so column names have
        // to be found without regard to case.
        RowSet r = db->query(Statement("SELECT k, n AS N, d, s FROM t WHERE k = ?").bind(c.key));
        ASSERT_EQ(r.rowCount(), 1u);
        EXPECT_EQ(r.text(0, "K"), RWCString(c.key)); // names ignore case
        EXPECT_EQ(r.columnIndex("n"), 1);
        if (std::holds_alternative<Null>(c.n)) {
            EXPECT_TRUE(r.isNull(0, "n") && r.isNull(0, "d") && r.isNull(0, "s"));
            // Reading a null as a text or number throws; it does not quietly become an empty text
            // or 0.
            EXPECT_THROW(r.text(0, "s"), Error);
            EXPECT_THROW(r.number(0, "d"), Error);
        } else {
            EXPECT_EQ(r.integer(0, 1), std::get<std::int64_t>(c.n));
            EXPECT_EQ(r.number(0, "d"), std::get<double>(c.d));
            EXPECT_EQ(r.text(0, "s"), std::get<RWCString>(c.s));
        }
    }
    EXPECT_EQ(db->query(Statement("SELECT k FROM t")).rowCount(), 4u);
    // A question mark inside a literal is text, not a placeholder.
    EXPECT_EQ(db->query(Statement("SELECT k FROM t WHERE s <> '?' AND k = ?").bind("plain")).rowCount(), 1u);
}

TEST_P(DatabaseTest, TransactionsCommitOrRollBack)
{
    {
        Transaction t(*db);
        db->execute(Statement("INSERT INTO t (k) VALUES (?)").bind("kept"));
        t.commit();
    }
    {
        // Destroyed without commit(), which rolls the insert back.
        Transaction t(*db);
        db->execute(Statement("INSERT INTO t (k) VALUES (?)").bind("dropped"));
    }
    RowSet r = db->query(Statement("SELECT k FROM t"));
    ASSERT_EQ(r.rowCount(), 1u);
    // The index is written with its type because a bare 0 is also a null pointer constant, and
    // columns can be given by name as well.
    EXPECT_EQ(r.text(0, std::size_t{0}), RWCString("kept"));
}

TEST_P(DatabaseTest, ErrorsThrowWithTheBackendsText)
{
    EXPECT_THROW(db->query(Statement("SELECT nothing FROM nowhere")), Error);
    // One placeholder and no value: refused, not filled with null.
    EXPECT_THROW(db->execute(Statement("INSERT INTO t (k) VALUES (?)")), Error); // value missing
    try {
        db->executeScript("NOT SQL");
        FAIL();
    } catch (const Error& e) {
        EXPECT_FALSE(e.description.isNull());
    }
    // A statement that matches no row is not an error; it answers 0.
    EXPECT_EQ(db->execute(Statement("UPDATE t SET n = 1 WHERE k = ?").bind("none")), 0);
}

// Two processes race for one lock; exactly one statement changes the row.
TEST_P(DatabaseTest, OneOfTwoProcessesTakesTheLock)
{
    // Which process comes first is up to the scheduler, so the race is run several times on a
    // fresh row.
    for (int round = 0; round < 5; ++round) {
        db->execute(Statement("DELETE FROM locks"));
        db->execute(Statement("INSERT INTO locks (PersonalNo, Locked) VALUES (?, NULL)").bind("19450101-1234"));
        int pipes[2][2];
        pid_t pids[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(::pipe(pipes[i]), 0);
            pids[i] = ::fork();
            if (pids[i] == 0) {
                char result = 'e';
                try {
                    // The child opens its own connection: neither an SQLite handle nor a
                    // PostgreSQL socket may be used on both sides of a fork.
                    auto own = Connection::open(config);
                    // Test and change are one statement, so no other process can come in between:
                    // the first gets 1 row, the second finds Locked = 1 and gets 0. IS NULL is
                    // needed because NULL <> 1 is not true in SQL, and the row starts with NULL.
                    const auto n = own->execute(
                        Statement("UPDATE locks SET Locked = 1, LockedBy = ? WHERE PersonalNo = ? AND "
                                  "(Locked IS NULL OR Locked <> 1)")
                            .bind(i ? "anna" : "bo")
                            .bind("19450101-1234"));
                    result = static_cast<char>('0' + n);
                } catch (...) {
                }
                // The answer is one character: the row count, or 'e' if something was thrown.
                // _exit() then skips destructors and exit handlers, so the child does not take
                // down the connection and server it inherited from the parent.
                [[maybe_unused]] auto w = ::write(pipes[i][1], &result, 1);
                ::_exit(0);
            }
        }
        int winners = 0;
        for (int i = 0; i < 2; ++i) {
            char result = 'x';
            // Blocks until the child has answered, so no other waiting is needed.
            ASSERT_EQ(::read(pipes[i][0], &result, 1), 1);
            ::close(pipes[i][0]);
            ::close(pipes[i][1]);
            ::waitpid(pids[i], nullptr, 0);
            ASSERT_TRUE(result == '0' || result == '1') << result;
            winners += result - '0';
        }
        EXPECT_EQ(winners, 1);
        EXPECT_EQ(db->query(Statement("SELECT LockedBy FROM locks")).rowCount(), 1u);
    }
}

// The last argument names the variants, so a failure says SQLite or PostgreSQL instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL"; });

// In a process of its own: an SQLite database loads nothing of PostgreSQL; the first PostgreSQL
// connection, even one that is refused, loads libpq through its module.
void connectToPostgresOnce()
{
    using kit::testing::libraryMapped;
    kit::testing::TempEnvironment env;
    // The exit code tells the caller which step failed: 1, a library was there from the start; 2,
    // SQLite brought libpq in; 3, the connection succeeded; 4, the error had no text; 5, a library
    // is still not loaded.
    if (libraryMapped("libpq.so") || libraryMapped("libvt_pq.so"))
        kit::testing::exitProcess(1);
    ConnectionConfig local;
    local.file = RWCString((env.root() / "lokal.db").string());
    Connection::open(local)->executeScript("CREATE TABLE t (k TEXT)");
    if (libraryMapped("libpq.so"))
        kit::testing::exitProcess(2);
    ConnectionConfig remote;
    remote.backend = Backend::postgres;
    remote.host = "127.0.0.1";
    // No server is expected on port 1 of the own machine, so the attempt is refused without a
    // network or a test server, but libpq has to be loaded to make it.
    remote.port = 1;
    remote.database = "ingen";
    try {
        Connection::open(remote);
        kit::testing::exitProcess(3);
    } catch (const Error& e) {
        if (e.description.isNull())
            kit::testing::exitProcess(4);
    }
    kit::testing::exitProcess(libraryMapped("libvt_pq.so") && libraryMapped("libpq.so") ? 0 : 5);
}

TEST(DatabaseLibraries, PostgresLoadsWithTheFirstPostgresConnection)
{
    // Starts the program anew for the child; a forked one would already have libpq if the
    // PostgreSQL tests above had run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(connectToPostgresOnce(), ::testing::ExitedWithCode(0), "");
}

} // namespace
