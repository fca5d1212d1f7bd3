#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quorvane::payments {

inline constexpr std::string_view kDinersClubRefusedText =
    " We do not accept Diner's club.  Please ask for another credit card.";
inline constexpr std::string_view kUnrecognizableCardText =
    "You have entered an unrecognizable credit card number.";
inline constexpr std::string_view kCardTypeMismatchQuestion =
    "The card number you have entered is not correct for this type of card.  Do you want to "
    "change it?";

/// What the card-number check made of a number as typed.
struct CardNumberCheck {
    /// The field may be left.
    bool accepted = false;
    /// The number kept: the typed text without dashes and outer blanks.
    std::string cardnum;
    /// The card type the first digits give ("Visa" ... or "None").
    std::string typeName;
    /// The number laid out by the type's mask (the typed text when it is not accepted or
    /// empty).
    std::string shown;
};

/// The mask of a card type by its name among the card rows of `pmtmthds`; "" for none.
[[nodiscard]] std::string cardTypeMask(core::Session& session, std::string_view typeName);
/// The digits a card type's mask holds (its characters that are not dashes); 0 for none.
[[nodiscard]] int maskDigits(std::string_view mask);

/// The card-number check of the payment screens, run when a card-number field is left:
/// the type follows the first digits; Diner's Club, a number the digits name no type for
/// and a number holding anything but digits, dashes and blanks are refused with their
/// message; a digit count that differs from the type's mask asks whether it is meant (No
/// refuses). Shows the messages and questions.
[[nodiscard]] CardNumberCheck checkCardNumber(core::Session& session, std::string_view typed);

/// The expiry check of the payment screens: a four-character text gets a leading "0", then
/// validexpire. The expiry kept, or nullopt after "Invalid credit card expiration date.".
[[nodiscard]] std::optional<std::string> checkExpiry(core::Session& session,
                                                     std::string_view typed);

}  // namespace quorvane::payments
