#pragma once
// The "Bläddra" choosers of the form guides: each lets the user pick one file and reads from it what
// identifies it. Every out text is emptied first; a cancelled chooser leaves them all empty, a path
// that names no plain file keeps only the path.

#include "kit/tools/RWCString.h"

class CPrivatePart;
class CSettings;

// An SIE file (started in the SIE folder): its company name (#FNAMN) and organisation number (#ORGNR).
// A file that cannot be opened or read is reported with the path.
void chooseSieFile(CSettings* settings, RWCString& file, RWCString& companyName, RWCString& orgNumber);
// A return of this program (started in the data folder): its taxpayer's number, whatever program or
// version saved it.
void chooseReturnFile(CSettings* settings, const RWCString& title, RWCString& file, RWCString& number);
// A file of the sibling program Trulsig (started in its data folder, or nowhere in particular when it
// is not installed): its taxpayer's number.
void chooseTrulsigFile(CSettings* settings, RWCString& file, RWCString& number);

// The taxpayer part of a return file, read without checking program or version: only a plain file
// of a sane size, never written. False when it is none.
bool readReturnTaxpayer(const RWCString& file, CPrivatePart& part);
