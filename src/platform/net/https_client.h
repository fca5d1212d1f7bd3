#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/crypto/secret.h"

namespace quorvane::platform {

/// How an HttpsClient reaches its server. The peer's certificate and host name are always
/// verified and nothing older than TLS 1.2 is spoken; these options cannot turn that off.
struct HttpsOptions {
    /// A file of PEM certificates trusted in place of the system's store (empty: the system's
    /// store). Tests give the certificate of their own server here.
    std::string caFile;
    /// Entries "HOST:PORT:CONNECT-HOST:CONNECT-PORT": a connection to HOST:PORT goes to
    /// CONNECT-HOST:CONNECT-PORT instead, while the URL, the certificate check and the Host
    /// header keep HOST. Tests point the gateway's name at their loopback server this way.
    std::vector<std::string> connectTo;
    /// The longest a whole post may take, connecting included; a server that stays silent
    /// ends in a failed post (result kTimedOut) once it has passed.
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    /// The longest the connection alone may take.
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
};

/// What one post gave back.
struct HttpsReply {
    /// 0 when the server answered with a 2xx status; the libcurl error number when the post
    /// failed on the way (no connection, refused certificate, dropped connection, time out);
    /// the HTTP status (300 and above) when the server answered with another status.
    int result = 0;
    /// The reply body as received, also with a failing HTTP status; empty when none came.
    std::string body;
    /// Empty on success, else a text for people ("Timeout was reached", "HTTP status 500").
    /// It never holds the user, the password or a field value.
    std::string error;
    /// The HTTP status of the reply, 0 when no reply came.
    long httpStatus = 0;

    [[nodiscard]] bool ok() const { return result == 0; }
};

/// A form post client over HTTPS (libcurl): open() names the host (port 443) and the login,
/// addField() gathers the form's fields in the order added, post() sends them to a path as
/// an ordinary URL-encoded form (and may be called again to resend the same fields), close()
/// ends the connection. One client serves one thread. Redirects are not followed.
class HttpsClient {
public:
    explicit HttpsClient(HttpsOptions options = {});
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    /// The libcurl error number of a post that ran out of time.
    static constexpr int kTimedOut = 28;

    /// Names the host (a name only, no scheme or port) and the login; an empty user sends no
    /// login. The password goes to libcurl as an option, never into a URL. The fields are
    /// emptied. False, with nothing changed, for an empty host or one holding "/", ":", "@"
    /// or a blank.
    [[nodiscard]] bool open(std::string_view host, std::string_view user = {},
                            const Secret& password = {});
    /// Adds a form field after those already added.
    void addField(std::string name, std::string value);
    /// The fields added since open(), in order.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& fields() const {
        return m_fields;
    }
    void clearFields() { m_fields.clear(); }

    /// Posts the fields to `path` ("/cgi/post"; a missing leading "/" is added) on the host
    /// opened, as "application/x-www-form-urlencoded". Waits for the reply. A post before
    /// open() fails with result -1.
    [[nodiscard]] HttpsReply post(std::string_view path);
    /// Ends the connection and forgets the host, the login and the fields.
    void close();

    /// "https://<host>:443<path>" of the host opened (the URL a post goes to).
    [[nodiscard]] std::string url(std::string_view path) const;
    [[nodiscard]] const HttpsOptions& options() const { return m_options; }

    /// The form body of `fields`: each name and value encoded, "=" between them, "&" between
    /// fields. Encoding keeps the unreserved bytes (A-Z a-z 0-9 - . _ ~), turns a blank into
    /// "+" and every other byte into "%XX" with upper-case hexadecimal digits.
    [[nodiscard]] static std::string formBody(
        const std::vector<std::pair<std::string, std::string>>& fields);
    /// One name or value encoded as formBody() encodes it.
    [[nodiscard]] static std::string formEncode(std::string_view text);

private:
    struct Connection;

    HttpsOptions m_options;
    std::string m_host;
    std::string m_user;
    Secret m_password;
    std::vector<std::pair<std::string, std::string>> m_fields;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace quorvane::platform
