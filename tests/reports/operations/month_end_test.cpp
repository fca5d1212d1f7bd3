// The month-end reports over the operations fixture plus settled orders of their own: the
// selection by settlement, net prices, set shares and suffix recoding, the five item reports
// and the income report with their files against hand-written golden files, and the runs
// that stop early.
#include "reports/operations/month_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "reports/operations/operations_fixture.h"
#include "support/file_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::MonthEndReport;
using reports::operations::MonthEndScreen;
using Rows = std::vector<std::string>;

Value money(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

// SKUs (item -> sku, possku, list price): SET3 -> SET-3 (a set: C10CD, C05CD, C00CD, one
// each), I10 -> C10CD 10.00, I05 -> C05CD 5.00, I00 -> C00CD 0, G1234 -> 1234CA 20.00,
// F1234 -> 1234CD 7.00.
//
// Orders settled (paysettldt) in March 2024, today 03/05/2024:
//   3001 S CA  R card V  ship 5.00 tax 1.50        total 33.50  settled 03/02
//        SET3 1 @ 12.00; G1234 1 @ 20.00 less 10 %
//   3002 S NY  C         ship 4.00 tax 0   disc 1.00 total 45.00  settled 03/04
//        G1234 2 @ 20.00; F1234 3 @ 7.00 less 3.00 dollars; F1234 1 @ 0
//   3003 S NY  A (account) ship 2.00             total 20.00  settled 03/03
//        G1234 1 @ 20.00
//   3004 B CA  C         ship 1.00 tax 0.50        total 0      settled 03/05  G1234 1 @ 20.00
//   3005 S CA  R         professional key PRO1                  settled 03/02  G1234 1
//   3006 S CA  R         settled 02/28 (before the range)                      G1234 1
class MonthEndTest : public OperationsReportTest {
protected:
    void SetUp() override {
        OperationsReportTest::SetUp();
        platform::Database& db = data();
        struct Sku {
            const char* item;
            const char* sku;
            const char* possku;
            const char* unlist;
            bool set;
        };
        for (const Sku& k : std::vector<Sku>{{"SET3", "SET-3", "POS-S", "12.00", true},
                                             {"I10", "C10CD", "POS-10", "10.00", false},
                                             {"I05", "C05CD", "POS-05", "5.00", false},
                                             {"I00", "C00CD", "POS-00", "0.00", false},
                                             {"G1234", "1234CA", "POS-G", "20.00", false},
                                             {"F1234", "1234CD", "POS-F", "7.00", false}}) {
            appendRow(db, "skus", {{"item", Value(k.item)}, {"sku", Value(k.sku)}});
            appendRow(db, "skumast",
                      {{"sku", Value(k.sku)}, {"upc", Value(std::string("U") + k.sku)},
                       {"possku", Value(k.possku)}, {"unlist", money(k.unlist)},
                       {"setsku", Value(k.set)}});
        }
        for (const char* comp : {"C10CD", "C05CD", "C00CD"}) {
            appendRow(db, "bom", {{"parentsku", Value("SET-3")}, {"compsku", Value(comp)},
                                  {"qty", Value(int64_t{1})}});
        }
        appendRow(db, "pmtmthds", {{"pmtmethod", Value("Visa")}, {"methodkey", Value("V")},
                                   {"creditcard", Value(true)}});
        struct Order {
            int64_t num;
            const char* type;
            const char* advert;
            const char* state;
            const char* mop;
            const char* card;
            const char* ship;
            const char* tax;
            const char* disc;
            const char* total;
            Date settled;
        };
        const std::vector<Order> orders = {
            {3001, "S", "KEY1", "CA", "R", "V", "5.00", "1.50", "0", "33.50", Date(2024, 3, 2)},
            {3002, "S", "KEY1", "NY", "C", "", "4.00", "0", "1.00", "45.00", Date(2024, 3, 4)},
            {3003, "S", "KEY1", "NY", "A", "", "2.00", "0", "0", "20.00", Date(2024, 3, 3)},
            {3004, "B", "KEY1", "CA", "C", "", "1.00", "0.50", "0", "0", Date(2024, 3, 5)},
            {3005, "S", "PRO1", "CA", "R", "V", "1.00", "0", "0", "20.00", Date(2024, 3, 2)},
            {3006, "S", "KEY1", "CA", "R", "V", "1.00", "0", "0", "20.00", Date(2024, 2, 28)},
        };
        for (const Order& o : orders) {
            const int64_t paynum = o.num - 3000;
            appendRow(db, "orders",
                      {{"ordernum", Value(o.num)}, {"custnum", Value(int64_t{1})},
                       {"odr_type", Value(o.type)}, {"odr_status", Value("A")},
                       {"advert", Value(o.advert)}, {"odr_date", Value(Date(2024, 3, 1))},
                       {"taxstate", Value(o.state)}, {"mop", Value(o.mop)},
                       {"cardtype", Value(o.card)}, {"shipping", money(o.ship)},
                       {"tax", money(o.tax)}, {"odr_disc", money(o.disc)},
                       {"odr_total", money(o.total)}, {"paynum", Value(paynum)}});
            appendRow(db, "payments",
                      {{"paynum", Value(paynum)},
                       {"paysettldt", Value(o.settled)}});
        }
        struct Line {
            int64_t num;
            const char* item;
            int64_t qty;
            const char* unlist;
            const char* discount;
            bool dollars;
        };
        for (const Line& l : std::vector<Line>{{3001, "SET3", 1, "12.00", "0", false},
                                               {3001, "G1234", 1, "20.00", "10", false},
                                               {3002, "G1234", 2, "20.00", "0", false},
                                               {3002, "F1234", 3, "7.00", "3.00", true},
                                               {3002, "F1234", 1, "0", "0", false},
                                               {3003, "G1234", 1, "20.00", "0", false},
                                               {3004, "G1234", 1, "20.00", "0", false},
                                               {3005, "G1234", 1, "20.00", "0", false},
                                               {3006, "G1234", 1, "20.00", "0", false}}) {
            appendRow(db, "items",
                      {{"ordernum", Value(l.num)}, {"item", Value(l.item)},
                       {"quanto", Value(l.qty)}, {"it_unlist", money(l.unlist)},
                       {"discount", money(l.discount)}, {"dllrdisc", Value(l.dollars)},
                       {"it_status", Value("")}});
        }
    }

    /// Answers the export question and the save dialog of one report with `name` in the
    /// test folder.
    void exportTo(const std::string& name) {
        ui().expectYesNo("Export this report to a Tab Delimited File?", true);
        ui().expectSaveFile((m_folder.path() / (name + ".TXT")).string(), "Export:");
    }
    void expectSameFile(const std::string& written, const std::string& golden) {
        EXPECT_EQ(readFile(m_folder.path() / written),
                  readFile(std::filesystem::path(QUORVANE_TEST_DATA_DIR) / "month_end" / golden))
            << written;
    }
    TempDir m_folder;
};

std::string text(const platform::Record& row, const char* field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

TEST_P(MonthEndTest, ReportsAndFilesOfTheSettledOrders) {
    core::Session& s = open();
    MonthEndScreen screen(s);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 1));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    exportTo("CalCred");
    exportTo("OthCheck");
    exportTo("ConsRpt");
    exportTo("Income");
    screen.preview();
    EXPECT_EQ(messages(),
              (Rows{"No matching California Checks records found.\nReport cancelled.",
                    "No matching Out of California Credit Card records found.\nReport cancelled."}));
    const auto& printed = m_rig->reports.requests();
    ASSERT_EQ(printed.size(), 4U);
    Rows layouts;
    for (const auto& request : printed) {
        layouts.push_back(request.layout + "|" + platform::textOf(request.values.at("rpttitle")));
    }
    EXPECT_EQ(layouts, (Rows{"monthend|California Credit Cards", "monthend|Out of California Checks",
                             "mnthend2|Consolidated Report", "incrpt|Income Report"}));
    // The set sold at a net 12.00 shares it 6.00 / 6.00 over its priced components, the
    // unpriced one at 0: PD, PD and FD; 20.00 less 10 % is 18.00, below the list price: PA.
    Rows cards;
    for (const platform::Record& row : printed.at(0).records) {
        cards.push_back(text(row, "item") + "|" + text(row, "sku") + "|" + text(row, "upc") + "|" +
                        std::to_string(platform::integerOf(row.get("qty"))) + "|" +
                        platform::decimalOf(row.get("price")).toString(2) + "|" +
                        text(row, "taxstate") + "|" + text(row, "compsku") + "|" + text(row, "mop"));
    }
    EXPECT_EQ(cards, (Rows{"G1234|1234PA|U1234CA|1|18.00|CA|N|R", "I00|C00FD|UC00CD|1|0.00|CA|Y|R",
                           "I05|C05PD|UC05CD|1|6.00|CA|Y|R", "I10|C10PD|UC10CD|1|6.00|CA|Y|R"}));
    // Shipping, tax and discount from every selected order (the zero-total back order
    // included); revenue from the counted rows.
    const std::vector<std::pair<const char*, const char*>> totals = {
        {"cackship", "1.00"}, {"cacktax", "0.50"},  {"cackrev", "0.00"},   {"cacrship", "5.00"},
        {"cacrtax", "1.50"},  {"cacrrev", "30.00"}, {"othckship", "6.00"}, {"othckdisc", "1.00"},
        {"othckrev", "78.00"}, {"othcrrev", "0.00"}, {"totalship", "12.00"}, {"totaltax", "2.00"},
        {"totaldisc", "1.00"}, {"totalrev", "108.00"}};
    for (const auto& [name, amount] : totals) {
        EXPECT_EQ(platform::decimalOf(printed.at(0).values.at(name)).toString(2), amount) << name;
    }
    EXPECT_EQ(platform::textOf(printed.at(0).values.at("rpttitle2")),
              "Consumer, Wholesale and Drop Ship");
    EXPECT_EQ(platform::textOf(printed.at(0).values.at("vc_advert_banner")), "All Source Keys");
    // The back order counts as a sale; the account payment is a check.
    Rows income;
    for (const platform::Record& row : printed.at(3).records) {
        income.push_back(text(row, "mop") + "|" + text(row, "cardtype") + "|" +
                         text(row, "odr_type") + "|" + text(row, "mopdesc") + "|" +
                         platform::decimalOf(row.get("amount")).toString(2) + "|" +
                         std::to_string(platform::integerOf(row.get("orders"))));
    }
    EXPECT_EQ(income, (Rows{"C||S|C|65.00|3", "R|V|S|Visa|33.50|1"}));
    for (const auto& [written, golden] : std::vector<std::pair<const char*, const char*>>{
             {"CalCred.TXT", "CalCred.expected"},
             {"CACRTXSP.TXT", "CACRTXSP.expected"},
             {"OthCheck.TXT", "OthCheck.expected"},
             {"OTCKTXSP.TXT", "OTCKTXSP.expected"},
             {"ConsRpt.TXT", "ConsRpt.expected"},
             {"AllTXSP.TXT", "AllTXSP.expected"},
             {"Income.TXT", "Income.expected"}}) {
        expectSameFile(written, golden);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "CACKTXSP.TXT"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "OTCRTXSP.TXT"));
    finish();
}

TEST_P(MonthEndTest, RunsThatStopOrWriteNothing) {
    core::Session& s = open();
    MonthEndScreen screen(s);
    // "All" leaves the begin date empty: refused before any work.
    screen.chooseRange(core::ReportRange::All);
    screen.preview();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::BeginDate);
    // Wholesale sources only: no order, no report.
    screen.chooseRange(core::ReportRange::MonthToDate);
    screen.setSourceFilter(1);
    screen.preview();
    // Every report off: lines found, nothing printed, nothing said.
    screen.setSourceFilter(4);
    for (MonthEndReport r : {MonthEndReport::CalChecks, MonthEndReport::CalCreditCards,
                             MonthEndReport::OutCalChecks, MonthEndReport::OutCalCreditCards,
                             MonthEndReport::Consolidated}) {
        screen.setReportOn(r, false);
    }
    screen.setIncome(false);
    screen.print();
    // Only the consolidated report, its export declined, then its save dialog cancelled.
    screen.setReportOn(MonthEndReport::Consolidated, true);
    ui().expectYesNo("Export this report to a Tab Delimited File?", false);
    screen.print();
    ui().expectYesNo("Export this report to a Tab Delimited File?", true);
    ui().expectSaveFile(std::nullopt, "Export:");
    screen.print();
    EXPECT_EQ(messages(), (Rows{"Please enter an BEGIN date before previewing/printing.",
                                "No matching records found.\nReports cancelled."}));
    EXPECT_EQ(m_rig->reports.requests().size(), 2U);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(MonthEndTest);

}  // namespace
}  // namespace quorvane::testing
