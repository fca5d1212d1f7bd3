// The store at the size of a working data set, on each engine: a data set generated with
// QUORVANE_BENCH_CUSTOMERS customers (default 1,000,000) and their orders, order lines and
// payments; customer look-ups through Table (the matching tag, a seek, the found row read)
// against the raw indexed SQL of the same look-up through the engine's C API, p50 and p95
// over 1,000 random keys; and the peak resident memory of a full scan of the order lines
// through Table, measured in a process of its own so the figure is the scan's, with the
// scan's rate against a streamed SELECT of the same rows reading every column. Nothing here
// asserts a time; the summary shows the figures, the ratios and the goals.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "raw_engine.h"
#include "app/schema_catalog.h"
#include "data_set_generator.h"
#include "data_set_plan.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

using namespace quorvane;

namespace {

constexpr int kLookups = 1000;
constexpr int64_t kDefaultCustomers = 1'000'000;
constexpr const char* kDataSet = "scale";
constexpr const char* kScanChild = "--scan-child";
constexpr double kLookupGoalMs = 20.0;  // p95 of a look-up through the store
constexpr double kLookupGoalRatio = 2.0;

using Clock = std::chrono::steady_clock;
using bench::millisecondsSince;
using bench::Param;
using bench::Percentiles;
using bench::percentiles;
using bench::RawEngine;
using platform::Engine;
using platform::Value;

// --- the look-ups ---------------------------------------------------------------------------

/// One kind of customer look-up: the store's way and the raw SQL of the same.
struct LookupResult {
    std::string name;
    Percentiles table;
    Percentiles raw;
};

/// The peak resident memory of a full scan of the order lines, in a process of its own.
struct ScanMemory {
    int64_t rows = 0;
    long startKb = 0;  // peak before the scan: the program, its libraries and the open store
    long peakKb = 0;
    double seconds = 0;
    double rawSeconds = 0;  // the same rows through a streamed SELECT of the engine's C API
};

/// "_recno, <every field>" of a table, qualified by `alias` when given.
std::string rowColumns(const platform::TableSchema& schema, const std::string& alias = "") {
    const std::string q = alias.empty() ? "" : alias + ".";
    std::string s = q + "_recno";
    for (const platform::FieldDef& f : schema.fields()) {
        s += ", " + q + f.column();
    }
    return s;
}

const platform::CompiledTag& requireTag(const platform::TableSchema& schema, std::string_view tag) {
    const platform::CompiledTag* t = schema.tag(tag);
    if (t == nullptr) {
        throw std::runtime_error(
            fmt::format("{} declares no tag {}: the look-up needs one (a declaration change)",
                        schema.name(), tag));
    }
    return *t;
}

/// Reads every field of the row a seek found, as a caller of the look-up would.
void readRow(const platform::Record& r) {
    for (int f = 0; f < r.size(); ++f) {
        benchmark::DoNotOptimize(&r.at(f));
    }
}

/// What one engine's cases share: a fresh folder, the store with the generated data set and
/// the results for the summary. PostgreSQL schemas carry a prefix of their own and are
/// dropped at the end.
class ScaleBench {
public:
    ScaleBench(Engine engine, std::string postgresUri)
        : m_engine(engine),
          m_customers(bench::countFromEnvironment("scale_bench", "QUORVANE_BENCH_CUSTOMERS",
                                                  kDefaultCustomers)),
          m_keep(bench::keepDataSets()),
          m_place(
              bench::makeBenchPlace("scale", m_customers, m_keep, engine, std::move(postgresUri))),
          m_config(m_place.config) {
        app::registerAllTables(m_registry);
    }
    ~ScaleBench() {
        m_store.reset();
        bench::removeBenchPlace(m_place, m_keep, m_engine, "scale_bench");
    }
    ScaleBench(const ScaleBench&) = delete;
    ScaleBench& operator=(const ScaleBench&) = delete;

    Engine engine() const { return m_engine; }
    std::string name() const { return m_engine == Engine::Sqlite ? "sqlite" : "postgres"; }
    const platform::StoreConfig& config() const { return m_config; }

    platform::Store& store() {
        if (!m_store) {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
        }
        return *m_store;
    }
    platform::Database& dataSet() { return bench::openDataSet(store(), kDataSet); }

    /// Generates the data set the first time.
    /// Generates the data set the first time; a kept one of the same size is used as it is.
    const bench::DataSetResult& generated() {
        if (!m_generation) {
            platform::Database& db = dataSet();
            const int64_t there = db.open(m_registry.get("cust"), "cust")->recordCount();
            if (m_keep && there == m_customers) {
                bench::DataSetResult kept;
                kept.ok = true;
                kept.written.customers = there;
                m_generation = kept;
                m_kept = true;
                return *m_generation;
            }
            bench::DataSetOptions options;
            options.customers = m_customers;
            options.progress = stderr;
            options.progressEvery = std::chrono::seconds(30);
            fmt::print(stderr, "scale_bench {}: generating {} customers\n", name(), m_customers);
            m_generation = bench::generateDataSet(db, options);
            if (!m_generation->ok) {
                throw std::runtime_error(m_generation->message);
            }
        }
        return *m_generation;
    }
    /// The data set was kept from an earlier run, not generated by this one.
    bool kept() const { return m_kept; }
    bool hasGenerated() const { return m_generation.has_value(); }

    std::unique_ptr<RawEngine> raw() {
        platform::Database& db = dataSet();
        if (m_engine == Engine::Sqlite) {
            return bench::rawSqlite(store().dataSetFolder(kDataSet) / "data.db", db.schemaName());
        }
        return bench::rawPostgres(m_config.postgresUri);
    }

    std::vector<LookupResult> lookups;
    std::optional<ScanMemory> scan;

private:
    Engine m_engine;
    int64_t m_customers;
    bool m_keep;
    bool m_kept = false;
    bench::BenchPlace m_place;
    platform::StoreConfig& m_config;
    platform::SchemaRegistry m_registry;
    std::unique_ptr<platform::Store> m_store;
    std::optional<bench::DataSetResult> m_generation;
};

void benchGenerate(benchmark::State& state, ScaleBench& bench) {
    for (auto _ : state) {
        try {
            const bench::DataSetResult& result = bench.generated();
            if (bench.kept()) {
                state.SetLabel("kept from an earlier run");
                continue;
            }
            state.counters["rows"] = static_cast<double>(result.written.total());
            state.counters["rows_per_s"] =
                static_cast<double>(result.written.total()) / result.seconds;
            state.counters["seconds"] = result.seconds;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

/// Times `lookup` over every key, after one pass that warms the caches; milliseconds each.
template <typename Lookup>
std::vector<double> timeEach(size_t keys, Lookup&& lookup) {
    for (size_t i = 0; i < keys; ++i) {
        lookup(i);
    }
    std::vector<double> ms;
    ms.reserve(keys);
    for (size_t i = 0; i < keys; ++i) {
        const auto start = Clock::now();
        lookup(i);
        ms.push_back(millisecondsSince(start));
    }
    return ms;
}

std::vector<LookupResult> runLookups(ScaleBench& bench) {
    platform::Database& db = bench.dataSet();
    const platform::SchemaRegistry& registry = db.registry();
    const platform::TableSchema& cust = registry.get("cust");
    const platform::TableSchema& orders = registry.get("orders");
    auto raw = bench.raw();
    const std::string custSql = db.qualified("cust");
    const std::string ordersSql = db.qualified("orders");

    // The keys: 1,000 customers and 1,000 orders picked at random.
    raw->prepare("key", "SELECT lastname, phone, zipcode FROM " + custSql + " WHERE custnum = ?1",
                 1);
    raw->prepare("customers", "SELECT max(custnum) FROM " + custSql, 0);
    raw->prepare("orders", "SELECT max(ordernum) FROM " + ordersSql, 0);
    std::vector<std::string> most;
    (void)raw->first("customers", {}, &most);
    (void)raw->first("orders", {}, &most);
    const int64_t customers = std::atoll(most.at(0).c_str());
    const int64_t lastOrder = std::atoll(most.at(1).c_str());
    if (customers < 1 || lastOrder < 1) {
        throw std::runtime_error("the data set has no customers or no orders");
    }
    bench::Random pick(2024, bench::Stream::Customer, 0);
    std::vector<std::string> namePrefixes, phones, zips, ordernums;
    for (int i = 0; i < kLookups; ++i) {
        std::vector<std::string> row;
        if (!raw->first("key", {{std::to_string(pick.between(1, customers)), true}}, &row)) {
            throw std::runtime_error("a customer number between 1 and the highest is missing");
        }
        // The first three letters, as a name is typed into a look-up.
        namePrefixes.push_back(platform::upper(row.at(0).substr(0, 3)));
        phones.push_back(row.at(1));
        zips.push_back(row.at(2).substr(0, 5));
        ordernums.push_back(std::to_string(pick.between(1, lastOrder)));
    }

    const auto& lastname = requireTag(cust, "lastname");
    const auto& phone = requireTag(cust, "phone");
    const auto& zipcode = requireTag(cust, "zipcode");
    const auto& custnum = requireTag(cust, "custnum");
    const auto& ordernum = requireTag(orders, "ordernum");
    const std::string columns = rowColumns(cust);
    const auto range = [&](const platform::CompiledTag& tag) {
        return fmt::format(
            "SELECT {} FROM {} WHERE {} >= ?1 AND {} < ?2 ORDER BY {}, _recno LIMIT 1", columns,
            custSql, tag.column, tag.column, tag.column);
    };
    raw->prepare("lastname", range(lastname), 2);
    raw->prepare("zipcode", range(zipcode), 2);
    raw->prepare("phone",
                 fmt::format("SELECT {} FROM {} WHERE {} = ?1 ORDER BY {}, _recno LIMIT 1", columns,
                             custSql, phone.column, phone.column),
                 1);
    raw->prepare(
        "ordernum",
        fmt::format("SELECT {}, {} FROM {} o JOIN {} c ON c.{} = o.custnum WHERE o.{} = ?1 "
                    "ORDER BY o._recno, c._recno LIMIT 1",
                    rowColumns(orders, "o"), rowColumns(cust, "c"), ordersSql, custSql,
                    custnum.column, ordernum.column),
        1);

    auto open = [&](const platform::TableSchema& schema, const char* tag) {
        auto t = db.open(schema, schema.name());
        if (!t->setOrder(tag)) {
            throw std::runtime_error(fmt::format("{} has no tag {}", schema.name(), tag));
        }
        return t;
    };
    auto byName = open(cust, "lastname");
    auto byPhone = open(cust, "phone");
    auto byZip = open(cust, "zipcode");
    auto byOrder = open(orders, "ordernum");
    auto byNumber = open(cust, "custnum");

    int misses = 0;
    const auto seek = [&](platform::Table& t, const Value& key, platform::SeekMode mode) {
        if (t.seek(key, mode)) {
            readRow(t.record());
        } else {
            ++misses;
        }
    };
    const auto rawRun = [&](const char* statement, std::vector<Param> params) {
        if (!raw->first(statement, params)) {
            ++misses;
        }
    };

    std::vector<LookupResult> results;
    const size_t n = kLookups;
    results.push_back(
        {"last-name prefix",
         percentiles(timeEach(
             n,
             [&](size_t i) { seek(*byName, Value(namePrefixes[i]), platform::SeekMode::Prefix); })),
         percentiles(timeEach(n, [&](size_t i) {
             rawRun("lastname", {{namePrefixes[i]}, {platform::prefixBound(namePrefixes[i])}});
         }))});
    results.push_back(
        {"phone",
         percentiles(timeEach(
             n, [&](size_t i) { seek(*byPhone, Value(phones[i]), platform::SeekMode::Exact); })),
         percentiles(timeEach(n, [&](size_t i) { rawRun("phone", {{phones[i]}}); }))});
    results.push_back(
        {"ZIP code",
         percentiles(timeEach(
             n, [&](size_t i) { seek(*byZip, Value(zips[i]), platform::SeekMode::Prefix); })),
         percentiles(timeEach(n, [&](size_t i) {
             rawRun("zipcode", {{zips[i]}, {platform::prefixBound(zips[i])}});
         }))});
    // The order, then its customer: two seeks through the store, one join in SQL.
    results.push_back(
        {"order number",
         percentiles(timeEach(
             n,
             [&](size_t i) {
                 if (!byOrder->seek(Value(static_cast<int64_t>(std::atoll(ordernums[i].c_str()))),
                                    platform::SeekMode::Exact)) {
                     ++misses;
                     return;
                 }
                 readRow(byOrder->record());
                 seek(*byNumber, byOrder->get("custnum"), platform::SeekMode::Exact);
             })),
         percentiles(timeEach(n, [&](size_t i) {
             rawRun("ordernum", {{ordernums[i], true}});
         }))});
    if (misses > 0) {
        throw std::runtime_error(fmt::format("{} look-ups found no row", misses));
    }
    return results;
}

void benchLookups(benchmark::State& state, ScaleBench& bench) {
    for (auto _ : state) {
        try {
            (void)bench.generated();
            bench.lookups = runLookups(bench);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    for (const LookupResult& r : bench.lookups) {
        std::string key = r.name;
        std::replace(key.begin(), key.end(), ' ', '_');
        state.counters[key + "_p50_ms"] = r.table.p50;
        state.counters[key + "_p95_ms"] = r.table.p95;
        state.counters[key + "_raw_p50_ms"] = r.raw.p50;
    }
}

// --- the scan's memory ----------------------------------------------------------------------

/// The peak resident memory of this process's own address space (VmHWM), in kilobytes.
/// getrusage's maxrss would not do: Linux carries it over from the process that forked and
/// exec'd this one.
long peakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kb;
}

/// The child: opens the store on the data set, scans every order line through Table reading
/// three fields, then the same rows through a streamed SELECT of the engine's C API reading
/// every column, and prints what it measured on one line.
int scanChild(int argc, char** argv) {
    if (argc != 7) {
        fmt::print(stderr, "scale_bench: {} needs home, workstation, URI, prefix and data set\n",
                   kScanChild);
        return 2;
    }
    try {
        platform::StoreConfig config;
        config.home = argv[2];
        config.workstation = argv[3];
        config.postgresUri = argv[4];
        config.schemaPrefix = argv[5];
        platform::SchemaRegistry registry;
        app::registerAllTables(registry);
        platform::Store store(registry, config);
        platform::Database* db = store.dataSet(argv[6]);
        if (db == nullptr) {
            throw std::runtime_error(std::string("no data set ") + argv[6]);
        }
        const platform::TableSchema& items = registry.get("items");
        auto lines = db->open(items, "items");
        const int itemnum = items.fieldIndex("itemnum");
        const int item = items.fieldIndex("item");
        const int total = items.fieldIndex("it_total");
        const long startKb = peakResidentKb();
        const auto start = Clock::now();
        int64_t rows = 0;
        for (lines->goTop(); !lines->eof(); lines->skip()) {
            const platform::Record& r = lines->record();
            benchmark::DoNotOptimize(r.at(itemnum).integer());
            benchmark::DoNotOptimize(r.at(item).text().size());
            benchmark::DoNotOptimize(r.at(total).decimal());
            ++rows;
        }
        const double seconds = millisecondsSince(start) / 1000.0;
        const long peakKb = peakResidentKb();
        // The same rows, every column of each, through the engine's own C API.
        std::unique_ptr<RawEngine> raw;
        if (db->connection().engine() == Engine::Sqlite) {
            raw = bench::rawSqlite(store.dataSetFolder(argv[6]) / "data.db", db->schemaName());
        } else {
            raw = bench::rawPostgres(config.postgresUri);
        }
        const auto rawStart = Clock::now();
        const int64_t rawRows = raw->scan("SELECT _deleted, " + rowColumns(items) + " FROM " +
                                          db->qualified("items") + " ORDER BY _recno");
        const double rawSeconds = millisecondsSince(rawStart) / 1000.0;
        if (rawRows != rows) {
            throw std::runtime_error(
                fmt::format("the raw scan read {} rows, the table {}", rawRows, rows));
        }
        fmt::print("rows={} start_kb={} peak_kb={} seconds={:.3f} raw_seconds={:.3f}\n", rows,
                   startKb, peakKb, seconds, rawSeconds);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "scale_bench: {}\n", error.what());
        return 1;
    }
}

ScanMemory scanInChild(ScaleBench& bench) {
    const platform::StoreConfig& config = bench.config();
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {exe,
                                     kScanChild,
                                     config.home.string(),
                                     config.workstation.string(),
                                     config.postgresUri,
                                     config.schemaPrefix,
                                     kDataSet};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("scale_bench: no pipe");
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("scale_bench: no child process");
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ScanMemory m;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(out.c_str(), "rows=%ld start_kb=%ld peak_kb=%ld seconds=%lf raw_seconds=%lf",
                    &m.rows, &m.startKb, &m.peakKb, &m.seconds, &m.rawSeconds) != 5) {
        throw std::runtime_error("the scan's process failed: " + out);
    }
    return m;
}

void benchScanMemory(benchmark::State& state, ScaleBench& bench) {
    for (auto _ : state) {
        try {
            (void)bench.generated();
            bench.scan = scanInChild(bench);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    if (bench.scan) {
        state.counters["rows"] = static_cast<double>(bench.scan->rows);
        state.counters["peak_mb"] = static_cast<double>(bench.scan->peakKb) / 1024.0;
        state.counters["rows_per_s"] = static_cast<double>(bench.scan->rows) / bench.scan->seconds;
        state.counters["raw_rows_per_s"] =
            static_cast<double>(bench.scan->rows) / bench.scan->rawSeconds;
    }
}

// --- summary --------------------------------------------------------------------------------

void printSummary(ScaleBench& bench) {
    const std::string head = "scale_bench " + bench.name() + ":";
    if (bench.kept()) {
        fmt::print("{} the data set of {} customers was kept from an earlier run\n", head,
                   bench.generated().written.customers);
    } else if (bench.hasGenerated()) {
        const bench::DataSetResult& g = bench.generated();
        const bench::DataSetCounts& w = g.written;
        fmt::print(
            "{} generated {} customers, {} orders, {} order lines, {} payments and {} SKUs in "
            "{:.0f} s ({:.0f} rows/s)\n",
            head, w.customers, w.orders, w.lines, w.payments, w.skus, g.seconds,
            static_cast<double>(w.total()) / g.seconds);
    }
    for (const LookupResult& r : bench.lookups) {
        const double ratio = r.raw.p50 > 0 ? r.table.p50 / r.raw.p50 : 0;
        fmt::print(
            "{} look-up by {}: p50 {:.3f} ms, p95 {:.3f} ms (raw p50 {:.3f}, p95 {:.3f}), {:.2f}x "
            "raw at p50 (goal <= {:.0f}), p95 {} {:.0f} ms\n",
            head, r.name, r.table.p50, r.table.p95, r.raw.p50, r.raw.p95, ratio, kLookupGoalRatio,
            r.table.p95 < kLookupGoalMs ? "under" : "NOT under", kLookupGoalMs);
    }
    if (bench.scan) {
        fmt::print(
            "{} full scan of {} order lines through Table: peak resident memory {:.0f} MB ({:.0f} "
            "MB when it began), {:.1f} s\n",
            head, bench.scan->rows, static_cast<double>(bench.scan->peakKb) / 1024.0,
            static_cast<double>(bench.scan->startKb) / 1024.0, bench.scan->seconds);
        const double ratio =
            bench.scan->seconds > 0 ? bench.scan->rawSeconds / bench.scan->seconds : 0;
        fmt::print(
            "{} Table scan / raw SELECT of the order lines: {:.2f} ({:.0f} rows/s, raw streamed "
            "{:.0f}; goal >= 0.5)\n",
            head, ratio, static_cast<double>(bench.scan->rows) / bench.scan->seconds,
            static_cast<double>(bench.scan->rows) / bench.scan->rawSeconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == kScanChild) {
        return scanChild(argc, argv);
    }
    return bench::runOnEachEngine<ScaleBench>(
        argc, argv, "scale_bench",
        {{"generate", benchGenerate, benchmark::kSecond},
         {"lookup", benchLookups, benchmark::kMillisecond},
         {"order_lines_scan", benchScanMemory, benchmark::kSecond}},
        printSummary);
}
