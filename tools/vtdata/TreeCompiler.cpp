/*
 * Checks text trees of form codes and copies those without errors into another folder. runTrees
 * takes the sources in path order and hands the bytes of each to checkTreeFile, which goes from
 * raw bytes to parsed nodes to known codes. Last comes checkTreeCoverage, which takes the main
 * form from the first node and holds the tree against the form guide and the parent rules. Errors
 * travel back as lists, and a file with an error is reported but not written.
 */
#include "tools/vtdata/TreeCompiler.h"

#include "forms/model/Catalogue.h"
#include "forms/model/FormCodes.h"
#include "forms/model/NavigationTree.h"
#include "newreturn/GuideForms.h"
#include "returnforms/ParentRuleTables.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace vtdata {

namespace {

bool isFormCode(const RWCString& code)
{
    const forms::FormCode* table = forms::formCodeTable();
    for (std::size_t i = 0; i < forms::formCodeCount(); ++i)
        if (code == table[i].code)
            return true;
    return false;
}

// Line number and node of every node, in file order.
void collect(const NavigationNode& node, std::vector<const NavigationNode*>& out)
{
    // Depth first, a node before its children. That is the order in which the nodes stand in the
    // text, so checkTreeFile can pair node i with the i-th node line.
    for (const auto& child : node.children) {
        out.push_back(child.get());
        collect(*child, out);
    }
}

// Some node with the parent's text has a child with the child's text.
bool holdsPair(const NavigationNode& node, const RWCString& parent, const RWCString& child)
{
    // The node passed in is not compared itself, only those below it. A parent without the child
    // does not end the search: with A(B) and a later A(C), the pair A, C is found at the second A.
    for (const auto& c : node.children) {
        if (c->text == parent)
            for (const auto& g : c->children)
                if (g->text == child)
                    return true;
        if (holdsPair(*c, parent, child))
            return true;
    }
    return false;
}

} // namespace

std::vector<TreeError> checkTreeCoverage(const NavigationNode& root)
{
    std::vector<TreeError> errors;
    // Must come before front(), which needs at least one child.
    if (root.children.empty())
        return errors;
    const NavigationNode& main = *root.children.front();
    const int mainFormNo = stringToFormNo(main.text);
    // Without a form number no rule set can be chosen.
    if (mainFormNo == 0)
        return errors;
    auto needs = [&](int formNo) { return formNo != mainFormNo && !isFormAlwaysAllowed(formNo, mainFormNo); };

    for (const int formNo : guideforms::formsOf(mainFormNo)) {
        const std::string code = formNoToCode(formNo).str();
        if (needs(formNo) && !root.contains(code.c_str()))
            errors.push_back({0, "the form guide adds " + code + " to this kind of return, but the tree has no node " + code});
    }

    // The rules for every main form, and those of this one (the rules for other main forms when it
    // has none), as the main window chooses by them.
    const std::vector<ParentRuleTable> wings = wingParentRules();
    // One rule for this main form in any wing switches the choice for all wings: the rules for
    // other main forms are then passed over everywhere, and only the rules for any main form still
    // apply beside its own.
    bool own = false;
    for (const ParentRuleTable wing : wings)
        for (const ParentRule& rule : wing)
            own = own || rule.mainFormNo == mainFormNo;
    const int ruleSet = own ? mainFormNo : parent::OtherMainForms;
    for (const ParentRuleTable wing : wings)
        for (const ParentRule& rule : wing) {
            if (rule.mainFormNo != ruleSet && rule.mainFormNo != parent::AnyMainForm)
                continue;
            // A zero ends the list of forms, so entries after it are not looked at.
            for (const int formNo : rule.formNos) {
                if (formNo == 0)
                    break;
                if (!needs(formNo))
                    continue;
                const RWCString child = formNoToCode(formNo);
                // With no fixed parent to look under, the form may stand anywhere in the tree.
                if (rule.choose || rule.parentFormNo == 0) {
                    if (!root.contains(child))
                        errors.push_back({0, "the parent rule \"" + std::string(rule.name) + "\" attaches " + child.str() +
                                                 " in this kind of return, but the tree has no node " + child.str()});
                    continue;
                }
                const RWCString parentCode = formNoToCode(rule.parentFormNo);
                // Below the main form: a child of its own node, not of a free-standing one.
                bool found = false;
                // holdsPair would also accept the main form's code on a second top-level node or
                // deeper down, so here only the direct children of the first node are searched.
                if (rule.parentFormNo == mainFormNo) {
                    for (const auto& c : main.children)
                        found = found || c->text == child;
                } else {
                    found = holdsPair(root, parentCode, child);
                }
                if (!found)
                    errors.push_back({0, "the parent rule \"" + std::string(rule.name) + "\" attaches " + child.str() +
                                             " below " + parentCode.str() + ", but the tree holds no " + parentCode.str() +
                                             " -> " + child.str()});
            }
        }
    return errors;
}

std::vector<TreeError> checkTreeFile(const std::string& fileName, const std::string& bytes)
{
    std::vector<TreeError> errors;
    int line = 1;
    for (unsigned char c : bytes) {
        if (c == '\n')
            ++line;
        else if ((c >= 0x80 || (c < 0x20 && c != '\t' && c != '\r')) &&
                 (errors.empty() || errors.back().line != line))
            errors.push_back({line, "character outside ASCII text"});
    }
    // The reader and the messages below then deal with ASCII text alone.
    if (!errors.empty())
        return errors;

    NavigationNode root;
    const NavigationReadResult read = readNavigationText(bytes, root);
    // A reader error does not end the check. The nodes that root holds are still looked up, so one
    // run can report both kinds of error.
    if (!read.ok())
        errors.push_back({read.line, read.message().str()});

    // Node lines in file order, to name the line of a bad code.
    std::vector<int> nodeLines;
    std::istringstream in(bytes);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n)
        if (text.find_first_not_of("\t\r") != std::string::npos)
            nodeLines.push_back(n);
    std::vector<const NavigationNode*> nodes;
    collect(root, nodes);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!isFormCode(nodes[i]->text))
            errors.push_back({i < nodeLines.size() ? nodeLines[i] : 0,
                              "unknown form code \"" + nodes[i]->text.str() + "\""});

    // The file name without folder and extension, so "X.txt" must begin with node X.
    const std::string expected = fs::path(fileName).stem().string();
    if (root.children.empty())
        errors.push_back({0, "empty tree"});
    else if (root.children.front()->text.str() != expected)
        errors.push_back({1, "the first node must be the main form's code \"" + expected + "\""});
    // Coverage is derived from the first node's code, so it is checked only once that code and the
    // rest of the tree have passed. Otherwise one wrong code could bring a row of follow-on
    // errors.
    if (errors.empty())
        for (TreeError& e : checkTreeCoverage(root))
            errors.push_back(std::move(e));
    return errors;
}

int runTrees(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err)
{
    std::error_code ec;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(sourceFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            sources.push_back(entry.path());
    if (ec) {
        err << sourceFolder << ": " << ec.message() << "\n";
        return 1;
    }
    // Directory order is unspecified; sorting keeps the order of the messages the same from run to
    // run.
    std::sort(sources.begin(), sources.end());

    int failed = 0;
    for (const fs::path& src : sources) {
        // Binary here and in the output below, so line ends are copied as they are.
        std::ifstream f(src, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const std::vector<TreeError> errors = checkTreeFile(src.filename().string(), bytes);
        for (const TreeError& e : errors)
            err << src.string() << ":" << e.line << ": " << e.message << "\n";
        if (!errors.empty()) {
            // The other sources are still checked and copied. A copy of this file already in the
            // program folder stays as it was.
            failed = 1;
            continue;
        }
        // The error code is not tested here: if the folder does not exist afterwards, the output
        // file cannot be opened and the test after writing reports it.
        fs::create_directories(programFolder, ec);
        const fs::path out = fs::path(programFolder) / src.filename();
        std::ofstream o(out, std::ios::binary | std::ios::trunc);
        o << bytes;
        if (!o) {
            err << out.string() << ": cannot be written\n";
            failed = 1;
        }
    }
    return failed;
}

} // namespace vtdata
