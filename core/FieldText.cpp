/*
 * Packs several drawing values into one field text and takes them apart again. The writer and
 * reader of a record agree on the parts by position alone, so a part added or moved in one must be
 * added or moved in the other. A styled text has to go through stripStyleMark before
 * parseStyledText, because the reader looks for the blank that follows the mark; a bar record is
 * read as it stands.
 */
#include "core/FieldText.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/tools/Tokenizer.h"

namespace {

// A text of blanks alone counts as unmarked, even when the mark asked for is a blank, so the
// parsers leave their text results untouched for it.
bool beginsWith(const RWCString& text, char c) { return !isBlank(text) && text[0] == c; }

} // namespace

RWCString makeStyledText(RWCString fontName, int size, int value2, int flags1, int weight, int flags2, int flags3,
                         int charset, RWCString placement, int rule, RWCString text)
{
    RWCString r(kStyleMark);
    r += " ";
    r += fontName;
    for (int v : {size, value2, flags1, weight, flags2, flags3, charset})
        r += "##" + intToString(v);
    r += "##" + placement;
    r += "##" + intToString(rule);
    r += "##" + text;
    return r;
}

RWCString makeBarText(int direction, int value2, double value, double share, unsigned value3, double share2,
                      RWCString label)
{
    return " " + intToString(direction) + " " + intToString(value2) + " " + doubleToString(value, 1) + " " +
           doubleToString(share, 1) + " " + doubleToString(static_cast<double>(value3), 1) + " " +
           doubleToString(share2, 1) + " " + label;
}

RWCString addStyleMark(RWCString text) { return RWCString(kStyleMark) + text; }

RWCString addHashMark(RWCString text) { return "#" + text; }

int getTextMarkKind(RWCString text)
{
    // Unlike beginsWith, this accepts a text of blanks alone, which gives 1.
    if (text[0] == ' ' && !text.isNull())
        return 1;
    if (text[0] == '#')
        return 2;
    return 0;
}

bool hasStyleMark(RWCString text) { return beginsWith(text, kStyleMark); }

void stripStyleMark(RWCString text, RWCString& out)
{
    if (beginsWith(text, kStyleMark))
        out = text(1);
}

void stripHashMark(RWCString text, RWCString& out)
{
    if (beginsWith(text, '#'))
        out = text(1);
}

void parseStyledText(RWCString text, RWCString& fontName, int& size, int& value2, int& flags1, int& weight,
                     int& flags2, int& flags3, int& charset, RWCString& placement, int& rule, RWCString& out)
{
    size = value2 = flags1 = weight = flags2 = flags3 = charset = rule = 0;
    if (!beginsWith(text, ' '))
        return;
    kit::Tokenizer next(trimLeft(text));
    fontName = next("#");
    // Same order as the loop in makeStyledText. The tokenizer takes "##" as one separator, so
    // "Arial##10##0" gives "Arial", then 10, then 0.
    for (int* v : {&size, &value2, &flags1, &weight, &flags2, &flags3, &charset})
        *v = stringToLong(next("#"));
    placement = next("#");
    rule = stringToLong(next("#"));
    out = next("#");
}

void parseBarText(RWCString text, int& direction, int& value2, double& value, double& share, unsigned& value3,
                  double& share2, RWCString& label)
{
    direction = value2 = 0;
    value = share = share2 = 0.0;
    value3 = 0;
    if (!beginsWith(text, ' '))
        return;
    kit::Tokenizer next(trimLeft(text));
    direction = stringToLong(next(" "));
    value2 = stringToLong(next(" "));
    value = stringToDouble(next(" "));
    share = stringToDouble(next(" "));
    value3 = static_cast<unsigned>(stringToLong(next(" ")));
    share2 = stringToDouble(next(" "));
    label = next(" ");
}
