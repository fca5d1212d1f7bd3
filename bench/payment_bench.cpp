// A payment covering many orders on each engine: one customer with
// QUORVANE_BENCH_PAYMENT_ORDERS (default 500) open orders; the payment screen's list filled
// from them as its opening fills it, then SavePayments for a new check payment covering all
// of them (the payment row, the stamps of every order and of the order screen's rows, in one
// transaction). Against the engine's own C API doing the same reads and writes: the payment
// number drawn under the lock of its `recnos` row and committed; BEGIN; the customer's open
// orders read; the payment row; one UPDATE per order; COMMIT. Nothing here asserts a time.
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
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_save.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

// Also the size the summary calls full; a run with another count prints a note saying so.
constexpr int64_t kDefaultOrders = 500;
constexpr double kGoalRatio = 3.0;
// All orders belong to this one customer, so seeking by customer number reaches the whole set.
constexpr int64_t kCustomer = 7;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// Reads the environment once and keeps the answer, so the stored orders and the printed count
// agree.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "payment_bench", "QUORVANE_BENCH_PAYMENT_ORDERS", kDefaultOrders);
    return orders;
}

class PaymentBench : public bench::BenchDataSet {
public:
    // Calls the function because `orders` has no value yet while the base class is being built.
    PaymentBench(Engine engine, std::string postgresUri)
        : BenchDataSet("payment_bench", "payment", "paid", orderCount(), engine,
                       std::move(postgresUri)) {}

    int64_t orders = orderCount();

    /// The orders unpaid again, and the order screen's rows of them, before each run.
    void prepare() {
        core::Session& s = session();
        if (s.login.lastid.empty()) {
            s.login.lastid = "BEN";
        }
        platform::Database& db = dataSet();
        // Both sides take only orders with paynum 0, and every run stamps them. Without this reset
        // a second run would find no open orders and time an empty payment.
        db.connection().exec("UPDATE " + all(db, "orders") + " SET " + col("orders", "paynum") +
                             " = 0");
        platform::Table& work = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        // The rows of the previous run are dropped before the refill, or they would pile up. The
        // pointer cast gives null if the table is of another type, and then nothing is cleared.
        if (auto* table = dynamic_cast<platform::WorkTable*>(&work)) {
            table->zap();
        }
        // Opened apart from the session's own `orders` and ordered by custnum, which the seek and
        // the walk below depend on.
        std::unique_ptr<platform::Table> stored =
            core::openDataSetApart(s, "orders", "_bench", "custnum");
        // The seek lands on the customer's first order and skip() moves on in custnum order, so
        // the walk can stop at the first other customer. The end of the table is tested before the
        // field is read.
        for (bool found = stored->seek(Value(kCustomer), platform::SeekMode::Exact);
             found && !stored->eof() && platform::integerOf(stored->get("custnum")) == kCustomer;
             stored->skip()) {
            platform::Record row(work.schema());
            platform::copyShared(stored->record(), row);
            (void)work.append(row);
        }
    }

    // Times the filling of the list and the save together. Resetting the orders belongs to
    // prepare() and closing the list comes after the clock is read.
    double storeRun() {
        core::Session& s = session();
        const auto start = Clock::now();
        order_entry::OrderState order(s);
        payments::PaymentValues values(s, order);
        platform::Table& list = payments::makePaymentOrders(s);
        std::unique_ptr<platform::Table> stored =
            core::openDataSetApart(s, "orders", "_open", "custnum");
        platform::Decimal total;
        std::vector<platform::Record> rows;
        for (bool found = stored->seek(Value(kCustomer), platform::SeekMode::Exact);
             found && !stored->eof() && platform::integerOf(stored->get("custnum")) == kCustomer;
             stored->skip()) {
            const platform::Record& o = stored->record();
            // Completed, processed or already paid orders are left out. `continue` still runs the
            // skip() in the loop's header, so the walk moves on.
            if (platform::logicalOf(o.get("completed")) ||
                platform::logicalOf(o.get("processed")) ||
                platform::integerOf(o.get("paynum")) != 0) {
                continue;
            }
            // Only the first open order is loaded into the state: ordernum is 0 until then, and
            // the stored numbers start at 1001.
            if (order.whole("ordernum") == 0) {
                order.readFrom(o);
            }
            platform::Record row(list.schema());
            platform::copyShared(o, row);
            // Marks the row as covered by the payment; every open order is marked, so the payment
            // takes in the whole list.
            row.set("incl", Value(payments::kIncluded));
            rows.push_back(std::move(row));
            // Added as exact decimals: 500 orders of 25.50 give 12,750.00.
            total = total + platform::decimalOf(o.get("odr_total"));
        }
        list.appendAll(rows);
        // From here the values describe a new check payment for the full total, as if entered on
        // the screen. The approval 1234 is the text that the raw side writes too.
        values.set("aemode", Value("ADD"));
        values.set("custnum", Value(kCustomer));
        values.set("tmpmop", Value("Check"));
        values.set("tmpothmop", Value("None"));
        values.set("tmpcctype", Value("None"));
        values.set("exp", Value("  /  "));
        values.set("approval", Value("1234"));
        values.set("pymttotal", Value(total));
        values.set("prime_amt", Value(total));
        values.set("collected", Value(total));
        // Anything but 0 means the payment was not saved. The UI output goes into the error, since
        // the reason may have been shown there.
        if (payments::SavePayments(values) != 0) {
            throw std::runtime_error("the payment was not saved: " + uiOutput());
        }
        // Read before the list is closed, so the clean-up does not count.
        const double seconds = secondsSince(start);
        payments::closePaymentOrders(s);
        return seconds;
    }

    double rawRun() {
        core::Session& s = session();
        // Called before the clock starts and only for its sign: a negative answer ends the run,
        // and the number itself is dropped. The payment's own number is drawn further down.
        if (core::GetRecNo(s, "payments", "paynum") < 0) {
            throw std::runtime_error("no next numbers");
        }
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        RawNumbers numbers(*this);
        // Handed by name to the draw below, which can use it to learn the highest stored payment
        // number. It has no marks to bind, hence the 0.
        raw->prepare("highest",
                     "SELECT max(" + col("payments", "paynum") + ") FROM " + all(db, "payments"),
                     0);
        // 'C' is the key that fill() stores for the method Check. The three marks are the payment
        // number and the total, bound twice.
        raw->prepare("payment",
                     "INSERT INTO " + all(db, "payments") + " (" + col("payments", "paynum") +
                         ", " + col("payments", "paymop") + ", " + col("payments", "payapprov") +
                         ", " + col("payments", "prime_amt") + ", " + col("payments", "collected") +
                         ") VALUES (?, 'C', '1234', ?, ?)",
                     3);
        // The marks are the payment number, the two flags and the order's `_recno`; the method and
        // approval are fixed text because all orders share them.
        raw->prepare("stamp",
                     "UPDATE " + all(db, "orders") + " SET " + col("orders", "paynum") + " = ?, " +
                         col("orders", "mop") + " = 'C', " + col("orders", "approval") +
                         " = '1234', " + col("orders", "processed") + " = ?, " +
                         col("orders", "settled") + " = ? WHERE _recno = ?",
                     4);
        const auto start = Clock::now();
        // Drawn inside the timed stretch but before begin(), so the number is not part of the
        // transaction that saves the payment.
        const int64_t paynum = numbers.draw("payments", "paynum", 1, raw.get(), "highest");
        const Param payment{std::to_string(paynum), true};
        raw->begin();
        const std::vector<std::vector<std::string>> open =
            raw->rows(openOrdersSql(db), {{std::to_string(kCustomer), true}});
        double total = 0;
        for (const auto& o : open) {
            // Column 2 is odr_total as text. A double is enough for these amounts, and the sum is
            // written with two decimals, 12750.00 at the default size.
            total += std::stod(o.at(2));
        }
        (void)raw->run("payment",
                       {payment, {fmt::format("{:.2f}", total)}, {fmt::format("{:.2f}", total)}});
        // Bound to both flags of the stamp. Postgres takes the word, another engine the number 0.
        const Param no{pg ? "false" : "0", !pg};
        for (const auto& o : open) {
            (void)raw->run("stamp", {payment, no, no, {o.at(0), true}});
        }
        raw->commit();
        return secondsSince(start);
    }

protected:
    // Stores the method Check with its key, the customer, and the open orders, which are appended
    // in one bulk call.
    void fill(core::Session& s, platform::Database& db) override {
        (void)s;
        appendRow(db, "pmtmthds", {{"pmtmethod", Value("Check")}, {"methodkey", Value("C")}});
        appendRow(db, "cust", {{"custnum", Value(kCustomer)}, {"lastname", Value("SMITH")}});
        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        std::vector<platform::Record> rows;
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record row(ordersTable->schema());
            // Numbers start at 1001, so none is 0, the value that storeRun() reads as "no order
            // loaded yet".
            row.set("ordernum", Value(1000 + n));
            row.set("custnum", Value(kCustomer));
            row.set("odr_type", Value("S"));
            row.set("odr_status", Value("A"));
            row.set("odr_total", Value(platform::Decimal::parseOrThrow("25.50")));
            // Dates repeat after 300 orders: order 1001 falls on 2 January 2024, order 1300 on 1
            // January and order 1301 on 2 January again. Date order therefore differs from stored
            // order, and the raw read has real sorting to do.
            row.set("odr_date", Value(platform::Date(2024, 1, 1).addDays(n % 300)));
            rows.push_back(std::move(row));
        }
        ordersTable->appendAll(rows);
    }

private:
    std::string col(const char* table, const char* field) const {
        return registry().get(table).field(field)->column();
    }
    // The suffix joins the physical name before the name is qualified, so it becomes part of the
    // table name itself.
    std::string all(platform::Database& d, const char* table) const {
        return d.qualified(d.physicalName(registry().get(table)) + "__all");
    }
    /// The customer's unpaid orders in order-date order, as the raw side reads them.
    std::string openOrdersSql(platform::Database& db) const {
        // This reads the `__all` table, which can hold rows marked as deleted, so the statement
        // has to leave them out itself.
        return "SELECT _recno, " + col("orders", "ordernum") + ", " + col("orders", "odr_total") +
               " FROM " + all(db, "orders") + " WHERE " + col("orders", "custnum") + " = ? AND " +
               col("orders", "paynum") + " = 0 AND NOT _deleted ORDER BY " +
               col("orders", "odr_date");
    }
};

// Uses prepare() as its set-up, because each save stamps the orders and the next one needs them
// unpaid.
void benchSave(benchmark::State& state, PaymentBench& bench) {
    bench::timedRun(
        state, [&] { bench.prepare(); }, [&] { return bench.storeRun(); }, bench.storeSeconds);
}

// Needs the same reset as the save: the raw stamps also leave every order with a payment number.
void benchRaw(benchmark::State& state, PaymentBench& bench) {
    bench::timedRun(
        state, [&] { bench.prepare(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

void printSummary(PaymentBench& bench) {
    // The note on the size appears only for a count other than the default, and names the setting
    // that restores the full size.
    if (bench.orders != kDefaultOrders) {
        fmt::print(
            "payment_bench {}: {} orders (full size {}, set QUORVANE_BENCH_PAYMENT_ORDERS={} "
            "for it)\n",
            bench.name(), bench.orders, kDefaultOrders, kDefaultOrders);
    }
    bench::printRatio("payment_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "a payment covering {} orders: list and SavePayments {:.3f} s, raw "
                              "SQL {:.3f} s",
                              bench.orders, ours, raw);
                      });
}

}  // namespace

// Lists the raw payment before the save; the summary reads the times that both leave in the bench
// object.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<PaymentBench>(argc, argv, "payment_bench",
                                                {{"raw_payment", benchRaw, benchmark::kMillisecond},
                                                 {"save", benchSave, benchmark::kMillisecond}},
                                                printSummary);
}
