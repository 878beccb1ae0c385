#include "exchange/TextInput.h"

#include "kit/tools/BinFile.h"

#include <cstring>

namespace exchange {

TextInput::TextInput(const RWCString& path, std::size_t bufferSize)
    : size_(bufferSize < 16 ? 16 : bufferSize)
{
    if (path.isNull())
        return;
    file_ = std::fopen(kit::resolvePathText(path).c_str(), "rb");
    if (!file_)
        return;
    buf_ = std::make_unique<char[]>(size_);
    pos_ = end_ = buf_.get() + 1;
}

TextInput::~TextInput()
{
    if (file_)
        std::fclose(file_);
}

bool TextInput::fill()
{
    if (!file_ || atEnd_)
        return false;
    char* base = buf_.get();
    // Byte 0 keeps the byte consumed last, so unget() stays possible across a refill; a carriage
    // return held back from the previous chunk (it might pair with a line feed) comes first.
    base[0] = pos_ > base ? pos_[-1] : '\0';
    char* start = base + 1;
    char* w = start;
    if (pendingCr_)
        *w++ = '\r';
    std::size_t n = std::fread(w, 1, size_ - 1 - (w - start), file_);
    char* e = w + n;
    pendingCr_ = false;
    if (n == 0 && w == start) {
        atEnd_ = true;
        pos_ = end_ = start;
        return false;
    }
    if (n > 0 && e[-1] == '\r') {
        --e;
        pendingCr_ = true;
    }
    // CR LF -> LF, in place.
    const char* r = start;
    w = start;
    while (r < e) {
        const char* cr = static_cast<const char*>(std::memchr(r, '\r', e - r));
        const char* stop = cr ? cr : e;
        if (w != r)
            std::memmove(w, r, stop - r);
        w += stop - r;
        r = stop;
        if (!cr)
            break;
        if (r + 1 < e && r[1] == '\n')
            ++r; // drop the CR, the LF is copied next round
        else
            *w++ = *r++;
    }
    pos_ = start;
    end_ = w;
    if (pos_ == end_)
        return fill();
    return true;
}

int TextInput::refillAndGet()
{
    if (!fill())
        return kEnd;
    return static_cast<unsigned char>(*pos_++);
}

} // namespace exchange
