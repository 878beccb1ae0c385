/*
 * Turns the form window's events into calls of virtual hooks, so a form class overrides just the
 * hooks it needs. dispatchProcess unpacks the event's field, data and object once, then picks the
 * hook by the event code and hands back its answer. Kit events take another path, through
 * handleEvent and forwardEvent to onCommand, where commandIdOf can read the command id.
 */
#include "forms/model/FormControl.h"

#include "forms/model/MainWindowIface.h"

int CFormControl::fillChoiceList(int, RWCStringDlist*) { return 0; }
int CFormControl::recalculate() { return 0; }
int CFormControl::recalculateQuiet() { return 0; }
int CFormControl::fieldChanged(int) { return 0; }
int CFormControl::fieldFocusChanged(int, int, int) { return 0; }
int CFormControl::windowFocusChanged(int) { return 0; }
int CFormControl::parentChanged(int) { return 0; }
int CFormControl::formTouched() { return 0; }
// The 0 lets the window leave the page, so a form without checks of its own never holds the user
// there.
int CFormControl::leavingPage() { return 0; }
int CFormControl::fieldChangedQuiet(int) { return 0; }
int CFormControl::fieldPopupMenu(int, kit::Point) { return 0; }
int CFormControl::fieldAction(int, kit::Point) { return 0; }
int CFormControl::hasFieldAction(int) { return 0; }
int CFormControl::fieldFlagCommand(int, int) { return 0; }
int CFormControl::onCommand(kit::Event&) { return 0; }
int CFormControl::getFieldInfoText(int, RWCString&) { return 0; }
int CFormControl::getFieldValueText(int, RWCString&) { return 0; }
int CFormControl::getMaskedText(int, RWCString&) { return 0; }
int CFormControl::storeMaskedText(int, const RWCString&) { return 0; }

int CFormControl::commandIdOf(const kit::Event& event)
{
    const auto* command = dynamic_cast<const kit::CommandEvent*>(&event);
    return command ? command->id : 0;
}

int CFormControl::dispatchProcess(const FormEvent& event)
{
    namespace fe = formevent;
    // Page 12 and field 34 give 12034. The field must stay within 0-999, since 1000 on page 12
    // would read as field 0 of page 13.
    const int fieldId = pageId_ * 1000 + event.field;
    // Data 0x00280064 gives x 100 and y 40. The point is unpacked for every event but passed on
    // for the popup menu and field action alone.
    const kit::Point point{static_cast<int>(event.data & 0xFFFFu), static_cast<int>(event.data >> 16)};
    // A sender without an output text still gets an answer code; the text goes nowhere.
    RWCString scratch;
    RWCString& out = event.object ? *static_cast<RWCString*>(event.object) : scratch;

    // Codes are compared whole, not bit by bit, so two codes combined, such as 3, end in the error
    // box.
    switch (event.code) {
    // This code is 0, the default of FormEvent::code, so an event sent without a code counts as a
    // field change.
    case fe::FieldChanged:
        return fieldChanged(fieldId);
    case fe::Recalculate:
        return recalculate();
    case fe::LeavingPage:
        return leavingPage();
    case fe::FieldChangedQuiet:
        return fieldChangedQuiet(fieldId);
    case fe::FieldPopupMenu:
        return fieldPopupMenu(fieldId, point);
    case fe::HasFieldAction:
        return hasFieldAction(fieldId);
    // Here the field is a plain argument, so it is passed without the page id built in.
    case fe::ParentChanged:
        return parentChanged(event.field);
    case fe::QueryExplicitZero:
    case fe::ToggleExplicitZero:
    case fe::QueryHidden:
    case fe::ToggleHidden:
    case fe::QueryBerakningshjalp:
        return fieldFlagCommand(fieldId, event.code);
    case fe::FieldAction:
        return fieldAction(fieldId, point);
    case fe::RecalculateQuiet:
        return recalculateQuiet();
    case fe::FillChoiceList:
        return fillChoiceList(fieldId, static_cast<RWCStringDlist*>(event.object));
    case fe::FieldFocusChanged:
        // On page 12, packWords(1, 7) gives other field 12007 and flag 1; both fields are taken to
        // be on this page.
        return fieldFocusChanged(fieldId, pageId_ * 1000 + static_cast<int>(event.data >> 16),
                                 (event.data & 0xFFFFu) != 0 ? 1 : 0);
    case fe::GetFieldInfoText:
        return getFieldInfoText(fieldId, out);
    case fe::GetFieldValueText:
        return getFieldValueText(fieldId, out);
    case fe::GetMaskedText:
        return getMaskedText(fieldId, out);
    case fe::StoreMaskedText:
        return storeMaskedText(fieldId, out);
    case fe::WindowFocusChanged:
        return windowFocusChanged(event.field != 0 ? 1 : 0);
    case fe::FormTouched:
        return formTouched();
    default:
        formModelErrorBox("Fel i CFormControl::dispatchProcess");
        return 0;
    }
}
