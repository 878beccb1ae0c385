#pragma once
// The base fonts of the form fields ("Typsnitt", 297): one sample line for the screen font and one
// for the print font, each drawn in its font; a click on a sample opens the font chooser and stores
// the choice at once. "&Återställ" puts both fonts back to Arial, "&Avbryt" (and Escape or the
// close box) gives back what the settings held before the dialog changed them.
//
// Each font is eight values "typsnitt\\<name>\\<group>" in the program store: font, storlek (tenths
// of a point), color, weight (400 or 700), fontstyle (1 italic), underline (2), strikeout (4), script.

#include "kit/gui/FormDialog.h"
#include "kit/gui/Pane.h"

#include <memory>

class CSettings;

// The eight values of one base font.
struct BaseFont {
    RWCString face;
    long size = 0, colour = 0, weight = 400, italic = 0, underline = 0, strikeout = 0, charset = 0;
};

// The sample and chooser of one base font.
class CFontControl : public kit::gui::zPane {
public:
    // The group of keys ("grundfontBlanketter" screen, "grundfontBlanketterBildskarm" print) and the
    // default size in tenths of a point.
    CFontControl(kit::gui::Window* parent, const RWCString& group, int defaultSize);
    void setSettings(CSettings* settings) { settings_ = settings; }
    void setSampleText(const RWCString& text) { sampleText_ = text; }
    const RWCString& sampleText() const { return sampleText_; }

    int draw(kit::gui::Display& d) override;
    int onMouseMove(kit::Point p) override;
    int onMouseDown(int button, kit::Point p) override;
    int onSize(kit::gui::Size s) override;

    // Writes the values from before the first change back (nothing when none was made).
    void restore();
    // Keeps the values from before (when not kept yet), then writes the default font.
    void reset();
    bool saved() const { return saved_; }

    BaseFont read() const;
    void write(const BaseFont& f);

private:
    void keepPrevious();
    CSettings* settings_ = nullptr;
    RWCString group_, sampleText_;
    bool hasDefaults_ = true;
    bool saved_ = false;
    BaseFont default_, previous_;
};

class DFont : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 297;
    DFont(kit::gui::Window* owner, int resourceId = ResourceId);
    ~DFont() override;

    void setSettings(CSettings* settings);
    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;
    void restoreFonts();
    void resetFonts();
    CFontControl* screenSample() const { return screen_.get(); }
    CFontControl* printSample() const { return print_.get(); }

private:
    CSettings* settings_ = nullptr;
    std::unique_ptr<CFontControl> screen_, print_;
};

// Runs the dialog over the settings; 1 when it was closed with OK, else 0 (the fonts from before
// the dialog are then back).
int openFontDialog(kit::gui::Window* owner, CSettings* settings);
// The same over a dialog the caller built.
int runFontDialog(DFont& dialog, CSettings* settings);
