#include "tools/vtdata/TreeCompiler.h"

#include "forms/model/FormCodes.h"
#include "forms/model/NavigationTree.h"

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
    for (const auto& child : node.children) {
        out.push_back(child.get());
        collect(*child, out);
    }
}

} // namespace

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
    if (!errors.empty())
        return errors;

    NavigationNode root;
    const NavigationReadResult read = readNavigationText(bytes, root);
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

    const std::string expected = fs::path(fileName).stem().string();
    if (root.children.empty())
        errors.push_back({0, "empty tree"});
    else if (root.children.front()->text.str() != expected)
        errors.push_back({1, "the first node must be the main form's code \"" + expected + "\""});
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
    std::sort(sources.begin(), sources.end());

    int failed = 0;
    for (const fs::path& src : sources) {
        std::ifstream f(src, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const std::vector<TreeError> errors = checkTreeFile(src.filename().string(), bytes);
        for (const TreeError& e : errors)
            err << src.string() << ":" << e.line << ": " << e.message << "\n";
        if (!errors.empty()) {
            failed = 1;
            continue;
        }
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
