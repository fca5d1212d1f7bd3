#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

class Cursors;

/// What the SKU work tables keep between a fill and its write-back, and the item tables'
/// cursors of SQL mode; the session holds one (Session::part<SkuWorkTableState>()).
struct SkuWorkTableState {
    SkuWorkTableState();
    ~SkuWorkTableState();

    /// The item tables' cursors in SQL mode (null in table mode).
    std::unique_ptr<Cursors> gocursors;
    /// How the work table `SKUS_SKU` was last filled: by "ITEM" or by "SKU".
    std::string skusSkuFilledBy;
    /// The stock counters (kStockCounters) of each row of the work table `SKU` as its fill
    /// read them, by the work row's record number: a write-back moves the stock record by
    /// the change made since.
    std::map<int64_t, std::vector<platform::Value>> skuFilledCounters;
    /// The `skus` row each row of `SKUS_SKU` was read from (or written to), by the work
    /// row's record number.
    std::map<int64_t, int64_t> skusSkuSourceRows;
    /// The reading statement of each fill, by work table and source, made once a session.
    std::map<std::string, std::string, std::less<>> fillStatements;
};

/// The write-backs of one step in SQL mode held in one server transaction
/// (Cursors::beginWrites): commit() sends them all; leaving the scope without it takes them
/// back. In table mode, or without a cursor object, there is nothing to hold and both
/// succeed.
class HeldServerWrites {
public:
    explicit HeldServerWrites(core::Session& session);
    ~HeldServerWrites();
    HeldServerWrites(const HeldServerWrites&) = delete;
    HeldServerWrites& operator=(const HeldServerWrites&) = delete;

    /// False when the server would not begin (after its message).
    [[nodiscard]] bool begin();
    /// False when the server refused the commit (after its message); nothing was sent.
    [[nodiscard]] bool commit();
    /// Takes back what was sent, before a message that waits on the user.
    void rollback();
    /// After begin(): keeps every other writer of the server's `skumast` and `skus` out
    /// until the commit or rollback (Cursors::holdItemTables), so that what is looked up
    /// there is what the writes meet. False, with no message, when the server would not
    /// give them in time; true when nothing is held.
    [[nodiscard]] bool holdItemTables();

private:
    Cursors* m_cursors = nullptr;
    bool m_open = false;
};

/// The stock counters of `skumast`. A write-back changes them by the amount the work row
/// changed them since it was filled, never by storing the work row's (possibly stale)
/// figure, so two sessions moving one stock record never lose a change.
inline constexpr std::array<std::string_view, 3> kStockCounters = {"onhand", "reserved", "onorder"};

/// The item map `skus` and the stock records `skumast` read and changed the same way
/// whether they are tables of the data set (table mode) or live on a SQL server (SQL mode,
/// `glsql`, through SkuWorkTableState::gocursors). A stock record is changed by filling the one-row
/// work table `SKU`, editing its row and writing it back with TableUpdateRemoteCursor; an
/// item-map row the same way through `SKUS_SKU`.
///
/// The procedures take their arguments as values, as their callers pass them, and show the
/// messages of a wrong call ("Invalid parameter(s). CREATEREMOTECURSOR") themselves.

/// One term of an order clause of `SKUList`: a column of the list and its direction.
struct SkuListOrder {
    std::string column;
    bool descending = false;
};
/// The terms of an order clause ("ORDER BY desc, item DESC", anywhere in the text, any
/// case) over the columns of `list`; empty when the clause holds anything else, and the
/// caller then sorts by item. Only the list's own column names come back, so no text of a
/// caller reaches a statement.
[[nodiscard]] std::vector<SkuListOrder> skuListOrder(const platform::TableSchema& list,
                                                     std::string_view clause);

/// "SKULIST" [, unused, order clause], "SKU", key | "SKUS" | "SKUMAST".
[[nodiscard]] bool CreateRemoteCursor(core::Session& session,
                                      const std::vector<platform::Value>& arguments);
/// How the SKU lookup's list differs from the whole `SKUList`: only the rows whose `active`
/// is true, and each kit's description behind `kitPrefix`, cut to the column's width.
struct SkuLookupListShape {
    std::string kitPrefix;
};
/// Builds `SKUList` as CreateRemoteCursor("SKULIST") does, in item order, shaped for the
/// lookup: in table mode in the build's one statement, in SQL mode by changing the list the
/// cursors built. False as CreateRemoteCursor (the SQL mode's messages included).
[[nodiscard]] bool CreateSkuLookupList(core::Session& session, const SkuLookupListShape& shape);

/// "SKU", key | "SKUS" | "SKUMAST".
[[nodiscard]] bool RequeryRemoteCursor(core::Session& session,
                                       const std::vector<platform::Value>& arguments);
/// "SKU" or "SKUS_SKU" [, force flag]: writes the work table's current row back. A stock
/// record is written under its record lock (1000 attempts; false and nothing written when
/// refused), its counters moved by the work row's change since the fill; only the lock
/// taken here is released. An item-map row goes back into the row it came from, or into
/// its item's row, or is appended.
[[nodiscard]] bool TableUpdateRemoteCursor(core::Session& session,
                                           const std::vector<platform::Value>& arguments);

/// Fill `SKU` with the stock records of an item's SKU / of a SKU (one text); true for
/// exactly one row, a "Multiple ..." message for more.
[[nodiscard]] bool SetSKUCursorByItem(core::Session& session,
                                      const std::vector<platform::Value>& arguments);
[[nodiscard]] bool SetSKUCursorBySKU(core::Session& session,
                                     const std::vector<platform::Value>& arguments);
[[nodiscard]] bool SetSKUMAST_SKUCursorByItem(core::Session& session,
                                              const std::vector<platform::Value>& arguments);
[[nodiscard]] bool SetSKUMAST_SKUCursorBySKU(core::Session& session,
                                             const std::vector<platform::Value>& arguments);
/// Fill `SKUS_SKU` with the item-map rows of a SKU / of an item (one text); true for
/// exactly one row, no message otherwise.
[[nodiscard]] bool SetSKUS_SKUCursorBySKU(core::Session& session,
                                          const std::vector<platform::Value>& arguments);
[[nodiscard]] bool SetSKUS_SKUCursorByItem(core::Session& session,
                                           const std::vector<platform::Value>& arguments);

/// Positions `skus` on an item and `skumast` on its SKU: "OK", "SKUMAST rec not found" or
/// "SKUS rec not found".
[[nodiscard]] std::string SetSKUSTables(core::Session& session, std::string_view item);

}  // namespace quorvane::inventory
