#include "importers/import_orders_marrowby_web.h"

#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_registry.h"
#include "import/staging.h"
#include "importers/marrowby_support.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::marrowby_web {

namespace fs = std::filesystem;
using import::ColumnLayout;
using marrowby::fieldText;
using marrowby::StagedRow;
using marrowby::trimmedText;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

constexpr int kValues = 42;
constexpr size_t kNumberChars = 10;

/// The staged order fields read from the web columns of their names.
constexpr std::pair<std::string_view, std::string_view> kOrderColumns[] = {
    {"date", "order_date"},    {"firstname", "bill_fname"}, {"lastname", "bill_lname"},
    {"addr", "bill_addr"},     {"city", "bill_city"},       {"state", "bill_state"},
    {"zipcode", "bill_zip"},   {"country", "bill_cntry"},   {"phone", "bill_phone"},
    {"email", "bill_email"},   {"first_alt", "ship_fname"}, {"last_alt", "ship_lname"},
    {"addr_alt", "ship_addr"}, {"city_alt", "ship_city"},   {"state_alt", "ship_state"},
    {"zip_alt", "ship_zip"},   {"cntry_alt", "ship_cntry"}, {"phone_alt", "ship_phone"},
};

}  // namespace

ColumnLayout webLayout(char separator) {
    ColumnLayout layout = ColumnLayout::delimited(
        {
            {.name = "order_id", .type = 'C', .width = 25, .position = 1},
            {.name = "order_date", .type = 'D', .width = 8, .position = 3},
            {.name = "order_time", .type = 'C', .width = 8, .position = 4},
            {.name = "ship_fname", .type = 'C', .width = 30, .position = 5},
            {.name = "ship_lname", .type = 'C', .width = 30, .position = 6},
            {.name = "ship_phone", .type = 'C', .width = 20, .position = 9},
            {.name = "ship_addr", .type = 'C', .width = 40, .position = 11},
            {.name = "ship_city", .type = 'C', .width = 20, .position = 12},
            {.name = "ship_state", .type = 'C', .width = 2, .position = 13},
            {.name = "ship_zip", .type = 'C', .width = 10, .position = 14},
            {.name = "ship_cntry", .type = 'C', .width = 20, .position = 15},
            {.name = "bill_fname", .type = 'C', .width = 30, .position = 16},
            {.name = "bill_lname", .type = 'C', .width = 30, .position = 17},
            {.name = "bill_email", .type = 'C', .width = 50, .position = 18},
            {.name = "bill_phone", .type = 'C', .width = 20, .position = 20},
            {.name = "bill_addr", .type = 'C', .width = 40, .position = 22},
            {.name = "bill_city", .type = 'C', .width = 20, .position = 23},
            {.name = "bill_state", .type = 'C', .width = 2, .position = 24},
            {.name = "bill_zip", .type = 'C', .width = 10, .position = 25},
            {.name = "bill_cntry", .type = 'C', .width = 20, .position = 26},
            {.name = "prod_code", .type = 'C', .width = 10, .position = 27},
            {.name = "prod_name", .type = 'C', .width = 60, .position = 28},
            {.name = "prod_price", .type = 'N', .width = 10, .decimals = 2, .position = 30},
            {.name = "prod_quant", .type = 'N', .width = 10, .decimals = 2, .position = 31},
            {.name = "order_tax", .type = 'N', .width = 10, .decimals = 2, .position = 35},
            {.name = "order_ship", .type = 'N', .width = 10, .decimals = 2, .position = 36},
            {.name = "order_totl", .type = 'N', .width = 10, .decimals = 2, .position = 37},
            {.name = "creditcard", .type = 'C', .width = 20, .position = 38},
            {.name = "cc_number", .type = 'C', .width = 19, .position = 40},
            {.name = "cc_expmo", .type = 'C', .width = 2, .position = 41},
            {.name = "cc_expyear", .type = 'C', .width = 4, .position = 42},
        },
        separator);
    layout.leastValues = kValues;
    layout.mostValues = kValues;
    layout.filters = {
        {.kind = import::LineFilter::Kind::EmptyKey, .column = "order_id"},
        {.kind = import::LineFilter::Kind::Prefix,
         .column = "order_id",
         .text = std::string(kHeadingText)},
    };
    return layout;
}

int64_t webOrderNumber(std::string_view orderId) {
    const std::string id = platform::alltrim(orderId);
    std::string_view last(id);
    if (last.size() > kNumberChars) {
        last = last.substr(last.size() - kNumberChars);
    }
    while (!last.empty() && last.front() == ' ') {
        last.remove_prefix(1);
    }
    int64_t number = 0;
    for (const char c : last) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            break;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

int64_t webShipVia(Decimal shipping) {
    return shipping == Decimal::parseOrThrow("11.95") ? 11 : 8;
}

Record webOrder(core::Session& session, const Record& first, int64_t ordernum,
                std::string_view time, const WebPayment& payment, const WebAmounts& amounts) {
    Record order(session.store().registry().get(import::kImportOrders));
    order.set("ordernum", Value(ordernum));
    order.set("refno", Value(trimmedText(first, "order_id") + "-WEB"));
    order.set("callreason", Value(std::string("CLUB+ORDER")));
    for (const auto& [field, column] : kOrderColumns) {
        order.set(field, first.get(column));
    }
    order.set("time", Value(std::string(time)));
    order.set("credit_crd", Value(payment.cardType));
    const std::string digits = payments::NumbersOnly(payment.cardNumber);
    order.set("card_num", Value(digits));
    order.set("cardnum", Value(digits));
    const bool noExpiry =
        platform::alltrim(payment.month).empty() && platform::alltrim(payment.year).empty();
    order.set(
        "exp_date",
        Value(noExpiry ? std::string() : marrowby::expiryText(payment.month, payment.year, false)));
    order.set("cvv2", Value(payment.cvv2));
    order.set("taxtotal", Value(amounts.tax));
    order.set("tax", Value(amounts.tax));
    order.set("shiptotal", Value(amounts.shipping));
    order.set("shipping", Value(amounts.shipping));
    order.set("total", Value(amounts.total));
    order.set("odr_total", Value(amounts.total));
    order.set("shipvia", Value(webShipVia(amounts.shipping.round(2))));
    marrowby::setClubCycle(order);
    return order;
}

int Get_Import_Orders_Marrowby_Web(import::ImporterRun& run) {
    core::Session& session = run.session;
    std::string error;
    fs::path file;
    std::unique_ptr<platform::WorkTable> read =
        marrowby::chooseOrdersFile(run, kFileNote, webLayout(), "Marrowby_web_items", file);
    if (read == nullptr) {
        return -1;
    }
    const platform::TableSchema& itemsSchema = session.store().registry().get(import::kImportItems);
    std::vector<StagedRow> lines;
    std::vector<StagedRow> orders;
    std::map<std::string, int64_t> numberOf;
    {
        core::ReusedApartTables reuse(session);
        for (read->goTop(); !read->eof(); read->skip()) {
            const Record& row = read->record();
            const int64_t line = platform::integerOf(row.get(ColumnLayout::kLineColumn));
            const std::string id = trimmedText(row, "order_id");
            const int64_t ordernum = webOrderNumber(id);
            if (numberOf.emplace(id, ordernum).second) {
                orders.push_back({webOrder(session, row, ordernum, fieldText(row, "order_time"),
                                           {.cardType = fieldText(row, "creditcard"),
                                            .cardNumber = fieldText(row, "cc_number"),
                                            .month = fieldText(row, "cc_expmo"),
                                            .year = fieldText(row, "cc_expyear")},
                                           {.tax = platform::decimalOf(row.get("order_tax")),
                                            .shipping = platform::decimalOf(row.get("order_ship")),
                                            .total = platform::decimalOf(row.get("order_totl"))}),
                                  line});
            }
            std::string code = trimmedText(row, "prod_code");
            if (code.starts_with('2')) {
                code = std::string(kWebItem);
            }
            Record staged(itemsSchema);
            staged.set("ordernum", Value(ordernum));
            staged.set("sku", Value(code));
            staged.set("item", Value(std::string(kWebItem)));
            staged.set("desc", row.get("prod_name"));
            import::lineTextFromSkuList(session, staged, "sku");
            staged.set("list_cost", row.get("prod_price"));
            staged.set("ext_cost", row.get("prod_price"));
            staged.set("qty", Value(platform::decimalOf(row.get("prod_quant")).round(0)));
            staged.set("gftwrapchg", Value(Decimal()));
            staged.set("add2rclub", Value(false));
            lines.push_back({std::move(staged), line});
        }
    }
    read.reset();
    return marrowby::stageRows(run, lines, orders, file);
}

int import_orders_marrowby_web(core::Session& session) {
    return import::runImporter(session,
                               marrowby::textFileImporter(kProgressNote, kKindWord, kBackupStem,
                                                          Get_Import_Orders_Marrowby_Web));
}

void registerMarrowbyWebImporter(import::ImporterRegistry& registry) {
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_orders_marrowby_web(session); });
}

}  // namespace quorvane::importers::marrowby_web
