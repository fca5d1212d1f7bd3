#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

// The batch actions the card-batch screen (`ccbatch`) and the review screen (`ccbchrps`)
// share. Each takes the batch's BatchLock for its work and does nothing when another
// workstation holds it (after the message kBatchInUse); none may be called while the caller
// holds that batch's lock itself.

/// Which screen runs an action, for the few places where the two differ.
enum class BatchScreenKind {
    /// The card-batch screen: the evaluators also mark `srchtemp`, the batch flag word
    /// ("processed"/"settled") is passed to them, and the return counts run under
    /// `cfg.dfsettlecc` or a settlement batch.
    Batch,
    /// The review screen: the evaluators leave `srchtemp` alone and are passed "SETTLED" or
    /// "AUTHORIZED"; "INET" has its stub; Release Unresolved also sets the orders' hold
    /// reason and the header's `failedcnt`; PC Charge, Federal Blue, Nextday Funding, NCharge
    /// and PSOBilling run the return counts under `cfg.dfsettlecc` only.
    Review,
};

/// What the batch's `ccbhinfo` row says, read afresh; a batch without a header reads as
/// one whose request was not created, whose answer was not evaluated and whose processor
/// name is empty.
struct BatchHeader {
    bool exists = false;
    bool createdreq = false;
    bool procans = false;
    bool onhold = false;
    bool canceled = false;
    bool settlebtch = false;
    bool forcesettl = false;
    std::string ccprocess;
    int64_t sentcnt = 0;
    int64_t successcnt = 0;
    int64_t failedcnt = 0;
};
[[nodiscard]] BatchHeader readBatchHeader(core::Session& session, int64_t batchno);

/// The batch has rows that were sent and are neither processed, settled nor failed.
[[nodiscard]] bool hasUnresolvedRows(core::Session& session, int64_t batchno);
/// "Release Unresolved?" is offered: the header is not on hold, its request was created and
/// the batch has unresolved rows.
[[nodiscard]] bool releaseUnresolvedOffered(core::Session& session, int64_t batchno);
/// Some row of the batch was sent: the batch is never built again (its rows are resolved
/// by their answers, Release Unresolved or Cancel).
[[nodiscard]] bool batchHasSentRows(core::Session& session, int64_t batchno);

/// The six counts of a batch's rows; `flag` ("processed" or "settled") is the field that
/// counts a row as done. Letter N rows count as "Non CC" only, never as invalid cards.
struct BatchCounts {
    /// Failed with a letter other than N, false in the flag, not sent.
    int64_t invalid = 0;
    /// False in the flag, not sent, not failed.
    int64_t ready = 0;
    /// Letter N and false in the flag.
    int64_t nonCard = 0;
    /// Sent and failed.
    int64_t failed = 0;
    /// True in the flag.
    int64_t succeeded = 0;
    /// Sent.
    int64_t sent = 0;
};
[[nodiscard]] BatchCounts countBatchRows(core::Session& session, int64_t batchno,
                                         std::string_view flag);

/// How Put On Hold ended.
enum class HoldOutcome {
    /// The answer was evaluated already (message), or the batch is worked elsewhere.
    Refused,
    /// The request was not created, or the user answered No: `onhold` is unchanged.
    NotHeld,
    /// The header's `onhold` was set.
    Held,
};
/// Put On Hold: refused once the answer was evaluated; after a created request the two
/// messages and the question (Yes sets `onhold`); then, whatever was answered, the offer to
/// rename a leftover ICVerify answer file (CheckToRenameAnsFile).
[[nodiscard]] HoldOutcome putBatchOnHold(core::Session& session, int64_t batchno);

/// How Cancel ended.
enum class CancelOutcome {
    /// The answer was evaluated already (message), or the batch is worked elsewhere.
    Refused,
    /// The user answered No to the question after a created request: nothing changed.
    Declined,
    /// The header is `canceled`, the open rows failed with letter C, the orders' histories
    /// tell it (and their pending holds are cleared when the user chose so); the screen
    /// closes after " Batch has been cancelled. ".
    Cancelled,
};
/// Cancel: the question after a created request, the rows failed, the pending question
/// over the batch's orders, the orders' history lines, CheckToRenameAnsFile and the closing
/// message; rows, header and orders change in one transaction.
[[nodiscard]] CancelOutcome cancelBatch(core::Session& session, int64_t batchno);

/// Release Unresolved: the count message and the question, then every unresolved row failed
/// and its order (when not pending) pended with hold code "CCB#" + the batch number and a
/// history line; on the review screen the pended orders also get their hold reason and the
/// header's `failedcnt` becomes the batch's failed rows. Only for a header not on hold whose
/// request was created. The number of rows released (0 when none, on No, or refused).
[[nodiscard]] int64_t releaseUnresolved(core::Session& session, int64_t batchno,
                                        BatchScreenKind screen);

/// How an answer evaluation ended.
enum class EvaluateOutcome {
    /// No evaluator for the header's processor (kUnknownProcessor shown), or the batch is
    /// worked elsewhere.
    Unsupported,
    /// The evaluator applied nothing (it showed why); the header is as it was.
    Failed,
    /// The answer was applied and the batch finished (finishAnswer).
    Applied,
};
/// "Eval. Answer": the evaluator of the processor stored in the batch's header (empty is
/// ICVerify; client 62's ICVerify evaluator; "INET" on the review screen), with the
/// selection flag `fromcustpscreen` set on the batch screen (not for PC Charge), then on
/// success finishAnswer with `onhold` cleared and the record locks of the batch's tables
/// released.
[[nodiscard]] EvaluateOutcome evaluateBatchAnswer(core::Session& session, int64_t batchno,
                                                  BatchScreenKind screen);

/// The return counts are due after an answer of this processor: `cfg.dfsettlecc` is set or
/// the batch is a settlement batch (on the review screen, for PC Charge, Federal Blue,
/// Nextday Funding, NCharge and PSOBilling, `cfg.dfsettlecc` only).
[[nodiscard]] bool returnCountsDue(core::Session& session, std::string_view ccprocess,
                                   bool settlebtch, BatchScreenKind screen);

/// The screen the evaluator `procsetlfield` word comes from: "SETTLED" and "AUTHORIZED" are
/// the review screen's, any other word the batch screen's.
[[nodiscard]] BatchScreenKind screenOfFlagWord(std::string_view procsetlfield);

/// Records an applied answer in the batch's header: `procans` set (and `onhold` cleared when
/// `clearOnHold`), and the return counts (Updcnts) run when returnCountsDue says so, in one
/// transaction (inside the caller's when it runs in one: an evaluator may call it within its
/// last chunk so the answer and the counts land together). The counts run only when this
/// call is the one that sets `procans`, so calling it again after the evaluator did counts
/// nothing twice. A missing header shows " Warning!  Record not found in ccbhinfo.dbf for
/// this batch! ". Clears BatchRun::waitingforicv. Returns 0, or -1 without a header.
int finishAnswer(core::Session& session, int64_t batchno, bool clearOnHold, BatchScreenKind screen);

/// What the card-batch screen hands to the build and the request: its switches and choices.
struct BatchRequestInputs {
    /// The batch was started as a settlement batch (`settlebatch`).
    bool settlementBatch = false;
    /// The processor chosen in the screen's list.
    std::string processor;
    /// The card-type filter text ("All CC Types", "None" or method keys).
    std::string cardTypes;
    /// The "Force Settlement Transactions?" switch.
    bool forcesettl = false;
    /// The duplicate-forcing switch (nothing on the screen turns it on).
    bool forcedups = false;
    /// What builds the rows: UpdCCBt when empty (client 62's screen passes its own).
    int (*builder)(core::Session& session) = nullptr;
};

/// "Create CC File": builds the batch's rows with UpdCCBt under the screen's switches. -1
/// without building once a row of the batch was sent (message kBatchAlreadySent), when the
/// batch is worked elsewhere, or when the build failed; 0 when built.
[[nodiscard]] int buildBatch(core::Session& session, int64_t batchno,
                             const BatchRequestInputs& inputs);

/// How "Create Req. File" ended.
enum class RequestOutcome {
    /// The batch is worked elsewhere, or its build failed: nothing sent.
    Refused,
    /// No processor has the name (kNoProcessorSupport shown), or the writer created nothing:
    /// the header stays without `createdreq`.
    NotCreated,
    /// An ICVerify request went out and its answer was not evaluated: the batch waits.
    Waiting,
    /// A file or post request went out: the batch is on hold until "Eval. Answer".
    OnHold,
    /// The answer was evaluated with the request (PC Charge, ICVerify at once, client 53's
    /// settlement billing file).
    Answered,
};
/// "Create Req. File": first the staged requests of the batch are recovered, and the batch
/// is built when `built` is false and none of its rows was sent (`built` then becomes true);
/// the header gets its fields before the writer of `inputs.processor` runs; after a request
/// the header records it, the orders of every row carry the batch number, a split credits
/// batch gets its header, and then by the kind of exchange the ICVerify wait and evaluation,
/// the PC Charge finish, the hold of the file kinds or the final billing file.
[[nodiscard]] RequestOutcome createRequestFile(core::Session& session, int64_t batchno,
                                               const BatchRequestInputs& inputs, bool& built);

/// Gives back the record locks the batch screens hold on the batch's customers, orders,
/// payments and batch tables (the customer locks of the selection and the building). The
/// BatchLock stays.
void releaseBatchRecordLocks(core::Session& session);

/// `cfg.dfsettlecc` as it stands now: the installation authorises and settles in one pass.
[[nodiscard]] bool defaultSettle(core::Session& session);

/// The hold code of Release Unresolved: "CCB#" + the batch number.
[[nodiscard]] std::string unresolvedHoldCode(int64_t batchno);

/// The message texts of these actions, blanks included.
namespace batch_texts {
inline constexpr std::string_view kHoldAnswered =
    "You cannot put a batch On Hold that has already processed the answer file.";
inline constexpr std::string_view kCancelAnswered =
    "You cannot cancel a batch that has already processed the answer file.";
inline constexpr std::string_view kRequestCreated =
    "A request file was created for this batch. The answer file has not yet been processed.";
inline constexpr std::string_view kHoldOverwrite =
    "Putting this batch On Hold will allow other batches to overwrite any existing answer "
    "file.";
inline constexpr std::string_view kHoldQuestion =
    " You should NOT put a batch On Hold unless you are sure the answer file is not available.  "
    "Still put it On Hold?";
inline constexpr std::string_view kCancelQuestion =
    " You should NOT cancel a batch unless you are sure it did not get processed through your "
    "processor or you can have duplicate charges.  Still cancel?";
inline constexpr std::string_view kPendingQuestionTail =
    " orders are marked as PENDING hold. Remove the PENDING hold flag for all orders in this "
    "batch?";
inline constexpr std::string_view kCancelHistory =
    " This order was part of a credit card batch that had the request file created and then "
    "canclled. By: ";
inline constexpr std::string_view kCancelled = " Batch has been cancelled. ";
inline constexpr std::string_view kUnresolvedFound =
    " Orders have been found that were sent to the credit card processor and no answer has "
    "been received.  ";
inline constexpr std::string_view kReleaseQuestion =
    " Release these orders from this batch and PEND them?";
inline constexpr std::string_view kWillPend = "Dravik will PEND these orders. Hold Code: ";
inline constexpr std::string_view kPendHistory =
    " Pended order because of we did not receive an answer back from the credit card "
    "processor.  Investigate before processing again. ";
inline constexpr std::string_view kDuplicateChargeReason =
    "Inc. CC Batch - may be duplicate charge";
inline constexpr std::string_view kHeaderMissing =
    " Warning!  Record not found in ccbhinfo.dbf for this batch! ";
inline constexpr std::string_view kOrderMissing =
    "ERROR: Unable to locate ORDERS record for ccbatch.ordernum = ";
inline constexpr std::string_view kBatchAlreadySent =
    "Orders of this batch were sent to the credit card processor.  The batch cannot be built "
    "again.";
inline constexpr std::string_view kFilteredBy = "This batch was filtered by credit card types:  ";
}  // namespace batch_texts

}  // namespace quorvane::card_batches
