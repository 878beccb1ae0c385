#pragma once
// The client register as another program of the family sees it: opened on its own connection, a
// client read by number.

#include "clients/ClientDatabase.h"
#include "document/PrivatePart.h"

#include <gtest/gtest.h>

namespace apptest {

struct RegisterView {
    CMyADODataBase db{"2007"};
    RegisterView()
    {
        EXPECT_TRUE(db.locateDatabase());
        EXPECT_EQ(db.openConnection(db.getDataFolder(), "Veltoran"), 1);
    }
    CPrivatePart client(const char* number)
    {
        CPrivatePart p;
        EXPECT_EQ(db.loadClient(number, &p, "Veltoran"), 1) << number;
        return p;
    }
};

} // namespace apptest
