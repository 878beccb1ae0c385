/*
 * Sets up and tears down a PostgreSQL server for a test. The constructor goes through the start in
 * order: find the programs, make a folder, let initdb fill it, start the server, then try
 * connections until one opens. A step that fails puts its reason in failure_ and ends the
 * constructor there. The destructor works from pid_ and folder_ alone, so it also cleans up after
 * a start that stopped halfway.
 */
#include "kit/db/testing/PgTestServer.h"

#include "kit/win/testing/Spawn.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <glob.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kit::db::testing {

namespace {

std::string binFolder()
{
    for (const char* candidate : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin", "/usr/lib/postgresql/17/bin"})
        if (std::filesystem::exists(std::string(candidate) + "/postgres"))
            return candidate;
    return {};
}

int freePort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 in the zeroed address, so bind lets the kernel choose an unused one and
    // getsockname reads it back. The result is 0 if either call fails.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

} // namespace

PgTestServer::PgTestServer()
{
    const std::string bin = binFolder();
    if (bin.empty()) {
        failure_ = "PostgreSQL server programs not found";
        return;
    }
    char templ[] = "/tmp/vt-pg-XXXXXX";
    if (!::mkdtemp(templ)) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = templ;
    const passwd* account = nullptr;
    if (::geteuid() == 0) {
        account = ::getpwnam("postgres");
        if (!account) {
            failure_ = "running as root and no postgres account";
            return;
        }
        // mkdtemp makes the folder with mode 0700, so the postgres account could create nothing in
        // it without owning it.
        if (::chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0) {
            failure_ = "cannot hand the folder to postgres";
            return;
        }
    }
    const std::string data = folder_ + "/data", log = folder_ + "/server.log";
    pid_t init = kit::testing::spawnLogged({bin + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                              "--locale=C", "--no-sync"},
                             log, {account, {}, nullptr});
    int status = 0;
    // The server needs a finished data folder, so this waits for initdb to end. Death by a signal
    // counts as failure too, since WIFEXITED is then false.
    if (init < 0 || ::waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure_ = "initdb failed (see " + log + ")";
        return;
    }
    port_ = freePort();
    pid_ = kit::testing::spawnLogged({bin + "/postgres", "-D", data, "-p", std::to_string(port_), "-k", folder_, "-c",
                        "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
                        "full_page_writes=off"},
                       log, {account, {}, nullptr});
    if (pid_ <= 0) {
        pid_ = 0;
        failure_ = "cannot start postgres";
        return;
    }
    // Ready when a connection succeeds.
    for (int i = 0; i < 300; ++i) {
        try {
            Connection::open(config("postgres"));
            return;
        } catch (const Error&) {
        }
        int st = 0;
        // WNOHANG returns the id only once the server has ended, and the call also reaps it. pid_
        // is cleared so that the destructor does not signal an id the system may reuse.
        if (::waitpid(static_cast<pid_t>(pid_), &st, WNOHANG) == pid_) {
            pid_ = 0;
            failure_ = "postgres ended at start (see " + log + ")";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    failure_ = "postgres did not answer";
}

PgTestServer::~PgTestServer()
{
    if (pid_ > 0) {
        ::kill(static_cast<pid_t>(pid_), SIGINT); // fast shutdown
        int status = 0;
        ::waitpid(static_cast<pid_t>(pid_), &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

ConnectionConfig PgTestServer::config(const std::string& database) const
{
    ConnectionConfig c;
    c.backend = Backend::postgres;
    c.host = "127.0.0.1";
    c.port = port_;
    c.database = RWCString(database);
    c.user = "postgres";
    return c;
}

ConnectionConfig PgTestServer::createDatabase(const std::string& name)
{
    // A database cannot be dropped from a session connected to it, hence "postgres". FORCE ends
    // sessions still open on an earlier database of that name.
    auto admin = Connection::open(config("postgres"));
    admin->executeScript(RWCString("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"));
    admin->executeScript(RWCString("CREATE DATABASE " + name));
    return config(name);
}

} // namespace kit::db::testing
