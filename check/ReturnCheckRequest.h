#pragma once
// The main window's show-return-check operation: what the form manager asks of the return check.
// The manager sends Run and then FileRemarks for every rebuild (also after a remark was switched
// off or all were switched on again), a filter code when the user picks a kind, and OpenBasicData
// for its button.

#include "forms/model/MainWindowIface.h"

namespace checkrequest {
// Deletes the last run's remarks, sets the kind filter from the setting and runs every rule.
inline constexpr int Run = 614;
// Moves the new remarks (INFO instances of series 1) into series 10 and gives the main form of
// series 1 the number after the others again.
inline constexpr int FileRemarks = 615;
// 605-609: stores the code as the kind filter of the next run (remarkfilter in check/INFO.h).
// Posts the basic-data command (698) to the main window.
inline constexpr int OpenBasicData = 618;
// While this program setting is not 0 the operation does nothing.
inline constexpr const char* DisabledKey = "huvudFonster\\blanketthanterare";
} // namespace checkrequest

// One request over the window's open return and settings; always 1.
int returnCheckRequest(MainWindowIface& window, int code);

// The main form of series 1 takes the attachment number after the highest other number of the
// series; the instances attached to it (and remarks hanging under it) follow. Nothing without one.
void renumberMainFormLast(CForm2Dlist& list);
