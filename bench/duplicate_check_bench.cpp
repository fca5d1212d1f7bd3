// The batch duplicate check's scan on each engine, against the engine's own C API running the
// raw SQL of the same candidate rule: QUORVANE_BENCH_DUPCHECK_CUSTOMERS customers (default
// 200,000), 5% of them planted duplicates of another (the last name in lower case, another
// first name, a ZIP+4 extension, the address after its fourth character changed), every
// customer a prime. The raw side walks the customers by number in batches, runs per prime the
// indexed query of the rule (five ZIP characters, upper-case or Soundex last name, the first
// four address characters) and writes each prime's pairs in a transaction of their own, as the
// scan does. Nothing here asserts a time; the summary shows both figures and their ratio.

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
#include "customers/duplicate_check.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 200'000;
// Used twice: the total divided by it gives the number of duplicates, and it is the stride between
// the originals they copy. With 200,000 customers that is 10,000 duplicates beside 190,000
// originals.
constexpr int64_t kDuplicateEvery = 20;  // 5%
constexpr int kZipCodes = 30'000;
// Serves as both the LIMIT of the raw walk and its test for the last batch, so the two must stay
// equal.
constexpr int kPrimeBatch = 500;
// The scan's setting in datacfg, the raw SQL and the planted addresses all take the prefix length
// from here. If they differed, the two sides would match by different rules.
constexpr int kSubstAddr = 4;
constexpr double kGoalRatio = 3.0;

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Engine;
using platform::Record;
using platform::Value;

// Last names from syllables, so that their Soundex codes spread as real names do.
constexpr const char* kFirstSyllables[] = {"SM",  "J", "BR", "W", "M", "D", "T", "AND", "TH", "H",
                                           "MAR", "G", "CL", "R", "L", "K", "P", "N",   "B",  "F"};
constexpr const char* kMiddleSyllables[] = {"I", "O", "A", "E", "U", "Y", "EA", "OU", "AI", "IE"};
constexpr const char* kLastSyllables[] = {"TH",   "NES", "OWN",   "LSON",  "RRIS", "VIS", "YLOR",
                                          "ERS",  "MAS", "LL",    "TIN",   "RCIA", "ARK", "OSS",
                                          "EWIS", "ING", "ARKER", "ELSON", "AKER", "ORD"};
constexpr const char* kStreets[] = {"OAK ST",   "MAPLE AVE", "ELM RD",  "PINE LN",
                                    "CEDAR CT", "MAIN ST",   "HILL RD", "LAKE DR"};

// Wraps n around the list's length, taken from the array type. n must not be negative, since it is
// cast to unsigned before the remainder.
template <size_t N>
const char* pick(const char* const (&list)[N], int64_t n) {
    return list[static_cast<size_t>(n) % N];
}

/// One engine: the session over the planted customers and the two figures.
class DuplicateCheckBench : public bench::BenchDataSet {
public:
    // Reads the count once and hands it to the private constructor, because the base class needs
    // it before m_customers is initialized.
    DuplicateCheckBench(Engine engine, std::string postgresUri)
        : DuplicateCheckBench(engine, std::move(postgresUri),
                              bench::countFromEnvironment("duplicate_check_bench",
                                                          "QUORVANE_BENCH_DUPCHECK_CUSTOMERS",
                                                          kDefaultCustomers)) {}

    int64_t customers() const { return m_customers; }

    /// Empties the queue, so each side writes its own rows.
    void emptyQueue() {
        platform::Database& db = dataSet();
        db.connection().exec("DELETE FROM " + db.qualified("potential_duplicates__all"));
    }

    double storeRun() {
        core::Session& s = session();
        const customers::DuplicateCriteria all{core::ReportRange::All, {}, "", false};
        const auto start = Clock::now();
        const customers::DuplicateScanResult result =
            customers::scanForDuplicates(s, all, customers::DuplicateCheckSteps{});
        const double seconds = secondsSince(start);
        storePairs = result.queued;
        // A scan that passed over some customers would look faster than it is, so a count other
        // than the planted one stops the run instead of giving a figure.
        if (result.primes != m_planted) {
            throw std::runtime_error(
                fmt::format("the scan examined {} of {} customers", result.primes, m_planted));
        }
        return seconds;
    }

    double rawRun() {
        platform::Database& db = dataSet();
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const std::string cust = db.qualified("cust");
        // The column order matters: the loop below reads these by position, prime[0] the number to
        // prime[5] the upper-case address prefix.
        const std::string keys =
            "custnum, revdate, _k_sbzipcode, _k_lastname, _k_sndx_last, "
            "upper(substr(addr, 1, " +
            std::to_string(kSubstAddr) + "))";
        const std::string primesSql = "SELECT " + keys + " FROM " + cust +
                                      " WHERE custnum > ? ORDER BY custnum LIMIT " +
                                      std::to_string(kPrimeBatch);
        // Shared by both prepared statements, so the pairs inserted are those the candidate query
        // finds. Its five parameters are ZIP, last name, Soundex, address prefix and the prime's
        // own number, which keeps a customer from matching itself. Since every customer is a
        // prime, two matching customers give two rows, one from each side.
        const std::string rule =
            " FROM " + cust +
            " WHERE _k_sbzipcode = ? AND (_k_lastname = ? OR _k_sndx_last = ?) AND "
            "upper(substr(addr, 1, " +
            std::to_string(kSubstAddr) + ")) = ? AND custnum <> ?";
        raw->prepare("candidates", "SELECT custnum, revdate" + rule + " ORDER BY custnum", 5);
        // A prime's pairs go in as the scan writes them: one transaction for the prime.
        raw->prepare("queue",
                     "INSERT INTO " + db.qualified("potential_duplicates__all") +
                         " (primecust, prevdate, dupcust, drevdate, processed, _deleted) "
                         "SELECT ?, ?, custnum, revdate, ?, ?" +
                         rule + " ORDER BY custnum",
                     9);
        // The false for processed and _deleted: SQLite gets the number 0, the other engine the
        // word false, not marked as a number.
        const bench::Param no{engine() == Engine::Sqlite ? "0" : "false",
                              engine() == Engine::Sqlite};
        auto integer = [](const std::string& text) { return bench::Param{text, true}; };
        auto textParam = [](const std::string& text) { return bench::Param{text, false}; };
        int64_t pairs = 0;
        const auto start = Clock::now();
        // Customer numbers are planted from 1, so starting after 0 takes in the first one.
        std::string after = "0";
        for (;;) {
            // The primes' batch is one statement for 500 customers: its compiling is no part
            // worth counting.
            const std::vector<std::vector<std::string>> primes =
                raw->rows(primesSql, {integer(after)});
            for (const std::vector<std::string>& prime : primes) {
                const std::vector<bench::Param> byRule{textParam(prime[2]), textParam(prime[3]),
                                                       textParam(prime[4]), textParam(prime[5]),
                                                       integer(prime[0])};
                // A prime without candidates costs one query and opens no transaction. One with
                // candidates has the rule run again inside the INSERT.
                if (raw->run("candidates", byRule) == 0) {
                    continue;
                }
                // The INSERT's own four values come first, then the rule's five, nine in all. The
                // duplicate's number and date are not bound, as the SELECT takes them from the
                // matching row.
                std::vector<bench::Param> insert{integer(prime[0]), textParam(prime[1]), no, no};
                insert.insert(insert.end(), byRule.begin(), byRule.end());
                raw->begin();
                pairs += raw->run("queue", insert);
                raw->commit();
            }
            // A short batch is the last. With 200,000 customers the 400 full batches are followed
            // by an empty one, which ends the loop here before back() could be called on it.
            if (static_cast<int>(primes.size()) < kPrimeBatch) {
                break;
            }
            after = primes.back()[0];
        }
        rawPairs = pairs;
        return secondsSince(start);
    }

    int64_t storePairs = 0;
    int64_t rawPairs = 0;

private:
    DuplicateCheckBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("duplicate_check_bench", "dupcheck", "dupcheck", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers) {}

    /// The planted customers and the data set's address length of the rule.
    void fill(core::Session& /*session*/, platform::Database& db) override {
        plantCustomers(db);
        // The configuration table may have no row yet. One is appended first, so that replace()
        // has a current record to write to.
        std::unique_ptr<platform::Table> datacfg = db.open(registry().get("datacfg"), "cfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace("subst_addr", Value(int64_t{kSubstAddr}));
    }

    /// The originals, then every twentieth one's duplicate; customers planted in all.
    void plantCustomers(platform::Database& db) {
        std::unique_ptr<platform::Table> cust = db.open(registry().get("cust"), "plant");
        const int64_t duplicates = m_customers / kDuplicateEvery;
        const int64_t originals = m_customers - duplicates;
        std::vector<Record> rows;
        // Writes the collected rows in one transaction and empties the vector for the next batch.
        // Leaving out the clear would plant the same customer numbers again.
        auto flush = [&] {
            platform::Transaction transaction(db.connection());
            cust->appendAll(rows);
            transaction.commit();
            rows.clear();
        };
        // Everything follows from i, so calling it again with the same i rebuilds the same
        // customer, which the duplicates rely on. For i = 1: number 2, last name FYORD (n = 7919
        // picks F, Y and ORD), address 131 OAK ST, ZIP 24729.
        auto original = [&](int64_t i) {
            Record r(cust->schema());
            r.set("custnum", Value(i + 1));
            r.set("custtype", Value("P"));
            r.set("active", Value(true));
            r.set("entdate", Value(Date(2024, 1, 1)));
            r.set("revdate", Value(Date(2024, 1, 1).addDays(i % 300)));
            // The lists hold 20, 10 and 20 syllables, 4,000 combinations. 7919 shares no factor
            // with 4,000, so 4,000 customers in a row each get a different combination.
            const int64_t n = i * 7919;
            r.set("lastname",
                  Value(std::string(pick(kFirstSyllables, n)) + pick(kMiddleSyllables, n / 20) +
                        pick(kLastSyllables, n / 200)));
            r.set("firstname", Value(fmt::format("F{}", i % 997)));
            r.set("addr",
                  Value(fmt::format("{} {}", 100 + (i * 31) % 9000, pick(kStreets, i / 7))));
            r.set("city", Value("SPRINGFIELD"));
            r.set("state", Value("IL"));
            // Gives 10000 to 39999, always five digits. Originals 180,000 apart agree in ZIP, last
            // name and house number: i = 0 and i = 180,000 are both SMITH at 100 in 10000. At the
            // default size the pairs found therefore include more than the planted ones.
            r.set("zipcode", Value(fmt::format("{:05}", 10'000 + (i * 104'729) % kZipCodes)));
            r.set("custadvert", Value("AD1"));
            return r;
        };
        for (int64_t i = 0; i < originals; ++i) {
            rows.push_back(original(i));
            if (rows.size() == 5'000) {
                flush();
            }
        }
        for (int64_t d = 0; d < duplicates; ++d) {
            // Wraps when the stride runs past the originals. At the default size d = 9,500 returns
            // to original 0, so the first 500 originals chosen get a second duplicate.
            const int64_t of = d * kDuplicateEvery % originals;
            Record r = original(of);
            // Numbers go on directly after the originals, 190,001 to 200,000 at the default size,
            // so none is used twice.
            r.set("custnum", Value(originals + d + 1));
            r.set("lastname", Value(platform::lower(platform::rtrim(r.get("lastname").text()))));
            r.set("firstname", Value("OTHER"));
            // Trailing blanks must go first, or they would stand between the five digits and the
            // extension.
            r.set("zipcode", Value(platform::rtrim(r.get("zipcode").text()) + "-1234"));
            // Keeps just the characters the rule compares: 131 OAK ST still begins with 131 and a
            // blank.
            r.set("addr", Value(platform::rtrim(r.get("addr").text()).substr(0, kSubstAddr) +
                                " SOMEWHERE ELSE"));
            rows.push_back(std::move(r));
            if (rows.size() == 5'000) {
                flush();
            }
        }
        if (!rows.empty()) {
            flush();
        }
        // Set only once all rows are committed; storeRun compares the scan's count with it.
        m_planted = m_customers;
    }

    int64_t m_customers;
    int64_t m_planted = 0;
};

// storeRun returns a time from its own clock, started inside it, so emptying the queue is not
// counted.
void benchStore(benchmark::State& state, DuplicateCheckBench& bench) {
    bench::timedRun(
        state, [&] { bench.emptyQueue(); }, [&] { return bench.storeRun(); }, bench.storeSeconds);
}

void benchRaw(benchmark::State& state, DuplicateCheckBench& bench) {
    bench::timedRun(
        state, [&] { bench.emptyQueue(); }, [&] { return bench.rawRun(); }, bench.rawSeconds);
}

void printSummary(const DuplicateCheckBench& bench) {
    bench::printRatio(
        "duplicate_check_bench", bench.name(), bench.storeSeconds, bench.rawSeconds, kGoalRatio,
        [&](double ours, double raw) {
            // Times arrive in seconds and are shown in milliseconds. The pair counts are those of
            // each side's latest run, as every run overwrites them.
            return fmt::format(
                "scan of {} customers (5% planted duplicates) {:.0f} ms, {} pairs queued; raw SQL "
                "of the same rule {:.0f} ms, {} pairs",
                bench.customers(), ours * 1000, bench.storePairs, raw * 1000, bench.rawPairs);
        });
}

}  // namespace

int main(int argc, char** argv) {
    // The summary sets the two sides against each other, so both entries are needed for its ratio.
    return bench::runOnEachEngine<DuplicateCheckBench>(
        argc, argv, "duplicate_check_bench",
        {{"scan", benchStore, benchmark::kMillisecond},
         {"raw_sql", benchRaw, benchmark::kMillisecond}},
        printSummary);
}
