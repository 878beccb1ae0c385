#pragma once
// File types of the program's documents as per-user MIME types and desktop entries, so a double click
// opens a file in the program. Each type gets a MIME package in $XDG_DATA_HOME/mime/packages and a
// hidden desktop entry in $XDG_DATA_HOME/applications, both named after the type; the Exec lines
// quote the program and its arguments and pass the file as "%f". Nothing is rewritten when it is
// already as asked, and the desktop's caches are refreshed only after a change.

#include "kit/tools/RWCString.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kit::desktop {

struct FileAction {
    RWCString id;                   // letters, digits and "-": "print"
    RWCString name;                 // shown in the file manager's menu: "Skriv ut"
    std::vector<RWCString> args;    // before the file: {"/p"}
};

struct FileType {
    RWCString extension;            // ".dk7"
    RWCString typeName;             // "malmqvistdataDeklarationsfil"; names the MIME type and the files
    RWCString description;          // the type's description
    std::vector<RWCString> openArgs; // before the file when it is opened: none, or {"/a"}
    std::vector<FileAction> actions;
};

class FileTypes {
public:
    // The program the entries start; by default the running executable.
    explicit FileTypes(std::filesystem::path program = {});

    // True when the type is registered as asked (written now, or already so). False for an
    // extension other than "." and 1 to 16 letters or digits, an empty type name, or a failed write.
    bool registerType(const FileType& type);
    // Whether the last registerType changed a file.
    bool changed() const { return changed_; }

    // "application/x-" and the type name's file-name form.
    static std::string mimeType(const FileType& type);
    static std::filesystem::path packageFile(const FileType& type);
    static std::filesystem::path entryFile(const FileType& type);

    // Runs after a change with the MIME folder and the applications folder. By default
    // update-mime-database and update-desktop-database, when installed.
    using CacheUpdater = std::function<void(const std::filesystem::path& mimeFolder, const std::filesystem::path& applications)>;
    void setCacheUpdater(CacheUpdater updater) { updater_ = std::move(updater); }

private:
    std::filesystem::path program_;
    CacheUpdater updater_;
    bool changed_ = false;
};

} // namespace kit::desktop
