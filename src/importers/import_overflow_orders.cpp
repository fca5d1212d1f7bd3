/*
 * Stages a pair of delimited text files, orders and items, and runs them through the common
 * importer path. GetWebData asks for both files, then hands import::stageImportFiles the two
 * layouts and two callbacks, applyLineRules for lines and applyOrderRules for orders. The layouts
 * take their field types from the staging tables, so values land in staging fields of the same
 * name, and the rules then copy some of them into fields with other names. Backups are a separate
 * callback that works from the inputs kept in the run.
 */
#include "importers/import_overflow_orders.h"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "core/session.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::importers::overflow {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Record;
using platform::Value;

namespace {

constexpr std::string_view kTextPattern = "*.txt *.TXT";

// The order here is the order of the values on a file line, because text is read by position;
// swapping two names would put values into the wrong fields.
constexpr std::array<std::string_view, 6> kItemColumns = {
    "ordernum", "sku", "quanto", "it_unlist", "taxable", "it_total",
};

constexpr std::array<std::string_view, 28> kOrderColumns = {
    "ordernum", "firstname", "lastname", "addr",      "addr2",     "city",     "state",
    "zipcode",  "country",   "phone",    "first_alt", "last_alt",  "addr_alt", "addr2_alt",
    "city_alt", "state_alt", "zip_alt",  "cntry_alt", "phone_alt", "source",   "mop",
    "card_num", "exp_date",  "shipvia",  "subtotal",  "shipping",  "tax",      "odr_total",
};

/// A delimited layout of staging fields, in the order given, each value required.
template <size_t N>
ColumnLayout stagingColumns(core::Session& session, std::string_view table,
                            const std::array<std::string_view, N>& names, char separator) {
    // Type, width and decimals come from the staging schema, so changing a staged field also
    // changes how the file is read. Each name must be a field of the table, since the lookup
    // result is dereferenced.
    const platform::TableSchema& staged = session.store().registry().get(table);
    std::vector<LayoutColumn> columns;
    for (std::string_view name : names) {
        const platform::FieldDef& field = *staged.field(name);
        columns.push_back({.name = field.name,
                           .type = field.type,
                           .width = field.width,
                           .decimals = field.decimals});
    }
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), separator, 0);
    // With the quote set, a value such as "Smith, John" in double quotes stays one value despite
    // its comma.
    layout.quote = '"';
    return layout;
}

std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

}  // namespace

ColumnLayout itemsLayout(core::Session& session, char separator) {
    ColumnLayout layout = stagingColumns(session, import::kImportItems, kItemColumns, separator);
    // Set for the items file alone; ordersLayout keeps what stagingColumns gives.
    layout.emptyAllowed = true;
    return layout;
}

ColumnLayout ordersLayout(core::Session& session, char separator) {
    return stagingColumns(session, import::kImportOrders, kOrderColumns, separator);
}

void applyLineRules(core::Session& session, Record& line) {
    line.set("item", line.get("sku"));
    line.set("qty", line.get("quanto"));
    line.set("list_cost", line.get("it_unlist"));
    line.set("ext_cost", line.get("it_total"));
    import::lineTextFromSkuList(session, line, "sku");
}

void applyOrderRules(core::Session& session, Record& order, const std::set<int64_t>& lineOrders,
                     platform::DateTime now) {
    import::setImportFlag(order);
    order.set("taxtotal", order.get("tax"));
    std::string taxstate;
    // The tax state is filled only for a taxed order. With tax 1.25, a blank state_alt and state
    // "OH" the result is "OH"; with tax 0 it is blank even when both states are filled, and the
    // blank replaces whatever taxstate held.
    if (platform::decimalOf(order.get("tax")) > platform::Decimal()) {
        taxstate = trimmed(order, "state_alt");
        if (taxstate.empty()) {
            taxstate = trimmed(order, "state");
        }
    }
    order.set("taxstate", Value(taxstate));
    // The file carries no payment word: every order is a card payment whose type the engine
    // takes from the number.
    order.set("mop", Value(std::string("R")));
    order.set("cardtype", Value(std::string()));
    order.set("date", Value(now.date()));
    // Zero-padded, 24-hour: 9:05:07 in the morning is stored as "09:05:07".
    order.set("time",
              Value(fmt::format("{:02}:{:02}:{:02}", now.hour(), now.minute(), now.second())));
    order.set("shiptotal", order.get("shipping"));
    order.set("total", order.get("odr_total"));
    import::setSourceKey(session, order, kSourceKey, kSourceDescription);
    import::keepCardDigits(order);
    import::markLinelessOrder(order, lineOrders);
}

int GetWebData(import::ImporterRun& run) {
    const std::optional<fs::path> orders = import::chooseInputFile(
        run, "Select the  Orders Import \"ORDERS\" text file.", "Page Orders file", kTextPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, "Select the Items \"ITEMS\" text file.", "Items file", kTextPattern);
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    // Read once before staging, so all orders of a run carry the same date and time however long
    // the staging takes.
    const platform::DateTime now = session.clock().now();
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) { applyLineRules(session, line); };
    steps.eachOrder = [&session, now](Record& order, const std::set<int64_t>& lineOrders) {
        applyOrderRules(session, order, lineOrders, now);
    };
    return import::stageImportFiles(run, itemsLayout(session), *items, ordersLayout(session),
                                    *orders, steps);
}

void backupServiceFiles(const import::ImporterRun& run) {
    const std::array<std::string_view, 2> stems = {"BACKUP_ORDERS_", "BACKUP_ITEMS_"};
    // Inputs and prefixes pair by position, so run.inputs must hold the orders file first. Inputs
    // past the second are left alone, and an empty list moves nothing. ORDERS.TXT becomes
    // BACKUP_ORDERS_ORDERS.TXT.
    for (size_t i = 0; i < run.inputs.size() && i < stems.size(); ++i) {
        const fs::path& input = run.inputs[i];
        (void)import::moveToBackup(
            input, input.parent_path() / (std::string(stems[i]) + input.filename().string()));
    }
}

int import_overflow_800_service_orders(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing web page orders data ... ";
    importer.cancelText = "Order import process cancelled.";
    importer.dataStep = GetWebData;
    importer.backups = [](import::ImporterRun& run) { backupServiceFiles(run); };
    return import::runImporter(session, importer);
}

void registerOverflowImporter(import::ImporterRegistry& registry) {
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_overflow_800_service_orders(session); });
}

}  // namespace quorvane::importers::overflow
