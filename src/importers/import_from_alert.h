#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/import_engine.h"
#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::importers::alert {

/// The program name the process rows give for the call centre's importer.
inline constexpr std::string_view kProgram = "import_from_alert";
/// The work table the call centre's file is loaded into, held exclusively for the run.
inline constexpr std::string_view kWorkTable = "AlertOdr";
/// The installation's texts of the source letters that name an advertising source.
inline constexpr std::string_view kSourceLettersTable = "alert_source_letters";
inline constexpr std::string_view kNoneSpecified = "NONE SPECIFIED";
/// The report layouts of the run's two reports.
inline constexpr std::string_view kSpecialReportLayout = import::kSpecialSkuLayout;
inline constexpr std::string_view kCheckReportLayout = "orders_to_check";

inline constexpr std::string_view kOpeningQuestion = "Import data from ALERT?";
inline constexpr std::string_view kImportingNote = " Importing data from ALERT... ";
inline constexpr std::string_view kSelectFileNote = "Select the ALERT \"ORDERS\" text file.";
inline constexpr std::string_view kFileDialogText = "ALERT Orders (text) file";
inline constexpr std::string_view kRenameErrorText = "ERROR 400: Unable to rename the ALERT file.";
inline constexpr std::string_view kNoBillToNumberText = "ERROR 402: Unable to get a unique custnum";
inline constexpr std::string_view kNoShipToNumberText = "ERROR 404: Unable to get a unique custnum";
inline constexpr std::string_view kNoOrderNumberText = "ERROR 405: Unable to get a unique ordernum";
inline constexpr std::string_view kNoLineNumberText = "ERROR 406: Unable to get a unique itemnum";
inline constexpr std::string_view kOrderGoneText =
    "ERROR 409: Unable to locate order record while recalculating totals.";
inline constexpr std::string_view kNoPaymentNumberText =
    "ERROR: Unable to get a unique paynum for payments";
inline constexpr std::string_view kShipToGoneText =
    "Unable to locate and update selected customer.";
inline constexpr std::string_view kOrderStatusText =
    "Order was imported from Alert and was marked as pending.";
inline constexpr std::string_view kCheckComment =
    "The item totals did not equal the sum of the subtotal and the order discount.";
inline constexpr std::string_view kSpecialNote = " Preparing the 'Special' SKU report ";
inline constexpr std::string_view kSpecialQuestion = import::kSpecialSkuQuestion;
inline constexpr std::string_view kCheckQuestion =
    "Print report of orders that need to be checked because the order totals did not match.";
inline constexpr std::string_view kExportDone = "Export completed.";
inline constexpr std::string_view kExportCancelled = "Export cancelled.";
inline constexpr std::string_view kAlertDirEmptyText =
    "ALERT_DIR field in CFG table is empty.  You will have to select a directory.";
inline constexpr std::string_view kAlertDirInvalidQuestion =
    "Invalid directory in the CFG table.  You must select a valid directory before exporting.  "
    "Select directory?";
inline constexpr std::string_view kSelectAgainQuestion =
    "You must select a directory before exporting.  Do you want to select a directory?";
inline constexpr std::string_view kExportToText = "Export to:";

/// The counters of a run, shown in its summary.
struct AlertCounts {
    int64_t customers = 0;
    int64_t shipTos = 0;
    int64_t orders = 0;
    int64_t backOrders = 0;
    int64_t items = 0;
};

/// The call centre's file: every declared column of `AlertOdr` in its declared order (the
/// safe forms of the card number are never read from a file), comma-separated, texts in
/// optional double quotes, every value on every line, the first line included: callreason,
/// bill_fname, bill_lname, bill_addr, bill_addr2, bill_city, bill_state, bill_zip,
/// bill_phone, bill_email, cardtype, cardnum, expdate, source2, total, same_addr,
/// ship_fname, ship_lname, ship_addr, ship_addr2, ship_city, ship_state, ship_zip,
/// ship_phone, odr_datetm, msgnum, source, subtotal, tax, shipping, giftmsg, item_1 to
/// item_10, price_1 to price_10, qty_1 to qty_10, amt_1 to amt_10 (71 values).
[[nodiscard]] import::ColumnLayout alertOrdersLayout(core::Session& session);

/// `GetDate`: the mmddyy before the first blank at the second place or later of
/// `odr_datetm`, under the two-digit-year century rule; an empty date when those characters
/// make no date; `today` when there is no such blank.
[[nodiscard]] platform::Date GetDate(std::string_view odrDatetm, platform::Date today);
/// `GetTime`: the hhmm after the first blank at the seventh place or later as "hh:mm:00";
/// "" when there is no such blank.
[[nodiscard]] std::string GetTime(std::string_view odrDatetm);
/// The phone form: "(" digits 1-3 ") " digits 4-6 "-" digits 7-10, then " x" and the
/// rest; places without digits stay short, so an empty phone gives "() -".
[[nodiscard]] std::string alertPhone(std::string_view phone);
/// Proper case: each blank-separated word with a capital first letter, the rest lower.
[[nodiscard]] std::string properCase(std::string_view text);
/// The text of the source letter that begins `source2` (upper-cased): the fixed texts, the
/// installation's `alert_source_letters` row for the letters that name an advertising
/// source, and "NONE SPECIFIED" for anything else.
[[nodiscard]] std::string sourceLetterText(core::Session& session, std::string_view source2);
/// The summary box's text, lines separated by carriage returns, labels padded to 21.
[[nodiscard]] std::string summaryText(const AlertCounts& counts);
/// The first question of the spreadsheet copy.
[[nodiscard]] std::string copyQuestion(std::string_view alertDir);
/// The backup name of the input file: "ALERT" + mmdd + ".csv" in the import folder.
[[nodiscard]] std::filesystem::path backupPath(const std::filesystem::path& importDir,
                                               platform::Date today);

/// What a run leaves for its callers (tests read it; the batch window ignores it).
struct AlertOutcome {
    /// 0 at the normal end and when no file was chosen; -1 when a row ended the run early;
    /// nullopt when the opening question was declined.
    std::optional<int> result;
    AlertCounts counts;
    int64_t checkNumber = -1;        // vn_unique_id
    std::filesystem::path copyFile;  // the spreadsheet copy written, empty for none
};

/// What the session keeps for the run (Session::part<AlertHooks>()), for fault tests.
struct AlertHooks {
    /// Called once a row is prepared, just before its write transaction begins.
    std::function<void(int64_t line)> beforeRowWrite;
    /// Called inside a row's write transaction just before it commits, with the row's line
    /// number in the file; a throw rolls the row back.
    std::function<void(int64_t line)> beforeRowCommit;
};

/// The importer program `import_from_alert` with its outcome.
AlertOutcome runAlertImport(core::Session& session);
/// The importer program `import_from_alert`.
std::optional<int> import_from_alert(core::Session& session);

/// Registers the program with the importer programs.
void registerAlertImporter(import::ImporterRegistry& registry);
/// Registers the layouts of the special-SKU report and of the orders to check.
void registerAlertLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::importers::alert
