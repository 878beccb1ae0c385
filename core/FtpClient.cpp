#include "core/FtpClient.h"

#include "core/Files.h"
#include "core/Settings.h"
#include "kit/win/Files.h"
#include "kit/win/Paths.h"

#include <string>

CFtpClient::CFtpClient()
{
    CSettings settings;
    serverAddress = settings.getFtpKlientAdress();
    loginName = settings.getFtpKlientAnvandarnamn();
    password = settings.getFtpKlientLosenord();
    localFileName = getTempFileName("fs");
    ownTempFile = localFileName;
}

CFtpClient::~CFtpClient()
{
    disconnect();
    removeOwnTempFile();
}

void CFtpClient::removeOwnTempFile()
{
    if (!ownTempFile.isNull())
        kit::removeFile(ownTempFile);
    ownTempFile = RWCString();
}

void CFtpClient::setConnection(int passive, int type, RWCString server, RWCString login, RWCString pass, int serverPort,
                               int timeout, RWCString proxyAddr, int proxyPortNo, RWCString proxyLogin,
                               RWCString proxyPass)
{
    passiveFlag = passive;
    proxyType = type;
    serverAddress = server;
    loginName = login;
    password = pass;
    port = serverPort;
    timeoutSeconds = timeout;
    proxyAddress = proxyAddr;
    proxyPort = proxyPortNo;
    proxyLoginName = proxyLogin;
    proxyPassword = proxyPass;
}

void CFtpClient::setFiles(int mode, RWCString remote, RWCString local)
{
    transferMode = mode;
    remoteFileName = remote;
    localFileName = local;
    if (localFileName != ownTempFile)
        removeOwnTempFile();
}

void CFtpClient::setSecurity(int allow, RWCString certificates)
{
    allowUnencrypted = allow;
    caFile = certificates;
}

void CFtpClient::fail()
{
    if (connection) {
        lastErrorCode = connection->errorCode();
        lastErrorText = connection->errorMessage();
    }
    reportError(-1);
    inOrder = 0;
}

void CFtpClient::connect()
{
    if (!inOrder)
        return;
    if (!kit::net::isKnownProxyType(proxyType)) {
        // Nothing connects, so nothing logs in.
        lastErrorCode = kit::net::UnknownProxyType;
        lastErrorText = kit::net::errorText(lastErrorCode) + " (" + RWCString(std::to_string(proxyType)) + ")";
        reportError(-1);
        inOrder = 0;
        return;
    }
    const bool direct = proxyType != 1 && proxyType != 2;
    if (direct)
        connectionState = 1;

    kit::net::Connection c;
    c.host = serverAddress;
    c.port = port;
    c.user = loginName;
    c.password = password;
    c.timeoutSeconds = timeoutSeconds;
    c.passive = passiveFlag != 0;
    c.proxyType = direct ? 0 : proxyType;
    c.proxyHost = proxyAddress;
    c.proxyPort = proxyPort;
    c.proxyUser = proxyLoginName;
    c.proxyPassword = proxyPassword;
    c.allowUnencrypted = allowUnencrypted != 0;
    c.caFile = caFile;
    connection = std::make_unique<kit::net::Download>();
    connection->setStopToken(ownerStop ? ownerStop : &stopToken);
    connection->onProgress = [this](std::uint64_t done, std::uint64_t) { onProgress(done); };
    // The library connects and logs in in one step; a refused login is a failure of the login.
    if (!connection->open(c)) {
        connectionState = connection->errorCode() == kit::net::LoginRefused ? 2 : 0;
        fail();
        if (connectionState == 0)
            connection.reset();
        return;
    }
    connectionHandle = 1;
    connectionState = 2;
    connection->setPassive(passiveFlag != 0);
}

void CFtpClient::download()
{
    if (!inOrder || !connection || !connection->isOpen())
        return;
    progressCallback(0.0f);
    cursorCallback(FtpCursor::Wait);
    statusCallback("Hämtning av filer pågår...");

    if (const auto size = connection->size(remoteFileName)) {
        fileSize = *size;
        if (!connection->fetchTo(remoteFileName, kit::resolve(localFileName), sizeCap))
            fail();
    } else {
        fail();
    }

    progressCallback(0.0f);
    cursorCallback(FtpCursor::Arrow);
}

void CFtpClient::disconnect()
{
    if (connectionState == 1 || connectionState == 2) {
        if (connection)
            connection->close();
        connection.reset();
        connectionHandle = -1;
    }
    connectionState = 0;
}

void CFtpClient::reportError(int code)
{
    RWCString text;
    if (code == -1) {
        code = lastErrorCode;
        text = lastErrorText;
    } else {
        text = kit::net::errorText(code);
    }
    if (code == 0)
        text = RWCString();
    else if (text.isNull())
        text = "Okänt fel nummer: " + RWCString(std::to_string(code));
    statusCallback(text);
}

void CFtpClient::onProgress(std::uint64_t bytesSoFar)
{
    const float percent =
        fileSize == 0 ? 0.0f : static_cast<float>(static_cast<double>(bytesSoFar) / static_cast<double>(fileSize) * 100.0);
    progressCallback(percent);
}
