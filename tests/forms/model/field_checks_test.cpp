/*
 * Runs the field checks of CUxForm on one page and compares the warnings shown, the content left
 * in the field and, for some checks, the result returned. The fixture writes page 160000 and adds
 * form 160 to the list of the fake main window; the form object then reads and writes instance 1
 * through that list. Warnings pile up in the main window's record of boxes, so a test clears them
 * before a check and reads them after it. Most checks go through tables of input, warning and
 * remaining content; the fiscal-year test instead walks one group of fields through a sequence in
 * which each step starts from the state the last one left.
 */
#include "forms/model/UxForm.h"

#include "returnforms/testing/PageFixture.h"

#include "kit/tools/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using formtest::control;

namespace {

// A full field id is the page id times 1000 plus the field number: page 160000 and control 1 give
// 160000001. The constants must follow the numbers given to control() in SetUp.
constexpr int kText = 160000001;
constexpr int kNumber = 160000002;
constexpr int kFrom = 160000003;
constexpr int kTo = 160000004;
// The fiscal-year group: box without dates, box with dates, first day, last day.
constexpr int kNoDates = 160000010;
constexpr int kWithDates = 160000011;
constexpr int kFirstDay = 160000012;
constexpr int kLastDay = 160000013;

class FieldChecksTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        // Field 1 is a text field so that it can hold malformed input as well; field 2 is its
        // numeric counterpart for the checks that also accept numbers.
        writePage(160000, {control(1, TEXT_FIELD, ""), control(2, DOUBLE_FIELD, "0"), control(3, DATE_FIELD, ""),
                           control(4, DATE_FIELD, ""), control(10, CHECK_BOX, ""), control(11, CHECK_BOX, ""),
                           control(12, DATE_FIELD, ""), control(13, DATE_FIELD, "")});
        // Instance 1 gets attachment number 1 and no parent. The form member addresses this same
        // instance.
        list().addForm(160, 1, 1, 0, 1, 0);
    }
    CForm2Dlist& list() { return mainWindow.formList; }
    RWCString text(int id)
    {
        RWCString out;
        return form.getFieldText(out, id);
    }
    // The warnings shown since the last call.
    std::vector<RWCString> warnings()
    {
        // Texts are copied out before the records are cleared, and the style is checked on the
        // way, so a test that reads its warnings also fails if a box has another icon.
        std::vector<RWCString> texts;
        for (const auto& box : mainWindow.boxes) {
            EXPECT_EQ(box.style, kit::mb::IconExclamation) << box.text.data();
            texts.push_back(box.text);
        }
        // Without this the next call would return the same texts again, and a table row would be
        // blamed for the warning of the row before.
        mainWindow.clearRecords();
        return texts;
    }

    // Built together with the fixture, so before SetUp has written the page or added the form.
    // Field access has to wait until SetUp has run.
    CUxForm form{&mainWindow.formList, 160000, 1};
};

using Warnings = std::vector<RWCString>;

TEST_F(FieldChecksTest, SingleFieldChecksWarnAndEmptyOrKeep)
{
    struct Case {
        const char* check;
        const char* in;
        const char* warning; // "" for none
        const char* after;
    };
    // Keyed by the name used in the table. A misspelt name makes at() throw, which fails the test
    // instead of passing over the row.
    const std::map<std::string, std::function<void()>> checks = {
        {"year", [&] { form.validateYear(kText); }},
        {"date", [&] { form.validateDate(kText); }},
        {"personnr", [&] { form.validatePersonalNumber(kText); }},
        {"months", [&] { form.validateMonthRange(kText); }},
        {"period", [&] { form.validatePeriod(kText); }},
        {"fiscal", [&] { form.validateRakenskapsar(kText); }},
    };
    // One or two digits get a century ("7" becomes 2007), while three digits stay as typed. Bad
    // years and a fiscal year that is too long (20060101-20070731 is 19 months) warn but keep the
    // text; impossible or reversed dates are emptied. The identity numbers differ only in the
    // check digit: by the usual modulo-10 rule the first nine digits of 8112289874 sum to 46, so 4
    // is right and earns the dash, and 5 is refused with its text kept.
    const Case cases[] = {
        {"year", "7", "", "2007"},
        {"year", "07", "", "2007"},
        {"year", "007", "", "007"},
        {"year", "", "", ""},
        {"year", "2a", "Årtalet innehåller icke numeriska värden", "2a"},
        {"year", "20071", "För högt årtal", "20071"},
        {"date", "20070230", "Felaktigt datum (ÅÅÅÅMMDD).", ""},
        {"date", "2007-02-28", "", "2007-02-28"},
        {"personnr", "8112289874", "", "811228-9874"},
        {"personnr", "8112289875", "Felaktigt person/organisationsnummer.", "8112289875"},
        {"personnr", "", "", ""},
        {"months", "200701-200612", "Slutmånad är före startmånad.", ""},
        {"months", "200713-200801", "Felaktigt datum (ÅÅÅÅMM-ÅÅÅÅMM).", ""},
        {"months", "200701-200712", "", "200701-200712"},
        {"period", "200701-200612", "Slutmånad är före startmånad.", ""},
        {"period", "20070101-20061231", "Datum (T.o.m) är före datum (Fr.o.m).", ""},
        {"period", "20070101-20", "Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD).", ""},
        {"period", "20060101-20061231", "", "20060101-20061231"},
        {"period", "", "", ""},
        {"fiscal", "20060101-20070731", "För långt räkenskapsår", "20060101-20070731"},
        {"fiscal", "20060501-20070430", "", "20060501-20070430"},
        {"fiscal", "20070501-20060430", "Räkenskapsårets slutdag är före räkenskapsårets startdag.", ""},
        {"fiscal", "20061301-20070430", "Felaktigt datum (ÅÅÅÅMMDD-ÅÅÅÅMMDD).", ""},
        {"fiscal", "", "", ""},
    };
    for (const Case& c : cases) {
        form.setFieldText(kText, c.in);
        // Clears after the field is set, so that what is collected below comes from the check
        // alone.
        mainWindow.clearRecords();
        checks.at(c.check)();
        // An empty warning in the table demands an empty list: no box at all may appear.
        EXPECT_EQ(warnings(), *c.warning ? Warnings{c.warning} : Warnings{}) << c.check << " " << c.in;
        EXPECT_EQ(text(kText), c.after) << c.check << " " << c.in;
    }

    struct NumberCase {
        const char* check;
        double in;
        const char* warning;
        double after;
    };
    // Numbers follow the same year rule: 7 becomes 2007, 150 has three digits and stays, and 0
    // stays 0. A percentage above 100 is cut to 100 with a warning, exactly 100 passes, and there
    // is no lower limit, as -5 shows.
    const NumberCase numberCases[] = {
        {"year", 7, "", 2007},       {"year", 150, "", 150},         {"year", 0, "", 0},
        {"year", 12000, "För högt årtal", 12000},                     {"percent", 100.5, "För hög procentsats.", 100},
        {"percent", 100, "", 100},   {"percent", -5, "", -5},
    };
    for (const NumberCase& c : numberCases) {
        form.setFieldValue(kNumber, c.in);
        mainWindow.clearRecords();
        if (std::string(c.check) == "year")
            form.validateYear(kNumber);
        else
            form.validatePercent(kNumber);
        EXPECT_EQ(warnings(), *c.warning ? Warnings{c.warning} : Warnings{}) << c.check << " " << c.in;
        EXPECT_EQ(form.getFieldValue(kNumber), c.after) << c.check << " " << c.in;
    }
}

// Short years and identity numbers take the taxation year's century, not today's: with the clock
// run down to 1999 or standing in 2040.
TEST_F(FieldChecksTest, CenturiesDoNotFollowTheClock)
{
    // A century taken from the 1999 clock would turn "07" into 1907, so that pass fails if a check
    // falls back to today's date.
    for (int year : {1999, 2040}) {
        kit::FixedClock clock(year, 12, 31);
        kit::Clock::install(&clock);
        form.setFieldText(kText, "07");
        form.validateYear(kText);
        EXPECT_EQ(text(kText), "2007") << year;
        form.setFieldValue(kNumber, 6);
        form.validateYear(kNumber);
        EXPECT_EQ(form.getFieldValue(kNumber), 2006) << year;

        // The answers require the birth year 1925. Judged by a clock in 2040, 25 could be read as
        // 2025, which would make the taxpayer 15 years old and reverse both results.
        mainWindow.taxpayer.personalNo = "250101-1234";
        EXPECT_EQ(form.isTaxpayerUnder18(), 0) << year;
        EXPECT_EQ(form.isTaxpayerBornBefore1941(), 1) << year;
        // The installed clock is a local of this pass, so it has to be taken out before the pass
        // ends; later code would otherwise use a destroyed object.
        kit::Clock::install(nullptr);
    }
    EXPECT_EQ(warnings(), Warnings{});
}

TEST_F(FieldChecksTest, DateResultsAndQuietChecks)
{
    // An empty field and a wrong date both return 0, so the result alone does not tell them apart;
    // only the latter warns. 20070229 is wrong because 2007 is no leap year.
    form.setFieldText(kText, "");
    EXPECT_EQ(form.validateDate(kText), 0);
    form.setFieldText(kText, "20070228");
    EXPECT_NE(form.validateDate(kText), 0);
    form.setFieldText(kText, "20070229");
    EXPECT_EQ(form.validateDate(kText), 0);
    // Throws away the warning for 20070229, which would otherwise break the check for no boxes at
    // the end.
    warnings();

    // Quiet: no warning, but the field is emptied all the same.
    form.setRecalculating(1);
    form.setFieldText(kText, "20070230");
    form.validateDate(kText);
    EXPECT_EQ(text(kText), "");
    EXPECT_TRUE(mainWindow.boxes.empty());
}

TEST_F(FieldChecksTest, DatePairEmptiesTheWrongDate)
{
    struct Case {
        const char *from, *to, *warning, *fromAfter, *toAfter;
    };
    // With both dates filled, only the faulty one is emptied, and a reversed pair loses its end
    // date. With one date filled, the warning names the side, Fr.o.m or T.o.m, since the user sees
    // no other hint of which field is meant.
    const Case cases[] = {
        {"20070101", "20061231", "Datum (T.o.m) är före datum (Fr.o.m).", "20070101", ""},
        {"20070230", "20071231", "Felaktigt datum (ÅÅÅÅMMDD).", "", "20071231"},
        {"20070101", "20071232", "Felaktigt datum (ÅÅÅÅMMDD).", "20070101", ""},
        {"20070230", "", "Felaktigt datum (Fr.o.m) (ÅÅÅÅMMDD).", "", ""},
        {"", "2007023", "Felaktigt datum (T.o.m) (ÅÅÅÅMMDD).", "", ""},
        {"20070101", "20071231", "", "20070101", "20071231"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        form.setFieldText(kFrom, c.from);
        form.setFieldText(kTo, c.to);
        mainWindow.clearRecords();
        form.validateDateFromTo(kFrom, kTo);
        EXPECT_EQ(warnings(), *c.warning ? Warnings{c.warning} : Warnings{}) << c.from << " " << c.to;
        EXPECT_EQ(text(kFrom), c.fromAfter) << c.from << " " << c.to;
        EXPECT_EQ(text(kTo), c.toAfter) << c.from << " " << c.to;
    }
}

TEST_F(FieldChecksTest, FiscalYearBoxesBehaveAsAlternatives)
{
    // Joins the group as box without dates, box with dates, first day, last day, so one comparison
    // also catches a change in a field that the step should leave alone.
    auto state = [&] { return text(kNoDates) + "|" + text(kWithDates) + "|" + text(kFirstDay) + "|" + text(kLastDay); };

    form.setFieldText(kFirstDay, "20060501");
    form.setFieldText(kLastDay, "20070430");
    // The first argument is the field that was just changed; the second is the last field of the
    // group in every call here. A typed date ticks the box with dates by itself.
    form.checkRakenskapsarFields(kLastDay, kLastDay);
    EXPECT_EQ(state(), "|X|20060501|20070430");

    form.setFieldText(kNoDates, "X"); // the user ticks the box without dates
    // Ticking the box without dates wipes both dates and the other box.
    form.checkRakenskapsarFields(kNoDates, kLastDay);
    EXPECT_EQ(state(), "X|||");

    form.setFieldText(kNoDates, ""); // clicking the ticked box leaves it ticked
    form.checkRakenskapsarFields(kNoDates, kLastDay);
    EXPECT_EQ(state(), "X|||");
    form.setFieldText(kWithDates, "X");
    // Ticking the box with dates clears its alternative; the dates wiped earlier do not come back.
    form.checkRakenskapsarFields(kWithDates, kLastDay);
    EXPECT_EQ(state(), "|X||");
    EXPECT_TRUE(warnings().empty());

    form.setFieldText(kFirstDay, "20070501");
    form.setFieldText(kLastDay, "20060430");
    // Both boxes are ticked at this point. The changed date decides, so the box without dates
    // loses its mark, and of the reversed dates only the last day is emptied.
    form.setFieldText(kNoDates, "X");
    form.checkRakenskapsarFields(kLastDay, kLastDay);
    EXPECT_EQ(warnings(), Warnings{"Räkenskapsårets slutdag är före räkenskapsårets startdag."});
    EXPECT_EQ(state(), "|X|20070501|");

    form.setFieldText(kFirstDay, "20060101");
    form.setFieldText(kLastDay, "20070731");
    // 19 months is too long, but the dates are valid in themselves and stay for the user to
    // correct.
    form.checkRakenskapsarFields(kLastDay, kLastDay);
    EXPECT_EQ(warnings(), Warnings{"För långt räkenskapsår"});
    EXPECT_EQ(state(), "|X|20060101|20070731");

    form.setFieldText(kLastDay, "");
    form.setFieldText(kFirstDay, "2006");
    // An unfinished first day is emptied with a warning, yet the box with dates keeps its mark.
    form.checkRakenskapsarFields(kFirstDay, kLastDay);
    EXPECT_EQ(warnings(), Warnings{"Felaktigt datum (Fr.o.m) (ÅÅÅÅMMDD)."});
    EXPECT_EQ(state(), "|X||");
}

TEST_F(FieldChecksTest, AgesFromIdentityNumbers)
{
    struct Case {
        const char* number;
        int before1941, under18;
    };
    // Two-digit years up to 07 count as 2000s and from 08 as 1900s: 070101 is a child, 080101 was
    // born in 1908. A plus sign moves the year back a century, so 050101+1234 means 1905. The age
    // limit falls between 1988 and 1989, and the 1941 limit between 400101 and 410101. A number
    // that is too short answers 0 to both questions.
    for (const Case& c : {Case{"400101-1234", 1, 0}, Case{"410101-1234", 0, 0}, Case{"050101-1234", 0, 1},
                          Case{"070101-1234", 0, 1}, Case{"080101-1234", 1, 0}, Case{"890101-1234", 0, 1},
                          Case{"880101-1234", 0, 0}, Case{"050101+1234", 1, 0}, Case{"12", 0, 0}}) {
        // The same number goes to the taxpayer and to the field, because one pair of checks reads
        // the taxpayer and the other reads the given field; both must agree.
        mainWindow.taxpayer.personalNo = c.number;
        form.setFieldText(kText, c.number);
        EXPECT_EQ(form.isTaxpayerBornBefore1941(), c.before1941) << c.number;
        EXPECT_EQ(form.isPersonNumberBefore1941(kText), c.before1941) << c.number;
        EXPECT_EQ(form.isTaxpayerUnder18(), c.under18) << c.number;
    }
}

TEST_F(FieldChecksTest, LengthsInYears)
{
    form.setFieldText(kFrom, "20060101");
    // The end date is still empty, and an incomplete pair counts as one whole year.
    EXPECT_EQ(form.yearsBetweenDateFields(kFrom, kTo), 1.0);
    form.setFieldText(kFrom, "20060701");
    form.setFieldText(kTo, "20061231");
    // July to December is six months of twelve, hence 0.5; the last day is included.
    EXPECT_EQ(form.yearsBetweenDateFields(kFrom, kTo), 0.5);

    EXPECT_EQ(form.yearsOfPeriodField(kText, 0, 0), 1.0);
    form.setFieldText(kText, "20060701-20061231");
    EXPECT_EQ(form.yearsOfPeriodField(kText, 0, 0), 0.5);
    form.setFieldText(kText, "20061231-20060701");
    // The reversed period is emptied with a warning and then counts as a whole year, just like the
    // empty field above.
    EXPECT_EQ(form.yearsOfPeriodField(kText, 0, 0), 1.0);
    EXPECT_EQ(warnings(), Warnings{"Datum (T.o.m) är före datum (Fr.o.m)."});
    EXPECT_EQ(text(kText), "");
}

} // namespace
