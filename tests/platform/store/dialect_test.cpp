/*
 * Checks how a dialect turns the type a database reports for a column back into a field
 * definition. Each case gives an engine, the catalog's type text and the field as declared;
 * liveField takes what the type text reveals and fills in the rest from the declaration. The cases
 * are plain text, so the tests for both engines open no connection themselves.
 */
#include "platform/store/dialect.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorvane::testing {
namespace {

using platform::Engine;
using platform::FieldDef;

// declared is the input definition; type, width and decimals are what must come out. The name has
// no expected value of its own, as it must come through unchanged.
struct LiveFieldCase {
    const char* name;
    Engine engine;
    const char* sqlType;
    FieldDef declared;
    char type;
    int width;
    int decimals;
};

// Lets a failing case print as its name; without it GoogleTest would dump the struct's bytes.
std::ostream& operator<<(std::ostream& os, const LiveFieldCase& c) {
    return os << c.name;
}

class LiveFieldTest : public ::testing::TestWithParam<LiveFieldCase> {};

TEST_P(LiveFieldTest, ReadsWhatTheCatalogTypeShowsAndKeepsTheRest) {
    const LiveFieldCase& c = GetParam();
    FieldDef live = platform::dialectFor(c.engine).liveField(c.sqlType, c.declared);
    EXPECT_EQ(live.name, c.declared.name);
    EXPECT_EQ(live.type, c.type);
    EXPECT_EQ(live.width, c.width);
    EXPECT_EQ(live.decimals, c.decimals);
}

// Declarations reused below, so that one column type can be read against text, money and
// whole-number fields.
const FieldDef kText{"f", 'C', 20, 0};
const FieldDef kMoney{"f", 'N', 10, 2};
const FieldDef kWhole{"f", 'N', 10, 0};

// For N fields the width comes out one less than a numeric's precision: numeric(13,2) is read as N
// 12,2. A type that shows no width keeps the declared one, so text over money gives C 10,0. On
// SQLite a date is TEXT and a logical is INTEGER, so there the declared D or L decides. An unknown
// type such as point becomes '?' and keeps the declared width of 20.
INSTANTIATE_TEST_SUITE_P(
    Dialects, LiveFieldTest,
    ::testing::Values(
        LiveFieldCase{"pg_numeric_as_made", Engine::Postgres, "numeric(11,2)", kMoney, 'N', 10, 2},
        LiveFieldCase{"pg_numeric_wider", Engine::Postgres, "numeric(13,2)", kMoney, 'N', 12, 2},
        LiveFieldCase{"pg_numeric_for_a_whole_number", Engine::Postgres, "numeric(20,6)", kWhole,
                      'N', 19, 6},
        LiveFieldCase{"pg_bigint_for_money", Engine::Postgres, "bigint", kMoney, 'N', 10, 0},
        LiveFieldCase{"pg_integer_for_an_integer", Engine::Postgres, "integer",
                      FieldDef{"f", 'I', 4, 0}, 'I', 4, 0},
        LiveFieldCase{"pg_text_as_made", Engine::Postgres, "text", kText, 'C', 20, 0},
        LiveFieldCase{"pg_text_for_money", Engine::Postgres, "text", kMoney, 'C', 10, 0},
        LiveFieldCase{"pg_varchar_width", Engine::Postgres, "character varying(30)", kText, 'C', 30,
                      0},
        LiveFieldCase{"pg_memo", Engine::Postgres, "text", FieldDef{"f", 'M', 10, 0}, 'M', 10, 0},
        LiveFieldCase{"pg_boolean", Engine::Postgres, "boolean", FieldDef{"f", 'L', 1, 0}, 'L', 1,
                      0},
        LiveFieldCase{"pg_date_for_text", Engine::Postgres, "date", kText, 'D', 8, 0},
        LiveFieldCase{"pg_timestamp", Engine::Postgres, "timestamp without time zone",
                      FieldDef{"f", 'T', 8, 0}, 'T', 8, 0},
        LiveFieldCase{"pg_currency", Engine::Postgres, "numeric(19,4)", FieldDef{"f", 'Y', 8, 4},
                      'Y', 8, 4},
        LiveFieldCase{"pg_foreign_type", Engine::Postgres, "point", kText, '?', 20, 0},
        LiveFieldCase{"sqlite_text_as_made", Engine::Sqlite, "TEXT", kText, 'C', 20, 0},
        LiveFieldCase{"sqlite_date_is_text", Engine::Sqlite, "TEXT", FieldDef{"f", 'D', 8, 0}, 'D',
                      8, 0},
        LiveFieldCase{"sqlite_logical_is_integer", Engine::Sqlite, "INTEGER",
                      FieldDef{"f", 'L', 1, 0}, 'L', 1, 0},
        LiveFieldCase{"sqlite_real_for_a_whole_number", Engine::Sqlite, "REAL", kWhole, 'F', 10, 0},
        LiveFieldCase{"sqlite_integer_for_money", Engine::Sqlite, "INTEGER", kMoney, 'N', 10, 0},
        LiveFieldCase{"sqlite_text_for_money", Engine::Sqlite, "text", kMoney, 'C', 10, 0},
        LiveFieldCase{"sqlite_blob", Engine::Sqlite, "BLOB", kText, 'W', 20, 0}),
    [](const ::testing::TestParamInfo<LiveFieldCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace quorvane::testing
