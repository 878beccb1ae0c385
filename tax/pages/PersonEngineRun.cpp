#include "tax/pages/PersonEngineRun.h"

#include "tax/PersonTaxThisYear.h"
#include "tax/pages/PersonTaxMaps.h"

#include <memory>
#include <new>

namespace {

using taxmaps::Year;

bool forThisYear(Year year)
{
    return year != Year::Next;
}

void setNumber(CSBCurrentInput& in, int field, double number)
{
    for (const taxmaps::InputRow& row : taxmaps::inputRecordRows()) {
        if (row.field != field || !forThisYear(row.year))
            continue;
        if (auto m = std::get_if<double CSBCurrentInput::*>(&row.member))
            in.*(*m) = number;
        else if (auto i = std::get_if<std::int32_t CSBCurrentInput::*>(&row.member))
            in.*(*i) = static_cast<std::int32_t>(number);
    }
}

void setText(CSBCurrentInput& in, int field, const RWCString& text)
{
    for (const taxmaps::InputRow& row : taxmaps::inputRecordRows())
        if (row.field == field && forThisYear(row.year))
            if (auto m = std::get_if<RWCString CSBCurrentInput::*>(&row.member))
                in.*(*m) = text;
}

} // namespace

bool runPersonEngineOnInputs(const PersonEngineInputs& inputs, std::map<int, double>& results)
{
    std::unique_ptr<CSBCurrentInput> in(new (std::nothrow) CSBCurrentInput());
    std::unique_ptr<CSBCurrentOutput> out(new (std::nothrow) CSBCurrentOutput());
    if (!in || !out)
        return false;
    std::unique_ptr<CSBCurrent> engine(new (std::nothrow) CSBCurrent(in.get(), out.get()));
    if (!engine)
        return false;
    for (const auto& [field, number] : inputs.numbers)
        setNumber(*in, field, number);
    for (const auto& [field, text] : inputs.texts)
        setText(*in, field, text);
    engine->calculate(CSBCurrent::ModeNormal);
    for (const taxmaps::OutputRow& row : taxmaps::resultRows()) {
        if (!forThisYear(row.year))
            continue;
        if (auto d = std::get_if<double CSBCurrentOutput::*>(&row.source))
            results[row.field] = (*out).*(*d);
        else if (auto i = std::get_if<std::int32_t CSBCurrentOutput::*>(&row.source))
            results[row.field] = (*out).*(*i);
        else if (auto b = std::get_if<bool CSBCurrentOutput::*>(&row.source))
            results[row.field] = (*out).*(*b) ? 1.0 : 0.0;
    }
    return true;
}
