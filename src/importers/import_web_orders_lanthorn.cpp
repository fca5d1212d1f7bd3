/*
 * Reads the orders and items tables of a web store by field name, turns their text order numbers
 * into numeric ones and hands the records to the common staging step. GetWebData drives this: it
 * reads both tables whole, checks them, sums the units of each order and only then stages, so a
 * fault found in reading stages nothing. The units decide which table l_shipvia searches for the
 * ship method. Once chosen, the tables are moved by backupTables under stamped names. The helpers
 * for order numbers, stamps and source keys sit in the outer namespace, where other importers can
 * call them.
 */
#include "importers/import_web_orders_lanthorn.h"

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Keeps the last two digits of a value that must not be negative: 7 gives "07" and 123 gives "23".
std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<int64_t> leadingNumber(std::string_view text, int width) {
    size_t at = 0;
    // Only spaces and tabs are skipped; any other character ahead of the number makes the result
    // 0.
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    std::string digits;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        digits += text[at++];
    }
    // Leading zeros go before the width is checked, so "0000000001001" fits ten places as 1001.
    // One digit is kept, so "000" is still read as 0.
    while (digits.size() > 1 && digits.front() == '0') {
        digits.erase(0, 1);
    }
    // Reached by an empty text, a lone sign or an id such as "W1001". All of them give 0, which
    // callers can't tell from a written zero.
    if (digits.empty()) {
        return int64_t{0};
    }
    // A minus sign takes up one place: with width 10, "1234567890" passes but "-1234567890" does
    // not. The limit of 18 digits holds whatever the width, because every 18-digit number fits
    // int64_t and std::stoll then can't overflow.
    if (static_cast<int>(digits.size()) + (negative ? 1 : 0) > width || digits.size() > 18) {
        return std::nullopt;
    }
    const int64_t number = std::stoll(digits);
    return negative ? -number : number;
}

// The parts run from month to second without separators: month 3, day 5 at 14:07:09 gives
// "0305140709" when the year is left out.
std::string backupStamp(platform::DateTime now, bool withYear) {
    const platform::Date day = now.date();
    return twoDigits(day.month()) + twoDigits(day.day()) +
           (withYear ? std::to_string(day.year()) : std::string()) + twoDigits(now.hour()) +
           twoDigits(now.minute()) + twoDigits(now.second());
}

void addSourceKeyInCapitals(core::Session& session, std::string_view key,
                            std::string_view description, bool whole) {
    const std::string sought = platform::upper(platform::alltrim(key));
    Table* adverts = core::dataSetTable(session, "adverts", "upp_advert");
    // A blank key must stop here, since as a prefix it would fit any advert.
    if (sought.empty() || adverts == nullptr) {
        return;
    }
    // The lookup moves the table's current row, so the place is kept and put back at the end for
    // other users of the same table.
    const Table::Position was = adverts->position();
    // A prefix is enough at this point: the key "web" counts as known when an advert "WEBSHOP"
    // exists.
    bool known = adverts->seek(Value(sought), platform::SeekMode::Prefix);
    // With `whole`, the row the seek stopped on must equal the key, so "WEBSHOP" no longer answers
    // for "WEB" and a new row is added.
    if (known && whole) {
        known = platform::upper(platform::alltrim(platform::textOf(adverts->get("advert")))) ==
                sought;
    }
    if (!known) {
        Record row(adverts->schema());
        row.set("advert", Value(platform::rtrim(key)));
        row.set("addate", Value(session.clock().today()));
        row.set("addesc", Value(std::string(description)));
        row.set("active", Value(true));
        (void)adverts->append(row);
    }
    adverts->restore(was);
}

}  // namespace quorvane::importers

namespace quorvane::importers::lanthorn {

namespace {

constexpr std::string_view kDbfPattern = "*.dbf *.DBF";

// `name` is the staged field and `field` the table's own column name; left empty, it means that
// both have the same name.
LayoutColumn text(const char* name, int width, const char* field = "") {
    return {.name = name, .type = 'C', .width = width, .field = field};
}
LayoutColumn number(const char* name, int width, int decimals, const char* field = "") {
    return {.name = name, .type = 'N', .width = width, .decimals = decimals, .field = field};
}

// Both tables are read under the same terms. Allowing an empty one lets an items table without
// rows through, and its orders are then handled as lineless.
ColumnLayout tableLayout(std::vector<LayoutColumn> columns) {
    ColumnLayout layout = ColumnLayout::dbf(std::move(columns));
    layout.emptyAllowed = true;
    return layout;
}

std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// The staging records of a read table, each with its `ordernum` read from the table's
/// `order_num` text, and the numbers with their records for the check of repeated orders;
/// "" or the fault naming the record.
std::string stagedRows(Table& read, const platform::TableSchema& schema, const fs::path& file,
                       std::vector<Record>& rows,
                       std::vector<std::pair<int64_t, int64_t>>& numbers) {
    // Fills `rows` with one record for each row of `read`, in the same order. The loop below
    // depends on that, as it pairs the two by position alone.
    std::string error = import::stagingRecords(read, schema, file, true, rows);
    if (!error.empty()) {
        return error;
    }
    size_t place = 0;
    for (read.goTop(); !read.eof(); read.skip(), ++place) {
        // The number is taken from the read table, because there `order_num` is still the text the
        // store wrote.
        const std::string orderNum = platform::textOf(read.get("order_num"));
        const int64_t record = platform::integerOf(read.get(ColumnLayout::kLineColumn));
        const std::optional<int64_t> ordernum = leadingNumber(orderNum);
        // The first number that is too long ends the whole read, with the record named in the
        // message. Text that is no number does not stop here; it goes on as 0.
        if (!ordernum) {
            return "Record " + std::to_string(record) + " of " + file.filename().string() +
                   ": order_num: \"" + platform::alltrim(orderNum) +
                   "\" is an order number too long for the staged field";
        }
        rows[place].set("ordernum", Value(*ordernum));
        numbers.emplace_back(*ordernum, record);
    }
    return {};
}

/// The staged `source`, "WEB" when empty, and an `adverts` row for it unless an advert
/// begins with it in any case.
void setWebSourceKey(core::Session& session, Record& order) {
    std::string key = platform::rtrim(platform::textOf(order.get("source")));
    if (platform::alltrim(key).empty()) {
        // The default is filled in before the advert lookup, which does nothing for a blank key.
        key = std::string(kDefaultSourceKey);
    }
    order.set("source", Value(key));
    // Passing false for `whole` accepts a longer advert that merely begins with the key.
    addSourceKeyInCapitals(session, key, kSourceDescription, false);
}

}  // namespace

// `order_num` is listed so that stagedRows can read it and derive `ordernum` from it.
ColumnLayout itemsLayout() {
    return tableLayout({
        text("order_num", 30),
        text("sku", 15),
        // Read with the line, but not staged.
        text("store_option", 15, "option_1"),
        text("desc", 55),
        number("qty", 7, 0),
        number("list_cost", 9, 2),
        number("ext_cost", 9, 2),
        {.name = "question", .type = 'L', .width = 1},
        text("giftwrap", 1),
        text("i_status", 1),
        text("resupdated", 1),
        text("gc_gcnum", 10),
    });
}

// The store's `shipvia` is a text and goes to `shipviadsc`, which leaves the staged `shipvia` free
// for the number l_shipvia finds. A column whose staged name differs from the store's needs its
// third argument, or it would be looked up under the wrong name.
ColumnLayout ordersLayout() {
    std::vector<LayoutColumn> columns{
        text("callreason", 28),
        text("order_num", 30),
        text("confnum", 10),
        {.name = "date", .type = 'D', .width = 8},
        text("time", 8),
        text("oper_id", 3),
        text("firstname", 30, "first_name"),
        text("lastname", 30, "last_name"),
        text("addr", 40, "address_1"),
        text("addr2", 40, "address_2"),
        text("city", 25),
        text("state", 2),
        text("zipcode", 10, "zip"),
        text("country", 20),
        text("phone", 20, "daytel"),
        text("email", 35),
        text("first_alt", 30),
        text("last_alt", 30),
        text("addr_alt", 40, "addr1_alt"),
        text("addr2_alt", 40),
        text("city_alt", 30),
        text("state_alt", 30),
        text("zip_alt", 10),
        text("cntry_alt", 20),
        text("phone_alt", 20, "daytel_alt"),
        text("source", 6),
        text("credit_crd", 30),
        text("card_num", 16),
        text("exp_date", 7),
        text("shipviadsc", 25, "shipvia"),
        number("subtotal", 9, 2),
        number("shiptotal", 9, 2),
        number("taxtotal", 9, 2),
        number("total", 9, 2),
    };
    for (const char* message : {"message1", "message2", "message3", "message4", "gift_msg"}) {
        columns.push_back(text(message, 60));
    }
    columns.push_back(number("odr_disc", 6, 0));
    columns.push_back(text("approval", 20));
    columns.push_back(text("mop2", 1));
    columns.push_back(text("gcertnum2", 10));
    columns.push_back(number("total2", 6, 2));
    return tableLayout(std::move(columns));
}

void l_shipvia(core::Session& session, Record& order, int64_t units) {
    // Kept optional so that a matching row whose number is 0 still counts as found.
    std::optional<int64_t> shipvia;
    // An order with no units, such as a lineless one, takes the else branch together with orders
    // of one unit.
    if (units > 1) {
        const std::string text = platform::upper(trimmed(order, "shipviadsc"));
        core::ApartTable webshipv = core::dataSetApart(session, "webshipv", "_lan");
        if (webshipv != nullptr) {
            for (webshipv->goTop(); !webshipv->eof() && !shipvia; webshipv->skip()) {
                const std::string via =
                    platform::upper(platform::alltrim(platform::textOf(webshipv->get("webshipvia"))));
                // The order's text must begin with the table's text, and the first fitting row
                // ends the search. For "EXPRESS SAVER", a row "EXPRESS" standing ahead of a row
                // "EXPRESS SAVER" wins, so row order matters.
                if (text.starts_with(via)) {
                    shipvia = platform::integerOf(webshipv->get("dvpsmnum"));
                }
            }
        }
    } else {
        core::ApartTable shipmeth = core::dataSetApart(session, "shipmeth", "_lan");
        if (shipmeth != nullptr) {
            for (shipmeth->goTop(); !shipmeth->eof() && !shipvia; shipmeth->skip()) {
                const std::string name =
                    platform::upper(platform::alltrim(platform::textOf(shipmeth->get("smname"))));
                // Here the test runs the other way: the table's name must begin with the constant,
                // so longer names fit as well.
                if (name.starts_with(kOneUnitShipMethod)) {
                    shipvia = platform::integerOf(shipmeth->get("smnum"));
                }
            }
        }
    }
    if (shipvia) {
        order.set("shipvia", Value(*shipvia));
        return;
    }
    // The order is still staged, but held; its `shipvia` keeps the 0 that GetWebData set
    // beforehand.
    order.set("pending", Value(true));
    order.set("holdreason", Value(std::string(kNoShipViaReason)));
}

int GetWebData(import::ImporterRun& run) {
    const std::optional<fs::path> orders =
        import::chooseInputFile(run, "Select the Web Page Orders Import \"ORDERS\" DBF file.",
                                "Web Page Orders file", kDbfPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, "Select the Web Page Items \"ITEMS\" DBF file.", "Web Page Items file", kDbfPattern);
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    platform::Database& work = session.store().work();
    const platform::SchemaRegistry& registry = session.store().registry();

    // Both tables are read whole into the session's work tables before anything is staged.
    std::string error;
    // Orders are read only if the items could be read. Later steps judge failure by `error` alone,
    // so a failed read has to leave its text there.
    std::unique_ptr<platform::WorkTable> itemsRead =
        itemsLayout().read(work, *items, "lanthorn_items_file", error);
    std::unique_ptr<platform::WorkTable> ordersRead =
        itemsRead == nullptr ? nullptr
                             : ordersLayout().read(work, *orders, "lanthorn_orders_file", error);
    std::vector<Record> lines;
    std::vector<Record> staged;
    if (ordersRead != nullptr) {
        std::vector<std::pair<int64_t, int64_t>> lineNumbers;
        std::vector<std::pair<int64_t, int64_t>> orderNumbers;
        error = stagedRows(*itemsRead, registry.get(import::kImportItems), *items, lines,
                           lineNumbers);
        if (error.empty()) {
            error = stagedRows(*ordersRead, registry.get(import::kImportOrders), *orders, staged,
                               orderNumbers);
        }
        // Ids such as W1001 and W1002 both read as order 0: two orders under one number
        // would be merged by the engine.
        if (error.empty()) {
            // Only the orders are checked for repeats, since several lines may rightly share one
            // order number; `lineNumbers` is filled just because stagedRows asks for it.
            error = import::repeatedOrderNumber(orderNumbers, *orders, true);
        }
    }
    // The records are already copied into the vectors, so the work tables can be dropped here,
    // ahead of the early return, on success and failure alike.
    itemsRead.reset();
    ordersRead.reset();
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }

    // Adds up the quantities per order: lines of 1 and 2 under order 1001 give 3 units, which
    // sends that order to the `webshipv` search. It must be complete before staging, as the order
    // callback reads it.
    std::map<int64_t, int64_t> units;
    for (const Record& line : lines) {
        units[platform::integerOf(line.get("ordernum"))] += platform::integerOf(line.get("qty"));
    }
    for (Record& order : staged) {
        order.set("state", Value(platform::upper(platform::textOf(order.get("state")))));
        order.set("state_alt", Value(platform::upper(platform::textOf(order.get("state_alt")))));
        order.set("shipvia", Value(int64_t{0}));
    }
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "sku");
    };
    // `units` is captured by reference, which holds because stageRecords is called before this
    // function returns. `lines` can't be used for the sums by then, as it has been moved away.
    steps.eachOrder = [&session, &units](Record& order, const std::set<int64_t>& lineOrders) {
        import::setImportFlag(order);
        order.set("dvpcustnum", order.get("webcustnum"));
        import::setReferenceNumber(order, false);
        setWebSourceKey(session, order);
        import::markLinelessOrder(order, lineOrders);
        import::keepCardDigits(order);
        // Using find leaves the map unchanged for an order without lines, which counts as 0 units.
        const auto found = units.find(platform::integerOf(order.get("ordernum")));
        l_shipvia(session, order, found == units.end() ? 0 : found->second);
    };
    // Orders are listed before items, the same order in which backupTables matches its inputs to
    // name stems.
    return import::stageRecords(run, std::move(lines), std::move(staged), {*orders, *items},
                                steps);
}

void backupTables(const std::vector<fs::path>& inputs, const fs::path& importDir,
                  platform::DateTime now) {
    // Taken once, so that all files of one run carry the same stamp.
    const std::string stamp = backupStamp(now);
    const std::array<std::string_view, 2> stems = {"WEB_ORDERS_", "WEB_ITEMS_"};
    // Inputs are matched to stems by position, orders first, and the shorter of the two lists ends
    // the loop.
    for (size_t i = 0; i < inputs.size() && i < stems.size(); ++i) {
        const fs::path& table = inputs[i];
        const std::string stem = table.stem().string();
        for (const char* extension : {"DBF", "FPT", "CDX"}) {
            // The table is moved from the exact path chosen, while its companions are looked up by
            // stem in any letter case. All three get the same new stem, so "shop.dbf" and
            // "shop.fpt" still belong together after the move.
            const fs::path from =
                std::string_view(extension) == "DBF"
                    ? table
                    : import::fileInAnyCase(table.parent_path(), stem + "." + extension);
            // A table need not have a memo or index file; a missing one is passed over.
            if (from.empty()) {
                continue;
            }
            (void)import::moveToBackup(
                from, importDir / (std::string(stems[i]) + stamp + "." + extension));
        }
    }
}

int import_web_orders_lanthorn(core::Session& session) {
    import::Importer importer;
    importer.progressNote = std::string(kProgressNote);
    importer.kindWord = "Web";
    importer.dataStep = GetWebData;
    // The clock is read when the backups run, so the stamp shows that moment and not the start of
    // the import.
    importer.backups = [](import::ImporterRun& run) {
        backupTables(run.inputs, run.importdir, run.session.clock().now());
    };
    return import::runImporter(session, importer);
}

void registerLanthornImporter(import::ImporterRegistry& registry) {
    // The registered callback returns nothing, so the program's 0 or 1 reaches only direct
    // callers.
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_web_orders_lanthorn(session); });
}

}  // namespace quorvane::importers::lanthorn
