#pragma once
// The main window's commands by theme, one table per menu (app/<Theme>Commands.cpp). A row names the
// command, the main window's handler and, where the command only works in some states, the state
// in which it does anything (while false the command does nothing and answers 0). A menu item
// without a row is a form item of the catalogue and opens its form; every other item has a row.

#include "app/CommandIds.h"

#include "kit/ui/Events.h"

#include <span>

class WMain;

struct CommandRow {
    int id;
    int (WMain::*handler)(kit::CommandEvent&);
    // Null: always.
    bool (WMain::*enabledWhen)() const = nullptr;
};

using CommandTable = std::span<const CommandRow>;

CommandTable fileCommands();
CommandTable editCommands();
CommandTable viewCommands();
CommandTable formCommands();
CommandTable calculationCommands();
CommandTable toolCommands();
CommandTable helpCommands();
