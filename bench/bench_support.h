#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/store/connection.h"

namespace quorvane::bench {

/// The PostgreSQL server the benchmarks measure on: QUORVANE_TEST_PG_URI, which the test
/// script sets. nullopt, with a line saying PostgreSQL is not measured, when it is not set.
[[nodiscard]] std::optional<std::string> benchPostgresUri(std::string_view benchName);

/// Drops every schema whose name starts with `prefix` (a benchmark's own data sets) on the
/// server of `uri`; nothing for an empty prefix.
void dropSchemasWithPrefix(const std::string& uri, const std::string& prefix);

/// A benchmark's object on each engine it measures, made as `Bench(engine, uri)`: SQLite,
/// and PostgreSQL when benchPostgresUri gives a server. nullopt, with the reason printed,
/// when one of them cannot be made.
template <class Bench>
std::optional<std::vector<std::unique_ptr<Bench>>> benchesOnEachEngine(
    std::string_view benchName) {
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

}  // namespace quorvane::bench
