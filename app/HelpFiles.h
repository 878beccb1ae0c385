#pragma once
// The program's help files: one HTML help file and up to three further help files, all in the
// program folder, each a help set of kit/help (help/<base name>/). Requests go through the gateway,
// which the program's start has carry them out in the help viewers; destroying the set closes every
// viewer.

#include "kit/tools/RWCString.h"

class CHelpFiles {
public:
    // The HTML help file (for this program "veltoran.chm") and the help file ("selvind.hlp").
    CHelpFiles(const RWCString& htmlHelpName, const RWCString& helpFileName);
    ~CHelpFiles();
    CHelpFiles(const CHelpFiles&) = delete;
    CHelpFiles& operator=(const CHelpFiles&) = delete;

    void setThirdHelpFile(const RWCString& name);
    void setFourthHelpFile(const RWCString& name);

    // The help file at its contents (topic 0) or at a topic.
    void showWinHelp(int topic);
    // The HTML help at a topic, at its contents, at its word search with an empty query.
    void showHtmlHelp(int topic);
    void showHtmlHelpContents();
    void showHtmlHelpSearch();

    const RWCString& htmlHelpFile() const { return htmlHelpFile_; }
    const RWCString& helpFile() const { return helpFile_; }
    const RWCString& thirdHelpFile() const { return thirdHelpFile_; }
    const RWCString& fourthHelpFile() const { return fourthHelpFile_; }

private:
    RWCString htmlHelpFile_, helpFile_, thirdHelpFile_, fourthHelpFile_;
};

// This program's HTML help ("veltoran.chm" in the program folder) at a topic: the help of the
// dialogs the main window opens.
void showProgramHelpTopic(int topic);
