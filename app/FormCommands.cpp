// The forms menu: its form items open their forms (found through the catalogue, without rows); the
// form guide and the summary of the return work on an open return; the form manager and "Gå till"
// work with or without one.
#include "app/CommandTables.h"
#include "app/WMain.h"

#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "tax/pages/SAMINK.h"

namespace {

constexpr CommandRow kCommands[] = {
    {cmd::FormGuide, &WMain::formGuide, &WMain::returnOpen},
    {cmd::ReturnSummary, &WMain::openSummary, &WMain::returnOpen},
    {cmd::FormManager, &WMain::showFormManager},
    {cmd::GoTo, &WMain::goToFormPage},
};

} // namespace

CommandTable formCommands()
{
    return kCommands;
}

int WMain::openFormCommand(kit::CommandEvent& e)
{
    const MenuFormCommand* f = menuFormCommand(e.id);
    if (!f)
        return 0;
    return openForm(f->formNo, f->instance, 0, 0);
}

int WMain::openSummary(kit::CommandEvent&)
{
    const int summary = summaryFormOf(findMainForm(document_.formList, series::Taxeringsblanketter));
    return summary ? openForm(summary, 0, 0, 0) : 0;
}
