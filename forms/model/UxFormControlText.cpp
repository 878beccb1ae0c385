// The start page's control text: a text the publisher puts on an FTP server for each program
// version, in the line format of "textinfo.txt".

#include "core/Files.h"
#include "core/FtpClient.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "forms/model/MainWindowIface.h"
#include "forms/model/UxForm.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <memory>
#include <string>

namespace {

// A control text is a short text file; anything larger is not one.
constexpr std::uint64_t controlTextCap = 1024 * 1024;
// Seconds for connecting and for each reply of the server.
constexpr int controlTextTimeout = 5;

// Accepts only ASCII letters, digits, ".", "_" and "-", so a blank, a path separator or a letter
// such as "å" is refused. A null name is refused too, since the loop alone would let it pass.
bool isPlainFileName(const RWCString& name)
{
    if (name.isNull())
        return false;
    for (std::size_t i = 0; i < name.length(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
              || c == '-'))
            return false;
    }
    return true;
}

} // namespace

// Joins base name, version, revision and version type with "_": "Prog", 3, "B" and 1 give
// "Prog_3_B_1.txt". With the revision "B 2" the blank fails the check and the result is null,
// which the caller must test for before it uses the name.
RWCString CUxForm::controlTextFileName(const RWCString& exeFile, long version, const RWCString& revision,
                                       long versionType)
{
    const RWCString name = getFileBaseName(exeFile) + "_" + RWCString(std::to_string(version)) + "_" + revision + "_"
        + RWCString(std::to_string(versionType)) + ".txt";
    return isPlainFileName(name) ? name : RWCString();
}

RWCString& CUxForm::fetchFtpControlText(RWCString& out, int fieldId, int quiet)
{
    // Declared outside the branch so that settings made here live until the fetch below has
    // returned.
    std::unique_ptr<CSettings> own;
    CSettings* settings = getSettings();
    if (!settings) {
        own = std::make_unique<CSettings>();
        settings = own.get();
    }
    return fetchControlTextWith(out, fieldId, *settings, quiet ? nullptr : getMainWindow(), nullptr);
}

// Works on the caller's settings and passes no window, so nothing is shown; the stop token is
// handed on to the FTP client.
RWCString& CUxForm::fetchFtpControlText(RWCString& out, int fieldId, CSettings& settings,
                                        const kit::net::StopToken* stop)
{
    return fetchControlTextWith(out, fieldId, settings, nullptr, stop);
}

RWCString& CUxForm::fetchControlTextWith(RWCString& out, int fieldId, CSettings& settingsRef,
                                         MainWindowIface* window, const kit::net::StopToken* stop)
{
    // Emptied first, so that every early return and every failed transfer leaves an empty text
    // rather than the caller's old one.
    out = RWCString();
    CSettings* settings = &settingsRef;
    if (settings->getSharedInt("internet\\FTPControlText") == 0)
        return out;

    const RWCString remote =
        controlTextFileName(settings->getExeFilensNamn(), settings->getInt("programInformation\\versionsNummer"),
                            settings->getRevisionsId(), settings->getVersionsTyp());
    // Tested before a temporary file is named or a connection is made, so an invalid name costs
    // nothing but the message.
    if (remote.isNull()) {
        writeLog("Kontrolltexten hämtas inte: filnamnet av versionsuppgifterna är ogiltigt.\n");
        if (window)
            window->setStatusText("Kontrolltexten hämtas inte: filnamnet av versionsuppgifterna är ogiltigt.");
        return out;
    }

    const RWCString server = settings->getFtpAdress();
    const int viaProxy = settings->getSharedInt("internet\\ftpProxy") != 0;
    // An unencrypted connection only to the server the user named for it.
    const RWCString plainServer = settings->getSharedString("internet\\ftpOkrypteradServer");
    // The null test comes first because two empty names would otherwise compare as equal and allow
    // the unencrypted connection. Both names are folded, so a difference in case alone does not
    // matter.
    const int allowUnencrypted = !plainServer.isNull() && kit::foldCase(plainServer) == kit::foldCase(server);

    const RWCString local = getTempFileName("tx");
    {
        // The inner block ends the client's life before the local copy is removed further down.
        CFtpClient client;
        // The proxy type is passed as 0 when "internet\\ftpProxy" is 0, whatever type is stored in
        // the settings.
        client.setConnection(static_cast<int>(settings->getSharedInt("internet\\ftpPassive")),
                             viaProxy ? static_cast<int>(settings->getSharedInt("internet\\proxyType")) : 0, server,
                             settings->getFtpUsername(), settings->getFtpPassword(),
                             static_cast<int>(settings->getSharedInt("internet\\ftpPort")), controlTextTimeout,
                             settings->getProxyAdress(), static_cast<int>(settings->getSharedInt("internet\\proxyPort")),
                             settings->getProxyUsername(), settings->getProxyPassword());
        client.setFiles(0, remote, local);
        client.setSecurity(allowUnencrypted, settings->getSharedString("internet\\ftpCertifikat"));
        client.setSizeCap(controlTextCap);
        client.setStopToken(stop);
        // Without a window the callbacks stay unset. With one they hold the bare pointer, so the
        // window must outlive the client.
        if (window) {
            client.cursorCallback = [window](FtpCursor c) { window->setWaitCursor(c == FtpCursor::Wait); };
            client.statusCallback = [window](const RWCString& text) { window->setStatusText(text); };
            client.progressCallback = [window](float percent) { window->setProgress(percent); };
        }
        client.connect();
        if (client.isInOrder())
            client.download();
        client.disconnect();
        // Asked again because the download may have failed since the first test; the local file is
        // searched only when the client is still in order. A field without a line in the file
        // leaves the text empty.
        if (client.isInOrder())
            lookupInfoText(out, local, fieldId);
    }
    // Whatever happened, the local copy goes.
    if (!local.isNull())
        kit::removeFile(local);
    return out;
}
