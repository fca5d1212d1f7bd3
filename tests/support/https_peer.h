#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace quorvane::testing {

/// One scripted answer of the HTTPS peer to one request.
struct HttpsPeerReply {
    enum class Kind {
        Answer,  // answer with `status` and `body`
        Drop,    // read the request, then close the connection without a reply
        Silent,  // read the request and never answer (until the peer stops)
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;

    static HttpsPeerReply answer(std::string body, int status = 200) {
        return {Kind::Answer, status, std::move(body)};
    }
    static HttpsPeerReply drop() { return {Kind::Drop, 0, {}}; }
    static HttpsPeerReply silent() { return {Kind::Silent, 0, {}}; }
};

/// One request as the peer received it.
struct HttpsPeerRequest {
    std::string method;  // "POST"
    std::string path;    // "/cgi/post"
    std::string host;    // the Host header
    std::string contentType;
    std::string body;           // exactly as received
    std::string authorization;  // the Authorization header, empty when none came
};

/// A small HTTPS server on 127.0.0.1 for tests (a /usr/bin/python3 script, tests/support/
/// https_peer.py), on a port the system gives. Its certificate and key are made by openssl
/// for the peer: for `hostName` (and for "other.invalid" alone when `certificateForOtherHost`),
/// signed by a CA of the peer's own whose certificate is caFile(). Request n (0, 1, ...) gets
/// reply n of the script; requests past the end get the last reply (an empty script: 200 and
/// an empty body). Every request is recorded. The destructor stops the server.
class HttpsPeer {
public:
    explicit HttpsPeer(std::vector<HttpsPeerReply> replies = {}, std::string hostName = "ncserver",
                       bool certificateForOtherHost = false);
    ~HttpsPeer();
    HttpsPeer(const HttpsPeer&) = delete;
    HttpsPeer& operator=(const HttpsPeer&) = delete;

    /// False (after a test failure naming why) when the server did not start.
    [[nodiscard]] bool started() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    /// The CA certificate (PEM) that signed the peer's certificate.
    [[nodiscard]] std::string caFile() const { return (m_dir.path() / "ca.pem").string(); }
    /// The connect-to entry that sends `hostName`:443 to this peer.
    [[nodiscard]] std::string connectTo() const;
    [[nodiscard]] const std::string& hostName() const { return m_hostName; }

    /// From now on a form post whose md5hash is not the gateway signature made with
    /// `siteString` is refused ("batchsuccess=0" in place of its scripted reply).
    void requireSignature(const std::string& siteString);
    /// Appends replies to the script (for requests not yet made).
    void addReplies(const std::vector<HttpsPeerReply>& replies);
    /// Every request received so far, in order.
    [[nodiscard]] std::vector<HttpsPeerRequest> requests() const;

private:
    void writeScript() const;

    TempDir m_dir;
    std::string m_hostName;
    std::vector<HttpsPeerReply> m_replies;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace quorvane::testing
