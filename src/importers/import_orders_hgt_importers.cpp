/*
 * Turns comma-separated order files into staged order and line records for two import programs.
 * Each program fills an Importer with a data step, a backup step and, for one of them, a log path,
 * then hands it to runImporter. A data step asks for its files, reads them by a column layout,
 * builds the line records, then the order records, and passes both to stageRecords. A failed
 * choice, read or check returns -1 before stageRecords is called. The backup and log steps work
 * from run.inputs, so they depend on the files the data step chose.
 */
#include "importers/import_orders_hgt_importers.h"

#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <utility>

#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "importers/import_orders_7thmoor_importers.h"
#include "importers/import_web_orders_lanthorn.h"
#include "order_entry/order_services.h"
#include "payments/card_helpers.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::hgt {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Decimal;
using platform::Record;
using platform::Value;
using seventhmoor::CsvRows;

namespace {

// Both letter cases are listed so that a file such as ORDERS.CSV also shows where patterns are
// matched by case.
constexpr std::string_view kCsvPattern = "*.csv *.CSV";

using import::numberColumn;
using import::textColumn;

// Sets the least and most values a line may have to the number of columns, so a five-column layout
// takes lines of exactly five values. Adding or removing a column in a layout therefore changes
// which files can be read.
ColumnLayout exactLayout(std::vector<LayoutColumn> columns, int headingLines) {
    // Counted before std::move gives the vector away, since its size can't be relied on
    // afterwards.
    const int count = static_cast<int>(columns.size());
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), ',', headingLines);
    layout.leastValues = count;
    layout.mostValues = count;
    layout.emptyAllowed = true;
    return layout;
}

// Gives the field's text with any blanks at its ends kept; trimmed below is the variant for values
// that must lose them.
std::string textOf(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}
std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(textOf(row, field));
}
// Trims before converting, so that a full name reaches the split at its last blank without a blank
// at its end.
std::string proper(std::string_view text) {
    return order_entry::convertCase(platform::alltrim(text), "PROPER");
}

/// "Line N of <file>: ".
std::string placeOf(const Record& row, const fs::path& file) {
    return "Line " + std::to_string(seventhmoor::lineOf(row)) + " of " + file.filename().string() +
           ": ";
}

/// The fields every client 54 order carries.
void cardOrderFields(Record& order) {
    // Set on a new order before the file's values. Neither data step sets these six fields again,
    // so a column mapped to one of them later would replace the value given here.
    order.set("callreason", Value(std::string("ORDER")));
    order.set("mop", Value(std::string("R")));
    order.set("paymop", Value(std::string("R")));
    order.set("processed", Value(true));
    order.set("settled", Value(true));
    order.set("import", Value(true));
}

/// The file dialog of the Brackwood importer, which words its own refusal.
std::optional<fs::path> chooseCsvFile(import::ImporterRun& run, const std::string& text,
                                      std::string_view refusal) {
    platform::Ui& ui = run.session.ui();
    ui.showWait("Select the CSV Order Import file.");
    const std::optional<std::string> chosen =
        ui.openFile(text, run.session.currentFolder(), {{text, std::string(kCsvPattern)}});
    import::showProgressNote(run);
    // No path and a path of blanks are treated alike: the caller's refusal is shown and the empty
    // result makes the data step return -1.
    if (!chosen || platform::alltrim(*chosen).empty()) {
        ui.message(std::string(refusal));
        return std::nullopt;
    }
    // The path goes on as it was chosen; the trimming above serves only the test for emptiness.
    return fs::path(*chosen);
}

}  // namespace

// Finds the state by the first five characters of the zip, so "12345-6789" is looked up as
// "12345". An empty zip, a table that can't be opened or a code without a row gives an empty
// state. Both data steps use this in place of the state columns in their files.
std::string Get_State(core::Session& session, std::string_view zip) {
    const std::string code = platform::alltrim(zip).substr(0, 5);
    if (code.empty()) {
        return {};
    }
    // The table is opened for this one lookup and released when the function returns. An order
    // with both a billing and a shipping zip therefore opens it twice.
    std::unique_ptr<platform::Table> zipcodes = core::openApart(
        session, session.dataSet.originaldir, "zipcodes", "zipcodes_hgt", "zipcode");
    // The order of the tests matters: the pointer before the seek, and the seek before the row is
    // read. The last test compares the row's own first five characters with the code, so a short
    // code such as "123" can't take the state of "12345".
    if (zipcodes == nullptr || !zipcodes->seek(Value(code), platform::SeekMode::Exact) ||
        platform::alltrim(platform::textOf(zipcodes->get("zipcode"))).substr(0, 5) != code) {
        return {};
    }
    return platform::alltrim(platform::textOf(zipcodes->get("state")));
}

// Puts back leading zeros that are lost when a zip is kept as a number: "501" lacks two characters
// and becomes "00501". An empty zip becomes "00000", and one of five or more characters is only
// trimmed.
std::string Correct_Zip(std::string_view zip) {
    const std::string code = platform::alltrim(zip);
    // The size is tested first because 5 - code.size() is unsigned and would wrap to a huge count
    // for a longer code.
    return code.size() < 5 ? std::string(5 - code.size(), '0') + code : code;
}

// Reduces a written amount to what can be parsed: "$1,234.50" becomes "1234.50". Text without a
// digit or period comes back empty, which brackwoodAmount takes as zero.
std::string NumbersAndPeriodOnly(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // The cast is needed because std::isdigit is undefined for negative values, which a plain
        // char can hold for letters outside ASCII.
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
            kept += c;
        }
    }
    return kept;
}

// Compares only the start of the trimmed, upper-cased text, so "Visa Credit" still gives "V". A
// type outside these three gives an empty code, and the order is staged without a card type.
std::string lindwellCardType(std::string_view ccType) {
    const std::string type = platform::upper(platform::alltrim(ccType));
    if (type.starts_with("AMERICAN EXPRESS")) {
        return "A";
    }
    if (type.starts_with("VISA")) {
        return "V";
    }
    if (type.starts_with("MASTERCARD")) {
        return "M";
    }
    return {};
}

// Has three outcomes: zero when the text holds no digit or period, as with "FREE"; no value when
// the kept characters can't be parsed or don't fit the field; otherwise the amount rounded to two
// decimals. Callers must tell no value from zero, since only the former stops the import.
std::optional<Decimal> brackwoodAmount(std::string_view text) {
    const std::string kept = NumbersAndPeriodOnly(text);
    if (kept.empty()) {
        return Decimal();
    }
    const std::optional<Decimal> amount = Decimal::parse(kept);
    // A staged amount holds twelve places with two decimals.
    if (!amount || !platform::numberFitsField({"amount", 'N', 12, 2}, *amount)) {
        return std::nullopt;
    }
    return amount->round(2);
}

// --- Lindwell -------------------------------------------------------------------------------

ColumnLayout lindwellLayout() {
    // The columns stand in the order of the file, because values are matched by position. Those
    // the data step never reads, such as bank_name, must stay listed: without one, every later
    // column would shift and the line count would no longer match.
    std::vector<LayoutColumn> columns{
        numberColumn("inv_num", 10),        numberColumn("order_num", 10),
        textColumn("bill_comp", 50),        textColumn("bill_fname", 50),
        textColumn("bill_lname", 50),       textColumn("item_id", 18),
        textColumn("item_desc", 50),        numberColumn("item_price", 10, 2),
        numberColumn("item_qty", 6),        textColumn("bill_addr1", 50),
        textColumn("bill_addr2", 50),       textColumn("bill_city", 50),
        textColumn("bill_state", 50),       textColumn("bill_zip", 20),
        textColumn("bill_cntry", 50),       textColumn("bill_phone", 20),
        textColumn("bill_email", 50),       textColumn("bill_fax", 20),
        textColumn("bill_web", 100),        textColumn("ship_comp", 50),
        textColumn("ship_fname", 50),       textColumn("ship_lname", 50),
        textColumn("ship_addr1", 50),       textColumn("ship_addr2", 50),
        textColumn("ship_city", 50),        textColumn("ship_state", 50),
        textColumn("ship_zip", 20),         textColumn("ship_cntry", 50),
        textColumn("ship_phone", 20),       textColumn("ship_email", 50),
        textColumn("ship_fax", 20),         textColumn("ship_web", 100),
        textColumn("comments", 200),        {.name = "order_date", .type = 'D', .width = 8},
        textColumn("order_time", 8),        numberColumn("subtotal", 10, 2),
        numberColumn("tax_chrg", 10, 2),    numberColumn("cod_chrg", 10, 2),
        numberColumn("min_chrg", 10, 2),    numberColumn("ship_chrg", 10, 2),
        numberColumn("promo_dis", 10, 2),   numberColumn("vol_dis", 10, 2),
        numberColumn("order_total", 10, 2), textColumn("pay_meth", 50),
        textColumn("cc_type", 50),          textColumn("bank_name", 50),
        textColumn("bank_city", 50),        textColumn("bank_state", 50),
        textColumn("ck_num", 50),           textColumn("po_num", 50),
        textColumn("po_acctno", 50),        textColumn("gate_trans", 50),
        textColumn("gate_appr", 50),        textColumn("gate_avs", 50),
        textColumn("gate_cvv2", 10),        textColumn("ship_meth", 50),
        textColumn("cust_track", 50),       textColumn("ip_addr", 50),
        textColumn("ref_url", 100),         textColumn("tax_x_code", 100)};
    // Adds user1 to user5 behind the 60 columns above, so a line must hold 65 values.
    for (int i = 1; i <= 5; ++i) {
        columns.push_back(textColumn("user" + std::to_string(i), 50));
    }
    return exactLayout(std::move(columns), 1);
}

// Each row is one order line that repeats its order's data. Every row with an order number gives a
// line record, while the order record comes from the first row of that number, so addresses or
// totals that differ in later rows are not used.
int lindwellOrderData(import::ImporterRun& run) {
    const std::optional<fs::path> file = import::chooseInputFile(run, "Select the CSV Import file.",
                                                                 "Orders (CSV) file", kCsvPattern);
    if (!file) {
        return -1;
    }
    core::Session& session = run.session;
    std::string error;
    const CsvRows read =
        seventhmoor::readCsvRows(session, lindwellLayout(), *file, "csv_items", error);
    // The error text marks a failed read, not an empty row list: a file with only its heading line
    // can give no rows and no error, and goes on to staging.
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }
    const platform::SchemaRegistry& registry = session.store().registry();
    std::vector<Record> lines;
    for (const Record& row : read.rows) {
        // Rows numbered 0 are passed over here as firstRowOfEachOrder does below, so no line is
        // built for an order that isn't.
        const int64_t ordernum = platform::integerOf(row.get("order_num"));
        if (ordernum == 0) {
            continue;
        }
        Record line(registry.get(import::kImportItems));
        // One upper-cased value serves sku, item and the description lookup, so the three agree
        // whatever case the file uses.
        const std::string sku = platform::upper(textOf(row, "item_id"));
        line.set("ordernum", Value(ordernum));
        line.set("sku", Value(sku));
        line.set("item", Value(sku));
        line.set("list_cost", row.get("item_price"));
        line.set("qty", row.get("item_qty"));
        // The file's price is the line's price whatever the quantity.
        line.set("ext_cost", row.get("item_price"));
        line.set("gftwrapchg", Value(Decimal()));
        line.set("desc", Value(seventhmoor::csvLineDescription(session, sku)));
        lines.push_back(std::move(line));
    }
    std::vector<Record> orders;
    for (const Record* first : seventhmoor::firstRowOfEachOrder(read.rows, "order_num")) {
        const Record& row = *first;
        Record order(registry.get(import::kImportOrders));
        cardOrderFields(order);
        order.set("ordernum", row.get("order_num"));
        // The invoice number is read as a number but stored as text, going through an integer so
        // that no decimals appear.
        order.set("invno", Value(std::to_string(platform::integerOf(row.get("inv_num")))));
        order.set("date", row.get("order_date"));
        order.set("time", row.get("order_time"));
        // Each pair is the order field, then the file column it is copied from unchanged. The
        // order total, tax and shipping columns each fill two order fields. Only the first pair
        // names its type, from which the list's element type is deduced.
        for (const auto& [field, from] :
             {std::pair<const char*, const char*>{"company", "bill_comp"},
              {"firstname", "bill_fname"},
              {"lastname", "bill_lname"},
              {"addr", "bill_addr1"},
              {"addr2", "bill_addr2"},
              {"city", "bill_city"},
              {"country", "bill_cntry"},
              {"phone", "bill_phone"},
              {"email", "bill_email"},
              {"comp_alt", "ship_comp"},
              {"first_alt", "ship_fname"},
              {"last_alt", "ship_lname"},
              {"addr_alt", "ship_addr1"},
              {"addr2_alt", "ship_addr2"},
              {"city_alt", "ship_city"},
              {"cntry_alt", "ship_cntry"},
              {"phone_alt", "ship_phone"},
              {"email_alt", "ship_email"},
              {"odr_total", "order_total"},
              {"total", "order_total"},
              {"tax", "tax_chrg"},
              {"taxtotal", "tax_chrg"},
              {"shipping", "ship_chrg"},
              {"shiptotal", "ship_chrg"},
              {"wiz_name", "ship_meth"}}) {
            order.set(field, row.get(from));
        }
        // Upper case matters for postal codes with letters. Short zips are not padded with zeros
        // here, unlike in the importer that reads two files.
        const std::string zip = platform::upper(textOf(row, "bill_zip"));
        const std::string zipAlt = platform::upper(textOf(row, "ship_zip"));
        order.set("zipcode", Value(zip));
        order.set("state", Value(Get_State(session, zip)));
        order.set("zip_alt", Value(zipAlt));
        order.set("state_alt", Value(Get_State(session, zipAlt)));
        const std::string card = lindwellCardType(textOf(row, "cc_type"));
        order.set("cardtype", Value(card));
        order.set("credit_crd", Value(card));
        order.set("odr_comm", Value(trimmed(row, "comments")));
        orders.push_back(std::move(order));
    }
    import::StagingSteps steps;
    steps.eachOrder = [](Record& order, const std::set<int64_t>&) {
        import::setReferenceNumber(order, false);
    };
    return import::stageRecords(run, std::move(lines), std::move(orders), {*file}, steps);
}

// --- Brackwood ------------------------------------------------------------------------------

ColumnLayout brackwoodOrdersLayout() {
    // The shipping and tax totals are read as text because they may carry currency signs or words;
    // brackwoodAmount turns them into amounts later. The order total is read directly as a number.
    ColumnLayout layout = exactLayout(
        {numberColumn("ordernum", 10), numberColumn("order_ttl", 10, 2), textColumn("ship_ttl", 20),
         textColumn("tax_ttl", 20), textColumn("ship_cmts", 100), textColumn("full_name", 80),
         textColumn("addr", 70), textColumn("addr2", 70), textColumn("city", 50),
         textColumn("state", 20), textColumn("zipcode", 15), textColumn("country", 40),
         textColumn("phone", 30), textColumn("email", 50)},
        0);
    // A heading line, should the file come with one, is passed over.
    layout.filters.push_back(
        {.kind = import::LineFilter::Kind::Heading, .column = "ordernum", .text = "ordernum"});
    return layout;
}

ColumnLayout brackwoodItemsLayout() {
    // No fixed heading line is counted, and the same filter as in the orders layout handles one,
    // so either file may come with or without a heading.
    ColumnLayout layout =
        exactLayout({numberColumn("ordernum", 10), numberColumn("qty", 10), textColumn("item", 18),
                     numberColumn("unitprice", 10, 2), numberColumn("ext_price", 10, 2)},
                    0);
    layout.filters.push_back(
        {.kind = import::LineFilter::Kind::Heading, .column = "ordernum", .text = "ordernum"});
    return layout;
}

// Joins two files by order number: one row per order in the first, one row per line in the second.
// Both are chosen before either is read, so a refusal at the second dialog costs no reading.
int brackwoodOrderData(import::ImporterRun& run) {
    const std::optional<fs::path> ordersFile =
        chooseCsvFile(run, "Orders (CSV) file", kOrdersNotSelected);
    if (!ordersFile) {
        return -1;
    }
    const std::optional<fs::path> itemsFile =
        chooseCsvFile(run, "Items (CSV) file", kItemsNotSelected);
    if (!itemsFile) {
        return -1;
    }
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    std::string error;
    const CsvRows ordersRead = seventhmoor::readCsvRows(session, brackwoodOrdersLayout(),
                                                        *ordersFile, "csv_orders", error);
    // The second file is read only when the first one succeeded, so the message shown is about the
    // first failure.
    const CsvRows itemsRead = error.empty()
                                  ? seventhmoor::readCsvRows(session, brackwoodItemsLayout(),
                                                             *itemsFile, "csv_items", error)
                                  : CsvRows{};
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }
    const platform::SchemaRegistry& registry = session.store().registry();
    std::vector<Record> lines;
    for (const Record& row : itemsRead.rows) {
        const int64_t ordernum = platform::integerOf(row.get("ordernum"));
        if (ordernum == 0) {
            continue;
        }
        Record line(registry.get(import::kImportItems));
        line.set("ordernum", Value(ordernum));
        line.set("sku", row.get("item"));
        line.set("item", row.get("item"));
        line.set("list_cost", row.get("unitprice"));
        line.set("qty", row.get("qty"));
        // The extended price has its own column in this file and is taken as given, not worked out
        // from quantity and unit price.
        line.set("ext_cost", row.get("ext_price"));
        line.set("gftwrapchg", Value(Decimal()));
        line.set("desc", Value(seventhmoor::csvLineDescription(session, textOf(row, "item"))));
        lines.push_back(std::move(line));
    }
    std::vector<Record> orders;
    std::vector<std::pair<int64_t, int64_t>> numbers;
    // The orders file has no date column, so the clock supplies the date. It is read once, before
    // the loop, so that all orders of a run carry the same date and time.
    const platform::DateTime now = session.clock().now();
    for (const Record& row : ordersRead.rows) {
        const int64_t ordernum = platform::integerOf(row.get("ordernum"));
        if (ordernum == 0) {
            continue;
        }
        numbers.emplace_back(ordernum, seventhmoor::lineOf(row));
        Record order(registry.get(import::kImportOrders));
        cardOrderFields(order);
        order.set("ordernum", Value(ordernum));
        order.set("date", Value(now.date()));
        order.set("time", Value(now.timeText()));
        // "Mary Ann Lee" is stored as first name "Mary Ann" and last name "Lee"; a single word
        // becomes the last name.
        const seventhmoor::SplitName name =
            seventhmoor::splitAtLastBlank(proper(textOf(row, "full_name")));
        order.set("firstname", Value(name.first));
        order.set("lastname", Value(name.last));
        for (const char* field : {"addr", "addr2", "city"}) {
            order.set(field, Value(proper(textOf(row, field))));
        }
        // Padded before the lookup as well as for storing: "2134" becomes "02134", and the state
        // is searched under that code.
        const std::string zip = Correct_Zip(textOf(row, "zipcode"));
        order.set("zipcode", Value(zip));
        order.set("state", Value(Get_State(session, zip)));
        order.set("country", Value(trimmed(row, "country")));
        order.set("phone", Value(payments::NumbersOnly(textOf(row, "phone"))));
        order.set("email", Value(trimmed(row, "email")));
        for (const char* field : {"odr_total", "total", "subtotal"}) {
            order.set(field, row.get("order_ttl"));
        }
        // Each text column fills two order fields with the same amount. One that can't be used,
        // such as a 14-digit number, ends the whole import: the message names the line and column
        // and quotes the file's own text, and none of the orders built so far is staged.
        for (const auto& [from, fields] :
             {std::pair<const char*, std::pair<const char*, const char*>>{"tax_ttl",
                                                                          {"tax", "taxtotal"}},
              {"ship_ttl", {"shipping", "shiptotal"}}}) {
            const std::optional<Decimal> amount = brackwoodAmount(textOf(row, from));
            if (!amount) {
                ui.message(placeOf(row, *ordersFile) + from + ": \"" + trimmed(row, from) +
                           "\" is not an amount");
                return -1;
            }
            order.set(fields.first, Value(*amount));
            order.set(fields.second, Value(*amount));
        }
        orders.push_back(std::move(order));
    }
    // Must follow the loop, since it needs the numbers of all rows. A repeated number refuses the
    // import here, because this file should hold one row per order; the other importer expects
    // repeats.
    error = import::repeatedOrderNumber(numbers, *ordersFile, false);
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }
    import::StagingSteps steps;
    steps.eachOrder = [](Record& order, const std::set<int64_t>&) {
        import::setReferenceNumber(order, false);
    };
    // Keep the orders file first and the items file second: the log is named after the first
    // input, and the backup names are given by position.
    return import::stageRecords(run, std::move(lines), std::move(orders), {*ordersFile, *itemsFile},
                                steps);
}

// Only the last extension is replaced and the folder is dropped: in/orders.may.csv logs to
// orders.may.LOG in the temp folder.
fs::path brackwoodLogPath(const fs::path& ordersFile, const fs::path& tempFolder) {
    return tempFolder / (ordersFile.stem().string() + ".LOG");
}

void backupBrackwoodFiles(const std::vector<fs::path>& inputs, platform::DateTime now) {
    // One stamp is made for both files, so the backups of a run can be matched by name.
    const std::string stamp = backupStamp(now);
    const std::array<std::string_view, 2> stems = {"Brackwood_ORDERS_Backup_",
                                                   "Brackwood_ITEMS_Backup_"};
    // Stops at the shorter of the two lists, so a missing input is never indexed and an input
    // beyond the second stays where it is.
    for (size_t i = 0; i < inputs.size() && i < stems.size(); ++i) {
        seventhmoor::moveToCsvBackup(inputs[i], std::string(stems[i]) + stamp + ".CSV");
    }
}

// --- the programs ---------------------------------------------------------------------------

int import_orders_hgt_lindwell(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(seventhmoor::kCsvProgressNote);
    importer.cancelText = std::string(seventhmoor::kCancelText);
    importer.dataStep = lindwellOrderData;
    importer.backups = [](import::ImporterRun& run) {
        // The data step passes on a single file, so one stamped name is enough; a second input
        // would be given the same name.
        const std::string stamp = backupStamp(run.session.clock().now(), false);
        for (const fs::path& input : run.inputs) {
            seventhmoor::moveToCsvBackup(input, "ORDERS_Backup_" + stamp + ".CSV");
        }
    };
    return import::runImporter(session, importer);
}

int import_orders_hgt_brackwood(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(seventhmoor::kCsvProgressNote);
    importer.cancelText = std::string(seventhmoor::kCancelText);
    importer.dataStep = brackwoodOrderData;
    // front() needs at least one input, so this may be called only after the data step has chosen
    // its files.
    importer.logPath = [](import::ImporterRun& run) {
        return brackwoodLogPath(run.inputs.front(),
                                core::localFolder(run.session, run.session.dataSet.tempdir));
    };
    importer.backups = [](import::ImporterRun& run) {
        backupBrackwoodFiles(run.inputs, run.session.clock().now());
    };
    return import::runImporter(session, importer);
}

void registerHgtImporters(import::ImporterRegistry& registry) {
    // The registry's entries give nothing back, so the program's result is dropped on purpose; the
    // cast to void says so.
    registry.add(kLindwellProgram,
                 [](core::Session& session) { (void)import_orders_hgt_lindwell(session); });
    registry.add(kBrackwoodProgram,
                 [](core::Session& session) { (void)import_orders_hgt_brackwood(session); });
}

}  // namespace quorvane::importers::hgt
