#include "kit/net/testing/FtpTestServer.h"

#include "kit/net/NetModule.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace kit::net::testing {

namespace {

// Runs a program directly (no shell) with its output into a file; its exit code, -1 when it could
// not run.
int run(const std::vector<std::string>& args, const fs::path& output)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void useBuiltModule() { module::setModuleFile(VT_NET_MODULE_FILE); }

FtpTestServer::FtpTestServer(Security security, int bytesPerSecond)
{
    useBuiltModule();
    std::string tmpl = (fs::temp_directory_path() / "vt-ftp-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        failure_ = "no temporary folder";
        return;
    }
    root_ = tmpl;
    // The server may run as another user: it reads the folder, never writes it.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(served());
    fs::copy_file(VT_FTP_SERVER_SCRIPT, root_ / "server.py");
    writeAll(root_ / "password", password);
    if (security == Tls && !makeCertificates())
        return;
    start(security == Tls, security == Tls ? 0 : bytesPerSecond);
}

bool FtpTestServer::makeCertificates()
{
    const fs::path log = root_ / "openssl.log";
    const auto newCa = [&](const std::string& stem, const std::string& name) {
        return run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", (root_ / (stem + ".key")).string(), "-out", (root_ / (stem + ".pem")).string(),
                    "-days", "2", "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                   log) == 0;
    };
    writeAll(root_ / "server.ext",
             "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
             "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n");
    const bool ok = newCa("ca", "Veltoran test CA") && newCa("other-ca", "Another test CA")
        && run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                (root_ / "server.key").string(), "-out", (root_ / "server.csr").string(), "-subj", "/CN=localhost"},
               log) == 0
        && run({"openssl", "x509", "-req", "-in", (root_ / "server.csr").string(), "-CA", caFile().string(), "-CAkey",
                (root_ / "ca.key").string(), "-CAcreateserial", "-out", (root_ / "server.pem").string(), "-days", "2",
                "-extfile", (root_ / "server.ext").string()},
               log) == 0;
    if (!ok)
        failure_ = "openssl could not make the certificates: " + readAll(log);
    return ok;
}

bool FtpTestServer::start(bool tls, int bytesPerSecond)
{
    std::vector<std::string> args;
    const bool root = ::geteuid() == 0;
    if (root) {
        // Never a server running as root: it gets nobody's ids and no capabilities.
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            failure_ = "no user nobody to run the server as";
            return false;
        }
        std::error_code ec;
        bool given = ::lchown(root_.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
        for (const auto& e : fs::recursive_directory_iterator(root_, ec))
            given = ::lchown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid) == 0 && given;
        if (!given || ec) {
            failure_ = "cannot give the server its files";
            return false;
        }
        args = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid),
                "--clear-groups", "--no-new-privs", "--inh-caps=-all", "--"};
    }
    // Debian's interpreter, the one python3-pyftpdlib is installed for.
    args.insert(args.end(), {"/usr/bin/python3", (root_ / "server.py").string(), "--root", served().string(), "--user", user,
                             "--password-file", (root_ / "password").string(), "--parent-pid",
                             std::to_string(::getpid())});
    if (tls)
        args.insert(args.end(), {"--cert", (root_ / "server.pem").string(), "--key", (root_ / "server.key").string()});
    if (bytesPerSecond > 0)
        args.insert(args.end(), {"--write-limit", std::to_string(bytesPerSecond)});

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        failure_ = "no pipe";
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const fs::path log = root_ / "server.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Its own process group, so that stopping it reaches setpriv's python too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    const int rc = posix_spawnp(&pid_, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(out[0]);
        failure_ = std::string("cannot start the server: ") + std::strerror(rc);
        return false;
    }
    // The first line is the port; the server binds before it prints.
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        char buf[64];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
        port_ = 0;
        failure_ = "the server did not start (python3-pyftpdlib and python3-openssl installed?): " + readAll(log);
        return false;
    }
    return true;
}

FtpTestServer::~FtpTestServer()
{
    if (pid_ > 0) {
        ::kill(-pid_, SIGTERM);
        int status = 0;
        bool gone = false;
        for (int i = 0; i < 100 && !gone; ++i) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            gone = r == pid_ || (r < 0 && errno != EINTR);
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!gone) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
    std::error_code ec;
    if (!root_.empty())
        fs::remove_all(root_, ec);
}

void FtpTestServer::putFile(const std::string& name, std::string_view bytes) const
{
    const fs::path p = served() / name;
    writeAll(p, bytes);
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

} // namespace kit::net::testing
