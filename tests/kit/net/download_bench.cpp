// A 10 MB file from the loopback FTP server: kit/net in process (connect, log in, size, download
// into a file) against the curl command fetching the same file, in the same run, one after the
// other. The counter "ratio_to_curl" is kit/net's time over curl's; argument 1 is explicit TLS,
// 0 a plain server with the unencrypted connection allowed.
//
//   bench_kit_net --benchmark_repetitions=5

#include "kit/net/Download.h"
#include "kit/net/testing/FtpTestServer.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/MeasuredRun.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using kit::net::testing::FtpTestServer;
using kit::testing::TempEnvironment;

namespace {

constexpr std::size_t fileBytes = 10 * 1000 * 1000;

// Starts a server on first use and keeps it for later runs, so start-up and filling the file stay
// outside the timed part. A server that failed to start is returned too, and the caller has to
// check running().
FtpTestServer& server(bool tls)
{
    static std::unique_ptr<FtpTestServer> servers[2];
    std::unique_ptr<FtpTestServer>& s = servers[tls ? 1 : 0];
    if (!s) {
        s = std::make_unique<FtpTestServer>(tls ? FtpTestServer::Tls : FtpTestServer::Plain);
        std::string bytes(fileBytes, '\0');
        // A fixed formula gives the same varied bytes in every run: byte 0 is 0, and byte 1 is the
        // low byte of 2654435761 >> 13, which is 187.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        if (s->running())
            s->putFile("tio.bin", bytes);
    }
    return *s;
}

void DownloadTenMegabytes(benchmark::State& state)
{
    const bool tls = state.range(0) != 0;
    TempEnvironment env;
    FtpTestServer& s = server(tls);
    if (!s.running()) {
        state.SkipWithError(s.failure().c_str());
        return;
    }
    const std::filesystem::path ours = env.root() / "kitnet.bin";
    const std::filesystem::path theirs = env.root() / "curl.bin";
    const std::string url = "ftp://127.0.0.1:" + std::to_string(s.port()) + "/tio.bin";
    std::vector<std::string> curl = {"curl", "-sS", "--user", std::string(FtpTestServer::user) + ":" + FtpTestServer::password,
                                     "-o", theirs.string(), url};
    // The options go in right after the program name. They make curl insist on TLS and check the
    // same CA, so both sides do comparable work.
    if (tls)
        curl.insert(curl.begin() + 1, {"--ssl-reqd", "--cacert", s.caFile().string()});

    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> kitTime{0};
    double curlSeconds = 0;
    // Both downloads run inside one iteration, so a change in machine load tends to hit both. The
    // framework's own time therefore covers the two together, and the counters are what tells them
    // apart.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        kit::net::Download d;
        kit::net::Connection c;
        c.host = "127.0.0.1";
        c.port = s.port();
        c.user = FtpTestServer::user;
        c.password = FtpTestServer::password;
        c.caFile = TempEnvironment::text(s.caFile());
        c.allowUnencrypted = !tls;
        // The chain stops at the first failing step, so the message belongs to that step.
        if (!d.open(c) || !d.size("tio.bin") || !d.fetchTo("tio.bin", ours)) {
            state.SkipWithError(d.errorMessage().data());
            return;
        }
        // Closing comes before the clock is read, so ending the session counts towards the time.
        d.close();
        kitTime += Clock::now() - t0;
        const kit::testing::MeasuredRun r = kit::testing::runMeasured(curl, 60);
        if (r.exitCode != 0) {
            state.SkipWithError("curl failed");
            return;
        }
        curlSeconds += r.seconds;
    }
    // Later iterations overwrite the same two files, so this checks the sizes left by the last
    // one.
    if (std::filesystem::file_size(ours) != fileBytes || std::filesystem::file_size(theirs) != fileBytes)
        state.SkipWithError("a download came out short");
    const double n = static_cast<double>(state.iterations());
    state.counters["kitnet_ms"] = 1000.0 * kitTime.count() / n;
    state.counters["curl_ms"] = 1000.0 * curlSeconds / n;
    // Computed from the summed times, not as a mean of ratios: 3 s against 2 s gives 1.5.
    state.counters["ratio_to_curl"] = curlSeconds > 0 ? kitTime.count() / curlSeconds : 0.0;
}
BENCHMARK(DownloadTenMegabytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
