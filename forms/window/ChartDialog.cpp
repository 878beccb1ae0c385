#include "forms/window/ChartDialog.h"

#include "core/NumberUtil.h"
#include "core/Settings.h"
#include "kit/gui/Controls.h"
#include "kit/print/PrinterDisplay.h"
#include "kit/ui/Gateway.h"

using namespace kit::gui;

// ---------------------------------------------------------------- the pane

ChartPane1::ChartPane1(Window* parent) : zPane(parent)
{
    chart_.onRedraw = [this] { invalidate(); };
    show();
}

int ChartPane1::draw(Display& d)
{
    const Size s = clientSize();
    d.fillRect(Rect{0, 0, s.width, s.height}, Brush::solid(colors::White));
    chart_.draw(d, Rect{0, 0, s.width, s.height});
    return 1;
}

int ChartPane1::onSize(Size)
{
    invalidate();
    return 0;
}

int ChartPane1::drawOnDisplay(Display& d, int)
{
    const Size s = d.sizePixels();
    chart_.drawOnDisplay(d, Rect{0, 0, s.width, s.height});
    return 0;
}

// ---------------------------------------------------------------- the dialog

DChart::DChart(Window* owner, zPrinterDisplay* printer, const RWCString& programName)
    : zFormDialog(owner, ResourceId), printer_(printer), programName_(programName)
{
    // The pane takes the place the resource keeps for it.
    zControl* place = control(Pane);
    const Rect where = place ? place->geometry() : Rect{8, 8, 608, 353};
    if (place)
        place->hide();
    pane_ = std::make_unique<ChartPane1>(this);
    pane_->setGeometry(where);
    setChecked(ThreeD, false);
    setChecked(Pie, true);
    setChecked(Bar, true);
}

DChart::~DChart() = default;

void DChart::onCreated()
{
    zFormDialog::onCreated();
    if (auto* box = dynamic_cast<zCheckBox*>(control(ThreeD)))
        box->setClickHandler([this](zCheckBox*) { on3dClicked(); return 0; });
    if (auto* box = dynamic_cast<zCheckBox*>(control(Pie)))
        box->setClickHandler([this](zCheckBox*) { onPieClicked(); return 0; });
    if (auto* box = dynamic_cast<zCheckBox*>(control(Bar)))
        box->setClickHandler([this](zCheckBox*) { onBarClicked(); return 0; });
}

int DChart::onCommand(kit::CommandEvent& e)
{
    if (e.id == Print) {
        onPrint();
        return 1;
    }
    return zFormDialog::onCommand(e);
}

bool DChart::isChecked(int id) const
{
    auto* box = dynamic_cast<zCheckBox*>(control(id));
    return box && box->isChecked();
}

void DChart::setChecked(int id, bool on)
{
    if (auto* box = dynamic_cast<zCheckBox*>(control(id)))
        box->setChecked(on);
}

void DChart::on3dClicked()
{
    chart().set3d(isChecked(ThreeD));
}

void DChart::onPieClicked()
{
    const bool pie = isChecked(Pie);
    chart().setSharePie(pie);
    if (zControl* box = control(ThreeD))
        pie ? box->hide() : box->show();
    setChecked(Bar, !pie);
    chart().setSumPie(false);
}

void DChart::onBarClicked()
{
    if (isChecked(Bar)) {
        setChecked(Pie, false);
        chart().setSharePie(false);
        if (zControl* box = control(ThreeD))
            box->show();
    }
    chart().setSumPie(false);
}

void DChart::onPrint()
{
    zPrinterDisplay* display = printer_;
    if (!display) {
        if (!ownPrinter_)
            ownPrinter_ = std::make_unique<zPrinterDisplay>();
        display = ownPrinter_.get();
    }
    if (!display->hasDevice()) {
        kit::gateway().messageBox(handle(), "Inga skrivare installerade.", programName_, kit::mb::Ok | kit::mb::IconStop);
        ownPrinter_.reset();
        return;
    }
    zPrinterDisplay printer(display->identity());
    zPrintJobDialog progress(this);
    zPrintJob job(pane_.get(), &printer, &progress, "Utskrift " + programName_);
    // One sheet: the job has ended when start returns.
    if (job.start())
        while (job.step()) {
        }
}

// ---------------------------------------------------------------- the opener

void runTaxChartDialog(Window* owner, const TaxChart& request, CSettings* settings, zPrinterDisplay* printer)
{
    ChartTable table;
    table.setRowHeader(1, request.label1);
    table.cells.setCell(1, 1, doubleToString(request.value1, 1));
    table.setRowHeader(2, request.label2);
    table.cells.setCell(1, 2, doubleToString(request.value2, 1));
    table.select(1, 1, 2, 1);

    DChart dialog(owner, printer);
    dialog.chart().setTable(&table);
    dialog.setCaption("Grafisk analys");
    dialog.setTitle(request.title);
    dialog.setSubtitle(request.subtitle);
    dialog.chart().setColourBySeries(false);
    dialog.setChecked(DChart::Pie, true);
    dialog.onPieClicked();
    dialog.setChecked(DChart::ThreeD, settings && settings->getInt("grafik\\3D") != 0);
    dialog.on3dClicked();
    if (!kit::gateway().runModal(dialog))
        return;
    if (settings) {
        settings->setInt("grafik\\3D", dialog.isChecked(DChart::ThreeD) ? 1 : 0);
        settings->setInt("grafik\\cirkelDiagramTotal", dialog.isChecked(DChart::Pie) ? 1 : 0);
        settings->setInt("grafik\\cirkelDiagram", 0);
    }
}
