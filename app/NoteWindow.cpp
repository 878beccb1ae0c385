/*
 * Wraps a rich-text editor in a child window and writes its text back by itself. saveWhenChanged
 * is the common path for focus loss, closing, command 10054 and destruction; it depends on the
 * editor's changed state, the file name and whether the last load succeeded. loadFile does not
 * record the name, so the name has to be set separately. The main window's functions open such
 * windows and recognise them by a query command.
 */
#include "app/NoteWindow.h"

#include "kit/win/Files.h"
#include "kit/win/Paths.h"

// The flag may be null; otherwise it must outlive the window, because the destructor can still
// write to it.
CWPWFrame::CWPWFrame(kit::gui::zMDIAppFrame* frame, int* modifiedFlag)
    : zMDIChildFrame(frame, RWCString(), false), modifiedFlag_(modifiedFlag)
{
    // A private scratch file until the caller names the note.
    fileName_ = kit::createTempFile("wp");
    control_ = std::make_unique<kit::RichTextControl>(this);
    sizer_ = std::make_unique<kit::gui::zGravitySizer>(control_.get(), kit::gui::zGravitySizer::Fill);
    showChild();
}

CWPWFrame::~CWPWFrame()
{
    // The program's end closes no window: a changed note is written here at the latest.
    saveWhenChanged();
    // The sizer holds a plain pointer to the editor and therefore goes first; saving comes before
    // both, as it needs the editor.
    sizer_.reset();
    control_.reset();
}

void CWPWFrame::setTitle(const RWCString& title)
{
    setCaption(title);
}

int CWPWFrame::loadFile(const RWCString& file)
{
    const bool ok = control_->loadFile(file);
    // Follows the latest load, so a later successful one allows saving again.
    protectedFile_ = !ok;
    return ok ? 1 : 0;
}

// Leaves the changed state alone; callers clear it only after a successful write.
int CWPWFrame::saveFile(const RWCString& file)
{
    return control_->saveFile(file) ? 1 : 0;
}

int CWPWFrame::isModified() const
{
    return control_ && control_->isModified() ? 1 : 0;
}

void CWPWFrame::setModified(int on)
{
    control_->setModified(on != 0);
}

void CWPWFrame::saveWhenChanged()
{
    if (!isModified() || protectedFile_)
        return;
    // Set before the write, so the return counts as modified even if the write fails.
    if (modifiedFlag_)
        *modifiedFlag_ = 1;
    // A failed write keeps the changed state: the next occasion tries again.
    if (saveFile(fileName_))
        setModified(0);
}

int CWPWFrame::handleMessage(kit::Message& m)
{
    // End of session, settings change and raw commands are the window's own business.
    if (m.msg == 22 || m.msg == 26 || m.msg == 273)
        return 1;
    return zMDIChildFrame::handleMessage(m);
}

int CWPWFrame::onCommand(kit::CommandEvent& e)
{
    using Key = kit::RichTextControl::Key;
    switch (e.id) {
    case 10001: control_->sendKey(Key::Enter); return 1;
    case 10002: control_->sendKey(Key::Up); return 1;
    case 10003: control_->sendKey(Key::Down); return 1;
    case 10004: control_->sendKey(Key::PageUp); return 1;
    case 10005: control_->sendKey(Key::PageDown); return 1;
    case 10029: control_->sendKey(Key::Tab); return 1;
    case 10032: controlInfo_ = !controlInfo_; return 1;
    case 10033: {
        // The base class answers first, and the note is written only when that answer is 0.
        const int answer = zMDIChildFrame::onCommand(e);
        if (!answer && isModified() && !protectedFile_ && saveFile(fileName_))
            setModified(0);
        return answer;
    }
    case 10054: saveWhenChanged(); return 1;
    case 176:
    case 198:
    case kit::RichTextControl::DefaultId: return 1;
    // The answer travels in the event's result, so the question can be put to a child of unknown
    // class.
    case QueryNoteWindow: e.result = 1; return 1;
    default: return zMDIChildFrame::onCommand(e);
    }
}

int CWPWFrame::onFocus(bool gained)
{
    zMDIChildFrame::onFocus(gained);
    if (!gained)
        saveWhenChanged();
    return 1;
}

int CWPWFrame::onClose()
{
    // Saved before the base class closes the window, while the editor still exists.
    saveWhenChanged();
    return zMDIChildFrame::onClose();
}

int CWPWFrame::onSize(kit::gui::Size s)
{
    zMDIChildFrame::onSize(s);
    kit::gui::zGravitySizer::layout(this);
    return 0;
}

// ---- the main window's side

#include "app/UXMain.h"

CWPWFrame* UXMain::getActiveNoteWindow()
{
    kit::gui::zMDIChildFrame* c = activeChild();
    if (!c)
        return nullptr;
    // A child that does not set the result to 1 gives a null pointer.
    kit::CommandEvent query(CWPWFrame::QueryNoteWindow);
    c->onCommand(query);
    return query.result == 1 ? dynamic_cast<CWPWFrame*>(c) : nullptr;
}

CWPWFrame* UXMain::openWordProcessorFrame(const RWCString& file)
{
    auto* note = new CWPWFrame(this, &document_.modified);
    note->setTitle(kit::displayPath(file));
    // Replaces the scratch file's name, so that later saves go to the note. If loading fails, the
    // window still opens but does not write to that file.
    note->setFileName(file);
    note->loadFile(file);
    note->activate();
    return note;
}
