// The help menu: the program's documents, the support and home pages.
#include "app/CommandTables.h"
#include "app/WMain.h"

#include "core/Files.h"
#include "kit/desktop/Desktop.h"
#include "kit/win/Paths.h"

namespace {

constexpr CommandRow kCommands[] = {
    {cmd::UsingHelp, &WMain::ignoreCommand},
    {cmd::Manual, &WMain::openProgramDocument},
    {cmd::ReturnTechnique, &WMain::openProgramDocument},
    {cmd::DeductionBook, &WMain::openProgramDocument},
    {cmd::SupportWeb, &WMain::openAddress},
    {cmd::HomePage, &WMain::openAddress},
    {cmd::WhatsNew, &WMain::openProgramDocument},
    {cmd::Terms, &WMain::openProgramDocument},
};

} // namespace

CommandTable helpCommands()
{
    return kCommands;
}

int WMain::openProgramDocument(kit::CommandEvent& e)
{
    const char* name = e.id == cmd::Manual ? "manual.pdf"
        : e.id == cmd::ReturnTechnique      ? "deklaration.pdf"
        : e.id == cmd::DeductionBook        ? "avdrag.pdf"
        : e.id == cmd::WhatsNew             ? "readme.rtf"
                                            : "License.txt";
    const RWCString file = getProgramFolder() + "\\" + name;
    if (fileExists(file))
        kit::desktop::openDocument(file);
    return 0;
}

int WMain::ignoreCommand(kit::CommandEvent&)
{
    return 0;
}
