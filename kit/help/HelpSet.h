#pragma once
// The program's help: a help set is the folder <program folder>/help/<name>/ holding UTF-8 HTML pages
// and topics.txt, one line "<topic id> <page file>[#anchor]" each (several topics may share a page; topic 0 is
// the contents; blank lines and lines starting with "#" are skipped). A help file name the program
// passes around ("c:\prog\veltoran.chm", "selvind.hlp") names the set of its base name.
//
// Each set has at most one viewer, a non-modal window with the page, a contents list and a word
// search. A link inside a page follows only to another page of the same set (and its anchors); an
// http or https address goes to the desktop; anything else (a file outside the set, a program, other
// schemes) is not followed. Pages are shown as rich text: nothing in them runs.
//
// Help requests travel through the gateway (DesktopRequest::ShowHelp, so tests see them): the target
// is the help file, helpContext the topic (0: the contents), and the text "search" in `topic` asks for
// the word search. The program's gateway hands them to carryOut() once installGatewayHelp() ran.

#include "kit/tools/RWCString.h"
#include "kit/ui/Gateway.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kit::help {

struct HelpPage {
    std::string file;   // relative to the set's folder, "/" separated
    RWCString title;    // the page's <title>, else its file name
};

// How a link of a page is followed.
struct HelpLink {
    enum Kind { Page, Web, Refused };
    Kind kind = Refused;
    std::string page;    // Page: the page file (relative to the set's folder)
    std::string anchor;  // Page: the anchor, empty for the top
    RWCString url;       // Web: the address
};

class HelpSet {
public:
    // The set named by a help file or a bare name, in the program folder.
    explicit HelpSet(const RWCString& helpFileOrName);
    // A set over a folder of its own (tests and tools).
    HelpSet(const RWCString& name, const std::filesystem::path& folder);
    ~HelpSet();
    HelpSet(const HelpSet&);
    HelpSet& operator=(const HelpSet&);

    const RWCString& name() const;
    const std::filesystem::path& folder() const;
    // Whether topics.txt was read and names a contents page.
    bool valid() const;
    // Problems found reading topics.txt ("topics.txt:3: ..."), for the data check.
    const std::vector<std::string>& problems() const;

    // The page of a topic (a line may name a place of it, "page.html#anchor"); empty when the topic
    // has no line.
    std::string pageOf(int topic) const;
    std::string anchorOf(int topic) const;
    bool hasTopic(int topic) const;
    std::vector<int> topics() const;
    // Every page of topics.txt once, in the order of first mention, with its title.
    const std::vector<HelpPage>& pages() const;
    // Pages whose text holds every word of the query (case does not matter): those whose title holds
    // them first, then the pages where the words occur most; an empty query finds nothing.
    std::vector<HelpPage> search(const RWCString& query) const;
    // Where a link on a page leads.
    HelpLink resolveLink(const std::string& fromPage, const std::string& href) const;

    // The viewer of this set: opened (or brought forward) at the topic, at the contents with a notice
    // when the topic is unknown; at the contents; at the word search with the query typed in.
    bool showTopic(int topic);
    bool showContents();
    bool showSearch(const RWCString& query = RWCString());

    // What this set's viewer shows: its page (empty without a viewer) and its notice (empty when none).
    std::string shownPage() const;
    RWCString shownNotice() const;

    // Closes every viewer of every set.
    static void closeAll();
    // Viewers open now.
    static int openViewers();

    struct Data;

private:
    RWCString name_;
    std::filesystem::path folder_;
    std::shared_ptr<Data> data_;
};

// The set name of a help file: its base name in lower case ("c:\x\Veltoran.chm" -> "veltoran").
RWCString setNameOf(const RWCString& helpFile);

// Requests for the gateway.
DesktopRequest topicRequest(const RWCString& helpFile, int topic);
DesktopRequest searchRequest(const RWCString& helpFile);
// Carries out a help request in the viewer of the set it names; false for another kind of request or
// a set without topics.
bool carryOut(const DesktopRequest& request);
// Makes the program's gateway carry out help requests through carryOut.
void installGatewayHelp();

} // namespace kit::help
