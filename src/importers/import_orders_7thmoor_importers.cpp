#include "importers/import_orders_7thmoor_importers.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "importers/import_web_orders_lanthorn.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::seventhmoor {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kCsvPattern = "*.csv *.CSV";

using import::dateColumn;
using import::numberColumn;
using import::textColumn;

ColumnLayout csvLayout(std::vector<LayoutColumn> columns) {
    const int count = static_cast<int>(columns.size());
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), ',', 1);
    layout.leastValues = count;
    layout.mostValues = count;
    layout.emptyAllowed = true;
    return layout;
}

std::string textOf(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}
std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(textOf(row, field));
}

/// An amount times a quantity to the nearest cent.
Decimal extended(const Value& price, const Value& quantity) {
    return (platform::decimalOf(price) * platform::decimalOf(quantity)).round(2);
}

}  // namespace

// --- the CSV importer path ----------------------------------------------------------------

CsvRows readCsvRows(core::Session& session, const ColumnLayout& layout, const fs::path& file,
                    const std::string& alias, std::string& error) {
    CsvRows read;
    read.table = layout.read(session.store().work(), file, alias, error);
    if (read.table == nullptr) {
        return read;
    }
    for (read.table->goTop(); !read.table->eof(); read.table->skip()) {
        read.rows.push_back(read.table->record());
    }
    return read;
}

int64_t lineOf(const Record& row) {
    return platform::integerOf(row.get(ColumnLayout::kLineColumn));
}

std::vector<const Record*> firstRowOfEachOrder(const std::vector<Record>& rows,
                                               std::string_view numberField) {
    std::map<int64_t, const Record*> first;
    for (const Record& row : rows) {
        const int64_t number = platform::integerOf(row.get(numberField));
        if (number != 0) {
            first.try_emplace(number, &row);
        }
    }
    std::vector<const Record*> orders;
    for (const auto& [number, row] : first) {
        orders.push_back(row);
    }
    return orders;
}

std::string csvLineDescription(core::Session& session, std::string_view sku) {
    const std::string code = platform::alltrim(sku);
    core::ApartTable skus = core::dataSetApart(session, "skus", "_csv", "item");
    if (code.empty() || skus == nullptr) {
        return std::string(kSkuNotFound);
    }
    if (skus->seek(Value(code), platform::SeekMode::Exact) ||
        skus->seek(Value(code), platform::SeekMode::Prefix)) {
        return platform::rtrim(platform::textOf(skus->get("desc")));
    }
    return std::string(kSkuNotFound);
}

int64_t shipMethodNumber(core::Session& session, std::string_view name) {
    const std::string sought = platform::alltrim(name);
    core::ApartTable shipmeth = core::dataSetApart(session, "shipmeth", "_csv", "smname");
    if (sought.empty() || shipmeth == nullptr ||
        !shipmeth->seek(Value(sought), platform::SeekMode::Prefix)) {
        return 0;
    }
    return platform::integerOf(shipmeth->get("smnum"));
}

void moveToCsvBackup(const fs::path& file, const std::string& name) {
    (void)import::moveToBackup(file, file.parent_path() / std::string(kCsvBackupFolder) / name);
}

// --- Larkin -------------------------------------------------------------------------------

ColumnLayout larkinLayout() {
    std::vector<LayoutColumn> columns{textColumn("orderid", 20),
                                      textColumn("email", 40),
                                      textColumn("firstname", 25),
                                      textColumn("lastname", 25),
                                      textColumn("company", 50),
                                      textColumn("addr", 40),
                                      textColumn("addr2", 40),
                                      textColumn("city", 20),
                                      textColumn("state", 2),
                                      textColumn("zipcode", 10),
                                      textColumn("country", 20),
                                      textColumn("phone", 20),
                                      textColumn("workphone", 20),
                                      textColumn("fax", 20),
                                      textColumn("dob", 10),
                                      textColumn("ssn", 11),
                                      textColumn("cardcode", 20),
                                      textColumn("cardholder", 30),
                                      textColumn("ccnum", 20),
                                      textColumn("expiredate", 10),
                                      textColumn("cardtype", 1),
                                      textColumn("apprv_stat", 20),
                                      textColumn("orderdate", 10),
                                      textColumn("products", 70),
                                      textColumn("o_1", 10),
                                      textColumn("o_2", 10),
                                      textColumn("o_3", 10),
                                      textColumn("sku", 16),
                                      numberColumn("list_cost", 10, 2),
                                      numberColumn("qty", 6),
                                      numberColumn("odrtotal", 10, 2),
                                      numberColumn("discount", 10, 2)};
    for (int i = 1; i <= 10; ++i) {
        columns.push_back(textColumn("user" + std::to_string(i), 10));
    }
    for (LayoutColumn column :
         {textColumn("name_alt", 50), textColumn("addr_alt", 40), textColumn("addr2_alt", 40),
          textColumn("city_alt", 20), textColumn("state_alt", 2), textColumn("zip_alt", 10),
          textColumn("cntry_alt", 20), textColumn("sh_meth", 40), numberColumn("shiptotal", 10, 2),
          numberColumn("tax", 10, 2), textColumn("comments", 20), textColumn("how_heard", 20),
          textColumn("bank_name", 20), textColumn("acct_name", 20), textColumn("acct_type", 20),
          textColumn("acct_num", 20), textColumn("rout_num", 20), textColumn("check_num", 20)}) {
        columns.push_back(std::move(column));
    }
    return csvLayout(std::move(columns));
}

SplitName splitAtLastBlank(std::string_view name) {
    const std::string whole = platform::alltrim(name);
    const size_t blank = whole.rfind(' ');
    if (blank == std::string::npos) {
        return {"", whole};
    }
    return {platform::alltrim(whole.substr(0, blank)), platform::alltrim(whole.substr(blank + 1))};
}

int GetImportData(import::ImporterRun& run) {
    const std::optional<fs::path> file = import::chooseInputFile(
        run, "Select the Import (CSV) file.", "Import (CSV) file", kCsvPattern);
    if (!file) {
        return -1;
    }
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    session.ui().showWait("Appending data...");
    std::string error;
    // The file's birth dates, social security and bank columns are read into the session's
    // work table with the rest, and go no further.
    const CsvRows read = readCsvRows(session, larkinLayout(), *file, "csv_items", error);
    const std::vector<Record>& rows = read.rows;
    showProgressNote(run);
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }
    const platform::SchemaRegistry& registry = session.store().registry();
    std::vector<Record> lines;
    std::map<std::string, const Record*> lastOfId;
    std::vector<std::pair<int64_t, int64_t>> numbers;
    for (const Record& row : rows) {
        const std::string orderid = trimmed(row, "orderid");
        if (orderid.empty()) {
            continue;
        }
        const std::optional<int64_t> ordernum = leadingNumber(orderid, 11);
        if (!ordernum) {
            ui.message("Line " + std::to_string(lineOf(row)) + " of " + file->filename().string() +
                       ": orderid: \"" + orderid +
                       "\" begins with a number too long for an order number");
            return -1;
        }
        if (lastOfId.count(orderid) == 0) {
            numbers.emplace_back(*ordernum, lineOf(row));
        }
        lastOfId[orderid] = &row;
        Record line(registry.get(import::kImportItems));
        line.set("ordernum", Value(*ordernum));
        line.set("sku", row.get("sku"));
        line.set("item", row.get("sku"));
        line.set("qty", row.get("qty"));
        line.set("list_cost", row.get("list_cost"));
        line.set("it_unlist", row.get("list_cost"));
        line.set("ext_cost", Value(extended(row.get("list_cost"), row.get("qty"))));
        line.set("desc", row.get("products"));
        line.set("resupdated", Value(std::string("N")));
        lines.push_back(std::move(line));
    }
    // Ids that begin with letters (or with one number) would fall together in one order.
    error = import::repeatedOrderNumber(numbers, *file, false);
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }

    std::vector<Record> orders;
    const platform::Date today = session.clock().today();
    for (const auto& [orderid, rowPointer] : lastOfId) {
        const Record& row = *rowPointer;
        Record order(registry.get(import::kImportOrders));
        const int64_t ordernum = leadingNumber(orderid, 11).value_or(0);
        order.set("ordernum", Value(ordernum));
        order.set("oth_odrnum", Value(std::to_string(ordernum)));
        order.set("refno", Value(std::to_string(ordernum)));
        order.set("date", Value(today));
        for (const char* field :
             {"firstname", "lastname", "addr", "addr2", "city", "state", "zipcode", "country",
              "email", "addr_alt", "addr2_alt", "city_alt", "state_alt", "zip_alt", "cntry_alt"}) {
            order.set(field, row.get(field));
        }
        for (const auto& [field, from] : {std::pair<const char*, const char*>{"phone", "phone"},
                                          {"phone2", "workphone"},
                                          {"fax", "fax"}}) {
            order.set(field, Value(import::l_format_phone_number(textOf(row, from))));
        }
        const SplitName shipTo = splitAtLastBlank(textOf(row, "name_alt"));
        order.set("first_alt", Value(shipTo.first));
        order.set("last_alt", Value(shipTo.last));
        order.set("credit_crd", row.get("cardtype"));
        order.set("card_num", Value(payments::NumbersOnly(textOf(row, "ccnum"))));
        order.set("exp_date", row.get("expiredate"));
        order.set("shipvia",
                  Value(shipMethodNumber(session, textOf(row, "sh_meth").substr(0, 20))));
        order.set("taxtotal", row.get("tax"));
        order.set("shiptotal", row.get("shiptotal"));
        order.set("total", row.get("odrtotal"));
        order.set("subtotal", Value(platform::decimalOf(row.get("odrtotal")) -
                                    platform::decimalOf(row.get("shiptotal")) -
                                    platform::decimalOf(row.get("tax"))));
        order.set("source", Value(std::string(kLarkinSourceKey)));
        order.set("paymop", Value(std::string("R")));
        order.set("import", Value(true));
        orders.push_back(std::move(order));
    }
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        if (!trimmed(line, "desc").empty()) {
            return;
        }
        core::ApartTable skumast = core::dataSetApart(session, "skumast", "_csv", "sku");
        const std::string sku = trimmed(line, "sku");
        if (!sku.empty() && skumast != nullptr &&
            skumast->seek(Value(sku), platform::SeekMode::Exact)) {
            line.set("desc", skumast->get("defaultdsc"));
        }
    };
    steps.eachOrder = [](Record& order, const std::set<int64_t>& lineOrders) {
        import::markLinelessOrder(order, lineOrders);
    };
    return import::stageRecords(run, std::move(lines), std::move(orders), {*file}, steps);
}

std::string larkinConfirmText(int64_t selected, int64_t total) {
    return "There are " + std::to_string(selected) + " records marked to be imported" +
           " from a total of " + std::to_string(total) + ".  Continue with process?";
}

void backupLarkinFile(const fs::path& file, const fs::path& importDir, platform::Date today) {
    const std::string day = import::dayBackupPath(file, "", "", today).filename().string();
    std::string extension = file.extension().string();
    (void)import::moveToBackup(file,
                               importDir / std::string(import::kBackupFolderName) /
                                   (file.stem().string() + "_" + day + "_BACKUP" + extension));
}

int import_orders_7thmoor_larkin(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(kLarkinProgressNote);
    importer.cancelText = std::string(seventhmoor::kCancelText);
    importer.dataStep = GetImportData;
    importer.confirmText = [](import::ImporterRun&, int64_t selected, int64_t total) {
        return larkinConfirmText(selected, total);
    };
    importer.backups = [](import::ImporterRun& run) {
        for (const fs::path& input : run.inputs) {
            backupLarkinFile(input, run.importdir, run.session.clock().today());
        }
    };
    return import::runImporter(session, importer);
}

// --- Peachtree ------------------------------------------------------------------------------

ColumnLayout peachtreeLayout() {
    return csvLayout({
        textColumn("cust_id", 30),         numberColumn("order_num", 10),
        dateColumn("order_date"),          dateColumn("ship_by"),
        textColumn("closed", 50),          textColumn("quote_num", 18),
        textColumn("drop_ship", 50),       textColumn("ship_name", 50),
        textColumn("ship_addr1", 50),      textColumn("ship_addr2", 50),
        textColumn("ship_city", 50),       textColumn("ship_state", 50),
        textColumn("ship_zip", 20),        textColumn("ship_cntry", 50),
        textColumn("cust_po", 20),         textColumn("ship_via", 50),
        textColumn("disc_amt", 20),        textColumn("disp_terms", 100),
        textColumn("salesrepid", 10),      textColumn("inv_note", 100),
        textColumn("int_note", 100),       numberColumn("num_distr", 10),
        textColumn("so_distr", 50),        numberColumn("qty", 10),
        textColumn("item_id", 50),         textColumn("um_id", 20),
        numberColumn("um_num_su", 10),     textColumn("descrip", 100),
        numberColumn("unit_price", 10, 2), textColumn("upc_sku", 18),
        numberColumn("weight", 10, 2),     numberColumn("amount", 10, 2),
        textColumn("job_id", 10),
    });
}

namespace {

constexpr int64_t kMostQuantity = 9999;
constexpr int64_t kMostExtended = 999999;

/// The staged quantity of a Peachtree line: units times stocking units per unit, -1 when
/// that exceeds what a line may carry.
int64_t peachtreeQuantity(const Record& row) {
    const int64_t qty = platform::integerOf(row.get("qty"));
    const int64_t units = platform::integerOf(row.get("um_num_su"));
    // Both fit ten places, so the product is checked before it is formed.
    if (qty != 0 && units != 0 && std::llabs(units) > kMostQuantity / std::llabs(qty)) {
        return -1;
    }
    const int64_t product = qty * units;
    return product > kMostQuantity ? -1 : product;
}

/// The catalog item a demonstration line takes: the line's SKU followed by "P", when the
/// catalog has it.
std::optional<std::string> promotionalItem(core::Session& session, const std::string& sku) {
    core::ApartTable skus = core::dataSetApart(session, "skus", "_csv", "item");
    const std::string code = platform::alltrim(sku) + "P";
    if (skus != nullptr && skus->seek(Value(code), platform::SeekMode::Exact) &&
        platform::alltrim(platform::textOf(skus->get("item"))) == code) {
        return code;
    }
    return std::nullopt;
}

}  // namespace

int peachtreeOrderData(import::ImporterRun& run) {
    const std::optional<fs::path> file = import::chooseInputFile(run, "Select the CSV Import file.",
                                                                 "Orders (CSV) file", kCsvPattern);
    if (!file) {
        return -1;
    }
    core::Session& session = run.session;
    std::string error;
    const CsvRows read = readCsvRows(session, peachtreeLayout(), *file, "csv_items", error);
    const std::vector<Record>& rows = read.rows;
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }
    const platform::SchemaRegistry& registry = session.store().registry();
    std::vector<Record> lines;
    for (const Record& row : rows) {
        const int64_t ordernum = platform::integerOf(row.get("order_num"));
        if (ordernum == 0) {
            continue;
        }
        Record line(registry.get(import::kImportItems));
        line.set("ordernum", Value(ordernum));
        std::string sku = platform::upper(textOf(row, "item_id"));
        if (platform::upper(trimmed(row, "job_id")).starts_with("DEMO")) {
            sku = promotionalItem(session, sku).value_or(sku);
        }
        line.set("sku", Value(sku));
        line.set("item", Value(sku));
        line.set("list_cost", row.get("unit_price"));
        line.set("qty", Value(peachtreeQuantity(row)));
        const Decimal total = extended(line.get("list_cost"), line.get("qty"));
        line.set("ext_cost", Value(total > Decimal(kMostExtended) ? Decimal(-1) : total));
        line.set("gftwrapchg", Value(Decimal()));
        line.set("desc", Value(csvLineDescription(session, sku)));
        lines.push_back(std::move(line));
    }
    std::vector<Record> orders;
    for (const Record* first : firstRowOfEachOrder(rows, "order_num")) {
        const Record& row = *first;
        Record order(registry.get(import::kImportOrders));
        order.set("callreason", Value(std::string("ORDER")));
        order.set("ordernum", row.get("order_num"));
        order.set("date", row.get("order_date"));
        for (const auto& [field, from] :
             {std::pair<const char*, const char*>{"company", "ship_name"},
              {"comp_alt", "ship_name"},
              {"addr", "ship_addr1"},
              {"addr_alt", "ship_addr1"},
              {"addr2", "ship_addr2"},
              {"addr2_alt", "ship_addr2"},
              {"city", "ship_city"},
              {"city_alt", "ship_city"},
              {"state", "ship_state"},
              {"state_alt", "ship_state"},
              {"country", "ship_cntry"},
              {"cntry_alt", "ship_cntry"},
              {"termsdesc", "disp_terms"},
              {"wiz_name", "ship_via"},
              {"holiday", "quote_num"},
              {"weight", "weight"},
              {"approval", "cust_po"},
              {"user1", "salesrepid"}}) {
            order.set(field, row.get(from));
        }
        const std::string zip = platform::upper(textOf(row, "ship_zip"));
        order.set("zipcode", Value(zip));
        order.set("zip_alt", Value(zip));
        order.set("shipvia", Value(shipMethodNumber(session, textOf(row, "ship_via"))));
        order.set("source", Value(std::string(kPeachtreeSourceKey)));
        const std::string closed = platform::upper(trimmed(row, "closed"));
        const std::string dropShip = platform::upper(trimmed(row, "drop_ship"));
        if (closed.starts_with("T") || dropShip.starts_with("T")) {
            order.set("import", Value(false));
            order.set("pending", Value(true));
            order.set("holdreason", Value(std::string(closed.starts_with("T") ? kClosedReason
                                                                              : kDropShipReason)));
        } else {
            order.set("import", Value(true));
        }
        orders.push_back(std::move(order));
    }
    import::StagingSteps steps;
    steps.eachOrder = [&session](Record& order, const std::set<int64_t>&) {
        addSourceKeyInCapitals(session, kPeachtreeSourceKey, kPeachtreeSourceDescription, true);
        import::setReferenceNumber(order, false);
    };
    return import::stageRecords(run, std::move(lines), std::move(orders), {*file}, steps);
}

int import_orders_7thmoor_peachtree_velloran(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(kCsvProgressNote);
    importer.cancelText = std::string(seventhmoor::kCancelText);
    importer.dataStep = peachtreeOrderData;
    importer.backups = [](import::ImporterRun& run) {
        const std::string stamp = backupStamp(run.session.clock().now(), false);
        for (const fs::path& input : run.inputs) {
            moveToCsvBackup(input, "ORDERS_Backup_" + stamp + ".CSV");
        }
    };
    return import::runImporter(session, importer);
}

void registerSeventhmoorImporters(import::ImporterRegistry& registry) {
    registry.add(kLarkinProgram,
                 [](core::Session& session) { (void)import_orders_7thmoor_larkin(session); });
    registry.add(kPeachtreeProgram, [](core::Session& session) {
        (void)import_orders_7thmoor_peachtree_velloran(session);
    });
}

}  // namespace quorvane::importers::seventhmoor
