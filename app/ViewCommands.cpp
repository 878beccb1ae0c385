// The view menu: the bars, tab rows, tree, background, tool palette and form manager shown or hidden;
// full screen; the window menu's arrangement of the form windows.
#include "app/CommandTables.h"
#include "app/WMain.h"

namespace {

// Routes the view and window menu commands to two shared handlers, which tell the commands apart
// by the event's id. WMain::bindMenu binds each row of this table and then passes over these ids
// when it looks for form items in the menu. The display settings are read afresh at each command
// and handed to the frame's show functions. A new view command needs both a row here and a case in
// viewToggle, or it ends in the default and returns 0.
constexpr CommandRow kCommands[] = {
    {cmd::Cascade, &WMain::arrangeWindows},
    {cmd::Tile, &WMain::arrangeWindows},
    {cmd::ArrangeIcons, &WMain::arrangeWindows},
    {cmd::ViewToolbar, &WMain::viewToggle},
    {cmd::ViewStatusLine, &WMain::viewToggle},
    {cmd::ViewSeriesTabs, &WMain::viewToggle},
    {cmd::ViewPageTabs, &WMain::viewToggle},
    {cmd::ViewNumberTabs, &WMain::viewToggle},
    {cmd::ViewFormTabs, &WMain::viewToggle},
    {cmd::ViewNavigationTree, &WMain::viewToggle},
    {cmd::ViewBackground, &WMain::viewToggle},
    {cmd::ViewToolPalette, &WMain::viewToggle},
    {cmd::ViewReturnCheck, &WMain::viewToggle},
    {cmd::FullScreen, &WMain::viewToggle},
};

} // namespace

CommandTable viewCommands()
{
    return kCommands;
}

int WMain::arrangeWindows(kit::CommandEvent& e)
{
    // The last branch takes every other id, so a further row bound to this handler would arrange
    // the icons.
    if (e.id == cmd::Cascade)
        cascade();
    else if (e.id == cmd::Tile)
        tile();
    else
        arrangeIcons();
    return 0;
}

int WMain::viewToggle(kit::CommandEvent& e)
{
    // Without settings each key reads as 0, so full screen, for one, is then called with false.
    const auto stored = [this](const char* key) { return static_cast<int>(settings_ ? settings_->getInt(key) : 0); };
    switch (e.id) {
    case cmd::ViewToolbar: showToolbar(stored("huvudFonster\\verktygsRad")); return 1;
    case cmd::ViewStatusLine: showStatusLine(stored("huvudFonster\\statusRad")); return 1;
    // The key goes along with its value; the result returned is showWindowElement's own, unlike
    // the fixed 1 of the two cases above.
    case cmd::ViewSeriesTabs: return showWindowElement(30, "huvudFonster\\serieflikRad", stored("huvudFonster\\serieflikRad"));
    case cmd::ViewPageTabs: return showWindowElement(8, "huvudFonster\\sidflikRad", stored("huvudFonster\\sidflikRad"));
    case cmd::ViewNumberTabs: return showWindowElement(27, "huvudFonster\\nummerflikRad", stored("huvudFonster\\nummerflikRad"));
    case cmd::ViewFormTabs: return showWindowElement(9, "huvudFonster\\blankettflikRad", stored("huvudFonster\\blankettflikRad"));
    case cmd::ViewNavigationTree: return showWindowElement(28, "huvudFonster\\navigeringsTrad", stored("huvudFonster\\navigeringsTrad"));
    case cmd::ViewBackground: return showWindowElement(10, "huvudFonster\\bakgrund", stored("huvudFonster\\bakgrund"));
    case cmd::ViewToolPalette: return showToolPalette(stored("huvudFonster\\verktygslada"));
    case cmd::ViewReturnCheck:
        return showWindowElement(23, "huvudFonster\\blanketthanterare", stored("huvudFonster\\blanketthanterare"));
    // Any nonzero stored value counts as true: 2 gives the same call as 1.
    case cmd::FullScreen: return setFullScreen(stored("huvudFonster\\fullSkarmslage") != 0);
    default: return 0;
    }
}
