#include "returnforms/appendices/BJA.h"

#include "core/AmountMath.h"
#include "forms/model/MainWindowIface.h"
#include "returnforms/appendices/PeriodPages.h"

#include <cmath>

using namespace bja;

double bja::taxShare(double amount)
{
    return floorTolerant(amount * 0.28);
}

int CBJA::recalculate()
{
    const int result = CVtForm::recalculate();
    periodpages::showAttachmentNumbers(*this, bja::pageId(1), Pages);
    return result;
}

int CBJA::fieldChanged(int fieldId)
{
    const int result = CVtForm::fieldChanged(fieldId);
    periodpages::shareOwnNumber(*this, fieldId, bja::pageId(1), Pages);
    return result;
}

CBJAPage::CBJAPage(CForm2Dlist* list, int pageId, int instance)
    : CBJA(list, pageId, instance), page_((pageId - bja::pageId(1)) / 5 + 1)
{
}

int CBJAPage::recalculate()
{
    const int result = CBJA::recalculate();
    setFieldText(f(1), getNamn());
    compute();
    return result;
}

bool CBJAPage::triggers(int no) const
{
    if (page_ == 1)
        return (no >= 10 && no <= 17) || (no >= 19 && no <= 21) || no == 23;
    if (page_ <= 8)
        return no >= 9 && no <= 25;
    return (no >= 9 && no <= 15) || (no >= 17 && no <= 25);
}

int CBJAPage::fieldChanged(int fieldId)
{
    const int result = CBJA::fieldChanged(fieldId);
    if (fieldId / 1000 != bja::pageId(page_))
        return result;
    const int no = fieldId % 1000;
    if (no == 2) {
        RWCString text;
        getFieldText(text, fieldId);
        for (int page = page_ + 1; page <= Pages; ++page)
            setFieldText(bja::f(page, 2), text);
    } else if (no == 3 || no == 4) {
        // A cleared box stays cleared; a ticked one clears its partner.
        keepXExclusive(fieldId, {f(no == 3 ? 4 : 3)});
    } else if (triggers(no)) {
        compute();
    }
    return result;
}

void CBJAPage::carryIn()
{
    const bool carry = isXSet(f(9));
    setFieldsEnabled(carry ? 0 : 1, {f(10), f(11)});
    if (!carry)
        return;
    const double c = std::trunc(getFieldValue(bja::f(page_ - 1, 27)));
    setFieldValue(f(10), c >= 0 ? c : 0);
    setFieldValue(f(11), c >= 0 ? 0 : -c);
}

void CBJAPage::compute()
{
    if (page_ > 1)
        carryIn();
    double subtotal = v(10) - v(11) + v(12) + v(13) - v(14) - v(15) - v(17) - v(19) + v(20) - v(21);
    if (page_ <= 8)
        subtotal += v(16);
    if (page_ > 1)
        subtotal += v(18);
    setFieldValue(f(22), subtotal);
    setFieldValue(f(24), taxShare(v(23)));
    double closing = v(22) - v(23) + v(24);
    if (page_ > 1) {
        setFieldValue(f(26), taxShare(v(25)));
        closing += v(25) - v(26);
    }
    setFieldValue(f(27), closing);
    if (page_ < Pages)
        if (MainWindowIface* w = getMainWindow())
            w->recalculatePageInstances(bja::pageId(page_ + 1));
}
