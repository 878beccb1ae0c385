// The frame's side of the form manager: opening and wiring it, and the program's answers to it (the
// remark commands, the instance texts and icons, the link rule of option forms).

#include "app/ManagerDialogs.h"
#include "app/ProjectManager.h"
#include "app/WMain.h"

#include "check/ReturnCheckRequest.h"

#include "core/NumberUtil.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormNumbers.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "kit/ui/Gateway.h"

#include <algorithm>

namespace {

constexpr int kRemarkForm = 945;

} // namespace

CUxProjectManager* UXMain::createProjectManager()
{
    return new CUxProjectManager(this, "Blanketthanteraren", document_.fileName, programName_, getNamn(),
                                 &document_.formList, false);
}

CUxProjectManager* UXMain::activeProjectManager() const
{
    return dynamic_cast<CUxProjectManager*>(activeChild());
}

void UXMain::placeMainForm(CForm2Dlist* list, int series)
{
    const int mainForm = findMainForm(*list, series);
    CFormInstance* m = mainForm ? list->findForm(mainForm, 1) : nullptr;
    if (!m || m->series != series)
        return;
    int highest = 0;
    for (const CFormInstance* f : list->instances)
        if (f != m && f->series == series)
            highest = std::max<int>(highest, f->attachmentNo);
    m->parentAttachmentNo = 0;
    if (m->attachmentNo != highest + 1)
        setAttachmentNumber(list, m->attachmentNo, highest + 1, series);
    compactAttachmentNumbers(list, series);
}

int UXMain::showProjectManager()
{
    if (const int refused = closeActiveChild())
        return refused;
    onMainFormChanged();
    updateCommandStates();
    CUxProjectManager* m = createProjectManager();
    m->setPrintDialogId(getApplicationFlag(5));
    ensurePrinterDisplay();
    m->setPrinterDisplay(printerDisplay_);
    m->setModifiedFlag(&document_.modified);
    ManagerServices& s = m->services;
    s.createInstance = [this](int f, int i) { ensureForm(f, i); };
    s.changeAttachmentNumber = [this](CForm2Dlist* l, int from, int to, int series) {
        setAttachmentNumber(l, from, to, series);
    };
    s.numberSeries = [this](CForm2Dlist* l, int series) { renumberSeries(l, series); };
    s.placeMainForm = [this](CForm2Dlist* l, int series) { placeMainForm(l, series); };
    s.deleteInstance = [this](int f, int i) { deleteFormInstance(f, i); };
    s.linkInstance = [this](int a, int p, int series) { linkFormInstance(a, p, series); };
    s.printInstance = [this](int f, int i, int copies, int all) { return printFormInstance(f, i, copies, all); };
    s.openInstance = [this](int f, int i, int page, int field) { return openForm(f, i, page, field); };
    s.statusText = [this](const RWCString& t) { setStatusText(t); };
    s.caption = [this](RWCString& out, int f, int i) { getFormCaption(out, f, i); };
    s.remarkCommand = [this](int c) { return showReturnCheck(c); };
    s.instanceText = [this](int f, int i) { return getFormInstanceText(f, i); };
    s.treeInfo = [this](int f, int i, ProjectTreeInfo& info) {
        int print = 0, finished = 0;
        getFormInstanceTreeInfo(f, i, info.kind, info.colour, info.text, print, finished);
        info.markedForPrint = print;
        info.markedFinished = finished;
    };
    s.iconInfo = [this](int f, int i, int& entry, int& remark, int& target, int& command) {
        getFormInstanceIcon(f, i, entry, remark, target, command);
    };
    m->dialogs = programManagerDialogs(m);
    m->checkAttachments(true);
    m->rebuildTree();
    m->maximize();
    m->activate();
    return 0;
}

// ---- The program's answers ----

CUxProjectManager* WMain::createProjectManager()
{
    const bool remarks = !settings_ || settings_->getInt("huvudFonster\\blanketthanterare") != 1;
    auto* m = new CUxProjectManager(this, "Blanketthanteraren", document_.fileName, programName_,
                                    document_.privatePart.getNamn(), &document_.formList, remarks);
    m->setExampleTexts("För att skapa blanketten K4, skriv K4", "För att skapa exemplar 2 av N1A, skriv Nr2-N1A");
    return m;
}

int WMain::showReturnCheck(int command)
{
    return returnCheckRequest(*this, command);
}

RWCString WMain::getFormInstanceText(int formNo, int instance)
{
    if (formNo == kRemarkForm && instance != 0) {
        const CUxForm values(&document_.formList, 0, 0);
        RWCString text;
        if (values.formExists(kRemarkForm, instance))
            values.getFieldText(text, 945000007, instance);
        return text;
    }
    if (formNo == 0)
        return document_.privatePart.getComments();
    return {};
}

void WMain::getFormInstanceIcon(int formNo, int instance, int& entry, int& remark, int& target, int& command)
{
    if (formNo != kRemarkForm || instance == 0) {
        entry = 2;
        return;
    }
    const CUxForm values(&document_.formList, 0, 0);
    if (!values.formExists(kRemarkForm, instance))
        return;
    entry = 1;
    RWCString kind;
    values.getFieldText(kind, 945000005, instance);
    target = static_cast<int>(values.getFieldValue(945000010, instance));
    command = static_cast<int>(values.getFieldValue(945000011, instance));
    if (kind == "Fel")
        remark = 1;
    else if (kind == "Varning")
        remark = 2;
    else if (kind == "Tips")
        remark = 3;
}

void WMain::linkFormInstance(int attachmentNo, int parentAttachmentNo, int series)
{
    const CFormInstance* f = document_.formList.findByAttachmentNumber(attachmentNo);
    const CFormInstance* parent = document_.formList.findByAttachmentNumber(parentAttachmentNo);
    if (f && parent && f->formNo == form::K11 && parent->formNo == form::BAA) {
        const CUxForm values(&document_.formList, 0, 0);
        if (!values.isXSet(230000006, f->instance)) {
            box("Endast tillåtet att koppla K11 om man har kryssat i valet aktie- och aktieindex optioner på "
                "blankett K11.",
                kit::mb::Ok | kit::mb::IconInformation);
            return;
        }
    }
    UXMain::linkFormInstance(attachmentNo, parentAttachmentNo, series);
}

int WMain::showFormManager(kit::CommandEvent&)
{
    showProjectManager();
    return 1;
}

int WMain::goToFormPage(kit::CommandEvent&)
{
    RWCString text;
    if (!chooseFormPage(this, RWCString(), "För att gå till sida 4 blankett K4, skriv K4-4",
                        "För att gå till exemplar 2 av K7A, skriv Nr2-K7A", document_.formList, text))
        return 0;
    int formNo = 0, instance = 0, pageId = 0, fieldNo = 0;
    if (parseFormLabel(text.strip(), formNo, instance, pageId, fieldNo))
        return openForm(formNo, instance, pageId, 0);
    box("Sidan " + text + " finns inte.", kit::mb::Ok | kit::mb::IconExclamation);
    return 0;
}
