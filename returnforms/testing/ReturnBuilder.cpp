/*
 * Builds returns directly from the list classes and compares two of them with test expectations.
 * The add helpers append a new object to its container and return the pointer, so that the caller
 * can go on filling it; fillReturn uses them to put together a return with many kinds of value.
 * expectSameReturn then checks a return that has been written and read back against the one it
 * came from.
 */
#include "returnforms/testing/ReturnBuilder.h"

#include "kit/win/Files.h"
#include "kit/win/Paths.h"
#include "kit/win/testing/TempEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace returntest {

std::string readBytes(const RWCString& path)
{
    return kit::testing::TempEnvironment::readFile(kit::resolve(path));
}

// Folders are made first because the stream does not create them. The stream is a temporary,
// closed at the end of its statement, so the bytes can be read back as soon as the function
// returns.
void writeBytes(const RWCString& path, const std::string& bytes)
{
    const std::filesystem::path p = kit::resolve(path);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

CFieldValue* addField(CPageValues& page, int fieldNo, double number, const RWCString& text, std::uint32_t flags)
{
    auto* v = new CFieldValue(fieldNo, number, text, flags);
    page.appendField(v);
    return v;
}

// Flags and the parent attachment number are not parameters; a caller that needs them sets them on
// the returned instance.
CFormInstance* addInstance(CForm2Dlist& list, int formNo, int instance, int attachmentNo, int series,
                           std::initializer_list<int> pageIds)
{
    auto* f = new CFormInstance();
    f->formNo = formNo;
    f->instance = instance;
    f->attachmentNo = attachmentNo;
    f->series = series;
    for (int id : pageIds) {
        auto* p = new CPageValues();
        p->pageId = id;
        f->appendPage(p);
    }
    list.appendInstance(f);
    return f;
}

// A return with basic data and a few forms: numbers, texts, a table and an embedded file.
void fillReturn(CPrivatePart& part, CForm2Dlist& list, bool withEmbeddedFile)
{
    part.setPersonalNo("550202-3401");
    part.setNamn("Åsa Öberg");
    part.setGatuadress("Storgatan 1");
    part.setPostnummer("411 01");
    part.setPostort("GÖTEBORG");
    part.setKundnummer("K17");
    part.setKommunalskatt(31.5);
    part.setRakenskapsar("20060101-20061231");
    part.setStatus(1);

    // Two different values, so that a reader that swaps or drops them is noticed.
    list.reservedA = 3;
    list.reservedB = 7;
    CFormInstance* ink1 = addInstance(list, 102, 1, 1, 1, {102000, 102005});
    ink1->flags = INSTANCE_MARKED_FOR_PRINT;
    CPageValues* p1 = ink1->findPage(102000);
    addField(*p1, 10, 250000, "", LONG_FIELD | VALUE_USER_ENTERED);
    addField(*p1, 11, 12.75, "", DOUBLE_FIELD);
    addField(*p1, 12, 0, "Göteborg", TEXT_FIELD);
    addField(*p1, 13, 0, "20070502", DATE_FIELD);
    // The number is 0 as in an unfilled field; only the flag tells that the zero is explicit.
    addField(*p1, 14, 0, "", LONG_FIELD | VALUE_EXPLICIT_ZERO);
    CFieldValue* table = addField(*ink1->findPage(102005), 20, 0, "3x2", TABLE_FIELD);
    // Three cells are filled and the rest left alone, so empty cells are compared too.
    table->getTable()->setCell(1, 1, "Volvo B");
    table->getTable()->setCell(3, 1, "1200");
    table->getTable()->setCell(2, 2, "Ericsson");
    if (withEmbeddedFile) {
        const RWCString attached = kit::createTempFile("fm");
        // The length is given because the text holds a zero byte: 6 + 1 + 10 = 17. Without it the
        // string would end after "bilaga".
        writeBytes(attached, std::string("bilaga\0med nollor", 17));
        addField(*ink1->findPage(102005), 21, PATH_TEMPORARY_COPY, attached, PATH_FIELD);
    }

    CFormInstance* k4 = addInstance(list, 170, 2, 5, 1, {170000});
    // Ties the form to the INK1 instance above, whose attachment number is 1.
    k4->parentAttachmentNo = 1;
    addField(*k4->findPage(170000), 1, -1500, "", LONG_FIELD);
    addField(*k4->findPage(170000), 2, 0, "", TEXT_FIELD);
    // The sparse case: attachment number 0, another series and a page without values.
    addInstance(list, 930, 1, 0, 3, {930000});
}

// A value without a file and one with an empty file both give an empty string.
std::string embeddedBytes(const CFieldValue& v)
{
    return v.text.isNull() ? std::string() : readBytes(v.text);
}

// Every instance, page and value of the two lists agree (embedded files by their bytes).
void expectSameReturn(const CForm2Dlist& a, const CForm2Dlist& b)
{
    EXPECT_EQ(a.reservedA, b.reservedA);
    EXPECT_EQ(a.reservedB, b.reservedB);
    // This has to stop the function, not just report: the loop advances fb once for each instance
    // of a and would run past the end of a shorter b. Instances are paired by position, so their
    // order counts.
    ASSERT_EQ(a.count, b.count);
    auto fb = b.instances.begin();
    for (const CFormInstance* f : a.instances) {
        const CFormInstance* g = *fb;
        ++fb;
        EXPECT_EQ(f->formNo, g->formNo);
        EXPECT_EQ(f->instance, g->instance);
        EXPECT_EQ(f->attachmentNo, g->attachmentNo);
        EXPECT_EQ(f->parentAttachmentNo, g->parentAttachmentNo);
        EXPECT_EQ(f->series, g->series);
        EXPECT_EQ(f->flags, g->flags);
        // Pages and fields are looked up by number, so their order may differ. The equal counts
        // are what reveal an extra one in b.
        ASSERT_EQ(f->pageCount, g->pageCount);
        for (const CPageValues* p : f->pages) {
            const CPageValues* q = g->findPage(p->pageId);
            ASSERT_NE(q, nullptr) << p->pageId;
            ASSERT_EQ(p->fieldCount, q->fieldCount);
            for (const CFieldValue* v : p->fields) {
                const CFieldValue* w = q->findField(v->fieldNo);
                ASSERT_NE(w, nullptr) << v->fieldNo;
                SCOPED_TRACE(testing::Message() << "field " << p->pageId << "/" << v->fieldNo);
                EXPECT_EQ(v->flags, w->flags);
                // The path may differ between the two returns, so neither text nor number is
                // compared, only the contents of the files.
                if (v->flags & PATH_FIELD) {
                    EXPECT_EQ(embeddedBytes(*v), embeddedBytes(*w));
                    continue;
                }
                // A date is compared by its text alone.
                if (!(v->flags & DATE_FIELD)) {
                    EXPECT_EQ(v->number, w->number);
                }
                EXPECT_EQ(v->text, w->text);
                if (v->flags & TABLE_FIELD) {
                    const zTableLargeModel& m = v->getTable()->model();
                    const zTableLargeModel& n = w->getTable()->model();
                    // Equal sizes are required before the cells are read, since the loops use the
                    // bounds of m for both. Indexes start at 1, column first.
                    ASSERT_EQ(m.columns(), n.columns());
                    ASSERT_EQ(m.rows(), n.rows());
                    for (int r = 1; r <= m.rows(); ++r)
                        for (int c = 1; c <= m.columns(); ++c)
                            EXPECT_EQ(m.cell(c, r), n.cell(c, r));
                }
            }
        }
    }
}

// Field 13 of instance 2 gets 13002. The page is not part of the amount, so the same field number
// on two pages gives the same value. Flags and texts stay as they are.
void fillAmounts(CForm2Dlist& list, int formNo, int instance)
{
    if (CFormInstance* f = list.findForm(formNo, instance))
        for (CPageValues* p : f->pages)
            for (CFieldValue* v : p->fields)
                v->number = 1000.0 * v->fieldNo + instance;
}

} // namespace returntest
