#include "dialogs/FolderChoice.h"

#include "kit/gui/Window.h"
#include "kit/ui/Gateway.h"

CBrowseForFolder::CBrowseForFolder(kit::WindowId owner, const RWCString& caption)
{
    setOwnerWindow(owner);
    setCaption(caption);
}

CBrowseForFolder::~CBrowseForFolder() = default;

void CBrowseForFolder::setOwnerWindow(kit::WindowId owner)
{
    if (!running_)
        owner_ = owner;
}

void CBrowseForFolder::setCaption(const RWCString& caption)
{
    if (!running_)
        caption_ = caption;
}

void CBrowseForFolder::setOptionFlags(unsigned flags)
{
    if (!running_)
        flags_ = flags;
}

bool CBrowseForFolder::runDialog()
{
    running_ = true;
    const std::optional<RWCString> chosen = kit::gateway().chooseFolder(owner_, caption_, startFolder());
    running_ = false;
    if (!chosen || chosen->isNull())
        return false;
    chosenPath_ = *chosen;
    return true;
}

CFolderChoice::CFolderChoice(kit::gui::Window* owner, const RWCString& caption, const RWCString& startFolder)
{
    CSBDestination browse(owner ? owner->handle() : 0, caption);
    browse.setOptionFlags(5);
    browse.setStartFolder(startFolder);
    if (browse.runDialog()) {
        path = browse.getChosenPath();
        chosen = 1;
    }
}
