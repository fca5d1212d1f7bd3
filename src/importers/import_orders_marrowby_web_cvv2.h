#pragma once

#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 64's web store in its "|"-separated layout with the card security code: a list of
// product codes in one column and the payment in one text.
namespace quorvane::importers::marrowby_web_cvv2 {

inline constexpr std::string_view kProgram = "import_orders_marrowby_web_cvv2";
inline constexpr std::string_view kFileNote =
    "Select the Marrowby Orders (Web) ASCII Import file (with CVV2 code).";
inline constexpr std::string_view kMappingOffNotice =
    "Item mapping has been turned off (hard-coded).";
inline constexpr std::string_view kSkuNotFound = "SKU not found";

/// The CVV2 file: 43 values a line separated by "|" (quotes are plain characters); lines
/// whose first value is empty or begins with "O" or "o" (the heading) are passed over. The
/// columns read, by place, under the names of the web layout where the two share a column:
/// order_id C(25) 1, order_date D 5, order_tm C(15) 7, bill_fname C(30) 11, ship_fname
/// C(30) 12, bill_lname C(30) 13, ship_lname C(30) 14, bill_email C(50) 15, bill_phone
/// C(20) 17, ship_phone C(20) 18, bill_addr C(40) 21, ship_addr C(40) 22, bill_city C(20)
/// 23, ship_city C(20) 24, bill_zip C(10) 25, ship_zip C(10) 26, bill_state C(2) 27,
/// ship_state C(2) 28, bill_cntry C(20) 29, ship_cntry C(20) 30, codes C(20) 31, pay_info
/// C(100) 33, order_ship C(10) 37, order_tax C(10) 39, order_totl C(10) 41.
[[nodiscard]] import::ColumnLayout cvv2Layout();

/// `NumbersAndPeriodOnly`: the digits and periods of a text, in their order.
[[nodiscard]] std::string NumbersAndPeriodOnly(std::string_view text);
/// A money text's value: its digits and periods read as a number up to a second period; 0
/// when they make none.
[[nodiscard]] platform::Decimal moneyValue(std::string_view text);

/// The parts of a payment text.
struct PaymentParts {
    std::string cardType;
    std::string cardNumber;  // digits only
    std::string month;
    std::string year;
    std::string cvv2;
};
/// Splits the trimmed payment text at its first four occurrences of two blanks: card type, a
/// part not used, card number, expiry (month "/" year) and, after the fourth, the CVV2. A
/// shorter text gives the parts it has and leaves the others empty; an expiry without "/"
/// gives no month and year.
[[nodiscard]] PaymentParts splitPaymentText(std::string_view text);

/// `Get_Import_Orders_Marrowby_Web` of this layout: asks for the file, reads it whole, derives
/// a line per product code and stages an order per order id. 0 when staged; -1 after its
/// message.
[[nodiscard]] int Get_Import_Orders_Marrowby_Web(import::ImporterRun& run);

/// The importer program: item mapping settled and then turned off (with the notice for the
/// support login in debug mode), then the common importer path with the web texts, this data
/// step and the day backup "Web_ORDERS_MMDD.TXT".
int import_orders_marrowby_web_cvv2(core::Session& session);

void registerMarrowbyWebCvv2Importer(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::marrowby_web_cvv2
