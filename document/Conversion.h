#pragma once
// CConversion: the conversion table for returns of one older version. It chooses the table file of
// the program folder ("<old version>.cnv", else the lowest ".cnv" name above it; none when every name
// is below), reads it whole and answers, per field id of the old layout, where the value goes.
//
// A table file that exists but cannot be read whole (missing, cut short, an unknown class, an entry
// without an object, a count beyond the file) is reported ("Något har gått fel vid konvertering från
// <path>") and makes the table unusable, so no return is converted with part of a table.

#include "document/ConversionRecords.h"
#include "kit/tools/RWCString.h"
#include "kit/ui/Events.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CConversion : public zEvH {
public:
    // fileName empty: the table of the old version in the program folder; otherwise the given file's
    // name and folder stand for the wanted name and the folder.
    CConversion(int oldVersion, int currentVersion, const RWCString& fileName,
                kit::WindowId owner = kit::WindowId());
    ~CConversion() override;
    CConversion(const CConversion&) = delete;
    CConversion& operator=(const CConversion&) = delete;

    // False when both versions are set and the old one is not below the current one, or when a
    // chosen table could not be read whole; true otherwise (also with no table at all).
    bool isUsable() const;
    // Target of occurrence n (from 0) of the field id, in file order. Without a table: the id itself
    // for occurrence 0. With a table: an id without entries maps to itself (0 in a year-change table);
    // false when the result is 0 or there is no n-th entry.
    bool lookup(int& fieldId, int& operation, int occurrence);

    const CConversionInfo& header() const { return *header_; }
    bool yearChange() const { return header_->yearChange != 0; }
    // The chosen file, empty for none.
    const RWCString& filePath() const { return filePath_; }
    int entryCount() const { return entries_ ? entries_->count() : 0; }

    // The name chosen among the folder's table names for the wanted name (see the top); empty for
    // none. Names compare by length, then byte by byte.
    static RWCString chooseTableName(const RWCString& wanted, const std::vector<RWCString>& names);

private:
    bool load();
    void release();

    RWCString filePath_;
    int oldVersion_;
    int currentVersion_;
    kit::WindowId owner_;
    bool loaded_ = false;
    std::unique_ptr<CConversionInfo> header_;
    std::unique_ptr<CiDlist> entries_;
    // Source id -> its entries' (target, operation) in file order.
    std::unordered_map<int, std::vector<std::pair<int, int>>> index_;
};
