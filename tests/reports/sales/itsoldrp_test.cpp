/*
 * Checks the items-sold report, which adds up quantity and value per item over live orders and
 * archived years. One table-driven test covers the order states, credits and sales ID; the others
 * cover sorting and layouts, the choice of source keys, and the Excel copy. A kit prints one row
 * per component, each with the kit's full quantity and value, but counts once in the totals and in
 * the copy. A preview that finds nothing shows a message and records no request, so request
 * indexes count only the runs that had rows.
 */
#include "reports/sales/itsoldrp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "platform/report/report_page.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/tax_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using reports::sales::Itsoldrp;
using reports::sales::SoldOrders;
using reports::sales::SoldSort;
using Lines = std::vector<std::string>;

// Adds a compact row format to the tax fixture, so that expected results can be written as short
// strings.
class ItsoldrpTest : public TaxReportTest {
protected:
    /// Each printed row as "item component qty value" (the kit's components on rows of their
    /// own; qty and value as the row holds them).
    Lines printed(size_t run) {
        Lines out;
        // at() throws when the run recorded no request, so a missing report fails the test instead
        // of reading past the end.
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            std::string line = platform::rtrim(platform::textOf(row.get("item")));
            const std::string component = platform::rtrim(platform::textOf(row.get("compitem")));
            // Only kit rows name a component: a kit gives "KIT1/A100 1 25.00", a plain item "B200
            // 9 97.00".
            if (!component.empty()) {
                line += "/" + component;
            }
            line += " " + std::to_string(row.get("sumquanto").integer()) + " " +
                    row.get("itemtotal").decimal().toString(2);
            out.push_back(line);
        }
        return out;
    }
};

// One set of filters and the rows it must print. Empty rows mean that the "No matching data
// found." message is expected instead of a report.
struct SoldCase {
    const char* name;
    SoldOrders orders;
    Date begin;
    Date end;
    // Leaves credits out. Without the refund 1005 (-2, -20.00), A100 rises from 7 and 90.00 to 9
    // and 110.00.
    bool exclude;
    const char* salesId;
    Lines rows;
};

TEST_P(ItsoldrpTest, OrderStatesFilterTheLinesAndArchivedYearsMerge) {
    // Adds orders that the cases rely on, such as 1017 and 1022, and must run before the session
    // opens. Tests that skip it expect less over all years: B200 8 for 87.00 instead of 9 for
    // 97.00, and C300 8 for 43.50 instead of 10 for 53.50.
    addTaxRows();
    core::Session& s = open();
    const Date from(2024, 3, 1);
    const Date to(2024, 3, 5);
    // The same start date that the All range sets, early enough to take in the archived years.
    const Date all(1980, 1, 1);
    // Both rows of a kit repeat its full 25.00; the value is not divided among the components. The
    // sales ID matches from its start, so AB takes in ABC and ABE, while the % in "A%" is not
    // treated as a wildcard and finds nothing.
    const std::vector<SoldCase> cases = {
        // Every order with a payment (1008 has none), active lines only (1011's A100 was
        // removed), the refund 1005 reducing A100; 2023's lines merged in.
        {"all orders, all years", SoldOrders::All, all, to, false, "",
         {"A100 7 90.00", "B200 9 97.00", "C300 10 53.50", "KIT1/A100 1 25.00",
          "KIT1/B200 1 25.00"}},
        {"without credits", SoldOrders::All, all, to, true, "",
         {"A100 9 110.00", "B200 9 97.00", "C300 10 53.50", "KIT1/A100 1 25.00",
          "KIT1/B200 1 25.00"}},
        // Processed orders only: 1017 (C300 2) is not.
        {"authorized", SoldOrders::Authorized, Date(2024, 3, 4), Date(2024, 3, 4), false, "",
         {"B200 1 10.00", "KIT1/A100 1 25.00", "KIT1/B200 1 25.00"}},
        {"shipped", SoldOrders::Shipped, from, to, false, "", {"A100 4 60.00", "B200 3 35.00"}},
        // Neither a ship date nor a tracking number: 1022 (tracked, B200) stays out.
        {"not shipped", SoldOrders::NotShipped, from, to, false, "",
         {"A100 -2 -20.00", "C300 3 15.00", "KIT1/A100 1 25.00",
          "KIT1/B200 1 25.00"}},
        // No processed test: 1017 (C300 2) went to POS unprocessed.
        {"sent to POS", SoldOrders::SentToPos, from, to, false, "",
         {"A100 2 40.00", "B200 2 20.00", "C300 2 10.00"}},
        {"sales ID prefix", SoldOrders::All, all, to, false, "AB",
         {"A100 7 90.00", "B200 4 47.00", "C300 6 30.00", "KIT1/A100 1 25.00",
          "KIT1/B200 1 25.00"}},
        {"wildcard sales ID", SoldOrders::All, all, to, false, "A%", {}},
    };
    // Counts recorded requests, not cases: a case without rows leaves it unchanged, so later cases
    // still read the right request.
    size_t run = 0;
    for (const SoldCase& c : cases) {
        Itsoldrp report(s);
        report.setBegdate(c.begin);
        report.setEnddate(c.end);
        report.setIncludeorders(c.orders);
        report.setExcludebtn(c.exclude);
        report.setSortbtn(SoldSort::Item);
        report.setSalesId(c.salesId);
        report.preview();
        if (c.rows.empty()) {
            // Messages collect over the whole loop, so the latest one is compared.
            EXPECT_EQ(messages().back(), "No matching data found.") << c.name;
            continue;
        }
        EXPECT_EQ(printed(run), c.rows) << c.name;
        ++run;
    }
    finish();
}

TEST_P(ItsoldrpTest, TheSortsTheirLayoutsAndDepartments) {
    core::Session& s = open();
    Itsoldrp report(s);
    // The defaults are read before any setter runs. Later tests lean on them, as the Excel copy
    // never sets a sort.
    EXPECT_EQ(report.sortbtn(), SoldSort::MasterSku);
    EXPECT_EQ(report.includeorders(), SoldOrders::Authorized);
    report.chooseRange(core::ReportRange::All);
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    report.setIncludeorders(SoldOrders::All);
    report.setSortbtn(SoldSort::Department);
    report.setLevelbtn(2);
    report.preview();
    const auto& recorded = m_rig->reports.requests().at(0);
    EXPECT_EQ(recorded.layout, "itsoldrp_by_dept");
    EXPECT_EQ(platform::textOf(recorded.values.at("sortbanner")), "Sort by Department");
    Lines departments;
    for (const platform::Record& row : recorded.records) {
        departments.push_back(platform::rtrim(platform::textOf(row.get("item"))) + " " +
                              platform::rtrim(platform::textOf(row.get("dept_desc"))));
    }
    // Rows go by department, then item. KIT1 appears twice, once per component, and C300 has no
    // matching department but is still listed.
    EXPECT_EQ(departments, (Lines{"A100 Apparel", "KIT1 Apparel", "KIT1 Apparel", "B200 Books",
                                  "C300 Dept Not Found"}));
    // A kit counts once in the totals, however many components it has:
    // 7 + 1 + 8 + 8 = 24 and 90.00 + 25.00 + 87.00 + 43.50 = 245.50.
    EXPECT_EQ(bandTexts(0, platform::BandKind::Summary, "sumquanto"), Lines{"24"});
    // Adding up the printed rows would count KIT1 twice and give 25 and 270.50 instead.
    EXPECT_EQ(bandTexts(0, platform::BandKind::Summary, "itemtotal"), Lines{"245.50"});
    // The same report object goes on with its range and order choice, so only the sort and the
    // output change; the result is the second request.
    report.setSortbtn(SoldSort::MasterSku);
    report.print();
    EXPECT_EQ(m_rig->reports.requests().at(1).layout, "itsoldrp_by_date");
    EXPECT_EQ(printed(1), (Lines{"A100 7 90.00", "B200 8 87.00", "C300 8 43.50", "KIT1/A100 1 25.00", "KIT1/B200 1 25.00"}));
    finish();
}

TEST_P(ItsoldrpTest, ChosenSourceKeysRestrictTheArchivedYearsToo) {
    core::Session& s = open();
    Itsoldrp report(s);
    report.chooseRange(core::ReportRange::All);
    report.setIncludeorders(SoldOrders::All);
    report.setSortbtn(SoldSort::Item);
    // Cleared with nothing chosen: no rows.
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys&) {});
    // Clearing this flag opens the key picker at once, so the form handler has to be registered
    // before it.
    report.setAllskeys(false);
    report.preview();
    EXPECT_EQ(messages(), Lines{"No matching data found."});
    screens().expectForm<reports::frame::Selskeys>(
        [](reports::frame::Selskeys& picker) { picker.chooseAvailable(0); });
    // Opens the picker again, this time with the handler that takes the first available key.
    report.selectSourceKeys();
    EXPECT_EQ(report.advert(), "FALL23");
    report.preview();
    // Index 0, because the empty preview above recorded nothing. A100 is live 1003 (1, 10.00) plus
    // archived 901 (5, 50.00), and C300 is live 1013 (6, 30.00) plus archived 903 (1, 8.50).
    EXPECT_EQ(printed(0), (Lines{"A100 6 60.00", "B200 1 12.00", "C300 7 38.50"}));
    EXPECT_EQ(platform::textOf(m_rig->reports.requests().at(0).values.at("advert")), "FALL23");
    finish();
}

TEST_P(ItsoldrpTest, TheCopyHoldsOneRowPerItem) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Items Sold.xlsx";
    Itsoldrp report(s);
    report.chooseRange(core::ReportRange::All);
    report.setIncludeorders(SoldOrders::All);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    // KIT1 takes one row here, not one per component as in print, and amounts lose their trailing
    // zeros: 43.50 is read as 43.5.
    EXPECT_EQ(sheetRows(file), (Lines{"item|sumquanto|itemtotal", "A100|7|90", "B200|8|87",
                                      "C300|8|43.5", "KIT1|1|25"}));
    EXPECT_EQ(messages(), Lines{});
    // The work areas must be gone from the session once the export is done.
    EXPECT_EQ(s.area("tmpitems"), nullptr);
    EXPECT_EQ(s.area("tmpitemk"), nullptr);
    finish();
}

// TEST_P bodies run only through an instantiation, so a new suite needs a line like this one.
QUORVANE_INSTANTIATE_ENGINES(ItsoldrpTest);

}  // namespace
}  // namespace quorvane::testing
