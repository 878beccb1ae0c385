/*
 * Turns path texts into one common form and does the program's file work on top of the kit's file
 * functions. getFullPath is the base: it gives a lower-case absolute path with backslashes,
 * splitPath cuts that into drive, directory, name and extension, and the small getters each return
 * one of these parts. Deleting and copying by pattern run a findFile loop and put the found names
 * back on the folder of the pattern. Two things are kept between calls: the text of the program
 * folder, guarded by a mutex, and the program caption.
 */
#include "core/Files.h"
#include "core/ShownNames.h"

#include "core/NumberUtil.h"
#include "core/StringUtil.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Folders.h"
#include "kit/win/Paths.h"
#include "kit/win/Registry.h"
#include "kit/ui/Gateway.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isSep(char c) { return c == '\\' || c == '/'; }

bool hasDrive(const RWCString& p)
{
    const unsigned char c = static_cast<unsigned char>(p[0]);
    return p.length() >= 2 && p[1] == ':' && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

RWCString currentFolderText()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? RWCString() : kit::pathText(cwd);
}

// 0 means the current drive and 1 to 26 mean a to z, so 3 gives 'a' + 2, "c:\". Other numbers give
// the empty text, which the disk space functions turn into 0.
RWCString driveText(int driveNumber)
{
    if (driveNumber == 0)
        return getDrive(currentFolderText()) + "\\";
    if (driveNumber < 1 || driveNumber > 26)
        return {};
    return RWCString(1, static_cast<char>('a' + driveNumber - 1)) + ":\\";
}

RWCString twoDigits(long v)
{
    return padLeftZero(intToString(static_cast<int>(v)), 2);
}

bool allDigits(const RWCString& t, std::size_t n)
{
    if (t.length() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (t[i] < '0' || t[i] > '9')
            return false;
    return true;
}

// The file name part of a path text as written (case kept): base name and extension.
void nameParts(const RWCString& path, RWCString& base, RWCString& ext)
{
    const std::size_t cut = path.str().find_last_of("\\/:");
    const RWCString name = cut == std::string::npos ? path : path(cut + 1);
    // The last dot decides and stays with the extension: "a.b.TXT" gives "a.b" and ".TXT". Base
    // plus extension is therefore the whole name again, which copyFiles relies on.
    const std::size_t dot = name.last('.');
    base = dot == RW_NPOS ? name : name(0, dot);
    ext = dot == RW_NPOS ? RWCString() : name(dot);
}

} // namespace

// ---- the running program ----

RWCString getProgramFilePath()
{
    return makePath(getProgramFolder(), "\\" + kit::fromUtf8(kit::folders().executable().filename().string()));
}

RWCString getProgramFolder()
{
    // Asked for by every settings object and page file name: the text is made again only when the
    // drive mappings it follows may have changed, which they do only with the registry.
    static std::mutex mutex;
    static std::uint64_t stamp = 0;
    static std::filesystem::path folder;
    static RWCString text;
    static bool valid = false;
    // Read before the text is made: if the registry changes in the meantime, the stored stamp is
    // already old and the next call makes the text again.
    const std::uint64_t now = kit::Registry::changeStamp();
    const std::filesystem::path& current = kit::folders().programFolder();
    {
        std::lock_guard lock(mutex);
        if (valid && stamp == now && folder == current)
            return text;
    }
    // Made without holding the lock, so the path work does not hold up other threads. Two threads
    // that both find the text outdated each make their own, and the later one is kept.
    RWCString made = getFullPath(kit::pathText(current));
    std::lock_guard lock(mutex);
    stamp = now;
    folder = current;
    text = made;
    valid = true;
    return made;
}

RWCString getProgramName()
{
    return toLowerSwedish(kit::fromUtf8(kit::folders().programName()));
}

namespace {
RWCString& programCaption()
{
    static RWCString caption;
    return caption;
}
} // namespace

// A caption set by setProgramCaption wins; otherwise the program name gets a capital first letter,
// "faktura" giving "Faktura". Setting an empty caption brings the derived one back.
RWCString getProgramCaption()
{
    if (!programCaption().isNull())
        return programCaption();
    RWCString name = getProgramName();
    if (!name.isNull())
        name = toUpperSwedish(name(0, 1)) + name(1);
    return name;
}

void setProgramCaption(const RWCString& name)
{
    programCaption() = name;
}

RWCString getUserName()
{
    return toLowerSwedish(kit::userName());
}

RWCString getLastErrorText()
{
    return kit::lastErrorText();
}

RWCString getMyDocumentsFolder()
{
    bool usable = true;
    const fs::path& docs = kit::folders().documentsFolder();
    std::error_code ec;
    if (docs.empty() || !fs::is_directory(docs, ec))
        return {};
    // The kit reports through the flag whether the path text can be used; if not, the caller gets
    // the empty text, just as for a missing folder.
    const RWCString text = kit::pathText(docs, &usable);
    return usable ? text : RWCString();
}

RWCString quoteText(RWCString text)
{
    return "\"" + text + "\"";
}

// ---- paths ----

RWCString getFullPath(RWCString path)
{
    if (path.isNull())
        return getFullPath(currentFolderText());
    const std::string& s = path.str();
    // Network paths with two leading separators and texts holding a zero byte have no full form
    // here; callers get the empty text.
    if (s.find('\0') != std::string::npos || (s.size() >= 2 && isSep(s[0]) && isSep(s[1])))
        return {};
    RWCString prefix;
    std::size_t from = 0;
    // What follows a drive is counted from its root, not from a current folder of that drive:
    // "c:x" gives "c:\x".
    if (hasDrive(path)) {
        prefix = path(0, 2);
        from = 2;
    } else if (!isSep(s[0])) {
        const RWCString cwd = currentFolderText();
        if (cwd.isNull())
            return {};
        // The joined text goes through the function again, so dots in the relative part can climb
        // into the current folder: "..\x" in "c:\a\b" gives "c:\a\x".
        return getFullPath(cwd + "\\" + path);
    }
    std::vector<std::string> parts;
    std::size_t i = from;
    while (i < s.size()) {
        while (i < s.size() && isSep(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !isSep(s[j]))
            ++j;
        const std::string part = s.substr(i, j - i);
        if (part == "..") {
            // At the root there is nothing left to remove and ".." is dropped: "c:\..\x" gives
            // "c:\x".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j;
    }
    RWCString out = prefix;
    for (const std::string& p : parts)
        out += "\\" + RWCString(p);
    // Reached for a root without a drive. A drive root keeps its prefix and comes out as "c:",
    // without a backslash, so callers can append "\" and a name.
    if (out.isNull())
        out = "\\";
    return toLowerSwedish(out);
}

// Joined in order, the four results give the lower-cased path again: "c:\data\a.b.txt" gives "c:",
// "\data\", "a.b" and ".txt". The path is taken by value, so a caller may pass the same variable
// as one of the results.
void splitPath(RWCString path, RWCString& drive, RWCString& directory, RWCString& fileName, RWCString& extension)
{
    drive = directory = fileName = extension = RWCString();
    RWCString p = toLowerSwedish(path);
    if (p.isNull())
        return;
    if (hasDrive(p)) {
        drive = p(0, 2);
        p = p(2);
    }
    const std::size_t cut = p.str().find_last_of("\\/");
    if (cut != std::string::npos) {
        directory = p(0, cut + 1);
        p = p(cut + 1);
    }
    // Searched only after the directory is cut off, so a dot in a folder name does not start an
    // extension. A name such as ".profile" is all extension, with an empty file name.
    const std::size_t dot = p.last('.');
    if (dot != RW_NPOS) {
        fileName = p(0, dot);
        extension = p(dot);
    } else {
        fileName = p;
    }
}

RWCString getDrive(RWCString path)
{
    RWCString d, dir, name, ext;
    splitPath(getFullPath(path), d, dir, name, ext);
    return d;
}

RWCString getDirectory(RWCString path)
{
    RWCString d, dir, name, ext;
    splitPath(getFullPath(path), d, dir, name, ext);
    return dir;
}

RWCString getFileBaseName(RWCString path)
{
    if (path.isNull())
        return {};
    RWCString d, dir, name, ext;
    splitPath(getFullPath(path), d, dir, name, ext);
    return name;
}

// getFullPath would lower the case, so the name is taken from the disk as it is spelled there. If
// the file is missing, or its name cannot be converted without loss, the last part of the given
// text is used.
RWCString getShownFileName(RWCString path)
{
    if (path.isNull())
        return {};
    std::error_code ec;
    const fs::path onDisk = kit::resolve(path);
    if (!onDisk.empty() && fs::exists(onDisk, ec)) {
        bool lossless = true;
        const RWCString name = kit::fromUtf8(onDisk.filename().string(), &lossless);
        if (lossless && !name.isNull())
            return name;
    }
    const std::size_t cut = path.str().find_last_of("\\/:");
    return cut == std::string::npos ? path : path(cut + 1);
}

RWCString getShownFileBaseName(RWCString path)
{
    const RWCString name = getShownFileName(path);
    const std::size_t dot = name.last('.');
    // A leading dot does not start an extension here: ".profile" is shown whole, while
    // getFileBaseName gives the empty text for it.
    return dot == RW_NPOS || dot == 0 ? name : name(0, dot);
}

RWCString getFileExtension(RWCString path)
{
    if (path.isNull())
        return {};
    RWCString d, dir, name, ext;
    splitPath(getFullPath(path), d, dir, name, ext);
    return ext;
}

RWCString getFolderOfPath(RWCString path)
{
    RWCString d, dir, name, ext;
    splitPath(getFullPath(path), d, dir, name, ext);
    if (d.isNull() && dir.isNull())
        return {};
    // The second pass takes off the trailing backslash: "c:" and "\data\" give "c:\data", and a
    // file in the root gives "c:".
    return getFullPath(d + dir);
}

int getDriveNumber(RWCString path)
{
    const RWCString full = getFullPath(path);
    if (!hasDrive(full))
        return 0;
    // getFullPath has lowered the letter, so 'c', 0x63, gives 3. This is the numbering that
    // driveText reads.
    return (full[0] & 0x7F) - 0x60;
}

// No separator is put in: the name must bring its own leading backslash, as makeFilePath and
// getFreeFileName see to. Only a doubled one is removed, so "c:\data\" and "\x" give "c:\data\x".
RWCString makePath(RWCString folder, RWCString name)
{
    if (isBlank(folder) && isBlank(name))
        return {};
    if (folder.length() >= 2 && folder[folder.length() - 1] == '\\' && name[0] == '\\')
        name = dropFirstChar(name);
    RWCString d, dir, base, ext;
    splitPath(folder, d, dir, base, ext);
    if (!d.isNull() && dir.isNull() && base.isNull() && ext.isNull())
        folder = d;
    return toLowerSwedish(folder + name);
}

RWCString makeFilePath(RWCString folder, RWCString name, RWCString suffix)
{
    return makePath(folder, "\\" + name + suffix);
}

RWCString getShortPath(RWCString path)
{
    // There are no separate short names: an existing path is its own short form.
    return kit::exists(path) ? path : RWCString();
}

RWCString getTempFileName(RWCString prefix)
{
    return toLowerSwedish(kit::createTempFile(prefix));
}

// Tries the numbers 0 to 99999 after the base name: with "rapport0.txt" taken, the answer is
// "rapport1.txt". The file is not created, so a second call before the caller creates it gives the
// same name. The empty text means that all the numbers are taken.
RWCString getFreeFileName(RWCString folder, RWCString baseName, RWCString extension)
{
    if (!extension.isNull() && extension[0] != '.')
        extension = RWCString(".") + extension;
    for (int i = 0; i < 100000; ++i) {
        const RWCString candidate = makePath(folder, "\\" + baseName + intToString(i) + extension);
        if (!fileExists(candidate))
            return candidate;
    }
    return {};
}

// ---- tests and attributes ----

bool fileExists(RWCString name)
{
    return !name.isNull() && kit::exists(name);
}

bool fullPathExists(RWCString name)
{
    // An empty name becomes the current folder here, whereas fileExists answers false for it.
    return fileExists(getFullPath(name));
}

bool isWriteProtected(RWCString name)
{
    return kit::isWriteProtected(name);
}

bool setReadOnly(RWCString name)
{
    return kit::setReadOnly(name);
}

bool clearReadOnly(RWCString name)
{
    return kit::clearReadOnly(name);
}

std::time_t getFileTime(RWCString name)
{
    return static_cast<std::time_t>(kit::modificationTime(name));
}

std::int64_t getFileSize(RWCString name)
{
    return kit::fileSize(name);
}

bool setFileTime(RWCString name, std::time_t time)
{
    return kit::setModificationTime(name, time);
}

bool setFileDateTime(RWCString name, RWCString date, RWCString time)
{
    // Only the leading digits are checked and used, so a time given as HHMMSS is accepted and its
    // seconds are dropped.
    if (!allDigits(date, 8) || !allDigits(time, 4))
        return false;
    std::tm t{};
    t.tm_year = stringToLong(date(0, 4)) - 1900;
    t.tm_mon = stringToLong(date(4, 2)) - 1;
    t.tm_mday = stringToLong(date(6, 2));
    t.tm_hour = stringToLong(time(0, 2));
    t.tm_min = stringToLong(time(2, 2));
    t.tm_sec = 0;
    t.tm_isdst = -1; // the C library knows whether summer time applies on that day
    // Reads the fields as local time and carries values that are out of range: 20240231 becomes 2
    // March 2024 rather than an error.
    const std::time_t value = std::mktime(&t);
    if (value == static_cast<std::time_t>(-1))
        return false;
    return setFileTime(name, value);
}

// Local date as YYYYMMDD. Together with the HHMM text of getFileTimeText it has the shape that
// setFileDateTime takes.
RWCString getFileDateText(RWCString name)
{
    if (!fileExists(name))
        return {};
    const std::time_t t = getFileTime(name);
    std::tm lt{};
    localtime_r(&t, &lt);
    return intToString(lt.tm_year + 1900) + twoDigits(lt.tm_mon + 1) + twoDigits(lt.tm_mday);
}

RWCString getFileTimeText(RWCString name)
{
    if (!fileExists(name))
        return {};
    const std::time_t t = getFileTime(name);
    std::tm lt{};
    localtime_r(&t, &lt);
    return twoDigits(lt.tm_hour) + twoDigits(lt.tm_min);
}

std::uint64_t getFreeDiskSpace(int driveNumber)
{
    const RWCString drive = driveText(driveNumber);
    return drive.isNull() ? 0 : kit::freeSpace(drive);
}

std::uint64_t getDiskSize(int driveNumber)
{
    const RWCString drive = driveText(driveNumber);
    return drive.isNull() ? 0 : kit::totalSpace(drive);
}

// ---- folders and files ----

bool createFolderPath(RWCString path)
{
    if (isBlank(path))
        return false;
    return kit::createFolderPath(getFullPath(path));
}

bool removeFolder(RWCString path)
{
    return kit::removeFolder(getFullPath(path));
}

// The search lives in the handle: call once with a nonzero `first`, then with 0 and the same
// handle until the result is false. The pattern is used by the first call only.
bool findFile(RWCString pattern, kit::FindData& record, kit::FindFile& handle, int first)
{
    return first ? handle.first(pattern, record) : handle.next(record);
}

bool deleteFiles(RWCString pattern)
{
    const RWCString folder = getFolderOfPath(pattern);
    kit::FindFile search;
    kit::FindData found;
    bool ok = true;
    for (bool more = findFile(pattern, found, search, 1); more; more = findFile(pattern, found, search, 0)) {
        if (found.attributes & kit::attrDirectory)
            continue;
        // The removal stands before `&& ok` so that it still runs after an earlier failure; one
        // file that cannot be removed does not stop the others. No match at all gives true.
        ok = kit::removeFile(folder + "\\" + found.name) && ok;
    }
    return ok;
}

// The destination is a file name or pattern, not a folder: "d:\b" means a file "b" in the root of
// d.
bool copyFiles(RWCString sourcePattern, RWCString destination)
{
    if (sourcePattern == destination)
        return false;
    RWCString srcBase, srcExt, dstBase, dstExt;
    nameParts(sourcePattern, srcBase, srcExt);
    nameParts(destination, dstBase, dstExt);
    const RWCString srcFolder = getFolderOfPath(sourcePattern);
    const RWCString dstFolder = getFolderOfPath(destination);
    kit::FindFile search;
    kit::FindData found;
    bool ok = true;
    for (bool more = findFile(sourcePattern, found, search, 1); more; more = findFile(sourcePattern, found, search, 0)) {
        if (found.attributes & kit::attrDirectory)
            continue;
        RWCString foundBase, foundExt;
        nameParts(found.name, foundBase, foundExt);
        // A "*" is filled from the found file only when source and destination both have it in
        // that place. Copying "*.txt" to "*.bak" keeps the base and changes the extension, so
        // "x.txt" becomes "x.bak".
        const RWCString base = dstBase == "*" && srcBase == "*" ? foundBase : dstBase;
        const RWCString ext = dstExt == ".*" && srcExt == ".*" ? foundExt : dstExt;
        ok = kit::copyFile(srcFolder + "\\" + found.name, dstFolder + "\\" + base + ext) && ok;
    }
    return ok;
}

bool deleteToRecycleBin(RWCString path)
{
    if (path.isNull() || path.length() > 258)
        return false;
    return kit::moveToTrash(path);
}

// `size` counts the closing zero, and a longer line comes in pieces over several calls. The
// newline is kept, so an empty line returns 1, while 0 means end of input, a zero byte or no room.
// "ab\r\n" gives "ab\n" and 3; a carriage return without a newline after it stays in the text.
int readStreamLine(kit::TextFile& input, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    int n = 0;
    while (n < size - 1) {
        const int c = input.get();
        if (c < 0 || c == 0)
            break;
        if (c == '\r' && input.peek() == '\n')
            continue;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[n] = '\0';
    return n;
}

bool saveDibAsBitmapFile(RWCString fileName, const void* block, std::size_t blockSize)
{
    const auto* b = static_cast<const unsigned char*>(block);
    // The fields read below reach up to byte 15, the bit count being at 14 and 15, so a shorter
    // block is left alone.
    if (!b || blockSize < 16)
        return true;
    // Put together byte by byte, low byte first, so the block needs no alignment and the byte
    // order of the machine does not matter.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    const std::uint32_t headerSize = u32(0);
    const std::uint32_t bitCount = u16(14);
    const std::uint32_t paletteEntries = (bitCount == 1 || bitCount == 4 || bitCount == 8) ? (1u << bitCount) : 0;
    const std::uint32_t fileSize = static_cast<std::uint32_t>(blockSize) + 14;
    // Where the pixels begin, counted from the start of the file: with a 40-byte header and 8 bits
    // per pixel, 40 + 4 * 256 + 14 = 1078.
    const std::uint32_t offset = headerSize + 4 * paletteEntries + 14;
    unsigned char header[14] = {'B', 'M'};
    for (int i = 0; i < 4; ++i) {
        header[2 + i] = static_cast<unsigned char>(fileSize >> (8 * i));
        header[10 + i] = static_cast<unsigned char>(offset >> (8 * i));
    }
    kit::AtomicFile out(fileName);
    // Committed only when both the file header and the block were written in full.
    if (out.write(header, sizeof header) && out.write(block, blockSize))
        out.commit();
    return true;
}

// ---- sounds ----

CSound::CSound(RWCString name, int inProgramFolder)
    : fileName(inProgramFolder ? getProgramFolder() + "\\" + name : name)
{
}

// Plays the name fixed by the constructor: a path in the program folder as it was then, or the
// name exactly as given.
void CSound::play()
{
    // A sound is never a question: without a gateway (a tool, a worker) it is simply not played.
    if (kit::hasGateway())
        kit::gateway().playSound(fileName);
}
