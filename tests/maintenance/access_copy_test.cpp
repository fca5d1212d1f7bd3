// The Access copy stand-in: a SQLite file with the one table "Test0", read back with
// python3's sqlite3: the column types, the values, the blanked fields, the refused field
// types, an older file renamed, an empty table and the parameter check.
#include "maintenance/access_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/session.h"
#include "maintenance/maintenance_fixture.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::DateTime;
using platform::Value;
using Rows = std::vector<std::string>;

constexpr const char* kSample = "access_sample";

// Declares one layout, fills it on request and hands its name to create_access_file. The resulting
// file is read by a Python script and not by the program's own store, so the checks do not depend
// on the code that wrote it.
class AccessCopyTest : public MaintenanceTest {
protected:
    // The base declares its tables first. The fifteen sample fields cover the type codes that the
    // expected columns and messages speak of; a further field with a column changes the column
    // list, the rows and the count of 12 in the tests.
    void declare(platform::SchemaRegistry& registry) override {
        MaintenanceTest::declare(registry);
        registry.add(platform::TableDef{
            .name = kSample,
            .database = platform::DatabaseKind::Work,
            .fields = {{"sku", 'C', 30, 0},
                       {"added", 'D', 8, 0},
                       {"active", 'L', 1, 0},
                       {"notes", 'M', 10, 0},
                       {"onhand", 'N', 8, 0},
                       {"uncost", 'N', 12, 3},
                       {"count", 'I', 4, 0},
                       {"price", 'Y', 8, 4},
                       {"changed", 'T', 8, 0},
                       {"picture", 'G', 10, 0},
                       {"ratio", 'F', 10, 2},
                       {"factor", 'B', 8, 2},
                       {"code", 'V', 10, 0},
                       {"iteminfo", 'M', 10, 0},
                       {"bkodrinfo", 'C', 20, 0}},
        });
    }

    // Call this before copy, which passes on only the name kSample. For the same reason the tests
    // can drop the returned reference.
    platform::Table& sample(bool withRows) {
        core::Session& s = session();
        platform::Table& table = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout(kSample), kSample));
        if (withRows) {
            const auto row = [&](std::vector<std::pair<std::string, Value>> fields) {
                // A field not named in the list keeps what a new Record holds, which is how the
                // second row gets its blanks.
                platform::Record record(table.schema());
                for (const auto& [name, value] : fields) {
                    record.set(name, value);
                }
                table.appendAll({record});
            };
            // Fills every field but factor and code. ratio has a value and is still refused, so
            // the type decides and not the content; iteminfo and bkodrinfo hold text, yet each is
            // expected back as a single blank.
            row({{"sku", Value("SKU-A")},
                 {"added", Value(Date(2024, 3, 1))},
                 {"active", Value(true)},
                 {"notes", Value("Two\nlines")},
                 {"onhand", Value(int64_t{12})},
                 {"uncost", Value(platform::Decimal::parseOrThrow("2.125"))},
                 {"count", Value(int64_t{7})},
                 {"price", Value(platform::Decimal::parseOrThrow("19.9500"))},
                 {"changed", Value(DateTime(Date(2024, 3, 4), 13, 5, 9))},
                 {"picture", Value(std::string("\x01\x02", 2))},
                 {"ratio", Value(platform::Decimal::parseOrThrow("1.50"))},
                 {"iteminfo", Value("Gift wrap, blue")},
                 {"bkodrinfo", Value("Back order note")}});
            // Sets two of the fifteen fields. The others show how blanks are copied: dates become
            // NULL, numbers and the logical become 0, notes and picture become empty.
            row({{"sku", Value("SKU-B")}, {"onhand", Value(int64_t{-3})}});
        }
        return table;
    }

    /// Runs a script over the copy (its path as sys.argv[1], `c` its connection); the
    /// printed lines.
    std::string readBack(const fs::path& file, const std::string& script) {
        int status = 0;
        // The script and the path are quoted separately, since the script holds line breaks and
        // both kinds of quotes. With -c the path arrives as sys.argv[1].
        const std::string out = runCommand(
            std::string(kPython) + " -c " +
                shellQuoted("import sys,sqlite3\nc=sqlite3.connect(sys.argv[1])\n" + script) + " " +
                shellQuoted(file.string()),
            status);
        EXPECT_EQ(status, 0) << script;
        return out;
    }

    // A set, because directory_iterator gives entries in no fixed order. A folder inside would be
    // listed by name but not entered.
    static std::set<std::string> filesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The stem has no extension: "Sample" becomes Sample.db.
    bool copy(const fs::path& folder, const char* stem = "Sample") {
        return maintenance::create_access_file(
            session(), {Value(kSample), Value(stem), Value(folder.string())});
    }

    Rows messages() const { return m_ui.messages(platform::MessageKind::Message); }
};

TEST_P(AccessCopyTest, MapsEachFieldTypeAndCopiesTheRows) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir folder;
    (void)sample(true);
    // True although two fields are refused: ratio and factor each bring a message, and the copy
    // goes on without them.
    EXPECT_TRUE(copy(folder.path()));
    // One box per float or double field; the 'V' field has no column and no box.
    EXPECT_EQ(messages(), (Rows{"No data type value defined for: ratio",
                                "No data type value defined for: factor",
                                "Export to MS Access file has been completed."}));
    const fs::path file = folder.path() / "Sample.db";
    // Comparing the whole listing also catches a temporary file left behind.
    EXPECT_EQ(filesIn(folder.path()), std::set<std::string>{"Sample.db"});
    EXPECT_EQ(readBack(file,
                       "print([r[0] for r in c.execute(\"select name from sqlite_master\")])\n"
                       "for r in c.execute('pragma table_info(Test0)'):\n"
                       "    print(r[1], r[2])\n"),
              "['Test0']\n"
              "sku TEXT\nadded TEXT\nactive INTEGER\nnotes TEXT\nonhand REAL\nuncost REAL\n"
              "count INTEGER\nprice NUMERIC\nchanged TEXT\npicture BLOB\niteminfo TEXT\n"
              "bkodrinfo TEXT\n");
    // onhand has no decimals but its column is REAL, so 12 reads back as 12.0, while count is
    // INTEGER and stays 7. In the NUMERIC column of price, 19.9500 reads back as 19.95 and a blank
    // as 0, not 0.0.
    EXPECT_EQ(readBack(file,
                       "for r in c.execute('select * from Test0 order by rowid'):\n"
                       "    print(repr(r))\n"),
              "('SKU-A', '2024-03-01', 1, 'Two\\nlines', 12.0, 2.125, 7, 19.95, "
              "'2024-03-04 13:05:09', b'\\x01\\x02', ' ', ' ')\n"
              "('SKU-B', None, 0, '', -3.0, 0.0, 0, 0, None, b'', ' ', ' ')\n");
    // The width of a character field is kept as a check on its length.
    EXPECT_EQ(readBack(file,
                       "try:\n"
                       "    c.execute(\"insert into Test0 (sku) values (?)\", ('x' * 31,))\n"
                       "    print('taken')\n"
                       "except sqlite3.IntegrityError:\n"
                       "    print('refused')\n"),
              "refused\n");
}

TEST_P(AccessCopyTest, AnOlderFileIsRenamedAndAnEmptyTableGivesTheColumnsOnly) {
    QUORVANE_REQUIRE_PYTHON();
    TempDir folder;
    {
        // The inner block closes the stream, so the text is written out before the copy meets the
        // older file.
        std::ofstream older(folder.path() / "Sample.db", std::ios::binary);
        older << "older copy";
    }
    (void)sample(false);
    EXPECT_TRUE(copy(folder.path()));
    // The clock stands at 03/05/2024 14:07:09.
    EXPECT_EQ(filesIn(folder.path()),
              (std::set<std::string>{"Renamed_Sample_20240305_14_07_09.db", "Sample.db"}));
    std::ifstream renamed(folder.path() / "Renamed_Sample_20240305_14_07_09.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(renamed), {}), "older copy");
    // table_info gives one row for each column, so "12 0" means twelve columns and no rows:
    // fifteen fields less ratio, factor and code.
    EXPECT_EQ(readBack(folder.path() / "Sample.db",
                       "print(len(c.execute('pragma table_info(Test0)').fetchall()),"
                       " c.execute('select count(*) from Test0').fetchone()[0])\n"),
              "12 0\n");
}

TEST_P(AccessCopyTest, RefusalsWriteNothing) {
    TempDir folder;
    (void)sample(true);
    // Fewer than three arguments.
    EXPECT_FALSE(maintenance::create_access_file(session(), {Value(kSample), Value("Sample")}));
    // A folder that does not exist: the engine's message, no file and no temporary one.
    const fs::path missing = folder.path() / "missing";
    EXPECT_FALSE(copy(missing));
    const Rows shown = messages();
    // Ends the test on a mismatch, because the next lines index both entries. The two refused
    // calls give one message each, in the order of the calls.
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0], std::string(maintenance::kAccessCopyWrongParameters));
    EXPECT_TRUE(shown[1].starts_with(std::string(maintenance::kAccessCopyFailed))) << shown[1];
    // An empty listing also means that the call did not create the missing folder.
    EXPECT_TRUE(filesIn(folder.path()).empty());
}

// Needs no session or file. Each part of the date and time keeps its leading zero: 14 April 2005
// at 13:05:09 gives 20050414_13_05_09, and underscores in the stem stay.
TEST(AccessCopyNames, RenamedNameCarriesDateAndTime) {
    EXPECT_EQ(
        maintenance::accessRenamedName("Items_To_ReOrder", DateTime(Date(2005, 4, 14), 13, 5, 9)),
        "Renamed_Items_To_ReOrder_20050414_13_05_09.db");
}

QUORVANE_INSTANTIATE_ENGINES(AccessCopyTest);

}  // namespace
}  // namespace quorvane::testing
