// Returns as values: a return read into and written from a document of the caller's, beside the
// open return, which stays as it was.

#include "returnforms/testing/DocumentFixture.h"

#include "kit/ui/testing/ScriptedAnswerer.h"

#include <gtest/gtest.h>

using namespace returntest;

namespace {

class ReturnDocuments : public kit::testing::KitTest {
protected:
    void SetUp() override
    {
        folder = returnsFolder(env);
        openFile = folder + "\\oppen.dk7";
        fillReturn(d.part, d.list, false);
        ASSERT_EQ(d.saveAs(openFile), 1);
        d.modified = 1;
    }

    // The open return is still the one of SetUp: name, lock and mark, changes, forms.
    void expectOpenReturnUntouched()
    {
        EXPECT_EQ(d.fileName, openFile);
        EXPECT_EQ(d.modified, 1);
        EXPECT_EQ(d.list.count, 3);
        EXPECT_EQ(d.part.getNamn(), "Åsa Öberg");
        EXPECT_TRUE(kit::isWriteProtected(openFile));
        EXPECT_TRUE(std::filesystem::exists(kit::resolve(openFile + ".lck")));
        EXPECT_FALSE(d.engine->isReadOnlyDocument());
    }

    kit::testing::ScriptedAnswerer answerer;
    Document d;
    RWCString folder, openFile;
};

} // namespace

TEST_F(ReturnDocuments, WrittenAndReadBackBesideTheOpenReturn)
{
    ReturnDocument client;
    fillReturn(client.privatePart, client.formList);
    client.privatePart.setNamn("Bo Ek");
    client.modified = 1;
    const RWCString file = folder + "\\klient.dk7";
    ASSERT_EQ(d.engine->writeReturnFile(client, file), 1);
    EXPECT_EQ(client.fileName, "") << "the document itself is not changed";
    EXPECT_EQ(client.modified, 1);
    EXPECT_FALSE(kit::isWriteProtected(file)) << "a written copy is not held by this run";
    EXPECT_FALSE(std::filesystem::exists(kit::resolve(file + ".lck")));

    ReturnDocument read;
    addInstance(read.formList, 999, 1, 0, 4, {});
    read.modified = 1;
    ASSERT_EQ(d.engine->readReturnFile(file, read), 1);
    EXPECT_EQ(read.fileName, file);
    EXPECT_EQ(read.modified, 0);
    EXPECT_EQ(read.privatePart.getNamn(), "Bo Ek");
    EXPECT_EQ(read.header.getVersion(), 20074) << "written under the program's header";
    expectSameReturn(client.formList, read.formList);
    EXPECT_EQ(read.formList.findForm(999, 1), nullptr) << "what the document held goes";

    // The open return's own file is read from disk like any other, mark and lock left alone.
    ReturnDocument copy;
    ASSERT_EQ(d.engine->readReturnFile(openFile, copy), 1);
    EXPECT_EQ(copy.formList.count, 3);
    expectOpenReturnUntouched();
}

TEST_F(ReturnDocuments, FailuresLeaveBothDocumentsAsTheyWere)
{
    ReturnDocument doc;
    doc.privatePart.setNamn("Kvar");
    doc.fileName = "c:\\tidigare.dk7";

    // Not a return: the reason is shown and the document keeps what it had.
    const RWCString junk = folder + "\\skrap.dk7";
    writeBytes(junk, "inte en deklaration");
    answerer.answer(kit::mb::IdOk, "");
    EXPECT_EQ(d.engine->readReturnFile(junk, doc), 0);
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(doc.privatePart.getNamn(), "Kvar");
    EXPECT_EQ(doc.fileName, "c:\\tidigare.dk7");

    // The open return is opened, not read into.
    EXPECT_EQ(d.engine->readReturnFile(openFile, d.doc), 0);

    // Another document never goes over the open return's file, under any spelling.
    const std::string before = readBytes(openFile);
    for (const RWCString& name : {openFile, folder + "\\.\\OPPEN.dk7"}) {
        SCOPED_TRACE(name.str());
        answerer.answer(kit::mb::IdOk, "redan öppnad och inläst");
        EXPECT_EQ(d.engine->writeReturnFile(doc, name), 0);
        EXPECT_EQ(answerer.pending(), 0u);
    }
    EXPECT_EQ(readBytes(openFile), before);

    // A file another run holds is refused as a save refuses it.
    Document other;
    const RWCString held = folder + "\\annan.dk7";
    fillReturn(other.part, other.list, false);
    ASSERT_EQ(other.saveAs(held), 1);
    const std::string heldBytes = readBytes(held);
    answerer.answer(kit::mb::IdOk, "kan inte skrivas över").answer(kit::mb::IdOk, "Problem uppstod");
    EXPECT_EQ(d.engine->writeReturnFile(doc, held), 0);
    EXPECT_EQ(answerer.pending(), 0u);
    EXPECT_EQ(readBytes(held), heldBytes);
    expectOpenReturnUntouched();
}
