/*
 * Checks the OutTmRp report, which lists orders by their customer's lifetime gross, and its
 * spreadsheet copy, which keeps the stored order. The fixture adds two customers of equal gross
 * and four orders, so that sorting, ties and a missing customer all show in the rows. One test
 * walks a table of key and sales ID criteria through a single session; the other prints directly
 * and reads the written sheet back.
 */
#include "reports/sales/outtmrp.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "reports/sales/source_reports_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using reports::sales::OuttmrpScreen;

// The expected rows below are these fields joined by "|" in this order. An order without a key
// ends in a bare "|", as 1012 does.
const std::vector<std::string> kFields = {"ordernum", "lastname", "state", "gross", "advert"};

struct OuttmrpCase {
    const char* name;
    const char* advert;
    const char* salesId;
    std::vector<std::string> rows;  // highest gross first, equal gross in stored order
};

// Month to date, with two customers of the test's own of equal lifetime gross (5 Evans and
// 6 Fox, 500.00 each) and orders 2001 (6, ALLSTAR), 2002 (5, SPR24) and 2003 (6, SPR24);
// 2004 belongs to customer 7, who has no record. The fixture's customers have no gross.
const std::vector<std::string> kFixtureRows = {
    "1001|Adams|OR|0.00|SPR24", "1002|Baker|WA|0.00|SPR24",      "1003|Cole|OR|0.00|FALL23",
    "1004|Dunn|CA|0.00|SPR24",  "1005|Adams|OR|0.00|SPR24",      "1010001004|Dunn|CA|0.00|SPR24",
    "1007|Baker|WA|0.00|SPR24B", "1008|Cole|OR|0.00|FALL23",     "1012|Adams|OR|0.00|"};

// The first list is taken by value, so it can be extended and returned while the shared fixture
// rows stay unchanged.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Built when the program starts, from kFixtureRows. Objects of one source file are initialized
// from top to bottom, so that list has to stay above this one.
const std::vector<OuttmrpCase> kCases = {
    {"AllKeys", "ALL", "",
     joined({"2001|Fox|ID|500.00|ALLSTAR", "2002|Evans|NV|500.00|SPR24", "2003|Fox|ID|500.00|SPR24"},
            kFixtureRows)},
    {"Blank", "", "",
     joined({"2001|Fox|ID|500.00|ALLSTAR", "2002|Evans|NV|500.00|SPR24", "2003|Fox|ID|500.00|SPR24"},
            kFixtureRows)},
    // A key that begins with ALL is a key like any other.
    {"AllStar", "ALLSTAR", "", {"2001|Fox|ID|500.00|ALLSTAR"}},
    {"Prefix",
     "SPR",
     "",
     {"2002|Evans|NV|500.00|SPR24", "2003|Fox|ID|500.00|SPR24", "1001|Adams|OR|0.00|SPR24",
      "1002|Baker|WA|0.00|SPR24", "1004|Dunn|CA|0.00|SPR24", "1005|Adams|OR|0.00|SPR24",
      "1010001004|Dunn|CA|0.00|SPR24", "1007|Baker|WA|0.00|SPR24B"}},
    {"PrefixWildcard", "SPR%", "", {}},
    {"SalesId", "ALL", "XY", {"1007|Baker|WA|0.00|SPR24B", "1008|Cole|OR|0.00|FALL23"}},
};

class OuttmrpTest : public SourceReportTest {
protected:
    void SetUp() override {
        SourceReportTest::SetUp();
        // Evans and Fox have the same gross, so their orders are expected as 2001, 2002, 2003.
        // Fox, Evans, Fox shows that a tie falls back to the stored order and is not grouped by
        // customer.
        for (const auto& [custnum, first, last, state] :
             std::vector<std::tuple<int64_t, const char*, const char*, const char*>>{
                 {5, "Eve", "Evans", "NV"}, {6, "Fay", "Fox", "ID"}}) {
            appendRow(data(), "cust",
                      {{"custnum", platform::Value(custnum)},
                       {"firstname", platform::Value(first)},
                       {"lastname", platform::Value(last)},
                       {"state", platform::Value(state)},
                       {"phone", platform::Value("555-010" + std::to_string(custnum))},
                       {"gross", salesMoney("500.00")}});
        }
        addOrder(2001, "ALLSTAR", "12.00", "A100", 1, "4.00", 6);
        addOrder(2002, "SPR24", "8.00", "A100", 1, "4.00", 5);
        addOrder(2003, "SPR24", "9.00", "A100", 1, "4.00", 6);
        // No expected list contains 2004, although its key fits "ALL" and "SPR": an order whose
        // customer has no record is left out.
        addOrder(2004, "SPR24", "7.00", "A100", 1, "4.00", 7);
    }
};

TEST_P(OuttmrpTest, TheOrdersByLifetimeGrossByCase) {
    core::Session& s = open();
    // All cases share one session, so its requests pile up and this counts those made so far. A
    // case without rows adds none: PrefixWildcard leaves the count at 4, and SalesId is then read
    // at index 4.
    size_t runs = 0;
    for (const OuttmrpCase& c : kCases) {
        SCOPED_TRACE(c.name);
        OuttmrpScreen screen(s);
        ASSERT_TRUE(screen.setAdvert(c.advert));
        ASSERT_TRUE(screen.setSalesId(c.salesId));
        // The message list is shared by the cases as well, so it is emptied just before the run
        // whose message is compared.
        ui().clear();
        screen.preview();
        if (c.rows.empty()) {
            EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
            continue;
        }
        ASSERT_EQ(m_rig->reports.requests().size(), runs + 1);
        EXPECT_EQ(reported(runs, kFields), c.rows);
        EXPECT_EQ(request(runs).layout, "OutTmRp");
        ++runs;
    }
    finish();
}

TEST_P(OuttmrpTest, PrintWithoutDialogAndTheCopyInStoredOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir dir;
    const std::filesystem::path file = dir.path() / "tm.xlsx";
    // Both answers have to be waiting before print() is called: first the offer of the copy, then
    // the file name it goes to.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    OuttmrpScreen screen(s);
    // The key is stored in capitals, so a prefix typed in small letters still finds the SPR24 and
    // SPR24B orders.
    ASSERT_TRUE(screen.setAdvert("spr"));
    EXPECT_EQ(screen.advert(), "SPR");
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(request(0).output, platform::ReportRequest::Output::PrintDefault);
    const std::vector<std::string> rows = sheetRows(file);
    // One heading row and eight orders. 2001 has the key ALLSTAR and falls outside the prefix.
    ASSERT_EQ(rows.size(), 9U);
    EXPECT_EQ(rows[0],
              "firstname|lastname|phone|state|custnum|gross|ordernum|odr_date|fxshipdate|"
              "odr_type|odr_total|odr_comm");
    // Live orders as stored, not by gross.
    std::vector<std::string> orders;
    for (size_t n = 1; n < rows.size(); ++n) {
        const std::string& row = rows[n];
        size_t at = 0;
        // Six columns stand before ordernum, and each turn moves just past the next "|". In
        // "Ann|Adams|555-0101|OR|1|0|1001|" the position ends at 26, and the text up to the
        // following "|" is 1001.
        for (int field = 0; field < 6; ++field) {
            at = row.find('|', at) + 1;
        }
        orders.push_back(row.substr(at, row.find('|', at) - at));
    }
    EXPECT_EQ(orders, (std::vector<std::string>{"1001", "1002", "1004", "1005", "1010001004",
                                                "1007", "2002", "2003"}));
    EXPECT_EQ(rows[1].substr(0, rows[1].find("|1001|")), "Ann|Adams|555-0101|OR|1|0");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OuttmrpTest);

}  // namespace
}  // namespace quorvane::testing
