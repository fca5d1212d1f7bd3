#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/crypto/secret.h"

namespace quorvane::platform {

/// One libcurl easy handle with what every transfer of the program sets on it: the TLS
/// rules (peer and host verified, TLS 1.2 or later), the time limits, the connect-to list,
/// no signals, no redirects, and an error buffer. Internal to the net layer.
class CurlEasy {
public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    /// False when libcurl could not make a handle (out of memory).
    [[nodiscard]] bool valid() const { return m_handle != nullptr; }
    CURL* handle() { return m_handle; }

    /// Sets the shared options. `caFile` empty: the system's store only.
    void configure(const std::string& caFile, const std::vector<std::string>& connectTo,
                   std::chrono::milliseconds timeout, std::chrono::milliseconds connectTimeout);
    /// The login, as options (never in the URL).
    void setLogin(const std::string& user, const Secret& password);

    /// Runs the transfer; on failure `error` gets the client's text, with `password` masked
    /// should it ever appear in it.
    CURLcode perform(std::string& error, const Secret& password);

    /// A libcurl write callback that appends to the std::string given as its data.
    static size_t appendToString(char* data, size_t size, size_t count, void* target);

private:
    CURL* m_handle = nullptr;
    curl_slist* m_connectTo = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace quorvane::platform
