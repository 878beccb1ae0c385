#pragma once
// A return with the program's own FR and BFU pages over the wings' fixture return, a small share
// table "AKTIE07.ARR" in the program folder (or one of any size for the benchmark), and a return-file
// engine that hands out other returns built in the test (the spouse's and the children's).

#include "forms/model/ReferenceTable.h"
#include "returnforms/appendices/BFU.h"
#include "returnforms/supplementary/FR.h"
#include "returnforms/testing/ReturnData.h"

#include "core/StringUtil.h"
#include "kit/tools/BinFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace frtest {

struct Share {
    std::string name, rate, dividend, code;
};

// The shares of the fixture table (sorted when written).
inline std::vector<Share> sampleShares()
{
    return {{"ABB LTD", "150,50", "2,10", "CH0012221716"},
            {"ERICSSON B", "28,10", "0,50", "SE0000108656"},
            {"HENNES & MAURITZ B", "340,00", "9,50", "SE0000106270"},
            {"100000000000000000 X", "10,00", "1,00", "SE0000000001"},
            {"ÅF B", "1 100,00", "4,00", "SE0000115420"}};
}

// Another return, handed out by path.
class FakeReturnEngine : public ReturnFileEngine {
public:
    int readProjectFromFile(const RWCString&, CForm2Dlist&) override { return 0; }
    int readLinkedReturn(const RWCString& fileName, CForm2Dlist& list, std::int32_t& version) override
    {
        ++reads;
        const auto it = returns.find(fileName.data());
        if (it == returns.end())
            return 0;
        version = it->second.version;
        it->second.fill(list);
        return 1;
    }
    struct Return {
        std::int32_t version;
        std::function<void(CForm2Dlist&)> fill;
    };
    std::map<std::string, Return> returns;
    int reads = 0;
};

class FrData : public returntest::ReturnData {
public:
    FrData()
    {
        namespace fs = std::filesystem;
        for (const char* f : {"265000.ctl", "265005.ctl", "265010.ctl", "265015.ctl", "613000.ctl"}) {
            std::error_code ec;
            fs::copy_file(fs::path(VT_BIN_DIR) / f, programFolder() / f, fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << f << ": " << ec.message();
        }
        writeShareTable(sampleShares());
        mainWindow.engine = &engine;
        mainWindow.taxpayer.civilstand = 1;
    }

    void writeShareTable(std::vector<Share> shares)
    {
        std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) {
            return compareSwedish(RWCString(a.name.c_str()), RWCString(b.name.c_str())) < 0;
        });
        std::ofstream out(programFolder() / fr::ShareTableFile, std::ios::binary | std::ios::trunc);
        for (const Share& s : shares) {
            ShareRecord r;
            r.setField(ShareRecord::beteckningOffset, ShareRecord::beteckningWidth, s.name.c_str());
            r.setField(ShareRecord::deklKursOffset, ShareRecord::deklKursWidth, s.rate.c_str());
            r.setField(ShareRecord::utdelningOffset, ShareRecord::utdelningWidth, s.dividend.c_str());
            r.setField(ShareRecord::isinKodOffset, ShareRecord::isinKodWidth, s.code.c_str());
            out.write(r.bytes.data(), ShareRecord::size);
        }
    }

    // A file that exists, for the readers that look before they read.
    RWCString file(const char* name)
    {
        const auto p = programFolder() / name;
        std::ofstream(p) << "x";
        return kit::testing::TempEnvironment::text(p);
    }

    // The FR, attached to INK1 (attachment 1).
    int addFr() { return attach(fr::FormNo, 1); }

    FakeReturnEngine engine;

};

} // namespace frtest
