// Kulrix from the main window with the real calculator program: Ctrl+K starts one calculator and
// later brings it forward, a result from it lands in the focused field of the form window, and the
// program's exit closes the calculator it started but not one the user had started.

#include "tests/app/MainWindowFixture.h"

#include "forms/window/FormExterior.h"
#include "forms/window/FormInterior.h"
#include "kit/desktop/Process.h"
#include "kit/ipc/Ipc.h"
#include "returnforms/main/INK1.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <thread>

namespace {

constexpr const char* kClass = "TTheCalculator";

// The session token a process was started with (its environment, readable by the same user).
RWCString tokenOf(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    const std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "VELTORAN_IPC_TOKEN=";
    for (std::size_t at = 0; at < env.size();) {
        const std::size_t end = env.find('\0', at);
        const std::string entry = env.substr(at, end - at);
        if (entry.rfind(name, 0) == 0)
            return RWCString(entry.substr(name.size()));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

bool alive(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }

bool endsWithin(int pid, int ms)
{
    for (int waited = 0; waited < ms && alive(pid); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !alive(pid);
}

class CalculatorStartTest : public MainWindowTest {
protected:
    kit::ipc::Hello calculator(int pid, const RWCString& token)
    {
        kit::ipc::Hello h;
        h.programKey = "kulrix";
        h.className = kClass;
        h.title = "Kulrix";
        h.pid = static_cast<std::uint32_t>(pid);
        h.sessionToken = token;
        return h;
    }
    // INK1's salary field with the cursor in it; its live control.
    kit::gui::zControl* focusSalary()
    {
        command(691);
        command(746);
        auto* win = dynamic_cast<CFormExterior*>(w->activeChild());
        if (!win || win->getPageId() != ink1::Page1)
            return nullptr;
        CFormInterior* page = win->page();
        page->activateField(page->findControlData(10), 0, 0);
        settle();
        return page->currentControl();
    }
};

TEST_F(CalculatorStartTest, CtrlKStartsOneCalculatorWhoseResultLandsInTheFieldAndExitClosesIt)
{
    EXPECT_EQ(command(892), 1);
    const int pid = w->startedCalculatorPid();
    ASSERT_GT(pid, 0);
    EXPECT_NE(w->calculatorWindow(), 0u);
    ASSERT_EQ(kit::ipc::findPeers(kClass).size(), 1u);
    EXPECT_EQ(static_cast<int>(kit::ipc::findPeers(kClass)[0].hello().pid), pid);
    // A second Ctrl+K only brings it forward.
    EXPECT_EQ(command(892), 1);
    EXPECT_EQ(w->startedCalculatorPid(), pid);
    EXPECT_EQ(kit::ipc::findPeers(kClass).size(), 1u);

    kit::gui::zControl* salary = focusSalary();
    ASSERT_NE(salary, nullptr);
    const RWCString token = tokenOf(pid);
    ASSERT_FALSE(token.isNull());
    // Only the calculator with this run's token, and only a number, gets into the field.
    EXPECT_FALSE(w->receiveCalculatorResult(calculator(pid, "0000"), "0000", "7"));
    EXPECT_FALSE(w->receiveCalculatorResult(calculator(pid + 1, token), token, "7"));
    EXPECT_FALSE(w->receiveCalculatorResult(calculator(pid, token), token, "1E20"));
    EXPECT_FALSE(w->receiveCalculatorResult(calculator(pid, token), token, "Error"));
    EXPECT_EQ(salary->text(), "");
    EXPECT_TRUE(w->receiveCalculatorResult(calculator(pid, token), token, "5"));
    settle();
    EXPECT_EQ(dynamic_cast<CFormExterior*>(w->activeChild())->page()->currentControl()->text(), "5");

    w.reset();
    EXPECT_TRUE(endsWithin(pid, 5000));
}

TEST_F(CalculatorStartTest, ACalculatorStartedBeforeIsRaisedAndLeftRunning)
{
    const auto own = kit::Process::start(kit::pathText(kit::folders().programFolder() / "kulrix"), {});
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->waitReady(kClass, 5000));
    EXPECT_EQ(command(892), 1);
    EXPECT_EQ(w->startedCalculatorPid(), 0);
    EXPECT_NE(w->calculatorWindow(), 0u);
    EXPECT_EQ(kit::ipc::findPeers(kClass).size(), 1u);
    // Found by the frame, it is heard without a token.
    ASSERT_NE(focusSalary(), nullptr);
    EXPECT_TRUE(w->receiveCalculatorResult(calculator(own->pid(), RWCString()), RWCString(), "12,5"));

    w.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(own->isRunning());
    EXPECT_TRUE(own->requestClose(kClass));
    EXPECT_TRUE(endsWithin(own->pid(), 5000));
}

TEST_F(CalculatorStartTest, NoCalculatorProgramLeavesNone)
{
    ::setenv("VELTORAN_PROGRAM_DIR", kit::folders().homeFolder().c_str(), 1);
    kit::resetCaches();
    EXPECT_EQ(w->startCalculator(), 1);
    EXPECT_EQ(w->startedCalculatorPid(), 0);
    EXPECT_EQ(w->calculatorWindow(), 0u);
    ::setenv("VELTORAN_PROGRAM_DIR", VT_BIN_DIR, 1);
    kit::resetCaches();
}

} // namespace
