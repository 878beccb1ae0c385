// The lookups by key must answer as a scan of the lists in order would, whatever was changed
// behind the index's back.

#include "forms/model/FormLists.h"

#include <gtest/gtest.h>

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

} // namespace
