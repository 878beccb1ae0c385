// The main window's refresh after an edit of a personal return with its tax calculation of both
// years and a few appendices: whatever refreshes of the calculation it leaves out, the return it
// leaves is the one a refresh of the calculation and its reports without leaving anything out
// would leave, after each of many varied edits.

#include "tests/app/MainWindowFixture.h"
#include "forms/model/UxForm.h"
#include "forms/model/VtForm.h"
#include "forms/window/FieldControls.h"
#include "forms/window/FormExterior.h"
#include "tax/pages/PersonReports.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFinalTax = 900005022;

// Every instance and every value of the return, one line each: numbers by their bits, texts, flags,
// table cells.
std::vector<std::string> everyValue(const CForm2Dlist& list)
{
    std::vector<std::string> lines;
    for (const CFormInstance* f : list.instances) {
        std::ostringstream head;
        head << f->formNo << "/" << f->instance << " attachment " << f->attachmentNo << " parent "
             << f->parentAttachmentNo << " series " << f->series << " flags " << f->flags;
        lines.push_back(head.str());
        for (const CPageValues* p : f->pages)
            for (const CFieldValue* v : p->fields) {
                std::ostringstream s;
                s << f->formNo << "/" << f->instance << " " << p->pageId << "/" << v->fieldNo << " number "
                  << std::hex << std::bit_cast<std::uint64_t>(v->number) << " flags " << v->flags << " text '"
                  << v->text.data() << "'";
                if (const CFieldTable* t = v->getTable()) {
                    const zTableLargeModel& m = t->model();
                    for (int r = 1; r <= m.rows(); ++r)
                        for (int c = 1; c <= m.columns(); ++c)
                            s << " [" << c << "," << r << "]'" << m.cell(c, r).data() << "'";
                }
                lines.push_back(s.str());
            }
    }
    return lines;
}

// The lines of `after` that differ from `before`, the first few.
std::string differences(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::ostringstream out;
    if (before.size() != after.size())
        out << before.size() << " lines before, " << after.size() << " after\n";
    int shown = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size() && shown < 8; ++i)
        if (before[i] != after[i]) {
            out << "  " << before[i] << "\n  -> " << after[i] << "\n";
            ++shown;
        }
    return out.str();
}

class PersonCalculationRefresh : public MainWindowTest {
protected:
    CUxForm values() { return CUxForm(&list(), 0, 0); }
    double value(int fieldId) { return values().getFieldValue(fieldId, 1); }

    // An instance of the appendix in series 1 under INK1; its instance number.
    int attach(int formNo)
    {
        const int parent = list().findForm(102, 1)->attachmentNo;
        const int instance = list().lastInstance(formNo) + 1;
        list().addForm(formNo, instance, list().lastAttachmentNumber(1) + 1, parent, 1, 0);
        return instance;
    }
    // The id of the n-th field of the kind on the page of instance 1 of its form; 0 when none.
    int nthField(int pageId, std::uint32_t kind, int n)
    {
        const CFormInstance* f = list().findForm(pageId / 1000, 1);
        const CPageValues* p = f ? f->findPage(pageId) : nullptr;
        if (p)
            for (const CFieldValue* v : p->fields)
                if ((v->flags & kind) && !(v->flags & TABLE_FIELD) && n-- == 0)
                    return pageId * 1000 + v->fieldNo;
        return 0;
    }
    // Typed into a field of the INK1 page shown, then the field left for another: the page's and the
    // main window's refreshes and the status line's tax figure follow.
    void typeIntoInk1(int fieldNo, const char* text)
    {
        CFormInterior* page = dynamic_cast<CFormExterior*>(w->activeChild())->page();
        page->activateField(page->findControlData(fieldNo), 0, 0);
        auto* field = dynamic_cast<CDoubleField*>(page->currentControl());
        ASSERT_NE(field, nullptr) << fieldNo;
        field->setText(text);
        page->activateField(page->findControlData(fieldNo == 11 ? 12 : 11), 0, 0);
        settle();
    }
    // A change through the field API, then the refreshes a change of the return brings.
    void changed()
    {
        w->recalculatePageInstance(102000, 1);
        w->onMainFormChanged();
        settle();
    }
    // The person calculation and its reports refreshed as the main window does, but outside the
    // scope that leaves refreshes out.
    void refreshWithoutLeavingOut()
    {
        for (const auto& [formNo, pageId] : {std::pair{900, 900000}, {910, 910000}, {980, 980000}, {983, 983000},
                                             {981, 981000}, {984, 984000}})
            w->refreshFormByNumber(formNo, pageId);
    }
};

TEST_F(PersonCalculationRefresh, EveryEditLeavesWhatARefreshLeavingNothingOutLeaves)
{
    const VtFormServices saved = vtFormServices();
    installProgramServices();
    w->settings()->setInt("skatteberakning\\foreslaAutomatikDettaArForFysiker", 1);
    w->settings()->setInt("skatteberakning\\foreslaAutomatikNastaArForFysiker", 1);
    command(691);
    command(746);
    ASSERT_NE(list().findForm(102, 1), nullptr);
    values().setFieldValue(102000010, 320000, 1);
    const int k10 = attach(205), k4 = attach(225), n3a = attach(196), n1 = attach(150), ku = attach(535);
    changed();
    command(872);
    command(873);
    command(746);
    ASSERT_NE(list().findForm(930, 1), nullptr);
    ASSERT_NE(list().findForm(932, 1), nullptr);
    ASSERT_NE(list().findForm(981, 1), nullptr);
    ASSERT_EQ(dynamic_cast<CFormExterior*>(w->activeChild())->getPageId(), 102000);

    const auto number = [&](int formNo, int n) { return nthField(formNo * 1000, NUMERIC_TYPES, n); };
    const auto setNumber = [&](int fieldId, int instance, double amount) {
        ASSERT_NE(fieldId, 0);
        values().setFieldValue(fieldId, amount, instance);
        changed();
    };
    const int ink1Text = nthField(102000, TEXT_FIELD, 0);
    const int ink1Check = nthField(102000, CHECK_BOX, 0);
    struct Edit {
        const char* what;
        std::function<void()> apply;
        bool typed = false;
    };
    const std::vector<Edit> edits = {
        {"salary up", [&] { typeIntoInk1(10, "410000"); }, true},
        {"salary down", [&] { typeIntoInk1(10, "250000"); }, true},
        {"the same salary again", [&] { typeIntoInk1(10, "250000"); }, true},
        {"another income field", [&] { typeIntoInk1(11, "15000"); }, true},
        {"that field cleared", [&] { typeIntoInk1(11, ""); }, true},
        {"a deduction field", [&] { typeIntoInk1(30, "8000"); }, true},
        {"an INK1 text", [&] { values().setFieldText(ink1Text, "Anteckning", 1); changed(); }},
        {"an INK1 check mark", [&] { values().setFieldText(ink1Check, "X", 1); changed(); }},
        {"the check mark cleared", [&] { values().setFieldText(ink1Check, "", 1); changed(); }},
        {"the partner's number", [&] { values().setFieldText(102000943, "19600101-1234", 1); changed(); }},
        {"K10", [&] { setNumber(number(205, 3), k10, 90000); }},
        {"K4", [&] { setNumber(number(225, 5), k4, 12000); }},
        {"N3A", [&] { setNumber(number(196, 4), n3a, 7000); }},
        {"N1", [&] { setNumber(number(150, 6), n1, 20000); }},
        {"a statement of earnings", [&] { setNumber(number(535, 2), ku, 30000); }},
        {"an appendix marked for printing",
         [&] { values().setInstanceMark(205, k10, 1); changed(); }},
        {"a setting between edits",
         [&] {
             w->settings()->setInt("skatteberakning\\foreslaAutomatikKrantaIranta", 1);
             typeIntoInk1(10, "260000");
         },
         true},
        {"the next year's calculation set to manual",
         [&] { values().setFieldText(932000041, "X", 1); values().setFieldText(932000040, "", 1); changed(); }},
        {"salary with the next year manual", [&] { typeIntoInk1(10, "275000"); }, true},
        {"the K10 amount cleared", [&] { setNumber(number(205, 3), k10, 0); }},
    };
    int leftOut = 0;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply();
        leftOut += PersonCalculationScope::skipped();
        const std::vector<std::string> left = everyValue(list());
        const RWCString figure = w->statusLine()->itemText(kTaxStatusItem);
        refreshWithoutLeavingOut();
        EXPECT_EQ(left, everyValue(list())) << differences(left, everyValue(list()));
        // A typed amount shows the tax in the status line.
        if (edit.typed) {
            EXPECT_TRUE(figure.contains(std::to_string(static_cast<long>(value(kFinalTax))).c_str())) << figure.data();
        }
    }
    // The comparison would prove nothing if no refresh had been left out.
    EXPECT_GT(leftOut, 0);
    vtFormServices() = saved;
}

} // namespace

