#pragma once
// The control-id header generator, a developer's tool outside the program: it turns the short code
// texts that mark fields and drawings on a page's design into definition records and writes a header
// text listing the page's graphics and controls as blocks. Its caller walks a design page, hands over
// each code text with the box it stands in and the page's character size, and names the output file
// (DesignPage.cpp in this folder).

#include "forms/definitions/DefinitionRecords.h"
#include "kit/gui/Types.h"
#include "kit/tools/RWCString.h"

#include <ostream>
#include <vector>

// Control code text "@, nr, type and options, "text", enabled, length, show length, lines, position".
// False rejects the text and leaves the array unchanged; on success the number is placed in the
// array (at the 1-based position when one is given, else at the end).
bool parseControlCodeText(CControlData& record, const RWCString& code, const kit::gui::Rect& box, int charWidth,
                          int charHeight, std::vector<int>& numbers);
// "£, caption"; "$, red, green, blue"; "¤, text number"; "{, text".
bool parseHeaderCode(CGraphicsData& record, const RWCString& code);
bool parseBackgroundColorCode(CGraphicsData& record, const RWCString& code);
bool parseIdTextCode(CGraphicsData& record, const RWCString& code, const kit::gui::Rect& box);
bool parseTextCode(CGraphicsData& record, const RWCString& code, const kit::gui::Rect& box);
// Six characters: family, style ("RB"/"IB" bold, "I…" italic), two-digit size.
void setFontFromCode(CGraphicsData& record, const RWCString& code);

void insertControlByNumber(std::vector<CControlData>& controls, const CControlData& record);
// After the last PEN, BRUSH or FONT record equal to the style; without one, the style and then the
// drawing are appended.
void insertGraphicAfterStyle(std::vector<CGraphicsData>& graphics, const CGraphicsData& style,
                             const CGraphicsData& drawing);
// HEADER and BACKGROUNDCOLOR replace the values of the list's first record of their kind.
void mergeGraphicRecord(std::vector<CGraphicsData>& graphics, const CGraphicsData& record);

// The extent of a text and the character size in a FONT record's font, each doubled ("Arial" is
// measured as "Helv").
kit::gui::Size measureText(const CGraphicsData& font, const RWCString& text);
kit::gui::Size measureCharacterSize(const CGraphicsData& font);

// The number formed by the fifth and sixth characters of a design name, blanks removed.
int pageNoFromDesignName(const RWCString& name);

void writeHeaderLine(std::ostream& out, const RWCString& text);
void writeHeaderBanner(std::ostream& out, const RWCString& outputFileName, bool guard);
void writeGraphicBlocks(std::ostream& out, const std::vector<CGraphicsData>& graphics);
void writeControlBlocks(std::ostream& out, const std::vector<CControlData>& controls, const std::vector<int>& numbers);
