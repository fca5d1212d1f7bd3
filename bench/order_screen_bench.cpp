// Opening the order screen on each engine for a customer with QUORVANE_BENCH_SCREEN_ORDERS
// (default 1,000) orders of two lines each: the launcher's set-up (the customer's orders
// into `COrdsTmp`, the shown order's lines, its linked lines) and the screen's start (the
// order loaded again with its texts, the display built), EDIT on the customer's first order,
// repeated kOpenings times; against the engine's own C API reading the same rows with plain
// SELECTs: every `orders` row of the customer, the shown order's `items` rows, and the
// `items` rows of its back orders. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_launcher.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

// Serves twice: as the count when the environment variable does not set one, and as the full size
// that the summary compares the actual count with.
constexpr int64_t kDefaultOrders = 1000;
// Both sides loop this many times, so the two totals cover the same number of openings.
constexpr int kOpenings = 10;
constexpr double kGoalRatio = 3.0;
constexpr int64_t kCustomer = 7;
// The stored orders are numbered upward from here, 100001 to 101000 at the default size, so the
// order that both sides show is the customer's lowest.
constexpr int64_t kFirstOrder = 100001;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// The static local keeps the first answer, so the constructor and the member `orders` work with
// the same count for the whole process.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "order_screen_bench", "QUORVANE_BENCH_SCREEN_ORDERS", kDefaultOrders);
    return orders;
}

class OrderScreenBench : public bench::BenchDataSet {
public:
    // The base class is built before the member `orders` gets its value, so the count passed up
    // has to come from orderCount() and not from the member.
    OrderScreenBench(Engine engine, std::string postgresUri)
        : BenchDataSet("order_screen_bench", "order_screen", "screen", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();

    // Rethrows a failure with the session's UI output added to its text, since a screen may report
    // the reason there and not in the exception. The new exception is a plain std::runtime_error,
    // whatever type was caught.
    double storeRun() {
        try {
            return openScreens();
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(error.what()) + ": " + uiOutput());
        }
    }

    // Returns the sum of the timed stretches, not the time of the whole loop. The customer's lock,
    // the check of the order count and each Cleanup() fall outside the sum.
    double openScreens() {
        core::Session& s = session();
        ready(s);
        double seconds = 0;
        for (int n = 0; n < kOpenings; ++n) {
            // The clock starts before the two constructors, so building the screen and launcher
            // objects counts as part of an opening.
            const auto start = Clock::now();
            order_entry::OrderScreen screen(s, "EDIT", order_entry::kStandardOrder, -1, 0, 'O');
            order_entry::OrderLauncher launcher(s, screen, "EDIT", kFirstOrder);
            (void)launcher.Setup();
            // The arguments are read only after Setup() has run, and are handed to init() by
            // position, so their order in the vector matters.
            const std::vector<Value> args = launcher.screenArguments();
            // A refused start throws, so it cannot enter the figures as a very quick opening.
            if (!screen.init(args[0], args[1], args[2], args[3], args[4])) {
                throw std::runtime_error("the screen did not start");
            }
            screen.activate();
            // Added before the check and the clean-up below, which keeps both out of the measured
            // time.
            seconds += secondsSince(start);
            // Shows that the launcher really listed the whole customer: at the default size,
            // anything other than 1,000 orders ends the run.
            if (screen.totalOrders() != orders) {
                throw std::runtime_error(
                    fmt::format("{} orders listed, {} stored", screen.totalOrders(), orders));
            }
            launcher.Cleanup();
        }
        return seconds;
    }

    // Runs three prepared SELECTs per opening. The SQL text is built and prepared before the clock
    // starts, so only running the statements is measured.
    double rawRun() {
        platform::Database& db = dataSet();
        // Column names come from the schema registry, so the statements follow the stored names
        // and not the field names written here.
        auto col = [&](const char* table, const char* field) {
            return registry().get(table).field(field)->column();
        };
        auto live = [&](const char* table) {
            return db.qualified(db.physicalName(registry().get(table)));
        };
        // The `this->` is needed: the local variable is already in scope in its own initialiser
        // and hides the member function of the same name.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // The last argument is the number of `?` marks in the statement and has to change with the
        // SQL.
        raw->prepare("orders",
                     "SELECT * FROM " + live("orders") + " WHERE " + col("orders", "custnum") +
                         " = ? ORDER BY " + col("orders", "ordernum"),
                     1);
        raw->prepare("lines",
                     "SELECT * FROM " + live("items") + " WHERE " + col("items", "ordernum") +
                         " = ? ORDER BY " + col("items", "itemnum"),
                     1);
        // Finds the lines of orders whose backodrnum is the shown order. fill() sets no
        // backodrnum, so this adds the cost of the lookup and not of reading linked lines.
        raw->prepare("linked",
                     "SELECT i.* FROM " + live("items") + " i JOIN " + live("orders") + " o ON o." +
                         col("orders", "ordernum") + " = i." + col("items", "ordernum") +
                         " WHERE o." + col("orders", "backodrnum") + " = ? ORDER BY i." +
                         col("items", "ordernum") + ", i." + col("items", "itemnum"),
                     1);
        // The value travels as text, and the flag is true where that text is a whole number.
        const Param customer{std::to_string(kCustomer), true};
        const Param shown{std::to_string(kFirstOrder), true};
        const auto start = Clock::now();
        for (int n = 0; n < kOpenings; ++n) {
            // run() gives back the number of rows here, so a raw read that missed part of the
            // customer's orders stops the run and is not timed as a win.
            if (raw->run("orders", {customer}) != orders) {
                throw std::runtime_error("the raw read missed orders");
            }
            (void)raw->run("lines", {shown});
            (void)raw->run("linked", {shown});
        }
        return secondsSince(start);
    }

protected:
    // Stores two SKUs, one customer and that customer's orders with two lines each. Order and line
    // rows are gathered in memory first and appended in two bulk calls.
    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        auto open = [&](const char* table) { return db.open(registry().get(table), table); };
        // Despite its name it only builds a record on the table's schema; the caller appends it or
        // collects it.
        auto add = [](platform::Table& t,
                      const std::vector<std::pair<std::string, Value>>& fields) {
            platform::Record row(t.schema());
            for (const auto& [field, value] : fields) {
                row.set(field, value);
            }
            return row;
        };
        auto skumast = open("skumast");
        auto skus = open("skus");
        for (const char* sku : {"S1", "S2"}) {
            (void)skumast->append(add(*skumast, {{"sku", Value(sku)},
                                                 {"defaultdsc", Value(std::string("Item ") + sku)},
                                                 {"active", Value(true)}}));
            (void)skus->append(
                add(*skus, {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}}));
        }
        auto cust = open("cust");
        (void)cust->append(add(*cust, {{"custnum", Value(kCustomer)},
                                       {"lastname", Value("SMITH")},
                                       {"state", Value("NY")},
                                       {"zipcode", Value("10001")}}));
        auto ordersTable = open("orders");
        auto items = open("items");
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> lineRows;
        int64_t itemnum = 0;
        for (int64_t n = 0; n < orders; ++n) {
            const int64_t ordernum = kFirstOrder + n;
            orderRows.push_back(add(*ordersTable, {{"ordernum", Value(ordernum)},
                                                   {"custnum", Value(kCustomer)},
                                                   {"odr_type", Value("S")},
                                                   {"odr_status", Value("A")},
                                                   {"catnum", Value(int64_t{1})},
                                                   {"subtotal", Value(platform::Decimal(25))},
                                                   {"odr_total", Value(platform::Decimal(25))}}));
            for (const char* sku : {"S1", "S2"}) {
                lineRows.push_back(add(*items, {{"itemnum", Value(++itemnum)},
                                                {"ordernum", Value(ordernum)},
                                                {"item", Value(sku)},
                                                {"quanto", Value(int64_t{1})},
                                                {"it_unlist", Value(platform::Decimal(12))},
                                                {"it_total", Value(platform::Decimal(12))}}));
            }
        }
        ordersTable->appendAll(orderRows);
        items->appendAll(lineRows);
        auto datacfg = open("datacfg");
        datacfg->goTop();
        // A blank row is added only when the table is empty, so there is a row to stand on when
        // ready() goes to the top of `datacfg`.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
    }

private:
    // Puts the session in the state the screen expects. An empty lastid marks the first call, and
    // only then are the tables opened; the customer's lock is asked for on every call.
    void ready(core::Session& s) {
        if (s.login.lastid.empty()) {
            s.login.lastid = "BEN";
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
            s.area("datacfg")->goTop();
            // The customer screen leaves `cust` open and standing on the customer.
            core::OPENTABLE(s, "cust", s.dataSet.datadir);
        }
        // A refused lock throws before any opening is timed, and storeRun() adds the UI output to
        // the message.
        if (!core::LockCust(s, kCustomer)) {
            throw std::runtime_error("the customer could not be locked");
        }
    }
};

// The figure comes from storeRun()'s own clock, so the preparation inside that call is not in it.
void benchOpen(benchmark::State& state, OrderScreenBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds);
}

void benchRaw(benchmark::State& state, OrderScreenBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

// Compares the seconds that the two benchmarks left in the bench object, and prints the order
// count with them because the cost depends on it.
void printSummary(OrderScreenBench& bench) {
    bench::printScaledSize("order_screen_bench", bench.name(), bench.orders, kDefaultOrders,
                           "orders", "QUORVANE_BENCH_SCREEN_ORDERS");
    bench::printRatio("order_screen_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} openings for a customer with {} orders: order screen {:.3f} s, "
                              "raw SELECTs {:.3f} s",
                              kOpenings, bench.orders, ours, raw);
                      });
}

}  // namespace

// The names given here label the two benchmarks, the raw one listed first; the summary function is
// passed along to report both.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<OrderScreenBench>(
        argc, argv, "order_screen_bench",
        {{"raw_selects", benchRaw, benchmark::kMillisecond},
         {"open_screen", benchOpen, benchmark::kMillisecond}},
        printSummary);
}
