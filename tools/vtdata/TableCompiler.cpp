#include "tools/vtdata/TableCompiler.h"

#include "core/StringUtil.h"
#include "kit/tools/CodePage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace vtdata {

namespace {

constexpr std::size_t kRecordSize = 66;

// The header names the columns (compared as Windows-1252 text); messages name them in ASCII.
struct Column {
    const char* header;
    const char* name;
    std::size_t offset;
    std::size_t width;
};
constexpr std::array<Column, 6> kColumns = {{{"kommun", "kommun", 0, 16},
                                             {"församling", "forsamling", 16, 25},
                                             {"skattesats", "skattesats", 41, 7},
                                             {"kyrkoavgift", "kyrkoavgift", 48, 6},
                                             {"begravningsavgift", "begravningsavgift", 54, 5},
                                             {"lkfkod", "lkfkod", 59, 7}}};

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

// A rate written with a decimal comma: digits, optionally a comma and digits.
bool isRate(const std::string& s)
{
    static const std::regex rate("[0-9]+(,[0-9]+)?");
    return std::regex_match(s, rate);
}

struct Row {
    RWCString fields[6];
    int line;
};

std::string record(const Row& r)
{
    std::string bytes(kRecordSize, '\0');
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        std::copy(r.fields[c].view().begin(), r.fields[c].view().end(), bytes.begin() + kColumns[c].offset);
    return bytes;
}

} // namespace

std::vector<TableError> compileKommunTable(const std::string& bytes, std::string& sorted, std::string& byCode)
{
    std::vector<TableError> errors;
    std::vector<Row> rows;
    std::istringstream in(bytes);
    std::string line;
    int lineNo = 0;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = splitTabs(line);
        if (!headerSeen) {
            headerSeen = true;
            bool ok = parts.size() == kColumns.size();
            for (std::size_t c = 0; ok && c < parts.size(); ++c)
                ok = kit::fromUtf8(parts[c]) == kColumns[c].header;
            if (!ok)
                errors.push_back({lineNo, "the header must name the columns kommun, forsamling, skattesats, "
                                          "kyrkoavgift, begravningsavgift, lkfkod"});
            continue;
        }
        if (parts.size() != kColumns.size()) {
            errors.push_back({lineNo, "expected 6 columns, found " + std::to_string(parts.size())});
            continue;
        }
        Row r{{}, lineNo};
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            bool lossless = true;
            r.fields[c] = kit::fromUtf8(parts[c], &lossless);
            const std::string where = std::string(kColumns[c].name) + " \"" + parts[c] + "\"";
            if (!lossless)
                errors.push_back({lineNo, where + " is not Windows-1252 text"});
            else if (r.fields[c].length() + 1 > kColumns[c].width)
                errors.push_back({lineNo, where + " does not fit its field of " +
                                              std::to_string(kColumns[c].width - 1) + " characters"});
        }
        if (r.fields[0].isNull() || r.fields[1].isNull())
            errors.push_back({lineNo, "kommun and forsamling must not be empty"});
        for (std::size_t c = 2; c <= 4; ++c)
            if (!isRate(parts[c]))
                errors.push_back({lineNo, std::string(kColumns[c].name) + " \"" + parts[c] +
                                              "\" is not a rate with a decimal comma"});
        if (parts[5].size() != 6 || !std::all_of(parts[5].begin(), parts[5].end(), [](unsigned char ch) {
                return std::isdigit(ch) != 0;
            }))
            errors.push_back({lineNo, "lkfkod \"" + parts[5] + "\" must be six digits"});
        rows.push_back(std::move(r));
    }
    if (!headerSeen)
        errors.push_back({0, "no header line"});
    if (!errors.empty())
        return errors;

    byCode.clear();
    for (const Row& r : rows)
        byCode += record(r);
    // The name searches are binary searches in the program's own Swedish order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int k = compareSwedish(a.fields[0], b.fields[0]);
        return k != 0 ? k < 0 : compareSwedish(a.fields[1], b.fields[1]) < 0;
    });
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (compareSwedish(rows[i - 1].fields[0], rows[i].fields[0]) == 0 &&
            compareSwedish(rows[i - 1].fields[1], rows[i].fields[1]) == 0)
            errors.push_back({rows[i].line, "the parish is listed twice for its municipality (see line " +
                                                std::to_string(rows[i - 1].line) + ")"});
    if (!errors.empty()) {
        byCode.clear();
        return errors;
    }
    sorted.clear();
    for (const Row& r : rows)
        sorted += record(r);
    return errors;
}

namespace {

// A column of the other tables' sources; a column without a width is not stored in the record.
struct Field {
    const char* header;
    const char* name;
    std::size_t offset;
    std::size_t width;
    enum Check { Text, Required, Number, Year, Isin } check;
};

struct TableSpec {
    std::size_t recordSize;
    std::vector<Field> fields;
};

const TableSpec& specOf(TableKind kind)
{
    static const TableSpec share{113,
                                 {{"beteckning", "beteckning", 0, 39, Field::Required},
                                  {"kategori", "kategori", 0, 0, Field::Required},
                                  {"deklkurs", "deklkurs", 39, 12, Field::Text},
                                  {"utdelning", "utdelning", 51, 42, Field::Text},
                                  {"isinkod", "isinkod", 93, 20, Field::Text}}};
    static const TableSpec car{135,
                               {{"bilmodell", "bilmodell", 0, 103, Field::Required},
                                {"år", "ar", 103, 5, Field::Year},
                                {"nypris", "nypris", 108, 10, Field::Number},
                                {"förmånsvärde", "formansvarde", 118, 9, Field::Number},
                                {"bilkod", "bilkod", 127, 8, Field::Text}}};
    static const TableSpec address{82,
                                   {{"namn", "namn", 0, 35, Field::Required},
                                    {"gata/box", "gata/box", 35, 21, Field::Text},
                                    {"postadress", "postadress", 56, 21, Field::Text},
                                    {"adbnr", "adbnr", 77, 5, Field::Text}}};
    static const TableSpec isin{14, {{"isinkod", "isinkod", 0, 14, Field::Isin}}};
    switch (kind) {
    case TableKind::Share: return share;
    case TableKind::Car: return car;
    case TableKind::Address: return address;
    case TableKind::Isin: break;
    }
    return isin;
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

bool fieldValid(const Field& f, const std::string& v)
{
    static const std::regex number("[0-9]+([ ,][0-9]+)*");
    static const std::regex isin("[A-Z]{2}[A-Z0-9]{9}[0-9]");
    switch (f.check) {
    case Field::Text: return true;
    case Field::Required: return !v.empty();
    case Field::Number: return std::regex_match(v, number);
    case Field::Year: return v.size() == 4 && allDigits(v);
    case Field::Isin: return std::regex_match(v, isin);
    }
    return true;
}

const char* checkText(Field::Check c)
{
    switch (c) {
    case Field::Required: return "must not be empty";
    case Field::Number: return "is not a number";
    case Field::Year: return "is not a four-digit year";
    case Field::Isin: return "is not an ISIN code";
    case Field::Text: break;
    }
    return "";
}

struct TableRow {
    std::vector<RWCString> fields;
    int line;
};

std::string tableRecord(const TableSpec& spec, const TableRow& r)
{
    std::string bytes(spec.recordSize, '\0');
    for (std::size_t c = 0; c < spec.fields.size(); ++c)
        if (spec.fields[c].width > 0)
            std::copy(r.fields[c].view().begin(), r.fields[c].view().end(), bytes.begin() + spec.fields[c].offset);
    return bytes;
}

} // namespace

std::vector<TableError> compileTable(TableKind kind, const std::string& bytes, const std::string& stem,
                                     CompiledTable& out)
{
    const TableSpec& spec = specOf(kind);
    std::vector<TableError> errors;
    std::vector<TableRow> rows;
    std::istringstream in(bytes);
    std::string line;
    int lineNo = 0;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = splitTabs(line);
        if (!headerSeen) {
            headerSeen = true;
            bool ok = parts.size() == spec.fields.size();
            for (std::size_t c = 0; ok && c < parts.size(); ++c)
                ok = kit::fromUtf8(parts[c]) == spec.fields[c].header;
            if (!ok) {
                std::string names;
                for (const Field& f : spec.fields)
                    names += (names.empty() ? "" : ", ") + std::string(f.name);
                errors.push_back({lineNo, "the header must name the columns " + names});
            }
            continue;
        }
        if (parts.size() != spec.fields.size()) {
            errors.push_back({lineNo, "expected " + std::to_string(spec.fields.size()) + " columns, found " +
                                          std::to_string(parts.size())});
            continue;
        }
        TableRow r{{}, lineNo};
        for (std::size_t c = 0; c < parts.size(); ++c) {
            const Field& f = spec.fields[c];
            bool lossless = true;
            r.fields.push_back(kit::fromUtf8(parts[c], &lossless));
            const std::string where = std::string(f.name) + " \"" + parts[c] + "\"";
            if (!lossless)
                errors.push_back({lineNo, where + " is not Windows-1252 text"});
            else if (f.width > 0 && r.fields.back().length() + 1 > f.width)
                errors.push_back({lineNo, where + " does not fit its field of " + std::to_string(f.width - 1) +
                                              " characters"});
            else if (!fieldValid(f, parts[c]))
                errors.push_back({lineNo, where + " " + checkText(f.check)});
        }
        rows.push_back(std::move(r));
    }
    if (!headerSeen)
        errors.push_back({0, "no header line"});
    if (!errors.empty())
        return errors;
    // The share categories in the order the source names them.
    std::vector<RWCString> categories;
    if (kind == TableKind::Share)
        for (const TableRow& r : rows)
            if (std::find(categories.begin(), categories.end(), r.fields[1]) == categories.end())
                categories.push_back(r.fields[1]);
    // The name searches are binary searches in the program's own Swedish order.
    std::stable_sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) {
        return compareSwedish(a.fields[0], b.fields[0]) < 0;
    });
    if (kind == TableKind::Isin)
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (compareSwedish(rows[i - 1].fields[0], rows[i].fields[0]) == 0)
                errors.push_back({rows[i].line, "the code is listed twice (see line " +
                                                    std::to_string(rows[i - 1].line) + ")"});
    if (!errors.empty())
        return errors;
    out = CompiledTable();
    for (const TableRow& r : rows)
        out.records += tableRecord(spec, r);
    if (kind != TableKind::Share)
        return errors;
    // One file per category, named by the category's place in the source.
    const std::string all = stem + ".ARR";
    out.index = std::string("Alla värdepapper") + ";" + all + "\n";
    if (categories.size() > 26) {
        errors.push_back({0, "at most 26 categories"});
        out = CompiledTable();
        return errors;
    }
    for (std::size_t k = 0; k < categories.size(); ++k) {
        const std::string file = stem + static_cast<char>('A' + k) + ".ARR";
        std::string records;
        for (const TableRow& r : rows)
            if (r.fields[1] == categories[k])
                records += tableRecord(spec, r);
        out.categoryFiles.emplace_back(file, records);
        out.index += std::string(categories[k].data(), categories[k].length()) + ";" + file + "\n";
    }
    return errors;
}

namespace {

bool writeFile(const fs::path& out, const std::string& content, std::ostream& err)
{
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << content;
    if (!o) {
        err << out.string() << ": cannot be written\n";
        return false;
    }
    return true;
}

// The other table sources by file name: their kind and output stem.
bool tableSource(const std::string& name, TableKind& kind, std::string& stem)
{
    static const std::regex share("aktie([0-9][0-9])\\.tsv"), car("bil([0-9][0-9])\\.tsv"),
        address("skadr([12])\\.tsv");
    std::smatch m;
    if (std::regex_match(name, m, share)) {
        kind = TableKind::Share;
        stem = "AKTIE" + m[1].str();
    } else if (std::regex_match(name, m, car)) {
        kind = TableKind::Car;
        stem = "BIL" + m[1].str();
    } else if (std::regex_match(name, m, address)) {
        kind = TableKind::Address;
        stem = "SKADR" + m[1].str();
    } else if (name == "isinkod.tsv") {
        kind = TableKind::Isin;
        stem = "ISINKOD";
    } else {
        return false;
    }
    return true;
}

} // namespace

int runTables(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err)
{
    std::error_code ec;
    std::vector<fs::path> sources;
    static const std::regex name("komm([0-9][0-9])01\\.tsv");
    for (const auto& entry : fs::directory_iterator(sourceFolder, ec))
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name))
            sources.push_back(entry.path());
    if (ec) {
        err << sourceFolder << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    int failed = 0;
    for (const fs::path& src : sources) {
        std::ifstream f(src, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string sorted, byCode;
        const std::vector<TableError> errors = compileKommunTable(bytes, sorted, byCode);
        for (const TableError& e : errors)
            err << src.string() << ":" << e.line << ": " << e.message << "\n";
        if (!errors.empty()) {
            failed = 1;
            continue;
        }
        const std::string yy = src.filename().string().substr(4, 2);
        fs::create_directories(programFolder, ec);
        for (const auto& [suffix, content] : {std::pair{"01", &sorted}, std::pair{"02", &byCode}}) {
            const fs::path out = fs::path(programFolder) / ("KOMM" + yy + suffix + ".ARR");
            std::ofstream o(out, std::ios::binary | std::ios::trunc);
            o << *content;
            if (!o) {
                err << out.string() << ": cannot be written\n";
                failed = 1;
            }
        }
    }
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(sourceFolder, ec)) {
        TableKind kind;
        std::string stem;
        if (entry.is_regular_file() && tableSource(entry.path().filename().string(), kind, stem))
            others.push_back(entry.path());
    }
    std::sort(others.begin(), others.end());
    for (const fs::path& src : others) {
        TableKind kind = TableKind::Isin;
        std::string stem;
        tableSource(src.filename().string(), kind, stem);
        std::ifstream f(src, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        CompiledTable table;
        const std::vector<TableError> errors = compileTable(kind, bytes, stem, table);
        for (const TableError& e : errors)
            err << src.string() << ":" << e.line << ": " << e.message << "\n";
        if (!errors.empty()) {
            failed = 1;
            continue;
        }
        fs::create_directories(programFolder, ec);
        const fs::path folder(programFolder);
        if (!writeFile(folder / (stem + ".ARR"), table.records, err))
            failed = 1;
        for (const auto& [name, records] : table.categoryFiles)
            if (!writeFile(folder / name, records, err))
                failed = 1;
        // The index is a text file in the OEM code page, as the program's line reader expects.
        if (kind == TableKind::Share && !writeFile(folder / (stem + ".IND"), kit::ansiToOem(RWCString(table.index.c_str())).data(), err))
            failed = 1;
    }
    return failed;
}

} // namespace vtdata
