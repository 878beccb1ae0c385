#pragma once
// The payload of KULRIX_RESULT (kind::KulrixResult): the session token the calculator was given, a
// zero byte and the display text (at most 64 bytes, no zero byte).

#include "kit/tools/RWCString.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit::ipc {

struct KulrixResult {
    RWCString token;
    RWCString text;
};

std::string encodeKulrixResult(const KulrixResult& result);
// None when the payload is not of that shape.
std::optional<KulrixResult> decodeKulrixResult(std::string_view payload);

} // namespace kit::ipc
