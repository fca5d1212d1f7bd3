#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// Rebuilds the rows of the batch card_processors::batchRun().batchno from the selected
/// orders in `srchtemp` (settle switch `cardBatchState().settlecc`, card-type filter
/// `vc_cc_types`, forced settlement and duplicates, processor and flag from the run).
/// Building commits per chunk of orders; the orders given a payment or paid from their
/// account keep it, so a second build repeats neither. Client 62 builds with its own rows.
/// 0; -1 when the split of shared payments failed, or, after a message, when a row of the
/// batch was already sent (then nothing is changed).
[[nodiscard]] int UpdCCBt(core::Session& session);

/// Gives each unprocessed selected order that shares its payment with other orders a payment
/// of its own: the selected order keeps the shared payment with its share of the second
/// amount (and the cents left over), every other unprocessed order gets a copy with its
/// share. One transaction per shared payment. 0, or -1 after a message when a shared payment
/// is missing or no payment number could be had.
[[nodiscard]] int UnlinkOdrs(core::Session& session);

/// The expiry test of a batch row: true for an empty expiry ("" or "  /  ") and for a valid
/// MM/YY that is not past; false for a past month, a month outside 01-12 or a text that is
/// no expiry. No message.
[[nodiscard]] bool validexp2(core::Session& session, std::string_view expiry);

/// Update_Item_totals (client 53): the total of the current line of `items` (of `order`)
/// recomputed from quantity, unit price and discount, with the order's gift-wrap charge on the
/// line that carries it; only for an active line (status empty or "A"). The order total is
/// not recomputed.
void Update_Item_totals(core::Session& session, platform::Table& items,
                        const platform::Record& order);

}  // namespace quorvane::card_batches
