#include "document/DocumentFrame.h"

#include "forms/model/FormLists.h"

#include <utility>
#include <vector>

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
void DocumentFrame::showProgress(float) {}

void DocumentFrame::renumberSeries(CForm2Dlist* list, int series)
{
    if (!list)
        return;
    // Old number -> new number for the series, then parents follow their attachments.
    std::vector<std::pair<int, int>> moves;
    int counter = 0;
    for (int a = list->firstAttachmentNumber(series); a; a = list->nextAttachmentNumber(a, series))
        moves.emplace_back(a, ++counter);
    const auto renumbered = [&](int old) {
        for (const auto& [from, to] : moves)
            if (from == old)
                return to;
        return old;
    };
    for (CFormInstance* f : list->instances) {
        if (f->series != series)
            continue;
        f->attachmentNo = renumbered(f->attachmentNo);
        if (f->parentAttachmentNo)
            f->parentAttachmentNo = renumbered(f->parentAttachmentNo);
    }
    list->invalidateIndex();
}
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
void DocumentFrame::returnOpened() {}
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
