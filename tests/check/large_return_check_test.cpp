// The return check on a firm's return of thousands of instances: its rules walk the forms'
// instances and attachment numbers, and each walk looks at every instance a bounded number of times.

#include "CheckFixture.h"

#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"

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
    auto visits = [] { return formListScanVisits() + seriesWalkVisits(); };
    for (int size : {2000, 4000}) {
        largeReturn(size);
        run();
        const std::uint64_t before = visits();
        const std::size_t remarks = run().size();
        EXPECT_LE(visits() - before, 40u * size) << size;
        // The run files findings: each is an instance added while the rules walk.
        EXPECT_GT(remarks, static_cast<std::size_t>(size / 10)) << size;
    }
}

} // namespace
