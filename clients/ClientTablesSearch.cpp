#include "clients/ClientTables.h"

#include "clients/ClientSearchDialogs.h"

int CClientTable::findRow(int action, int startRow, int column, const RWCString& text) const
{
    return findClientRow(model_->clientList, action, startRow, column, text);
}
