#include "core/TextLines.h"

#include "core/StringUtil.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Files.h"

namespace {

void misuse(const char* text)
{
    kit::messageBox(0, text, "CTextIO", kit::mb::Ok | kit::mb::IconInformation);
}

} // namespace

CTextIO::CTextIO(RWCString inName, RWCString outName) : inputFileName(inName), outputFileName(outName)
{
    if (!inputFileName.isNull()) {
        input = std::make_unique<kit::TextFile>();
        if (!input->open(inputFileName, kit::TextFile::readMode))
            success = 0;
    }
    if (!outputFileName.isNull()) {
        output = std::make_unique<kit::TextFile>();
        if (!output->open(outputFileName, kit::TextFile::writeMode))
            success = 0;
    }
}

CTextIO::~CTextIO()
{
    input.reset();
    output.reset();
}

RWCString CTextIO::readLine()
{
    if (!input) {
        misuse("Call to readLine with uninitialized istream");
        return {};
    }
    RWCString line;
    input->readLine(line);
    return conversion == 1 ? oemToAnsi(line) : line;
}

void CTextIO::writeLine(RWCString text)
{
    if (!output) {
        misuse("Call to writeLine with uninitialized ostream");
        return;
    }
    output->write(conversion == 1 ? ansiToOem(text) : text);
    writeEnd();
}

void CTextIO::writeEnd()
{
    if (!output) {
        misuse("Call to writeEnd with uninitialized ostream");
        return;
    }
    output->write("\n");
}

void CTextIO::closeOutput()
{
    if (output)
        output->close();
}

bool CTextIO::eof()
{
    return !input || input->atEnd();
}
