/*
 * Plays a prepared list of answers back to code that asks the user something through the gateway.
 * Script calls append steps to one queue shared by all kinds; a message box, dialog, popup or
 * chooser first records its request, then calls take() for the front step and turns that step into
 * its return value. The record must come first, because take() marks the newest one when the
 * request was unexpected. Sounds and desktop requests bypass the queue. Each answerer saves the
 * gateway it displaces, so nested answerers must be destroyed in reverse order of construction.
 */
#include "kit/ui/testing/ScriptedAnswerer.h"

#include "kit/tools/CodePage.h"

#include <gtest/gtest.h>

namespace kit::testing {
namespace {
const char* kindName(ScriptedAnswerer::Kind k)
{
    switch (k) {
    case ScriptedAnswerer::Kind::MessageBox: return "message box";
    case ScriptedAnswerer::Kind::Dialog: return "dialog";
    case ScriptedAnswerer::Kind::Popup: return "popup menu";
    case ScriptedAnswerer::Kind::File: return "file chooser";
    case ScriptedAnswerer::Kind::Folder: return "folder chooser";
    case ScriptedAnswerer::Kind::Printer: return "printer chooser";
    case ScriptedAnswerer::Kind::PrintSetup: return "print setup";
    case ScriptedAnswerer::Kind::Font: return "font chooser";
    }
    return "request";
}

// Drops every ampersand, doubled ones included, so "A&&B" becomes "AB". findItem() strips both
// sides this way, which keeps the comparison consistent.
RWCString withoutMnemonic(const RWCString& text)
{
    RWCString out;
    for (std::size_t i = 0; i < text.length(); ++i)
        if (text[i] != '&')
            out += text[i];
    return out;
}

// Searches depth first and returns the first match, so of two items with equal text the one
// earlier in menu order wins, even if it sits in a submenu. Zero means not found; an item with id
// 0 can therefore never be the result, but its submenu is still searched.
int findItem(const std::vector<MenuItem>& items, const RWCString& text)
{
    for (const MenuItem& item : items) {
        if (item.id != 0 && withoutMnemonic(item.text) == withoutMnemonic(text))
            return item.id;
        if (int id = findItem(item.submenu, text))
            return id;
    }
    return 0;
}

// Appends parents before their children. The separator depends on the shared output being
// non-empty, not on the position in the list, so the recursion needs no special case: "File"
// holding "Open" and "Save", followed by "Help", gives "File|Open|Save|Help".
void joinItems(const std::vector<MenuItem>& items, RWCString& out)
{
    for (const MenuItem& item : items) {
        if (!out.isNull())
            out += "|";
        out += item.text;
        joinItems(item.submenu, out);
    }
}

// Set by the constructor of any answerer (the usual way the testing library is linked in).
struct HookInstaller {
    HookInstaller() { failOnUnansweredRequests(); }
};
// Constructed during static initialization, which sets the hook even for tests that create no
// answerer.
HookInstaller hookInstaller;
} // namespace

void failOnUnansweredRequests()
{
    // The lambda captures nothing, so the hook stays valid after any answerer is gone.
    setGatewayFailureHook([](const RWCString& what) {
        ADD_FAILURE() << "A request reached no gateway (no answerer installed): " << toUtf8(what);
    });
}

ScriptedAnswerer::ScriptedAnswerer()
{
    failOnUnansweredRequests();
    previous_ = installGateway(this);
}

ScriptedAnswerer::~ScriptedAnswerer()
{
    installGateway(previous_);
    // Each unused step gives a failure of its own, naming its kind and, if set, the text it was
    // waiting for.
    for (const Step& s : steps_)
        ADD_FAILURE() << "Scripted " << kindName(s.kind) << " answer was never asked for"
                      << (s.match.isNull() ? std::string() : " (\"" + toUtf8(s.match) + "\")");
}

ScriptedAnswerer& ScriptedAnswerer::answer(int code, const RWCString& textContains)
{
    Step s(Kind::MessageBox);
    s.code = code;
    s.match = textContains;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::onDialog(std::function<void(DialogProbe&)> act, const RWCString& captionContains)
{
    Step s(Kind::Dialog);
    s.act = std::move(act);
    s.match = captionContains;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::completeDialog(bool completed)
{
    Step s(Kind::Dialog);
    // A set result makes runModal() return before it opens the dialog for probing.
    s.dialogResult = completed;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::pickPopup(int id)
{
    Step s(Kind::Popup);
    s.code = id;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::pickPopup(const RWCString& itemText)
{
    Step s(Kind::Popup);
    // Marks the step as chosen by text. trackPopup() takes any code of 0 or more as an id, so ids
    // given to the other overload must not be negative.
    s.code = -1;
    s.match = itemText;
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::pickFile(std::optional<RWCString> path)
{
    Step s(Kind::File);
    s.path = std::move(path);
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::pickFolder(std::optional<RWCString> path)
{
    Step s(Kind::Folder);
    s.path = std::move(path);
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::pickPrinter(std::optional<PrinterChoice> choice)
{
    Step s(Kind::Printer);
    s.printer = std::move(choice);
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::editPrintSetup(std::optional<std::function<void(PrintSetup&)>> edit)
{
    Step s(Kind::PrintSetup);
    s.setup = std::move(edit);
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedAnswerer& ScriptedAnswerer::pickFont(std::optional<FontChoice> font)
{
    Step s(Kind::Font);
    s.font = std::move(font);
    steps_.push_back(std::move(s));
    return *this;
}

void ScriptedAnswerer::clearRecords()
{
    questions_.clear();
    requests_.clear();
    fileRequests_.clear();
    sounds_.clear();
    desktopRequests_.clear();
}

std::optional<ScriptedAnswerer::Step> ScriptedAnswerer::take(Kind kind, const RWCString& what)
{
    // A step of another kind stays at the front. With only a dialog scripted, an unexpected popup
    // fails the test, yet the dialog step still answers the next dialog, or is reported as left
    // over at destruction.
    if (steps_.empty() || steps_.front().kind != kind) {
        // The fallback also applies when the front step is of another kind. The record stays
        // marked as expected, which messageBox() checks before it uses the fallback code.
        if (kind == Kind::MessageBox && fallbackAnswer_)
            return std::nullopt;
        ADD_FAILURE() << "Unexpected " << kindName(kind) << ": " << toUtf8(what)
                      << (steps_.empty() ? std::string(" (no scripted answer left)")
                                         : std::string(" (next scripted: ") + kindName(steps_.front().kind) + ")");
        requests_.back().expected = false;
        return std::nullopt;
    }
    Step s = std::move(steps_.front());
    steps_.pop_front();
    return s;
}

int ScriptedAnswerer::messageBox(WindowId owner, const RWCString& text, const RWCString& caption, unsigned style)
{
    requests_.push_back({Kind::MessageBox, caption, text, true});
    // Stays the answer when there is neither a matching step nor a fallback.
    int code = mb::dismissAnswer(style);
    if (auto s = take(Kind::MessageBox, "\"" + caption + "\": " + text)) {
        code = s->code;
        // A text mismatch fails the test, but the step is used up and its code is still returned,
        // so the run goes on in the scripted order.
        if (!s->match.isNull() && !text.contains(s->match))
            ADD_FAILURE() << "Message box text \"" << toUtf8(text) << "\" lacks \"" << toUtf8(s->match) << "\"";
    } else if (fallbackAnswer_ && requests_.back().expected) {
        code = *fallbackAnswer_;
    }
    // Stored last because it includes the final code; unexpected boxes are recorded here too.
    questions_.push_back({owner, caption, text, style, code});
    return code;
}

bool ScriptedAnswerer::runModal(ModalDialog& dialog)
{
    const RWCString caption = dialog.caption();
    requests_.push_back({Kind::Dialog, caption, RWCString(), true, dialog.resourceId()});
    auto s = take(Kind::Dialog, "\"" + caption + "\"");
    if (!s)
        return false;
    if (!s->match.isNull() && !caption.contains(s->match))
        ADD_FAILURE() << "Dialog caption \"" << toUtf8(caption) << "\" lacks \"" << toUtf8(s->match) << "\"";
    if (s->dialogResult)
        return *s->dialogResult;
    DialogProbe& probe = dialog.openForProbe();
    // The step has already left the queue, so requests raised while the function runs take the
    // steps after it: with onDialog(act).answer(code), a message box shown by act gets that code.
    if (s->act)
        s->act(probe);
    return dialog.finishProbe();
}

int ScriptedAnswerer::trackPopup(WindowId, const std::vector<MenuItem>& items, Point, unsigned)
{
    RWCString texts;
    joinItems(items, texts);
    requests_.push_back({Kind::Popup, RWCString(), texts, true});
    auto s = take(Kind::Popup, texts);
    if (!s)
        return 0;
    // A scripted id is returned without checking that the menu contains it; only a choice by text
    // is looked up.
    if (s->code >= 0)
        return s->code;
    const int id = findItem(items, s->match);
    if (id == 0)
        ADD_FAILURE() << "Popup menu has no item \"" << toUtf8(s->match) << "\": " << toUtf8(texts);
    return id;
}

std::optional<RWCString> ScriptedAnswerer::chooseFile(const FileRequest& request)
{
    requests_.push_back({Kind::File, request.title, request.name, true});
    // Keeps the complete request, since the general record holds only its title and name.
    fileRequests_.push_back(request);
    auto s = take(Kind::File, "\"" + request.title + "\"");
    // A scripted cancel and a missing step look the same to the caller; only the latter fails the
    // test.
    return s ? s->path : std::nullopt;
}

std::optional<RWCString> ScriptedAnswerer::chooseFolder(WindowId, const RWCString& title, const RWCString& start)
{
    requests_.push_back({Kind::Folder, title, start, true});
    auto s = take(Kind::Folder, "\"" + title + "\"");
    return s ? s->path : std::nullopt;
}

std::optional<PrinterChoice> ScriptedAnswerer::choosePrinter(const PrinterRequest& request)
{
    requests_.push_back({Kind::Printer, RWCString(), request.printer, true});
    auto s = take(Kind::Printer, request.printer);
    return s ? s->printer : std::nullopt;
}

bool ScriptedAnswerer::printSetup(WindowId, PrintSetup& setup)
{
    // Recorded before the edit, so it shows the printer name that came in.
    requests_.push_back({Kind::PrintSetup, RWCString(), setup.printer, true});
    auto s = take(Kind::PrintSetup, setup.printer);
    if (!s || !s->setup)
        return false;
    // An empty function inside a set optional accepts the settings unchanged, whereas an unset
    // optional has already returned as cancelled.
    if (*s->setup)
        (*s->setup)(setup);
    return true;
}

bool ScriptedAnswerer::chooseFont(WindowId, FontChoice& font)
{
    requests_.push_back({Kind::Font, RWCString(), font.face, true});
    auto s = take(Kind::Font, font.face);
    if (!s || !s->font)
        return false;
    // Written only on acceptance; after a cancel or an unexpected request the caller's font is
    // untouched.
    font = *s->font;
    return true;
}

void ScriptedAnswerer::playSound(const RWCString& file) { sounds_.push_back(file); }

bool ScriptedAnswerer::desktop(const DesktopRequest& request)
{
    // Goes only into its own list, so it does not appear in requests().
    desktopRequests_.push_back(request);
    return desktopResult_;
}

std::vector<std::string> ScriptedAnswerer::questionTexts() const
{
    std::vector<std::string> out;
    for (const Question& q : questions_)
        out.push_back(toUtf8(q.text));
    return out;
}

} // namespace kit::testing
