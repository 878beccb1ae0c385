#pragma once
// The dialog "Grafisk analys" (resource 639): the chart pane (292), OK (1), "Utskrift" (161) and
// the boxes "3D Grafik" (116), "Cirkeldiagram" (293) and "Stapeldiagram" (294). The tax-form base
// opens it for two labelled amounts (runTaxChartDialog); "Utskrift" prints the chart through a
// print job on the printer the dialog was given (or the default printer).

#include "forms/model/VtForm.h"
#include "forms/window/Chart.h"
#include "kit/gui/FormDialog.h"
#include "kit/gui/Pane.h"
#include "kit/print/PrintJob.h"

#include <memory>

class CSettings;
class zPrinterDisplay;

// The chart pane of the dialog: draws its chart and prints it on a page.
class ChartPane1 : public kit::gui::zPane, public kit::print::Printable {
public:
    explicit ChartPane1(kit::gui::Window* parent);
    CChart& chart() { return chart_; }
    int draw(kit::gui::Display& d) override;
    int onSize(kit::gui::Size s) override;
    int drawOnDisplay(kit::gui::Display& d, int value) override;

private:
    CChart chart_;
};

class DChart : public kit::gui::zFormDialog {
public:
    static constexpr int ResourceId = 639;
    enum { Pane = 292, Print = 161, ThreeD = 116, Pie = 293, Bar = 294 };

    // The printer is not owned; null prints on the default printer.
    DChart(kit::gui::Window* owner, zPrinterDisplay* printer, const RWCString& programName = "Veltoran");
    ~DChart() override;

    void onCreated() override;
    int onCommand(kit::CommandEvent& e) override;

    CChart& chart() { return pane_->chart(); }
    ChartPane1* pane() const { return pane_.get(); }
    void setTitle(const RWCString& text) { chart().setTitle(text); }
    void setSubtitle(const RWCString& text) { chart().setSubtitle(text); }

    bool isChecked(int id) const;
    void setChecked(int id, bool on);
    void on3dClicked();
    void onPieClicked();
    void onBarClicked();
    void onPrint();

private:
    zPrinterDisplay* printer_;
    std::unique_ptr<zPrinterDisplay> ownPrinter_;
    RWCString programName_;
    std::unique_ptr<ChartPane1> pane_;
};

// The chart dialog over two labelled amounts: a table of two rows, caption "Grafisk analys",
// heading lines from the title and the subtitle, the pie chart, 3D from "grafik\\3D". After OK the
// boxes are kept in "grafik\\3D" and "grafik\\cirkelDiagramTotal" and "grafik\\cirkelDiagram" is 0.
void runTaxChartDialog(kit::gui::Window* owner, const TaxChart& chart, CSettings* settings, zPrinterDisplay* printer);
