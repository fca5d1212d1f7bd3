/*
 * Turns a Pellow order file into staging rows, one order and one item line per file line. The
 * first pass copies the rows into memory and settles their order numbers, so a bad number ends the
 * run before the catalog is consulted. The second builds the item lines, whose subtotals are then
 * gathered by order number, and the third builds the orders on those subtotals. Rows, order
 * numbers and item lines share one index, so their order must not change between passes. Staging
 * is called once, after the last check has passed.
 */
#include "importers/import_orders_marrowby_pellow.h"

#include <cctype>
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

namespace quorvane::importers::marrowby_pellow {

namespace fs = std::filesystem;
using import::ColumnLayout;
using marrowby::CatalogItem;
using marrowby::fieldText;
using marrowby::StagedRow;
using marrowby::trimmedText;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// Serves as both the lower and the upper bound of the layout. Of the 24 places 21 are read; 12, 22
// and 24 have no column.
constexpr int kValues = 24;
// Counted without leading zeros. Eleven digits fit an int64_t with ample room, which the unchecked
// arithmetic in pellowOrderNumber relies on.
constexpr size_t kOrderDigits = 11;

// Pairs of staging field and read column, copied unchanged. The layout has no separate recipient
// name, so firstname and lastname each fill two fields, while the second address has columns of
// its own.
constexpr std::pair<std::string_view, std::string_view> kOrderColumns[] = {
    {"firstname", "firstname"}, {"lastname", "lastname"},
    {"addr", "addr"},           {"city", "city"},
    {"state", "state"},         {"zipcode", "zipcode"},
    {"email", "email"},         {"first_alt", "firstname"},
    {"last_alt", "lastname"},   {"addr_alt", "addr_alt"},
    {"city_alt", "city_alt"},   {"state_alt", "state_alt"},
    {"zip_alt", "zip_alt"},     {"mop", "mop"},
    {"cvv2", "cvv2"},
};

// Opens each error message with the place of the bad value, giving the file name without its
// folder.
std::string placeOf(int64_t line, const fs::path& file) {
    return "Line " + std::to_string(line) + " of " + file.filename().string() + ": ";
}

/// The country name of a code, or the code as it stands when table `country` lacks it.
std::string countryName(core::Session& session, const std::string& country) {
    // Trimmed for the lookup only: the fallbacks below return the argument as it came, padding
    // included.
    const std::string code = platform::alltrim(country);
    if (code.empty()) {
        return country;
    }
    core::ApartTable countries = core::dataSetApart(session, "country", "_mby", "countrycd");
    // A table that could not be opened counts like an unknown code, so a missing country name
    // never stops the import.
    if (countries == nullptr || !countries->seek(Value(code), platform::SeekMode::Exact)) {
        return country;
    }
    return platform::rtrim(platform::textOf(countries->get("countrynm")));
}

}  // namespace

ColumnLayout pellowLayout() {
    ColumnLayout layout = ColumnLayout::delimited(
        {
            {.name = "sku_name", .type = 'C', .width = 40, .position = 1},
            {.name = "datetime", .type = 'C', .width = 30, .position = 2},
            {.name = "firstname", .type = 'C', .width = 25, .position = 3},
            {.name = "lastname", .type = 'C', .width = 25, .position = 4},
            {.name = "addr", .type = 'C', .width = 40, .position = 5},
            {.name = "city", .type = 'C', .width = 20, .position = 6},
            {.name = "state", .type = 'C', .width = 2, .position = 7},
            {.name = "zipcode", .type = 'C', .width = 10, .position = 8},
            {.name = "country", .type = 'C', .width = 20, .position = 9},
            {.name = "email", .type = 'C', .width = 50, .position = 10},
            {.name = "phone", .type = 'C', .width = 20, .position = 11},
            {.name = "card_num", .type = 'C', .width = 19, .position = 13},
            {.name = "mop", .type = 'C', .width = 1, .position = 14},
            {.name = "expmonth", .type = 'C', .width = 2, .position = 15},
            {.name = "expyear", .type = 'C', .width = 4, .position = 16},
            {.name = "priority_ship", .type = 'C', .width = 5, .position = 17},
            {.name = "addr_alt", .type = 'C', .width = 40, .position = 18},
            {.name = "city_alt", .type = 'C', .width = 30, .position = 19},
            {.name = "state_alt", .type = 'C', .width = 2, .position = 20},
            {.name = "zip_alt", .type = 'C', .width = 10, .position = 21},
            {.name = "cvv2", .type = 'C', .width = 4, .position = 23},
        },
        '|');
    // With quoting off, a stray quote mark in a name or address cannot swallow the separators
    // after it and upset the value count.
    layout.quote = '\0';
    // Equal bounds fix the count: the columns are found by place alone, so a value too many or too
    // few would shift everything behind it.
    layout.leastValues = kValues;
    layout.mostValues = kValues;
    return layout;
}

// Digits from anywhere in the text count, not just the trailing ones: "A2-0070" gives 20070. Text
// without a digit gives 0, not nullopt.
std::optional<int64_t> pellowOrderNumber(std::string_view skuName) {
    const std::string digits = payments::NumbersOnly(skuName);
    const size_t first = digits.find_first_not_of('0');
    // Leading zeros are free: "00012345678901" has 14 digits but 11 that count, and passes. For no
    // digits or only zeros the search returns npos, and the length test is skipped.
    if (first != std::string::npos && digits.size() - first > kOrderDigits) {
        return std::nullopt;
    }
    int64_t number = 0;
    for (const char c : digits) {
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string mappingCode(std::string_view skuName) {
    const std::string name = platform::alltrim(skuName);
    // The index runs one ahead of the character it tests, so the unsigned counter stops at 0
    // without wrapping. The non-digit found is dropped too: in "LAMP-1234" the hyphen is met at 5
    // and the first 4 characters remain.
    for (size_t at = name.size(); at > 0; --at) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // above 127 may have.
        if (std::isdigit(static_cast<unsigned char>(name[at - 1])) == 0) {
            return name.substr(0, at - 1);
        }
    }
    return {};
}

marrowby::MappedItem pellowProduct(const marrowby::ItemMapping& mapping, std::string_view skuName) {
    const std::string name = platform::alltrim(skuName);
    // Without mapping the additional item stays empty here; the club item is then left to the
    // catalog in the line pass.
    if (!mapping.used()) {
        return {.item = marrowby::translatedItemCode(name)};
    }
    if (std::optional<marrowby::MappedItem> mapped = mapping.find(mappingCode(name))) {
        return *mapped;
    }
    // No mapping row (or nothing to look up): the column's code, and no additional item,
    // so the club ships the product itself (the security code beside it is no item).
    return {.item = platform::cutToWidth(name, 18)};
}

int Get_Import_Orders_Marrowby_Pellow(import::ImporterRun& run) {
    // For callers without a settled mapping. The importer program settles its own before the run
    // and calls the other overload directly.
    return Get_Import_Orders_Marrowby_Pellow(run, marrowby::ItemMapping::settle(run.session));
}

int Get_Import_Orders_Marrowby_Pellow(import::ImporterRun& run,
                                      const marrowby::ItemMapping& mapping) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    std::string error;
    fs::path file;
    std::unique_ptr<platform::WorkTable> read =
        marrowby::chooseOrdersFile(run, kFileNote, pellowLayout(), "Marrowby_Pellow_items", file);
    // No table means no file to work on; the step ends without a message of its own.
    if (read == nullptr) {
        return -1;
    }
    const platform::SchemaRegistry& registry = session.store().registry();
    std::vector<StagedRow> lines;
    std::vector<StagedRow> orders;
    // The rows keep the read table's layout: it lives as long as they do.
    std::vector<Record> rows;
    std::vector<int64_t> numbers;
    // Stops at the first bad order number. A row and its number are pushed together, so both
    // vectors stay the same length; the 0 pushed for a bad row is never used, as the error check
    // below returns first.
    for (read->goTop(); error.empty() && !read->eof(); read->skip()) {
        const Record& row = read->record();
        const int64_t line = platform::integerOf(row.get(ColumnLayout::kLineColumn));
        const std::optional<int64_t> ordernum = pellowOrderNumber(fieldText(row, "sku_name"));
        if (!ordernum) {
            error = placeOf(line, file) + "sku_name: \"" + trimmedText(row, "sku_name") +
                    "\" holds more digits than an order number";
        }
        rows.push_back(row);
        numbers.push_back(ordernum.value_or(0));
    }
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }
    {
        // Both objects last for this block only, and the catalog, declared second, is destroyed
        // before the table reuse ends.
        core::ReusedApartTables reuse(session);
        marrowby::Catalog catalog(session);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const marrowby::MappedItem product = pellowProduct(mapping, fieldText(row, "sku_name"));
            const CatalogItem item = catalog.item(product.item);
            // An item must be both listed and stocked to give its price and description. Otherwise
            // the line is still staged, with a default price and the not-found text, so the order
            // is not lost.
            const bool known = item.listed && item.stocked;
            const Decimal unit = known ? item.unlist : Decimal();
            Record staged(registry.get(import::kImportItems));
            staged.set("ordernum", Value(numbers[i]));
            staged.set("sku", Value(product.item));
            // With mapping, the additional item is the club item and the product stands in when
            // there is none; without mapping the catalog decides from the product code.
            staged.set("item",
                       Value(mapping.used() ? marrowby::clubItemOr(product.additional, product.item)
                                            : catalog.clubItemOf(product.item)));
            staged.set("desc", Value(known ? item.desc : std::string(marrowby::kItemNotFound)));
            // Each file line stands for one unit, which is why the unit price also serves as the
            // extended cost below.
            staged.set("qty", Value(int64_t{1}));
            staged.set("list_cost", Value(unit));
            staged.set("ext_cost", Value(unit));
            staged.set("add2rclub", Value(true));
            staged.set("gftwrapchg", Value(Decimal()));
            lines.push_back(
                {std::move(staged), platform::integerOf(row.get(ColumnLayout::kLineColumn))});
        }
    }
    std::map<int64_t, Decimal> subtotals;
    // Must follow the line pass, since it sums what that pass built. The map is keyed by order
    // number, so file lines with the same number share one entry.
    error = marrowby::lineSubtotals(lines, file, subtotals);
    for (size_t i = 0; error.empty() && i < rows.size(); ++i) {
        const Record& row = rows[i];
        const int64_t line = platform::integerOf(row.get(ColumnLayout::kLineColumn));
        const std::string stamp = fieldText(row, "datetime");
        // "05/14/2024_13:22" is cut to "05/14/2024". Without an underscore find returns npos and
        // substr keeps the whole text, which then has to be a date by itself.
        const std::optional<platform::Date> date =
            import::layoutDate(stamp.substr(0, stamp.find('_')));
        if (!date) {
            error = placeOf(line, file) + "datetime: \"" + platform::alltrim(stamp) +
                    "\" does not begin with a date (month/day/year)";
            break;
        }
        Record order(registry.get(import::kImportOrders));
        order.set("ordernum", Value(numbers[i]));
        order.set("callreason", Value(std::string("CLUB+ORDER")));
        order.set("date", Value(*date));
        for (const auto& [field, column] : kOrderColumns) {
            order.set(field, row.get(column));
        }
        // The file has one country column, so the billing and the second address get the same
        // name. The phone below is doubled for the same reason.
        const std::string country = countryName(session, fieldText(row, "country"));
        order.set("country", Value(country));
        order.set("cntry_alt", Value(country));
        const std::string phone =
            import::l_format_phone_number(fieldText(row, "phone"), /*dropLeadingOne=*/true);
        order.set("phone", Value(phone));
        order.set("phone_alt", Value(phone));
        // Separators such as spaces and hyphens are dropped, and the same digits go into both card
        // fields.
        const std::string digits = payments::NumbersOnly(fieldText(row, "card_num"));
        order.set("card_num", Value(digits));
        order.set("cardnum", Value(digits));
        const std::string expiry =
            marrowby::expiryText(fieldText(row, "expmonth"), fieldText(row, "expyear"), true);
        order.set("exp_date", Value(expiry));
        order.set("exp", Value(expiry));
        // Any letter case will do and only the start counts, so "yes" qualifies. Every other
        // value, blank included, takes the lower charge, and shipvia follows the same choice.
        const bool priority = platform::upper(fieldText(row, "priority_ship")).starts_with("YES");
        const Decimal shipping = Decimal::parseOrThrow(priority ? "11.95" : "6.95");
        const Decimal subtotal = subtotals[numbers[i]];
        order.set("subtotal", Value(subtotal));
        order.set("shipping", Value(shipping));
        order.set("shiptotal", Value(shipping));
        order.set("shipvia", Value(int64_t{priority ? 11 : 8}));
        // Both totals are subtotal plus shipping: 29.95 with priority shipping gives 29.95 + 11.95
        // = 41.90.
        order.set("total", Value(subtotal + shipping));
        order.set("odr_total", Value(subtotal + shipping));
        marrowby::setClubCycle(order);
        orders.push_back({std::move(order), line});
    }
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }
    // Reached only when every row has passed, so a bad date on the last line keeps the earlier
    // orders out of staging too.
    return marrowby::stageRows(run, lines, orders, file);
}

int import_orders_marrowby_pellow(core::Session& session) {
    // Checked before anything else, so a session without staging tables ends here with 1 and is
    // asked for nothing.
    if (!import::stagingTablesPresent(session)) {
        return 1;
    }
    // The lambda below holds this local by reference, so the mapping has to outlive the run; it
    // does while runImporter finishes its work before returning.
    const marrowby::ItemMapping mapping = marrowby::ItemMapping::settle(session);
    return import::runImporter(
        session, marrowby::textFileImporter(
                     kProgressNote, kKindWord, kBackupStem, [&mapping](import::ImporterRun& run) {
                         return Get_Import_Orders_Marrowby_Pellow(run, mapping);
                     }));
}

void registerMarrowbyPellowImporter(import::ImporterRegistry& registry) {
    // The registered callable returns nothing, so the program's result code is dropped on this
    // path.
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_orders_marrowby_pellow(session); });
}

}  // namespace quorvane::importers::marrowby_pellow
