#include "document/LinkedTaxpayerRead.h"

#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/win/Files.h"

#include <cstdint>
#include <memory>

bool readLinkedTaxpayer(const RWCString& path, LinkedTaxpayer& out)
{
    constexpr std::int64_t kMaxReturnBytes = 64 * 1024 * 1024;
    if (path.isNull() || !kit::isRegularFile(path) || kit::fileSize(path) > kMaxReturnBytes)
        return false;
    auto part = std::make_unique<CPrivatePart>();
    CPublicPart header(RWCString(), 0, 0);
    if (!readDocumentHeader(path, &header, part.get(), 0))
        return false;
    out.personalNo = part->getPersonalNo();
    out.namn = part->getNamn();
    out.gatuadress = part->getGatuadress();
    out.postnummer = part->getPostnummer();
    out.postort = part->getPostort();
    out.kommun = part->getKommun();
    out.forsamling = part->getForsamling();
    out.lkfKod = part->getLkfKod();
    out.kommunalskatt = part->getKommunalskatt();
    out.kyrkoavgift = part->getKyrkoavgift();
    out.begravningsavgift = part->getBegravningsavgift();
    return true;
}
