#pragma once
// Reader of SRU form-value files (the tax agency's "BLANKETTER" files) into an import target, on the
// record loop of the SIE readers. Used as the SIE readers are (see SieParser.h).

#include "exchange/SieParser.h"

class CSruParser : public CSieRecordReader {
public:
    CSruParser(CSieImport* target, const RWCString& fileName, int wholeFile);

    // The rest of the current line, raw (at most 256 characters); the line end stays.
    RWCString readLine() { return readRestOfLine(); }

protected:
    void parseRecord() override;
    RWCString syntaxMessage() const override;

private:
    // The field map "<form code>K.sru" for the value lines of the current form block.
    bool loadFormMap();

    RWCString loadedMap_;
    bool mapLoaded_ = false;
    bool formRefused_ = false;
    bool mainBlock_ = false;         // the current block is the main form's
    bool identityTaken_ = false;     // a block's identity was read
    bool mainIdentityTaken_ = false; // the main form's block's identity was read
    bool takeIdentity_ = false;      // the current block's identity and name are the return's
};
