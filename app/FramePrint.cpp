// UXMain: the popup menu of a form page, printing form instances of the open return and copying
// the page shown.

#include "app/UXMain.h"

#include "app/CommandIds.h"
#include "app/PrintWork.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "document/SaveRetrieveEngine.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "forms/window/FormExterior.h"
#include "kit/gui/Application.h"
#include "kit/ui/Gateway.h"
#include "kit/print/PrintJob.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/win/Paths.h"
#include "print/FormPrintEngine.h"
#include "print/PrintSetupDialog.h"

#include <algorithm>

namespace {

// First, previous, next and last of a group: the outer two lead away from the first and the last,
// the inner two only where they lead somewhere other than the first and the last.
void appendGroup(std::vector<kit::MenuItem>& items, const int ids[4], const char* const texts[4], int current,
                 int first, int previous, int next, int last)
{
    UXMain::appendPopupItem(items, ids[0], texts[0], current != first);
    UXMain::appendPopupItem(items, ids[1], texts[1], current != first && previous != first);
    UXMain::appendPopupItem(items, ids[2], texts[2], current != last && next != last);
    UXMain::appendPopupItem(items, ids[3], texts[3], current != last);
}

} // namespace

void UXMain::adoptPrintWork(std::shared_ptr<PrintWork> run)
{
    // A run whose job still prints keeps its engines until that job has ended.
    if (printWork_ && printWork_->printing())
        finishingWork_.push_back(printWork_);
    std::erase_if(finishingWork_, [](const std::shared_ptr<PrintWork>& r) { return !r->printing(); });
    printWork_ = std::move(run);
}

void UXMain::finishPrinting()
{
    for (const std::shared_ptr<PrintWork>& r : finishingWork_)
        while (r->printing() && r->job->step()) {
        }
    if (printWork_)
        while (printWork_->printing() && printWork_->job->step()) {
        }
}

int UXMain::printJobsRunning() const
{
    int n = printWork_ && printWork_->printing() ? 1 : 0;
    for (const std::shared_ptr<PrintWork>& r : finishingWork_)
        n += r->printing() ? 1 : 0;
    return n;
}

RWCString UXMain::runningProgramName() const
{
    return getProgramName();
}

std::vector<kit::MenuItem> UXMain::formPagePopupItems(CFormExterior& w)
{
    const int pageId = w.getPageId(), instance = w.getInstance(), formNo = pageId / 1000;
    CForm2Dlist& list = document_.formList;
    const CFormInstance* fi = list.findForm(formNo, instance);
    std::vector<kit::MenuItem> items;
    if (fi) {
        int position = 0;
        for (int p = fi->firstPageId(); p; p = fi->nextPageId(p))
            items.emplace_back(300 + ++position, "Gå till sida " + formInstanceLabel(formNo, instance, p), p != pageId);
    }
    items.emplace_back();
    items.emplace_back(getApplicationFlag(0), "Gå till...");

    kit::MenuItem more(0, "Gå till utökat");
    static constexpr int pageIds[4] = {10018, 10016, 10017, 10019};
    static constexpr const char* pageTexts[4] = {"Första sidan", "Föregående sida", "Nästa sida", "Sista sidan"};
    appendGroup(more.submenu, pageIds, pageTexts, pageId, fi ? fi->firstPageId() : 0,
                fi ? fi->previousPageId(pageId) : 0, fi ? fi->nextPageId(pageId) : 0, fi ? fi->lastPageId() : 0);
    more.submenu.emplace_back();
    static constexpr int instanceIds[4] = {10022, 10020, 10021, 10023};
    static constexpr const char* instanceTexts[4] = {"Första exemplaret", "Föregående exemplar", "Nästa exemplar",
                                                     "Sista exemplaret"};
    CUxForm accessor(&list, pageId, instance);
    appendGroup(more.submenu, instanceIds, instanceTexts, instance, accessor.firstInstance(formNo),
                accessor.previousInstance(formNo, instance), accessor.nextInstance(formNo, instance),
                accessor.lastInstance(formNo));
    more.submenu.emplace_back();
    static constexpr int attachmentIds[4] = {10027, 10025, 10026, 10028};
    static constexpr const char* attachmentTexts[4] = {"Första bilagan", "Föregående bilaga", "Nästa bilaga",
                                                       "Sista bilagan"};
    const int series = accessor.getSeries(formNo, instance);
    const int attachment = fi ? fi->attachmentNo : 0;
    appendGroup(more.submenu, attachmentIds, attachmentTexts, attachment, accessor.firstAttachmentNumber(series),
                accessor.previousAttachmentNumber(attachment, series), accessor.nextAttachmentNumber(attachment, series),
                accessor.lastAttachmentNumber(series));
    items.push_back(std::move(more));

    items.emplace_back(getApplicationFlag(13), getApplicationText(13));
    items.emplace_back();
    items.emplace_back(418, "Zoom 100 %");
    items.emplace_back(422, "Zoom 120 %");
    items.emplace_back(413, "Zoom bredd");
    items.emplace_back();
    items.emplace_back(cmd::PrintFormInstance, "Skriv ut");

    // The calculation help, over an enabled numeric field of this program's own pages.
    const int fieldId = w.getCurrentFieldId();
    if (kit::foldCase(runningProgramName()) == "veltoran" && fieldId % 1000 != 0 && accessor.isFieldEnabled(fieldId) &&
        accessor.isNumericField(fieldId, instance)) {
        items.emplace_back();
        items.emplace_back(cmd::CalculationHelp, "Beräkningshjälp");
    }
    return items;
}

int UXMain::onMouseDown(int button, kit::Point p)
{
    if (button != kit::gui::RightButton)
        return 0;
    auto* w = dynamic_cast<CFormExterior*>(activeChild());
    if (!w)
        return 0;
    // The point came up through the form window (its rows and tree added): back to the window's
    // own point, and from there to the screen, so the menu opens where the click was.
    const kit::gui::Rect g = w->geometry();
    const kit::Point screen = w->mapToScreen(kit::Point{p.x - g.left, p.y - g.top});
    const int chosen = kit::gateway().trackPopup(handle(), formPagePopupItems(*w), screen, 2);
    if (chosen)
        postFrameCommand(chosen);
    return 1;
}

int UXMain::printFormInstance(int formNo, int instance, int copies, int allInstances)
{
    const RWCString title = programName_ + " " + getApplicationText(7);
    const RWCString personalNo = document_.privatePart.getPersonalNo();
    const RWCString name = document_.privatePart.getNamn();

    auto list = std::make_unique<CForm2Dlist>();
    recalculateForm(formNo);
    int mode = printkind::Instance;
    const auto copyInto = [&](int i, int attachmentNo) {
        copyFormInstance(&document_.formList, formNo, i, list.get());
        if (CFormInstance* c = list->findForm(formNo, i)) {
            c->series = 1;
            c->attachmentNo = attachmentNo;
            c->flags |= INSTANCE_MARKED_FOR_PRINT;
            list->invalidateIndex();
        }
    };
    if (allInstances) {
        mode = printkind::All;
        for (int i = document_.formList.firstInstance(formNo); i; i = document_.formList.nextInstance(formNo, i)) {
            // After the highest number of series 1, the copied instance counted with the number it brought.
            copyFormInstance(&document_.formList, formNo, i, list.get());
            if (CFormInstance* c = list->findForm(formNo, i)) {
                int highest = 0;
                for (const CFormInstance* o : list->instances)
                    if (o->series == 1)
                        highest = std::max<int>(highest, o->attachmentNo);
                c->series = 1;
                c->attachmentNo = highest + 1;
                c->flags |= INSTANCE_MARKED_FOR_PRINT;
                list->invalidateIndex();
            }
        }
    } else {
        copyInto(instance, 1);
    }
    onMainFormChanged();

    refreshPrinterDisplay();
    if (!printerDisplay_->hasDevice()) {
        box("Inga skrivare installerade.", kit::mb::Ok | kit::mb::IconStop);
        printerDisplay_.reset();
        return 0;
    }

    auto run = std::make_shared<PrintWork>();
    run->display = std::make_unique<zPrinterDisplay>(printerDisplay_->identity());
    const auto setting = [this](const char* key) {
        return settings_ ? static_cast<int>(settings_->getInt(RWCString("utskrift\\") + key)) : 0;
    };
    const auto bin = [this](const char* key) { return settings_ ? printsetup::storedBin(*settings_, key) : 7; };
    run->engine = std::make_unique<CPrintEngine>(this, list.release(), mode, formNo, instance, 0, 0, copies,
                                                 setting("extraFormFeed"), setting("sidordning"));
    CPrintEngine& e = *run->engine;
    e.ownsFormList = 1;
    e.setMargins(setting("topMarginalRSV"), setting("topMarginalNormal"), setting("vansterMarginalNormalUdda"),
                 setting("vansterMarginalNormalJamn"), setting("vansterMarginalRSVUdda"),
                 setting("vansterMarginalRSVJamn"));
    e.programText = title;
    e.personalNo = personalNo;
    e.taxpayerName = name;
    e.printZeros = setting("utskriftNollor");
    e.a3 = SheetSettings{8, setting("A3Orientering"), setting("A3Duplex"), bin("utskrift\\A3Fack")};
    e.a4 = SheetSettings{9, setting("A4Orientering"), setting("A4Duplex"), bin("utskrift\\A4Fack")};
    e.accessMethod = setting("accessMetod");
    e.usePrinterSettings = setting("anvandSkrivarInstallningar");
    e.colour = setting("skrivUtMedFarg");
    e.setPrinterDisplay(run->display.get());
    e.settings = settings_.get();
    e.beginPrint();

    const int dialogId = getApplicationFlag(5);
    run->dialog = std::make_unique<zPrintJobDialog>(this, dialogId ? dialogId : zPrintJobDialog::ResourceId);
    run->job = std::make_unique<zPrintJob>(&e, run->display.get(), run->dialog.get(), "Utskrift " + programName_);
    adoptPrintWork(run);
    run->job->start();
    return 1;
}

CPrintEngine* UXMain::currentPrintEngine() const
{
    if (!printWork_)
        return nullptr;
    return printWork_->engine ? printWork_->engine.get() : printWork_->taxEngine.get();
}

zPrintJob* UXMain::currentPrintJob() const
{
    return printWork_ ? printWork_->job.get() : nullptr;
}

int UXMain::copyPage(kit::CommandEvent& e)
{
    kit::gui::showWaitCursor();
    setStatusText("Kopierar sida...");
    kit::CommandEvent copy = e;
    copy.id = pagecmd::CopyPage;
    copy.valueA = 0;
    const int answer = onCommand(copy);
    setStatusText(RWCString());
    kit::gui::showArrowCursor();
    return answer;
}
