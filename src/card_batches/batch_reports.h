#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The batch report screen for card_processors::batchRun().batchno.
void ccbatch_report(core::Session& session);
/// The failed rows of a batch, in failure-letter order (layout `CCFailed`); `output` is
/// "PRINT" or "PREVIEW".
void reportFailedRows(core::Session& session, int64_t batchno, std::string_view output);
/// The sent rows of a batch that got no answer (layout `CCLost`).
void reportLostRows(core::Session& session, int64_t batchno, std::string_view output);

}  // namespace quorvane::card_batches
