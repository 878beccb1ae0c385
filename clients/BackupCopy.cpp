#include "clients/BackupCopy.h"

#include "clients/ClientTables.h"
#include "core/Files.h"
#include "core/StringUtil.h"
#include "kit/ui/Gateway.h"
#include "kit/gui/Window.h"
#include "kit/tools/Clock.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Paths.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <string>
#include <unordered_map>

namespace backupcopy {

namespace {

enum class Copy { written, skipped, failed };

// The destination folder, found and opened once: its files by their names folded to lower case, so
// that a file of the same name in another case is the one replaced and no file needs a lookup of its
// own.
class Destination {
public:
    explicit Destination(const RWCString& folder) : folder_(std::make_unique<kit::CopyFolder>(folder))
    {
        if (!folder_->isOpen())
            return; // the first copy fails and says so
        kit::FindFile find;
        kit::FindData found;
        for (bool more = find.first(kit::pathText(folder_->path()) + "\\*", found); more; more = find.next(found))
            if (!(found.attributes & kit::attrDirectory))
                names_.emplace(kit::foldCase(found.name).str(), found.name.str());
    }
    // The name a copy of `name` is written under, and whether it is there already.
    std::string target(const RWCString& name, bool& exists) const
    {
        const auto it = names_.find(kit::foldCase(name).str());
        exists = it != names_.end();
        return kit::toUtf8(exists ? RWCString(it->second) : toLowerSwedish(name));
    }
    void written(const RWCString& name) { names_.emplace(kit::foldCase(name).str(), toLowerSwedish(name).str()); }
    kit::CopyFolder& folder() { return *folder_; }

private:
    std::unique_ptr<kit::CopyFolder> folder_;
    std::unordered_map<std::string, std::string> names_;
};

void showRow(CClientTable& table, int row, int columns)
{
    // The current cell first: making a cell current selects it alone.
    table.setCurrentCell(1, row);
    table.select(1, row, columns, row);
    const int first = table.firstVisibleRow(), shown = table.visibleRowCount();
    if (row < first || row >= first + shown)
        table.scrollToRow(row);
    table.invalidate();
}

// The row being copied, selected at most once in a while: selecting a row of the table costs more
// than copying a small file, and a person sees no more than a few rows a second. A row a question is
// about, and the row the run ends on, are always selected.
class RowShower {
public:
    RowShower(CClientTable& table, int columns) : table_(table), columns_(columns) {}
    void show(int row)
    {
        const std::uint64_t now = kit::Clock::tickMs();
        if (shownOnce_ && now - lastShown_ < rowShowIntervalMs) {
            pending_ = row;
            return;
        }
        showNow(row);
        lastShown_ = now;
        shownOnce_ = true;
    }
    // Before a question and at the end.
    void catchUp()
    {
        if (pending_)
            showNow(pending_);
    }

private:
    void showNow(int row)
    {
        showRow(table_, row, columns_);
        pending_ = 0;
    }
    CClientTable& table_;
    int columns_;
    int pending_ = 0;
    std::uint64_t lastShown_ = 0;
    bool shownOnce_ = false;
};

// The listed returns as files of the system, with their sizes. The rows of a list share a few
// folders, so each folder is found once and a file is looked up by its name in it; a name not there
// as it is written (another letter case) is found as any path text is.
class Sources {
public:
    // False when the file is not there (any more).
    bool find(const RWCString& file, std::filesystem::path& path, std::uintmax_t& size)
    {
        std::error_code error;
        const std::size_t cut = file.str().find_last_of("\\/");
        if (cut != std::string::npos && cut + 1 < file.length()) {
            const std::string folder = file.str().substr(0, cut + 1);
            if (folder != folderText_) {
                folderText_ = folder;
                folderPath_ = kit::resolve(RWCString(folder));
            }
            if (!folderPath_.empty()) {
                path = folderPath_ / kit::toUtf8(std::string_view(file.str()).substr(cut + 1));
                size = std::filesystem::file_size(path, error);
                if (!error)
                    return true;
                error.clear();
            }
        }
        path = kit::resolve(file);
        size = path.empty() ? 0 : std::filesystem::file_size(path, error);
        return !path.empty() && !error;
    }

private:
    std::string folderText_;
    std::filesystem::path folderPath_;
};

// The file as kit::displayPath shows its text, from its system path found already.
RWCString shownPath(const std::filesystem::path& path, const RWCString& file)
{
    bool lossless = true;
    const RWCString shown = kit::fromUtf8(path.string(), &lossless);
    return lossless ? shown : kit::displayPath(file);
}

// One file: replacing a file of the same name only when the person says so.
Copy copyOne(kit::gui::Window* owner, const RWCString& caption, const RWCString& source,
             const std::filesystem::path& sourcePath, Destination& destination, RowShower& rows)
{
    const RWCString name = getFileBaseName(source) + getFileExtension(source);
    bool exists = false;
    const std::string target = destination.target(name, exists);
    if (exists)
        rows.catchUp(); // the question is about the row selected
    if (exists &&
        kit::gateway().messageBox(owner ? owner->handle() : kit::WindowId{},
                                  "En fil med detta namn finns redan. Vill du ersätta den?", caption,
                                  kit::mb::YesNo | kit::mb::IconQuestion) != kit::mb::IdYes)
        return Copy::skipped;
    if (target.empty() || !destination.folder().copyWhole(sourcePath, target))
        return Copy::failed;
    destination.written(name);
    return Copy::written;
}

} // namespace

DestinationProbe kitProbe()
{
    DestinationProbe p;
    p.volumeKind = [](const RWCString& destination) { return kit::volumeKind(destination); };
    return p;
}

bool fits(std::int64_t size, std::uint64_t freeBytes)
{
    const std::int64_t needed = (size < 0 ? 0 : size) + spareBytes;
    return static_cast<std::uint64_t>(needed) < freeBytes;
}

Result copyRows(kit::gui::Window* owner, CClientTable& table, const Options& o)
{
    Result result;
    const kit::WindowId box = owner ? owner->handle() : kit::WindowId{};
    const bool removable = o.probe.volumeKind && o.probe.volumeKind(o.destination) == kit::VolumeKind::removable;
    auto destination = std::make_unique<Destination>(o.destination);
    RowShower rows(table, o.selectedColumns);
    Sources sources;
    int copiedOnThisDisk = 0;
    const int count = table.getRowCount();
    for (int i = 1; i <= count && result.ok;) {
        rows.show(i);
        if (o.onlyMarked && !table.isBackupMarked(i)) {
            ++i;
            continue;
        }
        const RWCString file = table.getFilePath(i);
        // The file as it is now: one lookup gives whether it is still there and its size.
        std::filesystem::path sourcePath;
        std::uintmax_t size = 0;
        if (!sources.find(file, sourcePath, size)) {
            result.vanished.push_back(file);
            ++i;
            continue;
        }
        std::uint64_t freeBytes = 0;
        const bool measured = o.probe.freeSpace ? o.probe.freeSpace(o.destination, freeBytes)
                                                : destination->folder().measureFreeSpace(freeBytes);
        const bool room = !measured || fits(static_cast<std::int64_t>(size), freeBytes);
        if (room && !(removable && copiedOnThisDisk >= filesPerDiskette)) {
            switch (copyOne(owner, o.caption, file, sourcePath, *destination, rows)) {
            case Copy::written: ++result.copied; break;
            case Copy::skipped: break;
            case Copy::failed: result.ok = false; break;
            }
            ++copiedOnThisDisk;
            if (o.progress)
                o.progress(static_cast<float>(i) / static_cast<float>(count) * 100.0f);
            if (o.status)
                o.status("Läser klient " + shownPath(sourcePath, file));
            ++i;
            continue;
        }
        // The folder is let go while the diskette is changed, and looked at anew on the next one.
        destination.reset();
        rows.catchUp();
        if (kit::gateway().messageBox(box, "Disketten är full. Byt diskett och tryck OK!", o.caption,
                                      kit::mb::OkCancel | kit::mb::IconStop) != kit::mb::IdOk) {
            result.cancelled = true;
            break;
        }
        copiedOnThisDisk = 0; // the same row again on the next diskette
        destination = std::make_unique<Destination>(o.destination);
    }
    rows.catchUp();
    if (result.ok) {
        RWCString text = "Kopieringen till " + kit::displayPath(o.destination) + " slutförd.";
        if (!result.vanished.empty()) {
            text += result.vanished.size() == 1 ? "\n\nDenna deklaration finns inte längre och kopierades inte:"
                                                : "\n\nDessa deklarationer finns inte längre och kopierades inte:";
            for (const RWCString& f : result.vanished)
                text += "\n" + kit::displayPath(f);
        }
        kit::gateway().messageBox(box, text, o.caption,
                                  kit::mb::Ok | (result.vanished.empty() ? kit::mb::IconInformation : kit::mb::IconExclamation));
    } else {
        kit::gateway().messageBox(box, "Filen kunde inte kopieras. Kontrollera om enheten är skrivskyddad.", o.caption,
                                  kit::mb::Ok | kit::mb::IconStop);
    }
    if (o.progress)
        o.progress(0);
    if (o.status)
        o.status("Säkerhetskopieringen är klar");
    return result;
}

} // namespace backupcopy
