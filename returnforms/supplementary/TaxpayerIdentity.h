#pragma once
// The identity the applications, the notification 4620 and the preliminary forms write: the BAS
// snapshot when the return holds BAS instance 1 (its name carries the c/o line), otherwise the
// taxpayer part.

#include "forms/model/VtForm.h"

struct TaxpayerIdentity {
    RWCString name, number, street, postal, addressLine, homePhone, workPhone, municipality, parish;
};
TaxpayerIdentity readTaxpayerIdentity(const CVtForm& page);
