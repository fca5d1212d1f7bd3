#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The PC Charge batch writer: sends the open rows one at a time, waits for each answer and
/// evaluates it at once. The count of rows, or -1 after its message.
int64_t cc_requestfile_pc_charge(core::Session& session, int64_t batchno,
                                 std::string_view procsetlfield);

/// The PC Charge evaluator of an answer left over from an interrupted run: 0 when it was
/// applied, -1 otherwise.
int cc_pc_charge_evaluate_ans(core::Session& session, int64_t batchno,
                              std::string_view procsetlfield);

}  // namespace quorvane::card_processors
