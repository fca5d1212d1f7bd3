#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "inventory/warehouses.h"
#include "order_entry/order_services.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

/// The ship-complete rule over the lines of the table open under `table` (the order
/// screen's `ItemTemp` unless named; the data set's own table, `items`, is opened when it is
/// not), with `ordernum` only that order's lines, else every line the table shows. A line
/// "held" has `backorderd` and `schold` set; releasing clears both on every held line.
/// Not ship complete, a single line, or no line back-ordered and not held: release. Several
/// lines, some but not all back-ordered and not held: every line not back-ordered is held.
/// Every line back-ordered and not held: nothing changes. Writes only the lines that change,
/// so a second run changes nothing; a stored table's lines are read and written in one
/// transaction, and a line another session holds locked throws StoreError RecordLocked with
/// nothing written. The table keeps its order and row (at its end or beginning it is left
/// on its first row); the selected work area stays. A table neither open nor a data-set
/// table is left alone.
void ShipBundle(core::Session& session, bool shipComplete, std::string_view table = "ItemTemp",
                std::optional<int64_t> ordernum = std::nullopt);

/// ShipBundle's rule for one order: whether it holds the lines or releases them, judged on
/// the number of lines and of those back-ordered and not held, and which lines it writes.
struct ShipBundleRule {
    bool hold = false;
    /// Whether a line with these flags is written.
    [[nodiscard]] bool changes(bool backorderd, bool schold) const {
        return hold ? !backorderd : schold;
    }
};
[[nodiscard]] ShipBundleRule shipBundleRule(bool shipComplete, size_t lines, size_t shortLines);

/// Text in the current user's letter case (`logins.case4save`): the one case routine of
/// order entry, named here with the other order procedures.
using order_entry::Change_Case;

/// The item under which a line's item is carried in a catalog (its `catgskus` row): the
/// size/colour root (`sc_rootsku` of `skumast`) of the first stock record of the item's
/// `skus` rows, matched on the item without its surrounding blanks, that names one; else
/// the item without its surrounding blanks. Reads the item tables as the session does (the
/// local copies in SQL mode); deleted rows never count. Never fails on data.
[[nodiscard]] std::string Find_SC_Item_to_Update(core::Session& session, std::string_view item);

/// One item's stock by warehouse location (`temp_inventory` and the screen `inventory`, or
/// the message that says why not): the routine of the item screens, named here with the
/// other order procedures.
using inventory::Call_Inventory_Form;

/// Opens the data-dictionary toolkit's metadata database `metadataDir` + `metadataName` and
/// its manager object for the session. No such toolkit is part of this program: when the
/// file is there the manager object cannot be made, so `gl_dictkit` is set false; when it
/// is not, `gl_dictkit` keeps its value. Shows nothing.
void g_Open_DictKit_DBC(core::Session& session, std::string_view metadataDir,
                        std::string_view metadataName);

}  // namespace quorvane::printing
