// The SIE balances into BN6: every account's opening and closing balance summed into the BN6 lines by
// fixed account ranges of the plan (BAS96 or BAS2003); accounts of the ranges BN6 has no line for are
// listed in CHKSIE.

#include "document/VTSaveRetrieveEngine.h"

#include "core/PersonNr.h"
#include "document/DocumentFrame.h"
#include "document/PrivatePart.h"
#include "document/ReturnDocument.h"
#include "exchange/SieImport.h"
#include "exchange/SieParser.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormSupport.h"
#include "forms/model/VtForm.h"
#include "kit/ui/Gateway.h"
#include "kit/win/Paths.h"

#include <vector>

namespace {

constexpr int kBN6 = 585;
constexpr int kLogOnly = 0; // a rule without a line: the account goes to CHKSIE

struct Range {
    int first, last;
};

struct Rule {
    int line;  // BN6 field number; kLogOnly for the CHKSIE ranges
    int sign;  // +1 or -1
    std::vector<Range> ranges;
};

// In the order they are tried: the first rule an account meets decides.
const Rule kBas96[] = {
    {5, 1, {{1010, 1019}}},
    {6, 1, {{1020, 1099}}},
    {7, 1, {{1613, 1617}, {1619, 1619}}},
    {10, 1, {{1200, 1299}}},
    {11, 1, {{1300, 1399}}},
    {12, 1, {{1470, 1489}}},
    {13, 1, {{1400, 1469}}},
    {14, 1, {{1500, 1599}}},
    {15, 1, {{1490, 1499}}},
    {17, 1, {{1618, 1618}}},
    {19, 1, {{1620, 1639}}},
    {20, 1, {{1640, 1689}}},
    {22, 1, {{1800, 1899}}},
    {23, 1, {{1690, 1799}, {1960, 1969}, {1990, 1999}}},
    {25, -1, {{2100, 2199}}},
    {26, -1, {{2310, 2339}}},
    {27, -1, {{2300, 2309}, {2340, 2399}}},
    {28, -1, {{2410, 2439}, {2480, 2489}}},
    {30, -1, {{2510, 2529}}},
    {31, -1, {{2010, 2090}, {2200, 2299}, {2530, 2699}}},
    {32, -1, {{2700, 2799}}},
    {33, -1, {{2820, 2829}}},
    {34, -1, {{2830, 2839}}},
    {40, -1, {{2800, 2819}, {2840, 2849}, {2860, 2869}, {2880, 2889}}},
    {kLogOnly, 0,
     {{1000, 1009}, {1100, 1199}, {1600, 1609}, {1900, 1959}, {1970, 1989}, {2091, 2099}, {2440, 2479},
      {2490, 2508}, {2850, 2859}}},
};

const Rule kBas2003[] = {
    {5, 1, {{1900, 1919}}},
    {6, 1, {{1920, 1969}}},
    {7, 1, {{1974, 1979}}},
    {10, 1, {{1500, 1599}}},
    {11, 1, {{1700, 1799}}},
    {12, 1, {{1650, 1659}}},
    {13, 1, {{1600, 1649}, {1660, 1689}}},
    {14, 1, {{1400, 1499}}},
    {15, 1, {{1690, 1699}}},
    {17, 1, {{1973, 1973}}},
    {19, 1, {{1310, 1319}, {1330, 1339}, {1350, 1359}}},
    {20, 1, {{1320, 1329}, {1340, 1349}, {1380, 1399}}},
    {22, 1, {{1200, 1299}}},
    {23, 1, {{1000, 1099}}},
    {25, -1, {{2400, 2499}}},
    {26, -1, {{2910, 2959}}},
    {27, -1, {{2900, 2909}, {2960, 2999}}},
    {28, -1, {{2600, 2659}}},
    {30, -1, {{2700, 2719}}},
    {31, -1, {{2500, 2519}, {2660, 2699}, {2730, 2899}}},
    {32, -1, {{2300, 2399}}},
    {33, -1, {{2150, 2159}}},
    {34, -1, {{2160, 2179}}},
    {40, -1, {{2180, 2196}, {2199, 2199}}},
    {kLogOnly, 0,
     {{1, 998}, {1101, 1198}, {1301, 1308}, {1361, 1378}, {1801, 1898}, {1981, 1998}, {2101, 2148}, {2198, 2198},
      {2201, 2298}, {2521, 2598}, {2721, 2728}}},
};

template <std::size_t N>
const Rule* findRule(const Rule (&rules)[N], int account)
{
    for (const Rule& rule : rules)
        for (const Range& r : rule.ranges)
            if (account >= r.first && account <= r.last)
                return &rule;
    return nullptr;
}

} // namespace

int CVTSaveRetrieveEngine::lineIndex(int line) const
{
    for (int i = 0; i < bn6LineCount; ++i)
        if (bn6Lines[i] == line)
            return i;
    return -1;
}

double CVTSaveRetrieveEngine::bn6OpeningSum(bool bas2003, int line) const
{
    const int i = lineIndex(line);
    return i < 0 ? 0 : bn6Opening_[bas2003 ? 1 : 0][i];
}

double CVTSaveRetrieveEngine::bn6ClosingSum(bool bas2003, int line) const
{
    const int i = lineIndex(line);
    return i < 0 ? 0 : bn6Closing_[bas2003 ? 1 : 0][i];
}

void CVTSaveRetrieveEngine::addAccount(Plan plan, int account, const RWCString& name, double closing,
                                       double opening)
{
    const Rule* rule = plan == bas2003Plan ? findRule(kBas2003, account) : findRule(kBas96, account);
    if (!rule)
        return;
    if (rule->line == kLogOnly) {
        if (opening != 0 || closing != 0)
            logSieAccount(account, name, closing, opening);
        return;
    }
    const int i = lineIndex(rule->line);
    bn6Opening_[plan][i] += rule->sign * opening;
    bn6Closing_[plan][i] += rule->sign * closing;
}

void CVTSaveRetrieveEngine::addBas96Account(int account, const RWCString& name, double closing, double opening)
{
    addAccount(bas96, account, name, closing, opening);
}

void CVTSaveRetrieveEngine::addBas2003Account(int account, const RWCString& name, double closing, double opening)
{
    addAccount(bas2003Plan, account, name, closing, opening);
}

int CVTSaveRetrieveEngine::importSieIntoBn6(const RWCString& fileName, int instance, bool bas2003)
{
    CForm2Dlist& list = document_.formList;
    CSieKontoImport accounts;
    CSieKontoParser parser(&accounts, fileName, 1);
    parser.setBalancesOnly(true);
    if (!parser.isReady()) {
        showBox("Kan inte öppna SIE filen " + kit::displayPath(fileName), kit::mb::Ok | kit::mb::IconStop);
        return 0;
    }
    parser.parse(); // a read that stops early keeps the accounts read so far
    if (accounts.getAccounts().empty()) {
        // Nothing to sum: BN6 keeps what it holds.
        showBox("Kan inte läsa SIE filen " + kit::displayPath(fileName), kit::mb::Ok | kit::mb::IconStop);
        return 0;
    }

    const int mainForm = findMainForm(list, 1);
    if (mainForm == 135 || mainForm == 190 || mainForm == 140) {
        information("Du måste byta till " + formNoToDeklarationstyp(102, 1) + " för att importera denna SIE fil.");
        return 0;
    }
    const RWCString orgNo = accounts.getOrgNumber();
    if (!orgNo.isNull()) {
        const char* kind = isAktiebolag(orgNo) ? "AB" : isHandelsbolag(orgNo) ? "HB" : nullptr;
        if (kind && question(RWCString("Sie filen är sannolikt för ett ") + kind + ", " + programName_ +
                                 " importerar till BN6. Vill du fortfarande importera filen till BN6?",
                             kit::mb::IconStop) != kit::mb::IdYes)
            return 0;
    }

    cursor(enginecursor::Busy);
    const auto stop = [&] {
        status("");
        cursor(enginecursor::Arrow);
        return 0;
    };
    // The instance and the overwrite question come before anything is written, so that a cancel
    // leaves the return as it was.
    if (instance == 0)
        instance = askFormInstance(kBN6);
    if (instance <= 0)
        return stop();
    if (list.findForm(kBN6, instance) &&
        question("Vill du skriva över befintligt BN6? I annat fall avbryts importen.", kit::mb::IconStop) !=
            kit::mb::IdYes)
        return stop();

    resetImportState();
    // The log lists this import's accounts only.
    for (int i = list.firstInstance(790); i; i = list.firstInstance(790))
        list.removeForm(790, i);
    companyName_ = accounts.getName();
    for (const CKonto& k : accounts.getAccounts()) {
        if (bas2003)
            addBas2003Account(k.account, k.name, k.closingBalance, k.openingBalance);
        else
            addBas96Account(k.account, k.name, k.closingBalance, k.openingBalance);
    }

    status("Hämtar värden från SIE till BN6");
    if (!list.findForm(102, 1))
        requestFormInstance(102, 1);
    requestFormInstance(kBN6, instance);
    if (const CFormInstance* bn6 = list.findForm(kBN6, instance)) {
        if (CPageValues* page = bn6->findPage(585000))
            page->resetToDefaults();
        // Each page is written when the form has it.
        CVtForm form(&list, kBN6 * 1000, instance);
        const int plan = bas2003 ? 1 : 0;
        if (bn6->findPage(585000)) {
            form.setFieldText(585000002, companyName_, instance);
            for (int i = 0; i < bn6LineCount; ++i)
                form.setFieldValue(585000000 + bn6Lines[i], bn6Opening_[plan][i], instance);
        }
        if (bn6->findPage(585005))
            for (int i = 0; i < bn6LineCount; ++i)
                form.setFieldValue(585005000 + bn6Lines[i], bn6Closing_[plan][i], instance);
        recalculateDocument();
    }
    status("");
    cursor(enginecursor::Arrow);
    if (sieLogUsed_)
        information("Öppna blanketten CHKSIE för information angående SIE inläsningen.");
    return 1;
}
