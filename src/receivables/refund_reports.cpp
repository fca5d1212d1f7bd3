/*
 * Builds the data behind three refund reports: refund orders by date, orders whose payment is due
 * a refund, and refund reasons. Each buildReport fills a fresh work table with INSERT ... SELECT
 * statements, puts it in order and returns a ReportRun naming the table, the printed layout, the
 * extra values and the export. The refund orders and the reasons are read from the live orders
 * first and then from the archived years, while the over payments come from live tables alone. The
 * conditions and their bound values travel together in a Where, so SQL text and parameters stay in
 * step. The modules registered at the end open the screens.
 */
#include "receivables/refund_reports.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Date;
using platform::FieldDef;
using platform::Record;
using platform::Table;
using platform::Value;
using reports::frame::ReportRun;

namespace {

// The position is the meaning: reason number n is entry n - 1, so 1 is "Damage" and 17 is "Other".
// Inserting or reordering entries would change the text of numbers already stored in orders and
// lines. A new reason goes at the end, with the array size raised to match.
constexpr std::array<std::string_view, 29> kReasons = {
    "Damage",
    "Quality Concern",
    "Defective",
    "Short Shipped",
    "Never Received",
    "Bad Address",
    "Complimentary Merchandise",
    "Received Wrong Merchandise",
    "Arrived Too Late",
    "Cancellation",
    "Does Not Match Decor",
    "Order Entry Error",
    "Changed Mind",
    "Duplicate Order",
    "Not As Shown In Catalog",
    "Undeliverable",
    "Other",
    "Not As Expected",
    "Tax Refund",
    "Return for Refund",
    "Return for Exchange",
    "Return for House Credit",
    "Return to Inventory",
    "Return to Manufacturer",
    "Requires clean up before returning to inventory",
    "Set aside for employee sale",
    "Set aside for charitable donation",
    "Throw away",
    "Fraud Prevention",
};

/// The conditions of a selection, joined by AND, with their bound values in order.
struct Where {
    // The number and order of the ? marks in sql must equal those of params, since the values are
    // bound by position.
    std::string sql;
    std::vector<Value> params;
    // Puts AND before a condition only when one is already there, so "a >= ?" followed by "b <= ?"
    // becomes "a >= ? AND b <= ?". The condition is not put in brackets, so one containing OR must
    // bring its own.
    void add(const std::string& condition, std::vector<Value> values = {}) {
        sql += (sql.empty() ? "" : " AND ") + condition;
        params.insert(params.end(), values.begin(), values.end());
    }
};

/// The refund orders of the dates that are not cancelled, on an orders table named `o`.
Where refundOrders(const Table& orders, Date from, Date to) {
    // Column names are resolved against the table passed in, because live and archived orders both
    // come through here. Both date bounds are inclusive.
    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    Where where;
    where.add(o("odr_date") + " >= ?", {Value(from)});
    where.add(o("odr_date") + " <= ?", {Value(to)});
    where.add(o("odr_type") + " = ?", {Value("R")});
    where.add(o("odr_status") + " <> ?", {Value("D")});
    return where;
}

/// A work table of the layout made anew and put in a work area under its name.
Table& freshWorkTable(core::Session& session, std::shared_ptr<const platform::TableSchema> layout) {
    // The name is copied before the layout is moved into the new table. Closing the area first
    // drops the table of an earlier run, so a reference to that one must not be used after this
    // call.
    const std::string alias = layout->name();
    session.closeArea(alias);
    return session.addArea(
        platform::WorkTable::create(session.store().work(), std::move(layout), alias));
}

/// Appends to `into` the rows of `select` (the columns as SQL in the order of `columns`,
/// with `from` and its conditions).
void insertRows(Table& into, const std::vector<std::string>& columns, const std::string& select,
                const std::string& from, const Where& where, std::vector<Value> params,
                const std::string& orderBy) {
    // The column list is written in the order of `columns`, and the expressions in `select` must
    // follow the same order, because SQL pairs them by position only.
    std::string list;
    for (const std::string& column : columns) {
        list += (list.empty() ? "" : ", ") + core::fieldOf(into, column).column();
    }
    // Values for ? marks inside the select list come first and those of the conditions after them,
    // as the marks appear in that order in the statement. Two blank columns and a date range would
    // bind as blank, blank, from, to.
    params.insert(params.end(), where.params.begin(), where.params.end());
    const std::string sql =
        "INSERT INTO " + core::sqlSource(into) + " (" + list + ") SELECT " + select + " FROM " +
        from + (where.sql.empty() ? "" : " WHERE " + where.sql) + " ORDER BY " + orderBy;
    // The statement runs on the connection of the receiving table, so the sources have to be
    // reachable from there under the names sqlSource gives them.
    std::unique_ptr<platform::Statement> statement = into.database().connection().prepare(sql);
    statement->bindAll(params);
    (void)statement->step();
}

/// Appends every order of `orders` (named `o`) that `where` takes to `into`, field by field;
/// a field the table lacks is left blank.
void appendOrders(Table& into, const Table& orders, const Where& where) {
    // Walks the fields of the receiving table, not those of the source. An archived table with
    // fewer fields than the live one therefore still yields a full row, and its surplus fields are
    // ignored.
    std::vector<std::string> columns;
    std::string select;
    std::vector<Value> params;
    for (const FieldDef& field : into.schema().fields()) {
        columns.push_back(field.name);
        // blankColumnSql is handed params so that it can add a value for its blank. The fields are
        // visited in select order, which keeps those values in the order of their marks.
        select += (select.empty() ? "" : ", ") + (orders.schema().field(field.name) != nullptr
                                                      ? core::columnOf(orders, "o", field.name)
                                                      : core::blankColumnSql(field, params));
    }
    insertRows(into, columns, select, core::sqlSource(orders) + " o", where, std::move(params),
               "o._recno");
}

/// An empty begin is 1 January 1980, an empty end today, as the archived years read them;
/// the screen keeps the dates.
std::pair<Date, Date> archiveDates(core::Session& session, Date begin, Date end) {
    return {begin.isEmpty() ? reports::frame::kAllFrom1980 : begin,
            end.isEmpty() ? session.clock().today() : end};
}

/// A work table's rows in its current order, read whole.
std::vector<Record> rowsOf(Table& table) {
    // Reading moves the table's position, so the place is kept first. The rows come in whatever
    // order the caller has set, and the summary export depends on that.
    const platform::KeptPlace kept(table);
    table.goTop();
    return table.readAll();
}

}  // namespace

std::string refundReasonText(int64_t number) {
    // The range is tested on the signed 64-bit number before the cast, so zero, negative and
    // oversized numbers never become an index. 29 gives the last entry and 30 gives
    // kNoReasonGiven.
    if (number >= 1 && number <= static_cast<int64_t>(kReasons.size())) {
        return std::string(kReasons[static_cast<size_t>(number - 1)]);
    }
    return std::string(kNoReasonGiven);
}

void RefundReportScreen::help(std::string_view module) {
    guarded([this, module] { (void)session().modules.run(session(), module); });
}

// --- the Refund Report -------------------------------------------------------------------

RefundReport::RefundReport(core::Session& session)
    : RefundReportScreen(session, core::ReportRange::MonthToDate, reports::frame::kAllFrom1980) {}

bool RefundReport::setSalesId(std::string_view typed) {
    // The length is tested as typed, before any trimming, so trailing blanks count towards the
    // limit.
    if (typed.size() > kSalesIdWidth) {
        return false;
    }
    m_salesId = platform::upper(typed);
    return true;
}

bool RefundReport::setSourceKey(std::string_view typed) {
    if (typed.size() > kSourceKeyWidth) {
        return false;
    }
    m_sourceKey = platform::upper(typed);
    return true;
}

void RefundReport::pickSourceKey() {
    guarded([this] {
        core::Session& s = session();
        // Cleared before the lookup runs, so a value left by an earlier lookup can't be taken for
        // the user's choice.
        s.setMemvar("itemvalue", Value(std::string()));
        // A lookup that returns false leaves the box as it was. So does an absent or blank choice
        // further down.
        if (!s.modules.run(s, "advtlkup")) {
            return;
        }
        const Value* chosen = s.memvar("itemvalue");
        const std::string key =
            chosen == nullptr ? std::string() : platform::alltrim(platform::textOf(*chosen));
        if (!key.empty()) {
            // Unlike setSourceKey, which refuses a long key, this cuts the chosen one to nine
            // characters.
            m_sourceKey = platform::upper(key).substr(0, kSourceKeyWidth);
        }
    });
}

// Copies the matching live orders and then those of the archived years into one work table, with
// the same selection for both. The layout and the export then read that single table by its alias.
std::optional<ReportRun> RefundReport::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(kLoadingDataText));
    const auto [from, to] = archiveDates(s, begdate(), enddate());
    // The completed dates are stored back on the screen, so an empty box comes to hold the dates
    // the rows were really chosen by.
    keepDates(from, to);

    Table& orders = core::storedTable(s, "orders");
    // The work table borrows the live orders' field list, so a field added to orders appears here
    // without a change. Its one tag gives the date order used at the end.
    platform::TableDef def{.name = std::string(kRefundReportRows),
                           .database = platform::DatabaseKind::Work,
                           .fields = orders.schema().fields(),
                           .tags = {{"odr_date", "odr_date"}}};
    Table& rows = freshWorkTable(s, std::make_shared<const platform::TableSchema>(std::move(def)));

    const std::string salesId = platform::rtrim(m_salesId);
    const std::string key = platform::rtrim(m_sourceKey);
    // Called once per source table, because the column names and the LIKE syntax depend on the
    // table and the database it lives in.
    const auto selection = [&](const Table& source) {
        const platform::Dialect& dialect = source.database().connection().dialect();
        Where where = refundOrders(source, from, to);
        // A prefix match: "AB" takes sales IDs such as "AB" and "ABC". A blank box sets no
        // condition.
        if (!salesId.empty()) {
            where.add(dialect.likeCondition(core::columnOf(source, "o", "sales_id")),
                      {Value(platform::likePattern(salesId, platform::LikeMatch::Prefix))});
        }
        // Both "ALL" and an empty box mean no source-key condition. Any other text is matched as a
        // prefix.
        if (key != kAllKeys && !key.empty()) {
            where.add(dialect.likeCondition(core::columnOf(source, "o", "advert")),
                      {Value(platform::likePattern(key, platform::LikeMatch::Prefix))});
        }
        if (m_unprocessedOnly) {
            where.add(core::columnOf(source, "o", "processed") + " = ?", {Value(false)});
        }
        return where;
    };
    appendOrders(rows, orders, selection(orders));
    {
        platform::WaitNotice archived(s.ui(), std::string(kLoadingArchivedText));
        (void)reports::frame::forEachArchiveYear(
            s, reports::frame::archiveSpan(from, to), [&](reports::frame::ArchiveYearTables& year) {
                appendOrders(rows, year.ohist, selection(year.ohist));
            });
    }
    (void)rows.setOrder("odr_date");
    rows.goTop();

    ReportRun run;
    run.rowsAlias = std::string(kRefundReportRows);
    run.layout = std::string(kRefundReportLayout);
    run.values["salesid"] = Value(m_salesId);
    run.values["sourcekey"] = Value(m_sourceKey);
    run.exportFile = "Refunds.XLS";
    run.exportColumns = {"ordernum", "odr_date", "custnum",  "advert",
                         "subtotal", "tax",      "odr_total"};
    return run;
}

// --- the Over Payments report ------------------------------------------------------------

OverPaymentsReport::OverPaymentsReport(core::Session& session)
    : RefundReportScreen(session, core::ReportRange::MonthToDate, reports::frame::kAllFrom1980) {}

// Joins orders to their payments and customers, then adds up what was collected. The joins are
// inner ones, so an order without a matching payment or customer is not listed. The screen's dates
// are used as they stand and no archived year is read.
std::optional<ReportRun> OverPaymentsReport::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(kLoadingDataText));
    Table& orders = core::storedTable(s, "orders");
    Table& payments = core::storedTable(s, "payments");
    Table& cust = core::storedTable(s, "cust");
    Table& rows = freshWorkTable(s, s.store().registry().layout(kOverPaymentRows));

    const auto o = [&orders](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto p = [&payments](std::string_view field) {
        return core::columnOf(payments, "p", field);
    };
    const auto c = [&cust](std::string_view field) { return core::columnOf(cust, "c", field); };
    // The order here decides both the insert list and the select list built from it below.
    const std::vector<std::string> columns = {"paynum",    "payprocdt", "collected", "paymop",
                                              "odr_total", "ordernum",  "custnum",   "firstname",
                                              "lastname",  "company",   "addr",      "addr2",
                                              "city",      "state",     "zipcode",   "phone"};
    std::string select;
    for (const std::string& column : columns) {
        // Four columns come from the payment and three from the order; whatever is left is read
        // from the customer. A column added to the list falls to the customer unless it is named
        // here.
        const std::string sql =
            column == "paynum" || column == "payprocdt" || column == "collected" ||
                    column == "paymop"
                ? p(column)
            : column == "odr_total" || column == "ordernum" || column == "custnum" ? o(column)
                                                                                   : c(column);
        select += (select.empty() ? "" : ", ") + sql;
    }
    Where where;
    where.add(o("odr_date") + " >= ?", {Value(begdate())});
    where.add(o("odr_date") + " <= ?", {Value(enddate())});
    where.add(p("refunddue") + " = ?", {Value(true)});
    // Sorting by payment first keeps the orders of one payment together. The record numbers at the
    // end settle ties, so the same data gives the same sequence.
    insertRows(rows, columns, select,
               core::sqlSource(orders) + " o JOIN " + core::sqlSource(payments) + " p ON " +
                   p("paynum") + " = " + o("paynum") + " JOIN " + core::sqlSource(cust) + " c ON " +
                   c("custnum") + " = " + o("custnum"),
               where, {}, p("paynum") + ", " + o("ordernum") + ", o._recno, p._recno, c._recno");
    rows.goTop();

    // Each payment counts once however many of its orders are listed.
    std::set<std::pair<int64_t, int64_t>> counted;
    platform::Decimal totalcol;
    for (const Record& row : rowsOf(rows)) {
        const platform::Decimal collected = platform::decimalOf(row.get("collected"));
        // insert reports false for a payment number and amount already seen, which skips the
        // repeat. Payment 12 with 50.00 collected, listed for two orders, adds 50.00 once. The
        // amount is part of the key, so rows of one number with different amounts are both added.
        if (counted.insert({platform::integerOf(row.get("paynum")), collected.raw()}).second) {
            totalcol = totalcol + collected;
        }
    }

    ReportRun run;
    run.rowsAlias = std::string(kOverPaymentRows);
    run.layout = std::string(kOverPaymentsLayout);
    run.values["totalcol"] = Value(totalcol);
    run.exportFile = "Refunds Due.XLS";
    run.exportColumns = {"custnum",  "paynum",  "ordernum", "paymop",    "firstname",
                         "lastname", "company", "addr",     "addr2",     "city",
                         "state",    "zipcode", "phone",    "odr_total", "collected"};
    return run;
}

// --- the Refund Reasons report -----------------------------------------------------------

RefundReasonsReport::RefundReasonsReport(core::Session& session)
    : RefundReportScreen(session, core::ReportRange::MonthToDate, reports::frame::kAllFrom1980) {}

// Works in stages that must keep their order: live rows, archived rows, the optional reasons by
// line, and the reason text derived from the final numbers. Grouping and the summary export need
// the reason order set at the end.
std::optional<ReportRun> RefundReasonsReport::buildReport(Output) {
    core::Session& s = session();
    platform::WaitNotice loading(s.ui(), std::string(kLoadingDataText));
    const auto [from, to] = archiveDates(s, begdate(), enddate());
    keepDates(from, to);

    Table& orders = core::storedTable(s, "orders");
    Table& comments = core::storedTable(s, "custcmts");
    Table& rows = freshWorkTable(s, s.store().registry().layout(kRefundReasonRows));

    const std::vector<std::string> columns = {"ordernum", "odr_date",  "custnum",  "odr_type",
                                              "sales_id", "reas_type", "comments", "custcmtnum",
                                              "reason",   "count"};
    // Joins the orders of one source table to the live comments table, for archived orders too. An
    // order with two comments gives two rows, and one without a comment gives none.
    const auto selectFrom = [&](const Table& source) {
        const auto o = [&source](std::string_view field) {
            return core::columnOf(source, "o", field);
        };
        const auto m = [&comments](std::string_view field) {
            return core::columnOf(comments, "m", field);
        };
        // The expressions follow `columns` one by one. The last two are constants: an empty
        // reason, filled in once the numbers are final, and a count of 1 for the totals to add up.
        const std::string select = o("ordernum") + ", " + o("odr_date") + ", " + o("custnum") +
                                   ", " + o("odr_type") + ", " + o("sales_id") + ", " +
                                   o("reas_type") + ", " + m("comments") + ", " + m("custcmtnum") +
                                   ", '', 1";
        insertRows(rows, columns, select,
                   core::sqlSource(source) + " o JOIN " + core::sqlSource(comments) + " m ON " +
                       m("ordernum") + " = " + o("ordernum"),
                   refundOrders(source, from, to), {}, "o._recno, m._recno");
    };
    selectFrom(orders);
    // Taken before any archived row is added. The first liveRows records are therefore the live
    // ones, and the pass by line below stops there.
    const int64_t liveRows = rows.count();
    {
        platform::WaitNotice archived(s.ui(), std::string(kLoadingArchivedText));
        (void)reports::frame::forEachArchiveYear(
            s, reports::frame::archiveSpan(from, to),
            [&](reports::frame::ArchiveYearTables& year) { selectFrom(year.ohist); });
    }

    const bool byLine = config::rowLogical(s, "datacfg", "rr_by_line");
    if (byLine) {
        // The live rows take their reasons from their orders' active lines that carry one:
        // the first line on the row itself, each further line on a copy of it. Archived
        // orders, whose lines are not live, keep the order's reason.
        Table& items = core::storedTable(s, "items");
        const platform::KeptPlace keptItems(items);
        (void)items.setOrder("ordernum");
        (void)rows.setOrder("");
        // Copies are gathered here and appended after the loop, so the scan does not meet rows it
        // has just made.
        std::vector<Record> extra;
        int64_t at = 0;
        // With no order set the rows come as they were inserted, live ones first. In any other
        // order the counter would no longer separate live from archived rows.
        for (rows.goTop(); !rows.eof() && at < liveRows; rows.skip(), ++at) {
            const Value ordernum = rows.get("ordernum");
            std::vector<int64_t> reasons;
            // The seek lands on a line of the order, and since items are in ordernum order its
            // other lines follow directly. The loop ends at the first line of another order or at
            // the end of the table.
            for (bool found = items.seek(ordernum, platform::SeekMode::Exact);
                 found && !items.eof() &&
                 platform::integerOf(items.get("ordernum")) == platform::integerOf(ordernum);
                 items.skip()) {
                const std::string status =
                    platform::alltrim(platform::textOf(items.get("it_status")));
                const int64_t reason = platform::integerOf(items.get("reason_no"));
                // Lines without a reason are passed over, as are those whose status is neither
                // blank nor "A". If nothing remains, the row keeps the reason number of its order.
                if (reason != 0 && (status.empty() || status == "A")) {
                    reasons.push_back(reason);
                }
            }
            for (size_t i = 0; i < reasons.size(); ++i) {
                // Active lines with reasons 3, 0, 3 and 17 leave 3, 3 and 17. The row itself takes
                // 3, and two copies take 3 and 17, so equal reasons are not merged and the order
                // counts three times.
                if (i == 0) {
                    rows.replace("reas_type", Value(reasons[i]));
                } else {
                    // Copied from the current row, so the copy keeps the comment, the dates and
                    // the count of 1 and differs only in its reason number.
                    Record copy = rows.record();
                    copy.set("reas_type", Value(reasons[i]));
                    extra.push_back(std::move(copy));
                }
            }
        }
        if (!extra.empty()) {
            rows.appendAll(extra);
        }
    }

    // The reason of every row from its number.
    std::map<std::string, std::vector<int64_t>> byReason;
    (void)rows.setOrder("");
    // Record numbers are collected by reason text first and written afterwards, one update per
    // text. Numbers outside the list, such as 0 and 40, end up in the same "No Reason Given"
    // entry.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        byReason[refundReasonText(platform::integerOf(rows.get("reas_type")))].push_back(
            rows.recno());
    }
    for (const auto& [reason, recnos] : byReason) {
        rows.replaceRows(recnos, {{"reason", Value(reason)}});
    }
    (void)rows.setOrder("reason");
    rows.goTop();

    ReportRun run;
    run.rowsAlias = std::string(kRefundReasonRows);
    run.layout = std::string(kRefundReasonsLayout);
    run.values["vc_refund_type"] = Value(std::string(byLine ? kReasonsByLine : kReasonsByOrder));
    run.summaryOnly = m_detail == Detail::SummaryOnly;
    run.exportFile = "Refund Reasons.XLS";
    const bool summary = run.summaryOnly;
    // The function is stored in the run and called later, so it captures a copy of the flag
    // instead of the screen. It finds the rows again by alias, which means that work area must
    // still be open when it runs.
    run.exportRows = [summary](core::Session& session) -> Table& {
        Table& reasons = *session.area(kRefundReasonRows);
        platform::TableDef def{.name = std::string(reports::frame::kFrameExportRows),
                               .database = platform::DatabaseKind::Work};
        std::vector<Record> out;
        if (summary) {
            def.fields = {{"reason", 'C', 50, 0}, {"orders", 'N', 10, 0}};
        } else {
            def.fields = {{"ordernum", 'N', 11, 0},
                          {"odr_date", 'D', 8, 0},
                          {"custnum", 'N', 10, 0},
                          {"sales_id", 'C', 3, 0},
                          {"comments", 'C', static_cast<int>(kExportCommentWidth), 0}};
        }
        Table& copy =
            freshWorkTable(session, std::make_shared<const platform::TableSchema>(std::move(def)));
        std::vector<std::pair<std::string, int64_t>> sums;
        for (const Record& row : rowsOf(reasons)) {
            if (summary) {
                const std::string reason = platform::rtrim(platform::textOf(row.get("reason")));
                // A new sum starts when the reason differs from the previous row's. This works
                // because the rows are in reason order; unsorted rows would give the same reason
                // several entries.
                if (sums.empty() || sums.back().first != reason) {
                    sums.emplace_back(reason, 0);
                }
                sums.back().second += platform::integerOf(row.get("count"));
                continue;
            }
            Record line(copy.schema());
            for (const char* field : {"ordernum", "odr_date", "custnum", "sales_id"}) {
                line.set(field, row.get(field));
            }
            // Cuts the comment to the width of the export field declared above. A shorter comment
            // passes unchanged.
            line.set("comments",
                     Value(platform::textOf(row.get("comments")).substr(0, kExportCommentWidth)));
            out.push_back(std::move(line));
        }
        // Empty in a detail export, where the rows were already added in the loop above.
        for (const auto& [reason, orders] : sums) {
            Record line(copy.schema());
            line.set("reason", Value(reason));
            line.set("orders", Value(orders));
            out.push_back(std::move(line));
        }
        copy.appendAll(out);
        copy.goTop();
        return copy;
    };
    return run;
}

// --- the launchers -------------------------------------------------------------------------

void refrep(core::Session& session) {
    // The screen is a local object, so nothing may hold on to it once show returns.
    RefundReport screen(session);
    session.screens().show(screen);
}

void refund2(core::Session& session) {
    OverPaymentsReport screen(session);
    session.screens().show(screen);
}

void rreasrep(core::Session& session) {
    RefundReasonsReport screen(session);
    session.screens().show(screen);
}

// The names are the keys other code runs the modules by. The arguments passed to a module are
// ignored.
void registerRefundReportModules(core::Modules& modules) {
    modules.add("refrep",
                [](core::Session& session, const std::vector<Value>&) { refrep(session); });
    modules.add("refund2",
                [](core::Session& session, const std::vector<Value>&) { refund2(session); });
    modules.add("rreasrep",
                [](core::Session& session, const std::vector<Value>&) { rreasrep(session); });
}

}  // namespace quorvane::receivables
