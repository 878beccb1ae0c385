#pragma once
// The import of a file of the portfolio program into one of the forms that take it (K4, K11, BFU).
// Asks for the file ("Hämta Rimforsen filer", in the portfolio program's data folder) and hands it to
// the document engine's sibling-file importer for the instance, with the form's import field as the
// flag field. False when nothing was chosen, the file is gone or no engine is there.
bool importRimforsenFile(int instance, int importField);
