#pragma once
// The allowed-forms trees: data/navigation/<main form code>.txt, checked with the program's own
// reader and copied unchanged into the program folder.

#include <ostream>
#include <string>
#include <vector>

struct NavigationNode;

namespace vtdata {

struct TreeError {
    int line = 0; // 0: the file as a whole
    std::string message;
};

// Checks one tree file: ASCII only, the reader's rules, every node a form code of the catalogue,
// the first node the code the file is named after, and what the tree must allow
// (`checkTreeCoverage`).
std::vector<TreeError> checkTreeFile(const std::string& fileName, const std::string& bytes);

// What the tree of a main form (the first node below the root) must allow, unless the form is
// allowed in every return: each form the kind's form guide adds, somewhere; each form the wings'
// parent rules attach in that kind of return, below its parent (directly below the main form's own
// node when that is the parent), or somewhere when the rule chooses the parent.
std::vector<TreeError> checkTreeCoverage(const NavigationNode& root);

// Checks every "*.txt" of the folder and copies it to the program folder; errors go to `err` as
// "file:line: message". 0 on success, 1 on any error.
int runTrees(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err);

} // namespace vtdata
