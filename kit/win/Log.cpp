#include "kit/win/Log.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Files.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kit {

namespace {

fs::path logPath()
{
    const Folders& f = folders();
    std::string name = f.programName();
    for (char& c : name)
        c = foldChar(c);
    return f.dataFolder() / "log" / (name.empty() ? std::string("veltoran.log") : name + ".log");
}

RWCString trimmed(const RWCString& t)
{
    const std::string& s = t.str();
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return RWCString(std::string_view(s).substr(b, e - b));
}

std::vector<RWCString> readLines(const fs::path& p)
{
    std::vector<RWCString> lines;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return lines;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t i = 0;
    while (i < all.size()) {
        std::size_t j = all.find('\n', i);
        if (j == std::string::npos)
            j = all.size();
        std::string line = all.substr(i, j - i);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.emplace_back(std::move(line));
        i = j + 1;
    }
    return lines;
}

bool isSection(const RWCString& line, RWCString* name)
{
    const RWCString t = trimmed(line);
    if (t.length() < 2 || t[0] != '[')
        return false;
    const std::size_t close = t.first(']');
    if (close == RW_NPOS)
        return false;
    if (name)
        *name = trimmed(t(1, close - 1));
    return true;
}

bool keyOf(const RWCString& line, RWCString& key, RWCString& value)
{
    const std::size_t eq = line.first('=');
    if (eq == RW_NPOS)
        return false;
    key = trimmed(line(0, eq));
    value = trimmed(line(eq + 1));
    return true;
}

} // namespace

void logAppend(const RWCString& text)
{
    const fs::path p = logPath();
    // The folder is made only when the file cannot be opened: a calculation may log a line for every
    // field it cannot read.
    std::FILE* f = std::fopen(p.c_str(), "ab");
    if (!f) {
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
        f = std::fopen(p.c_str(), "ab");
    }
    if (!f)
        return;
    std::string s;
    for (char c : text.str()) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
}

void log(const RWCString& line)
{
    logAppend(line + "\n");
}

IniFile::IniFile(const RWCString& name) : name_(name)
{
    // Only the file name counts: every profile file lives in the data folder.
    const std::size_t cut = name.str().find_last_of("\\/:");
    if (cut != std::string::npos)
        name_ = name(cut + 1);
    system_ = foldCase(name_) == "win.ini";
}

RWCString IniFile::readString(const RWCString& section, const RWCString& key) const
{
    if (system_ || name_.isNull() || name_ == "." || name_ == "..")
        return {};
    const RWCString wantSection = foldCase(trimmed(section));
    const RWCString wantKey = foldCase(trimmed(key));
    bool inSection = false;
    for (const RWCString& line : readLines(folders().dataFolder() / toUtf8(name_))) {
        RWCString s;
        if (isSection(line, &s)) {
            inSection = foldCase(s) == wantSection;
            continue;
        }
        RWCString k, v;
        if (inSection && keyOf(line, k, v) && foldCase(k) == wantKey) {
            if (v.length() >= 2 && v[0] == '"' && v[v.length() - 1] == '"')
                v = v(1, v.length() - 2);
            return v;
        }
    }
    return {};
}

bool IniFile::writeString(const RWCString& section, const RWCString& key, const RWCString& value)
{
    if (system_)
        return true;
    if (name_.isNull() || name_ == "." || name_ == ".." || trimmed(section).isNull() || trimmed(key).isNull()
        || section.first("]\r\n") != RW_NPOS || key.first("=\r\n") != RW_NPOS || value.first("\r\n") != RW_NPOS)
        return false;
    const fs::path p = folders().dataFolder() / toUtf8(name_);
    std::vector<RWCString> lines = readLines(p);
    while (!lines.empty() && lines.back().isNull())
        lines.pop_back();
    const RWCString wantSection = foldCase(trimmed(section));
    const RWCString wantKey = foldCase(trimmed(key));
    const RWCString entry = trimmed(key) + "=" + value;

    bool found = false, done = false;
    std::size_t insertAt = lines.size();
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        RWCString s;
        if (isSection(lines[i], &s)) {
            if (found)
                break; // the next section: the key was not in ours
            if (foldCase(s) == wantSection) {
                found = true;
                insertAt = i + 1;
            }
            continue;
        }
        RWCString k, v;
        if (!found)
            continue;
        if (keyOf(lines[i], k, v) && foldCase(k) == wantKey) {
            lines[i] = k + "=" + value; // the key keeps its spelling
            done = true;
        } else if (!trimmed(lines[i]).isNull()) {
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (!found) {
            if (!lines.empty())
                lines.emplace_back();
            lines.push_back("[" + trimmed(section) + "]");
            insertAt = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
    std::string out;
    for (const RWCString& l : lines)
        out += l.str() + "\r\n";
    AtomicFile file(pathText(p));
    return file.write(out.data(), out.size()) && file.commit();
}

} // namespace kit
