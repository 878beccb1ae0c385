#include "returnforms/main/MainFieldRules.h"

#include "forms/model/FieldRules.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"

namespace {

// INK2: the result of the account schedule R2's last page.
double r2Result(const CVtForm& f)
{
    return f.sumOverAttachments(form::INK2, form::R2, 136005067);
}

constexpr FieldRule kRules[] = {
    {"INK2 transfer from R2 010", FieldRuleKind::Transfer,
     [](int page, int field) { return page == 135005 && field == 135005010; },
     [](const CVtForm& f, int) {
         return std::vector<kit::MenuItem>{kit::MenuItem(
             formcmd::Transfer1, "Överför " + menuAmountText(r2Result(f)) + " från räkenskapschemats sista sida")};
     },
     [](CVtForm& f, const FieldRuleTarget& at, int) {
         f.setFieldValue(135005010, r2Result(f), at.instance);
         f.fieldChanged(135005010);
     }},
};

} // namespace

void installMainFieldRules()
{
    registerFieldRules(kRules);
}
