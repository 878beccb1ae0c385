#pragma once
// The resource script: dialogs, menus, accelerator tables, string tables, string lists, RC data and
// images as line-oriented text (Windows-1252 bytes). The build tool and the program share this parser,
// so a script the build accepted reads the same at run time. Plain C++, no Qt.

#include "kit/tools/RWCString.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit::gui::res {

struct Error {
    std::string file;
    int line = 0;
    std::string message;   // UTF-8
    std::string text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

enum class ControlKind {
    Label, Edit, Number, Memo, Check, Radio, Push, DefPush, BitmapButton, Group, Combo, EditCombo,
    List, SpinList, UpDown, Panel, Line, Picture, Tab, Tree, Table, Pane, Progress, Custom
};

// Style bits the dialog layer reads.
enum StyleBits : unsigned {
    TabStop = 0x00010000,
    GroupStart = 0x00020000,
    MultiLine = 0x00000004,
    WantReturn = 0x00001000,
    ReadOnly = 0x00000800,
    Disabled = 0x08000000,
    Hidden = 0x10000000,   // the inverse of the visible bit: set when created hidden
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct FontDef {
    RWCString face;
    int size = 0;      // points
    int weight = 400;
    bool italic = false;
};

struct ControlDef {
    ControlKind kind = ControlKind::Label;
    int id = -1;
    RWCString text;
    RWCString className;      // "static", "edit", "button", "combobox", "listbox", ... or CLASS "name"
    unsigned style = 0;       // StyleBits plus STYLE bits of CONTROL
    bool hasAt = false;
    bool hasSize = false;     // AT with w h
    Rect at;                  // dialog units, relative to its block
    int widthChars = 0;       // WIDTH
    int limit = 0;            // LIMIT
    RWCString picture;
    int drop = 0;
    int lines = 0;            // MEMO LINES
    bool hasFont = false;
    FontDef font;
    int bitmap = 0;
    RWCString tooltip;
    int itemsId = 0;
    std::vector<RWCString> items;
    int buddy = 0;            // UPDOWN: BUDDY id, else the edit created just before it (0: none)
    int rangeLow = 0, rangeHigh = 100;   // UPDOWN: RANGE low high
    int sourceLine = 0;
    Rect rect;                // laid out, dialog units, relative to the dialog's client area
    int parentIndex = -1;     // the GROUP a control sits in (index in DialogDef::controls)

    bool tabStop() const { return style & TabStop; }
    bool groupStart() const { return style & GroupStart; }
};

// A layout block: rows, groups, column sets and the button row, in source order.
struct Block;
struct LayoutItem {
    enum Kind { Row, Group, Columns, Buttons, Placed } kind = Row;
    std::vector<int> controls;                 // Row, Buttons, Placed: indices into DialogDef::controls
    int group = -1;                            // Group: index of the group box
    std::vector<std::shared_ptr<Block>> blocks; // Group: one; Columns: one per column
};
struct Block {
    std::vector<LayoutItem> items;
};

struct DialogDef {
    int id = 0;
    RWCString caption;
    FontDef font{RWCString("Helv"), 8, 400, false};
    bool hasSize = false;
    int width = 0, height = 0;   // dialog units (the client area)
    std::vector<ControlDef> controls;   // creation order
    Block body;
    std::string file;
    int line = 0;

    const ControlDef* control(int id) const;
};

struct MenuItemDef {
    enum Kind { Item, Popup, Separator } kind = Item;
    int id = 0;
    RWCString text;   // may hold "\t" and the key text
    bool checked = false;
    bool grayed = false;
    int bitmap = 0;
    RWCString hint;
    std::vector<MenuItemDef> children;
};

struct MenuDef {
    int id = 0;
    std::vector<MenuItemDef> items;
};

struct Accelerator {
    RWCString keyText;
    bool ctrl = false, shift = false, alt = false;
    RWCString key;     // "A", "F4", "PageUp", ...
    int command = 0;
    bool frame = false;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<Accelerator> entries;
};

struct ImageDef {
    enum Type { Bitmap, Icon, Cursor } type = Bitmap;
    int id = 0;
    RWCString file;              // as written, relative to the script's folder
    bool placeholder = false;
    int width = 0, height = 0;   // placeholder size
    int hotX = 0, hotY = 0;
    int sourceLine = 0;
};

// Everything one or more scripts define, by type and id (each type has its own id space).
struct Script {
    std::map<int, DialogDef> dialogs;
    std::map<int, MenuDef> menus;
    std::map<int, AcceleratorTable> accelerators;
    std::map<int, RWCString> strings;
    std::map<int, std::vector<RWCString>> stringLists;
    std::map<int, std::vector<unsigned char>> rcdata;
    std::deque<ImageDef> images;   // a deque: definitions handed out stay put as more are added

    const ImageDef* image(ImageDef::Type t, int id) const;
};

// Parses one script (Windows-1252 bytes) into `into`; returns false and fills `errors` (with the file
// name and line) on the first fault of each statement. Ids already defined in `into` are duplicates.
bool parse(const RWCString& text, const std::string& fileName, Script& into, std::vector<Error>& errors);

// Dialog-unit sizes need text widths: the callback answers the width of a text in dialog units for
// the dialog's font. Fills every ControlDef::rect and, without SIZE, the dialog's width and height.
using TextWidth = std::function<int(const RWCString& text)>;
void layout(DialogDef& dialog, const TextWidth& textWidth);

// The class name the dialog layer sees for a kind.
RWCString className(ControlKind kind);
// Default style bits of a kind (tab stop and group start rules).
unsigned defaultStyle(ControlKind kind);

} // namespace kit::gui::res
