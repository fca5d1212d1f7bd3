/*
 * Checks the purchase orders report at three levels: the rows of its work table, the screen that
 * drives it, and the printed text. The fixture's open() seeds vendors, stock, orders and order
 * lines and returns the session. The tests then either call buildSelectedPurchaseOrders directly
 * or go through PurchaseOrdersReport, whose print and preview requests the rig records. Dialog
 * answers are scripted before the call that raises them. Each test calls open() before it touches
 * a table and finish() as its last step.
 */
#include "purchasing/po_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "purchasing/po_print_batches.h"
#include "purchasing/report_layouts.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using purchasing::PurchaseOrdersReport;

// Throws on text that does not parse, so a mistyped amount in the seed data stops the test instead
// of being stored as some other value.
Value money(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

/// Vendor 20 with an order received in 10 days (two lines) and one received in 4 days (one
/// stock line and one line of an item that is no stock record); vendor 7 with an open order
/// never received, a closed one, and one dated after today (03/05/2024).
class PoReportTest : public DataSetScreenTest {
protected:
    // Must run before setPreference(), which uses the logins area opened here without checking
    // that it exists. The session's lastid is JOE, so it is JOE's login row that holds the export
    // preference the tests set and read back.
    core::Session& open() {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        // The stored average of 99 differs from every average the cases expect (4, 8, 10 and 0),
        // so a report that showed the stored figure instead of computing one would fail. The
        // leading blanks in the first name check that the contact is trimmed to "Ann Lee".
        appendRow(data(), "vendor",
                  {{"vendornum", Value(int64_t{20})},
                   {"company", Value("Tern Tools")},
                   {"c1frstname", Value("  Ann")},
                   {"c1lastname", Value("Lee")},
                   {"phone", Value("555-0100")},
                   {"c1phone", Value("555-0101")},
                   {"terms", Value("Net 30")},
                   {"deliveravg", Value(int64_t{99})}});
        // Sets no delivery average, contact or terms. The stored average reads back as 0.
        appendRow(data(), "vendor",
                  {{"vendornum", Value(int64_t{7})}, {"company", Value("Gull Goods")}});
        appendRow(data(), "skumast",
                  {{"sku", Value("SKU-A")},
                   {"defaultdsc", Value("Alpha")},
                   {"onhand", Value(int64_t{5})}});
        appendRow(data(), "skumast",
                  {{"sku", Value("SKU-B")},
                   {"defaultdsc", Value("Beta")},
                   {"onhand", Value(int64_t{2})}});
        struct Po {
            int64_t po, vendor;
            Date ordered, received;
            const char *total, *totalrcvd;
            bool closed;
        };
        // An order counts as fully received by its totals, not by its received date: 100 has 40.00
        // of 40.00 and drops out of the open orders, while 101 has a received date but 0.00 of
        // 10.00 and stays in. Order 104 is only partly received, so it is the closed flag alone
        // that keeps it out. Date() is an empty date, which gives no delivery days.
        const Po pos[] = {
            {100, 20, Date(2024, 1, 1), Date(2024, 1, 11), "40.00", "40.00", false},
            {101, 20, Date(2024, 2, 1), Date(2024, 2, 5), "10.00", "0.00", false},
            {102, 7, Date(2024, 2, 10), Date(), "15.00", "0.00", false},
            {103, 7, Date(2024, 3, 10), Date(), "15.00", "0.00", false},
            {104, 7, Date(2024, 2, 11), Date(), "20.00", "5.00", true},
        };
        for (const Po& p : pos) {
            appendRow(data(), "porders",
                      {{"po_number", Value(p.po)},
                       {"vendornum", Value(p.vendor)},
                       {"po_date", Value(p.ordered)},
                       {"received", Value(p.received)},
                       {"total", money(p.total)},
                       {"totalrcvd", money(p.totalrcvd)},
                       {"closed", Value(p.closed)},
                       {"comment", Value("PO " + std::to_string(p.po))}});
        }
        struct Line {
            int64_t line, po;
            const char* item;
            int64_t ordered, received;
        };
        const Line lines[] = {{1, 100, "SKU-B", 4, 4}, {2, 100, "SKU-A", 2, 2},
                              {3, 101, "SKU-A", 1, 0}, {4, 101, "LOOSE", 9, 0},
                              {5, 102, "SKU-B", 5, 0}, {6, 103, "SKU-A", 1, 0},
                              {7, 104, "SKU-B", 3, 1}};
        for (const Line& l : lines) {
            appendRow(data(), "poitems",
                      {{"po_itemnum", Value(l.line)},
                       {"po_number", Value(l.po)},
                       {"item", Value(l.item)},
                       {"qtyord", Value(l.ordered)},
                       {"qtyrec", Value(l.received)}});
        }
        return s;
    }

    void setPreference(bool on) {
        platform::Table& logins = *m_rig->session->area("logins");
        // Visits every login and changes only JOE's. The scan leaves the logins area at end of
        // file, so code that needs a current row afterwards must position it again.
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }

    /// The work table's rows as "vendor|po|item|qtyord|onhand|deliveravg".
    std::vector<std::string> rows(core::Session& s) {
        std::vector<std::string> out;
        // A missing work table and an empty one both give an empty list, so an expected {} does
        // not tell them apart. The row count returned by the build is compared separately.
        platform::Table* table = s.area(purchasing::kPoReportRows);
        if (table == nullptr) {
            return out;
        }
        // Rows are read in the table's own order and not sorted here, so comparing the lists also
        // checks the order: vendor number, order number, item.
        for (table->goTop(); !table->eof(); table->skip()) {
            const auto n = [&](const char* f) {
                return std::to_string(platform::integerOf(table->get(f)));
            };
            out.push_back(n("vendornum") + "|" + n("po_number") + "|" +
                          platform::rtrim(platform::textOf(table->get("item"))) + "|" +
                          n("qtyord") + "|" + n("onhand") + "|" + n("deliveravg"));
        }
        return out;
    }
};

// One filter with the rows it must produce, in order. Filter members a case leaves out keep their
// defaults. The average covers only the selected lines: vendor 20 shows 8 over all its lines, 4
// when just order 101 is selected, and 10 when only the SKU-B line of order 100 is.
struct SelectionCase {
    const char* name;
    purchasing::PoReportFilter filter;
    std::vector<std::string> rows;
};

// Used as the end date, it leaves out order 103, dated 2024-03-10. It must equal the session's
// current date, because the screen's default end date is compared with it.
const Date kToday(2024, 3, 5);

// clang-format off
const std::vector<SelectionCase> kSelectionCases = {
    {"AllFromAnEmptyBeginToTodayAverageEightFromTenTenFour",
     {.begin = Date(), .end = kToday},
     {"7|102|SKU-B|5|2|0", "7|104|SKU-B|3|2|0",
      "20|100|SKU-A|2|5|8", "20|100|SKU-B|4|2|8", "20|101|SKU-A|1|5|8"}},
    {"OpenLeavesOutTheFullyReceivedAndTheClosed",
     {.begin = Date(), .end = kToday, .openOnly = true},
     {"7|102|SKU-B|5|2|0", "20|101|SKU-A|1|5|4"}},
    {"OneItem",
     {.begin = Date(), .end = kToday, .item = "SKU-B"},
     {"7|102|SKU-B|5|2|0", "7|104|SKU-B|3|2|0", "20|100|SKU-B|4|2|10"}},
    {"OneVendorTyped",
     {.begin = Date(), .end = kToday, .vendor = " 20"},
     {"20|100|SKU-A|2|5|8", "20|100|SKU-B|4|2|8", "20|101|SKU-A|1|5|8"}},
    {"DatesIncludeBothEnds",
     {.begin = Date(2024, 2, 1), .end = Date(2024, 2, 10)},
     {"7|102|SKU-B|5|2|0", "20|101|SKU-A|1|5|4"}},
    {"AVendorNumberThatIsNoNumberFindsNothing",
     {.begin = Date(), .end = kToday, .vendor = "abc"},
     {}},
};
// clang-format on

TEST_P(PoReportTest, TheWorkTableRows) {
    core::Session& s = open();
    // All cases share one session, so each build has to replace the rows of the one before.
    // Leftover rows would show up in the next comparison.
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(purchasing::buildSelectedPurchaseOrders(s, c.filter),
                  static_cast<int64_t>(c.rows.size()));
        EXPECT_EQ(rows(s), c.rows);
    }
    // The fields beside the counts, on the first row of vendor 20.
    (void)purchasing::buildSelectedPurchaseOrders(s,
                                                  {.begin = Date(), .end = kToday, .vendor = "20"});
    platform::Table& table = *s.area(purchasing::kPoReportRows);
    // The first row is order 100 with SKU-A, which is why the description below is "Alpha" and the
    // received date is that of order 100.
    table.goTop();
    EXPECT_EQ(platform::rtrim(platform::textOf(table.get("contact"))), "Ann Lee");
    EXPECT_EQ(platform::rtrim(platform::textOf(table.get("defaultdsc"))), "Alpha");
    EXPECT_EQ(platform::rtrim(platform::textOf(table.get("comment"))), "PO 100");
    EXPECT_EQ(platform::rtrim(platform::textOf(table.get("terms"))), "Net 30");
    EXPECT_EQ(table.get("received").date(), Date(2024, 1, 11));
    // The build leaves its work table open for the caller, so a direct call has to close it. The
    // screen does this itself when it is destroyed.
    s.closeArea(purchasing::kPoReportRows);
    // The vendor's own record keeps its average.
    EXPECT_EQ(boxRows("vendor", {"vendornum", "deliveravg"}),
              (std::vector<std::string>{"20|99", "7|0"}));
    finish();
}

TEST_P(PoReportTest, PreviewThenTheSpreadsheetCopyOfEveryRowAndColumn) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    // Comes before the report is created, which then shows the preference as on.
    setPreference(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Purchase Orders.XLS";
    {
        // The inner block ends the report's life before the checks below, which expect its work
        // table to be closed by then.
        PurchaseOrdersReport report(s);
        EXPECT_TRUE(report.exporttoexcel());
        // The screen starts on Month To Date, which selects nothing from the seed data, so the
        // range has to be widened first.
        report.chooseRange(core::ReportRange::All);
        report.setVendor("20");
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(file.string(), "Export to:");
        report.preview();
        EXPECT_EQ(report.lastRowCount(), 3);
        // An empty choice copies nothing.
        ui().expectYesNo("Export report contents to Excel?", true);
        // An empty optional stands for a cancelled save dialog. Cancelling drops only the copy:
        // the print still goes ahead and is the second of the three recorded requests.
        ui().expectSaveFile(std::nullopt, "Export to:");
        report.setLayout(2);
        report.print();
        // Without the preference: no question.
        report.setExporttoexcel(false);
        report.print();
    }
    EXPECT_EQ(s.area(purchasing::kPoReportRows), nullptr);
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].layout, "Purchase_Orders_Report");
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(runs[0].records.size(), 3U);
    EXPECT_EQ(runs[1].layout, "Purchase_Orders_Summary_Report");
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    // Only the first run wrote this file: one heading row plus the three rows of vendor 20. An
    // empty date, such as required, reads as "-".
    const std::vector<std::string> sheet = sheetRows(file);
    ASSERT_EQ(sheet.size(), 4U);
    EXPECT_EQ(sheet[0],
              "vendornum|po_number|po_date|required|received|sendtorvk|comment|item|qtyord|"
              "qtyrec|onhand|defaultdsc|company|contact|phone|c1phone|terms|deliveravg");
    EXPECT_EQ(sheet[1],
              "20|100|2024-01-01|-|2024-01-11|False|PO 100|SKU-A|2|2|5|Alpha|Tern "
              "Tools|Ann Lee|555-0100|555-0101|Net 30|8");
    EXPECT_EQ(sheet[3],
              "20|101|2024-02-01|-|2024-02-05|False|PO 101|SKU-A|1|0|5|Alpha|Tern "
              "Tools|Ann Lee|555-0100|555-0101|Net 30|8");
    // The preference was switched on at the start, so False here shows that
    // setExporttoexcel(false) wrote the change to JOE's login row.
    EXPECT_FALSE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    finish();
}

TEST_P(PoReportTest, NoEndDateAndNoRowsSaySoAndPrintNothing) {
    core::Session& s = open();
    setPreference(true);
    PurchaseOrdersReport report(s);
    // It opens on Month To Date: nothing from 03/01 to 03/05.
    EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
    EXPECT_EQ(report.begdate(), Date(2024, 3, 1));
    EXPECT_EQ(report.enddate(), kToday);
    EXPECT_EQ(report.orders(), 1);
    EXPECT_EQ(report.layout(), 1);
    // The only order dated in March is 103, on the 10th, after the end date of the 5th. The result
    // is a message and no print request, and no export question is scripted even though the
    // preference is on.
    report.preview();
    // Changing a date by hand moves the range from Month To Date to Custom. With the end date
    // empty, print() stops with a message and puts the focus on that field.
    report.setEnddate(Date());
    EXPECT_EQ(report.range(), core::ReportRange::Custom);
    report.print();
    EXPECT_EQ(report.focus(), PurchaseOrdersReport::Focus::EndDate);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"No matching records found.",
                                        "Please enter an END date before previewing/printing."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(PoReportTest, TheItemEntryIsUpperCaseAndTheReportsPanelModuleOpensTheScreen) {
    core::Session& s = open();
    purchasing::registerPoBatchModules(s.modules);
    // Queued before the module runs, because the callback acts on the form while it is open. Its
    // exit() call closes the form so that run() can return.
    screens().expectForm<PurchaseOrdersReport>([](PurchaseOrdersReport& report) {
        report.setItem("sku-b and far too long for the box");
        // The entry is cut to 18 characters, and the blank after TOO is the eighteenth, so it is
        // kept.
        EXPECT_EQ(report.item(), "SKU-B AND FAR TOO ");
        report.setOrders(2);
        EXPECT_EQ(report.orders(), 2);
        report.setExporttoexcel(true);
        report.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "purchase_orders_report"));
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    finish();
}

TEST_P(PoReportTest, TheItemAndVendorButtonsTakeThePickersChoice) {
    core::Session& s = open();
    std::string item = "sku-b";
    std::string vendor = "20";
    s.modules.add("skulkup", [&item](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(item));
    });
    s.modules.add("Vendor_Lookup", [&vendor](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(vendor));
    });
    PurchaseOrdersReport report(s);
    report.itemButton();
    EXPECT_EQ(report.item(), "SKU-B");
    EXPECT_EQ(report.focus(), PurchaseOrdersReport::Focus::Item);
    report.vendorButton();
    EXPECT_EQ(report.vendor(), "20");
    // Nothing chosen: the entries stay.
    item.clear();
    vendor.clear();
    report.itemButton();
    report.vendorButton();
    EXPECT_EQ(report.item(), "SKU-B");
    EXPECT_EQ(report.vendor(), "20");
    report.chooseRange(core::ReportRange::All);
    report.preview();
    // Both entries narrow the result: SKU-B is also on vendor 7's orders, and vendor 20 also has
    // SKU-A lines. Only the first line of order 100 meets both.
    EXPECT_EQ(report.lastRowCount(), 1);
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(platform::integerOf(m_rig->reports.requests()[0].records[0].get("po_number")), 100);
    finish();
}

TEST_P(PoReportTest, TheLayoutsPrintTheVendorsWithTheirAverage) {
    ensureGuiApplication();
    core::Session& s = open();
    // Printing to a real file needs the layouts registered in the context first.
    purchasing::registerPurchasingLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    for (int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        // Each layout gets its own file name, so the existence check cannot be met by the file of
        // the previous pass.
        const std::filesystem::path pdf = dir.path() / ("report" + std::to_string(layout) + ".pdf");
        printToPdf(*m_rig, pdf, [&] {
            PurchaseOrdersReport report(s);
            report.chooseRange(core::ReportRange::All);
            report.setLayout(layout);
            report.print();
        });
        ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();
        QUORVANE_REQUIRE_PDFTOTEXT();
        int status = 0;
        const std::string text = pdfText(pdf, status);
        ASSERT_EQ(status, 0);
        for (const char* expected : {"Purchase Orders Report", "Tern Tools", "Gull Goods",
                                     "Avg. Delivery: 8 days", "Avg. Delivery: 0 days", "SKU-B"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
        // Vendor 7 prints before vendor 20, the same numeric order as in the work table. As text,
        // "20" would sort before "7".
        EXPECT_LT(text.find("Gull Goods"), text.find("Tern Tools"));
    }
    finish();
}

// The TEST_P bodies above run only through this instantiation, which supplies their parameter.
QUORVANE_INSTANTIATE_ENGINES(PoReportTest);

}  // namespace
}  // namespace quorvane::testing
