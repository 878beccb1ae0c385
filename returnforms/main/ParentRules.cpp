#include "returnforms/main/ParentRules.h"

namespace {

constexpr ParentRule kRules[] = {
    {"R2 under INK2", 135, {136}, 135},
    {"4C and R4 under INK4", 140, {138, 141}, 140},
    {"R2 under INK2 in other returns", parent::OtherMainForms, {136}, 135},
    {"R4 under INK4 in other returns", parent::OtherMainForms, {141}, 140},
};

} // namespace

ParentRuleTable mainParentRules()
{
    return kRules;
}
