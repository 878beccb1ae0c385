/*
 * Runs small modal dialogs and hands their answers back as plain values. Each dialog class takes
 * its data in the constructor and fills its controls in onCreated. It copies the answer into
 * members before the dialog ends, because the calling function reads those members after runModal.
 * The functions turn a refused dialog into 0 or false. programManagerDialogs wraps three of the
 * dialogs as callbacks, so that the form manager can ask without knowing the classes.
 */
#include "app/ManagerDialogs.h"
#include "app/ProjectManager.h"

#include "core/NumberUtil.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormLists.h"
#include "forms/model/FormSupport.h"
#include "kit/gui/Controls.h"
#include "kit/gui/FormDialog.h"
#include "kit/ui/Gateway.h"

#include <algorithm>
#include <memory>

namespace {

// A control missing from the template is passed over silently; controlText gives an empty text for
// it.
void setControlText(kit::gui::DialogWindow& d, int id, const RWCString& text)
{
    if (kit::gui::zControl* c = d.control(id))
        c->setText(text);
}

RWCString controlText(const kit::gui::DialogWindow& d, int id)
{
    const kit::gui::zControl* c = d.control(id);
    return c ? c->text() : RWCString();
}

// "Val av exemplar": the instances in a spin list, OK, Avbryt and Ny.
class DExemplar : public kit::gui::zFormDialog {
public:
    // newAllowed governs only the button for a new instance; the list is the same either way.
    DExemplar(kit::gui::Window* owner, std::vector<int> instances, bool newAllowed)
        : zFormDialog(owner, 307), instances_(std::move(instances)), newAllowed_(newAllowed)
    {
    }
    void onCreated() override
    {
        if (auto* list = dynamic_cast<kit::gui::zListBox*>(control(382))) {
            list->clear();
            // Keeps the order given. chooseFormInstance passes the highest instance first, so
            // selecting row 0 proposes the highest one.
            for (int i : instances_)
                list->add(intToString(i));
            list->select(0);
            list->setToolTip("Ange till vilket exemplar du vill gå till.");
            // A double click acts as choice and OK in one: the number is taken first, then the
            // dialog ends with true.
            list->setDoubleClickHandler([this](kit::gui::zListBox*) {
                takeSelected();
                end(true);
                return 1;
            });
        }
        if (kit::gui::zControl* ny = control(354)) {
            ny->setToolTip("Klicka här för att skapa ett nytt exemplar.");
            ny->enable(newAllowed_);
        }
    }
    int onCommand(kit::CommandEvent& e) override
    {
        if (e.id == 354) {
            // Ignores the selected row. With instances 3 and 1 the new one becomes 2.
            chosen = lowestFreeInstance(instances_);
            end(true);
            return 1;
        }
        // The selection is read before the base class handles the command, since that may end the
        // dialog.
        if (e.id == 1)
            takeSelected();
        return zFormDialog::onCommand(e);
    }
    // Stays 0 when no row is selected, which chooseFormInstance returns just as it does a
    // cancelled dialog.
    int chosen = 0;

private:
    void takeSelected()
    {
        // The row's text is the instance number itself, so converting it back works whatever the
        // order of the rows.
        if (auto* list = dynamic_cast<kit::gui::zListBox*>(control(382)); list && list->selected() >= 0)
            chosen = stringToLong(list->itemText(list->selected()));
    }
    std::vector<int> instances_;
    bool newAllowed_;
};

// "Skapa ny blankett": a label of at most 20 characters and two example lines.
class DSkapaNyBlankett : public kit::gui::zFormDialog {
public:
    DSkapaNyBlankett(kit::gui::Window* owner, RWCString text, RWCString e1, RWCString e2)
        : zFormDialog(owner, 322), text_(std::move(text)), e1_(std::move(e1)), e2_(std::move(e2))
    {
    }
    void onCreated() override
    {
        setControlText(*this, 324, text_);
        setControlText(*this, 2010, e1_);
        setControlText(*this, 2011, e2_);
    }
    bool okAction() override
    {
        // text_ is both the proposal and the answer, so after OK it holds what the user left in
        // the field.
        text_ = controlText(*this, 324);
        return zFormDialog::okAction();
    }
    RWCString text_, e1_, e2_;
};

// "Ändra bilagenummer": the current number (read only) and the new one, three digits each.
class DAndrabilagenummer : public kit::gui::zFormDialog {
public:
    DAndrabilagenummer(kit::gui::Window* owner, int current) : zFormDialog(owner, 323), current_(current) {}
    void onCreated() override
    {
        // The current number is shown for comparison only; the focus starts in the field for the
        // new one, and only that field is read at OK.
        setControlText(*this, 324, intToString(current_));
        setFocus(325);
    }
    bool okAction() override
    {
        newNo = stringToLong(controlText(*this, 325));
        return zFormDialog::okAction();
    }
    int current_;
    int newNo = 0;
};

// Asks for a form page by its label, in a combo box filled with the labels given. Two example
// lines show how a label may look.
class DSidhanteraren : public kit::gui::zFormDialog {
public:
    DSidhanteraren(kit::gui::Window* owner, std::vector<RWCString> labels, RWCString e1, RWCString e2)
        : zFormDialog(owner, 308), labels_(std::move(labels)), e1_(std::move(e1)), e2_(std::move(e2))
    {
    }
    void onCreated() override
    {
        setControlText(*this, 2010, e1_);
        setControlText(*this, 2011, e2_);
        if (auto* combo = dynamic_cast<kit::gui::zComboBoxStatic*>(control(380))) {
            for (const RWCString& l : labels_)
                combo->add(l);
            // An empty list gets no selection, since there is no row 0 to select.
            if (!labels_.empty())
                combo->select(0);
        }
    }
    bool okAction() override
    {
        // Reads the text of the box and not the selected row, so the caller gets the label as text
        // and must find the form from it.
        text = controlText(*this, 380);
        return zFormDialog::okAction();
    }
    RWCString text;

private:
    std::vector<RWCString> labels_;
    RWCString e1_, e2_;
};

// "Sortera bilagor": one page per way of sorting; the page shown at OK is the choice.
class DSort_Choice : public kit::gui::zNotebookDialog {
public:
    explicit DSort_Choice(kit::gui::Window* owner)
        : zNotebookDialog(owner, "Sortera bilagor", NoApply | HelpButton, 416)
    {
        // The order of the pages is part of the result: runSortChoice turns page 0 into 1 (by
        // number) and page 1 into 2 (by name).
        addPage(new kit::gui::zDialogPage(this, 416), "Sortera på bilagenummer");
        addPage(new kit::gui::zDialogPage(this, 417), "Sortera på bilagenamn");
        setButtonText(OkId, "OK");
        setButtonText(CancelId, "Avbryt");
        setButtonText(HelpId, "Hjälp");
    }
    int onOk(kit::CommandEvent&) override
    {
        // Set only by the OK handler; runSortChoice demands it besides the result of runModal.
        accepted = true;
        return 0;
    }
    bool accepted = false;
};

} // namespace

// Takes a copy, so sorting leaves the caller's list alone. n is the lowest number not yet seen:
// {3, 1, 1} sorts to 1, 1, 3, the first 1 raises n to 2, the second is passed over, and 3 > 2 ends
// the search with 2. An empty list gives 1.
int lowestFreeInstance(std::vector<int> instances)
{
    std::sort(instances.begin(), instances.end());
    int n = 1;
    for (int i : instances) {
        if (i > n)
            break;
        if (i == n)
            ++n;
    }
    return n;
}

int chooseFormInstance(kit::gui::Window* owner, int formNo, const CForm2Dlist& list, bool newAllowed)
{
    int last = list.lastInstance(formNo);
    if (last < 1 || !allowsSeveralInstances(formNo))
        return 1;
    std::vector<int> instances;
    // Walks down from the highest instance until previousInstance gives 0, so gaps in the numbers
    // do no harm.
    for (; last; last = list.previousInstance(formNo, last))
        instances.push_back(last);
    DExemplar d(owner, instances, newAllowed);
    if (!kit::gateway().runModal(d))
        return 0;
    return d.chosen;
}

std::vector<RWCString> formPageLabels(const CForm2Dlist& list)
{
    std::vector<RWCString> labels;
    // Goes through the attachment numbers of series 1 until no further number above 0 comes; a
    // number without a form instance adds no label.
    for (int a = list.firstAttachmentNumber(1); a > 0; a = list.nextAttachmentNumber(a, 1))
        if (const CFormInstance* f = list.findInSeries(a, 1))
            labels.push_back(formInstanceLabel(f->formNo, f->instance, 0));
    return labels;
}

bool chooseFormPage(kit::gui::Window* owner, const RWCString& caption, const RWCString& example1,
                    const RWCString& example2, const CForm2Dlist& list, RWCString& out)
{
    // Cleared before the dialog runs, so after a cancel the caller finds an empty text and not its
    // old one.
    out = RWCString();
    DSidhanteraren d(owner, formPageLabels(list), example1, example2);
    // An empty caption keeps the one the dialog already has.
    if (!caption.isNull())
        d.setCaption(caption);
    if (!kit::gateway().runModal(d))
        return false;
    out = d.text;
    return true;
}

int runSortChoice(kit::gui::Window* owner)
{
    DSort_Choice d(owner);
    d.centre();
    const bool ok = kit::gateway().runModal(d);
    if (!ok || !d.accepted)
        return 0;
    // Page 0 gives 1 and page 1 gives 2, leaving 0 free to mean that no sorting was chosen.
    return d.currentPage() == 0 ? 1 : d.currentPage() == 1 ? 2 : 0;
}

// The callbacks keep the owner as a plain pointer, so the window must outlive the returned set.
ManagerDialogs programManagerDialogs(kit::gui::Window* owner)
{
    ManagerDialogs d;
    // text goes in as the proposal and is overwritten only after OK; a cancel leaves the caller's
    // text untouched.
    d.newForm = [owner](RWCString& text, const RWCString& e1, const RWCString& e2) {
        DSkapaNyBlankett dlg(owner, text, e1, e2);
        if (!kit::gateway().runModal(dlg))
            return false;
        text = dlg.text_;
        return true;
    };
    // newNo is likewise written only after OK.
    d.attachmentNumber = [owner](int current, int& newNo) {
        DAndrabilagenummer dlg(owner, current);
        if (!kit::gateway().runModal(dlg))
            return false;
        newNo = dlg.newNo;
        return true;
    };
    d.sortChoice = [owner] { return runSortChoice(owner); };
    return d;
}
