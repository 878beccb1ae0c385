/*
 * Chooses the spooler in use and implements two, one writing into a folder and one talking to
 * CUPS. Callers get it from spooler(), list printers with queues() and hand over a finished PDF
 * with submit(). The CUPS listing holds only name, port and default mark, and describe() fills in
 * one queue's features later; the folder's queues carry theirs from the start. CUPS is reached
 * through a function table from a module loaded at run time, without which the list is empty and
 * submissions fail.
 */
#include "kit/print/Spooler.h"

#include "kit/print/CupsLibrary.h"

#include "kit/tools/CodePage.h"
#include "kit/win/Log.h"
#include "kit/win/Module.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kit::print {

Spooler::~Spooler() = default;

// Compares the keyword in lower case, so "Tray-2" gives 2. An unlisted keyword gets 256 plus its
// index, for instance 259 at index 3, which keeps it clear of the table's numbers but ties it to
// the slot's place in the list.
int binOfSlotKeyword(const std::string& keyword, int index)
{
    std::string k;
    for (char c : keyword)
        k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Row {
        const char* keyword;
        int bin;
    };
    static const Row rows[] = {
        {"auto", 7},          {"automatic", 7},   {"autoselect", 7},     {"default", 7},
        {"main", 1},          {"upper", 1},       {"top", 1},            {"tray-1", 1},
        {"tray1", 1},         {"only-one", 1},    {"onlyone", 1},        {"lower", 2},
        {"bottom", 2},        {"tray-2", 2},      {"tray2", 2},          {"middle", 3},
        {"tray-3", 3},        {"tray3", 3},       {"manual", 4},         {"manualfeed", 4},
        {"by-pass-tray", 4},  {"multipurpose", 4}, {"envelope", 5},      {"tractor", 8},
        {"large-capacity", 11}, {"largecapacity", 11}, {"cassette", 14}, {"formsource", 15},
    };
    for (const Row& r : rows)
        if (k == r.keyword)
            return r.bin;
    return 256 + index;
}

// ---------------------------------------------------------------- the folder spooler

namespace {

// Empty parts in the middle are kept, but nothing follows a final separator: "a;;b;" gives "a", ""
// and "b". An empty text gives no parts, so queues() skips empty lines before it reads the first
// one.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        parts.push_back(cur);
    return parts;
}

// Also drops the carriage return of a Windows line ending; tabs stay.
std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    return s;
}

InputSlot slotOf(const std::string& keyword, int index)
{
    return InputSlot{binOfSlotKeyword(keyword, index), keyword, kit::fromUtf8(keyword)};
}

} // namespace

FolderSpooler::FolderSpooler(std::string folder) : folder_(std::move(folder)) {}

// Each line of queues.txt reads name;duplex;a3;slots, and fields left off at the end count as
// missing features. "Laser;1;0;tray-1,manual" is a duplex queue without A3 whose slots have bins 1
// and 4. The first queue listed is the default.
std::vector<QueueInfo> FolderSpooler::queues()
{
    std::vector<QueueInfo> result;
    std::ifstream in(std::filesystem::path(folder_) / "queues.txt");
    std::string line;
    while (in && std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = split(line, ';');
        QueueInfo q;
        q.name = kit::fromUtf8(trim(f[0]));
        q.port = "file:";
        q.duplex = f.size() > 1 && trim(f[1]) == "1";
        q.a3 = f.size() > 2 && trim(f[2]) == "1";
        if (f.size() > 3) {
            int i = 0;
            for (const std::string& k : split(f[3], ','))
                if (!trim(k).empty())
                    q.inputSlots.push_back(slotOf(trim(k), i++));
        }
        q.isDefault = result.empty();
        result.push_back(std::move(q));
    }
    // Only a file that cannot be opened gives the single queue "Spool"; one that opens but lists
    // nothing means no printers.
    if (result.empty() && !in.is_open()) {
        QueueInfo q;
        q.name = "Spool";
        q.port = "file:";
        q.isDefault = true;
        int i = 0;
        for (const char* k : {"auto", "tray-1", "tray-2", "manual"})
            q.inputSlots.push_back(slotOf(k, i++));
        result.push_back(std::move(q));
    }
    return result;
}

// Takes the first number from 0001 to 9999 for which neither file exists, so a lone PDF also
// blocks its number. False when the numbers run out, the copy fails or the options cannot be
// written.
bool FolderSpooler::submit(const QueueInfo& queue, const std::string& pdfPath, const RWCString& title,
                           const JobOptions& options)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    for (int n = 1; n < 10000; ++n) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "%04d", n);
        const fs::path pdf = fs::path(folder_) / (std::string(stem) + ".pdf");
        const fs::path opt = fs::path(folder_) / (std::string(stem) + ".options");
        if (fs::exists(opt, ec) || fs::exists(pdf, ec))
            continue;
        if (!fs::copy_file(pdfPath, pdf, ec))
            return false;
        // Written after the PDF because jobs() recognises a job by its options file.
        std::ofstream out(opt);
        out << "title=" << kit::toUtf8(title) << "\n";
        out << "queue=" << kit::toUtf8(queue.name) << "\n";
        for (const auto& [k, v] : options)
            out << k << "=" << v << "\n";
        return static_cast<bool>(out.flush());
    }
    return false;
}

// Reads back what submit() wrote, from 0001 up to the first number without an options file.
std::vector<FolderSpooler::Job> FolderSpooler::jobs(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<Job> result;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "%04d", n);
        const fs::path opt = fs::path(folder) / (std::string(stem) + ".options");
        if (!fs::exists(opt, ec))
            break;
        Job job;
        job.pdfPath = (fs::path(folder) / (std::string(stem) + ".pdf")).string();
        std::ifstream in(opt);
        std::string line;
        while (std::getline(in, line)) {
            // Only the first equals sign separates, so a title such as "a=b" comes back whole.
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "title")
                job.title = value;
            else if (key == "queue")
                job.queue = value;
            else
                job.options[key] = value;
        }
        result.push_back(std::move(job));
    }
    return result;
}

// ---------------------------------------------------------------- CUPS

namespace {

std::string portOfUri(const char* uri)
{
    if (!uri)
        return {};
    const std::string u(uri);
    const auto scheme = u.find("://");
    if (scheme == std::string::npos)
        return u.substr(0, u.find(':') == std::string::npos ? u.size() : u.find(':') + 1);
    auto hostEnd = u.find_first_of("/:?", scheme + 3);
    std::string hostPart = u.substr(0, hostEnd == std::string::npos ? u.size() : hostEnd);
    // No user or password of the URI reaches the port text.
    const auto at = hostPart.find('@', scheme + 3);
    if (at != std::string::npos)
        hostPart = hostPart.substr(0, scheme + 3) + hostPart.substr(at + 1);
    return hostPart;
}

// The CUPS functions, from the module opened with the first use; null (logged once) when it is missing.
const cups::Functions* cupsLibrary()
{
    // A missing module and one that answers null for this interface version are treated alike, so
    // callers need a single null test.
    auto fn = reinterpret_cast<cups::FunctionsFn>(moduleSymbol(cups::moduleFile, cups::functionsSymbol));
    const cups::Functions* functions = fn ? fn(cups::interfaceVersion) : nullptr;
    static bool told = false;
    if (!functions && !told) {
        told = true;
        kit::log(RWCString("Skrivare kan inte nås: ") + cups::moduleFile + " saknas");
    }
    return functions;
}

class CupsSpooler : public Spooler {
public:
    std::vector<QueueInfo> queues() override
    {
        std::vector<QueueInfo> result;
        const cups::Functions* lib = cupsLibrary();
        if (!lib)
            return result;
        cups_dest_t* dests = nullptr;
        const int n = lib->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < n; ++i) {
            const cups_dest_t& d = dests[i];
            // An instance is a saved set of options for a printer, so taking it would list the
            // same name again.
            if (d.instance)
                continue;
            QueueInfo q;
            q.name = kit::fromUtf8(d.name);
            q.port = kit::fromUtf8(portOfUri(lib->cupsGetOption("device-uri", d.num_options, d.options)));
            q.isDefault = d.is_default != 0;
            result.push_back(std::move(q));
        }
        lib->cupsFreeDests(n, dests);
        return result;
    }

    // Looks the queue up again by name and overwrites only the features the printer reports. An
    // unknown queue, a printer that gives no information or an absent attribute leaves the earlier
    // values as they were.
    void describe(QueueInfo& queue) override
    {
        const cups::Functions* lib = cupsLibrary();
        if (!lib)
            return;
        const std::string name = kit::toUtf8(queue.name);
        cups_dest_t* dests = nullptr;
        const int n = lib->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        cups_dest_t* dest = lib->cupsGetDest(name.c_str(), nullptr, n, dests);
        if (dest) {
            if (cups_dinfo_t* info = lib->cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
                if (ipp_attribute_t* sides = lib->cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "sides")) {
                    queue.duplex = false;
                    // Comparing the first 9 characters accepts both the long-edge and the
                    // short-edge keyword.
                    for (int i = 0; i < lib->ippGetCount(sides); ++i)
                        if (std::strncmp(lib->ippGetString(sides, i, nullptr), "two-sided", 9) == 0)
                            queue.duplex = true;
                }
                if (ipp_attribute_t* media = lib->cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media")) {
                    queue.a3 = false;
                    // Standard media names carry the size between underscores, as in
                    // iso_a3_297x420mm.
                    for (int i = 0; i < lib->ippGetCount(media); ++i)
                        if (std::strstr(lib->ippGetString(media, i, nullptr), "_a3_"))
                            queue.a3 = true;
                }
                if (ipp_attribute_t* src =
                        lib->cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
                    queue.inputSlots.clear();
                    for (int i = 0; i < lib->ippGetCount(src); ++i) {
                        const char* k = lib->ippGetString(src, i, nullptr);
                        if (k)
                            queue.inputSlots.push_back(InputSlot{binOfSlotKeyword(k, i), k, kit::fromUtf8(k)});
                    }
                }
                // The order must stay that of QueueInfo::margins, which printableRect reads as
                // left, top, right, bottom.
                static const char* const marginNames[4] = {"media-left-margin", "media-top-margin",
                                                           "media-right-margin", "media-bottom-margin"};
                for (int m = 0; m < 4; ++m) {
                    ipp_attribute_t* a = lib->cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, marginNames[m]);
                    if (!a || lib->ippGetCount(a) == 0)
                        continue;
                    // The smallest margin offered is taken: from 635 and 423 the queue gets 423,
                    // and a single 0 for borderless printing makes it 0.
                    int least = lib->ippGetInteger(a, 0);
                    for (int i = 1; i < lib->ippGetCount(a); ++i)
                        least = std::min(least, lib->ippGetInteger(a, i));
                    queue.margins[m] = std::max(0, least);
                }
                // The attributes read above belong to this info, so it is freed only after the
                // last margin.
                lib->cupsFreeDestInfo(info);
            }
        }
        lib->cupsFreeDests(n, dests);
    }

    bool submit(const QueueInfo& queue, const std::string& pdfPath, const RWCString& title,
                const JobOptions& options) override
    {
        const cups::Functions* lib = cupsLibrary();
        if (!lib)
            return false;
        cups_option_t* opts = nullptr;
        int count = 0;
        for (const auto& [k, v] : options) {
            // The PDF's pages already have the sheet's orientation and CUPS turns them onto the
            // media itself; asking for landscape as well would turn them a second time.
            if (k == "orientation-requested")
                continue;
            // cupsAddOption may move the array, so it gets the pointer's address and returns the
            // new count, which the next call and the freeing need.
            count = lib->cupsAddOption(k.c_str(), v.c_str(), count, &opts);
        }
        const std::string name = kit::toUtf8(queue.name);
        const std::string t = kit::toUtf8(title);
        const int id = lib->cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), pdfPath.c_str(), t.c_str(), count, opts);
        lib->cupsFreeOptions(count, opts);
        // CUPS answers with the job's number, or 0 on failure. True means the job was queued, not
        // that it was printed.
        return id > 0;
    }
};

Spooler*& installed()
{
    static Spooler* s = nullptr;
    return s;
}

} // namespace

// The spooler is not owned here and must stay alive while installed. Installing the returned
// pointer again undoes the call, and null brings back the usual choice.
Spooler* installSpooler(Spooler* s)
{
    Spooler* old = installed();
    installed() = s;
    return old;
}

// An installed spooler comes first, then the folder named in the environment, then CUPS. An empty
// variable counts as unset.
Spooler& spooler()
{
    if (installed())
        return *installed();
    const char* folder = std::getenv("VELTORAN_PRINT_SPOOL");
    if (folder && *folder) {
        static std::string lastFolder;
        static std::unique_ptr<FolderSpooler> fs;
        // The variable is read anew on each call that gets this far, and a changed value replaces
        // the folder spooler. A reference from an earlier call is then invalid, so fetch the
        // spooler for each use instead of keeping it.
        if (!fs || lastFolder != folder) {
            lastFolder = folder;
            fs = std::make_unique<FolderSpooler>(folder);
        }
        return *fs;
    }
    static CupsSpooler cupsSpooler;
    return cupsSpooler;
}

} // namespace kit::print
