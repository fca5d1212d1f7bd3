#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Dialect;
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {
class ReportDates;
}  // namespace quorvane::shipping

namespace quorvane::reports::frame {

// A report is declared, not programmed row by row: a work-table layout, one SELECT with
// bound values run as INSERT ... SELECT into the work table over the live tables and again,
// with the same criteria, over each archived year, and post-processing as SQL statements on
// the work table. fillWorkTable() (ReportScreen) runs a declaration.

/// The hidden column of a report's work table that keeps the stored order: the live rows
/// first, then each archived year's, newest year first, each pass in its selection's order.
/// The work table stands on a tag of it after the run.
inline constexpr std::string_view kOrdinalColumn = "rowordinal";
/// The tag on kOrdinalColumn.
inline constexpr std::string_view kOrdinalTag = "rowordinal";

/// The order tables one pass of a selection reads: the live tables (year 0) or one archived
/// year's (`y<year>__orders` ...). Each name is the SQL source to select from; a table the
/// declaration did not ask for is "".
struct SelectionSource {
    int year = 0;
    std::string orders;
    std::string items;
    std::string payments;
    /// The begin and end dates of this pass: as the screen holds them for the live pass, with
    /// an empty begin made 1 January 1980 and an empty end today for the archived years.
    platform::Date begdate;
    platform::Date enddate;

    bool live() const { return year == 0; }
};

/// One SELECT of a report: `select` is the select list (without the word SELECT), one
/// expression per work-table column of `columns` in the same order; `from` the rest of the
/// statement (FROM, joins, WHERE, GROUP BY ...). `params` are the values of the `?` in
/// `select` and then in `from`, in text order. `order` is the row order of the pass (an ORDER
/// BY list valid in the statement, "o.ordernum, o._recno" say); "" keeps the engine's order.
struct Selection {
    std::vector<std::string> columns;
    std::string select;
    std::string from;
    std::vector<platform::Value> params;
    std::string order;
    /// A whole-number expression that is unique and increasing in `order` and never
    /// negative ("o._recno" for a pass in record order), to number the pass's rows by instead
    /// of counting them in `order`: the ordinals keep the order without a numbering step,
    /// which holds the rows apart from the rest of the statement. "" counts them.
    std::string ordinal;
    /// Where a run numbered on insert may join a table on `ordinal`: the place in `from`
    /// just after its joins (before WHERE, GROUP BY ...). There the rows take their numbers
    /// by the join, which leaves out a row without one; npos looks each number up instead.
    size_t joinsEnd = std::string::npos;
};

/// What a post-processing step works with.
struct PostStep {
    core::Session& session;
    const platform::Dialect& dialect;
    /// The SQL name of the work table.
    std::string workTable;
    /// The pass just run (the live pass, or the archived year).
    const SelectionSource& source;

    /// Runs one statement with bound values over the work table (or anything else of the
    /// session's connection); returns the rows it changed.
    int64_t exec(const std::string& sql, const std::vector<platform::Value>& params = {}) const;

    /// Where the run numbered its rows in the final order as it inserted them
    /// (ReportDeclaration::numberOnInsert), the span of each group of rows with the same
    /// final-order columns: a row's stored ordinal is its ordinal modulo the span; 0 else.
    int64_t groupSpan = 0;

    /// A row's place in stored order as SQL over the work table under `alias`: its ordinal,
    /// or where the rows carry their final ordinals, the stored ordinal kept for it.
    [[nodiscard]] std::string storedOrdinal(std::string_view alias) const;
};

/// Which archived years a report visits.
enum class ArchiveVisit {
    Range,      // the years from the begin date's to the end date's, both included
    EveryYear,  // every year `ordrhist` lists
    None,       // no archive pass (the dates are not filled in either)
};

/// A report as the frame runs it.
struct ReportDeclaration {
    /// The work table: a layout declared in the registry (`tmpodrs`, `staxtmp` ...), made
    /// anew on every run under this name with kOrdinalColumn added.
    std::string workTable;
    /// The selection of one pass; called for the live tables and then for each year.
    std::function<Selection(const SelectionSource&)> select;
    /// Post-processing after the live pass (before the archive pass), after each archived
    /// year's pass, and after the whole run; each optional.
    std::function<void(const PostStep&)> afterLive;
    std::function<void(const PostStep&)> afterYear;
    std::function<void(const PostStep&)> afterAll;
    ArchiveVisit archive = ArchiveVisit::Range;
    /// The year tables the selection reads besides `orders`.
    bool withItems = false;
    bool withPayments = false;
    /// The final order as an ORDER BY list over the work table's columns ("paymop, paycctype"):
    /// after the whole run kOrdinalColumn is renumbered in that order, ties kept in stored
    /// order, so the table stands in it on kOrdinalTag and SQL can read it by the column.
    /// "" keeps the stored order.
    std::string finalOrder;
    /// The rows get their final ordinals as they are inserted instead of being renumbered
    /// after the run, so each wide row is written once: each pass first reads its rows'
    /// stored ordinals and final-order columns into a narrow table, the distinct sets of
    /// those columns are numbered in the final order, and the passes then insert their rows
    /// with the numbers: ascending in the final order, ties in stored order, though not
    /// consecutive (PostStep::groupSpan). For a final order of work-table fields (each with
    /// an optional ASC or DESC), selections that give their `ordinal`, and no afterLive,
    /// afterYear or readApart; the afterAll steps see the final ordinals and read the stored
    /// order by PostStep::storedOrdinal().
    bool numberOnInsert = false;
    /// The tag the work table stands on after the run; "" for kOrdinalTag.
    std::string order;
    /// The tags on expressions the work table is made with (their hidden key columns are
    /// computed row by row after the passes): nullopt keeps every one. A report that reads
    /// its rows only by the ordinal, its tags on one field and SQL names none, and its
    /// inserts keep no index up but the ordinal's; a tag left out cannot order the table.
    std::optional<std::vector<std::string>> keyedTags;
    /// Each pass's selection read as a query of its own and its rows copied into the work
    /// table (platform::appendSelected), where an INSERT ... SELECT would read without the
    /// engine's parallel workers: for a grouped selection over large tables giving few rows.
    bool readApart = false;
    /// The report name of the debug copy (lastsql.txt, debug mode only); "" for none.
    std::string debugName;
    /// The transient message of the live pass (each report names its own).
    std::string waitText = "Loading Data...";
    /// The transient message of the archive pass.
    std::string archiveWaitText = "Loading Archived Data ...";
};

/// Runs a declaration over the dates of a screen (ReportScreen::fillWorkTable): see there.
/// The archive pass writes the dates it filled in back into `dates`, keeping the range name.
platform::Table& runDeclaration(core::Session& session, const ReportDeclaration& declaration,
                                shipping::ReportDates& dates);

/// The debug copy of a report's selection: lastsql.txt in the temporary folder (replacing
/// an earlier one): an empty first line; " Last SQL run from <report> on: MM/DD/YYYY  HH:MM:SS";
/// two lines of one blank each; the selection's text with each bound value shown beside its
/// statement. Lines end in CR LF. Written only in debug mode (`debugmode`).
void writeLastSql(core::Session& session, std::string_view reportName,
                  const std::vector<std::string>& statements,
                  const std::vector<std::vector<platform::Value>>& params);
/// The text writeLastSql writes (for a caller that shows it, and for tests).
[[nodiscard]] std::string lastSqlText(std::string_view reportName, const platform::DateTime& when,
                                      const std::vector<std::string>& statements,
                                      const std::vector<std::vector<platform::Value>>& params);

}  // namespace quorvane::reports::frame
