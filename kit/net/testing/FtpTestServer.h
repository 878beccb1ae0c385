#pragma once
// Test support: an FTP server on 127.0.0.1 at a free port (python3-pyftpdlib), serving a fresh
// temporary folder read-only to one user. With TLS it requires explicit TLS on the control and data
// connections, with a certificate for 127.0.0.1 and localhost from a throwaway CA made with openssl.
// The server runs as its own process, as "nobody" when the tests run as root, and is stopped by its
// pid when the object goes; the folder is removed then.
//
//   kit::net::testing::FtpTestServer server(FtpTestServer::Tls);
//   ASSERT_TRUE(server.running()) << server.failure();
//   server.putFile("a.txt", "...");

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kit::net::testing {

class FtpTestServer {
public:
    enum Security { Plain, Tls };
    static constexpr const char* user = "revisor";
    static constexpr const char* password = "pw-Zq81-hemlig";

    // A plain server with bytesPerSecond above 0 sends its files that slowly.
    explicit FtpTestServer(Security security, int bytesPerSecond = 0);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool running() const { return port_ > 0; }
    // Why it is not running (with the server's own output).
    const std::string& failure() const { return failure_; }
    int port() const { return port_; }
    // A file in the served folder.
    void putFile(const std::string& name, std::string_view bytes) const;
    std::filesystem::path served() const { return root_ / "files"; }
    // The CA that signed the server's certificate, and one that did not (TLS only).
    std::filesystem::path caFile() const { return root_ / "ca.pem"; }
    std::filesystem::path otherCaFile() const { return root_ / "other-ca.pem"; }

private:
    bool makeCertificates();
    bool start(bool tls, int bytesPerSecond);
    std::filesystem::path root_;
    std::string failure_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Points kit/net at the module of this build (tests live outside the program folder).
void useBuiltModule();

} // namespace kit::net::testing
