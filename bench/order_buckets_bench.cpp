// The status buckets on each engine: QUORVANE_BENCH_BUCKET_ORDERS (default 50,000) orders of
// 1,000 customers spread over every bucket (hold dates, back orders, cancellations, card
// declines, paid orders at each print and ship step, pending and completed orders, a payment
// row for each paid one), sorted into the quick review's work table with every bucket ticked
// through order_dialogs::fillStatusBuckets (each bucket's query, days in line, the rows
// appended, the sorttime order), against the engine's own C API running the very same bucket
// queries and reading every column of every row as text. Nothing here asserts a time; the
// summary shows both figures and their ratio against the goal.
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
#include "core/session.h"
#include "order_dialogs/status_buckets.h"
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

// Serves twice: as the fallback orderCount() takes when the variable gives no count, and as the
// reference size that printSummary() hands to printScaledSize() beside the real one.
constexpr int64_t kDefaultOrders = 50'000;
constexpr int64_t kCustomers = 1'000;
constexpr double kGoalRatio = 2.0;
// rawRun() looks this layout up in the session's registry and dereferences the result at once, so
// the name has to be a registered layout.
constexpr const char* kWork = "order_review_orders_temp";
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Engine;
using platform::Value;

// The static reads the environment once per process, so the size given to the base class and the
// `orders` member cannot differ.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "order_buckets_bench", "QUORVANE_BENCH_BUCKET_ORDERS", kDefaultOrders);
    return orders;
}

// Both sides build their choices here, which keeps the timed fill and the raw queries on the same
// set of buckets.
order_dialogs::BucketChoices everyBucket() {
    order_dialogs::BucketChoices choices;
    choices.on.fill(true);
    return choices;
}

// One engine's data set with both measurements on it. fill() writes the orders, storeRun() sorts
// them into the work table, rawRun() sends the bucket queries straight to the engine, and each
// leaves its row count behind for printSummary() to compare.
class OrderBucketsBench : public bench::BenchDataSet {
public:
    // The base class takes orderCount() and not the `orders` member, because members are
    // initialised only after the base has been constructed.
    OrderBucketsBench(Engine engine, std::string postgresUri)
        : BenchDataSet("order_buckets_bench", "order_buckets", "buckets", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();
    // Both counts are replaced by each run, so the summary sees those of the last one; a side that
    // has not run stays at 0.
    int64_t storeRows = 0;
    int64_t rawRows = 0;

    double storeRun() {
        core::Session& s = session();
        // The session is fetched before the clock starts; opening the review table and making the
        // choices count as part of the run.
        const auto start = Clock::now();
        storeRows = order_dialogs::fillStatusBuckets(s, order_dialogs::openReviewOrders(s),
                                                     everyBucket(), {});
        return secondsSince(start);
    }

    double rawRun() {
        core::Session& s = session();
        const bool pg = engine() == Engine::Postgres;
        // The queries are built and the raw connection is obtained before the clock starts, so the
        // raw figure holds only parameter conversion, execution and reading.
        const std::vector<order_dialogs::BucketQuery> queries = order_dialogs::statusBucketQueries(
            s, *s.store().registry().layout(kWork), everyBucket(), {});
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const auto start = Clock::now();
        // The loop below adds to this count, so without the reset a second run would report the
        // rows of both.
        rawRows = 0;
        for (const order_dialogs::BucketQuery& query : queries) {
            std::vector<Param> params;
            for (const Value& value : query.params) {
                if (value.isLogical()) {
                    // SQLite has no boolean type and gets the number 1 or 0, while Postgres gets
                    // the words true or false as text.
                    params.push_back(pg ? Param{value.logical() ? "true" : "false", false}
                                        : Param{value.logical() ? "1" : "0", true});
                } else if (value.isDate()) {
                    params.push_back({value.date().toIso(), false});
                } else if (value.isDateTime()) {
                    params.push_back({value.dateTime().toIso(), false});
                } else if (value.isInteger()) {
                    params.push_back({std::to_string(value.integer()), true});
                } else {
                    // Whatever is not a logical, date, datetime or integer is sent as its text.
                    params.push_back({value.text(), false});
                }
            }
            // rows() hands back the whole result before it is counted, so the cost of reading
            // every row is inside the measured time.
            rawRows += static_cast<int64_t>(raw->rows(query.sql, params).size());
        }
        return secondsSince(start);
    }

protected:
    // Writes the customers first, then builds orders and payments in memory and appends each table
    // in one call. An order's last digit decides its state, so the spread is the same on every
    // engine and every run.
    void fill(core::Session& s, platform::Database& db) override {
        auto custTable = db.open(registry().get("cust"), "cust_fill");
        std::vector<platform::Record> customers;
        for (int64_t c = 1; c <= kCustomers; ++c) {
            platform::Record row(custTable->schema());
            row.set("custnum", Value(c));
            row.set("firstname", Value(fmt::format("First{}", c)));
            row.set("lastname", Value(fmt::format("Last{}", c)));
            row.set("city", Value("Springfield"));
            row.set("state", Value("NY"));
            row.set("zipcode", Value("10001"));
            customers.push_back(std::move(row));
        }
        custTable->appendAll(customers);

        // Dates count back from the session's clock, so order ages and hold dates keep the same
        // distance from the day the session works with.
        const Date today = s.clock().today();
        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        auto paymentsTable = db.open(registry().get("payments"), "payments_fill");
        std::vector<platform::Record> orderRows;
        std::vector<platform::Record> paymentRows;
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record o(ordersTable->schema());
            // Ages run from 0 to 399 days: order 1 is dated yesterday, order 399 is 399 days old
            // and order 400 is dated today again.
            const Date ordered = today.addDays(-(n % 400));
            o.set("ordernum", Value(n));
            // Maps each order to an existing customer from 1 to 1,000: order 999 goes to customer
            // 1000 and order 1000 to customer 1. At the default size each customer gets 50 orders.
            o.set("custnum", Value(n % kCustomers + 1));
            o.set("odr_type", Value("S"));
            o.set("odr_status", Value("A"));
            o.set("odr_date", Value(ordered));
            o.set("mop", Value("R"));
            o.set("odr_total", Value(platform::Decimal::parseOrThrow("49.95")));
            o.set("cardnum", Value("************1111"));
            o.set("cardnum_last4", Value("1111"));
            // The last digit of the order number. Digit 3 matches no branch below and stays a
            // plain unpaid order; digit 5 is paid but has no later step.
            const int64_t kind = n % 10;
            const bool paid = kind >= 5 && kind <= 8;
            // Digits 5 to 8 and every fiftieth order are paid. With 50,000 orders that makes
            // 20,000 + 1,000 = 21,000 payment rows.
            if (paid || n % 50 == 0) {
                o.set("paynum", Value(n));
                o.set("processed", Value(true));
                platform::Record p(paymentsTable->schema());
                // The payment takes the order's own number, which ties the two rows one to one
                // without a separate counter.
                p.set("paynum", Value(n));
                p.set("payprocdt", Value(ordered.addDays(1)));
                paymentRows.push_back(std::move(p));
            }
            // Must be tested before digit 0, since every multiple of 50 also ends in 0 and would
            // otherwise become a held order. Of each 100 orders, 2 are completed and 8 held.
            if (n % 50 == 0) {
                o.set("completed", Value(true));
                o.set("senttopos", Value(ordered.addDays(3)));
                o.set("fxshipdate", Value(ordered.addDays(2)));
            } else if (kind == 0) {
                // Counted from today and not from the order date, so the hold still lies ahead
                // however old the order is.
                o.set("holduntil", Value(today.addDays(7)));
            } else if (kind == 1) {
                o.set("odr_type", Value("B"));
            } else if (kind == 2) {
                o.set("odr_status", Value("D"));
            } else if (kind == 4) {
                o.set("approval", Value("DECLINED"));
            } else if (kind >= 6 && kind <= 8) {
                // The steps build on one another: digit 6 has only this date, digit 7 adds
                // `packslpdt`, and digit 8 adds the ship date and tracking number as well.
                o.set("psprtdate", Value(ordered.addDays(1)));
                if (kind >= 7) {
                    o.set("packslpdt", Value(platform::DateTime(ordered.addDays(1), 9, 0, 0)));
                }
                if (kind == 8) {
                    o.set("fxshipdate", Value(ordered.addDays(2)));
                    // The number is padded with zeros to twelve digits, so order 8 gets
                    // 1Z000000000008 and each tracking number is unique.
                    o.set("shiptrack", Value(fmt::format("1Z{:012}", n)));
                }
            } else if (kind == 9) {
                o.set("pending", Value(true));
            }
            orderRows.push_back(std::move(o));
        }
        ordersTable->appendAll(orderRows);
        paymentsTable->appendAll(paymentRows);
    }
};

// The session is asked for in the preparation step, so opening it does not fall into the first
// timed run.
void benchBuckets(benchmark::State& state, OrderBucketsBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds);
}

void benchRaw(benchmark::State& state, OrderBucketsBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

void printSummary(OrderBucketsBench& bench) {
    bench::printScaledSize("order_buckets_bench", bench.name(), bench.orders, kDefaultOrders,
                           "orders", "QUORVANE_BENCH_BUCKET_ORDERS");
    // A difference is only printed and the ratio still follows. The line also appears when just
    // one side ran and found rows, because the other count is then 0.
    if (bench.storeRows != bench.rawRows) {
        fmt::print("order_buckets_bench {}: the buckets made {} rows, the raw queries read {}\n",
                   bench.name(), bench.storeRows, bench.rawRows);
    }
    bench::printRatio("order_buckets_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} orders into {} bucket rows: status buckets {:.3f} s, raw bucket "
                              "queries {:.3f} s",
                              bench.orders, bench.storeRows, ours, raw);
                      });
}

}  // namespace

// Registers the two cases for each engine, both reported in milliseconds, with printSummary() as
// the step that brings their figures together.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<OrderBucketsBench>(
        argc, argv, "order_buckets_bench",
        {{"raw_bucket_queries", benchRaw, benchmark::kMillisecond},
         {"status_buckets", benchBuckets, benchmark::kMillisecond}},
        printSummary);
}
