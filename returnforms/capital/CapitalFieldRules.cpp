#include "returnforms/capital/CapitalFieldRules.h"

#include "forms/model/FieldRules.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace {

// The N3A pick of K15A and K15B: name and amount of an N3A instance.
struct N3aChoice {
    RWCString name;
    double amount = 0;
};

N3aChoice readN3a(const CUxForm& form, int instance)
{
    N3aChoice c;
    form.getFieldText(c.name, 196000003, instance);
    const double loss = form.getFieldValue(196010036, instance);
    c.amount = loss == 0.0 ? form.getFieldValue(196010035, instance) : -loss;
    return c;
}

bool isK15Page(int page, int)
{
    return page == 120000 || page == 210000;
}

// One item per named N3A instance.
std::vector<kit::MenuItem> n3aItems(const CVtForm& form, int)
{
    std::vector<kit::MenuItem> items;
    int running = 0;
    for (int n = form.firstInstance(form::N3A); n != 0; n = form.nextInstance(form::N3A, n)) {
        const N3aChoice c = readN3a(form, n);
        if (!c.name.isNull())
            items.emplace_back(formcmd::FieldCommandFirst + running++,
                               "Från N3A: " + c.name + " : " + menuAmountText(c.amount) + " kr");
    }
    if (items.empty())
        items.emplace_back(formcmd::FieldCommandFirst, "Inga namn inmatade på N3A blanketten/blanketterna");
    return items;
}

// The chosen N3A's name and amount into the name and amount pair of the field.
void pickN3a(CVtForm& form, const FieldRuleTarget& at, int command)
{
    const int wanted = command - formcmd::FieldCommandFirst;
    N3aChoice chosen;
    int running = 0;
    for (int n = form.firstInstance(form::N3A); n != 0; n = form.nextInstance(form::N3A, n)) {
        chosen = readN3a(form, n);
        if (chosen.name.isNull())
            continue;
        if (running++ == wanted)
            break;
    }
    static constexpr int k15a[][2] = {{6, 9}, {12, 15}, {18, 21}, {24, 27}};
    static constexpr int k15b[][2] = {{6, 9}, {12, 15}, {24, 27}, {30, 33}};
    const auto& pairs = at.pageId == 120000 ? k15a : k15b;
    const int base = at.pageId * 1000;
    for (const auto& p : pairs) {
        if (at.fieldId == base + p[0] || at.fieldId == base + p[1]) {
            form.setFieldText(base + p[0], chosen.name, at.instance);
            form.setFieldValue(base + p[1], chosen.amount, at.instance);
            form.fieldChanged(base + p[1]);
        }
    }
}

constexpr FieldRule kRules[] = {
    {"K15A K15B pick from N3A", FieldRuleKind::FieldCommand, isK15Page, n3aItems, pickN3a},
};

} // namespace

void installCapitalFieldRules()
{
    registerFieldRules(kRules);
}
