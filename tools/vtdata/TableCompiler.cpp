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
    return failed;
}

} // namespace vtdata
