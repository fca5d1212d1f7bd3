/*
 * Drives the screen that reprints an existing batch, from choosing rows to the run it starts. Each
 * test adds orders, takes a session from begin(), opens the screen and then acts as the user
 * would. Results are read from the screen and from the recorded lists runs and compartmentRuns.
 * print() puts its question while it runs, so the scripted answer has to be in place before the
 * call.
 */
#include "printing/order_reprint.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/batch_details.h"
#include "printing/batch_details_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Value;
using testing::BatchOrder;

class OrderReprintTest : public testing::BatchDetailsTest {
protected:
    /// Batch 50: 3001 printed, 3002 not printed, 3003 pending and printed, 3004 not printed
    /// and rush by its ship method, in that sequence.
    void mixedBatch() {
        addCustomer(601, "Clark", "Cora", "VT");
        // Order 3004 has no rush flag of its own; pointing at a ship method of type "S" is what
        // lets it pass the rush filter.
        addShipMethod(7, "S");
        addOrder(
            {.ordernum = 3001, .custnum = 601, .psbatchnum = 50, .psbatchseq = 1, .printed = true});
        addOrder({.ordernum = 3002, .custnum = 601, .psbatchnum = 50, .psbatchseq = 2});
        // A pending order stays in the opening list even though it is printed, but it starts
        // unchosen. That makes 3003 the row that separates "shown" from "chosen".
        addOrder({.ordernum = 3003,
                  .custnum = 601,
                  .psbatchnum = 50,
                  .psbatchseq = 3,
                  .printed = true,
                  .pending = true});
        addOrder(
            {.ordernum = 3004, .custnum = 601, .psbatchnum = 50, .psbatchseq = 4, .shipvia = 7});
    }
    // The list is built before the screen that shows it. Each call replaces m_screen, so a
    // reference returned by an earlier call dangles afterwards. The two slip variables surface
    // later: "picking ticket" in the wording of the print question, "PICK" as the kind of the run.
    OrderReprint& open(core::Session& s, int64_t batchno = 50) {
        s.setMemvar("dispsliptype", Value(std::string("picking ticket")));
        s.setMemvar("dftsliptype", Value(std::string("PICK")));
        (void)buildReprintList(s, batchno);
        m_screen = std::make_unique<OrderReprint>(s, batchno, scriptedCalls());
        return *m_screen;
    }
    static std::vector<int64_t> shownOrders(const OrderReprint& screen) {
        std::vector<int64_t> orders;
        for (const ListedOrder* order : screen.shown()) {
            orders.push_back(order->ordernum);
        }
        return orders;
    }
    std::unique_ptr<OrderReprint> m_screen;
};

TEST_P(OrderReprintTest, PrintedOrdersAreHiddenUntilAskedFor) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    EXPECT_EQ(shownOrders(screen), (std::vector<int64_t>{3002, 3003, 3004}));
    // 3002 and 3004 are chosen out of three shown rows. The third count, orderttl, covers the
    // whole batch and so includes the hidden 3001.
    EXPECT_EQ(screen.fltrdnum(), 2);
    EXPECT_EQ(screen.fltrdttl(), 3);
    EXPECT_EQ(screen.orderttl(), 4);
    EXPECT_EQ(screen.cell(1, 0), "Pending Hold");
    EXPECT_EQ(screen.cell(0, 1), "3002");
    EXPECT_EQ(screen.cell(0, 2), "Clark");
    EXPECT_EQ(screen.cell(0, 3), "VT");
    EXPECT_EQ(screen.cell(0, 7), "Yes");
    EXPECT_TRUE(screen.notPrintedRow(0));
    // 3003 is pending but already printed, so its row is not marked as not printed.
    EXPECT_FALSE(screen.notPrintedRow(1));
    screen.setShowprintedorders(true);
    EXPECT_EQ(shownOrders(screen), (std::vector<int64_t>{3001, 3002, 3003, 3004}));
    // The rush filter narrows the list on top of the printed one: of the four orders now shown,
    // only 3004 is rush.
    screen.setOvernightonly(true);
    EXPECT_EQ(shownOrders(screen), (std::vector<int64_t>{3004}));
    finish();
}

TEST_P(OrderReprintTest, ABatchAllPrintedOpensEmptyAndShowsItsOrdersUnchosen) {
    addCustomer(601, "Clark", "Cora");
    addOrder(
        {.ordernum = 3001, .custnum = 601, .psbatchnum = 50, .psbatchseq = 1, .printed = true});
    addOrder(
        {.ordernum = 3002, .custnum = 601, .psbatchnum = 50, .psbatchseq = 2, .printed = true});
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    EXPECT_EQ(screen.fltrdnum(), 0);
    EXPECT_EQ(screen.fltrdttl(), 0);
    EXPECT_EQ(screen.orderttl(), 2);
    // Showing printed orders changes what is listed, not what is chosen: the shown total goes from
    // 0 to 2 while the chosen count stays 0.
    screen.setShowprintedorders(true);
    EXPECT_EQ(screen.fltrdttl(), 2);
    EXPECT_EQ(screen.fltrdnum(), 0);
    finish();
}

TEST_P(OrderReprintTest, OnlyNotPrintedOrdersChosenAsksThePlainQuestionAndRunsRedo) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    screen.setCurrent(1);
    // Row 1 is 3003, which starts unchosen, so 'n' leaves it so. With no printed order chosen,
    // print() asks the plain question instead of the duplicate warning.
    screen.statusKey('n');  // 3003 unchosen
    ui().expectYesNo("Print picking tickets for selected orders?", true);
    screen.setPackingsummary(true);
    screen.print();
    // ASSERT rather than EXPECT, because runs[0] below must not be read from an empty vector.
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].mode, "REDO");
    EXPECT_EQ(runs[0].batchno, 50);
    EXPECT_EQ(runs[0].kind, "PICK");
    EXPECT_TRUE(runs[0].summary);
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{3002, 3004}));
    EXPECT_TRUE(screen.closed());
    finish();
}

TEST_P(OrderReprintTest, PrintedOrdersChosenThenHiddenStillCountInTheWarning) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    screen.setShowprintedorders(true);
    screen.toggle(0);  // 3001, printed, now chosen
    screen.setShowprintedorders(false);
    EXPECT_EQ(shownOrders(screen), (std::vector<int64_t>{3002, 3003, 3004}));
    // The count of 1 is the hidden 3001. The warning looks at all chosen orders of the batch, not
    // just at the rows on view.
    ui().expectYesNo(
        "Warning! You have selected 1 orders that have already been printed to be "
        "printed.  This could result in duplicate shipments. Continue?",
        true);
    screen.print();
    // print() switches on both filters, so the hidden printed order comes into view among the
    // chosen ones.
    EXPECT_TRUE(screen.showprintedorders());
    EXPECT_TRUE(screen.selectedonly());
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{3001, 3002, 3004}));
    finish();
}

TEST_P(OrderReprintTest, DecliningTheWarningLeavesTheScreenOpenWithoutARun) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    screen.setCurrent(1);
    screen.statusKey('y');  // 3003, pending and printed
    // Declining differs from a finished run: nothing is recorded and the screen stays open, so the
    // choice can still be changed.
    ui().expectYesNo("Warning! You have selected 1 orders", false);
    screen.print();
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(shownOrders(screen), (std::vector<int64_t>{3002, 3003, 3004}));
    finish();
}

TEST_P(OrderReprintTest, AllNoLeavesHiddenChosenRowsChosen) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    screen.setShowprintedorders(true);
    screen.toggle(0);  // 3001 chosen
    screen.setShowprintedorders(false);
    // allNo() reaches only the shown rows. 3002, 3003 and 3004 become unchosen, while the hidden
    // 3001 keeps its choice and is the one order in the run below.
    screen.allNo();
    EXPECT_EQ(screen.fltrdnum(), 0);
    EXPECT_EQ(screen.fltrdttl(), 3);
    ui().expectYesNo("Warning! You have selected 1 orders", true);
    screen.print();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{3001}));
    finish();
}

struct StatusKeyCase {
    const char* name;
    std::string keys;
    std::vector<std::string> chosen;  // cells of the rows shown after the keys
    int current;
};

TEST_P(OrderReprintTest, StatusKeysChooseAndMoveToTheNextRow) {
    // Both 'y' and 'n' set the current row and step down; Enter flips the row and steps down. In
    // "n\r", 'n' clears row 0, Enter flips row 1 to "No " and the cursor ends on row 2. The third
    // Enter of "\r\r\r" flips the last row and the cursor stays there. "No " carries a trailing
    // blank, which the comparison needs.
    const StatusKeyCase cases[] = {
        {"y on a chosen row keeps it", "y", {"Yes", "Yes", "Yes"}, 1},
        {"n then Enter", "n\r", {"No ", "No ", "Yes"}, 2},
        {"Enter Enter Enter", "\r\r\r", {"No ", "No ", "No "}, 2},
        {"other keys do nothing", "x", {"Yes", "Yes", "Yes"}, 0},
    };
    mixedBatch();
    core::Session& s = begin();
    for (const StatusKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening rebuilds the list, so the choices of one case do not carry over into the next.
        OrderReprint& screen = open(s);
        screen.setCurrent(0);
        // 3003 starts unchosen: choose it so every row starts at "Yes".
        screen.setCurrent(1);
        screen.statusKey('y');
        // The 'y' above also moved the cursor down to row 2, so it has to be put back before the
        // keys under test.
        screen.setCurrent(0);
        for (char key : c.keys) {
            screen.statusKey(key);
        }
        std::vector<std::string> cells;
        for (int row = 0; row < static_cast<int>(screen.fltrdttl()); ++row) {
            cells.push_back(screen.cell(row, 7));
        }
        EXPECT_EQ(cells, c.chosen);
        EXPECT_EQ(screen.current(), c.current);
    }
    finish();
}

TEST_P(OrderReprintTest, CompartmentButtonRunsRedoForTheBatch) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    ASSERT_TRUE(screen.compartmentsOffered());
    screen.compartmentSheets();
    ASSERT_EQ(compartmentRuns.size(), 1U);
    finish();
}

TEST_P(OrderReprintTest, CompartmentButtonIsAbsentInTheCompactEdition) {
    mixedBatch();
    core::Session& s = begin();
    compactEdition(s);
    OrderReprint& compact = open(s);
    EXPECT_FALSE(compact.compartmentsOffered());
    // Calling the action directly, without the button, must still start nothing in this edition.
    compact.compartmentSheets();
    EXPECT_TRUE(compartmentRuns.empty());
    finish();
}

TEST_P(OrderReprintTest, UnchosenNotPrintedOrderIsListedAgainAtTheNextReprint) {
    mixedBatch();
    core::Session& s = begin();
    OrderReprint& screen = open(s);
    screen.toggle(0);  // 3002 unchosen
    ui().expectYesNo("Print picking tickets", true);
    screen.print();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].chosen, (std::vector<int64_t>{3004}));
    // Row 0 is 3002 again. Its "Yes" comes from the order still being not printed; the choice
    // taken away on the earlier screen is not remembered.
    OrderReprint& again = open(s);
    EXPECT_EQ(again.cell(0, 0), "Not Printed");
    EXPECT_EQ(again.cell(0, 7), "Yes");
    finish();
}

TEST_P(OrderReprintTest, TheStandardCompartmentSheetsOfABatchWithoutPicksSayItIsNotFound) {
    mixedBatch();
    core::Session& s = begin();
    (void)buildReprintList(s, 50);
    // Built directly instead of through open(), because this test needs the standard calls in
    // place of the scripted ones.
    OrderReprint screen(s, 50, standardPrintCalls());
    screen.compartmentSheets();
    screen.rethrowPending();
    ASSERT_FALSE(messages().empty());
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with "Error!".
    EXPECT_EQ(messages().back().rfind("Error!", 0), 0U) << messages().back();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// TEST_P bodies run only once their suite is instantiated; tests added to this fixture are covered
// by this line too.
QUORVANE_INSTANTIATE_ENGINES(OrderReprintTest);

}  // namespace
}  // namespace quorvane::printing
