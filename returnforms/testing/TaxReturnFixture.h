#pragma once
// Test support of the transfers into the tax calculation: data pages of every form the transfers
// read or write (every field number 1-999, numbers unless listed as text or check box), the
// result pages' forms created, and a taxpayer in the fake main window.
// With VT_TAX_PAGES=shipped in the environment, the forms of the tax calculation, KL and 4314 (which the
// transfers read) take the pages the program ships (the build's program folder) instead, so that
// the same tests show that the shipped pages hold every field the code reaches, with the kind it reads.

#include "returnforms/testing/PageFixture.h"
#include "core/Settings.h"
#include "forms/model/VtForm.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace taxtest {

class TaxReturnFixture : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        mainWindow.settings = &settings;
        settings.setDataFolder(kit::testing::TempEnvironment::text(env().dataFolder()));
        vtFormServices() = {};
        if (const char* v = std::getenv("VT_TAX_PAGES"); v && std::string(v) == "shipped")
            useShippedPages();
        for (int d : {900, 910}) {
            page(d * 1000, {1, 2, 3, 4, 5, 6, 7, 110, 111, 112, 113}, {});
            page(d * 1000 + 5, {}, {});
            page(d * 1000 + 10, {23}, {});
        }
        for (int d : {905, 915, 920, 925}) {
            page(d * 1000, {13, 14}, {});
            page(d * 1000 + 5, {}, {});
        }
        page(931011, {}, {});
        for (int p : {930000, 932000, 934000, 936000, 938000, 940000})
            page(p, {}, {40, 41, 42, 44, 45, 46});
        page(102000, {4, 943}, {930, 931});
        page(102005, {}, {});
        page(135000, {7}, {});
        page(190000, {10}, {});
        page(294000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 19}, {200, 201});
        for (int p : {150000, 155000, 155005, 196000, 275000, 280000})
            page(p, {}, {10, 11, 20, 23, 27});
        page(265000, {}, {});
        page(265005, {}, {});
        page(535000, {}, {});
        for (int f : {310, 312}) {
            page(f * 1000, {6, 9, 12, 15, 18, 21, 24}, {});
            page(f * 1000 + 15, {}, {});
        }
        page(356000, {1}, {});
        page(418000, {}, {30, 31});
        page(410000, {16}, {20, 21});
        page(410005, {}, {25, 26});
        page(411000, {}, {7, 8});
        page(411005, {}, {});
        page(412005, {}, {});
        page(415000, {}, {});
        for (int f : {900, 910, 905, 915, 920, 925, 930, 931, 932, 934, 936, 938, 940})
            list().addForm(f, 1, 0, 0, 3, 0);
        mainWindow.taxpayer.personalNo = "640823-3234";
        mainWindow.taxpayer.namn = "Eva Svensson";
    }
    void TearDown() override
    {
        // Every field a transfer touched exists: the field API showed no error.
        for (const auto& box : mainWindow.boxes)
            ADD_FAILURE() << box.text.data();
        vtFormServices() = {};
        mainWindow.settings = nullptr;
    }

    CForm2Dlist& list() { return mainWindow.formList; }
    // The return's INK1 (attachment number 1).
    void addInk1() { list().addForm(102, 1, 1, 0, 1, 0); }
    // A new instance of the form attached to the parent's attachment number; its instance.
    int attach(int formNo, int parentAttachmentNo)
    {
        const int instance = list().lastInstance(formNo) + 1;
        list().addForm(formNo, instance, ++lastAttachment_, parentAttachmentNo, 1, 0);
        return instance;
    }
    int add(int formNo) { return attach(formNo, 0); }

    CVtForm& f()
    {
        static thread_local std::unique_ptr<CVtForm> form;
        form = std::make_unique<CVtForm>(&list(), 102000, 1);
        return *form;
    }
    void set(int id, double v, int instance = 1) { f().setFieldValue(id, v, instance); }
    void text(int id, const char* t, int instance = 1) { f().setFieldText(id, t, instance); }
    double get(int id, int instance = 1) { return f().getFieldValue(id, instance); }
    RWCString str(int id, int instance = 1)
    {
        RWCString t;
        return f().getFieldText(t, id, instance);
    }

    // The last state a page gave a field through the window; -1 when none.
    int enabledState(int fieldId)
    {
        int state = -1;
        for (const kit::CommandEvent& c : mainWindow.commands)
            if (c.id == maincmd::SetFieldEnabled && c.valueA == fieldId)
                state = c.valueB;
        return state;
    }
    // The fields the pages asked the window to go to, in order.
    std::vector<int> gotoTargets()
    {
        std::vector<int> ids;
        for (const auto& p : mainWindow.posted)
            if (p.msg == mainmsg::GotoField)
                ids.push_back(static_cast<int>(p.lParam));
        return ids;
    }
    // The texts of the boxes shown, taken out of the records.
    std::vector<std::string> takeBoxes()
    {
        std::vector<std::string> texts;
        for (const auto& b : mainWindow.boxes)
            texts.emplace_back(b.text.data());
        mainWindow.boxes.clear();
        return texts;
    }

    CSettings settings{"2007"};

protected:
    // A page of every field number: the given text and check-box fields, numbers elsewhere.
    void page(int pageId, std::set<int> texts, std::set<int> checks)
    {
        if (shippedForms_.count(pageId / 1000))
            return;
        std::vector<CControlData> controls;
        for (int no = 1; no <= 999; ++no) {
            const bool t = texts.count(no) > 0, c = checks.count(no) > 0;
            controls.push_back(formtest::control(no, t ? TEXT_FIELD : c ? CHECK_BOX : DOUBLE_FIELD, t || c ? "" : "0"));
        }
        writePage(pageId, controls);
    }

private:
    // Every shipped page of the tax calculation's forms, in place of the fixture's pages.
    void useShippedPages()
    {
        namespace fs = std::filesystem;
        const std::set<int> forms = {535, 900, 905, 910, 915, 920, 925, 930, 931, 932, 933, 934, 935, 936, 937, 938, 939, 940, 941, 946, 955, 956, 957, 960, 980, 981, 983, 984,
                                     370, 375, 750, 760, 770, 780, 985, 986, 990, 991, 410};
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() != ".ctl" || name.size() != 10)
                continue;
            const int formNo = std::atoi(name.substr(0, 3).c_str());
            if (!forms.count(formNo))
                continue;
            fs::copy_file(e.path(), programFolder() / name, fs::copy_options::overwrite_existing);
            shippedForms_.insert(formNo);
        }
        ASSERT_EQ(shippedForms_, forms) << "the program folder lacks pages of the tax calculation";
    }

    std::set<int> shippedForms_;
    int lastAttachment_ = 10;
};

} // namespace taxtest
