// New Print Batch of invoices over 20,000 eligible payments on each engine, against the raw
// SQL of the same selection.
//
// Our side: selectNewInvoiceBatch with "Gift Orders Only?" checked, as the list opens: the
// eligible orders with their customers (the tests in their order, the hold date, the gift
// rule over every order of the payment), one row per payment with its sum, the first 200
// preset "Yes" and the rest "No ", the preset rows' customers locked, and the 20,000 rows
// with their display lines stored in `srchtemp`. Then the locks are given back and the
// selection closed, outside the timing.
//
// The raw side: the same SELECT through the engine's C API, every column of every row read.
//
// Each side runs five times; its figure is the median. QUORVANE_BENCH_PAYMENTS sets the number
// of payments. Nothing here asserts a time.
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
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "raw_engine.h"
#include "receivables/document_batches.h"
#include "receivables/invoice_batches.h"

using namespace quorvane;

namespace {

// Also the number of rows both sides must return, since the fill makes every payment eligible.
constexpr int64_t kDefaultPayments = 20000;
constexpr int64_t kCustomers = 2000;
// Keep this odd, so that median() has a true middle value to return.
constexpr int kRounds = 5;
constexpr double kGoal = 3.0;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

// One engine's payments with the two selections over them. Both sides run their rounds here, check
// each round's row count against payments() and return one median in seconds.
class InvoiceBatchBench : public bench::BenchDataSet {
public:
    // payments() is static, so it can be called here before any member of this class exists.
    InvoiceBatchBench(Engine engine, std::string postgresUri)
        : BenchDataSet("receivables_bench", "invoice_batch", "invoicebatch", payments(), engine,
                       std::move(postgresUri)) {}
    // Closing here, and not in the base's destructor, ends the session while this class's own part
    // of the object is still whole.
    ~InvoiceBatchBench() override { closeSession(); }

    static int64_t payments() {
        // Read from the environment once, so the fill and the row checks cannot disagree about the
        // count.
        static const int64_t count = bench::countFromEnvironment(
            "receivables_bench", "QUORVANE_BENCH_PAYMENTS", kDefaultPayments);
        return count;
    }

    std::optional<double> ourSeconds;
    std::optional<double> rawSeconds;

    static double median(std::vector<double> values) {
        // The vector is a copy, so sorting leaves the caller's order alone. It must not be empty.
        // Five rounds give index 2: 1.4, 0.9, 3.0, 1.0 and 1.1 sort to a median of 1.1, and the
        // one slow round does not move it.
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    /// New Print Batch's selection, five times; the median.
    double select() {
        try {
            // A failure is thrown again with the session's screen output added, since the
            // exception's own text may not show what the selection was telling the user.
            return selectRounds();
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(error.what()) + ": " + uiOutput());
        }
    }

    double selectRounds() {
        core::Session& s = session();
        std::vector<double> seconds;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = Clock::now();
            // The options repeat the gift rule that selectionSql() spells out in SQL; changing one
            // without the other would compare different work.
            const int64_t rows = receivables::selectNewInvoiceBatch(
                s, receivables::NewBatchOptions{.giftOrdersOnly = true});
            seconds.push_back(secondsSince(start));
            // Checked after the time is taken. A wrong count means the fill no longer suits the
            // selection, so the run fails rather than report a time for less work.
            if (rows != payments()) {
                throw std::runtime_error(fmt::format("{} rows offered: {}", rows, uiOutput()));
            }
            // Every round has to begin without the last one's locks and open selection, so this
            // belongs inside the loop, though after the clock has been read.
            receivables::closeBatchSelection(s, receivables::invoiceMember());
        }
        return median(seconds);
    }

    /// The same selection as raw SQL, five times; the median.
    double rawSelect() {
        (void)session();
        // The connection and the statement's text are made once, before the rounds, so neither is
        // timed.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const std::string sql = selectionSql();
        std::vector<double> seconds;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = Clock::now();
            // scan() takes no parameters, which is why the statement carries its values as
            // literals.
            const int64_t rows = raw->scan(sql);
            seconds.push_back(secondsSince(start));
            // The statement returns a row per order, not per payment. The counts agree because the
            // fill gives each payment exactly one order.
            if (rows != payments()) {
                throw std::runtime_error(fmt::format("the raw selection read {} rows", rows));
            }
        }
        return median(seconds);
    }

protected:
    // Builds rows that pass every test of the selection, then the settings, and last connects the
    // user and opens the tables the selection works on.
    void fill(core::Session& s, platform::Database& db) override {
        std::vector<platform::Record> customers;
        const platform::TableSchema& cust = registry().get("cust");
        for (int64_t c = 1; c <= kCustomers; ++c) {
            platform::Record row(cust);
            row.set("custnum", Value(c));
            row.set("lastname", Value(fmt::format("Last{:05}", c)));
            row.set("firstname", Value("First"));
            row.set("city", Value("Albany"));
            row.set("state", Value("NY"));
            row.set("phone", Value(fmt::format("(518) 555-{:04}", c % 10000)));
            row.set("active", Value(true));
            customers.push_back(std::move(row));
        }
        db.open(cust, "cust_fill")->appendAll(customers);
        std::vector<platform::Record> orders;
        std::vector<platform::Record> items;
        const platform::TableSchema& orderSchema = registry().get("orders");
        const platform::TableSchema& itemSchema = registry().get("items");
        // Payment p gets order 100000 + p and one item, for customer 1 + p % 2000: payment 1
        // belongs to customer 2, payment 2000 to customer 1. Fields not set here, such as
        // holduntil, shphold and invoice_no, keep a new record's values, and the selection has to
        // accept those too.
        for (int64_t p = 1; p <= payments(); ++p) {
            platform::Record order(orderSchema);
            order.set("ordernum", Value(100000 + p));
            order.set("custnum", Value(1 + p % kCustomers));
            order.set("paynum", Value(p));
            order.set("processed", Value(true));
            order.set("odr_status", Value("A"));
            order.set("odr_type", Value("S"));
            // This message is what lets the payment through the gift rule, as its item is given no
            // gwcharge.
            order.set("giftmsg", Value("With love"));
            // Dated from the session's clock, the same one that supplies today's date to the raw
            // statement.
            order.set("odr_date", Value(s.clock().today().addDays(-3)));
            order.set("odr_total", Value(platform::Decimal(25)));
            orders.push_back(std::move(order));
            platform::Record item(itemSchema);
            item.set("itemnum", Value(p));
            item.set("ordernum", Value(100000 + p));
            item.set("item", Value("MUG"));
            item.set("quanto", Value(int64_t{1}));
            items.push_back(std::move(item));
        }
        db.open(orderSchema, "orders_fill")->appendAll(orders);
        db.open(itemSchema, "items_fill")->appendAll(items);
        setFirstRow(db, "datacfg", {});
        platform::Database& install = s.store().installation();
        // This is the number of rows preset to "Yes". A larger one would also mean more customers
        // locked in each timed round.
        setFirstRow(install, "cfg", {{"psbatchsiz", Value(int64_t{200})}});
        setFirstRow(install, "switches", {{"act_hld_dt", Value(false)}});
        connectAsSupervisor(s, "BEN");
        // `switches` is opened from originaldir and the other three tables from datadir. All of it
        // happens during the fill, so no timed round pays for it.
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        for (const char* name : {"orders", "items", "cust"}) {
            core::OPENTABLE(s, name, s.dataSet.datadir);
        }
    }

private:
    /// The selection our side runs, as one statement of literals.
    std::string selectionSql() {
        // Names come from the schema registry rather than being written out, so the text follows
        // each engine's physical tables and columns.
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        // PostgreSQL compares a boolean column with true or false, while SQLite keeps logicals as
        // 1 and 0.
        const std::string yes = pg ? "true" : "1";
        const std::string no = pg ? "false" : "0";
        const auto view = [&](const char* table) {
            return db.qualified(db.physicalName(registry().get(table)));
        };
        // Gives a column under its alias, as in o.<column>. The field is dereferenced at once, so
        // the name must be one the table's schema has.
        const auto col = [&](const char* alias, const char* table, const char* name) {
            return std::string(alias) + "." + registry().get(table).field(name)->column();
        };
        std::string list;
        // Every name adds a trailing comma; the o._recno that follows the list in the statement
        // closes it.
        for (const char* field : {"lastname", "firstname", "city", "state", "phone", "active"}) {
            list += col("c", "cust", field) + ", ";
        }
        for (const char* field :
             {"custnum", "ordernum", "overnight", "shipvia", "odr_total", "odr_date", "processed",
              "odr_type", "holduntil", "sales_id", "giftmsg", "advert", "dropship", "shiptocust",
              "paynum", "invoice_no"}) {
            list += col("o", "orders", field) + ", ";
        }
        const std::string today = "'" + session().clock().today().toIso() + "'";
        // The first NOT EXISTS keeps only the lowest _recno of a customer number, so a number held
        // by records 3 and 9 joins once, with 3, and does not double its orders. The later pair is
        // the gift rule over the whole payment: one order with a blank message and no item marked
        // gwcharge rules out all orders of that payment, even those with a message. Sorting by
        // paynum, then _recno, keeps a payment's orders together.
        return "SELECT " + list + "o._recno FROM " + view("orders") + " o JOIN " + view("cust") +
               " c ON " + col("c", "cust", "custnum") + " = " + col("o", "orders", "custnum") +
               " AND NOT EXISTS (SELECT 1 FROM " + view("cust") + " c2 WHERE " +
               col("c2", "cust", "custnum") + " = " + col("c", "cust", "custnum") +
               " AND c2._recno < c._recno) WHERE " + col("o", "orders", "processed") + " = " + yes +
               " AND " + col("o", "orders", "odr_status") + " <> 'D' AND " +
               col("c", "cust", "active") + " = " + yes + " AND " + col("o", "orders", "odr_type") +
               " <> 'R' AND " + col("o", "orders", "holduntil") + " < " + today + " AND " +
               col("o", "orders", "shphold") + " = " + no + " AND " +
               col("o", "orders", "historical") + " = " + no + " AND " +
               col("o", "orders", "pending") + " = " + no + " AND " +
               col("o", "orders", "completed") + " = " + no + " AND " +
               col("o", "orders", "invoice_no") + " = 0 AND " + col("o", "orders", "paynum") +
               " <> 0 AND NOT EXISTS (SELECT 1 FROM " + view("orders") + " g WHERE " +
               col("g", "orders", "paynum") + " = " + col("o", "orders", "paynum") + " AND TRIM(" +
               col("g", "orders", "giftmsg") + ") = '' AND NOT EXISTS (SELECT 1 FROM " +
               view("items") + " i WHERE " + col("i", "items", "ordernum") + " = " +
               col("g", "orders", "ordernum") + " AND " + col("i", "items", "gwcharge") + " = " +
               yes + ")) ORDER BY " + col("o", "orders", "paynum") + ", o._recno";
    }
};

void benchSelect(benchmark::State& state, InvoiceBatchBench& bench) {
    // select() returns the median of its own rounds, so one call here already stands for five
    // selections.
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.select(); }, bench.ourSeconds,
        InvoiceBatchBench::payments());
}

void benchRawSelect(benchmark::State& state, InvoiceBatchBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawSelect(); },
        bench.rawSeconds, InvoiceBatchBench::payments());
}

void printSummary(InvoiceBatchBench& bench) {
    // The two optional figures go in as they are, and the line is worded by the callback from the
    // pair it is given.
    bench::printRatio("receivables_bench", bench.name(), bench.ourSeconds, bench.rawSeconds, kGoal,
                      [&](double ours, double raw) {
                          return fmt::format(
                              "New Print Batch over {} eligible payments (median of {}): "
                              "selectNewInvoiceBatch {:.4f} s, raw SQL {:.4f} s",
                              InvoiceBatchBench::payments(), kRounds, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    // Each entry pairs a benchmark's name with its function and unit; printSummary is passed
    // separately because it needs the figures of both.
    return bench::runOnEachEngine<InvoiceBatchBench>(
        argc, argv, "receivables_bench",
        {{"new_print_batch", benchSelect, benchmark::kMillisecond},
         {"raw_selection", benchRawSelect, benchmark::kMillisecond}},
        printSummary);
}
