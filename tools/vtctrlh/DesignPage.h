#pragma once
// The walk of one design page for the control-id header: every statement of the page is handed to
// the header generator in order, code texts with the box they stand in and the page's character size.
//
// A design page is a UTF-8 text file, one statement a line; blank lines and lines starting with '#'
// are skipped. Coordinates are whole numbers in design units.
//   name <design name>              the design's name (else the file's base name); the page number of
//                                   the header record is read from it
//   charsize <width> <height>       the page's character size (else measured in the current font)
//   font <code>                     six-character font code for the texts that follow (else ARRM08)
//   pen <r> <g> <b> <style> <width> the pen of the drawings that follow
//   brush <r> <g> <b> <hatch>       the brush of the shapes that follow (the later of pen and brush
//                                   is the style of a shape; lines always take the pen)
//   line|rect|ellipse <x1> <y1> <x2> <y2>
//   roundrect <x1> <y1> <x2> <y2> <corner width> <corner height>
//   circle <x> <y> <radius>
//   text <x1> <y1> <x2> <y2> <text> a text in its box: "@, ..." a control, "£, ..." the header,
//                                   "$, ..." the background colour, "¤, ..." an id text, "{, ..." a
//                                   screen text; any other text is drawn as it stands

#include "forms/definitions/DefinitionRecords.h"
#include "kit/tools/RWCString.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace vtctrlh {

struct DesignError {
    int line = 0;
    std::string message;
};

// What the header lists: controls in control-number order, the header's order of control numbers
// and the graphics in drawing order.
struct DesignPage {
    std::vector<CControlData> controls;
    std::vector<int> numbers;
    std::vector<CGraphicsData> graphics;
};

// Walks a design page's statements. A rejected statement is reported and changes nothing; the page
// is only meant to be written when no error was added.
bool walkDesignPage(const std::string& utf8Source, const RWCString& designName, DesignPage& page,
                    std::vector<DesignError>& errors);

// The whole header: banner, include guard, graphic and control blocks, and the guard's end.
void writeControlIdHeaderFile(std::ostream& out, const DesignPage& page, const RWCString& outputFileName);

// The tool's run: the design page into the header file. Errors go to err as "file:line: message" and
// leave the output unwritten. Returns the process exit code.
int run(const std::filesystem::path& design, const std::filesystem::path& output, std::ostream& err);

} // namespace vtctrlh
