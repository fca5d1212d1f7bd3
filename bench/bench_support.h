#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::bench {

/// The PostgreSQL server the benchmarks measure on: QUORVANE_TEST_PG_URI, which the test
/// script sets. nullopt, with a line saying PostgreSQL is not measured, when it is not set.
[[nodiscard]] std::optional<std::string> benchPostgresUri(std::string_view benchName);

/// Drops every schema whose name starts with `prefix` (a benchmark's own data sets) on the
/// server of `uri`; nothing for an empty prefix.
void dropSchemasWithPrefix(const std::string& uri, const std::string& prefix);

}  // namespace quorvane::bench
