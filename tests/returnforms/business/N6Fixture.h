#pragma once
// The business return with the program's own pages of N6, FN6 and BN6 in place of the small N6 page,
// and helpers that hang N6, its BN6 and its FN6 appendices under an N1 or N2.

#include "BusinessFixture.h"

#include "returnforms/business/FN6.h"
#include "returnforms/business/N6.h"

#include <filesystem>
#include <string>

namespace biztest {

class N6Return : public BusinessReturn {
public:
    N6Return()
    {
        for (int pageId : {185000, 185005, 590000, 585000, 585005})
            std::filesystem::copy_file(std::filesystem::path(VT_BIN_DIR) / (std::to_string(pageId) + ".ctl"),
                                       programFolder() / (std::to_string(pageId) + ".ctl"),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    int number(int formNo, int instance) { return form().getAttachmentNumber(formNo, instance); }
    // A new instance attached under the parent instance; its instance number.
    int under(int formNo, int parentFormNo, int parentInstance)
    {
        return attach(formNo, number(parentFormNo, parentInstance));
    }
    // Types a value into the page's own instance and reports the change.
    static void type(CVtForm& page, int fieldId, double value)
    {
        page.setFieldValue(fieldId, value);
        page.fieldChanged(fieldId);
    }
    static void tick(CVtForm& page, int fieldId)
    {
        page.setFieldText(fieldId, "X");
        page.fieldChanged(fieldId);
    }
};

} // namespace biztest
