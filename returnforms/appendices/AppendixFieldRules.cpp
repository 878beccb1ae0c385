/*
 * Adds a popup command to three municipality fields that fills in a whole row of the tax table at
 * once. The rule's first lambda decides which fields carry the command, the second supplies the
 * menu item, and the fetch function opens the table and writes the chosen row around the clicked
 * field.
 */
#include "returnforms/appendices/AppendixFieldRules.h"

#include "core/StringUtil.h"
#include "forms/model/FieldRules.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ReferenceTable.h"
#include "forms/model/VtForm.h"

namespace {

using kit::MenuItem;

bool isFieldOf(int field, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (field == id)
            return true;
    return false;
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
        // Parish and rates lie at fixed distances from the name field, the code does not, so it is
        // paired by number.
        const int codeField = field == 810005025 ? 810005100 : field == 810005040 ? 810005101 : 810005102;
        f.setFieldText(codeField, row.kod(), inst);
        const double municipal = tableRateValue(row.tax());
        const double church = tableRateValue(row.ftax());
        const int whole = field == 810005040 ? 810000023 : 810000013;
        // A rate of 32.50 with a church rate of 1.00 stays 32.50 when the box is ticked and
        // becomes 31.50 otherwise.
        f.setFieldValue(field + 1, f.isXSet(whole, inst) ? municipal : municipal - church, inst);
        f.setFieldValue(field + 3, church, inst);
        // Reported after all the writes, so what the form recomputes in response can read the
        // complete row.
        f.fieldChanged(field);
    }
}

constexpr FieldRule kRules[] = {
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
