#pragma once

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

/// Client 62's card-batch building (`ccbatch_wexmoor`): up to two rows per order, one for
/// each card part of its payment that still needs the batch's action.
namespace quorvane::card_batches::wexmoor {

/// Rebuilds the rows of the batch card_processors::batchRun().batchno from the selected
/// orders in `srchtemp`: a row per part still needing the batch (`subpaynum` 1 and 2,
/// `paynumch` "ID-<row id> PN-<payment>"). Commits per chunk of orders. 0; -1 when the split
/// of shared payments failed, a payment could not be created (the rows made before stay), or,
/// after a message, a row of the batch was already sent (nothing changed).
[[nodiscard]] int UpdCCBt(core::Session& session);

}  // namespace quorvane::card_batches::wexmoor
