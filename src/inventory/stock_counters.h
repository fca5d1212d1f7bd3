#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/lock_manager.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

/// How often a stock move asks for its record locks before it gives up.
inline constexpr int kStockMoveLockAttempts = 1000;

/// The counter a move changes. On-order moves have no columns in the inventory log (the
/// callers record them as `invadj` rows of their own), so they write no log row.
enum class StockCounter { OnHand, Reserved, OnOrder };

/// One stock record's part of a move: the plain SKU, a kit's own record or one component.
struct StockLeg {
    std::string sku;
    int64_t quantity = 0;  // the change, or for "UPD" the new value
    bool component = false;
    std::string comment;         // the log row's comment
    std::string flooredComment;  // the comment when the result was floored at 0
    std::string failureText;     // shown when the leg cannot be written
    bool failureAsNotice = false;  // the failure text as a ten-second notice, not a box
    std::string missingText;       // shown when the SKU has no stock record (then passed over)
    /// The record number of the SKU's one stock record, where the caller read it already;
    /// 0: sought by the SKU.
    int64_t recno = 0;
};

/// A move of one counter over one or more stock records, all of them or none.
struct StockMove {
    StockCounter counter = StockCounter::Reserved;
    /// "ADD" adds, "UPD" stores the quantity, every other mode subtracts.
    std::string mode;
    /// A subtraction that would go below 0 stores 0, with the error-log warning.
    bool floorAtZero = true;
    std::optional<int64_t> ordernum;  // none: the log's "no order number"
    bool invAdj = false;
    std::string procedure;  // for the error log, in capitals
    std::vector<StockLeg> legs;
    int lockAttempts = kStockMoveLockAttempts;
    /// When set, receives the SKU and the count as stored after the move of each leg
    /// written, in the order written (legs passed over give none).
    std::vector<std::pair<std::string, int64_t>>* stored = nullptr;
    /// When set, receives the SKU whose lock was refused when the move is refused.
    std::string* refusedSku = nullptr;
};

/// What the session keeps for stock moves (Session::part<StockMoveState>()).
struct StockMoveState {
    /// Called inside a move's transaction before each leg is written, with its SKU; a throw
    /// undoes the whole move. For fault tests.
    std::function<void(const std::string& sku)> beforeLeg;
    /// How many MovesInCallersTransaction scopes are open.
    int inCallersTransaction = 0;
    /// The record locks kept by the innermost MovesInCallersTransaction scope; nullptr
    /// outside every scope.
    std::vector<std::pair<platform::LockTable, std::vector<int64_t>>>* keptLocks = nullptr;
};

/// For its scope, the caller's open transaction holds the session's stock moves whole: when
/// one fails the caller rolls the transaction back (a club run's member), so a move takes
/// no savepoint of its own inside it. A move made outside a transaction still takes its
/// own. The record locks of the moves made inside the caller's transaction are kept, as
/// the transaction keeps their rows, until the scope ends; they are given back then in one
/// request, with the locks the caller hands over. Scopes nest.
class MovesInCallersTransaction {
public:
    explicit MovesInCallersTransaction(core::Session& session);
    ~MovesInCallersTransaction();
    MovesInCallersTransaction(const MovesInCallersTransaction&) = delete;
    MovesInCallersTransaction& operator=(const MovesInCallersTransaction&) = delete;

    /// A record lock the caller holds (one grant of it), given back with the moves' locks
    /// when the scope ends.
    void releaseWith(const platform::LockTable& table, int64_t recno);
    /// The same for records of one table the caller holds.
    void releaseWith(const platform::LockTable& table, std::vector<int64_t> recnos);

private:
    core::Session& m_session;
    std::vector<std::pair<platform::LockTable, std::vector<int64_t>>> m_kept;
    std::vector<std::pair<platform::LockTable, std::vector<int64_t>>>* m_outer = nullptr;
};

/// One move of a counter of a stock record (or of each component of a kit, in SKU order):
/// locks with bounded retries, then in one transaction (a savepoint inside the caller's,
/// none inside a MovesInCallersTransaction scope) rereads (an addition reads nothing),
/// applies the floor rules, writes `c = c + delta` and the log row; releases only its own
/// locks (inside the scope, when the scope ends). False (nothing moved, no
/// log row, the warning shown) when a lock is refused. A leg whose SKU has no stock record is
/// passed over. In SQL mode each leg goes through the work table `SKU` and its log row is
/// written once the server took it.
[[nodiscard]] bool moveStock(core::Session& session, const StockMove& move);

/// Moves the reserved count of an item's stock record, or of its kit's components: "ADD",
/// "SUB" (floored at 0) or "UPD" (the value given; a kit's own record gets 0). False with
/// the message when the item has no single stock record or a lock was refused; another mode
/// moves nothing and gives true.
[[nodiscard]] bool UpdateReservedCounts(core::Session& session, std::string_view item,
                                        int64_t quantity, std::string_view mode,
                                        int64_t ordernum = 0);
/// The move of UpdateReservedCounts once the item's one stock record is known: its SKU and
/// its kit flag (`setsku`). For callers that read the stock record already.
[[nodiscard]] bool moveReservedCount(core::Session& session, const std::string& sku, bool kit,
                                     int64_t quantity, std::string_view mode,
                                     int64_t ordernum = 0);
/// One item of moveReservedCounts: its stock record's SKU, kit flag and quantity.
struct ReservedItem {
    std::string sku;
    bool kit = false;
    int64_t quantity = 0;
    int64_t recno = 0;  // the stock record's number, where the caller read it; 0: sought
};
/// Leaves the session's stock records (`skumast`) past their end, for a run of stock moves
/// that stands on no stock record: each move gives the table back the place it had, and
/// past the end that needs no read. Nothing when the moves go to the server.
void leaveStockRecordsPastEnd(core::Session& session);
/// moveReservedCount for several items of one order as one move: every leg locked at once,
/// written in the items' order in one transaction, all of them or none. When a lock is
/// refused, `refusedSku` (when given) receives the SKU refused.
[[nodiscard]] bool moveReservedCounts(core::Session& session,
                                      const std::vector<ReservedItem>& items, std::string_view mode,
                                      int64_t ordernum = 0, std::string* refusedSku = nullptr);
/// Moves the on-hand count of an item's stock record, or of its kit's components: "ADD"
/// adds, every other mode subtracts (floored at 0 when `no_neginv` is on). A line number
/// above 0 stamps ("SUB") or clears its `items` row first. False with the notice when the
/// item has no single stock record or a lock was refused.
[[nodiscard]] bool UpdateOnHandCounts(core::Session& session, std::string_view item,
                                      int64_t quantity, std::string_view mode,
                                      int64_t ordernum = 0, int64_t itemnum = 0);

/// The `sku` of the one undeleted `skus` row of the item; empty when none or several. An
/// empty item shows "Invalid or empty parameter.  GETSKU".
[[nodiscard]] std::string GetSKU(core::Session& session, std::string_view item);

/// Stamps the current `items` row (`inv_adj_dt` now, `quants` its `quanto`) and the memory
/// variables of those names; false when the row was stamped already (stamped again).
[[nodiscard]] bool Add_Inv_adj_Dates_from_items(core::Session& session, int64_t itemnum);
/// Clears the stamp of the current `items` row and of the memory variables; true.
[[nodiscard]] bool Remove_Inv_adj_Dates_from_items(core::Session& session, int64_t itemnum);

/// `n` right-aligned in ten characters, as the messages show numbers ("**********" when
/// it does not fit).
[[nodiscard]] std::string str10(int64_t n);

}  // namespace quorvane::inventory
