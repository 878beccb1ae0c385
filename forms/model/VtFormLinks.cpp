#include "core/NumberUtil.h"
#include "forms/model/Catalogue.h"
#include "forms/model/Identifiers.h"
#include "forms/model/VtForm.h"

using namespace formlink;

namespace {

// One instance a link menu lists.
struct Listed {
    int formNo;
    int instance;
    int fieldId;
};

// The instances of the entry's target forms in menu order.
std::vector<Listed> listedInstances(const CVtForm& form, const LinkEntry& link)
{
    std::vector<Listed> out;
    const int ownFormNo = form.getPageId() / 1000;
    for (const ListTarget& t : link.list) {
        if (t.formNo == 0)
            break;
        int parentAttachment = 0;
        switch (t.scope) {
        case Scope::All: break;
        case Scope::Attached: parentAttachment = form.getAttachmentNumber(ownFormNo); break;
        case Scope::ParentForm:
            parentAttachment = form.getAttachmentNumber(t.parentFormNo, form.firstInstance(t.parentFormNo));
            break;
        case Scope::TowardParent: parentAttachment = form.getParentAttachmentNumber(ownFormNo); break;
        }
        for (int n = form.firstInstance(t.formNo); n != 0; n = form.nextInstance(t.formNo, n)) {
            bool listed = true;
            if (t.scope == Scope::TowardParent)
                listed = parentAttachment != 0 && form.getAttachmentNumber(t.formNo, n) == parentAttachment;
            else if (t.scope != Scope::All)
                listed = parentAttachment != 0 && form.getParentAttachmentNumber(t.formNo, n) == parentAttachment;
            if (listed)
                out.push_back({t.formNo, n, t.fieldId});
        }
    }
    return out;
}

// The number a new instance of the form takes: above the highest existing one, so that it never
// names an instance that is still there after a deletion.
int newInstanceOf(const CVtForm& form, int formNo)
{
    return form.lastInstance(formNo) + 1;
}

} // namespace

const LinkEntry* CVtForm::findLink(int fieldId) const
{
    for (const LinkEntry& e : formLinks())
        if (e.fieldId == fieldId)
            return &e;
    return nullptr;
}

std::vector<kit::MenuItem> CVtForm::linkMenuItems(int fieldId) const
{
    std::vector<kit::MenuItem> items;
    const LinkEntry* link = findLink(fieldId);
    if (!link)
        return items;
    if (link->single.text) {
        if (link->single.onlyWithMainForm != 0 && getMainFormNo() != link->single.onlyWithMainForm)
            return items;
        const int target = fieldIdToFormNo(link->clickTarget);
        const bool missing = link->single.textWhenMissing && !formExists(target, 1);
        items.emplace_back(link->single.command, missing ? link->single.textWhenMissing : link->single.text);
        return items;
    }
    int command = formcmd::LinkFirst;
    for (const Listed& l : listedInstances(*this, *link)) {
        if (command >= formcmd::LinkFirst + MaxInstanceEntries)
            break;
        items.emplace_back(command++, "Gå till blankett " + formNoToCode(l.formNo) + " bilaga (" +
                                          intToString(getAttachmentNumber(l.formNo, l.instance)) + ")");
    }
    if (link->createOnlyWhenNoneListed && !items.empty())
        return items;
    const char* verb = link->createWithoutNy ? "Skapa blankett " : "Skapa ny blankett ";
    for (const CreateEntry& c : link->create)
        if (c.command != 0)
            items.emplace_back(c.command, verb + formNoToCode(fieldIdToFormNo(c.fieldId)));
    return items;
}

void CVtForm::showLinkMenu(int fieldId, kit::Point point)
{
    showLinkMenu(fieldId, point, linkMenuItems(fieldId));
}

void CVtForm::showLinkMenu(int fieldId, kit::Point point, const std::vector<kit::MenuItem>& items)
{
    if (items.empty())
        return;
    // The chosen command comes back while the menu shows; it acts on this field.
    const int outer = linkMenuField_;
    linkMenuField_ = fieldId;
    showPopupMenu(items, point);
    linkMenuField_ = outer;
}

int CVtForm::linkCommandField(int fieldId) const
{
    if (fieldId != 0)
        return fieldId;
    return linkMenuField_ != 0 ? linkMenuField_ : commandTarget().fieldId;
}

int CVtForm::followLink(int index, int fieldId)
{
    fieldId = linkCommandField(fieldId);
    const LinkEntry* link = findLink(fieldId);
    if (!link)
        return 0;
    auto go = [&](int target, int instance) { return gotoField(target, instance) != 0 ? 1 : 0; };
    // A direct click, or the entry of a menu of one fixed entry, goes to the click target.
    if ((index == DirectClick && link->click != Click::Menu) || (link->single.text && link->clickTarget != 0)) {
        if (link->clickTarget == 0)
            return 0;
        const int target = fieldIdToFormNo(link->clickTarget);
        switch (link->clickRule) {
        case Rule::First: return go(link->clickTarget, 1);
        case Rule::New: return go(link->clickTarget, newInstanceOf(*this, target));
        case Rule::FirstOrNew:
            return go(link->clickTarget, formExists(target, instance_) ? 1 : newInstanceOf(*this, target));
        }
        return 0;
    }
    const int command = formcmd::LinkFirst + index;
    for (const CreateEntry& c : link->create)
        if (c.command != 0 && c.command == command)
            return go(c.fieldId, newInstanceOf(*this, fieldIdToFormNo(c.fieldId)));
    if (index < 0 || index >= MaxInstanceEntries)
        return 0;
    // The instance may have gone since the menu was shown: then nothing happens.
    const std::vector<Listed> listed = listedInstances(*this, *link);
    if (index >= static_cast<int>(listed.size()))
        return 0;
    return go(listed[index].fieldId, listed[index].instance);
}

int CVtForm::fieldAction(int fieldId, kit::Point point)
{
    const LinkEntry* link = findLink(fieldId);
    if (!link || link->click == Click::None)
        return CUxForm::fieldAction(fieldId, point);
    if (link->click == Click::Menu)
        showLinkMenu(fieldId, point);
    else
        goToLinkedForm(DirectClick, fieldId);
    return 1;
}

int CVtForm::fieldPopupMenu(int fieldId, kit::Point point)
{
    const LinkEntry* link = findLink(fieldId);
    if (!link)
        return CUxForm::fieldPopupMenu(fieldId, point);
    showLinkMenu(fieldId, point);
    return 1;
}

int CVtForm::hasFieldAction(int fieldId)
{
    const LinkEntry* link = findLink(fieldId);
    if (link && link->active)
        return 1;
    return CUxForm::hasFieldAction(fieldId);
}

void CVtForm::showRowMenu(int, kit::Point point, bool insert, int deleteCommand)
{
    std::vector<kit::MenuItem> items;
    if (insert)
        items.emplace_back(formcmd::Transfer1, "Infoga rad");
    items.emplace_back(deleteCommand, "Ta bort rad");
    showPopupMenu(items, point);
}
