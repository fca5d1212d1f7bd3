/*
 * Runs two screens that report on club memberships held back from processing: one picks the
 * due-date range for a run, the other lists every pending membership. In the first, each date
 * change rebuilds the pended work table, and Continue builds the run's selection, which stays open
 * for the caller of `clubopts`. In the second, each report run builds its own work table by SQL,
 * prints it, optionally exports it and drops it. Both print through the same layout helper. Work
 * tables are session areas found by name, so whichever path ends a screen also has to close them.
 */
#include "clubs/club_options.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// Anything that is not a plain date, such as a null column, becomes the empty date, which the
// screen shows as no run made.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// Runs the on-hold layout over `rows` from its top.
void runOnHoldLayout(core::Session& session, Table& rows, platform::ReportRequest::Output output,
                     bool printReason) {
    // Without a report service nothing is printed and the caller is not told; it carries on as
    // after a printed report.
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    rows.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kOnHoldLayout);
    // The request holds only a pointer, so the caller must keep the work table open until the run
    // returns.
    request.rows = &rows;
    request.values[std::string(kPrintReasonValue)] = Value(printReason);
    request.output = output;
    (void)reports->run(request);
}

}  // namespace

// --- the options screen ---------------------------------------------------------------------

ClubOptions::ClubOptions(core::Session& session, const ClubRunRange& defaults)
    : m_session(session), m_range(defaults) {
    // Read by SQL so that a `clubinfo` area the caller holds keeps its order and row.
    const Table& headers = core::storedTable(session, "clubinfo");
    {
        // The prefix `h` must match the alias given to the table in the FROM clause below.
        const auto h = [&](std::string_view field) { return core::columnOf(headers, "h", field); };
        std::unique_ptr<platform::Statement> newest = headers.database().connection().prepare(
            "SELECT " + h("batchdate") + ", " + h("batchtime") + ", " + h("begdate") + ", " +
            h("enddate") + " FROM " + core::sqlSource(headers) + " h ORDER BY " + h("clubatchno") +
            " DESC LIMIT 1");
        // The newest run is the one with the highest batch number, whatever its date. With no
        // header stored there is no row, and the four last-run members keep their empty defaults.
        if (newest->step()) {
            m_lastRunDate = dateOf(newest->column(0, platform::ValueKind::Date));
            m_lastRunTime = platform::rtrim(newest->columnText(1));
            m_lastRunBegin = dateOf(newest->column(2, platform::ValueKind::Date));
            m_lastRunEnd = dateOf(newest->column(3, platform::ValueKind::Date));
        }
    }
    if (const Date earliest = earliestDueDate(session); !earliest.isEmpty()) {
        m_range.begdate = earliest;
    }
    // Counted over the range the screen opens on, so the box and the dates agree.
    recount();
}

// Besides the count, this leaves the pended rows in their work area, which `pendedClubsReport`
// prints.
void ClubOptions::recount() {
    m_pendedCount = buildPendedClubs(m_session, m_range);
}

void ClubOptions::setBegdate(Date date) {
    guarded([this, date] {
        m_range.begdate = date;
        recount();
    });
}

void ClubOptions::setEnddate(Date date) {
    guarded([this, date] {
        m_range.enddate = date;
        // Strictly later than today: with a clock at 10 June, an end date of 10 June passes
        // silently and 11 June brings the message. An empty date is not compared.
        if (!date.isEmpty() && date > m_session.clock().today()) {
            m_session.ui().message(std::string(kFutureEndDateText));
        }
        recount();
    });
}

void ClubOptions::pickBegdate() {
    // Closing the selector without a choice gives no value, so neither the range nor the count is
    // touched.
    if (const std::optional<Date> chosen =
            m_session.ui().chooseDate("Select Date", m_range.begdate)) {
        setBegdate(*chosen);
    }
}

void ClubOptions::pickEnddate() {
    if (const std::optional<Date> chosen =
            m_session.ui().chooseDate("Select Date", m_range.enddate)) {
        setEnddate(*chosen);
    }
}

void ClubOptions::continueRun() {
    guarded([this] {
        // A negative result means no selection was built: the screen stays open with its flag
        // unchanged. Zero closes the empty selection, so none is left behind for a caller. A
        // positive count keeps it open and drops only the pended table.
        const int64_t rows = clubmktpNew(m_session, m_range);
        if (rows < 0) {
            return;
        }
        if (rows == 0) {
            (void)m_session.closeArea(kClubSelectionArea);
            m_session.ui().message(std::string(kNothingToProcessText));
            return;
        }
        m_processorders = true;
        (void)m_session.closeArea(kPendedArea);
        close();
    });
}

void ClubOptions::cancel() {
    m_processorders = false;
    (void)m_session.closeArea(kPendedArea);
    close();
}

void ClubOptions::pendedClubsReport() {
    guarded([this] {
        // Rebuilt even if the count is already shown, so that the rows match the present range and
        // the area dereferenced below exists.
        recount();
        platform::Ui& ui = m_session.ui();
        if (m_pendedCount <= 0) {
            ui.message(std::string(kNoPendedClubsText));
            return;
        }
        const bool preview = ui.yesno(std::string(kPreviewReportQuestion), true);
        runOnHoldLayout(m_session, *m_session.area(kPendedArea),
                        preview ? platform::ReportRequest::Output::PreviewPrintDialog
                                : platform::ReportRequest::Output::PrintDialog,
                        false);
    });
}

// The screen edits its own copy of the range; the caller's is overwritten once the screen ends,
// after Cancel too.
bool clubopts(core::Session& session, ClubRunRange& range) {
    ClubOptions screen(session, range);
    session.screens().show(screen);
    range = screen.range();
    if (!screen.processorders()) {
        (void)session.closeArea(kPendedArea);
    }
    return screen.processorders();
}

// --- the on-hold report ---------------------------------------------------------------------

int64_t buildOnHoldClubs(core::Session& session) {
    (void)session.closeArea(kOnHoldArea);
    Table& clubs = core::storedTable(session, "clubs");
    Table& cust = core::storedTable(session, "cust");
    platform::Store& store = session.store();
    const std::shared_ptr<const platform::TableSchema> layout =
        store.registry().layout(kOnHoldArea);
    std::vector<Value> params;
    std::string list;
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        // A field found in both tables is taken from the membership, so the customer table
        // supplies only what `clubs` lacks.
        if (clubs.schema().field(field.name) != nullptr) {
            column = core::columnOf(clubs, "m", field.name);
        } else {
            // A membership whose customer is gone is listed all the same, without a name.
            column = "COALESCE(" + core::columnOf(cust, "c", field.name) + ", " +
                     core::blankColumnSql(field, params) + ")";
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    // Parameters bind by position: this one belongs to the `pending` test at the end of the
    // statement, so it must follow any that `blankColumnSql` added for the column list.
    params.emplace_back(true);
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(clubs) +
                               " m LEFT JOIN " + core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " +
                               core::columnOf(clubs, "m", "custnum") + " WHERE " +
                               core::columnOf(clubs, "m", "pending") + " = ?";
    Table& rows = session.addArea(platform::WorkTable::fromQuery(store.work(), layout, select,
                                                                 params, std::string(kOnHoldArea)));
    (void)rows.setOrder("holdname");
    rows.goTop();
    return rows.count();
}

ClubOnHoldReport::ClubOnHoldReport(core::Session& session)
    : m_session(session), m_exporttoexcel(core::userRpttoxls(session)) {}

// The stored preference has to change along with the member, because `runreport` reads the
// preference again and not the member.
void ClubOnHoldReport::setExporttoexcel(bool on) {
    m_exporttoexcel = on;
    core::storeRpttoxls(m_session, on);
}

int ClubOnHoldReport::runreport(Output output) {
    guarded([this, output] {
        platform::Ui& ui = m_session.ui();
        // Cleared first, so a run that finds nothing or breaks off does not show the previous
        // run's count.
        m_lastRows = 0;
        int64_t count = 0;
        {
            // The inner block ends the wait notice before any message or print dialog appears.
            platform::WaitNotice wait(ui, std::string(kOnHoldLoading));
            count = buildOnHoldClubs(m_session);
        }
        if (count == 0) {
            (void)m_session.closeArea(kOnHoldArea);
            ui.message(std::string(kOnHoldNoData));
            return;
        }
        m_lastRows = count;
        Table* rows = m_session.area(kOnHoldArea);
        runOnHoldLayout(m_session, *rows,
                        output == Output::Print
                            ? platform::ReportRequest::Output::PrintDialog
                            : platform::ReportRequest::Output::PreviewPrintDialog,
                        m_printReason);
        if (core::userRpttoxls(m_session) && ui.yesno(std::string(kOnHoldExportQuestion), true)) {
            const std::optional<std::string> file = ui.saveFile(
                std::string(kOnHoldExportPrompt), std::string(kOnHoldFile), {{"Excel", "*.XLS"}});
            // A dismissed prompt and a blank file name both skip the export; the report itself has
            // already run.
            if (file && !platform::alltrim(*file).empty()) {
                // `Copy2XLS` is given no table, only the session, so the report's area is selected
                // for it and the earlier selection put back afterwards.
                const std::string selected = m_session.selected();
                m_session.select(rows->alias());
                (void)core::Copy2XLS(m_session, Value(*file));
                m_session.select(selected);
            }
        }
        (void)m_session.closeArea(kOnHoldArea);
    });
    return 0;
}

// Covers a work table still open when the screen is left; a completed `runreport` has already
// closed its own.
void ClubOnHoldReport::exit() {
    (void)m_session.closeArea(kOnHoldArea);
    close();
}

void rep_club_on_hold_rep(core::Session& session) {
    ClubOnHoldReport screen(session);
    session.screens().show(screen);
}

void registerClubOptionsModules(core::Modules& modules) {
    // The module takes no arguments: any passed by the caller are ignored.
    modules.add("Rep_Club_On_Hold_Rep", [](core::Session& session, const std::vector<Value>&) {
        rep_club_on_hold_rep(session);
    });
}

}  // namespace quorvane::clubs
