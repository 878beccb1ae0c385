// The form-code table. Kept free of every other project header: the shared library for outside
// programs compiles this file alone.

#include "forms/model/FormCodes.h"

#include <iterator>

namespace forms {
namespace {

// The rows must stay in strictly ascending form-number order, because _formNoToString searches by
// halving. A row put out of order could be missed, and with a duplicated number the search would
// return whichever row it probes first. Numbers may have gaps, so a new form goes in at its sorted
// place without renumbering the others.
constexpr FormCode kCodes[] = {
    {102, "1"}, {103, "1MAN"}, {110, "K3"}, {115, "K7"}, {120, "K15A"}, {125, "ANVANDARINFO"},
    {135, "2"}, {136, "R2"}, {138, "4C"}, {140, "4"}, {141, "R4"}, {145, "2004B"},
    {150, "N1"}, {155, "N2"}, {156, "RN2"}, {160, "K1"}, {180, "K5"}, {185, "N6"},
    {186, "N7"}, {190, "3"}, {195, "K6"}, {196, "N3A"}, {197, "N3B"}, {198, "K8"},
    {199, "K9"}, {200, "EGEN"}, {201, "EGEN2"}, {205, "K10"}, {206, "K12"}, {207, "K10A"},
    {210, "K15B"}, {215, "K4A"}, {220, "T2"}, {225, "K4"}, {226, "K4G"}, {227, "K4C"},
    {230, "K11"}, {235, "T1"}, {240, "K2"}, {250, "N4"}, {265, "FR"}, {270, "BSA"},
    {272, "BAT"}, {275, "N1A"}, {280, "N2A"}, {281, "RN2A"}, {290, "SMFF"}, {292, "KOMP"},
    {294, "BAS"}, {295, "FAX"}, {300, "2695"}, {310, "FAM"}, {312, "FAMNY"}, {315, "FAMD"},
    {320, "SBSAMBO"}, {330, "1970"}, {335, "4318"}, {337, "4350"}, {350, "2010"}, {351, "18A"},
    {352, "18B"}, {353, "18BE"}, {355, "3700"}, {356, "4514"}, {360, "2011"}, {370, "SHCU"},
    {375, "SHNE"}, {380, "4813"}, {390, "BOLVARN"}, {400, "4305"}, {410, "4314"}, {411, "4302"},
    {412, "4620"}, {414, "4315"}, {415, "4301"}, {416, "4893"}, {417, "4303"}, {418, "4511"},
    {420, "2323"}, {421, "2320"}, {422, "2304"}, {423, "2322"}, {424, "2300"}, {430, "4805"},
    {500, "1800"}, {505, "1830"}, {510, "1910"}, {515, "1911"}, {520, "1980"}, {525, "1981"},
    {530, "BJB"}, {535, "KL"}, {540, "SB1"}, {542, "SB2"}, {545, "BAA"}, {546, "BAR"},
    {547, "BAAB"}, {548, "BAAHB"}, {555, "BSK"}, {560, "BUFS"}, {565, "BUFH"}, {570, "BUFL"},
    {575, "BUFI"}, {580, "BUFP"}, {585, "BN6"}, {586, "BR"}, {589, "BRN"}, {590, "FN6"},
    {595, "BLS"}, {600, "KB"}, {601, "BKB"}, {602, "BAAH"}, {603, "BBS"}, {613, "BFU"},
    {616, "BPJ"}, {618, "BPR"}, {620, "BK10"}, {630, "BJA"}, {640, "BN1J"}, {645, "BN1"},
    {650, "BPN"}, {660, "BBLS"}, {661, "BN"}, {662, "BNM"}, {665, "BJ6"}, {670, "ANL"},
    {680, "SL"}, {690, "RAL"}, {700, "BBF"}, {710, "BDF"}, {730, "BPF"}, {740, "SAMFD"},
    {750, "SAMINK1"}, {760, "SAMINK2"}, {770, "SAMINK3"}, {780, "SAMINK4"}, {790, "CHKSIE"}, {800, "CHKSRU"},
    {805, "CHKAKTIE"}, {810, "BOKALK"}, {820, "BSU"}, {830, "BPFAB"}, {840, "UPPB"}, {845, "UPBO"},
    {846, "UPST"}, {847, "UPHB"}, {890, "IMPORT"}, {891, "ETRADE"}, {900, "SBCU"}, {905, "BSCU"},
    {910, "SBNE"}, {915, "BSNE"}, {920, "SSCU"}, {925, "SSNE"}, {930, "SB"}, {931, "SBD"},
    {932, "SBNY"}, {933, "SBNYD"}, {934, "BS"}, {935, "BSD"}, {936, "BSNY"}, {937, "BSNYD"},
    {938, "SS"}, {939, "SSD"}, {940, "SSNY"}, {941, "SSNYD"}, {945, "INFO"}, {946, "SKATTEANALYS"},
    {947, "DEKCHECK"}, {948, "FALT"}, {955, "BESK"}, {956, "ACK"}, {957, "ACKNY"}, {960, "SBE"},
    {970, "BSKA"}, {980, "KUND"}, {981, "KOMPLETT"}, {983, "KUNDNY"}, {984, "KOMPLETTNY"}, {985, "BOLAGSRAPPORT"},
    {986, "BOLAGSRAPPORTNY"}, {990, "STIFTELSERAPPORT"}, {991, "STIFTELSERAPPORTNY"}, {995, "OVERSIKT"},
};

} // namespace

// Points at the first row of a constant array with no end marker, so a caller walks it with
// formCodeCount() as the bound.
const FormCode* formCodeTable() { return kCodes; }
std::size_t formCodeCount() { return std::size(kCodes); }

} // namespace forms

// The returned text is a string literal: it stays valid for as long as the library is loaded, and
// the caller must not free it. An unknown number and a null pointer give the same empty text, so
// the caller cannot tell them apart.
extern "C" __attribute__((visibility("default"))) const char* _formNoToString(const int* formNo)
{
    if (!formNo)
        return "";
    // Binary search over the ascending table.
    std::size_t lo = 0, hi = std::size(forms::kCodes);
    // The candidates are the rows from lo up to but not including hi. With 184 rows, 270 is probed
    // at index 92 (540), 46 (290), 23 (198), 35 (227) and 41, which holds 270 and gives "BSA". For
    // 104 the range closes at lo = hi = 2, between 103 and 110, and the loop ends without a match.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int n = forms::kCodes[mid].formNo;
        if (n == *formNo)
            return forms::kCodes[mid].code;
        // Both branches leave mid out of the next range, so the range shrinks in each round and
        // the loop must end.
        if (n < *formNo)
            lo = mid + 1;
        else
            hi = mid;
    }
    return "";
}
