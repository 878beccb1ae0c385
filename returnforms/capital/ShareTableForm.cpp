/*
 * A field id holds its page in everything above the last three digits, and the share table built
 * for each call decides from the id which menu, action or command applies. The menus just offer
 * choices. The commands then find their field through commandTarget, change it, have the owning
 * page react and return its id; an unsuitable field is left as it was.
 */
#include "returnforms/capital/ShareTableForm.h"

int CShareTableForm::fieldPopupMenu(int fieldId, kit::Point point)
{
    const ShareTable t = table();
    if (t.isSalesCostField(fieldId)) {
        showAutomatikMenu(fieldId, point);
        return 1;
    }
    if (t.isSalesRowEndField(fieldId) || t.isTxRowEndField(fieldId)) {
        showRowMenu(fieldId, point);
        return 1;
    }
    if (t.isKindField(fieldId)) {
        showPopupMenu(shareKindMenuItems(), point);
        return 1;
    }
    return CVtForm::fieldPopupMenu(fieldId, point);
}

int CShareTableForm::hasFieldAction(int fieldId)
{
    const ShareTable t = table();
    if (t.isSalesCostField(fieldId) || t.isSalesRowEndField(fieldId) || t.isKindField(fieldId) ||
        t.isTxRowEndField(fieldId))
        return 1;
    return CVtForm::hasFieldAction(fieldId);
}

void CShareTableForm::pageFieldChanged(int fieldId, int instance)
{
    const int pageId = fieldId / 1000;
    if (pageId == getPageId() && instance == instance_) {
        fieldChanged(fieldId);
        return;
    }
    // The temporary page takes over this object's document engine before it handles the change,
    // and is gone when the call ends.
    std::unique_ptr<CVtForm> page = makePage(pageId, instance);
    page->setDocumentEngine(getDocumentEngine());
    page->fieldChanged(fieldId);
}

int CShareTableForm::reconnectAutomatic()
{
    const CommandTarget t = commandTarget();
    if (!table().isSalesCostField(t.fieldId))
        return t.fieldId;
    // The -1 must be in the field before the change handling runs, since the handler gets the
    // field id and not a value.
    setFieldValue(t.fieldId, -1.0, t.instance);
    pageFieldChanged(t.fieldId, t.instance);
    return t.fieldId;
}

int CShareTableForm::runTransferCommand(int kind)
{
    const CommandTarget t = commandTarget();
    std::unique_ptr<CVtForm> page = makePage(t.fieldId / 1000, t.instance);
    auto* form = static_cast<CShareTableForm*>(page.get());
    ShareTable tables = form->table();
    // Kind 1 inserts, any other value deletes.
    if (tables.isTxRowEndField(t.fieldId)) {
        kind == 1 ? tables.insertRow(t.fieldId) : tables.deleteRow(t.fieldId);
    } else if (tables.isSalesRowEndField(t.fieldId)) {
        kind == 1 ? tables.insertRow(t.fieldId) : tables.deleteRow(t.fieldId);
        // Moved sales rows need their costs looked up again at once; after a transaction row this
        // waits until that page is left.
        tables.transferSaleCosts();
    }
    return t.fieldId;
}

int CShareTableForm::runFormCommand(int command)
{
    const CommandTarget t = commandTarget();
    const char* kind = shareKindOfCommand(command);
    if (kind == nullptr || !table().isKindField(t.fieldId))
        return t.fieldId;
    setFieldText(t.fieldId, kind, t.instance);
    pageFieldChanged(t.fieldId, t.instance);
    return t.fieldId;
}
