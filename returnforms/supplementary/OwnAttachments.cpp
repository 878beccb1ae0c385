/*
 * Fills the head of both attachment pages, building the field ids from each page's own id.
 */
#include "returnforms/supplementary/OwnAttachments.h"

int COwnAttachmentPage::recalculate()
{
    const int result = CVtForm::recalculate();
    auto f = [this](int no) { return getPageId() * 1000 + no; };
    writeAttachmentHead({f(egen::Name), f(egen::Number), f(egen::AttachmentNo), f(egen::OwnNo)});
    return result;
}
