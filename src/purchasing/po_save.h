#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

// --- the texts of the save ------------------------------------------------------------------
inline constexpr std::string_view kNoPoNumberText =
    "ERROR: Unable to get a unique purchase order number";
inline constexpr std::string_view kNoPoItemNumberText =
    "ERROR: Unable to get a unique purchase order item number";
/// Shown when no adjustment number can be had; the purchase order is then not stored.
inline constexpr std::string_view kNoAdjustmentNumberText =
    "ERROR: Unable to get a unique inventory adjustment number";
/// Shown when a stock record of the purchase order stayed locked elsewhere.
inline constexpr std::string_view kStockLockedText = "Unable to update the on order count of SKU ";
/// Shown when another workstation holds the purchase order (receiving it, say).
inline constexpr std::string_view kPoLockedText =
    "This purchase order is in use at another workstation.  It was not saved.";
inline constexpr std::string_view kPoSavedText = "Purchase Order saved ...";

enum class PoSaveMode { Add, Edit };

/// One line of `po_itemtemp` as the entry screen holds it.
struct PoSaveLine {
    int64_t po_itemnum = 0;  // 0 (or a number not stored) for a line not yet stored
    std::string item;        // empty: the line is passed over
    std::string possku;
    std::string upc;
    int64_t qtyord = 0;
    platform::Decimal cost;
    platform::Decimal total;
    bool taxable = false;
    bool closed = false;   // the screen's closed flag of the line
    bool removed = false;  // removed on screen
};

/// The header fields of a purchase order as the screen shows and edits them. `po_date`,
/// `status`, `printed`, `received`, `totalrcvd` and `pobatchnum` are not among them: the
/// save never writes them from a screen copy.
struct PoHeaderValues {
    int64_t vendornum = 0;
    platform::Date required;
    int64_t shipvia = 0;
    std::string comment;
    bool sendtorvk = false;
    std::string co_name, co_addr, co_addr2, co_city, co_state, co_zipcode, co_phone, co_fax;
    std::string ship_name, ship_addr, ship_addr2, ship_city, ship_state, ship_zip, ship_phone,
        ship_fax;
};

/// What the purchase order entry screen hands to the save: its mode (`add_edit_mode`), its
/// changed flag (`dirty_data`), the number of the PO on screen (EDIT), the header values on
/// screen, the screen totals (`order_subtotal`, `order_taxrate`, `order_tax`,
/// `order_shipping`, `order_total`), the screen's closed flag (`closed_po`), the closed flag
/// the PO had when it was put on screen (`l_saved_closed_flag`) and the lines of
/// `po_itemtemp` in their order, removed ones included.
struct PoSaveInput {
    PoSaveMode mode = PoSaveMode::Add;
    bool dirty = false;
    int64_t po_number = 0;
    PoHeaderValues header;
    platform::Decimal subtotal;
    platform::Decimal taxrate;
    platform::Decimal tax;
    platform::Decimal shipping;
    platform::Decimal total;
    bool closed = false;
    bool savedClosed = false;
    std::vector<PoSaveLine> lines;
};

/// What the save did.
struct PoSaveResult {
    /// True when the PO was stored or there was nothing to store.
    bool saved = false;
    /// The PO's number (a new PO's number once it is stored).
    int64_t po_number = 0;
    /// For each input line, its `po_itemnum` as stored now; 0 for a line passed over,
    /// removed or deleted.
    std::vector<int64_t> lineNumbers;
};

/// `save_purchase_order`: stores a new PO (ADD) or the changes of a stored one (EDIT) with
/// its lines and their on-order moves, back-order notes, expected dates and adjustment rows,
/// all in one transaction: whatever refuses it (no PO, line or adjustment number, a stock
/// record or the PO locked elsewhere) leaves nothing stored, with the message. An EDIT
/// without changes writes nothing. The header write names its fields: `received`,
/// `totalrcvd`, `printed` and `pobatchnum` are never written, `status` only as "ACTIVE" or
/// "REVISED". On success with changes shows the passing notice "Purchase Order saved ...".
[[nodiscard]] PoSaveResult save_purchase_order(core::Session& session, const PoSaveInput& input);

/// `delete_purchase_order`: deletes the PO with its lines; each line's stock record loses
/// its ordered quantity from `onorder` (no floor) and this PO's note, with an adjustment row
/// "PO#<n> Deleted". One transaction; false (nothing changed, with the message) when a number
/// could not be had or a record stayed locked; true also when there is no such PO.
[[nodiscard]] bool delete_purchase_order(core::Session& session, int64_t po_number);

/// The lines of `po_itemtemp` as the save takes them, in the table's record order; a row is
/// removed when its `removed` field is set.
[[nodiscard]] std::vector<PoSaveLine> poSaveLines(platform::Table& po_itemtemp);
/// Brings `po_itemtemp` in line with a save of the lines poSaveLines read from it: each row
/// takes its stored `po_itemnum` and `po_number`, and the removed rows go.
void applyPoSave(platform::Table& po_itemtemp, const PoSaveResult& result);

}  // namespace quorvane::purchasing
