#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

/// What the pack slip of a Pack & Hold order writes into `shiptrack` before the goods leave.
inline constexpr std::string_view kFutureHold = "FUTURE HOLD";

/// What the order-shipped routine keeps for one order (Session::part<OrderShippedState>()).
struct OrderShippedState {
    /// Called before each write of a shipment (catalog row, stock counter, log row, line
    /// stamp, error-log row, the ship fields, the commit), with its running number from 0.
    /// For fault tests; a throw undoes the order.
    std::function<void(int write)> beforeWrite;
    /// The messages of the order, shown once its transaction ended.
    std::vector<std::string> messages;
    /// Stock changes of a SQL-server data set, sent once the order's transaction committed.
    struct ServerLeg {
        std::string sku;
        int64_t quantity = 0;
        int64_t itemnum = 0;
        int64_t ordernum = 0;
        bool component = false;
        bool noNeginv = false;
    };
    std::vector<ServerLeg> serverLegs;
    int writes = 0;  // writes of the order so far (beforeWrite's number)
    bool recording = false;  // inside recordShipment's transaction
};

/// Moves the counts of the current `orders` row as shipped: `catgskus` shipped (and back
/// order) counters, `skumast` reserved and on hand, their `inventory_log` rows and the line
/// stamps. Refunds move nothing. Writes in the caller's transaction and opens none; the
/// stock rows are read and changed under the engine's row lock. Inside recordShipment the
/// messages (and a SQL-server data set's counts) wait for its commit; called directly, they
/// are shown (sent) as it returns. Returns 0.
int UpdateShipmentInCatgSKUS(core::Session& session);

/// The counts of one stock record for the current `items` line: `componentQty` units per
/// line unit, `set` when the line's SKU is a set; `onHandWritten` set once an on-hand count
/// was written. Returns 0.
int UpdateCountsBySKU(core::Session& session, std::string_view sku, int64_t componentQty,
                      bool set, bool& onHandWritten);

/// Sends the stock changes a SQL-server data set's order left waiting, then their log rows;
/// a refused one gives "Error 12231 - could not update SQL server. " and its error-log row.
void sendServerCounts(core::Session& session);

/// While one lives, the order-shipped routine keeps what it looks up for the stock counts (an
/// item's SKU and catalog root, a SKU's set mark, components and single stock record, a
/// catalog row, the data set's inventory-log setting) for the rest of the run instead of
/// reading it again for every order; the stock row itself is still read and moved under its
/// lock in each order's own transaction, and a record that is gone or no longer carries its
/// SKU is looked up afresh. For imports that record many orders one after another; runs may
/// nest.
class StockLookupRun {
public:
    explicit StockLookupRun(core::Session& session);
    ~StockLookupRun();
    StockLookupRun(const StockLookupRun&) = delete;
    StockLookupRun& operator=(const StockLookupRun&) = delete;

private:
    core::Session& m_session;
};

/// What recordShipment found.
enum class ShipmentAnswer { ShippedNow, AlreadyShipped, Cancelled, NotFound, Locked };

/// What the recorder locks while it records.
enum class ShipmentLock { Order, Customer, None };

/// Writes the caller's ship fields on `orders`, positioned on the order; `shippedNow` tells
/// that this confirmation moved the stock.
using ShipFieldsWriter = std::function<void(platform::Table& orders, bool shippedNow)>;

/// Records one confirmation of an order: under the lock asked for, in one transaction, the
/// ship fields are read again; an order with `odr_status` "D" is refused (Cancelled, nothing
/// written); one still pending (`shiptrack` and `fxshipdate` empty, or `shphold` set with
/// `shiptrack` kFutureHold, which is then cleared first) moves its counts; then
/// `writeFields` writes, and all commit together. Locked when the lock or a row stayed
/// taken (nothing written). The order's messages are shown after the commit.
/// `orderRecno`, when the caller just found the order's record, spares looking it up again.
[[nodiscard]] ShipmentAnswer recordShipment(core::Session& session, int64_t ordernum,
                                            ShipmentLock lockBy,
                                            const ShipFieldsWriter& writeFields,
                                            int64_t orderRecno = 0);

}  // namespace quorvane::shipping
