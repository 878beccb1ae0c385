#include "app/SruExportHost.h"

#include "app/UXMain.h"

std::unique_ptr<SruProgramHost> makeSruExportHost(UXMain& frame)
{
    auto host = std::make_unique<SruProgramHost>(*frame.engine());
    host->openReturn = [&frame] { return frame.getFileName(); };
    host->status = [&frame](const RWCString& text) { frame.setStatusText(text); };
    host->record = [&frame](CPrivatePart& part, const RWCString& path) { frame.sendBasicDataForFile(part, path); };
    return host;
}
