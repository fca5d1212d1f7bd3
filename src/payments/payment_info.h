#pragma once

#include <span>
#include <string_view>

#include "core/session.h"
#include "platform/store/table.h"

namespace quorvane::payments {

/// The 51 fields of a `payments` row that Fill_Payment_Info copies, in the system's order.
[[nodiscard]] std::span<const std::string_view> paymentInfoFields();

/// The fields Fill_Payment_Info writes: the 51 fields, each card field followed by the
/// columns that keep its safe forms (`payccnum_enc`, `payccnum_hmac`, `payccnum_first6`,
/// `payccnum_last4`, the same of `ccnum_2`, `paycvv2_enc`).
[[nodiscard]] std::vector<std::string> paymentInfoColumns(const platform::TableSchema& payments);

/// Fill_Payment_Info: when the current row of `table` has a `paynum` other than 0 and a
/// `payments` row has that number, copies the payment's fields into the row's fields of the
/// same names, in one write. Card fields travel as stored, with the columns of their safe
/// forms (nothing is decrypted). Without a payment number, or without such a payment, the
/// row is left as it is. `payments` is left in the order and on the row it stood on. Throws
/// std::invalid_argument (writing nothing) for a table that lacks one of the columns, a fault
/// of the program.
void Fill_Payment_Info(core::Session& session, platform::Table& table);

}  // namespace quorvane::payments
