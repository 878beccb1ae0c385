#pragma once
// TTheCalculator: Kulrix's window. A keypad of buttons, each carrying its key code, a display line
// and a paper tape (hidden at start; shown, the window widens by the tape's width). Every key typed
// on the window and every button goes through the engine; the window then shows the display and
// keeps the keyboard for itself. The clipboard, the print dialog, printing and the about box are
// the kit's. Its IPC endpoint (class "TTheCalculator", its title) lets Veltoran find, raise and close
// it; "Kopiera" sends the result to the window named by "/W".

#include "calculator/CalculatorEngine.h"
#include "calculator/CommandLine.h"

#include "kit/gui/Controls.h"
#include "kit/gui/Window.h"
#include "kit/ipc/Ipc.h"

#include <map>
#include <memory>

namespace kulrix {

inline constexpr const char* className = "TTheCalculator";

class TapePane;
class DisplayPane;

class TTheCalculator : public kit::gui::Window, private kit::ipc::EndpointHandler {
public:
    // Sizes in pixels: the keypad part and the tape beside it.
    static constexpr int keypadWidth = 204, tapeWidth = 190, height = 318;

    explicit TTheCalculator(const CommandLine& commandLine = {});
    ~TTheCalculator() override;

    // One key through the engine and its action (the button codes; typed keys arrive here too).
    void handleKey(int code);
    void memoryMinus();
    // The button of a code (the digits' character codes, key::* ...); null for none.
    kit::gui::zPushButton* button(int code) const;
    kit::gui::zPushButton* memoryMinusButton() const { return memoryMinus_; }

    const CalculatorEngine& engine() const { return engine_; }
    RWCString shownText() const;
    bool tapeShown() const { return tapeShown_; }
    kit::WindowId target() const { return target_; }
    // Quits the program when the window closes (the program's own window; tests leave it off).
    void setQuitOnClose(bool on) { quitOnClose_ = on; }
    // Prints the tape on a chosen printer (the print dialog first); false when nothing printed.
    bool printTape();
    // The about box, modal.
    void showAbout();

    int onKeyDown(int virtualKey, unsigned modifiers) override;
    int onChar(int ch) override;
    int onCommand(kit::CommandEvent& e) override;
    int onClose() override;

private:
    // kit::ipc::EndpointHandler
    bool raise(const kit::ipc::Hello& from) override;
    bool hasModalDialog() override { return modal_ != nullptr; }
    bool requestClose(const kit::ipc::Hello& from) override;

    void addButton(int code, const RWCString& caption, int column, int row, int columns = 1);
    void afterKey();
    void toggleTape();
    void sendResult();
    void paste();

    CalculatorEngine engine_;
    kit::WindowId target_ = 0;
    bool tapeShown_ = false;
    bool quitOnClose_ = false;
    kit::gui::Window* modal_ = nullptr;
    std::map<int, kit::gui::zPushButton*> buttons_;
    kit::gui::zPushButton* memoryMinus_ = nullptr;
    std::unique_ptr<DisplayPane> display_;
    std::unique_ptr<TapePane> tape_;
    kit::ipc::Endpoint endpoint_;
};

// The about box's background: from the colour at the top towards black in 256 bands.
void paintGradient(kit::gui::Display& d, int width, int height, kit::gui::Color colour);

} // namespace kulrix
