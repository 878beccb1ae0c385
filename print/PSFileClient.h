#pragma once
// CPSFileClient: one conversion of a print job into a document file (PDF today). The print command
// prepares it (names, Save As, replace question), prints on its display, and the print engine's
// endPrint finishes it: the document, complete in a private temporary file, replaces the chosen one
// after an older document of that name was copied to "<name>.bak", and is then opened. Progress,
// status texts and the wait cursor go through the three callbacks; failures go to the status line.

#include "kit/convert/Target.h"
#include "kit/tools/Callback.h"
#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <memory>

class zPrinterDisplay;

class CPSFileClient : public zEvH {
public:
    CPSFileClient();
    ~CPSFileClient() override;

    // Back to the state after construction (the target, if any, is dropped).
    void reset();
    // Sets name, extension and filter of the type (1 PDF, 2 RTF, 3 EMF, 4 HTML) and makes the
    // converter ready; a type that cannot be made clears ready.
    void initDriver(int outputType);
    // Decides the document's name (asking Save As and the replace question) and opens the converter
    // output; afterwards `ready` tells whether printing may start on printerDisplay().
    void prepareConversion();
    // After the print job: puts the document in place (".bak" of an older one first), opens it.
    void finishConversion();
    // Drops the converter output.
    void endConverterDriver();
    void reportStatus(const RWCString& text);

    // The display the job prints on; null unless prepared and ready.
    zPrinterDisplay* printerDisplay() const;

    // Set by the caller.
    RWCString documentName;   // full name of the output document, then the one chosen (path text)
    bool alwaysAsk = false;   // show Save As even when the document does not exist yet
    bool openWhenDone = false;
    int resolution = 300;     // pixels per inch of the output
    bool rtfFormatFlag = false;
    kit::Callback<void(const RWCString&)> cursorCallback;   // "wait" or "arrow"
    kit::Callback<void(const RWCString&)> statusCallback;
    kit::Callback<void(float)> progressCallback;

    // State, readable.
    bool ready = true;
    int outputType = 0;
    RWCString printerName;
    RWCString extension;
    RWCString filterText;
    RWCString filterPattern;
    RWCString targetFolder;
    RWCString backupName;
    unsigned fileNameOptions = 0;

private:
    void progress(float percent);
    void cursor(const char* shape);
    void fail(const RWCString& text);
    std::unique_ptr<kit::convert::Target> target_;
};
