#pragma once
// Reading and writing text files line by line. Lines are converted between the OEM code page of the
// files and the program's ANSI texts while the conversion flag is 1. Reading without an input file or
// writing without an output file is a misuse, reported in an information box.

#include "kit/tools/RWCString.h"

#include <memory>

namespace kit {
class TextFile;
}

class CTextIO {
public:
    // An empty name opens no file of that kind.
    CTextIO(RWCString inputFileName, RWCString outputFileName);
    ~CTextIO();
    CTextIO(const CTextIO&) = delete;
    CTextIO& operator=(const CTextIO&) = delete;

    // The next line without its line end; at the end of the file the empty text.
    RWCString readLine();
    void writeLine(RWCString text);
    void writeEnd();
    void closeOutput();

    // True when no further line can be read.
    bool eof();
    int getConversion() const { return conversion; }
    void setConversion(int flag) { conversion = flag; }
    // 1 when every named file could be opened.
    int getSuccess() const { return success; }

private:
    std::unique_ptr<kit::TextFile> input;
    std::unique_ptr<kit::TextFile> output;
    RWCString inputFileName;
    RWCString outputFileName;
    int conversion = 1;
    int success = 1;
};
