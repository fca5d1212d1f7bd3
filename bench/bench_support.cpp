/*
 * Sets up and clears away what a benchmark run works in, and reads its settings from the
 * environment. makeBenchPlace picks the folder and, on PostgreSQL, the schema prefix.
 * removeBenchPlace later takes the same place, and needs the same `keep` and engine, to drop the
 * schemas under that prefix and delete the folder. No state is shared between the functions: what
 * cleanup needs travels in the BenchPlace.
 */
#include "bench_support.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <libpq-fe.h>

namespace quorvane::bench {

std::optional<std::string> benchPostgresUri(std::string_view benchName) {
    const char* uri = std::getenv("QUORVANE_TEST_PG_URI");
    if (uri == nullptr || *uri == '\0') {
        fmt::print("{}: QUORVANE_TEST_PG_URI not set; PostgreSQL is not measured\n", benchName);
        return std::nullopt;
    }
    return std::string(uri);
}

void dropSchemasWithPrefix(const std::string& uri, const std::string& prefix) {
    // Every name starts with an empty prefix, so the query below would match all schemas of the
    // server.
    if (prefix.empty()) {
        return;
    }
    PGconn* conn = PQconnectdb(uri.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // libpq wants PQfinish even for a connection that failed, or its memory leaks.
        PQfinish(conn);
        return;
    }
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    // starts_with, not LIKE: the prefix's '_' would match any character.
    const char* param = prefix.c_str();
    PGresult* result =
        PQexecParams(conn, "SELECT nspname FROM pg_namespace WHERE starts_with(nspname, $1)", 1,
                     nullptr, &param, nullptr, nullptr, 0);
    std::vector<std::string> names;
    // A failed query has zero tuples, so nothing is dropped then. The names are copied because
    // PQgetvalue points into `result`, which is cleared before the drops.
    for (int i = 0; i < PQntuples(result); ++i) {
        names.emplace_back(PQgetvalue(result, i, 0));
    }
    PQclear(result);
    for (const std::string& schema : names) {
        // An identifier can't be a query parameter, so it is quoted into the statement.
        char* quoted = PQescapeIdentifier(conn, schema.c_str(), schema.size());
        PQclear(PQexec(conn, fmt::format("DROP SCHEMA IF EXISTS {} CASCADE", quoted).c_str()));
        PQfreemem(quoted);
    }
    PQfinish(conn);
}

BenchPlace makeBenchPlace(std::string_view name, int64_t size, bool keep, platform::Engine engine,
                          std::string postgresUri) {
    BenchPlace place;
    if (keep) {
        place.folder =
            std::filesystem::temp_directory_path() / fmt::format("quorvane-{}-{}", name, size);
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / fmt::format("quorvane-{}-XXXXXX", name))
                .string();
        // mkdtemp writes the unique name over the X's in `pattern` itself, hence the mutable
        // buffer.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        place.folder = pattern;
    }
    place.config.home = place.folder / "home";
    place.config.workstation = place.folder / "ws";
    std::filesystem::create_directories(place.config.home);
    std::filesystem::create_directories(place.config.workstation);
    if (engine == platform::Engine::Postgres) {
        place.config.postgresUri = std::move(postgresUri);
        // For "capitalize" and 200000: "capitalizekeep200000_" when kept, "capitalize471_" in
        // process 471. The closing underscore stops that prefix from also matching process 4711's
        // schemas.
        place.config.schemaPrefix =
            keep ? fmt::format("{}keep{}_", name, size) : fmt::format("{}{}_", name, getpid());
    }
    return place;
}

void removeBenchPlace(const BenchPlace& place, bool keep, platform::Engine engine,
                      std::string_view bench) {
    if (keep) {
        return;
    }
    // Caught here so that the folder is still removed after an exception.
    try {
        if (engine == platform::Engine::Postgres) {
            dropSchemasWithPrefix(place.config.postgresUri, place.config.schemaPrefix);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", bench, error.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(place.folder, ignored);
}

int64_t countFromEnvironment(std::string_view benchName, const char* variable, int64_t fallback) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    // "10k" stops at the 'k' and "0" is below 1, so both give the fallback.
    if (*end != '\0' || n < 1) {
        fmt::print(stderr, "{}: {}={} is no count; {} it is\n", benchName, variable, text,
                   fallback);
        return fallback;
    }
    return n;
}

bool keepDataSets() {
    const char* text = std::getenv("QUORVANE_BENCH_KEEP_DATA_SETS");
    return text != nullptr && std::string_view(text) == "1";
}

}  // namespace quorvane::bench
