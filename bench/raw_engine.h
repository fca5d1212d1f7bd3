#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::bench {

/// The median and the 95th percentile of timings, in milliseconds.
struct Percentiles {
    double p50 = 0;
    double p95 = 0;
};

/// The percentiles of timings in milliseconds; zeros for none.
Percentiles percentiles(std::vector<double> ms);

/// One line of an engine's plan as the benchmarks print it: without its indent and
/// PostgreSQL's cost estimates, since the steps are what tells a scan from a search.
std::string planStep(std::string line);

/// A bound parameter: text, or a whole number.
struct Param {
    std::string text;
    bool integer = false;
};

/// The engine's own C API on a data set's tables, the raw side the benchmarks measure the
/// store against: statements prepared by name and run with their parameters bound.
class RawEngine {
public:
    virtual ~RawEngine() = default;
    virtual void exec(const std::string& sql) = 0;
    /// A write transaction, as the store begins one (SQLite: BEGIN IMMEDIATE), and its commit.
    virtual void begin() = 0;
    virtual void commit() = 0;
    /// `sql` with its parameters written ?1, ?2 (or ?) whatever the engine.
    virtual void prepare(const std::string& name, const std::string& sql, int params) = 0;
    /// Runs a prepared query for its first row, reading every column of it; false when it
    /// finds no row. `row` receives the columns as text when given.
    virtual bool first(const std::string& name, const std::vector<Param>& params,
                       std::vector<std::string>* row = nullptr) = 0;
    /// Runs a prepared statement: the rows it wrote, or for a query the rows it returned
    /// (every column of each read).
    virtual int64_t run(const std::string& name, const std::vector<Param>& params) = 0;
    /// Streams every row of `sql` (no parameters), reading every column of every row in its
    /// own kind; returns the rows.
    virtual int64_t scan(const std::string& sql) = 0;
    /// The rows of a query, every column as text.
    virtual std::vector<std::vector<std::string>> rows(const std::string& sql,
                                                       const std::vector<Param>& params) = 0;
    /// The engine's plan of a statement, its steps joined by "; ".
    virtual std::string plan(const std::string& sql, const std::vector<Param>& params) = 0;
};

/// An SQLite data set's file attached under the schema name the store gives it (its views
/// name their tables that way); LIKE compares case and all and commits are as durable as the
/// store's connections make them.
/// A schema of "main" opens the file itself, for a database whose views name their tables as
/// its main database (the data set's next numbers).
std::unique_ptr<RawEngine> rawSqlite(const std::filesystem::path& file, const std::string& schema);
/// A PostgreSQL connection of its own.
std::unique_ptr<RawEngine> rawPostgres(const std::string& uri);

}  // namespace quorvane::bench
