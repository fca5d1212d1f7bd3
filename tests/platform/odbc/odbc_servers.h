#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/odbc/odbc.h"

namespace quorvane::testing {

/// One SQL server the ODBC tests talk to: a fresh SQLite file through the SQLite ODBC
/// driver, or a fresh schema on the PostgreSQL test server through psqlODBC.
struct OdbcServer {
    std::string name;
    std::string connectionString;
    std::string schema;  // PostgreSQL: dropped at the end
};

/// The PostgreSQL test server as a psqlODBC connection string, from QUORVANE_TEST_PG_URI
/// ("postgresql:///db?host=/socket/dir&user=u[&port=n]"); empty when it is not set.
inline std::string psqlOdbcBase() {
    const char* uri = std::getenv("QUORVANE_TEST_PG_URI");
    if (uri == nullptr || *uri == '\0') {
        return {};
    }
    std::string text = uri;
    const std::string scheme = "postgresql://";
    if (text.rfind(scheme, 0) != 0) {
        return {};
    }
    text = text.substr(scheme.size());
    std::string host;
    std::string user = "postgres";
    std::string port = "5432";
    const size_t slash = text.find('/');
    std::string authority = text.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    if (!authority.empty()) {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
        }
    }
    const size_t question = rest.find('?');
    std::string database = rest.substr(0, question);
    if (question != std::string::npos) {
        std::string query = rest.substr(question + 1);
        size_t start = 0;
        while (start < query.size()) {
            size_t amp = query.find('&', start);
            std::string pair = query.substr(start, amp - start);
            const size_t eq = pair.find('=');
            const std::string key = pair.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
            if (key == "host") {
                host = value;
            } else if (key == "user") {
                user = value;
            } else if (key == "port") {
                port = value;
            }
            if (amp == std::string::npos) {
                break;
            }
            start = amp + 1;
        }
    }
    return "DRIVER=PostgreSQL Unicode;Servername=" + host + ";Port=" + port +
           ";Database=" + database + ";Username=" + user + ";";
}

/// The servers of this run: always SQLite, PostgreSQL too when the test server is set.
inline std::vector<OdbcServer> odbcServers(const std::filesystem::path& folder) {
    std::vector<OdbcServer> servers;
    servers.push_back(
        {"sqlite", "DRIVER=SQLite3;Database=" + (folder / "server.db").string() + ";Timeout=5000;",
         ""});
    const std::string base = psqlOdbcBase();
    if (!base.empty()) {
        std::random_device device;
        const std::string schema = "odbc_" + std::to_string(device() % 1000000000u);
        std::string error;
        auto admin = platform::OdbcConnection::connect(base, "", "", error);
        EXPECT_NE(admin, nullptr) << error;
        if (admin) {
            EXPECT_TRUE(admin->execute("CREATE SCHEMA " + schema, {}, error)) << error;
            servers.push_back(
                {"postgres", base + "ConnSettings={SET search_path TO " + schema + "};", schema});
        }
    }
    return servers;
}

/// Drops what odbcServers made on PostgreSQL.
inline void dropOdbcServers(const std::vector<OdbcServer>& servers) {
    const std::string base = psqlOdbcBase();
    for (const OdbcServer& server : servers) {
        if (server.schema.empty() || base.empty()) {
            continue;
        }
        std::string error;
        if (auto admin = platform::OdbcConnection::connect(base, "", "", error)) {
            (void)admin->execute("DROP SCHEMA " + server.schema + " CASCADE", {}, error);
        }
    }
}

/// The item tables of the server side, in the SQL both servers accept.
inline void createServerItemTables(platform::OdbcConnection& c) {
    std::string error;
    ASSERT_TRUE(
        c.execute("CREATE TABLE SKUS (item VARCHAR(18) NOT NULL, sku VARCHAR(18) NOT "
                  "NULL, descrip VARCHAR(100), active BOOLEAN, cat_unlist NUMERIC(12,2), "
                  "unlist NUMERIC(10,3))",
                  {}, error))
        << error;
    ASSERT_TRUE(
        c.execute("CREATE TABLE SKUMAST (sku VARCHAR(18) NOT NULL, descrip VARCHAR(100), "
                  "dept VARCHAR(5), onhand INTEGER, reserved INTEGER, onorder INTEGER, "
                  "safestk INTEGER, unlist NUMERIC(8,2), taxable BOOLEAN, setsku "
                  "BOOLEAN, active BOOLEAN, expectdate DATE)",
                  {}, error))
        << error;
}

}  // namespace quorvane::testing
