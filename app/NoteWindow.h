#pragma once
// The note window: an MDI child whose client is a rich-text editor over a note file kept beside the
// return. A changed note is written back when the focus leaves the window, on commands 10033 and
// 10054, when the window closes and when the program ends; each write sets the creator's
// document-modified flag. A note file that could not be read (an old note in another format) is
// shown empty and never written over. The window starts on a private temporary file.

#include "kit/gui/Frame.h"
#include "kit/wordproc/RichTextControl.h"

#include <memory>

class CWPWFrame : public kit::gui::zMDIChildFrame {
public:
    // The query a note window answers with 1 (in the event's result).
    static constexpr int QueryNoteWindow = 14001;

    CWPWFrame(kit::gui::zMDIAppFrame* frame, int* modifiedFlag);
    ~CWPWFrame() override;

    void setFileName(const RWCString& file) { fileName_ = file; }
    const RWCString& fileName() const { return fileName_; }
    void setTitle(const RWCString& title);
    // Loads the file into the editor; 1 on success. A failed load keeps the file from being saved.
    int loadFile(const RWCString& file);
    // Writes the editor's document to the file; 1 on success.
    int saveFile(const RWCString& file);
    int isModified() const;
    void setModified(int on);
    kit::RichTextControl* control() const { return control_.get(); }

    int handleMessage(kit::Message& m) override;
    int onCommand(kit::CommandEvent& e) override;
    int onFocus(bool gained) override;
    int onClose() override;
    int onSize(kit::gui::Size s) override;

private:
    // Saves a changed note (not a file that could not be read) and clears the changed state.
    void saveWhenChanged();

    std::unique_ptr<kit::RichTextControl> control_;
    std::unique_ptr<kit::gui::zGravitySizer> sizer_;
    RWCString fileName_;
    bool controlInfo_ = false;
    bool protectedFile_ = false;
    int* modifiedFlag_;
};
