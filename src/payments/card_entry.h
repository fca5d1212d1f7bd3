#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::payments {

// The card entry the payment screens share: the method and card-type lists of `pmtmthds`,
// the card-number check, the card-type choice and the expiry check.

inline constexpr std::string_view kDinersRefusedText =
    " We do not accept Diner's club.  Please ask for another credit card.";
inline constexpr std::string_view kUnrecognizableCardText =
    "You have entered an unrecognizable credit card number.";
inline constexpr std::string_view kCardDigitsOnlyText =
    "A credit card number holds digits only (and the dashes of its card type).";
inline constexpr std::string_view kCardTypeMismatchQuestion =
    "The card number you have entered is not correct for this type of card.  Do you want to "
    "change it?";

/// One row of `pmtmthds`, trimmed.
struct PaymentMethod {
    std::string name;  // pmtmethod
    std::string key;   // methodkey
    std::string mask;  // card-number mask of "9" and "-"
    std::string displayord;
    bool card = false;
};

/// The lists a payment screen builds from `pmtmthds` when it opens.
struct PaymentMethodLists {
    /// Every row that is not a card type, by `displayord` (empty ones first).
    std::vector<PaymentMethod> primary;
    /// `primary` without the card method "R".
    std::vector<PaymentMethod> second;
    /// The card-type rows with a `displayord`, by it.
    std::vector<PaymentMethod> cardTypes;
    /// Every method row and every card-type row in stored order, for the look-ups.
    std::vector<PaymentMethod> methodRows;
    std::vector<PaymentMethod> cardRows;

    /// The name of a method key among the method rows; "None" when none has it.
    [[nodiscard]] std::string methodName(std::string_view key) const;
    /// The key of a method name among the method rows; "" for "None" or an unknown name.
    [[nodiscard]] std::string methodKey(std::string_view name) const;
    /// The name of a card-type key among the card-type rows; "None" when none has it.
    [[nodiscard]] std::string cardTypeName(std::string_view key) const;
    /// The key of a card-type name among the card-type rows ("" for none).
    [[nodiscard]] std::string cardTypeKey(std::string_view name) const;
    /// The mask of a card-type name ("" when the type has none or is unknown). A name
    /// matches a row whose name begins with it, ignoring case, as the look-ups of
    /// `GetMopValue` do.
    [[nodiscard]] std::string maskOf(std::string_view cardTypeName) const;
};

/// Reads `pmtmthds` (opened when it is not open) into the lists.
[[nodiscard]] PaymentMethodLists loadPaymentMethods(core::Session& session);

/// The outcome of the card-number check of a card-number field.
struct CardNumberCheck {
    /// False when the field is not to be left (the message or question has been shown).
    bool accepted = false;
    /// The number kept: digits, dashes removed.
    std::string cardnum;
    /// The card type its first digits give ("Visa" ... or "None").
    std::string cardType;
    /// The mask of that type and the number laid out by it (ParseCCNum).
    std::string mask;
    std::string shown;
};

/// The card-number check of a field left with `shown`: the type from the first digits, the
/// Diner's Club refusal, the refusal of a number of no known type or with other characters
/// than digits, and the question when its length differs from the type's mask.
[[nodiscard]] CardNumberCheck checkCardNumber(core::Session& session, std::string_view shown,
                                              const PaymentMethodLists& lists);

/// What choosing a card type decided.
enum class CardTypeChoice {
    Taken,          // the type is taken; the number (if any) fits it
    Refused,        // Diner's Club: refused, the type stays as it was
    NumberCleared,  // the number did not fit and the user chose to enter another
    TypeRestored,   // the number did not fit and the user kept it: its own type is back
};
/// Choosing `chosen` in the card-type list while the card number `cardnum` is held.
[[nodiscard]] CardTypeChoice chooseCardTypeFor(core::Session& session, std::string_view chosen,
                                               std::string_view cardnum);

/// The expiry check of a field left with `typed`: a one-digit month gets a leading "0",
/// then validexpire. The expiry to keep, or nullopt after the refusal was shown.
[[nodiscard]] std::optional<std::string> checkExpiry(core::Session& session,
                                                     std::string_view typed);

}  // namespace quorvane::payments
