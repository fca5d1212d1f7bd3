/*
 * Keeps a text in one heap block shared by all copies of a Secret, zeroes it when the last owner
 * lets go, and compares two such texts in constant time for equal lengths.
 */
#include "platform/crypto/secret.h"

#include <sodium.h>

namespace quorvane::platform {

Secret::Secret(std::string text)
    : m_text(new std::string(std::move(text)), [](const std::string* held) {
          // The held copy is never changed; wiping it is its last use.
          auto* bytes = const_cast<std::string*>(held);
          sodium_memzero(bytes->data(), bytes->size());
          delete held;
      }) {}

const std::string& Secret::reveal() const {
    // A default-made or cleared Secret has no block; reveal() then refers to this shared empty
    // string.
    static const std::string kNone;
    return m_text ? *m_text : kNone;
}

bool operator==(const Secret& a, const Secret& b) {
    const std::string& left = a.reveal();
    const std::string& right = b.reveal();
    return left.size() == right.size() &&
           (left.empty() || sodium_memcmp(left.data(), right.data(), left.size()) == 0);
}

}  // namespace quorvane::platform
