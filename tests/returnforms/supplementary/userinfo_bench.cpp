// The user information: opening the page (its recalculation reads the thirteen shared settings and
// the window asks for the two passwords of the secret store) and leaving it (the thirteen settings
// written, and the two passwords the masked fields hand back). Aim: 10 ms each.
//
//   bench_returnforms_supplementary --benchmark_filter=UserInfo

#include "returnforms/supplementary/UserInfo.h"

#include "ApplicationFixture.h"

#include "core/Settings.h"
#include "forms/model/FormNumbers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct UserInfoData {
    apptest::ApplicationData r;
    int n = 0;
    UserInfoData()
    {
        n = r.add(form::ANVANDARINFO);
        int k = 0;
        for (const userinfo::Binding& b : userinfo::plainBindings())
            (r.settings.get()->*b.set)(("värde " + std::to_string(++k)).c_str());
        r.settings->setAnvandarinfoKvistbergLosenord("partner-lösen");
        r.settings->setAnvandarinfoUppdateringLosenord("uppdatering-lösen");
    }
};

void BM_UserInfoOpen(benchmark::State& state)
{
    UserInfoData d;
    CANVANDARINFO_1 page(&d.r.list(), userinfo::Page, d.n);
    RWCString secret;
    for (auto _ : state) {
        page.recalculate();
        page.getMaskedText(userinfo::PartnerPassword, secret);
        page.getMaskedText(userinfo::UpdatePassword, secret);
        benchmark::DoNotOptimize(secret);
    }
    if (secret != RWCString("uppdatering-lösen"))
        state.SkipWithError("the passwords were not read");
}
BENCHMARK(BM_UserInfoOpen)->Unit(benchmark::kMillisecond);

void BM_UserInfoLeave(benchmark::State& state)
{
    UserInfoData d;
    CANVANDARINFO_1 page(&d.r.list(), userinfo::Page, d.n);
    page.recalculate();
    for (auto _ : state) {
        page.leavingPage();
        page.storeMaskedText(userinfo::PartnerPassword, "partner-lösen");
        page.storeMaskedText(userinfo::UpdatePassword, "uppdatering-lösen");
    }
    if (d.r.settings->getAnvandarinfoNot3() != RWCString("värde 13"))
        state.SkipWithError("the settings were not written");
}
BENCHMARK(BM_UserInfoLeave)->Unit(benchmark::kMillisecond);

} // namespace
