#include "check/Pages.h"

#include "check/DEKCHECK.h"
#include "check/INFO.h"

namespace {

constexpr PageRow kPages[] = {
    {945000, "CINFO", makePage<CINFO>},
    {947000, "CDEKCHECK_1", makePage<CDEKCHECK_1>},
};

} // namespace

PageTable returnCheckPages()
{
    return kPages;
}
