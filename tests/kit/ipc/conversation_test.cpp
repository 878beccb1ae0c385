#include "kit/ipc/Ipc.h"
#include "kit/win/Folders.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kit::ipc;
using namespace std::chrono_literals;

namespace {

// The client register as far as these tests need it: a program of key "fenmarke" that carries out
// "VX_CLOSE" and refuses any other command, and ends after the first one.
class Register : public EndpointHandler {
public:
    bool done = false;
    bool execute(const Hello&, const RWCString& command) override
    {
        done = true;
        return command == "VX_CLOSE";
    }
};

pid_t startRegister()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        Register r;
        Endpoint ep;
        Hello h;
        h.className = "FenmarkeFrame";
        h.programKey = "fenmarke";
        if (!ep.open(h, &r))
            ::_exit(10);
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!r.done && std::chrono::steady_clock::now() < end)
            pump(20);
        pump(100);
        ::_exit(0);
    }
    const fs::path sock = kit::folders().runtimeFolder() / ("FenmarkeFrame." + std::to_string(pid) + ".sock");
    // A loaded machine can take seconds to start the child; it is ready once it answers.
    for (int i = 0; i < 2000 && !fs::exists(sock); ++i)
        std::this_thread::sleep_for(5ms);
    for (int i = 0; i < 200 && kit::ipc::findPeers("FenmarkeFrame").empty(); ++i)
        std::this_thread::sleep_for(10ms);
    return pid;
}

struct Recorder : zExecuteTrans {
    Recorder(Conversation& c, const RWCString& command, std::vector<int>& results) : zExecuteTrans(c, command), results(results) {}
    void onComplete(bool result) override { results.push_back(result ? 1 : 0); }
    std::vector<int>& results;
};

// Deletes itself when it completes, as a fire-and-forget transaction does.
struct SelfDeleting : zExecuteTrans {
    SelfDeleting(Conversation& c, const RWCString& command, std::vector<int>& results) : zExecuteTrans(c, command), results(results) {}
    void onComplete(bool result) override
    {
        results.push_back(result ? 1 : 0);
        delete this;
    }
    std::vector<int>& results;
};

void pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        pump(10);
}

class Conversations : public kit::testing::KitTest {};

} // namespace

TEST_F(Conversations, ExecuteCompletesLaterAndOutlivesItsConversation)
{
    for (const auto& [command, expected] : {std::pair<const char*, int>{"VX_CLOSE", 1}, {"VX_OTHER", 0}}) {
        const pid_t pid = startRegister();
        std::vector<int> results;
        auto* conv = new Conversation("FENMARKE");
        ASSERT_TRUE(conv->connected());
        EXPECT_EQ(conv->peerPid(), static_cast<std::uint32_t>(pid));
        new SelfDeleting(*conv, command, results);
        delete conv; // the frame deletes its conversation right after sending
        EXPECT_TRUE(results.empty()); // never completed inside the constructor
        pumpUntil([&] { return !results.empty(); });
        EXPECT_EQ(results, std::vector<int>{expected}) << command;
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(Conversations, WithoutAPeerNothingIsSentAndTheResultIsFalse)
{
    Conversation conv("fenmarke");
    EXPECT_FALSE(conv.connected());
    std::vector<int> results;
    Recorder trans(conv, "VX_CLOSE", results);
    EXPECT_TRUE(trans.pending());
    pumpUntil([&] { return !results.empty(); }, 1s);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(trans.pending());
}

TEST_F(Conversations, APeerThatEndsIsNoLongerConnected)
{
    const pid_t pid = startRegister();
    Conversation conv("fenmarke");
    ASSERT_TRUE(conv.connected());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_FALSE(conv.connected());
    std::vector<int> results;
    {
        Recorder trans(conv, "VX_CLOSE", results);
        pumpUntil([&] { return !results.empty(); }, 1s);
    }
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(Conversations, ATransactionDeletedBeforeItsReplyIsNeverCalled)
{
    const pid_t pid = startRegister();
    Conversation conv("fenmarke");
    ASSERT_TRUE(conv.connected());
    std::vector<int> results;
    delete new Recorder(conv, "VX_CLOSE", results);
    int status = 0;
    for (int i = 0; i < 300 && ::waitpid(pid, &status, WNOHANG) != pid; ++i)
        pump(10);
    EXPECT_TRUE(results.empty());
}
