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
constexpr std::string_view kPrintExceptionsQuestion = "Print report?";

/// The fields of the selection a summary row copies from the membership's row.
constexpr std::string_view kSelectionFields[] = {"last_date", "num_days", "date_type"};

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
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(layout);
    request.rows = &rows;
    request.values = std::move(values);
    request.output = output;
    (void)reports->run(request);
}

}  // namespace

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
    std::vector<Value> params;
    std::string list;
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        const std::string_view name = field.name;
        if (name == "custnum" || name == "rpclubnum" || name == "ordernum" || name == "odr_total") {
            column = o(name);
        } else if (name == "custname") {
            column = "TRIM(COALESCE(" + c("firstname") + ", '')) || ' ' || TRIM(COALESCE(" +
                     c("lastname") + ", ''))";
        } else if (name == "itemcnt") {
            column = "(SELECT COUNT(*) FROM " + core::sqlSource(items) + " i WHERE " +
                     core::columnOf(items, "i", "ordernum") + " = " + o("ordernum") + ")";
        } else if (selection != nullptr &&
                   (name == "last_date" || name == "num_days" || name == "date_type")) {
            column = "COALESCE(s." + core::fieldOf(*selection, name).column() + ", " +
                     core::blankColumnSql(field, params) + ")";
        } else {
            column = core::blankColumnSql(field, params);
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    std::string from = core::sqlSource(orders) + " o LEFT JOIN " + core::sqlSource(cust) +
                       " c ON " + c("custnum") + " = " + o("custnum");
    if (selection != nullptr) {
        // One row per membership: a selection rebuilt from a run's orders holds a row per
        // order, each with the membership's same dates.
        const std::string ocnum = core::fieldOf(*selection, "ocnum").column();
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
    params.emplace_back(runNumber);
    params.emplace_back(runNumber);
    Table& rows = core::selectIntoWorkTable(session, layout, select, params, "custnum");
    return rows.count();
}

int clubrep(core::Session& session, int64_t runNumber) {
    (void)buildRunSummary(session, runNumber);
    Table* rows = session.area(kRunSummaryArea);
    const bool preview = session.isSupportLogin() && session.login.debugmode;
    runLayout(session, kRunSummaryLayout, *rows,
              preview ? platform::ReportRequest::Output::PreviewPrintDialog
                      : platform::ReportRequest::Output::PrintDialog,
              {{"clubatchno", Value(runNumber)}});
    (void)session.closeArea(kRunSummaryArea);
    return 0;
}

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

int64_t showRunExceptions(core::Session& session, int64_t runNumber, std::string_view question) {
    const int64_t count = buildRunExceptions(session, runNumber);
    if (count > 0) {
        platform::Ui& ui = session.ui();
        Table& rows = *session.area(kRunExceptionsArea);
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

namespace {

/// "Club Batch # n" when the run hands its number; the pick list's print of its rows has
/// none.
std::string runLine(const platform::ReportValues& values) {
    const auto found = values.find("clubatchno");
    if (found == values.end() || platform::integerOf(found->second) < 1) {
        return {};
    }
    return "Club Batch # " + std::to_string(platform::integerOf(found->second));
}

platform::ReportColumn numberColumn(std::string caption, std::string field, double width) {
    platform::ReportColumn made =
        platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 0;
    made.format.thousands = true;
    return made;
}

}  // namespace

void registerClubRunLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        platform::ReportLayout layout;
        layout.name = std::string(kRunSummaryLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Replenishment Club Orders Summary"}};
        layout.pageHeader = {platform::TextLine{.compute = runLine}};
        // The run's summary has the membership in `rpclubnum`; the pick list's selection,
        // printed through the same layout, in `ocnum`.
        platform::ReportColumn club = column("Club #", "", 55);
        club.name = "clubnum";
        club.alignment = platform::Alignment::Right;
        club.expression = [](const platform::Record& row, const platform::ReportValues&) {
            return row.has("rpclubnum") ? row.get("rpclubnum") : row.get("ocnum");
        };
        platform::ReportColumn total = column("Total", "odr_total", 70);
        total.format.decimals = 2;
        total.format.thousands = true;
        layout.columns = {column("Cust #", "custnum", 55),
                          column("Name", "custname", 170),
                          std::move(club),
                          column("Order #", "ordernum", 60),
                          numberColumn("Items", "itemcnt", 40),
                          std::move(total),
                          column("Date Type", "date_type", 65),
                          column("Last Date", "last_date", 60),
                          numberColumn("# of Days", "num_days", 60)};
        layout.totals = {{"ordernum", platform::Aggregate::Count},
                         {"itemcnt", platform::Aggregate::Sum},
                         {"odr_total", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        platform::ReportLayout layout;
        layout.name = std::string(kRunExceptionsLayout);
        // Legal paper across, so that the run's note fits its line whole.
        layout.page.paper = platform::PaperSize::Legal;
        layout.page.orientation = platform::Orientation::Landscape;
        layout.fonts.detail.pointSize = 8.0;
        layout.title = {platform::TextLine{.text = "Replenishment Club Exceptions"}};
        layout.pageHeader = {platform::TextLine{.compute = runLine}};
        platform::ReportColumn name = column("Name", "", 140);
        name.name = "name";
        name.expression = [](const platform::Record& row, const platform::ReportValues&) {
            const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
            const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
            // A customer no longer on file has no name to print.
            return Value(last.empty() && first.empty() ? std::string() : last + ", " + first);
        };
        layout.columns = {
            column("Cust #", "custnum", 50),    std::move(name),
            column("Club #", "ocnum", 50),      column("Open Order #", "open_odrno", 85),
            column("Run Date", "run_date", 60), column("Notes", "notes", 551)};
        layout.totals = {{"ocnum", platform::Aggregate::Count}};
        layout.totalsLabel = "Exceptions";
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::clubs
