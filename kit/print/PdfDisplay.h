#pragma once
// A printer display writing one PDF file: the document converter's output. Every document started
// on it continues the same file (a document boundary is a page break), and each page takes the
// page settings in force when it starts, so A4 and A3 landscape sheets mix in one file. The file is
// complete after finish(); destroying the display unfinished removes it.

#include "kit/print/PrinterDisplay.h"

#include <string>

namespace kit::print {

class PdfDisplay : public zPrinterDisplay {
public:
    // `path` is an OS path; the file is created when the first document starts.
    explicit PdfDisplay(std::string path, int pixelsPerInch = 1200, const RWCString& title = RWCString());
    ~PdfDisplay() override;

    // Always a device: the file.
    void setPageSettings(const PageSettings& settings) override;
    bool startDocument(const RWCString& name) override;
    bool endDocument() override;
    void abortDocument() override;

    // Closes the file; true when it was written whole with at least one page.
    bool finish();
    bool finished() const;
    const std::string& path() const;
    int pageCount() const;

protected:
    bool beginSheet() override;
    bool endSheet() override;

private:
    struct PdfImpl;
    std::unique_ptr<PdfImpl> pdf_;
};

} // namespace kit::print
