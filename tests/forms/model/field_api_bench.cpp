// Reading and writing field values by field id in a return of 200 form instances (40 forms with 5
// instances each, 3 pages of 80 fields a form), the traffic of the form classes' recalculations.

#include "forms/model/UxForm.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kForms = 40;
constexpr int kInstances = 5;
constexpr int kPages = 3;
constexpr int kFields = 80;
constexpr int kValues = 100000;

int formNo(int f) { return 100 + 5 * f; }

void buildReturn(CForm2Dlist& list)
{
    int attachment = 1;
    for (int i = 1; i <= kInstances; ++i)
        for (int f = 0; f < kForms; ++f) {
            auto* form = new CFormInstance();
            form->formNo = formNo(f);
            form->instance = i;
            form->attachmentNo = attachment++;
            for (int p = 0; p < kPages; ++p) {
                auto* page = new CPageValues();
                page->pageId = formNo(f) * 1000 + 5 * p;
                for (int n = 1; n <= kFields; ++n)
                    page->appendField(new CFieldValue(n, 0.0, "", n % 4 == 0 ? TEXT_FIELD : LONG_FIELD));
                form->appendPage(page);
            }
            list.appendInstance(form);
        }
}

struct Access {
    int fieldId;
    int instance;
};

std::vector<Access> randomNumberFields()
{
    std::mt19937 random(42);
    std::vector<Access> accesses;
    accesses.reserve(kValues);
    while (static_cast<int>(accesses.size()) < kValues) {
        const int field = 1 + static_cast<int>(random() % kFields);
        if (field % 4 == 0)
            continue;
        const int pageId = formNo(static_cast<int>(random() % kForms)) * 1000 + 5 * static_cast<int>(random() % kPages);
        accesses.push_back({pageId * 1000 + field, 1 + static_cast<int>(random() % kInstances)});
    }
    return accesses;
}

// The fields of one instance after the other, page by page, as a recalculation touches them.
std::vector<Access> instanceByInstance()
{
    std::vector<Access> accesses;
    accesses.reserve(kValues);
    while (static_cast<int>(accesses.size()) < kValues)
        for (int i = 1; i <= kInstances; ++i)
            for (int f = 0; f < kForms; ++f)
                for (int p = 0; p < kPages; ++p)
                    for (int n = 1; n <= kFields; ++n)
                        if (n % 4 != 0 && static_cast<int>(accesses.size()) < kValues)
                            accesses.push_back({(formNo(f) * 1000 + 5 * p) * 1000 + n, i});
    return accesses;
}

// Every one of the 100 000 values is written and then read back: at random places of the return
// (argument 0) or instance by instance (argument 1).
void BM_WriteAndReadFieldValues(benchmark::State& state)
{
    CForm2Dlist list;
    buildReturn(list);
    CUxForm form(&list, formNo(0) * 1000, 1);
    const std::vector<Access> accesses = state.range(0) == 0 ? randomNumberFields() : instanceByInstance();
    double total = 0;
    for (auto _ : state) {
        double n = 0;
        for (const Access& a : accesses)
            form.setFieldValue(a.fieldId, ++n, a.instance);
        for (const Access& a : accesses)
            total += form.getFieldValue(a.fieldId, a.instance);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteAndReadFieldValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with texts.
void BM_WriteAndReadFieldTexts(benchmark::State& state)
{
    CForm2Dlist list;
    buildReturn(list);
    CUxForm form(&list, formNo(0) * 1000, 1);
    std::vector<Access> accesses = randomNumberFields();
    for (Access& a : accesses)
        a.fieldId = a.fieldId - a.fieldId % 4; // field numbers 4, 8, ... are texts
    const RWCString text = "20061231";
    RWCString out;
    std::size_t total = 0;
    for (auto _ : state) {
        for (const Access& a : accesses)
            if (a.fieldId % 1000 != 0)
                form.setFieldText(a.fieldId, text, a.instance);
        for (const Access& a : accesses)
            if (a.fieldId % 1000 != 0)
                total += form.getFieldText(out, a.fieldId, a.instance).length();
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteAndReadFieldTexts)->Unit(benchmark::kMillisecond);

} // namespace
