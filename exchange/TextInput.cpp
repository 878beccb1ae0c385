#include "exchange/TextInput.h"

#include <cstring>

namespace exchange {

TextInput::TextInput(const RWCString& path, std::size_t bufferSize)
    : size_(bufferSize < 16 ? 16 : bufferSize)
{
    if (path.isNull() || !file_.open(path, "rb"))
        return;
    // Not cleared: the reads fill it, and each read clears the padding after what it gave.
    buf_.reset(new char[size_ + kPadding]);
    buf_[0] = '\0';
    pos_ = end_ = convEnd_ = rawEnd_ = buf_.get() + 1;
    std::memset(rawEnd_, 0, kPadding);
}

TextInput::~TextInput() = default;

void TextInput::convertLineEnds()
{
    char* r = convEnd_;
    char* w = convEnd_;
    char* e = rawEnd_;
    while (r < e) {
        char* cr = static_cast<char*>(std::memchr(r, '\r', static_cast<std::size_t>(e - r)));
        char* stop = cr ? cr : e;
        if (w != r)
            std::memmove(w, r, static_cast<std::size_t>(stop - r));
        w += stop - r;
        r = stop;
        if (!cr)
            break;
        if (r + 1 == e && !atEnd_) {
            // What follows the CR is not read yet: it stays raw.
            *w = '\r';
            convEnd_ = w;
            rawEnd_ = w + 1;
            return;
        }
        if (r + 1 < e && r[1] == '\n')
            ++r; // drop the CR, the LF is copied next round
        else
            *w++ = *r++;
    }
    convEnd_ = rawEnd_ = w;
}

bool TextInput::fill()
{
    if (!buf_)
        return false;
    if (atEnd_ && end_ == rawEnd_) {
        pos_ = end_;
        return false;
    }
    // Byte 0 keeps the byte consumed last, so unget() stays possible across a fill; the line without
    // its end yet moves to the front.
    char* base = buf_.get();
    base[0] = pos_ > base ? pos_[-1] : '\0';
    const std::size_t kept = static_cast<std::size_t>(rawEnd_ - end_);
    const std::size_t converted = static_cast<std::size_t>(convEnd_ - end_);
    std::memmove(base + 1, end_, kept);
    pos_ = end_ = base + 1;
    convEnd_ = end_ + converted;
    rawEnd_ = end_ + kept;
    for (;;) {
        if (!atEnd_) {
            if (rawEnd_ == base + size_) {
                // A line longer than the buffer: grow it.
                const std::size_t grown = size_ * 2;
                std::unique_ptr<char[]> bigger(new char[grown + kPadding]());
                std::memcpy(bigger.get(), base, size_);
                const auto moved = [&](auto p) { return bigger.get() + (p - base); };
                pos_ = moved(pos_);
                end_ = moved(end_);
                convEnd_ = moved(convEnd_);
                rawEnd_ = moved(rawEnd_);
                buf_ = std::move(bigger);
                base = buf_.get();
                size_ = grown;
            }
            const std::int64_t before = file_.position();
            file_.readBytes(rawEnd_, static_cast<std::size_t>(base + size_ - rawEnd_));
            const std::int64_t got = file_.position() - before;
            if (got <= 0)
                atEnd_ = true;
            else
                rawEnd_ += got;
            std::memset(rawEnd_, 0, kPadding);
        }
        convertLineEnds();
        // The buffered lines end after the last line feed.
        char* p = convEnd_;
        while (p > end_ && p[-1] != '\n')
            --p;
        if (p > end_) {
            end_ = p;
            return true;
        }
        if (atEnd_) {
            end_ = convEnd_; // the last line has no line end
            return end_ > pos_;
        }
    }
}

int TextInput::refillAndGet()
{
    if (!fill())
        return kEnd;
    return static_cast<unsigned char>(*pos_++);
}

} // namespace exchange
