#pragma once
// The document converter: a printer display that writes a document file instead of printing. The
// converter client opens a target, runs an ordinary print job on its display and, when the job has
// ended (endPrint), finishes the target: the document is then complete in a private temporary file,
// which the client puts where the user chose. Nothing is installed, no default printer changes and
// no folder is watched. Types 2 (RTF) and 4 (HTML) hold each page's picture with its text, type 3
// (EMF) one picture per page: the document's name for page 1, "<name>-<page>.emf" for the others.

#include "kit/tools/RWCString.h"

#include <memory>
#include <string>

class zPrinterDisplay;

namespace kit::convert {

enum Type { Pdf = 1, Rtf = 2, Emf = 3, Html = 4 };

class Target {
public:
    // `pixelsPerInch` is the resolution the printed pages are drawn at.
    explicit Target(int type, int pixelsPerInch = 1200);
    // Removes the temporary file unless it was taken (takeFile).
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    int type() const;
    // Whether this type can be made.
    static bool supported(int type);

    // Creates the temporary output (0600 in the private temporary folder) and its display; false
    // for an unsupported type or when the file cannot be made.
    bool open(const RWCString& title = RWCString());
    // The display to print on (owned by the target); null before open().
    zPrinterDisplay* display() const;
    // Ends the output; true when the document is complete with at least one page.
    bool finish();
    bool finished() const;
    int pageCount() const;
    // The OS path of the temporary document (empty before open()).
    const std::string& tempPath() const;
    // Moves the finished document to the OS path `to` (replacing a file there) and forgets it;
    // false when it could not, leaving the temporary document in place.
    bool takeFile(const std::string& to);
    // The file of a page of an EMF document named `document`.
    static std::string pageFileName(const std::string& document, int page);

private:
    bool writeConverted();
    bool moveFile(const std::string& from, const std::string& to);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kit::convert
