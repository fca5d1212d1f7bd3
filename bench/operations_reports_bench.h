#pragma once

// What the three operations reports' cases of operations_reports_bench share on each engine: one
// generated data set of QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers with the rows each report
// adds to it, made when the engine's first case runs and ended after its last.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "platform/context.h"
#include "platform/store/database.h"

namespace quorvane::bench::operations {

inline constexpr const char* kBench = "operations_reports_bench";
inline constexpr int64_t kDefaultCustomers = 100'000;
inline constexpr int64_t kFullCustomers = 1'000'000;
inline constexpr double kGoalRatio = 1.5;

/// The data set the reports run on: the generated customers and their orders, a source key row
/// for each key the orders name and a login for each salesperson (the dashboard's panels and the
/// Order Type Summary's key list), the year list with no year archived, the dashboard's settings
/// with every panel on, and every 50th SKU made a kit of the next two with an adjustment of each
/// kind for every tenth SKU (General Inventory). None of these rows is read by another report's
/// figures: the dashboard and the Order Type Summary read neither kits nor adjustments, General
/// Inventory neither source keys, logins nor the year list.
class OperationsDataSet : public BenchDataSet {
public:
    OperationsDataSet(platform::Engine engine, std::string postgresUri);

    [[nodiscard]] int64_t customers() const { return m_customers; }
    /// Noon of the last day the generated orders fall on: the dashboard's "now".
    platform::FixedClock& clock() { return m_clock; }
    using BenchDataSet::context;

private:
    OperationsDataSet(platform::Engine engine, std::string postgresUri, int64_t customers);
    void fill(core::Session& s, platform::Database& db) override;
    void addKitsAndAdjustments(platform::Database& db);

    int64_t m_customers;
    platform::FixedClock m_clock;
};

/// What one report keeps on one engine: the two figures of its summary, over the engine's data
/// set. A report's objects (screens, raw connections) go with it.
class ReportBench {
public:
    explicit ReportBench(OperationsDataSet& data) : m_data(data) {}
    virtual ~ReportBench() = default;
    ReportBench(const ReportBench&) = delete;
    ReportBench& operator=(const ReportBench&) = delete;

    OperationsDataSet& data() { return m_data; }

    /// The report's summary lines on its engine: what the Ui showed, as "<said>: ...", when the
    /// report's own side was not measured (none for an empty `said`); the scaled size; then
    /// "<engine> <what>: " with `told(ours, raw)` and the ratio.
    template <class Told>
    void printSummary(std::string_view what, std::string_view said, Told told);

    std::optional<double> storeSeconds;
    std::optional<double> rawSeconds;

private:
    OperationsDataSet& m_data;
};

template <class Told>
void ReportBench::printSummary(std::string_view what, std::string_view said, Told told) {
    if (!storeSeconds && !said.empty()) {
        fmt::print("{} {}: {}: {}\n", kBench, m_data.name(), said, m_data.uiOutput());
    }
    printScaledSize(kBench, m_data.name(), m_data.customers(), kFullCustomers, "customers",
                    "QUORVANE_BENCH_OPERATIONS_CUSTOMERS");
    printRatio(kBench, m_data.name() + " " + std::string(what), storeSeconds, rawSeconds,
               kGoalRatio, told);
}

/// The engine's data set, made the first time it is asked for.
OperationsDataSet& dataSetOn(platform::Engine engine);
/// The report kept under `key` on the engine, or nullptr.
ReportBench* keptReport(platform::Engine engine, std::string_view key);
/// Keeps `report` under `key` on the engine until reportDone (or the engine's end).
ReportBench& keepReport(platform::Engine engine, std::string_view key,
                        std::unique_ptr<ReportBench> report);
/// Ends the report kept under `key`: after its last case, once its summary is out.
void reportDone(platform::Engine engine, std::string_view key);

/// The report `Report` (made as Report(OperationsDataSet&)) on the engine, made with the
/// engine's data set the first time it is asked for.
template <class Report>
Report& reportOn(platform::Engine engine, std::string_view key) {
    if (ReportBench* kept = keptReport(engine, key)) {
        return static_cast<Report&>(*kept);
    }
    return static_cast<Report&>(
        keepReport(engine, key, std::make_unique<Report>(dataSetOn(engine))));
}

/// One case of a report on one engine: its full name and what it runs.
struct ReportCase {
    std::string name;
    std::function<void(benchmark::State&)> run;
};

/// A report's two cases on the engine, `oursName` and `rawName` with the engine's name after
/// them, each run on the report's object (kept under `oursName`); the raw one then prints the
/// report's `summary` and ends the report.
template <class Report>
std::vector<ReportCase> reportCases(platform::Engine engine, const std::string& engineName,
                                    const std::string& oursName,
                                    void (*ours)(benchmark::State&, Report&),
                                    const std::string& rawName,
                                    void (*raw)(benchmark::State&, Report&),
                                    void (*summary)(Report&)) {
    return {
        {oursName + "/" + engineName,
         [=](benchmark::State& state) { ours(state, reportOn<Report>(engine, oursName)); }},
        {rawName + "/" + engineName,
         [=](benchmark::State& state) {
             Report& report = reportOn<Report>(engine, oursName);
             raw(state, report);
             summary(report);
             reportDone(engine, oursName);
         }},
    };
}

/// Each report's cases on the engine, in the order they run.
std::vector<ReportCase> orderTypeCases(platform::Engine engine, const std::string& engineName);
std::vector<ReportCase> inventoryCases(platform::Engine engine, const std::string& engineName);
std::vector<ReportCase> dashboardCases(platform::Engine engine, const std::string& engineName);

}  // namespace quorvane::bench::operations
