#pragma once

namespace quorvane::payments {

class PaymentValues;

/// One card charged at once through ICVerify for the payment on the screen (saved, so it
/// has its number): the request written, the answer waited for, read and filed. True when
/// the exchange came to an end the caller interprets (an answer read, or "NO RESPONSE"
/// when the user gave up before ICVerify took the request); false when it refused or no
/// answer was read.
[[nodiscard]] bool ProcessCC_ICV(PaymentValues& values);

/// The ICVerify answer in the screen's `approval`: approval, decline or an unknown code,
/// the flags, dates and history of the payment, its save and, on approval, the back-order
/// counters of the listed back orders. Returns 0.
int Check_Address_Verification(PaymentValues& values);

/// Lowers the catalog back-order counters of the items of the list's current order.
int UpdateBKCounts(PaymentValues& values);

/// One card charged at once through PC Charge for the payment on the screen. True when PC
/// Charge approved the card; the screen's `settlement` tells whether the exchange settled.
[[nodiscard]] bool ProcessCC_PCCharge(PaymentValues& values);

/// The card confirmation dialog (`send2icv`): true when the user chose to process the
/// card, with the settle, force-settlement and force-duplicate choices in the values.
[[nodiscard]] bool Send2ICV(PaymentValues& values);

namespace wexmoor {
/// The two-card screen's Process: the primary card through ICVerify.
int ProcessPayments(PaymentValues& values);
}  // namespace wexmoor

}  // namespace quorvane::payments
