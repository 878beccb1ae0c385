#pragma once
// CPGString: a stored text whose read is guarded. Writing is that of zString; reading accepts only a
// stored length of 1 to 29 and refuses any other with the archive's error state 2, reading no text
// bytes and keeping the text's value. The header's program name is read through it.

#include "kit/archive/Storable.h"

class CPGString : public zString {
public:
    static constexpr std::int32_t maxLength = 29;

    CPGString() = default;
    CPGString(const RWCString& text) : zString(text) {}

    void persist(kit::Archive& archive) override;
};
