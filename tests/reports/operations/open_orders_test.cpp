// Open Orders over the operations fixture plus printed, batched and archived orders of its
// own: the four options with their date fields and year rules, the empty begin and end
// dates, a data set without `ordrhist`, the spreadsheet copies (one row per batch, or every
// order with its ship method's name, every row however many) and the layout on paper.
#include "reports/operations/open_orders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "reports/operations/order_reports_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::OpenOrdersChoice;
using reports::operations::OpenOrdersScreen;
using Rows = std::vector<std::string>;

// On top of the fixture (today 03/05/2024), packing slips (psprtdate) and print batches
// (psbatchnum), ship methods 1 "UPS Ground" and 2 "Parcel Post":
//   2001 total 30.00, no slip                       2003 slip 02/20 batch 7, shipped 02/27
//   2007 slip 02/27 batch 7, tracking, no ship date      with tracking 1Z2003, total 35.00
//   2009 slip 02/28 batch 8, sent to POS 03/01      2007 total 5.00
//   2004 (refund) and 2006 (cancelled) slip 03/01 batch 8
//   2012 S Adams  03/04 slip 03/04 batch 8 total 12.50 via 1, status "03/04/24 Printed"
//   2013 S Baker  03/03 slip 03/04 batch 7 total 20.00 via 2
//   2014 unprocessed, 2015 type E, 2016 status E, 2018 customer 99 (none): slip 03/04 b 8
//   2017 S Cole, processed, no order date, no slip
// Archived: 2023 holds 1901 S Cole 12/20/2023 slip 01/03/2024 batch 7 total 15.00, 1902 S
// Adams 11/01/2023 no slip total 8.00, 1903 R slip 01/03/2024; 2022 holds 1801 S Baker
// 05/01/2022 no slip.
class OpenOrdersTest : public OrderReportTest {
protected:
    void SetUp() override {
        OrderReportTest::SetUp();
        setOrder(2001, {{"odr_total", money("30.00")}});
        setOrder(2003, {{"psprtdate", Value(Date(2024, 2, 20))},
                        {"psbatchnum", num(7)},
                        {"shiptrack", Value("1Z2003")},
                        {"odr_total", money("35.00")}});
        setOrder(2007, {{"psprtdate", Value(Date(2024, 2, 27))},
                        {"psbatchnum", num(7)},
                        {"odr_total", money("5.00")}});
        setOrder(2009, {{"psprtdate", Value(Date(2024, 2, 28))},
                        {"psbatchnum", num(8)},
                        {"senttopos", Value(Date(2024, 3, 1))}});
        for (int64_t never : {2004, 2006}) {
            setOrder(never, {{"psprtdate", Value(Date(2024, 3, 1))}, {"psbatchnum", num(8)}});
        }
        platform::Database& db = data();
        const Date slip(2024, 3, 4);
        order(db, 2012, 1, Date(2024, 3, 4), slip, 8,
              {{"odr_total", money("12.50")},
               {"shipvia", num(1)},
               {"odrstatus", Value("03/04/24 Printed")}});
        order(db, 2013, 2, Date(2024, 3, 3), slip, 7,
              {{"odr_total", money("20.00")}, {"shipvia", num(2)}});
        order(db, 2014, 1, Date(2024, 3, 4), slip, 8, {{"processed", Value(false)}});
        order(db, 2015, 1, Date(2024, 3, 4), slip, 8, {{"odr_type", Value("E")}});
        order(db, 2016, 1, Date(2024, 3, 4), slip, 8, {{"odr_status", Value("E")}});
        order(db, 2018, 99, Date(2024, 3, 4), slip, 8);
        order(db, 2017, 3, Date(), Date(), 0);
        platform::Database& y2023 = archiveYear(2023);
        order(y2023, 1901, 3, Date(2023, 12, 20), Date(2024, 1, 3), 7,
              {{"odr_total", money("15.00")}});
        order(y2023, 1902, 1, Date(2023, 11, 1), Date(), 0, {{"odr_total", money("8.00")}});
        order(y2023, 1903, 1, Date(2023, 11, 2), Date(2024, 1, 3), 7, {{"odr_type", Value("R")}});
        platform::Database& y2022 = archiveYear(2022);
        order(y2022, 1801, 2, Date(2022, 5, 1), Date(), 0);
    }

    void order(platform::Database& db, int64_t ordernum, int64_t custnum, Date ordered,
               Date slip, int64_t batch, Fields more = {}) {
        more.insert(more.begin(), {{"ordernum", num(ordernum)},
                                   {"custnum", num(custnum)},
                                   {"odr_date", Value(ordered)},
                                   {"psprtdate", Value(slip)},
                                   {"psbatchnum", num(batch)}});
        OrderReportTest::order(db, std::move(more));
    }

    core::Session& openReport() {
        core::Session& s = open();
        s.arrays.shiparr = {{Value("UPS Ground"), Value(platform::Decimal(1))},
                            {Value("Parcel Post"), Value(platform::Decimal(2))}};
        return s;
    }

    /// The last layout run's rows as "batch ordernum".
    Rows printed() {
        const auto& runs = m_rig->reports.requests();
        return runs.empty() ? Rows{} : runLines(runs.back(), {"psbatchnum", "ordernum"});
    }
};

struct OptionCase {
    const char* name;
    OpenOrdersChoice choice;
    bool opening;      // the dates as the screen opens (begin empty, end today)
    Date begin, end;   // otherwise these
    Rows rows;         // "psbatchnum ordernum" in bnordernum order
    Date shownBegin;   // the begin date after the run
};

// Each option's date field and marks; live rows by the live dates (an empty begin has no
// lower bound, an empty end passes only empty dates), archived years from 1980-01-01 to
// today when a date was empty; every year for the packing-slip options, the range's years
// for "No packing slip printed".
TEST_P(OpenOrdersTest, OptionsSelectTheirOrdersLiveAndArchived) {
    const std::vector<OptionCase> cases = {
        {"PrintedNotShippedAtOpening", OpenOrdersChoice::PrintedNotShipped, true, {}, {},
         {"7|1901", "7|2013", "8|2012"}, Date(1980, 1, 1)},
        {"NotSentToPosAtOpeningTakesUnprintedLiveOrders", OpenOrdersChoice::NotSentToPos, true,
         {}, {},
         {"0|2001", "0|2002", "0|2008", "0|2010", "0|2011", "0|2017", "7|1901", "7|2003",
          "7|2007", "7|2013", "8|2012"},
         Date(1980, 1, 1)},
        {"ShippedNotSentNeedsShipDateAndTracking", OpenOrdersChoice::ShippedNotSentToPos, false,
         Date(2024, 2, 1), Date(2024, 3, 5), {"7|2003"}, Date(2024, 2, 1)},
        {"NoSlipByOrderDateOverTheRangesYears", OpenOrdersChoice::NoPackingSlip, false,
         Date(1980, 1, 1), Date(2024, 3, 5),
         {"0|1801", "0|1902", "0|2001", "0|2002", "0|2008", "0|2010", "0|2011"},
         Date(1980, 1, 1)},
        {"SlipPrintedInJanuaryOfAnOrderArchivedIn2023", OpenOrdersChoice::PrintedNotShipped,
         false, Date(2024, 1, 1), Date(2024, 1, 31), {"7|1901"}, Date(2024, 1, 1)},
        {"NoSlipInJanuaryReadsNo2023Folder", OpenOrdersChoice::NoPackingSlip, false,
         Date(2024, 1, 1), Date(2024, 1, 31), {"0|2001", "0|2011"}, Date(2024, 1, 1)},
        {"EmptyEndPassesEmptyLiveDatesOnly", OpenOrdersChoice::NoPackingSlip, false, Date(),
         Date(), {"0|1801", "0|1902", "0|2017"}, Date(1980, 1, 1)},
    };
    core::Session& s = openReport();
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_rig->reports.clear();
        OpenOrdersScreen screen(s);
        EXPECT_EQ(screen.begdate(), Date());
        EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
        EXPECT_EQ(screen.range(), core::ReportRange::All);
        screen.setIncludeorders(c.choice);
        if (!c.opening) {
            screen.setBegdate(c.begin);
            screen.setEnddate(c.end);
        }
        screen.preview();
        EXPECT_EQ(printed(), c.rows);
        EXPECT_EQ(screen.begdate(), c.shownBegin);
        EXPECT_EQ(screen.enddate(), c.end.isEmpty() ? Date(2024, 3, 5) : c.end);
        EXPECT_EQ(screen.range(), c.opening ? core::ReportRange::All : core::ReportRange::Custom);
        ASSERT_EQ(m_rig->reports.requests().size(), 1U);
        const platform::RecordedReport& run = m_rig->reports.requests()[0];
        EXPECT_EQ(run.layout, "openodrs");
        EXPECT_EQ(run.output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(run.values.at("includeorders").text(),
                  std::string(reports::operations::openOrdersCaption(c.choice)));
        // Every row counts 1.
        for (const std::string& count : runLines(run, {"count"})) {
            EXPECT_EQ(count, "1");
        }
    }
    finish();
}

// "All" from the list runs from 1980-01-01; Print goes to the default printer; nothing found
// shows the report's text and offers no copy.
TEST_P(OpenOrdersTest, AllPrintAndNothingFound) {
    core::Session& s = openReport();
    setRpttoxls(s, true);
    OpenOrdersScreen screen(s);
    screen.chooseRange(core::ReportRange::Today);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    screen.chooseRange(core::ReportRange::All);
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    screen.setIncludeorders(OpenOrdersChoice::ShippedNotSentToPos);
    screen.setBegdate(Date(2024, 3, 5));
    screen.preview();
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    screen.setBegdate(Date(2024, 2, 1));
    ui().expectYesNo("Export report contents to Excel?", false);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(m_rig->reports.requests()[0].output,
              platform::ReportRequest::Output::PrintDefault);
    finish();
}

TEST_P(OpenOrdersTest, WithoutOrdrhistTheLiveOrdersAreReported) {
    dropOrdrhist();
    core::Session& s = openReport();
    OpenOrdersScreen screen(s);
    screen.setIncludeorders(OpenOrdersChoice::NotSentToPos);
    screen.preview();
    EXPECT_EQ(messages(), Rows{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(printed(), (Rows{"0|2001", "0|2002", "0|2008", "0|2010", "0|2011", "0|2017",
                               "7|2003", "7|2007", "7|2013", "8|2012"}));
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    finish();
}

// The summary copy has one row per print batch, live and archived orders each counted once;
// the copy of every order names its ship method. Neither is followed by a count message.
TEST_P(OpenOrdersTest, SpreadsheetCopiesByBatchAndByOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = openReport();
    setRpttoxls(s, true);
    const std::filesystem::path batches = std::filesystem::path(s.dataSet.tempdir) / "b.xlsx";
    const std::filesystem::path orders = std::filesystem::path(s.dataSet.tempdir) / "o.xlsx";
    OpenOrdersScreen screen(s);
    screen.setIncludeorders(OpenOrdersChoice::NotSentToPos);
    screen.setSummonly(true);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(batches.string(), "Export to:");
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_TRUE(m_rig->reports.requests()[0].summaryOnly);
    EXPECT_EQ(workbookRows(batches),
              (Rows{"batch_number|count|total", "0|6|30", "7|4|75", "8|1|12.50"}));

    screen.setSummonly(false);
    screen.setIncludeorders(OpenOrdersChoice::PrintedNotShipped);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(orders.string(), "Export to:");
    screen.preview();
    EXPECT_EQ(workbookRows(orders),
              (Rows{"ordernum|lastname|firstname|odr_type|odr_date|odr_total|psprtdate|shipvia|"
                    "fxshipdate|odrstatus",
                    "1901|Cole||S|12/20/2023|15|01/03/2024|SMeth-Err||",
                    "2013|Baker||S|03/03/2024|20|03/04/2024|Parcel Post||",
                    "2012|Adams||S|03/04/2024|12.50|03/04/2024|UPS Ground||03/04/24 Printed"}));
    // Cancel in the save dialog writes nothing.
    std::filesystem::remove(orders);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(std::nullopt, "Export to:");
    screen.preview();
    EXPECT_FALSE(std::filesystem::exists(orders));
    EXPECT_EQ(messages(), Rows{});
    finish();
}

// More rows than the older worksheet format held: every one is written, with no warning.
TEST_P(OpenOrdersTest, TheDirectCopyHoldsEveryRow) {
    QUORVANE_REQUIRE_PYTHON();
    {
        auto orders = data().open(store().registry().get("orders"), "many_orders");
        std::vector<platform::Record> rows;
        for (int64_t n = 0; n < 16'385; ++n) {
            platform::Record row(orders->schema());
            row.set("ordernum", num(100'000 + n));
            row.set("custnum", num(1));
            row.set("odr_type", Value("S"));
            row.set("odr_status", Value("A"));
            row.set("processed", Value(true));
            row.set("psprtdate", Value(Date(2024, 3, 4)));
            row.set("psbatchnum", num(9));
            rows.push_back(std::move(row));
        }
        orders->appendAll(rows);
    }
    core::Session& s = openReport();
    setRpttoxls(s, true);
    const std::filesystem::path file = std::filesystem::path(s.dataSet.tempdir) / "all.xlsx";
    OpenOrdersScreen screen(s);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    const Rows sheet = workbookRows(file);
    ASSERT_EQ(sheet.size(), 1U + 3U + 16'385U);
    EXPECT_EQ(sheet.back().substr(0, 7), "116384|");
    EXPECT_EQ(messages(), Rows{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OpenOrdersTest);

}  // namespace
}  // namespace quorvane::testing
