/*
 * Builds a MIME message from a MailMessage and hands it to an SMTP server through libcurl. send()
 * first asks mailSettingsGap() for the first unusable setting, then has composeMail() produce the
 * complete message in memory, and only then makes a handle, so bad settings or an unreadable
 * attachment never cause a connection. During the transfer libcurl pulls the message piece by
 * piece through readUpload(). The small helpers keep line breaks out of header texts and put the
 * body and attachment into base64 lines.
 */
#include "platform/net/smtp_client.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/crypto/secret.h"
#include "platform/net/curl_easy.h"

namespace quorvane::platform {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each three bytes into four characters. The size reserved is exact: 4 bytes give (4 + 2) /
// 3 * 4 = 8 characters.
std::string base64(std::string_view data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for data shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        const auto a = static_cast<unsigned char>(data[i]);
        const auto b = static_cast<unsigned char>(data[i + 1]);
        const auto c = static_cast<unsigned char>(data[i + 2]);
        out += kBase64[a >> 2];
        out += kBase64[((a & 0x03) << 4) | (b >> 4)];
        out += kBase64[((b & 0x0f) << 2) | (c >> 6)];
        out += kBase64[c & 0x3f];
    }
    // One or two bytes are left over, filled up with zero bits and "=". Example: "Ma" (77, 97)
    // gives the indexes 19, 22 and 4, so "TWE="; "M" alone gives "TQ==".
    if (i < data.size()) {
        const auto a = static_cast<unsigned char>(data[i]);
        const bool two = i + 1 < data.size();
        const auto b = two ? static_cast<unsigned char>(data[i + 1]) : 0;
        out += kBase64[a >> 2];
        out += kBase64[((a & 0x03) << 4) | (b >> 4)];
        out += two ? kBase64[(b & 0x0f) << 2] : '=';
        out += '=';
    }
    return out;
}

/// Base64 in lines of 76 characters, each ended by CR LF.
std::string base64Lines(std::string_view data) {
    // 76 characters hold 57 bytes, so 58 bytes make one full line and one of 4 characters. Empty
    // data gives no line at all.
    const std::string encoded = base64(data);
    std::string out;
    for (size_t at = 0; at < encoded.size(); at += 76) {
        out += encoded.substr(at, 76);
        out += "\r\n";
    }
    return out;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII. Control characters count as ASCII here.
bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

/// A header text without line breaks: each run of CR / LF becomes one blank.
std::string oneLine(std::string_view text) {
    // A line break inside a header value would end that header and let the rest of the text start
    // a new one. "a\r\n\r\nb" becomes "a b".
    std::string out;
    bool inBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            if (!inBreak) {
                out += ' ';
            }
            inBreak = true;
        } else {
            out += c;
            inBreak = false;
        }
    }
    return out;
}

/// A header word: as it is in ASCII, else RFC 2047 base64 in UTF-8.
std::string headerText(std::string_view text) {
    const std::string line = oneLine(text);
    if (isAscii(line)) {
        return line;
    }
    return "=?UTF-8?B?" + base64(line) + "?=";
}

/// A display name: quoted (with its quotes and backslashes escaped) in ASCII, else encoded.
std::string displayName(std::string_view name) {
    const std::string line = oneLine(name);
    // An encoded word must stand outside quotes, since mail readers show a quoted one literally;
    // this name therefore skips the quoting below.
    if (!isAscii(line)) {
        return headerText(line);
    }
    std::string out = "\"";
    for (const char c : line) {
        // Without the backslash, a quote in the name would end the quoted text early.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

/// Text with every line ended by CR LF.
std::string crlfLines(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Takes CR LF as one line end; without the skip the LF would add an empty line.
            // "a\r\nb\rc" becomes three lines.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    // Closes a last line that has no end yet. An empty text becomes a single CR LF, so the result
    // is never empty.
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) {
        out += "\r\n";
    }
    return out;
}

// Refuses what would break out of the "<...>" that the address is put into, in the headers as well
// as in the SMTP commands; CR and LF fall under the test for bytes up to the blank. It is a check
// of form only and says nothing about whether the mailbox exists.
bool usableAddress(std::string_view address) {
    // The search for "@" comes first: an empty address fails there, so front() and back() never
    // run on empty text.
    if (address.find('@') == std::string_view::npos || address.front() == '@' ||
        address.back() == '@') {
        return false;
    }
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' ||
            c == '"' || c == '(' || c == ')' || c == '\\') {
            return false;
        }
    }
    return true;
}

struct ServerUrl {
    std::string url;  // "smtp://host:port" or "smtps://..."
    // True for "smtps", where TLS starts with the connection itself; send() then leaves out the
    // option that asks for TLS on a plain connection.
    bool implicitTls = false;
};

/// The server as a URL; empty url when it is not a usable host[:port].
ServerUrl serverUrl(std::string_view server) {
    ServerUrl made;
    std::string_view rest = server;
    std::string scheme = "smtp";
    if (const size_t at = rest.find("://"); at != std::string_view::npos) {
        scheme = std::string(rest.substr(0, at));
        for (char& c : scheme) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (scheme != "smtp" && scheme != "smtps") {
            return made;
        }
        rest.remove_prefix(at + 3);
    }
    // Slashes at the end are dropped before the character check, which refuses any that remain;
    // "mail.test/" is accepted and "mail.test/x" is not.
    while (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    if (rest.empty()) {
        return made;
    }
    size_t colons = 0;
    for (const char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f || c == '/' || c == '@' || c == '?' || c == '#' ||
            c == '\\' || c == '<' || c == '>') {
            return made;
        }
        colons += c == ':' ? 1 : 0;
    }
    std::string hostPort(rest);
    // Without a port the scheme decides: 465 for smtps, 25 for smtp.
    if (colons == 0) {
        hostPort += scheme == "smtps" ? ":465" : ":25";
    } else if (colons == 1) {
        const std::string port = hostPort.substr(hostPort.find(':') + 1);
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos) {
            return made;
        }
    } else {
        return made;  // a bare IPv6 address would need brackets
    }
    made.url = scheme + "://" + hostPort;
    made.implicitTls = scheme == "smtps";
    return made;
}

// The time is taken in UTC, which is why the zone can be the fixed "+0000".
std::string rfc5322Now() {
    // Mail dates need the English names whatever the locale, so they come from tables. The indexes
    // match struct tm: tm_wday counts from Sunday as 0 and tm_mon from January as 0.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                  utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

// The boundary must not occur inside a part. Both parts are base64, which has no "_", so "=_"
// cannot turn up in their data; the 24 random digits also set messages apart from each other. At
// 35 characters it stays below MIME's limit of 70.
std::string freshBoundary() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string boundary = "=_quorvane_";
    for (int i = 0; i < 24; ++i) {
        boundary += "0123456789abcdef"[digit(random)];
    }
    return boundary;
}

// Goes by the last extension alone, in any case, and never looks into the file: "Report.PDF" is
// "application/pdf".
std::string contentType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".pdf") {
        return "application/pdf";
    }
    if (extension == ".txt") {
        return "text/plain";
    }
    return "application/octet-stream";
}

/// A quoted MIME parameter value.
std::string quotedParameter(std::string_view value) {
    std::string out = "\"";
    // The loop keeps the temporary string from oneLine() alive until it ends.
    for (const char c : oneLine(value)) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The reading position of one transfer. It does not own the text, which must stay alive and
// unchanged until perform() returns.
struct Upload {
    const std::string* data;
    size_t at = 0;
};

// The libcurl read callback: copies as much as fits and moves on. With a buffer of 64 bytes, a
// message of 100 bytes goes out as 64 and 36; a further call returns 0, which tells libcurl that
// the data has ended.
size_t readUpload(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    const size_t room = size * count;
    const size_t left = upload->data->size() - upload->at;
    const size_t n = std::min(room, left);
    std::memcpy(buffer, upload->data->data() + upload->at, n);
    upload->at += n;
    return n;
}

}  // namespace

// Returns the first problem as text for people, or an empty string when server, sender and
// recipient are all usable. Name, subject, body and attachment are not looked at here.
std::string mailSettingsGap(const MailMessage& message) {
    // An empty text counts as blank as well, since nothing is found in it. This only selects the
    // "not set" wording; text that merely has a blank in it goes on to the stricter checks.
    const auto blank = [](const std::string& text) {
        return text.find_first_not_of(" \t") == std::string::npos;
    };
    if (blank(message.server)) {
        return "The mail server is not set.";
    }
    if (serverUrl(message.server).url.empty()) {
        return "The mail server \"" + oneLine(message.server) + "\" is not a usable server name.";
    }
    if (blank(message.senderAddress)) {
        return "The sender address is not set.";
    }
    if (!usableAddress(message.senderAddress)) {
        return "The sender address \"" + oneLine(message.senderAddress) +
               "\" is not a usable e-mail address.";
    }
    if (blank(message.recipient)) {
        return "The recipient address is not set.";
    }
    if (!usableAddress(message.recipient)) {
        return "The recipient address \"" + oneLine(message.recipient) +
               "\" is not a usable e-mail address.";
    }
    return {};
}

// The date and boundary are passed in, so equal input gives equal bytes. `wire` is assigned only
// on success and `error` only on failure.
bool composeMail(const MailMessage& message, const std::string& date, const std::string& boundary,
                 std::string& wire, std::string& error) {
    // The attachment is read completely before any header is built, so a file that cannot be read
    // ends the call with nothing composed.
    std::string attachment;
    if (!message.attachment.empty()) {
        std::ifstream in(message.attachment, std::ios::binary);
        if (!in) {
            error = "The attachment " + message.attachment.string() + " cannot be read.";
            return false;
        }
        attachment.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "The attachment " + message.attachment.string() + " cannot be read.";
            return false;
        }
    }
    std::string out;
    out += "Date: " + date + "\r\n";
    out += "From: ";
    if (!message.senderName.empty()) {
        out += displayName(message.senderName) + " ";
    }
    // The address goes in unescaped, which relies on mailSettingsGap() having accepted it
    // beforehand.
    out += "<" + message.senderAddress + ">\r\n";
    out += "To: <" + message.recipient + ">\r\n";
    out += "Subject: " + headerText(message.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    // Begins with its own headers and the empty line that ends them. Without an attachment these
    // simply continue the message's header; with one they become the header of the first part.
    const std::string textPart =
        "Content-Type: text/plain; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" +
        base64Lines(crlfLines(message.body));
    if (message.attachment.empty()) {
        out += textPart;
    } else {
        const std::string name = message.attachment.filename().string();
        // The quotes are required, as the boundary contains "=". The empty line ends the message
        // header, and the sentence after it is seen only by readers that do not know MIME.
        out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
        out += "This is a message in MIME format.\r\n";
        out += "--" + boundary + "\r\n" + textPart;
        // A boundary has to start on a new line. That holds because the text part ends with CR LF:
        // crlfLines() never returns empty text, so base64Lines() yields at least one line.
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + contentType(message.attachment) +
               "; name=" + quotedParameter(name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=" + quotedParameter(name) + "\r\n\r\n";
        out += base64Lines(attachment);
        // The two closing dashes mark the end of the last part. With an empty attachment this line
        // still starts fresh, after the empty line that ends the part's header.
        out += "--" + boundary + "--\r\n";
    }
    wire = std::move(out);
    return true;
}

SmtpMailSender::SmtpMailSender(SmtpOptions options) : m_options(std::move(options)) {}

MailResult SmtpMailSender::send(const MailMessage& message) {
    MailResult result;
    if (std::string gap = mailSettingsGap(message); !gap.empty()) {
        result.error = std::move(gap);
        return result;
    }
    std::string wire;
    if (!composeMail(message, rfc5322Now(), freshBoundary(), wire, result.error)) {
        return result;
    }
    // The URL cannot be empty here, because mailSettingsGap() has already parsed the same server
    // text and refused an unusable one.
    const ServerUrl server = serverUrl(message.server);
    CurlEasy curl;
    if (!curl.valid()) {
        result.error = "The mail client could not be started.";
        return result;
    }
    curl.configure(m_options.caFile, m_options.connectTo, m_options.timeout,
                   m_options.connectTimeout);
    CURL* handle = curl.handle();
    curl_easy_setopt(handle, CURLOPT_URL, server.url.c_str());
    if (!server.implicitTls) {
        // TLS when the server offers it; without a login nothing secret crosses otherwise.
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    }
    const std::string from = "<" + message.senderAddress + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    // curl_slist_append() copies the text, so the temporary string may go; the list itself is not
    // copied by libcurl and has to last until perform() is done.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.recipient + ">").c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
    // Points at the local `wire`, which must not be changed from here until the transfer has
    // ended.
    Upload upload{&wire, 0};
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(wire.size()));
    std::string error;
    // No login is set on this handle, so there is no password to mask and an empty Secret is
    // passed.
    const CURLcode code = curl.perform(error, Secret());
    // Freed before the result is looked at, so both the failing and the successful way out release
    // it.
    curl_slist_free_all(recipients);
    if (code != CURLE_OK) {
        result.error = error;
        return result;
    }
    result.ok = true;
    return result;
}

// Neither checks nor composes the message: one with an unusable address or a missing attachment is
// recorded too, and the answer does not depend on it.
MailResult RecordingMailSender::send(const MailMessage& message) {
    m_sent.push_back(message);
    return m_result;
}

}  // namespace quorvane::platform
