#include "importers/import_orders_marrowby_web_cvv2.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/staging.h"
#include "importers/import_orders_marrowby_web.h"
#include "importers/marrowby_support.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::marrowby_web_cvv2 {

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

constexpr int kValues = 43;
constexpr std::string_view kPartSeparator = "  ";
constexpr size_t kTimeChars = 8;
/// A quantity text's value is kept below this, so one too large for any staged quantity is
/// still refused as too large.
constexpr int64_t kQuantityCap = 100'000'000'000;

/// One line of the work table: a product code of a file line with what it stages.
struct WorkLine {
    size_t row = 0;  // the file line's place among the read rows
    int64_t line = 0;
    std::string orderId;
    std::string item;
    std::string clubItem;
    Decimal price;
    int64_t quantity = 0;
    bool club = false;
};

/// The leading digits of a text as a number (0 without any).
int64_t leadingNumber(std::string_view text) {
    int64_t number = 0;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            break;
        }
        number = std::min(number * 10 + (c - '0'), kQuantityCap);
    }
    return number;
}

/// The first code of a line's list.
void firstCode(marrowby::Catalog& catalog, std::string_view code, WorkLine& work) {
    work.item = platform::alltrim(code);
    work.club = true;
    const CatalogItem item = catalog.item(work.item);
    if (!item.listed) {
        // Not an item: no price, and one unit, so the review holds the order for the unknown
        // item (a line of no units would have the engine refuse the order).
        work.clubItem = work.item;
        work.quantity = 1;
        return;
    }
    work.clubItem = item.additional.empty() ? work.item : item.additional;
    work.price = item.stocked ? item.unlist : Decimal();
    work.quantity = 1;
}

/// A further code of a line's list, on a copy of the line.
void furtherCode(marrowby::Catalog& catalog, const std::string& code, WorkLine& work) {
    const size_t x = code.find('x');
    if (x != std::string::npos || catalog.isAdditionalItem(code)) {
        work.club = false;
        const std::string quantity =
            x == std::string::npos ? std::string("1") : platform::alltrim(code.substr(0, x));
        work.item = x == std::string::npos ? code : platform::alltrim(code.substr(x + 1));
        work.clubItem = work.item;
        const CatalogItem item = catalog.item(work.item);
        const bool stocked = item.listed && item.stocked;
        work.price = stocked ? item.unlist : Decimal();
        work.quantity = stocked ? leadingNumber(quantity) : 1;
        return;
    }
    work.club = true;
    const CatalogItem item = catalog.item(code);
    if (!item.listed) {
        // Not an item: the price and quantity copied from the line stay.
        work.item = code;
        work.clubItem = code;
        return;
    }
    work.item = code;
    work.clubItem = item.additional.empty() ? code : item.additional;
    work.price = item.stocked ? item.unlist : Decimal();
    work.quantity = 1;
}

/// The codes of a list after its first, trimmed; empty places between commas are no code.
std::vector<std::string> furtherCodes(std::string_view codes) {
    std::vector<std::string> found;
    size_t comma = codes.find(',');
    while (comma != std::string_view::npos) {
        const size_t next = codes.find(',', comma + 1);
        const std::string code = platform::alltrim(
            codes.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
        if (!code.empty()) {
            found.push_back(code);
        }
        comma = next;
    }
    return found;
}

}  // namespace

ColumnLayout cvv2Layout() {
    ColumnLayout layout = ColumnLayout::delimited(
        {
            {.name = "order_id", .type = 'C', .width = 25, .position = 1},
            {.name = "order_date", .type = 'D', .width = 8, .position = 5},
            {.name = "order_tm", .type = 'C', .width = 15, .position = 7},
            {.name = "bill_fname", .type = 'C', .width = 30, .position = 11},
            {.name = "ship_fname", .type = 'C', .width = 30, .position = 12},
            {.name = "bill_lname", .type = 'C', .width = 30, .position = 13},
            {.name = "ship_lname", .type = 'C', .width = 30, .position = 14},
            {.name = "bill_email", .type = 'C', .width = 50, .position = 15},
            {.name = "bill_phone", .type = 'C', .width = 20, .position = 17},
            {.name = "ship_phone", .type = 'C', .width = 20, .position = 18},
            {.name = "bill_addr", .type = 'C', .width = 40, .position = 21},
            {.name = "ship_addr", .type = 'C', .width = 40, .position = 22},
            {.name = "bill_city", .type = 'C', .width = 20, .position = 23},
            {.name = "ship_city", .type = 'C', .width = 20, .position = 24},
            {.name = "bill_zip", .type = 'C', .width = 10, .position = 25},
            {.name = "ship_zip", .type = 'C', .width = 10, .position = 26},
            {.name = "bill_state", .type = 'C', .width = 2, .position = 27},
            {.name = "ship_state", .type = 'C', .width = 2, .position = 28},
            {.name = "bill_cntry", .type = 'C', .width = 20, .position = 29},
            {.name = "ship_cntry", .type = 'C', .width = 20, .position = 30},
            {.name = "codes", .type = 'C', .width = 20, .position = 31},
            {.name = "pay_info", .type = 'C', .width = 100, .position = 33},
            {.name = "order_ship", .type = 'C', .width = 10, .position = 37},
            {.name = "order_tax", .type = 'C', .width = 10, .position = 39},
            {.name = "order_totl", .type = 'C', .width = 10, .position = 41},
        },
        '|');
    layout.quote = '\0';
    layout.leastValues = kValues;
    layout.mostValues = kValues;
    layout.filters = {
        {.kind = import::LineFilter::Kind::EmptyKey, .column = "order_id"},
        {.kind = import::LineFilter::Kind::Prefix, .column = "order_id", .text = "O"},
    };
    return layout;
}

std::string NumbersAndPeriodOnly(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c == '.' || std::isdigit(static_cast<unsigned char>(c)) != 0) {
            kept += c;
        }
    }
    return kept;
}

Decimal moneyValue(std::string_view text) {
    std::string number = NumbersAndPeriodOnly(text);
    if (const size_t point = number.find('.');
        point != std::string::npos && number.find('.', point + 1) != std::string::npos) {
        number.resize(number.find('.', point + 1));
    }
    if (number.ends_with('.')) {
        number.pop_back();
    }
    if (number.starts_with('.')) {
        number = "0" + number;
    }
    return number.empty() ? Decimal() : Decimal::parse(number).value_or(Decimal());
}

PaymentParts splitPaymentText(std::string_view text) {
    const std::string payment = platform::alltrim(text);
    std::vector<std::string> parts;
    size_t at = 0;
    for (int separators = 0; separators < 4; ++separators) {
        const size_t found = payment.find(kPartSeparator, at);
        if (found == std::string::npos) {
            break;
        }
        parts.push_back(platform::alltrim(payment.substr(at, found - at)));
        at = found + kPartSeparator.size();
    }
    parts.push_back(platform::alltrim(payment.substr(at)));
    parts.resize(5);
    PaymentParts split{
        .cardType = parts[0], .cardNumber = payments::NumbersOnly(parts[2]), .cvv2 = parts[4]};
    if (const size_t slash = parts[3].find('/'); slash != std::string::npos) {
        split.month = platform::alltrim(parts[3].substr(0, slash));
        split.year = platform::alltrim(parts[3].substr(slash + 1));
    }
    return split;
}

int Get_Import_Orders_Marrowby_Web(import::ImporterRun& run) {
    core::Session& session = run.session;
    std::string error;
    fs::path file;
    std::unique_ptr<platform::WorkTable> read =
        marrowby::chooseOrdersFile(run, kFileNote, cvv2Layout(), "Marrowby_web_items", file);
    if (read == nullptr) {
        return -1;
    }
    // The rows keep the read table's layout: it lives as long as they do.
    std::vector<Record> rows;
    for (read->goTop(); !read->eof(); read->skip()) {
        rows.push_back(read->record());
    }

    std::vector<WorkLine> work;
    std::vector<StagedRow> lines;
    std::vector<StagedRow> orders;
    {
        core::ReusedApartTables reuse(session);
        marrowby::Catalog catalog(session);
        for (size_t place = 0; place < rows.size(); ++place) {
            WorkLine line{.row = place,
                          .line = platform::integerOf(rows[place].get(ColumnLayout::kLineColumn)),
                          .orderId = trimmedText(rows[place], "order_id")};
            const std::string codes = trimmedText(rows[place], "codes");
            firstCode(catalog, codes.substr(0, codes.find(',')), line);
            work.push_back(std::move(line));
        }
        // The further codes of each list, over the lines in order of their order ids.
        std::vector<size_t> byId(work.size());
        for (size_t i = 0; i < byId.size(); ++i) {
            byId[i] = i;
        }
        std::stable_sort(byId.begin(), byId.end(),
                         [&work](size_t a, size_t b) { return work[a].orderId < work[b].orderId; });
        for (size_t place : byId) {
            const WorkLine first = work[place];
            for (const std::string& code : furtherCodes(trimmedText(rows[first.row], "codes"))) {
                WorkLine added = first;
                furtherCode(catalog, code, added);
                work.push_back(std::move(added));
            }
        }

        const platform::TableSchema& itemsSchema =
            session.store().registry().get(import::kImportItems);
        std::map<std::string, bool> staged;
        for (const WorkLine& line : work) {
            const Record& row = rows[line.row];
            const int64_t ordernum = marrowby_web::webOrderNumber(line.orderId);
            if (staged.emplace(line.orderId, true).second) {
                const PaymentParts payment = splitPaymentText(fieldText(row, "pay_info"));
                const std::string time = trimmedText(row, "order_tm").substr(0, kTimeChars);
                orders.push_back(
                    {marrowby_web::webOrder(session, row, ordernum, time,
                                            {.cardType = payment.cardType,
                                             .cardNumber = payment.cardNumber,
                                             .month = payment.month,
                                             .year = payment.year,
                                             .cvv2 = payment.cvv2},
                                            {.tax = moneyValue(fieldText(row, "order_tax")),
                                             .shipping = moneyValue(fieldText(row, "order_ship")),
                                             .total = moneyValue(fieldText(row, "order_totl"))}),
                     line.line});
            }
            Record item(itemsSchema);
            item.set("ordernum", Value(ordernum));
            item.set("sku", Value(line.item));
            item.set("item", Value(line.clubItem));
            item.set("qty", Value(line.quantity));
            item.set("list_cost", Value(line.price));
            item.set("ext_cost", Value(line.price));
            item.set("add2rclub", Value(line.club));
            item.set("gftwrapchg", Value(Decimal()));
            const CatalogItem known = catalog.item(line.item);
            item.set("desc", Value(known.listed ? known.desc : std::string(kSkuNotFound)));
            lines.push_back({std::move(item), line.line});
        }
    }
    return marrowby::stageRows(run, lines, orders, file);
}

int import_orders_marrowby_web_cvv2(core::Session& session) {
    if (!import::stagingTablesPresent(session)) {
        return 1;
    }
    // The mapping table is opened (its warnings shown) but this layout never uses it.
    (void)marrowby::ItemMapping::settle(session);
    if (session.login.lastid == "QX" && session.login.debugmode) {
        session.ui().message(std::string(kMappingOffNotice));
    }
    return import::runImporter(
        session,
        marrowby::textFileImporter(marrowby_web::kProgressNote, marrowby_web::kKindWord,
                                   marrowby_web::kBackupStem, Get_Import_Orders_Marrowby_Web));
}

void registerMarrowbyWebCvv2Importer(import::ImporterRegistry& registry) {
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_orders_marrowby_web_cvv2(session); });
}

}  // namespace quorvane::importers::marrowby_web_cvv2
