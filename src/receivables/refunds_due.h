#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace quorvane::receivables {

/// The work table of the payments marked refunded today, for the refund data loop.
inline constexpr std::string_view kRefundDueBatch = "temp_refunddue_batch";

/// The history line Mark Refunded appends to an order: "Refund was marked as paid on ",
/// today MM/DD/YYYY, " by User: " and the login ID.
[[nodiscard]] std::string refundMarkedLine(core::Session& session);

/// The orders (not cancelled) whose payment has a refund due, with their customer's name
/// and phone, into `srchtemp` in the order `ordernum`. Returns the number selected.
[[nodiscard]] int64_t selectRefundsDue(core::Session& session);

/// One order chosen on the review, with the payment it was listed under.
struct RefundChoice {
    int64_t ordernum = 0;
    int64_t paynum = 0;
};

/// What one Mark Refunded wrote.
struct RefundsMarked {
    /// Orders that took the history line.
    int64_t orders = 0;
    /// Payments cleared (`refunddue` false, `ovpyrefdt` today).
    int64_t payments = 0;
    /// Payments passed over because their refund was already marked when read (a run that
    /// died half way, another workstation): neither they nor their orders were written.
    int64_t alreadyMarked = 0;
    /// Payments whose rows another user held locked: nothing of them was written.
    std::vector<int64_t> inUse;
};

/// Marks the refunds of the chosen orders as paid, one transaction per payment, the
/// payments in the order their first order comes in `choices`. Inside it the payment is
/// read as stored (under its row lock): while its `refunddue` is still set, each chosen
/// order of it that is still in `orders` takes the history line, then the payment loses
/// `refunddue` and takes `ovpyrefdt` today; when it is already cleared the payment and its
/// orders are passed over. A payment no longer in `payments` still gives its orders their
/// line and counts them, with no payment written. So a run killed half way leaves each
/// payment whole or untouched, and a rerun marks no payment twice.
[[nodiscard]] RefundsMarked markRefunded(core::Session& session,
                                         const std::vector<RefundChoice>& choices);

/// `temp_refunddue_batch` made anew: a copy of every `payments` row whose `ovpyrefdt` is
/// today, in ascending `paynum`, open in a work area under its name. Returns the rows.
[[nodiscard]] int64_t buildRefundDueBatch(core::Session& session);

}  // namespace quorvane::receivables
