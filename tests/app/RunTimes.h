#pragma once
// The times of single runs for the benchmarks that time each run by itself: one run's time in
// milliseconds, and the median and the worst of the runs as the counters median_ms and worst_ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace apptest {

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline void reportMedianWorst(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

// The loop of an edit benchmark over a program session (ProgramSession): each run types the next
// amount into the live number field of the page shown and repaints, timed by itself; the median and
// the worst are reported. False, with the reason given to the benchmark, when the session's form
// did not open (`opened`) or the field is no number field.
template <class Session>
bool timeNumberEdits(benchmark::State& state, Session& s, bool opened, const char* notOpened, int fieldNo,
                     long& amount)
{
    if (!opened) {
        state.SkipWithError(notOpened);
        return false;
    }
    auto* edit = s.numberField(fieldNo);
    if (!edit) {
        state.SkipWithError("no live number field for the edit");
        return false;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.typeAndRepaint(edit, ++amount);
        ms.push_back(msSince(start));
    }
    reportMedianWorst(state, ms);
    return true;
}

} // namespace apptest
