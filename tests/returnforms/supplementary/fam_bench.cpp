// "Koppla" of the family form over seven member returns of 50 form instances each (every member read,
// changed and written back by the save's rules), beside one save of such a return through the same
// engine. The counter "ratio_to_save" is the linking's time over the save's in the same run.
//
//   bench_returnforms_supplementary --benchmark_filter=FamLink --benchmark_repetitions=5

#include "FamFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace famtest;
using namespace fam;

namespace {

// A personal number YYMMDD-NNNC with its check digit.
std::string personalNumber(const std::string& birth, const std::string& serial)
{
    const std::string digits = birth + serial;
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = (digits[i] - '0') * (i % 2 == 0 ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return birth + "-" + serial + std::to_string((10 - sum % 10) % 10);
}


// A member's return: INK1, FAM, the tax calculation and K4 instances up to 50, their amounts filled.
RWCString saveLargeMember(FamData& r, const std::string& name, const std::string& number)
{
    ReturnDocument doc;
    doc.privatePart.setPersonalNo(number.c_str());
    doc.formList.addForm(form::INK1, 1, 1, 0, 1, 0);
    doc.formList.addForm(form::FAM, 1, 2, 0, 1, 0);
    doc.formList.addForm(form::SBCU, 1, 3, 0, 1, 0);
    for (int k = 1; k <= 47; ++k) {
        doc.formList.addForm(form::K4, k, 3 + k, 1, 1, 0);
        returntest::fillAmounts(doc.formList, form::K4, k);
    }
    CPublicPart header("veltoran", ReturnVersion, 18);
    const RWCString path = r.folder + "\\" + name.c_str() + ".dk7";
    if (r.engine.engine->saveDocument(path, &header, &doc.privatePart, &doc.formList, 0) != 1)
        return RWCString();
    return path;
}

using Clock = std::chrono::steady_clock;

void FamLinkSevenMembers(benchmark::State& state)
{
    FamData r;
    const RWCString own = r.saveReturn("deklarant", Declarant);
    r.mainWindow.fileName = own;
    RWCString members[7];
    members[0] = saveLargeMember(r, "make", Spouse);
    for (int k = 1; k < 7; ++k)
        members[k] = saveLargeMember(r, "barn" + std::to_string(k), personalNumber("9" + std::to_string(k) + "0505", "123"));
    for (const RWCString& m : members)
        if (m.isNull()) {
            state.SkipWithError("a member could not be saved");
            return;
        }
    for (int row = 2; row <= 8; ++row)
        r.text(rowPath(row), members[row - 2].data());
    // The reference: one save of a member's return as read.
    FamData::Read sample;
    if (r.engine.engine->readLinkedReturn(members[0], sample.list, sample.version) != 1) {
        state.SkipWithError("a member could not be read");
        return;
    }
    ReturnDocument copy;
    CPublicPart header("veltoran", ReturnVersion, 18);
    const RWCString saved = r.folder + "\\referens.dk7";

    std::chrono::duration<double> link{0}, save{0};
    for (auto _ : state) {
        r.mainWindow.boxes.clear();
        const auto t0 = Clock::now();
        auto page = r.page();
        page.linkMemberFiles();
        const auto t1 = Clock::now();
        if (r.engine.engine->saveDocument(saved, &header, &copy.privatePart, &sample.list, 0) != 1)
            state.SkipWithError("the reference save failed");
        const auto t2 = Clock::now();
        link += t1 - t0;
        save += t2 - t1;
        if (r.mainWindow.boxes.empty() || r.mainWindow.boxes.back().text != "Koppling av sambofiler är klar!")
            state.SkipWithError("not every member was linked");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["link_ms"] = 1000.0 * link.count() / n;
    state.counters["save_ms"] = 1000.0 * save.count() / n;
    state.counters["ratio_to_save"] = save.count() > 0 ? link.count() / save.count() : 0.0;
}
BENCHMARK(FamLinkSevenMembers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
