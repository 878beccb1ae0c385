#include "app/PendingWingPages.h"

namespace {

constexpr PageRow kReturnCheck[] = {
    {945000, "CINFO"},
    {947000, "CDEKCHECK_1"},
};

constexpr PageRow kImport[] = {
    {890000, "CIMPORT_1"},
    {891000, "CETRADE_1"},
};

} // namespace

PageTable returnCheckPages()
{
    return kReturnCheck;
}

PageTable importPages()
{
    return kImport;
}
