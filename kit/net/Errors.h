#pragma once
// The error codes of kit/net; each has a text (kit::net::errorText).

namespace kit::net {

enum Error : int {
    NoError = 0,
    ConnectFailed = 1,
    HostNotFound = 2,
    LoginRefused = 3,
    TlsRequired = 4,
    TlsFailed = 5,
    CertificateRefused = 6,
    TimedOut = 7,
    RemoteFileMissing = 8,
    SizeFailed = 9,
    TooLarge = 10,
    WriteFailed = 11,
    Stopped = 12,
    UnknownProxyType = 13,
    ProxyFailed = 14,
    TransferFailed = 15,
    NotConnected = 16,
    BadAddress = 17,
    ModuleMissing = 18,
};

} // namespace kit::net
