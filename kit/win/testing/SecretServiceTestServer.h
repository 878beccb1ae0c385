#pragma once
// Test support: a private session bus (dbus-daemon) with the desktop's Secret Service
// (gnome-keyring-daemon, its keyring unlocked) in a temporary folder, for the tests of the password
// store's Secret Service backend. Both daemons are stopped by their pids at the end.

#include <string>
#include <sys/types.h>

namespace kit::testing {

class SecretServiceTestServer {
public:
    SecretServiceTestServer();
    ~SecretServiceTestServer();
    SecretServiceTestServer(const SecretServiceTestServer&) = delete;
    SecretServiceTestServer& operator=(const SecretServiceTestServer&) = delete;

    bool running() const { return failure_.empty(); }
    // Why the service is not running.
    const std::string& failure() const { return failure_; }
    // The bus address to give DBUS_SESSION_BUS_ADDRESS.
    const std::string& busAddress() const { return address_; }

private:
    void stop();

    std::string folder_, address_, failure_;
    pid_t bus_ = -1, keyring_ = -1;
};

} // namespace kit::testing
