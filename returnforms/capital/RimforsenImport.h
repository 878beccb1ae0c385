#pragma once
// "Import från Rimforsen" of K4 (the button 225000914 on page 1): the user picks a file of the share-
// portfolio program, and the document engine's sibling import copies its K4A forms into K4A instances
// attached to K4 instance 1, its K4 page into K4 page 2, and records the file on K4 page 1.

class CVtForm;

namespace k4import {

inline constexpr int kImportButton = 225000914;

// The file dialog, then the import; true when something was imported. Nothing happens on Cancel,
// for a file that does not exist, or without a document engine.
bool importRimforsenFile(CVtForm& k4);

} // namespace k4import
