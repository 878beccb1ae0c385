#include "kit/win/Module.h"

#include "kit/win/Folders.h"

#include <dlfcn.h>

#include <map>
#include <string>
#include <mutex>
#include <vector>

namespace kit {

namespace {

std::mutex moduleMutex;

void* openModule(const std::string& fileName, const char* alsoTry)
{
    std::vector<std::string> candidates;
    if (!folders().executable().empty())
        candidates.push_back((folders().executable().parent_path() / fileName).string());
    candidates.push_back((folders().programFolder() / fileName).string());
    if (alsoTry && *alsoTry)
        candidates.push_back(alsoTry);
    candidates.push_back(fileName);
    for (const std::string& c : candidates)
        if (void* h = ::dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL))
            return h;
    return nullptr;
}

} // namespace

void* moduleSymbol(const char* fileName, const char* symbol, const char* alsoTry)
{
    std::lock_guard lock(moduleMutex);
    // A module that was not found is looked for again at the next use (the program folder may be
    // set later, as in tests).
    static std::map<std::string, void*> opened;
    void*& handle = opened[fileName];
    if (!handle)
        handle = openModule(fileName, alsoTry);
    return handle ? ::dlsym(handle, symbol) : nullptr;
}

} // namespace kit
