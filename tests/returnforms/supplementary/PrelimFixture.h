#pragma once
// A fixture return with the program's own pages of the preliminary return 4314, its income statement
// 4315 and the net-income worksheets BN and BNM, a taxpayer with a full identity, and the wing's
// popup rules; the active form window's field is set with at().

#include "returnforms/supplementary/PreliminaryForms.h"
#include "returnforms/supplementary/SupplementaryFieldRules.h"

#include "returnforms/testing/ReturnData.h"

#include "forms/model/FieldRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace prelimtest {

class PrelimData : public returntest::ReturnData {
public:
    PrelimData()
    {
        copyProgramPages({410000, 410005, 414000, 661000, 662000});
        auto& t = mainWindow.taxpayer;
        t.namn = "Anna Berg";
        t.personalNo = "450101-1234";
        t.gatuadress = "Storgatan 1";
        t.postnummer = "12345";
        t.postort = "Kvarnby";
        t.telefonArbete = "08-222";
        t.kommun = "Kvarnby";
        t.forsamling = "Kvarnby församling";
    }

    // A new instance of a form outside any parent; its instance number.
    int add(int formNo) { return attach(formNo, 0); }
};

class PrelimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.mainWindow.activeFormWindow = &window;
        clearFieldRules();
        installSupplementaryFieldRules();
    }
    void TearDown() override { clearFieldRules(); }

    // The popup command's field, as the active form window reports it.
    void at(int fieldId, int instance = 1)
    {
        window.pageId = fieldId / 1000;
        window.instance = instance;
        window.currentFieldId = fieldId;
    }
    static int command(CVtForm& page, int id)
    {
        kit::CommandEvent e(static_cast<std::uint16_t>(id));
        return page.onCommand(e);
    }
    std::string text(int fieldId, int instance = 1) { return r.str(fieldId, instance).str(); }
    bool typed(int fieldId, int instance = 1) { return r.form().isUserEntered(fieldId, instance) != 0; }

    PrelimData r;
    forms::testing::FakeFormWindow window;
};

} // namespace prelimtest
