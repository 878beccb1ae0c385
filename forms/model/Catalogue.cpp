/*
 * Answers questions about forms, pages and menu commands by searching fixed lists, so
 * reclassifying a form means editing a list rather than logic. The lookups scan from the top and
 * return the first match, or an empty text, null or 0 when nothing matches. The classifiers test a
 * number against sets of ranges, and a number in no set gets the function's default, which is 1 in
 * some and 0 in others. No call has to come before another: the one table built at run time is
 * filled on first use. Only the check for a page's ".ctl" file goes to the disk.
 */
#include "forms/model/Catalogue.h"

#include "core/Files.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An inclusive range of numbers; a single number is a range of one.
struct Span {
    // Both ends belong to the range, and lo must not exceed hi: a reversed pair matches no number.
    int lo, hi;
    // Left implicit so that a set can mix plain numbers and pairs: in {103, {930, 941}} the 103
    // becomes 103 to 103. Marking either constructor explicit would stop these lists from
    // compiling.
    constexpr Span(int n) : lo(n), hi(n) {}
    constexpr Span(int a, int b) : lo(a), hi(b) {}
};

// True when n lies in at least one range. The ranges need no sorting and may overlap; an empty set
// gives false.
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

// Series, form and page keys stand together because their sizes keep them apart: 310 is a form,
// 310000 its first page and 310005 its second. Each key must stay unique, as the lookup stops at
// the first hit.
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

// The form items of the main menu (689): command, the form the item opens, the instance it asks for
// (0: the open-form operation chooses) and the form commandToFormNo names for the command (0: none).
// The two forms differ for the tax-calculation items, whose items open the result page while the
// catalogue names the calculation's data form.
constexpr MenuFormCommand kMenuForms[] = {
    {699, 294, 1, 0}, {705, 890, 1, 0}, {743, 535, 0, 535}, {744, 265, 0, 265}, {746, 102, 0, 102},
    {747, 135, 0, 135}, {748, 136, 0, 136}, {749, 190, 0, 190}, {750, 140, 0, 140}, {751, 141, 0, 141},
    {752, 145, 0, 145}, {753, 138, 0, 0}, {755, 160, 0, 160}, {756, 240, 0, 240}, {757, 110, 0, 110},
    {758, 225, 0, 225}, {759, 215, 0, 215}, {760, 227, 0, 227}, {761, 180, 0, 180}, {762, 195, 0, 195},
    {763, 115, 0, 115}, {764, 198, 0, 198}, {765, 199, 0, 199}, {766, 205, 0, 205}, {767, 207, 0, 0},
    {768, 230, 0, 230}, {769, 206, 0, 0}, {770, 120, 0, 120}, {771, 210, 0, 210}, {773, 150, 0, 150},
    {774, 275, 0, 275}, {775, 155, 0, 155}, {776, 156, 0, 0}, {777, 280, 0, 280}, {778, 281, 0, 0},
    {779, 196, 0, 196}, {780, 197, 0, 197}, {781, 250, 0, 250}, {782, 185, 0, 185}, {783, 590, 0, 590},
    {784, 186, 0, 0}, {786, 235, 0, 235}, {787, 220, 0, 220}, {789, 545, 0, 545}, {790, 547, 0, 547},
    {791, 548, 0, 548}, {792, 272, 0, 272}, {793, 270, 0, 270}, {794, 546, 0, 546}, {795, 820, 0, 0},
    {796, 620, 0, 620}, {797, 613, 0, 613}, {798, 645, 0, 645}, {799, 640, 0, 0}, {800, 585, 0, 585},
    {801, 586, 0, 0}, {802, 630, 0, 630}, {803, 589, 0, 589}, {804, 730, 0, 730}, {805, 830, 0, 830},
    {806, 602, 0, 602}, {807, 595, 0, 595}, {808, 650, 0, 650}, {809, 660, 0, 660}, {810, 618, 0, 618},
    {811, 530, 0, 530}, {812, 616, 0, 616}, {813, 555, 0, 555}, {814, 970, 0, 0}, {815, 700, 0, 0},
    {816, 710, 0, 0}, {818, 565, 0, 565}, {819, 575, 0, 575}, {820, 570, 0, 570}, {821, 580, 0, 580},
    {822, 560, 0, 560}, {823, 540, 0, 540}, {824, 542, 0, 542}, {826, 500, 0, 500}, {827, 505, 0, 505},
    {828, 510, 0, 510}, {829, 515, 0, 515}, {830, 330, 0, 330}, {831, 520, 0, 520}, {832, 525, 0, 525},
    {834, 351, 0, 351}, {835, 352, 0, 352}, {836, 353, 0, 353}, {837, 300, 0, 0}, {838, 355, 0, 355},
    {839, 400, 0, 400}, {840, 335, 0, 335}, {841, 337, 0, 337}, {842, 418, 0, 418}, {843, 356, 0, 0},
    {844, 350, 0, 0}, {845, 360, 0, 0}, {846, 430, 0, 0}, {847, 292, 0, 292}, {848, 380, 0, 0},
    {850, 422, 0, 0}, {851, 424, 0, 0}, {852, 421, 0, 0}, {853, 423, 0, 0}, {854, 420, 0, 0},
    {855, 290, 0, 290}, {856, 200, 0, 200}, {857, 201, 0, 201}, {859, 415, 0, 0}, {860, 411, 0, 0},
    {861, 417, 0, 0}, {862, 416, 0, 0}, {863, 410, 0, 0}, {864, 414, 0, 0}, {865, 661, 0, 0}, {866, 662, 0, 0},
    {867, 412, 0, 0}, {872, 930, 0, 900}, {873, 932, 0, 910}, {874, 934, 0, 905}, {875, 936, 0, 915},
    {876, 938, 0, 920}, {877, 940, 0, 925}, {878, 960, 0, 960}, {879, 370, 0, 370}, {880, 375, 0, 375},
    {881, 310, 0, 310}, {882, 312, 0, 312}, {883, 600, 0, 600}, {884, 601, 0, 0}, {885, 810, 0, 810},
    {887, 840, 0, 0}, {888, 845, 0, 0}, {889, 847, 0, 0}, {890, 846, 0, 0}, {898, 295, 0, 295},
    {899, 125, 0, 0},
};

// Program-made forms whose codes the reverse lookup does not know.
constexpr const char* kUnrecognisedCodes[] = {
    "DEKCHECK", "FALT", "ACK", "ACKNY", "BOLAGSRAPPORT", "STIFTELSERAPPORT", "OVERSIKT",
};

} // namespace

RWCString formNoToCode(int formNo) { return RWCString(_formNoToString(&formNo)); }

// The skip list is tested before the code table, so its codes give 0 even if the table holds them.
// A caller therefore can't tell such a code from an unknown one.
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

// Gives a text for exactly the pairs of form and series that isSeriesMainForm accepts. A main form
// added to one of the two functions has to be added to the other.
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

// The series matters as much as the form: 390 gives 1 in series 4 but 0 in series 1.
int isSeriesMainForm(int formNo, int series)
{
    if (series == 1)
        return in(formNo, {102, 135, 140, 190}) ? 1 : 0;
    if (series == 4)
        return formNo == 390 ? 1 : 0;
    return 0;
}

// The result is 1, 3, 4 or 11, and a form in none of the sets goes to series 1. Watch the gaps
// between ranges: 412 and 414 give 4, but 413 is in neither range and gives 1.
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

// The set names the forms limited to one instance, so a number missing from it, even one that is
// no form, counts as allowing several. For example, 411 falls in 410 to 412 and gives 0, while 414
// gives 1.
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
    // These two are settled here and are absent from the set below; for them alone the main form
    // decides the answer.
    if (formNo == 210 || formNo == 830)
        return mainFormNo == 135 ? 1 : 0;
    // Ranges leave out some close neighbours: 411 and 414 are in the set, 412 is not.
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
    // The limit itself is on the series side, so the page ids 102000 and 103000 also take this
    // branch and give 1, not being among the four excluded numbers.
    if (seriesOrPageId <= 103000)
        return in(seriesOrPageId, {2, 3, 10, 11}) ? 0 : 1;
    // Exact page ids, not whole forms: 390000 has no tab, but 390005 would have one. In the run
    // from 930000 to 941000 the odd thousands are excluded.
    const bool none = in(seriesOrPageId, {390000, 900000, 905000, 910000, 915000, 920000, 925000, 931000,
                                          933000, 935000, 937000, 939000, 941000, 945000, 947000, 948000});
    return none ? 0 : 1;
}

int isPrintableFormPage(int pageId)
{
    // Close to the set in hasNavigationTab but not interchangeable with it: here the even
    // thousands from 930000 to 940000 are excluded, so 930000 has a tab but isn't printed, and
    // 931000 is the reverse. 946000 also has a tab without being printed.
    const bool skipped = in(pageId, {390000, 900000, 905000, 910000, 915000, 920000, 925000, 930000, 932000,
                                     934000, 936000, 938000, 940000, 945000, 946000, 947000, 948000});
    return skipped ? 0 : 1;
}

int isPrintablePageWithControls(int pageId, const RWCString& programFolder)
{
    // Excluded pages are answered before any path is built or file looked up.
    if (!isPrintableFormPage(pageId))
        return 0;
    // The page id goes in without padding, so page 102005 is looked up as "102005.ctl" directly
    // under the folder.
    const RWCString file = programFolder + "\\" + std::to_string(pageId).c_str() + ".ctl";
    // Has to come before the size test, since a missing file means printable and an empty one
    // means not printable.
    if (!fileExists(file))
        return 1;
    return getFileSize(file) == 0 ? 0 : 1;
}

int isPrintablePageWithControls(int pageId) { return isPrintablePageWithControls(pageId, getProgramFolder()); }

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const MenuFormCommand* menuFormCommand(int commandId)
{
    for (const MenuFormCommand& m : kMenuForms)
        if (m.commandId == commandId)
            return &m;
    return nullptr;
}

// Holds every form item, including those whose catalogueFormNo is 0, which commandFormTable leaves
// out. Use it with menuFormCommandCount, not commandFormCount.
const MenuFormCommand* menuFormCommandTable() { return kMenuForms; }
std::size_t menuFormCommandCount() { return std::size(kMenuForms); }

// A 0 can also come from a real form item: command 753 opens form 138 but has no catalogue form.
// Command 872 gives 900 here although its item opens 930. Use menuFormCommand to learn whether a
// command is a form item.
int commandToFormNo(int commandId)
{
    const MenuFormCommand* m = menuFormCommand(commandId);
    return m ? m->catalogueFormNo : 0;
}

namespace {
const std::vector<CommandForm>& commandForms()
{
    // Built by the first call and constant from then on, so the data pointer handed out by
    // commandFormTable stays good while the program runs.
    static const std::vector<CommandForm> pairs = [] {
        std::vector<CommandForm> v;
        // Rows without a catalogue form are dropped; the rest keep their order from kMenuForms.
        for (const MenuFormCommand& m : kMenuForms)
            if (m.catalogueFormNo)
                v.push_back(CommandForm{m.commandId, m.catalogueFormNo});
        return v;
    }();
    return pairs;
}
} // namespace

// Table and count read the same vector, so they agree whichever is called first.
const CommandForm* commandFormTable() { return commandForms().data(); }
std::size_t commandFormCount() { return commandForms().size(); }

// Works in two steps: the form is put in one group, the first whose set holds it, and the flag
// then says which groups qualify. A form in no set lands in O; 110 is such a form.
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

    // The flag is compared as a whole, not bit by bit, so a combination such as 512 + 1024 reaches
    // the default and gives 0. S and B have no flag of their own: their forms answer 1 only for
    // the flags that take everything outside M and for 64 and 128.
    switch (selectionFlag) {
    case 1: case 2: case 256: case 0x4000: case 0x8000: case 16: case 32:
        return g != M ? 1 : 0;
    case 64: case 128:
        return 1;
    case 512:
        return g == C ? 1 : 0;
    // Takes the unlisted forms along with group A, so form 110 answers 1 for both 1024 and 2048,
    // while 136, in A, does so only for 1024.
    case 1024:
        return (g == A || g == O) ? 1 : 0;
    case 2048:
        return g == O ? 1 : 0;
    // Goes by the form number instead of the group. Form 103 is in no set, so it also answers 1
    // for 1024 and 2048.
    case 8192:
        return formNo == 103 ? 1 : 0;
    default:
        return 0;
    }
}
