#include "document/DocumentFrame.h"

RWCString DocumentFrame::messageText(int)
{
    return {};
}

void DocumentFrame::showCursor(int) {}
void DocumentFrame::showStatus(const RWCString&) {}
void DocumentFrame::updateCaption() {}
void DocumentFrame::refreshMainForm() {}

int DocumentFrame::ownerCommand(kit::CommandEvent&)
{
    return 0;
}

void DocumentFrame::providePage(int, int, CUxForm*& page, zEvH*& handler, CForm2Dlist*)
{
    page = nullptr;
    handler = nullptr;
}

void DocumentFrame::notifyFieldQuietly(CUxForm*, zEvH*, int) {}
void DocumentFrame::createFormInstance(int, int) {}
void DocumentFrame::showProjectTree(int) {}
void DocumentFrame::refreshProjectManager() {}

int DocumentFrame::closeDocument()
{
    return 0;
}

void DocumentFrame::taxpayerOpened(CPrivatePart*) {}
void DocumentFrame::taxpayerSaved(CPrivatePart*) {}
void DocumentFrame::showRecentFileMenu(const RecentFileMenu&) {}

int DocumentFrame::applicationFlag(int)
{
    return 0;
}

DocumentFrame& quietDocumentFrame()
{
    static DocumentFrame frame;
    return frame;
}
