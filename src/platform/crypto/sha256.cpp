/*
 * Computes SHA-256 digests as hexadecimal text, from a string or from a file read in blocks. Both
 * public functions use the same helpers in order: startedContext(), update() for each piece of
 * data, then finishedHex(), after which the context takes no more data. OpenSSL failures throw,
 * while an unreadable file gives nullopt.
 */
#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace quorvane::platform {

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext startedContext() {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("OpenSSL cannot compute a SHA-256 digest");
    }
    return context;
}

void update(EVP_MD_CTX* context, const char* data, size_t size) {
    if (EVP_DigestUpdate(context, data, size) != 1) {
        throw std::runtime_error("OpenSSL cannot compute a SHA-256 digest");
    }
}

std::string finishedHex(EVP_MD_CTX* context) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1 || length != digest.size()) {
        throw std::runtime_error("OpenSSL cannot compute a SHA-256 digest");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const unsigned char byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

}  // namespace

std::string sha256Hex(std::string_view text) {
    DigestContext context = startedContext();
    update(context.get(), text.data(), text.size());
    return finishedHex(context.get());
}

std::optional<std::string> fileSha256Hex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    DigestContext context = startedContext();
    std::array<char, 64 * 1024> buffer{};
    // A short last block makes read() fail, yet gcount() still tells its size: 100000 bytes arrive
    // as 65536 and then 34464. An empty file skips the loop and gives the digest of no bytes.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        update(context.get(), buffer.data(), static_cast<size_t>(in.gcount()));
        if (in.eof()) {
            break;
        }
    }
    // A read error ends the loop as the end of the file does; without this check the digest of a
    // partly read file would be returned.
    if (in.bad()) {
        return std::nullopt;
    }
    return finishedHex(context.get());
}

}  // namespace quorvane::platform
