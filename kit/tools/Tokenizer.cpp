#include "kit/tools/Tokenizer.h"

#include <cstring>

namespace kit {
namespace {
bool isDelimiter(char c, const char* delimiters)
{
    return delimiters && c != '\0' && std::strchr(delimiters, c) != nullptr;
}
} // namespace

RWCString Tokenizer::next(const char* delimiters)
{
    const std::size_t n = text_.length();
    while (pos_ < n && isDelimiter(text_[pos_], delimiters))
        ++pos_;
    const std::size_t start = pos_;
    while (pos_ < n && !isDelimiter(text_[pos_], delimiters))
        ++pos_;
    return text_(start, pos_ - start);
}

bool Tokenizer::done(const char* delimiters) const
{
    for (std::size_t i = pos_; i < text_.length(); ++i)
        if (!isDelimiter(text_[i], delimiters))
            return false;
    return true;
}

} // namespace kit
