// The edit menu: cut, copy, paste, delete and the page moves, re-sent to the frame under its own ids.
#include "app/CommandTables.h"
#include "app/WMain.h"

#include "forms/window/FormInterior.h"

namespace {

// Sends the page copy and the moves between N1, N1A, N2 and N2A to handlers of their own, and
// translates the other edit commands into the frame's ids before passing them on.
constexpr CommandRow kCommands[] = {
    {cmd::Cut, &WMain::resendUnderFrameIds},
    {cmd::Copy, &WMain::resendUnderFrameIds},
    {cmd::Paste, &WMain::resendUnderFrameIds},
    {cmd::Delete, &WMain::resendUnderFrameIds},
    {cmd::CopyPage, &WMain::copyPage},
    {cmd::PageForward, &WMain::resendUnderFrameIds},
    {cmd::PageBack, &WMain::resendUnderFrameIds},
    {cmd::MoveN1ToN1A, &WMain::moveValuesN1ToN1A},
    {cmd::MoveN1AToN1, &WMain::moveValuesN1AToN1},
    {cmd::MoveN2ToN2A, &WMain::moveValuesN2ToN2A},
    {cmd::MoveN2AToN2, &WMain::moveValuesN2AToN2},
};

} // namespace

CommandTable editCommands()
{
    return kCommands;
}

int WMain::resendUnderFrameIds(kit::CommandEvent& e)
{
    // A copy is changed, so the caller's event keeps its menu id.
    kit::CommandEvent r = e;
    switch (e.id) {
    case cmd::Cut: r.id = pagecmd::Cut; r.valueA = 0; break;
    case cmd::Copy: r.id = pagecmd::Copy; r.valueA = 0; break;
    case cmd::Paste: r.id = pagecmd::Paste; r.valueA = 0; break;
    case cmd::Delete: r.id = pagecmd::Delete; r.valueA = 0; break;
    case cmd::PageForward: r.id = cmd::FrameNextPage; break;
    case cmd::PageBack: r.id = cmd::FramePreviousPage; break;
    // An id without a translation is not sent on and answers 0.
    default: return 0;
    }
    // The code is cleared for all translated commands, valueA only for the four clipboard and
    // delete ones.
    r.code = 0;
    return zMDIAppFrame::resendCommand(r);
}
