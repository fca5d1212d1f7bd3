// The accounts receivable report's selection on each engine: QUORVANE_BENCH_AR_ORDERS (default
// 200,000) orders of 2,000 customers (standard, back, refund and cancelled orders, shipped and
// not, completed and settled ones, with terms by prefix, most with a payment row and some of
// those settled), built into the report's work table `overdue_orders` by
// receivables::buildOverdueOrders (the selection joined with the customer and the payment,
// the terms days, the due date and the order by date text, every column of the order carried),
// against the engine's own C API running the very same SELECT and reading every column of
// every row. Nothing here asserts a time; the summary shows both figures and their ratio
// against the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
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
#include "platform/store/table.h"
#include "raw_engine.h"
#include "receivables/overdue_orders_report.h"

using namespace quorvane;

namespace {

// One full cycle of the fill's remainders is far shorter than this, so a smaller count from the
// environment still holds every kind of order.
constexpr int64_t kDefaultOrders = 200'000;
// Orders take custnum n % kCustomers + 1, which stays within 1 to 2,000; at the default size that
// gives each customer 100 orders.
constexpr int64_t kCustomers = 2'000;
// The goal is for the store's seconds divided by the raw seconds. It is only handed to the printed
// summary, so missing it stops nothing.
constexpr double kGoalRatio = 3.0;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Engine;
using platform::Value;

int64_t orderCount() {
    // The static is set on the first call and kept, so the data set's size, the fill loop and the
    // summary work from one count.
    static const int64_t orders = bench::countFromEnvironment(
        "receivables_ar_bench", "QUORVANE_BENCH_AR_ORDERS", kDefaultOrders);
    return orders;
}

/// The screen's opening choices: no begin date, today as the end, by date on the ship date.
receivables::OverdueOrdersChoices openingChoices(Date today) {
    return receivables::OverdueOrdersChoices{.end = today};
}

// One engine's data set with both sides of the comparison. Each run times itself, returns seconds
// and leaves its row count for printSummary to compare.
class ArReportBench : public bench::BenchDataSet {
public:
    // The base is constructed before this class's members, so the size has to come from
    // orderCount(); `orders` has no value yet at this point.
    ArReportBench(Engine engine, std::string postgresUri)
        : BenchDataSet("receivables_ar_bench", "receivables_ar", "arreport", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();
    // Both counts are overwritten by each run, so the summary sees those of the last one.
    int64_t storeRows = 0;
    int64_t rawRows = 0;

    double storeRun() {
        core::Session& s = session();
        // The day is read once, ahead of the clock, so the end choice and the report's own day
        // cannot fall on two sides of midnight.
        const Date today = s.clock().today();
        const auto start = Clock::now();
        storeRows = receivables::buildOverdueOrders(s, openingChoices(today), today);
        return secondsSince(start);
    }

    double rawRun() {
        core::Session& s = session();
        const bool pg = engine() == Engine::Postgres;
        const Date today = s.clock().today();
        // The report's own code writes this SELECT from the same choices as storeRun, so a change
        // to the selection reaches both sides. Building it, converting its parameters and opening
        // the raw engine all come before the timing starts.
        const receivables::SelectionSql select =
            receivables::overdueOrdersSelect(s, openingChoices(today), today);
        // Parameters are bound by position, so they must keep the order of select.params.
        std::vector<Param> params;
        for (const Value& value : select.params) {
            // A Param knows only text and whole numbers. A true logical becomes the text "true"
            // for PostgreSQL but the integer 1 for SQLite, a date becomes ISO text, and the number
            // 45 becomes "45" with the integer flag set.
            if (value.isLogical()) {
                params.push_back(pg ? Param{value.logical() ? "true" : "false", false}
                                    : Param{value.logical() ? "1" : "0", true});
            } else if (value.isDate()) {
                params.push_back({value.date().toIso(), false});
            } else if (value.isInteger()) {
                params.push_back({std::to_string(value.integer()), true});
            } else {
                params.push_back({value.text(), false});
            }
        }
        // The local is already in scope in its own initializer, so the method needs `this->` to be
        // found.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const auto start = Clock::now();
        // The whole result is held as text just long enough to be counted; it is freed at the end
        // of this statement, so that falls within the timing too.
        rawRows = static_cast<int64_t>(raw->rows(select.sql, params).size());
        return secondsSince(start);
    }

protected:
    // Remainders of the row number choose every trait, with nothing random, so both engines get
    // the same rows for the same day.
    void fill(core::Session& s, platform::Database& db) override {
        auto custTable = db.open(registry().get("cust"), "cust_fill");
        std::vector<platform::Record> customers;
        for (int64_t c = 1; c <= kCustomers; ++c) {
            platform::Record row(custTable->schema());
            row.set("custnum", Value(c));
            row.set("firstname", Value(fmt::format("First{}", c)));
            row.set("lastname", Value(fmt::format("Last{}", c)));
            row.set("company", Value(c % 3 == 0 ? fmt::format("Company {}", c) : ""));
            row.set("phone", Value(fmt::format("555-{:04}", c % 10'000)));
            customers.push_back(std::move(row));
        }
        custTable->appendAll(customers);

        auto termsTable = db.open(registry().get("terms"), "terms_fill");
        std::vector<platform::Record> terms;
        for (const auto& [desc, days] : std::vector<std::pair<std::string, int64_t>>{
                 {"COD", 0}, {"Net 10", 10}, {"Net 30", 30}, {"Net 60", 60}, {"Net 90", 90}}) {
            platform::Record row(termsTable->schema());
            row.set("termsdesc", Value(desc));
            row.set("days", Value(days));
            terms.push_back(std::move(row));
        }
        termsTable->appendAll(terms);

        // "Net" is not a termsdesc of its own but begins four of them (Net 10, 30, 60 and 90),
        // which gives the match by prefix something to decide.
        const char* orderTerms[] = {"", "Net 30", "Net", "COD", "Net 60", "Net 90"};
        const Date today = s.clock().today();
        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        auto paymentsTable = db.open(registry().get("payments"), "payments_fill");
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> paymentRows;
        const auto flush = [&] {
            ordersTable->appendAll(orderRows);
            paymentsTable->appendAll(paymentRows);
            orderRows.clear();
            paymentRows.clear();
        };
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record o(ordersTable->schema());
            // The remainder spreads orders over 730 days: order 1 is dated yesterday, order 729 is
            // 729 days back, and order 730 is today again.
            const Date ordered = today.addDays(-(n % 730));
            // Of every twenty orders, kinds 1 to 5 are the special ones: type B, type R, status D,
            // completed and settled. The other fifteen are plain type S with status A.
            const int64_t kind = n % 20;
            o.set("ordernum", Value(n));
            o.set("custnum", Value(n % kCustomers + 1));
            o.set("odr_type", Value(kind == 1 ? "B" : kind == 2 ? "R" : "S"));
            o.set("odr_status", Value(kind == 3 ? "D" : "A"));
            // Half of the type B orders are processed: 1, 41 and 81 are, 21 and 61 are not.
            o.set("processed", Value(kind == 1 && n % 40 == 1));
            o.set("released", Value(kind == 2));
            o.set("completed", Value(kind == 4));
            o.set("settled", Value(kind == 5));
            o.set("odr_date", Value(ordered));
            // Kinds 3, 7, 11, 15 and 19 get no ship date, a quarter of the orders, and that
            // includes each one of status D.
            if (kind % 4 != 3) {
                o.set("fxshipdate", Value(ordered.addDays(2)));
            }
            o.set("termsdesc", Value(std::string(orderTerms[n % 6])));
            o.set("advert", Value(fmt::format("K{:02}", n % 50)));
            o.set("sales_id", Value(fmt::format("S{:02}", n % 30)));
            o.set("odr_total", Value(platform::Decimal::parseOrThrow("49.95")));
            o.set("cardnum", Value("************1111"));
            o.set("giftmsg", Value("Happy birthday"));
            // Every tenth order has neither a paynum nor a payment row. The others share their
            // number with their payment, so no payment covers two orders.
            if (n % 10 != 0) {
                o.set("paynum", Value(n));
                platform::Record p(paymentsTable->schema());
                p.set("paynum", Value(n));
                // When n divides by 3 the payment has 20.00 collected against the order's 49.95;
                // otherwise nothing.
                p.set("collected", Value(platform::Decimal::parseOrThrow(n % 3 ? "0" : "20.00")));
                if (n % 7 == 0) {
                    p.set("paysettldt", Value(ordered.addDays(5)));
                }
                paymentRows.push_back(std::move(p));
            }
            orderRows.push_back(std::move(o));
            // Writing in batches bounds the memory: a full one holds 20,000 orders and 18,000
            // payments.
            if (orderRows.size() == 20'000) {
                flush();
            }
        }
        // Writes the remainder: with 50,000 orders the loop flushes twice and the last 10,000 go
        // here.
        flush();
    }
};

void benchStore(benchmark::State& state, ArReportBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds);
}

void benchRaw(benchmark::State& state, ArReportBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

void printSummary(ArReportBench& bench) {
    bench::printScaledSize("receivables_ar_bench", bench.name(), bench.orders, kDefaultOrders,
                           "orders", "QUORVANE_BENCH_AR_ORDERS");
    // Times are comparable only if both sides produced the same rows, so a difference is printed
    // beside the ratio, and the summary goes on.
    if (bench.storeRows != bench.rawRows) {
        fmt::print("receivables_ar_bench {}: the report made {} rows, the raw query read {}\n",
                   bench.name(), bench.storeRows, bench.rawRows);
    }
    bench::printRatio("receivables_ar_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} orders into {} report rows: accounts receivable work table "
                              "{:.3f} s, raw SELECT {:.3f} s",
                              bench.orders, bench.storeRows, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ArReportBench>(
        argc, argv, "receivables_ar_bench",
        {{"raw_select", benchRaw, benchmark::kMillisecond},
         {"overdue_orders", benchStore, benchmark::kMillisecond}},
        printSummary);
}
