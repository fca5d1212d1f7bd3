// The Re-Order report over the operations fixture's orders, with vendors, payments, stock
// levels and two archived years of its own: the SKUs listed, the units sold and back-ordered
// by the criteria, the dates left as the user set them, the direct spreadsheet and the
// Access copy.
#include "reports/operations/reorder_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "printing/document_pdf.h"
#include "purchasing/vendor_pickers.h"
#include "reports/operations/missing_table.h"
#include "reports/operations/operations_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::ReOrderScreen;
using Rows = std::vector<std::string>;

// Runs the Re-Order report against a small data set whose quantities are chosen so that a wrongly
// counted or wrongly skipped line changes an expected sum. SetUp fills vendors, SKUs, payments,
// one back order and the archive years 2022 and 2023. Each test then opens a session, sets
// criteria on a ReOrderScreen and runs it. The rig records the layout requests, which `printed`
// turns into short text rows. Answers to dialogs and pickers are queued before the call that
// raises them. The spreadsheet, Access copy and PDF are read back with outside tools.
class ReOrderTest : public OperationsReportTest {
protected:
    // The base SetUp comes first, since the steps here change SKUs and orders that it has already
    // stored.
    void SetUp() override {
        OperationsReportTest::SetUp();
        platform::Database& db = data();
        // The vendor numbers run against the company names: 1 is Zeta Supply and 2 is Acme Goods.
        // Rows sorted by number instead of by company would therefore come out in the wrong order
        // and fail the row checks.
        appendRow(db, "vendor",
                  {{"vendornum", Value(int64_t{1})}, {"company", Value("Zeta Supply")}});
        appendRow(db, "vendor",
                  {{"vendornum", Value(int64_t{2})}, {"company", Value("Acme Goods")}});
        // sku, vendor, on hand, on order, re-order level, active.
        setSku("SKU-A", 1, 5, 3, 8, true);  // 5 + 3 = 8: at its level
        // 5 on hand + 3 on order = 8, one more than the level of 7, so this SKU has to stay off
        // the list.
        setSku("SKU-B", 2, 5, 3, 7, true);  // above its level
        // 0 + 0 is not above a level of 0, so the SKU is listed by default. It is the one row that
        // the choice of only items with re-order levels takes away.
        setSku("SKU-M", 2, 0, 0, 0, true);  // no level, nothing on hand
        // By its numbers it would be listed (0 + 0 against 5), so its absence from the rows shows
        // that sets are left out for being sets.
        setSku("SKU-K", 1, 0, 0, 5, true);  // a set
        // These three are appended because `setSku` only changes rows that exist. With 1 on hand
        // all of them are below their level (SKU-C 1 against 2, the others 1 against 10). Only
        // SKU-C may appear: SKU-X is inactive, and vendor 99 of SKU-V has no vendor record.
        for (const auto& [sku, vendor, level, active] :
             std::vector<std::tuple<const char*, int64_t, int64_t, bool>>{
                 {"SKU-C", 2, 2, true}, {"SKU-X", 1, 10, false}, {"SKU-V", 99, 10, true}}) {
            appendRow(db, "skumast",
                      {{"sku", Value(sku)},
                       {"defaultdsc", Value(std::string("Desc ") + sku)},
                       {"vendornum", Value(vendor)},
                       {"onhand", Value(int64_t{1})},
                       {"reordlevel", Value(level)},
                       {"active", Value(active)}});
        }
        // Payments: every order but 2005 has one.
        for (int64_t order : {2001, 2003, 2004, 2005, 2006, 2009, 2010}) {
            // The payment number is the order number less 1500, so 2001 gets 501. Order 2005 gets
            // 505 as well but no payments row, which makes the missing record, not a blank number,
            // the reason it is not counted.
            setOrder(order, {{"paynum", Value(order - 1500)}});
            if (order != 2005) {
                appendRow(db, "payments", {{"paynum", Value(order - 1500)}});
            }
        }
        // 2003 is the order behind the "sent to POS" case, where its 3 units are all that is left
        // of SKU-A's 9.
        setOrder(2003, {{"senttopos", Value(Date(2024, 2, 20))}});
        // Order 2006 has its payment, so only its cancelled status keeps these 9 units out.
        // Counted by mistake, they would turn SKU-A's 9 into 18.
        appendRow(db, "items",
                  {{"ordernum", Value(int64_t{2006})},
                   {"item", Value("A100")},
                   {"quanto", Value(int64_t{9})}});
        // A back order not shipped yet, with a line removed at the customer's request.
        appendRow(db, "orders",
                  {{"ordernum", Value(int64_t{2012})},
                   {"custnum", Value(int64_t{1})},
                   {"odr_type", Value("B")},
                   {"odr_status", Value("A")},
                   {"odr_date", Value(Date(2024, 3, 2))},
                   {"paynum", Value(int64_t{512})}});
        // Without this payment the back order would drop out like 2005, and the back-ordered
        // column would be 0 throughout.
        appendRow(db, "payments", {{"paynum", Value(int64_t{512})}});
        // These 4 units count twice in the expected rows: in the units sold and in the
        // back-ordered units, which gives SKU-A its 9|4.
        appendRow(db, "items",
                  {{"ordernum", Value(int64_t{2012})},
                   {"item", Value("A100")},
                   {"quanto", Value(int64_t{4})}});
        // The 7 units are there to be ignored. With them SKU-A would show 16|11 instead of 9|4.
        appendRow(db, "items",
                  {{"ordernum", Value(int64_t{2012})},
                   {"item", Value("A100")},
                   {"quanto", Value(int64_t{7})},
                   {"it_status", Value("D")}});
        // 2023: 1901 with its archived payment; 1902's payment is only among the live ones.
        // 2022: 1801.
        addYear(2023,
                {{1901, Date(2023, 6, 1), 901, 2, true}, {1902, Date(2023, 6, 2), 902, 5, false}});
        // The 10 units differ from the 2 of 1901 and the 5 of 1902, so a wrong total tells which
        // archived order was counted or missed.
        addYear(2022, {{1801, Date(2022, 5, 1), 801, 10, true}});
        // This payment sits among the live ones while order 1902 is in the 2023 folder. If
        // archived orders were matched with live payments, its 5 units would raise the 21 of
        // "since 2022" to 26.
        appendRow(db, "payments", {{"paynum", Value(int64_t{902})}});
    }

    // One archived order with a single line. `quanto` is that line's quantity, and `paid` tells
    // whether the year's own payments table gets a row for `paynum`.
    struct YearOrder {
        int64_t ordernum;
        Date date;
        int64_t paynum;
        int64_t quanto;
        bool paid;
    };
    // Makes an archived year in two parts: the row in the live `ordrhist` that lists it, and the
    // year folder with its own orders, items and payments. Every line is for item A100, so its
    // units show up under SKU-A.
    void addYear(int year, const std::vector<YearOrder>& orders) {
        appendRow(data(), "ordrhist",
                  {{"year", Value(int64_t{year})}, {"dirname", Value(std::to_string(year))}});
        platform::Database& db = *store().yearFolder("maindata", year);
        // The tables are made from the registry's schemas before any row is appended. `payments`
        // is made too, even for a year in which an order has none.
        for (const char* table : {"orders", "items", "payments"}) {
            db.createTable(store().registry().get(table));
        }
        for (const YearOrder& o : orders) {
            appendRow(db, "orders",
                      {{"ordernum", Value(o.ordernum)},
                       {"custnum", Value(int64_t{1})},
                       {"odr_type", Value("S")},
                       {"odr_status", Value("A")},
                       {"odr_date", Value(o.date)},
                       {"paynum", Value(o.paynum)}});
            appendRow(db, "items",
                      {{"ordernum", Value(o.ordernum)},
                       {"item", Value("A100")},
                       {"quanto", Value(o.quanto)}});
            // An unpaid order still carries its payment number; just the matching row is left out.
            if (o.paid) {
                appendRow(db, "payments", {{"paynum", Value(o.paynum)}});
            }
        }
    }

    // Overwrites the stock fields of a SKU already in `skumast`. A SKU that is not there is passed
    // over silently, so a new one has to be appended instead. Mind the order of the numbers:
    // vendor, on hand, on order, level.
    void setSku(const char* sku, int64_t vendor, int64_t onhand, int64_t onorder, int64_t level,
                bool active) {
        // Opened under an alias of its own, apart from the one used by the test that adds many
        // SKUs.
        auto skumast = data().open(store().registry().get("skumast"), "skumast_reorder_set");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::alltrim(platform::textOf(skumast->get("sku"))) == sku) {
                skumast->replace({{"vendornum", Value(vendor)},
                                  {"onhand", Value(onhand)},
                                  {"onorder", Value(onorder)},
                                  {"reordlevel", Value(level)},
                                  {"active", Value(active)}});
            }
        }
    }

    // Sets the export preference of login JOE in the session's own open `logins`, so it needs an
    // open session. The tests that expect the Excel question call it before they build the screen.
    // The loop leaves the table at its end.
    void setRpttoxls(core::Session& s, bool on) {
        platform::Table& logins = *s.area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }

    /// The rows of the last layout run: vendor|sku|sumquanto|sumbkqty.
    Rows printed() {
        // Only the latest request is read. A preview that printed nothing would show the rows of
        // the run before it, which is why tests clear the recorded requests first. With no request
        // at all the result is empty, so a comparison fails cleanly instead of reading the back of
        // an empty list.
        Rows out;
        const auto& requests = m_rig->reports.requests();
        if (requests.empty()) {
            return out;
        }
        for (const platform::Record& row : requests.back().records) {
            out.push_back(platform::alltrim(platform::textOf(row.get("vendor"))) + "|" +
                          platform::alltrim(platform::textOf(row.get("sku"))) + "|" +
                          std::to_string(platform::integerOf(row.get("sumquanto"))) + "|" +
                          std::to_string(platform::integerOf(row.get("sumbkqty"))));
        }
        return out;
    }
};

TEST_P(ReOrderTest, ListsTheSkusAtTheirLevelWithTheUnitsSold) {
    core::Session& s = open();
    ReOrderScreen screen(s);
    // The state of a fresh screen, before any setter: today's range, which is 5 March 2024 in this
    // fixture, and all authorized orders.
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.typeOfOrders(), "All Authorized Orders");
    EXPECT_FALSE(screen.hasExportBox());
    // One set of criteria and the rows it must give, in the form and order that `printed` returns.
    struct Case {
        const char* name;
        std::string type;
        Date begin;
        bool excludeReturns;
        bool onlyLevels;
        Rows rows;
    };
    const std::string authorized = "All Authorized Orders";
    const Date year(2024, 1, 1);
    // The totals check each other. Shipped 5|0 and not shipped 4|4 add up to the year's 9|4.
    // Leaving out credits drops the refund's -2, so 9 becomes 11. "Since 2022" is 9 + 2 (order
    // 1901) + 10 (order 1801) = 21, and starting in 2023 loses the 10 and gives 11. SKUs stay
    // listed with 0|0 when nothing was sold, because the stock level decides the listing.
    const std::vector<Case> cases = {
        // Nothing ordered today: every SKU at its level all the same. SKU-B is above its
        // level; the set, the inactive SKU and the one without a vendor never appear.
        {"today",
         authorized,
         Date(2024, 3, 5),
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|0|0", "Zeta Supply|SKU-A|0|0"}},
        // SKU-A: 2001's 3, 2003's 3, the refund 2004's -2, 2010's 1 and the back order's 4;
        // 2005 has no payment, 2006 is cancelled, the 'D' line of 2012 is left out.
        {"this year",
         authorized,
         year,
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|9|4"}},
        {"without credits",
         authorized,
         year,
         true,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|11|4"}},
        {"only re-order levels",
         authorized,
         year,
         false,
         true,
         {"Acme Goods|SKU-C|0|0", "Zeta Supply|SKU-A|9|4"}},
        {"sent to POS",
         "All Sent to POS",
         year,
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|0|0", "Zeta Supply|SKU-A|3|0"}},
        {"shipped",
         "All Shipped (according to shipping company)",
         year,
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|5|0"}},
        {"not shipped",
         "All NOT Shipped",
         year,
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|0|0", "Zeta Supply|SKU-A|4|4"}},
        // The archived 2023 (1901 only: 1902's payment is not in its year) and 2022.
        {"since 2022",
         authorized,
         Date(2022, 1, 1),
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|21|4"}},
        {"2023 only",
         authorized,
         Date(2023, 1, 1),
         false,
         false,
         {"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|11|4"}},
    };
    // One screen serves all the cases, so each pass sets every criterion again; otherwise a case
    // would inherit, say, the excluded returns of the one before.
    for (const Case& c : cases) {
        screen.setTypeOfOrders(c.type);
        screen.setBegdate(c.begin);
        screen.setEnddate(Date(2024, 3, 5));
        screen.setExcludeReturns(c.excludeReturns);
        screen.setOnlyReorderLevelItems(c.onlyLevels);
        // Cleared so that a preview without output shows up as empty rows and not as the previous
        // case's.
        m_rig->reports.clear();
        screen.preview();
        EXPECT_EQ(printed(), c.rows) << c.name;
    }
    // The request left by the last case, "2023 only", hence the begin date of 1 January 2023
    // below. It is read in full before `print` adds another request.
    const auto& shown = m_rig->reports.requests().back();
    EXPECT_EQ(shown.layout, "ReOrder_Report");
    EXPECT_EQ(shown.output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(shown.values.at("vd_begdate"), Value(Date(2023, 1, 1)));
    EXPECT_EQ(shown.values.at("vc_order_type_banner"), Value(authorized));
    EXPECT_EQ(shown.values.at("vc_vendor_banner"), Value("All Vendors"));
    EXPECT_EQ(shown.values.at("vc_sort_banner"), Value("Sort by Vendor, Master SKU"));
    // Printing keeps the same criteria; what is checked is that the request asks for the print
    // dialog without the preview.
    screen.print();
    EXPECT_EQ(m_rig->reports.requests().back().output,
              platform::ReportRequest::Output::PrintDialog);
    finish();
}

TEST_P(ReOrderTest, AllLeavesTheBeginDateEmptyAndReadsEveryYear) {
    core::Session& s = open();
    ReOrderScreen screen(s);
    // An empty begin date means no lower limit. The rows must equal those of "since 2022", because
    // 2022 is the oldest year set up.
    screen.chooseRange(core::ReportRange::All);
    EXPECT_TRUE(screen.begdate().isEmpty());
    screen.preview();
    EXPECT_EQ(printed(),
              (Rows{"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|21|4"}));
    // Checked again after the run: whatever dates the report reads with, the screen's own fields
    // and range must stay as chosen. The layout is handed the empty begin date too.
    EXPECT_TRUE(screen.begdate().isEmpty());
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.range(), core::ReportRange::All);
    EXPECT_EQ(m_rig->reports.requests().back().values.at("vd_begdate"), Value(Date()));
    // An empty end date is refused.
    screen.setEnddate(Date());
    // The earlier successful preview left a request behind, so without this the check for no
    // request would fail.
    m_rig->reports.clear();
    screen.preview();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::EndDate);
    EXPECT_EQ(messages(), Rows{"Please enter an END date before previewing/printing."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(ReOrderTest, WithoutOrdrhistTheLiveLinesCount) {
    core::Session& s = open();
    // Dropped after the session is open and before the screen exists, so the report itself meets
    // the missing table.
    dropDataSetTable(data(), store().registry().get("ordrhist"));
    ReOrderScreen screen(s);
    // A range that reaches into the archive. With `ordrhist` present it gives SKU-A 21 units; here
    // the missing table is reported and the report still prints, with the live 9.
    screen.setBegdate(Date(2022, 1, 1));
    screen.preview();
    EXPECT_EQ(messages(), Rows{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(printed(),
              (Rows{"Acme Goods|SKU-C|0|0", "Acme Goods|SKU-M|1|0", "Zeta Supply|SKU-A|9|4"}));
    finish();
}

TEST_P(ReOrderTest, TheVendorChoiceLimitsTheSkus) {
    core::Session& s = open();
    ReOrderScreen screen(s);
    // Queued ahead of `setAllVendors(false)`, since turning the choice off opens the picker at
    // once. The list is in company order and counted from 0, so 1 is Zeta Supply.
    screens().expectForm<purchasing::SelectVendors>([](purchasing::SelectVendors& picker) {
        picker.setAvailableCurrent(1);  // Acme Goods, Zeta Supply
        picker.use();
        picker.exit_form();
    });
    screen.setAllVendors(false);
    screen.setBegdate(Date(2024, 1, 1));
    // With the returns left out SKU-A shows 3 + 3 + 1 + 4 = 11. Acme's SKU-C and SKU-M are gone
    // because their vendor was not chosen.
    screen.setExcludeReturns(true);
    screen.preview();
    EXPECT_EQ(printed(), Rows{"Zeta Supply|SKU-A|11|4"});
    EXPECT_EQ(m_rig->reports.requests().back().values.at("vc_vendor_banner"),
              Value("Various Vendors"));
    // The picker left without a vendor: nothing qualifies.
    screens().expectForm<purchasing::SelectVendors>(
        [](purchasing::SelectVendors& picker) { picker.exit_form(); });
    // Opens the picker a second time. The earlier choice of Zeta Supply does not carry over, or
    // SKU-A would still be printed.
    screen.selectVendors();
    m_rig->reports.clear();
    screen.preview();
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    // "All Vendors" again.
    screen.setAllVendors(true);
    // Going back to all vendors lifts the empty choice: SKU-C, SKU-M and SKU-A are listed again.
    screen.preview();
    EXPECT_EQ(printed().size(), 3U);
    finish();
}

TEST_P(ReOrderTest, WritesEverySpreadsheetRowAndTheAccessCopy) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(s, true);
    TempDir folder;
    const std::filesystem::path book = folder.path() / "Items to ReOrder.xlsx";
    ReOrderScreen screen(s);
    screen.setBegdate(Date(2024, 1, 1));
    screen.setExportToAccess(true);
    // The answers for one preview: yes to Excel, the workbook's path, then the folder for the
    // Access copy.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(book.string(), "Export to:");
    ui().expectChooseFolder(folder.path().string());
    screen.preview();
    int status = 0;
    // Python prints each sheet row with its cells trimmed and joined by "|", an empty cell as
    // nothing, so the whole sheet compares as one string.
    const std::string sheet = runCommand(
        std::string(kPython) + " -c " +
            shellQuoted(
                "import sys,openpyxl\n"
                "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
                "    print('|'.join('' if v is None else str(v).strip() for v in r))\n") +
            " " + shellQuoted(book.string()),
        status);
    EXPECT_EQ(status, 0);
    // The header row holds the field names, and the rows follow the report's order by vendor, then
    // SKU. SKU-A shows 5 on hand, 4 back-ordered, 9 sold and 3 on order.
    EXPECT_EQ(sheet,
              "sku|defaultdsc|onhand|reserved|sumbkqty|sumquanto|onorder|vendor\n"
              "SKU-C|Desc SKU-C|1|0|0|0|0|Acme Goods\n"
              "SKU-M|Desc SKU-M|0|0|0|1|0|Acme Goods\n"
              "SKU-A|Desc SKU-A|5|0|4|9|3|Zeta Supply\n");
    // The Access copy is read as an SQLite file with its rows in table Test0. Python gives the
    // quantity as a floating number, so 9 units read as 9.0.
    const std::filesystem::path access = folder.path() / "Items_To_ReOrder.db";
    const std::string copied = runCommand(
        std::string(kPython) + " -c " +
            shellQuoted("import sys,sqlite3\n"
                        "c=sqlite3.connect(sys.argv[1])\n"
                        "for r in c.execute('select sku, vendor, sumquanto, setsku from Test0'):\n"
                        "    print('|'.join(str(v).strip() for v in r))\n") +
            " " + shellQuoted(access.string()),
        status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(copied, "SKU-C|Acme Goods|0.0|0\nSKU-M|Acme Goods|1.0|0\nSKU-A|Zeta Supply|9.0|0\n");
    EXPECT_EQ(messages(), (Rows{"Select directory for Access export.",
                                "Export to MS Access file has been completed."}));
    // The folder picker cancelled: no file, the message.
    std::filesystem::remove(access);
    // The first copy has just been deleted, so the file check below speaks for this run alone.
    // Excel is declined, which leaves only the folder question to cancel.
    ui().expectYesNo("Export report contents to Excel?", false);
    ui().expectChooseFolder(std::nullopt);
    screen.preview();
    EXPECT_FALSE(std::filesystem::exists(access));
    EXPECT_EQ(messages().back(),
              "Unable to create Access file.  You must select an export directory.");
    finish();
}

TEST_P(ReOrderTest, TheLayoutReadsBackFromThePdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = open();
    // This test draws the report instead of only recording the request, so the layouts have to be
    // registered before the preview.
    reports::operations::registerReOrderLayouts(m_rig->context->reportLayouts());
    ReOrderScreen screen(s);
    screen.setBegdate(Date(2024, 1, 1));
    const std::string text = printedPdfText(*m_rig, [&] { screen.preview(); });
    // The vendors' groups in company order, each with its SKUs.
    expectInOrder(text, {"Items to Re-Order", "Order Dates: 01/01/2024 - 03/05/2024",
                         "All Authorized Orders", "All Vendors", "Sort by Vendor, Master SKU",
                         "Acme Goods", "Desc SKU-C", "SKU-M", "Zeta Supply", "SKU-A"});
}

TEST_P(ReOrderTest, TheSpreadsheetHoldsRowsPastTheOldSheetLimit) {
    QUORVANE_REQUIRE_PYTHON();
    {
        // The rows go in before the session opens, and the inner block ends the table handle and
        // the row buffer by then.
        auto skumast = data().open(store().registry().get("skumast"), "skumast_many");
        std::vector<platform::Record> many;
        for (int n = 0; n < 16'400; ++n) {
            // Each row needs only a level of 1, a vendor and the active flag to be listed, as no
            // stock is set. The numbers run from 100000 to 116399, all six digits, so text order
            // equals number order.
            platform::Record row(skumast->schema());
            row.set("sku", Value("MANY-" + std::to_string(100'000 + n)));
            row.set("vendornum", Value(int64_t{2}));
            row.set("reordlevel", Value(int64_t{1}));
            row.set("active", Value(true));
            many.push_back(std::move(row));
        }
        skumast->appendAll(many);
    }
    core::Session& s = open();
    setRpttoxls(s, true);
    TempDir folder;
    const std::filesystem::path book = folder.path() / "Items to ReOrder.xlsx";
    ReOrderScreen screen(s);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(book.string(), "Export to:");
    screen.preview();
    int status = 0;
    // The header, 16,400 + 3 rows, no warning and no count message.
    const std::string read =
        runCommand(std::string(kPython) + " -c " +
                       shellQuoted("import sys,openpyxl\n"
                                   "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                   "print(ws.max_row, ws.cell(ws.max_row, 1).value)\n") +
                       " " + shellQuoted(book.string()),
                   status);
    // 1 header + 16,400 + 3 = 16,404 rows. The added SKUs belong to Acme Goods, so SKU-A of Zeta
    // Supply must still be the last row, which shows that the end of the list was not cut off.
    EXPECT_EQ(read, "16404 SKU-A\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages(), Rows{});
    finish();
}

// TEST_P bodies run only for the parameters of an instantiation; without this line none of the
// tests above would run.
QUORVANE_INSTANTIATE_ENGINES(ReOrderTest);

}  // namespace
}  // namespace quorvane::testing
