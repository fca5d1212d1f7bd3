#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/secret.h"

namespace quorvane::platform {

/// The server and login of one FTP transfer.
struct FtpLogin {
    /// A host name or address, standard FTP port (21).
    std::string server;
    std::string user;
    /// Given to the client as an option, never put into a URL or a message.
    Secret password;
};

/// What a transfer gave back: ok, or the client's error text for people. The text never
/// holds the password.
struct FtpResult {
    bool ok = false;
    std::string error;
};

/// Moves one file to or from an FTP server, byte for byte (binary). `remoteName` is the
/// path on the server as the caller built it: relative to the login folder unless it starts
/// with "/".
class FtpClient {
public:
    virtual ~FtpClient() = default;

    /// Writes the local file to `remoteName`, replacing a remote file of that name.
    [[nodiscard]] virtual FtpResult put(const FtpLogin& login, const std::filesystem::path& local,
                                        const std::string& remoteName) = 0;
    /// Reads `remoteName` into the local file, replacing it (owner-only). The local file is
    /// replaced only once the whole file arrived: a failed fetch leaves it as it was.
    [[nodiscard]] virtual FtpResult get(const FtpLogin& login, const std::string& remoteName,
                                        const std::filesystem::path& local) = 0;
};

/// How a CurlFtpClient reaches its server.
struct FtpOptions {
    /// Entries "HOST:PORT:CONNECT-HOST:CONNECT-PORT" as HttpsOptions::connectTo: tests point
    /// the server name's port 21 at their loopback server.
    std::vector<std::string> connectTo;
    /// The longest a whole transfer may take, and the connection alone.
    std::chrono::milliseconds timeout{std::chrono::minutes(10)};
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
};

/// The FtpClient of the program (libcurl): passive mode, binary, one connection per call.
class CurlFtpClient : public FtpClient {
public:
    explicit CurlFtpClient(FtpOptions options = {});

    FtpResult put(const FtpLogin& login, const std::filesystem::path& local,
                  const std::string& remoteName) override;
    FtpResult get(const FtpLogin& login, const std::string& remoteName,
                  const std::filesystem::path& local) override;

    [[nodiscard]] const FtpOptions& options() const { return m_options; }

private:
    FtpOptions m_options;
};

/// An FtpClient over local folders, for tests not about the transfer itself: server "S"
/// is the folder `root`/S, a remote name is a path inside it ("a/b.txt", "/a/b.txt"; ".."
/// is refused). Only the logins given to acceptLogin() get in; every call is recorded.
class FolderFtpClient : public FtpClient {
public:
    explicit FolderFtpClient(std::filesystem::path root);

    /// Lets `user` with `password` into `server` (its folder is made when missing).
    void acceptLogin(const std::string& server, const std::string& user,
                     const std::string& password);
    /// The folder that stands for `server`.
    [[nodiscard]] std::filesystem::path serverFolder(const std::string& server) const;

    /// One call as recorded: "put" or "get", the server, the user and the remote name.
    struct Call {
        std::string kind;
        std::string server;
        std::string user;
        std::string remoteName;
    };
    [[nodiscard]] const std::vector<Call>& calls() const { return m_calls; }

    FtpResult put(const FtpLogin& login, const std::filesystem::path& local,
                  const std::string& remoteName) override;
    FtpResult get(const FtpLogin& login, const std::string& remoteName,
                  const std::filesystem::path& local) override;

private:
    /// The file of `remoteName` on the login's server, or empty with `error` set.
    std::filesystem::path remoteFile(const FtpLogin& login, const std::string& remoteName,
                                     std::string& error) const;

    std::filesystem::path m_root;
    std::map<std::string, Secret> m_logins;  // "<server>\n<user>" -> password
    std::vector<Call> m_calls;
};

}  // namespace quorvane::platform
