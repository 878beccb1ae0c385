// The basic-data dialog's link to the client register: the register is opened when the dialog
// should keep the client in step with it, the client shown is locked while the dialog is open, and
// the owner fetches the client's stored basic data whenever the number names another client.

#include "newreturn/BasicDataDialog.h"

#include "clients/ClientDatabase.h"
#include "core/Files.h"
#include "document/PrivatePart.h"
#include "kit/db/Database.h"
#include "kit/ui/Gateway.h"

namespace {

// Controls shown only while the client may be edited.
constexpr int kEditButtons[3] = {1, 141, 142};

} // namespace

int DBasuppgifter::onCommand(kit::CommandEvent& e)
{
    if (e.id == 2)
        disconnectClientRegister();
    return CDialog::onCommand(e);
}

void DBasuppgifter::connectionFailed(bool whileFetching)
{
    const RWCString text = RWCString("Veltoran får inte kontakt med databasen.\r\n") +
                           "Har ni Win95/Win98/WinNT så är en trolig orsak att \r\n" +
                           "vissa komponenter saknas i Windows.\r\n" +
                           (whileFetching ? "Dessa komponenter kan finnas på våra installations CD \r\n"
                                          : "Dessa komponenter kan finnas på våra installations CD.\r\n") +
                           "Alternativt kan de hämtas från vår hemsida " + homePage + " \r\n" +
                           "där man laddar hem program.";
    kit::messageBox(handle(), text, "Veltoran", kit::mb::Ok | kit::mb::IconInformation);
}

void DBasuppgifter::connectClientRegister()
{
    if (connected_ || getCField(125) == 0)
        return;
    auto db = std::make_unique<CMyADODataBase>("2007");
    // Without a register the dialog works on the return alone, and says nothing.
    if (!db->locateDatabase())
        return;
    clientDatabase_ = std::move(db);
    if (clientDatabase_->openConnection(clientDatabase_->getDataFolder(), programName)) {
        connected_ = true;
        return;
    }
    disconnectClientRegister();
    connectionFailed(false);
}

void DBasuppgifter::disconnectClientRegister()
{
    if (connected_ && clientDatabase_ && !lockedNumber_.isNull() && lockHeld_)
        clientDatabase_->unlock(lockedNumber_);
    lockHeld_ = false;
    // A closed register is no longer connected, whatever the lock was.
    connected_ = false;
    clientDatabase_.reset();
}

void DBasuppgifter::fetchThroughOwner()
{
    const RWCString fiscalYear = getXField(113);
    CPrivatePart asked;
    asked.setPersonalNo(getXField(103));
    asked.setEgenBilagenumrering(getCField(138) ? 1.0 : 0.0);
    notifyOwner(asked);
    setField(113, fiscalYear);
}

void DBasuppgifter::fetchClient(bool newClient)
{
    if (!connected_ || !clientDatabase_ || !part_ || part_->getKommunicera() == 0 || lockedNumber_.isNull())
        return;
    try {
        setCaption("Kontrollerar om " + lockedNumber_ + " är låst av annan användare...");
        RWCString holder;
        double lockValue = 0;
        bool found = false;
        clientDatabase_->checkLocking(lockedNumber_, holder, lockValue, found);
        setCaption("Basinformation");
        // A number the register does not hold leaves the dialog as it is.
        if (!found)
            return;
        if (newClient)
            clearClientFields();
        if (lockValue == 1) {
            setClientAccess(false);
            lockHeld_ = false;
            setCaption("Denna klient redigeras och är låst av " + holder + ". Försök igen senare.");
            return;
        }
        setCaption("Hämtar basinformation för " + lockedNumber_ + ". Var god dröj...");
        lockHeld_ = true;
        setClientAccess(true);
        fetchThroughOwner();
        setCaption("Basuppgifter");
    } catch (const kit::db::Error&) {
        connectionFailed(true);
        disconnectClientRegister();
    }
}

void DBasuppgifter::changeClient(const RWCString& number)
{
    if (!lockedNumber_.isNull() && clientDatabase_) {
        if (lockHeld_)
            clientDatabase_->unlock(lockedNumber_);
        lockHeld_ = false;
    }
    lockedNumber_ = number;
    fetchClient(true);
}

void DBasuppgifter::setClientAccess(bool on)
{
    for (kit::gui::zControl* c : controls())
        c->enable(on);
    for (int id : kEditButtons)
        if (kit::gui::zControl* c = control(id)) {
            if (on)
                c->show();
            else
                c->hide();
        }
    if (kit::gui::zControl* cancel = control(2))
        cancel->enable(true);
    if (on) {
        // The mode's own rules hold again: an existing return keeps its kind, the total is only
        // shown, table rates stay shut.
        if (existingReturn_)
            if (kit::gui::zControl* c = control(102))
                c->enable(false);
        if (kit::gui::zControl* c = control(124))
            c->enable(false);
        enableOwnRates(getCField(121) != 0);
    }
}

void DBasuppgifter::clearClientFields()
{
    for (int id : {104, 106, 107, 108, 109, 110, 111, 112, 130, 131, 132, 133, 134, 129, 137, 140, 127, 128, 126,
                   117, 115, 118})
        setField(id, "");
    // No fiscal year: the picture shows its bare hyphen by itself.
    setField(113, "");
    for (int id : {120, 122, 123, 124})
        setField(id, 0.0);
}

void DBasuppgifter::notifyOwner(CPrivatePart& part)
{
    if (ownerCallback)
        ownerCallback(part);
}

void DBasuppgifter::onKommuniceraClicked()
{
    const bool on = getCField(125) != 0;
    if (part_)
        part_->setKommunicera(on ? 1.0 : 0.0);
    if (!connected_)
        connectClientRegister();
    if (!connected_ || !clientDatabase_)
        return;
    if (on && lockHeld_)
        fetchThroughOwner();
    else if (on)
        fetchClient();
    else if (lockHeld_ && !lockedNumber_.isNull()) {
        clientDatabase_->unlock(lockedNumber_);
        lockHeld_ = false;
    }
}

void DBasuppgifter::onImportClicked()
{
    const int kept = getCField(125);
    if (!part_)
        return;
    part_->setPersonalNo(getXField(103));
    if (connected_) {
        part_->setKommunicera(1);
        const RWCString fiscalYear = getXField(113);
        notifyOwner(*part_);
        part_->setRakenskapsar(fiscalYear);
    }
    part_->setKommunicera(kept ? 1.0 : 0.0);
    setField(125, kept);
}
