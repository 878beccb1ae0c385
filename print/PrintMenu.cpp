// The print menu.

#include "print/PrintMenu.h"

#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "dialogs/MarginDialog.h"
#include "forms/model/FormSupport.h"
#include "forms/model/MainWindowIface.h"
#include "kit/print/PrinterDisplay.h"
#include "print/PrintSetupDialog.h"

namespace {

// The lists with the number of copies: 179 for the forms, 191 for the tax calculation.
constexpr int kCopyLists[] = {179, 191};

// The order is that of `margins`: onMargins stores the value of key i in element i, so a key moved
// here moves its margin too.
constexpr const char* kMarginKeys[7] = {
    "utskrift\\topMarginalRSV",          "utskrift\\topMarginalRSVLang",      "utskrift\\topMarginalNormal",
    "utskrift\\vansterMarginalNormalUdda", "utskrift\\vansterMarginalNormalJamn", "utskrift\\vansterMarginalRSVUdda",
    "utskrift\\vansterMarginalRSVJamn"};

RWCString printerEntry(const RWCString& device, const RWCString& port)
{
    // This text is also the key by which onPrinterChosen finds the printer again, so list and
    // lookup must both build it here.
    return device + " på " + port;
}

// Flags of the radio buttons that report no form.
int plainFlag(int choice)
{
    // Other choices, 178 among them, give 0, which hasFormsToPrint takes as nothing to print.
    switch (choice) {
    case 164: return 0x4000;
    case 165: return 0x8000;
    case 166: return 1;
    case 167: return 2;
    case 168: return 0x100;
    case 169: return 0x200;
    case 170: return 0x400;
    case 171: return 0x800;
    case 172: return 0x2000;
    default: return 0;
    }
}

// Swaps the laser-drawn and the pre-printed INK1 page ids.
int swapInk1Page(int pageId, int from, int to)
{
    // A page id is the form number times 1000 plus an offset, and only offsets 0 and 5 are
    // exchanged. From 102 to 103, 102005 becomes 103005, while 0 or an id of another form comes
    // back unchanged.
    if (pageId == from * 1000)
        return to * 1000;
    if (pageId == from * 1000 + 5)
        return to * 1000 + 5;
    return pageId;
}

} // namespace

DUtskriftsmeny::DUtskriftsmeny(kit::gui::Window* owner, MainWindowIface& main, CSettings& settings,
                               std::shared_ptr<zPrinterDisplay>& printer, std::function<void(int)> help)
    : zFormDialog(owner, ResourceId), main_(main), settings_(settings), printer_(printer), help_(std::move(help))
{
}

DUtskriftsmeny::~DUtskriftsmeny() = default;

void DUtskriftsmeny::onCreated()
{
    // From here on current and show work on the controls, so the three radio groups below must
    // exist before either is called.
    created_ = true;
    outputGroup_ = std::make_unique<kit::gui::zRadioController>(this, 162, 163, &output_);
    formGroup_ = std::make_unique<kit::gui::zRadioController>(this, 164, 178, &formChoice_);
    taxGroup_ = std::make_unique<kit::gui::zRadioController>(this, 181, 195, &taxChoice_);

    for (int id : kCopyLists)
        if (auto* l = dynamic_cast<kit::gui::zListBox*>(control(id))) {
            l->clear();
            // Added from 99 down to 1, so the last entry, selected below, is one copy.
            for (int n = 99; n >= 1; --n)
                l->add(intToString(n));
            l->select(l->count() - 1);
        }

    for (kit::gui::zRadioButton* b : outputGroup_->buttons())
        b->setClickHandler([this](kit::gui::zRadioButton*) {
            onOutputChanged();
            return 0;
        });
    for (kit::gui::zRadioButton* b : formGroup_->buttons())
        b->setClickHandler([this](kit::gui::zRadioButton* r) {
            onFormChoiceChanged(r->id());
            return 0;
        });
    if (auto* c = dynamic_cast<kit::gui::zCheckBox*>(control(125)))
        c->setClickHandler([this](kit::gui::zCheckBox*) {
            onPreprintedClicked();
            return 0;
        });
    if (auto* c = dynamic_cast<kit::gui::zCheckBox*>(control(180)))
        c->setClickHandler([this](kit::gui::zCheckBox*) {
            onExtendedClicked();
            return 0;
        });
    if (auto* c = dynamic_cast<kit::gui::zComboBoxStatic*>(control(102)))
        c->setSelectionChangeHandler([this](kit::gui::zComboBoxStatic*) {
            onPrinterChosen();
            return 0;
        });
    // Each label field goes with the radio button that prints its label: 106 with 173 and 107 with
    // 175. Gaining focus selects that button; losing it clears the hint in the status line.
    for (auto [edit, radio] : {std::pair{106, 173}, std::pair{107, 175}})
        if (kit::gui::zControl* c = control(edit))
            c->setFocusHook([this, edit, radio](kit::gui::zControl*, bool gained) {
                if (gained)
                    onLabelFocus(edit, radio);
                else
                    status(RWCString());
                return 0;
            });

    // Brings in what a preselect call stored before the window was created. It needs the groups
    // built above.
    show(storedState());
    fillPrinterList();
    // Both preview buttons start hidden; the handlers for the form choice and the pre-printed box
    // bring them back.
    showButton(174, false);
    showButton(119, false);
    setFocus(179);
    centre();
}

// The numbers of copies are not among the stored fields, so they keep the defaults of State.
DUtskriftsmeny::State DUtskriftsmeny::storedState() const
{
    State s;
    s.output = output_;
    s.formChoice = formChoice_;
    s.taxChoice = taxChoice_;
    s.preprinted = preprinted_;
    s.extended = extended;
    s.formLabel = formLabel_;
    s.rsvLabel = rsvLabel_;
    return s;
}

// Reads the controls once they exist and the stored fields before that, so the preselect and get
// methods can be used in either phase. Typed text that is not yet stored is included.
DUtskriftsmeny::State DUtskriftsmeny::current() const
{
    State s = storedState();
    if (!created_)
        return s;
    s.output = outputGroup_->checkedId() ? outputGroup_->checkedId() : 0;
    s.formChoice = formGroup_->checkedId();
    s.taxChoice = taxGroup_->checkedId();
    const auto checked = [this](int id) {
        const auto* c = dynamic_cast<const kit::gui::zCheckBox*>(control(id));
        // A missing check box counts as not ticked.
        return c && c->isChecked() ? 1 : 0;
    };
    s.preprinted = checked(125);
    s.extended = checked(180);
    const auto text = [this](int id) {
        const kit::gui::zControl* c = control(id);
        return c ? c->text() : RWCString();
    };
    s.formLabel = text(106);
    s.rsvLabel = text(107);
    // With no entry selected the number of copies keeps its default from State.
    for (auto [id, out] : {std::pair{179, &s.formCopies}, std::pair{191, &s.taxCopies}})
        if (const auto* l = dynamic_cast<const kit::gui::zListBox*>(control(id)); l && l->selected() >= 0)
            *out = l->itemText(l->selected());
    return s;
}

// Stores the state before it touches the controls, so a call made too early is not lost: onCreated
// shows it later. The label texts stored here are those onLabelFocus goes back to. The numbers of
// copies in `s` are not written to the lists.
void DUtskriftsmeny::show(const State& s)
{
    output_ = s.output;
    formChoice_ = s.formChoice;
    taxChoice_ = s.taxChoice;
    preprinted_ = s.preprinted;
    extended = s.extended;
    formLabel_ = s.formLabel;
    rsvLabel_ = s.rsvLabel;
    if (!created_)
        return;
    outputGroup_->check(s.output);
    formGroup_->check(s.formChoice);
    taxGroup_->check(s.taxChoice);
    if (auto* c = dynamic_cast<kit::gui::zCheckBox*>(control(125)))
        c->setChecked(s.preprinted != 0);
    if (auto* c = dynamic_cast<kit::gui::zCheckBox*>(control(180)))
        c->setChecked(s.extended != 0);
    if (kit::gui::zControl* c = control(106))
        c->setText(s.formLabel);
    if (kit::gui::zControl* c = control(107))
        c->setText(s.rsvLabel);
}

void DUtskriftsmeny::showButton(int id, bool on)
{
    // An id without a control is passed over.
    if (kit::gui::zControl* c = control(id)) {
        if (on)
            c->show();
        else
            c->hide();
    }
}

void DUtskriftsmeny::status(const RWCString& text)
{
    main_.setStatusText(text);
}

int DUtskriftsmeny::mainForm() const
{
    return findMainForm(main_.getFormList(), 1);
}

void DUtskriftsmeny::preselectFormLabel(const RWCString& label)
{
    // Starting from the current state keeps the other choices; only the label and its radio button
    // change.
    State s = current();
    s.formLabel = label;
    s.formChoice = 173;
    show(s);
}

// Several page ids lead to the same report: 900000, 930000 and 980000 all give choice 181, which
// getTaxCalcSelection turns into form 980. An unknown page still sets form choice 178 but leaves
// the report choice and the labels alone.
void DUtskriftsmeny::preselectTaxCalc(int pageId)
{
    State s = current();
    s.formChoice = 178;
    int choice = 0;
    switch (pageId) {
    case 900000: case 930000: case 980000: choice = 181; break;
    case 905000: case 934000: case 985000: choice = 183; break;
    case 920000: case 938000: case 990000: choice = 184; break;
    case 370000: choice = 185; break;
    case 910000: case 932000: case 983000: choice = 186; break;
    case 915000: case 936000: case 986000: choice = 188; break;
    case 925000: case 940000: case 991000: choice = 189; break;
    case 375000: choice = 190; break;
    default: break;
    }
    // The labels are emptied only when a report was found, so text already typed survives an
    // unknown page.
    if (choice) {
        s.taxChoice = choice;
        s.formLabel = RWCString();
        s.rsvLabel = RWCString();
    }
    show(s);
}

// Turns the form choice into the flag, form and page range that the print lists work with. It
// answers false only when a typed label cannot be parsed; a choice that prints nothing answers
// true with flag 0.
bool DUtskriftsmeny::getFormSelection(PrintSelection& out) const
{
    out = PrintSelection{};
    const State s = current();
    out.copies = stringToLong(s.formCopies);
    int pageNamed = 0;
    switch (s.formChoice) {
    case 173:
        if (!parseFormLabelRange(s.formLabel, out.formNo, out.instance, out.firstPageId, out.lastPageId, pageNamed)) {
            // Form, instance and pages go back to 0 for a label that does not parse; the number of
            // copies stays filled in.
            out.formNo = out.instance = out.firstPageId = out.lastPageId = 0;
            return false;
        }
        // A label that names a page gives flag 8, one for the form as a whole gives 4.
        out.flag = pageNamed ? 8 : 4;
        return true;
    case 175: {
        if (!parseFormLabelRange(s.rsvLabel, out.formNo, out.instance, out.firstPageId, out.lastPageId, pageNamed)) {
            out.formNo = out.instance = out.firstPageId = out.lastPageId = 0;
            return false;
        }
        if (mainForm() == 102 && (out.formNo == 102 || out.formNo == 103)) {
            // The laser-drawn INK1 on plain paper, the authority's own form when pre-printed.
            const bool laser = !s.preprinted;
            // Either form may have been typed; the pre-printed box decides which one prints.
            // Without the tick, form 102 with pages 102000 to 102005 becomes 103 with 103000 to
            // 103005, and a typed 103 stays as it is. With the tick it works the other way round.
            const int from = laser ? 102 : 103, to = laser ? 103 : 102;
            out.formNo = to;
            out.firstPageId = swapInk1Page(out.firstPageId, from, to);
            out.lastPageId = swapInk1Page(out.lastPageId, from, to);
        }
        // Whole forms give 16 on plain paper and 64 on pre-printed paper; with a page named they
        // give 32 and 128.
        out.flag = pageNamed ? (s.preprinted ? 128 : 32) : (s.preprinted ? 64 : 16);
        return true;
    }
    case 176: {
        const int main = mainForm();
        out.formNo = main;
        out.instance = 1;
        switch (main) {
        // Choice 176 prints the laser-drawn form, so 102 is exchanged for 103 here, while choice
        // 177 below keeps 102.
        case 102: out.formNo = 103; out.firstPageId = 103000; out.lastPageId = 103005; break;
        case 135: out.firstPageId = 135000; out.lastPageId = 135015; break;
        case 140: out.firstPageId = 140000; out.lastPageId = 140015; break;
        case 190: out.firstPageId = 190000; out.lastPageId = 190010; break;
        // With no known main form the flag stays 0, so nothing is printed although the answer is
        // true.
        default: return true;
        }
        out.flag = 16;
        return true;
    }
    case 177: {
        const int main = mainForm();
        out.formNo = main;
        out.instance = 1;
        switch (main) {
        case 102: out.firstPageId = 102000; out.lastPageId = 102005; break;
        case 135: out.firstPageId = 135000; out.lastPageId = 135015; break;
        case 140: out.firstPageId = 140000; out.lastPageId = 140015; break;
        case 190: out.firstPageId = 190000; out.lastPageId = 190015; break;
        default: break;
        }
        out.flag = 64;
        return true;
    }
    default:
        out.flag = plainFlag(s.formChoice);
        return true;
    }
}

bool DUtskriftsmeny::getTaxCalcSelection(PrintSelection& out) const
{
    out = PrintSelection{};
    const State s = current();
    struct Report {
        int choice, formNo, lastPageId;
    };
    // The first page is not in the table, as it follows from the form number: choice 182 gives
    // form 981 with pages 981000 to 981010.
    static constexpr Report reports[] = {
        {181, 980, 980000}, {182, 981, 981010}, {183, 985, 985000}, {184, 990, 990000}, {185, 370, 370000},
        {186, 983, 983000}, {187, 984, 984010}, {188, 986, 986000}, {189, 991, 991000}, {190, 375, 375000},
    };
    for (const Report& r : reports)
        if (r.choice == s.taxChoice) {
            // The 0x1000 bit is what makes buildTaxCalcPrintList recalculate the report and print
            // it alone.
            out.flag = 0x1004;
            out.formNo = r.formNo;
            out.instance = 1;
            out.firstPageId = r.formNo * 1000;
            out.lastPageId = r.lastPageId;
        }
    // Filled in even when no report is chosen; the flag is then 0.
    out.copies = stringToLong(s.taxCopies);
    return true;
}

void DUtskriftsmeny::fillPrinterList()
{
    printerEntries_.clear();
    RWCString device, port;
    if (printer_ && printer_->hasDevice()) {
        device = printer_->deviceName();
        port = printer_->portName();
    }
    // Stays at the first entry when the current printer is not among those listed.
    int selected = 0;
    if (settings_.getInt("utskrift\\visaEnbartStandardSkrivare") == 1) {
        // With the setting at 1 the list holds one entry, made from the current printer; otherwise
        // it holds the installed ones.
        printerEntries_.push_back(printerEntry(device, port));
    } else {
        for (const kit::print::PrinterInfo& p : kit::print::printers()) {
            // The size before the entry is added is the index it will get.
            if (p.name == device)
                selected = static_cast<int>(printerEntries_.size());
            printerEntries_.push_back(printerEntry(p.name, p.port));
        }
    }
    if (auto* c = dynamic_cast<kit::gui::zComboBoxStatic*>(control(102))) {
        c->clear();
        for (const RWCString& e : printerEntries_)
            c->add(e);
        if (!printerEntries_.empty())
            c->select(selected);
    }
}

void DUtskriftsmeny::onPrinterChosen()
{
    // With this setting on, a choice in the list does not change the printer.
    if (settings_.getInt("utskrift\\visaEnbartStandardSkrivare") != 0)
        return;
    const auto* c = dynamic_cast<kit::gui::zComboBoxStatic*>(control(102));
    if (!c)
        return;
    const RWCString chosen = c->text();
    // The printers are fetched anew and matched by the text shown. Choosing the one already in use
    // keeps its display object; if no entry matches, the printer stays as it was.
    for (const kit::print::PrinterInfo& p : kit::print::printers())
        if (printerEntry(p.name, p.port) == chosen) {
            if (!printer_ || printer_->deviceName() != p.name)
                printer_ = std::make_shared<zPrinterDisplay>(p.name);
            return;
        }
}

void DUtskriftsmeny::onPrinterSetup()
{
    // Without a printer the default one is tried; hasDevice then tells whether there was any.
    if (!printer_)
        printer_ = std::make_shared<zPrinterDisplay>();
    if (printer_->hasDevice()) {
        kit::PrintSetup setup;
        setup.printer = printer_->deviceName();
        // A new display is made only when the dialog was confirmed with another printer, so
        // cancelling keeps the present one.
        if (kit::gateway().printSetup(handle(), setup) && setup.printer != printer_->deviceName())
            printer_ = std::make_shared<zPrinterDisplay>(setup.printer);
        fillPrinterList();
    } else {
        kit::messageBox(handle(), "Inga skrivare installerade.", "Veltoran", kit::mb::Ok | kit::mb::IconStop);
    }
    setFocus(179);
}

void DUtskriftsmeny::onSettings()
{
    runPrintSetupDialog(this, settings_, printer_.get(), help_);
    // What the list shows depends on the setting utskrift\visaEnbartStandardSkrivare, so it is
    // rebuilt after the settings dialog.
    fillPrinterList();
}

void DUtskriftsmeny::onMargins()
{
    runMarginalinstallningarDialog(this, settings_, help_, 1047, MarginGroups{});
    // Read back from the settings whether or not the dialog changed them, so `margins` matches
    // what is stored.
    for (int i = 0; i < 7; ++i)
        margins[static_cast<std::size_t>(i)] = static_cast<int>(settings_.getInt(kMarginKeys[i]));
}

void DUtskriftsmeny::onOutputChanged()
{
    // Only output 163 needs the PDF setting. Without it the person is told how to turn it on and
    // the choice goes back to 162.
    if (outputGroup_->checkedId() != 163 || settings_.getInt("utskrift\\skrivTillPDF") != 0)
        return;
    kit::messageBox(handle(),
                    "För att använda detta alternativ måste man aktivera utskrift till PDF-fil \n"
                    "(Aktivera utskrift till PDF-fil i Utskriftsinställningarna)",
                    "Veltoran", kit::mb::Ok | kit::mb::IconInformation);
    outputGroup_->check(162);
}

void DUtskriftsmeny::onFormChoiceChanged(int id)
{
    // The clicked id is compared with the checked choice below, so a preview button is shown only
    // if that choice really holds. It also takes main form 102, since the preview jumps to the
    // laser-drawn INK1.
    const State s = current();
    if (id == 175) {
        if (s.formChoice == 175 && !s.preprinted)
            showButton(174, mainForm() == 102);
        else
            showButton(119, false);
    } else if (id == 176) {
        showButton(119, s.formChoice == 176 && mainForm() == 102);
    }
}

void DUtskriftsmeny::onLabelFocus(int edit, int radio)
{
    // The whole text is selected so that typing replaces it.
    if (auto* e = dynamic_cast<kit::gui::zStringEdit*>(control(edit)))
        e->select(0, static_cast<int>(e->text().length()));
    // The other label returns to its stored text.
    State s = current();
    // Only the field being entered keeps its typed text. Entering 106 puts 107 back to the last
    // stored label, and the show call below then stores both.
    if (edit == 106)
        s.rsvLabel = rsvLabel_;
    else
        s.formLabel = formLabel_;
    s.formChoice = radio;
    show(s);
    status("Du skriver ut enstaka sidor på följande sätt: 1-3. Intervaller av sidor anges så här: 1-2..1-4.");
}

void DUtskriftsmeny::onPreprintedClicked()
{
    State s = current();
    // The box concerns only choice 175, so clicking it selects that choice as well.
    s.formChoice = 175;
    show(s);
    // The hint tells what the next click would do, and the preview button goes with plain paper
    // only.
    if (s.preprinted) {
        status("Ta bort krysset om du vill skriva ut på en blankett som inte är förtryckt.");
        showButton(174, false);
    } else {
        status("Sätt ett kryss här om du vill skriva ut på en förtryckt blankett.");
        showButton(174, true);
    }
}

void DUtskriftsmeny::onExtendedClicked()
{
    status(current().extended ? "Ta bort krysset om du vill skriva ut på en blankett som inte är förlängd."
                              : "Sätt ett kryss här om du vill skriva ut på en förlängd förtryckt blankett.");
}

// Posts the jump to the main window. Button 119 ends the menu as well, while 174 leaves it open.
void DUtskriftsmeny::preview(bool endDialog)
{
    // The first page of the laser-drawn INK1.
    main_.postMessage(mainmsg::GotoField, 1, 103000011);
    if (endDialog)
        end(false);
}

// Answers 1 for the commands handled here; other ids go on to the base dialog.
int DUtskriftsmeny::onCommand(kit::CommandEvent& e)
{
    switch (e.id) {
    case 161: onPrinterSetup(); return 1;
    case 192: onSettings(); return 1;
    case 193: onMargins(); return 1;
    case 194:
        // The help function may be empty, and the command then does nothing but still counts as
        // handled.
        if (help_)
            help_(1044);
        return 1;
    case 174: preview(false); return 1;
    case 119: preview(true); return 1;
    default: return zFormDialog::onCommand(e);
    }
}
