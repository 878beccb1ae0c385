/*
 * Exercises reading a saved return that isn't the one being edited, and taking a form instance or
 * the private part from it. The fixture saves one return to disk and closes it; the tests then
 * read that file with the free reader functions or through the engine of another Document. Two
 * copy paths differ: copyFormInstance fills a given target list and keeps the field flags whole,
 * while importFormFromFile lets the main window create the instance, drops one flag and leaves
 * tables alone. Other checks cover write protection, the lock file and who owns attached files.
 */
#include "returnforms/testing/DocumentFixture.h"

#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace returntest;

namespace {

// Form 170 is saved in two instances whose field 1 differs, 77 in instance 1 and 1234.5 in
// instance 2, so a copy taken from the wrong instance shows.
class OtherReturns : public kit::testing::KitTest {
protected:
    void SetUp() override
    {
        folder = returnsFolder(env);
        file = folder + "\\annan.dk7";
        Document o;
        // fillReturn already supplies instance 2 of form 170. Adding instance 1 brings the saved
        // return to the four form instances that the tests below count.
        fillReturn(o.part, o.list, false);
        // Instances 1 and 2 of a form that may exist several times.
        CFormInstance* k = addInstance(o.list, 170, 1, 6, 1, {170000});
        addField(*k->findPage(170000), 1, 77, "", LONG_FIELD);
        CFieldValue* v = o.list.findForm(170, 2)->findPage(170000)->findField(1);
        v->number = 1234.5;
        // The calculation-help bit separates the two copy paths: copyFormInstance keeps it and
        // importFormFromFile clears it.
        v->flags = DOUBLE_FIELD | VALUE_BERAKNINGSHJALP | VALUE_USER_ENTERED;
        // Cell (2, 1) lies outside the 1x1 table that newK creates, so finding "x" there later
        // proves that the table was copied.
        addField(*o.list.findForm(170, 2)->findPage(170000), 3, 0, "2x1", TABLE_FIELD)->getTable()->setCell(2, 1, "x");
        ASSERT_EQ(o.saveAs(file), 1);
        o.engine->closeCurrentFile();
    }

    kit::testing::ScriptedAnswerer answerer;
    RWCString folder, file;
};

// An instance of form 170 as the main window would create it: its page with default values.
CFormInstance* newK(CForm2Dlist& list, int instance)
{
    // The attachment number is 10 plus the instance number, so instance 4 gets 14 and can't be
    // confused with a number read from the file.
    CFormInstance* f = addInstance(list, 170, instance, 10 + instance, 1, {170000});
    addField(*f->findPage(170000), 1, 0, "", LONG_FIELD);
    addField(*f->findPage(170000), 2, 0, "", TEXT_FIELD);
    addField(*f->findPage(170000), 3, 0, "1x1", TABLE_FIELD);
    return f;
}

} // namespace

TEST_F(OtherReturns, ReadersNeverTouchTheMark)
{
    const CPublicPart program("veltoran", 20074, 18);
    kit::setReadOnly(file);
    CPrivatePart part;
    // The last argument switches on the comparison with the program's own header; 0 skips it.
    EXPECT_EQ(readDocumentHeader(file, const_cast<CPublicPart*>(&program), &part, 1), 1);
    EXPECT_EQ(part.getPersonalNo(), "550202-3401");
    EXPECT_TRUE(kit::isWriteProtected(file));

    CPublicPart header;
    CForm2Dlist list;
    // This form is in the list beforehand, so a reader that cleared the list would give 4 instead
    // of 1 + 4 = 5.
    addInstance(list, 999, 1, 0, 4, {});
    EXPECT_EQ(readDocumentFile(file, &header, &part, &list), 1);
    EXPECT_TRUE(kit::isWriteProtected(file));
    EXPECT_EQ(list.count, 5) << "the file's instances come after those already there";
    EXPECT_EQ(list.instances.getAt(0)->formNo, 999);
    EXPECT_EQ(header.getVersion(), 20074);

    EXPECT_EQ(readDocumentHeader(folder + "\\saknas.dk7", &header, &part, 0), 0);
}

TEST_F(OtherReturns, HeaderCheckDecidesWhetherTheTaxpayerPartIsRead)
{
    std::string bytes = readBytes(file);
    // The header is a little-endian length, the name and two 4-byte numbers: 4 + 8 + 8 = 20 bytes.
    // 0x4E6B is 20075, one above the program's 20074.
    const std::string newer = std::string("\x08\0\0\0veltoran", 12) + std::string("\x6B\x4E\0\0\x12\0\0\0", 8);
    // The shorter name makes this header 19 bytes, but the rest is still taken from offset 20,
    // where the saved file's own header ends. The version is 0x4E6A = 20074, so the name alone
    // causes the refusal.
    const std::string foreign = std::string("\x07\0\0\0trulsig", 11) + std::string("\x6A\x4E\0\0\x12\0\0\0", 8);
    const RWCString newerFile = folder + "\\ny.dk7";
    const RWCString foreignFile = folder + "\\trulsig.dk7";
    writeBytes(newerFile, newer + bytes.substr(20));
    writeBytes(foreignFile, foreign + bytes.substr(20));

    CPublicPart program("veltoran", 20074, 18);
    CPrivatePart part;
    // This name isn't in the file, so it shows whether a refused read wrote to the part.
    part.setNamn("orörd");
    EXPECT_EQ(readDocumentHeader(newerFile, &program, &part, 1), 0);
    EXPECT_EQ(part.getNamn(), "orörd");
    EXPECT_EQ(readDocumentHeader(foreignFile, &program, &part, 1), 0);
    EXPECT_EQ(readDocumentHeader(foreignFile, &program, &part, 0), 1);
    EXPECT_EQ(part.getNamn(), "Åsa Öberg");
    EXPECT_TRUE(answerer.questions().empty()) << "the readers show nothing";
}

TEST_F(OtherReturns, CopyFormInstance)
{
    CPublicPart header;
    CPrivatePart part;
    CForm2Dlist source;
    ASSERT_EQ(readDocumentFile(file, &header, &part, &source), 1);

    CForm2Dlist target;
    CFormInstance* existing = newK(target, 2);
    existing->flags = INSTANCE_MARKED_FINISHED;
    existing->findPage(170000)->findField(1)->flags = LONG_FIELD;
    copyFormInstance(&source, 170, 2, &target);
    EXPECT_EQ(target.count, 1);
    EXPECT_EQ(existing->attachmentNo, 12) << "an existing instance keeps its attributes";
    EXPECT_EQ(existing->flags, INSTANCE_MARKED_FINISHED);
    const CFieldValue* v = existing->findPage(170000)->findField(1);
    // 1234.5 is rounded because the target field was a Long when the copy began, although the
    // copied flags make it a Double afterwards.
    EXPECT_EQ(v->number, 1235) << "a Long target rounds half up";
    EXPECT_EQ(v->flags, DOUBLE_FIELD | VALUE_BERAKNINGSHJALP | VALUE_USER_ENTERED) << "every bit copied";
    EXPECT_EQ(existing->findPage(170000)->findField(3)->getTable()->getCell(2, 1), "x");

    // Nothing to copy from a missing instance.
    copyFormInstance(&source, 170, 9, &target);
    EXPECT_EQ(target.count, 1);
}

TEST_F(OtherReturns, ImportFormFromFile)
{
    Document d;
    newK(d.list, 1);
    // Instances 1 and 3 leave a gap at 2. The import doesn't fill it but takes 3 + 1 = 4.
    newK(d.list, 3);
    // The import depends on this callback to put the instance into d.list. Adding nothing for
    // other forms stands for a refusal, which the last case below needs.
    d.frame.onCreateForm = [&](int formNo, int instance) {
        if (formNo == 170)
            newK(d.list, instance);
    };

    ASSERT_EQ(d.engine->importFormFromFile(file, 170, 2, &d.list), 1);
    const CFormInstance* imported = d.list.findForm(170, 4);
    ASSERT_NE(imported, nullptr) << "the new instance follows the highest one in use";
    EXPECT_EQ(imported->attachmentNo, 14) << "attributes are the main window's";
    const CFieldValue* v = imported->findPage(170000)->findField(1);
    EXPECT_EQ(v->number, 1235);
    EXPECT_EQ(v->flags, DOUBLE_FIELD | VALUE_USER_ENTERED) << "the calculation-help mark is dropped";
    EXPECT_EQ(imported->findPage(170000)->findField(3)->getTable()->getCell(2, 1), "") << "tables stay";
    EXPECT_EQ(d.modified, 1);
    EXPECT_EQ(d.frame.trees, 1);

    // Nothing copied: the return stays unchanged and unmarked.
    struct Case {
        const char* what;
        int formNo, instance;
    };
    const Case cases[] = {
        {"instance missing in the file", 170, 7},
        {"a form that exists once, already here", 102, 1},
        {"the main window refuses the form", 930, 1},
    };
    addInstance(d.list, 102, 1, 1, 1, {102000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case because the successful import left it at 1. The tree counter isn't
        // cleared and must stay at that import's 1.
        d.modified = 0;
        const int count = d.list.count;
        EXPECT_EQ(d.engine->importFormFromFile(file, c.formNo, c.instance, &d.list), 0);
        EXPECT_EQ(d.list.count, count);
        EXPECT_EQ(d.modified, 0);
        EXPECT_EQ(d.frame.trees, 1);
    }
}

TEST_F(OtherReturns, CopiedAttachmentsHaveOneOwnerEach)
{
    // A return whose instance 170/2 carries an attached file.
    const RWCString withFile = folder + "\\bilaga.dk7";
    {
        Document o;
        fillReturn(o.part, o.list, false);
        // The field's text is the path of this temporary file, and its number marks it as a
        // temporary copy.
        const RWCString attached = kit::createTempFile("fm");
        writeBytes(attached, "bilagans bytes");
        addField(*o.list.findForm(170, 2)->findPage(170000), 9, PATH_TEMPORARY_COPY, attached, PATH_FIELD);
        ASSERT_EQ(o.saveAs(withFile), 1);
        o.engine->closeCurrentFile();
    }
    const auto withPathField = [](CForm2Dlist& list, int instance) {
        CFormInstance* f = newK(list, instance);
        addField(*f->findPage(170000), 9, 0, "", PATH_FIELD);
        return f;
    };

    // Imported: the new instance's value names a copy of its own, which outlives the list read from the
    // file and is saved with the return.
    Document d;
    d.frame.onCreateForm = [&](int, int instance) { withPathField(d.list, instance); };
    ASSERT_EQ(d.engine->importFormFromFile(withFile, 170, 2, &d.list), 1);
    const CFieldValue* imported = d.list.findForm(170, 1)->findPage(170000)->findField(9);
    EXPECT_EQ(imported->number, PATH_TEMPORARY_COPY);
    EXPECT_EQ(embeddedBytes(*imported), "bilagans bytes");
    const RWCString saved = folder + "\\sparad.dk7";
    // Saving and reading back shows that the bytes themselves travel in the file, not just a path.
    ASSERT_EQ(d.saveAs(saved), 1);
    {
        CPublicPart header;
        CPrivatePart part;
        CForm2Dlist list;
        ASSERT_EQ(readDocumentFile(saved, &header, &part, &list), 1);
        EXPECT_EQ(embeddedBytes(*list.findForm(170, 1)->findPage(170000)->findField(9)), "bilagans bytes");
    }

    // Copied between lists: the source's copy goes with the source, the target keeps its own.
    CForm2Dlist target;
    CFormInstance* t = withPathField(target, 2);
    RWCString sourceCopy;
    {
        CPublicPart header;
        CPrivatePart part;
        CForm2Dlist source;
        ASSERT_EQ(readDocumentFile(withFile, &header, &part, &source), 1);
        sourceCopy = source.findForm(170, 2)->findPage(170000)->findField(9)->text;
        copyFormInstance(&source, 170, 2, &target);
    }
    EXPECT_FALSE(kit::exists(sourceCopy));
    const CFieldValue* copied = t->findPage(170000)->findField(9);
    EXPECT_NE(copied->text, sourceCopy);
    EXPECT_EQ(embeddedBytes(*copied), "bilagans bytes");
}

TEST_F(OtherReturns, ReadProjectFromFileAndReplacePrivatePart)
{
    Document d;
    ASSERT_EQ(d.open(file), 1);
    CForm2Dlist list;
    answerer.answer(kit::mb::IdOk, "redan öppnad och inläst");
    EXPECT_EQ(d.engine->readProjectFromFile(file, list), 0);

    // Another run's return is read without touching its lock.
    Document other;
    ASSERT_EQ(other.engine->readProjectFromFile(file, list), 1);
    EXPECT_EQ(list.count, 4);
    EXPECT_TRUE(kit::isWriteProtected(file));
    // Reading into a list doesn't make the file the current document of the reading engine.
    EXPECT_EQ(other.fileName, "");

    answerer.answer(kit::mb::IdOk, "finns inte.");
    EXPECT_EQ(other.engine->readProjectFromFile(folder + "\\saknas.dk7", list), 0);

    CPrivatePart taken;
    taken.setNamn("Ny klient");
    // The count is compared with its value before the call, so earlier updates from opening the
    // return don't matter.
    const int managers = d.frame.managers;
    EXPECT_EQ(d.engine->replacePrivatePart(&taken), 1);
    EXPECT_EQ(d.part.getNamn(), "Ny klient");
    EXPECT_EQ(d.modified, 1);
    EXPECT_EQ(d.frame.managers, managers + 1);
}

TEST_F(OtherReturns, LinkedReturnsAreReadSilentlyAndOnlyFromPlainFiles)
{
    Document other;
    CForm2Dlist list;
    // Starting at -1 shows that success stores the version; the failures below must then change
    // 20074 to 0.
    std::int32_t version = -1;
    ASSERT_EQ(other.engine->readLinkedReturn(file, list, version), 1);
    EXPECT_EQ(version, 20074);
    EXPECT_EQ(list.count, 4);
    EXPECT_FALSE(std::filesystem::exists(kit::resolve(file + ".lck")));

    // No box for any of these: a missing file, a folder, a pipe that would block, the open return.
    const std::filesystem::path fifo = kit::resolve(folder + "\\ror.dk7");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that did so would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const RWCString& path : {folder + "\\saknas.dk7", folder, folder + "\\ror.dk7", RWCString()}) {
        CForm2Dlist none;
        EXPECT_EQ(other.engine->readLinkedReturn(path, none, version), 0) << path.data();
        EXPECT_EQ(version, 0);
        EXPECT_EQ(none.count, 0);
    }
    Document d;
    ASSERT_EQ(d.open(file), 1);
    CForm2Dlist own;
    EXPECT_EQ(d.engine->readLinkedReturn(file, own, version), 0);
}
