#include "kit/win/SecretStore.h"

#include "kit/win/Folders.h"
#include "kit/win/Log.h"
#include "kit/win/Paths.h"

#include <cerrno>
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

std::optional<RWCString> SecretStore::get(const RWCString& name)
{
    std::lock_guard lock(secretMutex);
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return std::nullopt;
    const auto it = entries.find(name.str());
    if (it == entries.end())
        return std::nullopt;
    return RWCString(it->second);
}

bool SecretStore::set(const RWCString& name, const RWCString& value)
{
    std::lock_guard lock(secretMutex);
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return false;
    entries[name.str()] = value.str();
    return save(entries);
}

bool SecretStore::remove(const RWCString& name)
{
    std::lock_guard lock(secretMutex);
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return false;
    if (entries.erase(name.str()) == 0)
        return true;
    return save(entries);
}

bool SecretStore::removeBranch(const RWCString& name, bool* removedAny)
{
    if (removedAny)
        *removedAny = false;
    std::lock_guard lock(secretMutex);
    std::map<std::string, std::string> entries;
    if (!load(entries))
        return false;
    const std::string& key = name.str();
    const std::string below = key + "\\";
    std::size_t removed = entries.erase(key);
    for (auto it = entries.lower_bound(below); it != entries.end() && it->first.starts_with(below);) {
        it = entries.erase(it);
        ++removed;
    }
    if (removed == 0)
        return true;
    if (removedAny)
        *removedAny = true;
    return save(entries);
}

} // namespace kit
