/*
 * Selects unpaid orders into work tables and shows them through two report screens, the overdue
 * orders and the Tallipay orders. Each screen's buildReport passes the user's choices to a build
 * function, which writes one SQL statement and fills a work table that the layouts at the end
 * print from. Exports are a second query over that finished work table, so the build must have run
 * and its table must still be open. The SQL uses positional parameters: helpers that add a
 * question mark also append its value, and they have to be called in the order in which their text
 * appears.
 */
#include "receivables/overdue_orders_report.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/custom_code.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Date;
using platform::FieldDef;
using platform::Table;
using platform::Value;

namespace {

// A value that isn't a date counts as the empty date, so the report code below can format or add
// to the result without testing its kind.
Date dateValue(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Each name serves twice in exportRows: it finds the layout in the registry and becomes the name
// of the work area.
constexpr std::string_view kOverdueExport = "overdue_orders_xls";
constexpr std::string_view kOverdueExportByOrderDate = "overdue_orders_odr_xls";
constexpr std::string_view kTallipayExport = "tallipay_orders_xls";

// The SQL pieces are written for the work database because openWorkTable runs the finished query
// there.
const platform::Dialect& dialectOf(core::Session& session) {
    return session.store().work().connection().dialect();
}

/// The SQL of the customer and order selection both reports share: the order as `o`, its
/// customer as `c` (an order without one is left out), its payment as `p` (NULL columns
/// when it has none).
struct Sources {
    // The members refer to tables owned by the session, so a Sources object must not outlive it.
    Table& orders;
    Table& cust;
    Table& payments;
    Table& terms;

    explicit Sources(core::Session& session)
        : orders(core::storedTable(session, "orders")),
          cust(core::storedTable(session, "cust")),
          payments(core::storedTable(session, "payments")),
          terms(core::storedTable(session, "terms")) {}

    // The left join keeps orders without a payment. A test on `p` in the WHERE clause must
    // therefore allow for NULL, as the callers do with `p.paynum IS NULL OR`; a bare comparison
    // would drop those orders again.
    [[nodiscard]] std::string from() const {
        return core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
               core::columnOf(cust, "c", "custnum") + " = " +
               core::columnOf(orders, "o", "custnum") + " LEFT JOIN " + core::sqlSource(payments) +
               " p ON " + core::columnOf(payments, "p", "paynum") + " = " +
               core::columnOf(orders, "o", "paynum");
    }
};

/// "<column> LIKE ?" for a typed prefix, the pattern bound; nothing for a blank one.
void prefixCondition(const platform::Dialect& dialect, std::string_view column,
                     std::string_view typed, std::string& where, std::vector<Value>& params) {
    // The typed text is trimmed before the test, so blanks alone count as no filter. Text and
    // value are added together or not at all, which keeps the parameters in step with the question
    // marks.
    const std::string prefix = platform::alltrim(std::string(typed));
    if (prefix.empty()) {
        return;
    }
    where += " AND " + dialect.likeCondition(column);
    params.emplace_back(platform::likePattern(prefix, platform::LikeMatch::Prefix));
}

/// The ORDER BY terms of a date in its month/day/four-digit-year text: the empty date's
/// blanks come before every digit, and two-digit months and days and four-digit years
/// compare as their numbers do.
std::string dateTextOrder(const platform::Dialect& dialect, const std::string& date,
                          std::vector<Value>& params) {
    // The three CAST terms take month, day and year from the ISO text, in that order. March 5 of a
    // later year therefore comes before April 1 of an earlier one, as it would in a list sorted by
    // the printed date.
    const std::string iso = dialect.isoDateText(date);
    // The value is appended during the call, so the returned text must be placed after all text
    // whose parameters are already in the list.
    params.emplace_back(Date());
    return "CASE WHEN " + date + " = ? THEN 0 ELSE 1 END, CAST(substr(" + iso +
           ", 6, 2) AS INTEGER), CAST(substr(" + iso + ", 9, 2) AS INTEGER), CAST(substr(" + iso +
           ", 1, 4) AS INTEGER)";
}

/// `date` plus `days`; the empty date stays empty.
std::string plusDays(const platform::Dialect& dialect, const std::string& date,
                     const std::string& days, std::vector<Value>& params) {
    // One empty date is bound for the comparison on each call, so using the returned text twice
    // would need a second call. Without the CASE, days would be added to an empty date.
    params.emplace_back(Date());
    return "CASE WHEN " + date + " = ? THEN " + date + " ELSE " + dialect.datePlusDays(date, days) +
           " END";
}

/// The select list of the inner query: every field of the work table by its column name, the
/// order's own fields from `o`, the customer's from `c`, the rest from `computed`.
std::string innerSelect(const platform::TableSchema& layout, const Sources& sources,
                        const std::vector<std::pair<std::string, std::string>>& computed) {
    std::string out;
    for (const FieldDef& field : layout.fields()) {
        std::string expression;
        // A computed expression wins over a stored column of the same name. That is how
        // `termsdesc` can be replaced by a version with a default text although `orders` has the
        // field too.
        for (const auto& [name, sql] : computed) {
            if (name == field.name) {
                expression = sql;
            }
        }
        if (expression.empty()) {
            // A field in neither the computed list nor `orders` is taken to be a customer field,
            // so a new field of the work table that comes from elsewhere needs a computed entry.
            expression = sources.orders.schema().field(field.name) != nullptr
                             ? core::columnOf(sources.orders, "o", field.name)
                             : core::columnOf(sources.cust, "c", field.name);
        }
        // The alias gives the outer query of overdueOrdersSelect a plain name to refer to,
        // whatever expression stands behind it.
        out += (out.empty() ? "" : ", ") + expression + " AS " + field.column();
    }
    return out;
}

// The name picks the layout and also becomes the work area, so a second build replaces the first.
// Callers list the columns in the field order of that layout. The session owns the table, and a
// reference from an earlier build must not be used afterwards.
Table& openWorkTable(core::Session& session, std::string_view name, const std::string& select,
                     const std::vector<Value>& params) {
    (void)session.closeArea(name);
    platform::Store& store = session.store();
    Table& table = session.addArea(platform::WorkTable::fromQuery(
        store.work(), store.registry().layout(name), select, params, std::string(name)));
    table.goTop();
    return table;
}

}  // namespace

// The statement has two levels. The inner query works out the basis date and the terms days, and
// the outer one derives the due date from them, because an SQL select list can't refer to its own
// aliases. The due date is then available for the columns, the overdue filter and the sort.
SelectionSql overdueOrdersSelect(core::Session& session, const OverdueOrdersChoices& choices,
                                 Date today) {
    const platform::Dialect& dialect = dialectOf(session);
    const Sources sources(session);
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kOverdueOrders);
    const auto o = [&](std::string_view field) {
        return core::columnOf(sources.orders, "o", field);
    };
    const auto t = [&](std::string_view field) {
        return core::columnOf(sources.terms, "t", field);
    };
    // This one choice drives the date range, the due date and the sort by date, so they can't
    // disagree about which date is meant.
    const std::string basis = o(choices.shipDateBasis ? "fxshipdate" : "odr_date");

    // The terms days of an order with a payment: the first terms row, in description order,
    // whose description begins with the order's (blanks around it removed; "No Terms" for
    // none).
    const std::string noTerms = "'" + std::string(kNoTerms) + "'";
    const std::string wanted = "(CASE WHEN " + o("termsdesc") + " = '' THEN " + noTerms +
                               " ELSE trim(" + o("termsdesc") + ") END)";
    // The comparison covers only the length of the order's description: "Net 3" matches both "Net
    // 3" and "Net 30", and the order by description puts the shorter one first. Record number
    // settles equal descriptions, and an order that matches no row gets 0 days.
    const std::string termsDays =
        "COALESCE((SELECT " + t("days") + " FROM " + core::sqlSource(sources.terms) +
        " t WHERE substr(" + t("termsdesc") + ", 1, length(" + wanted + ")) = " + wanted +
        " ORDER BY " + t("termsdesc") + ", t._recno " + dialect.limit(1) + "), 0)";
    // An order without a payment gets 0 days and 0 collected, so the calculations that follow
    // never meet a NULL from the left join.
    const std::string select =
        innerSelect(*layout, sources,
                    {
                        {"termsdesc", "CASE WHEN " + o("termsdesc") + " = '' THEN " + noTerms +
                                          " ELSE " + o("termsdesc") + " END"},
                        {"days", "CASE WHEN p.paynum IS NULL THEN 0 ELSE " + termsDays + " END"},
                        {"collected", "COALESCE(p.collected, 0)"},
                        {"datedue", o("fxshipdate")},  // worked out by the outer query
                        {"date_var", basis},
                    });

    // The parameters in the order of their places in the text: the outer select list, the
    // inner query's tests, the outer filter, the order.
    std::vector<Value> params;
    // The due date: the basis date plus the days; the ship date for an order without payment.
    const auto due = [&] {
        // Every call appends one parameter, so the function is called afresh wherever the
        // expression is needed and exactly when that place in the text is reached. A basis date of
        // March 1 with 30 days gives March 31.
        return "(CASE WHEN q.q_nopay = 1 THEN q.fxshipdate ELSE " +
               plusDays(dialect, "q.date_var", "q.days", params) + " END)";
    };
    std::string columns;
    // This loop has to run before the range dates are appended: the outer select list comes first
    // in the text, so the due date's parameter comes first too.
    for (const FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") +
                   (field.name == "datedue" ? due() : "q." + field.column());
    }

    // Both ends of the range are included.
    std::string where = " WHERE " + basis + " >= ? AND " + basis + " <= ?";
    params.emplace_back(choices.begin);
    params.emplace_back(choices.end);
    prefixCondition(dialect, o("sales_id"), choices.salesId, where, params);
    prefixCondition(dialect, o("advert"), choices.advert, where, params);
    // The empty date marks an order that hasn't shipped, so the test keeps only orders with a ship
    // date.
    if (choices.shippedOnly) {
        where += " AND " + o("fxshipdate") + " <> ?";
        params.emplace_back(Date());
    }
    where += " AND " + o("odr_status") + " NOT IN ('D', 'E') AND " + o("odr_type") + " <> 'E'";
    where += " AND (" + o("odr_type") + " = 'S' OR (" + o("odr_type") + " = 'B' AND " +
             o("processed") + " = ?) OR " + o("released") + " = ?)";
    // The two values belong to `processed` and `released`. Type S passes without either, type B
    // passes when processed, and any type still left passes only when released. A type B order
    // that isn't processed can therefore still get in through `released`.
    params.emplace_back(true);
    params.emplace_back(true);
    where += " AND " + o("completed") + " = ? AND " + o("settled") + " = ?";
    // Both flags must be off, the order's own `completed` and `settled`.
    params.emplace_back(false);
    params.emplace_back(false);
    // A settled payment drops the order; one without a payment stays.
    where += " AND (p.paynum IS NULL OR p.paysettldt = ?)";
    params.emplace_back(Date());
    // The outer query can't see `p`, so the absence of a payment is carried out to it as
    // `q_nopay`. It isn't a field of the layout and doesn't reach the work table.
    const std::string inner = "SELECT " + select +
                              ", CASE WHEN p.paynum IS NULL THEN 1 ELSE 0 END AS q_nopay FROM " +
                              sources.from() + where;

    std::string outerWhere;
    // An order due today counts as overdue.
    if (choices.overdueOnly) {
        outerWhere = " WHERE " + due() + " <= ?";
        params.emplace_back(today);
    }
    // This is the last part of the text that adds a parameter, so it is built after the overdue
    // filter. The order number makes the sequence definite within one date.
    const std::string order = choices.orderByDate
                                  ? dateTextOrder(dialect, "q.date_var", params) + ", q.ordernum"
                                  : due() + ", q.ordernum";
    return {"SELECT " + columns + " FROM (" + inner + ") q" + outerWhere + " ORDER BY " + order,
            std::move(params)};
}

// The returned count tells the screen whether there is anything to hand to a custom program.
int64_t buildOverdueOrders(core::Session& session, const OverdueOrdersChoices& choices,
                           Date today) {
    const SelectionSql select = overdueOrdersSelect(session, choices, today);
    return openWorkTable(session, kOverdueOrders, select.sql, select.params).recordCount();
}

// One query level is enough because the due date isn't stored in this work table; the layout and
// the export each work it out. The difference between collected and total is tested by its
// absolute value, so an overpaid order is listed as well as an underpaid one.
int64_t buildTallipayOrders(core::Session& session, const TallipayChoices& choices) {
    const platform::Dialect& dialect = dialectOf(session);
    const Sources sources(session);
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kTallipayOrders);
    const auto o = [&](std::string_view field) {
        return core::columnOf(sources.orders, "o", field);
    };
    const auto t = [&](std::string_view field) {
        return core::columnOf(sources.terms, "t", field);
    };
    // Unlike the overdue selection, the description has to match in full and the lowest record
    // number wins. The days are looked up even for an order without a payment.
    const std::string termsDays = "COALESCE((SELECT " + t("days") + " FROM " +
                                  core::sqlSource(sources.terms) + " t WHERE " + t("termsdesc") +
                                  " = " + o("termsdesc") + " ORDER BY t._recno " +
                                  dialect.limit(1) + "), 0)";
    // The select list adds no parameters, so the list below can start with the date range.
    const std::string select = innerSelect(
        *layout, sources, {{"days", termsDays}, {"collected", "COALESCE(p.collected, 0)"}});
    std::vector<Value> params;
    std::string where = " WHERE " + o("odr_date") + " >= ? AND " + o("odr_date") + " <= ?";
    params.emplace_back(choices.begin);
    params.emplace_back(choices.end);
    prefixCondition(dialect, o("sales_id"), choices.salesId, where, params);
    prefixCondition(dialect, o("advert"), choices.advert, where, params);
    where += " AND " + o("odr_status") + " <> 'D' AND " + o("odr_type") + " = 'S'";
    where += " AND (p.paynum IS NULL OR p.paysettldt = ?)";
    params.emplace_back(Date());
    // Money columns hold whole cents: within half a cent they are equal on either engine.
    where += " AND ABS(COALESCE(p.collected, 0) - " + o("odr_total") + ") >= 0.005";
    // The sort's parameter follows those of all the tests, so this call has to stay after the last
    // condition.
    const std::string order = dateTextOrder(dialect, o("odr_date"), params) + ", " + o("ordernum");
    const std::string sql =
        "SELECT " + select + " FROM " + sources.from() + where + " ORDER BY " + order;
    Table& table = openWorkTable(session, kTallipayOrders, sql, params);
    return table.recordCount();
}

namespace {

/// The export rows of a report work table open under `source`: its columns by name, with
/// `due_date` (the basis date plus `days`) and `balance` (`odr_total` less `collected`).
Table& exportRows(core::Session& session, std::string_view source, std::string_view name,
                  std::string_view basis) {
    const platform::Dialect& dialect = dialectOf(session);
    // The rows come from the finished work table and not from a new selection, so the export shows
    // what the report showed even if orders have changed since.
    Table* rows = session.area(source);
    if (rows == nullptr) {
        throw std::logic_error("the report table " + std::string(source) + " is not open");
    }
    std::shared_ptr<const platform::TableSchema> layout = session.store().registry().layout(name);
    std::vector<Value> params;
    std::string columns;
    // The layout decides which columns are exported and in what order. Only two names are
    // calculated; any other must be a column of the source table.
    for (const FieldDef& field : layout->fields()) {
        std::string expression;
        if (field.name == "due_date") {
            expression = plusDays(dialect, core::columnOf(*rows, "r", basis),
                                  core::columnOf(*rows, "r", "days"), params);
        } else if (field.name == "balance") {
            // The balance is negative when more was collected than the order's total.
            expression = core::columnOf(*rows, "r", "odr_total") + " - " +
                         core::columnOf(*rows, "r", "collected");
        } else {
            expression = core::columnOf(*rows, "r", field.name);
        }
        columns += (columns.empty() ? "" : ", ") + expression;
    }
    // The work table was filled in report order, so sorting by its record number keeps that order
    // in the export.
    return openWorkTable(
        session, name,
        "SELECT " + columns + " FROM " + core::sqlSource(*rows) + " r ORDER BY r._recno", params);
}

}  // namespace

// The basis given here should be the one used for the build, since it decides which date
// `due_date` is counted from.
Table& overdueOrdersExportRows(core::Session& session, bool shipDateBasis) {
    return shipDateBasis
               ? exportRows(session, kOverdueOrders, kOverdueExport, "fxshipdate")
               : exportRows(session, kOverdueOrders, kOverdueExportByOrderDate, "odr_date");
}

Table& tallipayOrdersExportRows(core::Session& session) {
    return exportRows(session, kTallipayOrders, kTallipayExport, "odr_date");
}

// Only the item with the lowest record number counts: an order whose second line is "2NDPAY" gives
// false, as does an order without lines. Case and surrounding blanks make no difference.
bool tallipay_order(core::Session& session, int64_t ordernum) {
    Table& items = core::storedTable(session, "items");
    std::vector<Value> params{Value(ordernum)};
    const std::string sql = "SELECT " + core::columnOf(items, "i", "item") + " FROM " +
                            core::sqlSource(items) + " i WHERE " +
                            core::columnOf(items, "i", "ordernum") + " = ? ORDER BY i._recno " +
                            dialectOf(session).limit(1);
    auto statement = items.database().connection().prepare(sql);
    statement->bindAll(params);
    if (!statement->step()) {
        return false;
    }
    return platform::upper(platform::alltrim(statement->columnText(0))) == "2NDPAY";
}

// --- the screens ----------------------------------------------------------------------------

namespace {

// A setting held as text is read as client 0 instead of being converted.
int clientCode(core::Session& session) {
    const Value code = config::rowValue(session, "switches", "clinum");
    return code.isText() ? 0 : static_cast<int>(platform::integerOf(code));
}

// Text is cut to the width of the key field, so an overlong entry is searched for by its first
// characters.
std::string keyText(std::string_view text, int width) {
    std::string out = platform::upper(std::string(text));
    if (static_cast<int>(out.size()) > width) {
        out.resize(static_cast<size_t>(width));
    }
    return out;
}

// This is for display only. The selections get the stored text itself, where an empty one means no
// filter; passing "All" to them would search for keys that begin with that word.
std::string orAll(const std::string& text) {
    const std::string trimmed = platform::alltrim(text);
    return trimmed.empty() ? std::string("All") : trimmed;
}

const char* modeText(reports::frame::ReportScreen::Output output) {
    return output == reports::frame::ReportScreen::Output::Print ? "PRINT" : "PREVIEW";
}

}  // namespace

OrderReportScreen::OrderReportScreen(core::Session& session, core::ReportRange opening)
    : ReportScreen(session, opening, reports::frame::kAllFrom1980),
      m_notitles(config::rowLogical(session, "cfg", "notitles")) {}

void OrderReportScreen::setSalesId(std::string_view text) {
    m_salesId = keyText(text, kSalesIdWidth);
}

void OrderReportScreen::setAdvert(std::string_view text) {
    m_advert = keyText(text, kSourceKeyWidth);
}

// The lookup module hands its result back through the session variable `itemvalue`. A cancelled
// lookup, a missing value or a blank one leaves the present source key as it was.
void OrderReportScreen::sourceKeyLookup() {
    guarded([this] {
        core::Session& s = session();
        // The variable is cleared first, so a value left from an earlier lookup can't be taken for
        // the user's choice.
        s.setMemvar("itemvalue", Value(std::string()));
        if (!s.modules.run(s, "advtlkup")) {
            return;
        }
        const Value* chosen = s.memvar("itemvalue");
        const std::string key =
            chosen != nullptr && chosen->isText() ? platform::alltrim(chosen->text()) : "";
        if (!key.empty()) {
            setAdvert(key);
        }
    });
}

std::string OrderReportScreen::salesIdValue() const {
    return orAll(m_salesId);
}

std::string OrderReportScreen::advertValue() const {
    return orAll(m_advert);
}

// m_tallipayShown is worked out from m_clientCode, and C++ initialises members in the order of
// their declaration, so the class must declare m_clientCode first.
OverdueOrdersReport::OverdueOrdersReport(core::Session& session)
    : OrderReportScreen(session, core::ReportRange::All),
      m_clientCode(clientCode(session)),
      m_tallipayShown(m_clientCode == kTallipayClient) {
    // The screen opens with no begin date: orders not yet shipped are then listed too.
    keepDates(Date(), session.clock().today());
}

// The work table is built first and the run then describes how to print and export it. A missing
// end date stops everything before the earlier work table is touched.
std::optional<reports::frame::ReportRun> OverdueOrdersReport::buildReport(Output output) {
    if (!requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    // Dates and filters are written into a copy, so m_choices keeps only what the user set on the
    // screen.
    OverdueOrdersChoices choices = m_choices;
    choices.begin = begdate();
    choices.end = enddate();
    choices.salesId = salesId();
    choices.advert = advert();
    const int64_t count = buildOverdueOrders(s, choices, s.clock().today());
    reports::frame::ReportRun run;
    run.rowsAlias = std::string(kOverdueOrders);
    run.layout =
        std::string(choices.orderByDate ? kOverdueOrdersByDateLayout : kOverdueOrdersLayout);
    run.values = {{"salesid", Value(salesIdValue())}, {"advert", Value(advertValue())}};
    run.noRowsText = std::string(kNoMatchingOrders);
    run.exportFile = std::string(kOverdueExportName);
    const bool shipBasis = choices.shipDateBasis;
    // The closure copies the basis because it may run later, when the screen's choice has changed.
    // It relies on the work table still being open, and exportRows throws if it isn't.
    run.exportRows = [shipBasis](core::Session& session) -> Table& {
        return overdueOrdersExportRows(session, shipBasis);
    };
    // The custom program is looked for only when there are rows; an empty selection goes straight
    // on with its message.
    if (count > 0) {
        // The client program finds the finished work table selected, in its order.
        const std::string selected = s.selected();
        s.select(kOverdueOrders);
        s.area(kOverdueOrders)->goTop();
        // The values are passed by position. The sixth is 1 for the sort by date and 2 for the
        // sort by due date, and the two filters are given as shown, with "All" for none.
        const bool ran = core::Check_For_Custom_Code(
            s, kOverdueOrdersHook, m_clientCode,
            {Value(choices.begin), Value(choices.end), Value(salesIdValue()), Value(advertValue()),
             Value(std::string(m_tallipayOnly ? kTallipaySubtitle : std::string_view())),
             Value(int64_t{choices.orderByDate ? 1 : 2}), Value(std::string(modeText(output)))});
        // The hook ran with the report table selected, so the area selected before is put back
        // whether or not a program was found.
        s.select(selected);
        if (ran) {
            // Once a custom program has run, the built-in layout is withdrawn from the run.
            run.layout.clear();
        }
    }
    return run;
}

TallipayOrdersReport::TallipayOrdersReport(core::Session& session)
    : OrderReportScreen(session, core::ReportRange::MonthToDate) {}

// The output mode has no effect here, since this report calls no custom program.
std::optional<reports::frame::ReportRun> TallipayOrdersReport::buildReport(Output) {
    if (!requireEnddate()) {
        return std::nullopt;
    }
    (void)buildTallipayOrders(
        session(),
        {.begin = begdate(), .end = enddate(), .salesId = salesId(), .advert = advert()});
    reports::frame::ReportRun run;
    run.rowsAlias = std::string(kTallipayOrders);
    run.layout = std::string(kTallipayOrdersLayout);
    run.values = {{"salesid", Value(salesIdValue())}, {"advert", Value(advertValue())}};
    run.noRowsText = std::string(kNoMatchingOrders);
    run.exportFile = std::string(kTallipayExportName);
    run.exportRows = [](core::Session& session) -> Table& {
        return tallipayOrdersExportRows(session);
    };
    return run;
}

void overdue_orders_report(core::Session& session) {
    // The screen lives on this function's stack, so it exists only until `show` returns, and
    // nothing may keep a reference to it.
    OverdueOrdersReport screen(session);
    session.screens().show(screen);
}

void tallipay_orders_report(core::Session& session) {
    TallipayOrdersReport screen(session);
    session.screens().show(screen);
}

namespace {

platform::ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made =
        platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.thousands = true;
    return made;
}

platform::ReportColumn nameColumn() {
    platform::ReportColumn made = platform::fieldColumn("Name", "", 120);
    made.name = "name";
    made.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::alltrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::alltrim(platform::textOf(row.get("firstname"))));
    };
    return made;
}

platform::ReportColumn balanceColumn() {
    // The balance isn't stored in the work table. The column is given a name so that the group and
    // report totals can refer to it like a field.
    platform::ReportColumn made = moneyColumn("Balance", "", 64);
    made.name = "balance";
    made.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(platform::decimalOf(row.get("odr_total")) -
                     platform::decimalOf(row.get("collected")));
    };
    return made;
}

/// The report values line: the range, the salesperson and the source key.
platform::TextLine selectionLine() {
    return platform::TextLine{.compute = [](const platform::ReportValues& values) {
        const auto text = [&](const char* name) {
            // A value that wasn't supplied leaves its place in the line empty. Dates are turned
            // into month/day/year text, and other values are printed as text.
            const auto found = values.find(name);
            if (found == values.end()) {
                return std::string();
            }
            return found->second.isDate() ? found->second.date().toMdy()
                                          : platform::textOf(found->second);
        };
        return "From " + text("begdate") + " to " + text("enddate") +
               "   Sales ID: " + text("salesid") + "   Source Key: " + text("advert");
    }};
}

platform::ReportLayout receivableLayout(std::string_view name, bool byDate) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Accounts Receivable Report"}, selectionLine()};
    layout.columns = {
        platform::fieldColumn("Order #", "ordernum", 50),
        nameColumn(),
        platform::fieldColumn("Phone", "phone", 76),
        platform::fieldColumn("Ordered", "odr_date", 58),
        platform::fieldColumn("Shipped", "fxshipdate", 58),
        platform::fieldColumn("Terms", "termsdesc", 60),
        platform::fieldColumn("Days", "days", 30),
        platform::fieldColumn("Due", "datedue", 58),
        moneyColumn("Total", "odr_total", 64),
        moneyColumn("Collected", "collected", 64),
        balanceColumn(),
    };
    // Grouping needs equal due dates to stand next to each other, which holds only when the
    // selection is sorted by due date. In order-date sequence the same due date could start
    // several groups, so that version has none.
    if (!byDate) {
        layout.groups = {platform::GroupLevel{
            .field = "datedue",
            .header =
                [](const platform::Record& row, const platform::ReportValues&) {
                    return "Due " + dateValue(row.get("datedue")).toMdy();
                },
            .totals = {{"odr_total", platform::Aggregate::Sum},
                       {"collected", platform::Aggregate::Sum},
                       {"balance", platform::Aggregate::Sum}},
        }};
    }
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum},
                     {"collected", platform::Aggregate::Sum},
                     {"balance", platform::Aggregate::Sum}};
    return layout;
}

}  // namespace

void registerOverdueOrdersLayouts(platform::ReportCatalog& catalog) {
    // The flag must agree with the choice that buildReport makes: the layout without groups goes
    // with the sort by date.
    catalog.add(receivableLayout(kOverdueOrdersByDateLayout, true));
    catalog.add(receivableLayout(kOverdueOrdersLayout, false));
    platform::ReportLayout layout;
    layout.name = std::string(kTallipayOrdersLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Tallipay Orders Report"}, selectionLine()};
    platform::ReportColumn due = platform::fieldColumn("Due", "", 58);
    due.name = "due_date";
    // This follows the rule that plusDays applies in the export: order date plus terms days, with
    // an empty order date left empty.
    due.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const Date ordered = dateValue(row.get("odr_date"));
        return Value(ordered.isEmpty() ? ordered
                                       : ordered.addDays(platform::integerOf(row.get("days"))));
    };
    layout.columns = {
        platform::fieldColumn("Order #", "ordernum", 50),
        nameColumn(),
        platform::fieldColumn("Phone", "phone", 76),
        platform::fieldColumn("Ordered", "odr_date", 58),
        platform::fieldColumn("Days", "days", 30),
        std::move(due),
        moneyColumn("Total", "odr_total", 64),
        moneyColumn("Collected", "collected", 64),
        balanceColumn(),
    };
    // The money totals cover the same three columns as in the receivable layouts, `balance` being
    // found by the name that balanceColumn gives it.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum},
                     {"collected", platform::Aggregate::Sum},
                     {"balance", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::receivables
