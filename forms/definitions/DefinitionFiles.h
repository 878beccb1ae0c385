#pragma once
// The bytes of ".ctl" and ".gra" files: records one after another, no header, each one object of the
// isomorphic stream (marker ":" then the fields; integers 32-bit little-endian, texts a count and
// Windows-1252 bytes, colours single bytes).

#include "forms/definitions/DefinitionRecords.h"
#include "kit/tools/BinFile.h"
#include "kit/tools/IsoStream.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <memory>
#include <vector>

// One record into the given record. Returns the stream; nothing is read when it is not open, in
// error or at its end. A record cut by the end of the file leaves the stream at its end; a text count
// that is negative or runs past the end of the file is refused before anything is reserved for it and
// also leaves the stream at its end, as does a control number outside kLowestFieldNo-kHighestFieldNo
// or a length or shown length outside 0-kLongestField and 0-kLongestShown. A marker other than ":" throws RWInternalErr.
kit::BinFile& readControlData(kit::BinFile& file, CControlData& record);
kit::BinFile& readGraphicsData(kit::BinFile& file, CGraphicsData& record);
// Variants that create the record: null when nothing was read.
std::unique_ptr<CControlData> readControlData(kit::BinFile& file);
std::unique_ptr<CGraphicsData> readGraphicsData(kit::BinFile& file);

// One record, always as a new object (":").
kit::BinFile& writeControlData(kit::BinFile& file, const CControlData& record);
kit::BinFile& writeGraphicsData(kit::BinFile& file, const CGraphicsData& record);

// The field parts alone (everything after the marker).
void readControlFields(kit::IsoReader& in, CControlData& record);
void writeControlFields(kit::IsoWriter& out, const CControlData& record);
void readGraphicsFields(kit::IsoReader& in, CGraphicsData& record);
void writeGraphicsFields(kit::IsoWriter& out, const CGraphicsData& record);

// Reading a whole file: the records up to the end, a record cut short dropped, and on a format error
// the records before it kept.
enum class DefinitionFileStatus {
    ok,          // read to its end
    missing,     // could not be opened
    formatError, // stopped at a bad marker, a refused text count or control number; the records before it are kept
};

struct DefinitionFileResult {
    DefinitionFileStatus status = DefinitionFileStatus::ok;
    RWCString message; // the internal error's text for a format error
};

DefinitionFileResult readControlFile(const RWCString& path, std::vector<CControlData>& records);
// The definition files (control and graphics) opened for reading since the start: the large-return
// tests check that an operation reads no page's file once per instance.
std::uint64_t definitionFileReads();
DefinitionFileResult readGraphicsFile(const RWCString& path, std::vector<CGraphicsData>& records);
// Writes the records to a new file; false when it could not be written.
bool writeControlFile(const RWCString& path, const std::vector<CControlData>& records);
bool writeGraphicsFile(const RWCString& path, const std::vector<CGraphicsData>& records);
