// The catalog SKU comparison ("Comp. Report") on each engine: every catalog item's quantity,
// sales and cost over every order line, live and in two archived years, credited to the
// catalog its order names, as the report screen runs it (its progress into a Ui that shows
// nothing, in steps of 200,000 lines), against the raw SQL of the same work through the
// engine's C API: the work table of the catalog items with their description and cost, one
// grouped read of the live and archived lines, one UPDATE ... FROM and the count of the rows
// that sold.
//
// At full size (QUORVANE_BENCH_MARKETING_LINES=1000000) the data set holds 1,000,000 live
// lines on 125,000 orders and two archived years of 250,000 lines each, 20,000 SKUs, and 20
// catalogs carrying 5,000 items each (100,000 catalog rows). The rows are made by bulk SQL
// (a generated series), not one by one. Nothing here asserts a time; the summary shows both
// figures and their ratio.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "marketing/catalog_reports.h"
#include "platform/store/connection.h"
#include "platform/store/key_expression.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kFullLines = 1'000'000;
constexpr double kGoalRatio = 3.0;
constexpr int kCatalogs = 20;
// Eight lines an order: the keys of the orders' expression tags are computed row by row
// after the bulk insert, which is most of the set-up time.
constexpr int kLinesPerOrder = 8;
constexpr int kFirstYear = 2022;
using platform::Engine;
using platform::Value;

int64_t lineCount() {
    static const int64_t lines = bench::countFromEnvironment(
        "marketing_bench", "QUORVANE_BENCH_MARKETING_LINES", kFullLines);
    return lines;
}

struct Sizes {
    int64_t lines = lineCount();
    int64_t orders = lines / kLinesPerOrder;
    int64_t yearLines = lines / 4;
    int64_t yearOrders = yearLines / kLinesPerOrder;
    int64_t skus = std::max<int64_t>(lines / 50, 100);
    int64_t perCatalog = skus / 4;
};

class MarketingBench : public bench::BenchDataSet {
public:
    MarketingBench(Engine engine, std::string postgresUri)
        : BenchDataSet("marketing_bench", "marketing", "catrep", lineCount(), engine,
                       std::move(postgresUri)) {}
    ~MarketingBench() override { closeSession(); }

    const Sizes sizes;
    double fillSeconds = 0;
    int64_t oursSold = 0;
    int64_t rawSold = 0;

    std::string stored(platform::Database& db, const char* table, bool all) {
        return db.qualified(db.physicalName(registry().get(table)) + (all ? "__all" : ""));
    }
    std::string column(const char* table, const char* field) {
        return registry().get(table).field(field)->column();
    }
    platform::Database& year(int n) {
        return *session().store().yearFolder("catrep", kFirstYear + n);
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        const auto start = std::chrono::steady_clock::now();
        const Sizes& z = sizes;
        bulk(db, "skus", z.skus,
             {{"item", code("IT", "x")}, {"sku", code("SK", "x")}, {"desc", code("Item ", "x")}});
        bulk(db, "skumast", z.skus,
             {{"sku", code("SK", "x")},
              {"uncost", "(x % 20) + 0.25"},
              {"unlist", "(x % 50) + 1.95"}});
        bulk(db, "catalogs", kCatalogs,
             {{"catnum", "x"}, {"cattitle", code("CATALOG ", "x")}, {"mailed", "x * 100"}});
        // Catalog c carries the items c*perCatalog/4 ... on: catalogs overlap, so most
        // items are in several.
        bulk(db, "catgskus", kCatalogs * z.perCatalog,
             {{"catnum", fmt::format("((x - 1) / {}) + 1", z.perCatalog)},
              {"item",
               code("IT", fmt::format("(((x - 1) / {}) * {} + (x - 1) % {}) % {} + 1", z.perCatalog,
                                      z.perCatalog / 4, z.perCatalog, z.skus))},
              {"cat_price", "9.95"}});
        fillOrders(db, 0, z.orders, z.lines);
        for (int n = 0; n < 2; ++n) {
            platform::Database& y = *s.store().yearFolder("catrep", kFirstYear + n);
            for (const char* table : {"orders", "items"}) {
                if (!y.hasTable(registry().get(table))) {
                    y.createTable(registry().get(table));
                }
            }
            fillOrders(y, z.orders + n * z.yearOrders, z.yearOrders, z.yearLines);
            appendRow(db, "ordrhist",
                      {{"year", Value(kFirstYear + n)},
                       {"dirname", Value(std::to_string(kFirstYear + n))}});
        }
        fillSeconds = bench::secondsSince(start);
    }

private:
    /// A text of a prefix and a number, six digits wide.
    std::string code(const char* prefix, const std::string& number) const {
        if (engine() == Engine::Sqlite) {
            return fmt::format("printf('{}%06d', {})", prefix, number);
        }
        return fmt::format("'{}' || lpad(({})::text, 6, '0')", prefix, number);
    }

    /// `count` rows of a table made in one INSERT ... SELECT over a generated series `x` of
    /// 1 ... count; the fields not named keep their blanks. The indexes are built afterwards.
    void bulk(platform::Database& db, const char* table, int64_t count,
              const std::vector<std::pair<std::string, std::string>>& values) {
        const platform::TableSchema& schema = registry().get(table);
        db.dropIndexes(schema);
        std::string columns;
        std::string select;
        for (const auto& [field, expression] : values) {
            columns += (columns.empty() ? "" : ", ") + schema.field(field)->column();
            select += (select.empty() ? "" : ", ") + expression;
        }
        // A hidden key over fields left blank is the same for every row: written with the
        // rows. One over a field given is made afterwards, row by row.
        std::vector<Value> keys;
        bool reindex = false;
        const platform::Record blank(schema);
        for (const platform::CompiledTag& tag : schema.tags()) {
            if (!tag.hiddenColumn) {
                continue;
            }
            bool given = false;
            for (int index : tag.key->fields()) {
                const std::string& name = schema.fields()[static_cast<size_t>(index)].name;
                for (const auto& [field, expression] : values) {
                    given = given || field == name;
                }
            }
            if (given) {
                reindex = true;
            } else {
                columns += ", " + tag.column;
                select += ", ?";
                keys.push_back(tag.key->evaluate(blank));
            }
        }
        const std::string into = stored(db, table, true);
        std::unique_ptr<platform::Statement> insert;
        if (engine() == Engine::Sqlite) {
            insert = db.connection().prepare(fmt::format(
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < {}) "
                "INSERT INTO {} ({}) SELECT {} FROM n",
                count, into, columns, select));
        } else {
            insert =
                db.connection().prepare(fmt::format("INSERT INTO {} ({}) SELECT {} FROM "
                                                    "generate_series(1::bigint, {}) AS n(x)",
                                                    into, columns, select, count));
        }
        for (size_t k = 0; k < keys.size(); ++k) {
            insert->bind(static_cast<int>(k) + 1, keys[k]);
        }
        (void)insert->step();
        if (reindex) {
            db.reindex(schema);
        }
        db.createIndexes(schema);
        db.connection().exec("ANALYZE " + into);
    }

    /// `count` orders from number `first` + 1 on, spread over the catalogs, with `lines`
    /// lines spread over every SKU; one in ten orders a refund of negative quantities.
    void fillOrders(platform::Database& db, int64_t first, int64_t count, int64_t lines) {
        bulk(db, "orders", count,
             {{"ordernum", fmt::format("x + {}", first)},
              {"catnum", fmt::format("(x % {}) + 1", kCatalogs)},
              {"odr_type", "CASE WHEN x % 10 = 3 THEN 'R' ELSE 'S' END"}});
        bulk(db, "items", lines,
             {{"ordernum", fmt::format("((x - 1) / {}) + 1 + {}", kLinesPerOrder, first)},
              {"item", code("IT", fmt::format("((x * 7919) % {}) + 1", sizes.skus))},
              {"quanto", fmt::format("CASE WHEN ((x - 1) / {}) % 10 = 2 THEN -1 ELSE (x % 3) + 1 "
                                     "END",
                                     kLinesPerOrder)},
              {"it_unlist", "(x % 40) + 0.99"},
              {"it_total", "(x % 40) + 0.99"}});
    }
};

/// Ours: Preview on the comparison screen (the session has no report service, so nothing is
/// laid out).
void benchComparison(benchmark::State& state, MarketingBench& bench) {
    bench::timedRun(
        state, [&] { bench.session(); },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            marketing::CatalogComparison screen(bench.session());
            (void)screen.runreport(marketing::CatalogComparison::Output::Preview);
            bench.oursSold = screen.soldRows();
            return bench::secondsSince(start);
        },
        bench.storeSeconds, bench.sizes.lines + 2 * bench.sizes.yearLines);
}

/// Raw: the same work table, grouped read, update and count through the engine's C API.
void benchRaw(benchmark::State& state, MarketingBench& bench) {
    std::unique_ptr<bench::RawEngine> raw;
    std::vector<std::string> steps;
    bench::timedRun(
        state,
        [&] {
            bench.session();
            raw = bench.raw();
            platform::Database& db = bench.dataSet();
            const auto c = [&](const char* table, const char* field) {
                return bench.column(table, field);
            };
            std::string lines;
            for (platform::Database* d : {&db, &bench.year(0), &bench.year(1)}) {
                lines += std::string(lines.empty() ? "" : " UNION ALL ") + "SELECT o." +
                         c("orders", "catnum") + " AS catnum, i." + c("items", "item") +
                         " AS item, i." + c("items", "quanto") + " AS q, i." +
                         c("items", "quanto") + " * i." + c("items", "it_unlist") + " AS s FROM " +
                         bench.stored(*d, "items", false) + " i JOIN " +
                         bench.stored(*d, "orders", false) + " o ON o." + c("orders", "ordernum") +
                         " = i." + c("items", "ordernum");
            }
            steps = {
                "DROP TABLE IF EXISTS raw_csrep",
                "CREATE TEMP TABLE raw_csrep AS SELECT g.*, c." + c("catalogs", "cattitle") +
                    " AS cattitle, c." + c("catalogs", "mailed") +
                    " AS mailed, s.descr, s.uncost, 0 AS catqty, 0.0 AS catsales, 0.0 AS "
                    "catcost FROM " +
                    bench.stored(db, "catgskus", false) + " g JOIN " +
                    bench.stored(db, "catalogs", false) + " c ON c." + c("catalogs", "catnum") +
                    " = g." + c("catgskus", "catnum") + " JOIN (SELECT k." + c("skus", "item") +
                    " AS item, k." + c("skus", "desc") + " AS descr, m." + c("skumast", "uncost") +
                    " AS uncost FROM " + bench.stored(db, "skus", false) + " k JOIN " +
                    bench.stored(db, "skumast", false) + " m ON m." + c("skumast", "sku") +
                    " = k." + c("skus", "sku") + ") s ON s.item = g." + c("catgskus", "item"),
                "CREATE INDEX raw_csrep_key ON raw_csrep (catnum, item)",
                "UPDATE raw_csrep SET catqty = f.q, catsales = ROUND(f.s, 2), catcost = "
                "ROUND(f.q * raw_csrep.uncost, 2) FROM (SELECT catnum, item, SUM(q) AS q, "
                "SUM(s) AS s FROM (" +
                    lines +
                    ") l GROUP BY catnum, item) f WHERE f.catnum = raw_csrep.catnum AND f.item = "
                    "raw_csrep.item",
            };
        },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            for (const std::string& step : steps) {
                raw->exec(step);
            }
            raw->prepare("sold", "SELECT COUNT(*) FROM raw_csrep WHERE catqty > 0", 0);
            std::vector<std::string> row;
            if (raw->first("sold", {}, &row) && !row.empty()) {
                bench.rawSold = std::stoll(row.front());
            }
            return bench::secondsSince(start);
        },
        bench.rawSeconds, bench.sizes.lines + 2 * bench.sizes.yearLines);
}

void printSummary(MarketingBench& bench) {
    const Sizes& s = bench.sizes;
    bench::printScaledSize("marketing_bench", bench.name(), s.lines, kFullLines,
                           "live lines", "QUORVANE_BENCH_MARKETING_LINES");
    fmt::print(
        "marketing_bench {}: {} SKUs, {} catalogs of {} items, {} orders with {} live lines, two "
        "archived years of {} lines; made by bulk SQL in {:.1f} s\n",
        bench.name(), s.skus, kCatalogs, s.perCatalog, s.orders, s.lines, s.yearLines,
        bench.fillSeconds);
    if (bench.oursSold != bench.rawSold) {
        fmt::print("marketing_bench {}: the two sides differ: ours {} rows sold, raw {}\n",
                   bench.name(), bench.oursSold, bench.rawSold);
    }
    bench::printRatio("marketing_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [](double ours, double raw) {
                          return fmt::format(
                              "catalog comparison {:.3f} s, raw SQL of the same work {:.3f} s",
                              ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<MarketingBench>(
        argc, argv, "marketing_bench",
        {{"raw_comparison", benchRaw, benchmark::kMillisecond},
         {"catalog_comparison", benchComparison, benchmark::kMillisecond}},
        printSummary);
}
