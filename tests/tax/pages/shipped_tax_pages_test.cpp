// The program's own pages of the person tax calculation (the build's program folder) hold every
// field the copy tables and the result pages address, with the kind the code reads it as. The
// transfers and the tables are also run over these pages (VT_TAX_PAGES=shipped, see the fixture).

#include "tax/pages/PersonTaxMaps.h"

#include "forms/definitions/DefinitionFiles.h"
#include "forms/model/FieldValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// The kinds that a field id is checked for. A control's flags are reduced to one of these before
// the comparison.
enum class Kind { Number, Text, Check, Button, Link };

// The words are used in failure messages, so a wrong field is reported as "text" against "number"
// and not as two enum values.
const char* name(Kind k)
{
    switch (k) {
    case Kind::Number: return "number";
    case Kind::Text: return "text";
    case Kind::Check: return "check box";
    case Kind::Button: return "button";
    case Kind::Link: return "link";
    }
    return "?";
}

class ShippedTaxPages : public ::testing::Test {
protected:
    // Runs once before the first test, and the tests only read the map it fills. A failed ASSERT
    // leaves this function at once, so after an unreadable page the map holds only the pages read
    // before it.
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR)) {
            // Takes names of six characters plus ".ctl" that begin with 9, ten characters in all.
            // The six must be digits, because stoi throws when it finds no number.
            const std::string file = e.path().filename().string();
            if (e.path().extension() != ".ctl" || file.size() != 10 || file[0] != '9')
                continue;
            // The key is built like the ids in the tables: control 111 in 931005.ctl becomes
            // 931005111.
            const int pageId = std::stoi(file.substr(0, 6));
            std::vector<CControlData> records;
            ASSERT_EQ(readControlFile(RWCString(e.path().string()), records).status, DefinitionFileStatus::ok) << file;
            for (const CControlData& c : records)
                fields_[pageId * 1000 + c.controlNo] = c.flags;
        }
    }

    // Checks one field id of this year's tables, in the year asked for.
    static void expect(int fieldId, Kind kind, bool nextYear)
    {
        // Rows leave the sources they don't use at 0, so 0 means there is nothing to check.
        if (fieldId == 0)
            return;
        const int id = nextYear ? taxmaps::nextYearField(fieldId) : fieldId;
        const auto it = fields_.find(id);
        if (it == fields_.end()) {
            // This failure does not stop the test, so one run lists every missing field.
            ADD_FAILURE() << id << " is on no shipped page";
            return;
        }
        const std::uint32_t f = it->second, type = f & CONTROL_TYPE_MASK;
        // The order matters: link, button and check box are settled before the numeric bits are
        // looked at, and text is what remains when nothing else fits.
        Kind found = (f & HYPERLINK_FIELD)  ? Kind::Link
                     : type == BUTTON_FIELD ? Kind::Button
                     : type == CHECK_BOX    ? Kind::Check
                     : (f & NUMERIC_TYPES)  ? Kind::Number
                                            : Kind::Text;
        // One side is made a std::string so that the words are compared and not the addresses of
        // two character arrays.
        EXPECT_EQ(name(found), std::string(name(kind))) << id;
    }

    static void expectRows(std::span<const taxmaps::Row> rows)
    {
        using taxmaps::Op;
        for (bool next : {false, true})
            for (const taxmaps::Row& r : rows) {
                // Skips rows meant for the other year only. A row marked with neither year is
                // checked in both passes.
                if (r.year == (next ? taxmaps::Year::Current : taxmaps::Year::Next))
                    continue;
                const bool text = r.op == Op::Text;
                // The automatic/manual pair is chosen with "X": check boxes; other chosen words are texts.
                const bool pair = r.target == 930000040 || r.target == 930000041;
                // A Text row needs text at both ends. A Choose row writes a word but decides by
                // numbers, so its target is a text or a check box while its sources are checked as
                // numbers.
                expect(r.target, text || r.op == Op::Choose ? (pair ? Kind::Check : Kind::Text) : Kind::Number, next);
                for (int source : {r.a, r.b, r.c})
                    expect(source, text ? Kind::Text : Kind::Number, next);
            }
    }

    template <class Rows>
    static void expectRecordRows(const Rows& rows)
    {
        for (bool next : {false, true})
            for (const auto& r : rows) {
                if (r.year == (next ? taxmaps::Year::Current : taxmaps::Year::Next))
                    continue;
                // Some row types call their pointer member and others source. The requires test
                // picks the one that exists, and the other branch is dropped for that type, which
                // works only because this function is a template. The explicit return type hands
                // back a reference and not a copy.
                const auto& member = [&]() -> const auto& {
                    if constexpr (requires { r.member; })
                        return r.member;
                    else
                        return r.source;
                }();
                // Only a pointer to an RWCString member of the input record makes the field a
                // text. Whatever else the variant can hold is checked as a number.
                const bool text = std::visit([](auto m) { return std::is_same_v<decltype(m), RWCString taxmaps::In::*>; },
                                             member);
                expect(r.field, text ? Kind::Text : Kind::Number, next);
            }
    }

    static std::map<int, std::uint32_t> fields_;
};

std::map<int, std::uint32_t> ShippedTaxPages::fields_;

TEST_F(ShippedTaxPages, CopyTablesOfBothYearsFindTheirFieldsWithTheirKinds)
{
    expectRows(taxmaps::newDialogDataRows());
    expectRows(taxmaps::radioStateRows());
    expectRows(taxmaps::dialogToDataRows());
    expectRows(taxmaps::resultPageRows());
    expectRows(taxmaps::dialogRefreshRows());
    expectRecordRows(taxmaps::newDataFormRows());
    expectRecordRows(taxmaps::yearConstantRows());
    expectRecordRows(taxmaps::inputRecordRows());
    expectRecordRows(taxmaps::resultRows());
}

TEST_F(ShippedTaxPages, ResultPagesHoldTheirControls)
{
    // Both years are checked unless a case says otherwise: one false after the kind leaves out
    // this year, and true followed by false leaves out next year. The ids are this year's in
    // either case, so 930000042 with a single false is looked up as 932000042.
    struct Case {
        int field;
        Kind kind;
        bool thisYear = true, nextYear = true;
    };
    const Case cases[] = {
        {930000040, Kind::Check}, {930000041, Kind::Check}, {930000042, Kind::Check, false},
        {930000124, Kind::Button}, {930000029, Kind::Number}, {930000032, Kind::Number},
        {930000050, Kind::Text}, {930000051, Kind::Text}, {930000052, Kind::Text},
        {930000125, Kind::Link}, {930000126, Kind::Link}, {930000140, Kind::Link, false},
        {930000122, Kind::Button}, {930000123, Kind::Button}, {930000120, Kind::Button},
        {930000141, Kind::Button, false}, {930000133, Kind::Button, true, false},
        {930000135, Kind::Button, true, false}, {930000150, Kind::Button, true, false},
    };
    for (const Case& c : cases) {
        if (c.thisYear)
            expect(c.field, c.kind, false);
        if (c.nextYear)
            expect(c.field, c.kind, true);
    }
    // The detail dialogs open from buttons on both pages.
    for (int n : {7, 100, 101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112, 113, 114, 121, 130, 131, 132})
        for (bool next : {false, true})
            expect(930000000 + n, Kind::Button, next);
}

} // namespace
