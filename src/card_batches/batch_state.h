#pragma once

#include <string>

#include "platform/store/date.h"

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

    // The selection's criteria, set by the loop before each new batch and edited on the
    // selection screen.
    /// `prospectsororders`: what the selection is of ("Orders").
    std::string prospectsororders = "Orders";
    /// `activeonly`: active customers only.
    bool activeonly = true;
    /// `unprocessedonly`: orders whose payment is not yet processed only.
    bool unprocessedonly = true;
    /// `pickodrbtn`: the order kind, 1 "Exclude Returns", 2 "All orders", 3 "Zero Value Orders
    /// Only", 4 "Returns Only".
    int pickodrbtn = 1;
    /// `usedaterange`, `begdate`, `enddate`: the order-date range and its inclusive bounds.
    bool usedaterange = false;
    platform::Date begdate;
    platform::Date enddate;
    /// `drangedisplay`: "All Dates" or the two dates joined by " - ".
    std::string drangedisplay = "All Dates";
    /// `overnightonly`: overnight and second-day orders only.
    bool overnightonly = false;
    /// `selitems`, `itemlist`: orders holding one of the items listed (separated by blanks).
    bool selitems = false;
    std::string itemlist;
    /// `usesourcekey`, `advertlist`: orders of one source key.
    bool usesourcekey = false;
    std::string advertlist;
};

/// The session's card-batch values.
[[nodiscard]] CardBatchState& cardBatchState(core::Session& session);

}  // namespace quorvane::card_batches
