// The QuickBooks DETAIL export on each engine: QUORVANE_BENCH_QB_ORDERS (default 50,000)
// orders of 5,000 customers, three lines and one collected payment each, from the selection
// to the stamped batch (exports::selectQuickBooksOrders, then exportQuickBooksOrders: the
// file written whole and flushed, the stamps, the batch row and the totals in one durable
// transaction, the rename), against the engine's own C API reading the same rows of the
// orders, their lines, customers and payments, plus a bare write of the same bytes to a
// file, flushed. Nothing here asserts a time; the summary shows both figures and their
// ratio against the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "exports/accounting/quickbooks_export.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 50'000;
// At the default of 50,000 orders this gives every customer ten of them.
constexpr int64_t kCustomers = 5'000;
constexpr double kGoalRatio = 2.0;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Decimal;
using platform::Engine;
using platform::Value;

// Read from the environment once and kept, so the size handed to the base class and the number of
// orders filled cannot differ.
int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "accounting_export_bench", "QUORVANE_BENCH_QB_ORDERS", kDefaultOrders);
    return orders;
}

class QuickBooksBench : public bench::BenchDataSet {
public:
    // The base class is built before the member `orders`, so the size comes from orderCount() and
    // not from the member.
    QuickBooksBench(Engine engine, std::string postgresUri)
        : BenchDataSet("accounting_export_bench", "accounting_export", "qbexport", orderCount(),
                       engine, std::move(postgresUri)) {}

    int64_t orders = orderCount();
    int64_t written = 0;
    int64_t rawRows = 0;
    // Raised by each storeRun to make a new prgcode, then handed to the export and used to name
    // its file.
    int64_t batch = 0;
    std::string lastFile;

    // The selection both for the folder and for the export. The end date is today, and fill dates
    // no order later than that, so the date range leaves none out.
    exports::QbRun run() {
        exports::QbRun r;
        r.process = "QUICKBOOKS";
        r.prgcode = "QBOOKS";
        r.exportdir = (place().folder / "iif").string();
        r.detail = true;
        r.enddate = session().clock().today();
        return r;
    }

    // Opening the session, which fills the data set on first use, and making the folder both
    // happen before the clock starts. The time covers the selection, the gathering of the chosen
    // orders and the export. It leaves lastFile behind for rawRun.
    double storeRun() {
        core::Session& s = session();
        std::filesystem::create_directories(run().exportdir);
        // A fresh prgcode each run, so every run finds every order.
        exports::QbRun r = run();
        // The first run uses QB1. Run under one fixed code, a second run could find the orders
        // already stamped by the first.
        r.prgcode = fmt::format("QB{}", ++batch);
        const auto start = Clock::now();
        std::vector<exports::QbOrder> chosen;
        // The candidates live only for this loop, so each order is moved out of its candidate, not
        // copied.
        for (exports::QbCandidate& c : exports::selectQuickBooksOrders(s, r)) {
            chosen.push_back(std::move(c.order));
        }
        written = exports::exportQuickBooksOrders(s, r, chosen, batch);
        const double seconds = secondsSince(start);
        lastFile = exports::quickBooksFile(r, batch).string();
        return seconds;
    }

    // Needs an earlier storeRun, which makes the iif folder and sets lastFile. The four tables are
    // read whole, with no condition, because every order filled is meant to be exported. The rows
    // are fetched and counted but not joined or worked on.
    double rawRun() {
        core::Session& s = session();
        platform::Database& db = dataSet();
        auto name = [&](const char* table) {
            return db.qualified(db.physicalName(registry().get(table)));
        };
        // The exported file is read back before the clock starts, so the timed part holds only the
        // writing of its bytes. While lastFile is empty there are no bytes to write.
        std::string bytes;
        if (!lastFile.empty()) {
            std::ifstream in(lastFile, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const auto start = Clock::now();
        // Set to zero for each run, so the count is of one run and not a sum. With the default
        // size, fill gives 50,000 orders, 150,000 items, 5,000 customers and 50,000 payments,
        // 255,000 rows.
        rawRows = 0;
        for (const char* table : {"orders", "items", "cust", "payments"}) {
            rawRows += static_cast<int64_t>(raw->rows("SELECT * FROM " + name(table), {}).size());
        }
        const std::string file = (place().folder / "iif" / "raw.IIF").string();
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            (void)!::write(fd, bytes.data(), bytes.size());
            (void)::fsync(fd);
            ::close(fd);
        }
        (void)s;
        return secondsSince(start);
    }

protected:
    // Runs once, when the session is first opened. The small setup rows come first, then the
    // customers in one append, then orders, items and payments in groups.
    void fill(core::Session& s, platform::Database& db) override {
        setFirstRow(db, "quickbooks_accounts",
                    {{"qb_arname", Value("Accounts Receivable")},
                     {"qb_caname", Value("Undeposited")},
                     {"qb_slsname", Value("Sales")},
                     {"qb_shpname", Value("Shipping")},
                     {"qb_taxname", Value("Sales Tax")},
                     {"qb_dscname", Value("Discounts")}});
        // The key C is the `mop` every order below carries, which ties the orders to a payment
        // method marked for inclusion.
        appendRow(db, "pmtmthds", {{"methodkey", Value("C")}, {"qbinclude", Value("Yes")}});
        appendRow(db, "export_orders_programs",
                  {{"process", Value("QUICKBOOKS")}, {"prgcode", Value("QBOOKS")}});
        auto custTable = db.open(registry().get("cust"), "cust_fill");
        std::vector<platform::Record> customers;
        for (int64_t c = 1; c <= kCustomers; ++c) {
            platform::Record row(custTable->schema());
            row.set("custnum", Value(c));
            row.set("firstname", Value(fmt::format("First{}", c)));
            row.set("lastname", Value(fmt::format("Last{}", c)));
            row.set("addr", Value(fmt::format("{} Main St", c)));
            row.set("city", Value("Springfield"));
            row.set("state", Value("IL"));
            row.set("zipcode", Value("62701"));
            customers.push_back(std::move(row));
        }
        custTable->appendAll(customers);
        const Date today = s.clock().today();
        auto ordersTable = db.open(registry().get("orders"), "orders_fill");
        auto itemsTable = db.open(registry().get("items"), "items_fill");
        auto paymentsTable = db.open(registry().get("payments"), "payments_fill");
        std::vector<platform::Record> orderRows, itemRows, paymentRows;
        // The three tables are written together and the vectors emptied, so memory holds one group
        // of orders at most, whatever the size asked for.
        const auto flush = [&] {
            ordersTable->appendAll(orderRows);
            itemsTable->appendAll(itemRows);
            paymentsTable->appendAll(paymentRows);
            orderRows.clear();
            itemRows.clear();
            paymentRows.clear();
        };
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record o(ordersTable->schema());
            o.set("ordernum", Value(1'000'000 + n));
            // Stays within 1 to 5,000, the customer numbers filled above: order 1 goes to customer
            // 2, order 4,999 to customer 5,000 and order 5,000 to customer 1.
            o.set("custnum", Value(n % kCustomers + 1));
            o.set("odr_type", Value("S"));
            o.set("mop", Value("C"));
            // Spreads the orders over sixty days ending today: n = 59 is dated 59 days ago and n =
            // 60 today. The ship date is one day later, so for n = 60 it is tomorrow.
            o.set("odr_date", Value(today.addDays(-(n % 60))));
            o.set("fxshipdate", Value(today.addDays(-(n % 60) + 1)));
            // The amounts must agree with each other: three lines of 20 make 60, and 4.95 shipping
            // with no tax gives 64.95. The payment below collects the same sum, so change them
            // together.
            o.set("odr_total", Value(Decimal::parseOrThrow("64.95")));
            o.set("shipping", Value(Decimal::parseOrThrow("4.95")));
            o.set("tax", Value(Decimal(0)));
            o.set("processed", Value(true));
            // Each order has a payment of its own, found by the same number n.
            o.set("paynum", Value(n));
            o.set("sales_id", Value("WEB"));
            for (int line = 0; line < 3; ++line) {
                platform::Record it(itemsTable->schema());
                it.set("ordernum", Value(1'000'000 + n));
                // Wraps within 500 item codes: order 1 has ITEM001 to ITEM003, and order 499 has
                // ITEM499, ITEM000 and ITEM001.
                it.set("item", Value(fmt::format("ITEM{:03}", (n + line) % 500)));
                it.set("quanto", Value(int64_t{1}));
                it.set("it_unlist", Value(Decimal(20)));
                it.set("it_total", Value(Decimal(20)));
                it.set("taxable", Value(true));
                itemRows.push_back(std::move(it));
            }
            platform::Record p(paymentsTable->schema());
            p.set("paynum", Value(n));
            p.set("collected", Value(Decimal::parseOrThrow("64.95")));
            p.set("paysettldt", Value(today));
            paymentRows.push_back(std::move(p));
            orderRows.push_back(std::move(o));
            // A full group is 20,000 orders with their 60,000 items and 20,000 payments. The
            // default 50,000 orders fill two groups here and leave 10,000 for the call after the
            // loop.
            if (orderRows.size() == 20'000) {
                flush();
            }
        }
        // Writes the last, partly filled group. When the count is a multiple of 20,000 the vectors
        // are already empty.
        flush();
    }
};

// The first callable only opens the session, so that filling the data set is not part of storeRun.
// The second returns the seconds storeRun measured itself.
void benchStore(benchmark::State& state, QuickBooksBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds);
}

void benchRaw(benchmark::State& state, QuickBooksBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

// `written` is the count returned by the latest export, so the line printed shows how many orders
// really went out, not how many were asked for.
void printSummary(QuickBooksBench& bench) {
    bench::printScaledSize("accounting_export_bench", bench.name(), bench.orders, kDefaultOrders,
                           "orders", "QUORVANE_BENCH_QB_ORDERS");
    bench::printRatio("accounting_export_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} orders exported to QuickBooks: selection to stamped batch "
                              "{:.3f} s, raw reads and write {:.3f} s",
                              bench.written, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<QuickBooksBench>(
        argc, argv, "accounting_export_bench",
        {{"quickbooks_export", benchStore, benchmark::kMillisecond},
         {"raw_reads_and_write", benchRaw, benchmark::kMillisecond}},
        printSummary);
}
