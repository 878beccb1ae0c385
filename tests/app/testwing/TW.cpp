/*
 * Counts each call and returns 1, without calling CVtForm's own recalculate.
 */
#include "tests/app/testwing/TW.h"

int CTW_1::recalculate()
{
    ++recalculations;
    return 1;
}
