#pragma once

#include <cstdint>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::payments {

class PaymentValues;

/// Gives one order a `payments` row of its own (its total, the parent's card for a back
/// order or refund under `datacfg.useordercc`, its stored forms as kept, else no method or
/// card) and stamps the order, and with `stampWorkTable` its row of `COrdsTmp`, in one
/// transaction. False after the message when the order is missing, no payment number could be
/// had or the order is in use by another; nothing is then written.
bool Create_Payment_Record(core::Session& session, int64_t ordernum, bool stampWorkTable);

/// Under `datacfg.autocrpyrc`: gives each unpaid, not cancelled back order of the standard
/// orders the screen's list covers, paid by card without a second method, a payment of its
/// own. Run at the end of every save.
void Auto_Add_Payment_Records(PaymentValues& values);

/// The Enter key and double click of the refund-reason list: runs the select-reason action
/// of that open dialog.
void Select_Highlighted_Refund_Reason(core::Session& session);

}  // namespace quorvane::payments
