// The SoundScan export over the operations fixture: the default week, the selection and set
// expansion, the file byte for byte, the refusals (no folder, no rows, a count the trailer
// cannot hold).
#include "reports/operations/soundscan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "reports/operations/operations_fixture.h"
#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::SoundScanScreen;
using Rows = std::vector<std::string>;

class SoundScanTest : public OperationsReportTest {
protected:
    void SetUp() override {
        OperationsReportTest::SetUp();
        auto datacfg = data().open(store().registry().get("datacfg"), "datacfg_soundscan");
        datacfg->goTop();
        datacfg->replace("soundscan", Value(m_folder.path().string()));
    }
    std::filesystem::path file() const { return m_folder.path() / "SOUNDSCAN_REPORT.TXT"; }
    TempDir m_folder;
};

TEST(SoundScanWeek, RunsMondayToSundayOfThePreviousWeek) {
    const std::vector<std::pair<Date, core::DateRange>> cases = {
        {Date(2005, 4, 14), {Date(2005, 4, 4), Date(2005, 4, 10)}},   // a Thursday
        {Date(2005, 4, 17), {Date(2005, 4, 11), Date(2005, 4, 17)}},  // a Sunday
        {Date(2005, 4, 11), {Date(2005, 4, 4), Date(2005, 4, 10)}},   // a Monday
        {Date(2005, 4, 16), {Date(2005, 4, 4), Date(2005, 4, 10)}},   // a Saturday
    };
    for (const auto& [today, week] : cases) {
        EXPECT_EQ(reports::operations::soundscanWeek(today), week) << today.toMdy();
    }
}

TEST_P(SoundScanTest, TheWeeksFileMatchesItsGoldenFile) {
    core::Session& s = open();
    SoundScanScreen screen(s);
    // Tuesday 03/05/2024: Monday 02/26 to Sunday 03/03.
    EXPECT_EQ(screen.begdate(), Date(2024, 2, 26));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 3));
    EXPECT_EQ(screen.exportFolder(), m_folder.path().string());
    ui().expectYesNo("Print Soundscan Summary Report?", true);
    screen.exportFile();
    EXPECT_EQ(messages(), Rows{"SoundScan data exported."});
    // 2003's three units (its 'A' line left out), 2004's refund of -2 as two "R" records, the
    // set 2009 as two units of SKU-A (its MERCH component and the MERCH line left out), 2010
    // without a source key; the ZIP code 12345-6789 cut to 12345, a summary row of its own.
    EXPECT_EQ(readFile(file()), readFile(std::filesystem::path(QUORVANE_TEST_DATA_DIR) /
                                         "soundscan_week.expected"));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto& printed = m_rig->reports.requests().at(0);
    EXPECT_EQ(printed.layout, "soundscan_report");
    Rows summary;
    for (const platform::Record& row : printed.records) {
        summary.push_back(platform::alltrim(platform::textOf(row.get("sku"))) + "|" +
                          platform::alltrim(platform::textOf(row.get("zipcode"))) + "|" +
                          platform::textOf(row.get("odr_type")) + "|" +
                          std::to_string(platform::integerOf(row.get("quanto"))));
    }
    EXPECT_EQ(summary, (Rows{"SKU-A|12345|S|3", "SKU-A|12345-6789|R|-2", "SKU-A|12345-6789|S|2",
                             "SKU-A|97301|S|1"}));
    finish();
}

TEST_P(SoundScanTest, RefusalsWriteNoFile) {
    core::Session& s = open();
    SoundScanScreen screen(s);
    // No folder: the message, the focus on "Select Directory".
    ui().expectChooseFolder(std::nullopt, "Place export file:");
    screen.selectDirectory();
    screen.exportFile();
    EXPECT_TRUE(screen.focusOnSelectDirectory());
    ui().expectChooseFolder(m_folder.path().string(), "Place export file:");
    screen.selectDirectory();
    // No line shipped in the range.
    screen.setBegdate(Date(2023, 1, 1));
    screen.setEnddate(Date(2023, 1, 31));
    screen.exportFile();
    // 100,000 units in one line: more than the trailer counts.
    appendRow(data(), "items",
              {{"ordernum", Value(int64_t{2010})}, {"item", Value("A100")},
               {"quanto", Value(int64_t{99'992})},
               {"it_unlist", Value(platform::Decimal::parseOrThrow("1.00"))}});
    screen.setBegdate(Date(2024, 2, 26));
    screen.setEnddate(Date(2024, 3, 3));
    ui().expectYesNo("Print Soundscan Summary Report?", false);
    screen.exportFile();
    EXPECT_EQ(messages(), (Rows{"Please select an export directory.", "No matching transactions found.",
                                std::string(reports::operations::kSoundScanTooMany)}));
    EXPECT_FALSE(std::filesystem::exists(file()));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SoundScanTest);

}  // namespace
}  // namespace quorvane::testing
