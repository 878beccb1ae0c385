#pragma once
// Print jobs of a client-list dialog test caught in a folder: the folder's spooler is installed
// while the object lives, and the spooler before it comes back at its end.

#include "kit/print/Spooler.h"

#include <filesystem>
#include <string>
#include <vector>

class SpoolFolder {
public:
    explicit SpoolFolder(const std::filesystem::path& folder) : folder_(folder.string()), spooler_(makeFolder(folder))
    {
        previous_ = kit::print::installSpooler(&spooler_);
    }
    ~SpoolFolder() { kit::print::installSpooler(previous_); }
    SpoolFolder(const SpoolFolder&) = delete;
    SpoolFolder& operator=(const SpoolFolder&) = delete;

    // The jobs spooled so far, in the order they came.
    std::vector<kit::print::FolderSpooler::Job> jobs() const { return kit::print::FolderSpooler::jobs(folder_); }

private:
    static std::string makeFolder(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    std::string folder_;
    kit::print::FolderSpooler spooler_;
    kit::print::Spooler* previous_ = nullptr;
};
