#pragma once
// The rules that choose the parent of a new form instance in a return: which form a new K4A, RN2 or
// BN6 is attached under, given the return's main form. Each wing lists the rules of its own forms
// (returnforms/<wing>/ParentRules.cpp); the main window merges the wings' tables.
//
// A rule is for one main form, for every main form, or for the main forms that have no rules of
// their own. Its parent is a fixed form, or chosen by the rule from the return's forms, a setting or
// the user's answer; 0 attaches the instance to no form.

#include "kit/tools/RWCString.h"

#include <span>

namespace parent {
// Rules for every main form, looked at first.
inline constexpr int AnyMainForm = -1;
// Rules for a main form that has no rules of its own.
inline constexpr int OtherMainForms = 0;
} // namespace parent

// What a rule may ask about the return and its user.
class ParentChoice {
public:
    virtual ~ParentChoice() = default;
    // The return holds an instance of the form.
    virtual bool exists(int formNo) = 0;
    // The user answered Yes to the question.
    virtual bool askYes(const RWCString& text) = 0;
    // A stored setting of the program; 0 without one.
    virtual long setting(const char* key) = 0;

    // One of two parents: the one that exists, else the user's answer (Yes: the first) to the text for
    // both or for neither.
    int either(int a, int b, const RWCString& bothText, const RWCString& neitherText)
    {
        const bool hasA = exists(a), hasB = exists(b);
        if (hasA && !hasB)
            return a;
        if (hasB && !hasA)
            return b;
        return askYes(hasA ? bothText : neitherText) ? a : b;
    }
};

struct ParentRule {
    // What the rule does, named by its forms ("K4A under K4").
    const char* name;
    // A main form, parent::AnyMainForm or parent::OtherMainForms.
    int mainFormNo;
    // The new forms the rule is for, ended by 0.
    int formNos[12];
    // The parent; ignored when the rule chooses.
    int parentFormNo = 0;
    int (*choose)(ParentChoice& at, int formNo) = nullptr;
};

using ParentRuleTable = std::span<const ParentRule>;

// The parent of a new instance of the form under the main form by the wings' rules; 0 when no rule
// is for it.
int chooseParentByRules(std::span<const ParentRuleTable> wings, ParentChoice& at, int mainFormNo, int formNo);
