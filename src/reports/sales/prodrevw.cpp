/*
 * Shows one sales associate's orders of a date range that carry a comment, on the order itself or
 * in the comment table. The associates are loaded once, when the screen is made, and the
 * highlighted one drives buildReport. That fills a work table with the orders, adds the comments
 * with an UPDATE, and stops with a message if no row has any; otherwise a filter hides the rows
 * without one. The steps depend on this order, since both the count and the filter read the column
 * the UPDATE fills. Preview and export are supplied as callbacks that run after buildReport has
 * returned.
 */
#include "reports/sales/prodrevw.h"

#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

// The row filter's form of the condition the COUNT in buildReport states in SQL. Keep the two
// alike, or a run could pass the count and then show no rows.
bool hasComment(const platform::Record& row) {
    return !platform::rtrim(platform::textOf(row.get("odr_comm"))).empty() ||
           !platform::rtrim(platform::textOf(row.get("custcomm"))).empty();
}

}  // namespace

// `m_highlighted` is worked out from `m_associates`, and members are initialised in the order the
// class declares them, so `m_associates` has to be declared first. -1 stands for an empty list.
ProdrevwScreen::ProdrevwScreen(core::Session& session)
    : frame::ReportScreen(session, core::ReportRange::Today, frame::kAllFrom1980),
      m_associates(buildSaleassc(session)),
      m_highlighted(m_associates.empty() ? -1 : 0) {}

// The area is closed by name; the result is dropped, as a destructor has no one to report it to.
ProdrevwScreen::~ProdrevwScreen() {
    (void)session().closeArea(kSaleasscRows);
}

// Line n belongs to associate n, so a list position can go straight to highlight(). An ID of "AB"
// is padded to 3 and followed by 3 blanks, which starts the names in the seventh column for IDs of
// up to 3 characters.
std::vector<std::string> ProdrevwScreen::listLines() const {
    std::vector<std::string> out;
    for (const Associate& row : m_associates) {
        out.push_back(platform::padRight(row.salesId, 3) + "   " + row.salesname);
    }
    return out;
}

// A row outside the list is ignored and the former one stays. This keeps the index within range
// for buildReport, which uses it with no check beyond the one for -1.
void ProdrevwScreen::highlight(int row) {
    if (row >= 0 && row < static_cast<int>(m_associates.size())) {
        m_highlighted = row;
    }
}

std::optional<frame::ReportRun> ProdrevwScreen::buildReport(Output) {
    core::Session& s = session();
    const std::string salesId = m_highlighted < 0
                                    ? std::string()
                                    : m_associates[static_cast<size_t>(m_highlighted)].salesId;
    const std::string salesname = m_highlighted < 0
                                      ? std::string()
                                      : m_associates[static_cast<size_t>(m_highlighted)].salesname;

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kProdrevwRows);
    declaration.order = "ordernum";
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // `custcomm` is not selected here; the UPDATE below fills it. The names and the
        // expressions on the next line must keep the same order.
        selection.columns = {"ordernum", "custnum", "odr_date", "odr_type", "odr_comm"};
        selection.select = "o.ordernum, o.custnum, o.odr_date, o.odr_type, o.odr_comm";
        frame::SqlConditions where;
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        where.add("o.sales_id = ?", {Value(salesId)});
        where.add("o.odr_status <> ?", {Value(std::string("D"))});
        selection.from = "FROM " + source.orders + " o" + where.where();
        selection.params = where.params();
        selection.order = "o._recno";
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    platform::Connection& connection = s.store().work().connection();
    const std::string table = workSql(s, rows);

    // The associate's comments of the range, in the comment table's order: the last one
    // read on an order is the one it shows.
    const std::string comments = core::sqlSource(core::storedTable(s, "custcmts"));
    // Descending `_recno` with a limit of one picks the last comment: of two at 4 and 9, the one
    // at 9. The comment's own `entdate` must lie in the range too, so an order of the range may
    // have a comment that is not shown. An order without a match gets the empty text instead of
    // null.
    auto update = connection.prepare(
        "UPDATE " + table + " AS w SET custcomm = COALESCE((SELECT c.comments FROM " + comments +
        " c WHERE c.ordernum = w.ordernum AND c.sales_id = ? AND c.entdate >= ? AND c.entdate "
        "<= ? ORDER BY c._recno DESC " +
        connection.dialect().limit(1) + "), ?)");
    // Bound in the order of the placeholders: the associate, the two dates, then the fallback of
    // the COALESCE.
    update->bindAll({Value(salesId), Value(begdate()), Value(enddate()), Value(std::string())});
    update->step();
    rows.goTop();

    const int64_t commented =
        connection
            .queryInt("SELECT COUNT(*) FROM " + table +
                          " WHERE RTRIM(odr_comm) <> ? OR RTRIM(custcomm) <> ?",
                      {Value(std::string()), Value(std::string())})
            .value_or(0);
    // Also reached when the range has no orders at all, as the count over an empty table is 0.
    if (commented == 0) {
        s.ui().message(std::string(frame::kFrameNoRows));
        return std::nullopt;
    }
    rows.setFilter(platform::TableFilter{{}, hasComment});
    // The current row may be one the filter hides, so the table is positioned again.
    rows.goTop();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kProdrevwLayout);
    run.values["sales_id"] = Value(salesId);
    run.values["salesname"] = Value(salesname);
    // Copies `run.values` as they are at this point, so they must be set above. It also holds the
    // screen and the session by reference and must not outlive them. False leaves the other
    // outputs to the usual path.
    run.replacesPrinting = [this, &s, values = run.values](Output out, platform::Table& printed) {
        if (out != Output::Preview) {
            return false;
        }
        platform::ReportRequest request;
        request.layout = std::string(kProdrevwLayout);
        request.rows = &printed;
        request.values = values;
        // The two dates are read from the screen when the preview runs, unlike the associate's
        // values, which were fixed when the report was built.
        request.values["begdate"] = Value(begdate());
        request.values["enddate"] = Value(enddate());
        previewThenAskToPrint(s, request, std::string(kProdrevwAskPrint));
        return true;
    };
    run.exportFile = "Productivity Review.XLS";
    // `table` is captured by value because the local is gone when the export runs. The SELECT
    // reads the work table directly, so the row filter set above has no part in it.
    run.exportRows = [table](core::Session& session) -> platform::Table& {
        // The cut and the width of the two comment fields come from one constant, so the text fits
        // its field. The field list and the SELECT are matched by position.
        const std::string cut = std::to_string(kProdrevwCopiedComment);
        return fillFieldsTable(
            session, frame::kFrameExportRows,
            {{"ordernum", 'N', 11, 0},
             {"odr_date", 'D', 8, 0},
             {"custnum", 'N', 10, 0},
             {"odr_type", 'C', 1, 0},
             {"odr_comm", 'C', kProdrevwCopiedComment, 0},
             {"custcomm", 'C', kProdrevwCopiedComment, 0}},
            "SELECT ordernum, odr_date, custnum, odr_type, SUBSTR(odr_comm, 1, " + cut +
                "), SUBSTR(custcomm, 1, " + cut + ") FROM " + table + " ORDER BY " +
                std::string(frame::kOrdinalColumn),
            {});
    };
    return run;
}

void prodrevw(core::Session& session) {
    ProdrevwScreen screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::reports::sales
