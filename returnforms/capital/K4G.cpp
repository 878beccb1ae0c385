/*
 * Sets up the share-transaction table of the one-page K4G: the descriptor leaves out the sales
 * table, and a field change goes first to the base class and then to the table's transaction
 * rules.
 */
#include "returnforms/capital/K4G.h"

using namespace k4g;

namespace {

constexpr ShareTableDescriptor kTable = {
    .formNo = FormNo,
    .transactionPage = Page1,
    .transactionRows = 27,
    .salesPage = 0,
    .salesRows = 0,
    .lastMovedSalesRow = 0,
    .shortSaleKind = false,
    .trimSecurities = false,
    .row1SecurityCarries = false,
    .noLookupBox = 0,
    .lastMatch = false,
    .transferComparesDate = false,
    .salesTotals = nullptr,
    .shortSplitKind = false,
    .normalisingKinds = true,
};

} // namespace

const ShareTableDescriptor& k4gShareTable()
{
    return kTable;
}

// The page number asked for is ignored, since the form has just Page1.
std::unique_ptr<CVtForm> CK4G::makePage(int, int instance) const
{
    return std::make_unique<CK4G_1>(getFormList(), Page1, instance);
}

int CK4G_1::fieldChanged(int fieldId)
{
    const int result = CK4G::fieldChanged(fieldId);
    table().transactionFieldChanged(fieldId);
    return result;
}
