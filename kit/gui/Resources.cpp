#include "kit/gui/Resources.h"

#include <map>
#include <mutex>

namespace kit::gui {

namespace {

struct Store {
    std::vector<std::pair<std::string, RWCString>> pending;   // compiled texts not parsed yet
    std::map<std::pair<int, int>, std::vector<unsigned char>> images;
    res::Script script;
    std::vector<res::Error> errors;
};

Store& store()
{
    static Store s;
    return s;
}

std::recursive_mutex& lock()
{
    static std::recursive_mutex m;
    return m;
}

// Compiled scripts are parsed at first use, not during static initialisation.
res::Script& script()
{
    Store& s = store();
    if (!s.pending.empty()) {
        auto pending = std::move(s.pending);
        s.pending.clear();
        for (auto& [name, text] : pending)
            res::parse(text, name, s.script, s.errors);
    }
    return s.script;
}

} // namespace

void Resources::addCompiledText(const char* name, const unsigned char* bytes, std::size_t size)
{
    std::lock_guard g(lock());
    store().pending.emplace_back(name, RWCString(reinterpret_cast<const char*>(bytes), size));
}

void Resources::addCompiledImage(int type, int id, const unsigned char* bytes, std::size_t size)
{
    std::lock_guard g(lock());
    store().images[{type, id}] = std::vector<unsigned char>(bytes, bytes + size);
}

bool Resources::addText(const RWCString& text, const std::string& name, std::vector<res::Error>* errors)
{
    std::lock_guard g(lock());
    res::Script& s = script();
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

const res::DialogDef* Resources::dialog(int id)
{
    std::lock_guard g(lock());
    auto& m = script().dialogs;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const res::MenuDef* Resources::menu(int id)
{
    std::lock_guard g(lock());
    auto& m = script().menus;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

const res::AcceleratorTable* Resources::accelerators(int id)
{
    std::lock_guard g(lock());
    auto& m = script().accelerators;
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

RWCString Resources::string(int id)
{
    std::lock_guard g(lock());
    auto& m = script().strings;
    auto it = m.find(id);
    return it == m.end() ? RWCString() : it->second;
}

bool Resources::hasString(int id)
{
    std::lock_guard g(lock());
    return script().strings.count(id) > 0;
}

std::vector<RWCString> Resources::stringList(int id)
{
    std::lock_guard g(lock());
    auto& m = script().stringLists;
    auto it = m.find(id);
    return it == m.end() ? std::vector<RWCString>{} : it->second;
}

std::vector<unsigned char> Resources::rcdata(int id)
{
    std::lock_guard g(lock());
    auto& m = script().rcdata;
    auto it = m.find(id);
    return it == m.end() ? std::vector<unsigned char>{} : it->second;
}

const res::ImageDef* Resources::image(res::ImageDef::Type type, int id)
{
    std::lock_guard g(lock());
    return script().image(type, id);
}

std::vector<unsigned char> Resources::imageBytes(res::ImageDef::Type type, int id)
{
    std::lock_guard g(lock());
    auto it = store().images.find({static_cast<int>(type), id});
    return it == store().images.end() ? std::vector<unsigned char>{} : it->second;
}

const std::vector<res::Error>& Resources::errors()
{
    std::lock_guard g(lock());
    script();
    return store().errors;
}

} // namespace kit::gui
