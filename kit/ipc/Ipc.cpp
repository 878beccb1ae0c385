/*
 * Lets programs of one user find each other and exchange framed requests over Unix sockets in the
 * runtime folder. A server's socket file carries its class name and process id; a client lists
 * those files, connects, checks the peer's credentials and swaps Hello frames before sending a
 * request. Open endpoints and running transactions sit in one per-process hub guarded by its
 * mutex, and one owner thread serves them by pumping. An optional watcher thread only waits for
 * activity and posts a pump to be run elsewhere. Store marks work apart from the sockets, through
 * file locks.
 */
#include "kit/ipc/Ipc.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace kit::ipc {

namespace {

// Upper limit for writing one reply, and also for sending the command of a transaction; a peer
// that stops reading costs the pumping thread at most this long per frame.
constexpr int replyWriteMs = 2000;
// Used on both sides: a client gives up when no Hello answer came by then, and a server drops a
// connection that stayed silent this long.
constexpr int helloWaitMs = 2000;
// Counted per endpoint, not per process.
constexpr std::size_t maxConnections = 64;

// ---------------------------------------------------------------------------------------------
// Small POSIX helpers

bool validClassName(std::string_view c)
{
    // The name becomes part of a socket file name, so "/" and "." must stay out: a slash would
    // leave the folder, and a dot would blur the border to the process id.
    if (c.empty() || c.size() > 64)
        return false;
    return std::all_of(c.begin(), c.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
            || ch == '-';
    });
}

// Folds ASCII letters only and independently of the locale; other bytes, such as those of UTF-8
// sequences, must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool processAlive(std::uint32_t pid)
{
    // Signal 0 delivers nothing and only tests existence. EPERM means the process exists but may
    // not be signalled, so it counts as alive. Pid 0 is excluded because kill() would take it for
    // the caller's own process group.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Milliseconds left, as poll() wants them: 0 once the deadline has passed, and never negative,
// since poll() reads a negative time-out as "wait for ever". Long waits are cut to 60000, so
// callers must loop and ask again.
int remainingMs(Clock::time_point deadline)
{
    // The cast truncates, so with less than one millisecond left the result is already 0.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

bool fillAddress(const fs::path& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string& p = path.native();
    // A path exactly as long as sun_path is refused too, because the terminating NUL copied below
    // needs the last byte.
    if (p.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    return true;
}

// The peer of a connected socket must run as this user (and be the expected process when known).
bool checkCredentials(int fd, std::uint32_t expectedPid, std::uint32_t* pidOut = nullptr)
{
    // SO_PEERCRED comes from the kernel and not from the peer's messages, which is why the process
    // id claimed in a Hello is compared with it.
    ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    if (cred.uid != ::geteuid()) {
        kit::log("ipc: a connection of another user was dropped");
        return false;
    }
    // An expected pid of 0 accepts whichever process of this user is at the other end.
    if (expectedPid != 0 && static_cast<std::uint32_t>(cred.pid) != expectedPid)
        return false;
    if (pidOut)
        *pidOut = static_cast<std::uint32_t>(cred.pid);
    return true;
}

// Writes everything before the deadline; false on an error, a closed peer or the time-out.
bool writeAll(int fd, std::string_view data, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error; without it the write would raise
        // SIGPIPE, which ends the process by default.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The sockets are non-blocking, so a full send buffer is waited out here. The deadline
            // is consulted only in this case: data the kernel takes at once is sent even when the
            // deadline has passed.
            pollfd p {fd, POLLOUT, 0};
            const int ms = remainingMs(deadline);
            if (ms == 0 || ::poll(&p, 1, ms) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads what is there into the reader; false at the end of the stream or on an error.
bool readAvailable(int fd, FrameReader& reader)
{
    // Reads until the socket would block. This relies on the descriptor being non-blocking; on a
    // blocking one the loop would hang after the last bytes.
    char buf[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            reader.feed(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // Covers both n == 0, the orderly end of the stream, and real errors. Bytes read earlier
        // in the loop are already in the reader, so callers must still look for complete frames
        // after a false.
        return false;
    }
}

// Resets the variable to -1, so a second call does nothing; code elsewhere tests fd < 0 to notice
// that a connection was closed under it.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::string oneByte(bool b) { return std::string(1, b ? '\1' : '\0'); }

// Four bytes, lowest first, whatever the machine's byte order: 258 becomes 02 01 00 00 and -1
// becomes FF FF FF FF. Peer::copyData puts them together again.
std::string encodeInt(int v)
{
    std::string out(4, '\0');
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return out;
}

// What a socket's file name claims; nothing here is confirmed until the credentials and the Hello
// have been checked.
struct Candidate {
    fs::path path;
    std::string className;
    std::uint32_t pid = 0;
};

// The sockets in the runtime folder: "<class>.<pid>.sock".
std::vector<Candidate> listSockets()
{
    std::vector<Candidate> out;
    const fs::path& dir = kit::folders().runtimeFolder();
    if (dir.empty())
        return out;
    std::error_code ec;
    // An unreadable folder sets ec and gives an empty range instead of throwing, so it looks like
    // a folder without sockets.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        const std::string ext = ".sock";
        if (n.size() <= ext.size() || n.compare(n.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::string stem = n.substr(0, n.size() - ext.size());
        // The last dot separates the pid: "viewer.4711.sock" has the stem "viewer.4711", giving
        // class "viewer" and pid 4711. For "a.b.12.sock" the class would be "a.b", which
        // validClassName rejects below.
        const auto dot = stem.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size())
            continue;
        const std::string digits = stem.substr(dot + 1);
        // Ten digits are enough for the largest 32-bit value, 4294967295, and keep strtoull far
        // from overflow; the range itself is checked after the conversion.
        if (digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        Candidate c;
        c.className = stem.substr(0, dot);
        if (!validClassName(c.className))
            continue;
        const unsigned long long pid = std::strtoull(digits.c_str(), nullptr, 10);
        if (pid == 0 || pid > 0xFFFFFFFFull)
            continue;
        c.pid = static_cast<std::uint32_t>(pid);
        c.path = e.path();
        out.push_back(std::move(c));
    }
    // Directory order is arbitrary; sorting by path gives lookups that take the first match a
    // stable order.
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.path < b.path; });
    return out;
}

// A socket left by a process that is gone: removed when it is a socket of this user.
void removeStale(const fs::path& path)
{
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is not followed and, not being a socket,
    // is left in place.
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(path.c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared state

struct Connection {
    // Becomes -1 when the connection is dropped or its endpoint closes, even while a request of it
    // is being handled; the serving loop checks it after the handler returns.
    int fd = -1;
    FrameReader reader;
    Hello peer;
    // The process id the kernel reported on accept; the Hello must name the same one.
    std::uint32_t credPid = 0;
    // Until this is set, the only acceptable frame is a valid Hello.
    bool introduced = false;
    // A client that has not introduced itself by then is dropped: it would hold a slot for ever.
    std::chrono::steady_clock::time_point helloDeadline;
    // Set while a handler runs for this connection. The handler may pump again, and collect() then
    // skips the connection, so its next request is not started inside the current one.
    std::atomic<bool> dispatching{false}; // read by the watcher thread
};

} // namespace kit::ipc

// Shared between the Endpoint, the hub and a running pump round, so it outlives an Endpoint closed
// from within its own handler.
struct kit::ipc::Endpoint::State {
    // The process that opened the endpoint; a forked child holding a copy must not delete the
    // parent's socket file.
    pid_t ownerPid = 0;
    int listenFd = -1;
    fs::path path;
    Hello hello;
    // Not owned and may be null; requests that need a handler are then answered with Refused.
    EndpointHandler* handler = nullptr;
    std::vector<std::shared_ptr<Connection>> connections;
};

struct kit::ipc::Peer::Impl {
    int fd = -1;
    FrameReader reader;
    Hello hello;
    // One request at a time per connection: replies carry no number, so two outstanding requests
    // could not be told apart.
    bool busy = false;
    ~Impl() { closeFd(fd); }
};

// Shared with the hub and with a running pump round, so the transaction object may be deleted
// while its state is still being looked at.
struct zExecuteTrans::State {
    int fd = -1;
    kit::ipc::FrameReader reader;
    // Cleared on completion and when the transaction object is destroyed; after that no callback
    // can reach it.
    zExecuteTrans* owner = nullptr;
    Clock::time_point deadline;
    bool done = false;
    ~State() { kit::ipc::closeFd(fd); }
};

namespace kit::ipc {

namespace {

using EndpointState = Endpoint::State;
using TransState = zExecuteTrans::State;

struct Watcher;

// The process-wide register. The mutex guards the lists and the watcher pointer, and is not
// recursive: callers release it before running handlers or calling wake().
struct Hub {
    std::mutex mutex;
    std::vector<std::shared_ptr<EndpointState>> endpoints;
    std::vector<std::shared_ptr<TransState>> transactions;
    std::thread::id owner;
    bool ownerSet = false;
    std::shared_ptr<Watcher> watcher;

    // The first thread to open an endpoint, create a transaction or call pump() becomes the owner
    // and stays it; later calls change nothing.
    void claimOwner()
    {
        std::lock_guard lock(mutex);
        if (!ownerSet) {
            owner = std::this_thread::get_id();
            ownerSet = true;
        }
    }
    bool onOwnerThread()
    {
        std::lock_guard lock(mutex);
        return ownerSet && owner == std::this_thread::get_id();
    }
    void wake();
};

// A forked child (a test's second program) starts without the parent's endpoints: it must neither
// serve the parent's sockets nor introduce itself under the parent's name.
Hub& hub()
{
    static Hub* h = nullptr;
    static pid_t pid = 0;
    // A pid differing from the remembered one means this process was forked since the hub was
    // made. The child closes its copies of the descriptors, which leaves the parent's own
    // descriptors open, and starts with empty lists.
    if (!h || pid != ::getpid()) {
        if (h) {
            for (const auto& ep : h->endpoints) {
                closeFd(ep->listenFd);
                for (const auto& c : ep->connections)
                    closeFd(c->fd);
            }
            for (const auto& t : h->transactions)
                closeFd(t->fd);
        }
        h = new Hub; // the inherited one is left alone: its mutex and threads belong to the parent
        pid = ::getpid();
    }
    return *h;
}

// State shared by the watcher thread, the pumps it posts and stopService(). The thread and the
// posted function hold shared pointers to it, so a pump run late still finds it.
struct Watcher {
    Poster poster;
    std::thread thread;
    // Wakes the thread out of poll() when the set of descriptors changed or it has to stop.
    int pipe[2] = {-1, -1};
    std::mutex m;
    std::condition_variable cv;
    // A posted pump has not finished yet; the thread posts no other until it has.
    bool busy = false;
    bool stop = false;
};

// Call this after changing what collect() would return, otherwise the watcher goes on polling the
// old descriptors. It takes the hub's mutex itself, so it must not be called with that lock held.
void Hub::wake()
{
    std::shared_ptr<Watcher> w;
    {
        std::lock_guard lock(mutex);
        w = watcher;
    }
    if (w && w->pipe[1] >= 0) {
        const char c = 1;
        // The result does not matter when the pipe is full: unread bytes in it already wake the
        // thread.
        [[maybe_unused]] const ssize_t n = ::write(w->pipe[1], &c, 1);
    }
}

enum class TargetKind { listener, connection, transaction, extra };

// Says what the descriptor at the same index belongs to. The shared pointers keep these objects
// alive for the whole pump round, even if a handler closes them.
struct Target {
    TargetKind kind;
    std::shared_ptr<EndpointState> endpoint;
    std::shared_ptr<Connection> connection;
    std::shared_ptr<TransState> transaction;
};

// The descriptors with work to watch, and the time until the nearest deadline of a transaction or of a
// connection's introduction (-1: none).
void collect(std::vector<pollfd>& fds, std::vector<Target>* targets, int& deadlineMs)
{
    Hub& h = hub();
    deadlineMs = -1;
    for (const auto& ep : h.endpoints) {
        if (ep->listenFd < 0)
            continue;
        fds.push_back({ep->listenFd, POLLIN, 0});
        if (targets)
            targets->push_back({TargetKind::listener, ep, nullptr, nullptr});
        for (const auto& c : ep->connections) {
            if (c->fd < 0 || c->dispatching)
                continue;
            fds.push_back({c->fd, POLLIN, 0});
            if (targets)
                targets->push_back({TargetKind::connection, ep, c, nullptr});
            if (!c->introduced) {
                const int ms = remainingMs(c->helloDeadline);
                deadlineMs = deadlineMs < 0 ? ms : std::min(deadlineMs, ms);
            }
        }
    }
    for (const auto& t : h.transactions) {
        const int ms = remainingMs(t->deadline);
        // Counted even without a descriptor: a transaction that could not be sent has fd -1 and is
        // completed by its deadline alone.
        deadlineMs = deadlineMs < 0 ? ms : std::min(deadlineMs, ms);
        if (t->fd >= 0) {
            fds.push_back({t->fd, POLLIN, 0});
            if (targets)
                targets->push_back({TargetKind::transaction, nullptr, nullptr, t});
        }
    }
}

// What this process says of itself as a client: the identity of its first endpoint, or, for a
// program without one, just its program key, pid and the session token from the environment.
Hello localIdentity()
{
    Hub& h = hub();
    {
        std::lock_guard lock(h.mutex);
        if (!h.endpoints.empty())
            return h.endpoints.front()->hello;
    }
    Hello me;
    me.programKey = kit::foldCase(kit::fromUtf8(kit::folders().programName()));
    me.pid = static_cast<std::uint32_t>(::getpid());
    if (const char* t = std::getenv("VELTORAN_IPC_TOKEN"))
        me.sessionToken = RWCString(t);
    return me;
}

// Closes and unlists under the lock, then wakes the watcher once the lock is released, since
// wake() takes it again.
void dropConnection(const std::shared_ptr<EndpointState>& ep, const std::shared_ptr<Connection>& c)
{
    {
        std::lock_guard lock(hub().mutex);
        closeFd(c->fd);
        auto& v = ep->connections;
        v.erase(std::remove(v.begin(), v.end(), c), v.end());
    }
    hub().wake();
}

void acceptConnections(const std::shared_ptr<EndpointState>& ep)
{
    // Takes everything waiting; the listener is non-blocking, so accept4 fails with EAGAIN when
    // the queue is empty and the loop ends.
    for (;;) {
        const int fd = ::accept4(ep->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        c->helloDeadline = Clock::now() + std::chrono::milliseconds(helloWaitMs);
        // The kernel's view of the peer is checked before the connection enters the list; one of
        // another user is closed without an answer.
        bool keep = checkCredentials(fd, 0, &c->credPid);
        {
            std::lock_guard lock(hub().mutex);
            if (keep && ep->connections.size() >= maxConnections) {
                kit::log("ipc: too many connections; one was dropped");
                keep = false;
            }
            if (keep)
                ep->connections.push_back(c);
        }
        if (!keep)
            ::close(fd);
    }
}

// Runs the handler for one request; the reply frame, or empty to close the connection.
std::string dispatch(const std::shared_ptr<EndpointState>& ep, const std::shared_ptr<Connection>& c,
    std::uint32_t k, const std::string& payload)
{
    EndpointHandler* h = ep->handler;
    const Hello& from = c->peer;
    auto refused = [] { return encodeFrame(kind::Refused, {}); };
    auto reply = [](std::string_view bytes) { return encodeFrame(kind::Reply, bytes); };

    switch (k) {
    case kind::Hello:
    case kind::Reply:
    case kind::Refused:
        // These kinds belong to the introduction or to answers; as a request after the
        // introduction they end the connection.
        return {};
    case kind::Raise:
    case kind::HasModalDialog:
    case kind::RequestClose:
        if (!payload.empty())
            return {};
        if (!h)
            return refused();
        if (k == kind::Raise)
            return reply(oneByte(h->raise(from)));
        if (k == kind::HasModalDialog)
            return reply(oneByte(h->hasModalDialog()));
        return reply(oneByte(h->requestClose(from)));
    case kind::Execute: {
        std::string_view text = payload;
        // One closing NUL is tolerated, so "open" and "open" plus NUL give the same command. A NUL
        // further inside, or nothing left after the cut, is a protocol error.
        if (!text.empty() && text.back() == '\0')
            text.remove_suffix(1);
        if (text.empty() || text.find('\0') != std::string_view::npos)
            return {};
        if (!h)
            return refused();
        return reply(oneByte(h->execute(from, RWCString(text))));
    }
    case kind::OpenFile:
    case kind::ClientRecord: {
        // checkCopyData also picks the bytes the handler gets; when it gives none, the connection
        // is closed without asking the handler.
        const auto bytes = checkCopyData(k, payload);
        if (!bytes)
            return {};
        if (!h)
            return refused();
        return reply(encodeInt(h->copyData(from, k, *bytes)));
    }
    default: {
        if (!h)
            return refused();
        const auto answer = h->request(from, k, payload);
        // Other kinds are left to the handler; no answer from it becomes Refused.
        return answer ? reply(*answer) : refused();
    }
    }
}

void serveConnection(const std::shared_ptr<EndpointState>& ep, const std::shared_ptr<Connection>& c)
{
    // The end of the stream is only remembered here: complete frames that came before it are still
    // served, and the connection is dropped at the end.
    const bool open = readAvailable(c->fd, c->reader);
    std::uint32_t k = 0;
    std::string payload;
    for (;;) {
        // A previous turn of the loop ran a handler, which may have closed the endpoint and with
        // it this descriptor.
        if (c->fd < 0)
            return;
        const auto r = c->reader.next(k, payload);
        if (r == FrameReader::needMore)
            break;
        if (r == FrameReader::malformed) {
            dropConnection(ep, c);
            return;
        }
        std::string out;
        // The first frame must be a Hello that decodes and carries the pid found on accept.
        // Otherwise out stays empty and the connection is dropped below.
        if (!c->introduced) {
            const auto hello = k == kind::Hello ? decodeHello(payload) : std::nullopt;
            // The introduction must name the process the kernel reports.
            if (hello && hello->pid == c->credPid) {
                c->peer = *hello;
                c->introduced = true;
                out = encodeFrame(kind::Hello, encodeHello(ep->hello));
            }
        } else {
            // Reset only after the handler returns; pumps nested inside the handler see the flag
            // and leave this connection alone.
            c->dispatching = true;
            out = dispatch(ep, c, k, payload);
            c->dispatching = false;
        }
        if (c->fd < 0)
            return;
        // A reply that cannot be written in time drops the connection as well, because a
        // half-written frame would spoil whatever follows it.
        if (out.empty() || !writeAll(c->fd, out, Clock::now() + std::chrono::milliseconds(replyWriteMs))) {
            dropConnection(ep, c);
            return;
        }
    }
    if (!open)
        dropConnection(ep, c);
}

// The order matters: the state leaves the hub, is closed and marked done before onComplete runs,
// so the callback sees pending() as false and a pump inside it cannot complete the same
// transaction again. The hub's lock is not held during the call.
void completeTransaction(const std::shared_ptr<TransState>& t, bool result)
{
    {
        std::lock_guard lock(hub().mutex);
        auto& v = hub().transactions;
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
    }
    closeFd(t->fd);
    t->done = true;
    zExecuteTrans* owner = t->owner;
    t->owner = nullptr;
    if (owner)
        owner->onComplete(result); // may delete the transaction: nothing is touched afterwards
}

// Success is exactly one Reply frame whose payload is the single byte 1. A Refused, another
// payload, a broken frame or a close before the answer all give false; an incomplete frame leaves
// the transaction pending.
void serveTransaction(const std::shared_ptr<TransState>& t)
{
    const bool open = readAvailable(t->fd, t->reader);
    std::uint32_t k = 0;
    std::string payload;
    const auto r = t->reader.next(k, payload);
    if (r == FrameReader::frame)
        completeTransaction(t, k == kind::Reply && payload == std::string(1, '\1'));
    else if (r == FrameReader::malformed || !open)
        completeTransaction(t, false);
}

// One round: waits up to timeoutMs for the process's sockets (and extraFd when given), serves what is
// ready and completes expired transactions.
int pumpOnce(int timeoutMs, int extraFd, bool* extraReady)
{
    Hub& h = hub();
    std::vector<pollfd> fds;
    std::vector<Target> targets;
    int deadlineMs = -1;
    {
        // The lock covers only the taking of the list. Waiting and serving happen without it, so
        // handlers can open and close endpoints.
        std::lock_guard lock(h.mutex);
        collect(fds, &targets, deadlineMs);
    }
    if (extraFd >= 0) {
        fds.push_back({extraFd, POLLIN, 0});
        targets.push_back({TargetKind::extra, nullptr, nullptr, nullptr});
    }
    int wait = timeoutMs;
    // The nearest deadline shortens the wait: timeoutMs 5000 with a transaction due in 300 ms
    // waits 300, and -1 (no limit) also becomes 300.
    if (deadlineMs >= 0)
        wait = wait < 0 ? deadlineMs : std::min(wait, deadlineMs);
    int n = 0;
    // With no descriptor and no positive wait there is nothing to wait for; poll() is skipped, so
    // an unlimited wait on an empty set does not block for ever.
    if (!fds.empty() || wait > 0) {
        const int r = ::poll(fds.data(), fds.size(), wait);
        if (r < 0)
            return 0;
    }
    int done = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // Any event counts, not just POLLIN: a hang-up or error also leads to a read, which finds
        // the end of the stream and cleans up.
        if (!fds[i].revents)
            continue;
        const Target& t = targets[i];
        switch (t.kind) {
        case TargetKind::listener:
            // A handler run earlier in this round may have closed what later entries refer to, so
            // the state is checked again before each kind of socket is served.
            if (t.endpoint->listenFd >= 0)
                acceptConnections(t.endpoint);
            break;
        case TargetKind::connection:
            if (t.connection->fd >= 0 && !t.connection->dispatching)
                serveConnection(t.endpoint, t.connection);
            break;
        case TargetKind::transaction:
            if (!t.transaction->done && t.transaction->fd >= 0)
                serveTransaction(t.transaction);
            break;
        case TargetKind::extra:
            if (extraReady)
                *extraReady = true;
            continue;
        }
        ++done;
    }
    // Collected under the lock and completed after it: completeTransaction locks the mutex itself
    // and changes the list being walked.
    std::vector<std::shared_ptr<TransState>> expired;
    {
        std::lock_guard lock(h.mutex);
        for (const auto& t : h.transactions)
            if (Clock::now() >= t->deadline)
                expired.push_back(t);
    }
    for (const auto& t : expired) {
        // The callback of one expired transaction can pump and thereby complete another from this
        // list.
        if (!t->done) {
            completeTransaction(t, false);
            ++done;
        }
    }
    std::vector<std::pair<std::shared_ptr<EndpointState>, std::shared_ptr<Connection>>> silent;
    {
        std::lock_guard lock(h.mutex);
        const auto now = Clock::now();
        for (const auto& ep : h.endpoints)
            for (const auto& c : ep->connections)
                if (!c->introduced && c->fd >= 0 && now >= c->helloDeadline)
                    silent.emplace_back(ep, c);
    }
    for (const auto& [ep, c] : silent) {
        dropConnection(ep, c);
        ++done;
    }
    (void)n;
    return done;
}

// Waits for one frame on a client connection, serving this process's endpoints meanwhile when called
// on their thread.
bool waitFrame(int fd, FrameReader& reader, Clock::time_point deadline, std::uint32_t& k, std::string& payload)
{
    // On the owner thread the wait also serves this process's own endpoints. Without that, two
    // programs sending each other a request at the same moment would both wait until their
    // time-outs.
    const bool serve = hub().onOwnerThread();
    for (;;) {
        // Asked before any waiting, because an earlier read may already have brought the whole
        // frame.
        const auto r = reader.next(k, payload);
        if (r == FrameReader::frame)
            return true;
        if (r == FrameReader::malformed)
            return false;
        const int ms = remainingMs(deadline);
        if (ms == 0)
            return false;
        bool ready = false;
        if (serve) {
            // A round may end early because another socket was served or a signal arrived; ready
            // is then false and the loop waits again with the time that is left.
            pumpOnce(ms, fd, &ready);
        } else {
            pollfd p {fd, POLLIN, 0};
            ready = ::poll(&p, 1, ms) > 0;
        }
        if (ready && !readAvailable(fd, reader)) {
            // The peer closed: a frame it sent before closing still counts.
            return reader.next(k, payload) == FrameReader::frame;
        }
    }
}

// Connects to an endpoint and exchanges introductions; errno tells why when it gives none.
std::shared_ptr<Peer::Impl> connectAndGreet(const fs::path& path, std::uint32_t expectedPid)
{
    sockaddr_un addr {};
    if (!fillAddress(path, addr)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    auto impl = std::make_shared<Peer::Impl>();
    impl->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (impl->fd < 0)
        return nullptr;
    if (::connect(impl->fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return nullptr;
    // Checked before the introduction is sent, so a process of another user, or one other than
    // expected, gets nothing from us.
    if (!checkCredentials(impl->fd, expectedPid)) {
        errno = EACCES;
        return nullptr;
    }
    // One deadline covers both sending our Hello and waiting for the answer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(helloWaitMs);
    if (!writeAll(impl->fd, encodeFrame(kind::Hello, encodeHello(localIdentity())), deadline))
        return nullptr;
    std::uint32_t k = 0;
    std::string payload;
    if (!waitFrame(impl->fd, impl->reader, deadline, k, payload) || k != kind::Hello) {
        errno = EPROTO;
        return nullptr;
    }
    auto hello = decodeHello(payload);
    // The pid must agree in both places, the kernel's report above and the peer's own Hello.
    if (!hello || (expectedPid != 0 && hello->pid != expectedPid)) {
        errno = EPROTO;
        return nullptr;
    }
    impl->hello = *hello;
    return impl;
}

// Live endpoints of other processes passing the filter; dead ones are removed.
template <class Filter>
std::vector<std::pair<Candidate, std::shared_ptr<Peer::Impl>>> introduceAll(Filter filter, bool includeSelf, bool firstOnly)
{
    std::vector<std::pair<Candidate, std::shared_ptr<Peer::Impl>>> out;
    const auto self = static_cast<std::uint32_t>(::getpid());
    for (const auto& c : listSockets()) {
        // The filter sees only the file name and runs before any connecting, so endpoints that do
        // not match cost no introduction.
        if ((c.pid == self && !includeSelf) || !filter(c))
            continue;
        if (!processAlive(c.pid)) {
            removeStale(c.path);
            continue;
        }
        // An endpoint that does not answer can take the full introduction time before the next is
        // tried, so a broad filter may be slow.
        auto impl = connectAndGreet(c.path, c.pid);
        if (!impl)
            continue;
        out.emplace_back(c, std::move(impl));
        if (firstOnly)
            break;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Endpoint

Endpoint::Endpoint() = default;

Endpoint::~Endpoint() { close(); }

// Publishes this process under the class name. An endpoint already open is closed first, and stays
// closed if the new one fails. Needs a valid class name and a runtime folder; a null handler is
// allowed.
bool Endpoint::open(const Hello& identity, EndpointHandler* handler)
{
    close();
    if (!validClassName(identity.className.view()))
        return false;
    const fs::path& dir = kit::folders().runtimeFolder();
    if (dir.empty())
        return false;
    Hub& h = hub();
    {
        std::lock_guard lock(h.mutex);
        for (const auto& ep : h.endpoints)
            if (equalsIgnoringCase(ep->hello.className.view(), identity.className.view()))
                return false;
    }
    auto st = std::make_shared<State>();
    st->hello = identity;
    // The caller's pid is overwritten: clients compare it with the pid in the socket's file name
    // and would reject any other.
    st->hello.pid = static_cast<std::uint32_t>(::getpid());
    st->ownerPid = ::getpid();
    if (st->hello.sessionToken.isNull())
        if (const char* t = std::getenv("VELTORAN_IPC_TOKEN"))
            st->hello.sessionToken = RWCString(t);
    st->handler = handler;
    st->path = dir / (identity.className.str() + "." + std::to_string(st->hello.pid) + ".sock");

    sockaddr_un addr {};
    if (!fillAddress(st->path, addr)) {
        kit::log("ipc: the socket path is too long");
        return false;
    }
    // A socket under our own pid is a dead process's leftover.
    removeStale(st->path);
    st->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (st->listenFd < 0)
        return false;
    // bind() creates the socket file with the rights the mask leaves, so 077 shuts out group and
    // others from the first moment. The mask applies to the whole process and is put back at once.
    const mode_t old = ::umask(077);
    const bool bound = ::bind(st->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(st->listenFd, 16) != 0) {
        closeFd(st->listenFd);
        return false;
    }
    // The opening thread becomes the one that serves, unless an owner was set before.
    h.claimOwner();
    {
        std::lock_guard lock(h.mutex);
        h.endpoints.push_back(st);
    }
    state_ = std::move(st);
    // Makes a running watcher add the new listener to its set.
    h.wake();
    return true;
}

// May be called from a handler of this endpoint: the connections' descriptors turn to -1, which
// ends the serving loop, and the shared state lives until that loop lets go of it.
void Endpoint::close()
{
    if (!state_)
        return;
    auto st = std::move(state_);
    {
        std::lock_guard lock(hub().mutex);
        auto& v = hub().endpoints;
        v.erase(std::remove(v.begin(), v.end(), st), v.end());
        for (auto& c : st->connections)
            closeFd(c->fd);
        st->connections.clear();
        closeFd(st->listenFd);
    }
    // In a forked child the path still belongs to the parent's live endpoint, so it is not
    // removed.
    if (st->ownerPid == ::getpid())
        ::unlink(st->path.c_str());
    st->handler = nullptr;
    hub().wake();
}

bool Endpoint::isOpen() const { return state_ != nullptr; }

const fs::path& Endpoint::path() const
{
    static const fs::path none;
    return state_ ? state_->path : none;
}

const Hello& Endpoint::identity() const
{
    static const Hello none;
    return state_ ? state_->hello : none;
}

// Goes into introductions made from now on; a peer already connected keeps the Hello it received.
void Endpoint::setTitle(const RWCString& title)
{
    if (state_)
        state_->hello.title = title;
}

void Endpoint::setMainWindow(WindowId window)
{
    if (state_)
        state_->hello.mainWindow = window;
}

void Endpoint::setHandler(EndpointHandler* handler)
{
    if (state_)
        state_->handler = handler;
}

// Serves the whole process, not only this endpoint, and returns 0 on any thread but the owner.
int Endpoint::poll(int timeoutMs) { return pump(timeoutMs); }

// ---------------------------------------------------------------------------------------------
// Peer

Peer::Peer() = default;
// The socket closes when the last holder of the Impl lets go of it.
Peer::~Peer() = default;
Peer::Peer(Peer&&) noexcept = default;
Peer& Peer::operator=(Peer&&) noexcept = default;
Peer::Peer(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

const Hello& Peer::hello() const
{
    static const Hello none;
    return impl_ ? impl_->hello : none;
}

bool Peer::connected() const { return impl_ && impl_->fd >= 0; }

void Peer::close()
{
    if (impl_)
        closeFd(impl_->fd);
}

// Sends one request and waits for its answer. The result is empty when the peer refused, when the
// request could not be made, and when the exchange failed; only the last closes the connection, so
// connected() tells it from a refusal.
std::optional<std::string> Peer::send(std::uint32_t k, std::string_view bytes, int timeoutMs)
{
    // busy is met when a handler served during the wait below uses this same peer again.
    if (!connected() || impl_->busy || bytes.size() > maxPayload || k == kind::Hello || k == kind::Reply
        || k == kind::Refused)
        return std::nullopt;
    // The wait can run handlers that destroy this Peer; from here on only the local copy is used.
    auto keep = impl_;
    keep->busy = true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::uint32_t rk = 0;
    std::string payload;
    bool ok = writeAll(keep->fd, encodeFrame(k, bytes), deadline)
        && waitFrame(keep->fd, keep->reader, deadline, rk, payload)
        && (rk == kind::Reply || rk == kind::Refused);
    keep->busy = false;
    if (!ok) {
        // A late reply would be taken for the next request's: this connection is done.
        closeFd(keep->fd);
        return std::nullopt;
    }
    if (rk == kind::Refused)
        return std::nullopt;
    return payload;
}

bool Peer::raise()
{
    const auto r = send(kind::Raise, {});
    return r && *r == std::string(1, '\1');
}

bool Peer::hasModalDialog()
{
    const auto r = send(kind::HasModalDialog, {});
    return r && *r == std::string(1, '\1');
}

bool Peer::requestClose()
{
    const auto r = send(kind::RequestClose, {});
    return r && *r == std::string(1, '\1');
}

// Checks the record with the same checkCopyData the receiving side uses, so a record it would drop
// the connection for is not sent.
std::optional<int> Peer::copyData(std::uint32_t k, const RWCString& bytes)
{
    if (!checkCopyData(k, bytes.view()))
        return std::nullopt;
    const auto r = send(k, bytes.view());
    if (!r || r->size() != 4)
        return std::nullopt;
    std::uint32_t v = 0;
    // The cast to unsigned char prevents sign extension: where char is signed, the byte FF would
    // otherwise widen to FFFFFFFF and overwrite the higher bytes. 02 01 00 00 gives 258.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>((*r)[i])) << (8 * i);
    return static_cast<int>(v);
}

// ---------------------------------------------------------------------------------------------
// Lookup

std::vector<Peer> findPeers(const RWCString& className)
{
    std::vector<Peer> out;
    if (!validClassName(className.view()))
        return out;
    const auto found = introduceAll(
        [&](const Candidate& c) { return equalsIgnoringCase(c.className, className.view()); }, false, false);
    // The file name only preselected; the class name in the peer's own Hello has to match too.
    for (const auto& [c, impl] : found)
        if (equalsIgnoringCase(impl->hello.className.view(), className.view()))
            out.emplace_back(impl);
    return out;
}

std::optional<Peer> findPeer(const RWCString& className, const RWCString& title)
{
    // The title must match exactly, case included; the connections to the other peers close with
    // the temporary list.
    for (auto& p : findPeers(className))
        if (p.hello().title == title)
            return std::move(p);
    return std::nullopt;
}

std::optional<Peer> findPeerByWindow(WindowId window)
{
    // The bits above the lowest 20 of a window id hold the process id: 1258291205 is 1200 *
    // 1048576 + 5, so it belongs to process 1200. An id with nothing there names no process.
    const auto pid = static_cast<std::uint32_t>(window >> 20);
    if (pid == 0)
        return std::nullopt;
    // This process itself is included, unlike in the lookups by class.
    auto found = introduceAll([&](const Candidate& c) { return c.pid == pid; }, true, false);
    for (auto& [c, impl] : found)
        if (impl->hello.mainWindow == window)
            return Peer(impl);
    // No endpoint names this window as its main window; the first endpoint of the same process
    // stands for it.
    if (!found.empty())
        return Peer(found.front().second);
    return std::nullopt;
}

// Process ids of other live instances, ascending and without repeats. It connects but exchanges no
// Hello, so an instance too busy to pump still counts.
std::vector<std::uint32_t> runningInstances(const RWCString& className)
{
    std::vector<std::uint32_t> pids;
    if (!validClassName(className.view()))
        return pids;
    const auto self = static_cast<std::uint32_t>(::getpid());
    for (const auto& c : listSockets()) {
        if (c.pid == self || !equalsIgnoringCase(c.className, className.view()))
            continue;
        if (std::find(pids.begin(), pids.end(), c.pid) != pids.end())
            continue;
        if (!processAlive(c.pid)) {
            removeStale(c.path);
            continue;
        }
        sockaddr_un addr {};
        if (!fillAddress(c.path, addr))
            continue;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        // A connection the kernel accepts, from the process the file name gives, is proof enough;
        // a leftover file without a listener refuses it.
        const bool live = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
            && checkCredentials(fd, c.pid);
        ::close(fd);
        if (live)
            pids.push_back(c.pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

bool anotherInstanceRunning(const RWCString& className)
{
    return !runningInstances(className).empty();
}

// ---------------------------------------------------------------------------------------------
// StoreMark
//
// POSIX record locks: a process's own locks never conflict with it, so F_GETLK sees exactly the
// other processes. They belong to the process (closing any descriptor of the file drops them, a
// forked child has none), hence one descriptor per file and process, shared by the marks.

namespace {

// One lock file of this process and the number of StoreMark objects sharing it.
struct HeldMark {
    int fd = -1;
    int count = 0;
    // The process that opened fd. After a fork the child finds the parent's pid here and knows
    // that the lock was not inherited.
    pid_t owner = 0;
};

std::mutex markMutex;
std::map<std::string, HeldMark>& heldMarks()
{
    // Allocated and not destroyed at exit, so a mark that lives in a static object can still find
    // the map in its destructor.
    static auto* marks = new std::map<std::string, HeldMark>;
    return *marks;
}

// Characters other than ASCII letters, digits, "_" and "-" become "_": "my app" gives
// "my_app.run", and an empty name gives "program.run".
std::string markFileName(const RWCString& name)
{
    std::string n = name.str();
    for (char& c : n)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            c = '_';
    return (n.empty() ? std::string("program") : n) + ".run";
}

} // namespace

// othersRunning_ is a look at the moment of construction and is not refreshed. Without a data
// folder, or when the file cannot be opened, path_ stays empty and the mark does nothing.
StoreMark::StoreMark(const RWCString& name)
{
    const fs::path& folder = kit::folders().dataFolder();
    if (folder.empty())
        return;
    path_ = (folder / markFileName(name)).string();
    std::lock_guard lock(markMutex);
    HeldMark& m = heldMarks()[path_];
    if (m.owner != ::getpid()) { // none yet, or inherited over a fork without its lock
        m = HeldMark {};
        // O_NOFOLLOW makes the open fail when the name is a symbolic link. Read and write access
        // is needed because a shared lock requires a descriptor open for reading.
        m.fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        m.owner = ::getpid();
    }
    if (m.fd < 0) {
        heldMarks().erase(path_);
        path_.clear();
        return;
    }
    // Only the first mark on this file takes the lock; a second in the same process shares it.
    // l_start and l_len stay 0, which covers the whole file.
    if (m.count++ == 0) {
        // Taken before the look, so two programs starting at once each see the other.
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        ::fcntl(m.fd, F_SETLK, &shared);
    }
    struct flock probe {};
    // The probe asks about a write lock because that conflicts with the shared locks the others
    // hold; a read lock would not. F_GETLK only asks, and sets l_type to F_UNLCK when nothing
    // stands in the way.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    othersRunning_ = ::fcntl(m.fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

StoreMark::~StoreMark()
{
    if (path_.empty())
        return;
    std::lock_guard lock(markMutex);
    auto it = heldMarks().find(path_);
    // In a forked child the entry still carries the parent's pid; the child holds no lock there
    // and leaves the count alone.
    if (it == heldMarks().end() || it->second.owner != ::getpid())
        return;
    // Closing the descriptor releases the record lock, so it must wait for the last mark of this
    // process.
    if (--it->second.count == 0) {
        ::close(it->second.fd);
        heldMarks().erase(it);
    }
}

// Eight 32-bit random values of eight hex digits each make 64 characters. The lowest four bits
// come first: 1234abcd is written as "dcba4321".
RWCString makeSessionToken()
{
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t v = rd();
        for (int j = 0; j < 8; ++j)
            t.push_back(hex[(v >> (4 * j)) & 0xF]);
    }
    return RWCString(t);
}

// ---------------------------------------------------------------------------------------------
// Conversation

Conversation::Conversation() = default;

Conversation::Conversation(const RWCString& service) { connect(service); }

Conversation::~Conversation() = default;

// Remembers only where the service is. The connections used for the search close on return, and
// each zExecuteTrans makes its own. When nothing matches, service_ is kept but path and pid stay
// empty.
bool Conversation::connect(const RWCString& service)
{
    disconnect();
    service_ = service;
    if (service.isNull())
        return false;
    const auto found = introduceAll([](const Candidate&) { return true; }, false, false);
    for (const auto& [c, impl] : found) {
        if (equalsIgnoringCase(impl->hello.programKey.view(), service.view())) {
            path_ = c.path;
            pid_ = c.pid;
            return true;
        }
    }
    return false;
}

void Conversation::disconnect()
{
    path_.clear();
    pid_ = 0;
}

// A cheap check without connecting: the process exists and its socket file is in place. It does
// not promise that the service will answer.
bool Conversation::connected() const
{
    if (pid_ == 0 || !processAlive(pid_))
        return false;
    struct stat st {};
    return ::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// ---------------------------------------------------------------------------------------------
// Pumping and the watcher

int pump(int timeoutMs)
{
    Hub& h = hub();
    h.claimOwner();
    if (!h.onOwnerThread())
        return 0;
    return pumpOnce(timeoutMs, -1, nullptr);
}

// Replaces a running watcher. The poster has to run the function it gets on the owner thread, for
// pump() does nothing elsewhere. If the pipe cannot be made, no watcher runs and sockets are
// served only when the program pumps by itself.
void startService(Poster poster)
{
    stopService();
    auto w = std::make_shared<Watcher>();
    w->poster = std::move(poster);
    if (::pipe2(w->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    {
        std::lock_guard lock(hub().mutex);
        hub().watcher = w;
    }
    w->thread = std::thread([w] {
        for (;;) {
            // Built anew on each turn, so endpoints opened or closed since the last one are taken
            // into account.
            std::vector<pollfd> fds;
            int deadlineMs = -1;
            {
                std::lock_guard lock(w->m);
                if (w->stop)
                    return;
            }
            {
                std::lock_guard lock(hub().mutex);
                collect(fds, nullptr, deadlineMs);
            }
            // Always the last entry; the loop below leaves it out, so a mere wake-up rebuilds the
            // list without posting a pump.
            fds.push_back({w->pipe[0], POLLIN, 0});
            const int r = ::poll(fds.data(), fds.size(), deadlineMs);
            if (r < 0 && errno != EINTR)
                return;
            // A time-out at a deadline is work too: only a pump completes expired transactions and
            // drops silent connections.
            bool work = r == 0 && deadlineMs >= 0;
            for (std::size_t i = 0; i + 1 < fds.size(); ++i)
                work = work || fds[i].revents != 0;
            if (fds.back().revents) {
                char buf[64];
                // Empties the pipe; a byte left behind would make the next poll() return at once.
                while (::read(w->pipe[0], buf, sizeof buf) > 0) {
                }
            }
            if (!work)
                continue;
            std::unique_lock lock(w->m);
            if (w->stop)
                return;
            w->busy = true;
            // Unlocked before the call, because a poster may run the function right away on this
            // thread, and that function locks the same mutex.
            lock.unlock();
            w->poster([w] {
                pump(0);
                std::lock_guard l(w->m);
                w->busy = false;
                w->cv.notify_all();
            });
            lock.lock();
            // Waits for the posted pump before polling again; unread data would otherwise report
            // ready over and over and post a flood of pumps. stop ends the wait too, since the
            // pump may be unable to run while its thread sits in join().
            w->cv.wait(lock, [&] { return !w->busy || w->stop; });
        }
    });
}

// Leaves the hub first, then sets stop, wakes the thread from either of its waits, and joins it.
// The pipe is closed only after the join, as the thread polls it until then. Without a watcher it
// does nothing.
void stopService()
{
    std::shared_ptr<Watcher> w;
    {
        std::lock_guard lock(hub().mutex);
        w = std::move(hub().watcher);
        hub().watcher.reset();
    }
    if (!w)
        return;
    {
        std::lock_guard lock(w->m);
        w->stop = true;
        w->cv.notify_all();
    }
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(w->pipe[1], &c, 1);
    if (w->thread.joinable())
        w->thread.join();
    closeFd(w->pipe[0]);
    closeFd(w->pipe[1]);
}

} // namespace kit::ipc

// ---------------------------------------------------------------------------------------------
// zExecuteTrans

zExecuteTrans::zExecuteTrans(kit::ipc::Conversation& conversation, const RWCString& command, int timeoutMs)
    : command_(command), state_(std::make_shared<State>())
{
    using namespace kit::ipc;
    state_->owner = this;
    // Already expired unless the command goes out below. A failed start thus needs no path of its
    // own: the next pump reports onComplete(false), and the constructor itself never calls back.
    state_->deadline = Clock::now();
    hub().claimOwner();
    if (conversation.connected() && !command.isNull() && command.length() < maxPayload
        && command.view().find('\0') == std::string_view::npos) {
        // Each transaction uses a connection of its own, so a slow command does not hold up
        // others.
        auto impl = connectAndGreet(conversation.socketPath(), conversation.peerPid());
        if (impl
            && writeAll(impl->fd, encodeFrame(kind::Execute, command.view()),
                Clock::now() + std::chrono::milliseconds(replyWriteMs))) {
            // The descriptor moves to the transaction; without the -1 the Impl's destructor would
            // close it at the end of this block. The reader moves along because it may already
            // hold bytes that came after the Hello.
            state_->fd = impl->fd;
            impl->fd = -1;
            state_->reader = std::move(impl->reader);
            state_->deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        }
    }
    {
        std::lock_guard lock(hub().mutex);
        // Registered in every case, sent or not, because completion comes only through the hub.
        hub().transactions.push_back(state_);
    }
    hub().wake();
}

zExecuteTrans::~zExecuteTrans()
{
    using namespace kit::ipc;
    // Destroying a pending transaction cancels the callback but not the command, which the peer
    // may still carry out. A pump round that holds the state finds no owner and calls nobody.
    state_->owner = nullptr;
    {
        std::lock_guard lock(hub().mutex);
        auto& v = hub().transactions;
        v.erase(std::remove(v.begin(), v.end(), state_), v.end());
    }
    closeFd(state_->fd);
    hub().wake();
}

// Stays true until a pump completes the transaction, even when the command could not be sent.
bool zExecuteTrans::pending() const { return !state_->done; }
