#pragma once
// The rule fixture with small pages for the forms whose pages the program does not ship yet (INK4,
// R4, 4C, 2004B, 4314, BAA): each is written only while the program folder lacks the real one, so
// the tests read the real pages as soon as they exist.

#include "RulesFixture.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace checktest {

class LaterFormsFixture : public RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        numbersUnlessShipped(140000, {110});
        textsUnlessShipped(140000, {8});
        numbersUnlessShipped(140005, {1, 31, 35, 43, 44});
        numbersUnlessShipped(140010, {47});
        std::vector<int> partners;
        for (int n = 10; n <= 81; ++n)
            if (n % 10 == 0 || n % 10 == 1)
                partners.push_back(n);
        numbersUnlessShipped(140015, partners);
        numbersUnlessShipped(141005, {27, 30});
        numbersUnlessShipped(138000, {42, 43});
        std::vector<int> shares;
        for (int n = 6; n <= 77; ++n)
            if (n % 10 == 6 || n % 10 == 7)
                shares.push_back(n);
        numbersUnlessShipped(145000, shares);
        numbersUnlessShipped(410000, {32});
        numbersUnlessShipped(545000, {1});
    }

    bool shipped(int pageId) const
    {
        return std::filesystem::exists(std::filesystem::path(VT_BIN_DIR) / (std::to_string(pageId) + ".ctl"));
    }

private:
    // Adds the fields to the stand-in page of a form the program lacks (a page may take both kinds).
    void numbersUnlessShipped(int pageId, const std::vector<int>& fields) { add(pageId, fields, DOUBLE_FIELD, "0"); }
    void textsUnlessShipped(int pageId, const std::vector<int>& fields) { add(pageId, fields, TEXT_FIELD, ""); }
    void add(int pageId, const std::vector<int>& fields, std::uint32_t kind, const char* text)
    {
        if (shipped(pageId))
            return;
        std::vector<CControlData>& page = pages_[pageId];
        for (int no : fields)
            page.push_back(formtest::control(no, kind, text));
        writePage(pageId, page);
    }
    std::map<int, std::vector<CControlData>> pages_;
};

} // namespace checktest
