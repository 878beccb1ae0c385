#pragma once
// The wings' fixture return with the program's own pages of the applications, the letters, the
// user information and the own attachments, and a taxpayer with a full identity.

#include "returnforms/testing/ReturnData.h"

#include <filesystem>

namespace apptest {

class ApplicationData : public returntest::ReturnData {
public:
    ApplicationData()
    {
        copyProgramPages({415000, 415005, 411000, 411005, 417000, 416000, 400000, 400005, 335000, 337000, 337005,
                          418000, 418005, 356000, 356005, 430000, 380000, 380005, 125000, 295000, 292000, 290000,
                          995000, 200000, 201000});
        auto& t = mainWindow.taxpayer;
        t.namn = "Anna Berg";
        t.personalNo = "450101-1234";
        t.gatuadress = "Storgatan 1";
        t.postnummer = "12345";
        t.postort = "Kvarnby";
        t.telefonBostad = "08-111";
        t.telefonArbete = "08-222";
    }

    // A new instance of a form outside any parent; its instance number.
    int add(int formNo) { return attach(formNo, 0); }
};

} // namespace apptest
