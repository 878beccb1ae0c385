#include "tax/pages/PersonTaxDialogs.h"

namespace taxdialogs {

bool openForResultField(CVtForm&, long, bool)
{
    return false;
}

} // namespace taxdialogs
