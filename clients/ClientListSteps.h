#pragma once
// Steps the file-list dialogs (the client manager, the backup and single-form dialogs and the import
// from accounting) take alike on their table: sorting with the marked heading, moving to a row, and checking that a file to
// delete is one the listed folder holds.

#include "kit/tools/RWCString.h"

#include <functional>

class CClientModel;
class CClientTable;

namespace clientlist {

using StatusLine = std::function<void(const RWCString&)>;

// Sorts the listed entries by a sort code under the wait cursor, noting it on the status line,
// marks the heading of `markedColumn` (1 to 5; 0 for none) as "<heading>" and keeps the
// selection at the same row number, whatever entry is there now.
void sortRows(CClientTable& table, CClientModel& model, int code, int markedColumn,
              const char* const (&headings)[5], const StatusLine& status);

// The client lists' sort by a sort code (clientcol): nothing when the list is sorted so already and
// the sort is not forced; otherwise the rows shaded as a sorted list is, sorted with the heading of
// the code's column marked, and `sortCode` set. True when it sorted.
bool sortClientRows(CClientTable& table, CClientModel& model, int& sortCode, int code, bool force,
                    const char* const (&headings)[5], const StatusLine& status);

// Moves the selection to `row`, held within the list; false for an empty list.
bool goToNearestRow(CClientTable& table, int row);

// Whether `path` names a file directly in `folder` (or, with `subFolders`, in a folder below
// it): the list's paths are the folder joined with names found in it, so a path elsewhere or
// with a name that climbs out is refused.
bool insideFolder(const RWCString& folder, const RWCString& path, bool subFolders);

} // namespace clientlist
