/*
 * Turns the three CSV files of a Yahoo store export (orders, items, custom fields) into rows of
 * the import staging tables. GetYahooData settles which files to use, and stageYahooFiles reads
 * them into work tables, builds the order and line records in memory and replaces the staging rows
 * in one step at the end. The files are joined by order number: shipping and tax arrive as item
 * lines and become order totals, while custom fields fill extra columns of the order. The small
 * helpers before stageYahooFiles each translate one kind of Yahoo value, such as a name, country,
 * ship method or card letter. yahooImporter ties this to the shared import run, whose backup step
 * depends on the input list that staging leaves in the run.
 */
#include "importers/import_yahoo_orders.h"

#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "config/order_sources.h"
#include "core/session.h"
#include "core/table_open.h"
#include "import/import_exceptions.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "importers/import_orders_qx_standard.h"
#include "payments/card_helpers.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kCsvPattern = "*.csv *.CSV";

// Takes off trailing blanks only. Helpers that must also ignore leading ones, such as yahooExpiry
// and yahooShipMethod, trim both ends themselves.
std::string textOf(const Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

ColumnLayout csvLayout(std::vector<LayoutColumn> columns) {
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), ',', 1);
    // A file of headings only reads as no rows: the orders file says so in its own words,
    // and an order may come without lines or custom fields.
    layout.emptyAllowed = true;
    return layout;
}

/// The file of that name in the folder, in whatever letter case the folder has it; empty
/// when there is none.
fs::path fileInFolder(const fs::path& folder, std::string_view name) {
    // The error_code overloads keep a missing folder from throwing here: the iterator then starts
    // at its end and the result is the empty path, which makes GetYahooData ask the user for the
    // file.
    std::error_code ec;
    const fs::path exact = folder / std::string(name);
    if (fs::is_regular_file(exact, ec)) {
        return exact;
    }
    const std::string wanted = platform::upper(name);
    // Reached only when the exact spelling is absent. If several names differ only in case, the
    // first one the iterator yields is taken, and that order is unspecified.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) &&
            platform::upper(entry.path().filename().string()) == wanted) {
            return entry.path();
        }
    }
    return {};
}

/// The number of the first order source (natural order) whose name begins with "YAHOO";
/// nullopt when there is none.
std::optional<int64_t> yahooSourceNumber(core::Session& session) {
    core::ApartTable sources = core::dataSetApart(session, "source", "_yho");
    if (sources == nullptr) {
        return std::nullopt;
    }
    // The text is compared as stored, without the upper-casing that the other name tests here
    // apply, and the first match in table order wins.
    for (sources->goTop(); !sources->eof(); sources->skip()) {
        if (platform::textOf(sources->get("src_name")).starts_with(kYahooSourceName)) {
            return platform::integerOf(sources->get("src_num"));
        }
    }
    return std::nullopt;
}

// `word` must be given in capitals, since only the line's side is raised: "Shipping-Ground" begins
// with "SHIPPING". It is a prefix test, so anything may follow the word.
bool skuBegins(const Record& line, std::string_view word) {
    return platform::upper(platform::textOf(line.get("sku"))).starts_with(word);
}

// Removes blanks inside the text as well as around it, so "12 34 " becomes "1234"; other
// separators such as hyphens stay. A field of blanks only becomes empty, which stageYahooFiles
// counts as no card.
std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

ColumnLayout yahooOrdersLayout() {
    ColumnLayout layout = csvLayout({
        {.name = "ordernum", .type = 'N', .width = 10},
        {.name = "date_time", .type = 'C', .width = 30},
        {.name = "num_time", .type = 'N', .width = 10},
        {.name = "ship_name", .type = 'C', .width = 50},
        {.name = "ship_addr", .type = 'C', .width = 40},
        {.name = "ship_addr2", .type = 'C', .width = 40},
        {.name = "ship_city", .type = 'C', .width = 20},
        {.name = "ship_state", .type = 'C', .width = 40},
        {.name = "ship_cntry", .type = 'C', .width = 20},
        {.name = "ship_zip", .type = 'C', .width = 10},
        {.name = "ship_phone", .type = 'C', .width = 20},
        {.name = "bill_name", .type = 'C', .width = 50},
        {.name = "bill_addr", .type = 'C', .width = 40},
        {.name = "bill_addr2", .type = 'C', .width = 40},
        {.name = "bill_city", .type = 'C', .width = 20},
        {.name = "bill_state", .type = 'C', .width = 40},
        {.name = "bill_cntry", .type = 'C', .width = 20},
        {.name = "bill_zip", .type = 'C', .width = 10},
        {.name = "bill_phone", .type = 'C', .width = 20},
        {.name = "email", .type = 'C', .width = 40},
        {.name = "ref_page", .type = 'C', .width = 200},
        {.name = "ent_point", .type = 'C', .width = 200},
        {.name = "shipvia", .type = 'C', .width = 25},
        {.name = "cardtype", .type = 'C', .width = 1},
        {.name = "card_num", .type = 'C', .width = 19},
        {.name = "expires", .type = 'C', .width = 10},
        {.name = "comments", .type = 'C', .width = 200},
        {.name = "total", .type = 'N', .width = 12, .decimals = 2},
        {.name = "link_from", .type = 'C', .width = 200},
        {.name = "warning", .type = 'C', .width = 200},
        {.name = "auth_code", .type = 'C', .width = 10},
        {.name = "avs_code", .type = 'C', .width = 10},
        {.name = "gift_msg", .type = 'C', .width = 200},
    });
    // Only the orders layout sets this hook; the items and custom fields layouts leave it unset.
    layout.prepareText = [](std::string& text) { text = withoutDoubledQuotes(std::move(text)); };
    return layout;
}

// ordernum ties each line to its order. The ext_cost read here does not survive staging, where it
// is worked out again from list_cost and qty, and y_linenum is not staged.
ColumnLayout yahooItemsLayout() {
    return csvLayout({
        {.name = "ordernum", .type = 'N', .width = 10},
        {.name = "y_linenum", .type = 'N', .width = 10},
        {.name = "desc", .type = 'C', .width = 50},
        {.name = "sku", .type = 'C', .width = 18},
        {.name = "qty", .type = 'N', .width = 7},
        {.name = "list_cost", .type = 'N', .width = 12, .decimals = 2},
        {.name = "ext_cost", .type = 'N', .width = 9, .decimals = 2},
    });
}

// One row holds one field of one order, so an order can have several rows or none. stageYahooFiles
// picks the target column by the beginning of fieldname.
ColumnLayout yahooCustomLayout() {
    return csvLayout({
        {.name = "ordernum", .type = 'N', .width = 10},
        {.name = "fieldname", .type = 'C', .width = 30},
        {.name = "contents", .type = 'C', .width = 50},
    });
}

// Drops both quotes of each adjacent pair and keeps single ones, scanning from the left. For
// example, "say ""hi""" becomes "say hi" with its outer quotes intact: of the three quotes at the
// end, the first two go and the last stays. An empty quoted field vanishes too, so a,"",b becomes
// a,,b.
std::string withoutDoubledQuotes(std::string text) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            // Steps over the second quote of the pair, so that it cannot pair up with a third one.
            ++i;
            continue;
        }
        kept.push_back(text[i]);
    }
    return kept;
}

// Splits at the first blank, so everything after the first word belongs to the last name: "Mary
// Ann Smith" gives "Mary" and "Ann Smith". A single word becomes the first name with an empty last
// name, also when blanks trail it.
SplitName splitYahooName(std::string_view name) {
    const size_t blank = name.find(' ');
    if (blank == std::string_view::npos) {
        return {platform::rtrim(name), {}};
    }
    return {std::string(name.substr(0, blank)), platform::alltrim(name.substr(blank + 1))};
}

std::string yahooExpiry(std::string_view expires) {
    // The standard format's rule, on the text without its surrounding blanks.
    return normalizeStandardExpiry(platform::alltrim(expires));
}

// Any text containing "United States" in any letter case, such as "US United States", becomes the
// one spelling "United States". Other countries, including a bare "US", pass through unchanged.
std::string yahooCountry(std::string_view country) {
    if (platform::upper(country).find("UNITED STATES") != std::string::npos) {
        return "United States";
    }
    return std::string(country);
}

// Tries the yahoo_shipmeth table first, then falls back to the first method in shipmeth whose name
// begins with UNKNOWN. The result is 0 when that is not found either, so callers get a number in
// every case.
int64_t yahooShipMethod(core::Session& session, std::string_view shipText) {
    const std::string sought = platform::upper(platform::alltrim(shipText));
    // A blank text names no method: it would otherwise find the first row of the table.
    if (!sought.empty()) {
        core::ApartTable methods =
            core::dataSetApart(session, "yahoo_shipmeth", "_yho", "yahoo_ship");
        // The prefix seek lets a shortened text find a longer key: "Ups" is sought as "UPS" and
        // can land on an entry that begins "UPS GROUND".
        if (methods != nullptr && methods->seek(Value(sought), platform::SeekMode::Prefix)) {
            return platform::integerOf(methods->get("dvpsmnum"));
        }
    }
    // A blank text, a text without a match and a yahoo_shipmeth table that could not be opened all
    // end up here.
    core::ApartTable shipmeth = core::dataSetApart(session, "shipmeth", "_yho");
    if (shipmeth == nullptr) {
        return 0;
    }
    for (shipmeth->goTop(); !shipmeth->eof(); shipmeth->skip()) {
        if (platform::upper(platform::textOf(shipmeth->get("smname"))).starts_with("UNKNOWN")) {
            return platform::integerOf(shipmeth->get("smnum"));
        }
    }
    return 0;
}

std::string yahooCardMethod(core::Session& session, std::string_view letter) {
    std::string sought = platform::upper(platform::alltrim(letter));
    // No letter, no card: every method's name would begin with an empty one.
    if (sought.empty()) {
        return {};
    }
    // The letter O is looked up as A, so both letters lead to the same payment method.
    if (sought == "O") {
        sought = "A";
    }
    return payments::GetMopValue(session, "METHODKEY", sought, "PMTMETHOD", true);
}

// Returns 0 once the rows are staged and -1 when any step stops the work. Everything that can be
// rejected in the files, and the card vault if one is needed, is dealt with before the staging
// tables are opened, so a failure up to there leaves the previously staged rows alone.
int stageYahooFiles(import::ImporterRun& run, const YahooFiles& files) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    platform::Database& work = session.store().work();
    const platform::SchemaRegistry& registry = session.store().registry();

    // The three files read whole before anything is written.
    std::string error;
    // The reads are chained: once one returns null, the later ones are skipped, so `error` still
    // holds the text of the first failure when it is shown.
    std::unique_ptr<platform::WorkTable> custom =
        yahooCustomLayout().read(work, files.custom, "yahoo_custom", error);
    std::unique_ptr<platform::WorkTable> items =
        custom == nullptr ? nullptr
                          : yahooItemsLayout().read(work, files.items, "yahoo_items", error);
    std::unique_ptr<platform::WorkTable> orders =
        items == nullptr ? nullptr
                         : yahooOrdersLayout().read(work, files.orders, "yahoo_orders", error);
    // Here `error` doubles as the result of the check: an empty text means no order number was
    // reported. Staging relies on one row per number, because shipping, tax and custom fields are
    // all looked up by it.
    if (orders != nullptr) {
        error = import::repeatedOrderNumber(*orders, files.orders, false);
    }
    if (orders == nullptr || !error.empty()) {
        ui.message(error);
        return -1;
    }
    orders->goTop();
    if (orders->eof()) {
        ui.message(std::string(kYahooEmptyText));
        return -1;
    }

    core::ReusedApartTables reuse(session);
    // The source row, added under the numbering lock when there is none, so two workstations
    // never give one number twice.
    std::optional<int64_t> source = yahooSourceNumber(session);
    if (!source) {
        const int64_t added = config::appendSource(session, kYahooSourceName);
        if (added < 0) {
            ui.message("The order source YAHOO could not be added; nothing is staged.");
            return -1;
        }
        // From here on `source` holds a value, which the unchecked *source in the order loop
        // relies on.
        source = added;
    }

    // Lines, in file order: the item code, the extended cost as list price times quantity,
    // the text from the SKU list.
    const platform::TableSchema& itemsSchema = registry.get(import::kImportItems);
    std::vector<Record> lines;
    for (items->goTop(); !items->eof(); items->skip()) {
        Record line(itemsSchema);
        for (const char* field : {"ordernum", "desc", "sku", "qty", "list_cost", "ext_cost"}) {
            line.set(field, items->get(field));
        }
        if (platform::alltrim(platform::textOf(line.get("item"))).empty()) {
            line.set("item", line.get("sku"));
        }
        // Replaces the extended cost just copied from the file: a list price of 12.50 with a
        // quantity of 3 gives 37.50. This must come before the shipping totals are gathered, since
        // they read ext_cost.
        line.set("ext_cost", Value(platform::decimalOf(line.get("list_cost")) *
                                   Decimal(platform::integerOf(line.get("qty")))));
        import::lineTextFromSkuList(session, line, "sku");
        lines.push_back(std::move(line));
    }
    // The first SHIPPING line's extended cost and TAX line's list price of each order.
    std::map<int64_t, Decimal> shipping;
    // For both maps, try_emplace leaves an entry that is already there, which is what makes the
    // first line of an order count.
    std::map<int64_t, Decimal> tax;
    for (const Record& line : lines) {
        const int64_t number = platform::integerOf(line.get("ordernum"));
        if (skuBegins(line, "SHIPPING")) {
            shipping.try_emplace(number, platform::decimalOf(line.get("ext_cost")));
        } else if (skuBegins(line, "TAX")) {
            // Tax takes the list price, so the quantity on a TAX line has no effect, whereas
            // shipping takes price times quantity.
            tax.try_emplace(number, platform::decimalOf(line.get("list_cost")));
        }
    }
    // Must follow the loop above, which reads the amounts from these very lines. Afterwards only
    // the other item lines are left to be staged, and the charges live on in shiptotal and
    // taxtotal.
    std::erase_if(lines, [](const Record& line) {
        return skuBegins(line, "SHIPPING") || skuBegins(line, "TAX");
    });

    // Orders, in file order.
    const platform::TableSchema& ordersSchema = registry.get(import::kImportOrders);
    // The clock is read once, so all orders of a run carry the same date and time.
    const platform::DateTime now = session.clock().now();
    std::vector<Record> staged;
    // Maps an order number to its index in `staged`. An index is kept rather than a pointer
    // because the vector may move its records as it grows.
    std::map<int64_t, size_t> placeOf;
    bool cards = false;
    // There is no goTop because the cursor still stands on the first row from the check for an
    // empty file. Code added in between must not move it.
    for (; !orders->eof(); orders->skip()) {
        Record order(ordersSchema);
        const int64_t number = platform::integerOf(orders->get("ordernum"));
        order.set("ordernum", Value(number));
        import::setImportFlag(order);
        import::setReferenceNumber(order, false);
        order.set("date", Value(now.date()));
        order.set("time", Value(now.timeText()));
        order.set("exp_date", Value(yahooExpiry(textOf(*orders, "expires"))));
        order.set("credit_crd", Value(yahooCardMethod(session, textOf(*orders, "cardtype"))));
        const std::string card = withoutBlanks(textOf(*orders, "card_num"));
        // Stays true once any order has a card number; this alone decides whether the vault is
        // asked for below.
        cards = cards || !card.empty();
        order.set("card_num", Value(card));
        order.set("approval", orders->get("auth_code"));
        order.set("shipvia", Value(yahooShipMethod(session, textOf(*orders, "shipvia"))));
        // An order without a SHIPPING line gets a zero amount, and the same goes for tax further
        // down.
        const auto ship = shipping.find(number);
        const Decimal shiptotal = ship == shipping.end() ? Decimal() : ship->second;
        order.set("shiptotal", Value(shiptotal));
        order.set("total", orders->get("total"));
        // The billing name and address fill the main customer columns, and the shipping side fills
        // the columns ending in _alt.
        const SplitName billTo = splitYahooName(platform::textOf(orders->get("bill_name")));
        const SplitName shipTo = splitYahooName(platform::textOf(orders->get("ship_name")));
        order.set("firstname", Value(billTo.first));
        order.set("lastname", Value(billTo.last));
        order.set("first_alt", Value(shipTo.first));
        order.set("last_alt", Value(shipTo.last));
        // Each pair is the staged column, then the file's column. Only values copied unchanged
        // belong here; those that need translating, such as the countries, have their own lines.
        for (const auto& [to, from] : std::vector<std::pair<const char*, const char*>>{
                 {"addr", "bill_addr"},      {"addr2", "bill_addr2"},
                 {"city", "bill_city"},      {"state", "bill_state"},
                 {"zipcode", "bill_zip"},    {"phone", "bill_phone"},
                 {"addr_alt", "ship_addr"},  {"addr2_alt", "ship_addr2"},
                 {"city_alt", "ship_city"},  {"state_alt", "ship_state"},
                 {"zip_alt", "ship_zip"},    {"phone_alt", "ship_phone"},
                 {"email", "email"},         {"num_time", "num_time"},
                 {"ref_page", "ref_page"},   {"ent_point", "ent_point"},
                 {"link_from", "link_from"}, {"warning", "warning"},
                 {"avs_code", "avs_code"},   {"comments", "comments"},
             }) {
            order.set(to, orders->get(from));
        }
        order.set("country", Value(yahooCountry(textOf(*orders, "bill_cntry"))));
        order.set("cntry_alt", Value(yahooCountry(textOf(*orders, "ship_cntry"))));
        order.set("odr_source", Value(*source));
        const auto taxed = tax.find(number);
        const Decimal taxtotal = taxed == tax.end() ? Decimal() : taxed->second;
        order.set("taxtotal", Value(taxtotal));
        // The goods amount is derived from the file's total rather than summed from the lines: a
        // total of 57.50 with 5.00 shipping and 2.50 tax leaves 50.00.
        order.set("subtotal",
                  Value(platform::decimalOf(orders->get("total")) - (shiptotal + taxtotal)));
        // Must run before the push_back, while staged.size() is still the index this order is
        // about to get.
        placeOf.emplace(number, staged.size());
        staged.push_back(std::move(order));
    }
    // The rows now live in `lines` and `staged`, so the work tables are released. Both pointers
    // are null from here on and must not be read.
    orders.reset();
    items.reset();

    // The custom fields of the staged orders; those of other orders change nothing.
    for (custom->goTop(); !custom->eof(); custom->skip()) {
        const auto place = placeOf.find(platform::integerOf(custom->get("ordernum")));
        if (place == placeOf.end()) {
            continue;
        }
        // The reference stays valid because nothing is added to `staged` during this loop.
        Record& order = staged[place->second];
        const std::string name = platform::upper(platform::textOf(custom->get("fieldname")));
        const std::string contents = textOf(*custom, "contents");
        // Field names match by their beginning and without regard to case. If an order has several
        // rows for the same field, the later one overwrites the earlier.
        if (name.starts_with("AUTOMOBILE")) {
            order.set("auto_type", Value(contents));
        } else if (name.starts_with("DESTINATION")) {
            // The destination is staged in capitals, and one that begins with BUS also sets user1:
            // "Bus depot" gives "BUS DEPOT" and "B".
            order.set("destinatn", Value(platform::upper(contents)));
            if (platform::upper(contents).starts_with("BUS")) {
                order.set("user1", Value(std::string("B")));
            }
        }
    }
    custom.reset();

    // The card numbers are staged only through the vault.
    platform::CardVault* vault = nullptr;
    // Without any card number the vault is never requested, so such an import does not depend on
    // it. With one, a vault that cannot be had ends the run before the staging tables are touched.
    if (cards) {
        vault = session.context().cardVault(error);
        if (vault == nullptr) {
            ui.message(error);
            return -1;
        }
        for (Record& order : staged) {
            import::protectCardField(order, "card_num", import::kStagedCardContext, vault);
        }
    }

    if (!import::openStagingTables(session)) {
        return -1;
    }
    // Emptying and filling happen in the same callback, and the order matters: emptying has to
    // come first, or it would remove the rows just appended.
    if (!import::fillStagingTables(session, [&](Table& itemsTable, Table& ordersTable) {
            import::emptyStagingTables(session);
            itemsTable.appendAll(lines);
            ordersTable.appendAll(staged);
        })) {
        return -1;
    }
    // Set only after the fill has succeeded, so a failed staging does not hand its files to the
    // backup step.
    run.inputs = {files.orders, files.items, files.custom};
    return 0;
}

// The orders file is always asked for, while the items and custom fields files are first looked
// for by their fixed names and asked for only when absent. Cancelling any of the prompts returns
// -1 before a file has been read.
int GetYahooData(import::ImporterRun& run) {
    const std::optional<fs::path> orders = import::chooseInputFile(
        run, "Select the Yahoo Orders Import \"ORDERS\" file.", "Yahoo Orders file", kCsvPattern);
    if (!orders) {
        return -1;
    }
    // Without an import folder the search uses the session's current folder. The backup step falls
    // back differently, to the folder each input file came from.
    const fs::path folder =
        run.importdir.empty() ? fs::path(run.session.currentFolder()) : fs::path(run.importdir);
    fs::path items = fileInFolder(folder, kYahooItemsFileName);
    if (items.empty()) {
        const std::optional<fs::path> chosen = import::chooseInputFile(
            run, "Select the Yahoo Orders Import \"ITEMS\" file.", "Yahoo Items file", kCsvPattern);
        if (!chosen) {
            return -1;
        }
        items = *chosen;
    }
    fs::path custom = fileInFolder(folder, kYahooCustomFileName);
    if (custom.empty()) {
        const std::optional<fs::path> chosen = import::chooseInputFile(
            run, "Select the Yahoo Custom Fields file.", "Yahoo Custom Fields file", kCsvPattern);
        if (!chosen) {
            return -1;
        }
        custom = *chosen;
    }
    return stageYahooFiles(run, {*orders, items, custom});
}

// Only the path is built; nothing is created or moved. For the folder "in", the file "orders.csv"
// and batch 12 it gives in/Backup/YAHOO_orders__Batch_No_12_BACKUP.CSV. The stem drops just the
// last extension, and the batch number keeps files of the same name from different batches apart.
fs::path yahooBackupPath(const fs::path& importDir, const fs::path& input, int64_t batchNumber) {
    return importDir / "Backup" /
           ("YAHOO_" + input.stem().string() + "__Batch_No_" + std::to_string(batchNumber) +
            "_BACKUP.CSV");
}

import::Importer yahooImporter(){import::Importer importer;
importer.progressNote = std::string(kYahooProgressText);
importer.kindWord = "Yahoo";
importer.dataStep = GetYahooData;
// Needs run.inputs from the data step and the run's batch number, so it is only meaningful after
// both have been set.
importer.backups = [](import::ImporterRun& run) {
    for (const fs::path& input : run.inputs) {
        // The folder is chosen for each file separately: with no import folder, files picked from
        // different places are each backed up beside their own original. The result of the move is
        // discarded, so the loop goes on to the next file whatever it reports.
        const fs::path folder =
            run.importdir.empty() ? input.parent_path() : fs::path(run.importdir);
        (void)import::moveToBackup(input, yahooBackupPath(folder, input, run.batchNumber));
    }
};
return importer;
}  // namespace quorvane::importers

int import_yahoo_orders(core::Session& session) {
    return import::runImporter(session, yahooImporter());
}

// Makes the import startable under the name kYahooProgram. The registered callback drops the
// status that import_yahoo_orders returns; code that needs it has to call that function directly.
void registerYahooImporter(import::ImporterRegistry& registry) {
    registry.add(kYahooProgram, [](core::Session& session) { (void)import_yahoo_orders(session); });
}

}  // namespace quorvane::importers
