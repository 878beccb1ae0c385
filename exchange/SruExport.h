#pragma once
// The field list of one form instance for the SRU export: every code of the form's export map
// "<form>.exp" with the value and text of its field, taken from a value source.

#include "exchange/SieImport.h"
#include "kit/tools/Callback.h"

class CSruExport : public CSieImport {
public:
    // (field id, instance, text out) -> the field's number; a text field also gives its text.
    using ValueSource = kit::Callback<double(int, int, RWCString&)>;

    CSruExport() = default;

    bool readExportMap(const RWCString& name) { return readFieldMap(name, ".exp"); }
    void setValueSource(ValueSource source) { source_ = std::move(source); }

    // The value source asked for the field in the reader's current instance; 0 without a source.
    double getFieldValue(int fieldId, RWCString& text);

    // A new result list with an item (code, value, text) for every code whose map entry is not 0, in
    // ascending code order, the value negated for a negative entry; true when an item was added.
    bool buildDataList() override;

private:
    ValueSource source_;
};
