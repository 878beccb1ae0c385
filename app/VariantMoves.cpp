// "Flytta värden till annan blankett...": a business's figures moved from a form to its variant.
#include "app/WMain.h"

#include "core/NumberUtil.h"
#include "dialogs/ImportDialogs.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/VtForm.h"
#include "returnforms/business/VariantCopyLists.h"

#include <memory>
#include <vector>

namespace {

RWCString codeOf(int formNo)
{
    switch (formNo) {
    case form::N1: return "N1";
    case form::N1A: return "N1A";
    case form::N2: return "N2";
    case form::N2A: return "N2A";
    case form::RN2: return "RN2";
    case form::RN2A: return "RN2A";
    default: return RWCString();
    }
}

// False when the instance's page is there but does not carry the field: a list names fields of
// both forms, and one form's pages may have no place for a field of the other.
bool pageCarries(const CForm2Dlist& list, int fieldId, int instance)
{
    const CFormInstance* f = list.findForm(fieldId / 1000000, instance);
    const CPageValues* page = f ? f->findPage(fieldId / 1000) : nullptr;
    return !page || page->findField(fieldId % 1000) != nullptr;
}

} // namespace

// One step of a move command: the source form's instance chosen in the dialog goes into the target
// instance. N1 and N2 are written in their instance 1; the other targets get a new instance above
// the highest.
void WMain::moveValuesStep(int sourceFormNo)
{
    CForm2Dlist& list = document_.formList;
    const int first = list.firstInstance(sourceFormNo);
    if (first == 0 || !list.findForm(sourceFormNo, first)) {
        box("Kan ej överföra värden. Blankett " + codeOf(sourceFormNo) + " finns inte",
            kit::mb::Ok | kit::mb::IconExclamation);
        return;
    }
    const int target = variants::variantOf(sourceFormNo);
    const int targetInstance = target == form::N1 || target == form::N2 ? 1 : list.lastInstance(target) + 1;
    DOverforFran d(this, &list, [this](int topic) {
        if (topic != 1047)
            showHelpIndex(topic);
    });
    d.fillSourceList(sourceFormNo);
    d.setCaption(sourceFormNo);
    if (!kit::gateway().runModal(d))
        return;
    if (const int instance = d.getSelectedInstance())
        transferBetweenFormVariants(sourceFormNo, instance, targetInstance);
}

int WMain::moveValuesN1ToN1A(kit::CommandEvent&)
{
    moveValuesStep(form::N1);
    return 0;
}

int WMain::moveValuesN1AToN1(kit::CommandEvent&)
{
    moveValuesStep(form::N1A);
    return 0;
}

int WMain::moveValuesN2ToN2A(kit::CommandEvent&)
{
    // The schedule's move is offered whatever became of the business form's.
    moveValuesStep(form::N2);
    moveValuesStep(form::RN2);
    return 0;
}

int WMain::moveValuesN2AToN2(kit::CommandEvent&)
{
    moveValuesStep(form::N2A);
    moveValuesStep(form::RN2A);
    return 0;
}

bool WMain::askReplace(int formNo, int attachment)
{
    return box(codeOf(formNo) + " (Bilaga: " + intToString(attachment) + ") finns redan skapad. Vill ni ersätta denna?",
               kit::mb::YesNo | kit::mb::IconQuestion) == kit::mb::IdYes;
}

void WMain::transferBetweenFormVariants(int sourceFormNo, int sourceInstance, int targetInstance)
{
    const int target = variants::variantOf(sourceFormNo);
    CForm2Dlist& list = document_.formList;
    if (target != 0 && list.findForm(sourceFormNo, sourceInstance)) {
        const auto reader = std::make_unique<CVtForm>(&list, 0, 0);
        bool go = true;
        if (sourceFormNo == form::RN2A) {
            // The schedule goes into the RN2 that N2 reads: the one attached to N2 when there is one.
            const int n2 = list.firstInstance(form::N2);
            for (int i = list.firstInstance(form::RN2); n2 != 0 && i != 0; i = list.nextInstance(form::RN2, i))
                if (reader->getParentAttachmentNumber(form::RN2, i) == reader->getAttachmentNumber(form::N2, n2) &&
                    reader->getAttachmentNumber(form::N2, n2) != 0) {
                    targetInstance = i;
                    go = askReplace(form::RN2, reader->getAttachmentNumber(form::RN2, i));
                    break;
                }
        } else if (target == form::N1 || target == form::N2) {
            // The existing N1 or N2 (its lowest instance) is the one replaced, never a second one.
            if (const int existing = list.firstInstance(target); existing != 0) {
                targetInstance = existing;
                go = askReplace(target, reader->getAttachmentNumber(target, existing));
            }
        }
        // A target the return may not hold is refused (and reported) by ensureForm: nothing moves.
        if (go && ensureForm(target, targetInstance)) {
            const std::vector<variants::CopyStep> steps = variants::copySteps(sourceFormNo);
            for (const variants::CopyStep& s : steps) {
                if (!pageCarries(list, s.from, sourceInstance) || !pageCarries(list, s.to, targetInstance))
                    continue;
                RWCString text;
                if (s.kind == variants::CopyKind::Text)
                    engine()->setFieldValue(s.to, targetInstance, 0, reader->getFieldText(text, s.from, sourceInstance));
                else
                    engine()->setFieldValue(s.to, targetInstance, reader->getFieldValue(s.from, sourceInstance), text);
            }
            // The moved figures stay on the source unless the person empties it: kept, the business
            // counts on both forms (N1 takes the N1A's result beside its own). Emptied, the results
            // its chain made of the lines go with them, since the chain keeps a result after share
            // when no line is left to compute it from.
            const int attachment = reader->getAttachmentNumber(sourceFormNo, sourceInstance);
            if (box("Värdena är flyttade till " + codeOf(target) + ". Vill ni tömma " + codeOf(sourceFormNo) +
                        " (Bilaga: " + intToString(attachment) + ") på de flyttade värdena?",
                    kit::mb::YesNo | kit::mb::IconQuestion) == kit::mb::IdYes) {
                for (const variants::CopyStep& s : steps)
                    if (pageCarries(list, s.from, sourceInstance))
                        engine()->setFieldValue(s.from, sourceInstance, 0, RWCString());
                for (int id : variants::derivedResults(sourceFormNo))
                    if (pageCarries(list, id, sourceInstance))
                        engine()->setFieldValue(id, sourceInstance, 0, RWCString());
            }
            // The return follows the written values, as after a change in a form window, before the
            // form manager's check compares its forms with the tax calculation.
            onMainFormChanged();
        }
    }
    showProjectManager();
}
