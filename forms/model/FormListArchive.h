#pragma once
// Saving and loading a return's form list through the binary archive, in this order:
//   form list   reserved B, reserved A, instance count, the instances
//   instance    flags, form number, instance number, attachment number, parent attachment number,
//               series, page count, the pages
//   page        reserved, page id, field count, the field values
//   field value flags, field number, number (double), text (stored string); then with the Path bit
//               the embedded file, otherwise with the Table bit the table
//   table       column count, row count, the cell texts row by row
//   embedded    size, then the file's bytes
//
// Loading checks every count and size against what remains of the archive before it allocates
// anything (a table empty in either direction has no cells; field numbers are 0-999), and an embedded file always becomes a new private temporary file (the path stored in
// the file is never used). A list that cannot be read whole leaves the target list untouched.

#include "forms/model/FormLists.h"
#include "kit/archive/Archive.h"
#include "kit/tools/RWCString.h"

// Which Path values' files a save may embed: a value naming a file the filter refuses is written as if
// it named none (no name stored, nothing embedded). Without a filter every named file is embedded.
using EmbedFilter = bool (*)(const RWCString& path);

void writeFormList(kit::Archive& archive, CForm2Dlist& list, EmbedFilter embeds = nullptr);
// Appends the file's instances to `list` and takes over its two reserved integers; false (list
// unchanged, the reason in *message) when the archive cannot be read whole.
bool readFormList(kit::Archive& archive, CForm2Dlist& list, RWCString* message = nullptr);

// The text shown when a return's form list is refused.
RWCString formListReadErrorText();
// The reasons given with the archive's error when an embedded file cannot be copied out of the
// return (no room in the temporary folder), or its copy cannot be read to be saved.
RWCString embeddedFileTempFolderText();
RWCString embeddedFileUnreadableText(const RWCString& path);

void writeFormInstance(kit::Archive& archive, CFormInstance& instance, EmbedFilter embeds = nullptr);
void readFormInstance(kit::Archive& archive, CFormInstance& instance);
void writePageValues(kit::Archive& archive, CPageValues& page, EmbedFilter embeds = nullptr);
void readPageValues(kit::Archive& archive, CPageValues& page);
void writeFieldValue(kit::Archive& archive, CFieldValue& value, EmbedFilter embeds = nullptr);
void readFieldValue(kit::Archive& archive, CFieldValue& value);
void writeFieldTable(kit::Archive& archive, CFieldTable& table);
void readFieldTable(kit::Archive& archive, CFieldTable& table);
// The bytes of the file the value's text names (size 0 for no name); a file that cannot be read sets
// state 2 with its reason.
void writeEmbeddedFile(kit::Archive& archive, CFieldValue& value);
// Into a new temporary file; the value's text names it and its number becomes 2. A copy that cannot
// be written whole sets state 2 with its reason.
void readEmbeddedFile(kit::Archive& archive, CFieldValue& value);
