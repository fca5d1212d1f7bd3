/*
 * Fills a small data set for each test and checks which shipped orders the report lists, in what
 * order and with what sums and names. The helpers write rows straight into the tables, live or of
 * an archived year, and have to run before preview() or print(), which do the reading. The results
 * are then compared in three places: lastRows(), the print requests the test rig recorded, and the
 * messages the user was shown.
 */
#include "shipping/shipping_report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quick_mark_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using shipping::ShippedOrderLine;
using shipping::ShippingReport;

class ShippingReportTest : public ShippingFilesTest {
protected:
    void SetUp() override {
        ShippingFilesTest::SetUp();
        addCustomer(1, "Ann", "Able", "NY");
        addMethod(1, "ups ground");
        addMethod(2, "Air");
        // Source 4 is the only one added, so an order with source 77 points at nothing.
        appendRow(data(), "source", {{"src_num", Value(int64_t{4})}, {"src_name", Value("Web")}});
    }

    /// A shipped order of customer 1 (`table` of the live data set or of a year).
    void shippedOrder(platform::Database& db, int64_t ordernum, Date shipped, int64_t via,
                      const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"custnum", Value(int64_t{1})},
                         {"fxshipdate", Value(shipped)},
                         {"shipvia", Value(via)},
                         {"odr_source", Value(int64_t{4})},
                         {"shiptrack", Value("T" + std::to_string(ordernum))},
                         {"shipcost", Value(Decimal::parseOrThrow("5.10"))},
                         {"weight", Value(Decimal::parseOrThrow("1.25"))}};
        // A field in `more` replaces the default of the same name where it stands, otherwise it is
        // appended, so no column is given twice. An empty shiptrack takes the place of "T11",
        // while odr_status, which has no default, becomes a ninth field.
        for (const auto& field : more) {
            for (auto& have : fields) {
                if (have.first == field.first) {
                    have.second = field.second;
                }
            }
            bool there = false;
            for (const auto& have : fields) {
                there = there || have.first == field.first;
            }
            if (!there) {
                fields.push_back(field);
            }
        }
        appendRow(db, "orders", fields);
    }
    // Packages go to the live data set only; fd_orderno ties them to their order.
    void package(int64_t ordernum, const std::string& track, const char* cost, const char* weight) {
        appendRow(data(), "fdxtknos",
                  {{"fd_orderno", Value(ordernum)},
                   {"fd_trackno", Value(track)},
                   {"fd_shpcost", Value(Decimal::parseOrThrow(cost))},
                   {"fd_weight", Value(Decimal::parseOrThrow(weight))}});
    }
    // Lists the year in ordrhist and creates an empty orders table in its folder. The caller fills
    // that table through the returned reference.
    platform::Database& archiveYear(int year) {
        appendRow(data(), "ordrhist",
                  {{"year", Value(year)}, {"dirname", Value(std::to_string(year))}});
        platform::Database& db = *store().yearFolder("maindata", year);
        db.createTable(store().registry().get("orders"));
        return db;
    }
    static std::vector<int64_t> orderNumbers(const std::vector<ShippedOrderLine>& rows) {
        std::vector<int64_t> found;
        for (const ShippedOrderLine& row : rows) {
            found.push_back(row.ordernum);
        }
        return found;
    }
};

TEST_P(ShippingReportTest, EachOrderShowsItsPackagesSumsAndItsMethodAndSource) {
    // The same day as the rig's clock, so the report's default range of Today covers these orders
    // without any date being set.
    const Date day(2024, 3, 5);
    shippedOrder(data(), 10, day, 1);
    package(10, "P10A", "2.00", "0.50");
    package(10, "P10B", "3.00", "0.25");
    // Without a tracking number of its own, the order must show P11A alone, with no separator in
    // front.
    shippedOrder(data(), 11, day, 1, {{"shiptrack", Value("")}});
    package(11, "P11A", "1.00", "1.00");
    shippedOrder(data(), 12, day, 9);                                        // method gone
    shippedOrder(data(), 13, day, 2, {{"odr_status", Value("D")}});          // cancelled
    shippedOrder(data(), 14, day, 2, {{"custnum", Value(int64_t{88})}});     // no customer
    shippedOrder(data(), 15, day, 2, {{"odr_source", Value(int64_t{77})}});  // source unknown
    core::Session& s = begin();
    ShippingReport screen(s);
    EXPECT_EQ(screen.begdate(), day);
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    screen.preview();
    const std::vector<ShippedOrderLine>& rows = screen.lastRows();
    // Ship date, then the method name in capitals ("AIR" < "SMNUM..." < "UPS GROUND").
    ASSERT_EQ(orderNumbers(rows), (std::vector<int64_t>{15, 12, 10, 11}));
    // The order's own number comes first, then its packages, parted by carriage returns. Cost is
    // 5.10 + 2.00 + 3.00 = 10.10 and weight 1.25 + 0.50 + 0.25 = 2.00.
    EXPECT_EQ(rows[2].track_nos, "T10\rP10A\rP10B");
    EXPECT_EQ(rows[2].shpng_actl.toString(2), "10.10");
    EXPECT_EQ(rows[2].weight_ttl.toString(2), "2.00");
    EXPECT_EQ(rows[2].ship_meth, "ups ground");
    EXPECT_EQ(rows[2].src_name, "Web");
    EXPECT_EQ(rows[2].lastname, "Able");
    EXPECT_EQ(rows[3].track_nos, "P11A");
    EXPECT_EQ(rows[3].shpng_actl.toString(2), "6.10");
    EXPECT_EQ(rows[1].ship_meth, "SMNUM Not Found");
    EXPECT_EQ(rows[0].src_name, "");
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "shipping_report");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
    // The printout groups by source, then method.
    std::vector<int64_t> printed;
    for (const platform::Record& row : report.records) {
        printed.push_back(platform::integerOf(row.get("ordernum")));
    }
    // Order 15 leads because its empty source name sorts before "Web"; the other three share that
    // source and follow by method.
    EXPECT_EQ(printed, (std::vector<int64_t>{15, 12, 10, 11}));
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_P(ShippingReportTest, ARangeAcrossTheYearEndReadsBothArchivedYears) {
    platform::Database& y2022 = archiveYear(2022);
    platform::Database& y2023 = archiveYear(2023);
    // A listed year outside the range, whose empty table must add nothing.
    archiveYear(2019);
    shippedOrder(y2023, 30, Date(2023, 1, 10), 1);
    shippedOrder(y2023, 31, Date(2023, 1, 11), 1);  // after
    // Inside the range, yet expected to be missing: an archived order with an unknown source is
    // dropped, while the live order 15 of the test above is kept with an empty name.
    shippedOrder(y2023, 32, Date(2023, 1, 2), 1,
                 {{"odr_source", Value(int64_t{77})}});  // no source
    shippedOrder(y2022, 20, Date(2022, 12, 12), 1);
    shippedOrder(y2022, 21, Date(2022, 12, 11), 1);   // before
    shippedOrder(data(), 40, Date(2022, 12, 31), 2);  // still live
    core::Session& s = begin();
    ShippingReport screen(s);
    // Both ends count: orders 20 and 30 lie exactly on them, 21 and 31 one day outside. Setting a
    // date by hand also turns the range into Custom.
    screen.setBegdate(Date(2022, 12, 12));
    screen.setEnddate(Date(2023, 1, 10));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.print();
    // Live and archived rows are merged by ship date: 12/12, 12/31, then 1/10.
    EXPECT_EQ(orderNumbers(screen.lastRows()), (std::vector<int64_t>{20, 40, 30}));
    EXPECT_EQ(m_rig->reports.requests().back().output,
              platform::ReportRequest::Output::PrintDialog);
}

TEST_P(ShippingReportTest, AllTakesEveryYearAndOrdersTrackedWithoutAShipDate) {
    platform::Database& y2019 = archiveYear(2019);
    shippedOrder(y2019, 19, Date(2019, 6, 1), 1);
    shippedOrder(data(), 50, Date(), 1);  // a tracking number, no ship date
    shippedOrder(data(), 51, Date(), 1, {{"shiptrack", Value("")}});  // neither: not shipped
    shippedOrder(data(), 52, Date(2024, 3, 6), 1);                    // after today
    core::Session& s = begin();
    ShippingReport screen(s);
    screen.chooseRange(core::ReportRange::All);
    EXPECT_TRUE(screen.begdate().isEmpty());
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    screen.preview();
    // Order 50 comes first since an empty date sorts before any real one; 52 falls after the end
    // date, which All still sets to today.
    EXPECT_EQ(orderNumbers(screen.lastRows()), (std::vector<int64_t>{50, 19}));

    // With a begin date the order without a ship date is left out.
    screen.setBegdate(Date(1980, 1, 1));
    screen.preview();
    EXPECT_EQ(orderNumbers(screen.lastRows()), (std::vector<int64_t>{19}));
}

TEST_P(ShippingReportTest, AnEmptyEndDateNoRowsAndNoArchiveListAreSaid) {
    core::Session& s = begin();
    ShippingReport screen(s);
    screen.setEnddate(Date());
    screen.preview();
    // The refused preview asks for the focus on the end date; the next one, with a date, must
    // clear that again.
    EXPECT_TRUE(screen.focusOnEnd());
    screen.setEnddate(Date(2024, 3, 5));
    screen.preview();
    EXPECT_FALSE(screen.focusOnEnd());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Please enter an END date before previewing/printing.",
                                        "No data was found for the selected date range."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());

    // This data set lacks the ordrhist table, so the list of archived years cannot be opened.
    fullDataSet("noyears", {"ordrhist"});
    shippedOrder(*store().dataSet("noyears"), 60, Date(2024, 3, 5), 1);
    appendRow(*store().dataSet("noyears"), "cust",
              {{"custnum", Value(int64_t{1})}, {"lastname", Value("Able")}});
    // From here m_rig stands for the new session, and messages() no longer holds the two texts
    // checked above.
    m_rig = &newDataSetSession("noyears");
    readySession(*m_rig->session);
    ShippingReport other(*m_rig->session);
    other.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"});
    // The missing list costs only the archived years; the live order is still reported.
    EXPECT_EQ(orderNumbers(other.lastRows()), std::vector<int64_t>{60});
}

QUORVANE_INSTANTIATE_ENGINES(ShippingReportTest);

}  // namespace
}  // namespace quorvane::testing
