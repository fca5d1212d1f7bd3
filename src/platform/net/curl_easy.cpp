/*
 * Wraps a libcurl easy handle: one-time library setup, connection and TLS options, login, and a
 * transfer whose error text has the password masked. The constructor creates the handle,
 * configure() and setLogin() store options on it, and perform() runs the transfer with them. The
 * connect-to list and the error buffer are members because libcurl keeps pointers to them between
 * these calls.
 */
#include "platform/net/curl_easy.h"

#include <mutex>

namespace quorvane::platform {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    // Threads creating their first handles at the same time wait here until the global setup is
    // done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string masked(std::string text, const Secret& password) {
    // An empty search text matches at every position, so the loop below would never end.
    if (password.empty()) {
        return text;
    }
    const std::string& clear = password.reveal();
    for (size_t at = text.find(clear); at != std::string::npos; at = text.find(clear, at)) {
        text.replace(at, clear.size(), Secret::kMasked);
        // Continues after the inserted mask, so the mask itself is never searched.
        at += Secret::kMasked.size();
    }
    return text;
}

}  // namespace

CurlEasy::CurlEasy() {
    initialiseCurlOnce();
    m_handle = curl_easy_init();
}

CurlEasy::~CurlEasy() {
    // The handle goes first, as it still refers to the list freed after it.
    if (m_handle != nullptr) {
        curl_easy_cleanup(m_handle);
    }
    curl_slist_free_all(m_connectTo);
}

void CurlEasy::configure(const std::string& caFile, const std::vector<std::string>& connectTo,
                         std::chrono::milliseconds timeout,
                         std::chrono::milliseconds connectTimeout) {
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Keeps libcurl from using signals for timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.empty()) {
        // The file given is the only trust: the system's folder of certificates is left out.
        curl_easy_setopt(m_handle, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(m_handle, CURLOPT_CAPATH, nullptr);
    }
    curl_slist_free_all(m_connectTo);
    m_connectTo = nullptr;
    for (const std::string& entry : connectTo) {
        m_connectTo = curl_slist_append(m_connectTo, entry.c_str());
    }
    // Set even when the list is empty, so that the handle drops its pointer to the list just
    // freed.
    curl_easy_setopt(m_handle, CURLOPT_CONNECT_TO, m_connectTo);
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(connectTimeout.count()));
}

void CurlEasy::setLogin(const std::string& user, const Secret& password) {
    // libcurl copies both strings, so the arguments need not outlive this call.
    curl_easy_setopt(m_handle, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(m_handle, CURLOPT_PASSWORD, password.reveal().c_str());
}

CURLcode CurlEasy::perform(std::string& error, const Secret& password) {
    // Cleared first so that a message from an earlier transfer is not reported again; if libcurl
    // leaves it empty, the general text for the code is used.
    m_errorBuffer[0] = '\0';
    const CURLcode code = curl_easy_perform(m_handle);
    error.clear();
    if (code != CURLE_OK) {
        error = masked(m_errorBuffer[0] != '\0' ? std::string(m_errorBuffer)
                                                : std::string(curl_easy_strerror(code)),
                       password);
    }
    return code;
}

// Has the form of a libcurl write callback; target must point to a std::string. Returning fewer
// bytes than were given would make libcurl abort the transfer.
size_t CurlEasy::appendToString(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace quorvane::platform
