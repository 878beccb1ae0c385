#include "calculator/CalculatorWindow.h"

#include "kit/gui/Application.h"
#include "kit/gui/Display.h"
#include "kit/gui/FormDialog.h"
#include "kit/gui/PopupMenu.h"
#include "kit/gui/ResourceScript.h"
#include "kit/gui/WindowFlags.h"
#include "kit/ipc/KulrixResult.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"

#include <algorithm>

namespace kulrix {

using kit::gui::Brush;
using kit::gui::Color;
using kit::gui::Display;
using kit::gui::Rect;
using kit::gui::zFont;

namespace {

constexpr int margin = 6, buttonWidth = 44, buttonHeight = 28, gap = 4, keypadTop = 46;
constexpr Color paper = Color::rgb(236, 233, 216);

zFont displayFont() { return zFont("Courier New", 140, 700); }
zFont tapeFont() { return zFont("Courier New", 90); }

// A sunken frame around the rectangle's inside.
void sunkenFrame(Display& d, const Rect& r)
{
    d.setPen(kit::gui::Pen{Color::rgb(128, 128, 128), 0, 1});
    d.line(r.left, r.bottom - 1, r.left, r.top);
    d.line(r.left, r.top, r.right - 1, r.top);
    d.setPen(kit::gui::Pen{Color::rgb(212, 208, 200), 0, 1});
    d.line(r.right - 1, r.top, r.right - 1, r.bottom - 1);
    d.line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
}

// The tape button's picture: a roll of paper with printed lines.
kit::gui::zBitmap tapePicture()
{
    kit::gui::zBitmapDisplay d(22, 22);
    d.fillRect(Rect{0, 0, 22, 22}, Brush::solid(kit::gui::colors::ButtonFace));
    d.setPen(kit::gui::Pen{kit::gui::colors::Black, 0, 1});
    d.setBrush(Brush::solid(kit::gui::colors::White));
    d.rectangle(Rect{5, 6, 17, 21});
    d.ellipse(Rect{4, 1, 18, 8});
    d.setPen(kit::gui::Pen{Color::rgb(90, 90, 90), 0, 1});
    for (int y = 11; y <= 18; y += 3)
        d.line(8, y, 15, y);
    return d.bitmap();
}

// "Kopiera" with an arrow pointing out of the calculator.
kit::gui::zBitmap copyPicture(int width, int height)
{
    kit::gui::zBitmapDisplay d(width, height);
    d.fillRect(Rect{0, 0, width, height}, Brush::solid(kit::gui::colors::ButtonFace));
    const int cy = height / 2;
    d.setPen(kit::gui::Pen{Color::rgb(0, 100, 0), 0, 2});
    d.line(6, cy, 18, cy);
    d.line(13, cy - 5, 18, cy);
    d.line(13, cy + 5, 18, cy);
    d.setFont(zFont("Arial", 90));
    d.setTextColor(kit::gui::colors::Black);
    d.setBackgroundColor(kit::gui::colors::ButtonFace);
    d.textInBox(Rect{22, 0, width, height}, "Kopiera", kit::gui::dt::Left | kit::gui::dt::VCenter | kit::gui::dt::SingleLine);
    return d.bitmap();
}

} // namespace

// The display: one right-aligned bold line.
class DisplayPane : public kit::gui::Window {
public:
    DisplayPane(Window* parent, const TTheCalculator& calc) : Window(parent), calc_(calc) {}
    int draw(Display& d) override
    {
        const kit::gui::Size s = clientSize();
        const Rect r{0, 0, s.width, s.height};
        d.fillRect(r, Brush::solid(kit::gui::colors::White));
        sunkenFrame(d, r);
        d.setFont(displayFont());
        d.setTextColor(kit::gui::colors::Black);
        d.setTransparent(true);
        d.textInBox(Rect{4, 2, s.width - 6, s.height - 2}, calc_.engine().displayText(),
                    kit::gui::dt::Right | kit::gui::dt::VCenter | kit::gui::dt::SingleLine);
        return 1;
    }

private:
    const TTheCalculator& calc_;
};

// The paper tape: its lines right-aligned, the newest at the bottom (the tape scrolls up as it grows).
class TapePane : public kit::gui::Window {
public:
    TapePane(Window* parent, const TTheCalculator& calc) : Window(parent), calc_(calc) {}
    int draw(Display& d) override
    {
        const kit::gui::Size s = clientSize();
        const Rect r{0, 0, s.width, s.height};
        d.fillRect(r, Brush::solid(paper));
        sunkenFrame(d, r);
        d.setFont(tapeFont());
        d.setTextColor(kit::gui::colors::Black);
        d.setTransparent(true);
        const int lineHeight = std::max(1, d.textExtent("0").height);
        const auto& lines = calc_.engine().tape();
        int y = s.height - 4 - lineHeight;
        for (auto it = lines.rbegin(); it != lines.rend() && y > -lineHeight; ++it, y -= lineHeight)
            d.textInBox(Rect{4, y, s.width - 6, y + lineHeight}, *it, kit::gui::dt::Right | kit::gui::dt::SingleLine);
        return 1;
    }

private:
    const TTheCalculator& calc_;
};

namespace {

// The tape on paper: its lines in the tape's font, as many to a sheet as fit.
class TapePrint : public kit::print::Printable {
public:
    explicit TapePrint(std::vector<RWCString> lines) : lines_(std::move(lines)) {}
    int drawOnDisplay(Display& d, int sheet) override
    {
        d.setFont(tapeFont());
        d.setTextColor(kit::gui::colors::Black);
        const auto* printer = dynamic_cast<const zPrinterDisplay*>(&d);
        const kit::gui::Size size = d.sizePixels();
        const Rect area = printer ? printer->printableRect() : Rect{0, 0, size.width, size.height};
        const int lineHeight = std::max(1, d.textExtent("0").height);
        perSheet_ = std::max(1, area.height() / lineHeight - 2);
        std::size_t i = static_cast<std::size_t>(sheet - 1) * static_cast<std::size_t>(perSheet_);
        int y = area.top + lineHeight;
        for (int n = 0; n < perSheet_ && i < lines_.size(); ++n, ++i, y += lineHeight)
            d.text(area.left + lineHeight, y, lines_[i]);
        drawn_ = i;
        return 1;
    }
    bool hasMorePages() override { return drawn_ < lines_.size(); }

private:
    std::vector<RWCString> lines_;
    int perSheet_ = 1;
    std::size_t drawn_ = 0;
};

// "Om Kulrix": the gradient box with the picture and the version, and OK.
class TFormAbout : public kit::gui::zFormDialog {
public:
    explicit TFormAbout(Window* owner) : zFormDialog(owner, definition()) {}

    void onCreated() override
    {
        if (auto* picture = dynamic_cast<kit::gui::zPanel3d*>(control(pictureId))) {
            const kit::gui::Size s = picture->clientSize();
            kit::gui::zBitmapDisplay d(std::max(s.width, 1), std::max(s.height, 1));
            paintGradient(d, s.width, s.height, Color::rgb(0, 0, 255));
            drawCalculatorPicture(d, 14, 14);
            d.setFont(zFont("Times New Roman", 158, 700));
            d.setTextColor(Color::rgb(255, 255, 0));
            d.setTransparent(true);
            d.text(64, 24, "Kulrix 1.0");
            picture->setBitmap(d.bitmap());
        }
        centreOnOwner();
    }

    static constexpr int pictureId = 100;

private:
    static const kit::gui::res::DialogDef& definition()
    {
        static const kit::gui::res::DialogDef def = [] {
            kit::gui::res::Script script;
            std::vector<kit::gui::res::Error> errors;
            kit::gui::res::parse("DIALOG 1 \"Om Kulrix\"\n"
                                 "  FONT \"Helv\" 8\n"
                                 "  ROW PICTURE 100 SIZE 124 80\n"
                                 "  BUTTONS DEFPUSH 1 \"OK\"\n"
                                 "END\n",
                                 "kulrix", script, errors);
            return script.dialogs.count(1) ? script.dialogs.at(1) : kit::gui::res::DialogDef{};
        }();
        return def;
    }

    // A small calculator: its body, display and keys.
    static void drawCalculatorPicture(Display& d, int x, int y)
    {
        d.setPen(kit::gui::Pen{kit::gui::colors::Black, 0, 1});
        d.setBrush(Brush::solid(Color::rgb(200, 200, 200)));
        d.roundRect(Rect{x, y, x + 36, y + 48}, 6, 6);
        d.setBrush(Brush::solid(Color::rgb(210, 230, 200)));
        d.rectangle(Rect{x + 5, y + 5, x + 31, y + 15});
        d.setBrush(Brush::solid(Color::rgb(90, 90, 90)));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                d.rectangle(Rect{x + 5 + c * 9, y + 19 + r * 9, x + 12 + c * 9, y + 25 + r * 9});
    }
};

} // namespace

void paintGradient(Display& d, int width, int height, Color colour)
{
    const int band = (height + 255) / 256;
    for (int i = 0; i < 256; ++i) {
        const Color c = Color::rgb(std::max(colour.red - i, 0), std::max(colour.green - i, 0),
                                   std::max(colour.blue - i, 0));
        d.fillRect(Rect{0, band * i, width, band * (i + 1)}, Brush::solid(c));
    }
}

TTheCalculator::TTheCalculator(const CommandLine& commandLine)
{
    setCaption("Kulrix");
    display_ = std::make_unique<DisplayPane>(this, *this);
    display_->setGeometry(Rect::fromSize(margin, margin, keypadWidth - 2 * margin, 34));
    display_->show();
    tape_ = std::make_unique<TapePane>(this, *this);
    tape_->setGeometry(Rect::fromSize(keypadWidth, margin, tapeWidth - margin, height - 2 * margin));

    addButton(key::MemoryClear, "MC", 0, 0);
    addButton(key::MemoryRecall, "MR", 1, 0);
    addButton(key::MemoryPlus, "M +", 2, 0);
    memoryMinus_ = new kit::gui::zPushButton(this, 0, "M -", false, 0);
    memoryMinus_->setGeometry(Rect::fromSize(margin + 3 * (buttonWidth + gap), keypadTop, buttonWidth, buttonHeight));
    memoryMinus_->setClickHandler([this](kit::gui::zPushButton*) {
        memoryMinus();
        return 1;
    });
    addButton(key::Clear, "C", 0, 1);
    addButton(key::ClearEntry, "CE", 1, 1);
    addButton(key::ChangeSign, "+/-", 2, 1);
    addButton(key::Divide, "/", 3, 1);
    const char* digits = "789456123";
    for (int i = 0; i < 9; ++i)
        addButton(digits[i], RWCString(digits[i]), i % 3, 2 + i / 3);
    addButton(key::Times, "x", 3, 2);
    addButton(key::Minus, "-", 3, 3);
    addButton(key::Plus, "+", 3, 4);
    addButton('0', "0", 0, 5);
    addButton(key::Point, ",", 1, 5);
    addButton(key::Percent, "%", 2, 5);
    addButton(key::Equals, "=", 3, 5);
    addButton(key::Currency, "kr", 0, 6);
    addButton(key::Tape, "", 1, 6);
    addButton(key::Move, "Kopiera", 2, 6, 2);
    addButton(key::Quit, "Avsluta", 0, 7, 4);
    kit::gui::setButtonChecked(*buttons_[key::Currency], false);
    kit::gui::setButtonChecked(*buttons_[key::Tape], false);

    // The tape is laid out beside the keypad and hidden: the window shrinks by its width.
    tape_->hide();
    kit::gui::setFixedSize(*this, keypadWidth, height);

    target_ = commandLine.target;
    setCaption(commandLine.title);
    if (commandLine.paste)
        handleKey(key::Paste);

    kit::ipc::Hello hello;
    hello.programKey = "kulrix";
    hello.className = className;
    hello.title = caption();
    hello.mainWindow = handle();
    endpoint_.open(hello, this);
    // Started for a return program: it stays above that program's window.
    if (target_)
        kit::gui::setStaysOnTop(*this, true);
}

TTheCalculator::~TTheCalculator()
{
    endpoint_.close();
}

void TTheCalculator::addButton(int code, const RWCString& caption, int column, int row, int columns)
{
    const int w = columns * buttonWidth + (columns - 1) * gap;
    const Rect r = Rect::fromSize(margin + column * (buttonWidth + gap), keypadTop + row * (buttonHeight + gap), w,
                                  buttonHeight);
    kit::gui::zPushButton* b = nullptr;
    if (code == key::Tape)
        b = new kit::gui::zBitmapButton(this, code, "Remsa", tapePicture(), 0);
    else if (code == key::Move)
        b = new kit::gui::zBitmapButton(this, code, caption, copyPicture(w - 8, buttonHeight - 6), 0);
    else
        b = new kit::gui::zPushButton(this, code, caption, false, 0);
    b->setGeometry(r);
    b->setClickHandler([this, code](kit::gui::zPushButton*) {
        handleKey(code);
        return 1;
    });
    buttons_[code] = b;
}

kit::gui::zPushButton* TTheCalculator::button(int code) const
{
    const auto it = buttons_.find(code);
    return it == buttons_.end() ? nullptr : it->second;
}

RWCString TTheCalculator::shownText() const { return engine_.displayText(); }

void TTheCalculator::handleKey(int code)
{
    switch (engine_.handleKey(code)) {
    case Action::None:
        break;
    case Action::Copy:
        kit::gui::clipboard::setText(engine_.displayText());
        break;
    case Action::Paste:
        paste();
        break;
    case Action::Move:
        sendResult();
        break;
    case Action::Tape:
        toggleTape();
        break;
    case Action::PrintTape:
        printTape();
        break;
    case Action::Quit:
        afterKey();
        hide();
        if (quitOnClose_)
            kit::gui::quit(0);
        return;
    }
    afterKey();
}

void TTheCalculator::memoryMinus()
{
    engine_.memoryMinus();
    afterKey();
}

void TTheCalculator::afterKey()
{
    if (auto* kr = button(key::Currency))
        kit::gui::setButtonChecked(*kr, engine_.currencyMode());
    display_->invalidate();
    if (tapeShown_)
        tape_->invalidate();
    // The window keeps the keyboard: no button holds the focus.
    setFocus();
}

void TTheCalculator::toggleTape()
{
    tapeShown_ = !tapeShown_;
    if (tapeShown_) {
        kit::gui::setFixedSize(*this, keypadWidth + tapeWidth, height);
        tape_->show();
    } else {
        tape_->hide();
        kit::gui::setFixedSize(*this, keypadWidth, height);
    }
    if (auto* b = button(key::Tape))
        kit::gui::setButtonChecked(*b, tapeShown_);
}

void TTheCalculator::paste()
{
    // Clipboard without text: the entry is only cleared.
    engine_.paste(kit::gui::clipboard::text());
}

void TTheCalculator::sendResult()
{
    const RWCString text = engine_.takeResult();
    kit::gui::clipboard::setText(text);
    if (!target_)
        return;
    if (auto peer = kit::ipc::findPeerByWindow(target_))
        peer->send(kit::ipc::kind::KulrixResult,
                   kit::ipc::encodeKulrixResult({endpoint_.identity().sessionToken, text}), 2000);
}

bool TTheCalculator::printTape()
{
    kit::PrinterRequest request;
    request.owner = handle();
    const auto choice = kit::gateway().choosePrinter(request);
    if (!choice)
        return false;
    zPrinterDisplay printer(choice->printer);
    if (!printer.hasDevice())
        return false;
    TapePrint tape(engine_.tape());
    zPrintJob job(&tape, &printer, nullptr, "Kulrix");
    if (!job.start())
        return false;
    while (job.step()) {
    }
    return job.sheetsPrinted() > 0;
}

void TTheCalculator::showAbout()
{
    TFormAbout about(this);
    modal_ = &about;
    kit::gateway().runModal(about);
    modal_ = nullptr;
    setFocus();
}

int TTheCalculator::onKeyDown(int virtualKey, unsigned modifiers)
{
    const bool ctrl = (modifiers & kit::gui::ControlKey) != 0;
    const bool shift = (modifiers & kit::gui::ShiftKey) != 0;
    int code = 0;
    if (ctrl) {
        switch (virtualKey) {
        case 'C': code = key::Copy; break;
        case 'V': code = key::Paste; break;
        case 'G': code = key::PrintTape; break;
        case 'L': code = key::MemoryClear; break;
        case 'P': code = key::MemoryPlus; break;
        case 'R': code = key::MemoryRecall; break;
        default: break;
        }
    } else {
        switch (virtualKey) {
        case kit::gui::vk::Escape: code = key::Clear; break;
        case kit::gui::vk::Back: code = key::Backspace; break;
        case kit::gui::vk::Return: code = key::Enter; break;
        case kit::gui::vk::Delete: code = key::ClearEntry; break;
        case kit::gui::vk::F1 + 8: code = shift ? 0 : key::ChangeSign; break;
        case kit::gui::vk::F1:
            showAbout();
            return 1;
        default: break;
        }
    }
    if (!code)
        return 0;
    handleKey(code);
    return 1;
}

int TTheCalculator::onChar(int ch)
{
    handleKey(ch);
    return 1;
}

int TTheCalculator::onCommand(kit::CommandEvent&)
{
    return 0;
}

int TTheCalculator::onClose()
{
    if (quitOnClose_)
        kit::gui::quit(0);
    return 0;
}

bool TTheCalculator::raise(const kit::ipc::Hello&)
{
    kit::gui::bringToFront(modal_ ? *modal_ : static_cast<Window&>(*this));
    return true;
}

bool TTheCalculator::requestClose(const kit::ipc::Hello&)
{
    // Ends after this request is answered.
    kit::gui::postToGui([this] {
        hide();
        if (quitOnClose_)
            kit::gui::quit(0);
    });
    return true;
}

} // namespace kulrix
