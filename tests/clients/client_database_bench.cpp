// Loading and locking one client by personal number among 10 000 in the register, then releasing the
// lock (what the basic-data dialog does per client), on the SQLite file and on a loopback PostgreSQL.
//
//   bench_clients --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "clients/ClientDatabase.h"

#include "core/Settings.h"
#include "document/PrivatePart.h"
#include "kit/db/testing/PgTestServer.h"
#include "kit/win/testing/TempEnvironment.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using kit::db::Statement;

namespace {

constexpr int clientCount = 10000;

RWCString number(int i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06d-%04d", 400101 + i / 10000, i % 10000);
    return RWCString(buf);
}

void fill(CMyADODataBase& db)
{
    auto c = kit::db::Connection::open(db.connectionConfig());
    kit::db::Transaction t(*c);
    for (int i = 0; i < clientCount; ++i) {
        c->execute(Statement("INSERT INTO BASINFO (PersonalNo, Kol3, Kol4) VALUES (?, ?, ?)")
                       .bind(number(i)).bind(RWCString("Klient " + std::to_string(i))).bind("Gatan 1"));
        c->execute(Statement("INSERT INTO APPDATA (ProgramName, PersonalNo, Kol4, Kol17) VALUES (?, ?, ?, ?)")
                       .bind("veltoran").bind(number(i)).bind(32.0).bind("Lund"));
    }
    t.commit();
}

void loadAndLock(benchmark::State& state, CMyADODataBase& db)
{
    int i = 0;
    for (auto _ : state) {
        const RWCString no = number((i++ * 7919) % clientCount);
        CPrivatePart part;
        RWCString holder;
        double value = 0;
        bool found = false;
        db.checkLocking(no, holder, value, found);
        const int loaded = db.loadClient(no, &part, "veltoran");
        if (!found || value == 1 || !loaded) {
            state.SkipWithError("client not loaded or locked");
            break;
        }
        state.PauseTiming();
        db.unlock(no);
        state.ResumeTiming();
    }
}

void BM_LoadAndLockSQLite(benchmark::State& state)
{
    kit::testing::TempEnvironment env;
    CMyADODataBase db("2007");
    if (!db.locateDatabase() || !db.openConnection(db.getDataFolder(), "veltoran")) {
        state.SkipWithError("no register");
        return;
    }
    fill(db);
    loadAndLock(state, db);
}

void BM_LoadAndLockPostgreSQL(benchmark::State& state)
{
    kit::testing::TempEnvironment env;
    kit::db::testing::PgTestServer server;
    if (!server.running()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    server.createDatabase("register");
    CSettings s("2007");
    s.setProgramKey("fenmarke");
    s.buildPaths();
    s.setInt("databas\\typ", 2);
    s.setString("databas\\server", RWCString("127.0.0.1:" + std::to_string(server.port())));
    s.setString("databas\\namn", "register");
    s.setString("databas\\anvandarnamn", "postgres");
    CMyADODataBase db("2007");
    if (!db.locateDatabase() || !db.createTables() || !db.openConnection("", "veltoran")) {
        state.SkipWithError("no register");
        return;
    }
    fill(db);
    loadAndLock(state, db);
}

} // namespace

BENCHMARK(BM_LoadAndLockSQLite)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LoadAndLockPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(200);
