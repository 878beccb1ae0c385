#include "kit/win/testing/SecretServiceTestServer.h"

#include "kit/win/Module.h"
#include "kit/win/SecretServiceLibrary.h"
#include "kit/win/testing/Spawn.h"

#include <chrono>
#include <csignal>
#include <cstdio>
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

bool waitFor(const std::function<bool()>& ready)
{
    for (int i = 0; i < 800; ++i) {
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
    // A bus of the session kind without the system's service folders: nothing is started by activation,
    // so the one keyring daemon on it is the one started here.
    const std::string config = folder_ + "/bus.conf";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        std::fputs(("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                    "<busconfig><type>session</type><listen>" + address_ + "</listen><auth>EXTERNAL</auth>"
                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n").c_str(), f);
        std::fclose(f);
    }
    bus_ = spawnLogged({"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"}, folder_ + "/bus.log");
    if (bus_ < 0 || !waitFor([&] { return std::filesystem::exists(socket); })) {
        failure_ = "the session bus did not start (" + folder_ + "/bus.log)";
        stop();
        return;
    }
    const std::vector<std::string> environment = {
        "DBUS_SESSION_BUS_ADDRESS=" + address_, "HOME=" + folder_, "XDG_RUNTIME_DIR=" + folder_ + "/run",
        "XDG_DATA_HOME=" + folder_ + "/data", "XDG_CONFIG_HOME=" + folder_ + "/config"};
    // The login keyring is the default one from the start, so a store made while the daemon is still
    // unlocking it fails at once instead of asking (with no one to answer) to make a default keyring.
    ::mkdir((folder_ + "/data/keyrings").c_str(), 0700);
    if (FILE* f = std::fopen((folder_ + "/data/keyrings/default").c_str(), "w")) {
        std::fputs("login", f);
        std::fclose(f);
    }
    const std::string password = "test";
    keyring_ = spawnLogged({"/usr/bin/gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                           folder_ + "/keyring.log", {nullptr, environment, &password});
    // Ready once a password can be stored through the store's own module: the service answers on the
    // bus a little before its unlocked keyring is there.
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
    const std::string login = folder_ + "/data/keyrings/login.keyring";
    const bool ready = keyring_ > 0 && waitFor([&] { return std::filesystem::exists(login); })
                       && waitFor([&] { return service->store("vt-probe", "probe", "x") > 0; })
                       && service->clear("vt-probe") > 0;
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
    // A server that did not come up keeps its folder, whose logs say why.
    if (!folder_.empty() && failure_.empty()) {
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
