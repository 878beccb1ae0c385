#pragma once
// The services of the tax-form base that this layer gives (see VtFormServices): reading the
// personal or organisation number and the taxpayer part (forms/model/LinkedTaxpayer.h) stored in
// another return file, and the main forms' popup-command
// rules. The application installs them at start, beside the table dialogs and the tax calculation
// of the layers above and the other wings' rules.

void installReturnFormServices();
