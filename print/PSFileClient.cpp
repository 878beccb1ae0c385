#include "print/PSFileClient.h"

#include "kit/print/PrinterDisplay.h"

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

void CPSFileClient::initDriver(int) {}
void CPSFileClient::prepareConversion() {}
void CPSFileClient::finishConversion() {}
void CPSFileClient::endConverterDriver() { target_.reset(); }
void CPSFileClient::reportStatus(const RWCString& text) { statusCallback(text); }
zPrinterDisplay* CPSFileClient::printerDisplay() const { return ready && target_ ? target_->display() : nullptr; }
void CPSFileClient::progress(float percent) { progressCallback(percent); }
void CPSFileClient::cursor(const char* shape) { cursorCallback(RWCString(shape)); }
void CPSFileClient::fail(const RWCString& text)
{
    ready = false;
    reportStatus(text);
}
