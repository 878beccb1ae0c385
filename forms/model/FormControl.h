#pragma once
// CHandler and CFormControl: the base of every form and page object. A form window reports what
// happens on a page as a form event; CFormControl::dispatchProcess turns each event into a call of
// one virtual hook, which does nothing and returns 0 unless a form class overrides it.

#include "kit/tools/Lists.h"
#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <cstdint>

// Event codes of the form window (one bit value each).
namespace formevent {
inline constexpr int FieldChanged = 0;
inline constexpr int Recalculate = 1;
inline constexpr int LeavingPage = 2;
inline constexpr int FieldChangedQuiet = 4;
inline constexpr int FieldPopupMenu = 8;
inline constexpr int HasFieldAction = 16;
inline constexpr int ParentChanged = 32;
inline constexpr int QueryExplicitZero = 64;
inline constexpr int ToggleExplicitZero = 128;
inline constexpr int FieldAction = 256;
inline constexpr int RecalculateQuiet = 512;
inline constexpr int FillChoiceList = 1024;
inline constexpr int FieldFocusChanged = 2048;
inline constexpr int GetFieldInfoText = 4096;
inline constexpr int GetFieldValueText = 8192;
inline constexpr int QueryHidden = 0x4000;
inline constexpr int ToggleHidden = 0x8000;
inline constexpr int WindowFocusChanged = 0x10000;
inline constexpr int FormTouched = 0x20000;
inline constexpr int QueryBerakningshjalp = 0x40000;
// A masked field's secret: read into / stored from the text of the event's object.
inline constexpr int GetMaskedText = 0x80000;
inline constexpr int StoreMaskedText = 0x100000;
} // namespace formevent

// One event of the form window.
struct FormEvent {
    // A point (x in the low, y in the high 16 bits, both unsigned) for events 8 and 256; for event
    // 2048 a flag in the low and a second field number in the high 16 bits.
    std::uint32_t data = 0;
    // Event 1024: the choice list (RWCStringDlist, the list owns its texts); events 4096 and 8192:
    // the output text (RWCString).
    void* object = nullptr;
    // The field number on the page (0-999); for events 32 and 0x10000 an integer argument.
    int field = 0;
    int code = 0;

    static std::uint32_t packWords(unsigned low, unsigned high)
    {
        return (static_cast<std::uint32_t>(high & 0xFFFFu) << 16) | (low & 0xFFFFu);
    }
};

// Base of the framework's handlers of the form model: a kit event receiver without state.
class CHandler : public zEvH {
public:
    ~CHandler() override = default;
};

class CFormControl : public CHandler {
public:
    CFormControl(int pageId, int instance) : instance_(instance), pageId_(pageId) {}
    ~CFormControl() override = default;
    CFormControl(const CFormControl&) = delete;
    CFormControl& operator=(const CFormControl&) = delete;

    int getPageId() const { return pageId_; }
    int getInstance() const { return instance_; }

    // The entry point of the form window: calls the hook of the event's code with field ids built
    // from this object's page id, and returns the hook's result. An unknown code shows the error box
    // "Fel i CFormControl::dispatchProcess" and returns 0.
    int dispatchProcess(const FormEvent& event);

    // Kit events sent to the object (popup-menu choices) go to forwardEvent.
    int handleEvent(kit::Event& event) final { return forwardEvent(event); }

    // Hooks. Each default does nothing and returns 0.
    virtual int forwardEvent(kit::Event& event) { return onCommand(event); }
    virtual int fillChoiceList(int fieldId, RWCStringDlist* list);
    virtual int recalculate();
    virtual int recalculateQuiet();
    virtual int fieldChanged(int fieldId);
    // flag 1 when the first field gained the focus.
    virtual int fieldFocusChanged(int fieldId, int otherFieldId, int flag);
    virtual int windowFocusChanged(int flag);
    virtual int parentChanged(int value);
    virtual int formTouched();
    // Nonzero keeps the window on the page.
    virtual int leavingPage();
    virtual int fieldChangedQuiet(int fieldId);
    virtual int fieldPopupMenu(int fieldId, kit::Point point);
    virtual int fieldAction(int fieldId, kit::Point point);
    virtual int hasFieldAction(int fieldId);
    // code: 64 / 128 query / toggle explicit zero, 0x4000 / 0x8000 hidden, 0x40000 query calculation help.
    virtual int fieldFlagCommand(int fieldId, int code);
    virtual int onCommand(kit::Event& event);
    virtual int getFieldInfoText(int fieldId, RWCString& out);
    virtual int getFieldValueText(int fieldId, RWCString& out);
    // The text of a masked field, which the page keeps outside its field values (a secret).
    virtual int getMaskedText(int fieldId, RWCString& out);
    virtual int storeMaskedText(int fieldId, const RWCString& text);

    // The command id of a command event; 0 for other events.
    static int commandIdOf(const kit::Event& event);

protected:
    int instance_;
    int pageId_;
};
