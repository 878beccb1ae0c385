#pragma once
// The about box "Om" (319): the version line with the rights notice, the program's picture in a frame
// centred near the top, the numbers and five live links. A mail link hands a prepared message to the
// user's mail program; the home-page link opens a web address. The addresses are the shared settings'
// (empty until the installation gives them: an empty link shows nothing and opens nothing).

#include "kit/gui/FormDialog.h"
#include "kit/gui/Pane.h"

#include <memory>
#include <vector>

class CSettings;

// A link drawn like a web link (blue "Helv"), with the hand cursor; a left click acts by its id:
// 344 and 348 a support mail, 345 and 349 a general question, 346 the home page.
class CHyperText : public kit::gui::zPane {
public:
    // Over the dialog's control `id` (the pane fills it).
    CHyperText(kit::gui::Window* dialog, int id, const RWCString& linkText, CSettings* settings);
    void setCaption(const RWCString& caption) { caption_ = caption; }
    const RWCString& linkText() const { return linkText_; }
    int linkId() const { return linkId_; }
    // Appended to the body of a support mail.
    void setNoteText(const RWCString& note) { noteText_ = note; }

    int draw(kit::gui::Display& d) override;
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;

    // The address of a link id as the settings hold it now.
    static RWCString addressOf(int id, CSettings& settings);

private:
    void sendMail();
    RWCString caption_, linkText_, noteText_;
    int linkId_;
    CSettings* settings_;
};

class DAbout : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 319;
    DAbout(kit::gui::Window* owner, CSettings* settings);
    ~DAbout() override;

    void setProgramName(const RWCString& name) { programName_ = name; }
    void setVersion(const RWCString& version) { version_ = version; }
    void setVersionLetter(const RWCString& letter) { letter_ = letter; }
    // A bitmap resource for the picture; 0 keeps the program's picture.
    void setPicture(int bitmapId) { pictureId_ = bitmapId; }

    // The links and their tooltips (once the controls exist), then the version line.
    void onCreated() override;
    void createLinks();
    void showVersionLine();
    // The links in creation order (345, 344, 348, 349, 346).
    const std::vector<std::unique_ptr<CHyperText>>& links() const { return links_; }
    CHyperText* link(int id) const;

private:
    void placePicture();
    CSettings* settings_;
    RWCString programName_, version_, letter_;
    int pictureId_ = 0;
    std::vector<std::unique_ptr<CHyperText>> links_;
};

// The tooltip of a link id.
RWCString aboutLinkTooltip(int id);

// Runs the about box modally; the sound "about.wav" starts as it opens.
void runAboutDialog(kit::gui::Window* owner, const RWCString& programName, const RWCString& version,
                    const RWCString& versionLetter, CSettings* settings, int pictureId);
