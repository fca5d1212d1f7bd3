/*
 * Recomputes the monthly sales figures per SKU in `skus_sold` from the live order lines.
 * `update_items_sold` takes the run lock, derives a cutoff from the newest `update_dt`, has
 * `sumLines` build the work table `temp_items_ordered`, and has `writeSums` swap the stored rows
 * for those sums. Both helpers must get the same full flag and cutoff: one decides which months
 * are summed, the other which are removed, and a mismatch would lose or double months. The
 * `update_dt` written by one run sets the cutoff of the next.
 */
#include "reports/operations/items_sold.h"

#include <optional>
#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "exports/accounting/export_run_lock.h"
#include "platform/crash_point.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSums = "temp_items_ordered";
/// The run lock's number among the locks kept on `skus_sold`.
constexpr int64_t kItemsSoldRun = 1;

/// The month of a date column as "YYYY-MM" (the empty date gives a month of its own).
std::string monthKey(const platform::Dialect& dialect, const std::string& column) {
    // The first seven characters of the ISO text are year and month, so 2024-04-14 gives 2024-04.
    return "SUBSTR(" + dialect.isoDateText(column) + ", 1, 7)";
}

/// The latest `update_dt` of `skus_sold`; nullopt when no row has one.
std::optional<platform::DateTime> lastUpdate(core::Session& session, Table& sold) {
    auto st = sold.database().connection().prepare(
        "SELECT MAX(update_dt) FROM " + core::sqlSource(sold) + " WHERE update_dt > ?");
    // Binding the empty date-time leaves out rows whose `update_dt` was never filled.
    st->bindAll({Value(platform::DateTime{})});
    (void)session;
    if (!st->step()) {
        return std::nullopt;
    }
    const Value latest = st->column(0, platform::ValueKind::DateTime);
    // MAX without GROUP BY returns a row even when nothing matches, with NULL in it, so a
    // successful step does not yet mean that a date was found.
    if (!latest.isDateTime() || latest.dateTime().isEmpty()) {
        return std::nullopt;
    }
    return latest.dateTime();
}

/// Sums the live lines into `temp_items_ordered`: one row per SKU and month, the returned
/// lines (refund date) beside the shipped ones (ship date); from `cutoff` on unless full.
Table& sumLines(core::Session& session, bool full, Date cutoff) {
    const platform::Dialect& dialect = session.store().work().connection().dialect();
    const std::string items = core::sqlSource(core::storedTable(session, "items"));
    const std::string orders = core::sqlSource(core::storedTable(session, "orders"));
    const std::string skus = core::sqlSource(core::storedTable(session, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(session, "skumast"));
    const std::string unit = frame::cents(dialect, "i.it_unlist");
    const std::string quantity = dialect.integerOf("i.quanto");

    std::vector<Value> params;
    const auto branch = [&](bool shipped) {
        // Shipped lines count in the month of their ship date, returned lines in the month of the
        // return order's own date.
        const std::string date = shipped ? "o.fxshipdate" : "o.odr_date";
        std::string sql = "SELECT m.sku AS sku, m.setsku AS setsku, " + date + " AS d, " +
                          (shipped ? "1" : "0") + " AS shipped, " + quantity + " AS q, " +
                          quantity + " * " + unit + " AS amount, " + monthKey(dialect, date) +
                          " AS mkey FROM " + items + " i JOIN " + orders +
                          " o ON o.ordernum = i.ordernum JOIN " + skus + " s ON s.item = i.item JOIN " +
                          skumast + " m ON m.sku = s.sku WHERE o.odr_status <> 'D' AND ";
        if (shipped) {
            // An order counts as shipped with either a ship date or a tracking entry. One with
            // tracking alone carries the empty date and so falls into that date's month.
            sql += "o.odr_type <> 'R' AND (o.fxshipdate > ? OR TRIM(o.shiptrack) <> '')";
            params.emplace_back(Date{});
        } else {
            sql += "o.odr_type = 'R' AND o.processed";
        }
        if (!full) {
            sql += " AND " + date + " >= ?";
            params.emplace_back(cutoff);
        }
        return sql;
    };
    const std::string lines = branch(false) + " UNION ALL " + branch(true);
    // The row's date is the latest ship date of the month, or the latest return date if nothing
    // shipped. Returns are summed as absolute values, whatever their sign. Shipped lines of 3 and
    // 2 and a return of -1 give 5 shipped and 1 returned; the last column repeats the 5 as the
    // starting usage.
    const std::string select =
        "SELECT u.sku, u.setsku, COALESCE(MAX(CASE WHEN u.shipped = 1 THEN u.d END), MAX(u.d)), "
        "SUM(CASE WHEN u.shipped = 1 THEN u.q ELSE 0 END), " +
        frame::money(dialect, "SUM(CASE WHEN u.shipped = 1 THEN u.amount ELSE 0 END)") +
        ", SUM(CASE WHEN u.shipped = 0 THEN ABS(u.q) ELSE 0 END), " +
        frame::money(dialect, "SUM(CASE WHEN u.shipped = 0 THEN ABS(u.amount) ELSE 0 END)") +
        ", SUM(CASE WHEN u.shipped = 1 THEN u.q ELSE 0 END) FROM (" + lines +
        ") u GROUP BY u.sku, u.setsku, u.mkey ORDER BY u.sku, u.mkey";
    (void)session.closeArea(kSums);
    auto layout = session.store().registry().layout(kSums);
    Table& sums = session.addArea(
        platform::WorkTable::fromQuery(session.store().work(), layout, select, params));

    // A set's shipped units are used by its components in the same month, one level down,
    // where the component has a row of its own; a set's returns are not carried down.
    const std::string target = session.store().work().qualified(sums.physicalName());
    const std::string bom = core::sqlSource(core::storedTable(session, "bom"));
    // Three sets sold in April with two of a component each add 3 * 2 = 6 to that component's
    // April usage. The subquery reads `sum_qty`, which this statement does not change, so usage
    // added to one row cannot feed into another. COALESCE keeps a SKU that is in no set at its own
    // figure.
    session.store().work().connection().exec(
        "UPDATE " + target + " AS c SET sum_usage = c.sum_usage + COALESCE((SELECT SUM(" +
        dialect.integerOf("p.sum_qty") + " * " + dialect.integerOf("b.qty") + ") FROM " +
        target + " p JOIN " + bom + " b ON b.parentsku = p.sku WHERE p.setsku AND p.sum_qty <> 0 "
        "AND b.compsku = c.sku AND " + monthKey(dialect, "p.sold_date") + " = " +
        monthKey(dialect, "c.sold_date") + "), 0)");
    // The UPDATE went through the connection and not through `sums`, so the table is refreshed
    // before its rows are read.
    sums.refresh();
    return sums;
}

/// Replaces the rows of `skus_sold` from `cutoff` on (every row when full) by the sums, in
/// one transaction. Returns how many rows were written.
int64_t writeSums(core::Session& session, Table& sold, Table& sums, bool full, Date cutoff) {
    // One clock reading serves the whole run, so its rows share the same `update_dt`.
    const platform::DateTime now = session.clock().now();
    std::vector<platform::Record> rows;
    // The new rows are collected in memory before the transaction opens, which keeps the walk over
    // the work table out of it.
    for (sums.goTop(); !sums.eof(); sums.skip()) {
        platform::Record row(sold.schema());
        row.set("sku", sums.get("sku"));
        row.set("sold_date", sums.get("sold_date"));
        row.set("qty_sold", sums.get("sum_qty"));
        row.set("dllrs_sold", sums.get("sum_dllrs"));
        row.set("qty_ret", sums.get("sum_ret"));
        row.set("dllrs_ret", sums.get("sum_retdol"));
        row.set("qty_usage", sums.get("sum_usage"));
        row.set("update_dt", Value(now));
        rows.push_back(std::move(row));
    }
    platform::Database& db = sold.database();
    platform::Transaction transaction(db.connection());
    {
        // Old rows are flagged as deleted, not physically removed. The cutoff is compared with
        // `sold_date`, the column the new rows fill with their group's date.
        std::string sql = "UPDATE " + db.qualified(sold.physicalName() + "__all") +
                          " SET _deleted = ? WHERE NOT _deleted";
        std::vector<Value> params{Value(true)};
        if (!full) {
            sql += " AND sold_date >= ?";
            params.emplace_back(cutoff);
        }
        auto st = db.connection().prepare(sql);
        st->bindAll(params);
        // Stepping is what executes the statement; there are no result rows to handle.
        while (st->step()) {
        }
    }
    platform::crashPoint(kItemsSoldCrashPoint);
    // With no sums the removal is still committed, so months whose orders have all gone lose their
    // old figures.
    if (!rows.empty()) {
        sold.appendAll(rows);
    }
    transaction.commit();
    sold.refresh();
    return static_cast<int64_t>(rows.size());
}

}  // namespace

Date itemsSoldCutoff(Date lastUpdate) {
    const Date first(lastUpdate.year(), lastUpdate.month(), 1);
    // The cutoff has to be the first of a month because a stored row stands for a whole month.
    // With 10 February, a row dated 20 February would be removed and rebuilt without the sales of
    // the first nine days. An update on 14 January gives 1 November of the year before.
    return first.addMonths(-2);
}

ItemsSoldOutcome update_items_sold(core::Session& session, bool messagesOff, bool updateAll) {
    ItemsSoldOutcome outcome;
    platform::Ui& ui = session.ui();
    // The question comes before the lock, so an unanswered box does not keep other sessions out.
    if (!messagesOff && !ui.yesno(std::string(kItemsSoldQuestion), true)) {
        return outcome;
    }
    exports::ExportRunLock lock(session, "skus_sold", kItemsSoldRun);
    if (!lock.held()) {
        if (!messagesOff) {
            ui.message(std::string(kItemsSoldBusy));
        }
        return outcome;
    }
    Table& sold = core::storedTable(session, "skus_sold");
    // The last update is read with the lock already held, so no other run under this lock can move
    // it between here and the write.
    const std::optional<platform::DateTime> last = lastUpdate(session, sold);
    outcome.fullRebuild = updateAll || !last.has_value();
    // `last` is read here without a further check, since a missing value has already made the run
    // a full rebuild.
    if (!outcome.fullRebuild) {
        outcome.cutoff = itemsSoldCutoff(last->date());
    }
    Table* sums = nullptr;
    {
        platform::WaitNotice wait(ui, "Summing items shipped and returned ...");
        sums = &sumLines(session, outcome.fullRebuild, outcome.cutoff);
    }
    {
        platform::WaitNotice wait(ui, "Writing items sold per month ...");
        outcome.updated = writeSums(session, sold, *sums, outcome.fullRebuild, outcome.cutoff);
    }
    (void)session.closeArea(kSums);
    // The rows from the cutoff on were removed first, so every row written is a new one.
    outcome.added = outcome.updated;
    // Set after the write has returned; the early exits above leave it false with both counts at
    // 0.
    outcome.ran = true;
    if (!messagesOff) {
        ui.message(std::string(kItemsSoldDone) + "\n" + std::string(kItemsSoldAdded) +
                   std::to_string(outcome.added) + "\n" + std::string(kItemsSoldUpdated) +
                   std::to_string(outcome.updated));
    }
    return outcome;
}

void registerItemsSoldModules(core::Modules& modules) {
    modules.add("update_items_sold", [](core::Session& session, const std::vector<Value>& args) {
        // The first value is `messagesOff` and the second `updateAll`; further ones are ignored.
        if (args.size() < 2) {
            (void)session.ui().systemBox(
                platform::SystemBox{.text = std::string(kItemsSoldTwoParameters)});
            return;
        }
        (void)update_items_sold(session, platform::logicalOf(args[0]),
                                platform::logicalOf(args[1]));
    });
}

}  // namespace quorvane::reports::operations
