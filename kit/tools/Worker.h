#pragma once
// kit::Worker: one background thread. Its owner stops (requestStop) and joins it before deleting
// anything the work reads; destruction requests a stop and joins. Work reaches windows only through
// kit::gui::postToGui.

#include <functional>
#include <stop_token>
#include <thread>

namespace kit {

class Worker {
public:
    using Work = std::function<void(std::stop_token)>;

    Worker() = default;
    explicit Worker(Work work) { start(std::move(work)); }
    ~Worker() { stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts the work on a new thread; a running one is stopped and joined first.
    void start(Work work)
    {
        stop();
        thread_ = std::jthread(std::move(work));
    }
    void requestStop() { thread_.request_stop(); }
    bool stopRequested() const { return thread_.get_stop_token().stop_requested(); }
    // Waits for the work to end.
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    // requestStop and join.
    void stop()
    {
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
    }
    bool joinable() const { return thread_.joinable(); }

private:
    std::jthread thread_;
};

} // namespace kit
