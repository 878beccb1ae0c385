#include "clients/ClientScanner.h"

#include "core/Files.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "document/PublicPart.h"
#include "kit/archive/Archive.h"
#include "kit/archive/Storable.h"
#include "kit/tools/BinFile.h"
#include "exchange/SieImport.h"
#include "exchange/SieParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

// Extensions of files that are never returns.
constexpr std::array<std::string_view, 71> notReturnExtensions = {
    ".exe", ".xls", ".doc", ".com", ".hed", ".ind", ".dll", ".sys", ".bat", ".ini", ".cpp", ".hpp",
    ".pch", ".apd", ".bmp", ".ctl", ".gra", ".h",   ".i",   ".dlg", ".grp", ".cnv", ".ico", ".z",
    ".mak", ".rul", ".pkg", ".def", ".lgo", ".lst", ".wsp", ".wav", ".arr", ".hlp", ".res", ".rc",
    ".txt", ".rtf", ".hh",  ".hpj", ".wri", ".vh",  ".lnk", ".bin", ".cpi", ".w95", ".cpl", ".vxd",
    ".drv", ".mpd", ".pdr", ".mod", ".fdw", ".kbr", ".inf", ".sym", ".cnt", ".bak", ".tmp", ".ani",
    ".pif", ".zip", ".obj", ".lib", ".cur", ".asm", ".sbr", ".vcw", ".rep", ".plt", ".pdf"};

// The folder joined with a name found in it; the name keeps its case.
RWCString childPath(const RWCString& folder, const RWCString& name)
{
    if (folder.length() > 0 && folder[folder.length() - 1] == '\\')
        return folder + name;
    return folder + "\\" + name;
}

// YYYYMMDD of a modification time, in local time as getFileDateText gives it.
RWCString dateText(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm lt{};
    localtime_r(&t, &lt);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
    return RWCString(buf);
}

// How much of a return is read first: the header and the taxpayer part fit unless their texts are
// very long; then the whole file is read.
constexpr std::size_t headPrefix = 16384;

bool readHeadFrom(kit::Archive& archive, const CPublicPart& program, CPrivatePart& out)
{
    CPublicPart header;
    persistStorable(archive, header);
    if (!archive.isGood())
        return false;
    header.checkCompatibility(program);
    if (!header.getOk())
        return false;
    persistStorable(archive, out);
    return archive.isGood();
}

} // namespace

int loadReturnTaxpayer(const RWCString& path, const void* context, CPrivatePart& out, int)
{
    const auto* program = static_cast<const CPublicPart*>(context);
    if (!program)
        return 0;
    std::string head;
    bool whole = false;
    {
        kit::BinFile file(path, "rb");
        if (!file.isReading())
            return 0;
        const std::int64_t size = file.remaining();
        whole = size <= static_cast<std::int64_t>(headPrefix);
        head.resize(whole ? static_cast<std::size_t>(size) : headPrefix);
        file.readBytes(head.data(), head.size());
    }
    CPrivatePart part;
    kit::Archive prefix = kit::Archive::memoryReader(std::move(head));
    bool ok = readHeadFrom(prefix, *program, part);
    if (!ok && !whole) {
        part.reset();
        kit::Archive archive(path, "rb");
        ok = readHeadFrom(archive, *program, part);
    }
    if (!ok)
        return 0;
    out = part;
    return 1;
}

bool isCandidateFile(const RWCString& fileName)
{
    if (fileName == "." || fileName == "..")
        return false;
    const RWCString lower = toLowerSwedish(fileName);
    const std::size_t dot = lower.last('.');
    if (dot == RW_NPOS)
        return true;
    const std::string_view ext(lower.data() + dot, lower.length() - dot);
    return std::find(notReturnExtensions.begin(), notReturnExtensions.end(), ext) == notReturnExtensions.end();
}

CClientScanner::CClientScanner() = default;

CClientScanner::~CClientScanner() { clearLists(); }

void CClientScanner::clearLists()
{
    if (shownList_ != scannedList_)
        delete shownList_;
    delete scannedList_;
    shownList_ = scannedList_ = nullptr;
}

void CClientScanner::reportProgress()
{
    if (!progressCallback)
        return;
    const float percent =
        totalCount > 0 ? static_cast<float>(static_cast<double>(doneCount) / static_cast<double>(totalCount) * 100.0)
                       : 0.0F;
    progressCallback(percent);
}

void CClientScanner::countFiles(const RWCString& folder)
{
    kit::FindFile search;
    kit::FindData found;
    const RWCString pattern = makePath(folder, "\\*.*");
    for (bool more = findFile(pattern, found, search, 1); more; more = findFile(pattern, found, search, 0)) {
        if (!isCandidateFile(found.name))
            continue;
        if (found.attributes & kit::attrDirectory) {
            if (searchSubFolders)
                countFiles(childPath(folder, found.name));
            continue;
        }
        ++totalCount;
    }
}

void CClientScanner::readFiles(const RWCString& folder)
{
    if (statusCallback)
        statusCallback(loadingMessage);
    kit::FindFile search;
    kit::FindData found;
    const RWCString pattern = makePath(folder, "\\*.*");
    for (bool more = findFile(pattern, found, search, 1); more; more = findFile(pattern, found, search, 0)) {
        if (!isCandidateFile(found.name))
            continue;
        const RWCString path = childPath(folder, found.name);
        if (found.attributes & kit::attrDirectory) {
            if (searchSubFolders)
                readFiles(path);
            continue;
        }
        CPrivatePart taxpayer;
        bool read = false;
        if (loadCallback) {
            read = loadCallback(path, headerContext, taxpayer, 1) != 0;
            // The date comes from the search, which has already read the file's times.
            if (read && scannedList_) {
                const CPrivatePart copy(taxpayer);
                scannedList_->addEntryFromTexts(path, dateText(found.writeTime), copy);
            }
        }
        ++doneCount;
        reportProgress();
        if (statusCallback)
            statusCallback("Läser klient " + (read ? taxpayer.getNamn() : RWCString()));
    }
    if (progressCallback)
        progressCallback(0.0F);
    if (statusCallback)
        statusCallback("Inläsning avslutad");
}

void CClientScanner::readSieFiles(const RWCString& folder)
{
    if (statusCallback)
        statusCallback("Inläsning av SIE filer pågår");
    kit::FindFile search;
    kit::FindData found;
    const RWCString pattern = makePath(folder, "\\*.se");
    for (bool more = findFile(pattern, found, search, 1); more; more = findFile(pattern, found, search, 0)) {
        if (found.attributes & kit::attrDirectory)
            continue;
        const RWCString path = childPath(folder, found.name);
        CSieImport target;
        CSieParser parser(&target, path, 0);
        if (!parser.isReady() || !parser.parse())
            continue;
        if (scannedList_)
            static_cast<CSieClientList*>(scannedList_)
                ->addEntryFromTexts(path, target.getName(), target.getOrgNumber(), target.getCurrentYear(),
                                    getFileDateText(path));
        ++doneCount;
        reportProgress();
        if (statusCallback)
            statusCallback("Läser siefil " + path);
    }
    if (progressCallback)
        progressCallback(0.0F);
    if (statusCallback)
        statusCallback("Inläsning avslutad");
}

void CClientScanner::build(CClientList* list, bool sieFiles)
{
    clearLists();
    scannedList_ = list;
    totalCount = 0;
    doneCount = 0;
    countFiles(folder_);
    if (sieFiles)
        readSieFiles(folder_);
    else
        readFiles(folder_);
    shownList_ = scannedList_;
}

CClientList* CClientScanner::buildClientList()
{
    build(new CClientList, false);
    return scannedList_;
}

CBackupClientList* CClientScanner::buildBackupList()
{
    auto* list = new CBackupClientList;
    build(list, false);
    list->sortByColumn(clientcol::orgNumber);
    return list;
}

CSieClientList* CClientScanner::buildSieList()
{
    auto* list = new CSieClientList;
    build(list, true);
    list->sortByColumn(clientcol::orgNumber);
    return list;
}

CSruClientList* CSruClientScanner::buildList()
{
    auto* list = new CSruClientList;
    list->setFilter(RWCString(), RWCString(), srushow::all, onlyFiledBySru, onlyStatusDone, onlySignedOrSubmitted);
    build(list, false);
    list->sortByColumn(clientcol::orgNumber);
    return list;
}

int CSruClientScanner::setShowOption(int option, const RWCString& from, const RWCString& to)
{
    if (!scannedList_ || !shownList_)
        return 0;
    if (statusCallback)
        statusCallback("Sökning pågår \x7F\x7F\x7F");
    if (option != showOption_ || from != dateFrom_ || to != dateTo_) {
        if (shownList_ != scannedList_)
            delete shownList_;
        shownList_ = nullptr;
        if (option >= srushow::exportable && option <= srushow::all) {
            auto* shown = new CSruClientList;
            shown->setFilter(from, to, option, 0, 0, 0);
            for (int i = 0; i < scannedList_->count(); ++i)
                if (const auto* e = dynamic_cast<const CSruClientEntry*>(scannedList_->getAt(i)))
                    shown->addEntryIfShown(*e);
            shownList_ = shown;
        }
    }
    showOption_ = option;
    dateFrom_ = from;
    dateTo_ = to;
    if (statusCallback)
        statusCallback(RWCString());
    return 1;
}
