/*
 * Builds work tables for one club run with SQL put together from stored layouts, then hands them
 * to report layouts for preview or print. Both builders first close a leftover area of their own,
 * then select into it and return the row count. The printing functions find the rows again through
 * the session's named area, so they must build first, print next and close last. The run number
 * travels along as a query parameter and as the report value `clubatchno`.
 */
#include "clubs/club_run_reports.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_selection.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/context.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Table;
using platform::Value;

namespace {

/// The stored layout of the run summary's work table (the run review's order list shares
/// it, with other fields filled).
constexpr std::string_view kRunSummaryTable = "TempOrd";
// Asked only after the preview has been shown; the question before it comes from the caller.
constexpr std::string_view kPrintExceptionsQuestion = "Print report?";

/// The fields of the selection a summary row copies from the membership's row.
constexpr std::string_view kSelectionFields[] = {"last_date", "num_days", "date_type"};

// True only when all four columns exist, because their names go straight into the join's SQL. One
// missing column drops the whole join, not just that field.
bool selectionHasFields(const Table& selection) {
    if (selection.schema().field("ocnum") == nullptr) {
        return false;
    }
    for (std::string_view name : kSelectionFields) {
        if (selection.schema().field(name) == nullptr) {
            return false;
        }
    }
    return true;
}

/// Hands a work table to a layout; the table is read from its top.
void runLayout(core::Session& session, std::string_view layout, Table& rows,
               platform::ReportRequest::Output output, platform::ReportValues values = {}) {
    // Without a report service nothing is shown, and the callers carry on to close their area as
    // usual.
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(layout);
    // The request holds a pointer to the rows, so the work area has to stay open until the report
    // has run.
    request.rows = &rows;
    request.values = std::move(values);
    request.output = output;
    (void)reports->run(request);
}

}  // namespace

// Makes one row per order of the run, sorted by customer and order number, and leaves the table
// open for the caller. The selection area is optional: without it the three date fields come out
// blank.
int64_t buildRunSummary(core::Session& session, int64_t runNumber) {
    (void)session.closeArea(kRunSummaryArea);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    Table& items = core::storedTable(session, "items");
    Table* selection = session.area(kClubSelectionArea);
    if (selection != nullptr && !selectionHasFields(*selection)) {
        selection = nullptr;  // another subsystem's selection of the same name
    }
    const std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kRunSummaryTable);

    const auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    // Values for the `?` marks are matched by position, so anything added here must follow the
    // order in which the marks appear in the finished statement.
    std::vector<Value> params;
    std::string list;
    // The layout drives the select list, one column per field in layout order. A field without a
    // branch below falls through to a blank.
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        const std::string_view name = field.name;
        if (name == "custnum" || name == "rpclubnum" || name == "ordernum" || name == "odr_total") {
            column = o(name);
        } else if (name == "custname") {
            // In SQL, joining text with NULL gives NULL, so each part is defaulted on its own.
            // First name "Ann" with no last name gives "Ann " and not an empty result.
            column = "TRIM(COALESCE(" + c("firstname") + ", '')) || ' ' || TRIM(COALESCE(" +
                     c("lastname") + ", ''))";
        } else if (name == "itemcnt") {
            // Counts item rows, not quantities, and gives 0 for an order without items. Joining
            // the items instead would repeat the order once per item.
            column = "(SELECT COUNT(*) FROM " + core::sqlSource(items) + " i WHERE " +
                     core::columnOf(items, "i", "ordernum") + " = " + o("ordernum") + ")";
        } else if (selection != nullptr &&
                   (name == "last_date" || name == "num_days" || name == "date_type")) {
            // An order whose membership is not in the selection gets the field's blank instead of
            // NULL.
            column = "COALESCE(s." + core::fieldOf(*selection, name).column() + ", " +
                     core::blankColumnSql(field, params) + ")";
        } else {
            column = core::blankColumnSql(field, params);
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    // The left join keeps an order whose customer record is missing.
    std::string from = core::sqlSource(orders) + " o LEFT JOIN " + core::sqlSource(cust) +
                       " c ON " + c("custnum") + " = " + o("custnum");
    if (selection != nullptr) {
        // One row per membership: a selection rebuilt from a run's orders holds a row per
        // order, each with the membership's same dates.
        const std::string ocnum = core::fieldOf(*selection, "ocnum").column();
        // Without the grouping, a membership with three selection rows and three orders in the run
        // would give nine summary rows instead of three. MIN just picks the value those rows
        // share.
        std::string grouped = ocnum;
        for (std::string_view name : kSelectionFields) {
            const std::string column = core::fieldOf(*selection, name).column();
            grouped += ", MIN(" + column + ") AS " + column;
        }
        from += " LEFT JOIN (SELECT " + grouped + " FROM " + core::sqlSource(*selection) +
                " GROUP BY " + ocnum + ") s ON s." + ocnum + " = " + o("rpclubnum");
    }
    // Orders of no run carry 0, so a run number below 1 selects nothing.
    const std::string select = "SELECT " + list + " FROM " + from + " WHERE " + o("rpordernum") +
                               " = ? AND ? > 0 ORDER BY " + o("custnum") + ", " + o("ordernum");
    // Added last because both marks of the WHERE clause come after those of the select list.
    params.emplace_back(runNumber);
    params.emplace_back(runNumber);
    Table& rows = core::selectIntoWorkTable(session, layout, select, params, "custnum");
    return rows.count();
}

// Prints the summary even when the run has no orders, and returns 0 in every case.
int clubrep(core::Session& session, int64_t runNumber) {
    (void)buildRunSummary(session, runNumber);
    Table* rows = session.area(kRunSummaryArea);
    // Both conditions are needed for a preview before the print dialog; otherwise the dialog comes
    // alone.
    const bool preview = session.isSupportLogin() && session.login.debugmode;
    runLayout(session, kRunSummaryLayout, *rows,
              preview ? platform::ReportRequest::Output::PreviewPrintDialog
                      : platform::ReportRequest::Output::PrintDialog,
              {{"clubatchno", Value(runNumber)}});
    (void)session.closeArea(kRunSummaryArea);
    return 0;
}

// Works like the summary builder, but apart from the two customer names each layout field is read
// from the exceptions table under the same name. A field added to the layout therefore needs a
// column there or a branch here.
int64_t buildRunExceptions(core::Session& session, int64_t runNumber) {
    (void)session.closeArea(kRunExceptionsArea);
    Table& exceptions = core::storedTable(session, "replenishment_club_exceptions");
    Table& cust = core::storedTable(session, "cust");
    const std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kRunExceptionsArea);
    const auto x = [&](std::string_view field) { return core::columnOf(exceptions, "x", field); };
    std::vector<Value> params;
    std::string list;
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        if (field.name == "firstname" || field.name == "lastname") {
            // An exception whose customer is missing stays in the list with blank names.
            column = "COALESCE(" + core::columnOf(cust, "c", field.name) + ", " +
                     core::blankColumnSql(field, params) + ")";
        } else {
            column = x(field.name);
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(exceptions) +
                               " x LEFT JOIN " + core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " + x("custnum") +
                               " WHERE " + x("batch_num") + " = ? AND ? > 0 ORDER BY " +
                               x("custnum") + ", " + x("open_odrno");
    params.emplace_back(runNumber);
    params.emplace_back(runNumber);
    Table& rows = core::selectIntoWorkTable(session, layout, select, params, "custnum");
    return rows.count();
}

// Returns the number of exceptions found, whatever the user answers. With none, no question is
// asked.
int64_t showRunExceptions(core::Session& session, int64_t runNumber, std::string_view question) {
    const int64_t count = buildRunExceptions(session, runNumber);
    if (count > 0) {
        platform::Ui& ui = session.ui();
        Table& rows = *session.area(kRunExceptionsArea);
        // `runLayout` takes its values by copy and moves from that copy, so this one set serves
        // both the preview and the print.
        const platform::ReportValues values{{"clubatchno", Value(runNumber)}};
        if (ui.yesno(std::string(question), true)) {
            runLayout(session, kRunExceptionsLayout, rows, platform::ReportRequest::Output::Preview,
                      values);
            if (ui.yesno(std::string(kPrintExceptionsQuestion), true)) {
                runLayout(session, kRunExceptionsLayout, rows,
                          platform::ReportRequest::Output::PrintDialog, values);
            }
        }
    }
    (void)session.closeArea(kRunExceptionsArea);
    return count;
}

}  // namespace quorvane::clubs
