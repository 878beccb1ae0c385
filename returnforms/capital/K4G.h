#pragma once
// K4G (form 226), the free-standing share-transaction worksheet: one page (226000) with a
// transaction table of 27 rows and nothing else. Its kinds are written in their usual spelling,
// "K" is refused and a fund issue ("F") is never a sale; no opening balance is carried and the page
// computes nothing when shown. No other form reads it and it links nowhere.

#include "forms/model/FormNumbers.h"
#include "returnforms/capital/ShareTableForm.h"

namespace k4g {
constexpr int FormNo = form::K4G;
constexpr int Page1 = 226000;
constexpr int f(int no) { return Page1 * 1000 + no; }
} // namespace k4g

const ShareTableDescriptor& k4gShareTable();

class CK4G : public CShareTableForm {
public:
    using CShareTableForm::CShareTableForm;
    // A click goes nowhere.
    int fieldAction(int, kit::Point) override { return 0; }
    int goToLinkedForm(int, int) override { return 0; }
    int reconnectAutomatic() override { return 0; }
    const ShareTableDescriptor& shareTable() const override { return k4gShareTable(); }

protected:
    std::unique_ptr<CVtForm> makePage(int pageId, int instance) const override;
};

class CK4G_1 : public CK4G {
public:
    using CK4G::CK4G;
    int fieldChanged(int fieldId) override;
};
