/*
 * Selects customers for a mailing, writes them to a file and marks them as having been sent a
 * catalog. buildMailingList reads all customers into memory, collects rows from matching order
 * lines and then from customer types, and puts them in a work table; for a gift list with orders
 * it fills a second table of recipients. writeMailingList and tagCustomers then work from those
 * tables, so the list must be built first. Tagging sets `expcat` on the customer, which the
 * selection of a later list reads back.
 */
#include "exports/lists/mailing_list.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "exports/lists/list_files.h"
#include "platform/files/exchange_text.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "reports/frame/report_frame.h"

namespace quorvane::exports {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The customer columns every row carries, in order.
constexpr std::string_view kCustomerColumns[] = {
    "custnum", "active",  "custtype", "lastname", "firstname", "company", "title",
    "addr",    "addr2",   "city",     "state",    "zipcode",   "country", "phone",
    "phone2",  "fax",     "email",    "last_ad",  "sales_id",  "entdate", "custadvert"};

// The limit counts characters, not bytes: utf8Offset turns it into a byte position, so a
// multi-byte character is not split at the end.
std::string cut(const Value& value, size_t chars) {
    const std::string text = platform::textOf(value);
    return text.substr(0, platform::utf8Offset(text, chars));
}

/// Characters `from` (counted from 1) to `to` of a text.
std::string part(const Value& value, size_t from, size_t to) {
    const std::string text = platform::textOf(value);
    // Both ends are inclusive: for 4 to 9 the first three characters are skipped and the text ends
    // after the ninth, giving six. Where nothing lies between the two offsets the result is empty.
    const size_t begin = platform::utf8Offset(text, from - 1);
    const size_t end = platform::utf8Offset(text, to);
    return begin < end ? text.substr(begin, end - begin) : std::string();
}

// An empty prefix matches every value, which is how a blank source key or SKU means no filter.
// Case is ignored, but the prefix is not trimmed here; the callers do that, since a trailing blank
// would have to match too.
bool beginsWith(const Value& value, const std::string& prefix) {
    if (prefix.empty()) {
        return true;
    }
    return platform::upper(platform::textOf(value)).rfind(platform::upper(prefix), 0) == 0;
}

// Gives an empty date for a value that is neither a date nor a date-time. The time of day is
// dropped, so an order placed late on the end date still counts as within the range.
Date dateIn(const Value& value) {
    return value.isDate() || value.isDateTime() ? value.date() : Date();
}

// March 5, 2024 gives "03/05/2024"; an empty date gives empty text.
std::string mdy(Date date) {
    if (date.isEmpty()) {
        return {};
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return buffer;
}

/// The customer tests both selections share.
bool customerTaken(const Record& cust, const MailingListChoice& choice) {
    // These two flags exclude a customer whatever the choices are; the tests below depend on the
    // screen's options.
    if (platform::logicalOf(cust.get("donotmail")) || platform::logicalOf(cust.get("badaddr"))) {
        return false;
    }
    if (choice.activeOnly && !platform::logicalOf(cust.get("active"))) {
        return false;
    }
    if (!choice.includeNoRent && platform::logicalOf(cust.get("donotrent"))) {
        return false;
    }
    // tagCustomers writes `expcat`, so a customer tagged with a nonzero catalog in one export no
    // longer passes NotReceived in the next.
    const bool tagged = platform::integerOf(cust.get("expcat")) != 0;
    switch (choice.received) {
        case CatalogReceived::Received:
            return tagged;
        case CatalogReceived::NotReceived:
            return !tagged;
        case CatalogReceived::Either:
            break;
    }
    return true;
}

// One matching item line together with its order, kept here because both tables move on before the
// rows are made.
struct Line {
    Record order;
    Value item;
    Value quanto;
};

/// The matching order lines of one pair of orders and items tables, in the order of the
/// items table, appended to `lines` (customer number -> lines).
void selectLines(Table& orders, Table& items, const std::map<int64_t, Record>& customers,
                 const MailingListChoice& choice, std::vector<std::pair<int64_t, Line>>& lines) {
    // Orders are filtered first and items joined to them afterwards. An order without item lines
    // therefore yields nothing, even when no SKU was asked for.
    std::map<int64_t, Record> taken;  // order number -> order
    for (orders.goTop(); !orders.eof(); orders.skip()) {
        const Date date = dateIn(orders.get("odr_date"));
        // Both ends of the range are included, and an order without a date is never taken.
        if (date.isEmpty() || date < choice.startdate || choice.enddate < date) {
            continue;
        }
        const auto cust = customers.find(platform::integerOf(orders.get("custnum")));
        if (cust == customers.end() || !customerTaken(cust->second, choice)) {
            continue;
        }
        // On a gift list an order without a ship-to customer counts only when its buyer's
        // `custadvert` begins with "0C"; one with a ship-to customer passes in any case.
        if (choice.giftList && platform::integerOf(orders.get("shiptocust")) == 0 &&
            !beginsWith(cust->second.get("custadvert"), "0C")) {
            continue;
        }
        // The source key is compared with the order's own `advert` here, while the pass by
        // customer type compares it with the customer's `custadvert`.
        if (!beginsWith(orders.get("advert"), platform::alltrim(choice.sourceKey))) {
            continue;
        }
        taken.emplace(platform::integerOf(orders.get("ordernum")), orders.record());
    }
    const std::string sku = platform::alltrim(choice.sku);
    for (items.goTop(); !items.eof(); items.skip()) {
        const auto order = taken.find(platform::integerOf(items.get("ordernum")));
        if (order == taken.end() || !beginsWith(items.get("item"), sku)) {
            continue;
        }
        lines.push_back({platform::integerOf(order->second.get("custnum")),
                         Line{order->second, items.get("item"), items.get("quanto")}});
    }
}

// Lays out the export table from the registered `tempexp`. With orders all its columns stay;
// without them only the customer columns and `catalog`, which buildMailingList may fill in either
// case. The order and "gl_" columns are then absent, so code that sets them must run only when
// orders are included.
std::shared_ptr<const platform::TableSchema> rowsLayout(core::Session& session, bool withOrders) {
    const auto tempexp = session.store().registry().layout("tempexp");
    std::vector<platform::FieldDef> fields;
    for (const platform::FieldDef& field : tempexp->fields()) {
        const bool customer = std::find(std::begin(kCustomerColumns), std::end(kCustomerColumns),
                                        field.name) != std::end(kCustomerColumns);
        if (withOrders || customer || field.name == "catalog") {
            fields.push_back(field);
        }
    }
    platform::TableDef def{.name = "tempexp",
                           .database = platform::DatabaseKind::Work,
                           .fields = std::move(fields),
                           .tags = {{"uppboth", "upper(lastname)+upper(firstname)"}}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

// Fills the name and address columns that the buyer rows and the recipient table have in common,
// so both layouts must contain them. `gl_title` comes from `salutation`, not from the customer's
// `title`, and the limits are in characters.
void setGiftColumns(Record& row, const Record& cust) {
    row.set("gl_co_name", Value(cut(cust.get("company"), 40)));
    row.set("gl_l_name", Value(cut(cust.get("lastname"), 15)));
    row.set("gl_f_name", Value(cut(cust.get("firstname"), 11)));
    row.set("gl_m_init", Value(std::string()));
    row.set("gl_title", Value(cut(cust.get("salutation"), 4)));
    row.set("gl_addr1", Value(cut(cust.get("addr"), 34)));
    row.set("gl_addr2", Value(cut(cust.get("addr2"), 34)));
    row.set("gl_city", Value(cut(cust.get("city"), 19)));
    row.set("gl_state", cust.get("state"));
    row.set("gl_zip", cust.get("zipcode"));
}

}  // namespace

// 1234567890 becomes 4567890, and 123456789 stays as it is. The result is a number, so leading
// zeros vanish: 1230000045 becomes 45.
int64_t giftOrderNumber(int64_t ordernum) {
    return std::to_string(ordernum).size() == 10 ? ordernum % 10'000'000 : ordernum;
}

// Only the last extension is removed: "out/spring.dbf" gives "out/spring_Recipients.DBF", and
// "a.b.dbf" gives "a.b_Recipients.DBF".
std::filesystem::path recipientsFile(const std::filesystem::path& buyers) {
    return buyers.parent_path() / (buyers.stem().string() + "_Recipients.DBF");
}

MailingList buildMailingList(core::Session& session, MailingListChoice& choice) {
    // The dates are filled in before either pass, because the archive span and the range tests
    // need both ends; the caller reads them back from `choice`.
    if (choice.startdate.isEmpty()) {
        choice.startdate = Date(1980, 1, 1);
    }
    if (choice.enddate.isEmpty()) {
        choice.enddate = session.clock().today();
    }
    Table& cust = core::storedTable(session, "cust");
    // Loaded once and keyed by number, since the live orders and every archived year look
    // customers up here. Should a number occur twice, the first record stays.
    std::map<int64_t, Record> customers;
    {
        const auto position = cust.position();
        for (cust.goTop(); !cust.eof(); cust.skip()) {
            customers.emplace(platform::integerOf(cust.get("custnum")), cust.record());
        }
        cust.restore(position);
    }

    MailingList list;
    list.rows = platform::WorkTable::create(session.store().work(),
                                            rowsLayout(session, choice.withOrders), "tempexp");
    const platform::TableSchema& schema = list.rows->schema();
    std::vector<Record> rows;
    // Copies the columns found in every layout; the order, gift and catalog columns are set later
    // where they apply.
    auto customerRow = [&](const Record& c) {
        Record row(schema);
        for (std::string_view name : kCustomerColumns) {
            row.set(name, c.get(name));
        }
        return row;
    };

    if (choice.withOrders) {
        // Live lines come before archived ones, and the first line seen supplies a customer's row,
        // so a live order wins over an archived one.
        std::vector<std::pair<int64_t, Line>> lines;
        selectLines(core::storedTable(session, "orders"), core::storedTable(session, "items"),
                    customers, choice, lines);
        (void)reports::frame::forEachArchiveYear(
            session, reports::frame::archiveSpan(choice.startdate, choice.enddate, true),
            [&](reports::frame::ArchiveYearTables& year) {
                if (year.ihist != nullptr) {
                    selectLines(year.ohist, *year.ihist, customers, choice, lines);
                }
            });
        // One row per customer (its first matching line) and one per order.
        std::set<int64_t> seenCustomers;
        std::map<int64_t, Record> giftOrders;
        for (const auto& [custnum, line] : lines) {
            // This stands before the duplicate test so that every order is kept, not just the
            // customer's first. A customer with orders 101 and 102, two lines each, gives one row
            // but two gift orders.
            giftOrders.emplace(platform::integerOf(line.order.get("ordernum")), line.order);
            if (!seenCustomers.insert(custnum).second) {
                continue;
            }
            // The lookup cannot fail: selectLines takes only orders whose customer is in this map.
            const Record& c = customers.at(custnum);
            Record row = customerRow(c);
            for (const char* name :
                 {"ordernum", "odr_date", "ship_date", "odr_status", "processed", "advert"}) {
                row.set(name, line.order.get(name));
            }
            row.set("shiptocust", line.order.get("shiptocust"));
            row.set("item", line.item);
            row.set("quanto", line.quanto);
            row.set("gl_custnum", Value(custnum));
            setGiftColumns(row, c);
            // The customer's `custadvert` is split by position: "ABCDEFGHI" gives "ABC" here and
            // "DEFGHI" in the next column.
            row.set("gl_paycode", Value(part(c.get("custadvert"), 1, 3)));
            row.set("gl_custtyp", Value(part(c.get("custadvert"), 4, 9)));
            row.set("gl_lastodt", Value(mdy(dateIn(c.get("lastodate")))));
            rows.push_back(std::move(row));
        }
        // Last name decides before first name, both upper-cased. The sort is stable, so customers
        // of the same name stay in the order their lines were found.
        std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
            return std::make_pair(platform::upper(platform::textOf(a.get("lastname"))),
                                  platform::upper(platform::textOf(a.get("firstname")))) <
                   std::make_pair(platform::upper(platform::textOf(b.get("lastname"))),
                                  platform::upper(platform::textOf(b.get("firstname"))));
        });
        if (choice.giftList) {
            list.recipients = platform::WorkTable::create(
                session.store().work(), session.store().registry().layout("temp_recips"),
                "temp_recips");
            std::vector<Record> recipients;
            // The map runs by order number, so that is the order in which the recipients are
            // appended.
            for (const auto& [ordernum, order] : giftOrders) {
                const int64_t buyer = platform::integerOf(order.get("custnum"));
                const int64_t shipTo = platform::integerOf(order.get("shiptocust"));
                // A ship-to number of 0 means the buyer receives the goods, so the buyer's own
                // address is used. When the number is not among the customers, the order gets no
                // recipient row.
                const auto found = customers.find(shipTo != 0 ? shipTo : buyer);
                if (found == customers.end()) {
                    continue;
                }
                Record row(list.recipients->schema());
                row.set("gl_custnum", Value(buyer));
                row.set("gl_odrnum", Value(giftOrderNumber(ordernum)));
                row.set("gl_date", order.get("odr_date"));
                setGiftColumns(row, found->second);
                row.set("gl_paycode", Value(std::string()));
                recipients.push_back(std::move(row));
            }
            list.recipients->appendAll(recipients);
            list.recipients->goTop();
        }
    }

    // This pass looks at the customers themselves and not at orders: the date range applies to
    // `entdate`, and the SKU plays no part.
    if (choice.customerType != ListCustomerType::Neither) {
        std::vector<Record> typed;
        const std::string key = platform::alltrim(choice.sourceKey);
        for (const auto& [custnum, c] : customers) {
            const std::string type = platform::textOf(c.get("custtype"));
            // Both takes every type except "O", not just "P" and "S", so a customer with a blank
            // type is included.
            const bool typeTaken = choice.customerType == ListCustomerType::Prospects ? type == "P"
                                   : choice.customerType == ListCustomerType::ShipTos
                                       ? type == "S"
                                       : type != "O";
            const Date entered = dateIn(c.get("entdate"));
            if (!typeTaken || entered.isEmpty() || entered < choice.startdate ||
                choice.enddate < entered || !customerTaken(c, choice) ||
                !beginsWith(c.get("custadvert"), key)) {
                continue;
            }
            typed.push_back(customerRow(c));
        }
        // The map delivers customers by number, and the stable sort keeps that sequence among
        // equal names.
        std::stable_sort(typed.begin(), typed.end(), [](const Record& a, const Record& b) {
            return std::make_pair(platform::upper(platform::textOf(a.get("lastname"))),
                                  platform::upper(platform::textOf(a.get("firstname")))) <
                   std::make_pair(platform::upper(platform::textOf(b.get("lastname"))),
                                  platform::upper(platform::textOf(b.get("firstname"))));
        });
        for (Record& row : typed) {
            rows.push_back(std::move(row));
        }
    }

    // The catalog's title goes into the rows only when tagging was asked for, and before they are
    // appended to the work table. The first catalog with the number is used; if there is none, the
    // column stays unset.
    if (!rows.empty() && choice.catalog > 0 && choice.tagCustomers) {
        Table& catalogs = core::storedTable(session, "catalogs");
        const auto position = catalogs.position();
        for (catalogs.goTop(); !catalogs.eof(); catalogs.skip()) {
            if (platform::integerOf(catalogs.get("catnum")) == choice.catalog) {
                for (Record& row : rows) {
                    row.set("catalog", catalogs.get("cattitle"));
                }
                break;
            }
        }
        catalogs.restore(position);
    }
    list.rows->appendAll(rows);
    (void)list.rows->setOrder("uppboth");
    // The table is left in name order at its first row. The writers follow the current order, so
    // this decides the sequence in the file.
    list.rows->goTop();
    return list;
}

bool writeMailingList(MailingList& list, ListFileType type, bool giftList,
                      const std::filesystem::path& file, Date today, std::string& error) {
    Table& rows = *list.rows;
    // The pair of files needs recipients, which buildMailingList makes only for a gift list with
    // orders; otherwise a Dbf export falls through to the plain table below.
    if (type == ListFileType::Dbf && giftList && list.recipients != nullptr) {
        std::vector<platform::FieldDef> buyers;
        for (const platform::FieldDef& field : rows.schema().fields()) {
            if (field.name.rfind("gl_", 0) == 0) {
                buyers.push_back(field);
            }
        }
        return writeDbase3Rows(rows, buyers, file, today, error) &&
               writeDbase3Rows(*list.recipients, exportFields(list.recipients->schema()),
                               recipientsFile(file), today, error);
    }
    if (type == ListFileType::Dbf || type == ListFileType::Table) {
        // The gift columns are left out by prefix, which also works when the layout has none. The
        // delimited text below keeps them and drops only memo fields.
        return writeDbase3Rows(rows, exportFields(rows.schema(), "gl_"), file, today, error);
    }
    return writeDelimitedRows(rows, exportFields(rows.schema()), file, error);
}

int64_t tagCustomers(core::Session& session, Table& rows, int64_t catalog) {
    Table& cust = core::storedTable(session, "cust");
    Table& sent = core::storedTable(session, "catalogs_sent_to_custs");
    // The search below needs the customer table ordered by number; the order found here is put
    // back at the end.
    const auto keptOrder = cust.order();
    (void)cust.setOrder("custnum");
    int64_t tagged = 0;
    const auto position = rows.position();
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        // A row whose customer number is no longer found is passed over and not counted.
        if (!cust.seek(rows.get("custnum"), platform::SeekMode::Exact)) {
            continue;
        }
        if (!core::LockRec(session, cust)) {
            continue;
        }
        // The clock is read once per customer, so `expdate` and the date in `tag_dt_tm` agree even
        // around midnight.
        const platform::DateTime now = session.clock().now();
        {
            // The inner block ends the transaction before the record is unlocked, so the lock
            // covers the whole change. The commit is reached only when both the customer and the
            // new row have been written.
            platform::Transaction transaction(cust.database().connection());
            cust.replace({{"expcat", Value(catalog)}, {"expdate", Value(now.date())}});
            Record row(sent.schema());
            row.set("custnum", cust.get("custnum"));
            row.set("catnum", Value(catalog));
            row.set("tag_dt_tm", Value(now));
            sent.append(row);
            transaction.commit();
        }
        cust.unlock();
        ++tagged;
    }
    rows.restore(position);
    (void)cust.setOrder(keptOrder);
    return tagged;
}

}  // namespace quorvane::exports
