#pragma once
// The rich-text control of the note windows: a formatted text editor filling its parent. Notes are
// kept as HTML in UTF-8; a plain UTF-8 text file loads as text. Anything else (an old note in another
// program's format, a binary file) is refused, so the caller can keep it from being overwritten.
// Saving writes HTML atomically (a new file renamed over the old one).

#include "kit/gui/Controls.h"

namespace kit {

class RichTextControl : public kit::gui::zGenericControl {
public:
    static constexpr int DefaultId = 14002;
    enum class Key { Enter, Up, Down, PageUp, PageDown, Tab };

    explicit RichTextControl(kit::gui::Window* parent, int id = DefaultId);
    ~RichTextControl() override;

    // `file` is a path text (kit::resolve). False when the file cannot be read or is neither HTML
    // nor plain UTF-8 text; the control is then empty. The changed state is cleared either way.
    bool loadFile(const RWCString& file);
    // False when the file cannot be written; the old file then stays as it was.
    bool saveFile(const RWCString& file);
    bool isModified() const;
    void setModified(bool on);
    // The key pressed on the editor, as a person presses it.
    void sendKey(Key key);
    void undo();
    void cut();
    void copy();
    void paste();
    // The document as plain text (CP1252), and typing at the cursor.
    RWCString plainText() const;
    void insertText(const RWCString& text);
};

} // namespace kit
