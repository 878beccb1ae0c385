#pragma once
// CEmfControl: the background picture of a form page, an enhanced metafile (the page's ".rgb" file).
// It knows the printed size of the form in millimetres and plays the picture into a target rectangle
// of a display, either whole or record by record without the coloured fills (no background colours,
// no brushes that are not black), so that printed pages keep their lines and texts only.
// A missing or broken file leaves the control without a picture: sizes 0, playing draws nothing and
// answers false.

#include "forms/model/FormControl.h"
#include "kit/gfx/Emf.h"
#include "kit/gui/Display.h"

#include <array>

class CEmfControl : public CHandler {
public:
    explicit CEmfControl(const RWCString& fileName);
    ~CEmfControl() override;
    CEmfControl(const CEmfControl&) = delete;
    CEmfControl& operator=(const CEmfControl&) = delete;

    bool hasPicture() const { return picture_.isValid(); }
    // The file's header record as the system keeps it (108 bytes; zeros without a picture).
    const std::array<unsigned char, kit::Emf::HeaderSize>& header() const { return header_; }
    int getWidthMm() const { return widthMm_; }
    int getHeightMm() const { return heightMm_; }

    // Where the next play goes: the display and a rectangle in its logical coordinates.
    void setDisplay(kit::gui::Display* d) { display_ = d; }
    void setTarget(const kit::gui::Rect& r) { target_ = r; }
    const kit::gui::Rect& target() const { return target_; }

    // Plays the whole picture, or record by record through playRecord; false when nothing could be
    // played (no picture, no display).
    bool play(bool recordByRecord);
    // Whether a record is played record by record: background colours are left out, and brush
    // creations whose colour is not black (the slot stays empty, so shapes keep the brush selected).
    bool playRecord(const kit::EmfRecord& record) const;

    // What the last play did (records played, left out, skipped).
    const kit::EmfPlayStats& lastPlay() const { return stats_; }

private:
    std::array<unsigned char, kit::Emf::HeaderSize> header_{};
    kit::gui::Display* display_ = nullptr;
    int widthMm_ = 0;
    int heightMm_ = 0;
    kit::gui::Rect target_;
    unsigned char playEverything_ = 0;
    kit::Emf picture_;
    kit::EmfPlayStats stats_;
};
