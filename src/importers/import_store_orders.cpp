/*
 * Stages a store's orders and items DBF tables and moves them to dated backups through a separate
 * callback. stageStoreTables derives the store number from the orders file's name, then passes
 * stageImportFiles one callback that fills each line and one that fills each order.
 * StoreStagingRules switches parts of those callbacks on or off, and GetSToreData uses its default
 * values. backupStoreTables moves only tables that lie in the import folder.
 */
#include "importers/import_store_orders.h"

#include <system_error>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::importers {

namespace fs = std::filesystem;
using platform::Record;
using platform::Value;

namespace {

constexpr std::string_view kDbfPattern = "*.dbf *.DBF";

// Holds for 0 to 99, which covers months and days: 7 gives "07" and 12 gives "12".
std::string twoDigits(int number) {
    return std::string(1, static_cast<char>('0' + number / 10)) +
           static_cast<char>('0' + number % 10);
}

/// A whole number as text without blanks.
std::string numberText(const Value& value) {
    return std::to_string(platform::integerOf(value));
}

/// An empty order of the store: status or type "E".
bool isEmptyOrder(const Record& order) {
    // Blanks are trimmed but case counts, so "E " matches and "e" does not; either field is
    // enough.
    return platform::alltrim(platform::textOf(order.get("odr_status"))) == "E" ||
           platform::alltrim(platform::textOf(order.get("odr_type"))) == "E";
}

/// The export's payment card number: a clear one is kept only through the vault, in the
/// payments' own form, so the payment copied from the staged row can read it.
void protectPaymentCard(core::Session& session, Record& order) {
    const std::string number = platform::alltrim(platform::textOf(order.get("payccnum")));
    if (platform::cardFirst6(number).empty()) {
        return;  // empty, or already a mask
    }
    // A failure throws instead of returning, so the order's remaining steps do not run after it.
    if (!payments::setCardColumns(session, order, "payccnum", number)) {
        throw platform::StoreError(platform::StoreErrorCode::Engine,
                                   "the payment card numbers cannot be kept safe");
    }
}

/// Whether `file` lies in `folder` (the same folder, however it is written).
bool liesIn(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    // A bare file name has an empty parent, which means the current folder, so "." is compared
    // instead. On an error, such as a missing folder, equivalent gives false and the file counts
    // as lying elsewhere.
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    return fs::equivalent(parent, folder, error);
}

}  // namespace

std::string storeNumberOf(const fs::path& ordersTable) {
    const std::string stem = ordersTable.stem().string();
    // The text after the last underscore is the number: "ORDERS_12.dbf" gives "12" and "A_B_7.dbf"
    // gives "7". Without an underscore the whole stem is used, and a stem ending in one gives an
    // empty text.
    const size_t last = stem.rfind('_');
    return last == std::string::npos ? stem : stem.substr(last + 1);
}

int stageStoreTables(import::ImporterRun& run, const fs::path& ordersTable,
                     const fs::path& itemsTable, const StoreStagingRules& rules) {
    core::Session& session = run.session;
    const std::string storeNumber = storeNumberOf(ordersTable);
    // Opened once and shared by all lines, each of which seeks in it anew. It may be null; lines
    // then get an empty description instead of failing.
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_sto", "sku");
    import::StagingSteps steps;
    steps.eachLine = [&skumast, &rules](Record& line) {
        const Value item = line.get("item");
        line.set("sku", item);
        std::string description;
        const std::string code = platform::alltrim(platform::textOf(item));
        // A blank code is not looked up. A blank or unknown code leaves the description empty, and
        // that empty text still replaces whatever desc held.
        if (skumast != nullptr && !code.empty() &&
            skumast->seek(Value(code), platform::SeekMode::Exact)) {
            description = platform::rtrim(platform::textOf(skumast->get("defaultdsc")));
        }
        line.set("desc", Value(description));
        line.set("qty", line.get("quanto"));
        line.set("ext_cost", line.get("it_total"));
        if (rules.linePrices) {
            line.set("list_cost", line.get("it_unlist"));
            line.set("line_dsc", line.get("discount"));
        }
        line.set("resupdated", Value(std::string("N")));
    };
    steps.eachOrder = [&session, &storeNumber, &rules](Record& order,
                                                       const std::set<int64_t>& lineOrders) {
        import::setImportFlag(order);
        // With existingNumbers set, processed and altcustnum keep the values they were staged
        // with.
        if (!rules.existingNumbers) {
            order.set("processed", order.get("createpymt"));
        }
        order.set("store_no", Value(storeNumber));
        order.set("dvpcustnum", order.get("custnum"));
        if (!rules.existingNumbers) {
            // Store "12" and customer 345 give "12/345", so equal customer numbers from two stores
            // stay apart.
            order.set("altcustnum", Value(platform::alltrim(storeNumber) + "/" +
                                          numberText(order.get("custnum"))));
        }
        // Going through an integer drops any padding, so order 1042 becomes "1042"; the same text
        // serves both reference fields.
        const std::string number = numberText(order.get("ordernum"));
        order.set("oth_odrnum", Value(number));
        order.set("refno", Value(number));
        order.set("date", order.get("odr_date"));
        order.set("shiptotal", order.get("shipping"));
        order.set("taxtotal", order.get("tax"));
        order.set("total", order.get("odr_total"));
        order.set("credit_crd", order.get("cardtype"));
        order.set("card_num", order.get("cardnum"));
        order.set("exp_date", order.get("exp"));
        protectPaymentCard(session, order);
        if (rules.linePrices) {
            order.set("source", order.get("advert"));
        }
        // The lineless check is skipped only when the rules exempt empty orders and this order is
        // one; with the exemption off, an empty order is treated like any other.
        if (!(rules.emptyOrdersExempt && isEmptyOrder(order))) {
            import::markLinelessOrder(order, lineOrders);
        }
    };
    return import::stageImportFiles(
        run, import::stagingDbfLayout(session, import::kImportItems), itemsTable,
        import::stagingDbfLayout(session, import::kImportOrders), ordersTable, steps);
}

std::vector<std::pair<fs::path, fs::path>> backupStoreTables(const std::vector<fs::path>& inputs,
                                                             const fs::path& importDir,
                                                             const fs::path& backupFolder,
                                                             platform::Date today) {
    std::vector<std::pair<fs::path, fs::path>> moved;
    const std::string day = twoDigits(today.month()) + twoDigits(today.day());
    // Position decides the role: the first input is the orders table, the second the items table,
    // and further entries are ignored. A table outside the import folder stays where it is.
    for (size_t i = 0; i < inputs.size() && i < 2; ++i) {
        const fs::path& table = inputs[i];
        if (!liesIn(table, importDir)) {
            continue;
        }
        const std::string stem = table.stem().string();
        const std::vector<std::string_view> extensions =
            i == 0 ? std::vector<std::string_view>{"DBF", "FPT", "CDX"}
                   : std::vector<std::string_view>{"DBF", "FPT"};
        for (std::string_view extension : extensions) {
            // The table is looked up by its own full file name, its companions by stem and
            // extension. Companions need not exist, hence the skip when nothing is found.
            const fs::path from =
                extension == "DBF"
                    ? import::fileInAnyCase(importDir, table.filename().string())
                    : import::fileInAnyCase(importDir, stem + "." + std::string(extension));
            if (from.empty()) {
                continue;
            }
            // On 5 March ORDERS_12.dbf becomes ORDERS_12_0305_BACKUP.DBF. The stamp has no year,
            // so the same name comes round again a year later.
            const fs::path to =
                backupFolder / (stem + "_" + day + "_BACKUP." + std::string(extension));
            if (import::moveToBackup(from, to)) {
                moved.emplace_back(from, to);
            }
        }
    }
    return moved;
}

namespace store_orders {

int GetSToreData(import::ImporterRun& run) {
    const std::optional<fs::path> orders =
        import::chooseInputFile(run, "Select the Store Orders Import \"ORDERS\" file.",
                                "Store Orders (DBF) file", kDbfPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, "Select the Store Items \"ITEMS\" file.", "Store Items (DBF) file", kDbfPattern);
    if (!items) {
        return -1;
    }
    return stageStoreTables(run, *orders, *items, StoreStagingRules{});
}

}  // namespace store_orders

import::Importer storeOrdersImporter(){import::Importer importer;
importer.progressNote = std::string(kStoreOrdersProgressText);
importer.kindWord = "Store";
importer.dataStep = store_orders::GetSToreData;
// The import folder is passed twice: as the folder the tables must lie in and as the place the
// backups go.
importer.backups = [](import::ImporterRun& run) {
    (void)backupStoreTables(run.inputs, run.importdir, run.importdir, run.session.clock().today());
};
return importer;
}  // namespace quorvane::importers

int import_store_orders(core::Session& session) {
    return import::runImporter(session, storeOrdersImporter());
}

void registerStoreOrdersImporter(import::ImporterRegistry& registry) {
    registry.add(kStoreOrdersProgram,
                 [](core::Session& session) { (void)import_store_orders(session); });
}

}  // namespace quorvane::importers
