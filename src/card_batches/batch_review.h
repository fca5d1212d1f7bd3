#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

inline constexpr std::string_view kReviewTitle = "Batch Payment Processing Reports";
inline constexpr std::string_view kFirstBatchText = " This is the first batch...";
inline constexpr std::string_view kLastBatchText = " This is the Last batch...";
inline constexpr std::string_view kEnableAnswerQuestion =
    " Enabling the answer button will allow you process an anwser file from before.  It is "
    "important that you are sure that this file is for this batch number. Continue? ";
inline constexpr std::string_view kShippingExportQuestion =
    "Export shipping address information for this batch?";
inline constexpr std::string_view kShippingExportPrompt = "Save As:";
inline constexpr std::string_view kShippingExportDone = "The export file has been created.";
/// The work table Browse Batch shows.
inline constexpr std::string_view kBrowseRows = "ccbchrps_browse";

/// The six counts of the shown batch (each over its rows; "processed" is the row's
/// `processed`, "sent" its `senttoicv`).
struct ReviewCounts {
    int64_t invalid = 0;    // failed, letter not N, not processed, not sent
    int64_t ready = 0;      // not processed, not sent, not failed
    int64_t nonCard = 0;    // letter N, not processed
    int64_t failed = 0;     // sent and failed
    int64_t processed = 0;  // processed
    int64_t sent = 0;       // sent
};

/// What `LoadCCBhInfo` makes of a batch's header.
struct ReviewStatus {
    std::string bstatus = "Inactive";
    bool needtoreadanswer = false;
    std::string btype = "Authorization";
    std::string ccprocess;
};

struct BatchHeader;

/// `LoadCCBhInfo`'s reading of a header, first matching row wins: none "Inactive", cancelled
/// "Cancelled", on hold "On Hold" (answer to read), request and answer with every sent row
/// answered "Completed", request "Incomplete" (answer to read), else "New".
[[nodiscard]] ReviewStatus reviewStatus(const BatchHeader& header);

/// The review screen `ccbchrps` of one existing batch: its status and counts, back and next
/// through the batches, the answer evaluation (F7 enables it for any batch), Put On Hold,
/// Cancel and Release Unresolved through the batch actions shared with the batch screen, the
/// bad-card report, the batch report screen, Browse Batch and, for client 64, the shipping
/// export. It never creates a request.
class BatchReview : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "ccbchrps";

    /// Opens on `batchno` (-1: the highest batch number present): counts, status, the
    /// Release Unresolved test of the opening, F7 bound.
    BatchReview(core::Session& session, int64_t batchno);
    ~BatchReview() override;
    BatchReview(const BatchReview&) = delete;
    BatchReview& operator=(const BatchReview&) = delete;

    std::string_view formName() const override { return kFormName; }

    [[nodiscard]] int64_t batchno() const { return m_batchno; }
    [[nodiscard]] int64_t maxbatch() const { return m_maxbatch; }
    [[nodiscard]] const ReviewStatus& status() const { return m_status; }
    [[nodiscard]] const std::string& bstatus() const { return m_status.bstatus; }
    [[nodiscard]] bool needtoreadanswer() const { return m_status.needtoreadanswer; }
    [[nodiscard]] const std::string& btype() const { return m_status.btype; }
    [[nodiscard]] const ReviewCounts& counts() const { return m_counts; }
    /// The latest `batchdate` of the shown batch's rows; empty without rows.
    [[nodiscard]] platform::Date batchDate() const { return m_batchDate; }

    /// " Current batch being processed: " and the number in "99999", and the like.
    [[nodiscard]] std::string batchNumberText() const;
    [[nodiscard]] std::string batchDateText() const;
    /// A count in "999,999".
    [[nodiscard]] static std::string countText(int64_t count);
    /// The header's processor followed by " processing:".
    [[nodiscard]] std::string processorHeading() const;

    // --- what may be used ---------------------------------------------------------------
    [[nodiscard]] bool evalAnswerEnabled() const;
    [[nodiscard]] bool holdEnabled() const;
    [[nodiscard]] bool cancelEnabled() const;
    [[nodiscard]] bool releaseEnabled() const;
    /// Back, next, the reports, Browse Batch and the shipping export (all but the exit
    /// button after the batch was put on hold here).
    [[nodiscard]] bool othersEnabled() const { return !m_heldHere; }
    [[nodiscard]] bool shippingExportVisible() const;

    // --- commands -------------------------------------------------------------------------
    /// Reads the shown batch's header into the status. Returns 0.
    int LoadCCBhInfo();
    /// The counts and the batch date of the shown batch, read again.
    void refresh();
    void back();
    void next();
    /// F7: the question; Yes enables "Eval. Answer" for the shown batch. Returns 0.
    int EnableICVans();
    /// A key typed on the screen ("F7"): true when a binding took it.
    [[nodiscard]] bool pressKey(std::string_view key);
    void evalAnswer();
    void putOnHold();
    /// Cancel; the screen closes once the batch is cancelled.
    void cancel();
    void releaseUnresolved();
    void printBadCards();
    void previewBadCards();
    void batchReport();
    void browseBatch();
    /// Client 64: the shipping addresses of the batch's rows as comma-separated text.
    void shippingExport();
    /// The exit button and the close box: F7 released, `ccbatch` and `ccbhinfo` closed.
    void exit();

private:
    /// Shows `batchno` (the same batch again keeps its F7 permission and success lock).
    void step(int64_t batchno);
    void readCounts();
    void releaseKeys();

    core::Session& m_session;
    int64_t m_batchno = 0;
    int64_t m_maxbatch = 0;
    ReviewStatus m_status;
    ReviewCounts m_counts;
    platform::Date m_batchDate;
    bool m_releaseEnabled = false;
    bool m_answerAllowed = false;  // F7 answered Yes for the shown batch
    bool m_evaluated = false;      // an evaluation of the shown batch succeeded
    bool m_heldHere = false;       // put on hold on this screen
    bool m_keysPushed = false;
};

/// Browse Batch: the shown batch's rows, card numbers masked, read-only.
class BatchBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "ccbchrps_browse";
    explicit BatchBrowse(core::Session& session);
};

/// The rows of Browse Batch in a work table under kBrowseRows (replacing one): `ordernum`,
/// `paynum`, `ccbatchnum`, `firstname`, `lastname`, `approval`, `failed`, `cardtype`,
/// `cardnum` (masked), `sales_id`, `clerk`, in order-number order. Returns the row count.
int64_t buildBrowseRows(core::Session& session, int64_t batchno);

/// The shipping export's file: the header line, then one line per row of the batch whose
/// order and ship-to customer exist (text in double quotes, the card number masked). The
/// number of rows written; nothing is written and 0 returned without rows; -1 after a message
/// when the file cannot be written.
int64_t writeShippingExport(core::Session& session, int64_t batchno, const std::string& file);

/// The review screen of the batch card_processors::batchRun().batchno (-1: the highest).
/// The batch the review screen opens on: the caller's memory variable `batchno` when it set
/// one (the batch-processing panel passes -1, the latest batch), else the run's batch.
[[nodiscard]] int64_t reviewBatchNumber(core::Session& session);

void ccbchrps(core::Session& session);

}  // namespace quorvane::card_batches
