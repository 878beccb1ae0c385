#pragma once
// The boundary between kit/net and its libcurl module (kit/net/module, built as libvt_net.so). Plain
// standard types only: the module links nothing of the kit, so it shares no state with the program.
// Results are the codes of kit/net/Download.h.

#include <cstdint>
#include <string>

namespace kit::net::module {

struct Endpoint {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    long timeoutSeconds = 60;
    bool passive = true;
    int proxyKind = 0; // 0 direct, 1 HTTP tunnel, 2 SOCKS5
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    bool allowUnencrypted = false;
    std::string caFile; // a system path; empty for the system's certificates only
};

class Progress {
public:
    // False stops the transfer.
    virtual bool progress(std::uint64_t done, std::uint64_t total) = 0;

protected:
    ~Progress() = default;
};

class Session {
public:
    virtual ~Session() = default;
    virtual int open(const Endpoint& endpoint) = 0;
    virtual void setPassive(bool passive) = 0;
    virtual int size(const std::string& remoteName, std::uint64_t& size) = 0;
    // Writes into an open descriptor; a cap of 0 is none.
    virtual int fetch(const std::string& remoteName, int fd, std::uint64_t cap, Progress* progress) = 0;
    virtual void close() = 0;
    // The server's last reply line (printable ASCII), empty when none came.
    virtual std::string lastReply() const = 0;
    virtual bool encrypted() const = 0;
};

// The module's one exported function: a new session, owned by the caller (deleted through the
// virtual destructor, which the module implements).
using CreateSessionFn = Session* (*)(int interfaceVersion);
inline constexpr const char* createSessionSymbol = "vt_net_create_session";
inline constexpr int interfaceVersion = 1;

// Where the module is looked for besides beside the executable and in the program folder (tests).
void setModuleFile(const std::string& path);

} // namespace kit::net::module
