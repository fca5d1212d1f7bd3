#pragma once

#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::payments {

class PaymentValues;

/// Which payment screen a save serves: the standard one, or the two-card screen, whose
/// parts each carry their own processed and settled marks.
enum class PaymentSaveKind { Standard, TwoCard };

/// The refusal of a card method without a card type (the primary part's).
inline constexpr std::string_view kCardTypeNoneText =
    "You cannot leave the Card Type as 'NONE' if you select Credit Card as your payment "
    "method.";

/// The card-type check of a save: a "Diner's Club" type is refused (and emptied); otherwise
/// the key of the type named in `nameField` goes to `keyField`, and a card method without a
/// key is refused with `noTypeMessage`. False after the message.
[[nodiscard]] bool checkCardType(PaymentValues& values, std::string_view nameField,
                                 std::string_view keyField, std::string_view methodField,
                                 std::string_view noTypeMessage);

/// A logical field of a data-set settings row (`datacfg`, `settings_ccbatch`...), opened
/// when it is not open; false when the table or the field is missing.
[[nodiscard]] bool settingFlag(core::Session& session, std::string_view table,
                               std::string_view field);

/// True when an expiry text holds no date ("" or "  /  ").
[[nodiscard]] bool emptyExpiry(std::string_view exp);

/// The save after its screen's own checks: the method keys, the payment number of a new
/// payment, every question, then every write in one transaction. 0 when saved (also when an
/// edited payment covering no order was deleted); -1 after the reason is shown, with no
/// table and no working value changed (a number taken for a new payment stays used).
[[nodiscard]] int writePayment(PaymentValues& values, PaymentSaveKind kind);

}  // namespace quorvane::payments
