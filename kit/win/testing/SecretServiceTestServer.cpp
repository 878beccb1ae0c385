#include "kit/win/testing/SecretServiceTestServer.h"

#include "kit/win/Module.h"
#include "kit/win/SecretServiceLibrary.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kit::testing {

namespace {

// Starts the program with that environment added, its standard input from `input` when given and
// its output to `log`; its pid, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, const std::string& log,
            const std::string* input = nullptr)
{
    int in[2] = {-1, -1};
    if (input && ::pipe(in) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid != 0) {
        if (input) {
            ::close(in[0]);
            if (pid > 0 && ::write(in[1], input->data(), input->size()) < 0) {
            }
            ::close(in[1]);
        }
        return pid;
    }
    if (input) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
    }
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    for (const std::string& e : environment)
        ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

bool waitFor(const std::function<bool()>& ready)
{
    for (int i = 0; i < 400; ++i) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

} // namespace

SecretServiceTestServer::SecretServiceTestServer()
{
    for (const char* program : {"/usr/bin/dbus-daemon", "/usr/bin/gnome-keyring-daemon"})
        if (::access(program, X_OK) != 0) {
            failure_ = std::string(program) + " not found (packages dbus-daemon and gnome-keyring)";
            return;
        }
    char templ[] = "/tmp/vt-secrets-XXXXXX";
    if (!::mkdtemp(templ)) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = templ;
    for (const char* sub : {"/run", "/data", "/config"})
        ::mkdir((folder_ + sub).c_str(), 0700);
    const std::string socket = folder_ + "/run/bus";
    address_ = "unix:path=" + socket;
    bus_ = spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_}, {},
                 folder_ + "/bus.log");
    if (bus_ < 0 || !waitFor([&] { return std::filesystem::exists(socket); })) {
        failure_ = "the session bus did not start (" + folder_ + "/bus.log)";
        stop();
        return;
    }
    const std::vector<std::string> environment = {
        "DBUS_SESSION_BUS_ADDRESS=" + address_, "HOME=" + folder_, "XDG_RUNTIME_DIR=" + folder_ + "/run",
        "XDG_DATA_HOME=" + folder_ + "/data", "XDG_CONFIG_HOME=" + folder_ + "/config"};
    const std::string password = "test";
    keyring_ = spawn({"/usr/bin/gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                     environment, folder_ + "/keyring.log", &password);
    // Ready once a lookup through the store's own module is answered (found or not).
    auto fn = reinterpret_cast<secretservice::FunctionsFn>(
        moduleSymbol(secretservice::moduleFile, secretservice::functionsSymbol));
    const secretservice::Functions* service = fn ? fn(secretservice::interfaceVersion) : nullptr;
    if (!service) {
        failure_ = std::string(secretservice::moduleFile) + " not found";
        stop();
        return;
    }
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    std::string value;
    const bool ready = keyring_ > 0 && waitFor([&] { return service->lookup("vt-probe", value) >= 0; });
    if (before)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!ready) {
        failure_ = "the Secret Service did not answer (" + folder_ + "/keyring.log)";
        stop();
    }
}

SecretServiceTestServer::~SecretServiceTestServer()
{
    stop();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

void SecretServiceTestServer::stop()
{
    for (pid_t* pid : {&keyring_, &bus_})
        if (*pid > 0) {
            ::kill(*pid, SIGTERM);
            ::waitpid(*pid, nullptr, 0);
            *pid = -1;
        }
}

} // namespace kit::testing
