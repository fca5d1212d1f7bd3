#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

// --- the texts of receiving -----------------------------------------------------------------
inline constexpr std::string_view kReceiptSavedText = "Purchase Order receipt saved ...";
inline constexpr std::string_view kReceivedOverOnOrderQuestion =
    "The received quantity is greater than the on-order quantity.  The updated on-order "
    "quantity will become negative.  Click on YES to make quantity negative or click on NO to "
    "make quantity zero.";
inline constexpr std::string_view kVendorAverageNotUpdatedText =
    "Vendor delivery average was not updated.";
inline constexpr std::string_view kBackorderReportQuestion =
    "Print Backorder report for received items?";
inline constexpr std::string_view kNoMatchingDataText = "No matching data found.";
/// Shown when another workstation has the purchase order open for receiving or changing.
inline constexpr std::string_view kPurchaseOrderInUseText =
    "This purchase order is open at another workstation. It can be received once it is "
    "closed there.";
/// Shown when the stock records of the receipt stayed locked by another workstation.
inline constexpr std::string_view kReceiptStockBusyText =
    "The stock records of this purchase order are being changed at another workstation. The "
    "receipt was not saved. Please try again.";
/// Shown when the purchase order's lines changed under the receipt (written by a session that
/// did not hold the order's lock).
inline constexpr std::string_view kReceiptLinesChangedText =
    "This purchase order was changed at another workstation. The receipt was not saved.";
/// Shown when a write of the receipt failed (no adjustment number, a lock refused); nothing
/// of the receipt is stored.
inline constexpr std::string_view kReceiptNotSavedText =
    "The purchase order receipt was not saved.";
/// The report layout of back-ordered items and its work table.
inline constexpr std::string_view kBackorderLayout = "bkodritm";
inline constexpr std::string_view kBackorderRows = "tmpodrs";

/// "The open quantity on: <sku> is greater than the on-order quantity. ..." question.
[[nodiscard]] std::string openQtyOverOnOrderQuestion(std::string_view sku);
/// "Item received on PO#<n>".
[[nodiscard]] std::string receiptComment(int64_t po_number);

/// How many attempts a receipt makes for the vendor's record before it leaves the delivery
/// average alone, and for each stock record of the receipt.
inline constexpr int kVendorLockAttempts = 50;
inline constexpr int kReceiptStockLockAttempts = 1000;

/// One row of the receiving work table `po_itemtemp`: one pair of item and UPC among the
/// purchase order's lines.
struct ReceiptRow {
    int64_t po_itemnum = 0;  // the representative line: the last one stored of the pair
    std::string item;
    std::string possku;
    std::string upc;
    platform::Decimal cost;
    bool taxable = false;
    std::string descrip;
    int64_t qtyord = 0;  // sums over the pair's lines
    int64_t qtyrec = 0;
    platform::Decimal total;
    int64_t openqty = 0;
    int64_t currcv = 0;
    std::string close = "N";  // "N" open, "Y" to close now, "C" closed
    bool backorders = false;
    bool selected = false;
    std::string sku;  // the stock record
    bool blank() const { return item.empty(); }
    bool alreadyClosed() const { return close == "C"; }
};

/// The purchase order as it was read for the receipt.
struct ReceiptOrder {
    bool found = false;
    int64_t po_number = 0;
    int64_t vendornum = 0;
    platform::Date po_date;
    platform::Date required;
    std::string status;
    bool closed = false;
    platform::Decimal total;
    platform::Decimal taxrate;
    platform::Decimal totalrcvd;
};

/// The receiving work table of one receive screen with the receipt values. Built from the
/// stored purchase order; the rows live in `po_itemtemp` (private to this object, dropped
/// with it) and in rows(), kept alike.
class Receipt {
public:
    /// Reads the purchase order and fills the work table (rows in item and UPC order, then
    /// one blank row), then computes the received total. A missing order leaves it empty.
    Receipt(core::Session& session, int64_t po_number);
    ~Receipt();
    Receipt(const Receipt&) = delete;
    Receipt& operator=(const Receipt&) = delete;

    const ReceiptOrder& order() const { return m_order; }
    const std::vector<ReceiptRow>& rows() const { return m_rows; }
    platform::WorkTable& table() { return *m_table; }

    platform::Date receiptDate;
    std::string invoicenum;  // ten characters, upper case
    bool changed = false;
    bool backorders = false;  // some row found waiting back orders

    platform::Decimal orderTotal() const { return m_order.total; }
    platform::Decimal taxrate() const { return m_order.taxrate; }
    platform::Decimal receivedTotal() const { return m_receivedTotal; }

    /// Recomputes the received total: rows set to "Y" show an open quantity of 0, and a row
    /// receiving now or set to "Y" sets the changed flag.
    void computeReceivedTotal();

    /// Edits of one row (the blank row takes none).
    void setCurrcv(size_t row, int64_t quantity);
    void setClose(size_t row, std::string_view flag);
    void setSelected(size_t row, bool on);
    void setBackorders(size_t row, bool on);
    /// Appends a blank row when the last one is not blank; its index.
    size_t ensureBlankRow();

private:
    void build();
    void writeRow(size_t row);
    void appendRow(const ReceiptRow& row);
    /// The work table's fields of a row.
    std::vector<std::pair<std::string, platform::Value>> rowFields(size_t row) const;

    core::Session& m_session;
    ReceiptOrder m_order;
    std::vector<ReceiptRow> m_rows;
    std::unique_ptr<platform::WorkTable> m_table;
    platform::Decimal m_receivedTotal;
};

/// How a receipt's save ended.
enum class ReceiptSave {
    Saved,         // every write landed (the vendor's average perhaps not: see below)
    OrderMissing,  // the purchase order no longer exists: nothing written
    Refused,       // a lock stayed refused or the lines changed: nothing written, message shown
    Failed,        // a write failed (no adjustment number): rolled back, message shown
};

/// What a save did beside its outcome.
struct ReceiptSaveResult {
    ReceiptSave outcome = ReceiptSave::Saved;
    bool averageUpdated = false;  // the vendor's delivery average was recomputed and written
};

/// The save of the receive screen (`save_purchase_order` of `receive_purchase_order`). Locks
/// the order's record, its lines and every stock record of its lines, and asks the on-order
/// questions on the counts read under those locks; then, with the vendor's record locked
/// (bounded tries) and the adjustment numbers drawn, writes the header, the vendor's delivery
/// average, the lines, the counters (on order through moveOnOrder, on hand through the
/// stock-move primitive), the adjustment rows, the notes and the expected dates in one
/// transaction, the lines' received quantities and closed flags read again inside it. A
/// vendor record that stayed locked leaves its average alone and, after the commit, shows
/// kVendorAverageNotUpdatedText. The notice kReceiptSavedText follows a save.
[[nodiscard]] ReceiptSaveResult saveReceipt(core::Session& session, Receipt& receipt);

/// The back-order check of one item (`check_for_backorders`): true when an open back-ordered
/// line of an active, unreleased order waits for it.
[[nodiscard]] bool check_for_backorders(core::Session& session, std::string_view item);

/// The back-order report offer (`print_backorder_report`): the question, then `tmpodrs` of
/// the flagged rows' items and the preview of `bkodritm`, or "No matching data found.".
/// Returns the number of report rows (0 when declined or none).
int64_t print_backorder_report(core::Session& session, const Receipt& receipt);

/// Registers the layout `bkodritm`.
void registerReceivingLayouts(platform::ReportCatalog& catalog);

/// The vendor's delivery average over its newest received orders (`po_limit` + 1 of them,
/// `po_limit` 0 meaning 10): the days from order to receipt summed and divided by the count,
/// or none when the sum is not above 0. Reads only; the caller's transaction sees its own
/// received date.
[[nodiscard]] std::optional<int64_t> vendor_delivery_average(core::Session& session,
                                                             int64_t vendornum);

}  // namespace quorvane::purchasing
