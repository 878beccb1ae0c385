#pragma once
// Reads the taxpayer part of a return named inside the open one (forms/model/LinkedTaxpayer.h):
// only an existing plain file no larger than any return, read only, its lock and read-only mark
// left alone. True with the values.

#include "forms/model/LinkedTaxpayer.h"

bool readLinkedTaxpayer(const RWCString& path, LinkedTaxpayer& out);
