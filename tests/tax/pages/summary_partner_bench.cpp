// SAMINK1's recalculation with its two runs of the calculation (aim: 10 ms), and SBSAMBO reading a
// partner's return of 200 form instances (aim: at most twice the return reader's time for the same
// file, BM_PartnerReturnRead).

#include "tax/pages/SAMINK.h"
#include "tax/pages/SB.h"
#include "tax/pages/SBSAMBO.h"

#include "document/LinkedTaxpayerRead.h"
#include "forms/model/FormNumbers.h"
#include "returnforms/testing/DocumentFixture.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <benchmark/benchmark.h>

namespace {

class Return : public taxtest::TaxReturnFixture {
public:
    void build()
    {
        SetUp();
        page(samink::Page1, {1, 2, 3, 4, 5}, {});
        page(sbsambo::Page, {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 126, 129, 141, 142, 143, 200, 201, 202, 210, 211, 212, 219},
             {});
        for (int group = 0; group <= 24; ++group)
            page(931000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        page(930000, {1, 30, 33, 50, 51, 52, 141}, {40, 41, 42, 44, 45, 46});
        // The calculation makes its result forms again over these pages.
        for (int form : {930, 931})
            list().removeForm(form, 1);
        page(150005, {}, {});
        addInk1();
        set(102000960, 420000);
        mainWindow.taxpayer.kommunalskatt = 31.6;
        list().addForm(form::SAMINK1, 1, 0, 0, 3, 0);
        list().addForm(form::SBSAMBO, 1, 0, 0, 3, 0);
        folder = returntest::returnsFolder(env());
        mainWindow.engine = document.engine.get();
        linkedTaxpayerReader() = readLinkedTaxpayer;

        // The partner's return: INK1, the calculation's forms and 197 business statements.
        ReturnDocument partner;
        partner.privatePart.setNamn("Anna Berg");
        partner.formList.addForm(form::INK1, 1, 1, 0, 1, 0);
        partner.formList.addForm(form::SBCU, 1, 0, 0, 3, 0);
        partner.formList.addForm(930, 1, 0, 0, 3, 0);
        for (int i = 1; i <= 197; ++i)
            partner.formList.addForm(form::N1, i, i + 1, 1, 1, 0);
        CVtForm data(&partner.formList, 900000, 1);
        data.setFieldValue(900005018, 88000, 1);
        CPublicPart header("veltoran", sbsambo::PartnerVersion, 18);
        partnerPath = folder + "\\anna.dk7";
        document.engine->saveDocument(partnerPath, &header, &partner.privatePart, &partner.formList, 0);
        text(sbsambo::PartnerFileLink, partnerPath.data());
    }
    void unlinkPartner() { text(sbsambo::PartnerFileLink, ""); }
    void tearDown()
    {
        linkedTaxpayerReader() = nullptr;
        TearDown();
    }
    CForm2Dlist& forms() { return list(); }
    bool quiet() const { return mainWindow.boxes.empty(); }
    void TestBody() override {}

    returntest::Document document;
    RWCString folder, partnerPath;
};

void BM_PersonSummary(benchmark::State& state)
{
    Return r;
    r.build();
    // Without the partner's link: the person's calculation would read the partner's return too.
    r.unlinkPartner();
    for (auto _ : state) {
        CSAMINK1_1 page(&r.forms(), samink::Page1, 1);
        page.recalculate();
    }
    if (!r.quiet())
        state.SkipWithError("the summary reported an error");
    r.tearDown();
}
BENCHMARK(BM_PersonSummary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PartnerReturnRead(benchmark::State& state)
{
    Return r;
    r.build();
    for (auto _ : state) {
        CForm2Dlist list;
        std::int32_t version = 0;
        benchmark::DoNotOptimize(r.document.engine->readLinkedReturn(r.partnerPath, list, version));
    }
    r.tearDown();
}
BENCHMARK(BM_PartnerReturnRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PartnerPage(benchmark::State& state)
{
    Return r;
    r.build();
    for (auto _ : state) {
        CSBSAMBO_1 page(&r.forms(), sbsambo::Page, 1);
        page.recalculate();
    }
    CVtForm check(&r.forms(), sbsambo::Page, 1);
    if (check.getFieldValue(sbsambo::field(117), 1) != 88000 || !r.quiet())
        state.SkipWithError("the partner's return was not read");
    r.tearDown();
}
BENCHMARK(BM_PartnerPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
