/*
 * Packs a token and a display text into one string around a zero byte, and splits such a payload
 * again or refuses it.
 */
#include "kit/ipc/KulrixResult.h"

namespace kit::ipc {

std::string encodeKulrixResult(const KulrixResult& result)
{
    std::string out = result.token.str();
    out.push_back('\0');
    out += result.text.str();
    return out;
}

std::optional<KulrixResult> decodeKulrixResult(std::string_view payload)
{
    const std::size_t zero = payload.find('\0');
    if (zero == std::string_view::npos)
        return std::nullopt;
    const std::string_view text = payload.substr(zero + 1);
    // An empty text passes; a second zero byte anywhere in the payload does not.
    if (text.size() > 64 || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    return KulrixResult{RWCString(payload.substr(0, zero)), RWCString(text)};
}

} // namespace kit::ipc
