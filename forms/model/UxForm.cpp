/*
 * Connects a form object to the values, instances and attachments of its form list and to the main
 * window with its settings and taxpayer data. Field calls split the field id into page id and
 * field number, pick the instance and walk form, page and field down to a value pointer; a missing
 * link gives null, and the callers turn that into 0, an empty text or no action. Bit changes and
 * raw text changes are reported to valuechanges together with the state before them. The flag
 * inRecalculation_ is shared by the hooks, the message boxes and gotoField: while it is set,
 * warnings and page jumps are dropped.
 */
#include "forms/model/UxForm.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ValueChanges.h"
#include "core/ShownNames.h"

namespace {

// Sets the in-recalculation flag for the scope. The flag it found is restored afterwards, so a quiet
// call nested in another (or made by an object that is always quiet) does not end the outer quiet.
class RecalculationScope {
public:
    explicit RecalculationScope(int& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
    ~RecalculationScope() { flag_ = saved_; }
    RecalculationScope(const RecalculationScope&) = delete;
    RecalculationScope& operator=(const RecalculationScope&) = delete;

private:
    // A reference into the form object, so the scope must end before that object does. The
    // destructor writes through it, also when the guarded call leaves by an exception.
    int& flag_;
    int saved_;
};

// Looked up anew on each call, because the data belongs to the main window. The pointer is for
// immediate use and is null without a main window.
const TaxpayerData* taxpayer()
{
    MainWindowIface* w = applicationMainWindow();
    return w ? &w->getPrivatePart() : nullptr;
}

// Takes the getter as a member pointer, so that the null test stands here once for the text
// getters below. Without a main window the text is empty.
RWCString taxText(RWCString (TaxpayerData::*get)() const)
{
    const TaxpayerData* t = taxpayer();
    return t ? (t->*get)() : RWCString();
}

// As taxText, but the fallback is 0.0. A caller cannot tell it from a stored zero.
double taxNumber(double (TaxpayerData::*get)() const)
{
    const TaxpayerData* t = taxpayer();
    return t ? (t->*get)() : 0.0;
}

// Clears the bits for on = 0, sets them for on = 1 and leaves them for other values. With flags 5
// and bits 4, on = 0 gives 1 and on = 1 leaves 5. The instance comes back whether or not anything
// changed, so a non-null result means only that it was found.
CFormInstance* setInstanceBits(CFormInstance* f, std::uint32_t bits, int on)
{
    if (f) {
        const std::uint32_t before = f->flags;
        if (on == 0)
            f->flags &= ~bits;
        else if (on == 1)
            f->flags |= bits;
        // Reported after the change and with the old flags, so both states are at hand. Setting a
        // bit that is already set reports nothing.
        if (f->flags != before)
            valuechanges::noteInstance(*f, before);
    }
    return f;
}

} // namespace

CUxForm::CUxForm(CForm2Dlist* formList, int pageId, int instance)
    : CFormControl(pageId, instance), formList_(formList)
{
    resetWorkMembers();
}

CUxForm::~CUxForm() = default;

// Resets only the working members of the form classes. The form list, inRecalculation_ and
// automaticField_ keep their values, so a call in the middle of a quiet recalculation does not end
// the quiet.
void CUxForm::resetWorkMembers()
{
    for (int& v : workInt)
        v = 0;
    workInt14 = 0;
    workText1 = RWCString();
    workText2 = RWCString();
}

// ---- hooks ----

int CUxForm::recalculateQuiet()
{
    // The scope lives until the virtual recalculate() has returned, so what it calls on this
    // object is quiet too. Other form objects built meanwhile have a flag of their own, which
    // starts at 0.
    RecalculationScope quiet(inRecalculation_);
    return recalculate();
}

int CUxForm::fieldChangedQuiet(int fieldId)
{
    RecalculationScope quiet(inRecalculation_);
    return fieldChanged(fieldId);
}

int CUxForm::getFieldValueText(int fieldId, RWCString& out)
{
    const CFieldValue* v = findValue(fieldId, 0);
    // On a miss `out` keeps what it held, so the caller must look at the result before using the
    // text.
    if (!v)
        return 0;
    out = v->text;
    return 1;
}

// ---- lookups ----

CFormInstance* CUxForm::findInstance(int formNo, int instance) const
{
    // The instance is taken as given; callers that accept 0 for the own instance pass it through
    // ownInstance() first.
    return formList_ ? formList_->findForm(formNo, instance) : nullptr;
}

// Each step depends on the one before, and a missing form, page or field ends in null. The value
// found is the list's own and can be written through the pointer, although the method is const.
CFieldValue* CUxForm::findValueOnPage(int pageId, int instance, int fieldNo) const
{
    const CFormInstance* f = findInstance(pageIdToFormNo(pageId), instance);
    const CPageValues* p = f ? f->findPage(pageId) : nullptr;
    return p ? p->findField(fieldNo) : nullptr;
}

// Field id 12003045 means field 45 on page 12003 of form 12. On an object of instance 2, an
// instance argument of 0 reads instance 2 and an argument of 3 reads instance 3.
CFieldValue* CUxForm::findValue(int fieldId, int instance) const
{
    return findValueOnPage(fieldIdToPageId(fieldId), ownInstance(instance), fieldIdToFieldNo(fieldId));
}

// ---- the application ----

MainWindowIface* CUxForm::getMainWindow()
{
    return applicationMainWindow();
}

CSettings* CUxForm::getSettings()
{
    MainWindowIface* w = getMainWindow();
    return w ? w->getSettings() : nullptr;
}

kit::WindowId CUxForm::getPopupParent()
{
    MainWindowIface* w = getMainWindow();
    if (!w)
        return 0;
    if (FormWindowView* active = w->getActiveFormWindow())
        return active->pageWindow();
    return w->getActiveChildWindow();
}

// The result is the engine's own answer. Without a main window or an engine it is 0 and the list
// is left as it was.
int CUxForm::loadFormList(const RWCString& path, CForm2Dlist& list)
{
    MainWindowIface* w = getMainWindow();
    ReturnFileEngine* engine = w ? w->getReturnFileEngine() : nullptr;
    return engine ? engine->readProjectFromFile(path, list) : 0;
}

void CUxForm::showStatusText(const RWCString& text)
{
    if (MainWindowIface* w = getMainWindow())
        w->setStatusText(text);
}

void CUxForm::showProgress(float percent)
{
    if (MainWindowIface* w = getMainWindow())
        w->setProgress(percent);
}

int CUxForm::showPopupMenu(const std::vector<kit::MenuItem>& items, kit::Point point)
{
    MainWindowIface* w = getMainWindow();
    if (!w)
        return 0;
    const int chosen = w->trackPopup(items, point);
    // 0 means that nothing was chosen, so no command is sent.
    if (chosen != 0) {
        // The command carries 16 bits, so menu ids must lie within 1 to 65535; a larger one would
        // reach the handler cut, while the caller gets it whole.
        kit::CommandEvent command(static_cast<std::uint16_t>(chosen));
        // The handler has run by the time the caller receives the id. A caller that also acts on
        // the id does so after it.
        handleEvent(command);
    }
    return chosen;
}

// ---- taxpayer data ----

RWCString CUxForm::getPersonOrgNummer() const { return taxText(&TaxpayerData::getPersonalNo); }
RWCString CUxForm::getNamn() const { return taxText(&TaxpayerData::getNamn); }
RWCString CUxForm::getGatuadress() const { return taxText(&TaxpayerData::getGatuadress); }
RWCString CUxForm::getCo() const { return taxText(&TaxpayerData::getCO); }
RWCString CUxForm::getPostadress() const
{
    // The blank is added in any case, so with neither postal code nor town the result is one
    // blank, not an empty text.
    return taxText(&TaxpayerData::getPostnummer) + " " + taxText(&TaxpayerData::getPostort);
}
RWCString CUxForm::getLand() const { return taxText(&TaxpayerData::getLand); }
RWCString CUxForm::getTelefonBostad() const { return taxText(&TaxpayerData::getTelefonBostad); }
RWCString CUxForm::getTelefonArbete() const { return taxText(&TaxpayerData::getTelefonArbete); }
RWCString CUxForm::getKommun() const { return taxText(&TaxpayerData::getKommun); }
RWCString CUxForm::getForsamling() const { return taxText(&TaxpayerData::getForsamling); }
RWCString CUxForm::getLkfKod() const { return taxText(&TaxpayerData::getLkfKod); }
RWCString CUxForm::getRakenskapsar() const { return taxText(&TaxpayerData::getRakenskapsar); }
RWCString CUxForm::getKundnummer() const { return taxText(&TaxpayerData::getKundnummer); }
double CUxForm::getTillhorSvKyrkan() const { return taxNumber(&TaxpayerData::getTillhorSvKyrkan); }
double CUxForm::getKommunalskatt() const { return taxNumber(&TaxpayerData::getKommunalskatt); }
double CUxForm::getKyrkoavgift() const { return taxNumber(&TaxpayerData::getKyrkoavgift); }
double CUxForm::getBegravningsavgift() const { return taxNumber(&TaxpayerData::getBegravningsavgift); }
double CUxForm::isEgnaKommunalskatter() const { return taxNumber(&TaxpayerData::getEgnaKommunalskatter); }
// This and the next two test one civil status number against 0, 2 and 4, so at most one of them
// answers 1.0; for another status all three give 0.0.
double CUxForm::isEnsamstaende() const { return taxNumber(&TaxpayerData::getCivilstand) == 0.0 ? 1.0 : 0.0; }
double CUxForm::isDodsbo() const { return taxNumber(&TaxpayerData::getCivilstand) == 2.0 ? 1.0 : 0.0; }
double CUxForm::isDodsboTidigare() const { return taxNumber(&TaxpayerData::getCivilstand) == 4.0 ? 1.0 : 0.0; }
double CUxForm::isLamnasViaSru() const { return taxNumber(&TaxpayerData::getLamnasViaSRU); }
double CUxForm::isEgenBilagenumrering() const { return taxNumber(&TaxpayerData::getEgenBilagenumrering); }
double CUxForm::isExporterbarViaSru() const { return taxNumber(&TaxpayerData::getExportViaSRU); }

// Writes straight into the open return's taxpayer data. Without a main window the value is dropped
// silently.
void CUxForm::setExporterbarViaSru(double value)
{
    if (MainWindowIface* w = getMainWindow())
        w->getPrivatePart().setExportViaSRU(value);
}

// ---- form instances ----

int CUxForm::formExists(int formNo, int instance) const
{
    return findInstance(formNo, ownInstance(instance)) ? 1 : 0;
}

int CUxForm::firstInstance(int formNo) const { return formList_ ? formList_->firstInstance(formNo) : 0; }
int CUxForm::lastInstance(int formNo) const { return formList_ ? formList_->lastInstance(formNo) : 0; }
int CUxForm::nextInstance(int formNo, int n) const { return formList_ ? formList_->nextInstance(formNo, n) : 0; }
int CUxForm::previousInstance(int formNo, int n) const
{
    return formList_ ? formList_->previousInstance(formNo, n) : 0;
}

std::vector<int> CUxForm::instanceNumbers(int formNo) const
{
    return formList_ ? instanceNumbersInOrder(*formList_, formNo) : std::vector<int>();
}

// Only works out a number; nothing is added to the list. Gaps are not filled: with instances 1 and
// 3 the answer is 4. A form that allows just one instance gets 1 even when that one exists, so the
// caller must check for it before adding.
int CUxForm::newInstanceNumber(int formNo) const
{
    const int last = lastInstance(formNo);
    if (last != 0 && allowsSeveralInstances(formNo))
        return last + 1;
    return 1;
}

// The instance goes to the list unchanged; 0 does not stand for the own instance here.
CFormInstance* CUxForm::addForm(int formNo, int instance, int attachmentNo, int parentAttachmentNo, int series,
                                std::uint32_t flags)
{
    return formList_ ? formList_->addForm(formNo, instance, attachmentNo, parentAttachmentNo, series, flags)
                     : nullptr;
}

void CUxForm::removeForm(int formNo, int instance)
{
    if (formList_)
        formList_->removeForm(formNo, instance);
}

int CUxForm::getSeries(int formNo, int instance) const
{
    const CFormInstance* f = findInstance(formNo, ownInstance(instance));
    return f ? f->series : 0;
}

int CUxForm::getAttachmentNumber(int formNo, int instance) const
{
    const CFormInstance* f = findInstance(formNo, ownInstance(instance));
    return f ? f->attachmentNo : 0;
}

int CUxForm::getParentAttachmentNumber(int formNo, int instance) const
{
    const CFormInstance* f = findInstance(formNo, ownInstance(instance));
    return f ? f->parentAttachmentNo : 0;
}

void CUxForm::setSeries(int formNo, int instance, int value)
{
    // A series set as it is moves no key: the list's indexes of its numbers stand.
    if (CFormInstance* f = findInstance(formNo, ownInstance(instance)); f && f->series != value)
        f->series = value;
}

void CUxForm::setAttachmentNumber(int formNo, int instance, int value)
{
    if (CFormInstance* f = findInstance(formNo, ownInstance(instance)))
        f->attachmentNo = value;
}

// Needs the child's real instance number, since 0 is not replaced by the own one.
void CUxForm::setParentAttachmentNumber(int formNo, int instance, int value)
{
    if (CFormInstance* f = findInstance(formNo, instance))
        f->parentAttachmentNo = value;
}

int CUxForm::isAttachedTo(int parentFormNo, int parentInstance, int childFormNo, int childInstance) const
{
    const int parent = getAttachmentNumber(parentFormNo, parentInstance);
    const int child = getParentAttachmentNumber(childFormNo, childInstance);
    // A form that is not found also reads as 0. Testing the parent for 0 keeps two unattached
    // forms from matching: 7 and 7 give 1, while 0 and 0 give 0.
    return parent != 0 && parent == child ? 1 : 0;
}

int CUxForm::firstAttachmentNumber(int series) const
{
    return formList_ ? formList_->firstAttachmentNumber(series) : 0;
}

int CUxForm::lastAttachmentNumber(int series) const
{
    return formList_ ? formList_->lastAttachmentNumber(series) : 0;
}

int CUxForm::nextAttachmentNumber(int n, int series) const
{
    return formList_ ? formList_->nextAttachmentNumber(n, series) : 0;
}

int CUxForm::previousAttachmentNumber(int n, int series) const
{
    return formList_ ? formList_->previousAttachmentNumber(n, series) : 0;
}

// ---- instance flags ----

int CUxForm::isMarkedForPrint(int formNo, int instance) const
{
    const CFormInstance* f = findInstance(formNo, instance);
    return f && (f->flags & INSTANCE_MARKED_FOR_PRINT) ? 1 : 0;
}

CFormInstance* CUxForm::setMarkedForPrint(int formNo, int instance, int on)
{
    return setInstanceBits(findInstance(formNo, instance), INSTANCE_MARKED_FOR_PRINT, on);
}

int CUxForm::isMarkedFinished(int formNo, int instance) const
{
    const CFormInstance* f = findInstance(formNo, instance);
    return f && (f->flags & INSTANCE_MARKED_FINISHED) ? 1 : 0;
}

CFormInstance* CUxForm::setMarkedFinished(int formNo, int instance, int on)
{
    return setInstanceBits(findInstance(formNo, instance), INSTANCE_MARKED_FINISHED, on);
}

int CUxForm::isInstanceMarked(int formNo, int instance) const
{
    const CFormInstance* f = findInstance(formNo, instance);
    return f && (f->flags & INSTANCE_MARK) ? 1 : 0;
}

CFormInstance* CUxForm::setInstanceMark(int formNo, int instance, int on)
{
    return setInstanceBits(findInstance(formNo, instance), INSTANCE_MARK, on);
}

// ---- field state bits ----

namespace {
// The test for null comes first, so a missing value answers 0, the same as a cleared bit.
int hasValueBits(const CFieldValue* v, std::uint32_t bits) { return v && v->hasBits(bits) ? 1 : 0; }

// Number and text are not touched here, so the current ones serve as the old ones in the report;
// only the flags need saving beforehand. The field id is used for nothing but the page id of the
// report.
CFieldValue* setValueBits(CFieldValue* v, std::uint32_t bits, int on, int fieldId)
{
    if (v) {
        const std::uint32_t before = v->flags;
        v->setBits(bits, on);
        if (v->flags != before)
            valuechanges::noteValue(fieldIdToPageId(fieldId), *v, v->number, v->text, before);
    }
    return v;
}

CFieldValue* toggleValueBits(CFieldValue* v, std::uint32_t bits, int fieldId)
{
    if (v) {
        const std::uint32_t before = v->flags;
        v->flags ^= bits;
        // Flipping a nonzero mask changes the flags each time, so testing the mask is enough and
        // no comparison with the old flags is needed.
        if (bits)
            valuechanges::noteValue(fieldIdToPageId(fieldId), *v, v->number, v->text, before);
    }
    return v;
}
} // namespace

int CUxForm::isBerakningshjalpMarked(int fieldId, int instance) const
{
    return hasValueBits(findValue(fieldId, instance), VALUE_BERAKNINGSHJALP);
}

CFieldValue* CUxForm::setBerakningshjalpMark(int fieldId, int instance, int on)
{
    return setValueBits(findValue(fieldId, instance), VALUE_BERAKNINGSHJALP, on, fieldId);
}

int CUxForm::isExplicitZero(int fieldId, int instance) const
{
    return hasValueBits(findValue(fieldId, instance), VALUE_EXPLICIT_ZERO);
}

CFieldValue* CUxForm::setExplicitZeroOfInstance(int fieldId, int instance, int on)
{
    return setValueBits(findValue(fieldId, instance), VALUE_EXPLICIT_ZERO, on, fieldId);
}

CFieldValue* CUxForm::setExplicitZero(int fieldId, int on)
{
    return setExplicitZeroOfInstance(fieldId, 0, on);
}

CFieldValue* CUxForm::toggleExplicitZero(int fieldId)
{
    return toggleValueBits(findValue(fieldId, 0), VALUE_EXPLICIT_ZERO, fieldId);
}

int CUxForm::isFieldHidden(int fieldId, int instance) const
{
    return hasValueBits(findValue(fieldId, instance), VALUE_HIDDEN);
}

CFieldValue* CUxForm::setFieldHiddenOfInstance(int fieldId, int instance, int on)
{
    return setValueBits(findValue(fieldId, instance), VALUE_HIDDEN, on, fieldId);
}

void CUxForm::setFieldHidden(int fieldId, int on)
{
    setFieldHiddenOfInstance(fieldId, 0, on);
}

CFieldValue* CUxForm::toggleFieldHidden(int fieldId)
{
    return toggleValueBits(findValue(fieldId, 0), VALUE_HIDDEN, fieldId);
}

int CUxForm::isUserEntered(int fieldId, int instance) const
{
    return hasValueBits(findValue(fieldId, instance), VALUE_USER_ENTERED);
}

CFieldValue* CUxForm::setUserEnteredOfInstance(int fieldId, int instance, int on)
{
    // Looks the value up by page instead of through findValue, which would replace instance 0 by
    // the own one.
    return setValueBits(findValueOnPage(fieldIdToPageId(fieldId), instance, fieldIdToFieldNo(fieldId)),
                        VALUE_USER_ENTERED, on, fieldId);
}

int CUxForm::isDateField(int fieldId, int instance) const
{
    return hasValueBits(findValue(fieldId, instance), DATE_FIELD);
}

int CUxForm::isNumericField(int fieldId, int instance) const
{
    return hasValueBits(findValue(fieldId, instance), NUMERIC_TYPES);
}

int CUxForm::isNonNumericField(int fieldId, int instance) const
{
    // The plain opposite of isNumericField, so a field that does not exist answers 1. A caller
    // that needs a text field must check that it exists first.
    return isNumericField(fieldId, instance) ? 0 : 1;
}

// ---- tables ----

void CUxForm::clearTable(int fieldId, int instance)
{
    const CFieldValue* v = findValue(fieldId, instance);
    if (v && v->getTable())
        v->getTable()->clear();
}

void CUxForm::deleteTableRow(int fieldId, int row, int instance)
{
    const CFieldValue* v = findValue(fieldId, instance);
    if (v && v->getTable())
        v->getTable()->model().deleteRow(row);
}

void CUxForm::swapTableRows(int fieldId, int rowA, int rowB, int instance)
{
    const CFieldValue* v = findValue(fieldId, instance);
    if (!v || !v->getTable())
        return;
    zTableLargeModel& m = v->getTable()->model();
    // Rows count from 1, so in a table of 5 rows a swap of 2 and 6 or of 0 and 3 does nothing. The
    // check also keeps the cell reads below within the table.
    if (rowA == rowB || rowA < 1 || rowB < 1 || rowA > m.rows() || rowB > m.rows())
        return;
    const auto rowHasCell = [&](int row) {
        for (int column = 1; column <= m.columns(); ++column)
            if (!m.cell(column, row).isNull())
                return true;
        return false;
    };
    // Both rows need at least one cell that is not null. A row without one is not exchanged with a
    // filled row, and both stay where they are.
    if (rowHasCell(rowA) && rowHasCell(rowB))
        m.swapRows(rowA, rowB);
}

int CUxForm::findTableRow(int fieldId, int column, const RWCString& text, int instance) const
{
    const CFieldValue* v = findValue(fieldId, instance);
    // Rows count from 1, so the 0 given for a missing value or table cannot be mistaken for a row.
    return v && v->getTable() ? v->getTable()->findRow(column, text) : 0;
}

// ---- other field operations ----

RWCString CUxForm::fieldReference(int pageId, int instance, int fieldNo) const
{
    return " (" + formInstanceLabel(pageIdToFormNo(pageId), instance, pageId) + "," + intToString(fieldNo) + ")";
}

void CUxForm::setFieldTextRaw(int pageId, int instance, int fieldNo, const RWCString& text)
{
    if (CFieldValue* v = findValueOnPage(pageId, instance, fieldNo)) {
        // Must come before the assignment, because the old text is passed from the value itself.
        // An equal text is not reported.
        if (v->text != text)
            valuechanges::noteValue(pageId, *v, v->number, v->text, v->flags);
        // The number stays as it is, which lets a numeric field carry a style in its text.
        v->text = text;
    }
}

int CUxForm::gotoField(int fieldId, int instance)
{
    // A recalculation may run over many instances, and a jump from it would move the user to
    // another page.
    if (inRecalculation_)
        return 0;
    MainWindowIface* w = getMainWindow();
    if (!w)
        return 0;
    return w->postMessage(mainmsg::GotoField, static_cast<std::uintptr_t>(ownInstance(instance)), fieldId);
}

// The enabled state is asked of the main window by command, not read from the field's value.
// Without a main window the field counts as disabled.
int CUxForm::isFieldEnabled(int fieldId)
{
    MainWindowIface* w = getMainWindow();
    if (!w)
        return 0;
    kit::CommandEvent command(maincmd::IsFieldEnabled, 0, fieldId);
    return w->onCommand(command);
}

void CUxForm::setFieldEnabled(int fieldId, int state)
{
    MainWindowIface* w = getMainWindow();
    if (!w)
        return;
    kit::CommandEvent command(maincmd::SetFieldEnabled, 0, fieldId, state);
    w->onCommand(command);
}

int CUxForm::setFieldsEnabled(int state, IntList fieldIds)
{
    for (int id : fieldIds) {
        // A list of 12003045, -1, 12003046 changes only the first field; without a marker the list
        // runs to its last element.
        if (id == -1)
            break;
        setFieldEnabled(id, state);
    }
    // The same result for a full, shortened or empty list, so it says nothing about success.
    return -1;
}

// ---- messages ----

void CUxForm::showMessage(const RWCString& text, unsigned style)
{
    // Tested before the sound, so that a quiet recalculation is silent to the ear as well.
    if (inRecalculation_)
        return;
    MainWindowIface* w = getMainWindow();
    if (!w)
        return;
    // Played first, since the box holds the call until it is answered.
    CSound("ding.wav", 0).play();
    w->messageBox(text, getProgramCaption(), style);
}

void CUxForm::warningMessage(const RWCString& text, unsigned buttons, unsigned icon)
{
    showMessage(text, buttons | icon);
}

void CUxForm::informationMessage(const RWCString& text, unsigned buttons, unsigned icon)
{
    showMessage(text, buttons | icon);
}

// Does not look at inRecalculation_, because the caller needs an answer to go on; setting that
// flag therefore does not keep the box away. The result is 1 only for Yes, and a missing main
// window counts as No.
int CUxForm::askYesNo(const RWCString& text, unsigned icon)
{
    MainWindowIface* w = getMainWindow();
    if (!w)
        return 0;
    CSound("ding.wav", 0).play();
    return w->messageBox(text, getProgramCaption(), icon | kit::mb::YesNo) == kit::mb::IdYes ? 1 : 0;
}
