#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/store/connection.h"
#include "platform/store/store.h"

namespace quorvane::bench {

/// The PostgreSQL server the benchmarks measure on: QUORVANE_TEST_PG_URI, which the test
/// script sets. nullopt, with a line saying PostgreSQL is not measured, when it is not set.
[[nodiscard]] std::optional<std::string> benchPostgresUri(std::string_view benchName);

/// A count set by the environment variable `variable`: `fallback` when it is not set, and
/// also (with a line saying so under the benchmark's name) when it is no whole number of 1 or
/// more.
[[nodiscard]] int64_t countFromEnvironment(std::string_view benchName, const char* variable,
                                           int64_t fallback);
/// QUORVANE_BENCH_KEEP_DATA_SETS=1 keeps the generated data sets (SQLite under the temporary
/// folder, PostgreSQL schemas with a prefix of their own, both named after their size) for
/// the next run, which uses them instead of generating them again.
[[nodiscard]] bool keepDataSets();

/// Milliseconds since `start` on the steady clock.
inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

/// Seconds since `start` on the steady clock.
inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// One case's iterations of a side that times itself: `prepare` with the timing paused, then
/// `run` (given what `prepare` gave, if anything), whose seconds are kept in `seconds`; with
/// `rows`, a rows_per_s counter of them. With `repeats` above 1, each iteration prepares and
/// runs that many times and keeps the fastest run's seconds, which steadies a figure taken on
/// a machine whose speed comes and goes. A failure skips the case with its message.
template <class Prepare, class Run>
void timedRun(benchmark::State& state, Prepare prepare, Run run, std::optional<double>& seconds,
              std::optional<int64_t> rows = std::nullopt, int repeats = 1) {
    for (auto _ : state) {
        try {
            std::optional<double> fastest;
            for (int r = 0; r < repeats; ++r) {
                state.PauseTiming();
                double taken = 0;
                if constexpr (std::is_void_v<std::invoke_result_t<Prepare>>) {
                    prepare();
                    state.ResumeTiming();
                    taken = run();
                } else {
                    auto prepared = prepare();
                    state.ResumeTiming();
                    taken = run(prepared);
                }
                if (!fastest || taken < *fastest) {
                    fastest = taken;
                }
            }
            seconds = fastest;
            if (rows && seconds) {
                state.counters["rows_per_s"] = static_cast<double>(*rows) / *seconds;
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

/// The summary line of a benchmark on one engine: "<bench> <engine>: <what>: <ratio>x raw
/// (goal <= <goal>x, met)", `what(ours, raw)` telling both figures in seconds; "<bench>
/// <engine>: not measured" when either is missing.
template <class What>
void printRatio(std::string_view bench, std::string_view engine, std::optional<double> ours,
                std::optional<double> raw, double goal, What what) {
    if (!ours || !raw) {
        fmt::print("{} {}: not measured\n", bench, engine);
        return;
    }
    const double ratio = *ours / *raw;
    fmt::print("{} {}: {}: {:.2f}x raw (goal <= {:g}x, {})\n", bench, engine, what(*ours, *raw),
               ratio, goal, ratio <= goal ? "met" : "NOT met");
}

/// "<bench> <engine>: scaled down to <size> <what> (full size <full>, set <variable>=<full>
/// for it)" when a run goes at another size than the full one ("scaled up" when larger);
/// nothing at full size.
inline void printScaledSize(std::string_view bench, std::string_view engine, int64_t size,
                            int64_t full, std::string_view what, std::string_view variable) {
    if (size == full) {
        return;
    }
    fmt::print("{} {}: scaled {} to {} {} (full size {}, set {}={} for it)\n", bench, engine,
               size < full ? "down" : "up", size, what, full, variable, full);
}

/// Drops every schema whose name starts with `prefix` (a benchmark's own data sets) on the
/// server of `uri`; nothing for an empty prefix.
void dropSchemasWithPrefix(const std::string& uri, const std::string& prefix);

/// Where a benchmark keeps its installation: a folder of its own holding the home and the
/// workstation folders, and on PostgreSQL the server and a schema prefix of its own. A kept
/// place has a fixed name from `name` and `size`, so a later run finds its data set again;
/// any other is made afresh.
struct BenchPlace {
    std::filesystem::path folder;
    platform::StoreConfig config;
};
[[nodiscard]] BenchPlace makeBenchPlace(std::string_view name, int64_t size, bool keep,
                                        platform::Engine engine, std::string postgresUri);
/// Drops the place's schemas and removes its folder, unless it is kept; a failure is told on
/// the error output under the benchmark's name.
void removeBenchPlace(const BenchPlace& place, bool keep, platform::Engine engine,
                      std::string_view bench);

/// A benchmark's object on each engine it measures, made as `Bench(engine, uri)`: SQLite,
/// and PostgreSQL when benchPostgresUri gives a server. nullopt, with the reason printed,
/// when one of them cannot be made.
template <class Bench>
std::optional<std::vector<std::unique_ptr<Bench>>> benchesOnEachEngine(std::string_view benchName) {
    std::vector<std::unique_ptr<Bench>> engines;
    try {
        engines.push_back(std::make_unique<Bench>(platform::Engine::Sqlite, ""));
        if (const std::optional<std::string> uri = benchPostgresUri(benchName)) {
            engines.push_back(std::make_unique<Bench>(platform::Engine::Postgres, *uri));
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", benchName, error.what());
        return std::nullopt;
    }
    return engines;
}

/// Registers a case that runs once (the test script's single quick pass), timed in `unit`.
template <class Run>
void registerOnce(const std::string& name, Run run, benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))->Iterations(1)->Unit(unit);
}

/// One case of a benchmark measured on each engine: its name (the engine's name follows
/// it), what it runs and the unit its time is shown in.
template <class Bench>
struct EngineCase {
    std::string name;
    void (*run)(benchmark::State& state, Bench& bench);
    benchmark::TimeUnit unit;
};

/// The main of a benchmark measured on each engine: starts Google Benchmark, makes the
/// benchmark's object on each engine (benchesOnEachEngine), registers every case once on
/// each, runs them, hands each object to `summary` for its lines, and ends the objects
/// before the library shuts down. The program's exit status.
template <class Bench, class Summary>
int runOnEachEngine(int argc, char** argv, std::string_view benchName,
                    const std::vector<EngineCase<Bench>>& cases, Summary summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::optional<std::vector<std::unique_ptr<Bench>>> made = benchesOnEachEngine<Bench>(benchName);
    if (!made) {
        return 1;
    }
    std::vector<std::unique_ptr<Bench>>& engines = *made;
    for (auto& engine : engines) {
        Bench& bench = *engine;
        for (const EngineCase<Bench>& c : cases) {
            registerOnce(
                c.name + "/" + bench.name(),
                [&bench, run = c.run](benchmark::State& state) { run(state, bench); }, c.unit);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    for (auto& engine : engines) {
        summary(*engine);
    }
    engines.clear();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quorvane::bench
