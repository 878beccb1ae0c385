#include "clients/ClientScanner.h"

#include "core/Files.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "exchange/SieImport.h"
#include "exchange/SieParser.h"

#include <algorithm>
#include <array>
#include <cstring>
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

} // namespace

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
            if (read && scannedList_) {
                const CPrivatePart copy(taxpayer);
                scannedList_->addEntry(path, copy);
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
