#pragma once
// CPublicPart: the header of a saved return. It names the program that saved the return and carries
// its two version numbers; checked against the running program's own header it decides whether the
// file is refused, read as it is, or read and converted from an older version.
//
// Stored: program name (text), version (int32), version2 (int32). A header written by this program
// is 20 bytes. The five check results and the check message live in memory only.

#include "kit/archive/Storable.h"

#include <cstdint>

class CPublicPart : public zStorable {
public:
    CPublicPart() = default;
    CPublicPart(const RWCString& programName, std::int32_t version, std::int32_t version2);
    // Copies as copyFrom does; the check message starts empty.
    CPublicPart(const CPublicPart& other);
    CPublicPart& operator=(const CPublicPart& other);

    // Copies the name, both numbers and the five check results; the check message stays as it was.
    void copyFrom(const CPublicPart& other);

    const kit::StorableClass* classDescriptor() const override;
    void persist(kit::Archive& archive) override;

    // Called on a header read from a file with the running program's header: sets the check results
    // and the message that explains a refusal (empty when none).
    void checkCompatibility(const CPublicPart& program);

    const RWCString& getProgramName() const { return programName_; }
    std::int32_t getVersion() const { return version_; }
    std::int32_t getVersion2() const { return version2_; }
    int getNameMatches() const { return nameMatches_; }
    int getNotNewer() const { return notNewer_; }
    int getNotNewer2() const { return notNewer2_; }
    int getOk() const { return ok_; }
    int getNeedsConversion() const { return needsConversion_; }
    const RWCString& getCheckMessage() const { return checkMessage_; }

private:
    RWCString programName_;
    std::int32_t version_ = 0;
    std::int32_t version2_ = 0;
    int nameMatches_ = 1;
    int notNewer_ = 1;
    int notNewer2_ = 1;
    int ok_ = 1;
    int needsConversion_ = 1;
    RWCString checkMessage_;
};
