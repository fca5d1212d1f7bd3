/*
 * Turns a TV order file into staging rows: one order per file line, with one or more item lines.
 * The file is walked twice through the same work table, first for the item lines and then for the
 * orders. An order's number is its position in the file counted from 1, so both walks must see the
 * same rows in the same order. In between, add-on lines are appended and subtotals taken, in that
 * order, so that the add-ons are priced into their orders. Staging is called once, at the end, if
 * no error was found.
 */
#include "importers/import_orders_marrowby_tv.h"

#include <map>
#include <memory>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::marrowby_tv {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using marrowby::CatalogItem;
using marrowby::fieldText;
using marrowby::StagedRow;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// Used as the lower and the upper bound of the layout. Place 14 is the one value of the 30 without
// a column.
constexpr int kValues = 30;
constexpr std::string_view kAddonsAsked = "Y";

/// The order fields taken from the file as they stand, with the read column of each.
constexpr std::pair<std::string_view, std::string_view> kOrderColumns[] = {
    {"date", "date"},         {"source", "source"},       {"firstname", "firstname"},
    {"lastname", "lastname"}, {"addr", "addr"},           {"city", "city"},
    {"state", "state"},       {"zipcode", "zipcode"},     {"country", "country"},
    {"phone", "phone"},       {"first_alt", "first_alt"}, {"last_alt", "last_alt"},
    {"addr_alt", "addr_alt"}, {"city_alt", "city_alt"},   {"state_alt", "state_alt"},
    {"zip_alt", "zip_alt"},   {"cntry_alt", "cntry_alt"}, {"mop", "mop"},
    {"cvv2", "cvv2"},
};

Record blankLine(core::Session& session) {
    return Record(session.store().registry().get(import::kImportItems));
}

/// The lines of one file line: the product line and, above one unit, the additional units.
void addFileLine(core::Session& session, const marrowby::ItemMapping& mapping,
                 marrowby::Catalog& catalog, const Record& read, int64_t ordernum,
                 std::vector<StagedRow>& lines) {
    const int64_t line = platform::integerOf(read.get(ColumnLayout::kLineColumn));
    const std::string fileCode = fieldText(read, "sku");
    // Only the first character is tested, and in upper case: "Y" and "YES" ask for the add-on, "y"
    // and a blank do not.
    const bool addOn = fieldText(read, "item_add").starts_with(kAddonsAsked);
    // Ends up in imptd_item. The file's saved_item stands unless a mapping row is found; then the
    // file's own code replaces it, so the code from before the mapping stays on the line.
    std::string imported = fieldText(read, "saved_item");
    std::string product;
    std::string additional;
    if (mapping.used()) {
        if (const std::optional<marrowby::MappedItem> mapped = mapping.find(fileCode)) {
            imported = fileCode;
            product = mapped->item;
            additional = mapped->additional;
        } else {
            // No mapping row: no additional item, so the club ships the product itself (the
            // add-on flag beside the code is no item).
            product = platform::cutToWidth(fileCode, 18);
        }
    } else {
        // The additional item stays empty on this path for now; it is taken from the catalog
        // further down, and only if there are further units.
        product = marrowby::translatedItemCode(fileCode);
    }
    const CatalogItem item = catalog.item(product);
    // Price and description need an item that is listed and stocked, while the club item below
    // needs a listed one at most. A line for an unknown item is staged all the same, with a
    // default price and the not-found text.
    const bool known = item.listed && item.stocked;
    const Decimal unit = known ? item.unlist : Decimal();
    // With mapping, an unlisted product becomes its own club item even if the mapping row names an
    // additional one. Without mapping the catalog chooses.
    const std::string club =
        mapping.used()
            ? (item.listed ? marrowby::clubItemOr(additional, product) : platform::alltrim(product))
            : catalog.clubItemOf(product);
    const int64_t quantity = platform::integerOf(read.get("qty"));

    Record productLine = blankLine(session);
    productLine.set("ordernum", Value(ordernum));
    productLine.set("sku", Value(product));
    productLine.set("item", Value(club));
    productLine.set("desc", Value(known ? item.desc : std::string(marrowby::kItemNotFound)));
    productLine.set("qty", Value(quantity > 1 ? int64_t{1} : quantity));
    if (quantity > 1) {
        productLine.set("quanto", Value(int64_t{1}));
    }
    productLine.set("list_cost", Value(unit));
    productLine.set("ext_cost", Value(unit));
    productLine.set("add2rclub", Value(true));
    // Carries the add-on request to addAddOnLines, which sees the staged lines but not the file
    // row, so it has to be set before the line is stored.
    productLine.set("ground", Value(addOn));
    productLine.set("gftwrapchg", Value(Decimal()));
    productLine.set("imptd_item", Value(imported));
    // Stored as a copy, not moved, because the line for the further units is built from
    // productLine below.
    lines.push_back({productLine, line});
    if (quantity <= 1) {
        return;
    }
    // Starts as a full copy, so order number, description and add-on flag carry over. With the
    // flag kept, this line gets an add-on line of its own: for 3 units the add-ons count 1 and 2,
    // matching the 3 products.
    Record units = productLine;
    units.set("qty", Value(quantity - 1));
    // With mapping the additional item is already known from the mapping row; without it the
    // catalog's entry is used, and an unlisted product has none.
    if (!mapping.used()) {
        additional = item.listed ? item.additional : std::string();
    }
    if (!additional.empty()) {
        const CatalogItem extra = catalog.item(additional);
        units.set("sku", Value(additional));
        units.set("item", Value(additional));
        // The additional item is sent even when the catalog lacks it or has none in stock; just
        // its price then falls back to the default.
        const Decimal price = extra.listed && extra.stocked ? extra.unlist : Decimal();
        units.set("list_cost", Value(price));
        units.set("ext_cost", Value(price));
    }
    // A product without an additional item sends its further units as more of itself, at
    // its own unit price (the line copied keeps both).
    units.set("add2rclub", Value(false));
    units.set("option_1", Value(std::string("ADDTL")));
    lines.push_back({std::move(units), line});
}

/// The add-on item's line after each line that asks for it, when the catalog has the item.
void addAddOnLines(marrowby::Catalog& catalog, std::vector<StagedRow>& lines) {
    const CatalogItem addOn = catalog.item(marrowby::kAddOnItem);
    // Without a usable add-on item no line is added for any order, and the requests are passed
    // over without a message.
    if (!addOn.listed || !addOn.stocked) {
        return;
    }
    // The loop needs a copy. Appending to the vector being walked could invalidate its iterators,
    // and since each new line keeps the ground flag, it would be picked up again without end.
    const std::vector<StagedRow> snapshot = lines;
    for (const StagedRow& line : snapshot) {
        if (!platform::logicalOf(line.record.get("ground"))) {
            continue;
        }
        // Order number, quantity and file line come along with the copy, which ties the add-on to
        // the right order; only the item, its text, its prices and the club flag are replaced.
        StagedRow copy = line;
        copy.record.set("item", Value(std::string(marrowby::kAddOnItem)));
        copy.record.set("sku", Value(std::string(marrowby::kAddOnItem)));
        copy.record.set("desc", Value(addOn.desc));
        copy.record.set("list_cost", Value(addOn.unlist));
        copy.record.set("ext_cost", Value(addOn.unlist));
        copy.record.set("add2rclub", Value(true));
        // Goes to the end of the list, so the add-on lines stand behind all product lines and not
        // next to their own.
        lines.push_back(std::move(copy));
    }
}

Record orderOf(core::Session& session, const Record& read, int64_t ordernum,
               const Decimal& subtotal) {
    Record order(session.store().registry().get(import::kImportOrders));
    order.set("ordernum", Value(ordernum));
    const std::string club = fieldText(read, "add_club");
    // Only a value of exactly "Y" or "y" makes a club order; anything else, blank included, is a
    // plain one.
    order.set("callreason",
              Value(std::string(club == "Y" || club == "y" ? "CLUB+ORDER" : "ORDER")));
    // The date needs no parsing here, because the layout already reads it as a date column.
    for (const auto& [field, column] : kOrderColumns) {
        order.set(field, read.get(column));
    }
    // The card number is reduced to its digits and written to both card fields.
    const std::string digits = payments::NumbersOnly(platform::textOf(read.get("card_num")));
    order.set("card_num", Value(digits));
    order.set("cardnum", Value(digits));
    const std::string expiry =
        marrowby::expiryText(fieldText(read, "expmonth"), fieldText(read, "expyear"), true);
    order.set("exp_date", Value(expiry));
    order.set("exp", Value(expiry));
    // Judged by the code as it stands in the file, not by the mapped or translated product on the
    // item line.
    const TvShipping shipping =
        tvShipping(fieldText(read, "priority_ship"), platform::textOf(read.get("sku")));
    order.set("shiptotal", Value(shipping.charge));
    order.set("shipping", Value(shipping.charge));
    order.set("shipvia", Value(shipping.shipvia));
    order.set("subtotal", Value(subtotal));
    // The charge is added once per order, whatever the number of units: a subtotal of 20.00 with
    // the 6.95 charge gives 26.95 in both totals.
    order.set("total", Value(subtotal + shipping.charge));
    order.set("odr_total", Value(subtotal + shipping.charge));
    marrowby::setClubCycle(order);
    return order;
}

}  // namespace

ColumnLayout tvLayout() {
    ColumnLayout layout = ColumnLayout::delimited({
        {.name = "qty", .type = 'N', .width = 7, .position = 1},
        {.name = "saved_item", .type = 'C', .width = 18, .position = 2},
        {.name = "item_add", .type = 'C', .width = 18, .position = 3},
        {.name = "sku", .type = 'C', .width = 18, .position = 4},
        {.name = "source", .type = 'C', .width = 9, .position = 5},
        {.name = "date", .type = 'D', .width = 8, .position = 6},
        {.name = "firstname", .type = 'C', .width = 25, .position = 7},
        {.name = "lastname", .type = 'C', .width = 25, .position = 8},
        {.name = "addr", .type = 'C', .width = 40, .position = 9},
        {.name = "city", .type = 'C', .width = 20, .position = 10},
        {.name = "state", .type = 'C', .width = 2, .position = 11},
        {.name = "zipcode", .type = 'C', .width = 10, .position = 12},
        {.name = "country", .type = 'C', .width = 20, .position = 13},
        {.name = "phone", .type = 'C', .width = 20, .position = 15},
        {.name = "first_alt", .type = 'C', .width = 30, .position = 16},
        {.name = "last_alt", .type = 'C', .width = 30, .position = 17},
        {.name = "card_num", .type = 'C', .width = 19, .position = 18},
        {.name = "mop", .type = 'C', .width = 1, .position = 19},
        {.name = "expmonth", .type = 'C', .width = 2, .position = 20},
        {.name = "expyear", .type = 'C', .width = 4, .position = 21},
        {.name = "odr_total", .type = 'N', .width = 9, .decimals = 2, .position = 22},
        {.name = "addr_alt", .type = 'C', .width = 40, .position = 23},
        {.name = "city_alt", .type = 'C', .width = 30, .position = 24},
        {.name = "state_alt", .type = 'C', .width = 2, .position = 25},
        {.name = "zip_alt", .type = 'C', .width = 10, .position = 26},
        {.name = "cntry_alt", .type = 'C', .width = 20, .position = 27},
        {.name = "priority_ship", .type = 'C', .width = 20, .position = 28},
        {.name = "cvv2", .type = 'C', .width = 4, .position = 29},
        {.name = "add_club", .type = 'C', .width = 1, .position = 30},
    });
    // Equal bounds demand exactly the expected count, as a missing or extra value would move all
    // later columns to the wrong place.
    layout.leastValues = kValues;
    layout.mostValues = kValues;
    return layout;
}

TvShipping tvShipping(std::string_view priority, std::string_view productCode) {
    // Priority is tested first and so wins over the reduced rate. The test is case-sensitive and
    // does no trimming: "YES" at the very start is required.
    if (priority.starts_with("YES")) {
        return {Decimal::parseOrThrow("11.95"), 11};
    }
    // The code is trimmed and put in upper case before the comparison, so the constant itself must
    // be in upper case to match.
    if (platform::upper(platform::alltrim(productCode)) == kReducedShippingCode) {
        return {Decimal::parseOrThrow("4.95"), 1};
    }
    return {Decimal::parseOrThrow("6.95"), 8};
}

int Get_Import_Orders_Marrowby_TV(import::ImporterRun& run) {
    // For callers without a settled mapping; the importer program passes its own to the other
    // overload.
    return Get_Import_Orders_Marrowby_TV(run, marrowby::ItemMapping::settle(run.session));
}

int Get_Import_Orders_Marrowby_TV(import::ImporterRun& run, const marrowby::ItemMapping& mapping) {
    core::Session& session = run.session;
    std::string error;
    // The file read once into a work table of the session holds both readings' columns.
    fs::path file;
    std::unique_ptr<platform::WorkTable> read =
        marrowby::chooseOrdersFile(run, kFileNote, tvLayout(), "Marrowby_tv_items", file);
    // Without a table there is nothing to import, and the step ends without a message of its own.
    if (read == nullptr) {
        return -1;
    }
    std::vector<StagedRow> lines;
    std::vector<StagedRow> orders;
    {
        // The block bounds the table reuse and the catalog: both are gone before the subtotals and
        // orders are built.
        core::ReusedApartTables reuse(session);
        marrowby::Catalog catalog(session);
        int64_t position = 0;
        for (read->goTop(); !read->eof(); read->skip()) {
            // Incremented before use, so the first file line becomes order 1.
            addFileLine(session, mapping, catalog, read->record(), ++position, lines);
        }
        // Runs once, after every file line is in, since it works from the finished list.
        addAddOnLines(catalog, lines);
    }
    std::map<int64_t, Decimal> subtotals;
    // Sums the product, further-unit and add-on lines by order number, so any new kind of line has
    // to be added before this call.
    error = marrowby::lineSubtotals(lines, file, subtotals);
    int64_t position = 0;
    // Counts again from 1 over the same rows, which pairs each order with the lines and subtotal
    // of the first walk. After an error the loop is not entered.
    for (read->goTop(); error.empty() && !read->eof(); read->skip()) {
        ++position;
        orders.push_back({orderOf(session, read->record(), position, subtotals[position]),
                          platform::integerOf(read->get(ColumnLayout::kLineColumn))});
    }
    // The staged records are built on the store's own table layouts, not on the work table's, so
    // the table can go before the message or the staging.
    read.reset();
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }
    return marrowby::stageRows(run, lines, orders, file);
}

int import_orders_marrowby_tv(core::Session& session) {
    if (!import::stagingTablesPresent(session)) {
        return 1;
    }
    // Settled once and held by reference in the lambda, so this local must stay alive until the
    // run has ended.
    const marrowby::ItemMapping mapping = marrowby::ItemMapping::settle(session);
    return import::runImporter(
        session, marrowby::textFileImporter(kProgressNote, kKindWord, kBackupStem,
                                            [&mapping](import::ImporterRun& run) {
                                                return Get_Import_Orders_Marrowby_TV(run, mapping);
                                            }));
}

void registerMarrowbyTvImporter(import::ImporterRegistry& registry) {
    // The result code is discarded here; callers that need it call the program function directly.
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_orders_marrowby_tv(session); });
}

}  // namespace quorvane::importers::marrowby_tv
