#pragma once
// Buffered reading of an outside text file for the readers' lexical analysers. The file is read as in
// text mode: a carriage return directly before a line feed is dropped, so CR LF reads as one line end.
// get() gives the next byte (0 to 255) or -1 at the end; unget() puts the byte just read back.

#include "kit/tools/RWCString.h"

#include <cstdio>
#include <memory>

namespace exchange {

class TextInput {
public:
    static constexpr int kEnd = -1;

    // Opens the file for reading; isOpen() is false when it does not exist or cannot be opened.
    explicit TextInput(const RWCString& path, std::size_t bufferSize = 1 << 18);
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    int get()
    {
        if (pos_ < end_)
            return static_cast<unsigned char>(*pos_++);
        return refillAndGet();
    }
    // Only after a get() that gave a byte.
    void unget() { --pos_; }
    int peek()
    {
        int c = get();
        if (c != kEnd)
            unget();
        return c;
    }

    // Direct access to the buffered bytes for fast scanning: [cursor(), limit()). advance(n) consumes
    // n of them; fill() reads more when the buffer is used up and returns false at the end.
    const char* cursor() const { return pos_; }
    const char* limit() const { return end_; }
    void advanceTo(const char* p) { pos_ = p; }
    bool fill();

private:
    int refillAndGet();

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buf_;
    std::size_t size_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool atEnd_ = false;
    bool pendingCr_ = false;
};

} // namespace exchange
