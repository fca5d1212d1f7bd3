#include "receivables/client_billing.h"

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_frame.h"

namespace quorvane::receivables {

using platform::Date;
using platform::FieldDef;
using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr std::string_view kSheetRows = "temp_billing_sheet";
// The two columns by which the rows of the sources keep their order within one order.
constexpr std::string_view kSourceColumn = "billing_source";
constexpr std::string_view kLineColumn = "billing_line";

/// The stored tables every selection reads beside an order table and its lines.
struct Lookups {
    Table& cust;
    Table& shipmeth;
    Table& skus;
};

/// The address fields of a block in their order: the customer's, and the work table's
/// bill-to and ship-to names of them.
constexpr std::array<const char*, 10> kCustFields = {"firstname", "lastname", "company", "addr",
                                                     "addr2",     "city",     "state",   "zipcode",
                                                     "country",   "province"};
constexpr std::array<const char*, 10> kShipFields = {
    "sh_fname", "sh_lname", "sh_company", "sh_addr",    "sh_addr2",
    "sh_city",  "sh_state", "sh_zipcode", "sh_country", "sh_provinc"};
enum AddressField {
    kFirst,
    kLast,
    kCompany,
    kAddr,
    kAddr2,
    kCity,
    kState,
    kZip,
    kCountry,
    kProvince
};

/// The carriage return between the lines of an address block, as an SQL literal.
const std::string kCr = "'\r'";

/// `expression` as text of at most `width` characters, where its source may be wider.
std::string fitted(const std::string& expression, int sourceWidth, const FieldDef& target) {
    if (sourceWidth <= target.width) {
        return expression;
    }
    return "SUBSTR(" + expression + ", 1, " + std::to_string(target.width) + ")";
}

/// One address block over the ten address values `f` gives (SQL expressions, in the order
/// of kCustFields): the name line (empty when both names are), then each further line
/// present behind a carriage return; the city line always. Stored text has no trailing
/// blanks, so text that is not '' holds more than blanks.
template <class Field>
std::string addressBlockSql(const Field& f) {
    const auto line = [&](AddressField n) {
        return " || CASE WHEN " + f(n) + " <> '' THEN " + kCr + " || " + f(n) + " ELSE '' END";
    };
    return "CASE WHEN " + f(kLast) + " = '' AND " + f(kFirst) + " = '' THEN '' ELSE TRIM(" +
           f(kLast) + ") || ', ' || TRIM(" + f(kFirst) + ") END" + line(kCompany) + line(kAddr) +
           line(kAddr2) + " || " + kCr + " || TRIM(" + f(kCity) + ") || ', ' || " + f(kState) +
           " || '  ' || " + f(kZip) + line(kProvince) + line(kCountry);
}

/// The first row of `table` whose `key` equals `on`, joined as `alias` (a seek's row), found
/// by its record number so that each row of the outer side looks it up once.
std::string firstRowJoin(const char* join, Table& table, const std::string& alias,
                         std::string_view key, const std::string& on,
                         const std::string& extra = {}) {
    const std::string other = alias + "2";
    return " " + std::string(join) + " " + core::sqlSource(table) + " " + alias + " ON " + extra +
           alias + "._recno = (SELECT MIN(" + other + "._recno) FROM " + core::sqlSource(table) +
           " " + other + " WHERE " + core::columnOf(table, other, key) + " = " + on + ")";
}

/// The first row of each `key` of `table`, joined as `alias` where its key equals `on`: for
/// a small table read by many rows, whose first rows are found once for all of them.
std::string firstRowOfEachJoin(Table& table, const std::string& alias, std::string_view key,
                               const std::string& on) {
    const std::string first = alias + "f";
    return " LEFT JOIN (SELECT " + core::columnOf(table, first, key) + " AS first_key, MIN(" +
           first + "._recno) AS first_recno FROM " + core::sqlSource(table) + " " + first +
           " GROUP BY " + core::columnOf(table, first, key) + ") " + first + " ON " + first +
           ".first_key = " + on + " LEFT JOIN " + core::sqlSource(table) + " " + alias + " ON " +
           alias + "._recno = " + first + ".first_recno";
}

/// More rows than any order table holds: the order-level subquery's LIMIT, which keeps the
/// engines from merging it into the join with the lines, so that its columns are taken once
/// per order rather than once per line.
constexpr const char* kWholeSubquery = " LIMIT 9223372036854775807";

/// The work table's fields taken once per line; the others are the order's.
bool isLineField(std::string_view name) {
    return name == "item" || name == "quanto" || name == "it_unlist" || name == "it_total" ||
           name == "item_desc";
}

/// The SELECT of the work table's rows from one order table and its lines: its columns are
/// the order date and number, `source` (the live tables 0, the archived years from 1, newest
/// first) and the line's record number, by which rows of one order date and number keep the
/// order they were read in, then the work table's other fields in order; `params` gets its
/// bound values in their order. Each order's columns (its customers, method and address
/// blocks) are taken once in a subquery over the orders, which the lines then join.
std::string billingSelect(const TableSchema& rows, const Lookups& with, Table& orders, Table& items,
                          int source, const BillingSelection& selection,
                          std::vector<Value>& params) {
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto target = [&rows](std::string_view f) -> const FieldDef& { return *rows.field(f); };
    const auto width = [](Table& table, std::string_view f) {
        return core::fieldOf(table, f).width;
    };

    // Each field of the work table as an expression over the order, its line, its customer
    // `c`, its ship-to customer `t`, its ship method `m` and its item `k`.
    std::map<std::string, std::string> column;
    const auto address = [&](const char* alias, AddressField n, const FieldDef& to) {
        return fitted(core::columnOf(with.cust, alias, kCustFields[n]),
                      width(with.cust, kCustFields[n]), to);
    };
    const auto notFound = [](AddressField n) {
        return n <= kCity ? "'" + std::string(kBillingNotFound) + "'" : std::string("''");
    };
    for (int n = kFirst; n <= kProvince; ++n) {
        const auto field = static_cast<AddressField>(n);
        const FieldDef& bill = target(kCustFields[n]);
        const FieldDef& ship = target(kShipFields[n]);
        column[bill.name] = address("c", field, bill);
        // An order shipped to another customer takes that customer's address; one whose
        // customer is gone says so on its name, company, address and city lines.
        column[ship.name] = "CASE WHEN " + o("shiptocust") + " > 0 THEN COALESCE(" +
                            address("t", field, ship) + ", " + notFound(field) + ") ELSE " +
                            address("c", field, ship) + " END";
    }
    // The blocks are made from the same values as the fields, each taken once.
    const auto block = [&](const char* alias, const std::array<const char*, 10>& names) {
        return addressBlockSql([&](AddressField n) { return address(alias, n, target(names[n])); });
    };
    column["bill_addr"] = block("c", kCustFields);
    const std::string shipToOther = "CASE WHEN t._recno IS NULL THEN " +
                                    addressBlockSql(notFound) + " ELSE " +
                                    block("t", kShipFields) + " END";
    // An order shipped to its own customer has the bill-to block as its ship-to block when
    // no field of it is cut shorter there: the order's row then leaves the ship-to block
    // empty (NULL) and the line takes the bill-to one, so that it is made once.
    const std::string shipToOwn = block("c", kShipFields);
    const bool ownIsBill = shipToOwn == column["bill_addr"];
    column["ship_addr"] = "CASE WHEN " + o("shiptocust") + " > 0 THEN " + shipToOther +
                          (ownIsBill ? "" : " ELSE " + shipToOwn) + " END";
    column["custnum"] = core::columnOf(with.cust, "c", "custnum");
    column["altcustnum"] = fitted(core::columnOf(with.cust, "c", "altcustnum"),
                                  width(with.cust, "altcustnum"), target("altcustnum"));
    for (const char* field : {"ordernum", "odr_date", "shiptocust", "oth_odrnum", "shipvia",
                              "shipping", "subtotal", "tax", "odr_total"}) {
        const FieldDef& to = target(field);
        column[field] = to.type == 'C' ? fitted(o(field), width(orders, field), to) : o(field);
    }
    column["shipped"] = "CASE WHEN " + o("shiptrack") + " <> '' OR " + o("fxshipdate") +
                        " <> ? THEN 'Yes' ELSE 'No' END";
    column["ship_desc"] = "CASE WHEN " + o("shipvia") + " > 0 THEN COALESCE(" +
                          fitted(core::columnOf(with.shipmeth, "m", "smname"),
                                 width(with.shipmeth, "smname"), target("ship_desc")) +
                          ", '" + std::string(kBillingShipperNotFound) + "') ELSE '' END";
    column["invoice_no"] = "0";
    column["po_number"] = "0";
    for (const char* field : {"item", "quanto", "it_unlist", "it_total"}) {
        const FieldDef& to = target(field);
        column[field] = to.type == 'C' ? fitted(i(field), width(items, field), to) : i(field);
    }
    column["item_desc"] = "COALESCE(" +
                          fitted(core::columnOf(with.skus, "k", "desc"), width(with.skus, "desc"),
                                 target("item_desc")) +
                          ", '')";

    // The order's columns in the subquery `ob`, under the work table's names; the line's in
    // the select over it, the order date and number first, by which the rows are sorted.
    const std::string odrDate = target("odr_date").column();
    const std::string ordernum = target("ordernum").column();
    std::string orderColumns;
    for (const FieldDef& field : rows.fields()) {
        if (isLineField(field.name)) {
            continue;
        }
        orderColumns +=
            (orderColumns.empty() ? "" : ", ") + column.at(field.name) + " AS " + field.column();
        if (field.name == "shipped") {
            params.emplace_back(Date());
        }
    }
    std::string lineColumns = "ob." + odrDate + ", ob." + ordernum + ", " +
                              std::to_string(source) + " AS " + std::string(kSourceColumn) +
                              ", i._recno AS " + std::string(kLineColumn);
    for (const FieldDef& field : rows.fields()) {
        if (field.column() == odrDate || field.column() == ordernum) {
            continue;
        }
        if (isLineField(field.name)) {
            lineColumns += ", " + column.at(field.name) + " AS " + field.column();
        } else if (field.name == "ship_addr" && ownIsBill) {
            lineColumns += ", COALESCE(ob." + field.column() + ", ob." +
                           target("bill_addr").column() + ") AS " + field.column();
        } else {
            lineColumns += ", ob." + field.column();
        }
    }

    std::string where = " WHERE " + o("odr_status") + " <> ?";
    params.emplace_back("D");
    switch (selection.show) {
        case BillingShow::ShippedOnly:
            where += " AND (" + o("shiptrack") + " <> '' OR " + o("fxshipdate") + " <> ?)";
            params.emplace_back(Date());
            break;
        case BillingShow::NonShippedOnly:
            where += " AND " + o("shiptrack") + " = '' AND " + o("fxshipdate") + " = ?";
            params.emplace_back(Date());
            break;
        case BillingShow::All:
            break;
    }
    if (!selection.allDates) {
        where += " AND " + o("fxshipdate") + " >= ? AND " + o("fxshipdate") + " <= ?";
        params.emplace_back(selection.begin);
        params.emplace_back(selection.end);
    }

    const std::string orderRows =
        "SELECT " + orderColumns + " FROM " + core::sqlSource(orders) + " o" +
        firstRowJoin("JOIN", with.cust, "c", "custnum", o("custnum")) +
        firstRowJoin("LEFT JOIN", with.cust, "t", "custnum", o("shiptocust"),
                     o("shiptocust") + " > 0 AND ") +
        firstRowJoin("LEFT JOIN", with.shipmeth, "m", "smnum", o("shipvia"),
                     o("shipvia") + " > 0 AND ") +
        where + kWholeSubquery;
    return "SELECT " + lineColumns + " FROM (" + orderRows + ") ob JOIN " +
           core::sqlSource(items) + " i ON " + i("ordernum") + " = ob." + ordernum +
           firstRowOfEachJoin(with.skus, "k", "item", i("item"));
}

}  // namespace

std::string_view billingShowCaption(BillingShow show) {
    switch (show) {
        case BillingShow::ShippedOnly:
            return "Show Shipped Only";
        case BillingShow::NonShippedOnly:
            return "Show Non-Shipped Only";
        case BillingShow::All:
            break;
    }
    return "Show All";
}

std::string billingFileName(const platform::DateTime& now, std::string_view extension) {
    const Date day = now.date();
    int hour = now.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d%02d%04d%02d%02d%02d", day.month(), day.day(),
                  day.year(), hour, now.minute(), now.second());
    return std::string(kBillingFileStem) + digits + std::string(extension);
}

int64_t buildTempBilling(core::Session& session, const BillingSelection& selection, bool archived) {
    platform::Store& store = session.store();
    (void)session.closeArea(kBillingRows);
    const std::shared_ptr<const TableSchema> layout = store.registry().layout(kBillingRows);
    const Lookups with{core::storedTable(session, "cust"), core::storedTable(session, "shipmeth"),
                       core::storedTable(session, "skus")};

    platform::WaitNotice wait(session.ui(), std::string(kBillingGathering));
    std::vector<Value> params;
    std::vector<std::string> sources{
        billingSelect(*layout, with, core::storedTable(session, "orders"),
                      core::storedTable(session, "items"), 0, selection, params)};
    if (archived) {
        wait.show(std::string(kBillingArchived));
        const reports::frame::ArchiveYearSpan span =
            selection.allDates ? reports::frame::ArchiveYearSpan{.withItems = true}
                               : reports::frame::archiveSpan(selection.begin, selection.end, true);
        (void)reports::frame::forEachArchiveYear(
            session, span, [&](reports::frame::ArchiveYearTables& year) {
                if (year.ihist == nullptr) {
                    return;
                }
                sources.push_back(billingSelect(*layout, with, year.ohist, *year.ihist,
                                                static_cast<int>(sources.size()), selection,
                                                params));
            });
    }

    // One statement fills the table in the report's order (order date, then order number),
    // so its natural order is the order printed and exported: no key has to be computed
    // row by row afterwards. The rows are sorted with their sort columns first, where the
    // engines compare them soonest, and then given the work table's column order.
    std::string columns;
    for (const FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "s." : ", s.") + field.column();
    }
    std::string all;
    for (const std::string& source : sources) {
        all += (all.empty() ? "" : " UNION ALL ") + source;
    }
    const std::string select = "SELECT " + columns + " FROM (SELECT * FROM (" + all +
                               ") u ORDER BY u." + layout->field("odr_date")->column() + ", u." +
                               layout->field("ordernum")->column() + ", u." +
                               std::string(kSourceColumn) + ", u." + std::string(kLineColumn) +
                               ") s";
    Table& rows = session.addArea(platform::WorkTable::fromQuery(
        store.work(), layout, select, params, std::string(kBillingRows)));
    rows.goTop();
    return rows.count();
}

bool writeBillingCsv(Table& rows, const std::filesystem::path& file, std::string& error) {
    platform::DelimitedFormat format = platform::DelimitedFormat::csv();
    format.quoting = platform::Quoting::Text;
    format.values.textTrim = platform::TextTrim::Right;
    format.values.dateStyle = platform::DateStyle::Mdy;
    std::vector<const FieldDef*> fields;
    std::vector<std::string> names;
    for (const FieldDef& field : rows.schema().fields()) {
        if (field.type == 'M') {
            continue;
        }
        fields.push_back(&field);
        names.push_back(field.name);
        format.decimals.push_back(field.type == 'N' ? field.decimals : -1);
    }
    platform::DelimitedWriter writer(file, format);
    if (!writer.open() || !writer.writeHeader(names)) {
        error = writer.error();
        return false;
    }
    const platform::KeptPlace kept(rows);
    std::vector<Value> values(fields.size());
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        for (size_t n = 0; n < fields.size(); ++n) {
            values[n] = rows.get(fields[n]->name);
        }
        if (!writer.writeValues(values)) {
            error = writer.error();
            return false;
        }
    }
    if (!writer.commit()) {
        error = writer.error();
        return false;
    }
    return true;
}

int64_t writeBillingSpreadsheet(core::Session& session, Table& rows, const std::string& file) {
    platform::TableDef def{.name = std::string(kSheetRows),
                           .database = platform::DatabaseKind::Work};
    for (const FieldDef& field : rows.schema().fields()) {
        if (field.type != 'M') {
            def.fields.push_back(field);
        }
    }
    auto layout = std::make_shared<const TableSchema>(std::move(def));
    std::vector<platform::Record> copied;
    {
        const platform::KeptPlace kept(rows);
        for (rows.goTop(); !rows.eof() && static_cast<int64_t>(copied.size()) < kBillingSheetRows;
             rows.skip()) {
            platform::Record row(*layout);
            for (const FieldDef& field : layout->fields()) {
                row.set(field.name, rows.get(field.name));
            }
            copied.push_back(std::move(row));
        }
    }
    (void)session.closeArea(kSheetRows);
    Table& sheet = session.addArea(
        platform::WorkTable::create(session.store().work(), layout, std::string(kSheetRows)));
    sheet.appendAll(copied);
    sheet.goTop();
    const std::string selected = session.selected();
    session.select(sheet.alias());
    const int64_t written = core::Copy2XLS(session, Value(file), true);
    session.select(selected);
    (void)session.closeArea(kSheetRows);
    return written;
}

}  // namespace quorvane::receivables
