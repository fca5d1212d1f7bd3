#include "bench_support.h"

#include <cstdlib>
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
    if (prefix.empty()) {
        return;
    }
    PGconn* conn = PQconnectdb(uri.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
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
    for (int i = 0; i < PQntuples(result); ++i) {
        names.emplace_back(PQgetvalue(result, i, 0));
    }
    PQclear(result);
    for (const std::string& schema : names) {
        char* quoted = PQescapeIdentifier(conn, schema.c_str(), schema.size());
        PQclear(PQexec(conn, fmt::format("DROP SCHEMA IF EXISTS {} CASCADE", quoted).c_str()));
        PQfreemem(quoted);
    }
    PQfinish(conn);
}

}  // namespace quorvane::bench
