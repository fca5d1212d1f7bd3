/*
 * Computes MD5 digests through OpenSSL's EVP interface and spells them as hexadecimal text; md5Hex
 * builds on md5Digest, so a failing OpenSSL makes both throw the same exception.
 */
#include "platform/crypto/md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace quorvane::platform {

std::array<unsigned char, 16> md5Digest(std::string_view text) {
    // The smart pointer frees the context on the throwing path as well as on return.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    std::array<unsigned char, 16> digest{};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size()) {
        // Only a broken OpenSSL gets here: the signature cannot be made at all.
        throw std::runtime_error("OpenSSL cannot compute an MD5 digest");
    }
    return digest;
}

std::string md5Hex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (const unsigned char byte : md5Digest(text)) {
        // The high half of the byte goes first: 0xa7 gives 'a' (0xa7 >> 4 is 10), then '7' (0xa7 &
        // 0x0f is 7).
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

}  // namespace quorvane::platform
