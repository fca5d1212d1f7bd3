// The catalog counters rebuild ("Update Counts") on each engine: every catalog's counters
// recounted from its live and archived order lines by UpCatCnt, its progress into a Ui that
// shows nothing, against the same aggregate in the engine's own C API: per catalog a grouped
// INSERT ... SELECT over the live and the year's tables into a temporary table, an
// UPDATE ... FROM writing every row of the catalog, and a commit, at the same durability.
//
// At full size (QUORVANE_BENCH_CATALOG_ORDERS=100000) the data set holds 10,000 SKUs (10 %
// of them size/colour children, four to a group), 20 catalogs carrying every item and every
// group (205,000 catalog rows), 100,000 orders of three lines over every kind of order, and
// one archived year of 50,000 lines; a smaller order count scales all of it down alike.
// Nothing here asserts a time; the summary shows both figures and their ratio.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "marketing/catalog_counts.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kFullOrders = 100'000;
constexpr double kGoalRatio = 1.5;
// Catalog numbers run from 1 to this. fillCatalogs(), the catnum of the orders and allCatalogs()
// share it, so a change here reaches the data and both timed sides together.
constexpr int kCatalogs = 20;
constexpr int kYear = 2023;
constexpr int kGroupSize = 4;
using bench::Param;
using platform::Date;
using platform::Decimal;
using platform::Engine;
using platform::Value;

// The names are spliced into SQL as they stand. Their order has to match the sums in the raw
// INSERT's SELECT, which are written out by hand in the same sequence, and a leading "s" is what
// makes the raw UPDATE round that sum to two places. A new counter also needs the column count in
// countersSum() raised.
constexpr std::array<const char*, 10> kCounters = {
    "q_demand",   "s_demand",   "q_returns",  "s_returns", "q_backordr",
    "s_backordr", "q_canceled", "s_canceled", "q_shipped", "s_shipped"};

int64_t orderCount() {
    // Held in a static, so the environment is consulted once and the base class, Sizes and the
    // summary agree on one figure.
    static const int64_t orders = bench::countFromEnvironment(
        "catalog_counts_bench", "QUORVANE_BENCH_CATALOG_ORDERS", kFullOrders);
    return orders;
}

/// The sizes of the data set, all in proportion to the orders.
struct Sizes {
    int64_t orders = orderCount();
    // The floor of 40 keeps the smallest data set meaningful: 40 SKUs give 4 children and so
    // exactly one group. The members below are computed from those above, so their order of
    // declaration matters.
    int64_t skus = std::max<int64_t>(orders / 10, 40);
    int64_t children = skus / 10;
    int64_t groups = children / kGroupSize;
    // At full size 100,000 / 6 is 16,666 orders, which makes 49,998 archived lines.
    int64_t archivedOrders = orders / 6;  // three lines each: half the live lines
};

std::string itemCode(int64_t i) {
    return fmt::format("IT{:06}", i);
}

// Holds the data set that both sides work on and the figures they leave behind. fill() builds the
// items, catalogs, live orders and archived year; each side then zeroes the counters, recounts
// them and stores its countersSum() here, where printSummary() compares the two.
class CatalogCountsBench : public bench::BenchDataSet {
public:
    // The base is constructed before `sizes`, so it is given orderCount() directly and not
    // sizes.orders.
    CatalogCountsBench(Engine engine, std::string postgresUri)
        : BenchDataSet("catalog_counts_bench", "catalog_counts", "counts", orderCount(), engine,
                       std::move(postgresUri)) {}
    ~CatalogCountsBench() override { closeSession(); }

    const Sizes sizes;
    // The three row counts are set by fill() and stay 0 until it has run.
    int64_t catalogRows = 0;
    int64_t liveLines = 0;
    int64_t archivedLines = 0;
    // The sums of every counter after each side, to tell that both wrote the same figures.
    std::string oursFigures;
    std::string rawFigures;

    // With `all` the name gets the "__all" suffix, which the statements that write counters use;
    // the SELECTs here go through the plain name.
    std::string stored(platform::Database& db, const char* table, bool all) {
        return db.qualified(db.physicalName(registry().get(table)) + (all ? "__all" : ""));
    }

    /// A fingerprint of every counter of every catalog row, to compare the two sides.
    std::string countersSum() {
        platform::Database& db = dataSet();
        std::string sums;
        for (const char* counter : kCounters) {
            sums += std::string(sums.empty() ? "" : ", ") + "SUM(" + counter + ")";
        }
        auto read =
            db.connection().prepare("SELECT " + sums + " FROM " + stored(db, "catgskus", false));
        std::string out;
        if (read->step()) {
            // Each sum is read at scale 2 and printed with two places, so equal totals give equal
            // text whichever side wrote them. The loop covers the ten entries of kCounters.
            for (int c = 0; c < 10; ++c) {
                out += platform::decimalOf(read->column(c, platform::ValueKind::Number, 2))
                           .toString(2) +
                       " ";
            }
        }
        return out;
    }

    /// Every counter of every row set back to 0, so that each side writes the figures anew.
    void zeroCounters() {
        platform::Database& db = dataSet();
        std::string sets;
        for (const char* counter : kCounters) {
            sets += std::string(sets.empty() ? "" : ", ") + counter + " = 0";
        }
        db.connection().exec("UPDATE " + stored(db, "catgskus", true) + " SET " + sets);
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        // Items come first only by convention, but both fills below must use the same item and
        // root codes, since the counts are matched to catalog rows by them.
        fillItems(db);
        fillCatalogs(db);
        // Live orders take the numbers 1 to sizes.orders and the archive carries on from there, so
        // neither order nor line numbers overlap. The differing last argument shifts the kinds of
        // order in the archive.
        liveLines = fillOrders(db, 0, sizes.orders, 1);
        platform::Database& year = *s.store().yearFolder("counts", kYear);
        for (const char* table : {"orders", "items"}) {
            if (!year.hasTable(registry().get(table))) {
                year.createTable(registry().get(table));
            }
        }
        archivedLines = fillOrders(year, sizes.orders, sizes.archivedOrders, 7);
        // Records the archived year in the live database. The raw side opens the year's folder
        // directly and does not read this row.
        auto ordrhist = db.open(registry().get("ordrhist"), "ordrhist_fill");
        platform::Record row(ordrhist->schema());
        row.set("year", Value(kYear));
        row.set("dirname", Value(std::to_string(kYear)));
        (void)ordrhist->append(row);
    }

private:
    // Loads `count` rows into a table, calling `make` with the row's index and a fresh record to
    // fill in. The indexes are dropped first and built once at the end, which spares maintaining
    // them row by row; with a count of 0 they are still rebuilt.
    template <class Make>
    void bulk(platform::Database& db, const char* table, int64_t count, Make make) {
        const platform::TableSchema& schema = registry().get(table);
        auto t = db.open(schema, std::string(table) + "_fill");
        db.dropIndexes(schema);
        std::vector<platform::Record> rows;
        for (int64_t i = 0; i < count; ++i) {
            platform::Record row(schema);
            make(i, row);
            rows.push_back(std::move(row));
            // Batches of 20,000 bound the memory held; catgskus alone has 205,000 rows at full
            // size. The remainder is appended after the loop.
            if (rows.size() == 20'000) {
                t->appendAll(rows);
                rows.clear();
            }
        }
        if (!rows.empty()) {
            t->appendAll(rows);
        }
        db.createIndexes(schema);
        // A data set in use has its statistics, which the engines' planners go by.
        db.connection().exec("ANALYZE " + db.qualified(db.physicalName(schema) + "__all"));
    }

    /// The last `children` SKUs are size/colour children, four to a group "RT...".
    void fillItems(platform::Database& db) {
        const int64_t firstChild = sizes.skus - sizes.children;
        bulk(db, "skumast", sizes.skus, [&](int64_t i, platform::Record& row) {
            row.set("sku", Value(fmt::format("SK{:06}", i)));
            if (i >= firstChild) {
                // At full size the first child is SKU 9,000, so SKU 9,005 gives 5 / 4 = 1 and
                // belongs to RT0001.
                row.set("sc_rootsku", Value(fmt::format("RT{:04}", (i - firstChild) / kGroupSize)));
            }
        });
        bulk(db, "skus", sizes.skus, [&](int64_t i, platform::Record& row) {
            row.set("item", Value(itemCode(i)));
            row.set("sku", Value(fmt::format("SK{:06}", i)));
        });
    }

    // Every catalog gets one row for each item, children included, followed by one row for each
    // group whose item is the root code itself. In the raw aggregate a child's lines count towards
    // the group's row, and the child's own row gets 0.
    void fillCatalogs(platform::Database& db) {
        bulk(db, "catalogs", kCatalogs, [&](int64_t i, platform::Record& row) {
            row.set("catnum", Value(i + 1));
            row.set("cattitle", Value(fmt::format("CATALOG {}", i + 1)));
            row.set("reldate", Value(Date(2022, 1 + static_cast<int>(i % 12), 1)));
            row.set("active", Value(true));
        });
        const int64_t perCatalog = sizes.skus + sizes.groups;
        catalogRows = perCatalog * kCatalogs;
        bulk(db, "catgskus", catalogRows, [&](int64_t i, platform::Record& row) {
            // The row index splits into catalog and position. At full size a catalog has 10,250
            // rows, so row 30,501 is in catalog 3 at position 10,001, which lies past the 10,000
            // items and is group RT0001.
            const int64_t n = i % perCatalog;
            row.set("catnum", Value(i / perCatalog + 1));
            if (n < sizes.skus) {
                row.set("item", Value(itemCode(n)));
            } else {
                const std::string root = fmt::format("RT{:04}", n - sizes.skus);
                row.set("item", Value(root));
                row.set("sc_rootsku", Value(root));
            }
            row.set("cat_price", Value(Decimal::parseOrThrow("9.95")));
        });
    }

    /// `count` orders of three lines from order number `first` on, over every kind of order
    /// and every catalog; the lines' items spread over every SKU. Returns the lines.
    int64_t fillOrders(platform::Database& db, int64_t first, int64_t count, int64_t seed) {
        // Indexed by (n * seed) % 10, so half the orders are "S". The catalog follows n % 20,
        // which ties the kind to the catalog: live orders of catalog 7 have n ending in 6 and are
        // all "R", while with seed 7 its archived ones give 42 % 10 = 2, an "S".
        const char* const types[] = {"S", "S", "S", "S", "B", "B", "R", "Z", "E", "S"};
        bulk(db, "orders", count, [&](int64_t i, platform::Record& row) {
            const int64_t n = first + i;
            row.set("ordernum", Value(n + 1));
            row.set("custnum", Value(n % 5000 + 1));
            row.set("catnum", Value(n % kCatalogs + 1));
            row.set("odr_type", Value(types[(n * seed) % 10]));
            row.set("odr_status", Value(n % 7 == 3 ? "D" : "A"));
            // A third of the orders carry a ship date, some of the others only a tracking number,
            // and the rest neither, so both ways of counting as shipped occur. Order n = 6 gets 7
            // April; n = 11 gets a tracking number. The day stays within 1 to 28.
            if (n % 3 == 0) {
                row.set("fxshipdate", Value(Date(2023, 4, 1 + static_cast<int>(n % 28))));
            } else if (n % 5 == 1) {
                row.set("shiptrack", Value(fmt::format("1Z{:012}", n)));
            }
        });
        const int64_t lines = count * 3;
        bulk(db, "items", lines, [&](int64_t i, platform::Record& row) {
            const int64_t n = first * 3 + i;
            const int64_t order = first + i / 3;
            // Works out the kind from the same table and seed as the order loop above; the two
            // have to stay in step, or the negative quantities would land on orders that are not
            // refunds.
            const bool refund = std::string(types[(order * seed) % 10]) == "R";
            const int64_t quantity = (1 + n % 4) * (refund ? -1 : 1);
            row.set("itemnum", Value(n + 1));
            row.set("ordernum", Value(order + 1));
            // 7919 is prime, so unless the SKU count is a multiple of it, a run of as many lines
            // as there are SKUs hits each item exactly once.
            row.set("item", Value(itemCode((n * 7919) % sizes.skus)));
            row.set("quanto", Value(quantity));
            // The quantity is never 0, so the sign of a refund survives in the text. Live line n =
            // 18 belongs to order 6, an "R": its quantity is -3 and its total -36.18.
            row.set("it_total",
                    Value(Decimal::parseOrThrow(fmt::format("{}.{:02}", quantity * 12, n % 100))));
        });
        return lines;
    }
};

std::vector<int64_t> allCatalogs() {
    std::vector<int64_t> out;
    for (int64_t c = 1; c <= kCatalogs; ++c) {
        out.push_back(c);
    }
    return out;
}

/// Ours: "Update Counts" over the 20 catalogs, as the catalog list runs it.
void benchUpdateCounts(benchmark::State& state, CatalogCountsBench& bench) {
    // The first callback prepares a run and the second returns the seconds it measured itself, so
    // zeroing the counters stays out of the figure.
    bench::timedRun(
        state, [&] { bench.zeroCounters(); },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            marketing::CatalogCountsRun run;
            run.catalogs = allCatalogs();
            (void)marketing::UpCatCnt(bench.session(), run);
            return bench::secondsSince(start);
        },
        bench.storeSeconds);
    // Read after the runs have ended, so it holds what the last one wrote.
    bench.oursFigures = bench.countersSum();
}

/// Raw: the same aggregate per catalog through the engine's C API.
void benchRawAggregate(benchmark::State& state, CatalogCountsBench& bench) {
    // Lives outside the callbacks because the setup creates the connection, its temporary table
    // and its statements, and the timed part then uses them.
    std::unique_ptr<bench::RawEngine> raw;
    bench::timedRun(
        state,
        [&] {
            bench.session();
            bench.zeroCounters();
            raw = bench.raw();
            platform::Database& db = bench.dataSet();
            platform::Database& year = *bench.session().store().yearFolder("counts", kYear);
            // The column behind the catnumitem tag, by which the UPDATE narrows its search to one
            // catalog.
            const std::string key = bench.registry().get("catgskus").tag("catnumitem")->column;
            std::string columns;
            std::string numbers;
            for (const char* counter : kCounters) {
                columns += std::string(", ") + counter;
                numbers += std::string(", ") + counter + " numeric";
            }
            raw->exec("DROP TABLE IF EXISTS raw_counts");
            raw->exec("CREATE TEMP TABLE raw_counts (item text" + numbers + ")");
            // Selects one catalog's lines from one database. Both halves of the UNION ALL use the
            // same ?1 for the catalog and ?2 for the date that stands for "not shipped", so the
            // whole INSERT takes two parameters.
            const auto lines = [&](platform::Database& d) {
                return "SELECT o.odr_type AS t, o.odr_status AS st, (o.fxshipdate <> ?2 OR "
                       "o.shiptrack <> '') AS shp, i.item AS item, i.quanto AS q, i.it_total AS "
                       "s FROM " +
                       bench.stored(d, "orders", false) + " o JOIN " +
                       bench.stored(d, "items", false) +
                       " i ON i.ordernum = o.ordernum WHERE o.catnum = ?1";
            };
            // The ELSE 0 gives an item without a matching line a 0 and not a NULL.
            const auto sumIf = [](const std::string& condition, const std::string& value) {
                return "SUM(CASE WHEN " + condition + " THEN " + value + " ELSE 0 END)";
            };
            // These conditions sort the lines into counters. Demand, tested inline below, takes
            // everything but "R" whatever its status, so a cancelled "S" counts in both demand and
            // cancelled. A "B" that has shipped leaves the back orders for shipped, and an "R"
            // with status "D" counts nowhere. Refund lines are stored negative, hence the ABS
            // around their sums.
            const std::string refund = "l.t = 'R' AND l.st <> 'D'";
            const std::string back = "l.t = 'B' AND l.st <> 'D' AND NOT l.shp";
            const std::string cancelled = "l.st = 'D' AND l.t IN ('S', 'B')";
            const std::string shipped = "l.t <> 'R' AND l.st <> 'D' AND l.shp";
            // A line counts under its group's root if its item has one, and otherwise under the
            // item itself. SELECT and GROUP BY have to use the same expression.
            const std::string rootKey = "COALESCE(r.root, l.item)";
            // ROW_NUMBER keeps one root per item, the first by record number. Without it an item
            // with several matching SKUs would join more than once and its lines would be counted
            // repeatedly.
            raw->prepare(
                "insert",
                "INSERT INTO raw_counts (item" + columns + ") SELECT " + rootKey + ", " +
                    sumIf("l.t <> 'R'", "l.q") + ", " + sumIf("l.t <> 'R'", "l.s") + ", " +
                    sumIf(refund, "ABS(l.q)") + ", " + sumIf(refund, "ABS(l.s)") + ", " +
                    sumIf(back, "l.q") + ", " + sumIf(back, "l.s") + ", " +
                    sumIf(cancelled, "l.q") + ", " + sumIf(cancelled, "l.s") + ", " +
                    sumIf(shipped, "l.q") + ", " + sumIf(shipped, "l.s") + " FROM (" + lines(db) +
                    " UNION ALL " + lines(year) +
                    ") l LEFT JOIN (SELECT item, root FROM (SELECT s.item AS item, "
                    "m.sc_rootsku AS root, ROW_NUMBER() OVER (PARTITION BY s.item ORDER BY "
                    "s._recno, m._recno) AS rn FROM " +
                    bench.stored(db, "skus", false) + " s JOIN " +
                    bench.stored(db, "skumast", false) +
                    " m ON m.sku = s.sku WHERE m.sc_rootsku <> '') x WHERE rn = 1) r ON r.item "
                    "= l.item GROUP BY " +
                    rootKey,
                2);
            std::string figures;
            std::string sets;
            std::string sums;
            for (const char* counter : kCounters) {
                const std::string c = counter;
                // A catalog row whose item has no lines finds no match in the LEFT JOIN; the
                // COALESCE writes 0 there, so the whole catalog is written.
                figures += ", COALESCE(w." + c + ", 0) AS " + c;
                sets += std::string(sets.empty() ? "" : ", ") + c + " = f." + c;
                sums += ", " + (c[0] == 's' ? "ROUND(SUM(" + c + "), 2)" : "SUM(" + c + ")") +
                        " AS " + c;
            }
            // The inner SELECT pairs every row of the catalog with its counts, and the outer
            // UPDATE finds the rows again by _recno. The key range limits the rows looked at,
            // while the test on catnum makes the match exact.
            raw->prepare("update",
                         "UPDATE " + bench.stored(db, "catgskus", true) + " AS t SET " + sets +
                             " FROM (SELECT g._recno AS recno" + figures + " FROM " +
                             bench.stored(db, "catgskus", false) + " g LEFT JOIN (SELECT item" +
                             sums +
                             " FROM raw_counts GROUP BY item) w ON w.item = g.item WHERE "
                             "g.catnum = ?1 AND g." +
                             key + " >= ?2 AND g." + key + " < ?3) f WHERE t._recno = f.recno",
                         3);
            raw->prepare("empty", "DELETE FROM raw_counts", 0);
        },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            for (int64_t catnum : allCatalogs()) {
                const Param number{std::to_string(catnum), true};
                // One transaction per catalog. The temporary table is emptied first, as the UPDATE
                // sums whatever it holds and would otherwise add the previous catalog's counts.
                raw->begin();
                (void)raw->run("empty", {});
                (void)raw->run("insert", {number, {"0001-01-01"}});
                // The catalog number is padded on the left to ten characters, and the upper bound
                // raises its last character by one. Catalog 7 gives the range from "         7" up
                // to but excluding "         8"; for 9 the bound ends in ":", the character after
                // "9".
                std::string from = fmt::format("{:>10}", catnum);
                std::string to = from;
                ++to.back();
                (void)raw->run("update", {number, {from}, {to}});
                raw->commit();
            }
            return bench::secondsSince(start);
        },
        bench.rawSeconds);
    bench.rawFigures = bench.countersSum();
}

void printSummary(CatalogCountsBench& bench) {
    const Sizes& s = bench.sizes;
    bench::printScaledSize("catalog_counts_bench", bench.name(), s.orders, kFullOrders,
                           "orders", "QUORVANE_BENCH_CATALOG_ORDERS");
    fmt::print(
        "catalog_counts_bench {}: {} SKUs ({} size/colour children), {} catalogs, {} catalog "
        "rows, {} orders with {} lines, one archived year of {} lines\n",
        bench.name(), s.skus, s.children, kCatalogs, bench.catalogRows, s.orders, bench.liveLines,
        bench.archivedLines);
    // A difference is only printed; the ratio follows either way.
    if (bench.oursFigures != bench.rawFigures) {
        fmt::print("catalog_counts_bench {}: the two sides' figures differ: ours {}, raw {}\n",
                   bench.name(), bench.oursFigures, bench.rawFigures);
    }
    bench::printRatio("catalog_counts_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [](double ours, double raw) {
                          return fmt::format("Update Counts {:.3f} s, raw aggregate {:.3f} s", ours,
                                             raw);
                      });
}

}  // namespace

// Both benchmarks zero the counters in their own setup, so neither relies on the other having run
// before it.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<CatalogCountsBench>(
        argc, argv, "catalog_counts_bench",
        {{"raw_aggregate", benchRawAggregate, benchmark::kMillisecond},
         {"update_counts", benchUpdateCounts, benchmark::kMillisecond}},
        printSummary);
}
