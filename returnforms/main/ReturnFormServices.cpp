/*
 * Connects the form base's service hooks to the document layer, so that forms can read another
 * return file without depending on that layer themselves. The hooks are only assigned here; the
 * reading happens when a form calls them. Installation therefore has to come before the first such
 * call.
 */
#include "returnforms/main/ReturnFormServices.h"

#include "document/LinkedTaxpayerRead.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/VtForm.h"
#include "returnforms/main/MainFieldRules.h"

#include <memory>

void installReturnFormServices()
{
    vtFormServices().readPersonOrgNr = [](const RWCString& path, RWCString& number) {
        // The header read fills this part, and the number is taken from it. If the read fails, the
        // caller's number is left untouched and false is returned.
        auto part = std::make_unique<CPrivatePart>();
        CPublicPart header(RWCString(), 0, 0);
        if (!readDocumentHeader(path, &header, part.get(), 0))
            return false;
        number = part->getPersonalNo();
        return true;
    };
    linkedTaxpayerReader() = readLinkedTaxpayer;
    installMainFieldRules();
}
