/*
 * Runs one print job into a document file through a converter target whose display the job prints
 * on. The caller goes through initDriver, prepareConversion, the print job and finishConversion in
 * that order. `ready` carries the outcome between the steps: any failure clears it, the later
 * steps then skip their file work, and here only reset sets it again. The document name is settled
 * before the target is opened, and the chosen file is not touched until finishConversion moves the
 * finished output into place. Status text, progress and cursor shape go out through the callbacks
 * on the way.
 */
#include "print/PSFileClient.h"

#include "core/Files.h"
#include "kit/desktop/Desktop.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"
#include "core/ShownNames.h"

namespace {

// One output type. `extension` keeps its leading dot, since it is appended straight to the
// document name; `options` is added into fileNameOptions.
struct TypeRow {
    int type;
    const char* extension;
    const char* filterText;
    const char* filterPattern;
    unsigned options;
};

// initDriver searches this table; a type without a row here makes it fail and clears `ready`.
const TypeRow typeRows[] = {
    {kit::convert::Pdf, ".pdf", "Adobe acrobat filformat (*.pdf)", "*.pdf", 0},
    {kit::convert::Rtf, ".rtf", "Alla ordbehandlingsfiler (*.rtf)", "*.rtf", 0x8000000},
    {kit::convert::Emf, ".emf", "Alla emffiler (*.emf)", "*.emf", 0},
    {kit::convert::Html, ".html", "Alla htmlfiler (*.html)", "*.html", 0x4000000},
};

// Path texts keep their case here: the folder is everything before the last separator, the base
// name the last part without its extension.
std::size_t lastSeparator(const RWCString& path)
{
    // `i` stands one past the character looked at, so the unsigned counter stops at 0 without
    // wrapping, also for an empty path.
    for (std::size_t i = path.length(); i > 0; --i)
        if (path[i - 1] == '\\' || path[i - 1] == '/')
            return i - 1;
    return RW_NPOS;
}

// "C:\dok\a.pdf" gives "C:\dok"; a bare file name gives an empty folder, which joinPath
// understands.
RWCString folderOf(const RWCString& path)
{
    const std::size_t sep = lastSeparator(path);
    return sep == RW_NPOS ? RWCString() : path(0, sep);
}

// Only the last extension goes: "dok\rapport.2.pdf" gives "rapport.2". A dot in first place counts
// as part of the name, so the result is not cut down to nothing.
RWCString baseNameOf(const RWCString& path)
{
    const std::size_t sep = lastSeparator(path);
    RWCString name = sep == RW_NPOS ? path : path(sep + 1);
    const std::size_t dot = name.last('.');
    return dot == RW_NPOS || dot == 0 ? name : name(0, dot);
}

RWCString joinPath(const RWCString& folder, const RWCString& name)
{
    // No separator after an empty folder, so a bare name stays relative instead of pointing at the
    // root.
    return folder.length() == 0 ? name : folder + "\\" + name;
}

} // namespace

CPSFileClient::CPSFileClient() { reset(); }
CPSFileClient::~CPSFileClient() = default;

void CPSFileClient::reset()
{
    target_.reset();
    documentName = RWCString();
    alwaysAsk = false;
    openWhenDone = false;
    resolution = 300;
    rtfFormatFlag = false;
    ready = true;
    outputType = 0;
    printerName = extension = filterText = filterPattern = targetFolder = backupName = RWCString();
    fileNameOptions = 0;
}

void CPSFileClient::reportStatus(const RWCString& text) { statusCallback(text); }
void CPSFileClient::progress(float percent) { progressCallback(percent); }
void CPSFileClient::cursor(const char* shape) { cursorCallback(RWCString(shape)); }

void CPSFileClient::fail(const RWCString& text)
{
    ready = false;
    reportStatus(text);
}

void CPSFileClient::initDriver(int type)
{
    // The row stays null for an unknown type. outputType is set even then, so `ready` and not
    // outputType tells whether the type can be used.
    const TypeRow* row = nullptr;
    for (const TypeRow& r : typeRows)
        if (r.type == type)
            row = &r;
    outputType = type;
    if (row) {
        printerName = "Malmqvistdata dokument konverterare";
        extension = row->extension;
        filterText = row->filterText;
        filterPattern = row->filterPattern;
        fileNameOptions += row->options;
    }
    // Both tests are needed: the type may have a row and still not be supported by the converter.
    if (!row || !kit::convert::Target::supported(type)) {
        fail("Kan inte starta konvertering: ");
        return;
    }
    if (ready)
        progress(5);
}

void CPSFileClient::prepareConversion()
{
    cursor("wait");
    reportStatus("Konvertering pågår...");

    // Without a proposed name the person chooses one, starting in the documents folder: the
    // document is never left under a temporary name.
    if (documentName.length() == 0) {
        documentName = joinPath(getMyDocumentsFolder(), "dokument");
        alwaysAsk = true;
    } else {
        // An extension given by the caller is dropped before the type's own is added:
        // "C:\dok\a.rtf" converted to PDF becomes "C:\dok\a.pdf".
        documentName = joinPath(folderOf(documentName), baseNameOf(documentName));
    }
    backupName = documentName + ".bak";
    documentName += extension;

    if (ready) {
        progress(15);
        // A new name is used without asking unless alwaysAsk is set; a name already taken always
        // leads to the dialog, so an existing document is not replaced unasked.
        if (alwaysAsk || fileExists(documentName)) {
            kit::FileRequest request;
            request.kind = kit::FileRequest::Save;
            request.title = "Spara som";
            request.filters = {kit::FileFilter{filterText, filterPattern}};
            request.folder = folderOf(documentName);
            const std::size_t sep = lastSeparator(documentName);
            request.name = sep == RW_NPOS ? documentName : documentName(sep + 1);
            // The dialog gets the extension without its dot: ".pdf" becomes "pdf".
            request.defaultExtension = extension.length() > 1 ? extension(1) : RWCString();
            request.confirmOverwrite = false;   // asked below, in the program's words
            const std::optional<RWCString> chosen = kit::gateway().chooseFile(request);
            if (!chosen) {
                progress(0);
                reportStatus("");
                ready = false;
            } else if (fileExists(*chosen)) {
                // Answering no ends the conversion; the file dialog does not come back for another
                // name.
                const int answer = kit::messageBox(0,
                    "Ett dokument med namnet: \n\n" + kit::displayPath(*chosen) +
                        "\n\nfinns redan. Vill du ersätta det?",
                    getProgramCaption(), kit::mb::YesNo | kit::mb::IconQuestion);
                if (answer == kit::mb::IdYes)
                    documentName = *chosen;
                else
                    ready = false;
            } else {
                documentName = *chosen;
            }
        }
    }

    if (!ready) {
        reportStatus("Inget giltig dokumentnamn finns");
        return;
    }
    progress(25);
    targetFolder = folderOf(documentName);
    backupName = joinPath(targetFolder, baseNameOf(documentName) + ".bak");

    // The converter output: a private temporary file the print job writes through its display.
    progress(40);
    fileNameOptions += 3;
    target_ = std::make_unique<kit::convert::Target>(outputType, resolution);
    // On failure the target is dropped at once, so printerDisplay answers null and no job can
    // start on it.
    if (!target_->open(baseNameOf(documentName))) {
        target_.reset();
        fail("Kan inte sätta standarddokumentnamn: " + getLastErrorText());
        return;
    }
    cursor("wait");
    reportStatus("Konvertering pågår......");
    progress(70);
}

void CPSFileClient::finishConversion()
{
    // Each stage below tests `ready` again, so the first failure skips the remaining ones but
    // still reaches the clean-up at the end. The second branch catches a call without an open
    // target.
    if (ready && target_) {
        cursor("wait");
        reportStatus("Konvertering pågår.........");
        progress(75);
        const bool complete = target_->finish();
        cursor("wait");
        reportStatus("Konvertering pågår............");
        progress(80);
        if (!complete)
            fail("Kunde inte skapa dokument: " + getLastErrorText());
    } else if (ready) {
        fail("Kunde inte skapa dokument: ");
    }

    if (ready) {
        progress(85);
        // The older document is copied before it is replaced; when that fails it stays as it was.
        if (fileExists(documentName) && !kit::copyFile(documentName, backupName))
            fail("Kan inte kopiera säkerthetskopia");
    }
    if (ready) {
        // The finished document replaces the old one in one step, so a failure leaves it whole.
        if (!target_->takeFile(kit::resolve(documentName).string()))
            fail("Kan inte kopiera temporär kopia");
    }

    cursor("wait");
    if (ready) {
        reportStatus("Konvertering pågår............");
        progress(100);
    }
    // A failure here also clears `ready` although the document is saved, which is why the message
    // tells where it lies.
    if (ready && openWhenDone) {
        cursor("wait");
        reportStatus("Startar ordbehandlare...");
        // The document is written whole by now: what failed is only the showing of it.
        if (!kit::desktop::openDocument(documentName))
            fail("Kan inte starta ordbehandlare: inget program som kan visa dokumentet hittades. Dokumentet är sparat som "
                 + kit::displayPath(documentName) + ".");
    }
    // Done after failures too. initDriver adds to the options rather than setting them, so they
    // must be back at 0 before the next conversion.
    fileNameOptions = 0;
    target_.reset();
    cursor("arrow");
    // The conversion is over either way: the progress goes; a failure's text stays in the status.
    if (ready)
        reportStatus("");
    progress(0);
}

void CPSFileClient::endConverterDriver() { target_.reset(); }

// Ask for it after prepareConversion; the answer is null again once finishConversion,
// endConverterDriver or reset has dropped the target.
zPrinterDisplay* CPSFileClient::printerDisplay() const
{
    return ready && target_ ? target_->display() : nullptr;
}
