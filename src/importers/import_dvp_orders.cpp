/*
 * Imports a store's exported order and line tables into the main site. GetSToreData finds the two
 * tables and passes them to the shared store staging, with rules that depend partly on the current
 * process row. dvpOrdersImporter wraps that step with its own confirmation and backup steps for
 * the common importer path. The confirmation counts the staged orders by base number, so it has to
 * run after staging, while the session still has that table open.
 */
#include "importers/import_dvp_orders.h"

#include <set>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "importers/import_store_orders.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::importers {

namespace fs = std::filesystem;
using platform::Table;

namespace {

constexpr std::string_view kDbfPattern = "*.dbf *.DBF";
constexpr int64_t kBaseOrderModulus = 10'000'000;  // the last seven digits

/// The process's `use_ex_nos`: the engine keeps the store's numbers.
bool usesExistingNumbers(core::Session& session) {
    // Relies on the process row being current. No row, or a table without the field, counts as the
    // setting being off; the tests stand in this order so that the field is read only when it
    // exists.
    Table& programs = core::storedTable(session, "import_orders_programs");
    return !programs.eof() && programs.record().has("use_ex_nos") &&
           platform::logicalOf(programs.get("use_ex_nos"));
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not searched again. The
    // text looked for must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

fs::path dvpItemsTableBeside(const fs::path& ordersTable) {
    // Only the file name is put in capitals. The folder is passed on as given, since its letter
    // case can matter to the file system.
    const std::string name =
        replaceAll(platform::upper(ordersTable.filename().string()), "ORDERS", "ITEMS");
    return import::fileInAnyCase(ordersTable.parent_path(), name);
}

BaseOrderCounts countBaseOrders(core::Session& session) {
    BaseOrderCounts counts;
    Table* orders = session.area(import::kImportOrders);
    // Without a staged table both counts stay 0.
    if (orders == nullptr) {
        return counts;
    }
    std::set<std::pair<int64_t, bool>> pairs;
    // The loop moves the table's current row, so the position is kept and put back for whoever is
    // working on it.
    const Table::Position was = orders->position();
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const int64_t number = platform::integerOf(orders->get("ordernum"));
        // Orders 1234567 and 1001234567 share the base 1234567. With equal import flags they make
        // one pair; with different flags they make two, which counts as 2 orders with 1 selected.
        pairs.emplace(number % kBaseOrderModulus, platform::logicalOf(orders->get("import")));
    }
    orders->restore(was);
    counts.orders = static_cast<int64_t>(pairs.size());
    for (const auto& pair : pairs) {
        counts.selected += pair.second ? 1 : 0;
    }
    return counts;
}

std::string dvpConfirmText(int64_t selected, int64_t total, const BaseOrderCounts& counts) {
    return "There are " + std::to_string(selected) +
           " records marked to be imported from a total of " + std::to_string(total) +
           ".  This represents " + std::to_string(counts.selected) + " orders out of " +
           std::to_string(counts.orders) + ".  \r\rContinue with process?";
}

namespace dvp_orders {

int GetSToreData(import::ImporterRun& run) {
    const std::optional<fs::path> orders = import::chooseInputFile(
        run, "Select the DVP Orders Import \"ORDERS\" file.", "DVP Orders (DBF) file", kDbfPattern);
    if (!orders) {
        return -1;
    }
    // An empty path means that no line table was found beside the orders, and only then is the
    // user asked.
    fs::path items = dvpItemsTableBeside(*orders);
    if (items.empty()) {
        const std::optional<fs::path> chosen = import::chooseInputFile(
            run, "Select the DVP Items \"ITEMS\" file.", "DVP Items (DBF) file", kDbfPattern);
        if (!chosen) {
            return -1;
        }
        items = *chosen;
    }
    const StoreStagingRules rules{.existingNumbers = usesExistingNumbers(run.session),
                                  .linePrices = true,
                                  .emptyOrdersExempt = true};
    return stageStoreTables(run, *orders, items, rules);
}

}  // namespace dvp_orders

import::Importer dvpOrdersImporter(){import::Importer importer;
importer.progressNote = std::string(kDvpOrdersProgressText);
importer.kindWord = "DVP";
importer.dataStep = dvp_orders::GetSToreData;
// The base orders are counted in both modes, so the sentence never reads "0 orders out
// of 0" for a run that gives the orders new numbers.
importer.confirmText = [](import::ImporterRun& run, int64_t selected, int64_t total) {
    // The first two numbers count records and the last two count base orders, so back orders can
    // make the second pair smaller.
    return dvpConfirmText(selected, total, countBaseOrders(run.session));
};
importer.backups = [](import::ImporterRun& run) {
    const fs::path folder = fs::path(run.importdir) / std::string(import::kBackupFolderName);
    std::error_code error;
    // The error_code form does not throw when the folder cannot be made, and a folder that already
    // exists is no error. It runs before the backup, which needs the folder as its target.
    fs::create_directories(folder, error);
    (void)backupStoreTables(run.inputs, run.importdir, folder, run.session.clock().today());
};
return importer;
}  // namespace quorvane::importers

int import_dvp_orders(core::Session& session) {
    return import::runImporter(session, dvpOrdersImporter());
}

void registerDvpOrdersImporter(import::ImporterRegistry& registry) {
    registry.add(kDvpOrdersProgram,
                 [](core::Session& session) { (void)import_dvp_orders(session); });
}

}  // namespace quorvane::importers
