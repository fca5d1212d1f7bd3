#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

// --- the texts of the client billing report ----------------------------------------------------
inline constexpr std::string_view kBillingRows = "temp_billing";
inline constexpr std::string_view kBillingLayout = "client_billing";
inline constexpr std::string_view kBillingTitle = "Client Billing Report";
inline constexpr std::string_view kBillingGathering = " Gathering data for report... ";
inline constexpr std::string_view kBillingArchived = "Loading Archived Data ...";
inline constexpr std::string_view kBillingNoData = "No data was found for the selected date range.";
inline constexpr std::string_view kBillingNoBegin =
    "Please enter an BEGIN date before previewing/printing.";
inline constexpr std::string_view kBillingNoEnd =
    "Please enter an END date before previewing/printing.";
inline constexpr std::string_view kBillingShipperNotFound = "Shipper Not Found";
inline constexpr std::string_view kBillingNotFound = "Not Found";
inline constexpr std::string_view kBillingCsvCreated = "CSV file has been created.";
inline constexpr std::string_view kBillingXlsCreated = "XLS file has been created.";
inline constexpr std::string_view kBillingFileStem = "CLIENT_BILLING_REPORT_";
inline constexpr std::string_view kBillingTooManyRows =
    "There are more than 16,384 records that need to be exported to Excel. No more than "
    "16,384 records can be exported. Your Excel file will be missing data.";

/// The most rows the report's spreadsheet copy holds below its heading row.
inline constexpr int64_t kBillingSheetRows = 16'384;

/// The show choice of the report screen.
enum class BillingShow { ShippedOnly, NonShippedOnly, All };

/// The choice's caption ("Show Shipped Only", ...).
[[nodiscard]] std::string_view billingShowCaption(BillingShow show);

/// What the report selects: orders by ship date (no bound at all for the range "All"),
/// shipped or not.
struct BillingSelection {
    platform::Date begin;
    platform::Date end;
    bool allDates = false;
    BillingShow show = BillingShow::ShippedOnly;
};

/// The default export name: "CLIENT_BILLING_REPORT_", month, day, four-digit year, hour on
/// the 12-hour clock, minute and second (14 digits), then `extension` (".CSV").
[[nodiscard]] std::string billingFileName(const platform::DateTime& now,
                                          std::string_view extension);

/// Builds `temp_billing` afresh in its work area: one row per line of the live orders and,
/// unless `archived` is false, of each archived year in range (newest first; every year for
/// the range "All"), whose customer exists, that are not cancelled and that meet the
/// selection; with the ship method's name, the ship-to customer's address, both address
/// blocks and the item's description filled in. In order-date and order-number order, on
/// its first row. Shows the two gathering notices, and "ERROR -111: Unable to open table
/// ORDRHIST" when the data set has no list of archived years. Returns the rows.
int64_t buildTempBilling(core::Session& session, const BillingSelection& selection,
                         bool archived = true);

/// Writes the rows of `rows` from the top in its order as comma-separated text: a heading
/// line of the column names, then one line per row, every column but the memo columns; text
/// in double quotes (inner quotes doubled, trailing blanks cut), numbers bare with their
/// field's decimals, dates MM/DD/YYYY (empty when empty), logicals T/F, CR LF after every
/// line. The file is written under a temporary name and put in place whole; false with
/// `error`, and the file left as it was, when it cannot be written. The table's place is
/// kept.
[[nodiscard]] bool writeBillingCsv(platform::Table& rows, const std::filesystem::path& file,
                                   std::string& error);

/// The spreadsheet copy of `rows` (every column but the memo columns, at most
/// kBillingSheetRows rows from the top in its order) through Copy2XLS, which shows a
/// message when it fails; returns its answer (the rows copied, or negative).
int64_t writeBillingSpreadsheet(core::Session& session, platform::Table& rows,
                                const std::string& file);

}  // namespace quorvane::receivables
