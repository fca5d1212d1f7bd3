#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 33's importers: the orders its outside call centre takes, and its web store's.
namespace quorvane::importers::fennick {

inline constexpr std::string_view kProxyProgram = "import_proxy_orders_fennick";
inline constexpr std::string_view kWebProgram = "import_web_orders_fennick";

inline constexpr std::string_view kSpecialDeliveryNote =
    "Please note special delivery instructions.  "
    "This order has been tagged to ship other than UPS Ground.";
inline constexpr std::string_view kHolidayNote =
    "The web page indicated that this order was being sent for the following holiday:  ";
inline constexpr std::string_view kFreeGiftNote = "This order is entitled to a free gift.";
inline constexpr std::string_view kWebPendedReason = "Web orders are always pended.";
/// What separates a note from the comment before it.
inline constexpr std::string_view kNoteSeparator = "\r\n\r\n";

/// The call centre's ship method of an order.
struct ProxyShipMethod {
    bool overnight = false;
    int64_t shipvia = 0;
};

/// The call centre's ship-via text: one beginning with "T" or "03" is overnight by method
/// 7; one beginning with "02" is method 6; any other (an empty one too) is
/// `defaultShipvia`, the installation's default method.
[[nodiscard]] ProxyShipMethod proxyShipMethod(std::string_view shipviadsc, int64_t defaultShipvia);

/// The web store's ship-method code of a ship-via text: the first ten characters of the
/// trimmed text in capitals, compared whole: "STANDARD_S" and "STANDARDSH" give "1",
/// "EXPRESS_DE" "3", "NEXT_DAY_S" "2", "AIR_EUROPE" and "STANDARD_E" "14", anything
/// else "1".
[[nodiscard]] std::string webShipCode(std::string_view shipviadsc);

/// `comment` with `note` after it, two line breaks between them when `comment` is not empty.
[[nodiscard]] std::string withNote(std::string_view comment, std::string_view note);

/// The web orders file: comma-separated, texts in double quotes, no heading line, 44 values
/// a line in this order, each staged into the order field of its name: callreason,
/// webcustnum, ordernum, confnum, date (month/day/year), time, oper_id, firstname, lastname,
/// addr, addr2, city, state, zipcode, country, phone, email, first_alt, last_alt, addr_alt,
/// addr2_alt, city_alt, state_alt, zip_alt, cntry_alt, phone_alt, source, credit_crd,
/// card_num, exp_date, shipviadsc, subtotal, shiptotal, taxtotal, total, message1 (the
/// holiday), message2 (bill-to province), message3 (ship-to province), message4 (dropped),
/// gift_msg, odr_disc, approval, company, user1. Each column has the staged field's type
/// and width.
[[nodiscard]] import::ColumnLayout webOrdersLayout(core::Session& session);

/// The web items file, in the same style: one line per order line, the values in the order
/// of the fields of `import_items` as declared: ordernum, sku, item, desc, qty, list_cost,
/// ext_cost, line_dsc, dllrdisc, giftwrap, question, gwcharge, gftwrapchg, resupdated,
/// i_status, gc_num, line_notes, add2rclub, ground, onlyonce, itemnum, dropship, vendornum,
/// ds_orderno, imptd_item, quanto, quants, it_unlist, it_total, discount, taxable,
/// option_1, odr_advert, flags, odr_date, ship_date, custnum, price_lvl, odr_source,
/// prod_grp, oper_id, sales_id, po_num, orig_odrno, cc_status, date, it_batchno. A line
/// carries the first seven (ordernum to ext_cost) at least; dates are month/day/year.
[[nodiscard]] import::ColumnLayout webItemsLayout(core::Session& session);

/// The settings the web rules read once a run.
struct WebSettings {
    bool usewebcode = false;           // `switches.usewebcode`
    platform::Date today;              // the import day
    std::optional<int64_t> webSource;  // `src_num` of the first source named "WEB..."
};
[[nodiscard]] WebSettings webSettings(core::Session& session);

/// The web rules of one staged order, in their order: import flag and store customer
/// number, provinces into the states, country codes and phones, the seven-day hold of a
/// foreign order (only with `usewebcode` off), the ship-method words with the
/// special-delivery note, the holiday and free-gift notes, apostrophes out of the card
/// fields, the holiday and the reference number, the order source and the web source key
/// "WEB" + year, the lineless hold or the pending hold of `usewebcode`, the messages
/// emptied, the payment method and the card's digits.
void applyWebRules(core::Session& session, const WebSettings& settings, platform::Record& order,
                   const std::set<int64_t>& lineOrders);

/// `GetProxyData`: the generic call-centre data step with the ship-method rule and the
/// order source "Import". 0 when staged; -1 after its message.
[[nodiscard]] int GetProxyData(import::ImporterRun& run);
/// `GetWebData`: asks for the orders and items CSV files and stages them by the web layouts
/// and rules. 0 when staged; -1 after its message.
[[nodiscard]] int GetWebData(import::ImporterRun& run);

/// Moves the call centre's tables, after the engine ran, into the installation's import
/// folder `importDir` (the orders table's own folder when that is empty) as
/// "PROXY_ORDERS_" + MMDD + ".bo" and "PROXY_ITEMS_" + MMDD + ".bi"; a name already taken
/// leaves that table where it is.
void backupProxyTables(const std::vector<std::filesystem::path>& inputs,
                       const std::filesystem::path& importDir, platform::Date today);

/// The importer programs; 1 when the staging tables are missing or the review is left
/// without importing, otherwise 0.
int import_proxy_orders_fennick(core::Session& session);
int import_web_orders_fennick(core::Session& session);

/// Registers both programs with the importer programs.
void registerFennickImporters(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::fennick

namespace quorvane::importers {
using fennick::registerFennickImporters;
}  // namespace quorvane::importers
