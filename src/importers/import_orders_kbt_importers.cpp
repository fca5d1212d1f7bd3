/*
 * Turns an orders file and an items file, either Access DBF tables or files in the Brannock form,
 * into staged orders and lines. A data step reads both files into work tables, copies the rows
 * into records, links lines to orders by a shared number and hands both lists to stageRecords,
 * with callbacks that decide which orders are held. The first error ends the reading, is shown and
 * makes the step return -1 before stageRecords is called. Each program wraps a data step and its
 * file backup in an Importer for runImporter.
 */
#include "importers/import_orders_kbt_importers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/staging.h"
#include "import/tables.h"
#include "importers/import_orders_qx_standard.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::kbt {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::ImportFileKind;
using import::LayoutColumn;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kDbfPattern = "*.dbf *.DBF";
// The most digits accessOrderNumber accepts once leading zeros are gone. The largest number is
// therefore 99,999,999,999, too big for 32 bits but well inside int64_t.
constexpr int kOrderNumberWidth = 11;

std::string textOf(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}
// Blanks are dropped at both ends, so a field that holds nothing but blanks counts as empty when
// refno is tested.
std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(textOf(row, field));
}

/// "Record N of <file>: " or "Line N of <file>: ".
std::string placeOf(bool dbf, int64_t line, const fs::path& file) {
    return std::string(dbf ? "Record " : "Line ") + std::to_string(line) + " of " +
           file.filename().string() + ": ";
}

/// The order number made of the digits of an Access `orderid`; nullopt when there are more
/// of them than the staged field holds.
std::optional<int64_t> accessOrderNumber(std::string_view orderid) {
    // Everything but the digits goes first and the leading zeros after that: "A-01042" becomes
    // "01042" and then "1042".
    std::string digits = payments::NumbersOnly(orderid);
    // Leading zeros must not count towards the width, or a long zero-filled id would be turned
    // away although its number fits. The size test spares the last digit, so "000" ends as "0".
    while (digits.size() > 1 && digits.front() == '0') {
        digits.erase(0, 1);
    }
    // An id without a digit is no error: it gives 0, in the orders table and the items table
    // alike.
    if (digits.empty()) {
        return int64_t{0};
    }
    // This test has to come before std::stoll, which throws when the text is too large for its
    // type. With at most 11 digits it cannot.
    if (digits.size() > static_cast<size_t>(kOrderNumberWidth)) {
        return std::nullopt;
    }
    return std::stoll(digits);
}

/// A staged total taken from its alternative column when it is empty.
void totalsWhenEmpty(Record& order) {
    // Each pair is the staged field and the column it falls back on. With taxtotal empty and tax
    // 4.20, taxtotal becomes 4.20; a total of 50.00 stays, even if odr_total says 55.00.
    for (const auto& [field, from] : {std::pair<const char*, const char*>{"taxtotal", "tax"},
                                      {"shiptotal", "shipping"},
                                      {"total", "odr_total"}}) {
        if (order.get(field).isEmpty()) {
            order.set(field, order.get(from));
        }
    }
}

/// True when an order carries `refno` as its other-order number.
bool importedBefore(core::Session& session, const std::string& refno) {
    // An order without a reference number is not looked up, because an empty key could match
    // stored orders that have no other-order number either.
    if (refno.empty()) {
        return false;
    }
    core::ApartTable orders = core::dataSetApart(session, "orders", "_kbt", "oth_odrnum");
    // The match must be exact, so that "1042" does not find "10425". A null table gives false, and
    // the order then goes on as not imported before.
    return orders != nullptr && orders->seek(Value(refno), platform::SeekMode::Exact);
}

// --- Brannock ------------------------------------------------------------------------------

constexpr std::array<std::string_view, 61> kBrannockOrderColumns = {
    "callreason", "dvpcustnum", "altcustnum", "brn_onum",   "c_date",     "sourcekey",
    "firstname",  "lastname",   "title",      "company",    "addr",       "addr2",
    "city",       "state",      "zipcode",    "country",    "phone",      "email",
    "first_alt",  "last_alt",   "addr_alt",   "addr2_alt",  "city_alt",   "state_alt",
    "zip_alt",    "cntry_alt",  "phone_alt",  "shipvia",    "shipviadsc", "overnight",
    "subtotal",   "odr_disc",   "gift_msg",   "mop",        "cardtype",   "cardnum",
    "exp",        "approval",   "processed",  "mop2",       "gcertnum2",  "paytotal2",
    "province",   "odr_comm",   "salutation", "email_alt",  "noshpcost",  "settled",
    "icvsettled", "taxrate",    "taxstate",   "tax",        "shipping",   "odr_total",
    "sales_id",   "validcc",    "giftmsg",    "notaxcalc",  "giftcertno", "ordernum",
    "date"};
constexpr std::array<std::string_view, 15> kBrannockItemColumns = {
    "brn_onum",   "sku",        "desc",     "quanto",   "it_unlist",
    "discount",   "taxable",    "giftwrap", "gftwrapchg", "resupdated",
    "dllrdisc",   "it_total",   "gwcharge", "line_notes", "ordernum"};

/// The fields of `names`, each typed as the first of `sources` that has a field of its name;
/// `brn_onum` and `c_date` as the Brannock files give them.
std::vector<platform::FieldDef> brannockFields(
    const std::vector<std::vector<platform::FieldDef>>& sources,
    const std::vector<std::string_view>& names) {
    std::vector<platform::FieldDef> fields;
    // The result follows the order of the names, not that of the sources.
    for (std::string_view name : names) {
        // These two are typed here before the sources are searched, so a source field of the same
        // name cannot change them. c_date must stay text of eight characters, because brannockDate
        // takes it apart by position.
        if (name == "brn_onum") {
            fields.push_back({"brn_onum", 'C', 11, 0});
            continue;
        }
        if (name == "c_date") {
            fields.push_back({"c_date", 'C', 8, 0});
            continue;
        }
        // The order of the sources is their precedence: a name that two sources define takes its
        // type from the earlier one, and the break keeps it from being added twice. A name that no
        // source has is left out of the result.
        for (const std::vector<platform::FieldDef>& source : sources) {
            const auto found = std::find_if(source.begin(), source.end(),
                                            [name](const platform::FieldDef& field) {
                                                return field.name == name;
                                            });
            if (found != source.end()) {
                fields.push_back(*found);
                break;
            }
        }
    }
    return fields;
}

/// The order date of `c_date` (month, day and four-digit year); the empty date for a blank
/// text, nullopt for one that is no date.
std::optional<platform::Date> brannockDate(std::string_view text) {
    const std::string date = platform::alltrim(text);
    if (date.empty()) {
        return platform::Date();
    }
    // The length and the digits are checked before the text is cut up, so "3152024", with seven
    // digits, is refused rather than read with its parts shifted. The cast is needed because
    // std::isdigit is undefined for negative char values.
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::nullopt;
    }
    // The parts are put in year, month, day order for parseDtos: "03152024" becomes "20240315".
    const std::optional<platform::Date> read =
        platform::Date::parseDtos(date.substr(4, 4) + date.substr(0, 2) + date.substr(2, 2));
    // An empty date read from eight digits counts as an error, so that the empty date comes from a
    // blank text and from nothing else.
    if (!read || read->isEmpty()) {
        return std::nullopt;
    }
    return read;
}

// The auto parameter lets one function take both name arrays, whose sizes differ. The views refer
// to string literals, so they stay valid after the call.
std::vector<std::string_view> namesOf(const auto& columns) {
    return {columns.begin(), columns.end()};
}

}  // namespace

// --- Access ---------------------------------------------------------------------------------

ColumnLayout accessOrdersLayout(core::Session& session) {
    ColumnLayout layout = import::stagingDbfLayout(session, import::kImportOrders);
    // The layout starts as that of the staging table, less its columns of type M. The five columns
    // added below carry the Access names, which differ from the staged ones; the data step moves
    // their values over by hand.
    std::erase_if(layout.columns, [](const LayoutColumn& column) { return column.type == 'M'; });
    for (LayoutColumn column : std::vector<LayoutColumn>{
             {.name = "orderid", .type = 'C', .width = 50},
             {.name = "orderdate", .type = 'D', .width = 8},
             {.name = "address1", .type = 'C', .width = 70},
             {.name = "address2", .type = 'C', .width = 70},
             {.name = "zip", .type = 'C', .width = 15}}) {
        layout.columns.push_back(std::move(column));
    }
    return layout;
}

ColumnLayout accessItemsLayout() {
    ColumnLayout layout = ColumnLayout::dbf({
        {.name = "orderid", .type = 'C', .width = 50},
        {.name = "itemid", .type = 'C', .width = 18},
        {.name = "itemdesc", .type = 'C', .width = 100},
        {.name = "quantity", .type = 'N', .width = 10},
        {.name = "it_unlist", .type = 'N', .width = 9, .decimals = 2},
        {.name = "it_total", .type = 'N', .width = 12, .decimals = 2},
    });
    // An items table without records is accepted. The orders are still read, and markLinelessOrder
    // then deals with those that have no lines.
    layout.emptyAllowed = true;
    return layout;
}

// Orders and lines meet through the number accessOrderNumber makes from orderid in both tables.
// The steps depend on their order: both tables are read, the lines built, the orders copied and
// then adjusted, and the numbers checked for repeats before anything is staged.
int Get_Import_orders_dbf_FROM_ACCESS_Data(import::ImporterRun& run) {
    const std::optional<fs::path> orders = import::chooseInputFile(
        run, "Select the Orders Import \"ORDERS\" DBF file.", "Orders (DBF) file", kDbfPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, "Select the Items Import \"ITEMS\" DBF file.", "Items (DBF) file", kDbfPattern);
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    platform::Database& work = session.store().work();
    const platform::SchemaRegistry& registry = session.store().registry();

    std::string error;
    std::unique_ptr<platform::WorkTable> itemsRead =
        accessItemsLayout().read(work, *items, "kbt_access_items_file", error);
    // The orders are not read when the items failed, so the first error text is kept. A null
    // ordersRead therefore stands for a failure of either table, and one test below covers both.
    std::unique_ptr<platform::WorkTable> ordersRead =
        itemsRead == nullptr
            ? nullptr
            : accessOrdersLayout(session).read(work, *orders, "kbt_access_orders_file", error);
    std::vector<Record> lines;
    std::vector<Record> staged;
    if (ordersRead != nullptr) {
        for (itemsRead->goTop(); error.empty() && !itemsRead->eof(); itemsRead->skip()) {
            const std::string orderid = platform::textOf(itemsRead->get("orderid"));
            // The conversion must be the one used for the orders, or a line would carry a number
            // that its order does not have.
            const std::optional<int64_t> ordernum = accessOrderNumber(orderid);
            if (!ordernum) {
                error = placeOf(true, platform::integerOf(itemsRead->get(ColumnLayout::kLineColumn)),
                                *items) +
                        "orderid: \"" + platform::alltrim(orderid) +
                        "\" has more digits than an order number holds";
                break;
            }
            Record line(registry.get(import::kImportItems));
            line.set("ordernum", Value(*ordernum));
            line.set("sku", itemsRead->get("itemid"));
            line.set("desc", itemsRead->get("itemdesc"));
            line.set("qty", itemsRead->get("quantity"));
            // The quantity, unit price and line total each go into two staged fields: qty and
            // quanto, it_unlist and list_cost, it_total and ext_cost.
            line.set("quanto", itemsRead->get("quantity"));
            line.set("it_unlist", itemsRead->get("it_unlist"));
            line.set("it_total", itemsRead->get("it_total"));
            line.set("list_cost", itemsRead->get("it_unlist"));
            line.set("ext_cost", itemsRead->get("it_total"));
            lines.push_back(std::move(line));
        }
        if (error.empty()) {
            // This fills the staged list from the columns that share a staged name, and must run
            // before the loop below, which overwrites fields in those records.
            error = import::stagingRecords(*ordersRead, registry.get(import::kImportOrders),
                                           *orders, true, staged);
        }
        // Pairs of order number and record number, so that a repeated number can be reported with
        // its place in the file.
        std::vector<std::pair<int64_t, int64_t>> numbers;
        size_t place = 0;
        // The place moves in step with the table, because staged[place] must be the record made
        // from the current row. Skipping a row without advancing both would put one order's
        // address on another.
        for (ordersRead->goTop(); error.empty() && !ordersRead->eof();
             ordersRead->skip(), ++place) {
            const std::string orderid = platform::textOf(ordersRead->get("orderid"));
            const int64_t record = platform::integerOf(ordersRead->get(ColumnLayout::kLineColumn));
            const std::optional<int64_t> ordernum = accessOrderNumber(orderid);
            if (!ordernum) {
                error = placeOf(true, record, *orders) + "orderid: \"" +
                        platform::alltrim(orderid) +
                        "\" has more digits than an order number holds";
                break;
            }
            numbers.emplace_back(*ordernum, record);
            Record& order = staged[place];
            order.set("ordernum", Value(*ordernum));
            // The constants set from here on replace whatever the table brought in those fields:
            // callreason, processed, mop, paymop and import have the same value for every order at
            // this point.
            order.set("callreason", Value(std::string("ORDER")));
            order.set("date", ordersRead->get("orderdate"));
            order.set("addr", ordersRead->get("address1"));
            order.set("addr2", ordersRead->get("address2"));
            order.set("zipcode", ordersRead->get("zip"));
            order.set("processed", Value(true));
            order.set("mop", Value(std::string("U")));
            order.set("paymop", Value(std::string("U")));
            totalsWhenEmpty(order);
            order.set("import", Value(true));
            // The reference number, when the table brings none, is the id's digits.
            if (trimmed(order, "refno").empty()) {
                // Unlike the order number, the reference keeps its leading zeros: "A-01042" gives
                // ordernum 1042 but refno "01042". The check for earlier imports searches with
                // this text.
                order.set("refno", Value(payments::NumbersOnly(orderid)));
            }
        }
        // Ids such as A-1042 and B1042 give one number: the engine would merge the orders.
        if (error.empty()) {
            error = import::repeatedOrderNumber(numbers, *orders, true);
        }
    }
    // The rows have been copied into records by now, so the work tables are released before the
    // message or the staging, whichever follows.
    itemsRead.reset();
    ordersRead.reset();
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }

    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "sku");
    };
    steps.eachOrder = [&session](Record& order, const std::set<int64_t>& lineOrders) {
        import::setSourceKey(session, order, kAccessSourceKey, kAccessSourceDescription);
        import::markLinelessOrder(order, lineOrders);
        import::keepCardDigits(order);
        // An order found in the orders table is still staged, but held: pending is set with a
        // reason, and the import flag set to true earlier is taken back.
        if (importedBefore(session, trimmed(order, "refno"))) {
            order.set("pending", Value(true));
            order.set("import", Value(false));
            order.set("holdreason", Value(std::string(kAlreadyImportedReason)));
        }
    };
    return import::stageRecords(run, std::move(lines), std::move(staged), {*orders, *items},
                                steps);
}

// File names are matched by position, so the orders table must come first in the inputs and the
// items table second. Inputs beyond the second are left alone, and a shorter list is allowed.
void backupAccessTables(const std::vector<fs::path>& inputs, platform::Date today) {
    const std::array<std::string_view, 2> stems = {"ACCESS_ORDERS_", "ACCESS_ITEMS_"};
    for (size_t i = 0; i < inputs.size() && i < stems.size(); ++i) {
        // dayBackupPath supplies just the file name here; the folder is replaced by the Access
        // backup folder beside the input. The result of the move is ignored, so a failed move of
        // the orders table does not keep the items table from being tried.
        const fs::path name = import::dayBackupPath(inputs[i], stems[i], ".DBF", today).filename();
        (void)import::moveToBackup(
            inputs[i], inputs[i].parent_path() / std::string(kAccessBackupFolder) / name);
    }
}

// --- Brannock -------------------------------------------------------------------------------

ColumnLayout brannockOrdersLayout(ImportFileKind kind) {
    // The basic format comes first and so decides the type of a column both lists define; the full
    // import fields supply those it lacks.
    return standardFileLayout(
        kind, brannockFields({import::importOrdersBasicFormatFields(), import::importOrdersFields()},
                             namesOf(kBrannockOrderColumns)));
}

ColumnLayout brannockItemsLayout(ImportFileKind kind) {
    ColumnLayout layout = standardFileLayout(
        kind, brannockFields({import::importItemsBasicFormatFields(), import::importItemsFields()},
                             namesOf(kBrannockItemColumns)));
    // An items file without lines is accepted; its orders are then held for having no items.
    layout.emptyAllowed = true;
    return layout;
}

// Brannock numbers are text, so they are not used as order numbers. Orders are numbered 1, 2, 3 by
// their place in the file, lines get that number through brn_onum, and the Brannock number itself
// is kept as the order's refno.
int Get_Import_orders_Data(import::ImporterRun& run) {
    const std::optional<StandardImportFiles> files = chooseStandardImportFiles(run);
    if (!files) {
        return -1;
    }
    core::Session& session = run.session;
    platform::Database& work = session.store().work();
    const platform::SchemaRegistry& registry = session.store().registry();
    const ImportFileKind kind = files->type.kind;
    const bool dbf = kind == ImportFileKind::Dbf;

    std::string error;
    std::unique_ptr<platform::WorkTable> itemsRead =
        brannockItemsLayout(kind).read(work, files->items, "kbt_brannock_items_file", error);
    std::unique_ptr<platform::WorkTable> ordersRead =
        itemsRead == nullptr ? nullptr
                             : brannockOrdersLayout(kind).read(work, files->orders,
                                                               "kbt_brannock_orders_file", error);
    std::vector<Record> lines;
    std::vector<Record> staged;
    if (ordersRead != nullptr) {
        // The orders are numbered by their place; a line belongs to the last order of its
        // Brannock number.
        std::map<std::string, int64_t> numberOf;
        int64_t position = 0;
        for (ordersRead->goTop(); !ordersRead->eof(); ordersRead->skip()) {
            // Trailing blanks are cut here and in the lookup below, since padding would make equal
            // numbers differ. A later order replaces an earlier one: with orders A, B, A the map
            // ends as A=3, B=2, so the lines of A join order 3 and order 1 has none.
            numberOf[platform::rtrim(platform::textOf(ordersRead->get("brn_onum")))] = ++position;
        }
        error = import::stagingRecords(*itemsRead, registry.get(import::kImportItems),
                                       files->items, dbf, lines);
        size_t place = 0;
        // Rows and copied lines are walked together, so lines[place] must be the record of the
        // current row. The number set here replaces any ordernum from the file.
        for (itemsRead->goTop(); error.empty() && !itemsRead->eof(); itemsRead->skip(), ++place) {
            const auto found =
                numberOf.find(platform::rtrim(platform::textOf(itemsRead->get("brn_onum"))));
            // A line of no order in the file joins none: its own order number could be the
            // place of another order.
            lines[place].set("ordernum", Value(found == numberOf.end() ? 0 : found->second));
        }
        if (error.empty()) {
            error = import::stagingRecords(*ordersRead, registry.get(import::kImportOrders),
                                           files->orders, dbf, staged);
        }
        place = 0;
        // The orders are walked a second time from the top, so place + 1 gives the same numbers as
        // position did in the first walk. The lines already carry those numbers, so the two counts
        // must stay equal.
        for (ordersRead->goTop(); error.empty() && !ordersRead->eof();
             ordersRead->skip(), ++place) {
            const std::string cDate = platform::textOf(ordersRead->get("c_date"));
            const std::optional<platform::Date> date = brannockDate(cDate);
            if (!date) {
                error = placeOf(dbf, platform::integerOf(ordersRead->get(ColumnLayout::kLineColumn)),
                                files->orders) +
                        "c_date: \"" + platform::alltrim(cDate) +
                        "\" is not a date (month, day and year as MMDDYYYY)";
                break;
            }
            Record& order = staged[place];
            order.set("ordernum", Value(static_cast<int64_t>(place + 1)));
            order.set("date", Value(*date));
            order.set("refno", ordersRead->get("brn_onum"));
            // The source key is parked in source, trimmed; the order callback below reads it from
            // there, after the work table is gone.
            order.set("source", Value(platform::alltrim(platform::textOf(ordersRead->get("sourcekey")))));
        }
    }
    itemsRead.reset();
    ordersRead.reset();
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }

    std::map<int64_t, std::vector<const Record*>> linesOf;
    // Item codes and texts are settled first, because the pending check further down looks at
    // these same lines.
    for (Record& line : lines) {
        import::itemCodeFromSku(line);
        import::lineTextFromSkuList(session, line, "item");
        for (const auto& [field, from] : {std::pair<const char*, const char*>{"qty", "quanto"},
                                          {"list_cost", "it_unlist"},
                                          {"ext_cost", "it_total"}}) {
            // A value the file gave is kept. With qty empty and quanto 3, qty becomes 3; a filled
            // list_cost is not replaced by it_unlist.
            if (line.get(field).isEmpty()) {
                line.set(field, line.get(from));
            }
        }
    }
    for (const Record& line : lines) {
        // Pointers to the lines are taken after the last change to the list, since adding a line
        // could move the records. Lines without an order gather under 0, which no order has, as
        // orders start at 1.
        linesOf[platform::integerOf(line.get("ordernum"))].push_back(&line);
    }
    import::StagingSteps steps;
    // The callback holds linesOf by reference, so the map has to live until stageRecords has
    // finished with it. The set of line orders it is handed is not used, because linesOf also
    // gives the lines themselves.
    steps.eachOrder = [&session, &linesOf](Record& order, const std::set<int64_t>&) {
        totalsWhenEmpty(order);
        import::setImportFlag(order);
        import::setSourceKey(session, order, trimmed(order, "source"),
                             kBrannockSourceDescription);
        const auto found = linesOf.find(platform::integerOf(order.get("ordernum")));
        // Having no lines is tested first, as there is then no list to examine. Otherwise the
        // lines decide, and an empty reason means the order is not held.
        const std::string reason = found == linesOf.end()
                                       ? std::string(import::kNoItemsReason)
                                       : standardLinesPendingReason(session, found->second);
        if (!reason.empty()) {
            // A held order keeps the import flag set above, whereas the Access step clears it for
            // an order already imported.
            order.set("pending", Value(true));
            order.set("holdreason", Value(reason));
        }
        import::keepCardDigits(order);
    };
    // Moving the vector hands over its storage without copying the records, so the pointers in
    // linesOf still lead to the same lines. A copy would leave them tied to the old list.
    return import::stageRecords(run, std::move(lines), std::move(staged),
                                {files->orders, files->items}, steps);
}

// --- the programs ---------------------------------------------------------------------------

int import_orders_access_data_kbt(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(kAccessProgressNote);
    importer.kindWord = "Web";
    importer.dataStep = Get_Import_orders_dbf_FROM_ACCESS_Data;
    importer.backups = [](import::ImporterRun& run) {
        // The backup needs just the day here, as the names are built by dayBackupPath; the
        // Brannock program passes the date and the time.
        backupAccessTables(run.inputs, run.session.clock().today());
    };
    return import::runImporter(session, importer);
}

int import_orders_kbt_brannock(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(kBrannockProgressNote);
    importer.kindWord = "Brannock";
    importer.dataStep = Get_Import_orders_Data;
    // The clock is read when the backup runs, not when the importer is set up. The result is
    // dropped, so it does not affect what the program returns.
    importer.backups = [](import::ImporterRun& run) {
        (void)backupStandardImportFiles(run.inputs, run.importdir, run.session.clock().now());
    };
    return import::runImporter(session, importer);
}

void registerKbtImporters(import::ImporterRegistry& registry) {
    // The registered functions return nothing, so a program's result code is dropped when it is
    // started through the registry. Callers that need the code call the function directly.
    registry.add(kAccessProgram,
                 [](core::Session& session) { (void)import_orders_access_data_kbt(session); });
    registry.add(kBrannockProgram,
                 [](core::Session& session) { (void)import_orders_kbt_brannock(session); });
}

}  // namespace quorvane::importers::kbt
