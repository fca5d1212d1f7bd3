// Fills a data set with generated customers, orders, order lines, payments and a catalogue,
// for benchmarks and trials at scale. Not part of the program.
//
//   make_data_set [--customers N] [--seed S] [--skus N] [--batch ROWS] [--add] [--help]
//                 [--home DIR | --postgres URI [--schema-prefix P]] [--workstation DIR]
//                 [--data-set CODE]
//
// Without --home or --postgres the store is the one QUORVANE_HOME, QUORVANE_WORKSTATION and
// QUORVANE_DATABASE name. Progress goes to standard error. Exit status 0 when the rows are
// written, 1 when the data set is refused or the store fails, 2 for a bad command line.

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/schema_catalog.h"
#include "data_set_generator.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"

using namespace quorvane;

namespace {

constexpr const char* kUsage =
    "usage: make_data_set [--customers N] [--seed S] [--skus N] [--batch ROWS] [--add] [--help]\n"
    "                     [--home DIR | --postgres URI [--schema-prefix P]] [--workstation DIR]\n"
    "                     [--data-set CODE]\n"
    "Defaults: 1000000 customers, seed 1, 3000 SKUs, 10000 rows a batch, data set maindata;\n"
    "the store of QUORVANE_HOME, QUORVANE_WORKSTATION and QUORVANE_DATABASE.\n";

// Accepts only text that is a whole non-negative decimal number. from_chars stops at the first
// character it cannot use, so "12k" ends before the k and is refused by the end check; empty text,
// a leading plus and a value too large for int64_t come back as an error.
std::optional<int64_t> number(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Settings are layered: the environment fills the configuration, the loop over the arguments
// overrides parts of it, and what depends on several options together is settled after the loop,
// so the options may come in any order.
int main(int argc, char** argv) {
    platform::StoreConfig config = platform::StoreConfig::fromEnvironment();
    bench::DataSetOptions options;
    options.progress = stderr;
    std::string code = "maindata";
    std::optional<std::filesystem::path> workstation;
    // The environment may already have filled config.home, so the path itself cannot tell whether
    // --home was given; the two rules after the loop need to know.
    bool homeGiven = false;
    std::optional<std::string> postgres;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i onto the option's value, so the loop does not read that value as an option. Call
        // it only when hasValue is true, and once for each option.
        auto value = [&]() -> std::string_view { return argv[++i]; };
        // On failure the target stays untouched and the condition that called it is false. As arg
        // still holds the option's name, no later branch matches either, and "--seed abc" ends in
        // the bad argument branch, which names --seed.
        auto count = [&](int64_t& target) {
            const auto n = hasValue ? number(value()) : std::nullopt;
            if (!n) {
                return false;
            }
            target = *n;
            return true;
        };
        int64_t n = 0;
        if (arg == "--help") {
            fmt::print("{}", kUsage);
            return 0;
        }
        if (arg == "--add") {
            options.add = true;
        } else if (arg == "--customers" && count(n)) {
            options.customers = n;
        } else if (arg == "--seed" && count(n)) {
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--skus" && count(n) && n > 0 && n <= 1'000'000) {
            // The range test comes before the cast, so the narrowing to int cannot lose digits. A
            // value of 0 or 1000001 falls through to the bad argument branch.
            options.skus = static_cast<int>(n);
        } else if (arg == "--batch" && count(n) && n > 0 && n <= 1'000'000) {
            options.batchRows = static_cast<int>(n);
        } else if (arg == "--home" && hasValue) {
            config.home = value();
            homeGiven = true;
        } else if (arg == "--postgres" && hasValue) {
            postgres = std::string(value());
        } else if (arg == "--schema-prefix" && hasValue) {
            config.schemaPrefix = value();
        } else if (arg == "--workstation" && hasValue) {
            workstation = std::filesystem::path(value());
        } else if (arg == "--data-set" && hasValue) {
            code = value();
        } else {
            fmt::print(stderr, "make_data_set: bad argument {}\n{}", arg, kUsage);
            return 2;
        }
    }
    // --postgres wins when both are given. --home alone must clear a URI taken from the
    // environment, or the rows would go to that database instead of the folder.
    if (postgres) {
        config.postgresUri = *postgres;
    } else if (homeGiven) {
        config.postgresUri.clear();
    }
    // With --home and no --workstation, the workstation moves below the new home, so the one named
    // by the environment is not used together with a different home.
    if (workstation) {
        config.workstation = *workstation;
    } else if (homeGiven) {
        config.workstation = config.home / "workstation";
    }

    try {
        // Folders that already exist are no error. A failure throws, and the handler below turns
        // it into exit status 1.
        std::filesystem::create_directories(config.home);
        std::filesystem::create_directories(config.workstation);
        // Declared before the store, so it is destroyed after it, and filled before the store is
        // constructed from it.
        platform::SchemaRegistry registry;
        app::registerAllTables(registry);
        platform::Store store(registry, config);
        platform::Database& dataSet = bench::openDataSet(store, code);
        fmt::print(stderr, "make_data_set: {} customers, seed {}, into {} ({})\n",
                   options.customers, options.seed, dataSet.folder(),
                   config.postgresUri.empty() ? "SQLite" : "PostgreSQL");
        const bench::DataSetResult result = bench::generateDataSet(dataSet, options);
        // A refusal comes back in the result, not as an exception. The hint about --add is left
        // out when that option was already given.
        if (!result.ok) {
            fmt::print(stderr, "make_data_set: {}{}\n", result.message,
                       options.add ? "" : " (--add adds to it)");
            return 1;
        }
        const bench::DataSetCounts& w = result.written;
        fmt::print(stderr,
                   "make_data_set: {} customers, {} orders, {} order lines, {} payments, {} "
                   "SKUs in {:.1f} s ({:.0f} rows/s)\n",
                   w.customers, w.orders, w.lines, w.payments, w.skus, result.seconds,
                   static_cast<double>(w.total()) / result.seconds);
    } catch (const std::exception& error) {
        fmt::print(stderr, "make_data_set: {}\n", error.what());
        return 1;
    }
    return 0;
}
