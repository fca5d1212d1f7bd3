/*
 * Builds a reorder list from seeded stock records and turns it into purchase orders, partly
 * through the selection screen and partly by calling create_purchase_orders directly. The fixture
 * seeds vendors, tax rates and stock, start() opens the session and builds the list, and a
 * recording printer takes the place of real sending. The tests then read back orders, lines, stock
 * counts, notes and adjustments, and the selected and processed marks of the list. The list is a
 * table area of the session that the screen and the tests share. Answers to questions have to be
 * queued before the call that asks them.
 */
#include "purchasing/reorder_purchase_orders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "inventory/reorder_criteria.h"
#include "platform/store/work_table.h"
#include "purchasing/po_save.h"
#include "purchasing/po_sending.h"
#include "purchasing/po_store_fixture.h"
#include "purchasing/purchase_orders.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using namespace quorvane::purchasing;
using Strings = std::vector<std::string>;

/// Stock records to reorder of vendors 20 (a delivery average of 10 days, New York) and 7
/// (none, state "ca"): R1 and R3 of vendor 20, R2 and R4 of vendor 7, each with an alias item
/// "X<sku>" before its own; OK of vendor 20 has enough stock. Ship methods UPS (1), FedEx
/// (2) and Mail (3); the installation's default ship method is 1, so the list starts on
/// FedEx.
class ReorderTest : public PoStoreTest {
protected:
    void SetUp() override {
        PoStoreTest::SetUp();
        addVendor(20, 10, "NY", true);
        // The state is in lower case here while the tax row below says "CA", so the rate is found
        // only if the lookup ignores the difference.
        addVendor(7, 0, "ca");
        appendRow(data(), "salestax", {{"txstate", Value("NY")}, {"txrate", Value(dec("8.000"))}});
        appendRow(data(), "salestax", {{"txstate", Value("CA")}, {"txrate", Value(dec("7.250"))}});
        setDatacfg({{"co_name", Value("Quorvane Co")}, {"ship_city", Value("Albany")}});
        setInstallationRow("cfg", {{"dftshipvia", Value(1)}});
        // The records go in out of order, R3 before R1 and vendor 20 before vendor 7, so the
        // sorted results the tests expect cannot come from the order of insertion.
        reorderStock("R3", 20, 6, "1.50");
        reorderStock("R1", 20, 4, "2.00");
        reorderStock("R4", 7, 3, "5.00");
        reorderStock("R2", 7, 10, "0.25");
        // With 50 on hand against a reorder level of 5 this record must stay off the list.
        reorderStock("OK", 20, 5, "1.00", 50);
    }
    // The default of 1 on hand lies below the reorder level of 5, so a record gets on the list
    // unless a caller passes a higher count.
    void reorderStock(const std::string& sku, int64_t vendor, int64_t qty, const char* cost,
                      int64_t onhand = 1) {
        // The alias goes in before the sku's own item so that the two can be told apart:
        // adjustment rows are expected to name the alias, order lines the item itself.
        addItem("X" + sku, sku);
        addStock(sku, 0, vendor, "Note " + sku,
                 {{"uncost", Value(dec(cost))},
                  {"onhand", Value(onhand)},
                  {"reordlevel", Value(int64_t{5})},
                  {"reorderqty", Value(qty)}});
    }
    core::Session& start() {
        core::Session& s = openSession();
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        // Each entry pairs a name with a method number. Positions on the screen count from 0 and
        // the numbers from 1, so position 2 is Mail with number 3.
        s.arrays.shiparr = {
            {Value("UPS"), Value(1)}, {Value("FedEx"), Value(2)}, {Value("Mail"), Value(3)}};
        // R1 to R4 qualify and OK does not. EXPECT is used because ASSERT cannot return from a
        // function that has a result.
        EXPECT_EQ(inventory::buildReorderItems(s, {}), 4);
        return s;
    }
    // Valid only while the list is open, that is after start() has built it; otherwise the area is
    // null.
    platform::Table& items(core::Session& s) { return *s.area(inventory::kReorderItems); }

    /// A printer that records its calls and lists a sending problem for vendor 7's PO.
    ReorderPoPrinter printer() {
        // The function keeps a pointer to the fixture, so it must not outlive the test, and it
        // reads m_failVendor7 at each call rather than when it is made.
        return [this](core::Session& s, int64_t po, std::string_view via) {
            m_printed.push_back(std::to_string(po) + " " + std::string(via));
            // The header is dereferenced unchecked, so the order must already be stored when its
            // printing is called for.
            if (m_failVendor7 && header(po)->get("vendornum").integer() == 7) {
                // The run has to open the problem list before it prints; the printer only adds
                // rows to it.
                platform::Table* list = s.area(kSendProblemsTable);
                ASSERT_NE(list, nullptr);
                (void)list->append([&] {
                    platform::Record r(list->schema());
                    r.set("po_number", Value(po));
                    r.set("problem", Value("WinFax Pro not installed."));
                    return r;
                }());
            }
        };
    }

    // Gives nullopt for an unknown number, so callers that dereference the result at once rely on
    // the order being there.
    std::optional<platform::Record> header(int64_t po) {
        for (const platform::Record& r : rows("porders")) {
            if (r.get("po_number").integer() == po) {
                return r;
            }
        }
        return std::nullopt;
    }
    /// The lines of a PO in line order: item|qty|cost|total|taxable.
    Strings lines(int64_t po) {
        Strings all;
        for (const platform::Record& r : rows("poitems", "po_itemnum")) {
            if (r.get("po_number").integer() == po) {
                all.push_back(platform::textOf(r.get("item")) + "|" +
                              std::to_string(r.get("qtyord").integer()) + "|" +
                              r.get("cost").decimal().toString(2) + "|" +
                              r.get("total").decimal().toString(2) + "|" +
                              (r.get("taxable").logical() ? "T" : "F"));
            }
        }
        return all;
    }
    /// The rows of the reorder list: sku|selected|processed.
    Strings listRows(core::Session& s) {
        // Walks the table in its current order and leaves it past the last row, so a caller cannot
        // count on the row it stood on before.
        Strings all;
        platform::Table& t = items(s);
        for (t.goTop(); !t.eof(); t.skip()) {
            all.push_back(platform::textOf(t.get("sku")) + "|" + t.get("selected").text() + "|" +
                          (t.get("processed").logical() ? "T" : "F"));
        }
        return all;
    }

    // One entry per call, the order number and the name of the ship method, in the order of the
    // calls and across all runs of a test.
    Strings m_printed;
    bool m_failVendor7 = false;
};

TEST_P(ReorderTest, OnePoPerVendorFirstVendor7) {
    core::Session& s = start();
    ReorderSelection screen(s, printer());
    // The default method 1 is taken as a position counted from 0, which lands on FedEx rather than
    // UPS.
    ASSERT_EQ(screen.shipPosition(), 1);
    ASSERT_EQ(screen.rows().size(), 4u);
    EXPECT_EQ(screen.shipMethods(), (Strings{"UPS", "FedEx", "Mail"}));
    screen.setShipPosition(2);
    screen.toggle(3);  // R4 to "No "
    EXPECT_FALSE(screen.rows()[3].yes);
    // "No " is padded to the width of "Yes", hence the three characters compared.
    EXPECT_EQ(screen.rows()[3].line.substr(screen.rows()[3].line.size() - 3), "No ");
    rig().ui.expectYesNo("Create purchase orders for selected items?", true);

    screen.createPurchaseOrders();
    const ReorderRunResult& run = screen.lastRun();
    ASSERT_EQ(run.created, 2);
    EXPECT_FALSE(run.stopped);
    EXPECT_EQ(rig().ui.lastMessage(), "2 Purchase Orders created.");
    // Orders are made by ascending vendor number, so vendor 7 comes first although R1, the first
    // row of the list, belongs to vendor 20.
    const int64_t po7 = run.poNumbers[0];
    const int64_t po20 = run.poNumbers[1];
    EXPECT_EQ(po20, po7 + 1);
    EXPECT_EQ(m_printed, (Strings{std::to_string(po7) + " Mail", std::to_string(po20) + " Mail"}));

    const auto h7 = header(po7);
    ASSERT_TRUE(h7.has_value());
    EXPECT_EQ(h7->get("vendornum").integer(), 7);
    EXPECT_EQ(lines(po7), (Strings{"R2|10|0.25|2.50|F"}));
    // 4 x 2.00 = 8.00 and 6 x 1.50 = 9.00, which make up the 17.00 checked below as subtotal and
    // total.
    EXPECT_EQ(lines(po20), (Strings{"R1|4|2.00|8.00|F", "R3|6|1.50|9.00|F"}));
    const auto h20 = header(po20);
    ASSERT_TRUE(h20.has_value());
    EXPECT_EQ(platform::textOf(h20->get("status")), "ACTIVE");
    EXPECT_EQ(h20->get("po_date").date(), today());
    EXPECT_EQ(h20->get("required").date(), today());
    EXPECT_EQ(h20->get("shipvia").integer(), 3);
    EXPECT_EQ(h20->get("taxrate").decimal(), dec("8.000"));
    EXPECT_EQ(h7->get("taxrate").decimal(), dec("7.250")) << "the state in upper case";
    // The rate of 8 percent is stored, but no line is taxable, so the tax stays zero.
    EXPECT_EQ(h20->get("tax").decimal(), dec("0"));
    EXPECT_EQ(h20->get("subtotal").decimal(), dec("17.00"));
    EXPECT_EQ(h20->get("total").decimal(), dec("17.00"));
    EXPECT_TRUE(h20->get("sendtorvk").logical());
    EXPECT_FALSE(h7->get("sendtorvk").logical());
    EXPECT_EQ(platform::textOf(h20->get("co_name")), "Quorvane Co");
    EXPECT_EQ(platform::textOf(h20->get("ship_city")), "Albany");
    EXPECT_EQ(platform::textOf(h20->get("comment")),
              "PO#" + std::to_string(po20) + " Generated from Reorder report");

    EXPECT_EQ(onorder("R1"), 4);
    EXPECT_EQ(onorder("R2"), 10);
    EXPECT_EQ(onorder("R3"), 6);
    // R4 was set to "No ", so neither its count nor its note may change.
    EXPECT_EQ(onorder("R4"), 0);
    // The order date plus vendor 20's average of 10 days, counted from 5 March.
    EXPECT_EQ(stockField("R1", "expectdate").date(), Date(2024, 3, 15));
    EXPECT_EQ(stockField("R2", "expectdate").date(), today()) << "vendor 7 has no average";
    // The order's note is added as a new line after a carriage return, and the old text is kept.
    EXPECT_EQ(stockField("R2", "bkodrcmts").text(),
              "Note R2\rOrdered on PO#" + std::to_string(po7));
    EXPECT_EQ(stockField("R4", "bkodrcmts").text(), "Note R4");

    const std::string c7 = "PO#" + std::to_string(po7) + " Generated from Reorder report";
    const std::string c20 = "PO#" + std::to_string(po20) + " Generated from Reorder report";
    // The rows follow the order of creation, vendor 7's item before those of vendor 20, and carry
    // the quantity ordered.
    EXPECT_EQ(adjustments(),
              (Strings{"XR2|R2|Desc R2|10|6|0|0|" + c7, "XR1|R1|Desc R1|4|6|0|0|" + c20,
                       "XR3|R3|Desc R3|6|6|0|0|" + c20}));

    // The list keeps only the row set to "No ", with its old values, for the next run.
    EXPECT_EQ(listRows(s), (Strings{"R1|Yes|T", "R2|Yes|T", "R3|Yes|T", "R4|No|F"}));
    // The screen drops the processed rows, while the table keeps them with their mark, as the
    // check above shows.
    ASSERT_EQ(screen.rows().size(), 1u);
    EXPECT_NE(screen.rows()[0].line.find("R4"), std::string::npos);
    // Row numbers refer to the rows now shown, so R4 has moved from 3 to 0.
    screen.toggle(0);
    rig().ui.expectYesNo("Create purchase orders for selected items?", true);
    screen.createPurchaseOrders();
    EXPECT_EQ(screen.lastRun().created, 1);
    EXPECT_EQ(lines(screen.lastRun().poNumbers[0]), (Strings{"R4|3|5.00|15.00|F"}));
    EXPECT_TRUE(screen.rows().empty());
}

TEST_P(ReorderTest, EachHeaderIsStoredAfterItsLines) {
    core::Session& s = start();
    platform::Table* porders = core::openedTable(s, "porders", s.dataSet.datadir);
    platform::Database& db = porders->database();
    platform::WriteCounters& writes = db.connection().writes();
    // These point at live counters that move with each write, so the starting values are copied
    // below and only differences are used.
    const uint64_t* headers = writes.table(db.qualified("porders"));
    const uint64_t* lines = writes.table(db.qualified("poitems"));
    const uint64_t headers0 = *headers;
    const uint64_t lines0 = *lines;
    // The lines written before each header's write: the counters as each write begins.
    std::vector<uint64_t> linesBeforeHeader;
    uint64_t lastLines = lines0;
    uint64_t lastHeaders = headers0;
    writes.beforeWrite = [&] {
        // A header's write shows up here at the next call at the latest, so the line count saved
        // by the previous call is the one that belongs to it.
        if (*headers != lastHeaders) {
            linesBeforeHeader.push_back(lastLines - lines0);
            lastHeaders = *headers;
        }
        lastLines = *lines;
    };
    const ReorderRunResult run =
        create_purchase_orders(s, items(s), ReorderShipVia{2, "FedEx"}, printer());
    // The hook refers to local variables of this test, so it must be gone before they are, or a
    // later write would reach into dead ones.
    writes.beforeWrite = nullptr;
    // If a header was the last write of the run, no further call of the hook has seen it, so it is
    // picked up here.
    if (*headers != lastHeaders) {
        linesBeforeHeader.push_back(lastLines - lines0);
    }
    ASSERT_EQ(run.created, 2);
    // Vendor 7's two lines, then its header; vendor 20's two more lines, then its header.
    EXPECT_EQ(linesBeforeHeader, (std::vector<uint64_t>{2, 4}));
}

TEST_P(ReorderTest, NewPosArePrintedBySendingsPrint) {
    core::Session& s = start();
    // Here the real printing is used in place of the recording one, which leaves the orders
    // ACTIVE; it moves them to PRINTED and sets the date.
    const ReorderRunResult run = create_purchase_orders(
        s, items(s), ReorderShipVia{2, "FedEx"},
        [](core::Session& session, int64_t po, std::string_view via) {
            (void)print_purchase_order(session, po, via);
        });
    ASSERT_EQ(run.created, 2);
    for (const int64_t po : run.poNumbers) {
        EXPECT_EQ(platform::textOf(header(po)->get("status")), "PRINTED") << po;
        EXPECT_EQ(header(po)->get("printed").date(), today()) << po;
    }
    EXPECT_EQ(rig().ui.lastMessage(), "2 Purchase Orders created.");
}

TEST_P(ReorderTest, NothingPickedCreatesNothing) {
    core::Session& s = start();
    ReorderSelection screen(s, printer());
    screen.allNo();
    // The choice is written to the list table itself, not just to the rows on the screen.
    EXPECT_EQ(listRows(s), (Strings{"R1|No|F", "R2|No|F", "R3|No|F", "R4|No|F"}));
    rig().ui.expectYesNo("Create purchase orders", true);
    screen.createPurchaseOrders();
    // A Yes with nothing selected is no error: the run goes through and reports a count of zero.
    EXPECT_EQ(rig().ui.lastMessage(), "0 Purchase Orders created.");
    EXPECT_TRUE(rows("porders").empty());
    EXPECT_TRUE(m_printed.empty());
    screen.allYes();
    EXPECT_EQ(listRows(s), (Strings{"R1|Yes|F", "R2|Yes|F", "R3|Yes|F", "R4|Yes|F"}));
    // The opposite case: all rows are selected, but the answer No must keep any order from being
    // made.
    rig().ui.expectYesNo("Create purchase orders", false);
    screen.createPurchaseOrders();
    EXPECT_TRUE(rows("porders").empty());
    rig().ui.expectYesNo("Exit Reorder Processing?", false);
    screen.exitScreen();
    EXPECT_FALSE(screen.closed());
    rig().ui.expectYesNo("Exit Reorder Processing?", true);
    screen.exitScreen();
    EXPECT_TRUE(screen.closed());
}

TEST_P(ReorderTest, SendingProblemsOfferTheirList) {
    m_failVendor7 = true;
    core::Session& s = start();
    ReorderSelection screen(s, printer());
    // One PO per vendor: vendors 7 and 20.
    rig().ui.expectYesNo("Create purchase orders", true);
    // When problems were listed, the count is not shown as a message of its own but opens this
    // question; Yes sends the list to the print dialog.
    rig().ui.expectYesNo(
        "2 Purchase Orders created.\r\rPrint list of purchase orders that could not be emailed "
        "or faxed?",
        true);
    screen.createPurchaseOrders();
    // Both questions must have been asked; an answer left over would mean that one was skipped.
    EXPECT_TRUE(rig().ui.remainingExpectations().empty());
    ASSERT_EQ(rig().reports.requests().size(), 1u);
    EXPECT_EQ(rig().reports.requests()[0].layout, "autopo_error_log");
    EXPECT_EQ(rig().reports.requests()[0].output, platform::ReportRequest::Output::PrintDialog);
    ASSERT_NE(s.area(kSendProblemsTable), nullptr);
    // The list stays open after the run and holds just the one row for vendor 7's order.
    EXPECT_EQ(s.area(kSendProblemsTable)->count(), 1);
}

TEST_P(ReorderTest, LockedStockRecordStopsTheRunWithTheCountSoFar) {
    core::Session& s = start();
    SessionRig& other = newDataSetSession();
    platform::Table* theirs =
        core::openedTable(*other.session, "skumast", other.session->dataSet.datadir);
    ASSERT_NE(theirs, nullptr);
    // The search for "R3" goes by the current order, so the sku order has to be set first.
    ASSERT_TRUE(theirs->setOrder("sku"));
    ASSERT_TRUE(theirs->seek(Value("R3"), platform::SeekMode::Exact));
    // R3 is vendor 20's second line and R1 its first, so anything left behind for R1 would reveal
    // an order saved in part. Vendor 7's order is made before the lock is met.
    ASSERT_TRUE(theirs->lock());

    const ReorderRunResult run =
        create_purchase_orders(s, items(s), ReorderShipVia{2, "FedEx"}, printer());
    EXPECT_EQ(run.created, 1);
    EXPECT_TRUE(run.stopped);
    // A stopped run still reports its count, after the message that names the locked record.
    EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message),
              (Strings{std::string(kStockLockedText) + "R3.", "1 Purchase Orders created."}));
    ASSERT_EQ(rows("porders").size(), 1u);
    EXPECT_EQ(header(run.poNumbers[0])->get("vendornum").integer(), 7);
    // Vendor 20's PO left nothing: no line, no count, no note, no adjustment, not processed.
    EXPECT_EQ(rows("poitems").size(), 2u);
    EXPECT_EQ(onorder("R1"), 0);
    EXPECT_EQ(stockField("R1", "bkodrcmts").text(), "Note R1");
    EXPECT_EQ(adjustments().size(), 2u);
    // Rows of the order that failed stay selected and unprocessed, so a later run can take them up
    // again.
    EXPECT_EQ(listRows(s), (Strings{"R1|Yes|F", "R2|Yes|T", "R3|Yes|F", "R4|Yes|T"}));
    theirs->unlock();
}

TEST_P(ReorderTest, OpenedFromTheReorderCriteriaScreen) {
    // start() is not used here because the criteria screen builds the list itself.
    core::Session& s = openSession();
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    registerReorderSelectionModule(s.modules, printer());
    // The handler is queued now but runs inside runreport() below, when the selection screen
    // opens; it has to close the screen by answering the exit question.
    rig().screens.expectForm<ReorderSelection>([&](ReorderSelection& screen) {
        // The criteria keep vendor 20 alone, which leaves R1 and R3 and so a single order.
        EXPECT_EQ(screen.rows().size(), 2u);
        rig().ui.expectYesNo("Create purchase orders", true);
        screen.createPurchaseOrders();
        rig().ui.expectYesNo("Exit Reorder Processing?", true);
        screen.exitScreen();
    });
    inventory::ReorderCriteria criteria(s);
    criteria.setVendorText("20");
    // Leaving the field follows typing in it, as a user would do, before the report is run.
    criteria.leaveVendor();
    criteria.runreport();
    EXPECT_TRUE(rig().screens.done());
    EXPECT_EQ(rows("porders").size(), 1u);
    EXPECT_EQ(s.area(inventory::kReorderItems), nullptr) << "closed by the criteria screen";
}

// Parameterized tests run only once they are instantiated; without this line none of the above
// would be executed.
QUORVANE_INSTANTIATE_ENGINES(ReorderTest);

}  // namespace
}  // namespace quorvane::testing
