/*
 * Imports a call centre's overflow orders from two comma-separated text files, one with the orders
 * and one with their items. Running the registered program hands runImporter a data step,
 * GetOverflowData, and a backup step. The data step asks for both files, builds a layout for each
 * from the declared work tables and passes them with three hooks to stageImportFiles. The hooks
 * adjust single rows: addRushCharge needs the row as read, because the rush charge is taken from
 * there, while applyOrderRules needs the set of order numbers that have lines.
 */
#include "importers/import_tessaly_orders.h"

#include <array>
#include <map>
#include <optional>

#include "core/session.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::importers::tessaly {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Record;
using platform::Value;

namespace {

constexpr int kItemValues = 12;
constexpr int kOrderValues = 52;

/// The place of each column of `overflow_orders` on an orders line.
const std::map<std::string, int, std::less<>>& orderPlaces() {
    // Places count from 1, and the gaps (5 and 6, for instance) are values of the line that no
    // column takes. A column added to `overflow_orders` needs an entry here, or `at` in
    // ordersLayout throws std::out_of_range.
    static const std::map<std::string, int, std::less<>> places{
        {"callreason", 1}, {"ordernum", 2},    {"date", 3},        {"time", 4},
        {"company", 7},    {"firstname", 8},   {"lastname", 9},    {"addr", 10},
        {"addr2", 11},     {"city", 12},       {"state", 13},      {"zipcode", 14},
        {"phone", 17},     {"fax", 18},        {"first_alt", 23},  {"last_alt", 24},
        {"addr_alt", 25},  {"addr2_alt", 26},  {"city_alt", 27},   {"state_alt", 28},
        {"zip_alt", 29},   {"phone_alt", 32},  {"credit_crd", 36}, {"card_num", 37},
        {"exp_date", 38},  {"shipviadsc", 40}, {"subtotal", 42},   {"shiptotal", 44},
        {"taxtotal", 45},  {"total", 48},      {"gift_msg", 49},   {"comments", 50},
        {"source", 51},    {"rush_chrg", 52},
    };
    return places;
}

/// The safe forms kept beside a card number: never read from a file.
bool isProtectedCardColumn(std::string_view name) {
    // These columns have no entry in orderPlaces, so ordersLayout must skip them before it looks
    // up a place.
    return name.ends_with("_enc") || name.ends_with("_hmac") || name.ends_with("_first6") ||
           name.ends_with("_last4");
}

LayoutColumn columnOf(const platform::FieldDef& field, int position) {
    return {.name = field.name,
            .type = field.type,
            .width = field.width,
            .decimals = field.decimals,
            .position = position};
}

// Least and most are the same number, so the layout asks for exactly that many values on a line,
// the unused ones included: 12 for items although six columns are taken.
ColumnLayout fixedCount(std::vector<LayoutColumn> columns, int values) {
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), ',', 0);
    layout.quote = '"';
    layout.leastValues = values;
    layout.mostValues = values;
    return layout;
}

std::string text(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}

}  // namespace

ColumnLayout itemsLayout(core::Session& session) {
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : session.store().registry().get(kItemsTable).fields()) {
        // Position 0 for each column: items are taken in their declared order, unlike the orders
        // with their numbered places.
        columns.push_back(columnOf(field, 0));
    }
    ColumnLayout layout = fixedCount(std::move(columns), kItemValues);
    // Catalog requests need no lines, so an items file may rightly be empty.
    layout.emptyAllowed = true;
    return layout;
}

ColumnLayout ordersLayout(core::Session& session) {
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : session.store().registry().get(kOrdersTable).fields()) {
        if (isProtectedCardColumn(field.name)) {
            continue;
        }
        columns.push_back(columnOf(field, orderPlaces().at(field.name)));
    }
    return fixedCount(std::move(columns), kOrderValues);
}

std::string callReason(std::string_view column) {
    // The search runs on the capitals, so "Catalog Request by phone" gives "CATALOG REQUEST" as
    // well.
    return platform::upper(column).find(kCatalogRequest) != std::string::npos
               ? std::string(kCatalogRequest)
               : std::string();
}

// The comparison is by exact capitals from the first character: "UPS 2DAY AIR" gives 6, "ups 2day"
// gives 1.
int64_t shipMethod(std::string_view words) {
    if (words.starts_with("UPS 2DAY")) {
        return 6;
    }
    return 1;  // "UPS GROUND" and anything else
}

std::string expiry(std::string_view mmyy) {
    const std::string value = platform::alltrim(mmyy);
    if (value.empty()) {
        return {};
    }
    // "0927" becomes "09/27". The size test keeps a single character from making the start
    // position wrap below zero, on which substr would throw.
    return value.substr(0, 2) + "/" + value.substr(value.size() < 2 ? 0 : value.size() - 2);
}

void addRushCharge(platform::Table& read, Record& order) {
    // Both amounts come from the read row, not from `order`, so the sum replaces the staged value:
    // shipping 7.95 with a rush charge of 5.00 gives 12.95.
    order.set("shiptotal", Value(platform::decimalOf(read.get("shiptotal")) +
                                 platform::decimalOf(read.get("rush_chrg"))));
}

void applyOrderRules(core::Session& session, Record& order, const std::set<int64_t>& lineOrders) {
    import::setReferenceNumber(order, false);
    // Taken before the field is overwritten and kept, because the last rule depends on it.
    const std::string reason = callReason(text(order, "callreason"));
    order.set("callreason", Value(reason));
    for (const char* phone : {"phone", "fax", "phone_alt"}) {
        order.set(phone, Value(import::l_format_phone_number(text(order, phone))));
    }
    if (text(order, "zip_alt").starts_with("X")) {
        order.set("zip_alt", Value(std::string()));
    }
    import::keepCardDigits(order);
    order.set("exp_date", Value(expiry(text(order, "exp_date"))));
    // The file has no country column, so both countries are set on every order, with or without a
    // ship-to address.
    order.set("country", Value(std::string("USA")));
    order.set("cntry_alt", Value(std::string("USA")));
    order.set("shipvia", Value(shipMethod(text(order, "shipviadsc"))));
    import::setImportFlag(order);
    // The trimmed key is used twice: "A12 " is looked up as "A12" and described as "Overflow
    // Orders from A12".
    const std::string key = platform::alltrim(text(order, "source"));
    import::setSourceKey(session, order, key, std::string(kSourceDescription) + key);
    // A catalog request makes a customer only: it needs no lines.
    if (reason != kCatalogRequest) {
        import::markLinelessOrder(order, lineOrders);
    }
}

int GetOverflowData(import::ImporterRun& run) {
    const std::optional<fs::path> orders =
        import::chooseInputFile(run, "Select the Overflow Orders Import \"ORDERS\" .ORD file.",
                                "Overflow Orders (ORD) file", "*.ord *.ORD");
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items =
        import::chooseInputFile(run, "Select the Overflow Items \"ITEMS\" .ITM file.",
                                "Overflow Items (ITM) file", "*.itm *.ITM");
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    import::StagingSteps steps;
    steps.fromReadOrder = addRushCharge;
    // The file names the article only by `sku`; `item` gets the same code, and the text is then
    // looked up by `sku`.
    steps.eachLine = [&session](Record& line) {
        line.set("item", line.get("sku"));
        import::lineTextFromSkuList(session, line, "sku");
    };
    steps.eachOrder = [&session](Record& order, const std::set<int64_t>& lineOrders) {
        applyOrderRules(session, order, lineOrders);
    };
    // Items go before orders here, the reverse of the order in which the user is asked.
    return import::stageImportFiles(run, itemsLayout(session), *items, ordersLayout(session),
                                    *orders, steps);
}

int import_tessaly_orders(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing Tessaly overflow orders data ... ";
    importer.kindWord = "Overflow";
    importer.dataStep = GetOverflowData;
    importer.backups = [](import::ImporterRun& run) {
        const platform::Date today = run.session.clock().today();
        const std::array<std::string_view, 2> stems = {"OVERFLOW_ORDERS_", "OVERFLOW_ITEMS_"};
        // Inputs and name stems are paired by index, and the loop stops at the shorter list, so a
        // run without inputs moves nothing.
        for (size_t i = 0; i < run.inputs.size() && i < stems.size(); ++i) {
            (void)import::moveToBackup(
                run.inputs[i], import::dayBackupPath(run.inputs[i], stems[i], ".TXT", today));
        }
    };
    return import::runImporter(session, importer);
}

void registerTessalyImporter(import::ImporterRegistry& registry) {
    registry.add(kProgram, [](core::Session& session) { (void)import_tessaly_orders(session); });
}

}  // namespace quorvane::importers::tessaly
