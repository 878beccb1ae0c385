#pragma once
// Shared by the SIE benchmarks: a generated SIE 4 file of a given number of transaction lines (a
// company header, 700 accounts with SRU codes, balances, then vouchers of three #TRANS each), a file
// of the real files' shape made of their voucher blocks, and a gateway that answers error boxes with
// OK and counts them (a generated file should show none).

#include "kit/ui/Gateway.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace exchange::testing {

class CountingGateway : public kit::Gateway {
public:
    int boxes = 0;
    int messageBox(kit::WindowId, const RWCString&, const RWCString&, unsigned) override { return ++boxes, 1; }
    bool runModal(kit::ModalDialog&) override { return false; }
    int trackPopup(kit::WindowId, const std::vector<kit::MenuItem>&, kit::Point, unsigned) override { return 0; }
    std::optional<RWCString> chooseFile(const kit::FileRequest&) override { return {}; }
    std::optional<RWCString> chooseFolder(kit::WindowId, const RWCString&, const RWCString&) override { return {}; }
    std::optional<kit::PrinterChoice> choosePrinter(const kit::PrinterRequest&) override { return {}; }
    bool printSetup(kit::WindowId, kit::PrintSetup&) override { return false; }
    bool chooseFont(kit::WindowId, kit::FontChoice&) override { return false; }
    void playSound(const RWCString&) override {}
    bool desktop(const kit::DesktopRequest&) override { return false; }
};

// Writes the file; its size in bytes. `transactions` #TRANS lines, or, with `targetBytes` nonzero,
// as many vouchers as reach that size.
inline std::uintmax_t writeSieFile(const std::filesystem::path& path, long transactions,
                                   std::uintmax_t targetBytes = 0)
{
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    chunk += "#FLAGGA 0\n#FORMAT PC8\n#SIETYP 4\n#PROGRAM \"Generator\" 1.0\n#GEN 20070115\n"
             "#FNAMN \"\x99vningsbolaget AB\"\n#ORGNR 556000-1234\n"
             "#ADRESS \"Kontakt\" \"Box 1\" \"123 45 STORSTAD\" \"012-34 56 78\"\n"
             "#RAR 0 20060101 20061231\n#RAR -1 20050101 20051231\n#KPTYP BAS2006\n";
    std::mt19937 rng(2006);
    for (int a = 1000; a < 8000; a += 10) {
        chunk += "#KONTO " + std::to_string(a) + " \"Konto f\x94r " + std::to_string(a) + "\"\n";
        chunk += "#SRU " + std::to_string(a) + " " + std::to_string(7000 + a / 10 % 600) + "\n";
    }
    for (int a = 1000; a < 3000; a += 10)
        chunk += "#IB 0 " + std::to_string(a) + " " + std::to_string(rng() % 100000) + ".50\n#UB 0 " +
                 std::to_string(a) + " " + std::to_string(rng() % 100000) + ".25\n";
    out << chunk;
    std::uintmax_t bytes = chunk.size();
    const char* series[] = {"A", "B", "C", "D", "E"};
    char line[256];
    long left = targetBytes ? -1 : transactions;
    for (long n = 1; targetBytes ? bytes < targetBytes : left > 0;) {
        chunk.clear();
        for (int v = 0; v < 1000 && (targetBytes || left > 0); ++v, ++n) {
            int day = 1 + static_cast<int>(n % 28), month = 1 + static_cast<int>(n / 28 % 12);
            std::snprintf(line, sizeof line, "#VER %s %ld 2006%02d%02d \"Ink\x94p %ld\" 2006%02d%02d\n{\n",
                          series[n % 5], n, month, day, n, month, day);
            chunk += line;
            long cents = static_cast<long>(rng() % 10000000);
            std::snprintf(line, sizeof line, "   #TRANS 1930 {} -%ld.%02ld 2006%02d%02d \"Betalning\"\n",
                          cents / 100, cents % 100, month, day);
            chunk += line;
            if (!targetBytes && --left == 0) {
                chunk += "}\n";
                break;
            }
            std::snprintf(line, sizeof line, "   #TRANS 2641 {} %ld.%02ld\n", cents / 500, cents / 5 % 100);
            chunk += line;
            if (!targetBytes && --left == 0) {
                chunk += "}\n";
                break;
            }
            std::snprintf(line, sizeof line, "   #TRANS %d {1 \"10\"} %ld.%02ld\n}\n",
                          4000 + static_cast<int>(rng() % 300) * 10, (cents - cents / 5) / 100,
                          (cents - cents / 5) % 100);
            chunk += line;
            if (!targetBytes)
                --left;
        }
        out << chunk;
        bytes += chunk.size();
    }
    return bytes;
}

// The fields of a line: quoted texts (escapes kept) and object lists whole, the rest up to a blank.
inline std::vector<std::string> sieFields(const std::string& line)
{
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (line[i] == '"') {
            while (j < line.size() && line[j] != '"')
                j += line[j] == '\\' && j + 1 < line.size() ? 2 : 1;
            j = std::min(j + 1, line.size());
        } else if (line[i] == '{') {
            const std::size_t close = line.find('}', i);
            j = close == std::string::npos ? line.size() : close + 1;
        } else {
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                ++j;
        }
        fields.push_back(line.substr(i, j - i));
        i = j;
    }
    return fields;
}

// Writes a file of the real files' shape: the voucher blocks of the SIE files in `folder` (their
// bytes as the files have them), repeated in turn until `transactions` transaction lines are
// written, after a company header. Each row's fields apart by one tab, and every row with its date
// and a text (a transaction line without them takes its voucher's). The file's size in bytes; 0
// when the folder holds no voucher blocks.
inline std::uintmax_t writeRealShapeSieFile(const std::filesystem::path& path, long transactions,
                                            const std::filesystem::path& folder)
{
    std::vector<std::string> blocks;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() != ".md")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<long> blockLines;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string line, block, date, text;
        long lines = 0;
        bool open = false;
        const auto joined = [](const std::vector<std::string>& fields) {
            std::string out;
            for (const std::string& x : fields)
                out += (out.empty() ? "" : "\t") + x;
            return out + "\n";
        };
        while (std::getline(in, line)) {
            std::vector<std::string> fields = sieFields(line);
            if (fields.empty())
                continue;
            if (fields[0] == "#VER") {
                while (fields.size() < 5)
                    fields.push_back(fields.size() == 4 ? "\"Verifikation\"" : "0");
                if (fields[4] == "\"\"")
                    fields[4] = "\"Verifikation\"";
                date = fields[3];
                text = fields[4];
                block = joined(fields);
                lines = 0;
                open = false;
            } else if (fields[0] == "{" && !block.empty()) {
                block += "{\n";
                open = true;
            } else if (fields[0] == "}" && open) {
                blocks.push_back(block + "}\n");
                blockLines.push_back(lines);
                block.clear();
                open = false;
            } else if (open && (fields[0] == "#TRANS" || fields[0] == "#RTRANS" || fields[0] == "#BTRANS") &&
                       fields.size() >= 4) {
                if (fields.size() == 4)
                    fields.push_back(date);
                if (fields.size() == 5)
                    fields.push_back(text);
                else if (fields[5] == "\"\"")
                    fields[5] = text;
                block += joined(fields);
                lines += fields[0] == "#TRANS";
            }
        }
    }
    if (blocks.empty())
        return 0;
    std::ofstream out(path, std::ios::binary);
    std::string chunk = "#FLAGGA\t0\n#FORMAT\tPC8\n#SIETYP\t4\n#PROGRAM\t\"Generator\"\t1.0\n#GEN\t20070115\n"
                        "#FNAMN\t\"\x99vningsbolaget AB\"\n#ORGNR\t556000-1234\n#RAR\t0\t20060101\t20061231\n";
    std::uintmax_t bytes = 0;
    for (std::size_t b = 0; transactions > 0; b = (b + 1) % blocks.size()) {
        chunk += blocks[b];
        transactions -= std::max(1L, blockLines[b]);
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            bytes += chunk.size();
            chunk.clear();
        }
    }
    out << chunk;
    return bytes + chunk.size();
}

} // namespace exchange::testing
