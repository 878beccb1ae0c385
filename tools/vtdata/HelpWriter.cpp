/*
 * Checks the help sets, one subfolder each, and copies them into the program's help folder.
 * runHelp reads a set's topics.txt through readTopics, which maps topic ids to page files that
 * must exist. One set is also compared with the topics the program opens: the dialogs' list and
 * the page ids found among the form sources. Problems are reported as they are found, and copying
 * stops from the first set with one.
 */
#include "tools/vtdata/HelpWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace vtdata {

const std::vector<int>& dialogHelpTopics()
{
    // Built and sorted once, on the first call; later calls return the same vector.
    static const std::vector<int> topics = [] {
        std::vector<int> t = {585,  1006, 1015, 1016, 1022, 1029, 1044, 1046, 1047, 1048, 1049, 1050, 1051,
                              1053, 1054, 1070, 1071, 1072, 1100, 1101, 2000, 2001, 2020, 2100, 2101, 2200,
                              2300, 2400, 4000};
        for (int i = 1057; i <= 1067; ++i)
            t.push_back(i);
        for (int i = 2003; i <= 2006; ++i)
            t.push_back(i);
        for (int i = 2500; i <= 2502; ++i)
            t.push_back(i);
        for (int i = 2509; i <= 2515; ++i)
            t.push_back(i);
        std::sort(t.begin(), t.end());
        return t;
    }();
    return topics;
}

namespace {

bool insideFolder(const std::string& file)
{
    // Normalising resolves inner steps first: "a/../b.htm" becomes "b.htm" and passes, while
    // "a/../../b.htm" becomes "../b.htm" and is refused, as are absolute paths and backslashes.
    const fs::path rel = fs::path(file).lexically_normal();
    return !file.empty() && rel.is_relative() && !rel.empty() && *rel.begin() != ".." && file.find('\\') == std::string::npos;
}

// The topics of one set; problems go to err as "file:line: message".
bool readTopics(const fs::path& set, std::map<int, std::string>& topics, std::ostream& err)
{
    const fs::path file = set / "topics.txt";
    std::ifstream in(file);
    if (!in) {
        err << file.string() << ": missing\n";
        return false;
    }
    bool ok = true;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string id, page, extra;
        if (!(words >> id) || id[0] == '#')
            continue;
        const std::string where = file.string() + ":" + std::to_string(n) + ": ";
        // Exactly two words are allowed, so reading a third is an error. Nine digits at most keep
        // std::stoi below within int.
        if (!(words >> page) || (words >> extra) || id.find_first_not_of("0123456789") != std::string::npos ||
            id.size() > 9) {
            err << where << "expected \"<topic id> <page file>\"\n";
            ok = false;
            continue;
        }
        const int topic = std::stoi(id);
        // An anchor is cut off before the file is looked up: "intro.htm#setup" is checked and
        // stored as "intro.htm".
        page = page.substr(0, page.find('#'));
        std::error_code ec;
        // Ids are compared as numbers, so "007" repeats "7". The first line keeps the topic.
        if (topics.count(topic)) {
            err << where << "topic " << topic << " listed twice\n";
            ok = false;
        } else if (!insideFolder(page) || !fs::is_regular_file(set / page, ec)) {
            err << where << "page \"" << page << "\" is missing\n";
            ok = false;
        } else {
            topics[topic] = page;
        }
    }
    if (!topics.count(0)) {
        err << file.string() << ": no contents (topic 0)\n";
        ok = false;
    }
    return ok;
}

// Page ids of the page sources: data/forms/<number>-<code>/<page id>.page.
std::set<int> sourcePageIds(const fs::path& forms)
{
    std::set<int> ids;
    std::error_code ec;
    // A folder that cannot be opened yields no ids, since the iterator then equals the end.
    for (const auto& e : fs::recursive_directory_iterator(forms, ec))
        if (e.path().extension() == ".page") {
            const std::string stem = e.path().stem().string();
            if (!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos)
                ids.insert(std::stoi(stem));
        }
    return ids;
}

} // namespace

int runHelp(const std::string& helpFolder, const std::string& formsFolder, const std::string& programFolder,
            std::ostream& err)
{
    bool ok = true;
    std::error_code ec;
    std::vector<fs::path> sets;
    for (const auto& e : fs::directory_iterator(helpFolder, ec))
        if (e.is_directory())
            sets.push_back(e.path());
    std::sort(sets.begin(), sets.end());
    for (const fs::path& set : sets) {
        std::map<int, std::string> topics;
        // readTopics stands first so that it runs even after an earlier set failed; the other way
        // round, && would skip it.
        ok = readTopics(set, topics, err) && ok;
        if (set.filename() == "veltoran") {
            std::set<int> wanted(dialogHelpTopics().begin(), dialogHelpTopics().end());
            for (int id : sourcePageIds(formsFolder))
                wanted.insert(id);
            for (int topic : wanted)
                if (!topics.count(topic)) {
                    err << (set / "topics.txt").string() << ": topic " << topic << " the program opens has no line\n";
                    ok = false;
                }
        }
        // ok covers the sets so far, not just this one. If the second of three sets has a problem,
        // the first is already copied, the second and third are not, and the third is still
        // checked.
        if (!ok)
            continue;
        const fs::path target = fs::path(programFolder) / "help" / set.filename();
        fs::create_directories(target, ec);
        for (const auto& e : fs::recursive_directory_iterator(set, ec)) {
            if (!e.is_regular_file())
                continue;
            const fs::path to = target / fs::relative(e.path(), set);
            fs::create_directories(to.parent_path(), ec);
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
            // copy_file resets ec, so a folder that could not be created shows up here as a failed
            // copy.
            if (ec) {
                err << to.string() << ": " << ec.message() << "\n";
                ok = false;
            }
        }
    }
    // A missing help folder ends here too, as it yields no sets.
    if (sets.empty()) {
        err << helpFolder << ": no help sets\n";
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace vtdata
