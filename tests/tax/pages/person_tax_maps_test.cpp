/*
 * Checks the tables and record transfers in taxmaps that move figures between the tax data forms,
 * the dialog-data forms and the result pages. A test sets fields by id, runs one or more tables
 * through a form that is opened just for the run, and then reads the targets back from the form
 * list. The order of the set, run and check steps matters, because a later run starts from what
 * the earlier ones left in the fields. The tables are written with this year's ids (900, 930 and
 * 931), and a flag moves them to next year's (910, 932 and 933). The last tests call the functions
 * that read, write and seed whole records instead of applying tables.
 */
#include "tax/pages/PersonTaxMaps.h"
#include "returnforms/testing/TaxReturnFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PersonTaxMaps : public taxtest::TaxReturnFixture {
protected:
    // A page id is the form number times 1000 plus the group, so group 20 of form 931 is page
    // 931020, and its field 5 is 931020005. Only that group gets text fields on the dialog-data
    // forms, so a test that puts text elsewhere on them needs the field added here.
    void SetUp() override
    {
        TaxReturnFixture::SetUp();
        // Every group page of both dialog-data forms; the result pages with their text fields.
        for (int form : {931, 933})
            for (int group = 0; group <= 24; ++group)
                page(form * 1000 + group, group == 20 ? std::set<int>{1, 3, 5, 6} : std::set<int>{}, {});
        for (int p : {930000, 932000})
            page(p, {1, 30, 33}, {40, 41, 42, 44, 45, 46});
        // The forms take their pages when they are added.
        for (int form : {930, 931, 932}) {
            list().removeForm(form, 1);
            list().addForm(form, 1, 0, 0, 3, 0);
        }
        list().addForm(933, 1, 0, 0, 3, 0);
    }
    // The form opened on the result page lives only for this call. The rows also reach fields of
    // other forms through it, and what they write stays in the list, where the tests read it
    // afterwards.
    void run(std::span<const taxmaps::Row> rows, bool nextYear = false)
    {
        CVtForm form(&list(), nextYear ? 932000 : 930000, 1);
        taxmaps::apply(form, rows, nextYear);
    }

};

TEST_F(PersonTaxMaps, DialogIntoDataLaterRowWinsAndConditionalRowsKeepTheField)
{
    struct Case {
        double r111, r112, r113, before, after;
    };
    // Each ticked radio writes its own number to 900000029: 111 writes 0, 112 writes 3 and 113
    // writes 30. With all three ticked the rows write 0, 3 and 30 in turn and 30 remains. With
    // none ticked nothing is written, and the starting 7, which no radio stands for, shows that.
    for (const Case& c : {Case{1, 0, 0, 7, 0}, Case{1, 1, 0, 7, 3}, Case{1, 1, 1, 7, 30},
                          Case{0, 1, 0, 7, 3}, Case{0, 0, 0, 7, 7}}) {
        set(931005111, c.r111);
        set(931005112, c.r112);
        set(931005113, c.r113);
        set(900000029, c.before);
        run(taxmaps::dialogToDataRows());
        EXPECT_EQ(get(900000029), c.after) << c.r111 << c.r112 << c.r113;
    }
    // Seafaring: the second radio row decides; 900000120 copies 931018002.
    set(931018202, 1);
    set(931018203, 1);
    set(931018002, 4321);
    run(taxmaps::dialogToDataRows());
    EXPECT_EQ(get(900000116), 0);
    EXPECT_EQ(get(900000120), 4321);
    set(931018202, 0);
    set(931018203, 0);
    // The run before left 0 in 900000116, so the 1 must be written by this run. Unlike 900000029
    // above, this field gets a value even when neither radio is ticked.
    run(taxmaps::dialogToDataRows());
    EXPECT_EQ(get(900000116), 1);
    // Texts travel as texts.
    text(931020005, "20081210");
    run(taxmaps::dialogToDataRows());
    EXPECT_EQ(str(900000112), "20081210");
}

TEST_F(PersonTaxMaps, NewDialogDataKeepsTheForeignTaxMethod)
{
    // A new dialog-data form shows the method as the refresh does, and reading it back keeps it.
    for (double method : {0.0, 1.0}) {
        set(900000081, method);
        // The radio is the inverse of the stored method: method 0 shows as 1 in 931017101 and is
        // read back as 0. The three tables have to agree on this, or opening and reading the
        // dialog would flip the stored choice.
        run(taxmaps::newDialogDataRows());
        EXPECT_EQ(get(931017101), method == 0 ? 1 : 0) << method;
        run(taxmaps::dialogToDataRows());
        EXPECT_EQ(get(900000081), method) << method;
        run(taxmaps::dialogRefreshRows());
        EXPECT_EQ(get(931017101), method == 0 ? 1 : 0) << method;
    }
}

TEST_F(PersonTaxMaps, NewDialogDataDefaultsAndRadioStates)
{
    set(900000029, 30);
    set(900000030, 10);
    set(900000099, 1);
    set(900000079, 1);
    text(900000113, "20080312");
    run(taxmaps::newDialogDataRows());
    // The test never sets 900000009, so the 12 is a default, and it lands in the data form as well
    // as in the dialog field 931011038.
    EXPECT_EQ(get(900000009), 12);
    EXPECT_EQ(get(931011038), 12);
    EXPECT_EQ(get(931014010), 100);
    EXPECT_EQ(get(931014011), 1);
    // The stored 30 belongs to radio 113 alone, so the other two have to be 0.
    EXPECT_EQ(get(931005111) + get(931005112), 0);
    EXPECT_EQ(get(931005113), 1);
    EXPECT_EQ(get(931005115), 1);
    EXPECT_EQ(get(931005121), 1); // 067, 068 and 031 all 0
    EXPECT_EQ(get(931020111), 0);
    EXPECT_EQ(get(931020112), 1);
    EXPECT_EQ(str(930000040), "");
    EXPECT_EQ(str(930000041), "X");
    EXPECT_EQ(str(931020006), "20080312");

    set(900000029, 3);
    // With 3 stored, radio 112 goes on and 113 must also be cleared. If 113 stayed ticked, reading
    // the dialog back would let its later row win and store 30 instead of 3.
    run(taxmaps::radioStateRows());
    EXPECT_EQ(get(931005112), 1);
    EXPECT_EQ(get(931005113), 0);
}

TEST_F(PersonTaxMaps, SupportAreaFromTheParishAndTheUsersChoice)
{
    auto& t = mainWindow.taxpayer;
    t.lkfKod = "1737 01"; // support area A
    run(taxmaps::newDialogDataRows());
    EXPECT_EQ(get(900000168), 1);
    EXPECT_EQ(get(931011204), 1);
    set(900000170, 1);
    // 900000170 overrules the parish: the code still gives support area A, yet the flag that the
    // run above set to 1 is cleared again, and the dialog field with it.
    run(taxmaps::newDialogDataRows());
    EXPECT_EQ(get(900000168), 0);
    EXPECT_EQ(get(931011204), 0);
    // An empty code keeps the flag; a choice the user made is not overwritten.
    t.lkfKod = "";
    set(900000168, 1);
    set(900000170, 0);
    // The mark is what protects the dialog's 0. The data flag is 1, so without the mark a copy of
    // the flag would put 1 in 931011204.
    f().setUserEnteredOfInstance(931011204, 1, 1);
    set(931011204, 0);
    run(taxmaps::newDialogDataRows());
    // The dialog field is checked after both tables have run, so neither of them may overwrite the
    // user's value.
    run(taxmaps::dialogRefreshRows());
    EXPECT_EQ(get(900000168), 1);
    EXPECT_EQ(get(931011204), 0);
}

TEST_F(PersonTaxMaps, RefreshFormulas)
{
    set(900000049, 300000);
    set(900000050, -100000);
    set(900000051, 50000);
    set(900005115, 1500);
    set(900010011, 3000);
    set(900005129, 900);
    set(900000136, 9000);
    set(900000139, 800);
    set(900005001, -250);
    set(900000114, 1);
    set(900000122, 111);
    set(900000017, 222);
    set(900000018, 5000);
    set(900000106, 6000);
    // The positive amounts 300000 and 50000 make 350000, while the sum with -100000 included is
    // 250000. The tax of 900 is shared by the positive amounts, which gives 900 * 300000 / 350000,
    // about 771.43. The -250 in 900005001 is shown without its sign as 250.
    run(taxmaps::dialogRefreshRows());
    EXPECT_EQ(get(931008025), 350000);
    EXPECT_EQ(get(931008026), 250000);
    EXPECT_EQ(get(931008028), 0); // wealth under the exemption: nothing taxable, never a negative
    EXPECT_DOUBLE_EQ(get(931008033), 900.0 * 300000 / 350000);
    // 9000 comes out as 2000 and the 800 of the other field as 0: each is reduced by an amount of
    // its own, and the result stops at 0.
    EXPECT_EQ(get(931021003), 2000);
    EXPECT_EQ(get(931021007), 0);
    EXPECT_EQ(get(931014022), 250);
    // 900000114 is 1 here and picks 900000122. The last run of this test sets it to 0, and the
    // same dialog field then takes 222 from 900000017.
    EXPECT_EQ(get(931010001), 111);
    EXPECT_EQ(get(931016001), 111);
    EXPECT_EQ(get(931005001), 0);

    // Taxable wealth is rounded down to whole thousands.
    set(900005115, 1701900);
    set(900010011, 1500000);
    // 1701900 less 1500000 is 201900, which is cut to 201000 and not rounded to 202000.
    run(taxmaps::dialogRefreshRows());
    EXPECT_EQ(get(931008028), 201000);
    // No wealth at all: the dialog shows 0, not minus the exemption.
    set(900005115, 0);
    run(taxmaps::dialogRefreshRows());
    EXPECT_EQ(get(931008028), 0);

    // No wealth: no share of a tax, and no wealth tax of the taxpayer's.
    set(900000049, 0);
    set(900000050, 0);
    set(900000051, 0);
    set(931008033, 77);
    set(900000114, 0);
    // With all three amounts 0 the share would divide by zero, so the row has to give 0 itself.
    // The 77 put in the field first shows that the 0 is written and that the old figure does not
    // stay.
    run(taxmaps::dialogRefreshRows());
    EXPECT_EQ(get(931008033), 0);
    EXPECT_EQ(get(931008035), 0);
    EXPECT_EQ(get(931010001), 222);
}

TEST_F(PersonTaxMaps, ResultPage)
{
    text(900000001, "Eva Svensson");
    set(900000070, -420);
    set(900005024, 1);
    set(900005026, 0);
    set(900005009, 12345);
    run(taxmaps::resultPageRows());
    EXPECT_EQ(str(930000001), "Eva Svensson");
    // The amount is shown without its sign, so -420 becomes 420.
    EXPECT_EQ(get(930000032), 420);
    EXPECT_EQ(get(930000005), 12345);
    EXPECT_EQ(str(930000030), "Kvarskatt");
    // The expected words hold letters outside ASCII, so this file and the table must be compiled
    // with the same text encoding for them to match.
    EXPECT_EQ(str(930000033), "ATT ÅTERFÅ");
}

TEST_F(PersonTaxMaps, NextYearUsesItsOwnFormsAndDifferences)
{
    // Ids of form 900 move up by 10000000, and those of 930 and 931 by 2000000. An id of another
    // form, such as 102000943, comes back unchanged, so a row can read the same return in both
    // years.
    EXPECT_EQ(taxmaps::nextYearField(900005017), 910005017);
    EXPECT_EQ(taxmaps::nextYearField(931011204), 933011204);
    EXPECT_EQ(taxmaps::nextYearField(930000040), 932000040);
    EXPECT_EQ(taxmaps::nextYearField(102000943), 102000943);

    set(910000136, 9000);
    set(910000139, 6000);
    set(910000156, 5);
    set(910000168, 1);
    set(933011204, 9);
    set(933014046, 9);
    // The two 9s are markers. The refresh leaves 933011204 and 933014046 alone next year, although
    // 910000168 is 1 and 910000156 is 5. The amounts also differ by year: 9000 gives 1000 here but
    // 2000 in this year's test.
    run(taxmaps::dialogRefreshRows(), true);
    EXPECT_EQ(get(933021003), 1000);
    EXPECT_EQ(get(933021007), 1000);
    EXPECT_EQ(get(933011204), 9);
    EXPECT_EQ(get(933014046), 9);
    EXPECT_EQ(get(931021003), 0); // this year's forms untouched

    // The automatic/manual pair and the support area stay as they were.
    text(932000040, "X");
    set(910000079, 1);
    set(910000081, 0);
    // 910000079 is 1, which for this year goes with the mark in 041. Next year the X has to stay
    // in 040 where the test put it.
    run(taxmaps::newDialogDataRows(), true);
    EXPECT_EQ(str(932000040), "X");
    EXPECT_EQ(str(930000041), "");
    EXPECT_EQ(get(910000168), 1);
    EXPECT_EQ(get(933017101), 1);

    set(933014046, 0);
    set(933011204, 0);
    // Both dialog fields are 0 now, so a row that copied them would wipe the 5 and the 1. They
    // survive, while 933011038 is still read into 910000009.
    run(taxmaps::dialogToDataRows(), true);
    EXPECT_EQ(get(910000156), 5);
    EXPECT_EQ(get(910000168), 1);
    EXPECT_EQ(get(910000009), get(933011038));
}

TEST_F(PersonTaxMaps, DataFormIntoTheInputRecord)
{
    struct Case {
        double field, whole;
    };
    // Integer members drop the decimals toward zero, so -2.9 becomes -2 and not -3. The same value
    // in a number member keeps its decimals.
    for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{0.4, 0}}) {
        set(900000066, c.field); // an integer field of the record
        set(900000009, c.field); // a number field
        // A new record for each case keeps a value from the case before from passing as one that
        // was read.
        taxmaps::In in;
        taxmaps::readInputRecord(f(), in, false);
        EXPECT_EQ(in.avgiftFlagga1, c.whole) << c.field;
        EXPECT_DOUBLE_EQ(in.antalManader, c.field);
    }
    text(900000001, "Eva Svensson");
    set(900000070, 5);
    set(930000032, 7); // the result page's amount is read later and wins
    set(900000171, 300);
    set(900000158, 400);
    set(900000168, 1);
    taxmaps::In in;
    taxmaps::readInputRecord(f(), in, false);
    EXPECT_EQ(in.namn, "Eva Svensson");
    EXPECT_EQ(in.rantaBelopp, 7);
    EXPECT_EQ(in.taxeringsvardeVattenkraft, 300);
    EXPECT_EQ(in.miljoinstallationKostnad, 400);
    EXPECT_EQ(in.grundavdragTillaggFlagga, 1);

    // Next year: other targets for two fields, no support area or environment ceilings.
    set(910000171, 300);
    set(910000158, 400);
    set(910000168, 1);
    set(932000032, 9);
    CSBNewInput next;
    // -1 is a value that no field holds here, so finding it afterwards proves that the member was
    // never written.
    next.taxeringsvardeVattenkraft = -1;
    next.miljoinstallationKostnad = -1;
    // Fields 171 and 158 fill other members next year: 300 goes to taxeringsvardeVattenkraft2 and
    // 400 to arbetsinkomst.
    taxmaps::readInputRecord(f(), next, true);
    EXPECT_EQ(next.taxeringsvardeVattenkraft2, 300);
    EXPECT_EQ(next.arbetsinkomst, 400);
    EXPECT_EQ(next.taxeringsvardeVattenkraft, -1);
    EXPECT_EQ(next.miljoinstallationKostnad, -1);
    EXPECT_EQ(next.grundavdragTillaggFlagga, 0);
    EXPECT_EQ(next.rantaBelopp, 9);
}

TEST_F(PersonTaxMaps, ResultsIntoTheDataForm)
{
    taxmaps::In in;
    in.kyrkoavgift = 1234;
    in.basrantaAndradDatum = "20070630";
    taxmaps::Out out;
    out.kapitalNetto = -250;
    out.intaktsranta = true;
    out.statligSkattNedre = 100;
    out.statligSkattForvarv = 300;
    out.reduktionMiljoinstallation = 11;
    out.jobbskatteavdrag = 22;
    out.marginalSkatt = 33;
    set(900005075, 5);
    // The input record is passed along with the results because some data fields are filled from
    // it. Of the 300 in earned-income tax, 900000144 gets the lower 100 and 900000146 the
    // remaining 200.
    taxmaps::writeResults(f(), out, in, false);
    EXPECT_EQ(get(900005001), -250);
    EXPECT_EQ(get(900005114), 1);
    EXPECT_EQ(get(900000102), 1234); // the input field after the run
    EXPECT_EQ(str(900000111), "20070630");
    EXPECT_EQ(get(900000144), 100);
    EXPECT_EQ(get(900000146), 200);
    EXPECT_EQ(get(900005069), 11);
    EXPECT_EQ(get(900005123), 33);
    EXPECT_EQ(get(900005075), 0);

    // The lower tax above the earned-income tax: the smaller one, and nothing above it.
    out.statligSkattNedre = 500;
    // 500 is more than the whole 300, so the first field is held at 300 and the rest is 0, not
    // -200.
    taxmaps::writeResults(f(), out, in, false);
    EXPECT_EQ(get(900000144), 300);
    EXPECT_EQ(get(900000146), 0);

    // Next year: the job tax reduction, no marginal figures, the changed interest date not written.
    set(910005123, 5);
    set(910005075, 5);
    // The two 5s tell a cleared field from one left alone: 910005123 is overwritten with 0, while
    // 910005075 keeps its 5. Field 069 takes 22 from jobbskatteavdrag here and 11 from
    // reduktionMiljoinstallation this year.
    taxmaps::writeResults(f(), out, in, true);
    EXPECT_EQ(get(910005069), 22);
    EXPECT_EQ(get(910005123), 0);
    EXPECT_EQ(get(910005075), 5);
    EXPECT_EQ(str(910000111), "");
    EXPECT_EQ(get(910000102), 1234);
}

TEST_F(PersonTaxMaps, NewDataFormAndYearConstants)
{
    mainWindow.taxpayer.lkfKod = "1737 01";
    taxmaps::In fresh;
    fresh.beslutsdatumSlutligSkatt = "20081210";
    // With {1, 0} the data form gets 1 in 099 and the X goes to 041. With {2, 1} further down it
    // gets 0, and the X goes to 040.
    taxmaps::seedNewDataForm(f(), fresh, {1, 0}, false);
    EXPECT_DOUBLE_EQ(get(900010039), fresh.standardSjukforsakringsavgift);
    EXPECT_EQ(get(900000009), 12);
    EXPECT_EQ(str(900000112), "20081210");
    EXPECT_EQ(get(900000099), 1);
    EXPECT_EQ(get(900000168), 1);
    EXPECT_EQ(str(930000040), "");
    EXPECT_EQ(str(930000041), "X");

    CSBNewInput next;
    // The parish code is still the one that set this year's flag, but next year's 910000168 stays
    // 0.
    taxmaps::seedNewDataForm(f(), next, {2, 1}, true);
    EXPECT_EQ(get(910000099), 0);
    EXPECT_EQ(get(910000168), 0);
    EXPECT_EQ(str(932000040), "X");
    EXPECT_EQ(str(932000041), "");
    EXPECT_EQ(str(930000041), "X");

    // The expected values are taken from the record and not written out as numbers, so the test
    // holds when the constants change.
    taxmaps::writeYearConstants(f(), fresh, false);
    EXPECT_EQ(get(900010005), fresh.prisbasbelopp);
    EXPECT_EQ(str(900010023), fresh.fodelsearGransYngre);
    EXPECT_DOUBLE_EQ(get(900010036), fresh.standardForaldraforsakringsavgift);
    taxmaps::writeYearConstants(f(), next, true);
    EXPECT_EQ(get(910010005), next.prisbasbelopp);
}

} // namespace
