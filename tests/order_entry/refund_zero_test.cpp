/*
 * Turns stored orders into refunds and zero value orders on the order screen and checks the new
 * order, its lines and the state of the screen. Each test stores or saves an order first, scripts
 * the answers to the questions it expects, then calls IssueRefund() or ZeroValueOrder(). Both
 * replace the order the screen shows, so anything needed from the old one has to be read before
 * the call. Stock and settings that a session should start with are written before ready().
 */
#include "order_entry/refund_zero.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "order_entry/order_buttons.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_commands_fixture.h"
#include "order_entry/order_screen.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::Value;

class RefundZeroTest : public OrderCommandsTest {
protected:
    /// Writes fields into the installation's `cfg` row (appended when missing).
    void setCfg(const Fields& fields) {
        auto cfg = store().installation().open(*m_registry.find("cfg"), "cfg_fix");
        cfg->goTop();
        // Without a row there would be no current record for replace() to write to.
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        cfg->replace(fields);
    }
    /// Writes fields into a stock record.
    void setStock(const std::string& sku, const Fields& fields) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_fix");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // The stored sku is padded, so it is trimmed before the comparison. A sku that isn't
            // in the table changes nothing and raises no failure.
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                skumast->replace(fields);
            }
        }
    }
};

// lineRows() joins the fields in this order, so the expected strings below follow it.
const std::vector<std::string> kLineFields = {"item",      "quanto",     "it_unlist",
                                              "itemtotal", "backorderd", "itemnum"};

// The lines come back as 2 × 10.00 = -20.00 and 1 × 5.00 = -5.00; the A10 line with status "D" is
// left out. The order discount is negated as well, so the subtotal is -25.00 + 3.00 = -22.00.
TEST_P(RefundZeroTest, ARefundGivesBackTheActiveLinesNegated) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    const int64_t ordernum =
        storedOrder(s, screen,
                    {{.item = "A100", .quanto = 2, .price = "10.00"},
                     {.item = "NOTE1", .quanto = 1, .price = "5.00"},
                     {.item = "A10", .quanto = 4, .price = "9.00", .status = "D"}},
                    {{"processed", yes()},
                     {"odr_disc", money("3.00")},
                     {"notaxcalc", yes()},
                     {"noshpcost", yes()},
                     {"paynum", whole(6)},
                     {"approval", text("AUTH1")},
                     {"holdcode", text("HOLD")}});
    // The order was stored as processed, so no question is scripted here.
    ASSERT_TRUE(order_entry::IssueRefund(screen));
    const order_entry::OrderState& refund = screen.order();
    // -1 stands until the refund is saved; `backodrnum` and the screen's parent number already
    // point to the order refunded.
    EXPECT_EQ(refund.whole("ordernum"), -1);
    EXPECT_EQ(refund.text("odr_type") + refund.text("odr_status"), "RA");
    EXPECT_EQ(refund.whole("backodrnum"), ordernum);
    EXPECT_EQ(refund.number("odr_disc").toString(2), "-3.00");
    EXPECT_EQ(refund.number("subtotal").toString(2), "-22.00");
    // Payment, approval and hold code belong to the old order and are not carried over; the expiry
    // date goes back to its bare slash.
    EXPECT_EQ(refund.whole("paynum"), 0);
    EXPECT_EQ(refund.text("approval") + refund.text("holdcode"), "");
    EXPECT_FALSE(refund.flag("processed"));
    EXPECT_EQ(refund.text("exp"), "  /");
    EXPECT_EQ(lineRows(s, kLineFields),
              (std::vector<std::string>{"A100|-2|10.00|-20.00|F|0", "NOTE1|-1|5.00|-5.00|F|0"}));
    EXPECT_EQ(screen.cmode, "ADD");
    EXPECT_EQ(screen.ctab, 'R');
    EXPECT_EQ(screen.ncurtab, 3);
    EXPECT_EQ(screen.cordertype, 'R');
    EXPECT_EQ(screen.nparentordernum, ordernum);
    EXPECT_TRUE(screen.ltab3enabled);
    EXPECT_EQ(refund.whole("totalorders"), 0);
    EXPECT_EQ(lineRows(s, {"item", "editprice"}), (std::vector<std::string>{"A100|T", "NOTE1|F"}));

    // Saved, the refund takes its number from the main order.
    screen.order().set("reas_type", whole(25));
    ASSERT_TRUE(order_entry::saveButton(screen));
    // Whole division drops the last seven digits, so 2011234567 would give 201. The test thus
    // checks the leading digits of the refund's number and not the rest.
    EXPECT_EQ(screen.nordernum / 10'000'000, 201);
    EXPECT_EQ(screen.ctab, 'R');
}

TEST_P(RefundZeroTest, TheRefundQuestionsComeFirst) {
    core::Session& s = ready();
    // Unprocessed: declining leaves the screen as it was.
    OrderScreen& screen = screenFor(s);
    const int64_t ordernum = storedOrder(s, screen, {{.item = "A100"}});
    // Declining must leave number, type and mode alone, which the checks after the call compare
    // one by one.
    ui().expectYesNo(std::string(order_entry::kRefundUnprocessedQuestion), false);
    EXPECT_FALSE(order_entry::IssueRefund(screen));
    EXPECT_EQ(screen.order().whole("ordernum"), ordernum);
    EXPECT_EQ(screen.order().text("odr_type"), "S");
    EXPECT_EQ(screen.cmode, "EDIT");
    // Archived, not brought back: no refund.
    screen.order().set("archived", yes());
    // The order is still unprocessed, yet the archive question is the one scripted: it comes
    // first, and declining it ends the refund with a message.
    ui().expectYesNo(std::string(order_entry::kUnarchiveQuestion), false);
    EXPECT_FALSE(order_entry::IssueRefund(screen));
    EXPECT_EQ(ui().lastMessage(), std::string(order_entry::kRefundNeedsUnarchiveText));
    EXPECT_EQ(screen.order().text("odr_type"), "S");
}

TEST_P(RefundZeroTest, ARefundOfABackOrderBelongsToTheMainOrder) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    // Saving splits the order, and the screen ends up on the back order, tab 'B', which holds just
    // B200.
    setLines(s, {{.item = "A100"}, {.item = "B200", .backorderd = true}});
    ASSERT_TRUE(order_entry::saveButton(screen));
    ASSERT_EQ(screen.ctab, 'B');
    // Read before the refund replaces the screen's order. The refund must name this main order as
    // its parent, not the back order it was made from.
    const int64_t main = screen.order().whole("backodrnum");
    ASSERT_GT(main, 0);
    ui().expectYesNo(std::string(order_entry::kRefundUnprocessedQuestion), true);
    ASSERT_TRUE(order_entry::IssueRefund(screen));
    EXPECT_EQ(screen.order().whole("backodrnum"), main);
    EXPECT_EQ(screen.nparentordernum, main);
    // The refund line is no longer marked as back-ordered, though the line it came from was.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "backorderd"}), std::vector<std::string>{"B200|-1|F"});
}

TEST_P(RefundZeroTest, AZeroValueOrderSendsTheGoodsAgainAtNoCharge) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    storedOrder(s, screen,
                {{.item = "A100", .quanto = 2, .price = "10.00", .discount = "1.00"},
                 {.item = "A10", .quanto = 1, .price = "9.00", .status = "D"}},
                {{"odr_disc", money("3.00")},
                 {"odr_prdisc", money("0.00")},
                 {"shipping", money("5.95")},
                 {"noshpcost", yes()},
                 {"gftwrapchg", money("2.50")}});
    // No answer is scripted, although the order is unprocessed: the question that IssueRefund()
    // asks doesn't come up here.
    ASSERT_TRUE(order_entry::ZeroValueOrder(screen));
    const order_entry::OrderState& zero = screen.order();
    EXPECT_EQ(zero.text("odr_type") + zero.text("odr_status"), "ZA");
    EXPECT_TRUE(zero.flag("zerovalue"));
    // Unlike a refund, a zero value order keeps no link to the order it came from; the screen's
    // parent number is 0 too.
    EXPECT_EQ(zero.whole("backodrnum"), 0);
    EXPECT_TRUE(zero.flag("noshpcost"));
    EXPECT_EQ(zero.number("shipping").toString(2), "0.00");
    EXPECT_EQ(zero.number("odr_disc").toString(2), "0.00");
    EXPECT_EQ(zero.number("subtotal").toString(2), "0.00");
    EXPECT_EQ(zero.number("odr_total").toString(2), "0.00");
    // The quantity stays positive, since the goods go out again, while price, discount and total
    // are zero. The "D" line is dropped, as for a refund.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_unlist", "discount", "itemtotal", "itemnum"}),
              std::vector<std::string>{"A100|2|0.00|0.00|0.00|0"});
    EXPECT_EQ(screen.cmode, "ADD");
    EXPECT_EQ(screen.ctab, 'O');
    EXPECT_EQ(screen.cordertype, 'Z');
    EXPECT_EQ(screen.nparentordernum, 0);
    EXPECT_TRUE(screen.ltab1enabled);
    EXPECT_FALSE(screen.ltab2enabled || screen.ltab3enabled);
    // A zero value order counts as one order, where the refund above has 0.
    EXPECT_EQ(zero.whole("totalorders"), 1);
    EXPECT_EQ(screen.takeFocus(), "txtAdvert44");
}

TEST_P(RefundZeroTest, WithBackOrdersInUseShortZeroValueLinesAreOfferedTheBackOrder) {
    // All three settings are written before ready(), so the session starts with back orders in use
    // and with the low stock.
    setCfg({{"usebkodrs", yes()}});
    setStock("C1", {{"onhand", whole(1)}});
    setStock("A10", {{"onhand", whole(0)}});
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    storedOrder(s, screen,
                {{.item = "A100", .quanto = 1}, {.item = "KIT1", .quanto = 1, .price = "25.00"}},
                {{"noshpcost", yes()}, {"paynum", whole(3)}});
    // Not yet short when saved: the stock changes afterwards.
    order_entry::lineTable(s).goBottom();
    (void)addLine(s, {{"item", text("A10")}, {"quanto", whole(1)}, {"sortorder", whole(5)}});
    // The answer to the back order offer. With it the short lines are marked, such as A10 with 1
    // wanted and 0 on hand, while A100 stays unmarked.
    dialogs.backOrder = true;
    ASSERT_TRUE(order_entry::ZeroValueOrder(screen));
    EXPECT_EQ(lineRows(s, {"item", "backorderd"}),
              (std::vector<std::string>{"A100|F", "KIT1|T", "A10|T"}));
}

// Runs the tests above once for each engine; without it they would not run.
QUORVANE_INSTANTIATE_ENGINES(RefundZeroTest);

}  // namespace
}  // namespace quorvane::testing
