#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "order_dialogs/quick_review.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// The history list's work table.
inline constexpr std::string_view kCctemp = "cctemp";

/// The loop's answers in `choice`.
inline constexpr int kChoiceNewBatch = 1;
inline constexpr int kChoiceOpenBatch = 2;
inline constexpr int kChoiceSettleBatch = 3;
inline constexpr int kChoiceLeave = -1;

// The history list's texts.
inline constexpr std::string_view kHistoryHeading = "Credit Card Batch Processing";
inline constexpr std::string_view kHistoryTitle = " Credit Card Batch Processing History: ";
inline constexpr std::string_view kAuthorizeNewBatch = "Authorize A New Batch";
inline constexpr std::string_view kProcessNewBatch = "Process A New Batch";
inline constexpr std::string_view kSettleNewBatch = "Settle A New Batch";
inline constexpr std::string_view kAuthorizeStatus = "Authorize a new batch of credit cards";
inline constexpr std::string_view kSettleStatus = "Settle a new batch of credit cards";
inline constexpr std::string_view kNonOkOnly = "View non-OK batches only?";
inline constexpr std::string_view kBatchNotFound = " Batch number not found!";
/// The column headings, the two-line ones with a line break.
inline constexpr std::array<std::string_view, 8> kHistoryHeadings = {"Batch\nNo.",
                                                                     "Date and Time\nProcessed",
                                                                     "Number Of\nOrders Sent",
                                                                     "Number Of\nOrders Proc'd",
                                                                     "Batch\nDate",
                                                                     "Settle",
                                                                     "Processor",
                                                                     "Status"};

/// The status words of the list, before they are padded to ten characters.
inline constexpr std::string_view kStatusCancelled = "Cancelled";
inline constexpr std::string_view kStatusOnHold = "On Hold";
inline constexpr std::string_view kStatusIncomplete = "Incomplete";
inline constexpr std::string_view kStatusOk = "OK";

// The warning about the incomplete batch, in the order it shows them.
inline constexpr std::string_view kIncompleteHeading = "Warning! Incomplete Credit Card Batch";
inline constexpr std::array<std::string_view, 6> kIncompleteTexts = {
    "The following credit card batch did not complete the processing.  We are missing the "
    "answer file.",
    "This is normally caused by your processing software (I.E. ICVERIFY, PC Charge) terminating "
    "prematurely, or not running during the batch, and therefore not creating the .ANS OR .OUT "
    "file required.  Before you can create another batch, you need to clear the",
    "You can:",
    "If you are certain that your processor did not run, CANCEL this batch and delete the "
    "request file.",
    "If your credit card processing software terminated in the middle of processing, you will "
    "need to open the ANSWER file (.ANS or .OUT) file manually.",
    "Be aware that this can result in duplicate credit card charges or authorizations.  If you "
    "have more questions please call us before proceeding.",
};

/// A header's status word in the list, padded to ten: "Cancelled", else "On Hold", else
/// "Incomplete" for an answer not processed or one that left sent rows unanswered, else "OK".
[[nodiscard]] std::string batchStatusWord(const platform::Record& header);
/// The list line of a `cctemp` row (82 characters at most).
[[nodiscard]] std::string historyDescline(const platform::Record& row);

/// Rebuilds `cctemp` from every `ccbhinfo` row, newest batch first. Returns 0.
int LoadCCTemp(core::Session& session);

/// The number of the incomplete batch (request made; answer not processed; neither held nor
/// cancelled) created last, or 0. Shows nothing.
[[nodiscard]] int64_t lastIncompleteBatch(core::Session& session);
/// The number of the incomplete batch to go into, after its warning, or 0.
int64_t Incomplete_batch_check(core::Session& session);

/// The card-batch loop over the history list, run from the batch-processing panel.
void ccbatch_mainline(core::Session& session);
/// A new authorisation (or process) batch: the selection, then the selected orders. Returns 0.
int AuthNewBatch(core::Session& session);
/// A new settlement batch; client 62 runs its own selection only.
void SettleNewBatch(core::Session& session);
/// The batch of the current `cctemp` row on the review screen. Returns 0.
int EditBatch(core::Session& session);

/// One row of the history list.
struct HistoryRow {
    int64_t recno = 0;
    int64_t batchno = 0;
    std::string line;
    std::string status;  // trimmed
};

/// The history list `ccbhlist`: every batch header, newest first; sets `choice`.
class BatchHistoryList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ccbhlist";
    /// The opening: the temp folder current, `cctemp` rebuilt.
    explicit BatchHistoryList(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// Each time the screen becomes active: the new-batch buttons by `cfg.dfsettlecc`.
    void activate();
    std::string_view firstButtonCaption() const {
        return m_oneStep ? kProcessNewBatch : kAuthorizeNewBatch;
    }
    bool settleEnabled() const { return !m_oneStep; }
    /// "Browse", for the support login in debug mode.
    bool browseVisible() const;

    /// The rows shown (all, or the non-OK ones).
    const std::vector<HistoryRow>& rows() const { return m_shown; }
    int current() const { return m_current; }
    void setCurrent(int row);
    bool nonOkOnly() const { return m_nonOkOnly; }
    void setNonOkOnly(bool on);

    /// A double click or Enter on a row: `choice` 2, that row current in `cctemp`.
    void openRow(int row);
    void authorize();
    void settle();
    void exit();
    /// "Browse": the highlighted batch's header row, read-only.
    void browse();

private:
    void choose(int choice);
    void show();

    core::Session& m_session;
    std::vector<HistoryRow> m_all;
    std::vector<HistoryRow> m_shown;
    int m_current = -1;
    bool m_nonOkOnly = false;
    bool m_oneStep = false;
};

/// The warning `ccbatch_imcomplete_message`: its texts and one close button.
class IncompleteBatchWarning : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ccbatch_imcomplete_message";
    std::string_view formName() const override { return kFormName; }
};

/// Shows the warning until it is closed.
void ccbatch_imcomplete_message(core::Session& session);

/// "Browse" of the history list: a batch header row, read-only.
class BatchHeaderBrowse : public order_dialogs::RecordBrowse {
public:
    static constexpr std::string_view kFormName = "ccbhinfo_browse";
    BatchHeaderBrowse(core::Session& session, int64_t batchno);
};

}  // namespace quorvane::card_batches
