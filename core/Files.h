#pragma once
// Files, folders and paths. Path texts are Windows-shaped ("c:\data\x.dk7"); the kit maps them to
// the system's paths. Results that name paths come back in lower case without a trailing backslash
// (the top folder of a drive is the drive alone, "c:"). Nothing here shows a message: failure is
// false, 0 or the empty text.

#include "kit/tools/RWCString.h"
#include "kit/win/Files.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

// The running program.
RWCString getProgramFilePath();
RWCString getProgramFolder();
RWCString getProgramName();
RWCString getUserName();
RWCString getLastErrorText();
RWCString getMyDocumentsFolder();
RWCString quoteText(RWCString text);

// Paths.
RWCString getFullPath(RWCString path);
void splitPath(RWCString path, RWCString& drive, RWCString& directory, RWCString& fileName, RWCString& extension);
RWCString getDrive(RWCString path);
RWCString getDirectory(RWCString path);
RWCString getFileBaseName(RWCString path);
RWCString getFileExtension(RWCString path);
RWCString getFolderOfPath(RWCString path);
int getDriveNumber(RWCString path);
RWCString makePath(RWCString folder, RWCString name);
RWCString makeFilePath(RWCString folder, RWCString name, RWCString suffix);
RWCString getShortPath(RWCString path);
// A new file, created empty and private in the program's temp folder; its name in lower case.
RWCString getTempFileName(RWCString prefix);
RWCString getFreeFileName(RWCString folder, RWCString baseName, RWCString extension);

// Tests and attributes.
bool fileExists(RWCString name);
bool fullPathExists(RWCString name);
bool isWriteProtected(RWCString name);
bool setReadOnly(RWCString name);
bool clearReadOnly(RWCString name);
std::time_t getFileTime(RWCString name);
std::int64_t getFileSize(RWCString name);
bool setFileTime(RWCString name, std::time_t time);
bool setFileDateTime(RWCString name, RWCString date, RWCString time);
RWCString getFileDateText(RWCString name);
RWCString getFileTimeText(RWCString name);
// Drive number 0 is the current drive, 1 a:, 3 c:.
std::uint64_t getFreeDiskSpace(int driveNumber);
std::uint64_t getDiskSize(int driveNumber);

// Folders and files.
bool createFolderPath(RWCString path);
bool removeFolder(RWCString path);
// One step of a wildcard search: with `first` set a new search, otherwise the next match of `handle`.
bool findFile(RWCString pattern, kit::FindData& record, kit::FindFile& handle, int first);
bool deleteFiles(RWCString pattern);
bool copyFiles(RWCString sourcePattern, RWCString destination);
bool deleteToRecycleBin(RWCString path);
// One line into the buffer: up to and including "\n", at most size - 1 characters, stopping also
// at a zero byte; a "\r" just before the "\n" is dropped. The count stored ("\n" counted).
int readStreamLine(kit::TextFile& input, char* buffer, int size);
// A ".bmp" file from a device-independent bitmap block (header, palette, pixels).
bool saveDibAsBitmapFile(RWCString fileName, const void* block, std::size_t blockSize);

// One of the program's sounds ("ding.wav", "click.wav", "print.wav", "trash.wav", "about.wav").
class CSound {
public:
    CSound(RWCString fileName, int inProgramFolder);
    void play();
    const RWCString& getFileName() const { return fileName; }

private:
    RWCString fileName;
};
