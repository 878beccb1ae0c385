// A firm's return of thousands of instances (K10, FR, N1A and K1 below INK1, K5 below K1, some of
// each free-standing): the main window's change chain after an INK1 edit looks at each instance a
// bounded number of times, sums each attachment a bounded number of times and reads no page's
// definition file again; FR's household summary on every FR stays the sum over the FR instances and
// follows a change of one of them.

#include "app/WMain.h"
#include "tests/app/FirmReturn.h"
#include "tests/app/MainWindowFixture.h"
#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "returnforms/supplementary/FR.h"

#include <vector>

namespace {

class LargeReturnChainTest : public MainWindowTest {
protected:
    // A new return with INK1 and `size` instances in all; the FR numbers below INK1.
    std::vector<int> firmReturn(int size)
    {
        *w->getModifiedFlag() = 0; // the return before goes unsaved
        command(691);
        w->closeAllChildren();
        settle();
        CForm2Dlist& list = w->getFormList();
        const int main = list.findForm(form::INK1, 1)->attachmentNo;
        CUxForm values(&list, 0, 0);
        return apptest::addFirmMix(
            list, main, size, [](int, int) {}, [&](int i, int n) { values.setFieldValue(fr::p1(55), 100 + i, n); });
    }

    double value(int fieldId, int instance) { return CUxForm(&w->getFormList(), 0, 0).getFieldValue(fieldId, instance); }
};

TEST_F(LargeReturnChainTest, AnInk1EditsChainLooksAtEachInstanceAFewTimes)
{
    for (int size : {2000, 4000}) {
        const std::vector<int> frs = firmReturn(size);
        w->onMainFormChanged();
        CUxForm(&w->getFormList(), 0, 0).setFieldValue(102000024, 1000 + size, 1);

        const std::uint64_t visits = formListScanVisits() + seriesWalkVisits();
        const std::uint64_t sums = attachmentSumVisits();
        const std::uint64_t reads = definitionFileReads();
        w->onMainFormChanged();
        EXPECT_LE(formListScanVisits() + seriesWalkVisits() - visits, 40u * size) << size;
        // Each of FR's fourteen rows is summed over the FR instances once, not once per instance.
        EXPECT_LE(attachmentSumVisits() - sums, 40u * frs.size()) << size;
        // The instances the chain makes were made by the first run.
        EXPECT_EQ(definitionFileReads() - reads, 0u) << size;

        // Row 4 of the household: the FR instances' field 55 below INK1, on every FR instance.
        auto expected = [&] {
            double sum = 0;
            for (int n : frs)
                sum += value(fr::p1(55), n);
            return sum;
        };
        const double before = expected();
        for (int n : {frs.front(), frs[frs.size() / 2], frs.back()})
            EXPECT_EQ(value(fr::p4(34), n), before) << size << " " << n;
        CUxForm(&w->getFormList(), 0, 0).setFieldValue(fr::p1(55), 7, frs[frs.size() / 2]);
        w->onMainFormChanged();
        EXPECT_NE(expected(), before);
        for (int n : {frs.front(), frs[frs.size() / 2], frs.back()})
            EXPECT_EQ(value(fr::p4(34), n), expected()) << size << " " << n;
    }
}

} // namespace
