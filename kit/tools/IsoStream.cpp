#include "kit/tools/IsoStream.h"

namespace kit {

const char* const kBadPersistenceReference = "[REF] Bad persistence reference";

bool IsoReader::begin()
{
    if (!file_.good())
        return false;
    char marker;
    if (!file_.readChar(marker))
        return false;
    if (marker == ':')
        return true;
    if (marker == '@') {
        // A reference names an object read earlier in this operation; a record is an operation of
        // its own, so no reference can resolve.
        std::int32_t index;
        if (!file_.readInt32(index))
            return false;
    }
    throw RWInternalErr(kBadPersistenceReference);
}

bool IsoReader::readByte(std::uint8_t& b) { return file_.good() && file_.readByte(b); }
bool IsoReader::readChar(char& c) { return file_.good() && file_.readChar(c); }
bool IsoReader::readInt32(std::int32_t& v) { return file_.good() && file_.readInt32(v); }
bool IsoReader::readBytes(void* out, std::size_t n) { return file_.good() && file_.readBytes(out, n); }
bool IsoReader::readString(RWCString& text) { return file_.good() && file_.readString(text); }

bool IsoWriter::begin() { return file_.writeChar(':'); }

} // namespace kit
