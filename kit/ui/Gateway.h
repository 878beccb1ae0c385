#pragma once
// The gateway: the one interface through which a question reaches a person or the desktop. The
// program installs the Qt implementation (kit/gui); tests install an answerer (kit/ui/testing).
// With none installed a request is a fault: a test fails (through the failure hook the testing
// library sets), the program logs and aborts, so a forgotten answer never blocks.

#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kit {

// Message-box styles and answers keep their Win32 values. "\r\n" in a text is a line break.
namespace mb {
// Buttons (style & 0xF)
inline constexpr unsigned Ok = 0x0;
inline constexpr unsigned OkCancel = 0x1;
inline constexpr unsigned AbortRetryIgnore = 0x2;
inline constexpr unsigned YesNoCancel = 0x3;
inline constexpr unsigned YesNo = 0x4;
inline constexpr unsigned RetryCancel = 0x5;
inline constexpr unsigned ButtonMask = 0xF;
// Icons (style & 0xF0)
inline constexpr unsigned IconStop = 0x10; // also "hand", "error"
inline constexpr unsigned IconQuestion = 0x20;
inline constexpr unsigned IconExclamation = 0x30; // also "warning"
inline constexpr unsigned IconInformation = 0x40; // also "asterisk"
inline constexpr unsigned IconMask = 0xF0;
// Default button (style & 0xF00)
inline constexpr unsigned DefButton1 = 0x000;
inline constexpr unsigned DefButton2 = 0x100;
inline constexpr unsigned DefButton3 = 0x200;
inline constexpr unsigned DefButtonMask = 0xF00;
// Modality and placement
inline constexpr unsigned ApplModal = 0x0000;
inline constexpr unsigned SystemModal = 0x1000;
inline constexpr unsigned TaskModal = 0x2000;
inline constexpr unsigned SetForeground = 0x10000;
inline constexpr unsigned TopMost = 0x40000;
// Answers
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

// The answer a box gives when it is closed without a choice (Escape): Cancel where the box has it,
// No for Yes/No, Abort for Abort/Retry/Ignore, OK for an OK box.
int dismissAnswer(unsigned style);
} // namespace mb

// A person's way into a dialog, without Qt: what a test answerer uses to fill and close a dialog run
// by runModal. kit/gui implements it by posting real events, so focus-out validation, picture
// filtering, the OK handler and the transfer run as for a person.
class DialogProbe {
public:
    virtual ~DialogProbe() = default;
    virtual RWCString caption() const = 0;
    // Control ids in creation order.
    virtual std::vector<int> ids() const = 0;
    virtual RWCString text(int id) const = 0;
    virtual bool isEnabled(int id) const = 0;
    virtual bool isVisible(int id) const = 0;
    virtual bool isChecked(int id) const = 0;
    // The id of the control with the focus (0 none).
    virtual int focus() const = 0;
    // Moves the focus to the control, as a click would (focus-out validation runs).
    virtual void focus(int id) = 0;
    // Types the text into the control with the focus, character by character.
    virtual void type(const RWCString& text) = 0;
    // Presses a key on the control with the focus: "Enter", "Escape", "Tab", "F1", "Down", ...
    virtual void key(const RWCString& name) = 0;
    virtual void check(int id, bool on) = 0;
    // Selects the list or combo item with that text; false when there is none.
    virtual bool select(int id, const RWCString& itemText) = 0;
    virtual void press(int id) = 0;
    // Current page of a notebook or wizard (0 for a plain dialog).
    virtual int page() const = 0;
    // True once the dialog has closed.
    virtual bool closed() const = 0;
};

// A dialog the gateway runs modally (dialogs, notebooks, wizards); implemented by kit/gui.
class ModalDialog {
public:
    virtual ~ModalDialog() = default;
    virtual RWCString caption() const = 0;
    // Resource id of the dialog's template (0 when built in code).
    virtual int resourceId() const { return 0; }
    // The real modal loop; true when completed (OK, Finish), false when cancelled.
    virtual bool exec() = 0;
    // For answerers: opens the dialog without a loop and gives the probe that drives it.
    virtual DialogProbe& openForProbe() = 0;
    // For answerers: after driving, true when the dialog completed; a dialog still open is cancelled.
    virtual bool finishProbe() = 0;
};

struct MenuItem {
    MenuItem() = default;
    MenuItem(int id, const RWCString& text, bool enabled = true, bool checked = false)
        : id(id), text(text), enabled(enabled), checked(checked) {}

    int id = 0;               // 0 with an empty text: a separator
    RWCString text;           // "&" marks the mnemonic
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> submenu;
};

struct FileFilter {
    RWCString description;    // "Deklarationsfiler (*.dk7)"
    RWCString patterns;       // "*.dk7" or "*.sie;*.se"
};

struct FileRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    WindowId owner = 0;
    RWCString title;
    std::vector<FileFilter> filters;
    int filterIndex = 0;      // from 0
    RWCString folder;         // start folder (path text)
    RWCString name;           // proposed name
    RWCString defaultExtension; // without the dot; added to a saved name without one
    bool mustExist = true;    // Open: the file must exist
    bool confirmOverwrite = true; // Save
};

struct PrinterRequest {
    WindowId owner = 0;
    RWCString printer;        // preselected printer; empty: the default
    int copies = 1;
    int fromPage = 0;         // 0 0: all pages
    int toPage = 0;
    int minPage = 1;
    int maxPage = 0;          // 0: no page range offered
    bool collate = true;
};

struct PrinterChoice {
    RWCString printer;
    int copies = 1;
    int fromPage = 0;         // 0 0: all pages
    int toPage = 0;
    bool collate = true;
};

struct PrintSetup {
    RWCString printer;
    int paperSize = 9;        // Win32 paper codes: 9 A4, 8 A3, 11 A5
    int orientation = 1;      // 1 portrait, 2 landscape
    int bin = 0;              // 0 automatic
    int duplex = 1;           // 1 simplex, 2 long edge, 3 short edge
    int copies = 1;
};

struct FontChoice {
    RWCString face = "Arial";
    int tenthsOfPoint = 100;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t colour = 0; // 0x00BBGGRR
    int charset = 0;          // 0 ANSI
};

struct DesktopRequest {
    enum Kind { OpenUrl, OpenDocument, ComposeMail, StartProgram, ShowHelp };
    Kind kind = OpenUrl;
    RWCString target;              // URL, document path, program, help file
    std::vector<RWCString> args;   // program arguments
    std::vector<RWCString> recipients; // mail
    RWCString subject;             // mail
    RWCString body;                // mail
    std::vector<RWCString> attachments; // mail: path texts
    RWCString topic;               // help: topic or keyword
    int helpContext = 0;           // help: context id
};

class Gateway {
public:
    virtual ~Gateway() = default;

    // A message box; the answer code (mb::IdOk ...).
    virtual int messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style) = 0;
    // Runs a dialog modally; true when completed.
    virtual bool runModal(ModalDialog& dialog) = 0;
    // A popup menu at a screen point; the chosen id, 0 for none.
    virtual int trackPopup(WindowId owner, const std::vector<MenuItem>& items, Point point, unsigned flags) = 0;
    // A file chooser; the chosen path text, none when cancelled.
    virtual std::optional<RWCString> chooseFile(const FileRequest& request) = 0;
    virtual std::optional<RWCString> chooseFolder(WindowId owner, const RWCString& title, const RWCString& start) = 0;
    virtual std::optional<PrinterChoice> choosePrinter(const PrinterRequest& request) = 0;
    // Edits the settings in place; false when cancelled (settings unchanged).
    virtual bool printSetup(WindowId owner, PrintSetup& setup) = 0;
    // Edits the font in place; false when cancelled (font unchanged).
    virtual bool chooseFont(WindowId owner, FontChoice& font) = 0;
    // Plays a sound file asynchronously; a missing file plays nothing.
    virtual void playSound(const RWCString& file) = 0;
    // Opens a URL or document, composes mail, starts a program, shows help; false when it failed.
    virtual bool desktop(const DesktopRequest& request) = 0;
};

// Installs the gateway (not owned); returns the one it replaces. Null uninstalls.
Gateway* installGateway(Gateway* gateway);
// The installed gateway. With none, the failure hook runs and a refusing gateway answers every
// request as if cancelled (message box: mb::dismissAnswer).
Gateway& gateway();
bool hasGateway();

// Called with a description of the request when no gateway is installed. Without a hook: the text
// goes to standard error and the program aborts.
using GatewayFailureHook = std::function<void(const RWCString& what)>;
void setGatewayFailureHook(GatewayFailureHook hook);

// Shorthand for gateway().messageBox(...).
inline int messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style)
{
    return gateway().messageBox(owner, text, caption, style);
}

} // namespace kit
