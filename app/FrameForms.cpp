// The frame's work on the open return's form instances: pages from the factory, recalculation,
// creating, linking, numbering and deleting instances, the instance choice and captions.

#include "app/UXMain.h"
#include "app/Background.h"

#include "app/ManagerDialogs.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormCodes.h"
#include "forms/model/FormSupport.h"
#include "forms/model/UxForm.h"
#include "forms/window/FormExterior.h"
#include "forms/window/NavigationTree.h"
#include "kit/gui/Display.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

void UXMain::createPage(int, int, CUxForm*& page, PageEventRoutine& routine, CForm2Dlist*)
{
    page = nullptr;
    routine = nullptr;
}

int UXMain::chooseParentForm(int, int)
{
    return 0;
}

void UXMain::onPageChanged(int) {}

int UXMain::sendPageEvent(int pageId, int instance, int code, int field)
{
    CUxForm* page = nullptr;
    PageEventRoutine routine = nullptr;
    createPage(pageId, instance, page, routine, &document_.formList);
    int answer = 0;
    if (page && routine) {
        FormEvent e;
        e.code = code;
        e.field = field;
        answer = (page->*routine)(e);
    }
    delete page;
    return answer;
}

void UXMain::providePage(int pageId, int instance, CUxForm*& page, zEvH*& handler, CForm2Dlist* list)
{
    PageEventRoutine routine = nullptr;
    createPage(pageId, instance, page, routine, list);
    handler = routine ? page : nullptr;
}

void UXMain::notifyFieldQuietly(CUxForm* page, zEvH*, int fieldNo)
{
    if (!page)
        return;
    FormEvent e;
    e.code = formevent::FieldChangedQuiet;
    e.field = fieldNo;
    page->dispatchProcess(e);
}

void UXMain::recalculatePageInstance(int pageId, int instance)
{
    sendPageEvent(pageId, instance, formevent::RecalculateQuiet);
}

void UXMain::recalculatePageInstances(int pageId)
{
    const int formNo = pageId / 1000;
    // Each instance's page sums the same attachments (FR's household over every FR).
    const AttachmentSumScope sums;
    for (int i = document_.formList.firstInstance(formNo); i; i = document_.formList.nextInstance(formNo, i))
        recalculatePageInstance(pageId, i);
}

void UXMain::recalculateForm(int formNo)
{
    for (int i = document_.formList.firstInstance(formNo); i; i = document_.formList.nextInstance(formNo, i)) {
        const CFormInstance* f = document_.formList.findForm(formNo, i);
        for (int p = f ? f->firstPageId() : 0; p; p = f->nextPageId(p))
            recalculatePageInstance(p, i);
    }
}

void UXMain::recalculateReturnForms()
{
    for (int a = document_.formList.firstAttachmentNumber(1); a; a = document_.formList.nextAttachmentNumber(a, 1))
        if (const CFormInstance* f = document_.formList.findInSeries(a, 1))
            recalculatePageInstance(f->firstPageId(), f->instance);
}

// ---- Creating and linking instances ----

CFormInstance* UXMain::findParentForm(int formNo, int, int& seriesNo)
{
    // First the rules of the main form of the new form's own series (in a return without BOLVARN the
    // rules of a return without a main form, which make BOLVARN the parent of 4314 and its siblings
    // and so the main form of series 4), then, when those give no parent, the return's main form's.
    const int series = formNoToSeries(1, formNo);
    int parentForm = chooseParentForm(findMainForm(document_.formList, series), formNo);
    if (!parentForm && series != 1)
        parentForm = chooseParentForm(findMainForm(document_.formList, 1), formNo);
    if (!parentForm || parentForm == formNo)
        return nullptr;
    const int first = document_.formList.firstInstance(parentForm);
    CFormInstance* parent = first ? document_.formList.findForm(parentForm, first) : ensureForm(parentForm, 1);
    if (parent)
        seriesNo = parent->series;
    return parent;
}

CFormInstance* UXMain::ensureFormInstance(int formNo, int instance, int seriesNo)
{
    if (CFormInstance* existing = document_.formList.findForm(formNo, instance))
        return existing;
    if (!isFormAllowed(document_.formList, formNo)) {
        box("Denna blankett är inte tillåten för denna " + getApplicationText(8) + ".",
            kit::mb::Ok | kit::mb::IconInformation);
        return nullptr;
    }
    CFormInstance* parent = findParentForm(formNo, instance, seriesNo);
    // The parent's own creation may have made this instance too (a form that is its own grandparent
    // never occurs, but the list is asked again all the same).
    if (CFormInstance* existing = document_.formList.findForm(formNo, instance))
        return existing;

    // The main form keeps the highest attachment number of its series.
    const int mainForm = findMainForm(document_.formList, seriesNo);
    const int next = document_.formList.lastAttachmentNumber(seriesNo) + 1;
    int attachment = next;
    if (CFormInstance* m = mainForm ? document_.formList.findForm(mainForm, 1) : nullptr) {
        attachment = m->attachmentNo;
        m->attachmentNo = next;
        relinkChildren(&document_.formList, attachment, next, seriesNo);
        document_.formList.invalidateIndex();
    }
    CFormInstance* created = document_.formList.addForm(formNo, instance, attachment, 0, seriesNo, 0);
    if (created) {
        if (parent)
            created->parentAttachmentNo = parent->attachmentNo;
        created->series = seriesNo;
    }
    rebuildProjectPane(formNo);
    document_.modified = 1;
    return created;
}

CFormInstance* UXMain::ensureForm(int formNo, int instance)
{
    return ensureFormInstance(formNo, instance, formNoToSeries(1, formNo));
}

void UXMain::relinkChildren(CForm2Dlist* list, int oldNo, int newNo, int seriesNo)
{
    for (CFormInstance* f : list->instances)
        if (f->series == seriesNo && f->parentAttachmentNo == oldNo)
            f->parentAttachmentNo = newNo;
}

void UXMain::compactAttachmentNumbers(CForm2Dlist* list, int)
{
    // The list computes the next number from the numbers in use; nothing is kept that could drift.
    list->invalidateIndex();
}

void UXMain::setAttachmentNumber(CForm2Dlist* list, int current, int newNo, int seriesNo)
{
    CFormInstance* moving = list->findInSeries(current, seriesNo);
    if (!moving || current == newNo)
        return;
    if (CFormInstance* holder = list->findInSeries(newNo, seriesNo)) {
        const int free = list->lastAttachmentNumber(seriesNo) + 1;
        holder->attachmentNo = free;
        relinkChildren(list, newNo, free, seriesNo);
    }
    moving->attachmentNo = newNo;
    relinkChildren(list, current, newNo, seriesNo);
    list->invalidateIndex();
    compactAttachmentNumbers(list, seriesNo);
    document_.modified = 1;
}

void UXMain::renumberSeries(CForm2Dlist* list, int seriesNo)
{
    // The walk from the lowest number gives each number it meets the next of 1, 2, ... as
    // setAttachmentNumber does (the first instance of a number in list order moves; one holding the
    // new number goes after the highest; children follow). It runs on tables of the series' numbers
    // and children, so a step costs no pass over the list.
    std::vector<CFormInstance*> members;
    for (CFormInstance* f : list->instances)
        if (f->series == seriesNo)
            members.push_back(f);
    // Per number its instances in list order (as positions in `members`); per parent number its
    // children.
    std::map<int, std::vector<std::size_t>> holders;
    std::unordered_map<int, std::vector<CFormInstance*>> children;
    for (std::size_t i = 0; i < members.size(); ++i) {
        holders[members[i]->attachmentNo].push_back(i);
        children[members[i]->parentAttachmentNo].push_back(members[i]);
    }
    auto renumber = [&](std::size_t i, int to) {
        auto& from = holders[members[i]->attachmentNo];
        from.erase(std::find(from.begin(), from.end(), i));
        if (from.empty())
            holders.erase(members[i]->attachmentNo);
        auto& into = holders[to];
        into.insert(std::lower_bound(into.begin(), into.end(), i), i);
        members[i]->attachmentNo = to;
    };
    auto relink = [&](int from, int to) {
        const auto it = children.find(from);
        if (it == children.end() || from == to)
            return;
        std::vector<CFormInstance*> moved = std::move(it->second);
        children.erase(it);
        for (CFormInstance* c : moved)
            c->parentAttachmentNo = to;
        auto& into = children[to];
        into.insert(into.end(), moved.begin(), moved.end());
    };
    bool changed = false;
    int counter = 0;
    for (auto a = holders.begin(); a != holders.end() && a->first != 0; a = holders.upper_bound(counter)) {
        ++counter;
        const int current = a->first;
        if (current == counter)
            continue;
        const std::size_t moving = a->second.front();
        if (const auto held = holders.find(counter); held != holders.end()) {
            const int free = holders.rbegin()->first + 1;
            renumber(held->second.front(), free);
            relink(counter, free);
        }
        renumber(moving, counter);
        relink(current, counter);
        changed = true;
    }
    if (changed) {
        list->invalidateIndex();
        document_.modified = 1;
    }
}

void UXMain::linkFormInstance(int attachmentNo, int parentAttachmentNo, int seriesNo)
{
    CFormInstance* f = document_.formList.findInSeries(attachmentNo, seriesNo);
    if (!f)
        return;
    f->parentAttachmentNo = parentAttachmentNo;
    setFormFlag20000(findMainForm(document_.formList, seriesNo), 1, 0);
    document_.modified = 1;
    sendPageEvent(f->firstPageId(), f->instance, formevent::ParentChanged);
}

CFormInstance* UXMain::setFormFlag20000(int formNo, int instance, int mode)
{
    CFormInstance* f = document_.formList.findForm(formNo, instance);
    if (f) {
        if (mode)
            f->flags |= INSTANCE_MARK;
        else
            f->flags &= ~INSTANCE_MARK;
    }
    return f;
}

bool UXMain::isFormFlag20000Set(int formNo, int instance) const
{
    const CFormInstance* f = document_.formList.findForm(formNo, instance);
    return f && (f->flags & INSTANCE_MARK);
}

void UXMain::deleteFormInstance(int formNo, int instance)
{
    CFormInstance* f = document_.formList.findForm(formNo, instance);
    if (!f)
        return;
    const int attachment = f->attachmentNo;
    const int seriesNo = formNoToSeries(1, formNo);
    // The form may refuse to go.
    if (sendPageEvent(f->firstPageId(), instance, formevent::FormTouched))
        return;
    if (FormWindowView* w = getActiveFormWindow())
        if (w->getPageId() / 1000 == formNo && w->getInstance() == instance)
            closeActiveChild();
    // A window that stays (it refused, or shows the instance without being active) would edit values
    // that are about to be destroyed: it goes all the same.
    while (CFormExterior* stale = findFormWindow(formNo, instance))
        delete stale;
    document_.formList.removeForm(formNo, instance);
    relinkChildren(&document_.formList, attachment, 0, seriesNo);
    compactAttachmentNumbers(&document_.formList, seriesNo);
    setFormFlag20000(findMainForm(document_.formList, seriesNo), 1, 0);
    document_.modified = 1;
}

// ---- Choosing an instance ----

int UXMain::nextInstanceNumber(int formNo) const
{
    if (!allowsSeveralInstances(formNo))
        return 1;
    return document_.formList.lastInstance(formNo) + 1;
}

int UXMain::chooseFormInstance(int formNo)
{
    return ::chooseFormInstance(this, formNo, document_.formList, true);
}

// ---- Captions ----

void UXMain::getFormCaption(RWCString& out, int formNo, int instance)
{
    const RWCString label = formInstanceLabel(formNo, instance, 0);
    if (isSeriesMainForm(formNo, 1)) {
        out = label;
        return;
    }
    const CFormInstance* f = document_.formList.findForm(formNo, instance);
    const int attachment = f ? f->attachmentNo : 0;
    if (settings_ && settings_->getProgramKey() == "veltoran" && document_.privatePart.getEgenBilagenumrering() != 0
        && attachment != 0) {
        const CPageValues* page = f->findPage(formNo * 1000);
        const CFieldValue* v = page ? page->findField(899) : nullptr;
        if (v && v->type() != 0)
            out = v->text.isNull() ? label + " " : label + " bilaga " + v->text;
        else
            out = label + " ";
        return;
    }
    out = label + " bilaga " + intToString(attachment);
}

void UXMain::getFormInstanceTreeInfo(int formNo, int instance, int& kind, kit::gui::Color& colour,
                                     RWCString& text, int& markedForPrint, int& markedFinished)
{
    kind = 0;
    colour = kit::gui::Color::rgb(255, 255, 255);
    if (formNo != 0 && instance != 0) {
        getFormCaption(text, formNo, instance);
        if (instance > 1)
            if (const std::size_t dash = text.index("-"); dash != RW_NPOS)
                text = text(dash + 1, text.length() - dash - 1);
    }
    const CUxForm marks(&document_.formList, 0, 0);
    markedForPrint = marks.isMarkedForPrint(formNo, instance);
    markedFinished = marks.isMarkedFinished(formNo, instance);
}

namespace {

// Images of the link tree, by index in the strip.
enum LinkTreeImage { LinkedImage = 0, FreeImage = 1, InstanceImage = 2 };

kit::gui::zBitmap linkTreeImages()
{
    kit::gui::zBitmapDisplay strip(48, 16);
    int x = 0;
    for (const int id : {11019, 11020, 11021}) {
        kit::gui::zBitmap b;
        if (b.loadResource(id))
            strip.drawBitmap(b, kit::gui::Rect{x, 0, x + 16, 16});
        x += 16;
    }
    return strip.bitmap();
}

// The page a tree item opens: the instance's first page, or the form's page id when it has none.
int treePageId(const CFormInstance& f)
{
    const int first = f.firstPageId();
    return first ? first : f.formNo * 1000;
}

} // namespace

void UXMain::buildLinkTreeControl(CTreeCtrl& tree, int series)
{
    tree.setImages(linkTreeImages());
    tree.setFont(kit::gui::zFont("Arial", 90));

    const auto caption = [this](const CFormInstance& f) {
        int kind = 0, print = 0, finished = 0;
        kit::gui::Color colour;
        RWCString text;
        getFormInstanceTreeInfo(f.formNo, f.instance, kind, colour, text, print, finished);
        return text;
    };
    const auto shown = [](const CFormInstance& f) { return hasNavigationTab(treePageId(f)) != 0; };

    // The main form and what hangs below it.
    const int mainForm = findMainForm(document_.formList, series);
    if (const CFormInstance* m = mainForm ? document_.formList.findForm(mainForm, 1) : nullptr; m && shown(*m)) {
        auto* item = new CTreeItem(caption(*m) + " - Kopplade", treePageId(*m), m->instance, LinkedImage,
                                   LinkedImage);
        tree.add(item);
        buildLinkTree(tree, item, m->attachmentNo, series);
        tree.expand(item);
    }
    // The free-standing instances, each with its own.
    for (int a = document_.formList.firstAttachmentNumber(series); a; a = document_.formList.nextAttachmentNumber(a, series)) {
        const CFormInstance* f = document_.formList.findInSeries(a, series);
        if (!f || f->parentAttachmentNo != 0 || f->formNo == mainForm || !shown(*f))
            continue;
        auto* item = new CTreeItem(caption(*f) + " - Fristående", treePageId(*f), f->instance, FreeImage, FreeImage);
        tree.add(item);
        buildLinkTree(tree, item, f->attachmentNo, series);
        tree.expand(item);
    }
}

void UXMain::buildLinkTree(CTreeCtrl& tree, kit::gui::zTreeItem* item, int attachmentNo, int series)
{
    // The attachment numbers on the way down: a return whose links run in a circle still ends.
    std::set<int> path;
    std::function<void(kit::gui::zTreeItem*, int)> add = [&](kit::gui::zTreeItem* parent, int parentNo) {
        if (parentNo == 0 || !path.insert(parentNo).second)
            return;
        for (int a = document_.formList.firstAttachmentNumber(series); a; a = document_.formList.nextAttachmentNumber(a, series)) {
            const CFormInstance* f = document_.formList.findInSeries(a, series);
            if (!f || f->parentAttachmentNo != parentNo || a == parentNo || !hasNavigationTab(treePageId(*f)))
                continue;
            int kind = 0, print = 0, finished = 0;
            kit::gui::Color colour;
            RWCString text;
            getFormInstanceTreeInfo(f->formNo, f->instance, kind, colour, text, print, finished);
            auto* child = new CTreeItem(text, treePageId(*f), f->instance, InstanceImage, InstanceImage);
            tree.add(child, parent);
            add(child, a);
            tree.expand(child);
        }
        path.erase(parentNo);
    };
    add(item, attachmentNo);
}

void UXMain::updateFrameCaption()
{
    const RWCString t = getApplicationText(10);
    if (t.isNull())
        return;
    const RWCString name = trimRight(trimLeft(document_.privatePart.getNamn()));
    setCaption(name.isNull() ? t : t + " (" + document_.privatePart.getNamn() + ")");
}

// ---- Opening a form page ----

bool UXMain::refuseUnavailableForm(int formNo)
{
    if (isFormAvailable(formNo))
        return false;
    box("Blanketten " + formInstanceLabel(formNo, 0, 0)
            + " är inte tillgänglig ännu i den här versionen av programmet.",
        kit::mb::Ok | kit::mb::IconInformation);
    return true;
}

int UXMain::openForm(int formNo, int instance, int pageId, int fieldNo)
{
    if (formNo == 0)
        formNo = pageId / 1000;
    if (!isFormAllowed(document_.formList, formNo)) {
        box("Denna blankett är inte tillåten för denna " + getApplicationText(8) + ".",
            kit::mb::Ok | kit::mb::IconInformation);
        return 0;
    }
    if (formNo != 0 && refuseUnavailableForm(formNo))
        return 0;
    if (instance == 0)
        instance = chooseFormInstance(formNo);
    if (formNo == 0 || instance == 0)
        return 1;

    kit::gui::BusyCursor busy;
    setProgress(0);
    // The progress and the "Skapar sida" text go however the opening ends.
    struct ProgressCleared {
        UXMain* frame;
        bool statusSet = false;
        ~ProgressCleared()
        {
            frame->setProgress(0);
            if (statusSet)
                frame->setStatusText(RWCString());
        }
    } progressCleared{this};

    // Making a form that holds only what the rest of the return gives is no change of the return:
    // when no other form was made with it (a parent), the flag stays as it was through the making;
    // what the opening does next marks it as ever.
    const bool worked = !document_.formList.findForm(formNo, instance) && isWorkedOutForm(formNo);
    const int modified = document_.modified;
    const int forms = document_.formList.getCount();
    ensureForm(formNo, instance);
    if (worked && document_.formList.getCount() == forms + 1)
        document_.modified = modified;
    CFormInstance* f = document_.formList.findForm(formNo, instance);
    if (pageId == 0 && f)
        pageId = f->firstPageId();
    if (!hasNavigationTab(pageId))
        return 0;
    const RWCString status = "Skapar sida " + formInstanceLabel(formNo, instance, pageId) + " var god dröj...";
    setStatusText(status);
    progressCleared.statusSet = true;
    setProgress(25);
    onPageChanged(pageId);
    setStatusText(status);
    setProgress(50);
    f = document_.formList.findForm(formNo, instance);
    if (!f)
        return 0;
    if (!showFormPage(pageId, instance, fieldNo))
        return 1;
    setStatusText(status);
    setProgress(75);

    // Command states of the page shown.
    if (const int c = getApplicationFlag(12); c && ::getProgramName() != "fenmarke")
        enableCommand(c, true);
    if (const int c = getApplicationFlag(18))
        enableCommand(c, pageId != f->firstPageId());
    if (const int c = getApplicationFlag(19))
        enableCommand(c, pageId != f->lastPageId());
    if (const int c = getApplicationFlag(20))
        enableCommand(c, true);
    setProgress(100);
    setStatusText(RWCString());
    return 1;
}

void UXMain::layOverClientArea(kit::gui::zMDIChildFrame* w)
{
    // Over the start page the window is maximized; tiling would share the area with it.
    if (background_)
        w->maximize();
    else
        tile();
}

int UXMain::showFormPage(int pageId, int instance, int fieldNo)
{
    CFormInstance* f = document_.formList.findForm(pageId / 1000, instance);
    if (!f)
        return 0;
    CFieldStorage storage;
    if (CPageValues* values = f->findPage(pageId))
        values->bindFieldStorage(storage);

    auto* w = dynamic_cast<CFormExterior*>(activeChild());
    if (w) {
        fillFormWindowLists(w, pageId, instance);
        // The page being left may refuse; the window then stays where it is.
        if (w->goToPage(storage, pageId, instance, fieldNo))
            return 0;
    } else {
        if (activeChild())
            closeActiveChild();
        w = new CFormExterior(this, storage, pageId, instance, fieldNo, zoom_.x, zoom_.y, &document_.modified, 1, 1);
        const auto stored = [this](const char* key) { return static_cast<int>(settings_ ? settings_->getInt(key) : 0); };
        // The user's form font; the window keeps its own while none is stored.
        if (settings_) {
            const RWCString face = settings_->getString("typsnitt\\font\\grundfontBlanketter");
            if (!face.isNull())
                w->setPageFont(face, stored("typsnitt\\storlek\\grundfontBlanketter"),
                               stored("typsnitt\\color\\grundfontBlanketter"),
                               stored("typsnitt\\fontstyle\\grundfontBlanketter"),
                               stored("typsnitt\\weight\\grundfontBlanketter"),
                               stored("typsnitt\\strikeout\\grundfontBlanketter"),
                               stored("typsnitt\\underline\\grundfontBlanketter"),
                               stored("typsnitt\\script\\grundfontBlanketter"));
        }
        // A row, the tree and the palette are shown while their setting is 0.
        w->setRowSwitches(stored("huvudFonster\\serieflikRad") == 0, stored("huvudFonster\\blankettflikRad") == 0,
                          stored("huvudFonster\\nummerflikRad") == 0, stored("huvudFonster\\sidflikRad") == 0);
        w->setTreeSwitch(stored("huvudFonster\\navigeringsTrad") == 0);
        w->setToolPaletteSwitch(stored("huvudFonster\\verktygslada") == 0);
        // Where the window keeps its tool palette's place and tab and its tree's width (program store).
        w->setSettingsKeys("huvudFonster\\verktygsladaX", "huvudFonster\\verktygsladaY",
                           "huvudFonster\\verktygsladaFlik", "huvudFonster\\navigeringsTradBredd");
        w->setToolPaletteCommand(framecmd::ToggleToolPalette);
        w->setCaptionProvider([this](int formNo, int inst) {
            RWCString caption;
            getFormCaption(caption, formNo, inst);
            return caption;
        });
        w->setTreeProvider([this, w](CTreeCtrl& tree) { buildLinkTreeControl(tree, w->currentSeries()); });
        fillFormWindowLists(w, pageId, instance);
        // Laid out over the client area first, so a fitting zoom is computed for the real size.
        w->show();
        layOverClientArea(w);
        w->showPage();
        if (stored("zoom\\vaxlaGrafikStorlek") == 1)
            w->toggleGraphicsSize();
        if (stored("sakerhetsSystem\\kontrollInfomation") == 1)
            w->toggleControlInfo();
    }
    w->show();
    // One form window at a time: laid over the whole client area.
    layOverClientArea(w);
    w->activate();

    if (!w->getPageObject() || !w->getEventCallback()) {
        CUxForm* page = nullptr;
        PageEventRoutine routine = nullptr;
        createPage(pageId, instance, page, routine, &document_.formList);
        if (page)
            w->attachForm(page, deliverFormEvent);
    }
    return 1;
}

void UXMain::fillFormWindowLists(CFormExterior* w, int pageId, int instance)
{
    const int formNo = pageId / 1000;
    int series = formNoToSeries(1, formNo);
    if (!hasNavigationTab(series)) {
        const FormWindowView* active = dynamic_cast<CFormExterior*>(activeChild());
        series = active ? formNoToSeries(1, active->getPageId() / 1000) : 0;
        if (!series || !hasNavigationTab(series))
            series = 1;
    }
    w->setCurrentSeries(series);

    w->clearSeriesEntries();
    for (int s = document_.formList.firstSeries(); s; s = document_.formList.nextSeries(s)) {
        kit::CommandEvent ask(10058, 0, s);
        if (onCommand(ask) == 1 && hasNavigationTab(s)) {
            RWCString text = formNoToTitle(s);
            w->addSeriesEntry(text.isNull() ? intToString(s) : text, s);
        }
    }

    // Main forms of series 1 first, then the others, each by attachment number.
    w->clearFormEntries();
    const std::vector<CFormInstance*> ordered = seriesInAttachmentOrder(document_.formList, series);
    for (const bool mainForms : {true, false})
        for (const CFormInstance* fi : ordered)
            if ((isSeriesMainForm(fi->formNo, 1) != 0) == mainForms && hasNavigationTab(treePageId(*fi))) {
                const RWCString title = formNoToTitle(fi->formNo);
                w->addFormEntry(title.isNull() ? formInstanceLabel(fi->formNo, 0, 0) : title, fi->formNo);
            }

    // Pages: their titles, else "Sida 1" and then the position alone.
    w->clearPageEntries();
    int n = 0;
    for (const int id : findDefinitionPageIds(formNo)) {
        const RWCString title = formNoToTitle(id);
        ++n;
        w->addPageEntry(!title.isNull() ? title : n == 1 ? RWCString("Sida 1") : intToString(n), id - formNo * 1000);
    }

    // Instances: "Nummer 1" for the first, then the numbers alone.
    w->clearInstanceEntries();
    const std::vector<int> instances = instanceNumbersInOrder(document_.formList, formNo);
    for (const int i : instances)
        w->addInstanceEntry(i == instances.front() ? "Nummer " + intToString(i) : intToString(i), i);
    (void)instance;
}
