#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
}  // namespace quorvane::platform

namespace quorvane::clubs {

inline constexpr std::string_view kBuildingCardRowsText =
    "Evaluating order records and building the CC Batch file...";
inline constexpr std::string_view kCardRowsUpdatedText = " CC Batch table updated. ";

/// `Add2CCBatch`: the card-batch row of a club order and its payment (transaction code
/// "C6", the batch `batch`, the payment's card as stored), numbered `ccbatchid`.
[[nodiscard]] platform::Record Add2CCBatch(core::Session& session, const platform::Record& order,
                                           const platform::Record& payment, int64_t batch,
                                           int64_t ccbatchid);

/// The body of `updoccbt`, in the caller's transaction and without messages: the batch's
/// rows that this builder made before are deleted, except those of orders accepted since
/// (rows sent to the card software or belonging to a card batch are always kept), and a row
/// is appended for each unprocessed, not cancelled order of the batch, in table order. An order
/// without its payment gets none; its message " ERROR 767 …" is added to `notices`.
void buildClubCardRows(core::Session& session, int64_t ocordernum, int64_t batch,
                       std::vector<std::string>& notices);

/// `updoccbt`: buildClubCardRows in one transaction, with the passing note and then its
/// messages and " CC Batch table updated. ". Returns 0.
int updoccbt(core::Session& session, int64_t ocordernum, int64_t batch);

/// True for a card-batch row that this builder made: never sent to the card software and
/// of no card batch.
[[nodiscard]] bool isClubBuiltRow(const platform::Record& row);

}  // namespace quorvane::clubs
