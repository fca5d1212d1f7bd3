#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The ICVerify request writer of a batch: one request line per open row, written under a
/// staging name, the rows marked sent, then published as icver<NNN>.req. The count of rows
/// sent, or -1 after its message.
int64_t icvreq(core::Session& session, int64_t batchno, std::string_view procsetlfield);

/// The wait for ICVerify's answer file (form `icvw4ans`).
void icvw4ans(core::Session& session);

/// The ICVerify answer evaluator of a batch: 0 when the answer was applied, -1 otherwise.
int icvans(core::Session& session, int64_t batchno, std::string_view procsetlfield);

/// Client 62's ICVerify answer evaluator (references "ID-<id> PN-<paynum>", two-part
/// payments).
int icvans_wexmoor(core::Session& session, int64_t batchno, std::string_view procsetlfield);

}  // namespace quorvane::card_processors
