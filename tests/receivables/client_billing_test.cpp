/*
 * Tests the billing functions beneath the screen: building the work table from live and archived
 * orders, filling in names and addresses, and writing the rows out as CSV or as a spreadsheet.
 * Most tests begin a session, build the work table with a selection, and then read the rows back
 * or pass them to a writer. The table stays open in the session between these steps, which is why
 * the build has to come first. The file name test stands apart and needs neither session nor data.
 */
#include "receivables/client_billing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "clubs/club_fixture.h"
#include "receivables/client_billing_fixture.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using receivables::BillingSelection;
using receivables::BillingShow;

using client_billing::money;
using client_billing::num;

// Adds nothing to the fixture; it gives these tests a suite name of their own, separate from the
// screen's, for the instantiation at the end.
class ClientBillingTest : public client_billing::ClientBillingFixture {};

// The lines serve twice: their number is the count the build must return, and their sequence is
// the row order expected in the work table.
struct SelectionCase {
    const char* name;
    BillingSelection selection;
    std::vector<std::string> lines;
};

// clang-format off
const std::vector<SelectionCase> kSelectionCases = {
    // 101 has a tracking number but no ship date, which the range reads.
    {"ShippedInRangeLiveOnlyTheOldYearNotRead",
     {.begin = Date(2024, 2, 1), .end = Date(2024, 3, 5), .show = BillingShow::ShippedOnly},
     {"100 TEA", "100 MUG"}},
    {"ARangeOverThreeYearsReadsTheTwoArchivedYearsNewestFirstInOrderDateOrder",
     {.begin = Date(2022, 1, 1), .end = Date(2024, 3, 5), .show = BillingShow::ShippedOnly},
     {"80 TEA", "90 MUG", "105 MUG", "100 TEA", "100 MUG"}},
    {"BothEndsOfTheRangeAreIncluded",
     {.begin = Date(2023, 12, 30), .end = Date(2023, 12, 30), .show = BillingShow::ShippedOnly},
     {"90 MUG"}},
    {"NonShippedWithARangeFindsNothing",
     {.begin = Date(2022, 1, 1), .end = Date(2024, 3, 5), .show = BillingShow::NonShippedOnly},
     {}},
    {"ShowAllWithARangeIsTheShippedInIt",
     {.begin = Date(2024, 3, 1), .end = Date(2024, 3, 1), .show = BillingShow::All},
     {"100 TEA", "100 MUG"}},
    {"AllAndShowAllListEveryLineNotCancelledLiveAndArchived",
     {.allDates = true, .show = BillingShow::All},
     {"70 TEA", "80 TEA", "90 MUG", "105 MUG", "100 TEA", "100 MUG", "101 GONE", "102 TEA"}},
    {"AllNonShippedIsTheOrderWithNeitherTrackingNorShipDate",
     {.allDates = true, .show = BillingShow::NonShippedOnly},
     {"102 TEA"}},
    {"AllShippedReadsEveryYear",
     {.allDates = true, .show = BillingShow::ShippedOnly},
     {"70 TEA", "80 TEA", "90 MUG", "105 MUG", "100 TEA", "100 MUG", "101 GONE"}},
};
// clang-format on

TEST_P(ClientBillingTest, TheSelectionOverLiveAndArchivedYears) {
    core::Session& s = begin();
    // The cases share one session, so they also show that a build starts afresh: rows left from
    // the case before would upset both count and list.
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(receivables::buildTempBilling(s, c.selection),
                  static_cast<int64_t>(c.lines.size()));
        // Orders come by order date, and an order's lines keep the sequence they were entered in:
        // 100 gives TEA before MUG, which sorting by item would reverse.
        EXPECT_EQ(lines(s), c.lines);
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(ClientBillingTest, MethodsShipToAddressesAndItemsAreFilledIn) {
    core::Session& s = begin();
    ASSERT_EQ(receivables::buildTempBilling(s, {.allDates = true, .show = BillingShow::All}), 8);
    {
        // Order 100 names no separate ship-to customer, so the ship-to columns are filled from
        // customer 1, who is also billed.
        const platform::Table& row = rowOf(s, 100);
        EXPECT_EQ(text(row, "ship_desc"), "UPS Ground");
        EXPECT_EQ(text(row, "shipped"), "Yes");
        EXPECT_EQ(text(row, "item_desc"), "Green tea");
        // The columns keep the leading blank that the name line of the address block below is
        // expected to lose.
        EXPECT_EQ(text(row, "sh_fname"), " Ann");
        EXPECT_EQ(text(row, "sh_city"), "  Albany");
        EXPECT_EQ(text(row, "altcustnum"), "A-1");
        EXPECT_EQ(text(row, "oth_odrnum"), "W-100");
        EXPECT_EQ(platform::integerOf(row.get("shipvia")), 1);
        EXPECT_EQ(platform::decimalOf(row.get("tax")).toString(2), "1.30");
        // The orders here carry no invoice or purchase order number, and the work table shows that
        // as zero.
        EXPECT_EQ(platform::integerOf(row.get("invoice_no")), 0);
        EXPECT_EQ(platform::integerOf(row.get("po_number")), 0);
        // The bill-to block, copied as the ship-to block.
        EXPECT_EQ(block(row, "bill_addr"), "Able, Ann\rAcme\r1 Main St\rAlbany, NY  12207");
        EXPECT_EQ(block(row, "ship_addr"), block(row, "bill_addr"));
    }
    {
        const platform::Table& row = rowOf(s, 101);
        // Method 9 is set but unknown, which gives this text; order 102 has no method at all and
        // is left empty instead.
        EXPECT_EQ(text(row, "ship_desc"), "Shipper Not Found");
        // A tracking number alone makes an order shipped, even with an empty ship date.
        EXPECT_EQ(text(row, "shipped"), "Yes");
        EXPECT_EQ(text(row, "item_desc"), "");
        // Nameless bill-to: the block begins with the return of its company line; the
        // address line keeps its leading blanks.
        EXPECT_EQ(block(row, "bill_addr"), "\rThe \"Q\" Co\r  3 Oak\rReno, NV  89501");
        // Order 101 is billed to customer 3 and shipped to customer 1, so here the two blocks have
        // to differ.
        EXPECT_EQ(block(row, "ship_addr"), "Able, Ann\rAcme\r1 Main St\rAlbany, NY  12207");
        EXPECT_EQ(text(row, "sh_company"), "Acme");
        EXPECT_EQ(text(row, "company"), "The \"Q\" Co");
    }
    {
        const platform::Table& row = rowOf(s, 102);
        EXPECT_EQ(text(row, "ship_desc"), "");
        EXPECT_EQ(text(row, "shipped"), "No");
        // Bo has no company, and the block has no empty line for it; the second address line,
        // province and country appear because they are set, the province ahead of the country.
        EXPECT_EQ(block(row, "bill_addr"),
                  "Bell, Bo\r2 Elm\rApt 4\rBoston, MA  02110\rSuffolk\rUSA");
        for (const char* field :
             {"sh_fname", "sh_lname", "sh_company", "sh_addr", "sh_addr2", "sh_city"}) {
            // Customer 77 does not exist. These six columns receive the words, while state, ZIP
            // code, country and province stay empty.
            EXPECT_EQ(text(row, field), "Not Found") << field;
        }
        for (const char* field : {"sh_state", "sh_zipcode", "sh_country", "sh_provinc"}) {
            EXPECT_EQ(text(row, field), "") << field;
        }
        // Text is kept without trailing blanks: the empty state and ZIP code leave none.
        EXPECT_EQ(block(row, "ship_addr"),
                  "Not Found, Not Found\rNot Found\rNot Found\rNot Found\rNot Found,");
    }
    {
        // A name longer than the column is cut to it.
        const platform::Table& row = rowOf(s, 105);
        // The 26 characters of the name end after the 20th: "Overnight " is 10, "Freight " makes
        // 18, and "Pr" fills the rest.
        EXPECT_EQ(text(row, "ship_desc"), "Overnight Freight Pr");
        EXPECT_EQ(text(row, "item_desc"), "Mug, \"large\"");
    }
    finish();
}

// A customer, method or item number kept more than once gives the first row kept of it,
// as a seek on its number would; a deleted row is not read.
TEST_P(ClientBillingTest, AKeyKeptTwiceGivesItsFirstUndeletedRow) {
    // The second rows are added before the session begins and after those of SetUp, so the ones
    // from SetUp come first in the tables.
    customer(1, {{"firstname", Value("Zed")}, {"company", Value("Later Co")}});
    appendRow(data(), "shipmeth", {{"smnum", num(1)}, {"smname", Value("Later Method")}});
    appendRow(data(), "skus", {{"item", Value("TEA")}, {"desc", Value("Black tea")}});
    appendRow(data(), "skus", {{"item", Value("MUG")}, {"desc", Value("Big mug")}});
    {
        auto skus = data().open(store().registry().get("skus"), "skus");
        for (skus->goTop(); !skus->eof(); skus->skip()) {
            if (platform::rtrim(platform::textOf(skus->get("desc"))) == "Mug, \"large\"") {
                // With the original MUG row deleted, the row added above is the first one left, so
                // "Big mug" is expected; for TEA the original row still wins over "Black tea".
                skus->deleteRecord();
            }
        }
    }
    core::Session& s = begin();
    ASSERT_EQ(receivables::buildTempBilling(s, {.allDates = true, .show = BillingShow::All}), 8);
    const std::string ann = "Able, Ann\rAcme\r1 Main St\rAlbany, NY  12207";
    struct Found {
        int64_t ordernum;
        const char* field;
        std::string value;
    };
    // 101 is shipped to customer 1.
    for (const Found& f : std::vector<Found>{{100, "firstname", " Ann"},
                                             {100, "ship_desc", "UPS Ground"},
                                             {100, "item_desc", "Green tea"},
                                             {100, "ship_addr", ann},
                                             {101, "sh_company", "Acme"},
                                             {101, "ship_addr", ann},
                                             {105, "item_desc", "Big mug"}}) {
        const platform::Table& row = rowOf(s, f.ordernum);
        // The field is compared as a std::string because two char pointers would compare
        // addresses. Blocks are read untrimmed, other fields without trailing blanks.
        EXPECT_EQ(f.field == std::string("ship_addr") ? block(row, f.field) : text(row, f.field),
                  f.value)
            << f.ordernum << " " << f.field;
    }
    // Duplicate customers, methods and items must not multiply the result: the list is the same
    // eight rows as without them.
    EXPECT_EQ(lines(s), (std::vector<std::string>{"70 TEA", "80 TEA", "90 MUG", "105 MUG",
                                                  "100 TEA", "100 MUG", "101 GONE", "102 TEA"}));
    finish();
}

TEST_P(ClientBillingTest, WithoutTheListOfArchivedYearsTheLiveRowsAreListed) {
    // Builds a second data set that lacks the ordrhist table. Its rows are added directly because
    // customer() writes to the default data set, while order() and line() accept any database.
    fullDataSet("noyears", {"ordrhist"});
    platform::Database& other = *store().dataSet("noyears");
    appendRow(other, "cust", {{"custnum", num(1)}, {"lastname", Value("Able")}});
    order(other, 60, 1, Date(2024, 3, 1), Date(2024, 3, 1), "1Z60");
    line(other, 60, "TEA", 1, "4.50", "4.50");
    m_rig = &newDataSetSession("noyears");
    core::Session& s = *m_rig->session;
    // The table that cannot be opened is reported in a message, but the build carries on and
    // returns the one live row.
    EXPECT_EQ(receivables::buildTempBilling(s, {.allDates = true, .show = BillingShow::All}), 1);
    EXPECT_EQ(lines(s), std::vector<std::string>{"60 TEA"});
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR -111: Unable to open table ORDRHIST"});
}

TEST_P(ClientBillingTest, TheCommaSeparatedFileAgainstItsGoldenFile) {
    core::Session& s = begin();
    ASSERT_EQ(receivables::buildTempBilling(s, {.begin = Date(2023, 12, 1),
                                                .end = Date(2024, 3, 5),
                                                .show = BillingShow::ShippedOnly}),
              4);
    platform::Table& rows = *s.area(receivables::kBillingRows);
    // Moves off the current row first, so that a writer that merely returned to the starting row
    // would be noticed by the record number check.
    rows.skip();
    const int64_t before = rows.recno();
    TempDir folder;
    const std::filesystem::path file = folder.path() / "billing.csv";
    std::string error;
    ASSERT_TRUE(receivables::writeBillingCsv(rows, file, error)) << error;
    EXPECT_EQ(rows.recno(), before) << "the table keeps its place";
    const std::filesystem::path data(QUORVANE_RECEIVABLES_DATA);
    const std::string expected = readFile(data / "client_billing_csv.expected");
    const std::string written = readFile(file);
    // On a mismatch the written text is kept beside the golden file, where the two can be
    // compared; a matching run leaves no such file.
    if (written != expected) {
        writeFile(data / "client_billing_csv.actual", written);
    }
    EXPECT_EQ(written, expected);
    // Nothing but the file is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    // A second entry would mean the writer had left a working file behind.
    EXPECT_EQ(entries, 1);
    finish();
}

TEST_P(ClientBillingTest, ACommaSeparatedFileThatCannotBeWrittenLeavesNothing) {
    core::Session& s = begin();
    ASSERT_EQ(receivables::buildTempBilling(s, {.allDates = true, .show = BillingShow::All}), 8);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "missing" / "billing.csv";
    std::string error;
    EXPECT_FALSE(receivables::writeBillingCsv(*s.area(receivables::kBillingRows), file, error));
    // The error text has to name the file, so that the user can tell which one failed.
    EXPECT_NE(error.find("billing.csv"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    finish();
}

TEST_P(ClientBillingTest, TheSpreadsheetCopyLeavesOutTheAddressBlocks) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = begin();
    ASSERT_EQ(receivables::buildTempBilling(s, {.begin = Date(2024, 2, 1),
                                                .end = Date(2024, 3, 5),
                                                .show = BillingShow::ShippedOnly}),
              2);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "billing.xlsx";
    EXPECT_EQ(
        receivables::writeBillingSpreadsheet(s, *s.area(receivables::kBillingRows), file.string()),
        2);
    const std::vector<std::string> sheet = sheetRows(file);
    ASSERT_EQ(sheet.size(), 3U);
    // The full column list in order, 40 names without bill_addr and ship_addr. The screen test
    // picks cells by position in this list.
    EXPECT_EQ(sheet[0],
              "firstname|lastname|company|addr|addr2|city|state|zipcode|country|province|"
              "sh_fname|sh_lname|sh_company|sh_addr|sh_addr2|sh_city|sh_state|sh_zipcode|"
              "sh_country|sh_provinc|custnum|altcustnum|ordernum|odr_date|shiptocust|"
              "oth_odrnum|shipvia|shipping|subtotal|tax|odr_total|shipped|ship_desc|"
              "invoice_no|po_number|item|quanto|it_unlist|it_total|item_desc");
    // Amounts arrive as numbers, so 1.30 reads as 1.3 and 5.00 as 5, and the date reads as year,
    // month, day. A dash marks a column with no text, such as addr2.
    EXPECT_EQ(sheet[1],
              " Ann|Able|Acme|1 Main St|-|  Albany|NY|12207|-|-| Ann|Able|Acme|1 Main St|-|"
              "  Albany|NY|12207|-|-|1|A-1|100|2024-02-28|0|W-100|1|5|16.25|1.3|22.55|Yes|"
              "UPS Ground|0|0|TEA|2|4.5|9|Green tea");
    // The writer works through a table of its own in the session; it must close that one and leave
    // the billing rows open for the caller.
    EXPECT_EQ(s.area("temp_billing_sheet"), nullptr) << "the copy's table is closed";
    ASSERT_NE(s.area(receivables::kBillingRows), nullptr);
    finish();
}

// A plain test, not run per store engine, since the name depends only on the time and the ending
// passed in.
TEST(ClientBillingFileNameTest, FourteenDigitsOnTheTwelveHourClock) {
    using platform::DateTime;
    // Hour 14 becomes 02 and nothing marks the afternoon, so 2:07:09 in the morning gives the same
    // name. The ending is added as passed, capitals included.
    EXPECT_EQ(receivables::billingFileName(DateTime(Date(2024, 3, 5), 14, 7, 9), ".CSV"),
              "CLIENT_BILLING_REPORT_03052024020709.CSV");
    // Midnight is hour 0 and is written as 12, not 00.
    EXPECT_EQ(receivables::billingFileName(DateTime(Date(2024, 12, 25), 0, 0, 0), ".xlsx"),
              "CLIENT_BILLING_REPORT_12252024120000.xlsx");
    // The hour after noon keeps its 12; a bare remainder by 12 would turn it into 00.
    EXPECT_EQ(receivables::billingFileName(DateTime(Date(2024, 1, 2), 12, 59, 58), ".CSV"),
              "CLIENT_BILLING_REPORT_01022024125958.CSV");
    EXPECT_EQ(receivables::billingFileName(DateTime(Date(2024, 1, 2), 11, 30, 1), ".CSV"),
              "CLIENT_BILLING_REPORT_01022024113001.CSV");
}

// Runs the parameterized tests above for the store engines; the file name test is not part of this
// suite.
QUORVANE_INSTANTIATE_ENGINES(ClientBillingTest);

}  // namespace
}  // namespace quorvane::testing
