#pragma once
// Splits a text into tokens. Every run of delimiters counts as one separator and delimiters at the
// start are skipped, so no empty token is ever returned: an empty middle part shifts later parts.

#include "kit/tools/RWCString.h"

namespace kit {

class Tokenizer {
public:
    explicit Tokenizer(const RWCString& text) : text_(text) {}

    // The next token delimited by any character of `delimiters`; an empty text when exhausted.
    RWCString next(const char* delimiters = " \t\n");
    RWCString next(const RWCString& delimiters) { return next(delimiters.data()); }
    RWCString operator()(const char* delimiters = " \t\n") { return next(delimiters); }

    // True when only delimiters (or nothing) remain.
    bool done(const char* delimiters = " \t\n") const;
    // The untouched text after the last token returned (its delimiter included).
    RWCString rest() const { return text_(pos_); }

private:
    RWCString text_;
    std::size_t pos_ = 0;
};

} // namespace kit
