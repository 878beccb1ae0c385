#include "tax/pages/EntityTaxDialogs.h"

#include "forms/model/VtForm.h"
#include "kit/ui/Gateway.h"
#include "tax/pages/EntityTaxPage.h"

#include <algorithm>

namespace entitydialogs {

using taxdialogs::Binding;
using taxdialogs::BindKind;

namespace {

constexpr int kInterestButton = 120, kBasisButton = 121, kForeignTaxButton = 132;

// The storm-felled-forest controls of the company's basis dialog.
constexpr int kVolume = 126, kGrowth = 127, kStormReduction = 128;
// The reduction: 50 kronor per m3fub above the larger of the annual growth and 200.
constexpr double kGrowthFloor = 200, kPerCubicMetre = 50;

std::vector<Binding> companyBasis()
{
    return {{114, 1},  {115, 2},  {116, 3},  {117, 4},  {100, 7},  {108, 10}, {107, 11},
            {109, 13}, {101, 15}, {102, 17}, {105, 18}, {106, 19}, {104, 27}, {125, 28},
            {112, 29}, {103, 34}, {110, 35}, {126, 57}, {127, 58}, {128, 59}};
}

std::vector<Binding> foundationBasis()
{
    return {{114, 1},  {115, 2},  {116, 3},  {117, 4},  {100, 7},  {108, 10}, {107, 11}, {109, 13}, {101, 15},
            {102, 17}, {105, 18}, {106, 19}, {104, 27}, {112, 29}, {111, 30}, {103, 34}, {110, 35}, {113, 8}};
}

// The foreign-tax credit: seventeen amounts in store order, then the manual-entry box.
std::vector<Binding> foreignTax()
{
    const int controls[] = {114, 115, 116, 117, 142, 143, 100, 113, 144, 108, 107, 154, 109, 155, 101, 156, 102};
    std::vector<Binding> b;
    for (int i = 0; i < 17; ++i)
        b.push_back({controls[i], i + 1});
    b.push_back({145, 18, BindKind::Check});
    return b;
}

template <class Dialog>
void run(CEntityTaxPage& page, int resourceId, TaxKind kind)
{
    Dialog d(nullptr, resourceId, *page.getFormList(), page.forms().nextYear, kind);
    kit::gateway().runModal(d);
}

} // namespace

int resourceFor(TaxKind kind, int button, bool nextYear)
{
    const bool company = kind == TaxKind::Company;
    switch (button) {
    case kInterestButton: return company ? (nextYear ? 732 : 731) : (nextYear ? 734 : 733);
    case kBasisButton: return company ? (nextYear ? 687 : 705) : (nextYear ? 686 : 706);
    case kForeignTaxButton: return company ? (nextYear ? 741 : 740) : (nextYear ? 743 : 742);
    default: return 0;
    }
}

void openForButton(CEntityTaxPage& page, int button)
{
    if (!page.getFormList())
        return;
    const TaxKind kind = page.forms().foundation ? TaxKind::Foundation : TaxKind::Company;
    const int resource = resourceFor(kind, button, page.forms().nextYear);
    switch (button) {
    case kInterestButton: run<DEntityKIRanta>(page, resource, kind); break;
    case kBasisButton: run<DEntityUnderlag>(page, resource, kind); break;
    case kForeignTaxButton: run<DEntityUtl>(page, resource, kind); break;
    default: break;
    }
}

// ---- the basis

DEntityUnderlag::DEntityUnderlag(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear,
                                 TaxKind kind)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 0, kind == TaxKind::Company ? 2005 : 2006,
                       kind == TaxKind::Company ? companyBasis() : foundationBasis(), kind)
{
}

void DEntityUnderlag::checkControl(int id)
{
    if (kind() != TaxKind::Company || (id != kVolume && id != kGrowth))
        return;
    const double over = getField(kVolume) - std::max(getField(kGrowth), kGrowthFloor);
    setField(kStormReduction, std::max(0.0, over) * kPerCubicMetre);
}

bool DEntityUnderlag::loads(const Binding& b, CVtForm& p) const
{
    // A storm-felled-forest field of 0 leaves its control as it shows (empty when the dialog opens).
    if (kind() == TaxKind::Company && (b.control == kVolume || b.control == kGrowth || b.control == kStormReduction))
        return p.getFieldValue(fieldId(b.fieldNo)) != 0;
    return true;
}

void DEntityUnderlag::afterLoad(CVtForm&)
{
    enableControl(117, false);
    if (kind() == TaxKind::Company)
        for (int id : {kVolume, kGrowth, kStormReduction})
            enableControl(id, true);
}

// ---- the foreign-tax credit

DEntityUtl::DEntityUtl(kit::gui::Window* owner, int resourceId, CForm2Dlist& list, bool nextYear, TaxKind kind)
    : CPersonTaxDialog(owner, resourceId, list, nextYear, 2, 2200, foreignTax(), kind)
{
}

void DEntityUtl::afterLoad(CVtForm& p)
{
    const bool manual = static_cast<int>(p.getFieldValue(fieldId(18))) != 0;
    enableControl(115, manual);
    enableControl(116, manual);
    for (int id : {117, 100, 144, 107, 154})
        enableControl(id, false);
}

} // namespace entitydialogs
