/*
 * Gathers the taxpayer's name, number, address and phones from one source, chosen once for the
 * whole set: a value that comes back empty from the BAS snapshot is not filled in from the
 * taxpayer part.
 */
#include "returnforms/supplementary/TaxpayerIdentity.h"

#include "forms/model/BasicData.h"
#include "forms/model/FormNumbers.h"

TaxpayerIdentity readTaxpayerIdentity(const CVtForm& page)
{
    TaxpayerIdentity id;
    if (page.formExists(form::BAS, 1)) {
        CBasFormData bas;
        page.readBasFormData(bas);
        id.name = bas.name;
        id.number = bas.personOrgNr;
        id.street = bas.street;
        id.postal = bas.postalAddress;
        id.homePhone = bas.homePhone;
        id.workPhone = bas.workPhone;
        id.municipality = bas.municipality;
        id.parish = bas.parish;
        // The only value of this branch that the snapshot structure does not supply; the page is
        // asked for it.
        id.addressLine = page.getBasAddressLine();
    } else {
        id.name = page.getNamn();
        id.number = page.getPersonOrgNummer();
        id.street = page.getGatuadress();
        id.postal = page.getPostadress();
        id.homePhone = page.getTelefonBostad();
        id.workPhone = page.getTelefonArbete();
        id.municipality = page.getKommun();
        id.parish = page.getForsamling();
        id.addressLine = page.getAddressLine();
    }
    return id;
}
