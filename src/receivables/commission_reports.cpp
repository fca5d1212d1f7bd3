/*
 * Builds and prints two commission reports, which share one screen class and one row builder and
 * differ by CommissionKind. The screen checks the dates and takes the source keys from its picker;
 * buildCommissionRows then selects order lines by SQL, filters them by key, works out prices and
 * commissions, sorts them and leaves them in a session work table for the report frame. The
 * layouts at the end are found by the same name as that table's schema and group on the source
 * key, so they depend on the builder's sort order.
 */
#include "receivables/commission_reports.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::receivables {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// The rows text does several jobs: it names the work table's schema in the registry, the report
// layout, and for this kind the work area's alias too. Changing it means changing all of them.
const CommissionTexts kCommissionTexts{
    .formName = CommissionReportScreen::kCommissionForm,
    .module = "Commission_Report",
    .title = "Commission Report",
    .allKeysCaption = "All Source Keys with Commission Rates",
    .rows = "commission_report",
    .beginRequired = true,
    .closeBox = false,
};

// This kind may run without a begin date, which then takes in every processed payment up to the
// end date.
const CommissionTexts kProfessionalTexts{
    .formName = CommissionReportScreen::kProfessionalForm,
    .module = "Professional_Commission_Report",
    .title = "Professional Commission Report",
    .allKeysCaption = "All Professional Source Keys",
    .rows = "professional_commission_report",
    .beginRequired = false,
    .closeBox = true,
};

/// The professional's margin: 1.5 percent of the net price.
const Decimal kProfessionalShare = Decimal::parseOrThrow("0.015");

/// A column read by the selection: its table's short name and field.
struct Column {
    const char* table;
    const char* field;
};

// The order of the select list; read back by position.
constexpr Column kColumns[] = {
    {"o", "ordernum"},   {"o", "odr_date"},   {"o", "advert"},    {"i", "item"},
    {"i", "quanto"},     {"i", "it_unlist"},  {"i", "discount"},  {"i", "dllrdisc"},
    {"i", "it_total"},   {"m", "defaultdsc"}, {"m", "uncost"},    {"s", "sku"},
    {"c", "firstname"},  {"c", "lastname"},   {"a", "advert"},    {"a", "a_firstnam"},
    {"a", "a_lastname"}, {"a", "a_company"},  {"a", "a_addr"},    {"a", "a_addr2"},
    {"a", "a_city"},     {"a", "a_state"},    {"a", "a_zipcode"}, {"a", "comm_rate"},
};
// Positions in the select list, so an entry added to kColumns needs its name at the same place
// here. Counting from 0, kKey is 14, the contact columns are 15 to 22 and kCommRate is 23.
enum ColumnAt {
    kOrdernum,
    kOdrDate,
    kOrderSource,
    kItem,
    kQuanto,
    kUnlist,
    kDiscount,
    kDllrdisc,
    kItTotal,
    kDefaultdsc,
    kUncost,
    kSku,
    kFirstname,
    kLastname,
    kKey,
    kContactFirst,  // the contact's eight columns follow in the work table's order
    kCommRate = kContactFirst + 8,
};
// Target fields in the work table, in the same order as the a_ columns from "a_firstnam" to
// "a_zipcode" in kColumns; the copy loop pairs them by index.
constexpr const char* kContactColumns[] = {"firstname", "lastname", "company", "addr",
                                           "addr2",     "city",     "state",   "zipcode"};

/// The first row of each key of `table`, joined as `alias` on `on`: a key stored twice
/// gives no second line.
std::string firstRowJoin(Table& table, const std::string& alias, std::string_view key,
                         const std::string& on) {
    // The second alias looks for a row with the same key and a lower record number; only the row
    // that has none is joined. With a key stored at records 5 and 9, record 5 is taken. It is an
    // inner join, so a line whose key has no match in the table drops out of the report.
    const std::string other = alias + "2";
    return " JOIN " + core::sqlSource(table) + " " + alias + " ON " +
           core::columnOf(table, alias, key) + " = " + on + " AND NOT EXISTS (SELECT 1 FROM " +
           core::sqlSource(table) + " " + other + " WHERE " + core::columnOf(table, other, key) +
           " = " + core::columnOf(table, alias, key) + " AND " + other + "._recno < " + alias +
           "._recno)";
}

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// The professional's further test on the order's own source key.
bool professionalOrderSource(std::string_view source) {
    // The empty test has to come first, because front() may not be called on an empty text. "A12"
    // and "R7" pass, "B3" does not, and lower case letters do not count.
    return source.empty() || source.front() == 'A' || source.front() == 'R';
}

}  // namespace

const CommissionTexts& commissionTexts(CommissionKind kind) {
    return kind == CommissionKind::Commission ? kCommissionTexts : kProfessionalTexts;
}

// Gives the price of one unit after discount, rounded once at the end to two decimals. An amount
// discount is for the whole line and is spread over its units: 10.00 less 3.00 on 4 units gives
// 9.25. Otherwise the discount is a percentage: 19.99 less 15 percent is 16.9915, so 16.99.
Decimal netUnitPrice(Decimal unlist, Decimal discount, bool amountDiscount, int64_t quantity) {
    if (discount.isZero()) {
        return unlist.round(2);
    }
    if (amountDiscount) {
        // No quantity, nothing to spread the amount over: the unit price stands.
        if (quantity == 0) {
            return unlist.round(2);
        }
        // A negative quantity is made positive, so that the discount still lowers the unit price:
        // -4 units give the same 9.25 as 4.
        return (unlist - discount / Decimal(quantity < 0 ? -quantity : quantity)).round(2);
    }
    return (unlist - unlist * discount / Decimal(100)).round(2);
}

// Returns the filled work table, placed on its first row; it stays open in the session under its
// alias. With no keys in the selection the result is an empty table, not all keys.
Table& buildCommissionRows(core::Session& session, CommissionKind kind,
                           const CommissionSelection& selection) {
    const bool professional = kind == CommissionKind::Professional;
    // A table left by an earlier run under this alias is closed first, so each run starts with an
    // empty one.
    const std::string alias(professional ? kProfessionalRowsAlias : commissionTexts(kind).rows);
    (void)session.closeArea(alias);
    platform::Store& store = session.store();
    Table& rows = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(commissionTexts(kind).rows), alias));

    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& payments = core::storedTable(session, "payments");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    Table& cust = core::storedTable(session, "cust");
    Table& adverts = core::storedTable(session, "adverts");
    // Maps the short names used in kColumns to open tables. Any name not tested here falls through
    // to adverts, so a new table in kColumns needs its own test.
    const auto tableOf = [&](std::string_view name) -> Table& {
        if (name == "o")
            return orders;
        if (name == "i")
            return items;
        if (name == "s")
            return skus;
        if (name == "m")
            return skumast;
        if (name == "c")
            return cust;
        return adverts;
    };
    const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto p = [&](std::string_view f) { return core::columnOf(payments, "p", f); };

    std::string select = "SELECT ";
    std::vector<const platform::FieldDef*> read;
    // The select list and the field definitions grow together, so that position n in the result,
    // kColumns[n] and read[n] describe the same column. The definitions later give each value its
    // kind and decimals.
    for (const Column& column : kColumns) {
        Table& from = tableOf(column.table);
        read.push_back(&core::fieldOf(from, column.field));
        select += (read.size() == 1 ? "" : ", ") + core::columnOf(from, column.table, column.field);
    }
    std::vector<Value> params;
    // A payment without a processed date is not processed: an empty begin bounds nothing
    // else.
    std::string paid = p("payprocdt") + " > ? AND " + p("payprocdt") + " <= ?";
    // Parameters are bound by position, so they must be added in the order their question marks
    // appear in the finished statement: the payment dates first, since the EXISTS test opens the
    // WHERE clause, then the nine values below.
    params.emplace_back(Date());
    params.emplace_back(selection.end);
    if (!selection.begin.isEmpty()) {
        paid += " AND " + p("payprocdt") + " >= ?";
        params.emplace_back(selection.begin);
    }
    // The key that earns the commission is the customer's own for the professional report and the
    // order's for the other. Since it may refer to the customer table, the join to adverts has to
    // come after the join to cust.
    const std::string keyOn = professional ? core::columnOf(cust, "c", "custadvert") : o("advert");
    // Payments are tested with EXISTS instead of being joined, so an order with several payments
    // in range still gives each of its lines once. All date bounds sit in the same subquery, so a
    // single payment has to meet them together.
    select += " FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(items) + " i ON " +
              i("ordernum") + " = " + o("ordernum") + firstRowJoin(skus, "s", "item", i("item")) +
              firstRowJoin(skumast, "m", "sku", core::columnOf(skus, "s", "sku")) +
              firstRowJoin(cust, "c", "custnum", o("custnum")) +
              firstRowJoin(adverts, "a", "advert", keyOn) + " WHERE EXISTS (SELECT 1 FROM " +
              core::sqlSource(payments) + " p WHERE " + p("paynum") + " = " + o("paynum") +
              " AND " + paid + ")" + " AND " + o("processed") + " = ? AND " + o("odr_status") +
              " <> ? AND " + o("odr_type") + " IN (?, ?, ?, ?) AND " + o("historical") +
              " = ? AND " + o("odr_total") + " <> 0 AND " + i("it_status") + " IN (?, ?)";
    // In order: processed, the excluded status, the four order types, historical, and the two item
    // states.
    for (Value value : {Value(true), Value("D"), Value("S"), Value("R"), Value("B"), Value("Z"),
                        Value(false), Value("A"), Value("")}) {
        params.push_back(std::move(value));
    }

    const std::set<std::string> keys(selection.keys.begin(), selection.keys.end());
    // The whole statement runs on the connection of the orders table, so every other table it
    // names must be reachable from there.
    std::unique_ptr<platform::Statement> statement = orders.database().connection().prepare(select);
    statement->bindAll(params);
    std::vector<Record> out;
    const auto at = [&](int column) {
        return statement->column(column, read[static_cast<size_t>(column)]->kind(),
                                 read[static_cast<size_t>(column)]->decimals);
    };
    while (statement->step()) {
        const std::string key = trimmed(at(kKey));
        // The stored key is trimmed before the lookup but the chosen keys are used as they come,
        // so a chosen key with padding would match nothing.
        if (keys.count(key) == 0) {
            continue;
        }
        const std::string source = trimmed(at(kOrderSource));
        // Here the row's key is the customer's, so the order's own source key is tested separately
        // and kept in order_source.
        if (professional && !professionalOrderSource(source)) {
            continue;
        }
        const int64_t quanto = platform::integerOf(at(kQuanto));
        // The quantity matters only for an amount discount, where it decides how much of the
        // amount falls on one unit.
        const Decimal price =
            netUnitPrice(platform::decimalOf(at(kUnlist)), platform::decimalOf(at(kDiscount)),
                         platform::logicalOf(at(kDllrdisc)), quanto);
        Record row(rows.schema());
        row.set("ordernum", at(kOrdernum));
        row.set("odr_date", at(kOdrDate));
        row.set("item", at(kItem));
        row.set("quanto", Value(quanto));
        row.set("price", Value(price));
        row.set("defaultdsc", at(kDefaultdsc));
        row.set("cost", at(kUncost));
        row.set("name", Value(trimmed(at(kFirstname)) + " " + trimmed(at(kLastname))));
        row.set("advert", Value(key));
        for (int n = 0; n < 8; ++n) {
            row.set(kContactColumns[n], at(kContactFirst + n));
        }
        if (professional) {
            row.set("order_source", Value(source));
            row.set("sku", at(kSku));
            // Both amounts are placeholders until the pass after the sort, which looks up the pro
            // price and works out the commission.
            row.set("proprice", Value(Decimal()));
            row.set("commission", Value(Decimal()));
        } else {
            // The rate is a percentage applied to the stored line total, not to the price worked
            // out above: 250.00 at 7.5 gives 18.75. The price is there only for printing.
            const Decimal rate = platform::decimalOf(at(kCommRate));
            row.set("comm_rate", Value(rate));
            row.set("commission",
                    Value((platform::decimalOf(at(kItTotal)) * rate / Decimal(100)).round(2)));
        }
        out.push_back(std::move(row));
    }

    const auto text = [](const Record& row, const char* field) {
        return platform::textOf(row.get(field));
    };
    // The source key must stay the first sort field, because the layout starts a new group when it
    // changes. Within a key the lines go by customer name, then, for the professional report only,
    // by order number, then by description. Lines equal in all of these keep the order in which
    // the statement returned them.
    std::stable_sort(out.begin(), out.end(), [&](const Record& a, const Record& b) {
        if (text(a, "advert") != text(b, "advert")) {
            return text(a, "advert") < text(b, "advert");
        }
        if (text(a, "name") != text(b, "name")) {
            return text(a, "name") < text(b, "name");
        }
        if (professional) {
            // Order numbers are compared as numbers, so 99 comes before 100; as text it would come
            // after.
            const int64_t na = platform::integerOf(a.get("ordernum"));
            const int64_t nb = platform::integerOf(b.get("ordernum"));
            if (na != nb) {
                return na < nb;
            }
        }
        return text(a, "defaultdsc") < text(b, "defaultdsc");
    });

    // With no rows, neither the notice nor the price table is needed.
    if (professional && !out.empty()) {
        platform::WaitNotice wait(session.ui(), std::string(kCommissionCalculating));
        std::unique_ptr<Table> advrtsku =
            core::openDataSetApart(session, "advrtsku", "_professional", "advertsku");
        // The search value joins two parts of fixed width, 9 characters for the price key and 18
        // for the SKU. Both must be padded, or the exact seek finds nothing.
        const std::string priceKey = platform::padRight(kProfessionalPriceKey, 9);
        for (Record& row : out) {
            Decimal proprice;
            // When the price table can't be opened or holds no entry for the SKU, the pro price
            // keeps its default value and the line stays in the report.
            if (advrtsku != nullptr &&
                advrtsku->seek(Value(priceKey + platform::padRight(text(row, "sku"), 18)),
                               platform::SeekMode::Exact)) {
                proprice = platform::decimalOf(advrtsku->get("price"));
            }
            const Decimal price = platform::decimalOf(row.get("price"));
            // Net price less 1.5 percent of it and less the pro price, times the quantity. At a
            // price of 100.00, a pro price of 60.00 and 2 units: 100 - 1.50 - 60 = 38.50, times 2
            // is 77.00. Rounding waits until the product, so that a fraction of a cent per unit is
            // not lost or multiplied.
            const Decimal commission = (price - price * kProfessionalShare - proprice) *
                                       Decimal(platform::integerOf(row.get("quanto")));
            row.set("proprice", Value(proprice));
            row.set("commission", Value(commission.round(2)));
        }
    }
    // The rows go in already sorted, so the table's own record order is the order of the report.
    rows.appendAll(out);
    rows.goTop();
    return rows;
}

// --- the screen ----------------------------------------------------------------------------

CommissionReportScreen::CommissionReportScreen(core::Session& session, CommissionKind kind)
    : ReportScreen(session, core::ReportRange::MonthToDate, reports::frame::kAllFromEmpty, false),
      m_kind(kind),
      m_picker(reports::frame::BuildSKeyPickTables(session, kind == CommissionKind::Commission,
                                                   kind == CommissionKind::Professional)) {}

CommissionReportScreen::~CommissionReportScreen() = default;

// Turning the choice off opens the picker at once, so that the user can name the keys wanted
// instead.
void CommissionReportScreen::setAllKeys(bool on) {
    m_allKeys = on;
    if (!on) {
        selectSourceKeys();
    }
}

// Does nothing while all keys are chosen, so setAllKeys has to clear the flag before it calls
// this.
void CommissionReportScreen::selectSourceKeys() {
    if (m_allKeys) {
        return;
    }
    guarded([this] { reports::frame::selskeys(session(), *m_picker); });
}

// Has an effect only for the kind whose texts allow it, which is the professional report.
void CommissionReportScreen::closeBox() {
    if (texts().closeBox) {
        close();
    }
}

// The dates are checked before the picker or the work table is touched, so a refused run leaves
// both as they were.
std::optional<reports::frame::ReportRun> CommissionReportScreen::buildReport(Output) {
    if (texts().beginRequired && !requireBegdate()) {
        return std::nullopt;
    }
    if (!requireEnddate()) {
        return std::nullopt;
    }
    platform::WaitNotice wait(session().ui(), std::string(kCommissionRetrieving));
    // "All keys" is carried out by moving every key to the chosen side, so the builder needs no
    // special case for it. afterReport moves them back.
    if (m_allKeys) {
        m_picker->moveAll();
    }
    Table& rows = buildCommissionRows(
        session(), m_kind,
        CommissionSelection{.begin = begdate(),
                            .end = enddate(),
                            .keys = reports::frame::chosenSourceKeys(*m_picker)});
    wait.clear();
    reports::frame::ReportRun run;
    // The alias is read from the table and not from the texts, because the professional rows are
    // opened under an alias of their own; the layout still goes by the texts.
    run.rowsAlias = rows.alias();
    run.layout = std::string(texts().rows);
    return run;
}

// Undoes the moveAll of buildReport. Without it, a user who then turned "all keys" off would find
// every key already chosen. Keys picked by hand are kept for the next run.
void CommissionReportScreen::afterReport() {
    if (m_allKeys) {
        m_picker->removeAll();
    }
}

// --- modules -------------------------------------------------------------------------------

void Commission_Report(core::Session& session) {
    // The screen lives only as long as this call, so show must not return while it is still in
    // use.
    CommissionReportScreen screen(session, CommissionKind::Commission);
    session.screens().show(screen);
}

void Professional_Commission_Report(core::Session& session) {
    CommissionReportScreen screen(session, CommissionKind::Professional);
    session.screens().show(screen);
}

void registerCommissionReportModules(core::Modules& modules) {
    // Any arguments passed to the module are ignored; the choices are made on the screen.
    modules.add("Commission_Report", [](core::Session& session, const std::vector<Value>&) {
        Commission_Report(session);
    });
    modules.add("Professional_Commission_Report",
                [](core::Session& session, const std::vector<Value>&) {
                    Professional_Commission_Report(session);
                });
}

// --- layouts -------------------------------------------------------------------------------

namespace {

// Takes the dates from the values handed to the report. One that is missing or is not a date
// prints as nothing instead of failing.
std::string rangeText(const platform::ReportValues& values) {
    const auto dateText = [&values](const char* name) {
        const auto found = values.find(name);
        return found == values.end() || !found->second.isDate() ? std::string()
                                                                : found->second.date().toMdy();
    };
    return "Payments processed " + dateText("begdate") + " - " + dateText("enddate");
}

/// One source key's group: its key and commission contact above its lines, the totals below.
platform::GroupLevel keyGroup(std::vector<platform::TotalSpec> totals) {
    // Works only on rows already sorted by advert. The header can read the contact from a single
    // row, because the join takes one adverts record per key and so all rows of a group carry the
    // same contact.
    return platform::GroupLevel{
        .field = "advert",
        .header =
            [](const Record& row, const platform::ReportValues&) {
                std::string contact =
                    trimmed(row.get("firstname")) + " " + trimmed(row.get("lastname"));
                for (const char* field : {"company", "addr", "addr2", "city", "state", "zipcode"}) {
                    // Empty parts are skipped, so a missing second address line leaves no doubled
                    // comma.
                    if (const std::string part = trimmed(row.get(field)); !part.empty()) {
                        contact += ", " + part;
                    }
                }
                return "Source Key: " + trimmed(row.get("advert")) + "   " +
                       platform::alltrim(contact);
            },
        .footer =
            [](const Record& row, const platform::ReportValues&) {
                return "Total " + trimmed(row.get("advert"));
            },
        .totals = std::move(totals),
    };
}

platform::ReportColumn money(const char* caption, const char* field, double width) {
    platform::ReportColumn made = platform::fieldColumn(caption, field, width);
    made.format.decimals = 2;
    made.format.thousands = true;
    return made;
}

}  // namespace

void registerCommissionReportLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    // Both layouts are registered in one pass, each under the name that buildReport puts into its
    // run.
    for (CommissionKind kind : {CommissionKind::Commission, CommissionKind::Professional}) {
        const CommissionTexts& texts = commissionTexts(kind);
        platform::ReportLayout layout;
        layout.name = std::string(texts.rows);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = std::string(texts.title)},
                        platform::TextLine{.compute = rangeText}};
        if (kind == CommissionKind::Commission) {
            // Shown as the stored percentage, the same figure the builder divides by 100.
            platform::ReportColumn rate = column("Rate %", "comm_rate", 45);
            rate.format.decimals = 2;
            layout.columns = {column("Order #", "ordernum", 55),
                              column("Date", "odr_date", 55),
                              column("Customer", "name", 120),
                              column("Item", "item", 80),
                              column("Description", "defaultdsc", 150),
                              column("Qty", "quanto", 35),
                              money("Price", "price", 55),
                              money("Cost", "cost", 55),
                              std::move(rate),
                              money("Commission", "commission", 65)};
        } else {
            layout.columns = {
                column("Order #", "ordernum", 55),  column("Date", "odr_date", 55),
                column("Customer", "name", 110),    column("Order Key", "order_source", 55),
                column("SKU", "sku", 75),           column("Description", "defaultdsc", 140),
                column("Qty", "quanto", 35),        money("Price", "price", 55),
                money("Pro Price", "proprice", 55), money("Commission", "commission", 65)};
        }
        // Only quantity and commission are summed, per key and for the whole report. The price is
        // for one unit, so adding it up over lines would say nothing.
        layout.groups = {keyGroup(
            {{"quanto", platform::Aggregate::Sum}, {"commission", platform::Aggregate::Sum}})};
        layout.totals = {{"quanto", platform::Aggregate::Sum},
                         {"commission", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::receivables
