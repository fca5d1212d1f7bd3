/*
 * Turns a clear card number into the five card columns of a customer row, and finds or decrypts it
 * again from them. Both writers take their values from cardColumns(), so a table row and a memory
 * copy get the same fields, and neither is touched when it gives none. Encryption and decryption
 * must use the same context, and stored and sought hashes must both be made from the digits alone.
 * The writers report a vault that cannot be opened, while the readers just return an empty result.
 */
#include "customers/customer_card.h"

#include <vector>

#include "core/field_input.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/value.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

using FieldValues = std::vector<std::pair<std::string, Value>>;

platform::CardVault* vaultOf(core::Session& session, bool showFailure) {
    std::string error;
    platform::CardVault* vault = session.context().cardVault(error);
    if (vault == nullptr && showFailure) {
        session.ui().message("Unable to open the card key file: " + error);
    }
    return vault;
}

/// The card columns for a number: all blank for an empty text; nullopt (message shown) for
/// a text that is no card number or when the vault cannot be opened.
std::optional<FieldValues> cardColumns(core::Session& session, std::string_view clearNumber) {
    const std::string trimmed = platform::alltrim(clearNumber);
    if (trimmed.empty()) {
        // Blank columns need no encryption, so a card can be cleared even when the vault cannot be
        // opened.
        return FieldValues{{"cardnum", Value("")},
                           {"cardnum_enc", Value("")},
                           {"cardnum_hmac", Value("")},
                           {"cardnum_first6", Value("")},
                           {"cardnum_last4", Value("")}};
    }
    // An empty first-six result marks a text that is no card number. Testing it here keeps such a
    // text from reaching the vault.
    if (platform::cardFirst6(trimmed).empty()) {
        session.ui().message("Invalid credit card number.");
        return std::nullopt;
    }
    platform::CardVault* vault = vaultOf(session, true);
    if (vault == nullptr) {
        return std::nullopt;
    }
    // Spaces and dashes are dropped before anything is derived: "4111 1111 1111 1111" gives
    // sixteen digits, "411111" and "1111", the same as when typed without gaps.
    const std::string digits = core::digitsOf(trimmed);
    return FieldValues{
        {"cardnum", Value(platform::maskCardNumber(digits))},
        {"cardnum_enc", Value(vault->encrypt(digits, kCustCardContext))},
        {"cardnum_hmac", Value(vault->keyedHash(digits))},
        {"cardnum_first6", Value(platform::cardFirst6(digits))},
        {"cardnum_last4", Value(platform::cardLast4(digits))},
    };
}

}  // namespace

bool storeCustomerCard(core::Session& session, Table& cust, std::string_view clearNumber) {
    std::optional<FieldValues> columns = cardColumns(session, clearNumber);
    if (!columns || cust.eof()) {
        return false;
    }
    cust.replace(*columns);
    return true;
}

bool setCustomerCard(core::Session& session, Record& row, std::string_view clearNumber) {
    std::optional<FieldValues> columns = cardColumns(session, clearNumber);
    if (!columns) {
        return false;
    }
    for (const auto& [name, value] : *columns) {
        row.set(name, value);
    }
    return true;
}

std::optional<platform::Secret> customerCardNumber(core::Session& session, const Record& row) {
    // A row whose layout lacks the column counts as one without a card.
    if (!row.has("cardnum_enc")) {
        return std::nullopt;
    }
    const std::string stored = platform::alltrim(row.get("cardnum_enc").text());
    if (stored.empty()) {
        return std::nullopt;
    }
    platform::CardVault* vault = vaultOf(session, false);
    if (vault == nullptr) {
        return std::nullopt;
    }
    std::string error;
    // The error text is not passed on, so the caller cannot tell a failed decryption from a
    // missing number.
    return vault->decrypt(stored, error, kCustCardContext);
}

std::string customerCardHash(core::Session& session, std::string_view clearNumber) {
    const std::string digits = core::digitsOf(clearNumber);
    if (digits.empty()) {
        return {};
    }
    platform::CardVault* vault = vaultOf(session, false);
    return vault != nullptr ? vault->keyedHash(digits) : std::string();
}

bool seekCustomerByCard(core::Session& session, Table& cust, std::string_view clearNumber) {
    const std::string hash = customerCardHash(session, clearNumber);
    // An empty hash must not be sought, because customers without a card have a blank
    // `cardnum_hmac`. It also returns before the table's order is changed.
    if (hash.empty() || !cust.setOrder("cardnum")) {
        return false;
    }
    return cust.seek(Value(hash), platform::SeekMode::Exact);
}

}  // namespace quorvane::customers
