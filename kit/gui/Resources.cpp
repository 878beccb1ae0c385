/*
 * Holds the program's resource definitions in one process-wide store and answers lookups by kind
 * and id. Compiled texts are only registered at first. A lookup takes the lock, parses what it
 * needs into the shared script and then searches that script's map. Texts with an index are parsed
 * when one of their ids is asked for, while those without are all parsed at the first script
 * lookup. Image bytes are stored separately and need no parsing.
 */
#include "kit/gui/Resources.h"

#include <map>
#include <mutex>
#include <span>
#include <string_view>

namespace kit::gui {

namespace {

// A compiled script with its index, parsed when one of its definitions is first looked up.
struct Indexed {
    std::string name;
    // A view, not a copy: the registered bytes must stay valid until the text is parsed.
    std::string_view bytes;
    bool parsed = false;
};

struct Store {
    std::vector<std::pair<std::string, RWCString>> pending;   // compiled texts without an index
    std::vector<Indexed> indexed;
    std::map<std::pair<int, int>, std::size_t> where;          // (kind, id) -> indexed script
    std::map<std::pair<int, int>, std::span<const unsigned char>> images;   // the compiled bytes
    res::Script script;
    std::vector<res::Error> errors;
};

Store& store()
{
    static Store s;
    return s;
}

// The helpers below use the store without locking, so their callers must already hold this.
std::recursive_mutex& lock()
{
    static std::recursive_mutex m;
    return m;
}

void parseIndexed(Store& s, Indexed& text)
{
    if (text.parsed)
        return;
    // Set before parsing, so a text with faults is not parsed again, which would report its own
    // ids as duplicates.
    text.parsed = true;
    res::parse(RWCString(text.bytes.data(), text.bytes.size()), text.name, s.script, s.errors);
}

// Compiled scripts are parsed at first use, not during static initialisation: those without an index
// at the first lookup, the others when one of their definitions is asked for.
res::Script& script()
{
    Store& s = store();
    if (!s.pending.empty()) {
        // Emptied before parsing, so that each text goes through the parser once.
        auto pending = std::move(s.pending);
        s.pending.clear();
        for (auto& [name, text] : pending)
            res::parse(text, name, s.script, s.errors);
    }
    return s.script;
}

res::Script& scriptWith(Resources::Kind kind, int id)
{
    Store& s = store();
    // Texts without an index could define any id, so they must be in the script before the search.
    script();
    const auto it = s.where.find({static_cast<int>(kind), id});
    if (it != s.where.end())
        parseIndexed(s, s.indexed[it->second]);
    return s.script;
}

res::Script& wholeScript()
{
    Store& s = store();
    script();
    for (Indexed& text : s.indexed)
        parseIndexed(s, text);
    return s.script;
}

Resources::Kind imageKind(res::ImageDef::Type type)
{
    switch (type) {
    case res::ImageDef::Icon: return Resources::Icon;
    case res::ImageDef::Cursor: return Resources::Cursor;
    default: return Resources::Bitmap;
    }
}

} // namespace

// The index is a flat list of kind and id pairs, and count is its number of ints: 4 gives two
// pairs, and an odd last int is ignored. If two texts list the same pair, emplace keeps the first.
void Resources::addCompiledText(const char* name, const unsigned char* bytes, std::size_t size, const int* index,
                                std::size_t count)
{
    std::lock_guard g(lock());
    Store& s = store();
    if (!index) {
        s.pending.emplace_back(name, RWCString(reinterpret_cast<const char*>(bytes), size));
        return;
    }
    s.indexed.push_back(Indexed{name, std::string_view(reinterpret_cast<const char*>(bytes), size)});
    for (std::size_t i = 0; i + 1 < count; i += 2)
        s.where.emplace(std::make_pair(index[i], index[i + 1]), s.indexed.size() - 1);
}

// Keyed by image type, not by Resources::Kind. Registering the same type and id again replaces the
// earlier bytes.
void Resources::addCompiledImage(int type, int id, const unsigned char* bytes, std::size_t size)
{
    std::lock_guard g(lock());
    store().images[{type, id}] = std::span<const unsigned char>(bytes, size);
}

bool Resources::addText(const RWCString& text, const std::string& name, std::vector<res::Error>* errors)
{
    std::lock_guard g(lock());
    // All compiled texts are parsed first, so an id that clashes with any of them counts as a
    // duplicate.
    res::Script& s = wholeScript();
    // Parse into a copy so that a faulty script leaves nothing behind.
    res::Script copy = s;
    std::vector<res::Error> errs;
    if (!res::parse(text, name, copy, errs)) {
        if (errors)
            *errors = errs;
        return false;
    }
    // Parse again into the live script, so that definitions handed out earlier stay where they are.
    errs.clear();
    return res::parse(text, name, s, errs);
}

// The pointer is used after the lock is released; map nodes do not move when later parses add
// entries. Null means the id is not defined.
const res::DialogDef* Resources::dialog(int id)
{
    std::lock_guard g(lock());
    auto& m = scriptWith(Dialog, id).dialogs;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const res::MenuDef* Resources::menu(int id)
{
    std::lock_guard g(lock());
    auto& m = scriptWith(Menu, id).menus;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const res::AcceleratorTable* Resources::accelerators(int id)
{
    std::lock_guard g(lock());
    auto& m = scriptWith(Accelerators, id).accelerators;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

// A missing id gives an empty string; hasString tells that from a string defined as empty.
RWCString Resources::string(int id)
{
    std::lock_guard g(lock());
    auto& m = scriptWith(String, id).strings;
    auto it = m.find(id);
    return it == m.end() ? RWCString() : it->second;
}

bool Resources::hasString(int id)
{
    std::lock_guard g(lock());
    return scriptWith(String, id).strings.count(id) > 0;
}

std::vector<RWCString> Resources::stringList(int id)
{
    std::lock_guard g(lock());
    auto& m = scriptWith(StringList, id).stringLists;
    auto it = m.find(id);
    return it == m.end() ? std::vector<RWCString>{} : it->second;
}

std::vector<unsigned char> Resources::rcdata(int id)
{
    std::lock_guard g(lock());
    auto& m = scriptWith(RcData, id).rcdata;
    auto it = m.find(id);
    return it == m.end() ? std::vector<unsigned char>{} : it->second;
}

const res::ImageDef* Resources::image(res::ImageDef::Type type, int id)
{
    std::lock_guard g(lock());
    return scriptWith(imageKind(type), id).image(type, id);
}

std::vector<unsigned char> Resources::imageBytes(res::ImageDef::Type type, int id)
{
    std::lock_guard g(lock());
    auto it = store().images.find({static_cast<int>(type), id});
    return it == store().images.end() ? std::vector<unsigned char>{}
                                      : std::vector<unsigned char>(it->second.begin(), it->second.end());
}

// Parses every remaining compiled text first, so their faults are included. Faults from addText go
// to its caller instead.
const std::vector<res::Error>& Resources::errors()
{
    std::lock_guard g(lock());
    wholeScript();
    return store().errors;
}

} // namespace kit::gui
