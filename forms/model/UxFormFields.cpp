// The field API of CUxForm: numbers, texts and check marks, the error convention, and the form
// base's versions of the field-changed, focus and field-flag hooks.

#include "forms/model/UxForm.h"

#include "core/FieldText.h"
#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/YearConstants.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ValueChanges.h"
#include "kit/win/Log.h"
#include "core/ShownNames.h"

#include <bit>
#include <cstdint>
#include <string_view>

namespace {

// The failure of a lookup: logged for a read of a form or page the return does not hold, else the
// error box (not made during a recalculation). Kept apart from the lookup, which is done by the
// thousand per edit.
[[gnu::noinline]] CFieldValue* lookupFailed(const CUxForm& form, bool recalculating, const char* operation,
                                            const char* failure, bool missingFormOrPage, int pageId, int instance,
                                            int fieldNo)
{
    // A form or page the return does not hold reads as empty: the calculations read attachments
    // that may not exist, and a person could do nothing about the message. It goes to the log.
    if (missingFormOrPage && std::string_view(operation).starts_with("get")) {
        // The operation's name decides: "getField" and "getXField" end here, "setField" goes on to
        // the error box. A new read operation must therefore have a name that starts with "get" to
        // be treated as one.
        kit::log(RWCString(operation) + " anropas med " + failure + form.fieldReference(pageId, instance, fieldNo));
        return nullptr;
    }
    // During a recalculation the box is not shown, so its text (whose page number lists the program
    // folder) is not made.
    if (!recalculating)
        form.errorMessage(RWCString(operation) + " anropas med " + failure + form.fieldReference(pageId, instance, fieldNo),
                          0, kit::mb::IconStop);
    return nullptr;
}

} // namespace

// The common way to a value for the reads and writes by page id. Form, page, field and kind are
// tested in that order, and the first failure decides the message. The result is null after a
// failure, so callers must test it and supply their own default.
CFieldValue* CUxForm::checkedValue(const char* operation, int pageId, int instance, int fieldNo,
                                   ValueKind kind) const
{
    const char* failure = nullptr;
    CFieldValue* value = nullptr;
    // Without a form list the lookup fails as for a missing form.
    const CFormInstance* form = formList_ ? formList_->findForm(pageIdToFormNo(pageId), instance) : nullptr;
    const CPageValues* page = form ? form->findPage(pageId) : nullptr;
    if (!form) {
        failure = "icke existerande blankett.";
    } else if (!page) {
        failure = "icke existerande sidanummer.";
    } else if (!(value = page->findField(fieldNo))) {
        // The condition above also stores the field found, so the kind tests below can rely on a
        // value that is not null.
        failure = "icke existerande fältnummer.";
    } else {
        switch (kind) {
        case ValueKind::Number:
            if (!(value->flags & NUMERIC_TYPES))
                failure = "icke numerisk fältattribut.";
            break;
        case ValueKind::Text:
            if (!(value->flags & TEXT_TYPES))
                failure = "numerisk fältattribut.";
            break;
        case ValueKind::Table:
            // A table field needs both the flag and a table; each has its own message.
            if (!(value->flags & TABLE_FIELD))
                failure = "numerisk fältattribut.";
            else if (!value->getTable())
                failure = "icke existerande tabell.";
            break;
        }
    }
    // The failure decides here, not the value: a field of the wrong kind has been found and is not
    // null, yet must not be handed out.
    if (!failure)
        return value;
    // Just a missing form or page counts as something the return may lack. A missing field number
    // or a wrong kind reaches the error box even on a read.
    return lookupFailed(*this, inRecalculation_ != 0, operation, failure, !form || !page, pageId, instance, fieldNo);
}

// Silent during a recalculation and when there is no main window. Both tests stand before the
// sound, so it is not played without a box to go with it.
void CUxForm::errorMessage(const RWCString& text, unsigned buttons, unsigned icon) const
{
    if (inRecalculation_)
        return;
    MainWindowIface* w = getMainWindow();
    if (!w)
        return;
    CSound("ding.wav", 0).play();
    w->messageBox(text, getProgramCaption(), buttons | icon);
}

// ---- by page id ----

void CUxForm::setField(int pageId, int instance, int fieldNo, double number)
{
    if (CFieldValue* v = checkedValue("setField", pageId, instance, fieldNo, ValueKind::Number)) {
        // Kept before the store, because the note below needs the old number and the comparison
        // needs both.
        const double before = v->number;
        setFieldValueNumber(*v, number);
        // Compares the stored bits, not the numbers: 0.0 and -0.0 are equal with "==" but count as
        // a change here, while a NaN written over the same NaN does not. The stored number is used
        // instead of the argument, so what setFieldValueNumber made of it is what counts.
        if (std::bit_cast<std::uint64_t>(v->number) != std::bit_cast<std::uint64_t>(before))
            valuechanges::noteValue(pageId, *v, before, v->text, v->flags);
    }
}

void CUxForm::setField(int pageId, int instance, int fieldNo, const RWCString& text)
{
    if (CFieldValue* v = checkedValue("setField", pageId, instance, fieldNo, ValueKind::Text)) {
        // Noted before the assignment, since the old text is taken from the field itself and would
        // be gone afterwards. Writing the same text again notes nothing.
        if (v->text != text)
            valuechanges::noteValue(pageId, *v, v->number, v->text, v->flags);
        v->text = text;
    }
}

double CUxForm::getField(int pageId, int instance, int fieldNo) const
{
    const CFieldValue* v = checkedValue("getField", pageId, instance, fieldNo, ValueKind::Number);
    // A failed lookup gives 0.0, which the caller cannot tell from a stored zero.
    return v ? v->number : 0.0;
}

RWCString& CUxForm::getXField(RWCString& out, int pageId, int instance, int fieldNo) const
{
    const CFieldValue* v = checkedValue("getXField", pageId, instance, fieldNo, ValueKind::Text);
    // A failed lookup empties the text, so nothing of the caller's earlier content is left. The
    // reference returned is the caller's own string, which lets isXSet and others compare it
    // directly.
    out = v ? v->text : RWCString();
    return out;
}

// ---- by field id ----

void CUxForm::setFieldValue(int fieldId, double number, int instance)
{
    // Splits the field id into page id and field number and passes the instance through
    // ownInstance; the other three operations by field id below do the same before they reach
    // checkedValue.
    setField(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId), number);
}

double CUxForm::getFieldValue(int fieldId, int instance) const
{
    return getField(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId));
}

void CUxForm::setFieldText(int fieldId, const RWCString& text, int instance)
{
    setField(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId), text);
}

RWCString& CUxForm::getFieldText(RWCString& out, int fieldId, int instance) const
{
    return getXField(out, fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId));
}

double CUxForm::getFieldAsNumber(int fieldId, int instance) const
{
    // The kind is asked first because getFieldValue on a text field would report an error and give
    // 0.0 instead of converting the text.
    if (isNumericField(fieldId, instance))
        return getFieldValue(fieldId, instance);
    RWCString text;
    return stringToDouble(getFieldText(text, fieldId, instance));
}

int CUxForm::isXSet(int fieldId, int instance) const
{
    if (isNumericField(fieldId, instance)) {
        errorMessage("isXSet anropas med numerisk värde.", 0, kit::mb::IconStop);
        return 0;
    }
    RWCString text;
    // Only the exact text "X" counts; "x" or "X" with a blank beside it gives 0.
    return getFieldText(text, fieldId, instance) == "X" ? 1 : 0;
}

// A number is empty when it is 0.0, so a zero that was typed in counts as empty as well; a text is
// empty when it is null. A field that cannot be read gives 0.0 or a null text and is therefore
// empty too.
int CUxForm::isFieldEmpty(int fieldId, int instance) const
{
    if (isNumericField(fieldId, instance))
        return getFieldValue(fieldId, instance) == 0.0 ? 1 : 0;
    RWCString text;
    return getFieldText(text, fieldId, instance).isNull() ? 1 : 0;
}

// Defined as the opposite of isFieldEmpty so that the two cannot disagree.
int CUxForm::isFieldFilled(int fieldId, int instance) const
{
    return isFieldEmpty(fieldId, instance) ? 0 : 1;
}

void CUxForm::clearField(int fieldId, int instance)
{
    // The setter must suit the kind of field: the wrong one is refused in checkedValue and would
    // leave the old value in place.
    if (isNumericField(fieldId, instance))
        setFieldValue(fieldId, 0.0, instance);
    else
        setFieldText(fieldId, RWCString(), instance);
}

void CUxForm::setTaxeringsarOrInkomstar(int fieldId, int flag)
{
    // A flag other than 0 chooses getTaxeringsar, 0 chooses getInkomstar. Both give text, which is
    // converted below for a numeric field.
    const RWCString year = flag ? getTaxeringsar() : getInkomstar();
    if (isNumericField(fieldId, 0))
        setFieldValue(fieldId, stringToLong(year), 0);
    else
        setFieldText(fieldId, year, 0);
}

void CUxForm::setStyledText(int fieldId, const RWCString& fontName, int size, int value2, int flags1, int weight,
                            int flags2, int flags3, int charset, const RWCString& placement, int rule,
                            const RWCString& text, int instance)
{
    // Style and text are stored together as one string in the field, so a later read of the field
    // text gets the style as well.
    setFieldText(fieldId,
                 makeStyledText(fontName, size, value2, flags1, weight, flags2, flags3, charset, placement, rule, text),
                 instance);
}

void CUxForm::setStyledNumber(int fieldId, const RWCString& fontName, int size, int value2, int flags1, int weight,
                              int flags2, int flags3, int charset, const RWCString& placement, int rule, double number,
                              int instance)
{
    const RWCString style =
        makeStyledText(fontName, size, value2, flags1, weight, flags2, flags3, charset, placement, rule, RWCString());
    // A numeric field has its style in the text and its value in the number. The style is made
    // with an empty text and written by setFieldTextRaw, because setFieldText demands a text
    // field; the number follows separately.
    setFieldTextRaw(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId), style);
    setFieldValue(fieldId, number, instance);
}

void CUxForm::setUserEntered(int fieldId, int on)
{
    setUserEnteredOfInstance(fieldId, instance_, on);
}

// ---- hooks ----

int CUxForm::fieldChanged(int fieldId)
{
    if (formList_) {
        if (const int mainForm = findMainForm(*formList_, series::Taxeringsblanketter))
            setInstanceMark(mainForm, 1, 0);
    }
    // A button's click is no entry: its field keeps no mark of having been typed.
    const CFieldValue* value = findValue(fieldId, 0);
    // A field that is not found is not a button, and the null test keeps its flags from being
    // read.
    const bool button = value && (value->flags & (BUTTON_FIELD | BITMAPBUTTON_FIELD));
    // Only a change made outside a recalculation, and not to the field named in automaticField_,
    // is marked as entered by the user.
    if (!inRecalculation_ && fieldId != automaticField_ && !button)
        setUserEntered(fieldId, 1);
    // Cleared at every change, whichever field it was for. The exception therefore covers one
    // change only and must be set again before the next.
    automaticField_ = 0;
    return CFormControl::fieldChanged(fieldId);
}

int CUxForm::fieldFocusChanged(int fieldId, int otherFieldId, int gained)
{
    const int result = CFormControl::fieldFocusChanged(fieldId, otherFieldId, gained);
    // Only the low byte tells whether focus was gained: 0x0001 counts as gained, 0x0100 does not.
    if ((gained & 0xFF) != 0) {
        RWCString help;
        getFieldInfoText(fieldId, help);
        // Shown even when no help was found, so an empty text is passed on in that case.
        showStatusText(help);
    }
    return result;
}

// Queries return the state and toggles return 1. Unknown codes return 0, which a caller cannot
// tell from a query answered with no.
int CUxForm::fieldFlagCommand(int fieldId, int code)
{
    switch (code) {
    case formevent::QueryExplicitZero:
        return isExplicitZero(fieldId);
    case formevent::ToggleExplicitZero:
        toggleExplicitZero(fieldId);
        return 1;
    case formevent::QueryHidden:
        return isFieldHidden(fieldId);
    case formevent::ToggleHidden:
        toggleFieldHidden(fieldId);
        return 1;
    case formevent::QueryBerakningshjalp:
        return isBerakningshjalpMarked(fieldId);
    default:
        return 0;
    }
}
