#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

// --- status values of `porders.status` -----------------------------------------------------
inline constexpr std::string_view kStatusActive = "ACTIVE";
inline constexpr std::string_view kStatusRevised = "REVISED";
inline constexpr std::string_view kStatusPrinted = "PRINTED";
inline constexpr std::string_view kStatusEmailed = "EMAILED";
inline constexpr std::string_view kStatusFaxed = "FAXED";
inline constexpr std::string_view kStatusPartReceived = "PART RCVD";
inline constexpr std::string_view kStatusReceived = "RECEIVED";

/// The work table of one purchase order's lines, shared by the entry screen, the receive
/// screen and every printing of a purchase order.
inline constexpr std::string_view kPoItemTemp = "po_itemtemp";

/// A purchase order counts as open for receiving while it is not closed and its status is
/// not "RECEIVED" (trailing blanks aside).
[[nodiscard]] bool isOpenPurchaseOrder(std::string_view status, bool closed);

/// The stock record a line's item resolves to: the `skus` row whose `item` equals it, then
/// the `skumast` row of that row's `sku`.
struct LineStockRecord {
    std::string item;  // the catalog item found (as stored in `skus`)
    std::string sku;
    std::string defaultdsc;
    std::string upc;
    std::string possku;  // the vendor's SKU of the stock record
    int64_t vendornum = 0;  // the stock record's vendor
    bool setsku = false;
    int64_t stockRecno = 0;  // the stock record's row of `skumast`
};

/// The stock record of an item; none when the item has no `skus` row or its SKU has no
/// `skumast` row. Reads only.
[[nodiscard]] std::optional<LineStockRecord> lineStockRecord(core::Session& session,
                                                             std::string_view item);

/// The item of the first `skus` row (in `sku` order) of a stock record's SKU; empty when
/// there is none. Reads only.
[[nodiscard]] std::string firstItemOfSku(core::Session& session, std::string_view sku);

// --- money ---------------------------------------------------------------------------------

/// A line's total: quantity times unit cost, rounded to cents.
[[nodiscard]] platform::Decimal poLineTotal(int64_t qtyord, platform::Decimal cost);
/// Tax on a taxable amount at a rate in percent, rounded to cents; 0 unless both are above 0.
[[nodiscard]] platform::Decimal poTax(platform::Decimal taxable, platform::Decimal taxrate);

struct PoLineMoney {
    platform::Decimal total;
    bool taxable = false;
};
struct PoTotals {
    platform::Decimal subtotal;
    platform::Decimal tax;
    platform::Decimal total;  // subtotal + tax + shipping
};
/// The totals of a purchase order's lines at its tax rate and shipping charge.
[[nodiscard]] PoTotals poTotals(const std::vector<PoLineMoney>& lines, platform::Decimal taxrate,
                                platform::Decimal shipping);

// --- the lines work table ------------------------------------------------------------------

/// Opens `po_itemtemp` emptied (creating it when it is not open) and fills it with the
/// stored lines of the purchase order in line-number order, each with `descrip` from its
/// stock record's `defaultdsc` (empty when the item no longer resolves). The table stands on
/// its first row. For the entry screen and the printing of a purchase order.
platform::WorkTable& fillPoItemTemp(core::Session& session, int64_t po_number);

// --- back-order notes of a stock record (`skumast.bkodrcmts`) -------------------------------

/// "Ordered on PO#" and the number.
[[nodiscard]] std::string poNote(int64_t po_number);
/// The comments trimmed of leading and trailing blanks, a carriage return and the note;
/// the note alone when the comments are empty.
[[nodiscard]] std::string addPoNote(std::string_view comments, int64_t po_number);

/// What becomes of the line break next to a removed note.
enum class NoteBreak {
    Removed,  // the note goes with the break that separates it from its neighbour
    Kept,     // only the note's own text goes; the breaks stay
};
/// The comments without the line that reads exactly this purchase order's note; notes of
/// other purchase orders stay, also of those whose numbers begin with the same digits.
[[nodiscard]] std::string removePoNote(std::string_view comments, int64_t po_number,
                                       NoteBreak mode);

// --- stock record changes of purchasing ------------------------------------------------------

/// One row of the adjustment journal `invadj` written by purchasing, as already applied
/// (`datedone` set), so the journal's pending step leaves it alone.
struct PoAdjustment {
    platform::Date date;   // `entdate`, `effectdate` and `datedone`; empty: today
    std::string item;      // the catalog item through which the line found its stock record
    std::string sku;       // empty when the item no longer resolves
    std::string desc;      // the stock record's `defaultdsc`
    int64_t qty = 0;       // the signed change
    int64_t transtype = 6; // 6 on order, 1 receipt
    int64_t vendornum = 0;
    int64_t po_number = 0;
    std::string invoicenum;
    std::string comments;
};
/// Appends the row with the next `invadjnum`; the number, or -1 when none could be had
/// (the next-number service showed its message). Inside the caller's transaction.
[[nodiscard]] int64_t writePoAdjustment(core::Session& session, const PoAdjustment& row);
/// As writePoAdjustment with a number taken before (a block from GetRecNoBlock, say); the
/// number, or -1 when the journal could not be opened.
[[nodiscard]] int64_t writePoAdjustment(core::Session& session, const PoAdjustment& row,
                                        int64_t invadjnum);

/// The floor of an on-order change.
enum class OnOrderFloor {
    None,            // the count may go below 0
    ZeroAtOrBelow0,  // a result of 0 or less is stored as 0
};
/// Changes the stock record's `onorder` by `delta` as one atomic increment under the
/// record's lock (bounded retries), inside the caller's transaction; the count stored, or
/// none when the record is missing or its lock stayed refused.
[[nodiscard]] std::optional<int64_t> moveOnOrder(core::Session& session, std::string_view sku,
                                                 int64_t delta, OnOrderFloor floor);

/// One stock record's part of moveOnOrders.
struct OnOrderMove {
    std::string sku;
    int64_t delta = 0;
};
/// moveOnOrder for several stock records as one move of the primitive: their locks taken in
/// one request (all or none), inside the caller's transaction. A SKU without a stock record
/// is passed over. False (nothing moved) when a lock stayed refused, its SKU then in
/// `refusedSku` when given.
[[nodiscard]] bool moveOnOrders(core::Session& session, const std::vector<OnOrderMove>& moves,
                                OnOrderFloor floor, std::string* refusedSku = nullptr);

/// Writes the stock record's `expectdate` / `bkodrcmts` alone (never the rest of the row),
/// under the record's lock, inside the caller's transaction; false when it is missing or
/// its lock stayed refused.
[[nodiscard]] bool setExpectDate(core::Session& session, std::string_view sku,
                                 platform::Date date);
[[nodiscard]] bool setBackOrderComments(core::Session& session, std::string_view sku,
                                        std::string_view comments);

/// Appends this purchase order's note to the stock record's `bkodrcmts` (addPoNote on the
/// comments as stored now) and, when given, writes its `expectdate`, in one write under the
/// record's lock, inside the caller's transaction; false when it is missing or its lock
/// stayed refused.
[[nodiscard]] bool addOrderNote(core::Session& session, std::string_view sku, int64_t po_number,
                                std::optional<platform::Date> expectdate = std::nullopt);
/// One stock record's part of addOrderNotes: its row of `skumast` (LineStockRecord::
/// stockRecno) and the expected date to write, if any.
struct OrderNote {
    std::string sku;
    int64_t stockRecno = 0;
    std::optional<platform::Date> expectdate;
    /// What orderStock adds to the record's `onorder` (addOrderNotes leaves it alone).
    int64_t qtyord = 0;
};
/// addOrderNote for several stock records: their record locks taken in one request (all or
/// none, bounded tries), then one write each, in the order given, inside the caller's
/// transaction; false (nothing written) when a lock stayed refused.
[[nodiscard]] bool addOrderNotes(core::Session& session, int64_t po_number,
                                 const std::vector<OrderNote>& notes);
/// The stock records of a new purchase order's lines: moveOnOrders (no floor) by each one's
/// `qtyord`, then addOrderNotes, inside the caller's transaction. In table mode, when every
/// lock is granted at the first request, each record gets one write of all three fields
/// (each passing the stock move's fault hook first); otherwise the move and the notes go
/// their own ways with their bounded tries. False when a lock stayed refused, its SKU then
/// in `refusedSku`.
[[nodiscard]] bool orderStock(core::Session& session, int64_t po_number,
                              const std::vector<OrderNote>& lines, std::string& refusedSku);
/// Takes this purchase order's note out of the stock record's `bkodrcmts` (removePoNote on
/// the comments as stored now), the same way; true without a write when there is no note.
[[nodiscard]] bool removeOrderNote(core::Session& session, std::string_view sku,
                                   int64_t po_number, NoteBreak mode);

/// The vendor's delivery average in days (`deliveravg`); 0 for no vendor or none kept.
[[nodiscard]] int64_t vendorDeliveryAverage(core::Session& session, int64_t vendornum);

}  // namespace quorvane::purchasing
