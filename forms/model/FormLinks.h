#pragma once
// Link fields of the forms: a left click on a link goes to another form instance (creating it when
// it is missing), a right click lists the instances of the linked forms and offers to create new
// ones. Each form states its links as a table of LinkEntry rows beside its code and returns it from
// CVtForm::formLinks(); the tax-form base builds the menus and follows the links from the table.
//
// Commands of a link menu: the instance entries take 14100, 14101, ... in menu order (index 0 to 95
// of CVtForm::goToLinkedForm), the create entries their fixed commands 14196 to 14199 (index 96 to
// 99). A direct click calls goToLinkedForm with index 14199 and the clicked field.

#include <span>

namespace formlink {

// What a left click on the field does.
enum class Click {
    None, // nothing (the field may still link from its change event)
    Go,   // go to the click target by the click rule
    Menu, // show the link menu
};

// How the instance to go to is picked.
enum class Rule {
    FirstOrNew, // 1 when the target form has an instance with this page's instance number, else new
    First,      // instance 1; the main window creates it when missing
    New,        // a new instance: the number above the highest existing one
};

// Which instances of a target form a link menu lists (counted in instance order, form after form).
enum class Scope {
    All,           // every instance of the return
    Attached,      // those whose parent attachment number is this instance's attachment number
    ParentForm,    // those attached to the first instance of the entry's parentFormNo
    TowardParent,  // those whose attachment number is this instance's parent attachment number
};

// One form the menu lists, and the field its instances open at.
struct ListTarget {
    int formNo = 0;
    int fieldId = 0;
    Scope scope = Scope::All;
    int parentFormNo = 0; // for Scope::ParentForm
};

// "Skapa ny blankett <code>" with its fixed command, opening a new instance at the field.
struct CreateEntry {
    int command = 0;
    int fieldId = 0;
};

// A menu of one fixed entry that goes where the click goes. The text while the target form has no
// instance 1 may differ ("Skapa blanketten K1"); null keeps the text.
struct SingleEntry {
    const char* text = nullptr;
    int command = 0;
    const char* textWhenMissing = nullptr;
    // Offered only when the return's main form is this form number (0: always).
    int onlyWithMainForm = 0;
};

struct LinkEntry {
    int fieldId = 0;
    Click click = Click::None;
    // Where a direct click (or the single entry) goes and by which rule.
    int clickTarget = 0;
    Rule clickRule = Rule::First;
    SingleEntry single = {};
    // Instance entries, up to four target forms in menu order (formNo 0 ends the list).
    ListTarget list[4] = {};
    CreateEntry create[4] = {};
    // Whether the field is reported as active (clickable); a link that works only through its
    // change event is not.
    bool active = true;
    // The create entries only when the menu lists no instance (a form that belongs under one of
    // them offers to make its parent only while it has none).
    bool createOnlyWhenNoneListed = false;
    // The create entries read "Skapa blankett <code>" in place of "Skapa ny blankett <code>".
    bool createWithoutNy = false;
};

using LinkTable = std::span<const LinkEntry>;

// The index of goToLinkedForm for a direct click.
inline constexpr int DirectClick = 14199;
// Instance entries of one menu before their commands would reach the create entries.
inline constexpr int MaxInstanceEntries = 96;

} // namespace formlink
