#pragma once
// Program groups as freedesktop menu entries. Each command text holds exactly one bracketed command:
//
//   [CreateGroup(group[,group file])]   a menu directory "group", made the current group
//   [AddItem(command line[,caption[,icon file[,icon index]]])]   an item of the current group
//   [ReplaceItem(item)]                  removes the item of that caption from the current group
//   [ReloadGroup(group)]                 writes the group's menu files again
//
// Arguments are separated by commas; one in double quotes may hold commas. A group is a
// ".directory" file in $XDG_DATA_HOME/desktop-directories and a ".menu" file in
// $XDG_CONFIG_HOME/menus/applications-merged; an item a ".desktop" file in $XDG_DATA_HOME/applications.
// File names follow from the group's and item's names alone, so a command run again replaces its
// files instead of adding new ones. The command line names an existing file: a program is run with
// its arguments, a ".url" shortcut opens its web address, any other file opens with its program; the
// Exec line is written from that argument vector, every argument quoted.

#include "kit/tools/RWCString.h"

#include <filesystem>

namespace kit::desktop {

class ProgramGroups {
public:
    // False for a text that is not exactly one understood command, or when it could not be carried out.
    bool execute(const RWCString& command);
    const RWCString& currentGroup() const { return group_; }

    static std::filesystem::path directoryFile(const RWCString& group);
    static std::filesystem::path menuFile(const RWCString& group);
    static std::filesystem::path itemFile(const RWCString& group, const RWCString& item);

private:
    bool createGroup(const RWCString& group);
    bool addItem(const RWCString& commandLine, const RWCString& caption, const RWCString& icon);
    bool replaceItem(const RWCString& item);
    bool reloadGroup(const RWCString& group);

    RWCString group_;
};

// One process-wide set of program groups, as the shell's service keeps its current group between
// conversations.
bool executeProgmanCommand(const RWCString& command);

} // namespace kit::desktop
