/*
 * Drives the productivity screen without a window: a test opens a session, picks associates and
 * dates, previews or prints, and then reads what the report service received. Most checks use the
 * recorded request, turned into short text lines by the helpers; the layout test swaps in a
 * service that lays out real pages, to read their totals. Extra orders have to be added before the
 * screen runs, and each test exits the screen before it finishes the session.
 */
#include "reports/sales/salesprd.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "reports/sales/salesperson_layouts.h"
#include "reports/sales/salesperson_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::sales::SalesprdScreen;

class SalesprdTest : public SalespersonReportTest {
protected:
    /// On top of the fixture: ABC's orders of today 03/05/24, each 10.40, three in hour 9
    /// (09:05:00, 09:10:00, 09:59:59: 31.20 gives 31), one at 10:00:00 and one at 11:00:00
    /// (10 each); and in the archived year ABC's order 904 of 12/31/23 at 17:30:00 for 2.50,
    /// the day and hour of the live 1013 (30.00): 2 orders, 30 + 3.
    void addHourOrders() {
        // The three orders of hour 9 show where rounding happens: 3 x 10.40 is 31.20 and gives 31,
        // while rounding each order first would give 30. The times 09:59:59 and 10:00:00 sit on
        // either side of an hour's edge.
        for (const auto& [num, time] :
             std::vector<std::pair<int64_t, const char*>>{{1030, "09:05:00"},
                                                          {1031, "09:10:00"},
                                                          {1032, "09:59:59"},
                                                          {1033, "10:00:00"},
                                                          {1034, "11:00:00"}}) {
            appendRow(data(), "orders", order(num, Date(2024, 3, 5), time, "10.40"));
        }
        // The half in 2.50 rounds up to 3, so with the live 30.00 the hour holds 33 from two
        // orders.
        appendRow(*store().yearFolder("maindata", kArchivedYear), "orders",
                  order(904, Date(2023, 12, 31), "17:30:00", "2.50"));
    }

    // Subtotal and total get the same amount, so these rows cannot tell which of the two the
    // report adds up. Associate, customer, type and status are fixed; a test that varies them
    // needs its own row.
    static std::vector<std::pair<std::string, Value>> order(int64_t num, Date date,
                                                            const char* time, const char* total) {
        return {{"ordernum", Value(num)},         {"custnum", Value(int64_t{3})},
                {"odr_date", Value(date)},        {"odr_type", Value("S")},
                {"odr_status", Value("A")},       {"sales_id", Value("ABC")},
                {"timeofsale", Value(time)},      {"subtotal", salesMoney(total)},
                {"odr_total", salesMoney(total)}, {"mop", Value("C")}};
    }

    /// Chooses the associates named by toggling their rows.
    static void choose(SalesprdScreen& screen, const std::vector<std::string>& ids) {
        // The list is read once and its row numbers are handed to toggle, so this relies on the
        // rows keeping their places while they are turned. Toggling flips a row: an associate
        // already chosen, or named twice in ids, ends up not chosen. An ID that is not in the list
        // is passed over without a failure.
        const std::vector<reports::sales::Associate> shown = screen.shownAssociates();
        for (size_t row = 0; row < shown.size(); ++row) {
            for (const std::string& id : ids) {
                if (shown[row].salesId == id) {
                    screen.toggle(static_cast<int>(row));
                }
            }
        }
    }

    /// A printed row: "ID|MM/DD/YYYY|hour=count/value ...|ttlords/ttldllr", the hours
    /// without orders left out, values in whole units.
    static std::vector<std::string> printed(const platform::RecordedReport& run) {
        std::vector<std::string> out;
        for (const platform::Record& row : run.records) {
            std::string hours;
            // The field names are built from the hour, numords5 to numords21 and numdllr5 to
            // numdllr21.
            for (int hour = 5; hour <= 21; ++hour) {
                const int64_t count =
                    platform::integerOf(row.get("numords" + std::to_string(hour)));
                const platform::Decimal value =
                    platform::decimalOf(row.get("numdllr" + std::to_string(hour)));
                // An hour counts as used if either figure is set, so an order worth nothing still
                // shows, as in "13=1/0.00". A day without orders leaves the middle part empty:
                // "ABC|01/01/2024||0/0.00".
                if (count != 0 || !value.isZero()) {
                    hours += (hours.empty() ? "" : " ") + std::to_string(hour) + "=" +
                             std::to_string(count) + "/" + value.toString(2);
                }
            }
            out.push_back(platform::rtrim(platform::textOf(row.get("sales_id"))) + "|" +
                          row.get("ordrdate").date().toMdy() + "|" + hours + "|" +
                          std::to_string(platform::integerOf(row.get("ttlords"))) + "/" +
                          platform::decimalOf(row.get("ttldllr")).toString(2));
        }
        return out;
    }
};

// The two results differ on purpose: rows counts the work rows before days without sales are
// dropped, expected lists what reaches the layout. Two associates over five days make 10 rows, of
// which six are printed.
struct ProductivityCase {
    const char* name;
    core::ReportRange range;
    Date begin, end;  // for Custom
    std::vector<std::string> ids;
    bool withSales;
    int64_t rows;  // in salesprd, every associate and day
    std::vector<std::string> expected;
};

// One row per chosen associate and day; hours 5 to 21 only, each hour's value rounded once;
// cancelled orders counted, empty parents not; archived orders added into the live rows; the
// rows in the text order of sales ID and MM/DD/YYYY.
TEST_P(SalesprdTest, CountsEachAssociatesOrdersByDayAndHour) {
    addHourOrders();
    // Dates sort as text, month first, so 01/01/2024 comes before 12/29/2023. The 16136 rows of
    // the All case are one associate's days from 01/01/1980 to today, 03/05/2024: 16071 days up to
    // the end of 2023 and 65 in 2024, both ends included.
    const std::vector<ProductivityCase> cases = {
        {"FiveDaysWithSales",
         core::ReportRange::Custom,
         Date(2024, 3, 1),
         Date(2024, 3, 5),
         {"ABE", "ABC"},
         true,
         10,
         {"ABC|03/02/2024|21=1/10.00|1/10.00", "ABC|03/03/2024|11=1/15.00|1/15.00",
          "ABC|03/05/2024|9=3/31.00 10=1/10.00 11=1/10.00|5/51.00",
          "ABE|03/01/2024|5=1/10.00|1/10.00", "ABE|03/03/2024|10=1/-20.00|1/-20.00",
          "ABE|03/04/2024|14=1/99.00 16=1/27.00|2/126.00"}},
        {"EveryDayShown",
         core::ReportRange::Custom,
         Date(2024, 3, 3),
         Date(2024, 3, 4),
         {"XYZ"},
         false,
         2,
         {"XYZ|03/03/2024|12=1/5.00|1/5.00", "XYZ|03/04/2024|13=1/0.00|1/0.00"}},
        {"AcrossTheYearEnd",
         core::ReportRange::Custom,
         Date(2023, 12, 29),
         Date(2024, 1, 2),
         {"ABC"},
         false,
         5,
         {"ABC|01/01/2024||0/0.00", "ABC|01/02/2024||0/0.00", "ABC|12/29/2023||0/0.00",
          "ABC|12/30/2023||0/0.00", "ABC|12/31/2023|17=2/33.00|2/33.00"}},
        {"AllFrom1980",
         core::ReportRange::All,
         {},
         {},
         {"ABE"},
         true,
         16136,
         {"ABE|03/01/2024|5=1/10.00|1/10.00", "ABE|03/03/2024|10=1/-20.00|1/-20.00",
          "ABE|03/04/2024|14=1/99.00 16=1/27.00|2/126.00", "ABE|11/10/2023|8=1/12.00|1/12.00"}},
        {"NoSalesPrintsNoRows",
         core::ReportRange::Custom,
         Date(2024, 1, 10),
         Date(2024, 1, 11),
         {"ABE"},
         true,
         2,
         {}},
    };
    for (const ProductivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens and finishes its own session, and the check for exactly one request
        // below counts on none being left from the case before.
        core::Session& s = open();
        SalesprdScreen screen(s);
        screen.chooseRange(c.range);
        // The All case carries empty dates, which must not be written to the screen; it works out
        // its own begin date, checked further down.
        if (c.range == core::ReportRange::Custom) {
            screen.setBegdate(c.begin);
            screen.setEnddate(c.end);
        }
        choose(screen, c.ids);
        screen.setShowonlycsrswithsales(c.withSales);
        screen.preview();
        EXPECT_EQ(screen.lastRowCount(), c.rows);
        // Holds for NoSalesPrintsNoRows as well: the layout is still run, only with no records. It
        // is an assertion because the next line indexes the list.
        ASSERT_EQ(m_rig->reports.requests().size(), 1U);
        const platform::RecordedReport& run = m_rig->reports.requests()[0];
        EXPECT_EQ(run.layout, "salesprd");
        EXPECT_EQ(run.output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(printed(run), c.expected);
        EXPECT_TRUE(messages().empty()) << messages().front();
        if (c.range == core::ReportRange::All) {
            EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
        }
        screen.exit();
        finish();
    }
}

// No associate chosen, or no day in the range: the message, and nothing printed.
TEST_P(SalesprdTest, RefusedRunsShowTheirMessage) {
    core::Session& s = open();
    SalesprdScreen screen(s);
    screen.print();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"You must select at least one sales associate."});
    // The first refusal asks for the focus to go to the list, where the choice is missing; the
    // refusal over dates below clears that request again.
    EXPECT_TRUE(screen.focusList());
    choose(screen, {"ABE"});
    // Begin lies one day after end, so the range holds no day even though an associate is now
    // chosen.
    screen.setBegdate(Date(2024, 3, 5));
    screen.setEnddate(Date(2024, 3, 4));
    screen.print();
    EXPECT_FALSE(screen.focusList());
    EXPECT_EQ(ui().lastMessage(), "No matching data found.");
    EXPECT_TRUE(m_rig->reports.requests().empty());
    screen.exit();
    finish();
}

// The list: "Use?", the ID and the name; All Yes and All No act on the rows shown.
TEST_P(SalesprdTest, AllYesAndAllNoActOnTheRowsShown) {
    core::Session& s = open();
    SalesprdScreen screen(s);
    EXPECT_EQ(screen.listLines(),
              (std::vector<std::string>{"No    ABC   Abby Cole", "No    ABE   Abe Archer",
                                        "No    JOE   User JOE", "No    XYZ   Xena Young"}));
    screen.toggle(1);
    screen.setSelonly(true);
    EXPECT_EQ(screen.listLines(), std::vector<std::string>{"Yes   ABE   Abe Archer"});
    // ABE is the only row shown here and is already chosen, so nothing changes. After All No it no
    // longer meets the filter and the list goes empty.
    screen.allYes();
    EXPECT_EQ(screen.listLines(), std::vector<std::string>{"Yes   ABE   Abe Archer"});
    screen.allNo();
    EXPECT_TRUE(screen.listLines().empty());
    screen.setSelonly(false);
    screen.allYes();
    EXPECT_EQ(screen.listLines().size(), 4U);
    EXPECT_EQ(screen.listLines()[3], "Yes   XYZ   Xena Young");
    screen.exit();
    finish();
}

// The layout totals the printed rows by associate and in all, in whole units.
TEST_P(SalesprdTest, LayoutTotalsTheRowsItPrints) {
    addHourOrders();
    core::Session& s = open();
    platform::ReportCatalog catalog;
    reports::sales::registerSalespersonLayouts(catalog);
    LayingOutReports pages(catalog);
    // The context now points at a local object, so the recording service has to be put back before
    // this test ends.
    m_rig->context->setReports(&pages);
    SalesprdScreen screen(s);
    // Only the begin date is set. The expected totals include the orders of 03/05, so they rest on
    // the end date the screen opens with.
    screen.setBegdate(Date(2024, 3, 1));
    choose(screen, {"ABE", "ABC"});
    screen.print();
    ASSERT_EQ(pages.documents.size(), 1U);
    // ABC comes first whatever the order of choosing: 1 + 1 + 5 orders make 7, and ABE's 1 + 1 + 2
    // make 4.
    EXPECT_EQ(pages.texts(0, platform::BandKind::GroupFooter, "ttlords"),
              (std::vector<std::string>{"7", "4"}));
    // ABC has 10 + 15 + 51 = 76 and ABE 10 - 20 + 126 = 116, the return taken off; together they
    // give the 192 of the summary.
    EXPECT_EQ(pages.texts(0, platform::BandKind::GroupFooter, "ttldllr"),
              (std::vector<std::string>{"76", "116"}));
    EXPECT_EQ(pages.texts(0, platform::BandKind::Summary, "ttldllr"),
              std::vector<std::string>{"192"});
    // Empty cells lay out no text: only ABC's 03/05 shows hour 9.
    EXPECT_EQ(pages.texts(0, platform::BandKind::Detail, "hour9"),
              std::vector<std::string>{"3/31"});
    m_rig->context->setReports(&m_rig->reports);
    screen.exit();
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SalesprdTest);

}  // namespace
}  // namespace quorvane::testing
