// The converter's page contents and the RTF, HTML and EMF writers.

#include "kit/convert/PageContent.h"

#include "kit/gfx/EmfWriter.h"
#include "kit/tools/CodePage.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>

namespace kit::convert {

std::vector<RWCString> PageContent::textLines() const
{
    std::vector<const PageShape*> texts;
    for (const PageShape& s : shapes)
        if (s.kind == PageShape::Text && !s.text.isNull())
            texts.push_back(&s);
    std::stable_sort(texts.begin(), texts.end(), [](const PageShape* x, const PageShape* y) {
        return x->rect.top < y->rect.top;
    });
    std::vector<RWCString> lines;
    std::size_t i = 0;
    while (i < texts.size()) {
        const int top = texts[i]->rect.top;
        const int tolerance = std::max(1, texts[i]->rect.height() / 2);
        std::vector<const PageShape*> line;
        while (i < texts.size() && texts[i]->rect.top - top <= tolerance)
            line.push_back(texts[i++]);
        std::stable_sort(line.begin(), line.end(), [](const PageShape* x, const PageShape* y) {
            return x->rect.left < y->rect.left;
        });
        RWCString joined;
        for (const PageShape* s : line)
            joined += (joined.isNull() ? RWCString() : RWCString(" ")) + s->text;
        lines.push_back(joined);
    }
    return lines;
}

namespace {

// Windows-1252 text for RTF: the three special characters escaped, bytes above 127 as \'hh.
std::string rtfText(const RWCString& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 128 || c < 32) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string htmlText(const RWCString& text)
{
    std::string out;
    for (char c : kit::toUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Twips (1/1440 inch) of millimetres.
int twips(int mm)
{
    return static_cast<int>(mm * 1440.0 / 25.4 + 0.5);
}

} // namespace

std::string writeRtf(const std::vector<PageContent>& pages, const std::vector<PagePicture>& pictures,
                     const RWCString& title)
{
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    out += "{\\info{\\title " + rtfText(title) + "}}\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageContent& page = pages[p];
        if (p > 0)
            out += "\\page\n";
        out += "\\paperw" + std::to_string(twips(page.millimetres.width)) + "\\paperh" +
               std::to_string(twips(page.millimetres.height)) + "\\margl567\\margr567\\margt567\\margb567\n";
        if (p < pictures.size() && !pictures[p].png.empty()) {
            const PagePicture& pic = pictures[p];
            const int goalW = twips(page.millimetres.width) - 2 * 567;
            const int goalH = pic.pixels.width > 0 ? goalW * pic.pixels.height / pic.pixels.width : 0;
            out += "{\\pard\\qc{\\pict\\pngblip\\picw" + std::to_string(pic.pixels.width) + "\\pich" +
                   std::to_string(pic.pixels.height) + "\\picwgoal" + std::to_string(goalW) + "\\pichgoal" +
                   std::to_string(goalH) + "\n";
            static const char digits[] = "0123456789abcdef";
            for (std::size_t i = 0; i < pic.png.size(); ++i) {
                out += digits[pic.png[i] >> 4];
                out += digits[pic.png[i] & 0xF];
                if (i % 64 == 63)
                    out += '\n';
            }
            out += "}\\par}\n";
        }
        for (const RWCString& line : page.textLines())
            out += "{\\pard\\f0\\fs20 " + rtfText(line) + "\\par}\n";
    }
    out += "}\n";
    return out;
}

std::string writeHtml(const std::vector<PageContent>& pages, const std::vector<PagePicture>& pictures,
                      const RWCString& title)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"sv\">\n<head>\n"
                      "<meta charset=\"utf-8\"/>\n<title>" + htmlText(title) + "</title>\n"
                      "<style>section{page-break-after:always;margin-bottom:2em}img{width:100%;max-width:"
                      "60em;border:1px solid #ccc}</style>\n</head>\n<body>\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        out += "<section class=\"page\" id=\"sida" + std::to_string(p + 1) + "\">\n";
        if (p < pictures.size() && !pictures[p].png.empty()) {
            const QByteArray b64 = QByteArray(reinterpret_cast<const char*>(pictures[p].png.data()),
                                              static_cast<qsizetype>(pictures[p].png.size())).toBase64();
            out += "<img alt=\"Sida " + std::to_string(p + 1) + "\" src=\"data:image/png;base64," +
                   b64.toStdString() + "\"/>\n";
        }
        out += "<div class=\"text\">\n";
        for (const RWCString& line : pages[p].textLines())
            out += "<p>" + htmlText(line) + "</p>\n";
        out += "</div>\n</section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

std::vector<unsigned char> writeEmf(const PageContent& page)
{
    kit::EmfWriter w(page.pixels, page.millimetres);
    for (const PageShape& s : page.shapes) {
        switch (s.kind) {
        case PageShape::Line: w.line(s.a.x, s.a.y, s.b.x, s.b.y, s.penWidth, s.colour); break;
        case PageShape::Rectangle: w.rectangle(s.rect, s.penWidth, s.colour); break;
        case PageShape::Text:
            w.text(s.rect.left, s.rect.top, s.text, s.face, s.fontPixels, 400, s.colour);
            break;
        }
    }
    return w.bytes();
}

} // namespace kit::convert
