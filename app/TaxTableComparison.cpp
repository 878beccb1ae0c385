#include "app/TaxTableComparison.h"

#include "forms/model/ReferenceTable.h"
#include "kit/win/Paths.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kRows = 2600;
constexpr int kColumns = 6;

} // namespace

RWCString municipalTaxTableDifferences(const RWCString& byName, const RWCString& byCode)
{
    KommunListVRowModel names(kColumns, kRows, byName);
    KodListVRowModel codes(kColumns, kRows, byCode);
    // The first row of each code, as the table's code search finds it.
    std::unordered_map<std::string, int> rowOfCode;
    for (int row = 1; row <= codes.getRowCount(); ++row)
        rowOfCode.emplace(kit::foldCase(codes.getKommunRecord(row).kod()).str(), row);

    std::string log;
    const auto line = [&log](const char* label, const RWCString& value) {
        log += label;
        log += '\t';
        log += value.str();
        log += '\n';
    };
    for (int row = 1; row <= std::min(kRows, names.getRowCount()); ++row) {
        const KommunRecord rec01 = names.getKommunRecord(row);
        const RWCString code = rec01.kod();
        if (code.length() != 6)
            continue;
        const auto found = rowOfCode.find(kit::foldCase(code).str());
        if (found == rowOfCode.end())
            continue;
        const KommunRecord rec02 = codes.getKommunRecord(found->second);
        if (rec01.tax() == rec02.tax() && rec01.ftax() == rec02.ftax() && rec01.btax() == rec02.btax())
            continue;
        line("\"\":", "");
        line("\"Skiljer sig i: \":", "Skiljer sig i: ");
        line("RWCString(rec02.kommun):", rec02.kommun());
        line("RWCString(rec02.forsamling):", rec02.forsamling());
        line("RWCString(rec02.kod):", rec02.kod());
        line("RWCString(rec02.tax):", rec02.tax());
        line("RWCString(rec02.ftax):", rec02.ftax());
        line("RWCString(rec02.btax):", rec02.btax());
    }
    return RWCString(std::move(log));
}
