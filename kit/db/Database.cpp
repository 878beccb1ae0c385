/*
 * Runs one statement interface against two database engines. Connection::open picks the backend
 * class; a Statement carries SQL text and its values in placeholder order, which the backend
 * converts and binds. A query copies the whole answer into a RowSet, which can then be read
 * without the connection. Engine handles for a single call live in the scope-bound structs
 * Prepared and Result, so they are freed on return and on a throw alike. Transaction reaches the
 * protected begin, commit and rollback as a friend, and both backends implement those as plain
 * scripts.
 */
#include "kit/db/Database.h"

#include "kit/db/PqLibrary.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Module.h"
#include "kit/win/SecretStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <string>

namespace kit::db {

// The base class is initialised before the members, so what() is put together as "message:
// description" while msg and desc still hold their texts; the moves into the fields come
// afterwards.
Error::Error(RWCString msg, RWCString src, RWCString desc)
    : std::runtime_error(std::string(msg.data()) + ": " + desc.data()), message(std::move(msg)),
      source(std::move(src)), description(std::move(desc))
{
}

// ---- Statement ----

Statement::Statement(RWCString sql) : sql_(std::move(sql)) {}
// Values are matched to placeholders purely by the order of the bind calls. The list only grows,
// so running the same SQL with other values takes a new Statement.
Statement& Statement::bindNull() { values_.emplace_back(Null{}); return *this; }
Statement& Statement::bind(std::int64_t value) { values_.emplace_back(value); return *this; }
Statement& Statement::bind(double value) { values_.emplace_back(value); return *this; }
Statement& Statement::bind(const RWCString& text) { values_.emplace_back(text); return *this; }
Statement& Statement::bind(const Value& value) { values_.push_back(value); return *this; }

// ---- RowSet ----

namespace {

bool sameName(const RWCString& a, const RWCString& b)
{
    if (a.length() != b.length())
        return false;
    for (std::size_t i = 0; i < a.length(); ++i) {
        // tolower is defined only for values of an unsigned char (and EOF), so a Windows-1252
        // letter such as å must not reach it as a negative char.
        auto x = static_cast<unsigned char>(a.data()[i]);
        auto y = static_cast<unsigned char>(b.data()[i]);
        if (x != y && std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

} // namespace

int RowSet::columnIndex(const RWCString& name) const
{
    // When a query returns two columns of the same name, the first one is found; the other can be
    // read by position only.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name))
            return static_cast<int>(i);
    return -1;
}

std::size_t RowSet::column(const RWCString& name) const
{
    int i = columnIndex(name);
    if (i < 0)
        throw Error("Okänd kolumn", "kit::db", name);
    return static_cast<std::size_t>(i);
}

const Value& RowSet::value(std::size_t row, std::size_t col) const
{
    // Checking the column against names_ is enough because both backends add rows with exactly one
    // value per column name. The reference returned points into this RowSet and must not outlive
    // it.
    if (row >= rows_.size() || col >= names_.size())
        throw Error("Rad eller kolumn saknas", "kit::db", RWCString(std::to_string(row) + "," + std::to_string(col)));
    return rows_[row][col];
}

bool RowSet::isNull(std::size_t row, std::size_t col) const
{
    return std::holds_alternative<Null>(value(row, col));
}

bool RowSet::isNull(std::size_t row, const RWCString& col) const { return isNull(row, column(col)); }

RWCString RowSet::text(std::size_t row, std::size_t col) const
{
    const Value& v = value(row, col);
    if (auto* t = std::get_if<RWCString>(&v))
        return *t;
    if (auto* i = std::get_if<std::int64_t>(&v))
        return RWCString(std::to_string(*i));
    if (auto* d = std::get_if<double>(&v)) {
        // Fifteen significant digits hide binary rounding, so 0.1 reads as "0.1". Large values
        // switch to exponent form: 1e14 gives "100000000000000" but 1e15 gives "1e+15".
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return RWCString(buf);
    }
    throw Error("NULL läst som text", "kit::db", names_[col]);
}

RWCString RowSet::text(std::size_t row, const RWCString& col) const { return text(row, column(col)); }

double RowSet::number(std::size_t row, std::size_t col) const
{
    const Value& v = value(row, col);
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    // strtod reads the leading number and ignores the rest: "12 kr" gives 12, and a text without a
    // leading number gives 0 rather than an error.
    if (auto* t = std::get_if<RWCString>(&v))
        return std::strtod(t->data(), nullptr);
    throw Error("NULL läst som tal", "kit::db", names_[col]);
}

double RowSet::number(std::size_t row, const RWCString& col) const { return number(row, column(col)); }

std::int64_t RowSet::integer(std::size_t row, std::size_t col) const
{
    const Value& v = value(row, col);
    // Stored integers are returned directly, since a detour through double would lose digits above
    // 2^53 (9007199254740993 would become 9007199254740992). Other values go through number and
    // are cut towards zero, so 2.9 gives 2 and -2.9 gives -2; NULL throws there.
    if (auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    return static_cast<std::int64_t>(number(row, col));
}

// ---- Transaction ----

Transaction::Transaction(Connection& connection) : connection_(&connection) { connection_->begin(); }

Transaction::~Transaction()
{
    if (open_) {
        // This may run while another exception is unwinding the stack, and an exception leaving a
        // destructor ends the program, so a failed rollback is swallowed. If begin throws in the
        // constructor, this destructor does not run and nothing is rolled back.
        try {
            connection_->rollback();
        } catch (const Error&) {
        }
    }
}

void Transaction::commit()
{
    open_ = false;
    connection_->commit();
}

Connection::~Connection() = default;

// ---- SQLite ----

namespace {

// The client register holds identity numbers, names and addresses, and its folder may be one every
// local user can read: a new database file is made readable by its owner only. SQLite gives its
// write-ahead log and index files the mode of the database file. An existing file keeps its mode.
void createPrivately(const std::string& file)
{
    // O_EXCL makes the call fail when the name already exists, which leaves an existing file
    // untouched. No failure is reported here, because the open by SQLite that follows gives the
    // error if the file is unusable.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const ConnectionConfig& config)
    {
        std::string file = toUtf8(config.file);
        // Must come before sqlite3_open_v2, which would otherwise create the file itself with its
        // own default mode.
        createPrivately(file);
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // SQLite normally hands back a handle even when opening fails; it holds the error text
            // and still has to be closed, so the text is fetched first. The handle is null only
            // when there was no memory for it.
            RWCString why = db_ ? fromUtf8(sqlite3_errmsg(db_)) : RWCString("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error("Databasen kunde inte öppnas", "SQLite", why);
        }
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_extended_result_codes(db_, 1);
        executeScript("PRAGMA journal_mode=WAL");
    }
    // sqlite3_close refuses to close while statements are open. None are left here, because each
    // Prepared lives only within one query or execute call.
    ~SqliteConnection() override { sqlite3_close(db_); }

    Backend backend() const override { return Backend::sqlite; }

    RowSet query(const Statement& statement) override
    {
        Prepared p(*this, statement);
        RowSet rows;
        int n = sqlite3_column_count(p.stmt);
        std::vector<RWCString> names;
        for (int i = 0; i < n; ++i)
            names.push_back(fromUtf8(sqlite3_column_name(p.stmt, i)));
        rows.setColumns(std::move(names));
        for (;;) {
            int rc = sqlite3_step(p.stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                fail("Frågan misslyckades");
            std::vector<Value> row;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(p.stmt, i)) {
                case SQLITE_NULL: row.emplace_back(Null{}); break;
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(p.stmt, i))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(p.stmt, i)); break;
                default: {
                    // Blobs land here too and are read as text. The text is fetched before its
                    // byte count, because the fetch may convert the value and so change the count;
                    // taking the count keeps embedded zero bytes.
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p.stmt, i));
                    row.emplace_back(fromUtf8(std::string_view(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(p.stmt, i)))));
                }
                }
            }
            rows.addRow(std::move(row));
        }
        return rows;
    }

    std::int64_t execute(const Statement& statement) override
    {
        Prepared p(*this, statement);
        int rc;
        // A statement that returns rows, such as one with RETURNING, has to be stepped to its end
        // to complete; the rows are discarded.
        while ((rc = sqlite3_step(p.stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail("Satsen misslyckades");
        return sqlite3_changes64(db_);
    }

    void executeScript(const RWCString& sql) override
    {
        char* err = nullptr;
        if (sqlite3_exec(db_, toUtf8(sql).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            RWCString why = fromUtf8(err ? err : sqlite3_errmsg(db_));
            sqlite3_free(err);
            throw Error("Satserna misslyckades", "SQLite", why);
        }
    }

    RWCString dbmsName() const override { return "SQLite"; }
    RWCString dbmsVersion() const override { return sqlite3_libversion(); }
    RWCString providerName() const override { return "SQLite"; }

protected:
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
    // under the busy timeout, and not at the first write after data has already been read.
    void begin() override { executeScript("BEGIN IMMEDIATE"); }
    void commit() override { executeScript("COMMIT"); }
    void rollback() override { executeScript("ROLLBACK"); }

private:
    struct Prepared {
        Prepared(SqliteConnection& c, const Statement& s)
        {
            std::string sql = toUtf8(s.sql());
            // A failed prepare sets stmt to null, so there is nothing to finalize on this path.
            if (sqlite3_prepare_v2(c.db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
                c.fail("Satsen kunde inte förberedas");
            // SQLite treats an unbound parameter as NULL, so a missing value would pass unnoticed
            // without this check. The destructor does not run when a constructor throws, which is
            // why stmt is finalized by hand here and after a failed bind.
            if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(s.values().size())) {
                sqlite3_finalize(stmt);
                throw Error("Fel antal värden", "SQLite", s.sql());
            }
            int i = 1;
            for (const Value& v : s.values()) {
                int rc = SQLITE_OK;
                if (std::holds_alternative<Null>(v))
                    rc = sqlite3_bind_null(stmt, i);
                else if (auto* n = std::get_if<std::int64_t>(&v))
                    rc = sqlite3_bind_int64(stmt, i, *n);
                else if (auto* d = std::get_if<double>(&v))
                    rc = sqlite3_bind_double(stmt, i, *d);
                else {
                    std::string t = toUtf8(std::get<RWCString>(v));
                    // SQLITE_TRANSIENT makes SQLite take its own copy; the converted text is gone
                    // at the end of this block, before the statement is stepped.
                    rc = sqlite3_bind_text(stmt, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                }
                if (rc != SQLITE_OK) {
                    sqlite3_finalize(stmt);
                    c.fail("Värdet kunde inte bindas");
                }
                ++i;
            }
        }
        ~Prepared() { sqlite3_finalize(stmt); }
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        sqlite3_stmt* stmt = nullptr;
    };

    [[noreturn]] void fail(const char* what) { throw Error(what, "SQLite", fromUtf8(sqlite3_errmsg(db_))); }

    sqlite3* db_ = nullptr;
};

// ---- PostgreSQL ----

// "?" outside quotes becomes $1, $2, ...
std::string numberedPlaceholders(const std::string& sql)
{
    std::string out;
    int n = 0;
    char quote = 0;
    // Example: "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2". A doubled
    // quote inside a literal closes and at once reopens it, so the state stays right.
    for (char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

constexpr unsigned int oidInt2 = 21, oidInt4 = 23, oidInt8 = 20, oidFloat4 = 700, oidFloat8 = 701,
                       oidNumeric = 1700, oidText = 25, oidBool = 16;

// The libpq functions, from the module opened with the first connection; an error when it is missing.
const pq::Functions& pqLibrary()
{
    // A missing symbol and a null answer for the interface version end in the same error. This
    // runs in the member initialiser of PgConnection, before there is a connection to close.
    auto fn = reinterpret_cast<pq::FunctionsFn>(moduleSymbol(pq::moduleFile, pq::functionsSymbol));
    const pq::Functions* functions = fn ? fn(pq::interfaceVersion) : nullptr;
    if (!functions)
        throw Error("Databasen kunde inte öppnas", "PostgreSQL", RWCString(pq::moduleFile) + " saknas");
    return *functions;
}

class PgConnection final : public Connection {
public:
    explicit PgConnection(const ConnectionConfig& config) : lib_(&pqLibrary())
    {
        std::string host = toUtf8(config.host), port = config.port ? std::to_string(config.port) : std::string(),
                    dbname = toUtf8(config.database), user = toUtf8(config.user), password = toUtf8(config.password);
        // A secret found in the store replaces the given password; when none is found, the
        // password from the configuration stays in use.
        if (!config.passwordSecret.isNull() && config.passwordSecret.length()) {
            if (auto secret = SecretStore::get(config.passwordSecret))
                password = toUtf8(*secret);
        }
        std::vector<const char*> keys, values;
        auto add = [&](const char* k, const std::string& v) {
            // Empty settings are left out so that libpq applies its own defaults; port 0 was
            // turned into an empty text above for this reason. Only pointers are stored, so each
            // string passed in must be a named variable that lives until the connect call.
            if (!v.empty()) {
                keys.push_back(k);
                values.push_back(v.c_str());
            }
        };
        add("host", host);
        add("port", port);
        add("dbname", dbname);
        add("user", user);
        add("password", password);
        const std::string encoding("UTF8"), timeout("10");
        // Texts from the server are decoded with fromUtf8, so the session has to use UTF-8
        // whatever the database's own encoding is.
        add("client_encoding", encoding);
        add("connect_timeout", timeout);
        keys.push_back(nullptr);
        values.push_back(nullptr);
        conn_ = lib_->PQconnectdbParams(keys.data(), values.data(), 0);
        if (lib_->PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection object and is converted before PQfinish frees
            // it. A failed attempt also needs PQfinish.
            RWCString why = fromUtf8(lib_->PQerrorMessage(conn_));
            lib_->PQfinish(conn_);
            conn_ = nullptr;
            throw Error("Databasen kunde inte öppnas", "PostgreSQL", why);
        }
        PGresult* r = lib_->PQexec(conn_, "SET client_min_messages = warning");
        lib_->PQclear(r);
    }
    ~PgConnection() override { lib_->PQfinish(conn_); }

    Backend backend() const override { return Backend::postgres; }

    RowSet query(const Statement& statement) override
    {
        Result r(run(statement, PGRES_TUPLES_OK));
        RowSet rows;
        int n = lib_->PQnfields(r.res);
        std::vector<RWCString> names;
        std::vector<unsigned int> types;
        for (int i = 0; i < n; ++i) {
            names.push_back(fromUtf8(lib_->PQfname(r.res, i)));
            types.push_back(lib_->PQftype(r.res, i));
        }
        rows.setColumns(std::move(names));
        for (int row = 0; row < lib_->PQntuples(r.res); ++row) {
            std::vector<Value> values;
            for (int i = 0; i < n; ++i) {
                // PQgetvalue gives an empty string for NULL, so only this test tells the two
                // apart.
                if (lib_->PQgetisnull(r.res, row, i)) {
                    values.emplace_back(Null{});
                    continue;
                }
                const char* t = lib_->PQgetvalue(r.res, row, i);
                // Results arrive in text form, and the column type decides how each is parsed.
                // Booleans become the integers 1 and 0, and types not listed, such as dates, stay
                // text as the server writes them.
                switch (types[static_cast<std::size_t>(i)]) {
                case oidInt2: case oidInt4: case oidInt8: values.emplace_back(static_cast<std::int64_t>(std::strtoll(t, nullptr, 10))); break;
                case oidFloat4: case oidFloat8: case oidNumeric: values.emplace_back(std::strtod(t, nullptr)); break;
                case oidBool: values.emplace_back(static_cast<std::int64_t>(t[0] == 't')); break;
                default: values.emplace_back(fromUtf8(std::string_view(t, static_cast<std::size_t>(lib_->PQgetlength(r.res, row, i)))));
                }
            }
            rows.addRow(std::move(values));
        }
        return rows;
    }

    std::int64_t execute(const Statement& statement) override
    {
        // The expected status admits only statements that return no rows; one with RETURNING
        // reports PGRES_TUPLES_OK and throws.
        Result r(run(statement, PGRES_COMMAND_OK));
        const char* t = lib_->PQcmdTuples(r.res);
        // The count comes as text and is empty for commands that have none, such as CREATE TABLE,
        // which gives 0.
        return t && *t ? std::strtoll(t, nullptr, 10) : 0;
    }

    void executeScript(const RWCString& sql) override
    {
        // PQexec accepts several statements in one string, which PQexecParams does not. It stops
        // at the first failure and returns the result of the last statement run.
        Result r(lib_, lib_->PQexec(conn_, toUtf8(sql).c_str()));
        if (lib_->PQresultStatus(r.res) != PGRES_COMMAND_OK && lib_->PQresultStatus(r.res) != PGRES_TUPLES_OK)
            fail("Satserna misslyckades", r.res);
    }

    RWCString dbmsName() const override { return "PostgreSQL"; }
    RWCString dbmsVersion() const override
    {
        const char* v = lib_->PQparameterStatus(conn_, "server_version");
        return v ? RWCString(v) : RWCString();
    }
    RWCString providerName() const override { return "libpq " + RWCString(std::to_string(lib_->PQlibVersion())); }

protected:
    void begin() override { executeScript("BEGIN"); }
    void commit() override { executeScript("COMMIT"); }
    void rollback() override { executeScript("ROLLBACK"); }

private:
    struct Result {
        Result(const pq::Functions* l, PGresult* r) : lib(l), res(r) {}
        ~Result() { lib->PQclear(res); }
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        // Emptying the source keeps a result returned from run from being cleared twice; PQclear
        // accepts null.
        Result(Result&& o) noexcept : lib(o.lib), res(o.res) { o.res = nullptr; }
        const pq::Functions* lib;
        PGresult* res;
    };

    Result run(const Statement& statement, ExecStatusType expected)
    {
        std::string sql = numberedPlaceholders(toUtf8(statement.sql()));
        std::size_t n = statement.values().size();
        // Sized once and never grown: values holds pointers into these strings, and moving a short
        // string would leave its pointer dangling.
        std::vector<std::string> texts(n);
        std::vector<const char*> values(n);
        std::vector<unsigned int> types(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Value& v = statement.values()[i];
            if (std::holds_alternative<Null>(v)) {
                values[i] = nullptr;
                // Type 0 lets the server infer the parameter's type from its place in the
                // statement, as a NULL carries no type of its own.
                types[i] = 0;
                continue;
            }
            if (auto* k = std::get_if<std::int64_t>(&v)) {
                texts[i] = std::to_string(*k);
                types[i] = oidInt8;
            } else if (auto* d = std::get_if<double>(&v)) {
                char buf[64];
                // Seventeen significant digits bring a double back unchanged, whereas the fifteen
                // used for reading as text may not.
                std::snprintf(buf, sizeof buf, "%.17g", *d);
                texts[i] = buf;
                types[i] = oidFloat8;
            } else {
                texts[i] = toUtf8(std::get<RWCString>(v));
                types[i] = oidText;
            }
            values[i] = texts[i].c_str();
        }
        // The null arrays and the final 0 choose text format for both parameters and results,
        // which the parsing in query relies on.
        Result r(lib_, lib_->PQexecParams(conn_, sql.c_str(), static_cast<int>(n), types.data(), values.data(), nullptr, nullptr, 0));
        if (lib_->PQresultStatus(r.res) != expected)
            fail("Satsen misslyckades", r.res);
        return r;
    }

    [[noreturn]] void fail(const char* what, PGresult* res)
    {
        // A result can be null, for instance when memory runs out or the command could not be
        // sent; the explanation is then taken from the connection. The text is copied into the
        // Error before the caller's Result is cleared.
        const char* m = res ? lib_->PQresultErrorMessage(res) : nullptr;
        throw Error(what, "PostgreSQL", fromUtf8(m && *m ? m : lib_->PQerrorMessage(conn_)));
    }

    const pq::Functions* lib_;
    PGconn* conn_ = nullptr;
};

} // namespace

std::unique_ptr<Connection> Connection::open(const ConnectionConfig& config)
{
    if (config.backend == Backend::postgres)
        return std::make_unique<PgConnection>(config);
    // SQLite would take an empty name as a request for a private temporary database, and
    // everything written would vanish on close, so it is refused here.
    if (config.file.isNull() || config.file.length() == 0)
        throw Error("Databasen kunde inte öppnas", "SQLite", "ingen databasfil");
    return std::make_unique<SqliteConnection>(config);
}

} // namespace kit::db
