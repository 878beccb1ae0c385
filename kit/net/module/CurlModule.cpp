// The FTP transfers of kit/net over libcurl, a module of its own (libvt_net.so): libcurl and the
// libraries it brings load with the first connection, not with the program. One easy handle per
// session keeps its connection between the login, the size query and the download.

#include "kit/net/Errors.h"
#include "kit/net/NetModule.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

using namespace kit::net;
using kit::net::module::Endpoint;
using kit::net::module::Progress;

constexpr long bufferBytes = 256 * 1024;
constexpr int pollMilliseconds = 5;

// A reply line as printable ASCII, without its line end.
std::string printable(const char* data, std::size_t size)
{
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '\r' || c == '\n')
            break;
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}

// The command verb, upper case ("AUTH", "SIZE", "PASS"); nothing after it is looked at.
std::string verbOf(const char* data, std::size_t size)
{
    std::string verb;
    // Four characters are enough to tell the verbs apart that onDebug looks for; a shorter one
    // such as "PWD" ends at the space or line end.
    for (std::size_t i = 0; i < size && i < 4; ++i) {
        const char c = data[i];
        if (c == ' ' || c == '\r' || c == '\n')
            break;
        verb += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return verb;
}

// A successful open() leaves curl_ and multi_ set, and size() and fetch() then run on that pair
// one after the other, each setting the options it needs before perform(). The libcurl callbacks
// are static and get the session back through their user pointer. They leave what they saw in
// members (tlsOffered_, sizeReply_, tooLarge_ and others), which map() and the methods read to
// choose a more exact error than libcurl's code gives.
class CurlSession final : public kit::net::module::Session {
public:
    ~CurlSession() override { close(); }

    int open(const Endpoint& endpoint) override
    {
        close();
        ep_ = endpoint;
        CURLU* url = curl_url();
        if (!url)
            return TransferFailed;
        // An IPv6 address needs brackets in a URL: "::1" becomes "[::1]".
        const std::string host = ep_.host.find(':') != std::string::npos ? "[" + ep_.host + "]" : ep_.host;
        bool ok = curl_url_set(url, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK
            && hostIsPlain(ep_.host)
            && curl_url_set(url, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK
            && curl_url_set(url, CURLUPART_PATH, "/", 0) == CURLUE_OK;
        if (ok && ep_.port > 0)
            ok = curl_url_set(url, CURLUPART_PORT, std::to_string(ep_.port).c_str(), 0) == CURLUE_OK;
        char* text = nullptr;
        if (ok)
            ok = curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK;
        if (ok)
            base_ = text;
        // Reached on success and failure alike; curl_free accepts the null left when no URL was
        // made.
        curl_free(text);
        curl_url_cleanup(url);
        if (!ok)
            return BadAddress;

        // Decides what encrypted() answers, so it is reset for each open and set only for the
        // second, unencrypted attempt.
        plain_ = false;
        int result = connect(CURLUSESSL_ALL);
        // A server that offers no TLS at all is used plainly only when allowed; one that took
        // "AUTH TLS" and then failed is never asked again without it.
        if (result == TlsRequired && ep_.allowUnencrypted && !tlsOffered_) {
            plain_ = true;
            result = connect(CURLUSESSL_NONE);
        }
        // close() leaves reply_ alone, so lastReply() can still explain the failure.
        if (result != NoError)
            close();
        return result;
    }

    void setPassive(bool passive) override
    {
        // Kept in ep_ as well, so that the stored settings agree with the handle. "-" asks for
        // active mode with the address libcurl picks by default; null goes back to passive.
        ep_.passive = passive;
        if (curl_)
            curl_easy_setopt(curl_, CURLOPT_FTPPORT, passive ? nullptr : "-");
    }

    int size(const std::string& remoteName, std::uint64_t& size) override
    {
        if (!curl_)
            return NotConnected;
        const std::string url = fileUrl(remoteName);
        if (url.empty())
            return BadAddress;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        // Asks for the file's details without transferring it.
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
        // Emptied so that the test below sees only the answer to this query, not one from an
        // earlier file.
        sizeReply_.clear();
        const int result = perform();
        if (result != NoError)
            return result;
        curl_off_t length = -1;
        // libcurl gives -1 when it learned no size, even though the request itself succeeded.
        if (curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) {
            // Replies to later commands may have replaced the SIZE answer in reply_, so it is put
            // back for lastReply().
            if (!sizeReply_.empty())
                reply_ = sizeReply_;
            // 550 is FTP's reply for a file that is unavailable. Any other answer, or none, says
            // nothing about whether the file exists.
            return sizeReply_.rfind("550", 0) == 0 ? RemoteFileMissing : SizeFailed;
        }
        size = static_cast<std::uint64_t>(length);
        return NoError;
    }

    int fetch(const std::string& remoteName, int fd, std::uint64_t cap, Progress* progress) override
    {
        if (!curl_)
            return NotConnected;
        const std::string url = fileUrl(remoteName);
        if (url.empty())
            return BadAddress;
        fd_ = fd;
        cap_ = cap;
        written_ = 0;
        // A value no real count reaches, so the first progress call, at 0 bytes, is passed on too.
        lastDone_ = ~std::uint64_t(0);
        progress_ = progress;
        tooLarge_ = writeFailed_ = stopped_ = false;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_NOBODY, 0L);
        // Lets libcurl refuse a file whose announced size is over the cap before any data comes;
        // writeData enforces the cap when the size is not known beforehand. 0 means no limit in
        // both places.
        curl_easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlSession::writeData);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlSession::onProgress);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, progress ? 0L : 1L);
        const int result = perform();
        // The handle lives on after this call, but the descriptor and the progress object belong
        // to the caller and may be gone. Later requests must therefore find the neutral callbacks
        // and no size limit.
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlSession::discard);
        curl_easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
        progress_ = nullptr;
        fd_ = -1;
        return result;
    }

    void close() override
    {
        if (curl_)
            curl_easy_cleanup(curl_);
        curl_ = nullptr;
        // Closes the cached connection (QUIT).
        if (multi_)
            curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

    std::string lastReply() const override { return reply_; }
    bool encrypted() const override { return curl_ && !plain_; }

private:
    // A host is a name or an address: no user part, path, query or white space.
    static bool hostIsPlain(const std::string& host)
    {
        if (host.empty())
            return false;
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second. Names outside ASCII are therefore refused either way.
        for (const char c : host)
            if (c <= ' ' || c >= 0x7f || std::strchr("/?#@\\\"'<>`", c))
                return false;
        return true;
    }

    std::string fileUrl(const std::string& name) const
    {
        // An empty result tells size() and fetch() to answer BadAddress; otherwise they would ask
        // for the base URL itself.
        if (name.empty())
            return {};
        std::string url = base_;
        static const char hex[] = "0123456789ABCDEF";
        for (const char ch : name) {
            const unsigned char c = static_cast<unsigned char>(ch);
            // Letters, digits, "-._~" and the slash stay as they are. Other bytes become % and two
            // hex digits, so '#' (0x23) is written "%23" and cannot cut the name short as a
            // fragment, and '%' itself becomes "%25".
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c))
                url += static_cast<char>(c);
            else {
                url += '%';
                url += hex[c >> 4];
                url += hex[c & 15];
            }
        }
        return url;
    }

    int connect(curl_usessl security)
    {
        // Each attempt starts with new handles, so the unencrypted retry in open() shares no
        // connection or option with the one that failed.
        close();
        curl_ = curl_easy_init();
        multi_ = curl_multi_init();
        if (!curl_ || !multi_)
            return TransferFailed;
        // These describe a single attempt: open() reads tlsOffered_ right after connect() to
        // decide on the retry, and a value from an earlier server would mislead it.
        tlsOffered_ = false;
        lastVerb_.clear();
        reply_.clear();
        CURL* c = curl_;
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_USERNAME, ep_.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, ep_.password.c_str());
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ep_.timeoutSeconds);
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, ep_.timeoutSeconds);
        // Together with the next limit this ends a stalled transfer: less than 1 byte per second
        // on average for timeoutSeconds counts as a timeout. A slow but moving download may take
        // as long as it needs.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, ep_.timeoutSeconds);
        // CURLUSESSL_ALL demands TLS on the control and data connections and fails with
        // CURLE_USE_SSL_FAILED when the server declines; CURLUSESSL_NONE does not ask for it.
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(security));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        // The lowest version accepted, not the only one; newer versions may still be negotiated.
        curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ep_.caFile.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, ep_.caFile.c_str());
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, bufferBytes);
        // Names the file by its full path in the command instead of changing folder first, so one
        // request leaves no working folder behind for the next.
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(c, CURLOPT_FTPPORT, ep_.passive ? nullptr : "-");
        // The environment's proxy variables are not followed: the settings say how to connect.
        if (ep_.proxyKind == 0) {
            curl_easy_setopt(c, CURLOPT_PROXY, "");
        } else {
            curl_easy_setopt(c, CURLOPT_PROXY, ep_.proxyHost.c_str());
            if (ep_.proxyPort > 0)
                curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(ep_.proxyPort));
            // With the SOCKS5_HOSTNAME form the proxy resolves the server's name, so the name need
            // not be known on this machine.
            curl_easy_setopt(c, CURLOPT_PROXYTYPE,
                             static_cast<long>(ep_.proxyKind == 1 ? CURLPROXY_HTTP : CURLPROXY_SOCKS5_HOSTNAME));
            if (ep_.proxyKind == 1)
                curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L);
            if (!ep_.proxyUser.empty()) {
                curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, ep_.proxyUser.c_str());
                curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, ep_.proxyPassword.c_str());
            }
        }
        // Without a write function libcurl would print received data to standard output.
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CurlSession::discard);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlSession::discard);
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &CurlSession::onDebug);
        curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
        // libcurl calls the debug function only in verbose mode. onDebug takes the place of the
        // usual printing to stderr, so nothing is shown.
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(c, CURLOPT_URL, base_.c_str());
        // With the bare base URL and no body, the first request connects and logs in but downloads
        // nothing.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        return perform();
    }

    // One request on the session's own multi handle, whose connection cache keeps the connection
    // from one request to the next. A wait lasts at most a few milliseconds without news: libcurl
    // 7.88 may set no timer while it starts a data connection whose reply it has already read, and
    // would otherwise sleep a whole second there.
    int perform()
    {
        if (curl_multi_add_handle(multi_, curl_) != CURLM_OK)
            return TransferFailed;
        int running = 1;
        while (running) {
            if (curl_multi_perform(multi_, &running) != CURLM_OK)
                break;
            if (running && curl_multi_poll(multi_, nullptr, 0, pollMilliseconds, nullptr) != CURLM_OK)
                break;
        }
        // Leaving the loop with the transfer still running means the multi interface itself
        // failed, which map() reports as TransferFailed. Otherwise the transfer's own result comes
        // from the message queue below.
        CURLcode code = running ? CURLE_RECV_ERROR : CURLE_OK;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl_)
                code = msg->data.result;
        // The easy handle has to come off before it can be added for the next request. The
        // connection stays in the multi handle's cache, so no new login is needed.
        curl_multi_remove_handle(multi_, curl_);
        return code == CURLE_OK ? NoError : map(code);
    }

    // Reads the flags the callbacks set during the same request, so it has to run before another
    // one resets them.
    int map(CURLcode code) const
    {
        const bool viaProxy = ep_.proxyKind != 0;
        switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            // With a proxy configured, failures to resolve or connect are put down to the proxy.
            return viaProxy ? ProxyFailed : HostNotFound;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_PROXY:
            return ProxyFailed;
        case CURLE_COULDNT_CONNECT:
            return viaProxy ? ProxyFailed : ConnectFailed;
        case CURLE_LOGIN_DENIED:
            return LoginRefused;
        case CURLE_USE_SSL_FAILED:
            // The same libcurl code covers a server that declined TLS and one that accepted AUTH
            // and then failed. Only the first gives TlsRequired, the result that may lead to the
            // unencrypted retry.
            return tlsOffered_ ? TlsFailed : TlsRequired;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return CertificateRefused;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
            return TlsFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return TimedOut;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return RemoteFileMissing;
        case CURLE_FILESIZE_EXCEEDED:
            return TooLarge;
        case CURLE_WRITE_ERROR:
            // libcurl reports this code whenever writeData returns fewer bytes than it was given,
            // so the flags tell a reached cap from a failed disk write.
            return tooLarge_ ? TooLarge : stopped_ ? Stopped : WriteFailed;
        case CURLE_ABORTED_BY_CALLBACK:
            return Stopped;
        default:
            return TransferFailed;
        }
    }

    static int onDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* user)
    {
        auto* self = static_cast<CurlSession*>(user);
        if (type == CURLINFO_HEADER_OUT) {
            // Only the verb is kept: the argument of PASS is the password.
            self->lastVerb_ = verbOf(data, size);
        } else if (type == CURLINFO_HEADER_IN) {
            std::string line = printable(data, size);
            if (line.empty())
                return 0;
            // 234 and 334 are the replies by which a server accepts AUTH. lastVerb_ still names
            // the command being answered, because FTP replies follow their commands in order.
            if (self->lastVerb_ == "AUTH" && (line.rfind("234", 0) == 0 || line.rfind("334", 0) == 0))
                self->tlsOffered_ = true;
            if (self->lastVerb_ == "SIZE")
                self->sizeReply_ = line;
            self->reply_ = std::move(line);
        }
        return 0;
    }

    // Claims every byte as handled; a smaller count would make libcurl abort. The size argument it
    // ignores is always 1.
    static std::size_t discard(char*, std::size_t, std::size_t count, void*) { return count; }

    static std::size_t writeData(char* data, std::size_t, std::size_t count, void* user)
    {
        auto* self = static_cast<CurlSession*>(user);
        // Tested before anything is written, so the file never grows past the cap. With a cap of
        // 1000 and 900 bytes written, a block of 100 passes and one of 101 is refused whole.
        if (self->cap_ && self->written_ + count > self->cap_) {
            self->tooLarge_ = true;
            return 0;
        }
        std::size_t done = 0;
        // write() may take only part of a block, so the rest is offered again. A call interrupted
        // by a signal is simply repeated.
        while (done < count) {
            const ssize_t n = ::write(self->fd_, data + done, count - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                self->writeFailed_ = true;
                return 0;
            }
            done += static_cast<std::size_t>(n);
        }
        self->written_ += count;
        return count;
    }

    static int onProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
    {
        auto* self = static_cast<CurlSession*>(user);
        // libcurl calls this often, also when nothing has moved; the caller hears only of a
        // changed byte count.
        if (!self->progress_ || static_cast<std::uint64_t>(done) == self->lastDone_)
            return 0;
        self->lastDone_ = static_cast<std::uint64_t>(done);
        if (!self->progress_->progress(static_cast<std::uint64_t>(done), total > 0 ? static_cast<std::uint64_t>(total) : 0)) {
            self->stopped_ = true;
            // Any value other than 0 makes libcurl end the transfer with
            // CURLE_ABORTED_BY_CALLBACK, which map() turns into Stopped.
            return 1;
        }
        return 0;
    }

    CURL* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    Endpoint ep_;
    std::string base_;
    std::string reply_;
    std::string sizeReply_;
    std::string lastVerb_;
    bool tlsOffered_ = false;
    bool plain_ = false;
    int fd_ = -1;
    std::uint64_t cap_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t lastDone_ = 0;
    Progress* progress_ = nullptr;
    bool tooLarge_ = false;
    bool writeFailed_ = false;
    bool stopped_ = false;
};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up as createSessionSymbol; the two
// spellings must stay equal. The caller owns the session and deletes it.
extern "C" __attribute__((visibility("default"))) kit::net::module::Session* vt_net_create_session(int version)
{
    if (version != kit::net::module::interfaceVersion)
        return nullptr;
    static std::once_flag once;
    // libcurl's global set-up runs once per process, before the first session, even when several
    // threads ask for one together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return new CurlSession;
}
