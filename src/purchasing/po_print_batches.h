#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class PrintJob;
class Record;
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

// --- tables ---------------------------------------------------------------------------------
inline constexpr std::string_view kPoBatchesInfo = "purchase_order_batches_info";
inline constexpr std::string_view kPoBatchDetails = "purchase_order_batches";
/// The batch list's copy of the headers, newest first.
inline constexpr std::string_view kTempPoBatches = "temp_po_batches";
/// The selection of purchase orders to print.
inline constexpr std::string_view kPoSelection = "srchtemp";
/// The rows the details screen prints or shows.
inline constexpr std::string_view kTempPo = "temp_po";

// --- texts ----------------------------------------------------------------------------------
inline constexpr std::string_view kBatchListTitle = "Purchase Order Batches";
inline constexpr std::string_view kFilterByDate = "Filter batches by date:";
inline constexpr std::string_view kNewPrintBatchCaption = "New Print Batch";
inline constexpr std::string_view kNewPrintBatchTip =
    "Display all purchase orders available for printing";
inline constexpr std::string_view kNoPosToPrint = " No purchase orders found to print. ";
inline constexpr std::string_view kLockingVendors = " Locking vendor records...";
inline constexpr std::string_view kSelectionTitle = "Batch Purchase Order Printing";
inline constexpr std::string_view kShowSelectedOnly = "Show selected purchase orders only?";
inline constexpr std::string_view kPrintReportQuestion =
    "Print report of the selected purchase orders?";
inline constexpr std::string_view kPrintPosQuestion = "Print selected purchase orders?";
inline constexpr std::string_view kNoBatchNumber =
    "Unable to get a Purchase Order Batch number.  Process will be aborted.";
inline constexpr std::string_view kStartPrinting = "START PRINTING";
inline constexpr std::string_view kCompleted = "COMPLETED";
inline constexpr std::string_view kVendorMissingEnd =
    ".  Print was unsuccessful because the vendor no. was not found in the VENDOR table.";
inline constexpr std::string_view kPoMissingEnd =
    ".  Print was unsuccessful because the P.O. no. was not found in the PORDERS table.";
/// The end of the log line of a purchase order whose print job the printer refused.
inline constexpr std::string_view kJobRefusedEnd =
    ".  Print was unsuccessful because the print job was not accepted.";
inline constexpr std::string_view kDetailsTitle = "Batch Print Details";
inline constexpr std::string_view kPrintDetailsQuestion =
    "Print a list of all the purchase orders in this batch?";

/// The report layouts of the batches.
inline constexpr std::string_view kSelectionLayout = "purchase_order_print_selection";
inline constexpr std::string_view kDetailsLayout = "purchase_order_batches_details";

/// What one purchase order's document is printed from: the order (its `porders` row and its
/// vendor's), the lines in `po_itemtemp`, and the ship method's name.
struct PoDocumentRequest {
    int64_t po_number = 0;
    int64_t vendornum = 0;
    std::string lc_shipvia_description;
};

/// Adds one purchase order's document to a print job, the lines already in `po_itemtemp`;
/// false when it could not be laid out (the job is then spoiled and prints nothing).
using PoDocumentPrinter =
    std::function<bool(core::Session&, platform::PrintJob&, const PoDocumentRequest&)>;

/// What the batches print through, set once when the session is put together; an empty
/// printer prints the purchase order document (addBatchPoDocument).
struct PoBatchSteps {
    PoDocumentPrinter printDocument;
};
[[nodiscard]] PoBatchSteps& poBatchSteps(core::Session& session);

/// The purchase order document of the data set (its custom form when one is set, else
/// `purchase_order`) over the lines the batch put into `po_itemtemp`; false when it was not
/// added to the job.
bool addBatchPoDocument(core::Session& session, platform::PrintJob& job,
                        const PoDocumentRequest& request);

/// A date and time as the batch log writes it: "MM/DD/YYYY HH:MM:SS AM" (12-hour).
[[nodiscard]] std::string poBatchLogTime(const platform::DateTime& when);
/// An amount to whole units under the picture "$$$,$$$" (7 characters, the dollar sign
/// next to the first digit; asterisks when it does not fit).
[[nodiscard]] std::string wholeDollars(platform::Decimal amount);
/// The display line of a selection row (`listbox`).
[[nodiscard]] std::string poSelectionListbox(const platform::Record& row);

/// Rebuilds `temp_po_batches` from the batch headers whose `print_dttm` lies from `start` at
/// midnight to midnight after `end` (an empty start sets no lower bound), newest batch first,
/// and stands it on its first row. Returns the rows.
int64_t buildTempPoBatches(core::Session& session, platform::Date start, platform::Date end);

/// The vendor locks of a new selection, given back (those taken here only) when it ends.
class VendorLocks {
public:
    explicit VendorLocks(core::Session& session) : m_session(session) {}
    ~VendorLocks() { release(); }
    VendorLocks(const VendorLocks&) = delete;
    VendorLocks& operator=(const VendorLocks&) = delete;

    /// Locks the vendor's row with one try; true when this session holds it now. A vendor
    /// that is not there is no lock to take: true.
    [[nodiscard]] bool lock(int64_t vendornum);
    void release();
    [[nodiscard]] size_t held() const { return m_recnos.size(); }

private:
    core::Session& m_session;
    std::vector<int64_t> m_recnos;
};

/// "New Print Batch" steps 1 to 4: `srchtemp` rebuilt with every purchase order never
/// printed and its vendor (a missing vendor leaves the vendor's fields blank), in order-number
/// order; the first `psbatchsiz` (0 becomes 200 and is stored) "Yes", the rest "No "; the
/// "Yes" rows' vendors locked in `locks`, rows whose vendor is locked elsewhere dropped.
/// Returns the rows left, or -1 after " No purchase orders found to print. ".
int64_t selectNewPoBatch(core::Session& session, VendorLocks& locks);

/// "Finish/RePrint": `srchtemp` rebuilt with the purchase orders last printed in the batch,
/// all "Yes". Returns the rows.
int64_t selectPoBatchReprint(core::Session& session, int64_t pobatchnum);

/// Recounts a batch header from its detail rows (counts, first and last order), inside the
/// caller's transaction; `closing` (the end of a run) also makes it "COMPLETED" when every
/// row is successful. False when the header is missing.
bool recountPoBatch(core::Session& session, int64_t pobatchnum, bool closing);

enum class PoBatchMode { New, Old };

/// What a Print Purchase Orders run did.
struct PoBatchRun {
    int64_t pobatchnum = 0;  // -1 when no batch could be had (the message was shown)
    int64_t printed = 0;     // purchase orders stamped in this run
    int64_t failed = 0;      // rows logged unsuccessful (missing order or vendor, refused job)
    bool stopped = false;    // a print job was refused; the rows after it were not tried
};

/// Print Purchase Orders after its question: the batch taken (New) or checked (Old), then
/// every "Yes" row of `srchtemp` printed, each in a print job of its own. A purchase order
/// and its detail row are stamped, and the header's counts recounted, in one transaction only
/// once its job was accepted; a missing order or vendor gets its log line. A refused job is
/// logged and ends the run. The closing recount decides "COMPLETED".
PoBatchRun printPoBatch(core::Session& session, PoBatchMode mode, int64_t pobatchnum);

// --- the screens ----------------------------------------------------------------------------

/// One row of the batch list.
struct PoBatchRow {
    int64_t pobatchnum = 0;
    platform::DateTime print_dttm;
    int64_t num_attmpt = 0;
    int64_t num_print = 0;
    int64_t start_po = 0;
    int64_t end_po = 0;
    std::string prt_status;
};

/// The batch list `purchase_order_batches`.
class PurchaseOrderBatches : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "purchase_order_batches";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the last ten days (a range none of the listed choices names).
    explicit PurchaseOrderBatches(core::Session& session);

    const std::vector<PoBatchRow>& rows() const { return m_rows; }
    /// The named range; none while the screen shows its opening ten days.
    std::optional<core::ReportRange> range() const { return m_range; }
    platform::Date begdate() const { return m_start; }
    platform::Date enddate() const { return m_end; }
    void chooseRange(core::ReportRange range);
    /// A date changed: the range becomes "Custom" and the list is rebuilt.
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    void pickBegdate();
    void pickEnddate();

    /// Choosing a row: its details screen, then the list rebuilt.
    void openRow(int row);
    /// "New Print Batch".
    void newPrintBatch();
    void exit();

private:
    void rebuild();

    core::Session& m_session;
    std::vector<PoBatchRow> m_rows;
    std::optional<core::ReportRange> m_range;
    platform::Date m_start;
    platform::Date m_end;
};

/// The selection and printing screen `purchase_order_print_selection` over `srchtemp`.
class PurchaseOrderPrintSelection : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "purchase_order_print_selection";
    std::string_view formName() const override { return kFormName; }

    PurchaseOrderPrintSelection(core::Session& session, PoBatchMode mode, int64_t pobatchnum);

    PoBatchMode mode() const { return m_mode; }
    int64_t pobatchnum() const { return m_batch; }
    /// The list lines: the `listbox` line, four blanks and the `selected` value.
    const std::vector<std::string>& lines() const { return m_lines; }
    /// Choosing a line toggles it between "Yes" and "No ".
    void toggle(int row);
    void allYes();
    void allNo();
    bool selectedOnly() const { return m_selectedOnly; }
    void setSelectedOnly(bool on);
    /// "Number of Purchase Orders Selected:" n "of" m, and the rows offered.
    int64_t selectedCount() const { return m_selected; }
    int64_t listedCount() const { return static_cast<int64_t>(m_lines.size()); }
    int64_t totalCount() const { return m_total; }

    /// "Print Report".
    void printReport();
    /// "Print Purchase Orders": the question, the run, and the screen closes.
    void printPurchaseOrders();
    /// What the last run did; none before one.
    const std::optional<PoBatchRun>& lastRun() const { return m_run; }
    void exit() { close(); }

private:
    void load();
    void setAll(bool yes);

    core::Session& m_session;
    PoBatchMode m_mode;
    int64_t m_batch;
    bool m_selectedOnly = false;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_recnos;
    int64_t m_selected = 0;
    int64_t m_total = 0;
    std::optional<PoBatchRun> m_run;
};

/// The details screen `purchase_order_batches_details` of the current `temp_po_batches` row.
class PurchaseOrderBatchesDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "purchase_order_batches_details";
    std::string_view formName() const override { return kFormName; }

    explicit PurchaseOrderBatchesDetails(core::Session& session);

    const PoBatchRow& batch() const { return m_batch; }
    /// "Print Details".
    void printDetails();
    /// "View Details": the orders last printed in the batch in a read-only browse window.
    void viewDetails();
    /// "Finish/RePrint": the batch's orders in the selection screen, then this one closes.
    void finishReprint();
    void exit() { close(); }

private:
    core::Session& m_session;
    PoBatchRow m_batch;
};

/// The browse window of "View Details" over `temp_po`, closed by F10.
class PoBatchDetailsBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "purchase_order_batches_browse";
    explicit PoBatchDetailsBrowse(core::Session& session);
};

/// The module `Purchase_Order_Batches`.
void Purchase_Order_Batches(core::Session& session);

/// Registers the modules of the print batches and the purchase orders report.
void registerPoBatchModules(core::Modules& modules);

/// Registers the layouts `purchase_order_print_selection` and `purchase_order_batches_details`.
void registerPoBatchLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
