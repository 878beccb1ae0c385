#pragma once
// The program's documents, written from the texts of data/docs/ with the program's own writers:
// readme.txt -> readme.rtf (the RTF writer of the document converter), licence.txt -> License.txt,
// manual.txt -> manual.pdf (the PDF printer display). The texts are UTF-8 with a small markup:
// "# " a title, "## " a heading, "- " a list item, a blank line between paragraphs.

#include <iosfwd>
#include <string>
#include <vector>

namespace vtdata {

struct DocBlock {
    enum Kind { Title, Heading, Item, Paragraph } kind = Paragraph;
    std::string text; // UTF-8, one line
};

// The blocks of a text; lines of one paragraph or item are joined with a blank.
std::vector<DocBlock> parseDocText(const std::string& text);

int runDocs(const std::string& docsFolder, const std::string& programFolder, std::ostream& err);

} // namespace vtdata
