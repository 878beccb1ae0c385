// Basic data between the open return and the client register: the fetch that brings a client's
// stored data into the return (or into the basic-data dialog while it is open) and the write that
// keeps the register in step when a return is created, opened, saved or closed.

#include "app/ClientRegister.h"
#include "app/UXMain.h"

#include "clients/ClientDatabase.h"
#include "core/StringUtil.h"
#include "document/PrivatePart.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/win/Folders.h"

namespace {

class RegisterLink : public ClientRegisterLink {
public:
    bool locateDatabase(const RWCString& year) override
    {
        db_ = std::make_unique<CMyADODataBase>(year);
        if (db_->locateDatabase())
            return true;
        db_.reset();
        return false;
    }
    void setFileName(const RWCString& programName, const RWCString& personalNo, const RWCString& fileName) override
    {
        if (db_)
            db_->setFileName(programName, personalNo, fileName);
        db_.reset();
    }

private:
    std::unique_ptr<CMyADODataBase> db_;
};

} // namespace

std::unique_ptr<ClientRegisterLink> makeClientRegisterLink()
{
    return std::make_unique<RegisterLink>();
}

int UXMain::exchangeBasicData(CPrivatePart& part, int transfer)
{
    if (part.getKommunicera() == 0 || isBlank(part.getPersonalNo())) {
        if (isBlank(part.getPersonalNo()))
            setStatusText("Du måste ange ett personnummer för att notera klienten i Fenmarken.");
        return 0;
    }
    CMyADODataBase db(year_);
    // Without a register the return stays as it is, and nothing is said.
    if (!db.locateDatabase())
        return 0;
    if (!db.openConnection(db.getDataFolder(), getProgramName())) {
        setStatusText("Fick inte kontakt med databasen.");
        return 0;
    }
    if (transfer) {
        // A client another user is editing keeps what the register holds; the return keeps its own.
        RWCString holder;
        const bool lockedByOther = db.isLocked(part.getPersonalNo(), holder) && holder != kit::userName();
        const int ok = !lockedByOther && db.saveClient(&part, getProgramName(), "Alla handläggare", getFileName());
        const RWCString name = part.getNamn();
        if (ok)
            setStatusText("Överföring av basuppgifter för " + name + " har gått bra.");
        else if (!name.isNull())
            setStatusText("Överföring av basuppgifter för " + name + " har inte gått bra.");
        else
            setStatusText("Överföring till Fenmarken gick inte bra");
        return 0;
    }
    const int ok = db.loadClient(part.getPersonalNo(), &part, getProgramName());
    const RWCString name = part.getNamn();
    if (ok) {
        if (taxpayerReceiver_)
            taxpayerReceiver_(part);
        else if (&part != &document_.privatePart)
            document_.privatePart = part;
        setStatusText("Hämtning av basuppgifter för " + name + " har gått bra.");
    } else if (!name.isNull()) {
        setStatusText("Hämtning av basuppgifter för " + name + " har inte gått bra.");
    } else {
        setStatusText("Fanns inga basuppgifter att hämta för denna klient");
    }
    return 0;
}
