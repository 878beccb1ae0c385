#pragma once
// The start page behind the form windows: page 999000 of form 999, in a form list of its own that
// holds only that form. Its items are styled texts the page writes itself (the program's title and
// version, the shortcuts "Ny...", "Öppna..." and the most recent return, the web and support links,
// the control text) and the two guide pictures; hovering shows an item's tooltip in the status line
// and a click carries out the item's action through the main window (StartPageHost).

#include "app/FrameSettings.h"
#include "forms/model/UxForm.h"

#include <memory>

// What the start page asks of the main window.
class StartPageHost {
public:
    virtual ~StartPageHost() = default;
    // A fresh settings object for the program's year (read for every recalculation and action).
    virtual std::unique_ptr<CFrameSettings> makeStartPageSettings() = 0;
    // Runs the command after the current event (691 "Ny...", 692 "Öppna...", 922 "Om...").
    virtual void postStartPageCommand(int command) = 0;
    // Opens "filLista\filNamn1" through the document engine (the save question first).
    virtual void openRecentReturn() = 0;
    // Opens an http or https address in the web browser; anything else opens nothing.
    virtual void openStartPageAddress(const RWCString& address) = 0;
    // The support question by mail ("Kan inte skicka epost." without a mail program).
    virtual void sendStartPageSupportQuestion() = 0;
    virtual void openStartPageDeductionGuide() = 0;
    virtual void openStartPageReturnGuide() = 0;
    virtual void showStartPageStatus(const RWCString& text) = 0;
};

namespace startpage {
inline constexpr int FormNo = 999, PageId = 999000;
// Field ids of the items.
inline constexpr int New = 999000001, Open = 999000002, Recent = 999000003;
inline constexpr int NewBullet = 999000011, OpenBullet = 999000012, RecentBullet = 999000013;
inline constexpr int Title = 999000600, Publisher = 999000601, Version = 999000602;
inline constexpr int Home = 999000900, Partner = 999000901, Support = 999000902, Internet = 999000903;
inline constexpr int ControlText = 999000904;
inline constexpr int HomeBullet = 999000910, PartnerBullet = 999000911, SupportBullet = 999000912;
inline constexpr int DeductionGuide = 999000920, ReturnGuide = 999000921;
// COLORREF values (0x00BBGGRR).
constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
inline constexpr int Cream = rgb(255, 255, 216), White = rgb(255, 255, 255);
inline constexpr int FamilyTitle = rgb(165, 8, 41), OtherTitle = rgb(212, 63, 0);
// The text of item 003 for a recent return of that taxpayer.
RWCString recentReturnText(const RWCString& name, const RWCString& number);
} // namespace startpage

class CBackgroundForm_1 : public CUxForm {
public:
    CBackgroundForm_1(CForm2Dlist* list, int pageId, int instance, StartPageHost* host);
    ~CBackgroundForm_1() override;

    int recalculate() override;
    int windowFocusChanged(int flag) override;
    int fieldAction(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int getFieldInfoText(int fieldId, RWCString& out) override;

    // The item's tooltip for that program name (lower case); empty for items without one.
    static RWCString tooltip(int fieldId, const RWCString& programName);
    // The current style, for the next item written.
    struct Style {
        RWCString font = "Arial";
        int size = 160;
        int flag = 0;
        int weight = 700;
        int further[3] = {0, 0, 0};
        int colour = startpage::rgb(212, 31, 85);
        RWCString placement = "leftUp";
        int placementValue = 0;
    };
    const Style& style() const { return style_; }
    int titleColour() const { return titleColour_; }

private:
    // Writes the text into the field as a styled text in the current style.
    void setItemText(int fieldId, const RWCString& text);
    // Whether the program folder gave the instance its page (its fields).
    bool hasPage() const;
    // The program's name in lower case, read from a fresh settings object.
    RWCString programName();

    StartPageHost* host_;
    Style style_;
    int titleColour_ = startpage::rgb(212, 31, 85);
};
