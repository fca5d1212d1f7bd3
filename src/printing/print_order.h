#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

// The documents of a print batch.
inline constexpr std::string_view kPickTicketLayout = "PickTicket";
inline constexpr std::string_view kPackSlp1Layout = "packslp1";
inline constexpr std::string_view kPackSlp2Layout = "PackSlp2";
inline constexpr std::string_view kDropShipLayout = "VJ_drop_ship_form";
inline constexpr std::string_view kGiftCardLayout = "giftcard";

inline constexpr std::string_view kOwnLinesHeading = "Items included in this shipment: ";
inline constexpr std::string_view kShippedHeading = "Items already shipped: ";
inline constexpr std::string_view kSeparateHeading = "Items shipped separately: ";
inline constexpr std::string_view kBackOrderedHeading = "Back ordered items: ";
inline constexpr std::string_view kShipAloneHeading = "Items shipped alone: ";
inline constexpr std::string_view kSkuNotFound = " SKU not found in SKU.DBF";
inline constexpr std::string_view kUndefinedSetLine = " - Unable to ship undefined set";
inline constexpr std::string_view kCustomerNotFound =
    " Error!  Customer record not found for customer #: ";

/// The custom-code hooks of one order's printing.
inline constexpr int kPrintOrderHook = 12;
inline constexpr int kBuildLinesHook = 21;

/// What the run that is printing tells the procedures of one order.
struct PrintRunState {
    /// A run prints picking tickets and packing slips in the same run.
    bool simultaneous = false;
};

/// The address texts `FillBillToShipToCursors` makes beside `billcust` and `tocust`.
struct OrderAddresses {
    std::string gc_bill_to_cust;
    std::string gc_ship_to_cust;
    std::string gc_billto_country;
    std::string gc_shipto_country;
};

/// Check digit of the first nine digits of a numeric text: odd positions weigh 3, even
/// ones 1; "0" when the sum ends in 0, else 10 minus its last digit. Missing digits count 0.
[[nodiscard]] std::string CheckDigit(std::string_view code);

/// Finds the customer in `cust` (opened when not open, order `custnum`) and locks its row,
/// retrying twice; true when locked (also when this session held it). A missing customer
/// shows kCustomerNotFound with the number and gives false; a refused lock says nothing.
[[nodiscard]] bool LockCust(core::Session& session, int64_t custnum);

/// True when the order's source key (`advert`) is in `adverts` with `dropship` set; the
/// source key's row is left in the work table `CurAdvert`.
[[nodiscard]] bool IS_Drop_ship(core::Session& session, const platform::Record& order);

/// Today's date and the time into `print_dt` and `print_tm` of the table's current row and
/// of `memory` when given. Returns 0.
int UpdatePrtVars(core::Session& session, platform::Table& orders,
                  platform::Record* memory = nullptr);

/// The print marks a print of `mode` leaves on an order: nothing for "PICK" while a run
/// prints simultaneously; else `psprtdate` and `psprttime`, and for "PACK" also `packslpid`
/// and `packslpdt`.
[[nodiscard]] std::vector<std::pair<std::string, platform::Value>> psPrintStamps(
    core::Session& session, std::string_view mode);

/// Writes psPrintStamps on the table's current row. The batch number is not used.
/// Returns 0.
int UpdatePSPrtVars(core::Session& session, platform::Table& orders, int64_t batchno,
                    std::string_view mode);

/// Builds the work tables `billcust` and `tocust` and the address texts of an order
/// (`order` holds its fields; `custnum` the buyer, `shiptocust` the receiver or 0). For a
/// work order ('W') of an order not yet printed `tocust.revised` stays empty and `printed`
/// is set in `order` and on `orders`' current row when given; else it is "REVISED".
/// Returns 0.
int FillBillToShipToCursors(core::Session& session, int64_t custnum, int64_t shiptocust,
                            char formKind, platform::Record& order, OrderAddresses& addresses,
                            platform::Table* orders = nullptr);

/// Builds the line table `itemp` of the order whose fields are in `order`, mode "PICK",
/// "PACK" or empty; writes `items.sa_group` of ship-alone lines; sets `gwbannerflag` when a
/// line of this shipment has a gift-wrap charge. Returns 0, or -1 when a set could not be
/// exploded ("PICK"). `itemp` is left in the order `order1`.
[[nodiscard]] int UpdateItemLotTable(core::Session& session, const platform::Record& order,
                                     std::string_view mode, bool& gwbannerflag);

/// Replaces the set lines of a line table (`itemp`, `BatchItems`) by their components
/// (client 53 keeps the set line before them). Returns 0, or -1 when a line's item or a
/// set's components are missing; the sets handled until then stay removed.
[[nodiscard]] int ReplaceSetSkus(core::Session& session, platform::Table& table);

/// One order's documents as printed in a run: the requests and the stamps they leave.
struct PreparedOrder {
    int64_t ordernum = 0;
    /// The documents; their rows are read when they are added to the run's print job,
    /// before the next order is prepared.
    std::vector<platform::ReportRequest> requests;
    std::vector<std::pair<std::string, platform::Value>> stamps;
    /// The order's `overnight` flag is set with the stamps.
    bool setOvernight = false;
};

/// What `PrtBchPS` prints in: the run's batch and group, and the job its orders are
/// handed to (stamped once the job is accepted).
struct BatchPrintContext {
    int64_t batchno = 0;
    char group = ' ';
    bool simul_prnt = false;
    bool sep_batch = false;
    /// Takes one order's prepared documents; the run prints and stamps them in jobs.
    std::function<void(PreparedOrder&&)> emit;
    /// How many more orders the current print job takes before it is sent; empty: 50.
    std::function<size_t()> jobRoom;
};

/// Prints the orders of the run's work table `bchpstmp` in the batch and group of
/// `context`, in `psbatchseq` order, mode "PICK" or "PACK". Orders with a print date are
/// skipped (except in the packing-slip pass of a separate simultaneous run); an order whose
/// set cannot be exploded gets its history line; one whose customer cannot be locked is
/// passed over. Client 68's documents also get the order's extra fields
/// (addExtraOrderFields). Each order's documents go to `context.emit`. Returns 0.
int PrtBchPS(core::Session& session, std::string_view mode, const BatchPrintContext& context);

/// The values a layout of one order is handed: the order's, its payment's, ship method's,
/// `billcust`'s and `tocust`'s fields and the address texts.
[[nodiscard]] std::map<std::string, platform::Value> orderDocumentValues(
    core::Session& session, const platform::Record& order, const OrderAddresses& addresses);

/// Client 68's extra order fields: the order's `orders_kbt_marketing` row (tag `ordernum`)
/// added to `values` as "orders_kbt_marketing.<field>". Nothing when the order has no row
/// there or the data set has no such table.
void addExtraOrderFields(core::Session& session, int64_t ordernum,
                         std::map<std::string, platform::Value>& values);

}  // namespace quorvane::printing
