#pragma once
// The allowed-forms trees ("<main form code>.txt" in the program folder): tab-indented lines of
// ASCII, one node per line, a node's depth = its leading tabs + 1. The first line has no tab, a line
// is at most one level deeper than the one before, at most 18 tabs, at most 254 characters; a CR
// before the LF is dropped, a last line without LF is a line too, tab-only lines are skipped.
// A plain parser: it shows nothing; the caller shows the message of a failed read. Depends only on
// the kit's text and file types, so build tools can check the files with it.

#include "kit/tools/RWCString.h"

#include <memory>
#include <string_view>
#include <vector>

struct NavigationNode {
    explicit NavigationNode(const RWCString& text = RWCString()) : text(text) {}

    NavigationNode* append(const RWCString& childText);
    // This node or any node below it has exactly that text.
    bool contains(const RWCString& text) const;
    // The first node of the subtree (this one included) with that text, or null.
    const NavigationNode* find(const RWCString& text) const;

    RWCString text;
    std::vector<std::unique_ptr<NavigationNode>> children;
};

enum class NavigationReadStatus {
    ok,
    tooLongLine, // "Text file contains too long line - aborting read."
    tooManyTabs, // "Text file contains too many tabs = aborting read"
};

struct NavigationReadResult {
    NavigationReadStatus status = NavigationReadStatus::ok;
    int line = 0; // 1-based line of the error
    bool ok() const { return status == NavigationReadStatus::ok; }
    // The reader's message for an error; empty when ok.
    RWCString message() const;
};

inline constexpr std::size_t kNavigationMaxLine = 254;
inline constexpr int kNavigationMaxTabs = 18;

// Appends the nodes of the text below `parent`. Nodes read before an error stay.
NavigationReadResult readNavigationText(std::string_view bytes, NavigationNode& parent);

// A root with two sections, each filled from the same tree file.
class CNavigationTree {
public:
    CNavigationTree();

    // Program folder + "\" + the first 8 characters of the code + ".txt".
    static RWCString treeFileName(const RWCString& programFolder, const RWCString& formCode);

    void setRootText(const RWCString& text) { rootText_ = text; }
    void setSectionTexts(const RWCString& first, const RWCString& second)
    {
        firstText_ = first;
        secondText_ = second;
    }

    // Rebuilds the root and the two sections and, when the file exists, reads it into the first
    // section and again into the second. A missing file leaves both sections empty and is no error.
    NavigationReadResult load(const RWCString& path);
    // A node with exactly that text exists (the root and the sections included).
    bool containsText(const RWCString& text) const;

    const NavigationNode& root() const { return *root_; }
    const NavigationNode& firstSection() const { return *root_->children[0]; }
    const NavigationNode& secondSection() const { return *root_->children[1]; }

private:
    void rebuild();

    RWCString rootText_, firstText_, secondText_;
    std::unique_ptr<NavigationNode> root_;
};
