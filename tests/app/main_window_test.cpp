#include "app/main_window.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvane::app {
namespace {

struct ServerTextCase {
    const char* name;
    const char* connection;
    const char* shown;
};

class ServerDisplayTextTest : public ::testing::TestWithParam<ServerTextCase> {};

TEST_P(ServerDisplayTextTest, ShowsServerAndDatabaseOnly) {
    EXPECT_EQ(serverDisplayText(GetParam().connection), GetParam().shown);
}

const ServerTextCase kServerTextCases[] = {
    {"UserAndPassword", "postgresql://clerk:s3cret@db.example.com:5432/orders",
     "db.example.com:5432/orders"},
    {"SocketInQuery", "postgresql:///quorvane_test?host=/tmp/qpg.x&user=postgres",
     "/quorvane_test?host=/tmp/qpg.x"},
    {"PasswordInQuery", "postgres://clerk@db/orders?password=s3cret&sslmode=require&port=5433",
     "db/orders?port=5433"},
    {"EncodedSocketHost", "postgresql://%2Fvar%2Frun%2Fpostgresql/orders",
     "/var/run/postgresql/orders"},
    {"AtInDatabaseName", "postgresql://db/sales@east", "db/sales@east"},
    {"KeywordForm", "host=db port=5432 dbname=orders user=clerk password=s3cret",
     "host=db port=5432 dbname=orders"},
    {"KeywordPasswordFirst", "password=s3cret dbname=orders", "dbname=orders"},
};

INSTANTIATE_TEST_SUITE_P(Connections, ServerDisplayTextTest, ::testing::ValuesIn(kServerTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::app
