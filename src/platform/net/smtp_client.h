#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::platform {

/// One mail with at most one attachment.
struct MailMessage {
    /// The SMTP server: "host", "host:port", or "smtp://host[:port]" / "smtps://host[:port]"
    /// (port 25 unless given; smtps is TLS from the start).
    std::string server;
    std::string senderAddress;
    std::string senderName;
    std::string recipient;
    std::string subject;
    std::string body;
    /// The file attached; empty for none. Sent under its own file name.
    std::filesystem::path attachment;
};

/// How a send ended: ok, or the error text for people.
struct MailResult {
    bool ok = false;
    std::string error;
};

/// Sends mail.
class MailSender {
public:
    virtual ~MailSender() = default;
    /// Sends the message; the server's refusal, a missing setting, a fault of the connection
    /// or the time limit passing come back as the error text.
    [[nodiscard]] virtual MailResult send(const MailMessage& message) = 0;
};

/// The first gap in a message's settings as a sentence ("The mail server is not set."),
/// or an address or server that cannot be used as it is (blanks, line breaks, angle
/// brackets); empty when the message can be sent.
[[nodiscard]] std::string mailSettingsGap(const MailMessage& message);

/// The message as it goes over the wire (RFC 5322 with a MIME body: the text, then the
/// attachment in base64), lines ended by CR LF. `date` is the Date header's value and
/// `boundary` the MIME boundary. False with `error` when the attachment cannot be read.
[[nodiscard]] bool composeMail(const MailMessage& message, const std::string& date,
                               const std::string& boundary, std::string& wire, std::string& error);

/// How an SmtpMailSender reaches its server.
struct SmtpOptions {
    /// Entries "HOST:PORT:CONNECT-HOST:CONNECT-PORT" (libcurl's connect-to), for tests.
    std::vector<std::string> connectTo;
    /// The longest a whole send may take, and the connection alone.
    std::chrono::milliseconds timeout{std::chrono::minutes(2)};
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
    /// A file of trusted certificates for TLS; empty for the system's store.
    std::string caFile;
};

/// The MailSender of the program (libcurl): one connection per mail, no login, STARTTLS
/// when the server offers it (the certificate and host name are then verified), within the
/// time limits of its options.
class SmtpMailSender : public MailSender {
public:
    explicit SmtpMailSender(SmtpOptions options = {});
    MailResult send(const MailMessage& message) override;

    [[nodiscard]] const SmtpOptions& options() const { return m_options; }

private:
    SmtpOptions m_options;
};

/// The mail sender of tests not about the transfer: keeps each message and answers as told.
class RecordingMailSender : public MailSender {
public:
    MailResult send(const MailMessage& message) override;
    [[nodiscard]] const std::vector<MailMessage>& sent() const { return m_sent; }
    /// What send() answers from now on (ok unless set).
    void setResult(MailResult result) { m_result = std::move(result); }

private:
    std::vector<MailMessage> m_sent;
    MailResult m_result{true, {}};
};

}  // namespace quorvane::platform
