// The return check on a firm's return of thousands of instances: its rules walk the forms'
// instances and attachment numbers, and each walk looks at every instance a bounded number of times;
// the removal of the last run's remarks is one pass over the list, and the new remarks read the
// remark page's definition file no more than once.

#include "CheckFixture.h"

#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

#include <chrono>
#include <filesystem>

using namespace checktest;

namespace {

class LargeReturnCheck : public CheckFixture {
protected:
    // INK1 with K10, N3A, FR and K1 below it, a third of the K10 free-standing; `size` instances.
    void largeReturn(int size)
    {
        list().deleteAll();
        addInk1();
        for (int a = 2; a <= size; ++a) {
            switch (a % 10) {
            case 0: case 1: case 2: attach(form::FR, 1); break;
            case 3: case 4: attach(form::N3A, 1); break;
            case 5: attach(form::K1, 1); break;
            default: text(205000006, "556036-0793", attach(form::K10, a % 3 ? 1 : 0)); break;
            }
        }
    }
};

TEST_F(LargeReturnCheck, AWholeRunLooksAtEachInstanceAFewTimes)
{
    // The pages as an installed program folder holds them, written well before.
    namespace fs = std::filesystem;
    const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(10);
    for (const fs::directory_entry& e : fs::directory_iterator(programFolder()))
        fs::last_write_time(e.path(), before);
    fs::last_write_time(programFolder(), before);
    auto visits = [] { return formListScanVisits() + seriesWalkVisits(); };
    for (int size : {2000, 4000}) {
        largeReturn(size);
        run();
        const std::uint64_t start = visits();
        const std::uint64_t reads = definitionFileReads();
        const std::size_t remarks = run().size();
        EXPECT_LE(visits() - start, 40u * size) << size;
        EXPECT_LE(definitionFileReads() - reads, 1u) << size;
        // The run files findings: each is an instance added while the rules walk.
        EXPECT_GT(remarks, static_cast<std::size_t>(size / 10)) << size;
    }
}

} // namespace
