#include "kit/win/Registry.h"
#include "kit/win/RegistryBranch.h"

#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/Paths.h"
#include "kit/win/SecretStore.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <chrono>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace kit {

namespace {

// Keys: one row each, addressed by the folded full path; the spelling of the last name is kept for
// listing, the row number gives creation order.
const char* const schema =
    "CREATE TABLE IF NOT EXISTS reg_key("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " root INTEGER NOT NULL,"
    " path BLOB NOT NULL,"
    " parent BLOB NOT NULL,"
    " name BLOB NOT NULL,"
    " value BLOB,"
    " UNIQUE(root, path));"
    "CREATE INDEX IF NOT EXISTS reg_key_parent ON reg_key(root, parent, seq);";

std::recursive_mutex dbMutex;
sqlite3* db = nullptr;
std::string dbPath;
// Counts this process's writes and reopened connections, for Registry::changeStamp.
std::uint64_t localChanges = 0;

// The values read inside the read scopes of one thread (RegistryReadScope), by root and folded path.
int readScopes = 0;
std::thread::id readScopeThread;
std::unordered_map<std::string, std::optional<RWCString>> scopeValues;
// The same values by root and path text as asked: a text asked again is answered before it is parsed
// and folded again (a text names one key; the secrets, asked of their store each time, are not kept).
std::unordered_map<std::string, std::optional<RWCString>> scopeAsked;

void forgetScopeValues()
{
    scopeValues.clear();
    scopeAsked.clear();
}

// Whether this thread's reads are kept.
bool inReadScope()
{
    return readScopes > 0 && std::this_thread::get_id() == readScopeThread;
}

std::string storePath()
{
    if (const char* v = std::getenv("VELTORAN_REGISTRY"); v && *v)
        return v;
    return (folders().configFolder() / "veltoran" / "registry.sqlite").string();
}

// "PRAGMA data_version" prepared once per connection: every resolution of a path text asks it.
sqlite3_stmt* versionQuery = nullptr;
// The value read, prepared once per connection: the settings are read many times in every
// recalculation, and preparing the statement costs more than running it.
sqlite3_stmt* valueQuery = nullptr;

// A write of the process, or a connection opened or closed: what was read may differ now.
void noteChange()
{
    localChanges += 1;
    forgetScopeValues();
}

void closeDb()
{
    noteChange();
    sqlite3_finalize(versionQuery);
    versionQuery = nullptr;
    sqlite3_finalize(valueQuery);
    valueQuery = nullptr;
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    dbPath.clear();
}

bool exec(const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The open connection for the store the environment names now; null when it cannot be opened.
sqlite3* connection()
{
    const std::string path = storePath();
    if (db && path == dbPath)
        return db;
    closeDb();
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::exists(parent, ec)) {
        fs::create_directories(parent, ec);
        ::chmod(parent.c_str(), 0700);
    }
    const mode_t old = ::umask(077);
    const int rc = sqlite3_open_v2(path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    ::umask(old);
    if (rc != SQLITE_OK) {
        closeDb();
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // Two programs creating the store at once may meet here; switching to WAL does not wait by itself.
    bool ready = false;
    for (int attempt = 0; attempt < 500 && !ready; ++attempt) {
        ready = exec("PRAGMA journal_mode=WAL") && exec(schema);
        // Like the registry it stands for, a write is lazily made durable: with the write-ahead log a
        // commit survives a crash of the program at once and the system's own crash consistently
        // (an ended system may lose the last commits, never the store), without a disk flush per write.
        if (ready)
            exec("PRAGMA synchronous=NORMAL");
        if (!ready) {
            const int rc2 = sqlite3_errcode(db);
            if (rc2 != SQLITE_BUSY && rc2 != SQLITE_LOCKED)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!ready) {
        closeDb();
        return nullptr;
    }
    dbPath = path;
    return db;
}

// A statement with blob and integer parameters bound in order.
class Stmt {
public:
    Stmt(sqlite3* d, const char* sql)
    {
        if (sqlite3_prepare_v2(d, sql, -1, &s_, nullptr) != SQLITE_OK)
            s_ = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s_); }
    bool ok() const { return s_ != nullptr; }
    Stmt& bind(int v) { if (s_) sqlite3_bind_int(s_, ++n_, v); return *this; }
    Stmt& bind(const std::string& v)
    {
        if (s_)
            sqlite3_bind_blob(s_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bindNull() { if (s_) sqlite3_bind_null(s_, ++n_); return *this; }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    // Ready to run again with new values.
    void reset()
    {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
        n_ = 0;
    }
    long long integer(int col) const { return sqlite3_column_int64(s_, col); }
    bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    RWCString text(int col) const
    {
        const void* b = sqlite3_column_blob(s_, col);
        const int n = sqlite3_column_bytes(s_, col);
        return b ? RWCString(static_cast<const char*>(b), static_cast<std::size_t>(n)) : RWCString();
    }

private:
    sqlite3_stmt* s_ = nullptr;
    int n_ = 0;
};

struct KeyPath {
    std::vector<RWCString> names; // as written
    std::vector<std::string> folded; // folded prefixes: folded[i] = path of names[0..i]
    std::string path() const { return folded.empty() ? std::string() : folded.back(); }
    std::string parent() const { return folded.size() < 2 ? std::string() : folded[folded.size() - 2]; }
};

KeyPath parse(const RWCString& text)
{
    KeyPath k;
    const std::string& s = text.str();
    std::size_t i = 0;
    std::string acc;
    while (i <= s.size()) {
        std::size_t j = s.find('\\', i);
        if (j == std::string::npos)
            j = s.size();
        if (j > i) {
            const RWCString name(std::string_view(s).substr(i, j - i));
            k.names.push_back(name);
            if (!acc.empty())
                acc += '\\';
            acc += foldCase(name).str();
            k.folded.push_back(acc);
        }
        i = j + 1;
    }
    return k;
}

RWCString joinPath(const RWCString& base, const RWCString& name)
{
    return base.isNull() ? name : base + "\\" + name;
}

// Without its trailing backslash, as the caller wrote it.
RWCString trimmedText(const RWCString& text)
{
    if (text.length() > 0 && text[text.length() - 1] == '\\')
        return text(0, text.length() - 1);
    return text;
}

// One operation's transaction; inside a batch's transaction, a savepoint of it.
class Transaction {
public:
    Transaction(sqlite3* d, bool write) : d_(d), nested_(sqlite3_get_autocommit(d) == 0)
    {
        const char* begin = nested_ ? "SAVEPOINT reg_op" : write ? "BEGIN IMMEDIATE" : "BEGIN";
        ok_ = sqlite3_exec(d_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        if (ok_)
            rollback();
    }
    bool ok() const { return ok_; }
    bool commit()
    {
        if (!ok_)
            return false;
        ok_ = false;
        if (sqlite3_exec(d_, nested_ ? "RELEASE reg_op" : "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        rollback();
        return false;
    }

private:
    void rollback()
    {
        sqlite3_exec(d_, nested_ ? "ROLLBACK TO reg_op; RELEASE reg_op" : "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3* d_;
    bool nested_;
    bool ok_ = false;
};

std::optional<RWCString> readValue(sqlite3* d, int root, const std::string& path, bool* found = nullptr)
{
    if (found)
        *found = false;
    if (!valueQuery &&
        sqlite3_prepare_v2(d, "SELECT value FROM reg_key WHERE root = ? AND path = ?", -1, &valueQuery, nullptr) !=
            SQLITE_OK) {
        valueQuery = nullptr;
        return std::nullopt;
    }
    // Reset on every way out, so that the statement holds no read snapshot between calls.
    struct Reset {
        ~Reset()
        {
            sqlite3_reset(valueQuery);
            sqlite3_clear_bindings(valueQuery);
        }
    } reset;
    sqlite3_bind_int(valueQuery, 1, root);
    sqlite3_bind_blob(valueQuery, 2, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(valueQuery) != SQLITE_ROW)
        return std::nullopt;
    if (found)
        *found = true;
    if (sqlite3_column_type(valueQuery, 0) == SQLITE_NULL)
        return std::nullopt;
    const void* b = sqlite3_column_blob(valueQuery, 0);
    const int n = sqlite3_column_bytes(valueQuery, 0);
    return b ? RWCString(static_cast<const char*>(b), static_cast<std::size_t>(n)) : RWCString();
}

bool ensureKeys(sqlite3* d, int root, const KeyPath& k)
{
    for (std::size_t i = 0; i < k.names.size(); ++i) {
        Stmt ins(d, "INSERT OR IGNORE INTO reg_key(root, path, parent, name) VALUES(?, ?, ?, ?)");
        ins.bind(root).bind(k.folded[i]).bind(i == 0 ? std::string() : k.folded[i - 1]).bind(k.names[i].str());
        if (ins.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

std::vector<RWCString> childNames(sqlite3* d, int root, const std::string& path)
{
    std::vector<RWCString> out;
    Stmt q(d, "SELECT name FROM reg_key WHERE root = ? AND parent = ? ORDER BY seq");
    q.bind(root).bind(path);
    while (q.step() == SQLITE_ROW)
        out.push_back(q.text(0));
    return out;
}

bool keyRow(sqlite3* d, int root, const std::string& path)
{
    if (path.empty())
        return true;
    Stmt q(d, "SELECT 1 FROM reg_key WHERE root = ? AND path = ?");
    q.bind(root).bind(path);
    return q.step() == SQLITE_ROW;
}

void collectLeaves(sqlite3* d, int root, const RWCString& text, const std::string& folded, std::vector<RWCString>& out)
{
    const std::vector<RWCString> names = childNames(d, root, folded);
    if (names.empty()) {
        out.push_back(text);
        return;
    }
    for (const RWCString& n : names)
        collectLeaves(d, root, joinPath(text, n), folded.empty() ? foldCase(n).str() : folded + "\\" + foldCase(n).str(), out);
}

RWCString secretName(const KeyPath& k)
{
    return RWCString(k.path());
}

} // namespace

std::optional<RWCString> Registry::getValue(RegRoot root, const RWCString& keyPath)
{
    std::string asked;
    {
        std::lock_guard lock(dbMutex);
        // The connection first, as below: a store named anew forgets what was read.
        if (connection() && inReadScope()) {
            asked = std::to_string(static_cast<int>(root)) + ':' + keyPath.str();
            if (const auto kept = scopeAsked.find(asked); kept != scopeAsked.end())
                return kept->second;
        }
    }
    const KeyPath k = parse(keyPath);
    if (k.names.empty())
        return std::nullopt;
    std::lock_guard lock(dbMutex);
    sqlite3* d = connection();
    if (isSecretKey(keyPath)) {
        // A plain value left in the table (by an old installation, or set there by the user) moves to
        // the secret store. It is newer than any secret: nothing of this kit writes a secret there,
        // so it replaces one stored before (a shipped default taken into the store at its first use).
        if (d) {
            if (auto plain = readValue(d, static_cast<int>(root), k.path())) {
                if (SecretStore::set(secretName(k), *plain)) {
                    Stmt clear(d, "UPDATE reg_key SET value = NULL WHERE root = ? AND path = ?");
                    clear.bind(static_cast<int>(root)).bind(k.path());
                    clear.step();
                }
            }
        }
        return SecretStore::get(secretName(k));
    }
    if (!d)
        return std::nullopt;
    if (!inReadScope())
        return readValue(d, static_cast<int>(root), k.path());
    const std::string key = std::to_string(static_cast<int>(root)) + ':' + k.path();
    auto kept = scopeValues.find(key);
    if (kept == scopeValues.end())
        kept = scopeValues.emplace(key, readValue(d, static_cast<int>(root), k.path())).first;
    if (!asked.empty())
        scopeAsked.emplace(std::move(asked), kept->second);
    return kept->second;
}

bool Registry::setValue(RegRoot root, const RWCString& keyPath, const RWCString& value)
{
    const KeyPath k = parse(keyPath);
    if (k.names.empty())
        return false;
    if (isSecretKey(keyPath))
        return SecretStore::set(secretName(k), value);
    std::lock_guard lock(dbMutex);
    sqlite3* d = connection();
    if (!d)
        return false;
    // A value stored as it is asked is not written again: every start sets many settings to what
    // they already are, and each write is a commit.
    bool found = false;
    if (const std::optional<RWCString> now = readValue(d, static_cast<int>(root), k.path(), &found);
        found && now && *now == value)
        return true;
    noteChange();
    Transaction t(d, true);
    if (!t.ok())
        return false;
    // A key that exists has its parents (every write makes a key with them, a deletion takes a key with
    // everything below it), so its value is set at once; a missing key is made first.
    Stmt upd(d, "UPDATE reg_key SET value = ? WHERE root = ? AND path = ?");
    upd.bind(value.str()).bind(static_cast<int>(root)).bind(k.path());
    if (upd.step() != SQLITE_DONE)
        return false;
    if (sqlite3_changes(d) == 0) {
        if (!ensureKeys(d, static_cast<int>(root), k))
            return false;
        upd.reset();
        upd.bind(value.str()).bind(static_cast<int>(root)).bind(k.path());
        if (upd.step() != SQLITE_DONE)
            return false;
    }
    return t.commit();
}

bool Registry::createKey(RegRoot root, const RWCString& keyPath)
{
    const KeyPath k = parse(keyPath);
    if (k.names.empty())
        return true;
    std::lock_guard lock(dbMutex);
    noteChange();
    sqlite3* d = connection();
    if (!d)
        return false;
    Transaction t(d, true);
    return t.ok() && ensureKeys(d, static_cast<int>(root), k) && t.commit();
}

bool Registry::keyExists(RegRoot root, const RWCString& keyPath)
{
    const KeyPath k = parse(keyPath);
    if (k.names.empty())
        return true;
    std::lock_guard lock(dbMutex);
    noteChange();
    sqlite3* d = connection();
    return d && keyRow(d, static_cast<int>(root), k.path());
}

std::vector<RWCString> Registry::subKeys(RegRoot root, const RWCString& keyPath)
{
    const KeyPath k = parse(keyPath);
    std::lock_guard lock(dbMutex);
    sqlite3* d = connection();
    if (!d)
        return {};
    return childNames(d, static_cast<int>(root), k.path());
}

std::vector<RWCString> Registry::leafKeys(RegRoot root, const RWCString& keyPath)
{
    const KeyPath k = parse(keyPath);
    std::lock_guard lock(dbMutex);
    sqlite3* d = connection();
    std::vector<RWCString> out;
    if (!d)
        return out;
    Transaction t(d, false);
    if (!keyRow(d, static_cast<int>(root), k.path()))
        return out;
    collectLeaves(d, static_cast<int>(root), trimmedText(keyPath), k.path(), out);
    t.commit();
    return out;
}

bool Registry::deleteKey(RegRoot root, const RWCString& keyPath)
{
    const KeyPath k = parse(keyPath);
    if (k.names.empty())
        return false;
    std::lock_guard lock(dbMutex);
    noteChange();
    sqlite3* d = connection();
    if (!d)
        return false;
    // The secrets at or below the key go with it; the table holds no key for a secret alone.
    bool hadSecrets = false;
    const bool secretsGone = SecretStore::removeBranch(secretName(k), &hadSecrets);
    Transaction t(d, true);
    if (!t.ok())
        return false;
    if (!keyRow(d, static_cast<int>(root), k.path()))
        return secretsGone && hadSecrets;
    // The key and every path below it ("\" is 0x5C, "]" the next byte).
    Stmt del(d, "DELETE FROM reg_key WHERE root = ? AND (path = ? OR (path >= ? AND path < ?))");
    del.bind(static_cast<int>(root)).bind(k.path()).bind(k.path() + "\\").bind(k.path() + "]");
    return del.step() == SQLITE_DONE && t.commit() && secretsGone;
}

void Registry::close()
{
    std::lock_guard lock(dbMutex);
    closeDb();
}

std::uint64_t Registry::changeStamp()
{
    std::lock_guard lock(dbMutex);
    sqlite3* d = connection();
    std::uint64_t others = 0;
    if (d) {
        // data_version moves when another connection commits. The statement is reset at once, so
        // that it holds no read snapshot between calls.
        if (!versionQuery && sqlite3_prepare_v2(d, "PRAGMA data_version", -1, &versionQuery, nullptr) != SQLITE_OK)
            versionQuery = nullptr;
        if (versionQuery) {
            if (sqlite3_step(versionQuery) == SQLITE_ROW)
                others = static_cast<std::uint64_t>(sqlite3_column_int64(versionQuery, 0));
            sqlite3_reset(versionQuery);
        }
    }
    return (localChanges << 32) ^ others;
}

RegistryReadScope::RegistryReadScope()
{
    std::lock_guard lock(dbMutex);
    const auto self = std::this_thread::get_id();
    if (readScopes > 0 && readScopeThread != self)
        return; // another thread's scope: this one's reads go to the store
    if (readScopes++ == 0) {
        readScopeThread = self;
        forgetScopeValues();
    }
    active_ = true;
}

RegistryReadScope::~RegistryReadScope()
{
    if (!active_)
        return;
    std::lock_guard lock(dbMutex);
    if (--readScopes == 0)
        forgetScopeValues();
}

RegistryBatch::RegistryBatch()
{
    dbMutex.lock();
    sqlite3* d = connection();
    if (d && sqlite3_get_autocommit(d) != 0 && exec("BEGIN IMMEDIATE"))
        connection_ = d;
}

RegistryBatch::~RegistryBatch()
{
    // Only the batch that began the transaction ends it, and only on the connection it began on.
    if (connection_ && connection_ == db && sqlite3_get_autocommit(db) == 0 && !exec("COMMIT")) {
        exec("ROLLBACK");
        log("registry: the writes of a batch could not be committed");
    }
    dbMutex.unlock();
}

std::vector<RegistryLeaf> registryLeafValues(RegRoot root, const RWCString& keyPath)
{
    const KeyPath k = parse(keyPath);
    std::lock_guard lock(dbMutex);
    sqlite3* d = connection();
    std::vector<RegistryLeaf> out;
    if (!d)
        return out;
    Transaction t(d, false);
    if (!keyRow(d, static_cast<int>(root), k.path()))
        return out;
    // Every key below, read once; the tree is walked in memory.
    struct Row {
        RWCString name;
        std::string path;
        std::optional<RWCString> value;
    };
    std::unordered_map<std::string, std::vector<Row>> children;
    const std::string top = k.path();
    Stmt q(d, top.empty() ? "SELECT parent, name, path, value FROM reg_key WHERE root = ? ORDER BY seq"
                          : "SELECT parent, name, path, value FROM reg_key WHERE root = ? AND substr(path, 1, ?) = ? "
                            "ORDER BY seq");
    q.bind(static_cast<int>(root));
    if (!top.empty())
        q.bind(static_cast<int>(top.size() + 1)).bind(top + "\\");
    while (q.step() == SQLITE_ROW)
        children[q.text(0).str()].push_back(
            {q.text(1), q.text(2).str(), q.isNull(3) ? std::nullopt : std::optional<RWCString>(q.text(3))});
    t.commit();
    const std::function<void(const RWCString&, const std::string&, const std::optional<RWCString>&)> walk =
        [&](const RWCString& text, const std::string& folded, const std::optional<RWCString>& value) {
            const auto c = children.find(folded);
            if (c == children.end() || c->second.empty()) {
                out.push_back({text, isSecretKey(text) ? std::nullopt : value});
                return;
            }
            for (const Row& r : c->second)
                walk(joinPath(text, r.name), r.path, r.value);
        };
    std::optional<RWCString> own;
    if (!top.empty())
        own = readValue(d, static_cast<int>(root), top);
    walk(trimmedText(keyPath), top, own);
    return out;
}

std::vector<bool> setRegistryValues(RegRoot root, const std::vector<std::pair<RWCString, RWCString>>& values)
{
    std::vector<bool> stored(values.size(), false);
    std::lock_guard lock(dbMutex);
    noteChange();
    sqlite3* d = connection();
    if (!d)
        return stored;
    Transaction t(d, true);
    if (!t.ok())
        return stored;
    Stmt ins(d, "INSERT OR IGNORE INTO reg_key(root, path, parent, name) VALUES(?, ?, ?, ?)");
    Stmt upd(d, "UPDATE reg_key SET value = ? WHERE root = ? AND path = ?");
    const int r = static_cast<int>(root);
    for (std::size_t v = 0; v < values.size(); ++v) {
        const KeyPath k = parse(values[v].first);
        if (k.names.empty())
            continue;
        if (isSecretKey(values[v].first)) {
            stored[v] = SecretStore::set(secretName(k), values[v].second);
            continue;
        }
        bool ok = true;
        for (std::size_t i = 0; ok && i < k.names.size(); ++i) {
            ins.reset();
            ins.bind(r).bind(k.folded[i]).bind(i == 0 ? std::string() : k.folded[i - 1]).bind(k.names[i].str());
            ok = ins.step() == SQLITE_DONE;
        }
        upd.reset();
        upd.bind(values[v].second.str()).bind(r).bind(k.path());
        stored[v] = ok && upd.step() == SQLITE_DONE;
    }
    if (!t.commit())
        std::fill(stored.begin(), stored.end(), false);
    return stored;
}

} // namespace kit
