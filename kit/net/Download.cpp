/*
 * Runs FTP downloads through a session object made by a separately loaded module, and turns its
 * result codes into texts and log lines. open() has to succeed before size() or fetchTo(), which
 * otherwise report NotConnected. Failures go through fail(), which stores the code and message and
 * logs them under the host set by open(). The session belongs to Impl and lives from open() to
 * close(), and a failed login closes it again.
 */
#include "kit/net/Download.h"

#include "kit/net/NetModule.h"
#include "kit/tools/CodePage.h"
#include "kit/win/Module.h"
#include "kit/win/Paths.h"
#include "kit/win/Log.h"

#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace kit::net {

namespace {

std::mutex moduleMutex;
std::string extraModuleFile;

// The module, opened with the first download (kit::moduleSymbol's places, and a file the tests
// name). Null when none is found.
module::CreateSessionFn sessionMaker()
{
    // Copied under the lock so that the module lookup itself runs without holding the mutex.
    std::string extra;
    {
        std::lock_guard lock(moduleMutex);
        extra = extraModuleFile;
    }
    return reinterpret_cast<module::CreateSessionFn>(
        moduleSymbol("libvt_net.so", module::createSessionSymbol, extra.c_str()));
}

// Forwards the module's progress to the caller and asks the stop token.
class ProgressRelay final : public module::Progress {
public:
    ProgressRelay(const Download& owner, const StopToken* stop) : owner_(owner), stop_(stop) {}
    bool progress(std::uint64_t done, std::uint64_t total) override
    {
        if (stop_ && stop_->stopRequested())
            return false;
        if (owner_.onProgress)
            owner_.onProgress(done, total);
        // Asked a second time because the caller's callback may have requested the stop itself,
        // and the transfer should not have to wait for the next progress call.
        return !(stop_ && stop_->stopRequested());
    }

private:
    const Download& owner_;
    const StopToken* stop_;
};

// The host for the log: what follows a user part, up to a path (a mistyped address may hold both).
RWCString logHost(const RWCString& host)
{
    std::string h = host.str();
    // The last '@' counts, since a password may hold one too: "user:p@ss@server/dir" becomes
    // "server/dir" here and "server" after the next cut.
    if (const auto at = h.rfind('@'); at != std::string::npos)
        h = h.substr(at + 1);
    if (const auto end = h.find_first_of("/?#\\ "); end != std::string::npos)
        h = h.substr(0, end);
    return RWCString(h);
}

} // namespace

namespace module {
void setModuleFile(const std::string& path)
{
    std::lock_guard lock(moduleMutex);
    extraModuleFile = path;
}
} // namespace module

RWCString errorText(int code)
{
    switch (code) {
    case ConnectFailed: return "Det gick inte att ansluta till servern.";
    case HostNotFound: return "Servern hittades inte.";
    case LoginRefused: return "Servern godtog inte inloggningen.";
    case TlsRequired: return "Servern erbjuder ingen krypterad anslutning (TLS) och används därför inte.";
    case TlsFailed: return "Den krypterade anslutningen till servern misslyckades.";
    case CertificateRefused: return "Serverns certifikat kunde inte verifieras.";
    case TimedOut: return "Servern svarade inte i tid.";
    case RemoteFileMissing: return "Filen finns inte på servern.";
    case SizeFailed: return "Filens storlek kunde inte hämtas från servern.";
    case TooLarge: return "Filen är större än tillåtet.";
    case WriteFailed: return "Den hämtade filen kunde inte sparas.";
    case Stopped: return "Hämtningen avbröts.";
    case UnknownProxyType: return "Okänd typ av proxyserver.";
    case ProxyFailed: return "Anslutningen via proxyservern misslyckades.";
    case TransferFailed: return "Överföringen misslyckades.";
    case NotConnected: return "Ingen anslutning till servern.";
    case BadAddress: return "Serverns adress eller filnamnet är ogiltigt.";
    case ModuleMissing: return "Nätverksdelen av programmet (libvt_net.so) saknas.";
    default: return {};
    }
}

bool isKnownProxyType(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 4 || type == 255;
}

// Owns the session through a raw pointer. Download::close() deletes it and sets the pointer to
// null, so the destructor here then has nothing left to delete.
struct Download::Impl {
    module::Session* session = nullptr;
    ~Impl() { delete session; }
};

Download::Download() : impl_(std::make_unique<Impl>()) {}

Download::~Download() { close(); }

bool Download::fail(int code) { return fail(code, std::string()); }

bool Download::fail(int code, const std::string& reply)
{
    error_ = code;
    message_ = errorText(code);
    // Only for these codes is the server's last reply added to the message. For the others, such
    // as WriteFailed or Stopped, the cause is local or lies in the connection, and an earlier
    // reply would mislead.
    const bool serverSays = code == LoginRefused || code == RemoteFileMissing || code == SizeFailed
        || code == TransferFailed || code == TlsRequired;
    if (serverSays && !reply.empty())
        message_ += " (" + fromUtf8(reply) + ")";
    // Never a setting value, a password or a URL: the server and the text alone.
    log("FTP " + where_ + ": " + message_);
    return false;
}

bool Download::open(const Connection& c)
{
    // Opening again drops the former session first, so one object never holds two connections.
    close();
    error_ = NoError;
    message_ = RWCString();
    // Set before the first possible fail(), which puts it in the log line. A port of 0 is left
    // out.
    where_ = logHost(c.host) + (c.port > 0 ? ":" + RWCString(std::to_string(c.port)) : RWCString());
    if (!isKnownProxyType(c.proxyType))
        return fail(UnknownProxyType);
    module::CreateSessionFn make = sessionMaker();
    if (!make)
        return fail(ModuleMissing);
    // The module gives null for an interface version it was not built for, and that is reported
    // like a module that was not found.
    impl_->session = make(module::interfaceVersion);
    if (!impl_->session)
        return fail(ModuleMissing);

    module::Endpoint ep;
    ep.host = toUtf8(c.host);
    ep.port = c.port;
    ep.user = toUtf8(c.user);
    ep.password = toUtf8(c.password);
    // Zero or a negative value falls back to 60 seconds, because libcurl does not read 0 as a
    // short limit.
    ep.timeoutSeconds = c.timeoutSeconds > 0 ? c.timeoutSeconds : 60;
    ep.passive = c.passive;
    // The other accepted types (0, 3, 4 and 255) all become 0, a direct connection; unknown ones
    // were turned away above.
    ep.proxyKind = c.proxyType == 1 ? 1 : c.proxyType == 2 ? 2 : 0;
    ep.proxyHost = toUtf8(c.proxyHost);
    ep.proxyPort = c.proxyPort;
    ep.proxyUser = toUtf8(c.proxyUser);
    ep.proxyPassword = toUtf8(c.proxyPassword);
    ep.allowUnencrypted = c.allowUnencrypted;
    if (!c.caFile.isNull())
        ep.caFile = resolve(c.caFile).string();
    const int result = impl_->session->open(ep);
    if (result != NoError) {
        // Copied before close(), which deletes the session that holds the reply.
        const std::string reply = impl_->session->lastReply();
        close();
        return fail(result, reply);
    }
    if (!impl_->session->encrypted())
        log("FTP " + where_ + ": okrypterad anslutning (tillåten i inställningarna)");
    open_ = true;
    return true;
}

// Without a session this does nothing and remembers nothing; the next open() takes the mode from
// its Connection.
void Download::setPassive(bool passive)
{
    if (impl_->session)
        impl_->session->setPassive(passive);
}

std::optional<std::uint64_t> Download::size(const RWCString& remoteName)
{
    if (!open_) {
        fail(NotConnected);
        return std::nullopt;
    }
    std::uint64_t bytes = 0;
    const int result = impl_->session->size(toUtf8(remoteName), bytes);
    if (result != NoError) {
        fail(result, impl_->session->lastReply());
        return std::nullopt;
    }
    return bytes;
}

bool Download::fetchTo(const RWCString& remoteName, const std::filesystem::path& localFile, std::uint64_t cap)
{
    if (!open_)
        return fail(NotConnected);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so a
    // link's target is not emptied. O_CLOEXEC keeps the descriptor out of programs started
    // meanwhile. The file is emptied before the transfer starts, so a failed download does not
    // leave the former content in place.
    const int fd = ::open(localFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(WriteFailed);
    ProgressRelay relay(*this, stop_);
    int result = impl_->session->fetch(toUtf8(remoteName), fd, cap, &relay);
    // Some file systems report a failed write only at close, so this can turn a finished transfer
    // into WriteFailed. An error the transfer already gave is kept, as it came first.
    if (::close(fd) != 0 && result == NoError)
        result = WriteFailed;
    if (result != NoError)
        return fail(result, impl_->session->lastReply());
    return true;
}

// May be called at any time and more than once: deleting a null session does nothing. The error
// and its message stay readable afterwards.
void Download::close()
{
    if (impl_->session)
        impl_->session->close();
    delete impl_->session;
    impl_->session = nullptr;
    open_ = false;
}

bool Download::encrypted() const { return open_ && impl_->session && impl_->session->encrypted(); }

} // namespace kit::net
