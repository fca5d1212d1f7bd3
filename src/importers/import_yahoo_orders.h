#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "import/column_layout.h"
#include "import/run_importer.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

namespace quorvane::importers {

/// The program name a process row gives for the Yahoo store importer.
inline constexpr std::string_view kYahooProgram = "import_yahoo_orders";
inline constexpr std::string_view kYahooProgressText = " Importing Yahoo orders data ... ";
inline constexpr std::string_view kYahooEmptyText = "Yahoo Order import file is empty.";
/// The files taken from the import folder without asking when they are there.
inline constexpr std::string_view kYahooItemsFileName = "Items.CSV";
inline constexpr std::string_view kYahooCustomFileName = "CustomFields.CSV";
/// The name of the order source every Yahoo order is given.
inline constexpr std::string_view kYahooSourceName = "YAHOO";

/// The three files of a Yahoo store's export.
struct YahooFiles {
    std::filesystem::path orders;
    std::filesystem::path items;
    std::filesystem::path custom;
};

/// The orders file: 33 comma-separated values a line, texts in double quotes, a heading line.
/// Yahoo's order number is read as `ordernum`; the order stamp (`date_time`) is read as text,
/// since it is not used; `total` is money. Every doubled quote is dropped from the text in
/// memory before it is read, as Yahoo's exports need; the file itself is left as it is.
[[nodiscard]] import::ColumnLayout yahooOrdersLayout();
/// The items file: `ordernum`, `y_linenum`, `desc`, `sku`, `qty`, `list_cost`, `ext_cost`.
[[nodiscard]] import::ColumnLayout yahooItemsLayout();
/// The custom-fields file: `ordernum`, `fieldname`, `contents`.
[[nodiscard]] import::ColumnLayout yahooCustomLayout();

/// The text with every pair of adjacent double quotes removed, read left to right.
[[nodiscard]] std::string withoutDoubledQuotes(std::string text);

/// The first and last name of a Yahoo name field: the text before its first blank and the
/// rest without surrounding blanks ("Mary Ann Smith" gives "Mary" and "Ann Smith"; "Cher"
/// gives "Cher" and ""; a leading blank gives an empty first name).
struct SplitName {
    std::string first;
    std::string last;
};
[[nodiscard]] SplitName splitYahooName(std::string_view name);

/// Yahoo's expiry as staged: the standard format's expiry rule on the trimmed text ("1/2007"
/// gives "01/07", "11/07" stays).
[[nodiscard]] std::string yahooExpiry(std::string_view expires);

/// A country text that holds "UNITED STATES" in capitals becomes "United States"; any other
/// is kept.
[[nodiscard]] std::string yahooCountry(std::string_view country);

/// The ship method of a Yahoo shipping text: the `dvpsmnum` of the `yahoo_shipmeth` row
/// whose text, in capitals, begins with the trimmed text in capitals; else the `smnum` of the
/// first `shipmeth` row whose name in capitals begins with "UNKNOWN"; else 0.
[[nodiscard]] int64_t yahooShipMethod(core::Session& session, std::string_view shipText);

/// The method key of a Yahoo card letter ("O" read as "A"): the `methodkey` of the first card
/// payment method whose name begins with the letter; "" for a blank letter or none found.
[[nodiscard]] std::string yahooCardMethod(core::Session& session, std::string_view letter);

/// Reads the three files whole (a bad line refused with its number, nothing staged) and
/// stages their orders and lines; the staging tables are emptied and filled in one
/// transaction. The `source` row "YAHOO" is taken, or added under the numbering lock, once
/// the files are whole. 0 when staged; -1 after a message (the staging tables then keep
/// their rows).
[[nodiscard]] int stageYahooFiles(import::ImporterRun& run, const YahooFiles& files);

/// `GetYahooData`, the data step: the orders file chosen, "Items.CSV" and "CustomFields.CSV"
/// taken from the import folder when there (else chosen), then stageYahooFiles. 0 or -1.
[[nodiscard]] int GetYahooData(import::ImporterRun& run);

/// The backup of a Yahoo input: "Backup/YAHOO_" + its name without extension +
/// "__Batch_No_" + the batch number + "_BACKUP.CSV", under the import folder.
[[nodiscard]] std::filesystem::path yahooBackupPath(const std::filesystem::path& importDir,
                                                    const std::filesystem::path& input,
                                                    int64_t batchNumber);

/// The Yahoo importer as the common importer path runs it.
[[nodiscard]] import::Importer yahooImporter();

/// The importer program `import_yahoo_orders`: 1 when the staging tables are missing or the
/// review was cancelled, otherwise 0.
int import_yahoo_orders(core::Session& session);

/// Registers `import_yahoo_orders` with the importer programs.
void registerYahooImporter(import::ImporterRegistry& registry);

}  // namespace quorvane::importers
