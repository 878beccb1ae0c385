#include "dialogs/EditCommands.h"

#include "core/StringUtil.h"
#include "kit/gui/PopupMenu.h"

namespace dialogs {

void runEditCommand(kit::gui::zControl* focused, kit::gui::KeyEvent& e)
{
    if (!focused)
        return;
    auto* edit = dynamic_cast<kit::gui::zStringEdit*>(focused);
    auto* memo = dynamic_cast<kit::gui::zEditBox*>(focused);
    switch (e.key) {
    case SelectionQuery: {
        bool empty = true;
        if (edit) {
            int s = 0, t = 0;
            edit->selection(&s, &t);
            empty = s == t;
        } else if (memo) {
            empty = !memo->hasSelection();
        }
        e.valueA = empty ? 1 : 0;
        break;
    }
    case Cut:
        if (edit)
            edit->cut();
        else if (memo)
            memo->cut();
        break;
    case Copy:
        if (edit)
            edit->copy();
        else if (memo)
            memo->copy();
        break;
    case Paste: {
        if (!kit::gui::clipboard::canPaste())
            break;
        const RWCString text = kit::gui::clipboard::text();
        if (memo)
            memo->insert(text);
        else if (edit)
            edit->insert(trimLeft(text));
        else
            break;
        focused->commit();
        break;
    }
    default: break;
    }
}

} // namespace dialogs
