/*
 * Sends gathered form fields to one host as HTTPS posts and turns the outcome into an HttpsReply.
 * open() stores the host and login, addField() collects the fields, and the first post() builds
 * the connection from them; later posts reuse it and set only what differs per request. Because
 * the login is put on the handle just once, a new host or user has to go through open(), which
 * drops the old connection first. The fields survive a post, so calling post() again resends them.
 */
#include "platform/net/https_client.h"

#include "platform/net/curl_easy.h"

namespace quorvane::platform {

// Ties the header list to the handle: libcurl keeps only a pointer to the list, so it must live as
// long as posts are made with the handle.
struct HttpsClient::Connection {
    CurlEasy curl;
    curl_slist* headers = nullptr;

    // Freeing a null list does nothing, so this also holds when the handle was invalid and no
    // header was added.
    ~Connection() { curl_slist_free_all(headers); }
};

namespace {

// A ":" is refused because url() appends ":443" itself: "host:8443" would end up with two ports.
// The other characters would end the host part of the URL or turn it into a login.
bool validHost(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f || c == '/' || c == ':' || c == '@' || c == '?' ||
            c == '#' || c == '\\') {
            return false;
        }
    }
    return true;
}

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

HttpsClient::HttpsClient(HttpsOptions options) : m_options(std::move(options)) {}

// Defined here because destroying the unique_ptr needs the full Connection type, which the header
// only declares.
HttpsClient::~HttpsClient() = default;

bool HttpsClient::open(std::string_view host, std::string_view user, const Secret& password) {
    if (!validHost(host)) {
        return false;
    }
    // Runs after the check, so a refused host leaves the present connection and fields alone, and
    // before the new values are stored, since close() clears those members.
    close();
    m_host = std::string(host);
    m_user = std::string(user);
    m_password = password;
    return true;
}

void HttpsClient::addField(std::string name, std::string value) {
    m_fields.emplace_back(std::move(name), std::move(value));
}

std::string HttpsClient::url(std::string_view path) const {
    std::string url = "https://" + m_host + ":443";
    if (path.empty() || path.front() != '/') {
        url += '/';
    }
    url += path;
    return url;
}

HttpsReply HttpsClient::post(std::string_view path) {
    HttpsReply reply;
    if (m_host.empty()) {
        reply.result = -1;
        reply.error = "No HTTPS connection is open.";
        return reply;
    }
    if (!m_connection) {
        // The handle lives until close(), so a resend reuses the connection when it stands.
        m_connection = std::make_unique<Connection>();
        if (!m_connection->curl.valid()) {
            // An unusable handle is not kept, so the next post() tries to make a new one.
            m_connection.reset();
            reply.result = CURLE_OUT_OF_MEMORY;
            reply.error = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
            return reply;
        }
        CURL* handle = m_connection->curl.handle();
        m_connection->curl.configure(m_options.caFile, m_options.connectTo, m_options.timeout,
                                     m_options.connectTimeout);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
        if (!m_user.empty()) {
            m_connection->curl.setLogin(m_user, m_password);
        }
        m_connection->headers = curl_slist_append(
            m_connection->headers, "Content-Type: application/x-www-form-urlencoded");
        // A server that never answers "100 Continue" would only cost a second each post.
        m_connection->headers = curl_slist_append(m_connection->headers, "Expect:");
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_connection->headers);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlEasy::appendToString);
    }
    CURL* handle = m_connection->curl.handle();
    const std::string target = url(path);
    const std::string body = formBody(m_fields);
    curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
    // The size has to be set before the body: CURLOPT_COPYPOSTFIELDS copies at once and uses this
    // size to know how much.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, body.c_str());
    // Set anew for each post, as it points into this call's local reply; the pointer of the
    // previous post is dangling by now.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);

    const CURLcode code = m_connection->curl.perform(reply.error, m_password);
    // Read even after a failure: a reply cut off midway may already have brought its status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.httpStatus);
    // A libcurl failure outranks the status: a 200 reply that breaks off gives the libcurl number
    // in result, with 200 still in httpStatus.
    if (code != CURLE_OK) {
        reply.result = static_cast<int>(code);
    } else if (reply.httpStatus < 200 || reply.httpStatus >= 300) {
        reply.result = static_cast<int>(reply.httpStatus);
        reply.error = "HTTP status " + std::to_string(reply.httpStatus);
    }
    return reply;
}

void HttpsClient::close() {
    m_connection.reset();
    m_host.clear();
    m_user.clear();
    m_password.clear();
    m_fields.clear();
}

std::string HttpsClient::formEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    // Example: "a b&c" becomes "a+b%26c". Encoding "&", "=" and "+" keeps them apart from the
    // marks that formBody() and the blank rule put in.
    for (const char c : text) {
        if (unreserved(c)) {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0x0f];
        }
    }
    return encoded;
}

std::string HttpsClient::formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // A nonempty body means a field went before: each one adds at least its "=", even with an
        // empty name and value.
        if (!body.empty()) {
            body += '&';
        }
        body += formEncode(name);
        body += '=';
        body += formEncode(value);
    }
    return body;
}

}  // namespace quorvane::platform
