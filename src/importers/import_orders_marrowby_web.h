#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 64's web store: one line per product line, the order's fields on every line. Every
// web order is staged with a club sign-up on the 21-day cycle.
namespace quorvane::importers::marrowby_web {

inline constexpr std::string_view kProgram = "import_orders_marrowby_web";
inline constexpr std::string_view kProgressNote = "Importing Marrowby Orders (Web) data ... ";
inline constexpr std::string_view kKindWord = "Marrowby Web";
inline constexpr std::string_view kFileNote = "Select the Marrowby Orders (Web) ASCII Import file.";
inline constexpr std::string_view kBackupStem = "Web_ORDERS_";
/// The item every web line's club slot carries, and what product codes beginning with "2"
/// become.
inline constexpr std::string_view kWebItem = "1A";
/// The text the file's heading line begins with.
inline constexpr std::string_view kHeadingText = "ORDER_ID";

/// The web file: 42 values a line separated by `separator` (a comma unless the layout is
/// made with another), texts optionally in double quotes; lines whose first value is empty
/// or begins with "ORDER_ID" are passed over. The columns read, by place: order_id C(25) 1,
/// order_date D 3, order_time C(8) 4, ship_fname C(30) 5, ship_lname C(30) 6, ship_phone
/// C(20) 9, ship_addr C(40) 11, ship_city C(20) 12, ship_state C(2) 13, ship_zip C(10) 14,
/// ship_cntry C(20) 15, bill_fname C(30) 16, bill_lname C(30) 17, bill_email C(50) 18,
/// bill_phone C(20) 20, bill_addr C(40) 22, bill_city C(20) 23, bill_state C(2) 24, bill_zip
/// C(10) 25, bill_cntry C(20) 26, prod_code C(10) 27, prod_name C(60) 28, prod_price
/// N(10,2) 30, prod_quant N(10,2) 31, order_tax N(10,2) 35, order_ship N(10,2) 36,
/// order_totl N(10,2) 37, creditcard C(20) 38, cc_number C(19) 40, cc_expmo C(2) 41,
/// cc_expyear C(4) 42.
[[nodiscard]] import::ColumnLayout webLayout(char separator = ',');

/// The order number of a web order id: the number the last ten characters of the trimmed id
/// begin with (its leading digits), 0 when they begin with anything else.
[[nodiscard]] int64_t webOrderNumber(std::string_view orderId);

/// The ship method of a web order's shipping charge: 11 for exactly 11.95, else 8.
[[nodiscard]] int64_t webShipVia(platform::Decimal shipping);

/// The payment of a web order as its file gives it.
struct WebPayment {
    std::string cardType;
    std::string cardNumber;
    std::string month;
    std::string year;
    std::string cvv2;
};

/// The order's money as the file gives it.
struct WebAmounts {
    platform::Decimal tax;
    platform::Decimal shipping;
    platform::Decimal total;
};

/// The staged order of a web order id from its first line (a row of either web layout, read
/// under the column names of webLayout): number, reference (id + "-WEB"), 'CLUB+ORDER', date
/// and `time`, bill-to and ship-to fields, card type, card digits, expiry (month with a
/// leading "0" when one character long, "/", the last two characters of the four-wide year;
/// empty when both are), CVV2, money, ship method and the 21-day club cycle.
[[nodiscard]] platform::Record webOrder(core::Session& session, const platform::Record& first,
                                        int64_t ordernum, std::string_view time,
                                        const WebPayment& payment, const WebAmounts& amounts);

/// `Get_Import_Orders_Marrowby_Web`: asks for the file, reads it whole and stages a line per
/// product line and an order per order id. 0 when staged; -1 after its message.
[[nodiscard]] int Get_Import_Orders_Marrowby_Web(import::ImporterRun& run);

/// The importer program: the common importer path with the web texts, its data step and the
/// day backup "Web_ORDERS_MMDD.TXT".
int import_orders_marrowby_web(core::Session& session);

void registerMarrowbyWebImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::marrowby_web
