/*
 * Holds field values and table cells, and governs who deletes a temporary file. A value built with
 * the table bit sizes its table from its text; one filled in later gets its table through
 * ensureTable. A path value whose number is PATH_TEMPORARY_COPY and whose text is not empty owns
 * that file, so two values must not name the same copy: duplicateTemporaryCopy makes a second
 * file, and releaseTemporaryCopy gives one up.
 */
#include "forms/model/FieldValue.h"

#include "core/Files.h"
#include "core/NumberUtil.h"
#include "forms/model/Identifiers.h"
#include "forms/model/ValueChanges.h"
#include "kit/tools/SlotPool.h"

CFieldTable::CFieldTable(int columns, int rows)
    : columnCount_(columns), rowCount_(rows), model_(std::make_unique<zTableLargeModel>(columns, rows))
{
}

RWCString CFieldTable::getCell(int column, int row) const
{
    return model_->cell(column, row);
}

void CFieldTable::setCell(int column, int row, const RWCString& text)
{
    // The kit's model grows itself to the larger size in each direction.
    model_->setCell(column, row, text);
}

void CFieldTable::clear()
{
    // The counts are taken from the model, not from the members: a table made 2x3 and grown by
    // setCell(5, 1) still reports 2 columns before this call and 5 after it.
    const int columns = model_->columns();
    const int rows = model_->rows();
    model_ = std::make_unique<zTableLargeModel>(columns, rows);
    columnCount_ = columns;
    rowCount_ = rows;
}

void CFieldTable::copyCellsFrom(const zTableLargeModel* source)
{
    if (!source)
        return;
    model_->copyFrom(*source);
    columnCount_ = source->columns();
    rowCount_ = source->rows();
}

void CFieldTable::copyCellsTo(zTableLargeModel* target) const
{
    if (!target)
        return;
    model_->copyTo(*target);
}

int CFieldTable::findRow(int column, const RWCString& text) const
{
    if (column < 1 || column > model_->columns())
        return 0;
    // Runs over the model's rows rather than rowCount_, so rows added by setCell are searched too.
    for (int row = 1; row <= model_->rows(); ++row)
        if (model_->cell(column, row) == text)
            return row;
    return 0;
}

void parseTableSize(const RWCString& text, int& columns, int& rows)
{
    // "3x12" splits at index 1 into 3 columns and 12 rows; "5" has no separator and gives 5
    // columns and 0 rows.
    const std::size_t x = text.first("xX");
    if (x == RW_NPOS) {
        columns = stringToLong(text);
        rows = 0;
        return;
    }
    columns = stringToLong(text(0, x));
    rows = stringToLong(text(x + 1));
}

void* CFieldValue::operator new(std::size_t size)
{
    if (!kit::slotPoolsOn || size != sizeof(CFieldValue))
        return ::operator new(size);
    return kit::slotPoolFor<CFieldValue>().take();
}

void CFieldValue::operator delete(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    // Must make the same choice as operator new, or a block would go back to the wrong allocator;
    // slotPoolsOn may therefore not change while values are alive.
    if (!kit::slotPoolsOn || size != sizeof(CFieldValue)) {
        ::operator delete(p);
        return;
    }
    kit::slotPoolFor<CFieldValue>().give(p);
}

CFieldValue::CFieldValue() : fieldNo(0), flags(0), number(0.0), text("0") {}

CFieldValue::CFieldValue(int fieldNo, double number, const RWCString& text, std::uint32_t flags)
    : fieldNo(fieldNo), flags(flags), number(number), text(text)
{
    if (flags & TABLE_FIELD) {
        int columns = 0;
        int rows = 0;
        parseTableSize(text, columns, rows);
        table = std::make_unique<CFieldTable>(columns, rows);
    }
}

CFieldValue::~CFieldValue()
{
    valuechanges::forgetValue(*this);
    if ((flags & PATH_FIELD) && ownsTemporaryCopy(*this))
        kit::removeFile(text);
}

bool ownsTemporaryCopy(const CFieldValue& value)
{
    return (value.flags & PATH_FIELD) && value.number == PATH_TEMPORARY_COPY && !value.text.isNull();
}

RWCString duplicateTemporaryCopy(const CFieldValue& value)
{
    if (!ownsTemporaryCopy(value))
        return {};
    const RWCString copy = getTempFileName("fm");
    if (copy.isNull())
        return {};
    if (!kit::copyFile(value.text, copy)) {
        // A failed copy may have left a partial file, and no value would own it.
        kit::removeFile(copy);
        return {};
    }
    return copy;
}

void releaseTemporaryCopy(CFieldValue& value, const RWCString& keep)
{
    if (!ownsTemporaryCopy(value))
        return;
    if (!(value.text == keep))
        kit::removeFile(value.text);
    // The text is emptied even when the file is kept, so this value's destructor cannot delete a
    // file that now belongs elsewhere.
    value.text = RWCString();
}

void CFieldValue::setBits(std::uint32_t bits, int on)
{
    if (on == 0)
        flags &= ~bits;
    else if (on == 1)
        flags |= bits;
}

CFieldTable& CFieldValue::ensureTable()
{
    if (!table)
        table = std::make_unique<CFieldTable>(1, 1);
    return *table;
}

void setFieldValueNumber(CFieldValue& value, double number)
{
    value.number = (value.type() & LONG_FIELD) ? roundHalfUp(number) : number;
}
