#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

// --- the texts of the adjustment journal ---------------------------------------------------
inline constexpr std::string_view kAdjustmentsDoneText = "Inventory Adjustment is done.";
/// Shown when another workstation holds a journal row for every try; the row stays pending.
inline constexpr std::string_view kAdjustmentBusyText =
    "This adjustment is being processed at another workstation. It was not applied.";

/// How often a journal row's lock is asked for before it is passed over.
inline constexpr int kJournalLockAttempts = 1000;

/// The transaction types of the journal `invadj`.
enum class AdjustmentType : int64_t {
    Receipt = 1,
    ReturnToVendor = 2,
    TransferIn = 3,
    TransferOut = 4,
    OutOfStock = 5,
    OnOrder = 6,
    PhysicalCount = 7,
};

/// The type's name in the list line, padded to twenty characters; twenty blanks for a
/// type outside 1 to 7.
[[nodiscard]] std::string TransDesc(int64_t transtype);

/// What applying one journal row came to.
enum class AdjustmentOutcome {
    Applied,           // counted, logged and stamped now
    AppliedElsewhere,  // another workstation applied (or deleted) it first: nothing done
    NoStockRecord,     // its SKU has no stock record: left pending, with the warning
    Busy,              // its lock or its stock record's stayed held elsewhere: left pending
};

/// What the session keeps for the journal (Session::part<AdjustmentJournalState>()).
struct AdjustmentJournalState {
    /// Called inside a row's transaction after its count moved and before its stamp, with
    /// its `invadjnum`; a throw undoes the row. For fault tests.
    std::function<void(int64_t invadjnum)> beforeStamp;
};

/// Applies the current row of the open journal `invadj` (Update_SKUMAST_and_INVADJ_Tables_
/// For_One_Adjustment). The row is claimed under its record lock and read again there, so
/// a row another workstation applied meanwhile is left alone. The count, its log row (an
/// on-hand row without an order number, flagged as an adjustment when `fromJournal`), the
/// cleared ignore-inventory flag (`cleariginv`) and the stamp (`datedone` today,
/// `vendornum`, and for a count `onhand_b4` and `variance`) are one transaction. After the
/// commit a row with `release_bo` runs the back-order release `BkORels`, which may close
/// and reopen the data set's tables. A SKU without a stock record shows the warning (unless
/// `noMessage`) and writes the error-log warning.
[[nodiscard]] AdjustmentOutcome applyAdjustment(core::Session& session, bool fromJournal,
                                                bool noMessage);

/// applyAdjustment: true when the row is applied (now or by another workstation), false
/// when it stays pending (no stock record, or held elsewhere).
[[nodiscard]] bool Update_SKUMAST_and_INVADJ_Tables_For_One_Adjustment(core::Session& session,
                                                                       bool fromJournal = false,
                                                                       bool noMessage = false);

/// Counts the pending rows due today or earlier and, after the question, applies each of
/// them in table order; the rows are gathered first and found again after each
/// back-order release. Returns 0.
int ExitAndProcess(core::Session& session);

}  // namespace quorvane::inventory
