#include "clients/ClientListSteps.h"

#include "clients/ClientLists.h"
#include "clients/ClientTables.h"
#include "core/StringUtil.h"
#include "kit/gui/Application.h"

#include <algorithm>

namespace clientlist {

void sortRows(CClientTable& table, CClientModel& model, int code, int markedColumn,
              const char* const (&headings)[5], const StatusLine& status)
{
    kit::gui::showWaitCursor();
    // The row noted; the first one when none is current yet.
    const int row = std::max(1, table.currentRow());
    status("Sortering pågår...");
    if (model.clientList)
        model.clientList->sortByColumn(code);
    status("Sortering avslutad");
    kit::gui::showArrowCursor();

    for (int c = 1; c <= 5; ++c)
        table.setHeading(c, c == markedColumn ? "<" + RWCString(headings[c - 1]) + ">" : RWCString(headings[c - 1]));
    table.refresh();
    if (table.getRowCount() > 0)
        table.goToRow(std::min(row, table.getRowCount()));
}

namespace {

// The column whose heading a sort code of the client lists marks; 0 for none.
int sortedColumn(int code)
{
    switch (code) {
    case clientcol::fileName: return 1;
    case clientcol::name: return 2;
    case clientcol::orgNumber: return 3;
    case clientcol::customerNumber: return 4;
    case clientcol::fileDate: return 5;
    default: return 0;
    }
}

} // namespace

bool sortClientRows(CClientTable& table, CClientModel& model, int& sortCode, int code, bool force,
                    const char* const (&headings)[5], const StatusLine& status)
{
    if (code == sortCode && !force)
        return false;
    sortCode = code;
    model.shadeOddRows = true;
    sortRows(table, model, code, sortedColumn(code), headings, status);
    return true;
}

bool goToNearestRow(CClientTable& table, int row)
{
    const int count = table.getRowCount();
    if (count < 1)
        return false;
    table.goToRow(std::clamp(row, 1, count));
    return true;
}

bool insideFolder(const RWCString& folder, const RWCString& path, bool subFolders)
{
    RWCString prefix = folder;
    if (!prefix.length())
        return false;
    if (prefix[prefix.length() - 1] != '\\')
        prefix += "\\";
    if (path.length() <= prefix.length() || toLowerSwedish(path(0, prefix.length())) != toLowerSwedish(prefix))
        return false;
    const RWCString rest = path(prefix.length());
    if (!subFolders && (rest.first('\\') != RW_NPOS || rest.first('/') != RW_NPOS))
        return false;
    const RWCString wrapped = "\\" + rest + "\\";
    return wrapped.index("\\..\\") == RW_NPOS && wrapped.index("\\.\\") == RW_NPOS && rest.first('/') == RW_NPOS;
}

} // namespace clientlist
