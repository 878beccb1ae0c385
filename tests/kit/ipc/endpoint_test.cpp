#include "kit/ipc/Ipc.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kit::ipc;
using namespace std::chrono_literals;

namespace {

// A second program: runs the body in a forked process and gives its exit code.
class Child {
public:
    explicit Child(std::function<int()> body)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            int code = 99;
            try {
                code = body();
            } catch (...) {
            }
            ::_exit(code);
        }
    }
    ~Child()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // The exit code when the child has ended, without waiting.
    std::optional<int> tryWait()
    {
        int status = 0;
        if (reaped_ || ::waitpid(pid_, &status, WNOHANG) != pid_)
            return std::nullopt;
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    // Exit code; -1 when it did not end in time (it is killed then). Pumps this process meanwhile.
    int wait(std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            pump(10);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

fs::path socketOf(const char* className, pid_t pid)
{
    return kit::folders().runtimeFolder() / (std::string(className) + "." + std::to_string(pid) + ".sock");
}

Hello identity(const char* className, const char* key, const char* title)
{
    Hello h;
    h.className = className;
    h.programKey = key;
    h.title = title;
    h.mainWindow = (static_cast<kit::WindowId>(::getpid()) << 20) + 1;
    return h;
}

// What the serving program in these tests does with requests.
class Frame : public EndpointHandler {
public:
    bool closeRequested = false;
    bool modal = false;
    int raised = 0;
    RWCString lastCommand;
    std::uint32_t lastCopyKind = 0;
    RWCString lastCopyBytes;

    bool raise(const Hello&) override { ++raised; return true; }
    bool hasModalDialog() override { return modal; }
    bool requestClose(const Hello&) override { closeRequested = true; return true; }
    bool execute(const Hello&, const RWCString& command) override
    {
        lastCommand = command;
        return command == "VX_CLOSE";
    }
    int copyData(const Hello&, std::uint32_t kind, const RWCString& bytes) override
    {
        lastCopyKind = kind;
        lastCopyBytes = bytes;
        return static_cast<int>(bytes.length());
    }
    std::optional<std::string> request(const Hello& from, std::uint32_t kind, const std::string& bytes) override
    {
        if (kind != 77)
            return std::nullopt;
        return from.programKey.str() + ":" + bytes;
    }
};

// A child that serves until asked to close (or 10 s pass); exit code 0 when it was asked.
// A pipe on which a child says that its endpoint listens (its socket's file exists before that).
class ReadySignal {
public:
    ReadySignal() { ok_ = ::pipe(fds_) == 0; }
    ~ReadySignal()
    {
        if (ok_) {
            ::close(fds_[0]);
            ::close(fds_[1]);
        }
    }
    int writeEnd() const { return ok_ ? fds_[1] : -1; }
    // True once the child has said so, within the time.
    bool wait(int milliseconds = 5000) const
    {
        if (!ok_)
            return false;
        pollfd p {fds_[0], POLLIN, 0};
        char c;
        return ::poll(&p, 1, milliseconds) == 1 && ::read(fds_[0], &c, 1) == 1;
    }

private:
    int fds_[2] {-1, -1};
    bool ok_ = false;
};

int serveUntilClosed(const char* className, const char* key, bool modal = false, int readyFd = -1)
{
    Frame frame;
    frame.modal = modal;
    Endpoint ep;
    if (!ep.open(identity(className, key, "Titel"), &frame))
        return 10;
    if (readyFd >= 0 && ::write(readyFd, "r", 1) != 1)
        return 12;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!frame.closeRequested && std::chrono::steady_clock::now() < end)
        pump(20);
    return frame.closeRequested ? 0 : 11;
}

// Raw client for feeding hand-made bytes: connects and gives the descriptor.
int rawConnect(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a {};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the other side closes the connection within the time (this process is pumped meanwhile).
bool closedByPeer(int fd, std::chrono::milliseconds limit = 3s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    char buf[256];
    while (std::chrono::steady_clock::now() < end) {
        pump(10);
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0)
            return true;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return true;
    }
    return false;
}

class IpcTest : public kit::testing::KitTest {};

} // namespace

TEST_F(IpcTest, PeerFoundByClassAnswersEveryRequest)
{
    ReadySignal ready;
    Child child([&] { return serveUntilClosed("TestFrame", "fenmarke", false, ready.writeEnd()); });
    ASSERT_TRUE(ready.wait());

    auto peers = findPeers("testframe"); // class names compare ignoring case
    ASSERT_EQ(peers.size(), 1u);
    Peer& p = peers.front();
    EXPECT_EQ(p.hello().pid, static_cast<std::uint32_t>(child.pid()));
    EXPECT_EQ(p.hello().programKey, "fenmarke");
    EXPECT_EQ(p.hello().title, "Titel");
    EXPECT_EQ(p.hello().mainWindow, (static_cast<kit::WindowId>(child.pid()) << 20) + 1);
    EXPECT_TRUE(findPeer("TestFrame", "Titel"));
    EXPECT_FALSE(findPeer("TestFrame", "Annan titel"));
    EXPECT_TRUE(findPeerByWindow(p.hello().mainWindow));
    EXPECT_TRUE(anotherInstanceRunning("TestFrame"));
    EXPECT_FALSE(anotherInstanceRunning("OtherFrame"));

    EXPECT_TRUE(p.raise());
    EXPECT_FALSE(p.hasModalDialog());
    EXPECT_EQ(p.copyData(kind::OpenFile, "c:\\dekl\\a.dk7"), 13);
    std::string record(35, '\0');
    record.replace(0, 4, "5502");
    record.replace(15, 8, "veltoran");
    EXPECT_EQ(p.copyData(kind::ClientRecord, RWCString(record)), 35);
    EXPECT_EQ(p.copyData(kind::ClientRecord, "too short"), std::nullopt); // not sent at all
    // Other kinds reach the handler with the caller's introduction; unknown ones are refused and
    // leave the connection usable.
    const auto echo = p.send(77, "abc");
    ASSERT_TRUE(echo);
    EXPECT_EQ(*echo, kit::foldCase(kit::fromUtf8(kit::folders().programName())).str() + ":abc");
    EXPECT_EQ(p.send(78, "abc"), std::nullopt);
    EXPECT_TRUE(p.connected());

    EXPECT_TRUE(p.requestClose());
    EXPECT_EQ(child.wait(), 0);
    EXPECT_FALSE(fs::exists(socketOf("TestFrame", child.pid())));
    EXPECT_FALSE(p.raise());
    EXPECT_TRUE(findPeers("TestFrame").empty());
}

TEST_F(IpcTest, ModalDialogIsReported)
{
    ReadySignal ready;
    Child child([&] { return serveUntilClosed("TestFrame", "veltoran", true, ready.writeEnd()); });
    ASSERT_TRUE(ready.wait());
    auto p = findPeer("TestFrame", "Titel");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->hasModalDialog());
    EXPECT_TRUE(p->requestClose());
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(IpcTest, SecondInstanceSeesTheFirstButNotItself)
{
    Frame frame;
    Endpoint ep;
    ASSERT_TRUE(ep.open(identity("VeltoranFrame", "veltoran", "Veltoran"), &frame));
    EXPECT_EQ(ep.path(), socketOf("VeltoranFrame", ::getpid()));
    EXPECT_FALSE(anotherInstanceRunning("VeltoranFrame"));
    // One endpoint per class in a process.
    Endpoint again;
    EXPECT_FALSE(again.open(identity("VeltoranFrame", "veltoran", "Veltoran")));

    // The second run goes on with an endpoint of its own after seeing the first one.
    Child second([] {
        const bool seen = anotherInstanceRunning("VeltoranFrame");
        Endpoint own;
        const bool opened = own.open(identity("VeltoranFrame", "veltoran", "Veltoran"));
        return seen && opened ? 0 : 1;
    });
    EXPECT_EQ(second.wait(), 0);
}

TEST_F(IpcTest, StoreMarkCountsOnlyOtherRunsOfTheSameStoreAndName)
{
    // Another run on this store holds its mark until it is killed.
    ReadySignal ready;
    const int readyFd = ready.writeEnd();
    Child first([readyFd] {
        StoreMark mark("VeltoranFrame");
        if (::write(readyFd, "x", 1) != 1)
            return 1;
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(ready.wait());

    {
        StoreMark second("VeltoranFrame");
        EXPECT_TRUE(second.othersRunning());
        // Marks of this process, and programs of other names, never count.
        StoreMark again("VeltoranFrame");
        EXPECT_TRUE(again.othersRunning());
        StoreMark other("KulrixFrame");
        EXPECT_FALSE(other.othersRunning());
    }
    {
        // A start under another HOME and data folder, sharing this user's runtime folder.
        const std::string run = std::getenv("XDG_RUNTIME_DIR");
        kit::testing::TempEnvironment elsewhere;
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        kit::resetCaches();
        StoreMark mark("VeltoranFrame");
        EXPECT_FALSE(mark.othersRunning());
    }

    // Once the first run is gone (killed, nothing cleaned up), nothing counts.
    ::kill(first.pid(), SIGKILL);
    EXPECT_EQ(first.wait(), -2);
    StoreMark later("VeltoranFrame");
    EXPECT_FALSE(later.othersRunning());
}

TEST_F(IpcTest, SocketsOfDeadProcessesAreRemoved)
{
    Child crashed([] {
        Endpoint ep;
        ep.open(identity("TestFrame", "veltoran", "Titel"));
        ::_exit(0); // no close: the socket stays behind
        return 0;
    });
    EXPECT_EQ(crashed.wait(), 0);
    const fs::path left = socketOf("TestFrame", crashed.pid());
    ASSERT_TRUE(fs::exists(left));
    EXPECT_FALSE(anotherInstanceRunning("TestFrame"));
    EXPECT_FALSE(fs::exists(left));

    Child crashedAgain([] {
        Endpoint ep;
        ep.open(identity("TestFrame", "veltoran", "Titel"));
        ::_exit(0);
        return 0;
    });
    EXPECT_EQ(crashedAgain.wait(), 0);
    EXPECT_TRUE(findPeers("TestFrame").empty());
    EXPECT_FALSE(fs::exists(socketOf("TestFrame", crashedAgain.pid())));
}

TEST_F(IpcTest, BadClassNamesAreRefused)
{
    for (const char* name : {"", "a/b", "a.b", "..", "Frame med blank", "Ram\xE5"}) {
        Endpoint ep;
        EXPECT_FALSE(ep.open(identity(name, "veltoran", "x"))) << name;
        EXPECT_TRUE(findPeers(name).empty());
    }
}

TEST_F(IpcTest, MalformedFramesCloseTheConnection)
{
    Frame frame;
    Endpoint ep;
    ASSERT_TRUE(ep.open(identity("TestFrame", "veltoran", "Titel"), &frame));

    Hello me = identity("Client", "kulrix", "Kulrix");
    me.pid = static_cast<std::uint32_t>(::getpid());
    const std::string hello = encodeFrame(kind::Hello, encodeHello(me));
    auto le32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    Hello liar = me;
    liar.pid = me.pid + 1;

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"request before HELLO", encodeFrame(kind::Raise, "")},
        {"HELLO naming another process", encodeFrame(kind::Hello, encodeHello(liar))},
        {"damaged HELLO", encodeFrame(kind::Hello, "xyz")},
        {"length beyond 64 KiB", hello + le32(maxPayload + 1) + le32(77)},
        {"second HELLO", hello + hello},
        {"raise with a payload", hello + encodeFrame(kind::Raise, "x")},
        {"client record of 34 bytes", hello + encodeFrame(kind::ClientRecord, std::string(34, '\0'))},
        {"empty file name", hello + encodeFrame(kind::OpenFile, "")},
        {"execute with a zero inside", hello + encodeFrame(kind::Execute, std::string("VX\0CLOSE", 8))},
        {"a reply sent as a request", hello + encodeFrame(kind::Reply, "")},
    };
    for (const auto& c : cases) {
        const int fd = rawConnect(ep.path());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
        EXPECT_TRUE(closedByPeer(fd)) << c.what;
        ::close(fd);
    }
    EXPECT_EQ(frame.raised, 0);
    EXPECT_EQ(frame.lastCopyKind, 0u);
    EXPECT_TRUE(frame.lastCommand.isNull());

    // A well-formed exchange on a raw connection is answered and kept open.
    const int fd = rawConnect(ep.path());
    const std::string ok = hello + encodeFrame(kind::Raise, "");
    ASSERT_EQ(::send(fd, ok.data(), ok.size(), MSG_NOSIGNAL), static_cast<ssize_t>(ok.size()));
    EXPECT_FALSE(closedByPeer(fd, 300ms));
    EXPECT_EQ(frame.raised, 1);
    ::close(fd);
}

TEST_F(IpcTest, ClientThatNeverIntroducesItselfIsDroppedAfterTheWait)
{
    Frame frame;
    Endpoint ep;
    ASSERT_TRUE(ep.open(identity("TestFrame", "veltoran", "Titel"), &frame));
    // Silent clients, one of them with half an introduction: each would hold one of the endpoint's
    // connection slots for good.
    Hello me = identity("Client", "kulrix", "Kulrix");
    me.pid = static_cast<std::uint32_t>(::getpid());
    const std::string hello = encodeFrame(kind::Hello, encodeHello(me));
    const int silent = rawConnect(ep.path());
    const int halfway = rawConnect(ep.path());
    ASSERT_GE(silent, 0);
    ASSERT_GE(halfway, 0);
    ASSERT_EQ(::send(halfway, hello.data(), hello.size() / 2, MSG_NOSIGNAL), static_cast<ssize_t>(hello.size() / 2));
    EXPECT_TRUE(closedByPeer(silent, 5s));
    EXPECT_TRUE(closedByPeer(halfway, 1s));
    ::close(silent);
    ::close(halfway);

    // An introduced client stays however long it is quiet.
    const int fd = rawConnect(ep.path());
    ASSERT_EQ(::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL), static_cast<ssize_t>(hello.size()));
    EXPECT_FALSE(closedByPeer(fd, 2500ms));
    ::close(fd);
}

TEST_F(IpcTest, AnotherUsersProcessIsDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    Frame frame;
    Endpoint ep;
    ASSERT_TRUE(ep.open(identity("TestFrame", "veltoran", "Titel"), &frame));
    // Let the other user reach the socket at all, so the credential check is what stops it.
    for (fs::path p = ep.path().parent_path(); p != env.root().parent_path(); p = p.parent_path())
        ::chmod(p.c_str(), 0755);
    ::chmod(ep.path().c_str(), 0777);

    const fs::path path = ep.path();
    Child stranger([path] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 20;
        const int fd = rawConnect(path);
        if (fd < 0)
            return 21;
        Hello h;
        h.className = "Stranger";
        h.pid = static_cast<std::uint32_t>(::getpid());
        const std::string bytes = encodeFrame(kind::Hello, encodeHello(h)) + encodeFrame(kind::Raise, "");
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0)
            return 0; // already dropped
        char buf[64];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        return n <= 0 ? 0 : 22;
    });
    EXPECT_EQ(stranger.wait(), 0);
    EXPECT_EQ(frame.raised, 0);
}

TEST_F(IpcTest, TwoProgramsIntroducingThemselvesAtOnceDoNotLockUp)
{
    Frame frame;
    Endpoint ep;
    ASSERT_TRUE(ep.open(identity("FrameA", "veltoran", "A"), &frame));
    int go[2], ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    Child child([&] {
        Frame f;
        Endpoint own;
        if (!own.open(identity("FrameB", "kulrix", "B"), &f))
            return 1;
        // The socket's file exists before it listens: the parent starts only once it is open.
        if (::write(ready[1], "r", 1) != 1)
            return 4;
        char c;
        if (::read(go[0], &c, 1) != 1)
            return 2;
        // Both sides now wait for the other's introduction while serving their own endpoint.
        auto peers = findPeers("FrameA");
        return peers.size() == 1 && peers.front().raise() ? 0 : 3;
    });
    char r;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    const auto start = std::chrono::steady_clock::now();
    auto peers = findPeers("FrameB");
    EXPECT_EQ(peers.size(), 1u);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(frame.raised, 1);
    for (const int fd : {go[0], go[1], ready[0], ready[1]})
        ::close(fd);
}

TEST_F(IpcTest, ServiceHandsRequestsToTheOwnersLoop)
{
    std::mutex m;
    std::deque<std::function<void()>> jobs;
    startService([&](std::function<void()> job) {
        std::lock_guard lock(m);
        jobs.push_back(std::move(job));
    });
    Frame frame;
    Endpoint ep;
    ASSERT_TRUE(ep.open(identity("TestFrame", "veltoran", "Titel"), &frame));

    Child child([] {
        auto p = findPeer("TestFrame", "Titel");
        return p && p->raise() ? 0 : 1;
    });
    // This thread only runs what the poster queued, as a GUI loop would.
    const auto end = std::chrono::steady_clock::now() + 5s;
    std::optional<int> code;
    while (!code && std::chrono::steady_clock::now() < end) {
        std::function<void()> job;
        {
            std::lock_guard lock(m);
            if (!jobs.empty()) {
                job = std::move(jobs.front());
                jobs.pop_front();
            }
        }
        if (job)
            job();
        else
            std::this_thread::sleep_for(2ms);
        code = child.tryWait();
    }
    stopService();
    {
        std::lock_guard lock(m);
        for (auto& j : jobs)
            j(); // late jobs are harmless
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frame.raised, 1);
}
