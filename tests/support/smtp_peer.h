#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quorvane::testing {

/// An SMTP server on 127.0.0.1 for tests (smtp_peer.py run by /usr/bin/python3), on a port
/// the system gives. It keeps every mail it takes; mails() splits them into their parts.
/// The destructor stops the server.
class SmtpPeer {
public:
    /// "accept", "refuse-rcpt" (every recipient refused with 550) or "silent" (the
    /// connection is taken and never answered).
    explicit SmtpPeer(std::string mode = "accept");
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    [[nodiscard]] bool started() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    /// "127.0.0.1:<port>", as a mail server setting.
    [[nodiscard]] std::string server() const;

    /// One mail as the peer took it.
    struct Mail {
        std::string envelope;  // "MAIL FROM:<..>\nRCPT TO:<..>\n"
        std::string from;
        std::string to;
        std::string subject;
        std::string body;
        std::vector<std::string> attachments;  // file names, in order
        std::filesystem::path folder;          // where the attachments were written
    };
    /// The mails taken so far, in order; a test failure for a mail that cannot be split.
    [[nodiscard]] std::vector<Mail> mails() const;

private:
    TempDir m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace quorvane::testing
