/*
 * Writes and reads a key's value straight in the registry's SQLite file, without Registry's own
 * value calls. Both functions close Registry, then open a connection of their own for one
 * statement and find the row by root and folded path.
 */
#include "kit/win/testing/LegacyRegistry.h"

#include "kit/win/Paths.h"
#include "kit/win/Folders.h"

#include <sqlite3.h>

#include <string>

namespace kit::testing {

namespace {

// The table's spelling of a key: its names folded and joined by backslashes.
std::string foldedPath(const RWCString& keyPath)
{
    std::string out;
    std::string name;
    auto flush = [&] {
        if (name.empty())
            return;
        if (!out.empty())
            out += '\\';
        out += foldCase(RWCString(name)).str();
        name.clear();
    };
    for (char c : keyPath.str()) {
        if (c == '\\')
            flush();
        else
            name += c;
    }
    // The last name has no backslash after it to flush it.
    flush();
    return out;
}

std::string registryFile() { return (folders().configFolder() / "veltoran" / "registry.sqlite").string(); }

} // namespace

bool writeLegacyPlainValue(RegRoot root, const RWCString& keyPath, const RWCString& value)
{
    // The UPDATE below only changes an existing row, so the key must be there first.
    if (!Registry::createKey(root, keyPath))
        return false;
    Registry::close();
    sqlite3* db = nullptr;
    bool done = false;
    if (sqlite3_open(registryFile().c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string path = foldedPath(keyPath);
        if (sqlite3_prepare_v2(db, "UPDATE reg_key SET value = ? WHERE root = ? AND path = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_blob(st, 1, value.data(), static_cast<int>(value.length()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, static_cast<int>(root));
            // SQLite never finds a blob equal to a text, so the path is bound as a blob here and
            // in the reader alike.
            sqlite3_bind_blob(st, 3, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
            // An UPDATE that matches no row also ends in SQLITE_DONE; only the change count tells
            // that the row was there.
            done = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, which usually still leaves a handle to release.
    sqlite3_close(db);
    return done;
}

std::optional<RWCString> readLegacyPlainValue(RegRoot root, const RWCString& keyPath)
{
    Registry::close();
    sqlite3* db = nullptr;
    std::optional<RWCString> out;
    if (sqlite3_open(registryFile().c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string path = foldedPath(keyPath);
        if (sqlite3_prepare_v2(db, "SELECT value FROM reg_key WHERE root = ? AND path = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_int(st, 1, static_cast<int>(root));
            sqlite3_bind_blob(st, 2, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
            // A missing row and a NULL value both give nothing.
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
                out = RWCString(std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                            static_cast<std::size_t>(sqlite3_column_bytes(st, 0))));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace kit::testing
