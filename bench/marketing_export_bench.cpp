// The e-mail export of a batch on each engine: QUORVANE_BENCH_EXPORT_ROWS (default 100,000)
// orders of 20,000 customers, each with two lines (one back-ordered), a ship-to customer on
// every fifth and a refund of its parent on every tenth, selected in `srchtemp` and written by
// marketing::writeEmailExport (the rows of `ExpTemp` streamed into the file) as a table with its
// memo file, against platform::DbfWriter alone writing the very same rows (read into memory before
// the clock starts). Nothing here asserts a time; the summary shows both figures and their ratio
// against the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "marketing/event_selection.h"
#include "marketing/export_file.h"
#include "platform/files/dbf_file.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultRows = 100'000;
// With the default 100,000 orders each customer has five. The same constant wraps the customer
// numbers of the orders, so an order cannot name a customer that was not filled.
constexpr int64_t kCustomers = 20'000;
constexpr double kGoalRatio = 3.0;
/// Each side's figure is the fastest of this many runs; neither side changes the data it
/// reads, and each run writes its file afresh.
constexpr int kRepeats = 3;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Engine;
using platform::Value;

// The environment is read once, at the first call; later calls, for either engine, return the same
// count.
int64_t rowCount() {
    static const int64_t rows = bench::countFromEnvironment(
        "marketing_export_bench", "QUORVANE_BENCH_EXPORT_ROWS", kDefaultRows);
    return rows;
}

// Holds one engine's data and the two timed sides. fill() makes the stored tables, select() the
// work table and the output folder, and storeRun() times the export. For the other side readRows()
// loads the export's rows into memory and rawRun() times the writer on them. Both sides depend on
// select() having run, and rawRun() on readRows() as well.
class ExportBench : public bench::BenchDataSet {
public:
    ExportBench(Engine engine, std::string postgresUri)
        : BenchDataSet("marketing_export_bench", "marketing_export", "emexport", rowCount(), engine,
                       std::move(postgresUri)) {}

    // Removes the files of both sides together with their folder; a folder that was never made is
    // no error.
    ~ExportBench() override { std::filesystem::remove_all(folder()); }

    int64_t rows = rowCount();
    // Rows written by the latest run of each side, compared in the summary. A side that has not
    // run leaves 0.
    int64_t storeRows = 0;
    int64_t rawRows = 0;

    std::filesystem::path folder() const {
        return std::filesystem::temp_directory_path() / ("marketing_export_bench_" + name());
    }

    /// `srchtemp` holds every order, all set "Yes", as the selection leaves it.
    void select() {
        core::Session& s = session();
        // Both benchmarks call this in their set-up. Once the area is open in the session, the
        // table and the folder are already there.
        if (s.area(marketing::kSrchtemp) != nullptr) {
            return;
        }
        platform::Table& orders = core::storedTable(s, "orders");
        platform::TableDef def{.name = std::string(marketing::kSrchtemp),
                               .database = platform::DatabaseKind::Work};
        def.fields = {{"custnum", 'N', 10, 0},
                      {"ordernum", 'N', 10, 0},
                      {"selected", 'C', 3, 0},
                      {"descline", 'C', 80, 0}};
        def.tags = {{"ordernum", "ordernum"}};
        // The four selected values stand in the order of def.fields: customer, order, the "Yes"
        // mark and an empty description.
        const std::string sql = "SELECT " + core::columnOf(orders, "o", "custnum") + ", " +
                                core::columnOf(orders, "o", "ordernum") + ", 'Yes', '' FROM " +
                                core::sqlSource(orders) + " o";
        (void)core::selectIntoWorkTable(s, std::make_shared<platform::TableSchema>(def), sql, {},
                                        "ordernum");
        std::filesystem::create_directories(folder());
    }

    double storeRun() {
        core::Session& s = session();
        const auto start = Clock::now();
        std::string error;
        marketing::EmailExportTotals totals;
        storeRows = marketing::writeEmailExport(s, folder() / "store.dbf",
                                                marketing::EmailExportFormat::Dbf, totals, error);
        // The clock stops before the result is checked. A negative row count means failure, and
        // the exception then carries the export's own error text.
        const double seconds = secondsSince(start);
        if (storeRows < 0) {
            throw std::runtime_error(error);
        }
        return seconds;
    }

    /// The rows of the export in memory, for the writer alone.
    void readRows() {
        // The rows are read once and kept, so repeated runs reuse them.
        if (!m_values.empty()) {
            return;
        }
        core::Session& s = session();
        (void)marketing::buildExpTemp(s);
        // buildExpTemp() must come first: it leaves the area that is looked up here and
        // dereferenced without a check.
        platform::Table& expTemp = *s.area("ExpTemp");
        m_fields = expTemp.schema().fields();
        for (expTemp.goTop(); !expTemp.eof(); expTemp.skip()) {
            std::vector<Value> values;
            // Values are collected in the order of m_fields, because the writer is given a plain
            // list without field names.
            for (const platform::FieldDef& field : m_fields) {
                values.push_back(expTemp.get(field.name));
            }
            m_values.push_back(std::move(values));
        }
    }

    double rawRun() {
        const auto start = Clock::now();
        platform::DbfWriter writer(folder() / "raw.dbf", m_fields, platform::DbfFormat::FoxPro,
                                   Date(2024, 3, 5));
        for (const std::vector<Value>& values : m_values) {
            writer.append(values);
        }
        // The commit belongs to the measured time. The elapsed time is computed before the writer
        // is destroyed, so its destructor is not counted.
        writer.commit();
        rawRows = writer.recordCount();
        return secondsSince(start);
    }

protected:
    // Makes rows whose numbers refer to each other by plain arithmetic, so the same row count
    // gives the same data on each engine. Customers, items and shipping methods are numbered
    // first, and the orders then pick from those ranges by remainder.
    void fill(core::Session&, platform::Database& db) override {
        auto custTable = db.open(registry().get("cust"), "cust_fill");
        std::vector<platform::Record> customers;
        for (int64_t c = 1; c <= kCustomers; ++c) {
            platform::Record row(custTable->schema());
            row.set("custnum", Value(c));
            row.set("firstname", Value(fmt::format("First{}", c)));
            row.set("lastname", Value(fmt::format("Last{}", c)));
            row.set("addr", Value(fmt::format("{} Main Street", c)));
            row.set("city", Value("Springfield"));
            row.set("state", Value("IL"));
            row.set("zipcode", Value("62701"));
            row.set("country", Value("USA"));
            row.set("email", Value(fmt::format("customer{}@example.com", c)));
            customers.push_back(std::move(row));
        }
        custTable->appendAll(customers);
        auto skus = db.open(registry().get("skus"), "skus_fill");
        auto skumast = db.open(registry().get("skumast"), "skumast_fill");
        for (int i = 0; i < 100; ++i) {
            platform::Record item(skus->schema());
            item.set("item", Value(fmt::format("ITEM{:03}", i)));
            // Item and SKU share one text, so each catalog item has exactly one stock row, added
            // below.
            item.set("sku", Value(fmt::format("ITEM{:03}", i)));
            item.set("desc", Value(fmt::format("Catalog item number {}", i)));
            (void)skus->append(item);
            platform::Record stock(skumast->schema());
            stock.set("sku", Value(fmt::format("ITEM{:03}", i)));
            // Items with an even number get an expected date, the others keep a blank one. Order 1
            // has ITEM002 back-ordered, with a date; order 2 has ITEM003, without one.
            if (i % 2 == 0) {
                stock.set("expectdate", Value(Date(2024, 4, 1)));
            }
            (void)skumast->append(stock);
        }
        auto shipmeth = db.open(registry().get("shipmeth"), "shipmeth_fill");
        // Numbers 1 to 5 match n % 5 + 1 in the orders below, so every order finds its method.
        for (int m = 1; m <= 5; ++m) {
            platform::Record method(shipmeth->schema());
            method.set("smnum", Value(m));
            method.set("smname", Value(fmt::format("Carrier {}", m)));
            method.set("smphone", Value("800-555-0100"));
            method.set("smwebpage", Value("www.example.com/track"));
            (void)shipmeth->append(method);
        }
        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        auto itemsTable = db.open(registry().get("items"), "items_fill");
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> lineRows;
        // Orders and their lines are written as a pair and both lists are emptied for the next
        // batch.
        const auto flush = [&] {
            ordersTable->appendAll(orderRows);
            itemsTable->appendAll(lineRows);
            orderRows.clear();
            lineRows.clear();
        };
        const platform::Decimal price = platform::Decimal::parseOrThrow("12.50");
        for (int64_t n = 1; n <= rows; ++n) {
            platform::Record o(ordersTable->schema());
            o.set("ordernum", Value(n));
            // Order 1 goes to customer 2, and order 20,000 wraps round to customer 1.
            o.set("custnum", Value(n % kCustomers + 1));
            // Zero stands for no separate ship-to. Order 5 belongs to customer 6 and ships to
            // customer 13; the shift by 7 keeps the two different for every such order.
            o.set("shiptocust", Value(n % 5 == 0 ? (n + 7) % kCustomers + 1 : 0));
            o.set("odr_type", Value(n % 10 == 0 ? "R" : "S"));
            // A refund points to the order just before it: order 10 is a refund of order 9. The
            // parent's number ends in 9, so it is itself a sale.
            o.set("backodrnum", Value(n % 10 == 0 ? n - 1 : 0));
            // Twice the price equals the sum of the two lines below, each of quantity 1 at 12.50.
            o.set("odr_total", Value(price * 2));
            o.set("shipvia", Value(n % 5 + 1));
            o.set("shiptrack", Value(fmt::format("1Z{:010}", n)));
            o.set("fxshipdate", Value(Date(2024, 2, 1)));
            orderRows.push_back(std::move(o));
            for (int l = 0; l < 2; ++l) {
                platform::Record line(itemsTable->schema());
                line.set("ordernum", Value(n));
                // The two lines of an order always name different items; order 99 takes ITEM099
                // and wraps to ITEM000.
                line.set("item", Value(fmt::format("ITEM{:03}", (n + l) % 100)));
                line.set("quanto", Value(1));
                line.set("it_unlist", Value(price));
                line.set("it_total", Value(price));
                line.set("backorderd", Value(l == 1));
                lineRows.push_back(std::move(line));
            }
            // Limits what is held in memory to 10,000 orders and 20,000 lines. One order is added
            // per pass, so the equality cannot be stepped over.
            if (orderRows.size() == 10'000) {
                flush();
            }
        }
        // Writes the remainder: with 25,000 orders the loop flushes twice and the last 5,000 are
        // written here.
        flush();
    }

private:
    // The export's field layout and rows, filled by readRows() and only read by rawRun().
    std::vector<platform::FieldDef> m_fields;
    std::vector<std::vector<Value>> m_values;
};

void benchStore(benchmark::State& state, ExportBench& bench) {
    bench::timedRun(
        state, [&] { bench.select(); }, [&] { return bench.storeRun(); }, bench.storeSeconds,
        std::nullopt, kRepeats);
}

void benchRaw(benchmark::State& state, ExportBench& bench) {
    bench::timedRun(
        state,
        [&] {
            // The selection comes first: it makes the folder raw.dbf is written to and the
            // `srchtemp` the export rows are built from. Reading the rows here keeps that cost out
            // of the time rawRun() returns.
            bench.select();
            bench.readRows();
        },
        [&] { return bench.rawRun(); }, bench.rawSeconds, std::nullopt, kRepeats);
}

void printSummary(ExportBench& bench) {
    bench::printScaledSize("marketing_export_bench", bench.name(), bench.rows, kDefaultRows,
                           "rows", "QUORVANE_BENCH_EXPORT_ROWS");
    // Different counts would mean that the two times cover different work, so the difference is
    // printed ahead of the ratio. It does not fail the run.
    if (bench.storeRows != bench.rawRows) {
        fmt::print("marketing_export_bench {}: the export wrote {} rows, the writer alone {}\n",
                   bench.name(), bench.storeRows, bench.rawRows);
    }
    bench::printRatio("marketing_export_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} orders with memos, fastest of {}: e-mail export {:.3f} s, "
                              "DbfWriter alone {:.3f} s",
                              bench.storeRows, kRepeats, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ExportBench>(
        argc, argv, "marketing_export_bench",
        {{"dbf_writer_alone", benchRaw, benchmark::kMillisecond},
         {"email_export", benchStore, benchmark::kMillisecond}},
        printSummary);
}
