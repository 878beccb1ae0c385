#pragma once
// The isomorphic stream of the definition files (".ctl", ".gra"): each record is one operation with
// an empty object table. ":" starts a new object followed by its fields; "@" (a reference to an
// object read earlier in the operation, which cannot resolve here) or any other marker is a format
// error that throws RWInternalErr. Values are read only while the file is open, good and not at its
// end, so a record cut short by the end of the file can be dropped by the caller's loop:
//
//     while (file.good()) {
//         Record r;
//         if (!reader.begin()) break;            // end of file before a record
//         reader.readInt32(r.x); ...             // fields
//         if (!file.good()) break;               // cut by the end: drop r
//         keep(r);
//     }

#include "kit/tools/BinFile.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <exception>
#include <string>

// The kit's internal error; its message is why().
class RWInternalErr : public std::exception {
public:
    explicit RWInternalErr(const RWCString& message) : msg_(message) {}
    const char* why() const { return msg_.data(); }
    const char* what() const noexcept override { return msg_.data(); }

private:
    RWCString msg_;
};

namespace kit {

// "[REF] Bad persistence reference"
extern const char* const kBadPersistenceReference;

class IsoReader {
public:
    explicit IsoReader(BinFile& file) : file_(file) {}

    // Reads the marker of the next record. False when the file is not open, in error or at its end,
    // or when it ends before the marker (nothing is read then). Throws RWInternalErr for "@" (after
    // its 32-bit index, when the file holds it) and for any other marker.
    bool begin();

    // Each value is read only while the file is good; otherwise the target stays unchanged.
    bool readByte(std::uint8_t& b);
    bool readChar(char& c);
    bool readInt32(std::int32_t& v);
    bool readBytes(void* out, std::size_t n);
    bool readString(RWCString& text);

    bool good() const { return file_.good(); }
    BinFile& file() { return file_; }

private:
    BinFile& file_;
};

class IsoWriter {
public:
    explicit IsoWriter(BinFile& file) : file_(file) {}

    // Starts a record: writes ":" (each record is its own operation, so never a reference).
    bool begin();
    bool writeByte(std::uint8_t b) { return file_.writeByte(b); }
    bool writeChar(char c) { return file_.writeChar(c); }
    bool writeInt32(std::int32_t v) { return file_.writeInt32(v); }
    bool writeBytes(const void* data, std::size_t n) { return file_.writeBytes(data, n); }
    bool writeString(const RWCString& text) { return file_.writeString(text); }

    bool good() const { return file_.isWriting() && !file_.bad(); }
    BinFile& file() { return file_; }

private:
    BinFile& file_;
};

} // namespace kit
