/*
 * Builds the zero-value order report and the report of zero-value orders by reason, with their
 * spreadsheet copies. Each `buildReport` declares a selection, lets `fillWorkTable` store its
 * rows, and returns a run that names the work table and layout. The export callbacks run later and
 * find the work table again by its alias in the session, then copy chosen columns into an export
 * table. Reason codes become text through one label list, used both by `zeroValueReason` and by
 * the SQL that labels the work table.
 */
#include "reports/operations/zero_value.h"

#include <array>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/tables.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/associates.h"

namespace quorvane::reports::operations {

using platform::Value;

namespace {

// The position is the code: the first label belongs to code 1, the ninth to code 9. Reordering or
// inserting labels would rename the codes already stored with orders; a further label can only go
// at the end.
constexpr std::array<std::string_view, 9> kReasons = {
    "Damage",        "Quality Concern",           "Defective",
    "Short Shipped", "Never Received",            "Bad Address",
    "Complimentary Merchandise", "Recived Wrong Merchandise", "Other",
};
// Stands for a code outside the list, in the function and in the SQL alike.
constexpr std::string_view kNoReason = "No Reason Given";

// Takes the dialect from the work store's connection; it serves the sales ID and key tests and the
// integer form of the summed count.
const platform::Dialect& workDialect(core::Session& session) {
    return session.store().work().connection().dialect();
}

/// The spreadsheet copy of a work table: `columns` (name as copied, column as SQL) in the
/// stored order of the selection.
platform::Table& copyInStoredOrder(core::Session& session, const std::string& rowsAlias,
                                   const std::vector<std::pair<platform::FieldDef, std::string>>& columns,
                                   const std::string& tail = {}) {
    // The area is dereferenced without a test, so the work table must still be open under this
    // alias.
    platform::Table& rows = *session.area(rowsAlias);
    // Field definitions and SQL expressions are collected in one pass, which keeps the nth
    // expression under the nth field.
    std::vector<platform::FieldDef> fields;
    std::string select;
    for (const auto& [field, sql] : columns) {
        fields.push_back(field);
        select += (select.empty() ? "" : ", ") + sql;
    }
    // `tail` follows the table name directly, so it must begin with a space. It replaces the
    // default sort by ordinal, which leaves a caller that passes one in charge of its own
    // ordering.
    return sales::fillFieldsTable(
        session, frame::kFrameExportRows, std::move(fields),
        "SELECT " + select + " FROM " + sales::workSql(session, rows) +
            (tail.empty() ? " ORDER BY " + std::string(frame::kOrdinalColumn) : tail),
        {});
}

/// A work-table field under its own name, read as its column.
std::pair<platform::FieldDef, std::string> copied(const platform::Table& rows,
                                                  std::string_view name) {
    const platform::FieldDef& field = core::fieldOf(rows, name);
    return {field, field.column()};
}

}  // namespace

std::string zeroValueReason(int64_t code) {
    // The range test comes before the subtraction and the cast, so 0, negative codes and 10 give
    // the "no reason" text instead of indexing outside the list. Code 9 reads index 8, "Other".
    if (code >= 1 && code <= static_cast<int64_t>(kReasons.size())) {
        return std::string(kReasons[static_cast<size_t>(code - 1)]);
    }
    return std::string(kNoReason);
}

// --- Zero Value ------------------------------------------------------------------------------

ZeroValueScreen::ZeroValueScreen(core::Session& session) : TypedKeyReportScreen(session) {}

void ZeroValueScreen::help(std::string_view module) {
    // The lambda holds a view of the module name, not a copy, so the text must stay alive until
    // `guarded` has run it.
    guarded([this, module] { (void)session().modules.run(session(), module); });
}

std::optional<frame::ReportRun> ZeroValueScreen::buildReport(Output) {
    core::Session& s = session();
    const platform::Dialect& dialect = workDialect(s);
    // The trimmed copies are for the selection only; the report values below carry the texts as
    // typed.
    const std::string typedId = platform::alltrim(salesId());
    const std::string key = platform::alltrim(advert());

    // Every column of the order; the work table's further columns stay blank.
    std::vector<std::string> columns;
    std::string select;
    // Names and expressions come from the same loop, so each order field lands in the work column
    // of its own name. The first gets "o." and later ones ", o.", which gives a list without a
    // stray comma.
    for (const platform::FieldDef& field : order_entry::ordersFields()) {
        columns.push_back(field.name);
        select += (select.empty() ? "o." : ", o.") + field.column();
    }
    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kZeroValueRows);
    declaration.order = "odr_date";
    declaration.select = [&](const frame::SelectionSource& source) {
        // An order qualifies by type "Z" or by its `zerovalue` flag, so a flagged order of another
        // type is listed too. The date, live-order, sales ID and key tests then narrow that set.
        frame::SqlConditions where;
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        where.add("o.odr_type = ? OR o.zerovalue", {Value("Z")});
        frame::addLiveOrderTest(where, "o");
        frame::addSalesIdTest(where, dialect, "o.sales_id", typedId);
        // The banner text in the key box means no limit by key. Other text is a prefix: "AB" also
        // finds orders whose key is "AB12".
        if (key != sales::kAllBanner) {
            frame::addPrefixTest(where, dialect, "o.advert", key);
        }
        frame::Selection selection;
        selection.columns = columns;
        selection.select = select;
        selection.from = "FROM " + source.orders + " o" + where.where();
        selection.params = where.params();
        selection.order = "o._recno";
        return selection;
    };
    (void)fillWorkTable(declaration);

    frame::ReportRun run;
    // The table returned by `fillWorkTable` is not kept; from here on the rows are reached through
    // this alias.
    run.rowsAlias = std::string(kZeroValueRows);
    run.layout = std::string(kZeroValueLayout);
    run.printWithoutDialog = true;
    run.values["sales_id"] = Value(salesId());
    run.values["advert"] = Value(advert());
    run.exportFile = "Zero Value.XLS";
    // The order total stands a second time after the tax.
    run.exportRows = [](core::Session& session) -> platform::Table& {
        // Looked up when the export runs, so the callback depends on no local of `buildReport`.
        const platform::Table& rows = *session.area(kZeroValueRows);
        std::vector<std::pair<platform::FieldDef, std::string>> out;
        for (const char* name :
             {"ordernum", "odr_date", "odr_total", "custnum", "advert", "subtotal", "tax"}) {
            out.push_back(copied(rows, name));
        }
        // A copy, because only the name in the export changes. The SQL expression is taken from
        // the original definition, since the work table has no column `odr_total2`.
        platform::FieldDef again = core::fieldOf(rows, "odr_total");
        again.name = "odr_total2";
        out.emplace_back(again, core::fieldOf(rows, "odr_total").column());
        return copyInStoredOrder(session, std::string(kZeroValueRows), out);
    };
    return run;
}

// --- Zero Value Reasons ------------------------------------------------------------------------

ZeroValueReasonsScreen::ZeroValueReasonsScreen(core::Session& session)
    : frame::ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::MonthToDate,
                                                     .all = core::kAllBegin1980}) {}

void ZeroValueReasonsScreen::help(std::string_view module) {
    guarded([this, module] { (void)session().modules.run(session(), module); });
}

std::optional<frame::ReportRun> ZeroValueReasonsScreen::buildReport(Output) {
    core::Session& s = session();
    const std::string comments = core::sqlSource(core::storedTable(s, "custcmts"));

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kZeroReasonsRows);
    declaration.order = "reason";
    declaration.select = [&](const frame::SelectionSource& source) {
        // Narrower than the other report: only type "Z" counts here, so an order that merely
        // carries the `zerovalue` flag is not listed. Status "D" is left out.
        frame::SqlConditions where;
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        where.add("o.odr_type = ?", {Value("Z")});
        where.add("o.odr_status <> ?", {Value("D")});
        frame::Selection selection;
        // Nine names for nine expressions, matched by position; `count` receives the constant 1 so
        // that summing it counts rows. The join to the comments is an inner one: an order with two
        // comments gives two rows and adds 2, an order without comments gives none. `reason` is
        // absent because `afterAll` fills it.
        selection.columns = {"ordernum", "custnum",  "odr_date",   "odr_type", "sales_id",
                             "reas_type", "comments", "custcmtnum", "count"};
        selection.select =
            "o.ordernum, o.custnum, o.odr_date, o.odr_type, o.sales_id, o.reas_type, "
            "m.comments, m.custcmtnum, 1";
        selection.from = "FROM " + source.orders + " o JOIN " + comments +
                         " m ON m.ordernum = o.ordernum" + where.where();
        selection.params = where.params();
        selection.order = "o._recno, m._recno";
        return selection;
    };
    // The labels of the codes, one statement over the whole table.
    declaration.afterAll = [](const frame::PostStep& step) {
        // Produces " WHEN 1 THEN ? WHEN 2 THEN ?" and so on up to 9. The code numbers come from
        // the loop, while the labels travel as parameters in the same order.
        std::string cases;
        std::vector<Value> params;
        for (size_t code = 1; code <= kReasons.size(); ++code) {
            cases += " WHEN " + std::to_string(code) + " THEN ?";
            params.emplace_back(std::string(kReasons[code - 1]));
        }
        // Belongs to the closing ELSE and must therefore be added after the loop. A `reas_type` of
        // 0, 12 or NULL matches no WHEN and ends up with this text.
        params.emplace_back(std::string(kNoReason));
        (void)step.exec("UPDATE " + step.workTable + " SET reason = CASE reas_type" + cases +
                            " ELSE ? END",
                        params);
    };
    (void)fillWorkTable(declaration);

    frame::ReportRun run;
    run.rowsAlias = std::string(kZeroReasonsRows);
    run.layout = std::string(kZeroReasonsLayout);
    run.summaryOnly = m_detsumm == 1;
    run.exportFile = "Zero Value Reasons.XLS";
    // Copied into a plain bool so that the callback holds the value itself; `run` is returned to
    // the caller, and a reference to it or to the screen could outlive its object.
    const bool summary = run.summaryOnly;
    run.exportRows = [summary](core::Session& session) -> platform::Table& {
        const platform::Table& rows = *session.area(kZeroReasonsRows);
        if (summary) {
            // The summary export has one row per reason. Three work rows for "Damage" and one for
            // "Defective" give two rows with `orders` 3 and 1. The tail groups and sorts by
            // reason, because a grouped row has no single ordinal to sort by.
            const platform::FieldDef reason = core::fieldOf(rows, "reason");
            return copyInStoredOrder(
                session, std::string(kZeroReasonsRows),
                {{reason, reason.column()},
                 {platform::FieldDef{"orders", 'N', 10, 0},
                  workDialect(session).integerOf("SUM(" + core::fieldOf(rows, "count").column() +
                                                 ")")}},
                " GROUP BY " + reason.column() + " ORDER BY " + reason.column());
        }
        // The detail export cuts the comment in SQL to the same constant that sets the width of
        // the target field, so the text fits the field.
        const platform::FieldDef& text = core::fieldOf(rows, "comments");
        return copyInStoredOrder(
            session, std::string(kZeroReasonsRows),
            {copied(rows, "ordernum"), copied(rows, "odr_date"), copied(rows, "custnum"),
             copied(rows, "sales_id"),
             {platform::FieldDef{"comments", 'C', static_cast<int>(kZeroReasonCommentWidth), 0},
              "SUBSTR(" + text.column() + ", 1, " + std::to_string(kZeroReasonCommentWidth) +
                  ")"}});
    };
    return run;
}

// --- launchers, modules and layouts --------------------------------------------------------

void zerorep(core::Session& session) {
    // Lives on the stack for the length of `show`; nothing may hold on to the screen afterwards.
    ZeroValueScreen screen(session);
    session.screens().show(screen);
}

void zreasrep(core::Session& session) {
    ZeroValueReasonsScreen screen(session);
    session.screens().show(screen);
}

void registerZeroValueModules(core::Modules& modules) {
    // Registered under the form's own name; the arguments passed to the module are ignored.
    modules.add(ZeroValueScreen::kFormName,
                [](core::Session& session, const std::vector<Value>&) { zerorep(session); });
    modules.add(ZeroValueReasonsScreen::kFormName,
                [](core::Session& session, const std::vector<Value>&) { zreasrep(session); });
}

namespace {

platform::TextLine centred(std::string text) {
    return platform::TextLine{.text = std::move(text), .alignment = platform::Alignment::Center};
}

platform::ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    // Starts from an ordinary field column and changes only the number format, so 1234.5 appears
    // with two decimals and a thousands separator.
    platform::ReportColumn column =
        platform::fieldColumn(std::move(caption), std::move(field), width);
    column.format.decimals = 2;
    column.format.thousands = true;
    return column;
}

}  // namespace

void registerZeroValueLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout orders;
    // Must equal the name that `buildReport` puts into `run.layout`, as the layout is chosen by
    // name.
    orders.name = std::string(kZeroValueLayout);
    orders.page.orientation = platform::Orientation::Landscape;
    orders.title = {centred(std::string(kZeroValueTitle)), centred("{begdate} to {enddate}")};
    orders.columns = {column("Order #", "ordernum", 70),     column("Date", "odr_date", 62),
                      column("Type", "odr_type", 34),        column("Cust#", "custnum", 60),
                      column("Sales ID", "sales_id", 48),    column("Source Key", "advert", 70),
                      moneyColumn("Subtotal", "subtotal", 70), moneyColumn("Tax", "tax", 60),
                      moneyColumn("Total", "odr_total", 70)};
    // The count is taken over order numbers, the three amounts are summed; the other columns have
    // no total.
    orders.totals = {{"ordernum", platform::Aggregate::Count},
                     {"subtotal", platform::Aggregate::Sum},
                     {"tax", platform::Aggregate::Sum},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(orders));

    platform::ReportLayout reasons;
    reasons.name = std::string(kZeroReasonsLayout);
    reasons.title = {centred(std::string(kZeroReasonsHeading)),
                     centred(std::string(kZeroReasonsSubheading)),
                     centred("{begdate} to {enddate}")};
    reasons.columns = {column("Order #", "ordernum", 66),   column("Date", "odr_date", 62),
                       column("Cust#", "custnum", 56),      column("Sales ID", "sales_id", 48),
                       column("Comments", "comments", 250), column("Count", "count", 40)};
    // Groups by the same field that `buildReport` names as the work table's order, so that rows of
    // one reason stand together and form a single group.
    platform::GroupLevel reason;
    reason.field = "reason";
    reason.caption = "Reason:";
    // The footer repeats the reason next to the group's sum, without the trailing blanks of the
    // stored field.
    reason.footer = [](const platform::Record& row, const platform::ReportValues&) {
        return platform::rtrim(platform::textOf(row.get("reason")));
    };
    reason.totals = {{"count", platform::Aggregate::Sum}};
    // The level is copied into the layout here, so its caption, footer and totals have to be set
    // before this line.
    reasons.groups = {reason};
    // The same sum once more over the whole report, next to the one of each reason group.
    reasons.totals = {{"count", platform::Aggregate::Sum}};
    catalog.add(std::move(reasons));
}

}  // namespace quorvane::reports::operations
