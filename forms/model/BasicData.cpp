/*
 * Compares a civil-status text with both wordings of one status.
 */
#include "forms/model/BasicData.h"

bool civilstatus::isOlderEstateText(const RWCString& text)
{
    return text == DodsboTidigare || text == DodsboTidigareAlt;
}
