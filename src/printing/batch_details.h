#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

inline constexpr std::string_view kPrintDetailsQuestion =
    "Print a list of all the picking tickets in this batch?";
inline constexpr std::string_view kNoGiftCards = "There are no gift cards to print in this batch.";
inline constexpr std::string_view kClearBatchQuestion =
    "Clear the batch information from these orders (this can cause duplicate orders in the "
    "warehouse)?";
inline constexpr std::string_view kOrdersUnprinted = " Orders marked 'un-printed'. ";
inline constexpr std::string_view kReprintStatusText = "Reprint Picking Tickets for this batch.";

/// The batch list printed from the details (and by the run before a batch of client 64).
inline constexpr std::string_view kBatchListLayout = "batchps";

/// Declares `batchps`, the list of a batch's orders (the chosen orders' report `stemp` is the
/// card batches' own).
void registerBatchDetailsLayouts(platform::ReportCatalog& catalog);

/// The reprint list's statuses (`srchtemp.prt_status`).
inline constexpr std::string_view kStatusPrinted = "Printed";
inline constexpr std::string_view kStatusNotPrinted = "Not Printed";
inline constexpr std::string_view kStatusPendingHold = "Pending Hold";

/// The header values of one print batch, as the history's current row holds them.
struct BatchHeaderValues {
    int64_t psbatchnum = 0;
    platform::Date prtdate;
    std::string prttime;
    int64_t totalatt = 0;
    int64_t totalprted = 0;
    int64_t sordernum = 0;
    int64_t eordernum = 0;
};

/// The header values of the current row of an open history table (`pstemp`); all empty when
/// it stands on no row.
[[nodiscard]] BatchHeaderValues headerOfCurrentRow(const platform::Table& pstemp);

/// The history line Clear Batch adds to an order: "Print batch info cleared. Batch#:" and
/// the batch number right-aligned in ten characters.
[[nodiscard]] std::string clearedBatchLine(int64_t batchno);

/// `TempOrd` of "View Details", opened in its work area: the bill-to customer's first and
/// last name and every field of `orders`, for each order of the batch whose customer
/// exists, in order-number order.
platform::Table& buildViewDetails(core::Session& session, int64_t batchno);
/// `TempOrd` of "Print Details": also the customer's city and state, in batch-sequence
/// order, `printed` true for an order with a print date.
platform::Table& buildPrintDetails(core::Session& session, int64_t batchno);
/// The reprint list `srchtemp` (any open one is dropped first): one row per order of the
/// batch whose customer exists, in batch-sequence order, with its print status and its
/// starting choice ("Yes" for an order without a print date).
platform::Table& buildReprintList(core::Session& session, int64_t batchno);
/// `t_gftcrd`: every field of `orders` plus `gwcharge`, one row per order of the batch with
/// a gift message and at least one gift-wrap line, in order-number order.
platform::Table& buildGiftCards(core::Session& session, int64_t batchno);

/// Takes the batch off its orders in one transaction under the `prbatch` run lock: print
/// date and time and the slip stamp emptied, the history line added, the batch number set
/// to 0. Returns the number of orders cleared; -1 (after the run lock's message) when
/// another workstation runs a batch, nothing written.
[[nodiscard]] int64_t clearBatchInfo(core::Session& session, int64_t batchno);

/// The read-only browse window of "View Details" over `TempOrd`, closed by F10.
class BatchOrdersBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "batch_print_details_browse";
    explicit BatchOrdersBrowse(core::Session& session);
};

/// The batch details' own calls into the reprint screen: the launcher passes the standard
/// one, tests a scripted one.
struct BatchDetailsCalls {
    /// Opens the reprint screen for the batch over the reprint list `srchtemp`.
    std::function<void(core::Session&, int64_t batchno)> reprint;
};

/// The batch details `batch_print_batch_details` of the history's current batch: its header
/// frozen at opening, the batch's orders viewed or printed as a list, the reprint of chosen
/// orders, the reprint of its gift cards, and Clear Batch.
class BatchDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "batch_print_batch_details";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kHeading = "Batch Print Details";

    /// The screen over the current row of `pstemp` (whose values it keeps).
    BatchDetails(core::Session& session, BatchDetailsCalls calls);

    /// Slip word + " Reprint".
    const std::string& caption() const { return m_caption; }
    const BatchHeaderValues& header() const { return m_header; }

    /// "View Details": the batch's orders in a read-only browse window.
    void viewDetails();
    /// "Print Details": the question, then `batchps` with the printer dialog.
    void printDetails();
    /// "Finish/RePrint": the reprint list built and the reprint screen opened.
    void finishReprint();
    /// "Reprint Gift Cards": the count question and `giftcard`, one card per order.
    void reprintGiftCards();
    /// "Clear Batch": the question and clearBatchInfo.
    void clearBatch();
    void exit() { close(); }

private:
    core::Session& m_session;
    BatchDetailsCalls m_calls;
    std::string m_caption;
    BatchHeaderValues m_header;
};

/// Opens the batch details on the current row of `pstemp`; the reprint screen is opened
/// through `calls` (the standard reprint screen when empty).
void batch_print_batch_details(core::Session& session, BatchDetailsCalls calls = {});

}  // namespace quorvane::printing
