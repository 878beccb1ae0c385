/*
 * Keeps the full paths of the help files and turns calls for a topic, the contents or the search
 * into requests for the gateway's desktop. Names are joined to the program folder when they are
 * set, so callers pass bare file names.
 */
#include "app/HelpFiles.h"

#include "core/Files.h"
#include "kit/help/HelpSet.h"
#include "kit/ui/Gateway.h"

CHelpFiles::CHelpFiles(const RWCString& htmlHelpName, const RWCString& helpFileName)
    : htmlHelpFile_(getProgramFolder() + "\\" + htmlHelpName), helpFile_(getProgramFolder() + "\\" + helpFileName)
{
}

// closeAll takes no file, so viewers opened through showProgramHelpTopic close as well.
CHelpFiles::~CHelpFiles()
{
    kit::help::HelpSet::closeAll();
}

void CHelpFiles::setThirdHelpFile(const RWCString& name)
{
    thirdHelpFile_ = getProgramFolder() + "\\" + name;
}

void CHelpFiles::setFourthHelpFile(const RWCString& name)
{
    fourthHelpFile_ = getProgramFolder() + "\\" + name;
}

void CHelpFiles::showWinHelp(int topic)
{
    kit::gateway().desktop(kit::help::topicRequest(helpFile_, topic));
}

void CHelpFiles::showHtmlHelp(int topic)
{
    kit::gateway().desktop(kit::help::topicRequest(htmlHelpFile_, topic));
}

// Same request as showHtmlHelp(0), since topic 0 stands for the contents.
void CHelpFiles::showHtmlHelpContents()
{
    kit::gateway().desktop(kit::help::topicRequest(htmlHelpFile_, 0));
}

void CHelpFiles::showHtmlHelpSearch()
{
    kit::gateway().desktop(kit::help::searchRequest(htmlHelpFile_));
}

// Needs no CHelpFiles object: the path is built at each call.
void showProgramHelpTopic(int topic)
{
    kit::gateway().desktop(kit::help::topicRequest(getProgramFolder() + "\\veltoran.chm", topic));
}
