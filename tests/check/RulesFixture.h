#pragma once
// The check's fixture with the pages the program ships for every form it has, so that each field a
// rule reads must exist on its form's real page (a missing one shows a box, which fails the test),
// and small pages for the forms the program does not have yet. Rules are run alone and their remarks
// compared whole.

#include "CheckFixture.h"

#include "forms/model/FormNumbers.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace checktest {

// A remark as a case table expects it.
struct Want {
    std::string kind;
    std::string message;
    std::string advice;
    int form = 0;
    int instance = 0;
    int field = 0;
    int command = 0;
    bool operator==(const Want&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Want& w)
{
    return os << "\n  {" << w.kind << " | " << w.message << " | " << w.advice << " | " << w.form << "," << w.instance
              << "," << w.field << " | " << w.command << "}";
}

// One row of a case table: a return built from empty, and the remarks a rule finds in it.
struct Row {
    const char* what;
    std::function<void()> fill;
    std::vector<Want> want;
};

class RulesFixture : public CheckFixture {
protected:
    void SetUp() override
    {
        CheckFixture::SetUp();
        namespace fs = std::filesystem;
        for (const fs::directory_entry& e : fs::directory_iterator(VT_BIN_DIR))
            if (e.path().extension() == ".ctl")
                fs::copy_file(e.path(), programFolder() / e.path().filename(), fs::copy_options::overwrite_existing);
        // Forms without pages of their own yet: the fields the rules read.
        writeNumberPage(141000, {10, 34, 66});
    }

    // A main form of series 1 with attachment number 1.
    void mainForm(int formNo) { list().addForm(formNo, 1, 1, 0, 1, 0); }

    // The remarks of one rule run alone with the arguments, every kind stored.
    std::vector<Want> remarks(void (CINFO::*r)(const CheckArgs&), CheckArgs args = {})
    {
        Probe check(&list(), infofield::Page, 1);
        check.deleteRemarks();
        check.setFilter(remarkfilter::All);
        (check.*r)(args);
        std::vector<Want> out;
        for (const RemarkRecord& rec : readRemarks(list()))
            out.push_back({rec.kind.data(), rec.message.data(), rec.advice.data(), rec.targetForm,
                           rec.targetInstance, rec.targetField, rec.command});
        return out;
    }
    // The messages alone, for tables where the rest is fixed.
    std::vector<std::string> messages(void (CINFO::*r)(const CheckArgs&), CheckArgs args = {})
    {
        std::vector<std::string> out;
        for (const Want& w : remarks(r, args))
            out.push_back(w.message);
        return out;
    }
    // Starts each row of a table from an empty return.
    void clear() { list().deleteAll(); }
    // Each row from an empty return (after the test's own preparation), then the rule alone.
    void runTable(void (CINFO::*r)(const CheckArgs&), const std::vector<Row>& rows, CheckArgs args = {})
    {
        for (const Row& row : rows) {
            clear();
            prepareRow();
            row.fill();
            EXPECT_EQ(remarks(r, args), row.want) << row.what;
        }
    }
    // What every row of a test's tables starts from besides the empty return.
    virtual void prepareRow() {}
};

} // namespace checktest
