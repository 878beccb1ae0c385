#pragma once
// Downloads from FTP servers: connect and log in, the size of a remote file, the file into a local
// file. The control connection is encrypted with explicit TLS (AUTH TLS), the data connections too,
// and the server's certificate and host name are verified. A server that offers no TLS is refused
// unless the connection allows an unencrypted one; a server that offers TLS is never used without it.
// User and password go to the library as separate options, never in a URL, and appear in no text
// this class gives or logs.
//
// The libcurl side is a module of its own (libvt_net.so in the program folder), opened with the
// first connection, so the program's start loads no network library.

#include "kit/net/Errors.h"
#include "kit/tools/RWCString.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace kit::net {

// The text of an error code; empty for a code that has none.
RWCString errorText(int code);

// Proxy types: 0, 3, 4 and 255 connect directly, 1 through an HTTP proxy (a tunnel), 2 through a
// SOCKS5 proxy; any other is refused before anything connects.
bool isKnownProxyType(int type);

// Asked from any thread; a running transfer stops at its next block.
class StopToken {
public:
    void requestStop() { stop_.store(true); }
    bool stopRequested() const { return stop_.load(); }

private:
    std::atomic<bool> stop_{false};
};

struct Connection {
    RWCString host;               // a name or an address, nothing else
    int port = 0;                 // 0: the protocol's own (21)
    RWCString user;
    RWCString password;
    long timeoutSeconds = 60;     // connecting, waiting for a reply, a stalled transfer
    bool passive = true;
    int proxyType = 0;
    RWCString proxyHost;
    int proxyPort = 0;
    RWCString proxyUser;
    RWCString proxyPassword;
    bool allowUnencrypted = false;
    RWCString caFile;             // certificates trusted besides the system's (PEM path text)
};

class Download {
public:
    Download();
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // Connects and logs in; false with the error set.
    bool open(const Connection& connection);
    bool isOpen() const { return open_; }
    // Passive (the client connects) or active data connections for the next transfers.
    void setPassive(bool passive);
    // The size of a remote file (a name, no folder part needed); none with the error set.
    std::optional<std::uint64_t> size(const RWCString& remoteName);
    // The remote file into the local file (created 0600 when missing, emptied when there); with a
    // cap above 0, a file larger than the cap is stopped and reported (TooLarge).
    bool fetchTo(const RWCString& remoteName, const std::filesystem::path& localFile, std::uint64_t cap = 0);
    void close();

    // Bytes so far and the total when known (0 otherwise), on the calling thread.
    std::function<void(std::uint64_t done, std::uint64_t total)> onProgress;
    // Not owned; may be null.
    void setStopToken(const StopToken* token) { stop_ = token; }

    int errorCode() const { return error_; }
    // The error's text with the server's reply where there was one.
    const RWCString& errorMessage() const { return message_; }
    // Whether the open connection is encrypted.
    bool encrypted() const;

private:
    struct Impl;
    bool fail(int code);
    bool fail(int code, const std::string& reply);
    std::unique_ptr<Impl> impl_;
    const StopToken* stop_ = nullptr;
    bool open_ = false;
    int error_ = NoError;
    RWCString message_;
    RWCString where_;
};

} // namespace kit::net
