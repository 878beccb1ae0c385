/*
 * Spreads attachment numbers over a run of pages whose ids lie five apart, by computing each
 * page's field ids from the first page.
 */
#include "returnforms/appendices/PeriodPages.h"

namespace {
// With first page 500000, page 3 and field 899 this gives (500000 + 10) * 1000 + 899 = 500010899.
int field(int firstPageId, int page, int no)
{
    return (firstPageId + 5 * (page - 1)) * 1000 + no;
}
} // namespace

void periodpages::showAttachmentNumbers(CVtForm& form, int firstPageId, int pages)
{
    for (int page = 1; page <= pages; ++page)
        form.showAttachmentNumber(field(firstPageId, page, 7), field(firstPageId, page, 899));
}

void periodpages::shareOwnNumber(CVtForm& form, int fieldId, int firstPageId, int pages)
{
    if (fieldId / 1000000 != firstPageId / 1000 || fieldId % 1000 != 899)
        return;
    RWCString text;
    form.getFieldText(text, fieldId);
    for (int page = 1; page <= pages; ++page)
        if (field(firstPageId, page, 899) != fieldId)
            form.setFieldText(field(firstPageId, page, 899), text);
}
