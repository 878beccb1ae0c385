/*
 * Stands in for the application's main window in tests by storing requests in vectors and
 * answering from values the test has queued. The constructor installs the object and remembers the
 * window it replaces, so nested fakes must be destroyed in reverse order. Message boxes and popups
 * take their answers from the front of a queue and use a default once it is empty.
 */
#include "forms/model/testing/FakeMainWindow.h"

#include "forms/model/Catalogue.h"

namespace forms::testing {

FakeMainWindow::FakeMainWindow() : previous_(setApplicationMainWindow(this)) {}

FakeMainWindow::~FakeMainWindow()
{
    setApplicationMainWindow(previous_);
}

void FakeMainWindow::clearRecords()
{
    posted.clear();
    commands.clear();
    statusTexts.clear();
    statusItems.clear();
    progress.clear();
    boxes.clear();
    popups.clear();
    mainFormChanges = 0;
    recalculatedPages.clear();
    recalculatedPageSets.clear();
}

void FakeMainWindow::getFormCaption(RWCString& out, int formNo, int instance)
{
    out = formNoToTitle(formNo);
    if (instance > 1)
        out += " : " + RWCString(std::to_string(instance));
}

void FakeMainWindow::setStatusText(const RWCString& text)
{
    // Texts of 500 characters or more are dropped without a record.
    if (text.length() < 500)
        statusTexts.push_back(text);
}

int FakeMainWindow::postMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    posted.push_back({msg, wParam, lParam});
    return postResult;
}

int FakeMainWindow::onCommand(kit::CommandEvent& event)
{
    // The handler runs before the event is stored, so the record shows any changes it made to the
    // event.
    const int result = commandHandler ? commandHandler(event) : 0;
    commands.push_back(event);
    return result;
}

CFormInstance* FakeMainWindow::ensureFormInstance(int formNo, int instance, int series)
{
    // A refused form that already exists is still passed on. The refusal box uses up a queued
    // answer like any other box.
    if (refusedForms.count(formNo) && !formList.findForm(formNo, instance)) {
        messageBox("Denna blankett är inte tillåten för denna deklaration.", "", kit::mb::Ok | kit::mb::IconInformation);
        return nullptr;
    }
    return MainWindowIface::ensureFormInstance(formNo, instance, series);
}

int FakeMainWindow::messageBox(const RWCString& text, const RWCString& caption, unsigned style)
{
    boxes.push_back({text, caption, style});
    if (!boxAnswers.empty()) {
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    return (style & kit::mb::ButtonMask) == kit::mb::YesNo ? kit::mb::IdNo : kit::mb::IdOk;
}

int FakeMainWindow::trackPopup(const std::vector<kit::MenuItem>& items, kit::Point pagePoint)
{
    popups.push_back({items, pagePoint});
    if (popupAnswers.empty())
        return 0;
    const int chosen = popupAnswers.front();
    popupAnswers.pop_front();
    return chosen;
}

} // namespace forms::testing
