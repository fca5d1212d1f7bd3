#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/column_layout.h"
#include "import/run_importer.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {
class ImporterRegistry;
}  // namespace quorvane::import

// Client 54's importers, one for each of two of its brands, on the CSV importer path.
namespace quorvane::importers::hgt {

inline constexpr std::string_view kLindwellProgram = "import_orders_hgt_lindwell";
inline constexpr std::string_view kBrackwoodProgram = "import_orders_hgt_brackwood";

inline constexpr std::string_view kOrdersNotSelected =
    "Orders CSV file was not selected.  Import aborted.";
inline constexpr std::string_view kItemsNotSelected =
    "Items CSV file was not selected.  Import aborted.";

/// `Get_State`: the `state` of the `zipcodes` row of the first five characters of the
/// trimmed ZIP code; "" when the code is empty or not in the table.
[[nodiscard]] std::string Get_State(core::Session& session, std::string_view zip);

/// `Correct_Zip`: the trimmed ZIP code with "0" before it until it has five characters.
[[nodiscard]] std::string Correct_Zip(std::string_view zip);

/// `NumbersAndPeriodOnly`: the digits and "." of a text.
[[nodiscard]] std::string NumbersAndPeriodOnly(std::string_view text);

/// The card type of a Lindwell `cc_type`, in capitals: "AMERICAN EXPRESS..." gives "A",
/// "VISA..." "V", "MASTERCARD..." "M", anything else "".
[[nodiscard]] std::string lindwellCardType(std::string_view ccType);

/// A Brackwood text amount: the number its digits and decimal point make (0 for none);
/// nullopt when they make no number.
[[nodiscard]] std::optional<platform::Decimal> brackwoodAmount(std::string_view text);

/// The Lindwell CSV file: a heading line, then 65 values a line, one line per invoice line.
[[nodiscard]] import::ColumnLayout lindwellLayout();
/// The Brackwood orders file (14 values a line) and items file (5), without heading lines.
[[nodiscard]] import::ColumnLayout brackwoodOrdersLayout();
[[nodiscard]] import::ColumnLayout brackwoodItemsLayout();

/// The data steps: choose the file(s) and stage them. 0 when staged; -1 after a message.
[[nodiscard]] int lindwellOrderData(import::ImporterRun& run);
[[nodiscard]] int brackwoodOrderData(import::ImporterRun& run);

/// The Brackwood run log: the orders file's name without its extension and ".LOG", in the
/// temporary folder.
[[nodiscard]] std::filesystem::path brackwoodLogPath(const std::filesystem::path& ordersFile,
                                                     const std::filesystem::path& tempFolder);

/// Moves the orders and items files to "backup/Brackwood_ORDERS_Backup_" and
/// "backup/Brackwood_ITEMS_Backup_" + MMDDYYYYhhmmss (24-hour clock) + ".CSV" beside each;
/// a name already taken leaves that file where it is.
void backupBrackwoodFiles(const std::vector<std::filesystem::path>& inputs,
                          platform::DateTime now);

int import_orders_hgt_lindwell(core::Session& session);
int import_orders_hgt_brackwood(core::Session& session);

void registerHgtImporters(import::ImporterRegistry& registry);

}  // namespace quorvane::importers::hgt
