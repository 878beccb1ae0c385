// The desktop's Secret Service through libsecret, a module of its own (libvt_secret.so): the
// program's start loads neither libsecret nor GLib; kit/win opens this module with the first
// password read or written while a session bus is there.

#include "kit/win/SecretServiceLibrary.h"

#include <libsecret/secret.h>

#include <cstring>

namespace {

// Every password of the program's settings is one item of this schema, named by its setting.
const SecretSchema* schema()
{
    static const SecretSchema s = {"se.veltoran.Installning", SECRET_SCHEMA_NONE,
                                   {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

// -1 and the error freed when the call failed.
bool failed(GError* error)
{
    if (!error)
        return false;
    g_error_free(error);
    return true;
}

int lookup(const char* name, std::string& value)
{
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(schema(), nullptr, &error, "name", name, nullptr);
    if (failed(error))
        return -1;
    if (!password)
        return 0;
    value.assign(password);
    secret_password_free(password);
    return 1;
}

int store(const char* name, const char* label, const char* value)
{
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label, value, nullptr, &error,
                                                   "name", name, nullptr);
    return failed(error) || !ok ? -1 : 1;
}

int clear(const char* name)
{
    GError* error = nullptr;
    const gboolean removed = secret_password_clear_sync(schema(), nullptr, &error, "name", name, nullptr);
    if (failed(error))
        return -1;
    return removed ? 1 : 0;
}

int clearBranch(const char* name, int* removedAny)
{
    *removedAny = 0;
    GError* error = nullptr;
    GList* items = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error, nullptr);
    if (failed(error))
        return -1;
    const std::size_t length = std::strlen(name);
    int result = 1;
    for (GList* i = items; i; i = i->next) {
        GHashTable* attributes = secret_retrievable_get_attributes(SECRET_RETRIEVABLE(i->data));
        const auto* item = static_cast<const char*>(g_hash_table_lookup(attributes, "name"));
        if (item && std::strncmp(item, name, length) == 0 && (item[length] == '\0' || item[length] == '\\')) {
            const int r = clear(item);
            if (r < 0)
                result = -1;
            else if (r > 0)
                *removedAny = 1;
        }
        g_hash_table_unref(attributes);
    }
    g_list_free_full(items, g_object_unref);
    return result;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const kit::secretservice::Functions* vt_secret_functions(int version)
{
    static const kit::secretservice::Functions functions{lookup, store, clear, clearBranch};
    return version == kit::secretservice::interfaceVersion ? &functions : nullptr;
}
