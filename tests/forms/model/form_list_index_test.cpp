// The lookups by key must answer as a scan of the lists in order would, whatever was changed
// behind the index's back.

#include "forms/model/FormLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

CFormInstance* bareInstance(int formNo, int instance)
{
    auto* f = new CFormInstance();
    f->formNo = formNo;
    f->instance = instance;
    return f;
}

TEST(FormListIndex, KeysSetAfterAppendingAreFound)
{
    // The archive reader appends an empty item, then reads its key.
    CPageValues page;
    auto* a = new CFieldValue();
    page.appendField(a);
    EXPECT_EQ(page.findField(0), a);
    a->fieldNo = 12;
    auto* b = new CFieldValue();
    page.appendField(b);
    b->fieldNo = 1500; // beyond the usual field numbers
    EXPECT_EQ(page.findField(12), a);
    EXPECT_EQ(page.findField(1500), b);
    EXPECT_EQ(page.findField(0), nullptr);
    a->fieldNo = 13;
    EXPECT_EQ(page.findField(12), nullptr);
    EXPECT_EQ(page.findField(13), a);

    CFormInstance form;
    auto* p = new CPageValues();
    form.appendPage(p);
    EXPECT_EQ(form.findPage(0), p);
    p->pageId = 160005;
    EXPECT_EQ(form.findPage(0), nullptr);
    EXPECT_EQ(form.findPage(160005), p);
}

// A form's pages are found by their ids' distance from the form's first id; repeated ids, ids
// changed after a lookup, ids of another form and a form number changed are found as the scan
// finds them.
TEST(FormListIndex, PagesOfTheFormAndOthers)
{
    CFormInstance form;
    form.formNo = 160;
    auto add = [&](int id) {
        auto* p = new CPageValues();
        p->pageId = id;
        form.appendPage(p);
        return p;
    };
    CPageValues* p0 = add(160000);
    CPageValues* p5 = add(160005);
    CPageValues* again = add(160005);
    EXPECT_EQ(form.findPage(160005), p5);
    EXPECT_EQ(form.findPage(160000), p0);
    EXPECT_EQ(form.findPage(161005), nullptr);
    EXPECT_EQ(form.findPage(5), nullptr);
    EXPECT_EQ(form.findPage(-160005), nullptr);

    p5->pageId = 160010; // changed after the lookups
    EXPECT_EQ(form.findPage(160005), again);
    EXPECT_EQ(form.findPage(160010), p5);

    CPageValues* other = add(161005); // ends as 160005 does
    CPageValues* negative = add(-5);
    EXPECT_EQ(form.findPage(161005), other);
    EXPECT_EQ(form.findPage(160005), again);
    EXPECT_EQ(form.findPage(160010), p5);
    EXPECT_EQ(form.findPage(-5), negative);
    EXPECT_EQ(form.findPage(995), nullptr);
    other->pageId = 160001;
    EXPECT_EQ(form.findPage(161005), nullptr);
    EXPECT_EQ(form.findPage(160001), other);

    form.formNo = 161; // the index stays as it was built
    EXPECT_EQ(form.findPage(160001), other);
    EXPECT_EQ(form.findPage(161001), nullptr);
    form.pages.remove(other);
    form.invalidateIndex();
    delete other;
    EXPECT_EQ(form.findPage(160001), nullptr);
    EXPECT_EQ(form.findPage(160010), p5);
}

TEST(FormListIndex, RenumberedDuplicatedAndRemovedInstances)
{
    CForm2Dlist list;
    CFormInstance* first = bareInstance(160, 1);
    CFormInstance* second = bareInstance(160, 2);
    list.appendInstance(first);
    list.appendInstance(second);
    EXPECT_EQ(list.findForm(160, 2), second);

    second->instance = 3; // renumbered in place
    EXPECT_EQ(list.findForm(160, 2), nullptr);
    EXPECT_EQ(list.findForm(160, 3), second);

    // The first of a duplicated key in list order, then the next once it is gone.
    CFormInstance* duplicate = bareInstance(160, 1);
    list.appendInstance(duplicate);
    EXPECT_EQ(list.findForm(160, 1), first);
    list.removeForm(160, 1);
    EXPECT_EQ(list.findForm(160, 1), duplicate);

    // Items appended to the public list directly.
    CFormInstance* direct = bareInstance(225, 1);
    list.instances.append(direct);
    ++list.count;
    EXPECT_EQ(list.findForm(225, 1), direct);

    CForm2Dlist other;
    other.swap(list);
    EXPECT_EQ(list.findForm(225, 1), nullptr);
    EXPECT_EQ(other.findForm(225, 1), direct);
    other.deleteAll();
    EXPECT_EQ(other.findForm(160, 3), nullptr);
}

// The walks and findInSeries as a scan of the list answers them.
struct Scan {
    const CForm2Dlist& list;
    template <class Key, class Pred>
    std::vector<int> numbers(Key key, Pred pred) const
    {
        std::vector<int> out;
        for (const CFormInstance* f : list.instances)
            if (pred(f))
                out.push_back(key(f));
        std::sort(out.begin(), out.end());
        return out;
    }
    static int first(const std::vector<int>& v) { return v.empty() ? 0 : v.front(); }
    static int last(const std::vector<int>& v) { return v.empty() ? 0 : v.back(); }
    static int next(const std::vector<int>& v, int n)
    {
        const auto it = std::upper_bound(v.begin(), v.end(), n);
        return it == v.end() ? 0 : *it;
    }
    static int previous(const std::vector<int>& v, int n)
    {
        const auto it = std::lower_bound(v.begin(), v.end(), n);
        return it == v.begin() ? 0 : *std::prev(it);
    }
    const CFormInstance* inSeries(int attachmentNo, int seriesNo) const
    {
        for (const CFormInstance* f : list.instances)
            if (f->series == seriesNo && f->attachmentNo == attachmentNo)
                return f;
        return nullptr;
    }
    const CFormInstance* form(int formNo, int instance) const
    {
        for (const CFormInstance* f : list.instances)
            if (f->formNo == formNo && f->instance == instance)
                return f;
        return nullptr;
    }
};

// Every way the program changes a list, in a random order over few numbers (so that numbers repeat,
// and 0 and negative numbers occur): after each change every lookup answers as the scan does.
TEST(FormListIndex, WalksAndLookupsAnswerAsTheScanAfterEveryKindOfChange)
{
    CForm2Dlist list;
    const Scan scan{list};
    unsigned seed = 12345;
    auto random = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
    };
    auto some = [&]() -> CFormInstance* {
        if (list.instances.isEmpty())
            return nullptr;
        return list.instances.getAt(static_cast<std::size_t>(random(0, static_cast<int>(list.count) - 1)));
    };
    for (int step = 0; step < 3000; ++step) {
        const int kind = random(0, 9);
        SCOPED_TRACE(::testing::Message() << "step " << step << " kind " << kind);
        if (kind <= 2) {
            list.addForm(random(1, 3), random(-1, 6), random(-1, 8), 0, random(1, 3), 0);
        } else if (kind == 3) {
            // The archive's way: appended empty, the numbers read afterwards.
            CFormInstance* f = bareInstance(0, 0);
            list.appendInstance(f);
            if (random(0, 1)) {
                f->formNo = random(1, 3);
                f->instance = random(-1, 6);
                f->attachmentNo = random(-1, 8);
                f->series = random(1, 3);
            }
        } else if (kind == 4) {
            if (CFormInstance* f = some())
                list.removeForm(f->formNo, f->instance);
        } else if (kind == 5) {
            // Renumbered in place, as the form manager and the check do.
            if (CFormInstance* f = some()) {
                switch (random(0, 3)) {
                case 0: f->instance = random(-1, 6); break;
                case 1: f->attachmentNo = random(-1, 8); break;
                case 2: f->series = random(1, 3); break;
                default: ++f->attachmentNo; break;
                }
            }
        } else if (kind == 6) {
            // One taken out of the public list and another put in: the caller says so.
            if (CFormInstance* f = some()) {
                list.instances.remove(f);
                delete f;
                list.instances.append(bareInstance(random(1, 3), random(-1, 6)));
                list.invalidateIndex();
            }
        } else if (kind == 7 && random(0, 3) == 0) {
            list.deleteAll();
        }
        for (int formNo = 1; formNo <= 3; ++formNo) {
            const std::vector<int> numbers =
                scan.numbers([](const CFormInstance* f) { return f->instance; },
                             [&](const CFormInstance* f) { return f->formNo == formNo; });
            ASSERT_EQ(list.firstInstance(formNo), Scan::first(numbers));
            ASSERT_EQ(list.lastInstance(formNo), Scan::last(numbers));
            for (int n = -2; n <= 7; ++n) {
                ASSERT_EQ(list.nextInstance(formNo, n), Scan::next(numbers, n)) << formNo << " " << n;
                ASSERT_EQ(list.previousInstance(formNo, n), Scan::previous(numbers, n)) << formNo << " " << n;
                ASSERT_EQ(list.findForm(formNo, n), scan.form(formNo, n)) << formNo << " " << n;
            }
        }
        for (int seriesNo = 0; seriesNo <= 3; ++seriesNo) {
            const std::vector<int> numbers =
                scan.numbers([](const CFormInstance* f) { return f->attachmentNo; },
                             [&](const CFormInstance* f) { return f->series == seriesNo; });
            ASSERT_EQ(list.firstAttachmentNumber(seriesNo), Scan::first(numbers));
            ASSERT_EQ(list.lastAttachmentNumber(seriesNo), Scan::last(numbers));
            for (int n = -2; n <= 9; ++n) {
                ASSERT_EQ(list.nextAttachmentNumber(n, seriesNo), Scan::next(numbers, n)) << seriesNo << " " << n;
                ASSERT_EQ(list.previousAttachmentNumber(n, seriesNo), Scan::previous(numbers, n));
                ASSERT_EQ(list.findInSeries(n, seriesNo), scan.inSeries(n, seriesNo)) << seriesNo << " " << n;
            }
        }
        const std::vector<int> series =
            scan.numbers([](const CFormInstance* f) { return f->series; }, [](const CFormInstance*) { return true; });
        ASSERT_EQ(list.firstSeries(), Scan::first(series));
        ASSERT_EQ(list.lastSeries(), Scan::last(series));
        for (int n = -1; n <= 4; ++n)
            ASSERT_EQ(list.nextSeries(n), Scan::next(series, n)) << n;
    }
}

} // namespace
