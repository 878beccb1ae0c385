#pragma once
// Database access: one API over SQLite (a file; the default) and PostgreSQL (through libpq).
//
// Statements use "?" placeholders on both backends (rewritten to $n for PostgreSQL) and every value is
// bound with its type: null, 64-bit integer, double or text. Texts are Windows-1252 inside the program
// and UTF-8 in the database. Queries give a materialised RowSet. Every failure throws kit::db::Error.
//
// SQLite runs in WAL mode with a 5 s busy wait, so that several programs and users share one file.

#include "kit/tools/RWCString.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

namespace kit::db {

class Error : public std::runtime_error {
public:
    Error(RWCString message, RWCString source, RWCString description);
    RWCString message;     // short text of what failed
    RWCString source;      // the backend ("SQLite", "PostgreSQL")
    RWCString description; // the backend's own text
};

enum class Backend { sqlite = 1, postgres = 2 };

struct ConnectionConfig {
    Backend backend = Backend::sqlite;
    RWCString file; // SQLite: the database file (created when missing)
    // PostgreSQL. The password comes from the secret store: read there under passwordSecret, or
    // given already read (password); it never appears in a shown, logged or stored text.
    RWCString host;
    int port = 0; // 0: the server's default
    RWCString database;
    RWCString user;
    RWCString passwordSecret;
    RWCString password;
};

struct Null {};
using Value = std::variant<Null, std::int64_t, double, RWCString>;

class Statement {
public:
    explicit Statement(RWCString sql);
    // Binds the next placeholder.
    Statement& bindNull();
    Statement& bind(std::int64_t value);
    Statement& bind(int value) { return bind(static_cast<std::int64_t>(value)); }
    Statement& bind(double value);
    Statement& bind(const RWCString& text);
    Statement& bind(const char* text) { return bind(RWCString(text)); }
    Statement& bind(const Value& value);

    const RWCString& sql() const { return sql_; }
    const std::vector<Value>& values() const { return values_; }

private:
    RWCString sql_;
    std::vector<Value> values_;
};

// Rows and columns from 0. Reading a NULL as text or number throws Error.
class RowSet {
public:
    std::size_t rowCount() const { return rows_.size(); }
    std::size_t columnCount() const { return names_.size(); }
    const RWCString& columnName(std::size_t column) const { return names_.at(column); }
    // The position of a column named so, letter case ignored; -1 when none.
    int columnIndex(const RWCString& name) const;
    bool isNull(std::size_t row, std::size_t column) const;
    bool isNull(std::size_t row, const RWCString& column) const;
    RWCString text(std::size_t row, std::size_t column) const;
    RWCString text(std::size_t row, const RWCString& column) const;
    double number(std::size_t row, std::size_t column) const;
    double number(std::size_t row, const RWCString& column) const;
    std::int64_t integer(std::size_t row, std::size_t column) const;
    const Value& value(std::size_t row, std::size_t column) const;

    // Filled by the backends.
    void setColumns(std::vector<RWCString> names) { names_ = std::move(names); }
    void addRow(std::vector<Value> row) { rows_.push_back(std::move(row)); }

private:
    std::size_t column(const RWCString& name) const;
    std::vector<RWCString> names_;
    std::vector<std::vector<Value>> rows_;
};

class Connection;

// A transaction that rolls back unless committed (SQLite: BEGIN IMMEDIATE).
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection* connection_;
    bool open_ = true;
};

class Connection {
public:
    static std::unique_ptr<Connection> open(const ConnectionConfig& config);
    virtual ~Connection();

    virtual Backend backend() const = 0;
    virtual RowSet query(const Statement& statement) = 0;
    // The number of rows changed.
    virtual std::int64_t execute(const Statement& statement) = 0;
    // Statements separated by ";" without values.
    virtual void executeScript(const RWCString& sql) = 0;

    // Diagnostics; empty where the backend has no such text.
    virtual RWCString dbmsName() const = 0;
    virtual RWCString dbmsVersion() const = 0;
    virtual RWCString providerName() const = 0;

protected:
    friend class Transaction;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

} // namespace kit::db
