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

void DocumentFrame::showProjectDisplay() {}
void DocumentFrame::recalculateReturn() {}

int DocumentFrame::chooseFormInstance(int)
{
    return 0;
}

bool DocumentFrame::chooseSieTarget(int, SieTargetChoice&)
{
    return false;
}

bool DocumentFrame::chooseSieFile(RWCString&)
{
    return false;
}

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
