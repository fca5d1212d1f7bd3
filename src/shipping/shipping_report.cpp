/*
 * Gathers the orders shipped in a date range into one work table, totals their costs and weights,
 * and previews or prints them grouped by source and ship method. ShippingReport::runreport drives
 * a run: it checks the end date, calls gatherShippedOrders, copies the finished rows for the
 * screen and hands the table to the report. gatherShippedOrders passes the live orders and then
 * each archived year in range through appendShipped, and afterwards fills in the computed fields.
 * The work table stays open as a session area between these steps, so the caller of
 * gatherShippedOrders closes it when done.
 */
#include "shipping/shipping_report.h"

#include <memory>
#include <utility>

#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "maintenance/archive_years.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shipping/shipping_text.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Serves as layout name, table name and work area name alike, so closing the area by this name
// drops the rows of an earlier run.
constexpr std::string_view kWorkTable = "temp_shipping";

// A value that holds neither a date nor a date and time gives the empty date.
Date dateOf(const Value& value) {
    return value.isDate() || value.isDateTime() ? value.date() : Date();
}

/// Appends to `into` the shipped orders of `orders` (live or of one year) whose customer
/// exists; with `needSource` only those whose source exists.
void appendShipped(Table& orders, Table& cust, Table& source, bool needSource, Date begin, Date end,
                   Table& into) {
    // The letters o, c and s must stay the aliases used in the SQL text below, since these helpers
    // only write the qualified column names.
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto c = [&cust](std::string_view f) { return core::columnOf(cust, "c", f); };
    const auto s = [&source](std::string_view f) { return core::columnOf(source, "s", f); };
    std::vector<const platform::FieldDef*> fields;
    std::string select;
    for (const platform::FieldDef& field : orders.schema().fields()) {
        // A field the work table lacks is left out of the query. `fields` and `select` grow
        // together, because the result is read back by position.
        if (into.schema().field(field.name) == nullptr) {
            continue;
        }
        fields.push_back(&field);
        select += (select.empty() ? "" : ", ") + o(field.name);
    }
    // Shared by both name lookups and the EXISTS test, so they agree on what a matching customer
    // is. When a customer number occurs twice, the lookups take the lowest record number.
    const std::string customer =
        " FROM " + core::sqlSource(cust) + " c WHERE " + c("custnum") + " = " + o("custnum");
    select += ", (SELECT " + c("firstname") + customer + " ORDER BY c._recno LIMIT 1), (SELECT " +
              c("lastname") + customer + " ORDER BY c._recno LIMIT 1)";
    // An order with a tracking number but no ship date passes the OR, yet its empty date must
    // still reach the lower bound. It is therefore listed only when `begin` is empty; with any
    // real begin date it drops out.
    std::string sql = "SELECT " + select + " FROM " + core::sqlSource(orders) +
                      " o WHERE EXISTS (SELECT 1" + customer + ") AND " + o("odr_status") +
                      " <> ? AND (" + o("fxshipdate") + " <> ? OR " + o("shiptrack") +
                      " <> ?) AND " + o("fxshipdate") + " >= ? AND " + o("fxshipdate") + " <= ?";
    // Archived orders without a known source are left out, while live ones stay and end up under a
    // blank source name.
    if (needSource) {
        sql += " AND EXISTS (SELECT 1 FROM " + core::sqlSource(source) + " s WHERE " +
               s("src_num") + " = " + o("odr_source") + ")";
    }
    std::unique_ptr<platform::Statement> st = orders.database().connection().prepare(sql);
    // The empty date is below every date: an empty begin date bounds nothing.
    st->bindAll({Value("D"), Value(Date()), Value(std::string()), Value(begin), Value(end)});
    // The rows are held in memory and the statement is released before the first append, so no
    // read is still open while the work table is written.
    std::vector<Record> rows;
    while (st->step()) {
        Record row(into.schema());
        // Counts through the result columns in the order they were selected: the shared fields
        // first, then first name and last name.
        int at = 0;
        for (const platform::FieldDef* field : fields) {
            row.set(field->name, st->column(at++, field->kind(), field->decimals));
        }
        row.set("firstname", st->column(at++, platform::ValueKind::Text));
        row.set("lastname", st->column(at++, platform::ValueKind::Text));
        rows.push_back(std::move(row));
    }
    st.reset();
    for (const Record& row : rows) {
        (void)into.append(row);
    }
}

}  // namespace

Table& gatherShippedOrders(core::Session& session, Date begin, Date end) {
    platform::Ui& ui = session.ui();
    session.closeArea(kWorkTable);
    Table& into = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(std::string(kWorkTable)),
        std::string(kWorkTable)));
    Table& cust = core::storedTable(session, "cust");
    Table& source = core::storedTable(session, "source");
    {
        const platform::WaitNotice wait(ui, std::string(kShippingGatheringText));
        appendShipped(core::storedTable(session, "orders"), cust, source, false, begin, end, into);
    }
    {
        const platform::WaitNotice wait(ui, std::string(kShippingArchivedText));
        const Date today = session.clock().today();
        // Whole years are chosen here and the exact dates are left to the query. A range from
        // November 2021 to February 2023 opens the archives of 2021, 2022 and 2023; an empty begin
        // date starts at 1980.
        const int firstYear = begin.isEmpty() ? 1980 : begin.year();
        const int lastYear = end.isEmpty() ? today.year() : end.year();
        const auto years = maintenance::archiveYears(session);
        // Without a list of years the message is shown and the run goes on with the live orders
        // alone.
        if (!years) {
            ui.message(std::string(maintenance::kOrdrhistMissingText));
        } else {
            for (const maintenance::ArchiveYear& year : *years) {
                if (year.year < firstYear || year.year > lastYear) {
                    continue;
                }
                std::unique_ptr<Table> ohist =
                    maintenance::openArchiveTable(session, year, "orders");
                if (ohist != nullptr) {
                    appendShipped(*ohist, cust, source, true, begin, end, into);
                }
            }
        }
    }
    // With no rows the totals are skipped and the table goes back empty; runreport tests the count
    // and closes the area.
    if (into.count() == 0) {
        return into;
    }

    const platform::WaitNotice wait(ui, std::string(kShippingTotalsText));
    // Any of these three may be null, and the loop then does without that lookup instead of
    // stopping.
    core::ApartTable packages = core::dataSetApart(session, "fdxtknos", "_rpt", "fd_orderno");
    core::ApartTable methods = core::dataSetApart(session, "shipmeth", "_rpt", "smnum");
    core::ApartTable sources = core::dataSetApart(session, "source", "_rpt", "src_num");
    (void)into.setOrder("");
    // The order is cleared before this walk because the loop writes ship_meth, which is part of
    // the report's order. Changing a key while moving along it could make rows be skipped or
    // visited twice.
    for (into.goTop(); !into.eof(); into.skip()) {
        const int64_t ordernum = platform::integerOf(into.get("ordernum"));
        // The sums start from the order's own figures and the packages are added on top: a
        // shipcost of 5.00 with packages of 3.50 and 2.25 gives 10.75.
        Decimal cost = platform::decimalOf(into.get("shipcost"));
        Decimal weight = platform::decimalOf(into.get("weight"));
        std::string tracks = fieldText(into, "shiptrack");
        if (packages != nullptr && ordernum > 0 &&
            packages->seek(Value(ordernum), platform::SeekMode::Exact)) {
            // The seek stops at the first package of the order, and the walk ends at the first
            // different order number. This relies on the fd_orderno order, which keeps the
            // packages of one order together.
            for (; !packages->eof() && platform::integerOf(packages->get("fd_orderno")) == ordernum;
                 packages->skip()) {
                cost = cost + platform::decimalOf(packages->get("fd_shpcost"));
                weight = weight + platform::decimalOf(packages->get("fd_weight"));
                const std::string track = fieldText(*packages, "fd_trackno");
                // Numbers are joined by a carriage return, with none in front when the order
                // itself had no number: A1 with packages B2 and C3 becomes A1, B2, C3 on three
                // lines.
                tracks += (tracks.empty() ? "" : "\r") + track;
            }
        }
        // This text stays when the method is unknown or the method table is unavailable, so such
        // orders form a group of their own in the report.
        std::string method(kSmnumNotFound);
        if (methods != nullptr && methods->seek(into.get("shipvia"), platform::SeekMode::Exact)) {
            method = fieldText(*methods, "smname");
        }
        std::string sourceName;
        if (sources != nullptr &&
            sources->seek(into.get("odr_source"), platform::SeekMode::Exact)) {
            sourceName = fieldText(*sources, "src_name");
        }
        into.replace({{"shpng_actl", Value(cost)},
                      {"weight_ttl", Value(weight)},
                      {"track_nos", Value(tracks)},
                      {"ship_meth", Value(method)},
                      {"src_name", Value(sourceName)}});
    }
    (void)into.setOrder("shipped");
    // The order set just before decides both where this lands and the sequence in which runreport
    // copies the rows.
    into.goTop();
    return into;
}

// --- the screen -----------------------------------------------------------------------------

ShippingReport::ShippingReport(core::Session& session)
    : m_session(session), m_dates(session, core::ReportRange::Today, Date()) {}

void ShippingReport::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void ShippingReport::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

void ShippingReport::preview() {
    runreport(false);
}

void ShippingReport::print() {
    runreport(true);
}

void ShippingReport::runreport(bool print) {
    guarded([this, print] {
        platform::Ui& ui = m_session.ui();
        // The results of the previous run are cleared before any check, so focusOnEnd and lastRows
        // describe this run even when it stops early.
        m_focusEnd = false;
        m_lastRows.clear();
        // The end date is required, whereas an empty begin date is accepted and means no lower
        // bound.
        if (m_dates.end().isEmpty()) {
            ui.message(std::string(kShippingNoEndText));
            m_focusEnd = true;
            return;
        }
        Table& rows = gatherShippedOrders(m_session, m_dates.begin(), m_dates.end());
        if (rows.count() == 0) {
            ui.message(std::string(kShippingNoDataText));
            m_session.closeArea(kWorkTable);
            return;
        }
        // The lines are copied because the work table is closed at the end of the run, while
        // lastRows can still be asked for afterwards.
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            ShippedOrderLine line;
            line.ordernum = platform::integerOf(rows.get("ordernum"));
            line.fxshipdate = dateOf(rows.get("fxshipdate"));
            line.ship_meth = fieldText(rows, "ship_meth");
            line.src_name = fieldText(rows, "src_name");
            line.firstname = fieldText(rows, "firstname");
            line.lastname = fieldText(rows, "lastname");
            line.shpng_actl = platform::decimalOf(rows.get("shpng_actl"));
            line.weight_ttl = platform::decimalOf(rows.get("weight_ttl"));
            line.track_nos = platform::textOf(rows.get("track_nos"));
            m_lastRows.push_back(std::move(line));
        }
        platform::ReportRequest request;
        request.layout = std::string(kShippingReportLayout);
        request.output = print ? platform::ReportRequest::Output::PrintDialog
                               : platform::ReportRequest::Output::PreviewPrintDialog;
        // The printout groups by source and method; inside a group the report's order holds.
        (void)core::reportOverRows(m_session, request, rows, {}, "srcmeth");
        // Must come after the report, which reads its rows from this table; `rows` may not be used
        // beyond this point.
        m_session.closeArea(kWorkTable);
    });
}

void Shipping_Report(core::Session& session) {
    ShippingReport screen(session);
    session.screens().show(screen);
}

void registerShippingReportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kShippingReportLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kShippingReportTitle)}};
    platform::ReportColumn cost = layoutColumn("Shipping", "shpng_actl", 60);
    cost.format.decimals = 2;
    platform::ReportColumn weight = layoutColumn("Weight", "weight_ttl", 55);
    weight.format.decimals = 2;
    // Bound to no field: the expression builds the text from two fields, last name first, as in
    // "Smith, Ann".
    platform::ReportColumn name = layoutColumn("Customer", "", 150);
    name.name = "customer";
    name.expression = [](const Record& row, const platform::ReportValues&) {
        return Value(platform::rtrim(platform::textOf(row.get("lastname"))) + ", " +
                     platform::rtrim(platform::textOf(row.get("firstname"))));
    };
    platform::ReportColumn tracks = layoutColumn("Tracking Numbers", "", 170);
    tracks.name = "tracking";
    // The carriage returns put between the numbers by gatherShippedOrders become blanks, so the
    // numbers run on as one text in the column.
    tracks.expression = [](const Record& row, const platform::ReportValues&) {
        std::string text = platform::textOf(row.get("track_nos"));
        for (char& ch : text) {
            if (ch == '\r') {
                ch = ' ';
            }
        }
        return Value(text);
    };
    layout.columns = {layoutColumn("Ship Date", "fxshipdate", 62),
                      layoutColumn("Order #", "ordernum", 66),
                      std::move(name),
                      std::move(cost),
                      std::move(weight),
                      std::move(tracks)};
    // Source is the outer level and method the inner one. The rows must arrive with equal sources
    // and methods together, which is why runreport asks for the "srcmeth" order.
    platform::GroupLevel bySource;
    bySource.field = "src_name";
    bySource.caption = "Source:";
    bySource.totals = {{"shpng_actl", platform::Aggregate::Sum},
                       {"weight_ttl", platform::Aggregate::Sum},
                       {"ordernum", platform::Aggregate::Count}};
    platform::GroupLevel byMethod;
    byMethod.field = "ship_meth";
    byMethod.caption = "Ship Method:";
    // Copied while bySource still holds its totals; the line after next moves bySource away.
    byMethod.totals = bySource.totals;
    layout.groups = {std::move(bySource), std::move(byMethod)};
    layout.totals = {{"shpng_actl", platform::Aggregate::Sum},
                     {"weight_ttl", platform::Aggregate::Sum},
                     {"ordernum", platform::Aggregate::Count}};
    catalog.add(std::move(layout));
}

void registerShippingReportModules(core::Modules& modules) {
    modules.add("Shipping_Report", [](core::Session& session, const std::vector<Value>&) {
        Shipping_Report(session);
    });
}

}  // namespace quorvane::shipping
