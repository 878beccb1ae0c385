#pragma once
// The folders the program reads from and writes to, and the facts about the running program and user.
//
//   program folder  the executable's folder (or VELTORAN_PROGRAM_DIR); read only at run time
//   data folder     VELTORAN_DATA_DIR, else $XDG_DATA_HOME/veltoran; 0700; log/, .ini files, diskett/ ...
//   temp folder     $XDG_RUNTIME_DIR/veltoran/tmp, else <data folder>/tmp; 0700
//   runtime folder  $XDG_RUNTIME_DIR/veltoran, else /tmp/veltoran-<uid> (checked: owner, mode, no link)
//   documents       the desktop's documents folder
//   home            $HOME
//
// The values are read from the environment once; tests change the environment and call resetCaches().

#include "kit/tools/RWCString.h"

#include <filesystem>
#include <string>

namespace kit {

struct FoldersBuilder;

class Folders {
public:
    const std::filesystem::path& programFolder() const { return program_; }
    const std::filesystem::path& dataFolder() const { return data_; }
    const std::filesystem::path& tempFolder() const { return temp_; }
    // Empty when no safe runtime folder could be made.
    const std::filesystem::path& runtimeFolder() const { return runtime_; }
    const std::filesystem::path& documentsFolder() const { return documents_; }
    const std::filesystem::path& homeFolder() const { return home_; }
    const std::filesystem::path& configFolder() const { return config_; }
    // The running executable's full path and its file name without extension (as on disk).
    const std::filesystem::path& executable() const { return executable_; }
    const std::string& programName() const { return programName_; }

private:
    friend struct FoldersBuilder;
    std::filesystem::path program_, data_, temp_, runtime_, documents_, home_, config_, executable_;
    std::string programName_;
};

const Folders& folders();

// Forgets every value the kit read from the environment (folders, the registry connection), so the next
// call reads the environment again. Tests call it after pointing the environment at fresh folders.
void resetCaches();

// The login name of the user, lower case.
RWCString userName();

} // namespace kit
