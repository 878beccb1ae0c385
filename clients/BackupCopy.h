#pragma once
// Copying the listed returns to a backup folder: the diskette folder ("a:\") or any folder the
// person picks. The backup dialog copies its marked rows, the client manager every row; both go
// through one run that selects each row as it goes, asks for a new diskette when the next file
// does not fit, asks before replacing a file of the same name and ends with one message.
//
// A file fits when its size plus 2048 bytes is below the free space of the destination's file
// system; a removable destination also takes at most 222 files before the next diskette is asked
// for. A destination whose free space cannot be measured is simply tried: a failed copy stops the
// run with its message. Each file is written beside its target and renamed into place, so a failed
// copy leaves no partial target. A return that vanished since the list was made is named in the
// end message as not copied.

#include "kit/tools/Callback.h"
#include "kit/tools/RWCString.h"
#include "kit/win/Files.h"

#include <cstdint>
#include <functional>
#include <vector>

class CClientTable;

namespace kit::gui {
class Window;
}

namespace backupcopy {

// Files one diskette takes before the next is asked for.
inline constexpr int filesPerDiskette = 222;
// What a file needs beyond its own size.
inline constexpr std::int64_t spareBytes = 2048;

// The row being copied is selected at most this often (ms); the row of a question and the last row
// are always selected.
inline constexpr std::uint64_t rowShowIntervalMs = 50;

// The destination as the run measures it; the kit's measures unless a test replaces them.
struct DestinationProbe {
    // False when the free space cannot be measured. Unset: the kit's measure of the destination
    // folder the run holds open, before each file.
    std::function<bool(const RWCString& destination, std::uint64_t& freeBytes)> freeSpace;
    std::function<kit::VolumeKind(const RWCString& destination)> volumeKind;
};
DestinationProbe kitProbe();

struct Options {
    RWCString destination;
    // Only the rows whose backup mark is set (the backup dialog); every row otherwise.
    bool onlyMarked = true;
    // Columns 1 to this one are selected on the row being copied.
    int selectedColumns = 5;
    RWCString caption = "Veltoran";
    kit::Callback<void(const RWCString&)> status;
    kit::Callback<void(float)> progress;
    DestinationProbe probe = kitProbe();
};

struct Result {
    bool ok = true;           // no copy failed
    bool cancelled = false;   // the diskette question was cancelled
    int copied = 0;           // files written
    std::vector<RWCString> vanished; // listed returns that no longer exist
};

// Whether a file of `size` bytes fits into `freeBytes`: size + 2048 strictly below.
bool fits(std::int64_t size, std::uint64_t freeBytes);

// The run over the table's rows, with its questions and its end message. `owner` owns the boxes.
Result copyRows(kit::gui::Window* owner, CClientTable& table, const Options& options);

} // namespace backupcopy
