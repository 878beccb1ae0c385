#include "dialogs/ImportDialogs.h"

#include "core/NumberUtil.h"
#include "forms/model/FormLists.h"
#include "forms/model/VtForm.h"

#include <functional>

namespace {

constexpr int kBas96Box = 209;
constexpr int kBas2003Box = 210;
constexpr int kHelpButton = 141;

// Radio button and form, in button order.
struct TargetButton {
    int id;
    int formNo;
};
constexpr TargetButton kButtons[] = {{202, 136}, {203, 141}, {204, 156}, {205, 281},
                                     {206, 645}, {207, 640}, {208, 1}};

} // namespace

// ---- DImportera_till ----

DImportera_till::DImportera_till(kit::gui::Window* owner) : zFormDialog(owner, ResourceId) {}

DImportera_till::~DImportera_till() = default;

void DImportera_till::onCreated()
{
    targets_ = std::make_unique<kit::gui::zRadioController>(this, 202, 208, &choice_);
    for (int id : {kBas96Box, kBas2003Box}) {
        auto* box = dynamic_cast<kit::gui::zCheckBox*>(control(id));
        if (!box)
            continue;
        box->setBound(id == kBas96Box ? &bas96_ : &bas2003_);
        box->setClickHandler([this](kit::gui::zCheckBox* clicked) {
            boxClicked(clicked->id());
            return 1;
        });
    }
    showChoice();
    centreOnOwner();
}

void DImportera_till::showChoice()
{
    if (targets_)
        targets_->showValue();
    for (int id : {kBas96Box, kBas2003Box})
        if (auto* box = dynamic_cast<kit::gui::zCheckBox*>(control(id)))
            box->showValue();
}

void DImportera_till::presetTargetForm(int formNo)
{
    choice_ = 202;
    for (const TargetButton& b : kButtons)
        if (b.formNo == formNo && b.id != 208)
            choice_ = b.id;
    showChoice();
}

int DImportera_till::getTargetForm()
{
    if (targets_)
        targets_->transfer();
    for (const TargetButton& b : kButtons)
        if (b.id == choice_)
            return b.formNo;
    return 0;
}

bool DImportera_till::isBn6Checked() const
{
    return bas96_ != 0 || bas2003_ != 0;
}

bool DImportera_till::isBn6Bas2003Checked() const
{
    return bas2003_ != 0;
}

void DImportera_till::boxClicked(int id)
{
    auto* clicked = dynamic_cast<kit::gui::zCheckBox*>(control(id));
    auto* other = dynamic_cast<kit::gui::zCheckBox*>(control(id == kBas96Box ? kBas2003Box : kBas96Box));
    if (clicked && other && clicked->isChecked())
        other->setChecked(false);
    if (clicked)
        clicked->transfer();
    if (other)
        other->transfer();
}

bool runImportTargetDialog(kit::gui::Window* owner, int proposedForm, int& form, bool& bn6, bool& bas2003)
{
    DImportera_till d(owner);
    d.presetTargetForm(proposedForm);
    if (!kit::gateway().runModal(d))
        return false;
    form = d.getTargetForm();
    bn6 = d.isBn6Checked();
    bas2003 = d.isBn6Bas2003Checked();
    return true;
}

// ---- DOverforFran ----

DOverforFran::DOverforFran(kit::gui::Window* owner, const CForm2Dlist* list, std::function<void(int)> help)
    : zFormDialog(owner, ResourceId), list_(list), help_(std::move(help))
{
}

void DOverforFran::onCreated()
{
    if (auto* box = dynamic_cast<kit::gui::zListBox*>(control(179))) {
        box->setBound(&selected_);
        // A double click takes the line and leaves the dialog open.
        box->setDoubleClickHandler([this](kit::gui::zListBox* b) {
            selected_ = b->text();
            return 1;
        });
        box->clear();
        for (const RWCString& line : lines_)
            box->add(line);
        if (!lines_.empty())
            box->select(0);
    }
    centreOnOwner();
}

void DOverforFran::fillSourceList(int sourceFormNo)
{
    lines_.clear();
    instances_.clear();
    const bool withText = sourceFormNo == 150 || sourceFormNo == 155 || sourceFormNo == 275 || sourceFormNo == 280;
    const bool bare = sourceFormNo == 156 || sourceFormNo == 281;
    if (list_ && (withText || bare)) {
        CVtForm form(const_cast<CForm2Dlist*>(list_), 0, 0);
        for (int i = list_->firstInstance(sourceFormNo); i; i = list_->nextInstance(sourceFormNo, i)) {
            // The user knows a form by its attachment number; the line carries its instance.
            RWCString line = "Bilaga " + intToString(form.getAttachmentNumber(sourceFormNo, i));
            if (withText) {
                RWCString text;
                form.getFieldText(text, sourceFormNo * 1000000 + 13, i);
                line += ": " + text;
            }
            lines_.push_back(line);
            instances_.push_back(i);
        }
    }
    if (auto* box = dynamic_cast<kit::gui::zListBox*>(control(179))) {
        box->clear();
        for (const RWCString& line : lines_)
            box->add(line);
        if (!lines_.empty())
            box->select(0);
    }
    selected_ = lines_.empty() ? RWCString() : lines_.front();
}

void DOverforFran::setCaption(int sourceFormNo)
{
    const char* text = nullptr;
    switch (sourceFormNo) {
    case 150: text = "Överför värden från blankett N1 till N1A"; break;
    case 155: text = "Överför värden från blankett N2 till N2A"; break;
    case 156: text = "Överför värden från blankett RN2 till RN2A"; break;
    case 275: text = "Överför värden från blankett N1A till N1"; break;
    case 280: text = "Överför värden från blankett N2A till N2"; break;
    case 281: text = "Överför värden från blankett RN2A till RN2"; break;
    default: return;
    }
    Window::setCaption(text);
}

int DOverforFran::getSelectedAttachment()
{
    if (auto* box = dynamic_cast<kit::gui::zListBox*>(control(179)))
        box->transfer();
    const RWCString prefix = "Bilaga ";
    if (selected_.length() <= prefix.length() || selected_(0, prefix.length()) != prefix)
        return 0;
    RWCString digits;
    for (std::size_t i = prefix.length(); i < selected_.length() && selected_[i] >= '0' && selected_[i] <= '9'; ++i)
        digits += selected_[i];
    return stringToLong(digits);
}

int DOverforFran::getSelectedInstance()
{
    if (auto* box = dynamic_cast<kit::gui::zListBox*>(control(179)))
        box->transfer();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i] == selected_)
            return instances_[i];
    return 0;
}

int DOverforFran::onCommand(kit::CommandEvent& e)
{
    if (e.id == kHelpButton) {
        if (help_) {
            help_(1047);
            help_(4000);
        }
        return 1;
    }
    return zFormDialog::onCommand(e);
}
