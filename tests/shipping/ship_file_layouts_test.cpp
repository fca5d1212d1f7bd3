/*
 * Checks how carrier files are read into a staging table: which column list applies, how a text
 * becomes a field's value, how lines are staged or dropped, and how rows set aside as exceptions
 * come back in a later import. The exception tests follow one cycle: recordImportException stores
 * a row, takeBackImportExceptions copies pending rows into staging along with their record number,
 * and takeImportException marks one as applied. The table tests run on an installation with a
 * "maindata" data set, while the value conversions need no store.
 */
#include "shipping/ship_file_layouts.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

class ShipFileLayoutsTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    // Dereferences the data set, so it may be called only after SetUp has created "maindata".
    platform::Database& data() { return *store().dataSet("maindata"); }

    core::Session& openSession() {
        SessionRig& rig = newDataSetSession();
        return *rig.session;
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = m_config.workstation / name;
        // Binary mode keeps the line ends as given, which matters because the tests mix CR LF, a
        // lone LF and a lone CR. The stream closes on return, so the caller gets the path of a
        // finished file.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    // Gathers one field from top to end as display text, so numbers compare as strings such as
    // "2.5". It moves the table's current row and leaves it at the end.
    static std::vector<std::string> column(platform::Table& table, const std::string& field) {
        std::vector<std::string> values;
        for (table.goTop(); !table.eof(); table.skip()) {
            values.push_back(table.get(field).display());
        }
        return values;
    }
};

TEST_P(ShipFileLayoutsTest, TheLookupMatchesKeysWithoutRegardToCaseAndFallsBack) {
    core::Session& s = openSession();
    // An empty table is as good as none.
    EXPECT_EQ(shipping::shipFilesLayout(s, "STARSHIP", shipping::LayoutList::Import), "");
    // The list is split at commas, and blanks and line breaks around a name are dropped:
    // "ordernum, name ,\r\nemail" gives three clean names. The carrier is stored in mixed case and
    // looked up in capitals.
    appendRow(
        data(), "Ship_files_field_layouts",
        {{"carrier", Value("WindowBook")}, {"expfields", Value("ordernum, name ,\r\nemail")}});
    appendRow(data(), "Ship_files_field_layouts",
              {{"carrier", Value("STARSHIP")}, {"impfields", Value("")}});
    appendRow(data(), "Ship_files_field_layouts",
              {{"carrier", Value("fedex")}, {"impfields", Value("fg_odrnum,fg_trcknum")}});

    EXPECT_EQ(shipping::layoutOrBuiltIn(s, "WINDOWBOOK", shipping::LayoutList::Export,
                                        shipping::windowBookExportBuiltInFields()),
              (std::vector<std::string>{"ordernum", "name", "email"}));
    // The row's import list is empty: the built-in thirteen columns.
    EXPECT_EQ(shipping::layoutOrBuiltIn(s, "STARSHIP", shipping::LayoutList::Import,
                                        shipping::starshipBuiltInFields())
                  .size(),
              13U);
    EXPECT_EQ(shipping::layoutOrBuiltIn(s, "FEDEX", shipping::LayoutList::Import,
                                        shipping::fedexBuiltInFields()),
              (std::vector<std::string>{"fg_odrnum", "fg_trcknum"}));
    // No row exists for this carrier, so the built-in list comes back unchanged.
    EXPECT_EQ(shipping::layoutOrBuiltIn(s, "GENERIC", shipping::LayoutList::Import,
                                        shipping::genericImportBuiltInFields()),
              shipping::genericImportBuiltInFields());
}

// One conversion: the field definition gives name, type, width and decimals. The case name becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
struct ValueCase {
    const char* name;
    platform::FieldDef field;
    const char* text;
    Value expected;
};

class StagedValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StagedValueTest, ReadsTheValueAsTheFieldTakesIt) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(shipping::stagedValue(c.field, c.text), c.expected);
}

// Numbers are read from the front: " 1234567-1" skips the blank and stops at the hyphen, giving
// 1234567. Two decimals round "2.345" to 2.35. "1234.56" needs seven characters, too many for a
// width of 5, and becomes 0 rather than a cut number. Dates are taken as 20240305 or 2024-03-05;
// the slashed form and month 13 give an empty date. None of these inputs raises an error.
INSTANTIATE_TEST_SUITE_P(
    Values, StagedValueTest,
    ::testing::Values(
        ValueCase{"IntegerWithTrailingText",
                  {"ordernum", 'N', 10, 0},
                  " 1234567-1",
                  Value(int64_t{1234567})},
        ValueCase{"LettersOnlyReadZero", {"ordernum", 'N', 10, 0}, "ABC", Value(int64_t{0})},
        ValueCase{"DecimalRounded",
                  {"weight", 'N', 10, 2},
                  "2.345",
                  Value(Decimal::parseOrThrow("2.35"))},
        ValueCase{
            "NegativeNumber", {"weight", 'N', 10, 2}, "-1.5", Value(Decimal::parseOrThrow("-1.5"))},
        ValueCase{
            "TooWideForTheFieldReadsZero", {"shipcost", 'N', 5, 2}, "1234.56", Value(Decimal(0))},
        ValueCase{"EightDigitDate", {"shipdate", 'D', 8, 0}, "20240305", Value(Date(2024, 3, 5))},
        ValueCase{"IsoDate", {"shipdate", 'D', 8, 0}, "2024-03-05", Value(Date(2024, 3, 5))},
        ValueCase{"UnreadableDateIsEmpty", {"shipdate", 'D', 8, 0}, "03/05/2024", Value(Date())},
        ValueCase{"ImpossibleDateIsEmpty", {"shipdate", 'D', 8, 0}, "20241399", Value(Date())},
        ValueCase{"TextAsWritten", {"packer", 'C', 4, 0}, "JOE", Value("JOE")}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_P(ShipFileLayoutsTest, AFileIsReadByItsListAndTheCallersConditionDropsTheTitleLine) {
    core::Session& s = openSession();
    platform::Table& staging = shipping::createImpfile(s);
    // The title line reads "Order" as number 0, which the condition below rejects. The line for
    // 1001 has more values than the list has names, and the surplus is ignored. The last two lines
    // are short, and the final one ends in a lone CR.
    const auto file = writeFile("return.csv",
                                "Order,Tracking,Zone\r\n"
                                "\"1001\",\"1Z999 \",\"004\",2.5,extra,beyond,the,list,,,,,,,\r\n"
                                "\r\n"
                                "1002,\"TRACKING NUMBER FAR TOO LONG FOR ITS FIELD\"\n"
                                "1003\r");
    const shipping::ListReading read = shipping::readFileByList(
        staging, file, {"ordernum", "trackingno", "zone", "weight", "nosuchfield"},
        [](const platform::Record& row) { return platform::integerOf(row.get("ordernum")) > 0; });
    ASSERT_TRUE(read.ok) << read.error;
    // Three staged and one dropped make four of the five lines: the blank line counts as neither.
    EXPECT_EQ(read.staged, 3);
    EXPECT_EQ(read.dropped, 1);
    EXPECT_EQ(column(staging, "ordernum"), (std::vector<std::string>{"1001", "1002", "1003"}));
    // Text is cut to the field, here after 22 characters, and the blank after 1Z999 does not show.
    // Values missing from a short line leave text empty and the weight 0.
    EXPECT_EQ(column(staging, "trackingno"),
              (std::vector<std::string>{"1Z999", "TRACKING NUMBER FAR TO", ""}));
    EXPECT_EQ(column(staging, "zone"), (std::vector<std::string>{"004", "", ""}));
    EXPECT_EQ(column(staging, "weight"), (std::vector<std::string>{"2.5", "0", "0"}));
}

TEST_P(ShipFileLayoutsTest, AnUnbalancedQuoteOrAMissingFileStagesNothingAndNamesTheLine) {
    core::Session& s = openSession();
    platform::Table& staging = shipping::createImpfile(s);
    const auto file = writeFile("bad.csv", "1001,\"A\"\r\n1002,\"B\r\n1003,\"C\"\r\n");
    shipping::ListReading read =
        shipping::readFileByList(staging, file, {"ordernum", "trackingno"});
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("bad.csv"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("line 2"), std::string::npos) << read.error;
    EXPECT_EQ(staging.count(), 0);

    read = shipping::readFileByList(staging, m_config.workstation / "missing.csv", {"ordernum"});
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("missing.csv"), std::string::npos) << read.error;
    EXPECT_EQ(staging.count(), 0);
}

TEST_P(ShipFileLayoutsTest, APendingExceptionIsTakenOnceByTheUpdateThatAppliesIt) {
    core::Session& s = openSession();
    platform::Table& staging = shipping::createImpfile(s);
    // The record takes its layout from the staging table, and the same object is reused for the
    // second exception, so order 1002 also carries the tracking number and filler of 1001.
    platform::Record row(staging.schema());
    row.set("ordernum", Value(int64_t{1001}));
    row.set("trackingno", Value("1Z1"));
    row.set("filler1", Value("skip"));
    (void)shipping::recordImportException(s, row);
    row.set("ordernum", Value(int64_t{1002}));
    // A row whose file gave it a date in `imported` is not pending.
    row.set("imported", Value(Date(2024, 3, 1)));
    (void)shipping::recordImportException(s, row);

    platform::Table* exceptions = shipping::openImportExceptions(s);
    ASSERT_NE(exceptions, nullptr);
    exceptions->goTop();
    EXPECT_EQ(exceptions->get("comments").text(), " Could not lock customer record");
    EXPECT_FALSE(exceptions->get("imp_comp").logical());

    // Of the two recorded rows only 1001 returns, with its filler text intact.
    EXPECT_EQ(shipping::takeBackImportExceptions(s, staging), 1);
    staging.goTop();
    EXPECT_EQ(platform::integerOf(staging.get("ordernum")), 1001);
    EXPECT_EQ(staging.get("filler1").text(), "skip");
    // exc_recno ties the staged copy to its row in the exceptions table, and takeImportException
    // needs it to find that row.
    const int64_t recno = platform::integerOf(staging.get("exc_recno"));
    // The number must be above zero, since takeImportException also answers true for 0 and the
    // checks below would then prove nothing.
    ASSERT_GT(recno, 0);
    // Not taken until its own update commits: a second import sees it still pending.
    EXPECT_EQ(shipping::takeBackImportExceptions(s, shipping::createImpfile(s)), 1);
    // The first call marks the row and answers true; the second finds it already applied and
    // answers false. Record 0 stands for a staged row that came from no exception, so there is
    // nothing to claim and the answer is true.
    EXPECT_TRUE(shipping::takeImportException(s, recno));
    EXPECT_FALSE(shipping::takeImportException(s, recno));
    EXPECT_TRUE(shipping::takeImportException(s, 0));
    // Goes back to the row by number to see what taking it wrote: the import date, the completed
    // flag and the time, all from the fixture's clock.
    exceptions->go(recno);
    EXPECT_EQ(exceptions->get("imported").date(), Date(2024, 3, 5));
    EXPECT_TRUE(exceptions->get("imp_comp").logical());
    EXPECT_EQ(exceptions->get("impaptdt").dateTime(),
              platform::DateTime(Date(2024, 3, 5), 14, 7, 9));
    platform::Table& again = shipping::createImpfile(s);
    EXPECT_EQ(shipping::takeBackImportExceptions(s, again), 0);
}

// Two workstations that took back the same pending row at once: exactly one of them gets to
// apply it.
TEST_P(ShipFileLayoutsTest, TwoImportsAtOnceTakeAPendingRowOnce) {
    int64_t recno = 0;
    {
        core::Session& s = openSession();
        platform::Record row(shipping::createImpfile(s).schema());
        row.set("ordernum", Value(int64_t{1001}));
        recno = shipping::recordImportException(s, row);
    }
    ASSERT_GT(recno, 0);
    // The workstations report through files in this folder, which the parent counts afterwards.
    const std::string flags = (m_config.workstation / "taken").string();
    std::filesystem::create_directories(flags);
    inChildWorkstations(2, [&](ChildWorkstation& w, int index) {
        platform::Table& staging = shipping::createImpfile(w.session);
        // One that starts after the other applied the row finds nothing pending.
        if (shipping::takeBackImportExceptions(w.session, staging) == 0) {
            return 0;
        }
        staging.goTop();
        // Both may have staged the same row by now, so the answer here, not the earlier count,
        // decides who applies it.
        if (shipping::takeImportException(
                w.session, platform::integerOf(staging.get(shipping::kExceptionRecnoField)))) {
            // The file is named by the workstation's index, so two winners would leave two files
            // and the count would show 2 instead of one overwriting the other.
            std::ofstream(flags + "/" + std::to_string(index)) << "taken";
        }
        return 0;
    });
    int taken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(flags)) {
        (void)entry;
        ++taken;
    }
    EXPECT_EQ(taken, 1);
    // Opens the exceptions table directly from the data set to confirm that the winner's mark was
    // stored.
    auto exceptions = data().open(*m_registry.find("Ship_import_exceptions"), "x");
    exceptions->goTop();
    EXPECT_TRUE(exceptions->get("imp_comp").logical());
}

QUORVANE_INSTANTIATE_ENGINES(ShipFileLayoutsTest);

}  // namespace
}  // namespace quorvane::testing
