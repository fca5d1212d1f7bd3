/*
 * Runs the inventory impact report over one fixed set of snapshots, orders and adjustments, and
 * compares the rows it prints and the master table it builds with counts worked out by hand.
 * Seeding comes first; a screen is then given its choices and run by preview() or print(), after
 * which the recorded request and the session's work tables are read. The last test sends the
 * report to a PDF instead and searches its text. The expected lists share the same seed, so
 * changing one seeded row can alter several of them.
 */
#include "inventory/impact_report.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/item_map_fixture.h"
#include "inventory/report_layouts.h"
#include "inventory/sku_list.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using inventory::ImpactReportOn;
using inventory::InventoryImpactReport;
using platform::Date;
using platform::DateTime;
using platform::Value;
using Strings = std::vector<std::string>;

// Cuts blanks at the end only. A count padded on the left keeps its padding, so ten reads as "
// 10".
std::string text(const platform::Record& row, const char* field) {
    return platform::rtrim(row.get(field).display());
}

/// The clock stands at Tuesday 03/05/2024. Stock records A and B (components of the kit K:
/// A x2, B x1), C (its movements explain its counts), the non-merchandise N and the
/// inactive I; snapshots of 03/01 and two of 03/05 (the first by number counts); orders
/// shipped in and out of Month To Date, one not shipped, a restocked refund and
/// adjustments of every kind, one not yet applied.
class ImpactReportTest : public ItemMapTest {
protected:
    void SetUp() override {
        ItemMapTest::SetUp();
        // The two snapshot tables are made sure of here, after the base SetUp, because the
        // clearing below and the snapshot rows need them.
        for (const char* name : {"Inventory_SnapShot", "Inventory_SnapShot_Batch"}) {
            data().ensureTable(*m_registry.find(name));
        }
        // Emptied by direct SQL so that no earlier row of these tables gets into the exact
        // comparisons. The stock records and the item map are not in the list, as seed() fills
        // those.
        for (const char* table :
             {"items", "orders", "payments", "invadj", "bom", "itemlots", "Inventory_SnapShot"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        const Date first(2024, 3, 1);
        // This is the end of the range and is itself left out: movements of 03/05 do not count,
        // and the count taken that day is the closing one.
        const Date today(2024, 3, 5);
        snapshot(1, DateTime(first, 8, 0, 0), {{"A", 10}, {"B", 5}, {"C", 3}, {"K", 0}});
        snapshot(2, DateTime(today, 7, 0, 0), {{"A", 4}, {"B", 7}, {"C", 2}});
        // The 99 is a marker: it would appear as A's closing count if the later snapshot of the
        // day were used in place of the 4.
        snapshot(3, DateTime(today, 9, 0, 0), {{"A", 99}});
        // The first lot is one character longer than the report's location, which shows
        // BIN-A-LONGE; the second must not replace it.
        appendRow(data(), "itemlots", {{"il_item", Value("A")}, {"il_lot", Value("BIN-A-LONGER")}});
        appendRow(data(), "itemlots", {{"il_item", Value("A")}, {"il_lot", Value("SECOND")}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("K")}, {"compsku", Value("A")}, {"qty", Value(2)}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("K")}, {"compsku", Value("B")}, {"qty", Value(1)}});
        // Two kits K sold on order 1 take 2 x 2 = 4 of A and 2 x 1 = 2 of B, printed as component
        // lines apart from the single A sold directly.
        order(1, "S", Date(2024, 3, 2), 0, "shipped one", {{"A", 1}, {"KCAT", 2}});
        // Shipped in February, but payment 77 was processed on 03/03, and that date puts the
        // refund inside the month. The quantity of -1 gives one back to stock.
        order(2, "R", Date(2024, 2, 20), 77, "refund", {{"A", -1}});
        // Shipped on the end day, so its -5 is in none of the expected lists, not even in the one
        // for all dates.
        order(3, "S", today, 0, "shipped today", {{"A", 5}});
        // Without a ship date the order is outside a dated range; its -7 comes in only when all
        // dates are asked for.
        order(4, "S", Date(), 0, "not shipped", {{"A", 7}});
        // Order lines for non-merchandise are never reported, yet N still appears through its
        // transfer, because adjustments of it do count.
        order(5, "S", Date(2024, 3, 2), 0, "non-merchandise", {{"N", 1}});
        order(6, "S", Date(2024, 3, 3), 0, "", {{"C", 1}});
        order(7, "S", Date(2024, 2, 28), 0, "before", {{"BCAT", 30}});
        appendRow(data(), "payments",
                  {{"paynum", Value(77)}, {"payprocdt", Value(Date(2024, 3, 3))}});
        // Quantities are entered positive, and the type decides the sign: 1 and 3 add, 2 and 4
        // take away. The 40 of type 6 appears in no expected list, the undated type 7 only under
        // all dates, and type 9 prints as Unknown with no effect.
        adjust("A", 2, 5, Date(2024, 3, 4), "back to vendor");
        adjust("B", 1, 5, Date(2024, 3, 2), "received");
        adjust("B", 4, 5, Date(2024, 3, 2), "");
        adjust("A", 6, 40, Date(2024, 3, 2), "on order");
        adjust("N", 3, 2, Date(2024, 3, 3), "");
        adjust("A", 7, 3, Date(), "not applied");
        adjust("C", 9, 0, Date(2024, 3, 4), "odd");
    }
    void seed() override {
        for (const char* sku : {"A", "B", "C", "K", "N", "I"}) {
            addRow("skumast", {{"sku", Value(sku)},
                               {"defaultdsc", Value(std::string("Desc ") + sku)},
                               {"active", Value(std::string(sku) != "I")},
                               {"setsku", Value(std::string(sku) == "K")},
                               {"nonmerch", Value(std::string(sku) == "N")}});
        }
        addItem("A", "A", "A");
        addItem("A-ALT", "A", "A");
        addItem("BCAT", "B", "B");
        addItem("C", "C", "C");
        addItem("KCAT", "K", "K");
        addItem("N", "N", "N");
    }
    void snapshot(int64_t number, DateTime when,
                  std::vector<std::pair<std::string, int64_t>> rows) {
        for (const auto& [sku, onhand] : rows) {
            appendRow(data(), "Inventory_SnapShot",
                      {{"invshnum", Value(number)},
                       {"invshdate", Value(when)},
                       {"sku", Value(sku)},
                       {"onhand", Value(onhand)}});
        }
    }
    void order(int64_t number, const char* type, Date shipped, int64_t paynum, const char* memo,
               std::vector<std::pair<std::string, int64_t>> lines) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(number)},
                   {"odr_type", Value(type)},
                   {"odr_date", Value(Date(2024, 2, 15))},
                   {"fxshipdate", Value(shipped)},
                   {"paynum", Value(paynum)},
                   {"odrstatus", Value(memo)}});
        for (const auto& [item, quanto] : lines) {
            appendRow(data(), "items",
                      {{"ordernum", Value(number)},
                       {"item", Value(item)},
                       {"quanto", Value(quanto)},
                       {"refrestock", Value(quanto < 0)}});
        }
    }
    void adjust(const char* sku, int64_t type, int64_t qty, Date done, const char* comments) {
        appendRow(data(), "invadj",
                  {{"sku", Value(sku)},
                   {"transtype", Value(type)},
                   {"qty", Value(qty)},
                   {"datedone", Value(done)},
                   {"comments", Value(comments)}});
    }
    /// Each printed row as "sku|transdesc|qty|comments" (a text is stored without its trailing
    /// blanks, so " Unknown " reads back as " Unknown").
    static Strings printed(const platform::RecordedReport& report) {
        Strings out;
        for (const platform::Record& row : report.records) {
            out.push_back(text(row, "sku") + "|" + row.get("transdesc").display() + "|" +
                          text(row, "qty") + "|" + text(row, "comments"));
        }
        return out;
    }
    /// Each master row as "sku|item|startonhan|endonhand|itemlot|impactttl|variance|desc".
    Strings masterRows() {
        Strings out;
        // When no run has built the master table the result is empty, so the comparison fails with
        // a readable difference and no null pointer is used.
        platform::Table* master = session().area(inventory::kImpactMaster);
        if (master == nullptr) {
            return out;
        }
        for (master->goTop(); !master->eof(); master->skip()) {
            std::string desc = text(master->record(), "defaultdsc");
            // Tabs become a visible \t in the compared text. The replacement holds no tab itself,
            // so the search always ends.
            for (auto at = desc.find('\t'); at != std::string::npos; at = desc.find('\t')) {
                desc.replace(at, 1, "\\t");
            }
            out.push_back(text(master->record(), "sku") + "|" + text(master->record(), "item") +
                          "|" + master->get("startonhan").display() + "|" +
                          master->get("endonhand").display() + "|" +
                          text(master->record(), "itemlot") + "|" +
                          text(master->record(), "impactttl") + "|" +
                          text(master->record(), "variance") + "|" + desc);
        }
        return out;
    }
};

// The defaults are the plain month-to-date run, so a case names only what it changes. They are
// passed to the screen one by one and do not rest on the screen's own defaults.
struct ImpactCase {
    std::string name;
    core::ReportRange range = core::ReportRange::MonthToDate;
    bool onlyVariances = true;
    bool noKitParents = true;
    bool showComments = false;
    Strings rows;  // empty: " No data found " and nothing printed
};

class ImpactReportCases : public ImpactReportTest {};

TEST_P(ImpactReportCases, EdgeCasesGiveTheirRows) {
    // Rows are ordered by SKU and then by description, and the leading blank of " Order" puts
    // order lines ahead of adjustments. C is left out of the first list because 3 - 1 + 0 = 2
    // equals its closing count; clearing the variance box brings it back. K's own line of -2
    // appears only when kit parents are kept. Under all dates C has no opening count to explain,
    // so it shows a variance. Today begins and ends on 03/05, which leaves no day in between.
    const std::vector<ImpactCase> cases = {
        {.name = "month to date: kit components, signs, a refund by its payment",
         .rows = {"A| Order|-1|", "A| Order-(Component SKU)|-4|", "A| Return Order|1|",
                  "A|Return to Vendor|-5|", "B| Order-(Component SKU)|-2|", "B|Receipt|5|",
                  "B|Transfer Out|-5|", "N|Transfer In|2|"}},
        {.name = "variance box clear: every SKU with movements",
         .onlyVariances = false,
         .rows = {"A| Order|-1|", "A| Order-(Component SKU)|-4|", "A| Return Order|1|",
                  "A|Return to Vendor|-5|", "B| Order-(Component SKU)|-2|", "B|Receipt|5|",
                  "B|Transfer Out|-5|", "C| Order|-1|", "C| Unknown|0|", "N|Transfer In|2|"}},
        {.name = "kit parents kept, comments shown",
         .noKitParents = false,
         .showComments = true,
         .rows = {"A| Order|-1|shipped one", "A| Order-(Component SKU)|-4|shipped one",
                  "A| Return Order|1|refund", "A|Return to Vendor|-5|back to vendor",
                  "B| Order-(Component SKU)|-2|shipped one", "B|Receipt|5|received",
                  "B|Transfer Out|-5|", "K| Order|-2|shipped one", "N|Transfer In|2|"}},
        {.name = "all: nothing starts counted, unshipped and unapplied rows come in",
         .range = core::ReportRange::All,
         .rows = {"A| Order|-1|", "A| Order|-7|", "A| Order-(Component SKU)|-4|",
                  "A| Return Order|1|", "A|Physical Inventory|3|", "A|Return to Vendor|-5|",
                  "B| Order|-30|", "B| Order-(Component SKU)|-2|", "B|Receipt|5|",
                  "B|Transfer Out|-5|", "C| Order|-1|", "C| Unknown|0|", "N|Transfer In|2|"}},
        {.name = "today spans no day", .range = core::ReportRange::Today},
    };
    for (const ImpactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the rig makes session() build a new one, so each case starts with no recorded
        // requests and the size check below can ask for exactly one.
        m_rig = nullptr;
        InventoryImpactReport screen(session());
        screen.setReportOn(ImpactReportOn::AllRecords);
        screen.chooseRange(c.range);
        screen.setOnlyVariances(c.onlyVariances);
        screen.setNoKitParents(c.noKitParents);
        screen.setShowComments(c.showComments);
        screen.preview();
        // An error kept by the screen surfaces here, before it could be mistaken for a run that
        // found no data.
        EXPECT_NO_THROW(screen.rethrowPending());
        const auto& requests = m_rig->reports.requests();
        if (c.rows.empty()) {
            // No data means that nothing reaches the report service at all; an empty report would
            // count as a failure.
            EXPECT_TRUE(requests.empty());
            EXPECT_EQ(ui().lastMessage(), std::string(inventory::kImpactNoDataText));
            continue;
        }
        ASSERT_EQ(requests.size(), 1U) << ui().lastMessage();
        EXPECT_EQ(requests[0].layout, "Inventory_Report_SKUSORT");
        EXPECT_EQ(requests[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(printed(requests[0]), c.rows);
        // For all dates the begin date is blank, not an early date, while the end stays at 03/05
        // in both ranges.
        const Date begin = c.range == core::ReportRange::All ? Date() : Date(2024, 3, 1);
        EXPECT_EQ(requests[0].values.at("begdate").date(), begin);
        EXPECT_EQ(requests[0].values.at("enddate").date(), Date(2024, 3, 5));
    }
}

TEST_P(ImpactReportTest, TheMasterTableHoldsCountsLocationsItemsAndVariances) {
    InventoryImpactReport screen(session());
    screen.setReportOn(ImpactReportOn::AllRecords);
    screen.chooseRange(core::ReportRange::MonthToDate);
    EXPECT_EQ(screen.beginWeekday(), "Friday");
    EXPECT_EQ(screen.endWeekday(), "Tuesday");
    screen.print();
    EXPECT_NO_THROW(screen.rethrowPending());
    ASSERT_EQ(m_rig->reports.requests().size(), 1U) << ui().lastMessage();
    // print() differs from preview() only in the output it asks for here; the same layout data is
    // built for both.
    EXPECT_EQ(m_rig->reports.requests()[0].output, platform::ReportRequest::Output::PrintDialog);
    // A: 10 - 1 - 4 + 1 - 5 = 1, against 4 counted; B: 5 - 2 + 5 - 5 = 3 against 7; C is
    // explained; K's own line is left out; N has no snapshot.
    EXPECT_EQ(masterRows(),
              (Strings{"A|A|        10|         4|BIN-A-LONGE|-9|-3|Desc A",
                       "B|BCAT|         5|         7|Unknown|-2|-4|Desc B",
                       "C|C|         3|         2|Unknown|-1|0|Desc C",
                       "K|KCAT|         0| None Avail|Unknown|0|0|{SET(KIT)}\\tDesc K",
                       "N|N| None Avail| None Avail|Unknown|2|2|Desc N"}));
    // The printed detail records carry the counts and the variance of their SKU's master row, so
    // the report needs no second lookup.
    const auto& rows = m_rig->reports.requests()[0].records;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(text(rows[0], "startonhan"), "        10");
    EXPECT_EQ(text(rows[0], "variance"), "-3");
}

TEST_P(ImpactReportTest, FilteredRecordsReportTheSkuListsRows) {
    // The list of filtered SKUs has to be open before rows can be appended to it, and the screen
    // takes FilteredRecords as its choice when it starts here.
    inventory::openSkuTemp(session());
    platform::Table* skumast = inventory::stockRecords(session());
    ASSERT_NE(skumast, nullptr);
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        if (text(skumast->record(), "sku") == "B" || text(skumast->record(), "sku") == "I") {
            (void)inventory::appendSkuTempRow(session(), skumast->record());
        }
    }
    InventoryImpactReport screen(session());
    EXPECT_EQ(screen.choices().reportOn, ImpactReportOn::FilteredRecords);
    screen.chooseRange(core::ReportRange::MonthToDate);
    screen.setOnlyVariances(false);
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U) << ui().lastMessage();
    EXPECT_EQ(printed(m_rig->reports.requests()[0]),
              (Strings{"B| Order-(Component SKU)|-2|", "B|Receipt|5|", "B|Transfer Out|-5|"}));
    EXPECT_EQ(masterRows(), (Strings{"B|BCAT|         5|         7|Unknown|0|0|Desc B",
                                     "I|| None Avail| None Avail|Unknown|0|0|Desc I"}));
    // Leaving the screen closes both work tables, so the master rows have to be read before this
    // point.
    screen.exit();
    EXPECT_EQ(session().area(inventory::kImpactMaster), nullptr);
    EXPECT_EQ(session().area(inventory::kImpactDetails), nullptr);
    EXPECT_TRUE(screen.closed());
}

TEST_P(ImpactReportTest, NoSkuStopsTheRun) {
    // The list is open but empty, and the default choice reads from it. The run stops with a
    // message of its own, different from the one for SKUs without data.
    inventory::openSkuTemp(session());
    InventoryImpactReport screen(session());
    screen.preview();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(ui().lastMessage(), std::string(inventory::kImpactNoSkusText));
}

TEST_P(ImpactReportTest, TheReportReadsBackFromItsPdf) {
    ensureGuiApplication();
    // session() comes before the uses of m_rig below, since it is what sets the rig up.
    core::Session& s = session();
    // The layouts must be registered before the report is drawn, as the service looks them up in
    // this same collection.
    inventory::registerInventoryLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "impact.pdf";
    PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    m_rig->context->setReports(&service);
    InventoryImpactReport screen(s);
    screen.setReportOn(ImpactReportOn::AllRecords);
    screen.chooseRange(core::ReportRange::MonthToDate);
    screen.setShowComments(true);
    screen.preview();
    // The context holds only a pointer to the local service, so the recorded one is put back
    // before that service goes out of scope.
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    // The qualifier is required: the new variable has the same name as the function and already
    // hides it in its own initializer.
    const std::string pdfText = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The texts cover the heading with its excluded end day, the cut location, both counts, a
    // component line, a comment and the totals for A; "Total N" shows that the last SKU was
    // reached.
    for (const char* expected :
         {"Inventory Impact Report", "From 03/01/2024 through the day before 03/05/2024",
          "Location: BIN-A-LONGE", "Start: 10", "End: 4", "Order-(Component SKU)",
          "Return to Vendor", "back to vendor", "Impact: -9", "Variance: -3", "Total N"}) {
        EXPECT_NE(pdfText.find(expected), std::string::npos) << expected << "\n" << pdfText;
    }
    // C's movements explain its counts, so with the variance box set it must not have a group in
    // the PDF either.
    EXPECT_EQ(pdfText.find("Total C"), std::string::npos);
}

// The table-driven suite is a class of its own, so it needs its own instantiation beside that of
// the fixture it derives from.
QUORVANE_INSTANTIATE_ENGINES(ImpactReportCases);
QUORVANE_INSTANTIATE_ENGINES(ImpactReportTest);

}  // namespace
}  // namespace quorvane::testing
