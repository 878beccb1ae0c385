#pragma once
// Downloads one file from an FTP server, directly or through a proxy (kit/net). The client keeps
// the connection settings and the file names, drives the connection in a fixed order (connect, log
// in, passive mode, download, close) and reports to its owner through three optional callbacks:
// the mouse cursor, a status text and a progress percentage. Errors become status texts, never
// message boxes.
//
// Calling order: construct, setConnection, setFiles, the callbacks if wanted, connect, download
// while isInOrder(), disconnect, read isInOrder() and the local file, destroy. The first failing
// step clears the in-order flag and the later steps are skipped; nothing is retried. A client
// serves one download.
//
// The connection is encrypted (explicit TLS, certificate and host name verified); a server without
// TLS is refused unless setSecurity allows an unencrypted connection to it. No password appears in
// a status text or the log.

#include "kit/net/Download.h"
#include "kit/tools/Callback.h"
#include "kit/tools/RWCString.h"

#include <cstdint>
#include <memory>

enum class FtpCursor { Arrow, Wait };

class CFtpClient {
public:
    // The server, login name and password are the shipped defaults of the client's settings; the
    // local file is a new private temporary file ("fs"), removed when it is replaced or the client goes.
    CFtpClient();
    virtual ~CFtpClient();
    CFtpClient(const CFtpClient&) = delete;
    CFtpClient& operator=(const CFtpClient&) = delete;

    // Proxy types: 0, 3, 4, 255 direct; 1 HTTP; 2 SOCKS5; any other fails without connecting. Port 0
    // is the protocol's own (21).
    void setConnection(int passive, int proxyType, RWCString serverAddress, RWCString loginName, RWCString password,
                       int port, int timeoutSeconds, RWCString proxyAddress, int proxyPort, RWCString proxyLoginName,
                       RWCString proxyPassword);
    // The transfer mode is kept for the owner; transfers are binary.
    void setFiles(int transferMode, RWCString remoteFileName, RWCString localFileName);
    // allowUnencrypted: a server that offers no TLS is used plainly (one that offers TLS never is);
    // caFile: certificates trusted besides the system's (a path text; empty for none).
    void setSecurity(int allowUnencrypted, RWCString caFile);
    // A download larger than this many bytes is stopped and reported; 0 (the default) is no cap.
    void setSizeCap(std::uint64_t bytes) { sizeCap = bytes; }
    RWCString getLocalFileName() const { return localFileName; }

    void connect();
    void download();
    void disconnect();
    // Sends the text of an error code to the status callback; -1 is the last error of the connection
    // (with the server's reply); a code without a text gives "Okänt fel nummer: <code>".
    void reportError(int code);
    // Bytes transferred so far: the percentage of the file size to the progress callback.
    void onProgress(std::uint64_t bytesSoFar);
    void onOtherEvent() {}
    // From any thread: a running transfer stops at its next block and fails.
    void requestStop() { stopToken.requestStop(); }
    // A token of the owner's that stops the transfer in place of requestStop (it must outlive the
    // client); null: the client's own.
    void setStopToken(const kit::net::StopToken* token) { ownerStop = token; }

    int getConnectionState() const { return connectionState; }
    int isInOrder() const { return inOrder; }
    std::uint64_t getFileSize() const { return fileSize; }
    int getLastErrorCode() const { return lastErrorCode; }

    // Set by the owner; each is called only when set.
    kit::Callback<void(FtpCursor)> cursorCallback;
    kit::Callback<void(const RWCString&)> statusCallback;
    kit::Callback<void(float)> progressCallback;

protected:
    void fail();

    int connectionState = 0;          // 0 none, 1 direct connect started, 2 login started
    int connectionHandle = -1;        // 1 while a connection is held, -1 none
    std::uint64_t fileSize = 0;
    int passiveFlag = 1;
    int proxyType = 0;
    RWCString serverAddress;
    RWCString loginName;
    RWCString password;
    int port = 21;
    int timeoutSeconds = 60;
    RWCString proxyAddress;
    int proxyPort = 0;
    RWCString proxyLoginName;
    RWCString proxyPassword;
    int transferMode = 0;
    RWCString remoteFileName = "kursdata.txt";
    RWCString localFileName;
    int inOrder = 1;

private:
    void removeOwnTempFile();
    std::unique_ptr<kit::net::Download> connection;
    kit::net::StopToken stopToken;
    const kit::net::StopToken* ownerStop = nullptr;
    int allowUnencrypted = 0;
    RWCString caFile;
    std::uint64_t sizeCap = 0;
    int lastErrorCode = 0;
    RWCString lastErrorText;
    RWCString ownTempFile;
};
