/*
 * Selects rows of `errorlog` by date, severity and error number into the work table
 * `temp_errorlog` and hands them to the report frame. Sorted by error number, these rows are
 * printed as they are; otherwise fillHeader condenses them into `Error_header`, and the report
 * runs over that table instead. The two paths use different layouts, registered at the end under
 * the names that buildReport puts into the run.
 */
#include "reports/operations/error_log_report.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"

namespace quorvane::reports::operations {

using platform::DateTime;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The figure a layout totals.
struct TotalField {
    // Holds a bare pointer, so the name must outlive the call; the callers pass string literals.
    const char* column;
    platform::Aggregate aggregate;
};

// Each of these two names is both the registry key of a layout and the alias of the work area
// built from it.
constexpr std::string_view kSelected = "temp_errorlog";
constexpr std::string_view kHeader = "Error_header";

// A value that is not a date-time becomes a default DateTime, so fillHeader can compare rows and
// take a date even where `date_time` holds none.
DateTime dateTimeOf(const Value& value) {
    return value.isDateTime() ? value.dateTime() : DateTime();
}

// Trailing blanks are cut so that padded and unpadded values form the same key: "42  " and "42"
// fall into one group. Leading blanks still count.
std::string text(const Record& row, const char* field) {
    return platform::rtrim(platform::textOf(row.get(field)));
}

/// One row per program, line number and error number of the selected rows: the fields of
/// the group's latest row, the group's count and the date and version of that latest row.
void fillHeader(Table& selected, Table& header) {
    using Key = std::tuple<std::string, std::string, std::string>;
    struct Group {
        Record latest;
        int64_t count = 0;
    };
    // Maps a key to an index into `groups`, not to a pointer, because the vector may move its
    // elements as it grows. The vector also keeps the groups in the order they were first met.
    std::map<Key, size_t> found;
    std::vector<Group> groups;
    selected.goTop();
    for (const Record& row : selected.readAll()) {
        const Key key{text(row, "er_prog"), text(row, "er_lineno"), text(row, "er_number")};
        // groups.size() is the index the new group is about to get, so this must run before the
        // push_back. The third distinct key, for instance, is stored with 2.
        const auto [at, added] = found.try_emplace(key, groups.size());
        if (added) {
            // The count starts at 0 because the increment below also counts the row that opened
            // the group.
            groups.push_back(Group{row, 0});
        }
        // Taken after the push_back, which could otherwise leave the reference dangling.
        Group& group = groups[at->second];
        ++group.count;
        // The comparison is strict, so of two rows with the same stamp the one read first stays.
        // Rows at 09:00, 11:00 and 10:00 give a count of 3 and the fields of the 11:00 row.
        if (dateTimeOf(row.get("date_time")) > dateTimeOf(group.latest.get("date_time"))) {
            group.latest = row;
        }
    }
    std::vector<Record> rows;
    rows.reserve(groups.size());
    for (const Group& group : groups) {
        Record made(header.schema());
        // Copies the fields both tables have by name; a field that `Error_header` lacks is passed
        // over.
        for (const platform::FieldDef& field : selected.schema().fields()) {
            if (header.schema().field(field.name) != nullptr) {
                made.set(field.name, group.latest.get(field.name));
            }
        }
        // The three derived fields are set after the copy, so they would win over a copied field
        // of the same name.
        made.set("num_errors", Value(group.count));
        made.set("last_date", Value(dateTimeOf(group.latest.get("date_time")).date()));
        made.set("last_ver", group.latest.get("er_version"));
        rows.push_back(std::move(made));
    }
    header.appendAll(rows);
}

}  // namespace

ErrorLogScreen::ErrorLogScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::MonthToDate, frame::kAllFrom1980, false) {
    setPickerStyle(frame::PickerStyle::Screen);
    (void)core::storedTable(session, "errorlog");
}

std::optional<frame::ReportRun> ErrorLogScreen::buildReport(Output) {
    core::Session& s = session();
    platform::Store& store = s.store();
    platform::Database& work = store.work();
    const std::string errorlog = core::sqlSource(core::storedTable(s, "errorlog"));
    {
        // Counts the whole log before any filter. The message therefore means an empty log, while
        // filters that match nothing still lead to a run, over an empty table.
        auto st = work.connection().prepare("SELECT COUNT(*) FROM " + errorlog);
        (void)st->step();
        if (st->columnInt(0) == 0) {
            s.ui().message(std::string(kErrorLogEmpty));
            return std::nullopt;
        }
    }
    if (!requireBegdate() || !requireEnddate()) {
        return std::nullopt;
    }
    // Stays up until buildReport returns, so it covers both the selection and the grouping.
    platform::WaitNotice wait(s.ui(), std::string(kErrorLogGathering));
    frame::SqlConditions where;
    // For 1 to 3 March the bounds are 1 March 00:00:00 and 4 March 00:00:00, so an entry of 3
    // March 17:20 is kept.
    if (range() != core::ReportRange::All) {
        // From the start of the begin date up to midnight after the end date, included.
        where.add("date_time >= ? AND date_time <= ?",
                  {Value(DateTime(begdate(), 0, 0, 0)),
                   Value(DateTime(enddate().addDays(1), 0, 0, 0))});
    }
    if (l_show_only_fatal_errors) {
        where.add("er_fatal");
    }
    // The number is stored as text, so it is trimmed before the comparison; a blank number differs
    // from "0" and stays in.
    if (hideZeroErrors) {
        where.add("TRIM(er_number) <> ?", {Value(std::string("0"))});
    }
    // Any sort value other than ByErrorNumber takes the path by program.
    const bool byNumber = n_sort_selection == ByErrorNumber;
    // The order by number starts with `er_number`, the field its layout groups on, so the rows of
    // one group stand together.
    const std::string order = byNumber ? "er_number, er_message, er_prog, proc_prog, date_time"
                                       : "er_prog, proc_prog, er_lineno, er_number, date_time";
    // The select list follows the field order of the `temp_errorlog` layout, so a field added to
    // that layout must also exist in `errorlog`.
    std::string columns;
    for (const platform::FieldDef& field : store.registry().layout(kSelected)->fields()) {
        columns += (columns.empty() ? "" : ", ") + field.name;
    }
    (void)s.closeArea(kSelected);
    // `_recno` closes the sort so that entries equal in all the other sort fields come out in a
    // fixed order.
    Table& selected = s.addArea(platform::WorkTable::fromQuery(
        work, store.registry().layout(kSelected),
        "SELECT " + columns + " FROM " + errorlog + where.where() + " ORDER BY " + order + ", _recno",
        where.params(), std::string(kSelected)));
    frame::ReportRun run;
    run.summaryOnly = n_summary_or_detail == Summary;
    if (byNumber) {
        run.rowsAlias = std::string(kSelected);
        run.layout = std::string(kErrorLogByNumber);
        return run;
    }
    (void)s.closeArea(kHeader);
    Table& header = s.addArea(platform::WorkTable::create(work, store.registry().layout(kHeader),
                                                          std::string(kHeader)));
    fillHeader(selected, header);
    (void)header.setOrder("num_errors");
    run.rowsAlias = std::string(kHeader);
    // The run's rows are in `Error_header`, so the intermediate selection has to be named
    // separately to be closed as well.
    run.alsoClose = {std::string(kSelected)};
    run.layout = std::string(kErrorLogByProgram);
    return run;
}

// --- module and layouts ----------------------------------------------------------------------

void Error_Log_Report(core::Session& session) {
    ErrorLogScreen screen(session);
    session.screens().show(screen);
}

void registerErrorLogModules(core::Modules& modules) {
    modules.add("Error_Log_Report", [](core::Session& session, const std::vector<Value>&) {
        Error_Log_Report(session);
    });
}

namespace {

/// A layout of the log's rows: the title, the columns, one group with its count or sum,
/// and the same figure as the grand total.
platform::ReportLayout logLayout(std::string_view name, std::string heading,
                                 std::vector<platform::ReportColumn> columns,
                                 const char* groupField, const char* caption, TotalField total) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.title = {platform::TextLine{.text = std::move(heading)},
                    frame::datesTitleLine("Logged")};
    layout.columns = std::move(columns);
    platform::GroupLevel group;
    group.field = groupField;
    group.caption = caption;
    // The group and the grand total take the same figure, so the group totals add up to the last
    // line.
    group.totals = {{total.column, total.aggregate}};
    layout.groups = {group};
    layout.totals = {{total.column, total.aggregate}};
    return layout;
}

}  // namespace

void registerErrorLogLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    // A row here already stands for several log entries, so the counts are summed: rows with 3 and
    // 4 errors total 7, where counting rows would give 2.
    catalog.add(logLayout(
        kErrorLogByProgram, "Error Log Report - by Program and Line No.",
        {column("Program", "er_prog", 150), column("Procedure", "proc_prog", 100),
         column("Line", "er_lineno", 40), column("Error", "er_number", 45),
         column("Message", "er_message", 170), column("Count", "num_errors", 45),
         column("Last", "last_date", 60), column("Version", "last_ver", 60)},
        "er_prog", "Program", {"num_errors", platform::Aggregate::Sum}));
    // Here a row is one log entry, so counting the rows gives the number of errors.
    catalog.add(logLayout(
        kErrorLogByNumber, "Error Log Report - by Error No.",
        {column("Error", "er_number", 45), column("Message", "er_message", 170),
         column("Program", "er_prog", 150), column("Procedure", "proc_prog", 100),
         column("Line", "er_lineno", 40), column("Logged", "date_time", 110),
         column("Version", "er_version", 60), column("User", "er_lastid", 50)},
        "er_number", "Error No.", {"er_number", platform::Aggregate::Count}));
}

}  // namespace quorvane::reports::operations
