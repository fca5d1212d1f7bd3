/*
 * Checks how packers are chosen and how their orders are counted per date, over the live orders
 * table and the archived year folders. Tests fill the tables first, then open a session, build the
 * screen on it, toggle packers by row, set the dates and call print() or preview(). The counts are
 * read back from lastReport(), where a position in a row's counts matches the same position in
 * columnTitles(). Messages, waits and notices are checked through the fixture.
 */
#include "printing/packer_report.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using printing::PackerProd;
using printing::PackerReportRow;

class PackerReportTest : public DataSetScreenTest {
protected:
    // The leading zero makes text order equal number order up to 99, so row n of the list is
    // packer n + 1; without it P10 would sort before P2.
    void addPackers(int count) {
        for (int n = 1; n <= count; ++n) {
            const std::string id = "P" + std::string(n < 10 ? "0" : "") + std::to_string(n);
            appendRow(data(), "packer", {{"packer", Value(id)}, {"packname", Value("Name " + id)}});
        }
    }
    // An empty status makes an order that counts; the tests pass "D" for one that must be left
    // out.
    void addOrder(platform::Database& db, int64_t ordernum, const char* packer, Date date,
                  const char* status = "") {
        appendRow(db, "orders",
                  {{"ordernum", Value(ordernum)},
                   {"packer", Value(packer)},
                   {"odr_date", Value(date)},
                   {"odr_status", Value(status)}});
    }
    // An archived year needs two things: a row in the main data set's ordrhist naming the year and
    // its folder, and an orders table in that folder's database. The table starts empty, and
    // callers fill it through the returned reference.
    platform::Database& archiveYear(int year) {
        appendRow(data(), "ordrhist",
                  {{"year", Value(year)}, {"dirname", Value(std::to_string(year))}});
        platform::Database& db = *store().yearFolder("maindata", year);
        db.createTable(store().registry().get("orders"));
        return db;
    }
    // Builds an expected row from counts in column order: {0, 5} means none for the first chosen
    // packer and five for the second. Columns not given keep their default.
    static PackerReportRow row(Date date, std::vector<int64_t> counts) {
        PackerReportRow r;
        r.packdate = date;
        for (size_t n = 0; n < counts.size(); ++n) {
            r.counts[n] = counts[n];
        }
        return r;
    }
    // Sees shown rows only, so while the only-selected filter is on it can't tell about hidden
    // ones.
    static std::vector<std::string> chosen(const PackerProd& screen) {
        std::vector<std::string> ids;
        for (const printing::PackerRow& r : screen.shownRows()) {
            if (r.include) {
                ids.push_back(r.packer);
            }
        }
        return ids;
    }
};

TEST_P(PackerReportTest, TheListHoldsAtMostFifteenChosenPackers) {
    addPackers(20);
    core::Session& s = begin();
    PackerProd screen(s);
    EXPECT_EQ(screen.shownRows().size(), 20u);
    EXPECT_EQ(PackerProd::rowText(screen.shownRows()[0]), "No    P01    Name P01");
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.range(), core::ReportRange::Today);

    // Twenty packers are over the limit, and the request is refused as a whole: no row is
    // switched, not even the first fifteen.
    screen.allYes();
    EXPECT_EQ(messages(), std::vector<std::string>{"Maximum 15 packers exceeded."});
    EXPECT_EQ(chosen(screen), std::vector<std::string>{});

    // Toggles 0 to 14 succeed and the sixteenth is refused, which adds the second message and
    // leaves P01 to P15 chosen.
    for (int n = 0; n < 16; ++n) {
        screen.toggle(n);
    }
    EXPECT_EQ(messages(), (std::vector<std::string>{"Maximum 15 packers exceeded.",
                                                    "Maximum 15 packers exceeded."}));
    const std::vector<std::string> first15 = chosen(screen);
    ASSERT_EQ(first15.size(), 15u);
    EXPECT_EQ(first15.back(), "P15");

    screen.setOnlySelected(true);
    EXPECT_EQ(screen.shownRows().size(), 15u);
    // The index counts shown rows, not all packers. With the filter on, the switched-off row
    // leaves at once, so P02 moves up to index 0.
    screen.toggle(0);  // the first shown row: P01 goes back to "No "
    EXPECT_EQ(screen.shownRows().size(), 14u);
    EXPECT_EQ(screen.shownRows()[0].packer, "P02");
    screen.setOnlySelected(false);
    screen.allNo();
    EXPECT_EQ(chosen(screen), std::vector<std::string>{});
    finish();
}

TEST_P(PackerReportTest, CountsLiveAndArchivedOrdersPerPackerAndDate) {
    // BOB is stored before AMY on purpose: the list sorts by id, so row 0 is AMY and row 1 is BOB
    // in the toggles below.
    appendRow(data(), "packer", {{"packer", Value("BOB")}, {"packname", Value("Bob")}});
    appendRow(data(), "packer", {{"packer", Value("AMY")}, {"packname", Value("Amy")}});
    appendRow(data(), "packer", {{"packer", Value("CAL")}, {"packname", Value("Cal")}});
    // Live: three of Bob's on 01/02/2024 (one keyed in small letters), one cancelled, one
    // of Amy's; one of Cal's, who is not chosen.
    addOrder(data(), 1, "BOB", Date(2024, 1, 2));
    addOrder(data(), 2, "bob", Date(2024, 1, 2));
    addOrder(data(), 3, "Bob", Date(2024, 1, 2));
    addOrder(data(), 4, "BOB", Date(2024, 1, 2), "D");
    addOrder(data(), 5, "AMY", Date(2024, 1, 3));
    addOrder(data(), 6, "CAL", Date(2024, 1, 3));
    addOrder(data(), 7, "BOB", Date(2024, 2, 1));  // after the range
    // Archived: two more of Bob's on 01/02/2024 and one in December of the year before.
    platform::Database& y2024 = archiveYear(2024);
    addOrder(y2024, 11, "BOB", Date(2024, 1, 2));
    addOrder(y2024, 12, "bob", Date(2024, 1, 2));
    platform::Database& y2023 = archiveYear(2023);
    addOrder(y2023, 21, "BOB", Date(2023, 12, 30));
    addOrder(y2023, 22, "AMY", Date(2023, 12, 30), "D");
    platform::Database& y2022 = archiveYear(2022);
    // The order's date lies within the range but its folder's year does not. If the folder were
    // opened, a row for 12/31/2023 would appear in the report.
    addOrder(y2022, 31, "BOB", Date(2023, 12, 31));  // a year outside the range is not read

    core::Session& s = begin();
    PackerProd screen(s);
    screen.toggle(0);  // AMY
    screen.toggle(1);  // BOB
    screen.setBegdate(Date(2023, 12, 1));
    screen.setEnddate(Date(2024, 1, 31));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.print();
    // For 01/02/2024, three live orders in any letter case plus two archived ones make 5; the "D"
    // order is skipped. Live and archived counts for a date share one row, and rows run by date.
    EXPECT_EQ(screen.lastReport(), (std::vector<PackerReportRow>{row(Date(2023, 12, 30), {0, 1}),
                                                                 row(Date(2024, 1, 2), {0, 5}),
                                                                 row(Date(2024, 1, 3), {1, 0})}));
    EXPECT_EQ(screen.columnTitles()[0], "Amy (AMY)");
    EXPECT_EQ(screen.columnTitles()[1], "Bob (BOB)");
    EXPECT_EQ(screen.columnTitles()[2], "");
    const platform::ShownEntry loading{platform::ShownKind::Wait, "Loading Archived Data ..."};
    // Two year folders are read, yet the wait message is shown once, and it is gone by the end.
    EXPECT_EQ(std::count(ui().shown().begin(), ui().shown().end(), loading), 1);
    EXPECT_EQ(ui().currentWait(), std::nullopt);
    ASSERT_FALSE(ui().shown().empty());
    EXPECT_EQ(ui().shown().back().text, " Report is not complete.   Sorry for the inconvience... ");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(ui().noticeTimes(), std::vector<std::chrono::milliseconds>{std::chrono::seconds(6)});
    EXPECT_EQ(s.area("packerrpt"), nullptr);
    EXPECT_EQ(s.area("packerprd"), nullptr);
    // The result stays in lastReport(); nothing is sent to a report service, whether or not the
    // session has one.
    EXPECT_EQ(s.context().reports() != nullptr ? m_rig->reports.requests().size() : 0u, 0u);
    finish();
}

TEST_P(PackerReportTest, EmptyDatesCountFromNineteenEightyToToday) {
    appendRow(data(), "packer", {{"packer", Value("BOB")}, {"packname", Value("Bob")}});
    addOrder(data(), 1, "BOB", Date(1980, 1, 1));
    addOrder(data(), 2, "BOB", Date(2024, 3, 5));
    addOrder(data(), 3, "BOB", Date(2024, 3, 6));
    platform::Database& y1990 = archiveYear(1990);
    addOrder(y1990, 11, "BOB", Date(1990, 6, 1));
    core::Session& s = begin();
    PackerProd screen(s);
    screen.toggle(0);
    // Empty dates are filled in on the screen itself: the first day of 1980 and today. Both ends
    // are inclusive, so the orders on those two days count and the one dated 03/06/2024 does not.
    screen.setBegdate(Date());
    screen.setEnddate(Date());
    screen.preview();
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.lastReport(),
              (std::vector<PackerReportRow>{row(Date(1980, 1, 1), {1}), row(Date(1990, 6, 1), {1}),
                                            row(Date(2024, 3, 5), {1})}));
    finish();
}

TEST_P(PackerReportTest, NoPackerNoOrdersOrNoYearListAreTold) {
    appendRow(data(), "packer", {{"packer", Value("BOB")}, {"packname", Value("Bob")}});
    {
        core::Session& s = begin();
        PackerProd screen(s);
        screen.print();
        EXPECT_EQ(messages(), std::vector<std::string>{"You must select at least one packer."});
        EXPECT_TRUE(screen.focusOnList());
        screen.toggle(0);
        // With a packer chosen but no orders stored, the run ends with a message, an empty report
        // and no timed notice.
        screen.print();
        EXPECT_EQ(messages(), (std::vector<std::string>{"You must select at least one packer.",
                                                        "No matching records found."}));
        EXPECT_EQ(screen.lastReport(), std::vector<PackerReportRow>{});
        EXPECT_TRUE(ui().noticeTimes().empty());
        finish();
    }
    fullDataSet("noyears", {"ordrhist"});
    appendRow(*store().dataSet("noyears"), "packer",
              {{"packer", Value("BOB")}, {"packname", Value("Bob")}});
    addOrder(*store().dataSet("noyears"), 1, "BOB", Date(2024, 3, 5));
    // The fixture's helpers read from m_rig, so it is pointed at the new session; messages() then
    // starts empty and holds only this run's error.
    m_rig = &newDataSetSession("noyears");
    PackerProd screen(*m_rig->session);
    screen.chooseRange(core::ReportRange::All);
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    screen.toggle(0);
    screen.print();
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"});
    // A year list that can't be opened costs only the archived counts: the error is told and the
    // live order is still reported.
    EXPECT_EQ(screen.lastReport(), std::vector<PackerReportRow>{row(Date(2024, 3, 5), {1})});
}

QUORVANE_INSTANTIATE_ENGINES(PackerReportTest);

}  // namespace
}  // namespace quorvane::testing
