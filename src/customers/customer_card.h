#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/crypto/secret.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::customers {

/// The vault context the card number of `cust` is encrypted under.
inline constexpr std::string_view kCustCardContext = "cust.cardnum";

/// Stores a customer's default card number in the current `cust` row (locked, or lockable):
/// `cardnum` the masked text, `cardnum_enc` the number encrypted, `cardnum_hmac` the keyed
/// hash of its digits, `cardnum_first6` and `cardnum_last4`. An empty text clears them all.
/// False (message shown, nothing written) when the vault cannot be opened.
[[nodiscard]] bool storeCustomerCard(core::Session& session, platform::Table& cust,
                                     std::string_view clearNumber);

/// The same columns set in a memory copy of a `cust` row (an importer's new row), for one
/// write with the rest of the row. False (message shown, nothing set) without a vault.
[[nodiscard]] bool setCustomerCard(core::Session& session, platform::Record& row,
                                   std::string_view clearNumber);

/// The clear card number of a `cust` row, decrypted; nullopt when the row holds none or it
/// cannot be decrypted (no vault, a wrong key, a changed value).
[[nodiscard]] std::optional<platform::Secret> customerCardNumber(core::Session& session,
                                                                 const platform::Record& row);

/// The keyed hash `cardnum_hmac` holds for a card number (its digits only); "" when the text
/// has no digits or the vault cannot be opened.
[[nodiscard]] std::string customerCardHash(core::Session& session, std::string_view clearNumber);

/// Seeks `cust` by a card number through the tag `cardnum` (keyed on `cardnum_hmac`); true
/// when found, `cust` on the row. The tag stays the controlling order.
[[nodiscard]] bool seekCustomerByCard(core::Session& session, platform::Table& cust,
                                      std::string_view clearNumber);

}  // namespace quorvane::customers
