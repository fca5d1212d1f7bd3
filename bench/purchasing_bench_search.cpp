// The vendor search over QUORVANE_BENCH_VENDORS vendors (default 100,000), on each engine:
// QUORVANE_BENCH_VENDOR_KEYS searches of each kind (default 300) run as the search screen
// runs them (criteria set, the search run, its list lines made, the list cleared) against
// the raw indexed query of the same search through the engine's C API: the same condition,
// the same order, every column of every row read. Two kinds: a vendor number (the
// `vendornum` index) and a company prefix. Nothing here asserts a time; the summary shows
// both figures and their ratio against the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "purchasing/vendor_search.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultVendors = 100'000;
constexpr int64_t kDefaultKeys = 300;
// Shared by both kinds of search in printSummary(), so a change here moves the goal of the
// vendor-number line and of the company-prefix line together.
constexpr double kGoalRatio = 1.5;
/// Keys searched once before each timed pass, to warm the caches.
constexpr int64_t kWarmKeys = 20;

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Engine;
using platform::Value;

// The 24 words start with 24 different letters, so the first two letters of a word already single
// it out. The company keys rely on this: a key that ends two letters into the second word picks
// one pair of words.
constexpr std::string_view kWords[] = {
    "Acme",   "Birch",   "Cobalt",   "Delta",  "Ember",  "Falcon", "Granite", "Harbor",
    "Indigo", "Juniper", "Keystone", "Lumen",  "Meadow", "Nimbus", "Orchard", "Pioneer",
    "Quarry", "Ridge",   "Summit",   "Timber", "Union",  "Valley", "Willow",  "Yonder"};
constexpr std::string_view kKinds[] = {"Supply", "Tools", "Paper", "Imports", "Trading"};

// The name depends on n alone, so the fill and the search keys agree on it without reading the
// table. Vendor 100 takes word 100 % 24 = 4, word 100 / 7 = 14, kind 33 % 5 = 3 and the number
// 100: "Ember Orchard Imports 100". Names repeat every 21,000 vendors, so an order by company
// needs the vendor number to settle ties.
std::string companyOf(int64_t n) {
    const size_t words = std::size(kWords);
    return std::string(kWords[static_cast<size_t>(n) % words]) + " " +
           std::string(kWords[static_cast<size_t>(n / 7) % words]) + " " +
           std::string(kKinds[static_cast<size_t>(n / 3) % std::size(kKinds)]) + " " +
           std::to_string(n % 1000);
}

/// One engine: the session over the generated vendors, the keys and the figures.
class VendorSearchBench : public bench::BenchDataSet {
public:
    // Hands over to the private constructor because the base class needs the vendor count as an
    // argument, before any member of this class exists.
    VendorSearchBench(Engine engine, std::string postgresUri)
        : VendorSearchBench(
              engine, std::move(postgresUri),
              bench::countFromEnvironment("purchasing_search_bench", "QUORVANE_BENCH_VENDORS",
                                          kDefaultVendors),
              bench::countFromEnvironment("purchasing_search_bench", "QUORVANE_BENCH_VENDOR_KEYS",
                                          kDefaultKeys)) {}

    int64_t vendors() const { return m_vendors; }
    int64_t keys() const { return m_keys; }

    /// The search screen's way: criteria, search, lines, clear.
    double storeRun(bool byCompany) {
        core::Session& s = session();
        // Made and opened before the clock starts, so the figure holds the searches alone and not
        // the opening. The same search object serves the warming and the timed pass.
        purchasing::VendorSearch search(s);
        search.open();
        const auto pass = [&](int64_t keys) {
            int64_t rows = 0;
            for (int64_t k = 0; k < keys; ++k) {
                if (byCompany) {
                    search.setCompany(m_prefixes[static_cast<size_t>(k)]);
                } else {
                    search.setVendorNumber(m_numbers[static_cast<size_t>(k)]);
                }
                search.vendor_search();
                // Counted before the clearing, while the lines of this search are still there. The
                // sum also gives check() something to compare with the raw side.
                rows += static_cast<int64_t>(search.rows().size());
                search.clear_search(false);
            }
            return rows;
        };
        (void)pass(std::min<int64_t>(kWarmKeys, m_keys));
        // The warming pass has used the first keys of this same pass, at most 20 and never more
        // than there are. The clock starts after it and stops before check(), so neither is
        // counted.
        const auto start = Clock::now();
        const int64_t rows = pass(m_keys);
        const double seconds = secondsSince(start);
        check(byCompany, rows);
        return seconds;
    }

    /// The raw indexed query of the same search.
    double rawRun(bool byCompany) {
        platform::Database& db = dataSet();
        const std::string view = db.qualified("vendor");
        const std::string select =
            "SELECT vendornum, company, city, phone, zipcode FROM " + view + " v WHERE ";
        // The raw engine is held for this run only, and the statements are prepared anew on it.
        // Both are prepared whichever kind is asked for; that happens before the clock starts, so
        // the figure holds executions only.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        raw->prepare("by_number", select + "vendornum = ? ORDER BY company, vendornum", 1);
        raw->prepare("by_company",
                     select + "UPPER(company) LIKE ? ESCAPE '\\' ORDER BY company, vendornum", 1);
        std::vector<bench::Param> params(1);
        const auto pass = [&](int64_t keys) {
            int64_t rows = 0;
            for (int64_t k = 0; k < keys; ++k) {
                if (byCompany) {
                    params[0].integer = false;
                    // The keys are kept in lower case and the statement compares UPPER(company),
                    // so the key has to be raised too or LIKE would find nothing where case
                    // counts. "ember or" becomes "EMBER OR%". The keys are letters and a space, so
                    // the pattern holds no wildcard but the added one.
                    params[0].text = platform::upper(m_prefixes[static_cast<size_t>(k)]) + "%";
                    rows += raw->run("by_company", params);
                } else {
                    // The SQLite side binds a parameter marked integer as a number; the PostgreSQL
                    // side sends the text and ignores the mark.
                    params[0].integer = true;
                    params[0].text = std::to_string(m_numbers[static_cast<size_t>(k)]);
                    rows += raw->run("by_number", params);
                }
            }
            return rows;
        };
        (void)pass(std::min<int64_t>(kWarmKeys, m_keys));
        const auto start = Clock::now();
        const int64_t rows = pass(m_keys);
        const double seconds = secondsSince(start);
        check(byCompany, rows);
        return seconds;
    }

    // The figures of the company search. Those of the vendor-number search go to storeSeconds and
    // rawSeconds of the base class.
    std::optional<double> companyStore, companyRaw;
    // The rows found by one full timed pass, recorded by whichever side finishes first; 0 means
    // nothing is recorded yet.
    int64_t numberRows = 0, companyRows = 0;

private:
    VendorSearchBench(Engine engine, std::string postgresUri, int64_t vendors, int64_t keys)
        : BenchDataSet("purchasing_search_bench", "vendor_search", "vendors", vendors, engine,
                       std::move(postgresUri)),
          m_vendors(vendors),
          m_keys(keys) {
        // The seed is fixed, so each engine searches the same keys and their figures can be
        // compared. Every key takes two draws, first the vendor number and then the vendor whose
        // name gives the prefix; another draw in between would change all later keys.
        std::mt19937_64 random(35);
        std::uniform_int_distribution<int64_t> number(1, vendors);
        for (int64_t k = 0; k < keys; ++k) {
            m_numbers.push_back(number(random));
            // Two words' beginning: a few hundred vendors a search.
            const int64_t n = number(random);
            // Cuts the name two letters after its first space: "Ember Orchard Imports 100" gives
            // "ember or". The pair of words repeats every 168 vendors, so with 100,000 vendors
            // each such prefix finds about 595 of them.
            m_prefixes.push_back(
                platform::lower(companyOf(n).substr(0, companyOf(n).find(' ') + 3)));
        }
    }

    /// Both sides must find the same rows.
    void check(bool byCompany, int64_t rows) {
        // The first timed pass of a kind sets the expected total and later ones are held to it,
        // repeats of the same side included. It makes no difference whether the store or the raw
        // query goes first.
        int64_t& expected = byCompany ? companyRows : numberRows;
        if (expected == 0) {
            expected = rows;
        } else if (expected != rows) {
            throw std::runtime_error(
                fmt::format("{} rows found, {} by the other side", rows, expected));
        }
    }

    // Writes vendors 1 to m_vendors without a gap, so every number the constructor draws exists.
    // It reads m_vendors, so it can run only once the object is constructed.
    void fill(core::Session& /*session*/, platform::Database& db) override {
        const platform::TableSchema& schema = registry().get("vendor");
        auto vendor = db.open(schema, "vendor_fill");
        std::vector<platform::Record> rows;
        // Rows are appended 10,000 at a time, which bounds the memory held: 25,000 vendors make
        // two full batches and one of 5,000. Clearing the vector keeps its capacity, so this one
        // reservation lasts for the whole fill.
        rows.reserve(10'000);
        for (int64_t n = 1; n <= m_vendors; ++n) {
            platform::Record row(schema);
            row.set("vendornum", Value(n));
            row.set("company", Value(companyOf(n)));
            row.set("city",
                    Value(std::string(kWords[static_cast<size_t>(n / 11) % std::size(kWords)]) +
                          " City"));
            // The area code stays within 200 to 899, so it has three digits for any n. Vendor
            // 12345 gets (645) 345-2345.
            row.set("phone", Value(fmt::format("({:03d}) {:03d}-{:04d}", 200 + n % 700, n % 1000,
                                               n % 10000)));
            row.set("zipcode", Value(fmt::format("{:05d}", n % 100000)));
            // The raw query has no condition on this column. Leaving each vendor active keeps the
            // two row counts from differing over it.
            row.set("activevend", Value(true));
            rows.push_back(std::move(row));
            if (rows.size() == 10'000) {
                vendor->appendAll(rows);
                rows.clear();
            }
        }
        // Writes the last, partly filled batch. With the default 100,000 vendors there is none, as
        // the tenth full batch has emptied the vector.
        if (!rows.empty()) {
            vendor->appendAll(rows);
        }
    }

    int64_t m_vendors;
    int64_t m_keys;
    std::vector<int64_t> m_numbers;
    std::vector<std::string> m_prefixes;
};

// The preparation step is empty because storeRun() does its own, outside the seconds it returns.
// The four functions from here on differ only in the side run, the kind of search and the figure
// they fill.
void benchNumberStore(benchmark::State& state, VendorSearchBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.storeRun(false); }, bench.storeSeconds, bench.keys());
}
void benchNumberRaw(benchmark::State& state, VendorSearchBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.rawRun(false); }, bench.rawSeconds, bench.keys());
}
void benchCompanyStore(benchmark::State& state, VendorSearchBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.storeRun(true); }, bench.companyStore, bench.keys());
}
void benchCompanyRaw(benchmark::State& state, VendorSearchBench& bench) {
    bench::timedRun(
        state, [] {}, [&] { return bench.rawRun(true); }, bench.companyRaw, bench.keys());
}

// The times are for a whole pass over all keys, not for one search: 0.0123 seconds is shown as
// 12.3 ms. The company line also shows its row count, since its cost depends on how many vendors a
// prefix finds.
void printSummary(const VendorSearchBench& bench) {
    bench::printRatio("purchasing_search_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} vendor-number searches over {} vendors {:.1f} ms, raw indexed "
                              "query {:.1f} ms",
                              bench.keys(), bench.vendors(), ours * 1000, raw * 1000);
                      });
    bench::printRatio("purchasing_search_bench", bench.name(), bench.companyStore, bench.companyRaw,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "{} company-prefix searches ({} rows) over {} vendors {:.1f} ms, "
                              "raw query {:.1f} ms",
                              bench.keys(), bench.companyRows, bench.vendors(), ours * 1000,
                              raw * 1000);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<VendorSearchBench>(
        argc, argv, "purchasing_search_bench",
        {{"vendor_number", benchNumberStore, benchmark::kMillisecond},
         {"raw_vendor_number", benchNumberRaw, benchmark::kMillisecond},
         {"company_prefix", benchCompanyStore, benchmark::kMillisecond},
         {"raw_company_prefix", benchCompanyRaw, benchmark::kMillisecond}},
        printSummary);
}
