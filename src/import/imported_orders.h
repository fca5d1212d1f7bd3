#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {

struct ImportRun;

// The order step's texts.
inline constexpr std::string_view kOrderExistsText = "Order already exists.";
inline constexpr std::string_view kOrderNumberMissingText = "Order number is missing.";
inline constexpr std::string_view kAddItemsErrorText =
    "Error encountered in adding items to the order";
/// Refuses a row with a line whose quantity is 0 or below; followed by the item and ".".
inline constexpr std::string_view kLineQuantityText =
    "Line quantity must be greater than 0 for item ";
inline constexpr std::string_view kSkumastMissingText = "Item not found in SKUMAST table";
inline constexpr std::string_view kSkumastInactiveText = "item marked inactive in skumast table.";
inline constexpr std::string_view kSkusMissingText = "Item not found in SKUS table";
inline constexpr std::string_view kSkusInactiveText = "item marked inactive in skus table.";
inline constexpr std::string_view kDropShipNoteText =
    "This is a drop ship order that was created by the IMPORT_ORDERS program.  The order no. "
    "from the original import file was ";
// Hold codes of imported orders.
inline constexpr std::string_view kImportPendCode = "IMPORT PEND";
inline constexpr std::string_view kPendingCode = "PENDING";
/// The staged item of an electronic gift certificate, and the item the line is stored as.
inline constexpr std::string_view kElectronicCertificateSku = "77777";
inline constexpr std::string_view kElectronicCertificateItem = "EGIFTCERT01";

/// The installation programs the order step runs for some clients, compiled in for the
/// client that has them (Session::part<ImportClientPrograms>()); one left empty is not run.
struct ImportClientPrograms {
    /// `SetShipZone_SZ` (clients 85 and 86): the ship method of a five-character ZIP code, 0
    /// for none.
    std::function<int64_t(core::Session&, const std::string& zip)> setShipZone;
    /// `get_shipping_from_item_mapping` (client 64): run with "ORDER" (or "CLUB") while
    /// `items` stands on the line just added.
    std::function<void(core::Session&, std::string_view mode)> shippingFromItemMapping;
};

/// The order step for the current staged row (`run.row`, its lines in `import_items`): the
/// order with the row's totals as staged, its lines, their reservations and catalog demand,
/// the back order the short lines split into, and the payments of both (addpayment). Writes
/// inside the caller's transaction; asks nothing. Sets `run.savedOrder`, `run.savedBackOrder`,
/// `run.backOrderFlag`, `run.inStockFlag` and the counts. 0 when done, also when the row is
/// refused for an order that exists already (with existing numbers: the row's `import`
/// cleared, "Order already exists." as its `holdreason`). -1 with `run.refusal` set when the
/// row cannot be written whole: no order, line or payment number could be drawn, existing
/// numbers without a staged number, or a line quantity of 0 or below. Nothing is stored under
/// -1 or 0; the caller rolls the row back.
[[nodiscard]] int addorderanditems(ImportRun& run);

/// The staged lines of the current staged row (`run.row`), in staging order: taken from
/// `run.passLines` when the pass read them, else read, when `run.lines` does not hold them
/// already, and kept there.
[[nodiscard]] const std::vector<platform::Record>& stagedRowLines(ImportRun& run);

/// Every staged line, by its staged order number, each number's lines in staging order.
[[nodiscard]] std::map<int64_t, std::vector<platform::Record>> stagedLinesByOrder(
    core::Session& session);

/// The lines of the current staged row for order `ordernum`. 0; -1 with `run.refusal` set when
/// a line number cannot be drawn.
[[nodiscard]] int additems(ImportRun& run, int64_t ordernum);

/// Works the line totals of order `ordernum` out again (the line-total rule), then its
/// `subtotal` (lines less `odr_disc`) and `odr_total`; tax and shipping are kept (a back
/// order of a parent that is not an empty parent ships for 0). 0; -1 when the order is not
/// found (nothing changed).
[[nodiscard]] int recalctotals(core::Session& session, int64_t ordernum);

/// Shares the order discount of `mainOrder` and its back order `backOrder` by their line
/// totals: the main order's share rounded to cents, the back order the rest of the discount
/// it took over; each `subtotal` is its lines less its share. 0 (nothing changes when the
/// line totals sum to 0 or an order is missing).
int splitodrdisc(core::Session& session, int64_t mainOrder, int64_t backOrder);
/// Shares the main order's tax by the taxable lines' totals the same way (all of it to the
/// back order when the main order is an empty parent). 0.
int splitodrtax(core::Session& session, int64_t mainOrder, int64_t backOrder);
/// Copies the payment fields (`mop`, card type, number, expiry, approval, `sales_id`,
/// `gftwrapchg`) of `mainOrder` to `backOrder`. 0.
int updccinfo(core::Session& session, int64_t mainOrder, int64_t backOrder);

/// The line-total rule for an `items` row on an order of type `orderType`: 0 for a
/// back-ordered line unless on a back order; quantity × price less the discount (per unit in
/// dollars with `dllrdisc`, else a percentage rounded to cents), plus `gftwrapchg` on a
/// wrapped line that carries the charge.
[[nodiscard]] platform::Decimal lineTotal(const platform::Record& line, char orderType);

/// `subtotal` of an `orders` record: its stored lines' `it_total` less `odr_disc`. 0.
int calcsubtotal(core::Session& session, platform::Record& order);
/// calcsubtotal's rule for a caller that holds the sum of the stored lines' `it_total`.
void setSubtotal(platform::Record& order, const platform::Decimal& linesTotal);
/// `taxstate` and `taxrate` of an `orders` record: the state of its ship-to customer when it
/// has one on file, else that of `customer` (the order's customer), and that state's
/// `salestax` rate (0 when none). 0.
int gettaxrate(core::Session& session, platform::Record& order, const platform::Record& customer);
/// `odr_total` of an `orders` record: `subtotal` + `tax` + `shipping`, rounded to cents. 0.
int calcodrtotal(platform::Record& order);

}  // namespace quorvane::import
