#pragma once
// Test support: a private PostgreSQL server on 127.0.0.1 at a free port, in a temporary folder,
// stopped (by its process id) and removed when the object goes. When the tests run as root the
// server runs as the unprivileged "postgres" account, since it refuses root.

#include "kit/db/Database.h"

#include <string>

namespace kit::db::testing {

class PgTestServer {
public:
    PgTestServer();
    ~PgTestServer();
    PgTestServer(const PgTestServer&) = delete;
    PgTestServer& operator=(const PgTestServer&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& failure() const { return failure_; }
    int port() const { return port_; }
    // A fresh empty database of that name, and a configuration reaching it.
    ConnectionConfig createDatabase(const std::string& name);
    ConnectionConfig config(const std::string& database) const;

private:
    std::string folder_;
    std::string failure_;
    int port_ = 0;
    long pid_ = 0;
};

} // namespace kit::db::testing
