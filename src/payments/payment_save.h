#pragma once

#include <cstdint>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::payments {

class PaymentValues;

/// Writes what the payment screen holds: the `payments` row (made on the first save of a
/// new payment, which turns the screen to "EDIT"), the stamps of the covered orders in
/// `orders` and `COrdsTmp`, the account postings, the chargeback, the clubs, the customer's
/// card and the back orders' own payments. Every question comes before the first write and
/// every write is one transaction. 0 when saved (also, writing nothing, for an archived
/// order, and when an edited payment covering no order was deleted); -1 after the reason is
/// shown, with nothing written.
[[nodiscard]] int SavePayments(PaymentValues& values);

/// A customer comment for a chargeback of the payment, shown when the customer is opened.
/// False when no comment number can be had.
[[nodiscard]] bool Add_Cust_Comment_For_ChargeBack(core::Session& session, int64_t custnum,
                                                   int64_t paynum);

namespace wexmoor {
/// The two-card payment screen's save: as SavePayments with both parts and the two-part
/// rule.
[[nodiscard]] int SavePayments(PaymentValues& values);
}  // namespace wexmoor

}  // namespace quorvane::payments
