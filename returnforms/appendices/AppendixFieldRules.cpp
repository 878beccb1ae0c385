#include "returnforms/appendices/AppendixFieldRules.h"

#include "core/StringUtil.h"
#include "forms/model/FieldRules.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"

namespace {

using kit::MenuItem;

void write(CVtForm& form, const FieldRuleTarget& at, int fieldId, double value)
{
    form.setFieldValue(fieldId, value, at.instance);
    form.fieldChanged(fieldId);
}

bool isFieldOf(int field, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (field == id)
            return true;
    return false;
}

// The owner's share of BN and BNM: own value, 100, 50, 33.33 or 25 per cent into the share field.
void applyOwnerShare(CVtForm& f, const FieldRuleTarget& at, int choice)
{
    const double shares[] = {0.0, 100.0, 50.0, 33.33, 25.0};
    if (choice >= 0 && choice <= 4)
        write(f, at, at.fieldId - 1, shares[choice]);
}

// BNM: a quarter of each VAT-liable expense as its VAT.
void quarterVat(CVtForm& f, const FieldRuleTarget& at, int choice)
{
    if (choice != 0)
        return;
    auto quarter = [&](int target, int source) {
        f.setFieldValue(target, roundHalfUp(f.getFieldValue(source, at.instance) * 0.25), at.instance);
    };
    quarter(662000027, 662000026);
    f.setFieldValue(662000030, 0.0, at.instance);
    for (int target : {662000033, 662000036, 662000039, 662000042})
        quarter(target, target - 1);
    f.setFieldValue(662000045, 0.0, at.instance);
    quarter(662000048, 662000047);
    f.fieldChanged(662000027);
}

// BOKALK: the municipality chosen from the tax table with its parish, code and rates.
void fetchMunicipalTax(CVtForm& f, const FieldRuleTarget& at, int)
{
    const int field = at.fieldId;
    const int inst = at.instance;
    KommunRecord row;
    const auto& choose = vtFormServices().chooseFromTaxTable;
    if (choose && choose(row)) {
        f.setFieldText(field, trimRight(row.kommun()), inst);
        f.setFieldText(field + 2, row.forsamling(), inst);
        const int codeField = field == 810005025 ? 810005100 : field == 810005040 ? 810005101 : 810005102;
        f.setFieldText(codeField, row.kod(), inst);
        const double municipal = tableRateValue(row.tax());
        const double church = tableRateValue(row.ftax());
        const int whole = field == 810005040 ? 810000023 : 810000013;
        f.setFieldValue(field + 1, f.isXSet(whole, inst) ? municipal : municipal - church, inst);
        f.setFieldValue(field + 3, church, inst);
        f.fieldChanged(field);
    }
}

constexpr FieldRule kRules[] = {
    {"BN BNM Automatik 059 095", FieldRuleKind::Automatik,
     [](int, int field) { return isFieldOf(field, {661000059, 661000095, 662000059, 662000095}); }, nullptr,
     [](CVtForm& f, const FieldRuleTarget& at, int) {
         f.setFieldValue(at.fieldId, -1.0, at.instance);
         f.CUxForm::fieldChanged(at.fieldId);
     }},
    {"BN BNM owner's share 053", FieldRuleKind::Share,
     [](int, int field) { return field == 661000053 || field == 662000053; },
     [](const CVtForm&, int) {
         return std::vector<MenuItem>{MenuItem(13991, "Eget värde"), MenuItem(13992, "Min andel 100 %"),
                                      MenuItem(13993, "Min andel 50 %"), MenuItem(13994, "Min andel 33 %"),
                                      MenuItem(13995, "Min andel 25 %")};
     },
     applyOwnerShare},
    {"BNM VAT on income 021", FieldRuleKind::Share, [](int, int field) { return field == 662000021; },
     [](const CVtForm&, int) {
         return std::vector<MenuItem>{MenuItem(13992, "Beräkna 25% på momspliktig intäkt"),
                                      MenuItem(13993, "Beräkna 12% på momspliktig intäkt"),
                                      MenuItem(13994, "Beräkna 6% på momspliktig intäkt")};
     },
     [](CVtForm& f, const FieldRuleTarget& at, int choice) {
         const double rates[] = {0.0, 0.25, 0.12, 0.06};
         if (choice >= 1 && choice <= 3)
             write(f, at, 662000021, roundHalfUp(f.getFieldValue(662000020, at.instance) * rates[choice]));
     }},
    {"BNM VAT on expenses 027", FieldRuleKind::Share, [](int, int field) { return field == 662000027; },
     [](const CVtForm&, int) {
         return std::vector<MenuItem>{MenuItem(13991, "Beräkna 25% på momspliktiga utgifter")};
     },
     quarterVat},
    {"BOKALK municipal tax", FieldRuleKind::FieldCommand,
     [](int, int field) { return isFieldOf(field, {810005025, 810005040, 810005064}); },
     [](const CVtForm&, int) { return std::vector<MenuItem>{MenuItem(14000, "Hämta kommunalskatt")}; },
     fetchMunicipalTax},
};

} // namespace

void installAppendixFieldRules()
{
    registerFieldRules(kRules);
}
