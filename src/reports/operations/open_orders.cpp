/*
 * Lists processed orders that still miss a step, chosen by one of four options, grouped by print
 * batch. The option decides the date column, the blank or filled marks and the archive visit;
 * buildReport gathers the matching orders in one work table and returns a run whose export is
 * either a row per batch or a row per order. Each work row carries a count of 1, which the batch
 * export adds up. The option's caption travels to the layout's title under the value name
 * includeorders, so both ends must keep that name.
 */
#include "reports/operations/open_orders.h"

#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "payments/payment_helpers.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/associates.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Value;

namespace {

/// The columns of the spreadsheet copy of every order, in order (`shipvia` as its name).
const std::vector<std::string> kDetailCopy = {"ordernum",  "lastname", "firstname", "odr_type",
                                              "odr_date",  "odr_total", "psprtdate", "shipvia",
                                              "fxshipdate", "odrstatus"};

/// The conditions of one pass: the fixed exclusions, then the option's date and marks.
frame::SqlConditions openOrderConditions(OpenOrdersChoice choice,
                                         const frame::SelectionSource& source) {
    // Blank dates are tested with = and <> against an empty date value. A column holding NULL
    // would pass neither test, so these options rely on the columns holding an empty date.
    const Value empty{Date()};
    frame::SqlConditions where;
    frame::addLiveOrderTest(where, "o");
    where.add("o.odr_type <> ?", {Value(std::string("R"))});
    where.add("o.processed = ?", {Value(true)});
    // Each option adds its own date test, so a new option needs one too, or it would ignore the
    // dates on the screen.
    switch (choice) {
        case OpenOrdersChoice::NoPackingSlip:
            // Uses the order date because this option asks for a blank slip date, and a blank date
            // cannot be placed in a range.
            frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
            where.add("o.psprtdate = ?", {empty});
            break;
        // Both marks must be blank: a tracking number or a ship date alone already takes the order
        // out of this list.
        case OpenOrdersChoice::PrintedNotShipped:
            frame::addDateTest(where, "o.psprtdate", source.begdate, source.enddate);
            where.add("o.psprtdate <> ?", {empty});
            where.add("o.shiptrack = ''");
            where.add("o.fxshipdate = ?", {empty});
            break;
        // Does not look at shipping, so it also finds the orders listed under ShippedNotSentToPos
        // for the same dates.
        case OpenOrdersChoice::NotSentToPos:
            frame::addDateTest(where, "o.psprtdate", source.begdate, source.enddate);
            where.add("o.senttopos = ?", {empty});
            break;
        // Both shipping marks must be filled. An order with a tracking number but no ship date is
        // neither here nor under PrintedNotShipped.
        case OpenOrdersChoice::ShippedNotSentToPos:
            frame::addDateTest(where, "o.psprtdate", source.begdate, source.enddate);
            where.add("o.senttopos = ?", {empty});
            where.add("o.shiptrack <> ''");
            where.add("o.fxshipdate <> ?", {empty});
            break;
    }
    return where;
}

/// The spreadsheet copy of the summary: one row per print batch with its order count and
/// the sum of its order totals.
platform::Table& batchCopy(core::Session& session, const std::string& rowsSql) {
    const platform::Dialect& d = session.store().work().connection().dialect();
    // The three fields match the selected values by position. The column count goes through
    // sqlIdentifier because it shares its name with an SQL function. Batch 12 with two orders of
    // 40.00 and 10.50 gives the row 12, 2, 50.50.
    return sales::fillFieldsTable(
        session, frame::kFrameExportRows,
        {{"batch_number", 'N', 10, 0}, {"count", 'N', 10, 0}, {"total", 'N', 14, 2}},
        "SELECT t.psbatchnum, " + d.integerOf("SUM(t." + platform::sqlIdentifier("count") + ")") + ", " +
            frame::money(d, frame::sumCents(d, "t.odr_total")) + " FROM " + rowsSql +
            " t GROUP BY t.psbatchnum ORDER BY t.psbatchnum",
        {});
}

/// The spreadsheet copy of every order, in the report's order, its ship method by name.
platform::Table& orderCopy(core::Session& session, platform::Table& rows,
                           const std::string& rowsSql) {
    platform::Connection& connection = session.store().work().connection();
    std::vector<Value> params;
    // Ship method names come from a function and not from a joined table, so they are put into the
    // query as a CASE with one branch per method found.
    std::string shipName = "CASE t.shipvia";
    {
        // DISTINCT limits the name lookup to one per method, however many orders use it. The block
        // ends the statement's life before the export table is filled.
        auto st = connection.prepare("SELECT DISTINCT t.shipvia FROM " + rowsSql + " t");
        while (st->step()) {
            const int64_t method = st->columnInt(0);
            // Code and name are bound in the order of their placeholders. Methods 3 and 7 give two
            // WHEN ? THEN ? branches and four parameters: 3, its name, 7, its name.
            shipName += " WHEN ? THEN ?";
            params.emplace_back(method);
            params.emplace_back(payments::ShipViaCo(session, method));
        }
    }
    // A CASE needs at least one WHEN, so with no rows a constant branch keeps the SQL valid. A
    // code without a branch gives an empty name.
    shipName += params.empty() ? " WHEN 0 THEN '' ELSE '' END" : " ELSE '' END";
    std::vector<platform::FieldDef> fields;
    std::string select;
    for (const std::string& column : kDetailCopy) {
        if (column == "shipvia") {
            // The work table holds a numeric code, so the copy needs a text field of its own in
            // place of the source definition.
            fields.push_back(platform::FieldDef{"shipvia", 'C', 30, 0});
            // Adds the comma without a check, which works because shipvia is not the first entry
            // of kDetailCopy. Moved to the front, it would break the SELECT.
            select += ", " + shipName;
            continue;
        }
        const platform::FieldDef& field = core::fieldOf(rows, column);
        fields.push_back(field);
        select += (select.empty() ? "t." : ", t.") + field.column();
    }
    // The CASE holds the statement's only placeholders, so params can be passed as built. The
    // ordinal column settles the order of rows with the same batch and order number.
    return sales::fillFieldsTable(session, frame::kFrameExportRows, std::move(fields),
                                  "SELECT " + select + " FROM " + rowsSql +
                                      " t ORDER BY t.psbatchnum, t.ordernum, t." +
                                      std::string(frame::kOrdinalColumn),
                                  params);
}

}  // namespace

std::string_view openOrdersCaption(OpenOrdersChoice choice) {
    switch (choice) {
        case OpenOrdersChoice::NoPackingSlip:
            return "No packing slip printed";
        case OpenOrdersChoice::PrintedNotShipped:
            return "PS was printed but order was not shipped";
        case OpenOrdersChoice::NotSentToPos:
            return "Not sent to the POS";
        case OpenOrdersChoice::ShippedNotSentToPos:
            return "Shipped but not sent to POS";
    }
    // Reached only by a value outside the four options; the caption is then empty.
    return {};
}

OpenOrdersScreen::OpenOrdersScreen(core::Session& session)
    : frame::ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::All,
                                                     .all = core::kAllBegin1980,
                                                     .emptyBegin = true}) {}

std::optional<frame::ReportRun> OpenOrdersScreen::buildReport(Output output) {
    (void)output;
    core::Session& s = session();
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::shared_ptr<const platform::TableSchema> orders =
        s.store().registry().layout("orders");
    // Copied once, so the archive visit, the conditions and the printed caption follow the same
    // option.
    const OpenOrdersChoice choice = m_choice;

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kOpenOrdersRows);
    declaration.waitText = std::string(frame::kLoadingData);
    // A packing slip can be printed in a later year than the folder its order went to.
    declaration.archive = choice == OpenOrdersChoice::NoPackingSlip
                              ? frame::ArchiveVisit::Range
                              : frame::ArchiveVisit::EveryYear;
    declaration.order = "bnordernum";
    declaration.debugName = "Open Orders";
    // Can serve several passes, live and archived: it builds a fresh selection each time, with the
    // same columns, and takes the orders table and dates from source.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // Takes the whole orders layout, so a field added there reaches the work table without a
        // change here. Name and column are appended together to stay matched.
        for (const platform::FieldDef& field : orders->fields()) {
            selection.columns.push_back(field.name);
            selection.select += (selection.select.empty() ? "o." : ", o.") + field.column();
        }
        for (const char* name : {"firstname", "lastname"}) {
            selection.columns.emplace_back(name);
            selection.select += std::string(", c.") + name;
        }
        selection.columns.emplace_back("count");
        // One per order, so the sum over a batch is its number of orders.
        selection.select += ", 1";
        const frame::SqlConditions where = openOrderConditions(choice, source);
        selection.from = "FROM " + source.orders + " o JOIN " + cust +
                         " c ON c.custnum = o.custnum" + where.where();
        selection.params = where.params();
        // The batch comes first because the layout groups on it, then the order number inside the
        // batch.
        selection.order = "o.psbatchnum, o.ordernum";
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    const std::string rowsSql = sales::workSql(s, rows);

    frame::ReportRun run;
    run.rowsAlias = std::string(kOpenOrdersRows);
    run.layout = std::string(kOpenOrdersLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.summaryOnly = m_summonly;
    run.printWithoutDialog = true;
    run.values["includeorders"] = Value(std::string(openOrdersCaption(choice)));
    run.exportFile = std::string(kOpenOrdersFile);
    run.directWrite = true;
    // A local copy lets the export capture the value and not the screen, so a later change of the
    // tick box does not alter this run.
    const bool summary = m_summonly;
    run.exportRows = [summary, rowsSql](core::Session& session) -> platform::Table& {
        if (summary) {
            return batchCopy(session, rowsSql);
        }
        // Looks the work table up by alias when the export runs; it must still be open, as the
        // result is dereferenced unchecked by design of the call.
        return orderCopy(session, *session.area(kOpenOrdersRows), rowsSql);
    };
    return run;
}

void OpenOdrs(core::Session& session) {
    OpenOrdersScreen screen(session);
    session.screens().show(screen);
}

void registerOpenOrdersModules(core::Modules& modules) {
    modules.add("OpenOdrs", [](core::Session& session, const std::vector<Value>&) {
        OpenOdrs(session);
    });
}

void registerOpenOrdersLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kOpenOrdersLayout);
    layout.title = {
        platform::TextLine{.text = std::string(kOpenOrdersHeading)},
        platform::TextLine{.compute = [](const platform::ReportValues& values) {
            const auto found = values.find("includeorders");
            // Without the value the title line is empty and the report still prints.
            return found == values.end() ? std::string() : platform::textOf(found->second);
        }},
        platform::TextLine{.compute = [](const platform::ReportValues& values) {
            const auto text = [&values](const char* name) {
                const auto found = values.find(name);
                if (found == values.end()) {
                    return std::string();
                }
                // Dates are written in the MDY form, other values as trimmed text, and a missing
                // value as nothing, so the line keeps its From and To words.
                return found->second.isDate() ? found->second.date().toMdy()
                                              : platform::rtrim(platform::textOf(found->second));
            };
            return "From " + text("begdate") + " To " + text("enddate");
        }}};
    // Built apart from the list below because it needs a format: 1234.5 prints with two decimals
    // and a thousands separator.
    platform::ReportColumn total = column("Total", "odr_total", 70);
    total.format.decimals = 2;
    total.format.thousands = true;
    layout.columns = {column("Order #", "ordernum", 70),  column("Last Name", "lastname", 110),
                      column("First Name", "firstname", 90), column("Type", "odr_type", 35),
                      column("Order Date", "odr_date", 70), total,
                      column("PS Printed", "psprtdate", 70), column("Shipped", "fxshipdate", 70),
                      column("Tracking", "shiptrack", 110)};
    layout.groups = {platform::GroupLevel{
        .field = "psbatchnum",
        .caption = "Print Batch:",
        .footer = [](const platform::Record& row, const platform::ReportValues&) {
            return "Batch " + std::to_string(platform::integerOf(row.get("psbatchnum"))) +
                   " orders";
        },
        .totals = {{"ordernum", platform::Aggregate::Count}, {"odr_total"}}}};
    // Order numbers are counted, not added: orders 1001 and 1002 give 2. The batch totals above
    // use the same pair, so the two levels agree.
    layout.totals = {{"ordernum", platform::Aggregate::Count}, {"odr_total"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
