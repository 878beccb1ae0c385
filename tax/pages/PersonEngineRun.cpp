/*
 * Runs a year's person engine on figures held in maps instead of in forms. One template serves
 * both years: it creates fresh records, places the inputs by field id, calculates once and
 * collects the results by field id. The row tables are written with this year's ids, so next
 * year's ids are shifted down on the way in and up on the way out.
 */
#include "tax/pages/PersonEngineRun.h"

#include "tax/PersonTaxNextYear.h"
#include "tax/PersonTaxThisYear.h"
#include "tax/pages/PersonTaxMaps.h"

#include <memory>
#include <new>

namespace {

using taxmaps::Year;

// The rows name this year's data form (900); next year's inputs and results are the same rows
// under SBNE (910).
constexpr int kNextYearOffset = 10000000;

// Refuses a row only when it is marked for the other year; a row with neither of the two marks
// serves both.
bool forYear(Year row, bool nextYear)
{
    return row != (nextYear ? Year::Current : Year::Next);
}

void setNumber(CSBCurrentInput& in, int field, double number, bool nextYear)
{
    // The loop goes on after a match, since one field may fill several members.
    for (const taxmaps::InputRow& row : taxmaps::inputRecordRows()) {
        if (row.field != field || !forYear(row.year, nextYear))
            continue;
        // Whole-number members drop the decimals: 2.9 becomes 2. A text member is passed over.
        if (auto m = std::get_if<double CSBCurrentInput::*>(&row.member))
            in.*(*m) = number;
        else if (auto i = std::get_if<std::int32_t CSBCurrentInput::*>(&row.member))
            in.*(*i) = static_cast<std::int32_t>(number);
    }
}

void setText(CSBCurrentInput& in, int field, const RWCString& text, bool nextYear)
{
    for (const taxmaps::InputRow& row : taxmaps::inputRecordRows())
        if (row.field == field && forYear(row.year, nextYear))
            if (auto m = std::get_if<RWCString CSBCurrentInput::*>(&row.member))
                in.*(*m) = text;
}

template <class In, class Out, class Engine>
bool runOnInputs(const PersonEngineInputs& inputs, std::map<int, double>& results, bool nextYear)
{
    const int offset = nextYear ? kNextYearOffset : 0;
    std::unique_ptr<In> in(new (std::nothrow) In());
    std::unique_ptr<Out> out(new (std::nothrow) Out());
    if (!in || !out)
        return false;
    // Declared after the records it points to, so it is destroyed before them.
    std::unique_ptr<Engine> engine(new (std::nothrow) Engine(in.get(), out.get()));
    if (!engine)
        return false;
    // For next year 910000017 is looked up as 900000017. A field without a row is ignored.
    for (const auto& [field, number] : inputs.numbers)
        setNumber(*in, field - offset, number, nextYear);
    for (const auto& [field, text] : inputs.texts)
        setText(*in, field - offset, text, nextYear);
    engine->calculate(CSBCurrent::ModeNormal);
    const CSBCurrentOutput& o = *out;
    // Entries already in the map under other fields stay.
    for (const taxmaps::OutputRow& row : taxmaps::resultRows()) {
        if (!forYear(row.year, nextYear))
            continue;
        const int field = row.field + offset;
        if (auto d = std::get_if<double CSBCurrentOutput::*>(&row.source))
            results[field] = o.*(*d);
        else if (auto i = std::get_if<std::int32_t CSBCurrentOutput::*>(&row.source))
            results[field] = o.*(*i);
        else if (auto b = std::get_if<bool CSBCurrentOutput::*>(&row.source))
            results[field] = o.*(*b) ? 1.0 : 0.0;
    }
    return true;
}

} // namespace

bool runPersonEngineOnInputs(const PersonEngineInputs& inputs, std::map<int, double>& results)
{
    return runOnInputs<CSBCurrentInput, CSBCurrentOutput, CSBCurrent>(inputs, results, false);
}

bool runNextYearPersonEngineOnInputs(const PersonEngineInputs& inputs, std::map<int, double>& results)
{
    return runOnInputs<CSBNewInput, CSBNewOutput, CSBNew>(inputs, results, true);
}
