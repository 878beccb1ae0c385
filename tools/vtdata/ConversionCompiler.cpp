/*
 * Compiles the conversion table sources of one folder into binary tables in the program folder.
 * Each source is read whole, parsed into a header and a list of entries, and written out as the
 * bytes made from both. A source that fails is reported and skipped, and the others are still
 * compiled.
 */
#include "tools/vtdata/ConversionCompiler.h"

#include "document/ConversionRecords.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace vtdata {

int runConversions(const std::string& sourceFolder, const std::string& programFolder, std::ostream& err)
{
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec))
        return 0;
    static const std::regex name("([0-9]+)\\.cnv\\.txt");
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(sourceFolder, ec))
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name))
            sources.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of messages repeatable. It goes by
    // text, so 10.cnv.txt comes before 9.cnv.txt.
    std::sort(sources.begin(), sources.end());
    int failed = 0;
    for (const fs::path& src : sources) {
        std::ifstream in(src, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CConversionInfo header;
        CiDlist entries;
        std::string error;
        if (!parseConversionSource(text, header, entries, error)) {
            err << src.string() << ": " << error << "\n";
            failed = 1;
            continue;
        }
        const std::string file = src.filename().string();
        // Dropping the last four characters removes ".txt": 12.cnv.txt becomes 12.cnv.
        const fs::path out = fs::path(programFolder) / (file.substr(0, file.size() - 4));
        fs::create_directories(programFolder, ec);
        std::ofstream o(out, std::ios::binary | std::ios::trunc);
        o << conversionTableBytes(header, entries);
        if (!o) {
            err << out.string() << ": cannot write\n";
            failed = 1;
        }
    }
    return failed;
}

} // namespace vtdata
