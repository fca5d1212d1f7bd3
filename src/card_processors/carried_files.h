#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "card_processors/answer_evaluation.h"
#include "card_processors/outside_requests.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The steps the exchanges whose files the user carries to and from the processor
/// (Authorize.Net, Triad, Total Trans) share beyond the outside processors' common ones.

/// A value as a request line carries it: without trailing blanks, without double quotes, tabs
/// and other control characters (which would break the line).
[[nodiscard]] std::string cleanFileValue(std::string_view value);
/// A text field of a record without trailing blanks; "" for a field the record lacks.
[[nodiscard]] std::string fieldText(const platform::Record& record, std::string_view field);

/// The request rows of the batch (requestRows with `sendable`); nullopt after "No un" + the
/// flag name + " orders found for this batch" when none is open.
[[nodiscard]] std::optional<RequestRows> openRequestRows(
    core::Session& session, int64_t batchno, std::string_view procsetlfield,
    const std::function<bool(const RequestRow&)>& sendable = {});

/// Writes one request file of the rows the writer can send, each row's line (or lines) made by
/// `lineOf`, after `heading`: sent by the card-batch protocol (sendRequestFile). With no row
/// to send, "No records were found for the request file." and the note on the rows left open
/// are shown and nothing is written. The rows written, nullopt when nothing was sent.
[[nodiscard]] std::optional<int64_t> sendCarriedRequest(
    core::Session& session, const OutsideProcessor& processor, int64_t batchno,
    std::string_view procsetlfield, const RequestRows& rows, const std::filesystem::path& target,
    std::string_view heading, const std::function<std::string(const RequestRow&)>& lineOf);

/// A row of the batch as the answer lookups need it.
struct BatchRowRef {
    int64_t recno = 0;
    int64_t paynum = 0;
};
/// The batch's rows by `key` (a numeric column: "ccbatchid", "ordernum"), read in one
/// statement; of several rows with one key, the first by row ID.
[[nodiscard]] std::map<int64_t, BatchRowRef> batchRowsBy(core::Session& session, int64_t batchno,
                                                         std::string_view key);

/// The answer the user picks in the dialog `title` (opened on `folder` when it is one), read
/// into its lines; nullopt after `missing` (no pick or no such file) or the reader's message.
[[nodiscard]] std::optional<std::vector<RawPair>> pickCarriedAnswer(core::Session& session,
                                                                    const std::string& title,
                                                                    const std::string& folder,
                                                                    std::string_view missing,
                                                                    std::filesystem::path& picked);

/// The common evaluation of the pairs with the return counts due for `processor`'s batches.
[[nodiscard]] std::optional<AnswerCounts> evaluateCarriedAnswer(
    core::Session& session, int64_t batchno, std::string_view procsetlfield,
    std::string_view processor, const std::vector<RawPair>& pairs, PairRules& rules);

/// Removes the request files (card data) of the batches whose sent rows all have their
/// answers, `targetOf` naming a batch's file.
void retireAnsweredRequests(core::Session& session, const std::set<int64_t>& batches,
                            const std::function<std::filesystem::path(int64_t)>& targetOf);

/// The closing steps of an evaluation: the completion message (left out when the answer held
/// no line at all), the failed rows' question and the lost rows.
void closeCarriedAnswer(core::Session& session, int64_t batchno, const AnswerStyle& style,
                        bool anyLine);

/// Moves an applied answer, masked, to `wanted` (a free name beside it when taken); a message
/// when it cannot (the answer then stays where it is).
void keepAnswerMasked(core::Session& session, const std::filesystem::path& answer,
                      const std::filesystem::path& wanted, std::string_view processor);

}  // namespace quorvane::card_processors
