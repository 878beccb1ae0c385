// The frame's mail and web services: the support question, the support and home pages, the open return
// sent as a mail attachment or copied to the diskette, and the test-version notice.
#include "app/FrameSettings.h"
#include "app/UXMain.h"

#include "core/DateUtil.h"
#include "core/Files.h"
#include "core/MapiMail.h"
#include "core/ShownNames.h"
#include "core/StringUtil.h"
#include "document/SaveRetrieveEngine.h"
#include "kit/desktop/Desktop.h"
#include "kit/win/Files.h"

namespace {

const char* const kCannotMail = "Kan inte skicka epost.";

} // namespace

RWCString UXMain::programAndVersion() const
{
    RWCString name = settings_ ? settings_->getProgramNamn() : RWCString();
    if (name.isNull())
        name = programName_;
    RWCString version = settings_ ? settings_->getVersionsId() : RWCString();
    if (version.isNull())
        version = versionText_;
    return name + " " + version;
}

int UXMain::sendSupportQuestion()
{
    CMapiMail mail;
    if (mail.available) {
        mail.subject = "Supportfråga på " + programAndVersion();
        if (settings_)
            mail.recipient = settings_->getSupportEmail();
        mail.body = "Fråga till supporten: ";
        if (mail.send() == 0)
            return 1;
    }
    box(kCannotMail, kit::mb::Ok | kit::mb::IconInformation);
    return 1;
}

bool UXMain::openWebAddress(const RWCString& address, const RWCString& what)
{
    if (isBlank(address)) {
        box("Ingen webbadress är angiven för " + what + ".", kit::mb::Ok | kit::mb::IconInformation);
        return false;
    }
    const std::string lower = toLower(address).str();
    if (!kit::desktop::isAllowedUrl(address) || !(lower.starts_with("http://") || lower.starts_with("https://"))) {
        box("Adressen för " + what + " är ingen webbadress: " + address, kit::mb::Ok | kit::mb::IconInformation);
        return false;
    }
    if (kit::desktop::openWebPage(address))
        return true;
    box("Det finns ingen webbläsare som kan öppna " + address + ".", kit::mb::Ok | kit::mb::IconInformation);
    return false;
}

int UXMain::openSupportPage()
{
    openWebAddress(settings_ ? settings_->getSupportAdress() : RWCString(), "Support på internet");
    return 1;
}

int UXMain::openHomePage()
{
    openWebAddress(settings_ ? settings_->getHemsidaAdress() : RWCString(), "Malmqvistdatas hemsida");
    return 1;
}

RWCString UXMain::outgoingFileName() const
{
    const RWCString own = document_.fileName;
    if (!isBlank(own))
        return getShownFileName(own);   // the name as the return's file has it, case kept
    RWCString name = programName_ + " dokument" + extension_;
    name.toLower();
    return name;
}

bool UXMain::withTemporaryCopy(const std::function<void(const RWCString&)>& use)
{
    const RWCString folder = kit::createTempFolder("xx");
    if (folder.isNull() || !engine_)
        return false;
    const RWCString path = folder + "\\" + outgoingFileName();
    setWaitCursor(true);
    const bool written = engine_->writePlainCopy(path) != 0;
    setWaitCursor(false);
    if (written && fileExists(path))
        use(path);
    clearReadOnly(path);
    deleteFiles(path);
    removeFolder(folder);
    return written;
}

int UXMain::mailDocument()
{
    CMapiMail mail;
    if (!mail.available) {
        box(kCannotMail, kit::mb::Ok | kit::mb::IconInformation);
        return 1;
    }
    int result = 0;
    const bool written = withTemporaryCopy([&](const RWCString& path) {
        mail.subject = programAndVersion() + " Dokument: ";
        mail.attachment = path;
        result = mail.send();
    });
    if (!written || result != 0)
        box(kCannotMail, kit::mb::Ok | kit::mb::IconInformation);
    return 1;
}

int UXMain::copyDocumentToDiskette()
{
    bool failed = false;
    const bool written = withTemporaryCopy([&](const RWCString& path) {
        const RWCString target = "a:\\" + outgoingFileName();
        if (fileExists(target)
            && box("En fil med detta namn finns redan. Vill du ersätta den?", kit::mb::YesNo | kit::mb::IconStop)
                != kit::mb::IdYes)
            return;
        failed = !kit::copyFile(path, target);
    });
    if (!written || failed)
        box("Filen kunde inte kopieras. Kontrollera om enheten är skrivskyddad.", kit::mb::Ok | kit::mb::IconInformation);
    return 1;
}

int UXMain::sendTestVersionNotice()
{
    CMapiMail mail;
    if (!mail.available) {
        box(kCannotMail, kit::mb::Ok | kit::mb::IconInformation);
        return 1;
    }
    // Where testers fetch a version, and who signs, are values of the deployment: none is built in, and
    // the download password is never part of the mail.
    const RWCString downloadAddress, programFolder, userName, contact, company, sender;
    if (settings_)
        mail.recipient = settings_->getTestEmail();
    mail.subject = "Ny testversion av " + programAndVersion() + ", Datum: " + getCurrentDateWithDashes() + ", Tid: "
                   + getCurrentTimeHHMM();
    mail.body = RWCString("Hej!\n\n") + "Gå till nedanstående adress i din webbläsare och hämta hem din testversion.\n\n"
                + "Adress:\t\t" + downloadAddress + programFolder + "\n" + "Användarnamn:\t" + userName + "\n\n"
                + "Lösenord meddelas separat. Kontakta webbmaster: " + contact + "\n\n" + "Med vänliga hälsningar,\n\n"
                + company + "\n" + sender;
    if (mail.send() != 0)
        box(kCannotMail, kit::mb::Ok | kit::mb::IconInformation);
    return 1;
}
