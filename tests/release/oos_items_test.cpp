/*
 * Runs the OosItems model without a window against order 1234, which beginPacking sets up as work
 * tables of a fresh session. Scans, toggles and the all-yes and all-no commands change `tmpoosit`,
 * and storedFlags reads that table back, hidden rows included. Leaving through auditAndExit is
 * what writes to `orders`, so orderField looks at that row from another session. A screen has to
 * be built after beginPacking, because it works on the tables and the audit switch of that
 * session.
 */
#include "release/oos_items.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/oos_items_fixture.h"
#include "release/out_of_stock.h"
#include "release/release_modules.h"

namespace quorvane::testing {
namespace {

using release::OosItems;

// The expected `odrstatus` after an audit. The seeded text loses its two blanks at either end, a
// carriage return joins the new entry, and the time 14:07:09 is written as 02:07:09 PM.
constexpr const char* kCompleteLine =
    "03/01/2024 opened by ABC\r03/05/2024 02:07:09 PM:  Order was audited by PKR.  Audit was "
    "complete.";
constexpr const char* kIncompleteLine =
    "03/01/2024 opened by ABC\r03/05/2024 02:07:09 PM:  Order was audited by PKR.  Audit was "
    "incomplete.";

// One row of the scan table: an order's lines, the scans made on it, and the state they must
// leave.
struct ScanCase {
    const char* name;
    std::vector<PackedLine> lines;
    // Set before the first scan, so it decides which lines the scans can find.
    bool excludeNonMerch;
    std::vector<std::string> scans;
    // One entry per line in `possku` order. beginPacking builds that key from 10 plus the line's
    // index and the SKU, as in "10A" and "11B", so the entries follow the order of `lines`.
    std::vector<std::string> flags;     // each line after the scans, "audit_ok|audit_qty"
    std::vector<std::string> messages;  // every message shown
};

// In the second case X needs 2 and then 1. Scans one and two bring the first row to Yes|2, the
// third brings the last row to Yes|1, and the fourth finds the SKU but no room, so it neither
// counts nor reports. A message appears only when no shown row has the SKU, and a blank scan is
// ignored without one.
const std::vector<ScanCase> kScanCases = {
    {"a kit of two: six scans of its second component confirm it, a seventh changes nothing",
     {{"{A}", "A", 2}, {"{B}", "B", 6}},
     false,
     {"B", "B", "B", "B", "B", "B", "B"},
     {"No|0", "Yes|6"},
     {}},
    {"a SKU on two rows fills the first, then the second; past both nothing is shown",
     {{"X1", "X", 2}, {"Y1", "Y", 1}, {"X2", "X", 1}},
     false,
     {"X", "X", "X", "X"},
     {"Yes|2", "No|0", "Yes|1"},
     {}},
    {"one scan adds one unit to the first short row",
     {{"X1", "X", 3}, {"X2", "X", 1}},
     false,
     {"X"},
     {"No|1", "No|0"},
     {}},
    {"a SKU that begins another counts only on its own rows",
     {{"AB1", "AB", 1}, {"ABC1", "ABC", 2}},
     false,
     {"AB", "ABC"},
     {"Yes|1", "No|1"},
     {}},
    {"lower case and blanks are the same scan",
     {{"AB1", "AB", 2}, {"ABC1", "ABC", 2}},
     false,
     {"  ab ", "aBc", "   "},
     {"No|1", "No|1"},
     {}},
    {"a SKU not on the order is told",
     {{"AB1", "AB", 1}},
     false,
     {"zz9"},
     {"No|0"},
     {"Master SKU [ ZZ9 ] was not found on this order."}},
    {"a SKU the merchandise filter hides is not on the order",
     {{"AB1", "AB", 1}, {"FEE", "FEE", 1, true}},
     true,
     {"FEE", "AB"},
     {"Yes|1", "No|0"},
     {"Master SKU [ FEE ] was not found on this order."}},
};

class OosItemsModelTest : public OosItemsTest {};

// Each case gets its own session and work tables, so counts do not carry over from one case to the
// next.
TEST_P(OosItemsModelTest, ScansFillTheFirstShortRowOfExactlyThatSku) {
    for (const ScanCase& c : kScanCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = beginPacking(true, c.lines);
        OosItems screen(s, kPackedOrder);
        screen.setExcludeNonMerchandise(c.excludeNonMerch);
        for (const std::string& scan : c.scans) {
            screen.scan(scan);
        }
        // This reads the whole work table, not the shown rows, which is why the filtered FEE line
        // still appears as No|0 in the last case.
        EXPECT_EQ(storedFlags(s), c.flags);
        EXPECT_EQ(messages(), c.messages);
        // In the last case the only shown line is confirmed, yet the screen stays open and the
        // order has no audit user. Finishing the lines is not the same as recording the audit.
        EXPECT_FALSE(screen.closed());
        EXPECT_EQ(orderField("audit_id").text(), "");
    }
}

// The index given to toggle counts shown rows, so it means another line once the filter is on: 1
// is FEE in the full list and CD when FEE is hidden. Hidden rows must keep their flag and quantity
// through allYes and allNo.
TEST_P(OosItemsModelTest, ToggleAndAllYesNoWorkOnTheShownRowsOnly) {
    core::Session& s =
        beginPacking(true, {{"AB1", "AB", 2}, {"FEE", "FEE", 1, true}, {"CD1", "CD", 3}});
    OosItems screen(s, kPackedOrder);
    ASSERT_EQ(screen.rows().size(), 3u);
    screen.toggle(1);
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"No|0", "Yes|1", "No|0"}));
    // Leaves AB at No|1, one short of its 2, so that the next toggle starts from a partly counted
    // row.
    screen.scan("AB");
    screen.toggle(0);  // a row short of its quantity becomes whole
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"Yes|2", "Yes|1", "No|0"}));
    screen.toggle(0);  // and back with no units
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"No|0", "Yes|1", "No|0"}));

    screen.setExcludeNonMerchandise(true);
    ASSERT_EQ(screen.rows().size(), 2u);
    EXPECT_EQ(screen.rows()[1].sku, "CD");
    screen.allYes();
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"Yes|2", "Yes|1", "Yes|3"}));
    // CD goes from Yes|3 to No|0 while the hidden FEE keeps its Yes|1.
    screen.toggle(1);
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"Yes|2", "Yes|1", "No|0"}));
    screen.allNo();
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"No|0", "Yes|1", "No|0"}));

    screen.setExcludeNonMerchandise(false);
    ASSERT_EQ(screen.rows().size(), 3u);
    // FEE comes back with the flag it had before it was hidden, because the filter does not
    // rewrite rows.
    EXPECT_EQ(screen.rows()[1].audit_ok, "Yes");
    screen.allNo();
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"No|0", "No|0", "No|0"}));
    screen.allYes();
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"Yes|2", "Yes|1", "Yes|3"}));
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

// beginPacking stores "No " in each line, so the blank flags seen here come from building the
// screen with auditing off. The quantities stay at 0 and even auditAndExit is ignored, which
// leaves cancelAudit as the command that closes the screen.
TEST_P(OosItemsModelTest, WithAuditingOffTheFlagsAreBlankAndTheAuditCommandsDoNothing) {
    core::Session& s = beginPacking(false, {{"AB1", "AB", 2}, {"CD1", "CD", 1}});
    OosItems screen(s, kPackedOrder);
    EXPECT_FALSE(screen.auditing());
    EXPECT_EQ(screen.title(), "Select Item to Process as OUT OF STOCK");
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"|0", "|0"}));
    EXPECT_EQ(screen.rows()[0].audit_ok, "");
    screen.scan("AB");
    screen.toggle(0);
    screen.allYes();
    screen.setExcludeNonMerchandise(true);
    screen.auditAndExit();
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"|0", "|0"}));
    EXPECT_FALSE(screen.closed());
    screen.cancelAudit();
    EXPECT_TRUE(screen.closed());
    EXPECT_FALSE(screen.result());
    EXPECT_EQ(orderField("audit_id").text(), "");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(OosItemsModelTest, WithAuditingOnTheTitleNamesTheAudit) {
    core::Session& s = beginPacking(true, {{"AB1", "AB", 2}});
    OosItems screen(s, kPackedOrder);
    EXPECT_TRUE(screen.auditing());
    EXPECT_EQ(screen.title(), "Select Item to Process as OUT OF STOCK / Order Auditing");
    // The flag keeps its trailing blank in rows(), so it is three characters wide like "Yes".
    // storedFlags trims it, which is why the other tests compare with "No".
    EXPECT_EQ(screen.rows()[0].audit_ok, "No ");
}

// One way of leaving the audit. `closed` and `result` are separate because a user who accepts the
// warning does leave, but with a false result.
struct AuditCase {
    const char* name;
    bool excludeNonMerch;
    std::vector<std::string> scans;
    // An empty list means that the warning must not come up at all.
    std::vector<bool> answers;  // to the warning, in order
    bool closed;
    bool result;
    const char* history;  // nullptr: untouched
};

const std::vector<AuditCase> kAuditCases = {
    {"every line scanned: complete", false, {"AB", "AB", "FEE"}, {}, true, true, kCompleteLine},
    {"a line short, the user goes on: incomplete",
     false,
     {"AB", "FEE"},
     {true},
     true,
     false,
     kIncompleteLine},
    {"a line short, the user stays: nothing written",
     false,
     {"AB"},
     {false},
     false,
     false,
     nullptr},
    {"a non-merchandise line unconfirmed behind the filter: complete",
     true,
     {"AB", "AB"},
     {},
     true,
     true,
     kCompleteLine},
};

// Whether an audit is complete depends on the shown lines: with FEE hidden, two scans of AB are
// enough, while with FEE shown it has to be scanned too.
TEST_P(OosItemsModelTest, AuditAndExitWarnsRecordsTheAuditAndStampsTheOrder) {
    for (const AuditCase& c : kAuditCases) {
        SCOPED_TRACE(c.name);
        // SetUp has already added this order and an earlier case may have stamped it. Without
        // emptying the table there would be several rows for 1234, and orderField could read an
        // old audit.
        emptyTable("orders");
        appendRow(data(), "orders",
                  {{"ordernum", Value(kPackedOrder)},
                   {"odrstatus", Value("  03/01/2024 opened by ABC  ")}});
        core::Session& s = beginPacking(true, {{"AB1", "AB", 2}, {"FEE", "FEE", 1, true}});
        OosItems screen(s, kPackedOrder);
        screen.setExcludeNonMerchandise(c.excludeNonMerch);
        for (const std::string& scan : c.scans) {
            screen.scan(scan);
        }
        // The answers have to be queued before auditAndExit, since the warning is asked during
        // that call.
        for (bool answer : c.answers) {
            ui().expectYesNo(
                "Warning - This order is incomplete!\nSome items are missing.\nExit Anyway?",
                answer);
        }
        screen.auditAndExit();
        EXPECT_EQ(screen.closed(), c.closed);
        EXPECT_EQ(screen.result(), c.result);
        if (c.history == nullptr) {
            // A refused exit must leave the text exactly as seeded, outer blanks included, because
            // trimming is part of writing the audit.
            EXPECT_EQ(orderField("odrstatus").text(), "  03/01/2024 opened by ABC  ");
            EXPECT_TRUE(orderField("audit_dttm").dateTime().isEmpty());
            EXPECT_EQ(orderField("audit_id").text(), "");
        } else {
            EXPECT_EQ(orderField("odrstatus").text(), c.history);
            EXPECT_EQ(orderField("audit_dttm").dateTime(),
                      platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9));
            EXPECT_EQ(orderField("audit_id").text(), "PKR");
        }
        EXPECT_EQ(messages(), std::vector<std::string>{});
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        // An expectation left over would mean that the warning was never asked.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
}

// With no earlier history there is nothing to join, so the entry must not start with a carriage
// return.
TEST_P(OosItemsModelTest, AnAuditOfAnOrderWithNoHistoryStandsAlone) {
    emptyTable("orders");
    appendRow(data(), "orders", {{"ordernum", Value(kPackedOrder)}});
    core::Session& s = beginPacking(true, {{"AB1", "AB", 1}});
    OosItems screen(s, kPackedOrder);
    screen.scan("AB");
    screen.auditAndExit();
    EXPECT_TRUE(screen.result());
    EXPECT_EQ(orderField("odrstatus").text(),
              "03/05/2024 02:07:09 PM:  Order was audited by PKR.  Audit was complete.");
}

// Only the row in `orders` is missing; the work tables still hold the order, so the audit ends as
// usual with a true result. orderField is not used here because it fails the test when the row is
// absent.
TEST_P(OosItemsModelTest, AnAuditOfAnOrderThatIsGoneWritesNothing) {
    emptyTable("orders");
    core::Session& s = beginPacking(true, {{"AB1", "AB", 1}});
    OosItems screen(s, kPackedOrder);
    screen.allYes();
    screen.auditAndExit();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(screen.result());
}

// The result is false even though each line is confirmed, so it reflects how the screen was left
// and not just the flags.
TEST_P(OosItemsModelTest, CancelAuditRecordsNothing) {
    core::Session& s = beginPacking(true, {{"AB1", "AB", 1}});
    OosItems screen(s, kPackedOrder);
    screen.allYes();
    screen.cancelAudit();
    EXPECT_TRUE(screen.closed());
    EXPECT_FALSE(screen.result());
    EXPECT_EQ(orderField("odrstatus").text(), "  03/01/2024 opened by ABC  ");
    EXPECT_EQ(orderField("audit_id").text(), "");
}

// An empty list has no current row, shown as -1, and backOrder must stop there with a message.
TEST_P(OosItemsModelTest, BackOrderWithoutARowAsksForOne) {
    core::Session& s = beginPacking(true, {});
    OosItems screen(s, kPackedOrder);
    EXPECT_EQ(screen.current(), -1);
    screen.backOrder();
    EXPECT_EQ(messages(), std::vector<std::string>{"Choose an item before processing."});
    EXPECT_EQ(ui().messages(platform::MessageKind::Unavail), std::vector<std::string>{});
}

TEST_P(OosItemsModelTest, BackOrderRunsTheOutOfStockRunAndCopiesProcessedToThePackedOrder) {
    core::Session& s = beginPacking(true, {{"AB1", "AB", 2}, {"CD1", "CD", 1}});
    OosItems screen(s, kPackedOrder);
    screen.setCurrent(1);
    screen.scan("AB");
    // Cleared first, so that the true value checked below can only come from this run.
    release::outOfStockState(s).crashed = false;
    screen.backOrder();
    // AB has no stock record here: the run refuses it, changes nothing and ends early.
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "ERROR OOS-2:  This sku was not found in the SKUMAST table."});
    EXPECT_TRUE(release::outOfStockState(s).crashed);
    platform::Table& packed = *s.area("tmpoos");
    packed.goTop();
    // beginPacking set this copy to true while the row in `orders` holds false. Reading false
    // shows that the value is copied back even when the run ends early.
    EXPECT_FALSE(platform::logicalOf(packed.get("processed")));
    EXPECT_EQ(storedFlags(s), (std::vector<std::string>{"No|1", "No|0"}));
    EXPECT_EQ(screen.current(), 1);
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(orderField("odrstatus").text(), "  03/01/2024 opened by ABC  ");
}

// Each expectForm handler plays the user for one opening of the screen, so it is registered before
// the call that opens it. The value returned to the caller is true after a complete audit and
// false after a cancel.
TEST_P(OosItemsModelTest, ThePackStationOpensTheScreenAsAModuleAndByItsEntry) {
    core::Session& s = beginPacking(true, {{"AB1", "AB", 1}});
    // Has to come before modules.run, which looks the screen up by its name.
    release::registerReleaseModules(s.modules);
    screens().expectForm<OosItems>([](OosItems& screen) {
        EXPECT_EQ(screen.ordernum(), kPackedOrder);
        screen.scan("AB");
        screen.auditAndExit();
    });
    EXPECT_TRUE(s.modules.run(s, "oositems", {Value(kPackedOrder)}));
    EXPECT_EQ(orderField("audit_id").text(), "PKR");

    screens().expectForm<OosItems>([](OosItems& screen) {
        screen.allYes();
        screen.auditAndExit();
    });
    EXPECT_TRUE(release::oositems(s, kPackedOrder));
    screens().expectForm<OosItems>([](OosItems& screen) { screen.cancelAudit(); });
    EXPECT_FALSE(release::oositems(s, kPackedOrder));
    finish();
}

// A TEST_P body runs only through an instantiation, so this has to name the fixture class used by
// the tests above.
QUORVANE_INSTANTIATE_ENGINES(OosItemsModelTest);

}  // namespace
}  // namespace quorvane::testing
