/*
 * Drives the adjustment report screen over a small journal and checks which rows, dates and filter
 * text reach the report service. The fixture writes stock records and seven journal rows, one
 * deleted again; open() then makes a session with purchasing on or off and keeps its rig in m_rig.
 * A test builds an Iadjrpt on that session, sets criteria, calls preview() or print(), and reads
 * the recorded requests, the messages or the screen. Callbacks that answer pickers and lists must
 * be queued before the call that opens them. The last test swaps in a service that writes a PDF
 * and searches its text.
 */
#include "inventory/adjustment_report.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/table_open.h"
#include "inventory/report_layouts.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::testing {
namespace {

using inventory::AdjustmentProcessing;
using inventory::AdjustmentReportSort;
using inventory::Iadjrpt;
using platform::Date;
using platform::Value;

// Has to be the day the session takes for today: the Today range is expected to begin here,
// Yesterday to end on March 4, and the journal dates are counted from it.
const Date kToday(2024, 3, 5);

// One journal row in short form; SetUp turns it into a full record. The number also sets the entry
// date, that many days before today, so row 1 is the newest entry and a higher number means an
// older one.
struct JournalRow {
    int64_t number;
    const char* item;
    const char* sku;
    int64_t type;
    int64_t qty;
    // Positive values lie in the future: 3 gives March 8, past the end date of the ranges used
    // here. -400 gives January 30, 2023, which the range All takes in and Last 6 Months leaves
    // out.
    int effectiveDays;  // days from today
    // True stores yesterday as the date done, false an empty date, which is what marks a row as
    // pending.
    bool done;
    int64_t vendor;
    int64_t po;
    // Kept as text, with leading zeros or trailing letters, to show that the invoice filter
    // compares numeric values: both "00045" and "45X" count as 45.
    const char* invoice;
};

// A receipt, a return to vendor, a transfer out, an on-order row, a receipt due in three
// days, a count pending for more than a year, and a row removed from the journal.
const JournalRow kJournal[] = {
    {1, "A", "W", 1, 5, -10, true, 7, 12, "00045"}, {2, "B", "W2", 2, 5, -5, false, 8, 0, ""},
    {3, "C", "W", 4, 5, -3, true, 0, 0, "45X"},     {4, "D", "W3", 6, 3, -2, false, 0, 12, ""},
    {5, "E", "W", 1, 2, 3, false, 0, 0, ""},        {6, "F", "W", 7, 9, -400, false, 0, 0, ""},
    {7, "G", "W", 1, 1, 0, false, 0, 0, ""},
};

class AdjustmentReportTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        platform::Database& db = data();
        // Added out of order and with one inactive record between the others, so that the SKU list
        // test can tell sorting and filtering from plain storage order.
        appendRow(db, "skumast", {{"sku", Value("W2")}, {"active", Value(true)}});
        appendRow(db, "skumast", {{"sku", Value("OLD")}, {"active", Value(false)}});
        appendRow(db, "skumast", {{"sku", Value("W")}, {"active", Value(true)}});
        for (const JournalRow& row : kJournal) {
            // The entry dates run from March 4 for row 1 back to February 28 for row 6. Among the
            // rows of SKU W this gives F, C, A in ascending order, which the sort by SKU and entry
            // date is expected to return.
            appendRow(db, "invadj",
                      {{"invadjnum", Value(row.number)},
                       {"entdate", Value(kToday.addDays(-row.number))},
                       {"effectdate", Value(kToday.addDays(row.effectiveDays))},
                       {"datedone", Value(row.done ? kToday.addDays(-1) : Date())},
                       {"item", Value(std::string(row.item))},
                       {"sku", Value(std::string(row.sku))},
                       {"desc", Value(std::string("WIDGET ") + row.item)},
                       {"qty", Value(row.qty)},
                       {"transtype", Value(row.type)},
                       {"vendornum", Value(row.vendor)},
                       {"po_number", Value(row.po)},
                       {"invoicenum", Value(std::string(row.invoice))}});
        }
        auto journal = db.open(*m_registry.find("invadj"), "invadj");
        // Row 7 is a receipt effective today, so it would appear under the range All if deleted
        // records were read. It is also the one row dated today, which leaves the Today range
        // empty for the no-data test.
        for (journal->goTop(); !journal->eof(); journal->skip()) {
            if (journal->get("invadjnum").integer() == 7) {
                journal->deleteRecord();
            }
        }
    }

    // Needs the data set made by createInstallation(), as the result of dataSet() is dereferenced
    // without a check.
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Opens a session with purchasing switched on or off. The order matters: the switches row is
    // stored first, then the session is made, its switches table opened, and
    // selectClientSwitches() called last, when there is a table to read. Call it before touching
    // m_rig.
    core::Session& open(bool purchasing) {
        setInstallationRow("switches", {{"purch_odr", Value(purchasing)}});
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        return s;
    }

    /// item|qty|type name of each row handed to the layout.
    static std::vector<std::string> rowsOf(const platform::RecordedReport& report) {
        std::vector<std::string> rows;
        for (const platform::Record& r : report.records) {
            // The item is trimmed because the stored text may carry padding. The quantity is taken
            // as the report receives it, so a return stored as 5 reads "B|-5|Return to Vendor"
            // here.
            rows.push_back(platform::rtrim(r.get("item").text()) + "|" +
                           std::to_string(r.get("qty").integer()) + "|" +
                           inventory::ttype(r.get("transtype").integer()));
        }
        return rows;
    }

    // Null until open() has run; it then points to the rig whose reports, messages and screens the
    // tests inspect.
    SessionRig* m_rig = nullptr;
};

// One run of the report: the criteria as a user would type them, then the expected layout, rows
// and filter text. The rows are compared in order, so they check the sort as well as the
// selection.
struct ReportCase {
    const char* name;
    core::ReportRange range;
    AdjustmentProcessing processing;
    AdjustmentReportSort sort;
    bool onOrder;
    // Trimmed and capitalised before use: " w3 " selects W3, and the filter text shows "SKU = W3".
    const char* sku;
    // An empty text and "0" both leave the vendor out of the selection; "7" keeps row A alone.
    const char* vendor;
    // Unlike the vendor, "0" is a real filter here and keeps rows without an order. "012" has the
    // value 12 and finds rows A and D; "abc" has the value 0 and finds the same rows as "0". An
    // empty text sets no filter.
    const char* po;
    const char* invoice;
    const char* layout;
    std::vector<std::string> rows;
    // Each part ends in a carriage return. The order number appears as typed, so the filter on 12
    // reads "Purchase Order = 012".
    std::string filter;
};

// The first case shows the common ground. Of the seven rows, D is on order and was not asked for,
// E is due on March 8 after the end date, and G is deleted, which leaves A, B, C and F. Types 2
// and 4 take stock away, so their stored 5 becomes -5, while the count of 9 keeps its sign. The
// later cases change one or two criteria from there.
const ReportCase kReportCases[] = {
    {"AllLeavesOutTheFutureRowOnOrderAndRemovedRowsAndNegatesLeavingStock",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "",
     "",
     "InvAdj",
     {"A|5|Receipt", "B|-5|Return to Vendor", "C|-5|Transfer Out", "F|9|Physical Inventory"},
     "All Adjustments\r"},
    {"OnOrderRowsOnlyWhenAsked",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     true,
     "",
     "",
     "",
     "",
     "InvAdj",
     {"A|5|Receipt", "B|-5|Return to Vendor", "C|-5|Transfer Out", "D|3|On Order",
      "F|9|Physical Inventory"},
     "All Adjustments\r"},
    {"ProcessedOnly",
     core::ReportRange::All,
     AdjustmentProcessing::Processed,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "",
     "",
     "InvAdj",
     {"A|5|Receipt", "C|-5|Transfer Out"},
     "Processed Adjustments Only\r"},
    {"NonProcessedTakesPendingRowsDueLongAgo",
     core::ReportRange::All,
     AdjustmentProcessing::NonProcessed,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "",
     "",
     "InvAdj",
     {"B|-5|Return to Vendor", "F|9|Physical Inventory"},
     "Unprocessed Adjustments Only\r"},
    {"Last6MonthsLeavesOutTheOldCount",
     core::ReportRange::Last6Months,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "",
     "",
     "InvAdj",
     {"A|5|Receipt", "B|-5|Return to Vendor", "C|-5|Transfer Out"},
     "All Adjustments\r"},
    {"BySkuThenEntryDate",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Sku,
     false,
     "",
     "",
     "",
     "",
     "InvAdj2",
     {"F|9|Physical Inventory", "C|-5|Transfer Out", "A|5|Receipt", "B|-5|Return to Vendor"},
     "All Adjustments\r"},
    {"ByEffectiveDate",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::EffectiveDate,
     true,
     "",
     "",
     "",
     "",
     "InvAdj3",
     {"F|9|Physical Inventory", "A|5|Receipt", "B|-5|Return to Vendor", "C|-5|Transfer Out",
      "D|3|On Order"},
     "All Adjustments\r"},
    {"SkuTypedInLowerCase",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     true,
     " w3 ",
     "",
     "",
     "",
     "InvAdj",
     {"D|3|On Order"},
     "All Adjustments\rSKU = W3\r"},
    {"Vendor",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     false,
     "",
     "7",
     "",
     "",
     "InvAdj",
     {"A|5|Receipt"},
     "All Adjustments\rVendor = 7\r"},
    {"VendorZeroSetsNoFilter",
     core::ReportRange::All,
     AdjustmentProcessing::Processed,
     AdjustmentReportSort::Item,
     false,
     "",
     "0",
     "",
     "",
     "InvAdj",
     {"A|5|Receipt", "C|-5|Transfer Out"},
     "Processed Adjustments Only\r"},
    {"PurchaseOrderByValue",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     true,
     "",
     "",
     "012",
     "",
     "InvAdj",
     {"A|5|Receipt", "D|3|On Order"},
     "All Adjustments\rPurchase Order = 012\r"},
    {"PurchaseOrderZero",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "0",
     "",
     "InvAdj",
     {"B|-5|Return to Vendor", "C|-5|Transfer Out", "F|9|Physical Inventory"},
     "All Adjustments\rPurchase Order = 0\r"},
    {"PurchaseOrderWithoutDigitsIsZero",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "abc",
     "",
     "InvAdj",
     {"B|-5|Return to Vendor", "C|-5|Transfer Out", "F|9|Physical Inventory"},
     "All Adjustments\rPurchase Order = abc\r"},
    {"InvoiceByNumericValue",
     core::ReportRange::All,
     AdjustmentProcessing::All,
     AdjustmentReportSort::Item,
     false,
     "",
     "",
     "",
     "45",
     "InvAdj",
     {"A|5|Receipt", "C|-5|Transfer Out"},
     "All Adjustments\rInvoice = 45\r"},
};

// The table of criteria, each run from a fresh screen on one session.
TEST_P(AdjustmentReportTest, WorkTableAndNamedValues) {
    // Purchasing is on because the vendor, order and invoice cases need those filters to be
    // accepted.
    core::Session& s = open(true);
    for (const ReportCase& c : kReportCases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's request, so that the size check and index 0 below refer to
        // this run.
        m_rig->reports.clear();
        Iadjrpt screen(s);
        screen.chooseRange(c.range);
        screen.setProcessing(c.processing);
        screen.setSort(c.sort);
        screen.setIncludeOnOrder(c.onOrder);
        screen.setSku(c.sku);
        screen.setVendor(c.vendor);
        screen.setPoNumber(c.po);
        screen.setInvoiceNumber(c.invoice);
        screen.preview();
        // An ASSERT, because the next line reads element 0. The last message is printed on
        // failure, since a refused report says there why it did not run.
        ASSERT_EQ(m_rig->reports.requests().size(), 1U) << m_rig->ui.lastMessage();
        const platform::RecordedReport& report = m_rig->reports.requests()[0];
        EXPECT_EQ(report.layout, c.layout);
        EXPECT_EQ(report.output, platform::ReportRequest::Output::Preview);
        EXPECT_EQ(rowsOf(report), c.rows);
        EXPECT_EQ(report.values.at("report_filter"), Value(c.filter));
        EXPECT_EQ(report.values.at("enddate"), Value(kToday));
        // The table uses two ranges: All begins on January 1, 1980, and Last 6 Months on the same
        // day of the month six months back, March 5 giving September 5, 2023.
        EXPECT_EQ(report.values.at("begdate"),
                  Value(c.range == core::ReportRange::All ? Date(1980, 1, 1) : Date(2023, 9, 5)));
        // Every field of the journal row is passed on.
        EXPECT_EQ(report.schema->fields().size(), m_registry.find("invadj")->fields().size());
    }
}

// Today's range holds no row: the message, and nothing is printed.
TEST_P(AdjustmentReportTest, NoMatchingRowShowsItsMessage) {
    core::Session& s = open(false);
    Iadjrpt screen(s);
    // A new screen starts on Today, so no range has to be chosen to get an empty result.
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    EXPECT_EQ(screen.criteria().begin, kToday);
    screen.print();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(inventory::kAdjustmentReportNoDataText)});
}

// An empty end date is refused before anything is built; the focus goes to it.
TEST_P(AdjustmentReportTest, AnEmptyEndDateIsRefused) {
    core::Session& s = open(false);
    Iadjrpt screen(s);
    screen.chooseRange(core::ReportRange::All);
    // Setting a date by hand turns the range from All to Custom, even when the date is empty.
    screen.setEnd(Date());
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.preview();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(screen.focus(), inventory::IadjrptFocus::EndDate);
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(inventory::kAdjustmentReportNeedsEndText)});
}

// The date buttons open the picker on their date and put the picked one in its place; the
// range becomes "Custom" either way.
TEST_P(AdjustmentReportTest, TheDateButtonsPickIntoTheirDate) {
    core::Session& s = open(false);
    Iadjrpt screen(s);
    screen.chooseRange(core::ReportRange::MonthToDate);
    ASSERT_EQ(screen.range(), core::ReportRange::MonthToDate);
    // The picker opens on March 1, the start of the month to date. One day back gives February 29,
    // as 2024 is a leap year, and ok() hands it to the screen.
    m_rig->screens.expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        EXPECT_EQ(picker.workingDate(), Date(2024, 3, 1));
        picker.minusKey();
        picker.ok();
    });
    screen.startDate();
    EXPECT_EQ(screen.criteria().begin, Date(2024, 2, 29));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.chooseRange(core::ReportRange::Yesterday);
    // The step forward is dropped by cancel(), so the end date stays on yesterday, March 4.
    m_rig->screens.expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.plusKey();
        picker.cancel();
    });
    screen.endDate();
    EXPECT_EQ(screen.criteria().end, Date(2024, 3, 4));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    // Checks that both queued pickers were really opened; otherwise their callbacks would not have
    // run.
    EXPECT_TRUE(m_rig->screens.done());
}

// Without purchasing the vendor, purchase-order and invoice filters stay empty.
TEST_P(AdjustmentReportTest, WithoutPurchasingTheVendorFiltersStayEmpty) {
    core::Session& s = open(false);
    Iadjrpt screen(s);
    EXPECT_FALSE(screen.purchasing());
    screen.chooseRange(core::ReportRange::All);
    screen.setVendor("8");
    screen.setPoNumber("12");
    screen.setInvoiceNumber("45");
    screen.chooseVendor();
    EXPECT_EQ(screen.criteria().vendor, "");
    EXPECT_EQ(screen.criteria().poNumber, "");
    EXPECT_EQ(screen.criteria().invoiceNumber, "");
    screen.print();
    // Had the texts been taken, vendor 8 together with order 12 would match no row. The four
    // records are those the range All gives without filters: A, B, C and F.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    // print() asks for the print dialog, where preview() asks for a preview.
    EXPECT_EQ(m_rig->reports.requests()[0].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(m_rig->reports.requests()[0].records.size(), 4U);
}

// The vendor lookup's number replaces the field; a lookup left without a choice keeps it.
TEST_P(AdjustmentReportTest, TheVendorLookupReplacesTheFieldOnlyWithAChoice) {
    core::Session& s = open(true);
    std::string answer = "8";
    // The lookup hands its choice back through the session variable itemvalue. The answer is
    // captured by reference, so changing it between calls changes what the next lookup returns.
    s.modules.add("Vendor_Lookup", [&](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(answer));
    });
    Iadjrpt screen(s);
    screen.setVendor("7");
    screen.chooseVendor();
    EXPECT_EQ(screen.criteria().vendor, "8");
    // An empty itemvalue is how a lookup closed without a choice looks to the screen.
    answer.clear();
    screen.chooseVendor();
    EXPECT_EQ(screen.criteria().vendor, "8");
}

// The SKU list holds the active stock records in SKU order; closing it without moving takes
// the first, moving takes the current row.
TEST_P(AdjustmentReportTest, TheSkuListGivesTheRowCurrentOnClosing) {
    core::Session& s = open(false);
    std::vector<std::string> listed;
    size_t move = 0;
    // Serves both openings of the list. It reads move by reference, so the second run can go to
    // another row, and clears listed first so that the rows are not collected twice.
    auto step = [&](inventory::IadjrptSkuList& list) {
        listed.clear();
        for (size_t row = 0; row < list.rowCount(); ++row) {
            listed.push_back(list.cell(row, 0));
        }
        EXPECT_EQ(list.fields().size(), m_registry.find("skumast")->fields().size());
        list.setCurrentRow(move);
        list.exit();
    };
    // One queued callback answers one opening, hence the second expectForm() before the second
    // chooseSku().
    m_rig->screens.expectForm<inventory::IadjrptSkuList>(step);
    Iadjrpt screen(s);
    screen.chooseSku();
    EXPECT_EQ(listed, (std::vector<std::string>{"W", "W2"}));
    EXPECT_EQ(screen.criteria().sku, "W");
    move = 1;
    m_rig->screens.expectForm<inventory::IadjrptSkuList>(step);
    screen.chooseSku();
    EXPECT_EQ(screen.criteria().sku, "W2");
    EXPECT_TRUE(m_rig->screens.done());
}

// The report run through the real layouts reads back from its PDF.
TEST_P(AdjustmentReportTest, TheReportReadsBackFromItsPdf) {
    ensureGuiApplication();
    core::Session& s = open(true);
    platform::ReportCatalog& catalog = m_rig->context->reportLayouts();
    // Registers the layouts only if the catalog lacks them, so that InvAdj is not registered a
    // second time.
    if (!catalog.contains("InvAdj")) {
        inventory::registerInventoryLayouts(catalog);
    }
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "invadj.pdf";
    PdfInstead service(catalog, m_rig->ui, pdf.string());
    // The context now points to a local object. It is set back to the recording service right
    // after the preview, before any later check can leave the test and destroy that object.
    m_rig->context->setReports(&service);
    Iadjrpt screen(s);
    screen.chooseRange(core::ReportRange::All);
    screen.setPoNumber("0");
    screen.preview();
    m_rig->context->setReports(&m_rig->reports);
    // Stands before the tool requirement, so the report is known to have written its file whatever
    // that requirement decides.
    ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected :
         {"Inventory Adjustments Report", "Effective 01/01/1980 to 03/05/2024", "All Adjustments",
          "Purchase Order = 0", "Return to Vendor", "Transfer Out", "Physical Inventory",
          "WIDGET B", "-5"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Row A belongs to order 12, so its absence shows that the filter on order 0 reached the
    // printed page.
    EXPECT_EQ(text.find("WIDGET A"), std::string::npos) << text;
}

QUORVANE_INSTANTIATE_ENGINES(AdjustmentReportTest);

}  // namespace
}  // namespace quorvane::testing
