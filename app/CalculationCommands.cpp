// The calculations menu and the tax-calculation key: the tax calculation of the return's kind.
#include "app/CommandTables.h"
#include "app/WMain.h"

namespace {

constexpr CommandRow kCommands[] = {
    {cmd::TaxCalculationKey, &WMain::onTaxCalculationKey},
    {cmd::CalculationHelp, &WMain::calculationHelp},
};

} // namespace

CommandTable calculationCommands()
{
    return kCommands;
}

int WMain::onTaxCalculationKey(kit::CommandEvent&)
{
    goToTaxCalculation(0, true);
    return 0;
}

int WMain::calculationHelp(kit::CommandEvent&)
{
    return notAvailable("Beräkningshjälp");
}

int WMain::goToTaxCalculation(int mainFormNo, bool thisYear)
{
    int command = thisYear ? cmd::PersonTaxThisYear : cmd::PersonTaxNextYear;
    if (mainFormNo == 135)
        command = thisYear ? cmd::CompanyTaxThisYear : cmd::CompanyTaxNextYear;
    else if (mainFormNo == 140)
        command = thisYear ? cmd::PartnershipTaxThisYear : cmd::PartnershipTaxNextYear;
    else if (mainFormNo == 190)
        command = thisYear ? cmd::FoundationTaxThisYear : cmd::FoundationTaxNextYear;
    kit::CommandEvent e(static_cast<std::uint16_t>(command));
    dispatchCommand(e);
    return 0;
}
