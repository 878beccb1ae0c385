/*
 * Ties page ids to classes; 998005 has no factory of its own.
 */
#include "tests/app/testwing/Pages.h"

#include "tests/app/testwing/TW.h"

namespace {

constexpr PageRow kPages[] = {
    {998000, "CTW_1", makePage<CTW_1>},
    {998005, "CTW_2"},
};

} // namespace

PageTable testWingPages()
{
    return kPages;
}
