#pragma once
// Programs of the family talking to each other over same-user local sockets.
//
// Each running program opens an Endpoint: it binds "<runtime folder>/<class name>.<pid>.sock" and
// serves requests of other programs: raise the main window, ask for a modal dialog, close, execute a
// command string, copy-data (428 open a file, 430 a client record). Other programs find it by class
// name (findPeers), by window handle (findPeerByWindow) or by program key (Conversation). Every
// connection is checked with the peer's credentials: another user's process is dropped.
//
// Threading: everything runs on the thread that owns the endpoints (the GUI thread). Requests are
// served and transactions completed by pump(), which that thread calls from its loop, or which
// startService() hands to it through a poster (kit::gui::postToGui) whenever a socket has work.
// A blocking send() on that thread keeps serving the process's own endpoints while it waits, so two
// programs asking each other at the same moment do not lock up.

#include "kit/ipc/Protocol.h"
#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::ipc {

// What an endpoint's program does with requests; every operation runs on the pumping thread.
class EndpointHandler {
public:
    virtual ~EndpointHandler() = default;
    // Activate the main window, or its modal dialog when one is up.
    virtual bool raise(const Hello& from) { (void)from; return false; }
    virtual bool hasModalDialog() { return false; }
    // Close the program as the user's close command would; true when the request was accepted.
    virtual bool requestClose(const Hello& from) { (void)from; return false; }
    // An execute string of a conversation ("VX_CLOSE").
    virtual bool execute(const Hello& from, const RWCString& command) { (void)from; (void)command; return false; }
    // A checked copy-data request (kind 428 or 430, the bytes as sent); the main window's message 74.
    virtual int copyData(const Hello& from, std::uint32_t kind, const RWCString& bytes)
    {
        (void)from; (void)kind; (void)bytes;
        return 0;
    }
    // Any other kind; none answers REFUSED.
    virtual std::optional<std::string> request(const Hello& from, std::uint32_t kind, const std::string& bytes)
    {
        (void)from; (void)kind; (void)bytes;
        return std::nullopt;
    }
};

class Endpoint {
public:
    Endpoint();
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // Binds the socket for the identity (its pid is filled in; an empty session token is taken from
    // VELTORAN_IPC_TOKEN). The class name is 1 to 64 characters of A-Z, a-z, 0-9, "_" and "-". False
    // when it is not, when there is no runtime folder, or when this process has that class open already.
    bool open(const Hello& identity, EndpointHandler* handler = nullptr);
    // Stops serving and removes the socket.
    void close();
    bool isOpen() const;
    const std::filesystem::path& path() const;
    const Hello& identity() const;
    void setTitle(const RWCString& title);
    void setMainWindow(WindowId window);
    void setHandler(EndpointHandler* handler);
    // Serves what is waiting (as pump()).
    int poll(int timeoutMs = 0);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Another program's endpoint, connected and introduced.
class Peer {
public:
    Peer();
    ~Peer();
    Peer(Peer&&) noexcept;
    Peer& operator=(Peer&&) noexcept;

    const Hello& hello() const;
    bool connected() const;
    // Sends a request and waits for its reply; none when refused, timed out or disconnected (the
    // connection is closed then).
    std::optional<std::string> send(std::uint32_t kind, std::string_view bytes, int timeoutMs = 5000);
    bool raise();
    bool hasModalDialog();
    bool requestClose();
    // A copy-data request; the receiver's result, none when it was not delivered. Payloads that fail
    // the receiver's checks (checkCopyData) are not sent.
    std::optional<int> copyData(std::uint32_t kind, const RWCString& bytes);
    void close();

    struct Impl;
    explicit Peer(std::shared_ptr<Impl> impl);

private:
    std::shared_ptr<Impl> impl_;
};

// Every live endpoint of the class (compared ignoring ASCII case) in other processes of this user,
// introduced. Sockets of dead processes are removed on the way.
std::vector<Peer> findPeers(const RWCString& className);
// The first of them whose title equals the given one.
std::optional<Peer> findPeer(const RWCString& className, const RWCString& title);
// The endpoint of the process that owns the window handle (process id × 2^20 + serial).
std::optional<Peer> findPeerByWindow(WindowId window);
// The single-instance check: whether another process of this user has a live endpoint of the class.
// Only connects, so a busy program still counts.
bool anotherInstanceRunning(const RWCString& className);
// The process ids of those other processes (each once, ascending).
std::vector<std::uint32_t> runningInstances(const RWCString& className);

// A running program's mark in this user's store (the data folder): a shared lock on the file
// "<name>.run" there, held while the object lives. othersRunning tells whether another process of
// the same store held the mark when this one was made; marks of this process never count, nor do
// programs of other stores (another HOME or data folder) or other names.
class StoreMark {
public:
    explicit StoreMark(const RWCString& name);
    ~StoreMark();
    StoreMark(const StoreMark&) = delete;
    StoreMark& operator=(const StoreMark&) = delete;
    bool othersRunning() const { return othersRunning_; }

private:
    std::string path_;
    bool othersRunning_ = false;
};

// A random token for a child this program starts (handed over in VELTORAN_IPC_TOKEN).
RWCString makeSessionToken();

// A link to a named service: the endpoint whose program key equals the name (ignoring ASCII case).
class Conversation {
public:
    Conversation();
    explicit Conversation(const RWCString& service);
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    bool connect(const RWCString& service);
    void disconnect();
    // True while the service's process still listens.
    bool connected() const;
    const RWCString& service() const { return service_; }
    // Where its endpoint listens (empty when not connected).
    const std::filesystem::path& socketPath() const { return path_; }
    std::uint32_t peerPid() const { return pid_; }

private:
    RWCString service_;
    std::filesystem::path path_;
    std::uint32_t pid_ = 0;
};

// Serves every endpoint of the process and completes transactions: waits at most timeoutMs (0: only
// what is ready) and returns the number of things done. Call it on the thread that opened the
// endpoints.
int pump(int timeoutMs = 0);

// Hands the serving to another thread's loop: a watcher thread waits for socket activity and, for
// each burst, calls poster with a job that runs pump(0) there. One job is outstanding at a time.
using Poster = std::function<void(std::function<void()>)>;
void startService(Poster poster);
void stopService();

} // namespace kit::ipc

// An execute string sent on a conversation; the result arrives later through onComplete, called from
// pump() on the owning thread (also with false when the conversation is not connected, the peer
// refuses or the reply does not come in time). The transaction keeps its own connection, so the
// conversation may be deleted before it completes; onComplete may delete the transaction.
class zExecuteTrans {
public:
    zExecuteTrans(kit::ipc::Conversation& conversation, const RWCString& command, int timeoutMs = 5000);
    virtual ~zExecuteTrans();
    zExecuteTrans(const zExecuteTrans&) = delete;
    zExecuteTrans& operator=(const zExecuteTrans&) = delete;

    bool pending() const;
    const RWCString& command() const { return command_; }
    virtual void onComplete(bool result) { (void)result; }

    struct State;

private:
    RWCString command_;
    std::shared_ptr<State> state_;
};
