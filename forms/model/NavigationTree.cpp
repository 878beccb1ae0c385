#include "forms/model/NavigationTree.h"

#include "kit/tools/BinFile.h"

#include <string>

NavigationNode* NavigationNode::append(const RWCString& childText)
{
    children.push_back(std::make_unique<NavigationNode>(childText));
    return children.back().get();
}

const NavigationNode* NavigationNode::find(const RWCString& wanted) const
{
    if (text == wanted)
        return this;
    for (const auto& child : children)
        if (const NavigationNode* hit = child->find(wanted))
            return hit;
    return nullptr;
}

bool NavigationNode::contains(const RWCString& wanted) const
{
    return find(wanted) != nullptr;
}

RWCString NavigationReadResult::message() const
{
    switch (status) {
    case NavigationReadStatus::tooLongLine:
        return "Text file contains too long line - aborting read.";
    case NavigationReadStatus::tooManyTabs:
        return "Text file contains too many tabs = aborting read";
    case NavigationReadStatus::ok:
        break;
    }
    return {};
}

NavigationReadResult readNavigationText(std::string_view bytes, NavigationNode& parent)
{
    NavigationReadResult result;
    // parents[d] is the node that receives lines with d tabs.
    std::vector<NavigationNode*> parents{&parent};
    int previousDepth = 0;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < bytes.size()) {
        ++lineNo;
        const std::size_t lf = bytes.find('\n', pos);
        std::string_view line;
        if (lf == std::string_view::npos) {
            // A last line without a line end is still a line.
            line = bytes.substr(pos);
            pos = bytes.size();
        } else {
            line = bytes.substr(pos, lf - pos);
            pos = lf + 1;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > kNavigationMaxLine) {
            result.status = NavigationReadStatus::tooLongLine;
            result.line = lineNo;
            return result;
        }
        std::size_t tabs = 0;
        while (tabs < line.size() && line[tabs] == '\t')
            ++tabs;
        if (tabs == line.size())
            continue; // nothing after the tabs
        const int depth = static_cast<int>(tabs) + 1;
        if (depth > previousDepth + 1 || depth > kNavigationMaxTabs + 1) {
            result.status = NavigationReadStatus::tooManyTabs;
            result.line = lineNo;
            return result;
        }
        NavigationNode* node = parents[tabs]->append(RWCString(line.substr(tabs)));
        parents.resize(tabs + 1);
        parents.push_back(node);
        previousDepth = depth;
    }
    return result;
}

CNavigationTree::CNavigationTree()
{
    rebuild();
}

RWCString CNavigationTree::treeFileName(const RWCString& programFolder, const RWCString& formCode)
{
    return programFolder + "\\" + formCode(0, 8) + ".txt";
}

void CNavigationTree::rebuild()
{
    root_ = std::make_unique<NavigationNode>(rootText_);
    root_->append(firstText_);
    root_->append(secondText_);
}

NavigationReadResult CNavigationTree::load(const RWCString& path)
{
    rebuild();
    kit::BinFile file(path, "rb");
    if (!file.isOpen())
        return {};
    std::string bytes;
    const std::int64_t size = file.remaining();
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        if (!file.readBytes(bytes.data(), bytes.size()))
            bytes.clear();
    }
    NavigationReadResult first = readNavigationText(bytes, *root_->children[0]);
    NavigationReadResult second = readNavigationText(bytes, *root_->children[1]);
    return first.ok() ? second : first;
}

bool CNavigationTree::containsText(const RWCString& text) const
{
    return root_->contains(text);
}
