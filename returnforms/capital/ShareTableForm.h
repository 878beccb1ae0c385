#pragma once
// The part that every form built on the share tables shares (BAA, BAAB, BAAHB, K4G): the popup
// menus of the cost fields, row ends and kind fields, the reconnection of the 20 % rule, the row
// commands and the kind commands. A command arrives at the page object of the active window; the
// field's own page then handles the change.

#include "forms/model/VtForm.h"
#include "returnforms/capital/ShareTable.h"

#include <memory>

class CShareTableForm : public CVtForm {
public:
    using CVtForm::CVtForm;

    int fieldPopupMenu(int fieldId, kit::Point point) override;
    int hasFieldAction(int fieldId) override;
    int reconnectAutomatic() override;
    int runTransferCommand(int kind) override;
    int runFormCommand(int command) override;

    virtual const ShareTableDescriptor& shareTable() const = 0;
    ShareTable table() { return ShareTable(*this, shareTable()); }

protected:
    // A page object of the form's own class for the page.
    virtual std::unique_ptr<CVtForm> makePage(int pageId, int instance) const = 0;
    // Runs the field-changed handling of the page that shows the field (this object when it is that
    // page).
    void pageFieldChanged(int fieldId, int instance);
};

// The transaction page of a form with both tables: the opening balance and the chain when the page
// is shown, the changes of its rows, and the sales costs looked up when it is left.
template <class Form>
class CShareTransactionPage : public Form {
public:
    using Form::Form;
    int recalculate() override
    {
        Form::recalculate();
        this->table().recalculateTransactions();
        return 0;
    }
    int fieldChanged(int fieldId) override
    {
        const int result = Form::fieldChanged(fieldId);
        this->table().transactionFieldChanged(fieldId);
        return result;
    }
    int leavingPage() override
    {
        const int result = Form::leavingPage();
        this->table().transferSaleCosts();
        return result;
    }
};
