// The archive of completed orders on each engine over the generated data set of
// QUORVANE_BENCH_ARCHIVE_CUSTOMERS customers (default 20,000; the full measure is 1,000,000,
// about 200,000 orders a year): the archive run over the orders of 2021 (the candidates
// selected, the rules applied, each order's rows copied by field name into the year's tables
// and flagged in the live ones, the customer's totals kept, a commit per group of orders, the
// nine live tables packed) against the engine's own C API doing the same per-order moves and
// the same pack over as many orders of 2022, in the same run.
// Nothing here asserts a time; the summary shows both figures and their ratio.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "maintenance/archive.h"
#include "maintenance/new_data_set.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 20'000;
constexpr int64_t kFullCustomers = 1'000'000;
constexpr double kGoalRatio = 1.5;
// The two sides work on different years because archived orders leave the live tables: the raw
// side would find nothing left to move in the year the store side has done.
constexpr int kStoreYear = 2021;
constexpr int kRawYear = 2022;
using Clock = std::chrono::steady_clock;
using bench::Param;
using bench::secondsSince;
using platform::Date;
using platform::Engine;

// The flag in a Param tells a number from a text; dates and amounts go through here as text.
Param text(const std::string& value) {
    return Param{value, false};
}
Param number(int64_t value) {
    return Param{std::to_string(value), true};
}

// The two sides are tied by m_storeOrders: archiveYear sets it and rawYear stops at it, so
// archiveYear has to run first. With the count still 0, rawYear moves no order and only packs.
// rawPrepare must come before rawYear, as it makes the connection, the statements, the candidate
// query and the pack list that rawYear uses.
class ArchiveBench : public bench::BenchDataSet {
public:
    // Delegates to the private constructor so that the environment is read once and the same count
    // reaches both the base class and m_customers.
    ArchiveBench(Engine engine, std::string postgresUri)
        : ArchiveBench(engine, std::move(postgresUri),
                       bench::countFromEnvironment("archive_bench",
                                                   "QUORVANE_BENCH_ARCHIVE_CUSTOMERS",
                                                   kDefaultCustomers)) {}
    // The context in the base class was given m_ui, a member of this class. Members here are
    // destroyed before the base destructor runs, so the session is closed while m_ui still exists.
    ~ArchiveBench() override { closeSession(); }

    int64_t customers() const { return m_customers; }
    int64_t storeOrders() const { return m_storeOrders; }
    int64_t rawOrders() const { return m_rawOrders; }

    /// The archive run over one year, its questions answered, timed from the button.
    double archiveYear() {
        core::Session& s = session();
        maintenance::ArchiveScreen screen(s);
        screen.begdate = Date(kStoreYear, 1, 1);
        screen.enddate = Date(kStoreYear, 12, 31);
        // The answers are queued before ArchData asks: yes to the archive itself, no to counting
        // the orders first.
        m_ui.expectYesNo("Archive all completed orders entered through", true);
        m_ui.expectYesNo("Count Total orders", false);
        const auto start = Clock::now();
        screen.ArchData();
        const double seconds = secondsSince(start);
        screen.rethrowPending();
        m_storeOrders = screen.archcnt;
        return seconds;
    }

    /// The raw side's year tables and statements, made untimed.
    void rawPrepare() {
        platform::Database& data = dataSet();
        platform::Database& year = *session().store().yearFolder("archive", kRawYear);
        for (std::string_view name : maintenance::kArchiveTables) {
            const platform::TableSchema& schema = registry().get(std::string(name));
            if (!year.hasTable(schema)) {
                year.createTable(schema);
            }
        }
        m_raw = raw();
        const bool sqlite = engine() == Engine::Sqlite;
        // SQLite keeps these flags as 1 and 0, while PostgreSQL needs boolean literals. The same
        // holds for dates, which PostgreSQL has to be told to cast from the text parameter.
        m_true = sqlite ? "1" : "true";
        m_false = sqlite ? "0" : "false";
        const std::string date = sqlite ? "?" : "CAST(? AS date)";
        // The __all tables also hold the rows flagged as deleted, so most statements on them test
        // _deleted themselves. Flagging and packing have to work on these.
        const auto live = [&](std::string_view name) {
            return data.qualified(std::string(name) + "__all");
        };
        // Lists the columns that both the live and the year table have, in the year table's order:
        // a, b, c in the year and c, a in the live one give "a, c". _recno and _deleted are left
        // out, since the number and the flag belong to the table a row is in.
        const auto columns = [&](std::string_view name) {
            const platform::TableSchema& schema = registry().get(std::string(name));
            const std::vector<std::string> have = data.liveColumns(schema);
            const std::set<std::string> liveSet(have.begin(), have.end());
            std::string list;
            for (const std::string& c : year.liveColumns(schema)) {
                if (c != "_recno" && c != "_deleted" && liveSet.contains(c)) {
                    list += (list.empty() ? "" : ", ") + c;
                }
            }
            return list;
        };
        // One column list serves both the INSERT and the SELECT, so values are matched by name
        // even where the two tables order their columns differently. The y2022 in the table name
        // has to follow kRawYear.
        const auto copy = [&](std::string_view name, const std::string& where, int params) {
            const std::string list = columns(name);
            m_raw->prepare("copy." + std::string(name),
                           "INSERT INTO " + year.qualified("y2022__" + std::string(name) + "__all") +
                               " (" + list + ") SELECT " + list + " FROM " + live(name) +
                               " WHERE " + where + " ORDER BY _recno",
                           params);
        };
        // Only flags the rows. They leave the table when the pack deletes flagged rows at the end
        // of rawYear.
        const auto drop = [&](std::string_view name, const std::string& where, int params) {
            m_raw->prepare("drop." + std::string(name),
                           "UPDATE " + live(name) + " SET _deleted = " + m_true + " WHERE " + where,
                           params);
        };
        const std::string orders = data.qualified("orders");
        m_raw->prepare("backorder", "SELECT completed FROM " + orders +
                                        " WHERE ordernum = ? ORDER BY _recno", 1);
        // Looks for another order on the same payment that is unfinished or dated outside the
        // year. Its parameters are, in order, the payment, the order itself, and the first and
        // last day.
        m_raw->prepare("siblings", "SELECT 1 FROM " + orders + " WHERE paynum = ? AND ordernum <> ? "
                                   "AND (completed = " + m_false + " OR odr_date < " + date +
                                   " OR odr_date > " + date + ")", 4);
        m_raw->prepare("find", "SELECT _recno, custnum, odr_total, advert, odr_date, paynum FROM " +
                                   orders + " WHERE ordernum = ? ORDER BY _recno", 1);
        m_raw->prepare("stamp", "UPDATE " + live("orders") + " SET archdate = " + date +
                                    " WHERE _recno = ?", 2);
        copy("orders", "_recno = ?", 1);
        drop("orders", "_recno = ?", 1);
        // Certificates are reached through the order's items that are not yet flagged, so these
        // two statements must run before the items are dropped. Afterwards the subquery would find
        // no items and the certificates would stay behind.
        const std::string certs = "NOT _deleted AND gc_itemnum IN (SELECT itemnum FROM " +
                                  live("items") + " WHERE ordernum = ? AND NOT _deleted)";
        copy("giftcert", certs, 1);
        drop("giftcert", certs, 1);
        for (std::string_view name : {"items", "ccbatch", "prbatch", "abship", "upsship"}) {
            copy(name, "ordernum = ? AND NOT _deleted", 1);
            drop(name, "ordernum = ? AND NOT _deleted", 1);
        }
        // Kept out of the loop above because this table names its order column fd_orderno.
        copy("fdxtknos", "fd_orderno = ? AND NOT _deleted", 1);
        drop("fdxtknos", "fd_orderno = ? AND NOT _deleted", 1);
        m_raw->prepare("payment", "SELECT _recno FROM " + live("payments") +
                                      " WHERE paynum = ? AND NOT _deleted ORDER BY _recno", 1);
        // Orders can share a payment, so it is copied only if the year table does not have that
        // paynum yet. The two parameters are the row to copy and the number to look for.
        copy("payments", "_recno = ? AND NOT EXISTS (SELECT 1 FROM " +
                             year.qualified("y2022__payments__all") +
                             " WHERE paynum = ? AND NOT _deleted)", 2);
        drop("payments", "_recno = ?", 1);
        const std::string cust = live("cust");
        // The parameters are the total, the order date, the advert, the order date twice more and
        // the customer. Both CASE tests see archlstodt as it was before the update, so the advert
        // changes only with a later date. MIN(_recno) limits the update to the first live row when
        // a customer number occurs twice.
        m_raw->prepare("cust", "UPDATE " + cust + " SET archgross = ROUND(archgross + ?, 2), "
                               "archodrfrq = archodrfrq + 1, archlstadv = CASE WHEN " + date +
                               " > archlstodt THEN ? ELSE archlstadv END, archlstodt = CASE WHEN " +
                               date + " > archlstodt THEN " + date + " ELSE archlstodt END "
                               "WHERE _recno = (SELECT MIN(_recno) FROM " + cust +
                               " WHERE custnum = ? AND NOT _deleted)", 6);
        // Both ends of the year are included. The dates are written into the text, so the query
        // takes no parameters.
        m_candidates = "SELECT ordernum, odr_type, backodrnum, paynum FROM " + orders +
                       " WHERE completed = " + m_true + " AND odr_date >= '" +
                       Date(kRawYear, 1, 1).toIso() + "' AND odr_date <= '" +
                       Date(kRawYear, 12, 31).toIso() + "' ORDER BY _recno";
        m_pack.clear();
        for (std::string_view name : maintenance::kArchiveTables) {
            const std::string all = live(name);
            const std::string bare = std::string(name) + "__all";
            // Three steps per table: flagged rows are deleted, the remaining numbers are made
            // negative, then counted again from 1. Without the negative step a new number could
            // meet an old one still in use. Rows 2, 5 and 9 become -2, -5 and -9, and in
            // descending order these get 1, 2 and 3, so the order of the rows is kept.
            m_pack.push_back("DELETE FROM " + all + " WHERE _deleted");
            m_pack.push_back("UPDATE " + all + " SET _recno = -_recno");
            m_pack.push_back("UPDATE " + all + " SET _recno = m.rn FROM (SELECT _recno AS old, "
                             "row_number() OVER (ORDER BY _recno DESC) AS rn FROM " + all +
                             ") AS m WHERE " + bare + "._recno = m.old");
        }
    }

    /// The same moves through the engine's own API over as many orders of the other year as
    /// the run moved (so both pack tables of the same size), then the same pack.
    double rawYear() {
        const auto start = Clock::now();
        RawEngine& r = *m_raw;
        const std::string from = Date(kRawYear, 1, 1).toIso();
        const std::string to = Date(kRawYear, 12, 31).toIso();
        // A fixed day, the one fill also uses for the installation tables, stamped on each order
        // as its archdate.
        const std::string today = Date(2025, 3, 1).toIso();
        int64_t moved = 0;
        int pending = 0;
        std::vector<std::string> row;
        for (const std::vector<std::string>& c : r.rows(m_candidates, {})) {
            // Skipped candidates do not count, so the loop goes on until as many orders have moved
            // as in the store run, or until the candidates run out.
            if (moved == m_storeOrders) {
                break;
            }
            const int64_t ordernum = std::stoll(c.at(0));
            const int64_t backodrnum = std::stoll(c.at(2));
            const int64_t candidatePay = std::stoll(c.at(3));
            // An order that is not of type B stays live while the order in its backodrnum is
            // unfinished. SQLite returns that flag as 0 and PostgreSQL as f. If no such order is
            // found, the candidate goes on.
            if (c.at(1) != "B" && backodrnum != 0 &&
                r.first("backorder", {number(backodrnum)}, &row) &&
                (row.at(0) == "0" || row.at(0) == "f")) {
                continue;
            }
            // An order without a payment has no siblings to test. Otherwise one unfinished or
            // out-of-year order on the same payment keeps this one live.
            if (candidatePay > 0 &&
                r.first("siblings", {number(candidatePay), number(ordernum), text(from), text(to)})) {
                continue;
            }
            if (!r.first("find", {number(ordernum)}, &row)) {
                continue;
            }
            // A transaction opens only when there is an order to move, so a run of skipped
            // candidates never leaves an empty one open.
            if (pending == 0) {
                r.begin();
            }
            // Every field needed later is taken out of `row` now, because the payment lookup below
            // writes its own result into the same vector.
            const Param recno = number(std::stoll(row.at(0)));
            const Param custnum = number(std::stoll(row.at(1)));
            const Param total = text(row.at(2));
            const Param advert = text(row.at(3));
            // Keeps the first ten characters, the yyyy-mm-dd part, should the engine return a time
            // as well.
            const Param odrDate = text(row.at(4).substr(0, 10));
            const int64_t paynum = std::stoll(row.at(5));
            const Param order = number(ordernum);
            // The stamp goes before the copy so that the archived row carries the archdate too.
            r.run("stamp", {text(today), recno});
            r.run("copy.orders", {recno});
            r.run("copy.giftcert", {order});
            r.run("drop.giftcert", {order});
            r.run("copy.items", {order});
            r.run("drop.items", {order});
            // The lookup passes over flagged rows, so when a second order shares a payment that
            // has already moved, it finds nothing and both steps are skipped.
            if (paynum > 0 && r.first("payment", {number(paynum)}, &row)) {
                const Param payRecno = number(std::stoll(row.at(0)));
                r.run("copy.payments", {payRecno, number(paynum)});
                r.run("drop.payments", {payRecno});
            }
            for (const char* name : {"ccbatch", "prbatch", "abship", "upsship", "fdxtknos"}) {
                r.run(std::string("copy.") + name, {order});
                r.run(std::string("drop.") + name, {order});
            }
            r.run("cust", {total, odrDate, advert, odrDate, odrDate, custnum});
            r.run("drop.orders", {recno});
            ++moved;
            // Commits in groups of the same size as the archive run, so both sides pay for about
            // as many commits.
            if (++pending >= maintenance::kArchiveOrdersPerCommit) {
                r.commit();
                pending = 0;
            }
        }
        // The last group is usually not full and still has to be committed before the pack opens
        // its own transaction.
        if (pending > 0) {
            r.commit();
        }
        // All the tables are packed in one transaction, inside the measured time.
        r.begin();
        for (const std::string& sql : m_pack) {
            r.exec(sql);
        }
        r.commit();
        m_rawOrders = moved;
        return secondsSince(start);
    }

protected:
    platform::Ui& ui() override { return m_ui; }

private:
    using RawEngine = bench::RawEngine;

    ArchiveBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("archive_bench", "archive", "archive", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers) {}

    // The order matters: connectAsSupervisor opens cfg and datacfg, so the tables and the datacfg
    // row have to be there before it. The empty field list makes sure that datacfg has a row
    // without setting anything in it.
    void fill(core::Session& s, platform::Database& db) override {
        (void)maintenance::createInstallationTables(s.store().installation(), 0,
                                                    platform::DateTime(Date(2025, 3, 1), 9, 0, 0));
        (void)maintenance::createWorkstationTables(s.store().workstation(), 0);
        generateCustomers(db, m_customers);
        setFirstRow(db, "datacfg", {});
        connectAsSupervisor(s, "BEN");
    }

    int64_t m_customers;
    // Orders moved by the latest archiveYear, and the limit for rawYear.
    int64_t m_storeOrders = 0;
    int64_t m_rawOrders = 0;
    platform::ScriptedUi m_ui;
    std::unique_ptr<RawEngine> m_raw;
    std::string m_true;
    std::string m_false;
    std::string m_candidates;
    std::vector<std::string> m_pack;
};

void benchArchive(benchmark::State& state, ArchiveBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.archiveYear(); },
        bench.storeSeconds);
}

// The statements are made in the first callable, apart from the moves that rawYear times.
void benchRaw(benchmark::State& state, ArchiveBench& bench) {
    bench::timedRun(
        state, [&] { bench.rawPrepare(); },
        [&] { return bench.rawYear(); }, bench.rawSeconds);
}

void printSummary(ArchiveBench& bench) {
    bench::printScaledSize("archive_bench", bench.name(), bench.customers(), kFullCustomers,
                           "customers", "QUORVANE_BENCH_ARCHIVE_CUSTOMERS");
    // The raw order count is printed beside the store's because it can be lower, when the raw year
    // runs out of candidates that may move.
    bench::printRatio("archive_bench", bench.name() + " archive of one year", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double rawSeconds) {
                          return fmt::format(
                              "{} orders of {} archived {:.3f} s, raw moves of {} orders of {} "
                              "and the same pack {:.3f} s",
                              bench.storeOrders(), kStoreYear, ours, bench.rawOrders(), kRawYear,
                              rawSeconds);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ArchiveBench>(
        argc, argv, "archive_bench",
        {{"archive_year", benchArchive, benchmark::kMillisecond},
         {"raw_archive_moves", benchRaw, benchmark::kMillisecond}},
        printSummary);
}
