#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/lock_manager.h"
#include "platform/ui/screens.h"
#include "shipping/quick_mark.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the texts of the run screen ------------------------------------------------------------
inline constexpr std::string_view kQuickMarkRunHeading = "Order Selection and Marking";
inline constexpr std::string_view kQuickMarkLockWaitText =
    "Attempt to get exclusive use of a critical table is not possible.  Press 'Esc' to stop "
    "trying.";
inline constexpr std::string_view kTrackingTextStart = "Quick Mark by ";
/// The refusals of a typed order number, in the order they are tested.
inline constexpr std::string_view kQmOrderNotFoundText =
    "The order number entered cannot be found in the master order table. ";
inline constexpr std::string_view kQmOrderCancelledText =
    "The order number entered has been CANCELLED.";
inline constexpr std::string_view kQmOrderDeletedText =
    "The order number entered has been DELETED.";
inline constexpr std::string_view kQmOrderOnHoldText = "The order number entered is on HOLD.";
inline constexpr std::string_view kQmOrderShipHoldText =
    "The order number entered is on SHIPMENT HOLD.";
inline constexpr std::string_view kQmOrderPendingText =
    "The order number entered is on PENDING HOLD.";
inline constexpr std::string_view kQmOrderBackorderedText =
    "The order number entered is BACKORDERED and has not been RELEASED.";
inline constexpr std::string_view kQmOrderNotProcessedText =
    "The order number entered has not been processed.";
inline constexpr std::string_view kQmOrderShippedText =
    "The order number entered has already been shipped.";
inline constexpr std::string_view kQmOrderHistoricalText = "This is an historical order.";
inline constexpr std::string_view kQmAnotherOrderText = "  Please enter another order number.";
inline constexpr std::string_view kQmNothingToReportText =
    "There are no orders in the current batch to report.";
inline constexpr std::string_view kQmMarkSelectedQuestion =
    "Mark all the selected orders as shipped?";
inline constexpr std::string_view kQmNothingSelectedText =
    "No documents were selected to process.  Mark at least one item on the list with a 'Yes' "
    "before proceeding.";
inline constexpr std::string_view kQmNoBatchNumberText =
    "Dravik is unable to assign a batch number for this . Quick Mark Batch.  Please notify the "
    "programmer.";
/// The reasons of an order of the batch that was not marked.
inline constexpr std::string_view kQmNotInOrdersReason = "Order number not found in ORDERS table";
inline constexpr std::string_view kQmCustomerNotLockedReason =
    "Customer record could not be locked.  Order was not marked shipped.";
/// The layout "Report" previews.
inline constexpr std::string_view kQuickMarkRunLayout = "Quick_Mark_Batch2";
/// The custom-code hook run after an order's stock moved.
inline constexpr int kQuickMarkHook = 25;
/// The most characters of the tracking text and of the batch comment.
inline constexpr size_t kTrackingTextWidth = 18;
inline constexpr size_t kBatchCommentWidth = 50;

/// The text of a refused typed order (tested in the order of the run screen), or nullopt
/// when the order may be added. `orders` stands on the order; `custFound` tells whether its
/// customer (`orders.custnum`) exists, `methodFound` whether its `shipvia` names a method.
[[nodiscard]] std::optional<std::string> typedOrderRefusal(const platform::Table& orders,
                                                           bool custFound, bool methodFound);

/// The one run screen of a data set: a lock on `qmrkbtch` beside its rows' record locks,
/// held for the screen's life and dying with the process.
class QuickMarkRunLock {
public:
    explicit QuickMarkRunLock(core::Session& session);
    ~QuickMarkRunLock();
    QuickMarkRunLock(const QuickMarkRunLock&) = delete;
    QuickMarkRunLock& operator=(const QuickMarkRunLock&) = delete;

    /// One attempt; true when held (also when the engine keeps no locks).
    [[nodiscard]] bool tryTake();
    [[nodiscard]] bool held() const { return m_held; }

private:
    platform::LockBackend* m_backend = nullptr;
    uint64_t m_key = 0;
    bool m_held = false;
};

/// What Process did.
struct QuickMarkSummary {
    int64_t qmbatchnum = 0;
    int64_t marked = 0;
    int64_t failed = 0;
};

/// A row of the order list (`quick_mark_tmp`).
struct QuickMarkRow {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    std::string lastname;
    std::string firstname;
    std::string state;
    std::string smname;
    bool selected = false;
};

/// "Quick Mark As Shipped" (`quick_mark_run`): the ready orders of the chosen ship methods
/// (or none), typed orders added one by one, and Process marking the selected ones shipped
/// under a new quick-mark batch.
class QuickMarkRun : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "quick_mark_run";
    std::string_view formName() const override { return kFormName; }

    /// Opens `qmrkbtch`, takes the run lock (waiting with the lock text until granted or
    /// Esc) and fills the list. Not opened when the table is missing or the wait is given up.
    QuickMarkRun(core::Session& session, ShipMethodCondition condition, int batchMode,
                 bool printedOnly);
    ~QuickMarkRun() override;
    QuickMarkRun(const QuickMarkRun&) = delete;
    QuickMarkRun& operator=(const QuickMarkRun&) = delete;

    [[nodiscard]] bool opened() const { return m_opened; }
    /// "Batch Number:".
    static constexpr std::string_view batchNumberText() { return "New"; }

    /// The rows shown: all, or those at "Yes" while "Only show selected orders" is ticked.
    std::vector<QuickMarkRow> shownRows() const;
    /// Every row of the work table, in its order.
    std::vector<QuickMarkRow> allRows() const;
    /// "Select" as the list shows it.
    static std::string selectText(const QuickMarkRow& row) { return row.selected ? "Yes" : "No "; }
    int64_t selectedCount() const { return m_selectedCount; }
    /// The shown row the list stands on.
    size_t currentRow() const { return m_current; }
    /// Double-click on a shown row: "No " and "Yes" switch.
    void toggle(size_t shownRow);
    void allYes();
    void allNo();
    bool onlySelected() const { return m_onlySelected; }
    void setOnlySelected(bool on) { m_onlySelected = on; }

    /// "Order Number": the number in the box (0 at start, again after an accepted one).
    int64_t orderNumber() const { return m_orderNumber; }
    void setOrderNumber(int64_t number) { m_orderNumber = number; }
    /// Enter in "Order Number" (`select_doc`): adds or selects the order, or shows why not.
    void enterOrder();

    const std::string& trackingText() const { return m_tracking; }
    /// Cut to 18 characters.
    void setTrackingText(std::string text);
    const std::string& batchComment() const { return m_comment; }
    /// Cut to 50 characters.
    void setBatchComment(std::string text);

    /// "Report": `Quick_Mark_Batch2` over the rows shown.
    void report();
    /// "Process": marks the selected orders under a new batch and closes; the summary of
    /// the last Process, if one ran.
    void process();
    const std::optional<QuickMarkSummary>& summary() const { return m_summary; }
    /// The exit button: nothing written, no batch number taken.
    void exit() { close(); }

private:
    platform::Table* work();
    void reloadRows();
    void fill(const ShipMethodCondition& condition, bool printedOnly);
    bool waitForLock();
    /// Marks one order; the reason when it was not marked.
    std::string markOrder(int64_t qmbatchnum, const QuickMarkRow& row);

    core::Session& m_session;
    std::unique_ptr<QuickMarkRunLock> m_lock;
    std::vector<QuickMarkRow> m_rows;  // the work table's rows in its order
    std::vector<int64_t> m_recnos;     // each row's record in the work table
    bool m_indexed = false;
    bool m_opened = false;
    bool m_onlySelected = false;
    int64_t m_selectedCount = 0;
    size_t m_current = 0;
    int64_t m_orderNumber = 0;
    std::string m_tracking;
    std::string m_comment;
    std::optional<QuickMarkSummary> m_summary;
};

/// The three lines of the summary Process shows.
[[nodiscard]] std::string quickMarkSummaryText(const QuickMarkSummary& summary);

}  // namespace quorvane::shipping
