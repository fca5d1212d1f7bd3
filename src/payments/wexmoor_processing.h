#pragma once

namespace quorvane::payments {

class PaymentValues;

namespace wexmoor {

/// The two-card screen's ICVerify exchange for the primary card: true when it ran to its
/// end (an answer read, or "NO RESPONSE"), false when it stopped on an error.
[[nodiscard]] bool ProcessCC(PaymentValues& values);

/// Records the primary card's answer: only an answer beginning with "Y" approves; no address
/// verification. Returns 0.
int Check_address_Verification(PaymentValues& values);

}  // namespace wexmoor
}  // namespace quorvane::payments
