#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
class WorkTable;
}  // namespace quorvane::platform

namespace quorvane::importers::wizard {

/// The layout of Wizard's customer table.
enum class CustomerLayout { Long, Short, None };

/// The files of a new run, each read whole before anything is written.
struct WizardFiles {
    std::unique_ptr<platform::WorkTable> products;  // null without the products flag
    std::unique_ptr<platform::WorkTable> billTo;
    std::vector<std::unique_ptr<platform::WorkTable>> items;
    std::unique_ptr<platform::WorkTable> orders;
};

/// What every step of one run shares: the screen's choices, the customer table, the batch
/// number, the run log and the counters.
struct WizardRun {
    explicit WizardRun(core::Session& s) : session(s) {}

    core::Session& session;
    bool products = false;
    bool resume = false;
    bool matchAll = false;
    CustomerLayout layout = CustomerLayout::None;
    /// Wizard's customer table, read whole.
    std::unique_ptr<platform::WorkTable> customers;
    std::filesystem::path customerFile;
    int64_t batch = 0;
    std::filesystem::path log;
    int64_t customersAdded = 0;
    int64_t ordersAdded = 0;
    int64_t itemsAdded = 0;
    int64_t pendingOrders = 0;
    int64_t exceptions = 0;
    int64_t firstOrder = 0;
    int64_t lastOrder = 0;
    /// Set when a step stopped the run (its message shown).
    bool stopped = false;

    /// Appends a line and CR LF to the run log.
    void logLine(std::string_view text) const;
};

/// The four staging tables of the conversion.
inline constexpr std::string_view kImportCusts = "import_custs";
inline constexpr std::string_view kImportSkus = "import_skus";

/// A first order date of Wizard (month/day/two-digit year), a day "00" read as "01";
/// nullopt when it is no date.
[[nodiscard]] std::optional<platform::Date> wizardFirstDate(std::string_view text);
/// Reads the customer table whole in its layout; false after the message (or the layout
/// question answered No).
[[nodiscard]] bool readCustomerTable(WizardRun& run, const std::filesystem::path& file);
/// Reads one of the comma-separated files whole into a work table; null after the message
/// "Line N of <file>: ...".
enum class WizardFile { Products, BillTo, Orders, Items };
[[nodiscard]] std::unique_ptr<platform::WorkTable> readWizardFile(core::Session& session,
                                                                  WizardFile kind,
                                                                  const std::filesystem::path& file,
                                                                  const std::string& alias);
/// Empties and fills the staging tables from the files in one transaction; `sample` keeps
/// only the bill-to rows, orders and lines numbered below 1000100. False after the message.
[[nodiscard]] bool stageWizardFiles(WizardRun& run, WizardFiles& files, bool sample);

/// Adds the products not yet among the SKU items (one transaction per product).
void import_skus(WizardRun& run);
/// Adds the customers of the Wizard table that are not present; stops the run when no
/// customer number can be had.
void importCustomers(WizardRun& run);
/// Appends `customer` (a `cust` record without its number) under the next customer number and
/// the run's batch unless it is present: 1 added, 0 present, -1 when no number could be had
/// (nothing written).
[[nodiscard]] int convertCustomer(WizardRun& run, platform::Record customer);
/// The customer record the row of Wizard's table makes (number and batch not set).
[[nodiscard]] platform::Record wizardCustomer(WizardRun& run, const platform::Record& row);
/// True when some customer of `cust` agrees with `customer` on the first five characters
/// of the ZIP code, the last name and the first ten characters of both address lines, each
/// compared without case as far as the shorter value reaches.
[[nodiscard]] bool customerPresent(core::Session& session, const platform::Record& customer);

/// The present test as one statement over `cust` (its SQL name) for a new ZIP's first five
/// characters in capitals, and the values it is run with, in order.
[[nodiscard]] std::string presentTestSql(const std::string& cust, const std::string& zip);
[[nodiscard]] std::vector<platform::Value> presentTestValues(const platform::Record& customer);

/// Matches the staged orders to customers and writes them; stops the run on a missing
/// number.
void matchOrders(WizardRun& run);
/// closeimporttables: the four staging tables and Wizard's customer table, each when open.
void closeWizardTables(WizardRun& run);
/// Batch row, blue box, exceptions, staging closed, balancing step and the summary.
void endOfRun(WizardRun& run);

}  // namespace quorvane::importers::wizard
