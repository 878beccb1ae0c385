#pragma once
// Shared by the SIE benchmarks: a generated SIE 4 file of a given number of transaction lines (a
// company header, 700 accounts with SRU codes, balances, then vouchers of three #TRANS each) and a
// gateway that answers error boxes with OK and counts them (a generated file should show none).

#include "kit/ui/Gateway.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

} // namespace exchange::testing
