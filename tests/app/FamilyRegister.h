#pragma once
// The client register of the family on a loopback PostgreSQL server: the register program's store
// ("fenmarke" of 2007) pointed at the server's database "register", with its tables.

#include "clients/ClientDatabase.h"
#include "core/Settings.h"
#include "kit/db/testing/PgTestServer.h"

#include <string>

namespace apptest {

inline bool useRegisterServer(kit::db::testing::PgTestServer& server)
{
    server.createDatabase("register");
    CSettings s("2007");
    s.setProgramKey("fenmarke");
    s.buildPaths();
    s.setInt("databas\\typ", 2);
    s.setString("databas\\server", RWCString("127.0.0.1:" + std::to_string(server.port())));
    s.setString("databas\\namn", "register");
    s.setString("databas\\anvandarnamn", "postgres");
    CMyADODataBase db("2007");
    return db.locateDatabase() && db.createTables();
}

} // namespace apptest
