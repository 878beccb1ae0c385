#pragma once
// Test support: a main window that records what the form model asks of it. Constructing one
// installs it as the application's main window; destruction puts the previous one back.
//
//   forms::testing::FakeMainWindow main;
//   main.boxAnswers.push_back(kit::mb::IdYes);
//   ... code under test ...
//   EXPECT_EQ(main.boxes.size(), 1u);

#include "forms/model/FormLists.h"
#include "forms/model/MainWindowIface.h"

#include <deque>
#include <functional>
#include <set>
#include <array>
#include <utility>
#include <vector>

namespace forms::testing {

// Taxpayer data with public fields.
struct FakeTaxpayer : TaxpayerData {
    RWCString personalNo, namn, gatuadress, co, postnummer, postort, land, telefonBostad, telefonArbete,
        kommun, forsamling, lkfKod, rakenskapsar, kundnummer;
    double kommunalskatt = 0, kyrkoavgift = 0, begravningsavgift = 0, egnaKommunalskatter = 0,
           tillhorSvKyrkan = 1.0, lamnasViaSru = 0, egenBilagenumrering = 0, exportViaSru = 0, civilstand = 0;

    RWCString getPersonalNo() const override { return personalNo; }
    RWCString getNamn() const override { return namn; }
    RWCString getGatuadress() const override { return gatuadress; }
    RWCString getCO() const override { return co; }
    RWCString getPostnummer() const override { return postnummer; }
    RWCString getPostort() const override { return postort; }
    RWCString getLand() const override { return land; }
    RWCString getTelefonBostad() const override { return telefonBostad; }
    RWCString getTelefonArbete() const override { return telefonArbete; }
    RWCString getKommun() const override { return kommun; }
    RWCString getForsamling() const override { return forsamling; }
    RWCString getLkfKod() const override { return lkfKod; }
    RWCString getRakenskapsar() const override { return rakenskapsar; }
    RWCString getKundnummer() const override { return kundnummer; }
    double getKommunalskatt() const override { return kommunalskatt; }
    double getKyrkoavgift() const override { return kyrkoavgift; }
    double getBegravningsavgift() const override { return begravningsavgift; }
    double getEgnaKommunalskatter() const override { return egnaKommunalskatter; }
    double getTillhorSvKyrkan() const override { return tillhorSvKyrkan; }
    double getLamnasViaSRU() const override { return lamnasViaSru; }
    double getEgenBilagenumrering() const override { return egenBilagenumrering; }
    double getExportViaSRU() const override { return exportViaSru; }
    void setExportViaSRU(double v) override { exportViaSru = v; }
    double getCivilstand() const override { return civilstand; }
};

struct FakeFormWindow : FormWindowView {
    int pageId = 0;
    int instance = 0;
    int currentFieldId = 0;
    kit::WindowId page = 0;
    int getPageId() const override { return pageId; }
    int getInstance() const override { return instance; }
    int getCurrentFieldId() const override { return currentFieldId; }
    kit::WindowId pageWindow() const override { return page; }
};

class FakeMainWindow : public MainWindowIface {
public:
    struct Posted {
        unsigned msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    struct Box {
        RWCString text;
        RWCString caption;
        unsigned style;
    };
    struct Popup {
        std::vector<kit::MenuItem> items;
        kit::Point point;
    };

    FakeMainWindow();
    ~FakeMainWindow() override;
    FakeMainWindow(const FakeMainWindow&) = delete;
    FakeMainWindow& operator=(const FakeMainWindow&) = delete;

    // ---- State the test sets ----
    CForm2Dlist formList;
    FakeTaxpayer taxpayer;
    CSettings* settings = nullptr;
    ReturnFileEngine* engine = nullptr;
    int modified = 0;
    RWCString fileName;
    kit::WindowId id = 1;
    kit::WindowId activeChild = 0;
    FakeFormWindow* activeFormWindow = nullptr;
    // Answers of message boxes in order; without one a box answers IdOk (IdNo for Yes/No).
    std::deque<int> boxAnswers;
    // Chosen ids of popup menus in order; without one a popup chooses nothing.
    std::deque<int> popupAnswers;
    // Runs a page recalculation asked of the window; without it the request is only recorded.
    std::function<void(int pageId, int instance)> pageRecalculator;
    // Answers commands; without it every command answers 0.
    std::function<int(kit::CommandEvent&)> commandHandler;
    int postResult = 1;
    // Forms the return may not hold: ensureFormInstance refuses them with the program's box.
    std::set<int> refusedForms;

    // ---- Records ----
    std::vector<Posted> posted;
    std::vector<kit::CommandEvent> commands;
    std::vector<RWCString> statusTexts;
    // Texts put into status-line items, by item id, in order; with hasStatusLine cleared none is.
    std::vector<std::pair<int, RWCString>> statusItems;
    bool hasStatusLine = true;
    std::vector<float> progress;
    std::vector<bool> waitCursors;
    std::vector<Box> boxes;
    std::vector<Popup> popups;
    // Prints asked for: form, instance, copies, all instances.
    std::vector<std::array<int, 4>> printed;
    int mainFormChanges = 0;
    // Pages recalculated on request: page id, instance.
    std::vector<std::pair<int, int>> recalculatedPages;
    // Pages whose instances were all to be recalculated, in order; the recalculator, when set, does it.
    std::vector<int> recalculatedPageSets;
    std::function<void(int pageId)> pageSetRecalculator;

    void clearRecords();

    // ---- MainWindowIface ----
    CForm2Dlist& getFormList() override { return formList; }
    TaxpayerData& getPrivatePart() override { return taxpayer; }
    CSettings* getSettings() override { return settings; }
    ReturnFileEngine* getReturnFileEngine() override { return engine; }
    int* getModifiedFlag() override { return &modified; }
    RWCString getFileName() const override { return fileName; }
    void getFormCaption(RWCString& out, int formNo, int instance) override;
    kit::WindowId windowId() const override { return id; }
    FormWindowView* getActiveFormWindow() override { return activeFormWindow; }
    kit::WindowId getActiveChildWindow() const override { return activeChild; }
    void setStatusText(const RWCString& text) override;
    void setProgress(float percent) override { progress.push_back(percent); }
    void setWaitCursor(bool wait) override { waitCursors.push_back(wait); }
    void onMainFormChanged() override { ++mainFormChanges; }
    void recalculatePageInstance(int pageId, int instance) override
    {
        recalculatedPages.emplace_back(pageId, instance);
        if (pageRecalculator)
            pageRecalculator(pageId, instance);
    }
    void recalculatePageInstances(int pageId) override
    {
        recalculatedPageSets.push_back(pageId);
        if (pageSetRecalculator)
            pageSetRecalculator(pageId);
    }
    CFormInstance* ensureFormInstance(int formNo, int instance, int series) override;
    int printFormInstance(int formNo, int instance, int copies, int allInstances) override
    {
        printed.push_back({formNo, instance, copies, allInstances});
        return 1;
    }
    bool setStatusItemText(int itemId, const RWCString& text) override
    {
        if (!hasStatusLine)
            return false;
        statusItems.emplace_back(itemId, text);
        return true;
    }
    int postMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    int onCommand(kit::CommandEvent& event) override;
    int messageBox(const RWCString& text, const RWCString& caption, unsigned style) override;
    int trackPopup(const std::vector<kit::MenuItem>& items, kit::Point pagePoint) override;

private:
    MainWindowIface* previous_ = nullptr;
};

} // namespace forms::testing
