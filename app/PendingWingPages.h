#pragma once
// Pages of forms whose wing has no folder yet, kept here until it has: each table moves whole into
// its wing's Pages.cpp and leaves the page factory's list of wings under the wing's own name.
//   the import forms (IMPORT, ETRADE) -> exchange/transfer

#include "forms/model/PageRows.h"

PageTable importPages();
