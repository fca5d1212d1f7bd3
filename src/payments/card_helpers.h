#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quorvane::payments {

/// The empty expiry text of a card ("  /  ").
inline constexpr std::string_view kEmptyExpiry = "  /  ";

/// One card brand: how it is named, its card type letter and the leading digits of its
/// numbers. The one table of brands that the payment screens, card batches and card files
/// read.
struct CardBrand {
    /// The brand's card type letter (`orders.cardtype`, `pmtmthds.methodkey`); "" when the
    /// brand has no payment method of its own.
    std::string_view letter;
    /// The name the payment screens look up as a prefix of `pmtmthds.pmtmethod`.
    std::string_view name;
    /// The name of the brand's payment method, as stored cards and older card files show it.
    std::string_view methodName;
    /// The leading digits of the brand's numbers, each a prefix; empty for a store card.
    std::span<const std::string_view> prefixes;
    /// The first digit the older rule of `GetCCtypeFromCCNum` reads; '\0' for none.
    char leadingDigit = '\0';
};

/// Every card brand, in the order they are tried.
[[nodiscard]] std::span<const CardBrand> cardBrands();
/// The brand whose prefix begins the digits of a card number; nullptr for none.
[[nodiscard]] const CardBrand* cardBrandByNumber(std::string_view cardNumber);
/// The brand of a card type letter (the argument begins with it); nullptr for none.
[[nodiscard]] const CardBrand* cardBrandByLetter(std::string_view cardType);

/// True when the expiry text is empty or not past; shows "Invalid credit card expiration
/// date." and returns false for a past month, a month outside 01-12 or a text that is not
/// MM/YY. `showMessage` false leaves the message to the caller.
[[nodiscard]] bool validexpire(core::Session& session, std::string_view expiry,
                               bool showMessage = true);
/// The expiry text one year later, under the century rule (05/99 gives 05/00); an empty or
/// unreadable text comes back unchanged.
[[nodiscard]] std::string AddAYearExp(std::string_view expiry);

/// The characters 0 to 9 of the text, in order.
[[nodiscard]] std::string NumbersOnly(std::string_view text);
/// The digits of a card number, as it is stored.
[[nodiscard]] std::string FixCardnum(std::string_view cardNumber);
/// The digits of a phone text as "(999) 999-9999:" followed by any further digits.
[[nodiscard]] std::string Strip_Then_Mask_Phone(std::string_view phone);
/// The run of digits that begins an address line; the first ten characters of the line
/// when it does not begin with a digit.
[[nodiscard]] std::string GetCustAddrNum(std::string_view addressLine);

/// The brand name of a card number for the payment screens, or "None".
[[nodiscard]] std::string CCTypeByNum(std::string_view cardNumber);
/// The payment-method name of a card number by its first digit, or "None".
[[nodiscard]] std::string GetCCtypeFromCCNum(std::string_view cardNumber);
/// The brand name of a card type letter, or "Unknown: " followed by the argument.
[[nodiscard]] std::string SpellCCName(std::string_view cardType);

/// The digits of a card number laid into a mask of "9" and "-"; an empty mask gives the
/// number unchanged, an invalid one shows "Invalid Credit Card Mask" for each bad character
/// and gives the number unchanged.
[[nodiscard]] std::string ParseCCNum(core::Session& session, std::string_view cardNumber,
                                     std::string_view mask);
/// The card number with every "-" removed.
[[nodiscard]] std::string ConCatCCNum(std::string_view cardNumber);
/// True when the code holds anything but blanks.
[[nodiscard]] bool ValidRelCode(std::string_view code);

/// The trimmed `wanted` field of the first `pmtmthds` row (in its current order) whose
/// `keyField` ("PMTMETHOD" or "METHODKEY", any case) begins with `value`, ignoring case;
/// with `cardsOnly` only card brands count. Empty text for another key field, an unknown
/// wanted field or no match. Opens `pmtmthds` for the call when it is not open; an open
/// table is left on the row found.
[[nodiscard]] std::string GetMopValue(core::Session& session, std::string_view wanted,
                                      std::string_view value, std::string_view keyField,
                                      bool cardsOnly = false);

}  // namespace quorvane::payments
