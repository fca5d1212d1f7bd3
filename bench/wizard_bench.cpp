// The Wizard conversion on each engine, in two parts, each against the engine's own C API:
//
// - the customer step: QUORVANE_BENCH_WIZARD_CONVERTED Wizard customers (default 20,000; half
//   of them already in the data set, half new) converted against a data set of
//   QUORVANE_BENCH_WIZARD_CUSTOMERS customers (default 100,000): per customer the present test
//   and, for a new one, the next customer number and its insert. The raw side runs the same
//   present-test statement (narrowed by the ZIP index), draws the number the same way and
//   inserts the same columns.
// - the balancing step over three orders of every customer (300,000 at the default size), each
//   customer's gross already equal to its orders' total: the step's one grouped sum and its
//   walk over the customers, against the raw SQL of the same grouped sum and customer read.
//
// Per-customer times and both ratios are printed. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "importers/import_wizard_data.h"
#include "importers/import_wizard_run.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

// WizardBench builds one data set of customers and orders, plus a list of Wizard customers held in
// memory, and each benchmark function times one method of it. The conversion pair, convert and
// rawConvert, reads the same list and writes customers, so removeAdded runs as the setup step
// before either side. The balancing pair, balance and rawBalance, works from the totals that fill
// stored. Each method starts its own clock after its preparation and returns seconds; counts of
// what it did stay in public fields. printSummary then sets the seconds and counts of each pair
// side by side.
constexpr int64_t kDefaultCustomers = 100'000;
constexpr int64_t kDefaultConverted = 20'000;
constexpr int kOrdersPerCustomer = 3;
// ZIPs run from 10000 to 39999. A value above 90,000 would push zipOf past five digits, and at the
// default 100,000 customers each ZIP is shared by three or four of them.
constexpr int kZipCodes = 30'000;
constexpr double kGoalRatio = 2.0;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Decimal;
using platform::Engine;
using platform::Record;
using platform::Value;

// customerRecord indexes these arrays with the literals 6 and 7, so a change in either array's
// length has to be made there too.
const char* const kStreets[] = {"Oak St", "Elm Rd", "Main St", "Pine Ln", "Bay Ave", "Hill Dr"};
const char* const kNames[] = {"Smith", "Jones", "Brown", "Miller", "Davis", "Garcia", "Wilson"};

// The multiplier shares no factor with kZipCodes, so any 30,000 consecutive values of i give
// 30,000 different ZIPs, scattered rather than ascending. For i = 1, 104,729 % 30,000 is 14,729
// and the ZIP is 24729. The product passes 32 bits well below the default size, hence the int64_t.
std::string zipOf(int64_t i) {
    return fmt::format("{:05}", 10'000 + (i * 104'729) % kZipCodes);
}

class WizardBench : public bench::BenchDataSet {
public:
    // Reads the customer count once and delegates, so the base class's size and m_customers come
    // from the same value.
    WizardBench(Engine engine, std::string postgresUri)
        : WizardBench(engine, std::move(postgresUri),
                      bench::countFromEnvironment("wizard_bench", "QUORVANE_BENCH_WIZARD_CUSTOMERS",
                                                  kDefaultCustomers)) {}
    // Closes the session while this class's members still exist; the base destructor runs only
    // after they are gone.
    ~WizardBench() override { closeSession(); }

    int64_t customers() const { return m_customers; }
    int64_t converted() const { return m_converted; }
    int64_t orders() const { return m_customers * kOrdersPerCustomer; }

    /// The customers a side added taken out again, so each side meets the same data set.
    void removeAdded() {
        // fill numbers its customers 1 to m_customers, so a higher custnum can only come from a
        // conversion. The delete goes to cust__all, the stored rows with deleted ones included.
        platform::Database& db = dataSet();
        db.connection().exec("DELETE FROM " + db.qualified("cust__all") + " WHERE custnum > " +
                             std::to_string(m_customers));
    }

    // The run object is made before the clock starts. Its batch number 77 is the same one
    // rawConvert writes to impbatchno. A negative result from convertCustomer stops the benchmark
    // with an exception, so a failed conversion never yields a time.
    double convert() {
        core::Session& s = session();
        importers::wizard::WizardRun run(s);
        run.batch = 77;
        const auto start = Clock::now();
        for (const Record& customer : m_wizard) {
            if (importers::wizard::convertCustomer(run, customer) < 0) {
                throw std::runtime_error("no customer number");
            }
        }
        const double seconds = secondsSince(start);
        added = run.customersAdded;
        return seconds;
    }

    // Mirrors convert row by row over m_wizard: present test, then number and insert only when the
    // test finds nothing. The statements are prepared before the clock starts, so their
    // preparation is not in the time.
    double rawConvert() {
        platform::Database& db = dataSet();
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const std::string cust = db.qualified("cust");
        // The maximum is read from cust__all, so the numbers of deleted customers count as well.
        // The statement is prepared here because draw is given its name, together with this
        // engine, for each new customer.
        raw->prepare("highest_cust", "SELECT max(custnum) FROM " + db.qualified("cust__all"), 0);
        raw->prepare("add",
                     "INSERT INTO " + db.qualified("cust__all") +
                         " (custnum, impbatchno, lastname, firstname, addr, addr2, zipcode, "
                         "custtype, active, _deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     10);
        // The same statement for each length of a new ZIP (all five digits here).
        const std::string sql = importers::wizard::presentTestSql(cust, "12345");
        // The parameter count is taken from the statement's own question marks, so it follows
        // presentTestSql when that changes. presentTestValues has to supply the same number of
        // values in the same order.
        raw->prepare("present", sql, static_cast<int>(std::count(sql.begin(), sql.end(), '?')));
        RawNumbers numbers(*this);
        const bool sqlite = engine() == Engine::Sqlite;
        // The second member marks a parameter as a number. SQLite gets its flags as the numbers 1
        // and 0, the other engine as the texts true and false.
        const bench::Param yes{sqlite ? "1" : "true", sqlite};
        const bench::Param no{sqlite ? "0" : "false", sqlite};
        int64_t made = 0;
        const auto start = Clock::now();
        for (const Record& customer : m_wizard) {
            std::vector<bench::Param> params;
            for (const Value& value : importers::wizard::presentTestValues(customer)) {
                params.push_back(value.isInteger()
                                     ? bench::Param{std::to_string(value.integer()), true}
                                     : bench::Param{value.text(), false});
            }
            // A row found means the customer is already on file: no number is drawn and nothing is
            // inserted, but the test's cost stays in the time.
            if (raw->run("present", params) > 0) {
                continue;
            }
            const int64_t custnum = numbers.draw("cust", "custnum", 1, raw.get(), "highest_cust");
            // Trailing blanks are cut before the text is bound.
            const auto text = [&](const char* field) {
                return bench::Param{platform::rtrim(platform::textOf(customer.get(field))), false};
            };
            // The ten values follow the column list of the prepared INSERT by position; the last
            // two are active and _deleted.
            raw->run("add", {{std::to_string(custnum), true},
                             {"77", true},
                             text("lastname"),
                             text("firstname"),
                             text("addr"),
                             text("addr2"),
                             text("zipcode"),
                             {"P", false},
                             yes,
                             no});
            ++made;
        }
        rawAdded = made;
        return secondsSince(start);
    }

    // Leaves the step's return value in balancingMade, which the summary prints as orders made.
    double balance() {
        core::Session& s = session();
        const auto start = Clock::now();
        balancingMade = importers::Historical_Wizard_Orders(s);
        return secondsSince(start);
    }

    // Does in plain SQL and a map what the balancing step is measured for: one grouped sum, then
    // one pass over the customers. The connection is made before the clock starts; both queries
    // and the parsing of their text are timed.
    double rawBalance() {
        platform::Database& db = dataSet();
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const auto start = Clock::now();
        std::map<int64_t, Decimal> totals;
        // Orders with status D are left out, just as fill leaves them out of gross. Customer 1 has
        // orders of 10 (status D), 11 and 12, so its sum here is 23, equal to its stored gross.
        for (const auto& row :
             raw->rows("SELECT custnum, SUM(odr_total) FROM " + db.qualified("orders") +
                           " WHERE odr_status <> ? GROUP BY custnum",
                       {{"D", false}})) {
            totals[std::stoll(row[0])] = Decimal::parseOrThrow(row[1]);
        }
        int64_t over = 0;
        for (const auto& row : raw->rows("SELECT custnum, gross, lastodate FROM " +
                                             db.qualified("cust") + " ORDER BY _recno",
                                         {})) {
            // A customer without a counted order has no entry in the map and is compared with
            // zero. Only a gross strictly above the sum counts as over.
            const auto sum = totals.find(std::stoll(row[0]));
            if (Decimal::parseOrThrow(row[1]) > (sum == totals.end() ? Decimal(0) : sum->second)) {
                ++over;
            }
        }
        rawOver = over;
        return secondsSince(start);
    }

    int64_t added = 0;
    int64_t rawAdded = 0;
    int64_t balancingMade = 0;
    int64_t rawOver = 0;
    // The times of the balancing pair; those of the conversion pair go to storeSeconds and
    // rawSeconds.
    std::optional<double> balanceSeconds;
    std::optional<double> rawBalanceSeconds;

private:
    WizardBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("wizard_bench", "wizard", "wizard", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers),
          m_converted(bench::countFromEnvironment("wizard_bench", "QUORVANE_BENCH_WIZARD_CONVERTED",
                                                  kDefaultConverted)) {}

    // The result depends only on i and the schema. fill relies on this: it calls the function
    // again with the same i to get a Wizard customer that matches a stored one. For i = 8 it gives
    // Jones8, F8, 348 Main St, ZIP 37832.
    Record customerRecord(const platform::TableSchema& schema, int64_t i) const {
        Record r(schema);
        r.set("custnum", Value(i + 1));
        r.set("custtype", Value(std::string("O")));
        r.set("active", Value(true));
        r.set("lastname", Value(fmt::format("{}{}", kNames[i % 7], i % 1000)));
        r.set("firstname", Value(fmt::format("F{}", i % 997)));
        r.set("addr", Value(fmt::format("{} {}", 100 + (i * 31) % 9000, kStreets[i % 6])));
        r.set("zipcode", Value(zipOf(i)));
        return r;
    }

    void fill(core::Session& session, platform::Database& db) override {
        std::unique_ptr<platform::Table> cust = db.open(registry().get("cust"), "fill_cust");
        std::unique_ptr<platform::Table> orders = db.open(registry().get("orders"), "fill_orders");
        std::vector<Record> custRows;
        std::vector<Record> orderRows;
        // Customers and their orders are committed in one transaction, and the buffers are emptied
        // only after the commit.
        const auto flush = [&] {
            platform::Transaction tx(db.connection());
            cust->appendAll(custRows);
            orders->appendAll(orderRows);
            tx.commit();
            custRows.clear();
            orderRows.clear();
        };
        int64_t ordernum = 0;
        for (int64_t i = 0; i < m_customers; ++i) {
            Record r = customerRecord(cust->schema(), i);
            Decimal gross(0);
            for (int k = 0; k < kOrdersPerCustomer; ++k) {
                Record o(orders->schema());
                const Decimal total = Decimal(10 + (i + k) % 90);
                // The three values of i + k are consecutive, so at most one is a multiple of 10
                // and each customer keeps at least two counted orders. For i = 9 the totals are
                // 19, 20 and 11 + 10 = 21; the 20 is cancelled and gross is 40.
                const bool cancelled = (i + k) % 10 == 0;
                o.set("ordernum", Value(++ordernum));
                o.set("custnum", Value(i + 1));
                o.set("odr_status", Value(std::string(cancelled ? "D" : "A")));
                o.set("odr_total", Value(total));
                o.set("odr_date", Value(Date(2024, 1, 1)));
                if (!cancelled) {
                    gross += total;
                }
                orderRows.push_back(std::move(o));
            }
            r.set("gross", Value(gross));
            custRows.push_back(std::move(r));
            // Equality is enough, since one customer is added per pass and flush empties the
            // buffer. A full batch carries 15,000 orders.
            if (custRows.size() == 5'000) {
                flush();
            }
        }
        // Writes the remainder: with 12,000 customers, the last 2,000.
        if (!custRows.empty()) {
            flush();
        }
        // Wizard's customers: every other one already on file, the rest new.
        const platform::TableSchema& schema = core::storedTable(session, "cust").schema();
        // Steps of 7 spread the picks over the stored customers. With the default sizes no
        // customer is picked twice, although the index wraps: n = 14,286 gives 100,002 % 100,000 =
        // 2.
        for (int64_t n = 0; n < m_converted; ++n) {
            const int64_t i = (n * 7) % m_customers;
            Record r = customerRecord(schema, i);
            // A Wizard customer carries no number of ours; a new one gets its number during
            // conversion. Type P matches what rawConvert inserts.
            r.set("custnum", Value(int64_t{0}));
            r.set("custtype", Value(std::string("P")));
            // Odd entries get a last name and address that contain n, so they differ from the
            // stored customers and from each other. They keep the ZIP of customer i, so the
            // present test still meets stored customers in that ZIP.
            if (n % 2 == 1) {
                r.set("lastname", Value(fmt::format("New{}", n)));
                r.set("addr", Value(fmt::format("{} New Rd", n)));
            }
            m_wizard.push_back(std::move(r));
        }
    }

    int64_t m_customers;
    int64_t m_converted;
    // Filled by fill and only read afterwards, so both conversion sides work through the same
    // customers in the same order.
    std::vector<Record> m_wizard;
};

void benchConvert(benchmark::State& state, WizardBench& bench) {
    bench::timedRun(
        state, [&] { bench.removeAdded(); }, [&] { return bench.convert(); }, bench.storeSeconds);
}

void benchRawConvert(benchmark::State& state, WizardBench& bench) {
    bench::timedRun(
        state, [&] { bench.removeAdded(); }, [&] { return bench.rawConvert(); }, bench.rawSeconds);
}

// The balancing pair has no rows to take out first; its setup step only asks for the session.
void benchBalance(benchmark::State& state, WizardBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.balance(); },
        bench.balanceSeconds);
}

void benchRawBalance(benchmark::State& state, WizardBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawBalance(); },
        bench.rawBalanceSeconds);
}

// The conversion time is divided by all Wizard customers, those already on file included: 2 s for
// 20,000 is 100 us each. The balancing time is divided by the data set's customers: 0.5 s for
// 100,000 is 5 us each.
void printSummary(const WizardBench& bench) {
    bench::printRatio(
        "wizard_bench", bench.name(), bench.storeSeconds, bench.rawSeconds, kGoalRatio,
        [&](double ours, double raw) {
            return fmt::format(
                "{} Wizard customers converted against {} customers: {:.1f} us a customer, {} "
                "added; raw SQL of the same present test and inserts {:.1f} us a customer, {} "
                "added",
                bench.converted(), bench.customers(), ours * 1e6 / bench.converted(), bench.added,
                raw * 1e6 / bench.converted(), bench.rawAdded);
        });
    bench::printRatio(
        "wizard_bench", bench.name(), bench.balanceSeconds, bench.rawBalanceSeconds, kGoalRatio,
        [&](double ours, double raw) {
            return fmt::format(
                "balancing step over {} orders of {} customers: {:.0f} ms ({:.2f} us a customer), "
                "{} orders made; raw SQL of one grouped sum and the customers {:.0f} ms ({:.2f} "
                "us a customer), {} over",
                bench.orders(), bench.customers(), ours * 1000, ours * 1e6 / bench.customers(),
                bench.balancingMade, raw * 1000, raw * 1e6 / bench.customers(), bench.rawOver);
        });
}

}  // namespace

// The four entries share one bench type, and printSummary compares the figures they leave in it.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<WizardBench>(
        argc, argv, "wizard_bench",
        {{"convert_customers", benchConvert, benchmark::kMillisecond},
         {"raw_convert_customers", benchRawConvert, benchmark::kMillisecond},
         {"balancing", benchBalance, benchmark::kMillisecond},
         {"raw_grouped_sum", benchRawBalance, benchmark::kMillisecond}},
        printSummary);
}
