// Inventory Cost over the operations fixture's SKUs with receipts of their own: the
// newest-first valuation, its fallbacks, the snapshot's rows and refusals, the SKU choice
// and the preview that Print shows too.
#include "reports/operations/inventory_cost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/date_pickers.h"
#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "printing/document_pdf.h"
#include "reports/frame/sku_picker.h"
#include "reports/operations/missing_table.h"
#include "reports/operations/operations_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;
using reports::operations::InventoryCostScreen;
using reports::operations::ReceiptLine;
using Rows = std::vector<std::string>;

// Amounts are given as text and parsed into a Decimal, so a cost such as 1.75 is never written as
// a floating-point literal.
Value money(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

// Tests the valuation on its own, without a database. Each line holds units and unit cost in
// cents, newest first, and the result is the cost of the whole stock, not an average.
TEST(OnHandCost, TakesTheNewestReceiptsFirstAndTheRestAtTheOldest) {
    struct Case {
        const char* name;
        int64_t onhand;
        std::vector<ReceiptLine> lines;
        int64_t cents;
    };
    // For 10 on hand: 6 x 200 + 4 x 300 = 2400. For 20 the lines cover only 14, so the other 6 are
    // valued at the last line's 300: 1200 + 2400 + 1800 = 5400. With lines {0, 500} and {2, 100},
    // 3 on hand give 2 x 100 plus 1 more at 100 = 300.
    const std::vector<ReceiptLine> twoReceipts = {{6, 200}, {8, 300}};
    const std::vector<Case> cases = {
        {"covered by the two lines", 10, twoReceipts, 2400},
        {"past the lines: the rest at the oldest cost", 20, twoReceipts, 5400},
        {"within the newest line", 4, twoReceipts, 800},
        {"no receipt", 5, {}, 0},
        {"a line without units adds nothing", 3, {{0, 500}, {2, 100}}, 300},
        {"lines at no cost", 5, {{3, 0}, {1, 0}}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reports::operations::onHandCostCents(c.onhand, c.lines), c.cents) << c.name;
    }
}

// Sets up stock and receipts whose averages differ by inventory date, so an expected average tells
// which receipts were read and in what order.
class InventoryCostTest : public OperationsReportTest {
protected:
    void SetUp() override {
        OperationsReportTest::SetUp();
        platform::Database& db = data();
        // These four SKUs must already be in skumast, as setSku only changes rows it finds. SKU-K
        // gets no units, to test the zero on-hand option.
        setSku("SKU-A", 10, "1.50", true);
        setSku("SKU-B", 20, "1.75", true);
        setSku("SKU-M", 5, "1.25", true);
        setSku("SKU-K", 0, "4.00", true);
        // SKU-X is inactive although it has stock, a standard cost and a receipt in purchase order
        // 1, so its absence from the current inventory can only come from the active flag.
        appendRow(db, "skumast",
                  {{"sku", Value("SKU-X")},
                   {"defaultdsc", Value("Desc SKU-X")},
                   {"onhand", Value(int64_t{4})},
                   {"uncost", money("6.00")},
                   {"active", Value(false)}});
        // Purchase orders: number, receipt date; then their lines.
        for (const auto& [po, received] : std::vector<std::pair<int64_t, Date>>{
                 {1, Date(2024, 2, 1)},
                 {2, Date(2024, 3, 1)},
                 {3, Date(2024, 3, 10)},  // after the inventory date
                 {4, Date(2024, 2, 15)},
                 {5, Date()}}) {  // not received
            appendRow(db, "porders", {{"po_number", Value(po)}, {"received", Value(received)}});
        }
        struct PoLine {
            int64_t po;
            const char* item;
            int64_t qtyrec;
            const char* cost;
        };
        // The receipts of SKU-A and SKU-B are added oldest first, so the valuation has to order
        // them itself: taken as stored, SKU-A would come to 8 x 3.00 + 2 x 2.00 = 28.00, an
        // average of 2.80 instead of 2.40. Order 5 has no receipt date; were its 100 units at
        // 50.00 read, SKU-A's average would change sharply.
        for (const PoLine& l : std::vector<PoLine>{{1, "SKU-A", 8, "3.00"},
                                                   {1, "SKU-B", 8, "3.00"},
                                                   {2, "SKU-A", 6, "2.00"},
                                                   {2, "SKU-B", 6, "2.00"},
                                                   {3, "SKU-M", 5, "9.00"},
                                                   {4, "SKU-M", 3, "0.00"},
                                                   {5, "SKU-A", 100, "50.00"},
                                                   {1, "SKU-X", 4, "7.00"}}) {
            appendRow(db, "poitems",
                      {{"po_number", Value(l.po)},
                       {"item", Value(l.item)},
                       {"qtyrec", Value(l.qtyrec)},
                       {"cost", money(l.cost)}});
        }
    }

    // Scans the whole table and updates each row whose trimmed SKU matches. An unknown SKU changes
    // nothing and raises no error, so a misspelt name would only show in the expected rows.
    void setSku(const char* sku, int64_t onhand, const char* uncost, bool active) {
        auto skumast = data().open(store().registry().get("skumast"), "skumast_cost_set");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::alltrim(platform::textOf(skumast->get("sku"))) == sku) {
                skumast->replace({{"onhand", Value(onhand)},
                                  {"uncost", money(uncost)},
                                  {"active", Value(active)}});
            }
        }
    }

    // The date carries a time of day, which lets a test place a count inside a day or exactly on
    // midnight. Only the count is stored, no cost.
    void addSnapshot(const DateTime& when, const char* sku, int64_t onhand) {
        appendRow(data(), "Inventory_SnapShot",
                  {{"invshnum", Value(int64_t{1})},
                   {"invshdate", Value(when)},
                   {"sku", Value(sku)},
                   {"onhand", Value(onhand)}});
    }

    /// The rows the last preview showed: sku|onhand|avg_ucost|uncost.
    Rows previewed() {
        // Gives no rows when nothing was previewed, so a refused run compares as an empty list.
        // avg_ucost is the computed average and uncost the standard cost; both are written with
        // two decimals to compare as text.
        Rows out;
        const auto& requests = m_rig->reports.requests();
        if (requests.empty()) {
            return out;
        }
        for (const platform::Record& row : requests.back().records) {
            out.push_back(platform::alltrim(platform::textOf(row.get("sku"))) + "|" +
                          std::to_string(platform::integerOf(row.get("onhand"))) + "|" +
                          platform::decimalOf(row.get("avg_ucost")).toString(2) + "|" +
                          platform::decimalOf(row.get("uncost")).toString(2));
        }
        return out;
    }
};

// The counts stay those of skumast in each case; the inventory date only decides which receipts
// are read, and a receipt on the date itself counts.
TEST_P(InventoryCostTest, ValuesTheCurrentStockNewestReceiptsFirst) {
    core::Session& s = open();
    InventoryCostScreen screen(s);
    EXPECT_EQ(screen.invdate(), Date(2024, 3, 5));
    EXPECT_TRUE(screen.allSkus());
    EXPECT_TRUE(screen.currentInventory());
    // The date box is disabled for the current inventory, yet setInvdate below still takes effect
    // on the valuation.
    EXPECT_FALSE(screen.invdateEnabled());
    EXPECT_FALSE(screen.hasExportBox());
    struct Case {
        const char* name;
        bool includeZero;
        Date invdate;
        Rows rows;
    };
    const std::vector<Case> cases = {
        // SKU-A 6 x 2.00 + 4 x 3.00 = 24.00 / 10; SKU-B 12.00 + 24.00 + 6 x 3.00 = 54.00 /
        // 20; SKU-M's only receipt before the date cost nothing, the later one is not read:
        // its standard cost. The set SKU-K has nothing on hand; SKU-X is not active.
        {"units on hand only",
         false,
         Date(2024, 3, 5),
         {"SKU-A|10|2.40|1.50", "SKU-B|20|2.70|1.75", "SKU-M|5|1.25|1.25"}},
        {"with the SKUs without inventory",
         true,
         Date(2024, 3, 5),
         {"SKU-A|10|2.40|1.50", "SKU-B|20|2.70|1.75", "SKU-K|0|0.00|4.00", "SKU-M|5|1.25|1.25"}},
        // Before the March receipt the oldest line covers all: 8 x 3.00 + 2 x 3.00.
        {"receipts up to the inventory date",
         false,
         Date(2024, 2, 29),
         {"SKU-A|10|3.00|1.50", "SKU-B|20|3.00|1.75", "SKU-M|5|1.25|1.25"}},
        // Nothing received by then: the standard costs.
        {"no receipt yet",
         false,
         Date(2024, 1, 31),
         {"SKU-A|10|1.50|1.50", "SKU-B|20|1.75|1.75", "SKU-M|5|1.25|1.25"}},
        // The March 10 receipt of 5 at 9.00 now covers SKU-M.
        {"a later inventory date",
         false,
         Date(2024, 3, 10),
         {"SKU-A|10|2.40|1.50", "SKU-B|20|2.70|1.75", "SKU-M|5|9.00|1.25"}},
    };
    for (const Case& c : cases) {
        screen.setIncludeZeroOnhand(c.includeZero);
        screen.setInvdate(c.invdate);
        // Clears the previous case's request, so a preview that shows nothing cannot pass on old
        // rows.
        m_rig->reports.clear();
        screen.preview();
        EXPECT_EQ(previewed(), c.rows) << c.name;
    }
    finish();
}

// Print is expected to ask for the preview output, not for a direct print dialog.
TEST_P(InventoryCostTest, PrintShowsThePreviewOfTheLayout) {
    core::Session& s = open();
    InventoryCostScreen screen(s);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto& shown = m_rig->reports.requests().at(0);
    EXPECT_EQ(shown.layout, "inventory_cost");
    EXPECT_EQ(shown.output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(platform::textOf(shown.values.at("inventory")), "Current inventory");
    // No spreadsheet question, whatever the user's preference.
    finish();
}

TEST_P(InventoryCostTest, SetDateTakesTheDateThePickerShowedLast) {
    core::Session& s = open();
    InventoryCostScreen screen(s);
    // The handler is registered first because the form runs inside pickInvdate, which returns only
    // after the handler has pressed OK or Cancel.
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(Date(2024, 3, 1));
        picker.ok();
    });
    screen.pickInvdate();
    EXPECT_EQ(screen.invdate(), Date(2024, 3, 1));
    // Cancel: the date the picker opened on.
    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        // A different date is set before cancelling, so the check that 03/01/2024 remains proves
        // that the change was dropped.
        picker.setDate(Date(2024, 2, 1));
        picker.cancel();
    });
    screen.pickInvdate();
    EXPECT_EQ(screen.invdate(), Date(2024, 3, 1));
    finish();
}

TEST_P(InventoryCostTest, OnlyThePickedSkusAreBuilt) {
    core::Session& s = open();
    InventoryCostScreen screen(s);
    screens().expectForm<reports::frame::SelectSkus>([](reports::frame::SelectSkus& picker) {
        // SKU-A, SKU-B, SKU-K, SKU-M, SKU-X: take SKU-A, then SKU-M and SKU-X.
        picker.setAvailableCurrent(0);
        picker.selectSku();
        picker.setAvailableCurrent(2);
        picker.selectSku();
        picker.setAvailableCurrent(2);
        picker.selectSku();
        picker.exit();
    });
    screen.setAllSkus(false);
    EXPECT_TRUE(screen.selectSkusEnabled());
    // With zero stock included, SKU-K would be listed if it were built, so its absence comes from
    // the picking and not from its empty stock.
    screen.setIncludeZeroOnhand(true);
    screen.preview();
    // SKU-X is picked but not active: no row.
    EXPECT_EQ(previewed(), (Rows{"SKU-A|10|2.40|1.50", "SKU-M|5|1.25|1.25"}));
    finish();
}

TEST_P(InventoryCostTest, ValuesTheSnapshotOfTheInventoryDate) {
    // All four counts are taken at 08:15 but are found by the date alone. SKU-K's count of 0 is
    // left out because zero stock is not included by default.
    addSnapshot(DateTime(Date(2024, 3, 4), 8, 15, 0), "SKU-A", 10);
    addSnapshot(DateTime(Date(2024, 3, 4), 8, 15, 0), "SKU-M", 5);
    addSnapshot(DateTime(Date(2024, 3, 4), 8, 15, 0), "SKU-X", 4);
    addSnapshot(DateTime(Date(2024, 3, 4), 8, 15, 0), "SKU-K", 0);
    // Midnight of 03/05 already belongs to the next day, so SKU-B must not appear in the inventory
    // of 03/04.
    addSnapshot(DateTime(Date(2024, 3, 5), 0, 0, 0), "SKU-B", 7);
    core::Session& s = open();
    InventoryCostScreen screen(s);
    screen.setCurrentInventory(false);
    EXPECT_TRUE(screen.invdateEnabled());
    screen.setInvdate(Date(2024, 3, 4));
    screen.preview();
    // The snapshot's counts; no standard cost to fall back on (uncost 0), and the inactive
    // SKU-X is listed but valued at 0.00.
    EXPECT_EQ(previewed(), (Rows{"SKU-A|10|2.40|0.00", "SKU-M|5|0.00|0.00", "SKU-X|4|0.00|0.00"}));
    const auto& shown = m_rig->reports.requests().back();
    // The snapshot rows added here carry no description, so the report has to fetch it from
    // elsewhere.
    EXPECT_EQ(platform::textOf(shown.records.at(0).get("defaultdsc")), "Desc SKU-A");
    EXPECT_EQ(platform::textOf(shown.values.at("inventory")), "Inventory of 03/04/2024");
    // A day without a snapshot.
    m_rig->reports.clear();
    screen.setInvdate(Date(2024, 3, 3));
    screen.preview();
    EXPECT_EQ(messages(), Rows{std::string(reports::operations::kInventoryCostNoSnapshotRows)});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// A missing table has its own message, distinct from the one for a day without counts, and the run
// ends before any layout is asked for.
TEST_P(InventoryCostTest, WithoutTheSnapshotTableTheRunStops) {
    core::Session& s = open();
    // Gone after the data set was opened (the opening makes it when missing).
    dropDataSetTable(data(), store().registry().get("Inventory_SnapShot"));
    InventoryCostScreen screen(s);
    screen.setCurrentInventory(false);
    screen.preview();
    EXPECT_EQ(messages(), Rows{std::string(reports::operations::kInventoryCostNoSnapshotTable)});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(InventoryCostTest, TheLayoutReadsBackFromThePdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = open();
    // The layout is registered before the preview, because this test renders the report and does
    // not just inspect the recorded request.
    reports::operations::registerInventoryCostLayouts(m_rig->context->reportLayouts());
    InventoryCostScreen screen(s);
    const std::string text = printedPdfText(*m_rig, [&] { screen.preview(); });
    // 10 x 2.40 + 20 x 2.70 + 5 x 1.25 = 84.25.
    for (const char* expected : {"Inventory Cost Report", "Current inventory", "SKU-A",
                                 "Desc SKU-B", "2.40", "24.00", "54.00", "84.25"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // SKU-K has nothing on hand and the zero stock option is off, so it must not be printed.
    EXPECT_EQ(text.find("SKU-K"), std::string::npos) << text;
}

QUORVANE_INSTANTIATE_ENGINES(InventoryCostTest);

}  // namespace
}  // namespace quorvane::testing
