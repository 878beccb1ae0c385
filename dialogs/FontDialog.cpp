// The base-font settings.

#include "dialogs/FontDialog.h"

#include "core/Settings.h"
#include "kit/gui/Application.h"
#include "kit/gui/Controls.h"
#include "kit/gui/Display.h"
#include "kit/ui/Gateway.h"

namespace {

constexpr int kHandCursor = 11014;
constexpr int kScreenSample = 344, kPrintSample = 345, kResetButton = 356, kCancelButton = 2;
constexpr const char* kScreenText = "Klicka här för att ändra grundtypsnittet i fälten på bildskärm";
constexpr const char* kPrintText = "Klicka här för att ändra grundtypsnittet i fälten på utskrift";

RWCString key(const char* name, const RWCString& group)
{
    return RWCString("typsnitt\\") + name + "\\" + group;
}

} // namespace

// ---- CFontControl ----

CFontControl::CFontControl(kit::gui::Window* parent, const RWCString& group, int defaultSize)
    : zPane(parent), group_(group)
{
    default_.face = "Arial";
    default_.size = defaultSize;
    show();
}

BaseFont CFontControl::read() const
{
    BaseFont f;
    f.face = settings_->getString(key("font", group_));
    f.size = settings_->getInt(key("storlek", group_));
    f.colour = settings_->getInt(key("color", group_));
    f.weight = settings_->getInt(key("weight", group_));
    f.italic = settings_->getInt(key("fontstyle", group_));
    f.underline = settings_->getInt(key("underline", group_));
    f.strikeout = settings_->getInt(key("strikeout", group_));
    f.charset = settings_->getInt(key("script", group_));
    return f;
}

void CFontControl::write(const BaseFont& f)
{
    settings_->setString(key("font", group_), f.face);
    settings_->setInt(key("storlek", group_), static_cast<int>(f.size));
    settings_->setInt(key("color", group_), static_cast<int>(f.colour));
    settings_->setInt(key("weight", group_), static_cast<int>(f.weight));
    settings_->setInt(key("fontstyle", group_), static_cast<int>(f.italic));
    settings_->setInt(key("underline", group_), static_cast<int>(f.underline));
    settings_->setInt(key("strikeout", group_), static_cast<int>(f.strikeout));
    settings_->setInt(key("script", group_), static_cast<int>(f.charset));
}

int CFontControl::draw(kit::gui::Display& d)
{
    if (!settings_)
        return 0;
    const BaseFont f = read();
    d.setTextColor(kit::gui::Color::fromColorRef(static_cast<std::uint32_t>(f.colour)));
    d.setFont(kit::gui::zFont(f.face, static_cast<int>(f.size), static_cast<int>(f.weight),
                              static_cast<int>(f.italic | f.strikeout | f.underline), static_cast<int>(f.charset)));
    d.text(0, 0, sampleText_);
    return 1;
}

int CFontControl::onMouseMove(kit::Point)
{
    setCursor(kit::gui::cursorForResource(kHandCursor));
    return 1;
}

int CFontControl::onSize(kit::gui::Size s)
{
    invalidate();
    return zPane::onSize(s);
}

void CFontControl::keepPrevious()
{
    if (saved_)
        return;
    previous_ = read();
    saved_ = true;
}

int CFontControl::onMouseDown(int button, kit::Point)
{
    if (button != kit::gui::LeftButton || !settings_)
        return 0;
    keepPrevious();
    const BaseFont now = read();
    kit::FontChoice choice;
    choice.face = now.face;
    choice.tenthsOfPoint = static_cast<int>(now.size);
    choice.weight = static_cast<int>(now.weight);
    choice.italic = now.italic & 1;
    choice.underline = now.underline & 2;
    choice.strikeOut = now.strikeout & 4;
    choice.colour = static_cast<std::uint32_t>(now.colour);
    choice.charset = static_cast<int>(now.charset);
    if (!kit::gateway().chooseFont(handle(), choice))
        return 1;
    BaseFont chosen;
    chosen.face = choice.face;
    chosen.size = choice.tenthsOfPoint;
    chosen.colour = static_cast<long>(choice.colour);
    // Only exactly 400 is a normal weight; every other weight is stored as bold.
    chosen.weight = choice.weight == 400 ? 400 : 700;
    chosen.italic = choice.italic ? 1 : 0;
    chosen.underline = choice.underline ? 2 : 0;
    chosen.strikeout = choice.strikeOut ? 4 : 0;
    chosen.charset = choice.charset;
    write(chosen);
    if (parent())
        parent()->invalidate();
    invalidate();
    return 1;
}

void CFontControl::restore()
{
    if (saved_ && settings_)
        write(previous_);
}

void CFontControl::reset()
{
    if (!settings_)
        return;
    keepPrevious();
    if (hasDefaults_)
        write(default_);
    invalidate();
}

// ---- DFont ----

DFont::DFont(kit::gui::Window* owner, int resourceId) : zFormDialog(owner, resourceId) {}

DFont::~DFont() = default;

void DFont::onCreated()
{
    kit::gui::zToolTipCtrl tips(this);
    tips.add(kScreenSample, kScreenText);
    tips.add(kPrintSample, kPrintText);
    tips.apply();
    struct Sample {
        int id;
        std::unique_ptr<CFontControl>* pane;
        const char* group;
        int size;
    };
    for (const Sample& s : {Sample{kScreenSample, &screen_, "grundfontBlanketter", 80},
                            Sample{kPrintSample, &print_, "grundfontBlanketterBildskarm", 90}}) {
        kit::gui::zControl* host = control(s.id);
        if (!host)
            continue;
        *s.pane = std::make_unique<CFontControl>(host, s.group, s.size);
        const kit::gui::Rect r = host->geometry();
        (*s.pane)->setGeometry({0, 0, r.width(), r.height()});
        (*s.pane)->setBackgroundColor(kit::gui::colors::White);
    }
    setSettings(settings_);
}

void DFont::setSettings(CSettings* settings)
{
    settings_ = settings;
    if (screen_) {
        screen_->setSampleText(kScreenText);
        screen_->setSettings(settings);
        screen_->invalidate();
    }
    if (print_) {
        print_->setSampleText(kPrintText);
        print_->setSettings(settings);
        print_->invalidate();
    }
}

void DFont::restoreFonts()
{
    if (screen_)
        screen_->restore();
    if (print_)
        print_->restore();
}

void DFont::resetFonts()
{
    if (screen_)
        screen_->reset();
    if (print_)
        print_->reset();
}

int DFont::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case kResetButton: resetFonts(); invalidate(); return 1;
    case 353: return 1;
    default: return zFormDialog::onCommand(e);
    }
}

int openFontDialog(kit::gui::Window* owner, CSettings* settings)
{
    DFont d(owner);
    return runFontDialog(d, settings);
}

int runFontDialog(DFont& d, CSettings* settings)
{
    d.setSettings(settings);
    if (kit::gateway().runModal(d))
        return 1;
    // Avbryt, Escape and the close box alike: every choice was stored at once, so it is taken back.
    d.restoreFonts();
    return 0;
}
