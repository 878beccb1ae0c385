/*
 * Checks the help line shown when a field gets the focus. The text comes from textinfo.txt in the
 * program folder, looked up by a key made of form, page and field; a date field without a text
 * there gets a fixed hint as long as a command is enabled. Most checks send a focus event through
 * dispatchProcess and read the status line, while others call the lookup directly. The last tests
 * cover a help file that is rewritten, removed or was never written.
 */
#include "forms/model/UxForm.h"

#include "returnforms/testing/PageFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using formtest::control;

namespace {

const char* const kDateHint = "Format åååå-mm-dd. Skriv 'D' för dagens datum.";

class FieldHelpTest : public formtest::PageFixture {
protected:
    void SetUp() override
    {
        // The keys count pages from 1: fields of page 160000 are looked up as P_K1_1_ and those of
        // 160005 as P_K1_2_.
        writePage(160000, {control(2, TEXT_FIELD, ""), control(3, DATE_FIELD, ""), control(4, TEXT_FIELD, ""),
                           control(5, DATE_FIELD, "")});
        writePage(160005, {control(12, TEXT_FIELD, ""), control(13, TEXT_FIELD, "")});
        list().addForm(160, 1, 1, 0, 1, 0);
        // Command 11012 answers 1 while enabled is set. Tests clear the flag to switch off the
        // date hint without touching the help file.
        mainWindow.commandHandler = [this](kit::CommandEvent& e) { return e.id == 11012 && enabled ? 1 : 0; };
    }
    CForm2Dlist& list() { return mainWindow.formList; }

    // Help lines as the file holds them: OEM code page, CRLF.
    void writeHelp()
    {
        // The bytes 94, 86 and 84 are ö, å and ä in the OEM code page, so the expected texts also
        // prove the conversion. A hex escape swallows every hex digit after it: "\x94r" works
        // since r is none, but a following a to f would need a split literal. The second line
        // repeats the first key and must lose to it.
        writeProgramFile("textinfo.txt",
                         "P_K1_2_12 = \"F\x94rsta raden = \x86\x84\x94\"\r\n"
                         "P_K1_2_12 = \"Skuggad\"\r\n"
                         "P_K1 _2_13 = \"Blanksteg i nyckeln\"\r\n"
                         "P_K1_1_3\r\n"
                         "  =P_K1_1_2=\"Utan blanksteg\"\r\n"
                         "\r\n"
                         "P_K1_1_4 = \"Utan slut\r\n");
    }

    // The status line after the field of the page gains (or loses) the focus.
    RWCString focus(int pageId, int fieldNo, bool gained)
    {
        // Each call builds a new page object, so help texts kept between focus changes cannot live
        // in the page.
        CUxForm page(&list(), pageId, 1);
        FormEvent e;
        e.code = formevent::FieldFocusChanged;
        e.field = fieldNo;
        // The first word tells whether the focus was gained, the second is the number of the other
        // field involved.
        e.data = FormEvent::packWords(gained ? 1 : 0, 7);
        mainWindow.statusTexts.clear();
        EXPECT_EQ(page.dispatchProcess(e), 0);
        // Losing the focus must leave the status line untouched, which is more than setting it to
        // an empty text.
        if (!gained) {
            EXPECT_TRUE(mainWindow.statusTexts.empty());
            return RWCString();
        }
        EXPECT_EQ(mainWindow.statusTexts.size(), 1u);
        // EXPECT_EQ does not stop the function, so the empty case is handled here before back() is
        // called.
        return mainWindow.statusTexts.empty() ? RWCString("none") : mainWindow.statusTexts.back();
    }

    bool enabled = true;
};

TEST_F(FieldHelpTest, TheFirstLineOfTheFieldsKeyIsShown)
{
    writeHelp();
    EXPECT_EQ(focus(160005, 12, true), "Första raden = åäö");
    EXPECT_EQ(focus(160005, 12, false), "");
    EXPECT_EQ(focus(160005, 13, true), "");           // a blank ends the key
    EXPECT_EQ(focus(160000, 2, true), "Utan blanksteg"); // leading "=" and blanks skipped
    EXPECT_EQ(focus(160000, 4, true), "Utan slut");    // no closing quote: up to the line end
    EXPECT_EQ(focus(160000, 3, true), kDateHint);      // a key without text, a date field

    RWCString out = "old";
    EXPECT_EQ(CUxForm::lookupInfoText(out, (programFolder() / "textinfo.txt").string().c_str(), 160005012),
              "Första raden = åäö");
    // The direct lookup gives nothing for this date field although the focus test shows the hint,
    // so the hint is added outside the lookup.
    EXPECT_EQ(CUxForm::lookupInfoText(out, (programFolder() / "textinfo.txt").string().c_str(), 160000003), "");
    EXPECT_EQ(CUxForm::lookupInfoText(out, "/nonexistent/textinfo.txt", 160005012), "");
}

TEST_F(FieldHelpTest, DateHintOnlyForEnabledDateFields)
{
    writeHelp();
    CUxForm page(&list(), 160000, 1);
    RWCString out;
    EXPECT_EQ(page.getFieldInfoText(160000005, out), 1);
    EXPECT_EQ(out, kDateHint);
    enabled = false;
    // With the command disabled the hint goes away: the answer is 0 and the text from the call
    // before is emptied.
    EXPECT_EQ(page.getFieldInfoText(160000005, out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(page.getFieldInfoText(160005013, out), 0);
    EXPECT_EQ(out, "");
    // A text from the file is given even though enabled is still false; the flag governs the hint
    // alone.
    EXPECT_EQ(page.getFieldInfoText(160005012, out), 1);
}

TEST_F(FieldHelpTest, AChangedFileIsReadAgain)
{
    // The texts are kept between focus changes while the file stays as it was; a file written this
    // very second and every later change are read again. The changes keep the file's size.
    const auto file = programFolder() / "textinfo.txt";
    // With 0 seconds the file keeps the time of writing; otherwise its time is set back, so that
    // it looks settled instead of just written.
    const auto write = [&](const char* text, int secondsAgo) {
        writeProgramFile("textinfo.txt", std::string("P_K1_2_12 = \"") + text + "\"\r\n");
        if (secondsAgo)
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::seconds(secondsAgo));
    };
    write("Text 1", 0);
    EXPECT_EQ(focus(160005, 12, true), "Text 1");
    write("Text 2", 0);
    EXPECT_EQ(focus(160005, 12, true), "Text 2");
    // The new time is older than that of "Text 2", so a test for a later time would miss this
    // change; any difference has to count.
    write("Text 3", 20);
    EXPECT_EQ(focus(160005, 12, true), "Text 3");
    EXPECT_EQ(focus(160005, 12, true), "Text 3");
    write("Text 4", 10);
    EXPECT_EQ(focus(160005, 12, true), "Text 4");
    // A removed file must also drop the texts already read.
    std::filesystem::remove(file);
    EXPECT_EQ(focus(160005, 12, true), "");
}

TEST_F(FieldHelpTest, WithoutTheFileFocusChangesClearTheStatusLine)
{
    enabled = false;
    // No help file is written here. The status line is still set once, to an empty text, and the
    // missing file brings up no box.
    EXPECT_EQ(focus(160005, 12, true), "");
    EXPECT_EQ(focus(160000, 5, true), "");
    EXPECT_TRUE(mainWindow.boxes.empty());
}

} // namespace
