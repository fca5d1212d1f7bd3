/*
 * Lists staged orders with their lines on a printed report, limited by a date range and a marking
 * option. The window keeps the dates and the option; printing and previewing share one path, which
 * joins the two staging tables into a work table, stops with a message when it is empty, and
 * otherwise hands it to the report service. The layout registered at the end reads that work table
 * by field name, so the column lists and the layout have to change together. The work table stays
 * open after a report until the next run or the exit button closes it.
 */
#include "import/import_orders_report.h"

#include <memory>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::import {

using platform::Table;
using platform::Value;

namespace {

// These names become both the fields of the work table and the columns of the SELECT, in this
// order. "date" also marks the place where the combined "name" field is put in. A name listed here
// must not be in kLineColumns too, as both lists fill the same table.
constexpr std::string_view kOrderColumns[] = {
    "ordernum",  "refno",   "date",   "addr",    "addr2",      "city",     "state",
    "zipcode",   "country", "phone",  "fax",     "subtotal",   "taxtotal", "odr_disc",
    "shiptotal", "total",   "import", "pending", "holdreason",
};
constexpr std::string_view kLineColumns[] = {"sku", "desc", "qty", "ext_cost"};

}  // namespace

// `All` leaves the switch for the last return, which also answers for a value outside the enum, so
// the result is never null.
const char* stagedOrdersTitle(StagedOrdersOption option) {
    switch (option) {
        case StagedOrdersOption::MarkedForImport:
            return "Orders Marked for Import Only";
        case StagedOrdersOption::MarkedAsPending:
            return "Orders Marked as Pending Only";
        case StagedOrdersOption::All:
            break;
    }
    return "All Orders";
}

// Builds one SELECT whose column list grows in step with the field definitions. The join is an
// inner one, so a staged order without lines gives no row, and an order with three lines gives
// three rows that each repeat its totals.
Table& collectStagedOrderRows(core::Session& session, platform::Date begin, platform::Date end,
                              StagedOrdersOption option) {
    Table& orders = core::storedTable(session, "import_orders");
    Table& items = core::storedTable(session, "import_items");
    platform::TableDef def{.name = std::string(kStagedReportRows),
                           .database = platform::DatabaseKind::Work};
    std::string list;
    // Adds the field and its SQL column together; adding to one list alone would shift the values
    // of the fields after it.
    const auto take = [&](const Table& from, std::string_view shortName, std::string_view name) {
        def.fields.push_back(core::fieldOf(from, name));
        list += (list.empty() ? "" : ", ") + core::columnOf(from, shortName, name);
    };
    for (std::string_view name : kOrderColumns) {
        take(orders, "o", name);
        if (name == "date") {
            // Wide enough for both names and the blank between them: first and last name fields of
            // 15 and 20 characters would give 15 + 20 + 1 = 36.
            const int width = core::fieldOf(orders, "firstname").width +
                              core::fieldOf(orders, "lastname").width + 1;
            def.fields.push_back({"name", 'C', width, 0});
            list += ", TRIM(" + core::columnOf(orders, "o", "firstname") + ") || ' ' || TRIM(" +
                    core::columnOf(orders, "o", "lastname") + ")";
        }
    }
    for (std::string_view name : kLineColumns) {
        take(items, "i", name);
    }
    // Values are added in the order their question marks appear in the WHERE text: begin, end,
    // then the option's flag. A new condition has to keep text and value in step.
    std::vector<Value> params;
    std::string where;
    if (!begin.isEmpty()) {
        where += " AND " + core::columnOf(orders, "o", "date") + " >= ?";
        params.emplace_back(begin);
    }
    if (!end.isEmpty()) {
        where += " AND " + core::columnOf(orders, "o", "date") + " <= ?";
        params.emplace_back(end);
    }
    if (option == StagedOrdersOption::MarkedForImport) {
        where += " AND " + core::columnOf(orders, "o", "import") + " = ?";
        params.emplace_back(true);
    } else if (option == StagedOrdersOption::MarkedAsPending) {
        where += " AND " + core::columnOf(orders, "o", "pending") + " = ?";
        params.emplace_back(true);
    }
    // "1 = 1" lets each condition start with " AND ", even when there is none. `i._recno` as last
    // sort key keeps lines with the same SKU in one order in their staged sequence.
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(items) + " i JOIN " +
                               core::sqlSource(orders) + " o ON " +
                               core::columnOf(orders, "o", "ordernum") + " = " +
                               core::columnOf(items, "i", "ordernum") + " WHERE 1 = 1" + where +
                               " ORDER BY " + core::columnOf(orders, "o", "ordernum") + ", " +
                               core::columnOf(items, "i", "sku") + ", i._recno";
    // An earlier run may have left a table open under this name, so it is closed before the new
    // one is made. References to the earlier table end here.
    session.closeArea(kStagedReportRows);
    return core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, params, "");
}

ImportOrdersReport::ImportOrdersReport(core::Session& session)
    : m_session(session), m_dates(session, core::ReportRange::All, platform::Date(1980, 1, 1)) {}

void ImportOrdersReport::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void ImportOrdersReport::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

void ImportOrdersReport::print() {
    run(true);
}

void ImportOrdersReport::preview() {
    run(false);
}

// Collects the rows anew on each call, so a change of dates, option or staging tables shows in the
// next report.
void ImportOrdersReport::run(bool print) {
    guarded([this, print] {
        // Cleared first, so that a run that finds nothing does not leave the count of the run
        // before.
        m_lastRows = 0;
        Table& rows = collectStagedOrderRows(m_session, m_dates.begin(), m_dates.end(), m_option);
        if (rows.count() == 0) {
            m_session.closeArea(kStagedReportRows);
            m_session.ui().message(std::string(kNoMatchingOrders));
            return;
        }
        // Counts the joined rows, not the orders, and is set whether or not a report service is
        // there to print them.
        m_lastRows = rows.count();
        rows.goTop();
        platform::ReportRequest request;
        request.layout = std::string(kStagedReportLayout);
        request.rows = &rows;
        request.output = print ? platform::ReportRequest::Output::PrintDialog
                               : platform::ReportRequest::Output::PreviewPrintDialog;
        request.values["title"] = Value(std::string(stagedOrdersTitle(m_option)));
        if (platform::ReportService* reports = m_session.context().reports()) {
            (void)reports->run(request);
        }
    });
}

// The work table is dropped here because run() leaves it open when it found rows.
void ImportOrdersReport::exit() {
    m_session.closeArea(kStagedReportRows);
    close();
}

void import_orders_report(core::Session& session) {
    ImportOrdersReport screen(session);
    session.screens().show(screen);
}

// Of the collected order fields, addresses, ZIP code, country, phone, fax and discount are not
// printed; the rest are read by name from the work table.
void registerStagedReportLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    const auto money = [&column](std::string caption, std::string field) {
        platform::ReportColumn made = column(std::move(caption), std::move(field), 52);
        made.format.decimals = 2;
        return made;
    };
    platform::ReportLayout layout;
    layout.name = std::string(kStagedReportLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = "Import Orders Report"},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   auto it = values.find("title");
                                   return it == values.end() ? std::string()
                                                             : platform::textOf(it->second);
                               }},
    };
    // This column has no field of its own; its text is made from two flags. A row marked for
    // import only shows "I-", a pending one "-P", both "IP" and neither "--".
    platform::ReportColumn flags = column("Imp/Pend", "", 44);
    flags.name = "flags";
    flags.expression = [](const platform::Record& row, const platform::ReportValues&) {
        return Value(std::string(platform::logicalOf(row.get("import")) ? "I" : "-") +
                     (platform::logicalOf(row.get("pending")) ? "P" : "-"));
    };
    layout.columns = {column("Order #", "ordernum", 55),
                      column("Ref No", "refno", 80),
                      column("Date", "date", 52),
                      column("Name", "name", 100),
                      column("City", "city", 70),
                      column("St", "state", 22),
                      money("Subtotal", "subtotal"),
                      money("Tax", "taxtotal"),
                      money("Ship", "shiptotal"),
                      money("Total", "total"),
                      std::move(flags),
                      column("Hold Reason", "holdreason", 90),
                      column("SKU", "sku", 70),
                      column("Description", "desc", 110),
                      column("Qty", "qty", 28),
                      money("Ext", "ext_cost")};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::import
