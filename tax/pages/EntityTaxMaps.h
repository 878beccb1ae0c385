#pragma once
// Copy tables of the company and foundation tax calculations between the data form (905/915,
// 920/925), the dialog-data form (935/937, 939/941) and the engine's records. Field ids are held
// within their form (page × 1000 + field number: 5118 is field 118 of page 005), so both years use
// the same rows on their own forms.

#include "tax/EngineRecords.h"

#include <cstdint>
#include <span>
#include <variant>

namespace entitymaps {

template <class In>
using InField = std::variant<std::monostate, double In::*, std::int32_t In::*, RWCString In::*>;

template <class In>
struct DataRow {
    int data;        // field of the data form
    int dialog;      // field of the dialog-data form copied in (mode other than 2) and back; 0 none
    InField<In> in;  // the input field it fills
    bool back;       // the engine may change it: written back after the run
};

using Out = CSBCurrentOutput;
// A result field that both kinds share; monostate where the kind puts its own.
using OutField = std::variant<std::monostate, double Out::*, std::int32_t Out::*, bool Out::*>;

std::span<const DataRow<CBSCurrentInput>> companyRows();
std::span<const DataRow<CSSCurrentInput>> foundationRows();
// The output fields written to 001-117 of the data form's page 005, in field order.
std::span<const OutField> sharedOutputs();

} // namespace entitymaps
