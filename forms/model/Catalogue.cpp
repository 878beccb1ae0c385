#include "forms/model/Catalogue.h"

#include "core/Files.h"

#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// An inclusive range of numbers; a single number is a range of one.
struct Span {
    int lo, hi;
    constexpr Span(int n) : lo(n), hi(n) {}
    constexpr Span(int a, int b) : lo(a), hi(b) {}
};

bool in(int n, std::initializer_list<Span> set)
{
    for (const Span& s : set)
        if (n >= s.lo && n <= s.hi)
            return true;
    return false;
}

struct Title {
    int key;
    const char* text;
};

constexpr Title kTitles[] = {
    {1, "Taxeringsblanketter"},
    {4, "Övriga"},
    {125, "Användarinformation"},
    {125000, "Användarinformation"},
    {310, "Familjebilaga"},
    {312, "Familjebilaga, nästa år"},
    {750, "SAMINK1"},
    {760, "SAMINK2"},
    {770, "SAMINK3"},
    {780, "SAMINK4"},
    {810, "Bokalkyl"},
    {890, "E*trade"},
    {890000, "E*trade"},
    {891, "E*trade, oregistrerade transaktioner"},
    {891000, "E*trade, oregistrerade transaktioner"},
    {200000, "Egen bilaga"},
    {295000, "Fax, synpunkter på programmet"},
    {310000, "Familjens sammansättning"},
    {312000, "Familjens sammansättning"},
    {310005, "Begränsningsregeln"},
    {312005, "Begränsningsregeln"},
    {310010, "Fastighetsskatt"},
    {312010, "Fastighetsskatt"},
    {310015, "Förmögenhetsskatt"},
    {312015, "Förmögenhetsskatt"},
    {370000, "Skatteberäkning Handelsbolag, aktuellt år"},
    {375000, "Skatteberäkning Handelsbolag, nästa år"},
    {600000, "Kontantberäkning"},
    {600005, "Familjens levnadskostnader"},
    {601000, "Kontanta intäkter/utgifter Näringsverks."},
    {601005, "Kontanta intäkter/utgifter Tjänst."},
    {601010, "Kapital- inkomster/utgifter"},
    {601015, "Diverse intäkter/utgifter, Betalda skatter"},
    {601020, "Förmögenhetsförändring"},
    {750000, "Sammanställning Inkomstdeklaration 2004 (INK1)"},
    {760000, "Sammanställning Inkomstdeklaration 2004 (INK2)"},
    {770000, "Sammanställning Inkomstdeklaration 2004 (INK3)"},
    {780000, "Sammanställning Inkomstdeklaration 2004 (INK4)"},
    {810000, "Personuppgifter"},
    {810005, "Bostad"},
    {810010, "Inkomster"},
    {810015, "Utgifter"},
    {810020, "Lån"},
    {810025, "Levnadskostnader"},
    {810030, "Sammanställning, aktuellt år"},
    {810035, "Sammanställning, kommande år"},
    {930000, "Skatteberäkning, aktuellt år"},
    {932000, "Skatteberäkning, nästa år"},
    {934000, "Skatteberäkning Aktiebolag, aktuellt år"},
    {936000, "Skatteberäkning Aktiebolag, nästa år"},
    {938000, "Skatteberäkning Stiftelse, aktuellt år"},
    {940000, "Skatteberäkning Stiftelse, nästa år"},
    {946000, "Skatteanalys"},
};

constexpr CommandForm kCommands[] = {
    {743, 535}, {744, 265}, {746, 102}, {747, 135}, {748, 136}, {749, 190}, {750, 140}, {751, 141},
    {752, 145}, {755, 160}, {756, 240}, {757, 110}, {758, 225}, {759, 215}, {760, 227}, {761, 180},
    {762, 195}, {763, 115}, {764, 198}, {765, 199}, {766, 205}, {768, 230}, {770, 120}, {771, 210},
    {773, 150}, {774, 275}, {775, 155}, {777, 280}, {779, 196}, {780, 197}, {781, 250}, {782, 185},
    {783, 590}, {786, 235}, {787, 220}, {789, 545}, {790, 547}, {791, 548}, {792, 272}, {793, 270},
    {794, 546}, {796, 620}, {797, 613}, {798, 645}, {800, 585}, {802, 630}, {803, 589}, {804, 730},
    {805, 830}, {806, 602}, {807, 595}, {808, 650}, {809, 660}, {810, 618}, {811, 530}, {812, 616},
    {813, 555}, {818, 565}, {819, 575}, {820, 570}, {821, 580}, {822, 560}, {823, 540}, {824, 542},
    {826, 500}, {827, 505}, {828, 510}, {829, 515}, {830, 330}, {831, 520}, {832, 525}, {834, 351},
    {835, 352}, {836, 353}, {838, 355}, {839, 400}, {840, 335}, {841, 337}, {842, 418}, {847, 292},
    {855, 290}, {856, 200}, {857, 201}, {872, 900}, {873, 910}, {874, 905}, {875, 915}, {876, 920},
    {877, 925}, {878, 960}, {879, 370}, {880, 375}, {881, 310}, {882, 312}, {883, 600}, {885, 810},
    {898, 295},
};

// Program-made forms whose codes the reverse lookup does not know.
constexpr const char* kUnrecognisedCodes[] = {
    "DEKCHECK", "FALT", "ACK", "ACKNY", "BOLAGSRAPPORT", "STIFTELSERAPPORT", "OVERSIKT",
};

} // namespace

RWCString formNoToCode(int formNo) { return RWCString(_formNoToString(&formNo)); }

int stringToFormNo(const RWCString& code)
{
    for (const char* skip : kUnrecognisedCodes)
        if (code == skip)
            return 0;
    const forms::FormCode* table = forms::formCodeTable();
    for (std::size_t i = 0; i < forms::formCodeCount(); ++i)
        if (code == table[i].code)
            return table[i].formNo;
    return 0;
}

RWCString formNoToTitle(int key)
{
    for (const Title& t : kTitles)
        if (t.key == key)
            return RWCString(t.text);
    return RWCString();
}

RWCString formNoToDeklarationstyp(int formNo, int series)
{
    if (series == 1) {
        switch (formNo) {
        case 102: return RWCString("Allmän självdeklaration");
        case 135: return RWCString("Bolagsdeklaration");
        case 140: return RWCString("Handelsbolagsdeklaration");
        case 190: return RWCString("Stiftelsedeklaration");
        default: break;
        }
    } else if (series == 4 && formNo == 390) {
        return RWCString("Övriga");
    }
    return RWCString();
}

int isSeriesMainForm(int formNo, int series)
{
    if (series == 1)
        return in(formNo, {102, 135, 140, 190}) ? 1 : 0;
    if (series == 4)
        return formNo == 390 ? 1 : 0;
    return 0;
}

int formNoToSeries(int mode, int formNo)
{
    if (mode != 1)
        return 1;
    if (in(formNo, {103, 890, 891, {930, 941}, {955, 957}, 960, 980, 981, {983, 986}, 990, 991}))
        return 3;
    if (in(formNo, {290, 292, 300, 335, 337, 350, 356, 360, 380, 390, 400, {410, 412}, {414, 418},
                    {420, 424}, 430, 600, 601, 661, 662, 690, 810, 840, {845, 847}}))
        return 4;
    if (formNo == 947 || formNo == 948)
        return 11;
    return 1;
}

int allowsSeveralInstances(int formNo)
{
    const bool once = in(formNo, {102, 103, 125, 135, 136, 138, 140, 141, 150, 155, 160, 185, 190, 225, 294,
                                  310, 315, 337, 355, 370, 375, 390, {410, 412}, 415, 530, 545, 548, 600,
                                  601, 650, {660, 662}, 810, 840, {845, 847}, 890, 891, 900, 905, 910, 915,
                                  920, 925, {930, 941}, {946, 948}, 960});
    return once ? 0 : 1;
}

int isFormAlwaysAllowed(int formNo, int mainFormNo)
{
    if (formNo == 210 || formNo == 830)
        return mainFormNo == 135 ? 1 : 0;
    const bool always =
        in(formNo, {103, 125, 200, 201, 226, 290, 292, 294, 295, 300, 310, 312, 315, 320, 330, 335, 337,
                    {350, 353}, 355, 356, 360, 370, 375, 380, 400, 410, 411, {414, 417}, {420, 424}, 430,
                    530, 540, 542, 555, 586, {600, 603}, 616, 618, 630, 650, 660, 665, 700, 710, 740, 750,
                    760, 770, 780, 790, 800, 805, 810, 820, 840, {845, 847}, 890, 891, 900, 905, 910, 915,
                    920, 925, {930, 941}, {946, 948}, {955, 957}, 960, 970, 980, 981, {983, 986}, 990,
                    991});
    return always ? 1 : 0;
}

int hasNavigationTab(int seriesOrPageId)
{
    if (seriesOrPageId <= 103000)
        return in(seriesOrPageId, {2, 3, 10, 11}) ? 0 : 1;
    const bool none = in(seriesOrPageId, {390000, 900000, 905000, 910000, 915000, 920000, 925000, 931000,
                                          933000, 935000, 937000, 939000, 941000, 945000, 947000, 948000});
    return none ? 0 : 1;
}

int isPrintableFormPage(int pageId)
{
    const bool skipped = in(pageId, {390000, 900000, 905000, 910000, 915000, 920000, 925000, 930000, 932000,
                                     934000, 936000, 938000, 940000, 945000, 946000, 947000, 948000});
    return skipped ? 0 : 1;
}

int isPrintablePageWithControls(int pageId, const RWCString& programFolder)
{
    if (!isPrintableFormPage(pageId))
        return 0;
    const RWCString file = programFolder + "\\" + std::to_string(pageId).c_str() + ".ctl";
    if (!fileExists(file))
        return 1;
    return getFileSize(file) == 0 ? 0 : 1;
}

int isPrintablePageWithControls(int pageId) { return isPrintablePageWithControls(pageId, getProgramFolder()); }

int commandToFormNo(int commandId)
{
    for (const CommandForm& c : kCommands)
        if (c.commandId == commandId)
            return c.formNo;
    return 0;
}

const CommandForm* commandFormTable() { return kCommands; }
std::size_t commandFormCount() { return std::size(kCommands); }

int isFormInPrintSelection(int selectionFlag, int formNo)
{
    enum Group { M, A, S, B, C, O };
    Group g = O;
    if (in(formNo, {102, 390, 900, 905, 910, 915, 920, 925, {930, 941}, 945, 947, 948, {955, 957}, 980, 981,
                    {983, 986}, 990, 991}))
        g = M;
    else if (in(formNo, {136, 138, 141, 150, 155, 156, 185, 196, 197, 205, 250, 275, 280, 281}))
        g = A;
    else if (in(formNo, {200, 201, 290, 292, 300, 335, 337, {350, 353}, 355, 356, 360, 380, 400, 418,
                         {420, 424}, 430}))
        g = S;
    else if (in(formNo, {{410, 412}, {414, 417}, 661, 662}))
        g = B;
    else if (in(formNo, {265, 270, 272, 310, 312, 330, 500, 505, 510, 515, 520, 525, 530, 535, 540, 542,
                         {545, 548}, 555, 560, 565, 570, 575, 580, 585, 586, 589, 595, {601, 603}, 613, 616,
                         618, 620, 630, 640, 645, 650, 660, 670, 680, 690, 700, 710, 730, 810, 820, 830,
                         970}))
        g = C;

    switch (selectionFlag) {
    case 1: case 2: case 256: case 0x4000: case 0x8000: case 16: case 32:
        return g != M ? 1 : 0;
    case 64: case 128:
        return 1;
    case 512:
        return g == C ? 1 : 0;
    case 1024:
        return (g == A || g == O) ? 1 : 0;
    case 2048:
        return g == O ? 1 : 0;
    case 8192:
        return formNo == 103 ? 1 : 0;
    default:
        return 0;
    }
}
