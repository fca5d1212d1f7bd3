#pragma once

#include <string>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The values the card-batch screens pass to one another through the session (the caller
/// sets them before it opens a screen and reads them afterwards). The values the request
/// writers and answer evaluators share with the screens are card_processors::BatchRun.
struct CardBatchState {
    /// `settlebatch`: the batch being started settles.
    bool settlebatch = false;
    /// `vc_cc_types`: the card-type filter ("All CC Types", "None", or method keys joined
    /// by ", ").
    std::string vc_cc_types = "All CC Types";
    /// `vc_cc_processor`: the processor chosen for a settlement selection, or empty.
    std::string vc_cc_processor;
    /// `choice`: what the history list asked the loop to do.
    int choice = 0;
    /// `processorders`: the selection ended with orders to process.
    bool processorders = false;
    /// `settlecc`: the rows of the batch being built settle.
    bool settlecc = false;
};

/// The session's card-batch values.
[[nodiscard]] CardBatchState& cardBatchState(core::Session& session);

}  // namespace quorvane::card_batches
