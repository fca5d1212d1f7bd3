// The client billing report's rows on each engine: `temp_billing` built over
// QUORVANE_BENCH_BILLING_LINES (default 100,000) order lines, three in five live and one in
// five in each of two archived years, for a ship-date range over all three years and shipped
// orders only: the selection, the ship method's name, the ship-to address, both address
// blocks, the item's description and the order-date order. Against the engine's own C API
// running the raw SQL of the same selection in the same run: INSERT INTO a temporary table
// ... SELECT of the same order, customer and line columns with the same three look-ups
// joined, from the live tables and each year's, then its index on the order date and number.
// Nothing here asserts a time; the summary shows both figures and their ratio.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"
#include "receivables/client_billing.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultLines = 100'000;
// Orders are the line count divided by this, rounded down: 100,000 lines make 25,000 orders.
constexpr int kLinesPerOrder = 4;
constexpr int64_t kCustomers = 5'000;
// skus holds this many codes, but fill draws line codes from five more, so some lines find no item
// row.
constexpr int kItems = 100;
constexpr double kGoalRatio = 3.0;
/// Each side's figure is the median of this many runs.
constexpr int kRounds = 3;
constexpr const char* kDataSet = "billing";
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Decimal;
using platform::Engine;
using platform::Record;
using platform::Value;

// Holds both sides of the comparison and the counts the summary prints. rawRun works on the table
// that rawPrepare leaves on the connection in m_raw, so every rawRun needs its own rawPrepare just
// before it.
class BillingBench : public bench::BenchDataSet {
public:
    // The count is read once here and handed on, because both the base class and m_lines need the
    // same one.
    BillingBench(Engine engine, std::string postgresUri)
        : BillingBench(engine, std::move(postgresUri),
                       bench::countFromEnvironment("receivables_billing_bench",
                                                   "QUORVANE_BENCH_BILLING_LINES", kDefaultLines)) {
    }

    int64_t lines() const { return m_lines; }
    int64_t listed() const { return m_listed; }
    int64_t rawRows() const { return m_rawRows; }

    /// The report's run up to its output: `temp_billing` built, then closed.
    double storeRun() {
        // The session is obtained before the clock starts, so whatever it does on first use stays
        // out of the figure.
        core::Session* made = nullptr;
        try {
            made = &session();
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(error.what()) + ": " + uiOutput());
        }
        core::Session& s = *made;
        const auto start = Clock::now();
        try {
            m_listed = receivables::buildTempBilling(s, selection());
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(error.what()) + ": " + uiOutput());
        }
        // Read before the area is closed, so the figure covers the build alone.
        const double seconds = secondsSince(start);
        (void)s.closeArea(receivables::kBillingRows);
        // An empty report would finish quickly and make the ratio meaningless, so it ends the run.
        if (m_listed == 0) {
            throw std::runtime_error("the report found no rows");
        }
        return seconds;
    }

    void rawPrepare() {
        (void)session();
        m_raw = raw();
        m_raw->exec("DROP TABLE IF EXISTS " + rawTable());
        // The select ends in a chain of AND conditions, so the added 1 = 0 makes it return
        // nothing: the table takes its columns from the query and starts empty, before the clock
        // runs.
        m_raw->exec("CREATE TEMPORARY TABLE billraw AS " + rawSelect(dataSet()) + " AND 1 = 0");
    }

    /// The raw INSERT ... SELECT from the live tables and each year's, and the index.
    double rawRun() {
        const auto start = Clock::now();
        m_raw->exec("INSERT INTO " + rawTable() + " " + rawSelect(dataSet()));
        // Only orders and items come from the year's folder; the rest is joined from the live set.
        // Each insert yields the same columns in the same order, so no column list is needed.
        for (int year : archivedYears()) {
            m_raw->exec("INSERT INTO " + rawTable() + " " +
                        rawSelect(*session().store().yearFolder(kDataSet, year)));
        }
        // Postgres takes the schema on the table and rejects it on the index name; the other
        // engine takes it on the index name, with the table left bare.
        const bool pg = engine() == Engine::Postgres;
        const std::string on = pg ? " ON pg_temp.billraw (" : " ON billraw (";
        const std::string prefix = pg ? "" : "temp.";
        m_raw->exec("CREATE INDEX " + prefix + "billraw_odr_date" + on + "odr_date, ordernum)");
        const double seconds = secondsSince(start);
        // Counted after the clock has stopped. The default 100,000 lines give 87,500 rows: 14,375
        // live orders, 5,000 of last year and 2,500 of the year before, at four lines each.
        m_rawRows = std::stoll(m_raw->rows("SELECT count(*) FROM " + rawTable(), {}).at(0).at(0));
        return seconds;
    }

private:
    BillingBench(Engine engine, std::string postgresUri, int64_t lines)
        : BenchDataSet("receivables_billing_bench", "billing", kDataSet, lines, engine,
                       std::move(postgresUri)),
          m_lines(lines) {}

    Date today() { return session().clock().today(); }
    // Newest first, and fill relies on it: index 0 takes the orders with n % 5 == 3, index 1 those
    // with n % 5 == 4.
    std::vector<int> archivedYears() { return {today().year() - 1, today().year() - 2}; }

    // Starts on the first day of the older archived year: with today in 2024, on 2022-01-01.
    // rawSelect takes its begin date from here, so both sides cover the same range.
    receivables::BillingSelection selection() {
        return {.begin = Date(today().year() - 2, 1, 1),
                .end = today(),
                .show = receivables::BillingShow::ShippedOnly};
    }

    std::string rawTable() const {
        return engine() == Engine::Postgres ? "pg_temp.billraw" : "temp.billraw";
    }

    /// The selection from one folder's orders and items, the customers, methods and items
    /// of the live data set joined.
    std::string rawSelect(platform::Database& folder) {
        platform::Database& db = dataSet();
        const auto in = [&](platform::Database& d, const char* table) {
            return d.qualified(d.physicalName(registry().get(table)));
        };
        const auto c = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        std::string columns;
        for (const char* field :
             {"firstname", "lastname", "company", "addr", "addr2", "city", "state", "zipcode",
              "country", "province", "custnum", "altcustnum"}) {
            columns += (columns.empty() ? "c." : ", c.") + c("cust", field);
        }
        // A second join of cust. Without the sh_ alias these would repeat the names of the
        // customer's columns, and the table made from the query needs distinct ones.
        for (const char* field : {"firstname", "lastname", "company", "addr", "addr2", "city",
                                  "state", "zipcode", "country", "province"}) {
            columns += std::string(", t.") + c("cust", field) + " AS sh_" + field;
        }
        // The index in rawRun names odr_date and ordernum literally, so both must arrive under
        // those names.
        for (const char* field :
             {"ordernum", "odr_date", "shiptocust", "oth_odrnum", "shipvia", "shipping", "subtotal",
              "tax", "odr_total", "shiptrack", "fxshipdate"}) {
            columns += std::string(", o.") + c("orders", field);
        }
        columns += ", m." + c("shipmeth", "smname");
        for (const char* field : {"item", "quanto", "it_unlist", "it_total"}) {
            columns += std::string(", i.") + c("items", field);
        }
        columns += ", k." + c("skus", "desc");
        const Date begin = selection().begin;
        // Customer and items are inner joins, so an order lacking either gives no row. Ship-to,
        // method and item are left joins with their tests in ON: an order with shiptocust 0 keeps
        // its row and gets nulls, where the same test in WHERE would drop it. An order dated
        // 0001-01-01 falls out whatever its tracking number, as it lies before the begin date.
        return "SELECT " + columns + " FROM " + in(folder, "orders") + " o JOIN " + in(db, "cust") +
               " c ON c." + c("cust", "custnum") + " = o." + c("orders", "custnum") + " JOIN " +
               in(folder, "items") + " i ON i." + c("items", "ordernum") + " = o." +
               c("orders", "ordernum") + " LEFT JOIN " + in(db, "cust") + " t ON o." +
               c("orders", "shiptocust") + " > 0 AND t." + c("cust", "custnum") + " = o." +
               c("orders", "shiptocust") + " LEFT JOIN " + in(db, "shipmeth") + " m ON o." +
               c("orders", "shipvia") + " > 0 AND m." + c("shipmeth", "smnum") + " = o." +
               c("orders", "shipvia") + " LEFT JOIN " + in(db, "skus") + " k ON k." +
               c("skus", "item") + " = i." + c("items", "item") + " WHERE o." +
               c("orders", "odr_status") + " <> 'D' AND (o." + c("orders", "shiptrack") +
               " <> '' OR o." + c("orders", "fxshipdate") + " <> '0001-01-01') AND o." +
               c("orders", "fxshipdate") + " >= '" + begin.toIso() + "' AND o." +
               c("orders", "fxshipdate") + " <= '" + today().toIso() + "'";
    }

    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        // Each archived year gets orders and items tables in its own folder and an ordrhist row
        // with the year and, as text, its directory name.
        std::unique_ptr<platform::Table> ordrhist = db.open(registry().get("ordrhist"), "years");
        for (int year : archivedYears()) {
            platform::Database& folder = *session().store().yearFolder(kDataSet, year);
            for (const char* table : {"orders", "items"}) {
                if (!folder.hasTable(registry().get(table))) {
                    folder.createTable(registry().get(table));
                }
            }
            Record row(ordrhist->schema());
            row.set("year", Value(year));
            row.set("dirname", Value(std::to_string(year)));
            (void)ordrhist->append(row);
        }

        // Shared by the customer and the item fill, so it has to be cleared between them, or the
        // customers would be appended to skus as well.
        std::vector<Record> rows;
        auto cust = db.open(registry().get("cust"), "fill");
        for (int64_t n = 1; n <= kCustomers; ++n) {
            Record r(cust->schema());
            r.set("custnum", Value(n));
            r.set("firstname", Value(fmt::format("FIRST{}", n)));
            r.set("lastname", Value(fmt::format("LAST{}", n)));
            // Optional address parts are filled for some customers only: number 12 has a company
            // and a suite, number 13 neither.
            r.set("company", Value(n % 3 == 0 ? fmt::format("COMPANY {}", n) : std::string()));
            r.set("addr", Value(fmt::format("{} MAIN STREET", n)));
            r.set("addr2", Value(n % 4 == 0 ? std::string("SUITE 100") : std::string()));
            r.set("city", Value("SPRINGFIELD"));
            r.set("state", Value("IL"));
            r.set("zipcode", Value(fmt::format("{:05}", 60000 + n % 1000)));
            r.set("country", Value(n % 10 == 0 ? std::string("USA") : std::string()));
            rows.push_back(std::move(r));
        }
        cust->appendAll(rows);
        auto methods = db.open(registry().get("shipmeth"), "fill");
        // Orders use method numbers 0 to 6, so 0 and 6 have no row here and the raw left join
        // yields null for their name.
        for (int64_t n = 1; n <= 5; ++n) {
            Record r(methods->schema());
            r.set("smnum", Value(n));
            r.set("smname", Value(fmt::format("METHOD {}", n)));
            (void)methods->append(r);
        }
        rows.clear();
        auto skus = db.open(registry().get("skus"), "fill");
        for (int n = 0; n < kItems; ++n) {
            Record r(skus->schema());
            r.set("item", Value(fmt::format("ITEM{:03}", n)));
            r.set("sku", Value(fmt::format("ITEM{:03}", n)));
            r.set("desc", Value(fmt::format("BENCH ITEM NUMBER {}", n)));
            rows.push_back(std::move(r));
        }
        skus->appendAll(rows);

        // Order by order, three in five to the live tables, one in five to each year.
        const int64_t orderCount = m_lines / kLinesPerOrder;
        const std::vector<int> years = archivedYears();
        // Every pass walks all order numbers and keeps its own share, so a number occurs in one
        // folder only. By n % 5, pass 0 keeps 0 to 2, pass 1 keeps 3 and pass 2 keeps 4: of 25,000
        // orders, 15,000 live and 5,000 in each year.
        for (int f = 0; f < 3; ++f) {
            platform::Database& folder =
                f == 0 ? db : *session().store().yearFolder(kDataSet, years[f - 1]);
            const int year = f == 0 ? today().year() : years[f - 1];
            auto orders = folder.open(registry().get("orders"), "fill");
            auto items = folder.open(registry().get("items"), "fill");
            std::vector<Record> orderRows;
            std::vector<Record> lineRows;
            for (int64_t n = 0; n < orderCount; ++n) {
                const int share = static_cast<int>(n % 5);
                if ((f == 0 && share > 2) || (f > 0 && share != 2 + f)) {
                    continue;
                }
                const int64_t ordernum = 1'000'000 + n;
                const Date ordered = Date(year, 1 + static_cast<int>(n % 12), 1);
                // Live orders ship 0 to 299 days before today, so early in a year some carry last
                // year's date yet stay live. Archived ones ship on the 4th of their order month,
                // which keeps them inside their own year.
                const Date shipped =
                    f == 0 ? today().addDays(-static_cast<int>(n % 300)) : ordered.addDays(3);
                Record o(orders->schema());
                o.set("ordernum", Value(ordernum));
                o.set("custnum", Value(1 + n % kCustomers));
                o.set("odr_date", Value(f == 0 ? shipped.addDays(-2) : ordered));
                // One order in forty is deleted. Such an n is a multiple of 5, so they are all
                // live: 625 of 25,000.
                o.set("odr_status", Value(n % 40 == 0 ? "D" : "A"));
                // Every tenth order names a ship-to customer, for n = 10 number 1 + 70 = 71; the
                // others have 0 for none.
                o.set("shiptocust", Value(n % 10 == 0 ? 1 + (n * 7) % kCustomers : int64_t{0}));
                o.set("shipvia", Value(n % 7));
                // An n ending in 9 leaves 4 on division by 5, so the unshipped orders all fall in
                // the older year and make up half of it.
                if (n % 10 != 9) {
                    o.set("fxshipdate", Value(shipped));
                    o.set("shiptrack", Value(fmt::format("1Z{}", ordernum)));
                }
                o.set("oth_odrnum", Value(fmt::format("WEB{}", n)));
                // The header amounts agree with each other: 40.00 + 2.40 + 5.95 = 48.35.
                o.set("shipping", Value(Decimal::parseOrThrow("5.95")));
                o.set("subtotal", Value(Decimal::parseOrThrow("40.00")));
                o.set("tax", Value(Decimal::parseOrThrow("2.40")));
                o.set("odr_total", Value(Decimal::parseOrThrow("48.35")));
                orderRows.push_back(std::move(o));
                for (int l = 0; l < kLinesPerOrder; ++l) {
                    Record i(items->schema());
                    i.set("ordernum", Value(ordernum));
                    // Order n = 98 gets ITEM098 to ITEM101; skus ends at ITEM099, so its last two
                    // lines have no description.
                    i.set("item", Value(fmt::format("ITEM{:03}", (n + l) % (kItems + 5))));
                    i.set("quanto", Value(int64_t{1 + l}));
                    i.set("it_unlist", Value(Decimal::parseOrThrow("10.00")));
                    i.set("it_total", Value(Decimal(10 * (1 + l))));
                    lineRows.push_back(std::move(i));
                }
            }
            orders->appendAll(orderRows);
            items->appendAll(lineRows);
        }
    }

    int64_t m_lines;
    int64_t m_listed = 0;
    int64_t m_rawRows = 0;
    // Kept between rawPrepare and rawRun because a temporary table belongs to the connection that
    // made it. Null until the first rawPrepare.
    std::unique_ptr<bench::RawEngine> m_raw;
};

/// The median of `rounds` runs.
template <class Run>
double medianOf(int rounds, Run run) {
    // Of 3 runs the second fastest is taken; of an even number, the higher of the middle two. At
    // least one round is required.
    std::vector<double> seconds;
    for (int n = 0; n < rounds; ++n) {
        seconds.push_back(run());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Each side runs once untimed first, so both are timed on tables read before; its figure is
// the median of kRounds runs, which a machine busy with other work disturbs less.
void benchStore(benchmark::State& state, BillingBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.storeRun(); },
        [&] { return medianOf(kRounds, [&] { return bench.storeRun(); }); }, bench.storeSeconds,
        bench.lines());
}

void benchRaw(benchmark::State& state, BillingBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawRun();
        },
        [&] {
            return medianOf(kRounds, [&] {
                // Every round needs an empty table: a second rawRun on the same one would add the
                // rows again and fail on the existing index name. rawRun keeps its own time, so
                // this step is not in the figure.
                bench.rawPrepare();
                return bench.rawRun();
            });
        },
        bench.rawSeconds, bench.lines());
}

// The two row counts are those of each side's latest run and let a reader see whether both chose
// the same number of lines.
void printSummary(BillingBench& bench) {
    bench::printRatio("receivables_billing_bench", bench.name() + " client billing",
                      bench.storeSeconds, bench.rawSeconds, kGoalRatio,
                      [&](double ours, double raw) {
                          return fmt::format(
                              "temp_billing over {} lines live and in two archived years ({} "
                              "listed) {:.3f} s, raw INSERT INTO temp ... SELECT ({} rows) "
                              "{:.3f} s",
                              bench.lines(), bench.listed(), ours, bench.rawRows(), raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<BillingBench>(
        argc, argv, "receivables_billing_bench",
        {{"client_billing", benchStore, benchmark::kMillisecond},
         {"raw_insert_select", benchRaw, benchmark::kMillisecond}},
        printSummary);
}
