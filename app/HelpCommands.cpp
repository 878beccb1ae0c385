// The help menu: the help, the information set, the program's documents, the support and home pages.
#include "app/CommandTables.h"
#include "app/HelpFiles.h"
#include "app/WMain.h"

#include "dialogs/AboutDialog.h"
#include "forms/window/FormExterior.h"

namespace {

// The help topics of the form manager and of any other window without a topic of its own.
constexpr int kFormManagerTopic = 1015;
// Used when the child neither counts as a form manager nor answers the topic query.
constexpr int kOtherWindowTopic = 1046;

// Several ids share one handler: openProgramDocument serves five rows and tells them apart by the
// event's id.
constexpr CommandRow kCommands[] = {
    {cmd::InformationBank, &WMain::showInformationBank},
    {cmd::ContextHelp, &WMain::showContextHelp},
    {cmd::HelpContents, &WMain::showHelpContentsCommand},
    {cmd::HelpSearch, &WMain::showHelpSearchCommand},
    {cmd::UsingHelp, &WMain::ignoreCommand},
    {cmd::Manual, &WMain::openProgramDocument},
    {cmd::ReturnTechnique, &WMain::openProgramDocument},
    {cmd::DeductionBook, &WMain::openProgramDocument},
    {cmd::SupportQuestion, &WMain::sendSupportQuestionCommand},
    {cmd::SupportWeb, &WMain::openAddress},
    {cmd::HomePage, &WMain::openAddress},
    {cmd::WhatsNew, &WMain::openProgramDocument},
    {cmd::Terms, &WMain::openProgramDocument},
    {cmd::About, &WMain::showAbout},
};

} // namespace

CommandTable helpCommands()
{
    return kCommands;
}

int WMain::openProgramDocument(kit::CommandEvent& e)
{
    // Terms is the one row of the table that reaches the default branch. A new document row needs
    // its own case here, or it shows the licence text.
    switch (e.id) {
    case cmd::Manual: openManual(); break;
    case cmd::ReturnTechnique: openReturnGuide(); break;
    case cmd::DeductionBook: openDeductionGuide(); break;
    case cmd::WhatsNew: showReadme(); break;
    default: showLicenceText(); break;
    }
    return 0;
}

int WMain::showContextHelp(kit::CommandEvent&)
{
    // The order of the tests decides the topic: a form window uses its page id, then comes the
    // form manager, then a child that names a topic itself. Without a child the contents open.
    kit::gui::zMDIChildFrame* child = activeChild();
    // Both events are questions put to the child. A return value of 1 means yes, and the topic's
    // number then comes back in valueB.
    kit::CommandEvent manager(cmd::QueryFormManager), topic(cmd::QueryHelpTopic);
    if (const auto* w = dynamic_cast<CFormExterior*>(child))
        showHelpIndex(w->getPageId());
    else if (child && (activeProjectManager() || child->onCommand(manager) == 1))
        showHelpIndex(kFormManagerTopic);
    else if (child && child->onCommand(topic) == 1)
        showHelpIndex(topic.valueB);
    else if (!child)
        showHelpContents();
    else
        showHelpIndex(kOtherWindowTopic);
    return 0;
}

int WMain::showHelpContentsCommand(kit::CommandEvent&)
{
    showHelpContents();
    return 0;
}

int WMain::showHelpSearchCommand(kit::CommandEvent&)
{
    showSupportHelp();
    return 0;
}

int WMain::showInformationBank(kit::CommandEvent&)
{
    // Topic 0 opens the help file at its contents; without a set of help files the command does
    // nothing.
    if (helpFiles())
        helpFiles()->showWinHelp(0);
    return 0;
}

int WMain::sendSupportQuestionCommand(kit::CommandEvent&)
{
    return sendSupportQuestion();
}

int WMain::showAbout(kit::CommandEvent&)
{
    runAboutDialog(this, programName_, versionText_, revision_, settings_.get(), 0);
    return 0;
}

// Bound to UsingHelp, so that command has a handler and still changes nothing.
int WMain::ignoreCommand(kit::CommandEvent&)
{
    return 0;
}
