#pragma once
// Field texts that carry drawing instructions for the form painter, told apart by their first byte:
//   0xA4  styled text:  0xA4 " " font "##" size "##" i2 "##" flags1 "##" weight "##" flags2 "##" flags3
//                       "##" charset "##" placement "##" rule "##" text
//   " "   bar record:   " " direction " " i2 " " value " " share " " i3 " " share2 " " label
//   "#"   marked text:  "#" text
// The readers split with the kit's tokenizer, which merges runs of separators and skips empty parts:
// no part of a styled text may hold "#" or be empty (except the last), no part of a bar record may
// hold a blank.

#include "kit/tools/RWCString.h"

inline constexpr char kStyleMark = '\xA4';

RWCString makeStyledText(RWCString fontName, int size, int value2, int flags1, int weight, int flags2, int flags3,
                         int charset, RWCString placement, int rule, RWCString text);
RWCString makeBarText(int direction, int value2, double value, double share, unsigned value3, double share2,
                      RWCString label);
RWCString addStyleMark(RWCString text);
RWCString addHashMark(RWCString text);
// 1 when the text begins with a blank (bar record), 2 with "#" (marked text), else 0.
int getTextMarkKind(RWCString text);
bool hasStyleMark(RWCString text);
// When the text is not blank and begins with the mark, `out` receives it without the mark; otherwise
// `out` is left as it was.
void stripStyleMark(RWCString text, RWCString& out);
void stripHashMark(RWCString text, RWCString& out);
// Reads a styled text after stripStyleMark. The eight integers are set to 0 first; the texts are
// written only when the text is not blank and begins with a blank.
void parseStyledText(RWCString text, RWCString& fontName, int& size, int& value2, int& flags1, int& weight,
                     int& flags2, int& flags3, int& charset, RWCString& placement, int& rule, RWCString& out);
// Reads a bar record. The numbers are set to 0 first; the label is written only when the text is not
// blank and begins with a blank.
void parseBarText(RWCString text, int& direction, int& value2, double& value, double& share, unsigned& value3,
                  double& share2, RWCString& label);
