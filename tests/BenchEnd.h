// Work a benchmark program does after its benchmarks have run and before its statics go: a running
// program kept for several benchmarks must close its windows while the GUI library is still whole.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace benchend {

inline std::vector<std::function<void()>>& hooks()
{
    static std::vector<std::function<void()>> h;
    return h;
}

inline void atEnd(std::function<void()> f) { hooks().push_back(std::move(f)); }

// Runs the hooks, the last registered first.
inline void run()
{
    auto& h = hooks();
    while (!h.empty()) {
        auto f = std::move(h.back());
        h.pop_back();
        f();
    }
}

} // namespace benchend
