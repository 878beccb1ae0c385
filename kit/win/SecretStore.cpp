#include "kit/win/SecretStore.h"

#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/Module.h"
#include "kit/win/Paths.h"
#include "kit/win/SecretServiceLibrary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kit {

namespace {

// The settings that hold passwords, as "section\key" (folded).
const char* const secretSettings[] = {
    "internet\\ftppassword",
    "internet\\proxypassword",
    "internet\\ftpklientlosenord",
    "databas\\losenord",
    "anvandarinfo\\kvistberglosenord",
    "anvandarinfo\\uppdateringlosenord",
};

std::mutex secretMutex;
std::string failedBus; // the session bus whose Secret Service did not answer

fs::path storeFile() { return folders().dataFolder() / "secrets"; }

std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool unhex(const std::string& h, std::string& out)
{
    if (h.size() % 2)
        return false;
    out.clear();
    for (std::size_t i = 0; i < h.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = h[i + k];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else return false;
        }
        out += static_cast<char>(v);
    }
    return true;
}

// False when the file exists but is not ours alone.
bool load(std::map<std::string, std::string>& entries)
{
    const fs::path p = storeFile();
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        log("Lösenordsfilen har fel ägare eller behörighet och används inte.");
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const auto sp = line.find(' ');
        std::string name, value;
        if (sp != std::string::npos && unhex(line.substr(0, sp), name) && unhex(line.substr(sp + 1), value))
            entries[name] = value;
    }
    return true;
}

bool save(const std::map<std::string, std::string>& entries)
{
    const fs::path p = storeFile();
    std::string body;
    for (const auto& [name, value] : entries)
        body += hex(name) + " " + hex(value) + "\n";
    std::string tmpl = p.string() + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0
        && ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmpl.c_str(), p.c_str()) == 0)
        return true;
    ::unlink(tmpl.c_str());
    return false;
}

} // namespace

bool isSecretKey(const RWCString& keyPath)
{
    const std::string folded = foldCase(keyPath).str();
    std::string s = folded;
    while (!s.empty() && s.back() == '\\')
        s.pop_back();
    for (const char* secret : secretSettings) {
        const std::string k = secret;
        if (s == k || (s.size() > k.size() && s.compare(s.size() - k.size(), k.size(), k) == 0
                       && s[s.size() - k.size() - 1] == '\\'))
            return true;
    }
    return false;
}

namespace {

// ---- the 0600 file: machines without the Secret Service, and the tests ----

std::optional<std::string> fileGet(const std::string& name)
{
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return std::nullopt;
    const auto it = entries.find(name);
    if (it == entries.end())
        return std::nullopt;
    return it->second;
}

bool fileSet(const std::string& name, const std::string& value)
{
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return false;
    entries[name] = value;
    return save(entries);
}

bool fileRemove(const std::string& name)
{
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return false;
    if (entries.erase(name) == 0)
        return true;
    return save(entries);
}

bool fileRemoveBranch(const std::string& key, bool& removedAny)
{
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return false;
    const std::string below = key + "\\";
    std::size_t removed = entries.erase(key);
    for (auto it = entries.lower_bound(below); it != entries.end() && it->first.starts_with(below);) {
        it = entries.erase(it);
        ++removed;
    }
    if (removed == 0)
        return true;
    removedAny = true;
    return save(entries);
}

// ---- the desktop's Secret Service ----

// The service's table while the desktop offers it: never when VELTORAN_SECRET_STORE is "file" or no
// session bus is named (asking for one would start a bus), nor when libsecret is not installed, nor
// once the service of that bus has failed to answer.
const secretservice::Functions* service()
{
    const char* choice = std::getenv("VELTORAN_SECRET_STORE");
    if (choice && std::strcmp(choice, "file") == 0)
        return nullptr;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus || failedBus == bus)
        return nullptr;
    auto fn = reinterpret_cast<secretservice::FunctionsFn>(
        moduleSymbol(secretservice::moduleFile, secretservice::functionsSymbol));
    return fn ? fn(secretservice::interfaceVersion) : nullptr;
}

// Remembers that the service of the current bus did not answer, so the file serves from now on.
void serviceFailed()
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    failedBus = bus ? bus : "";
    log("Lösenordstjänsten svarar inte; lösenorden sparas i lösenordsfilen.");
}

} // namespace

// With the Secret Service the passwords are kept there; one still in the file (saved before the
// service was there) is read from it until it is set again, which moves it to the service.
std::optional<RWCString> SecretStore::get(const RWCString& name)
{
    std::lock_guard lock(secretMutex);
    if (const secretservice::Functions* s = service()) {
        std::string value;
        const int r = s->lookup(name.str().c_str(), value);
        if (r > 0)
            return RWCString(value);
        if (r < 0)
            serviceFailed();
    }
    if (auto v = fileGet(name.str()))
        return RWCString(*v);
    return std::nullopt;
}

bool SecretStore::set(const RWCString& name, const RWCString& value)
{
    std::lock_guard lock(secretMutex);
    if (const secretservice::Functions* s = service()) {
        const std::string label = "Veltoran " + name.str();
        if (s->store(name.str().c_str(), label.c_str(), value.str().c_str()) > 0) {
            fileRemove(name.str()); // an older copy in the file is no longer read
            return true;
        }
        serviceFailed();
    }
    return fileSet(name.str(), value.str());
}

bool SecretStore::remove(const RWCString& name)
{
    std::lock_guard lock(secretMutex);
    bool ok = true;
    if (const secretservice::Functions* s = service())
        if (s->clear(name.str().c_str()) < 0) {
            serviceFailed();
            ok = false;
        }
    return fileRemove(name.str()) && ok;
}

bool SecretStore::removeBranch(const RWCString& name, bool* removedAny)
{
    bool any = false;
    bool ok = true;
    {
        std::lock_guard lock(secretMutex);
        if (const secretservice::Functions* s = service()) {
            int removed = 0;
            if (s->clearBranch(name.str().c_str(), &removed) < 0) {
                serviceFailed();
                ok = false;
            }
            any = removed != 0;
        }
        ok = fileRemoveBranch(name.str(), any) && ok;
    }
    if (removedAny)
        *removedAny = any;
    return ok;
}

} // namespace kit
