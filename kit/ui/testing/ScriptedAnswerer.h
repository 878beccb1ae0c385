#pragma once
// The test answerer of the gateway. Constructing one installs it (and the hook that turns a request
// without a gateway into a test failure); destruction reinstalls the previous gateway and fails the
// test when scripted answers are left over.
//
// Requests are met in order: each message box, dialog, popup, chooser takes the next scripted step,
// which must be of its kind. An unexpected request fails the test (ADD_FAILURE) and is answered as
// cancelled: Cancel (No for Yes/No, OK for an OK box), 0, no path. Everything asked is recorded;
// sounds and desktop requests are only recorded (nothing is played or started).

#include "kit/ui/Gateway.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit::testing {

// Makes a request without a gateway fail the running test (ADD_FAILURE) instead of aborting.
void failOnUnansweredRequests();

class ScriptedAnswerer : public Gateway {
public:
    struct Question {
        WindowId owner = 0;
        RWCString caption;
        RWCString text;
        unsigned style = 0;
        int answer = 0;
        unsigned buttons() const { return style & mb::ButtonMask; }
        unsigned icon() const { return style & mb::IconMask; }
    };

    enum class Kind { MessageBox, Dialog, Popup, File, Folder, Printer, PrintSetup, Font };

    // What was asked, in order, for every kind of request.
    struct Request {
        Kind kind;
        RWCString caption; // box caption, dialog caption, chooser title
        RWCString text;    // box text; popup: item texts joined by "|"
        bool expected = true;
        int resourceId = 0; // dialog: its template's resource id (0 when built in code)
    };

    ScriptedAnswerer();
    ~ScriptedAnswerer() override;
    ScriptedAnswerer(const ScriptedAnswerer&) = delete;
    ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

    // ---- Script (each call adds one step) ----
    // The next message box is answered with `code`; with `textContains` its text must contain it.
    ScriptedAnswerer& answer(int code, const RWCString& textContains = RWCString());
    // The next dialog is driven by `act`; the dialog's own outcome is the result.
    ScriptedAnswerer& onDialog(std::function<void(DialogProbe&)> act, const RWCString& captionContains = RWCString());
    // The next dialog is not shown and counts as completed (true) or cancelled (false).
    ScriptedAnswerer& completeDialog(bool completed);
    // The next popup menu chooses this id (0 = none).
    ScriptedAnswerer& pickPopup(int id);
    // The next popup chooses the item with this text (mnemonic "&" ignored); fails when absent.
    ScriptedAnswerer& pickPopup(const RWCString& itemText);
    // The next file chooser gives this path (none = cancel); also records the request.
    ScriptedAnswerer& pickFile(std::optional<RWCString> path);
    ScriptedAnswerer& pickFolder(std::optional<RWCString> path);
    ScriptedAnswerer& pickPrinter(std::optional<PrinterChoice> choice);
    // The next print setup: the function edits the settings; none = cancel.
    ScriptedAnswerer& editPrintSetup(std::optional<std::function<void(PrintSetup&)>> edit);
    ScriptedAnswerer& pickFont(std::optional<FontChoice> font);

    // Message boxes without a scripted step get this answer instead of failing the test.
    void answerUnscriptedBoxes(int code) { fallbackAnswer_ = code; }
    // Result of desktop requests (default true).
    void setDesktopResult(bool ok) { desktopResult_ = ok; }

    // ---- Records ----
    const std::vector<Question>& questions() const { return questions_; }
    // The texts of the questions asked so far, in UTF-8.
    std::vector<std::string> questionTexts() const;
    const std::vector<Request>& requests() const { return requests_; }
    const std::vector<FileRequest>& fileRequests() const { return fileRequests_; }
    const std::vector<RWCString>& sounds() const { return sounds_; }
    const std::vector<DesktopRequest>& desktopRequests() const { return desktopRequests_; }
    // Scripted steps not yet used.
    std::size_t pending() const { return steps_.size(); }
    // Forgets the records (the script stays).
    void clearRecords();

    // ---- Gateway ----
    int messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style) override;
    bool runModal(ModalDialog& dialog) override;
    int trackPopup(WindowId owner, const std::vector<MenuItem>& items, Point point, unsigned flags) override;
    std::optional<RWCString> chooseFile(const FileRequest& request) override;
    std::optional<RWCString> chooseFolder(WindowId owner, const RWCString& title, const RWCString& start) override;
    std::optional<PrinterChoice> choosePrinter(const PrinterRequest& request) override;
    bool printSetup(WindowId owner, PrintSetup& setup) override;
    bool chooseFont(WindowId owner, FontChoice& font) override;
    void playSound(const RWCString& file) override;
    bool desktop(const DesktopRequest& request) override;

private:
    struct Step {
        explicit Step(Kind k) : kind(k) {}
        Kind kind;
        int code = 0;
        RWCString match;
        std::function<void(DialogProbe&)> act;
        std::optional<bool> dialogResult;
        std::optional<RWCString> path;
        std::optional<PrinterChoice> printer;
        std::optional<std::function<void(PrintSetup&)>> setup;
        std::optional<FontChoice> font;
    };

    // The next step when it is of this kind; otherwise records the failure and gives none.
    std::optional<Step> take(Kind kind, const RWCString& what);

    Gateway* previous_ = nullptr;
    std::deque<Step> steps_;
    std::vector<Question> questions_;
    std::vector<Request> requests_;
    std::vector<FileRequest> fileRequests_;
    std::vector<RWCString> sounds_;
    std::vector<DesktopRequest> desktopRequests_;
    std::optional<int> fallbackAnswer_;
    bool desktopResult_ = true;
};

} // namespace kit::testing
