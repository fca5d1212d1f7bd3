/*
 * Runs the handlers behind an order's header fields (source key, coupon, ship method, catalog,
 * source, shipping and tax switches, order discount) and checks what each leaves in the order, on
 * its lines and in the messages shown. A test calls `start()` for seeded tables and a session,
 * then `screenOn()` for a screen with a freshly totalled order. It scripts the answers or look-up
 * choices it expects, and after that calls the handler, because the handler consumes them while it
 * runs. The session holds the order lines and pick lists, while header values are read from the
 * screen's order.
 */
#include "order_entry/order_header_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "marketing/source_key_lookup.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "platform/store/date.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_entry::FieldExit;
using order_entry::OrderScreen;
using platform::Date;
using platform::Decimal;
using platform::Value;

/// Besides the shared data: the source key OLDKEY (5 %), in force in January 2024 only;
/// ship methods 1 "Ground" (G) and 3 "Air" (O) in the list; catalogs 5 and 6 in the list.
class OrderHeaderFieldsTest : public OrderFixtureTest {
protected:
    // Appends the table rows first, then starts the session and fills its pick lists by hand.
    // Tests therefore choose list rows without loading the lists from the tables.
    core::Session& start() {
        appendRow(data(), "adverts",
                  {{"advert", text("OLDKEY")},
                   {"discpct", money("5.00")},
                   {"active", yes()},
                   {"start_date", Value(Date(2024, 1, 1))},
                   {"stop_date", Value(Date(2024, 1, 31))}});
        appendRow(data(), "shipmeth",
                  {{"smnum", whole(1)}, {"smname", text("Ground")}, {"smtype", text("G")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", whole(3)}, {"smname", text("Air")}, {"smtype", text("O")}});
        setDatacfg({{"shipcalcmx", money("100.00")}});
        {
            // The inner block ends this handle's scope before the session starts and opens cfg for
            // itself.
            auto cfg = store().installation().open(*m_registry.find("cfg"), "cfg_fix");
            cfg->goTop();
            // An empty table has no record to write to, so a blank one is appended before the
            // replace.
            if (cfg->eof()) {
                (void)cfg->appendBlank();
            }
            // Catalog 5 is also what the ship method and catalog test expects when the chosen row
            // lies past the list.
            cfg->replace("dftcatnum", whole(5));
        }
        core::Session& s = startSession();
        s.login.g_is_supervisor = true;
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        // Each entry pairs the label with its number. The handlers take a row counted from one,
        // not the number: row 2 here is "Air", method 3.
        s.arrays.shiparr = {{text("Ground"), whole(1)}, {text("Air"), whole(3)}};
        s.arrays.catarr = {{text("Spring"), whole(5)}, {text("Summer"), whole(6)}};
        s.arrays.srcarr = {{text("Phone"), whole(1)}, {text("Other"), whole(99)}};
        return s;
    }

    /// A screen on a new standard order of the plain customer; `withLine` adds 2 x A100 at
    /// 10.00.
    std::unique_ptr<OrderScreen> screenOn(core::Session& s, bool withLine, char type = 'S',
                                          const std::string& cmode = "ADD") {
        auto screen = std::make_unique<OrderScreen>(s, cmode, type, -1, 0, 'O');
        screen->order() = newOrder(s, kPlainCustomer, type);
        // Header values are set after the assignment above, which replaces the whole order and
        // would discard anything set earlier.
        screen->order().set("shipvia", whole(1));
        screen->order().set("taxrate", money("8.000"));
        // The line is added through the session, not the screen. Tests that call this repeatedly
        // on one session still expect to find a single line each time.
        if (withLine) {
            addLine(s, {{"item", text("A100")},
                        {"quanto", whole(2)},
                        {"it_unlist", money("10.00")},
                        {"taxable", yes()},
                        {"sortorder", whole(1)}});
        }
        // Totals are worked out last, from the finished header and line, so tests start with real
        // shipping and tax amounts to compare against.
        order_entry::ReCalcTotals(s, screen->order());
        return screen;
    }

    std::string field(const OrderScreen& screen, const char* name) {
        return shown(screen.order().get(name));
    }
    // Formats with two decimals, so a percentage of 5 reads "5.00" here, whereas `field()` gives
    // the value's own display text.
    std::string amount(const OrderScreen& screen, const char* name) {
        return screen.order().number(name).toString(2);
    }
    // Compares the order with itself, so it shows that a handler left the total in step with its
    // parts, not that each part is right. Tests check the parts separately.
    void expectTotalAddsUp(const OrderScreen& screen) {
        const order_entry::OrderState& m = screen.order();
        // The subtotal is net of the order discount.
        EXPECT_EQ(m.number("odr_total").toString(2),
                  (m.number("subtotal") + m.number("tax") + m.number("shipping")).toString(2));
    }
    /// Scripts the source-key look-up to choose `key` (expired keys listed too).
    void chooseInLookup(const std::string& key) {
        // This merely registers the choice, so it must precede the handler that opens the look-up.
        // The key is captured by copy because the callback runs after this function has returned.
        screens().expectForm<marketing::SourceKeyLookup>([key](marketing::SourceKeyLookup& m) {
            ASSERT_TRUE(m.setExcludeExpired(false));
            for (int64_t row = 0; row < m.rowCount(); ++row) {
                if (m.key(row) == key) {
                    m.choose(row);
                    return;
                }
            }
            // ADD_FAILURE does not leave the callback, so the form is still cancelled and the
            // handler under test can go on.
            ADD_FAILURE() << key << " is not listed";
            m.cancel();
        });
    }
};

// The key is typed in lower case and comes back as stored in the table. A new order accepts it
// without a message; an order opened with "EDIT" refuses it.
TEST_P(OrderHeaderFieldsTest, AnExpiredKeyTypedIsTakenOnANewOrderOnly) {
    core::Session& s = start();
    auto fresh = screenOn(s, false);
    fresh->order().set("advert", text("oldkey"));
    EXPECT_EQ(order_entry::advertLeft(*fresh), FieldExit::Leave);
    EXPECT_EQ(field(*fresh, "advert"), "OLDKEY");
    EXPECT_EQ(amount(*fresh, "advtdiscount"), "5.00");
    EXPECT_EQ(s.part<order_entry::OrderEntryState>().lastAdvert, "OLDKEY");
    EXPECT_EQ(messages(), std::vector<std::string>{});

    auto edited = screenOn(s, false, 'S', "EDIT");
    // The refused entry is replaced by this earlier key, so the field ends as KEY5 rather than
    // empty.
    edited->order().set("oldadvert", text("KEY5"));
    edited->order().set("advert", text("OLDKEY"));
    EXPECT_EQ(order_entry::advertLeft(*edited), FieldExit::Stay);
    EXPECT_EQ(field(*edited, "advert"), "KEY5");
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(order_entry::kAdvertExpiredText)});
    finish();
}

// Choosing from the list is stricter than typing: the same expired key that `advertLeft` accepts
// on a new order is turned down here. The button handler returns nothing, so the field and the
// message show the outcome.
TEST_P(OrderHeaderFieldsTest, AnExpiredKeyChosenIsRefusedOnANewOrderToo) {
    core::Session& s = start();
    auto screen = screenOn(s, false);
    chooseInLookup("OLDKEY");
    order_entry::advertButton(*screen);
    EXPECT_EQ(field(*screen, "advert"), "");
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(order_entry::kAdvertExpiredText)});

    // Drops the refusal message, so the empty list expected below speaks for the second choice
    // alone.
    ui().clear();
    chooseInLookup("KEY5");
    order_entry::advertButton(*screen);
    EXPECT_EQ(field(*screen, "advert"), "KEY5");
    EXPECT_EQ(amount(*screen, "advtdiscount"), "5.00");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(OrderHeaderFieldsTest, AnUnknownKeyOpensTheLookupAndKeepsTheCursor) {
    core::Session& s = start();
    auto screen = screenOn(s, false);
    screen->order().set("advert", text("NOPE"));
    screens().expectForm<marketing::SourceKeyLookup>(
        [](marketing::SourceKeyLookup& m) { m.cancel(); });
    EXPECT_EQ(order_entry::advertLeft(*screen), FieldExit::Stay);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(order_entry::kAdvertNotFoundText)});
    finish();
}

TEST_P(OrderHeaderFieldsTest, TheKeysDiscountIsOfferedToTheLinesKeyed) {
    core::Session& s = start();
    // Each pass builds a new screen, as a Yes changes the line's price and would spoil the next
    // pass.
    for (const bool yesAnswer : {false, true}) {
        SCOPED_TRACE(yesAnswer);
        auto screen = screenOn(s, true);
        screen->order().set("advert", text("KEY10"));
        ui().expectYesNo(order_entry::applySourceKeyQuestion("10"), yesAnswer);
        EXPECT_EQ(order_entry::advertLeft(*screen), FieldExit::Leave);
        // The key's percentage is kept on the order whatever the answer; the answer decides just
        // whether the keyed lines change.
        EXPECT_EQ(amount(*screen, "advtdiscount"), "10.00");
        EXPECT_EQ(field(*screen, "catnum"), "5");
        // Yes runs the source-key step: KEY10's own price of A100.
        EXPECT_EQ(lineRows(s, {"item", "it_unlist"}),
                  std::vector<std::string>{yesAnswer ? "A100|9.50" : "A100|10.00"});
        expectTotalAddsUp(*screen);
    }
    finish();
}

/// One coupon entry: the order kind, the code typed, whether a line is keyed, the previous
/// code, the answer to the lines question (nullopt: not asked) and what follows.
struct CouponCase {
    // The table below uses designated initializers, which must follow the declaration order, so
    // moving a field here means reordering the entries too.
    const char* name;
    std::string typed;
    char type = 'S';
    bool withLine = true;
    std::string previous = {};
    std::optional<bool> answer = std::nullopt;
    FieldExit exit = FieldExit::Leave;
    std::string code;  // the field afterwards
    // The value expected in `vc_old_couponcode` afterwards, which can differ from the field: a
    // refused code empties the field but leaves the earlier code remembered.
    std::string remembered;
    std::vector<std::string> messages = {};
    // The line's `discount` and `dllrdisc` joined by a bar, as `lineRows` returns them.
    std::string lineDiscount = "0.00|F";
    // Compared for standard orders alone; the refund case skips it.
    std::string percent = "0.00";
    bool freeShip = false;
    std::string tooltip = {};
};

// A removed code counts as a change: it is announced, and the lines question is asked with 0
// percent. "pct10" is stored as "PCT10", but a refund keeps its text exactly as typed and
// remembers nothing.
const CouponCase kCouponCases[] = {
    {.name = "UnknownCode",
     .typed = "bogus",
     .previous = "PCT10",
     .exit = FieldExit::Stay,
     .code = "",
     .remembered = "PCT10",
     .messages = {std::string(order_entry::kInvalidCouponText)}},
    {.name = "NotYetInForce",
     .typed = "FUTURE",
     .exit = FieldExit::Stay,
     .code = "",
     .remembered = "",
     .messages = {std::string(order_entry::kCouponDatesText)}},
    {.name = "PercentOfferedToTheLines",
     .typed = "pct10",
     .answer = true,
     .code = "PCT10",
     .remembered = "PCT10",
     .lineDiscount = "10.00|F",
     .percent = "10.00"},
    {.name = "PercentDeclinedForTheLines",
     .typed = "PCT10",
     .answer = false,
     .code = "PCT10",
     .remembered = "PCT10",
     .percent = "10.00"},
    {.name = "RemovedCode",
     .typed = "",
     .previous = "PCT10",
     .answer = true,
     .code = "",
     .remembered = "",
     .messages = {std::string(order_entry::kCouponRemovedText)}},
    {.name = "FreeShipping",
     .typed = "SHIPFREE",
     .code = "SHIPFREE",
     .remembered = "SHIPFREE",
     .freeShip = true,
     .tooltip = std::string(order_entry::kCouponShippingTooltip)},
    {.name = "OnlyTheFirstPromotionCounts",
     .typed = "PCTSHIP",
     .answer = true,
     .code = "PCTSHIP",
     .remembered = "PCTSHIP",
     .lineDiscount = "10.00|F",
     .percent = "10.00"},
    {.name = "RefundTakesAnyText",
     .typed = "whatever",
     .type = 'R',
     .code = "whatever",
     .remembered = ""},
};

TEST_P(OrderHeaderFieldsTest, CouponCodesAreCheckedAndTheirPromotionOffered) {
    // A coupon of every promotion gives its item percent alone.
    appendRow(data(), "coupons",
              {{"couponcode", text("PCTSHIP")},
               {"active", yes()},
               {"disc_pct", money("10.00")},
               {"ship_cost", money("3.00")},
               {"free_ship", yes()}});
    core::Session& s = start();
    for (const CouponCase& c : kCouponCases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's messages, since all cases share one scripted UI.
        ui().clear();
        auto screen = screenOn(s, c.withLine, c.type);
        order_entry::OrderState& m = screen->order();
        m.set("couponcode", text(c.typed));
        m.set("vc_old_couponcode", text(c.previous));
        // A leftover percentage that no standard case expects to survive: it must become 10.00 for
        // a percent coupon and 0.00 for a refused, removed or free-shipping one.
        m.set("vn_coupon_item_disc_pct", money("7.00"));
        if (c.answer) {
            // The removal question applies when a previous code existed and the field is now
            // empty. RemovedCode (previous "PCT10", typed "") takes that branch; "pct10" with no
            // previous code takes the other.
            ui().expectYesNo(c.previous.empty() || c.typed != ""
                                 ? order_entry::applyCouponQuestion("10")
                                 : order_entry::couponRemovedQuestion("0", c.previous),
                             *c.answer);
        }
        EXPECT_EQ(order_entry::couponLeft(*screen), c.exit);
        EXPECT_EQ(field(*screen, "couponcode"), c.code);
        EXPECT_EQ(field(*screen, "vc_old_couponcode"), c.remembered);
        EXPECT_EQ(messages(), c.messages);
        if (c.type == 'S') {
            EXPECT_EQ(amount(*screen, "vn_coupon_item_disc_pct"), c.percent);
        }
        // PCTSHIP has `free_ship` set in its row, yet expects false here because its percentage
        // comes first.
        EXPECT_EQ(m.flag("vl_coupon_free_ship"), c.freeShip);
        EXPECT_EQ(order_entry::shippingTooltip(*screen), c.tooltip);
        if (c.withLine) {
            EXPECT_EQ(lineRows(s, {"discount", "dllrdisc"}),
                      std::vector<std::string>{c.lineDiscount});
        }
        expectTotalAddsUp(*screen);
        // Checked inside the loop, so a question that was never asked is reported under the case
        // that expected it.
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
}

TEST_P(OrderHeaderFieldsTest, ShipMethodAndCatalogChoicesRecomputeTheTotal) {
    core::Session& s = start();
    auto screen = screenOn(s, true);
    order_entry::OrderState& m = screen->order();
    // Kept as the baseline: returning to Ground, and later to the default catalog, must bring back
    // exactly this amount.
    const Decimal groundShipping = m.number("shipping");

    // Row 2 is Air, whose type O turns the overnight flag on. No answer is scripted because no
    // question is expected in this direction.
    order_entry::shipMethodChosen(*screen, 2);
    EXPECT_EQ(field(*screen, "shipvia"), "3");
    EXPECT_TRUE(m.flag("overnight"));
    EXPECT_NE(m.number("shipping"), groundShipping);
    expectTotalAddsUp(*screen);

    // Leaving an overnight method does ask, and Yes clears the flag.
    ui().expectYesNo(std::string(order_entry::kNotOvernightQuestion), true);
    order_entry::shipMethodChosen(*screen, 1);
    EXPECT_EQ(field(*screen, "shipvia"), "1");
    EXPECT_FALSE(m.flag("overnight"));
    EXPECT_EQ(m.number("shipping"), groundShipping);
    expectTotalAddsUp(*screen);

    order_entry::catalogChosen(*screen, 2);
    EXPECT_EQ(field(*screen, "catnum"), "6");
    EXPECT_EQ(lineRows(s, {"item", "it_unlist"}), std::vector<std::string>{"A100|10.00"});
    expectTotalAddsUp(*screen);
    // The list has two rows, so row 9 matches none and the order falls back to catalog 5.
    order_entry::catalogChosen(*screen, 9);
    EXPECT_EQ(field(*screen, "catnum"), "5");
    EXPECT_EQ(m.number("shipping"), groundShipping);
    expectTotalAddsUp(*screen);
    finish();
}

TEST_P(OrderHeaderFieldsTest, TheSourceChosenIsTheOrdersSourceAtOnce) {
    core::Session& s = start();
    auto screen = screenOn(s, true);
    order_entry::OrderState& m = screen->order();
    order_entry::sourceChosen(*screen, 2);
    // `srcptr` keeps the row chosen, while `odr_source` takes the number from that row: row 2
    // gives 99.
    EXPECT_EQ(m.whole("srcptr"), 2);
    EXPECT_EQ(field(*screen, "odr_source"), "99");
    // A row past the list (the list shows no entry) is no source.
    order_entry::sourceChosen(*screen, 3);
    EXPECT_EQ(field(*screen, "odr_source"), "0");
    order_entry::sourceChosen(*screen, 1);
    EXPECT_EQ(field(*screen, "odr_source"), "1");
    finish();
}

TEST_P(OrderHeaderFieldsTest, NoShipCalcAndNoTaxOfferToClearTheirAmounts) {
    core::Session& s = start();
    auto screen = screenOn(s, true);
    order_entry::OrderState& m = screen->order();
    // Both amounts must start above or below zero; otherwise the cleared shipping and the kept tax
    // would prove nothing.
    ASSERT_FALSE(m.number("shipping").isZero());
    ASSERT_FALSE(m.number("tax").isZero());

    ui().expectYesNo(std::string(order_entry::kClearShippingQuestion), true);
    order_entry::noShipCalcChanged(*screen, true);
    EXPECT_TRUE(m.number("shipping").isZero());
    expectTotalAddsUp(*screen);

    // Read after shipping has been cleared, so the comparison isolates the effect of answering No
    // to the tax question.
    const Decimal tax = m.number("tax");
    ui().expectYesNo(std::string(order_entry::kClearTaxQuestion), false);
    order_entry::noTaxChanged(*screen, true);
    EXPECT_EQ(m.number("tax"), tax);
    expectTotalAddsUp(*screen);

    // The line is 2 x 10.00 = 20.00; 12.5 % of that is 2.50, which leaves a subtotal of 17.50.
    m.set("odr_prdisc", money("12.50"));
    order_entry::orderDiscountLeft(*screen);
    EXPECT_EQ(amount(*screen, "odr_disc"), "2.50");
    EXPECT_EQ(amount(*screen, "subtotal"), "17.50");
    expectTotalAddsUp(*screen);
    finish();
}

// TEST_P bodies run just for the parameters an instantiation supplies, so the suite depends on
// this line.
QUORVANE_INSTANTIATE_ENGINES(OrderHeaderFieldsTest);

}  // namespace
}  // namespace quorvane::testing
