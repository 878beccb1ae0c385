#include "app/PendingWingPages.h"

namespace {

constexpr PageRow kImport[] = {
    {890000, "CIMPORT_1"},
    {891000, "CETRADE_1"},
};

} // namespace

PageTable importPages()
{
    return kImport;
}
