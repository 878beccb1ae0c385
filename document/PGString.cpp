#include "document/PGString.h"

#include <string>

void CPGString::persist(kit::Archive& archive)
{
    if (archive.isStoring()) {
        zString::persist(archive);
        return;
    }
    std::int32_t length = 0;
    if (!archive.readInt(length))
        return;
    if (length < 1 || length > maxLength) {
        archive.setErrorState(kit::Archive::failed);
        return;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (archive.readBytes(bytes.data(), bytes.size()))
        text_ = RWCString(std::move(bytes));
}
