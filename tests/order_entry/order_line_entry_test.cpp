/*
 * Plays a clerk typing order lines: the tests leave fields of the line entry with a text and a
 * key, then compare the rows of the line work table, the order's totals and whatever was shown or
 * opened on the way. Line scenarios are rows of one table run by a single loop, while the later
 * tests hold cases that need several orders, direct edits of the line table or checks between
 * steps. The fixture's look-ups record their openings and read their answers from members, so a
 * test can set an answer just before the step that uses it. Look-ups are set before the first line
 * is started, and the loop also checks that the field it leaves holds the focus.
 */
#include "order_entry/order_line_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "order_entry/line_pricing.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_entry::kEnterKey;
using order_entry::kTabKey;
using order_entry::LineField;
using order_entry::OrderLineEntry;
using order_entry::OrderState;
using platform::MessageKind;

// Compared as a whole, so the two blanks after the full stop count.
const std::string kNotValid = "Not a valid, active SKU.  Please re-enter.";

/// The line fields the cases compare.
const std::vector<std::string> kLineFields = {"item",     "quanto",     "it_unlist", "discount",
                                              "giftwrap", "backorderd", "it_status", "free_gift"};

/// One field left with a key, and what the model answered.
struct Step {
    LineField field;
    std::string text;
    // The defaults describe an accepted item left with Enter, which moves on to the quantity; such
    // a step needs just its field and text.
    int key = kEnterKey;
    bool accepted = true;
    // On a refusal this is the field itself, because the cursor stays where it was.
    LineField next = LineField::Quantity;
};

/// A stock record's on-hand count changed for one case.
struct OnHand {
    std::string sku;
    int64_t onhand = 0;
};

/// One line keyed through the line entry from its item field on, on a new order.
struct LineCase {
    const char* name;
    std::vector<Step> steps;
    // Each string joins the fields with bars, so "A10|3|9.00|0.00||F||F" is three of A10 at 9.00
    // with no discount, no gift wrap, no status and both flags off.
    std::vector<std::string> lines;  // kLineFields of every line, entry order
    const char* subtotal;
    // Compared in full and in order; the empty default therefore demands that no message was
    // shown.
    std::vector<std::string> messages = {};
    std::vector<std::string> calls = {};  // look-ups opened
    // 'R' makes the order a refund, where quantities have to be negative and a new line starts at
    // -1.
    char type = 'S';
    std::string coupon = {};
    bool backOrders = false;
    bool backOrderAnswer = true;
    // Written to the login before the session starts; without it an unknown item is refused with a
    // message and no question.
    bool addItemRight = false;
    // Empty means that no yes/no question is announced to the scripted screen, which differs from
    // announcing one and answering no.
    std::optional<bool> addItemAnswer = {};
    // An empty string, as opposed to nullopt, stands for a list that was cancelled.
    std::optional<std::string> sizeColorAnswer = {};  // nullopt: closed by its title bar
    std::optional<std::string> similarAnswer = {};
    // Handed to the certificate dialog as its answer; the numbers are right-aligned in ten
    // characters.
    std::vector<std::string> giftNumbers = {};
    // The loop does not put these counts back, so a case has to name every stock record whose
    // count it relies on and an earlier case has changed.
    std::vector<OnHand> onHand = {};
    std::vector<std::string> dialogs = {};
};

// A line just started: no item, quantity 1, zero price and discount, both flags off. On a refund
// the quantity is -1, so those cases write the blank line out.
const std::string kBlank = "|1|0.00|0.00||F||F";

// Every case keys one order and states the whole line table afterwards. A10 sells at 9.00 with the
// price field skipped; the cursor stops in the price of A100. A discount is a percentage here, so
// 2 at 12.00 less 10 gives 24.00 - 2.40 = 21.60. A back-ordered line adds nothing to the subtotal,
// which is why 60 of A10 gives 0.00 after yes and 540.00 after no. KIT1 takes two of C1: with 10
// on hand, 5 kits can be filled and 6 cannot, whatever the kit's own count says. A refused step
// keeps the cursor in its field.
const LineCase kCases[] = {
    {.name = "FixedPriceEnterInQuantityStartsTheNextLine",
     .steps = {{LineField::Item, "a10"},
               {LineField::Quantity, "3", kEnterKey, true, LineField::Item}},
     .lines = {"A10|3|9.00|0.00||F||F", kBlank},
     .subtotal = "27.00"},
    {.name = "EditablePriceStopsInThePriceFirst",
     .steps = {{LineField::Item, "A100"},
               {LineField::Quantity, "2", kEnterKey, true, LineField::Price},
               {LineField::Price, "15.00", kEnterKey, true, LineField::Item}},
     .lines = {"A100|2|15.00|0.00||F||F", kBlank},
     .subtotal = "30.00"},
    {.name = "NegativePriceIsStoredPositive",
     .steps = {{LineField::Item, "A100"},
               {LineField::Quantity, "1", kEnterKey, true, LineField::Price},
               {LineField::Price, "-7.50", kEnterKey, true, LineField::Item}},
     .lines = {"A100|1|7.50|0.00||F||F", kBlank},
     .subtotal = "7.50"},
    {.name = "TabWalksEveryFieldAndLeavingGiftWrapStartsALine",
     .steps = {{LineField::Item, "A100", kTabKey},
               {LineField::Quantity, "2", kTabKey, true, LineField::Price},
               {LineField::Price, "12", kTabKey, true, LineField::Discount},
               {LineField::Discount, "10", kTabKey, true, LineField::GiftWrap},
               {LineField::GiftWrap, "a", kTabKey, true, LineField::Item}},
     .lines = {"A100|2|12.00|10.00|A|F||F", kBlank},
     .subtotal = "21.60"},
    {.name = "EnterInTheDiscountStartsALineInsteadOfTheGiftWrap",
     .steps = {{LineField::Item, "A100", kTabKey},
               {LineField::Quantity, "1", kTabKey, true, LineField::Price},
               {LineField::Price, "12", kTabKey, true, LineField::Discount},
               {LineField::Discount, "5", kEnterKey, true, LineField::Item}},
     .lines = {"A100|1|12.00|5.00||F||F", kBlank},
     .subtotal = "11.40"},
    {.name = "SizeColourRootOpensItsListAndTakesTheChoice",
     .steps = {{LineField::Item, "SHIRT"},
               {LineField::Quantity, "1", kEnterKey, true, LineField::Item}},
     .lines = {"SHIRT-BL|1|20.00|0.00||F||F", kBlank},
     .subtotal = "20.00",
     .calls = {"sizecolor:SHIRT"},
     .sizeColorAnswer = "SHIRT-BL"},
    {.name = "SizeColourListCancelledRefusesWithoutAnotherList",
     .steps = {{LineField::Item, "SHIRT", kEnterKey, false, LineField::Item}},
     .lines = {kBlank},
     .subtotal = "0.00",
     .calls = {"sizecolor:SHIRT"},
     .sizeColorAnswer = ""},
    {.name = "PartOfAnItemOpensTheSimilarItems",
     .steps = {{LineField::Item, "SHIRT-"},
               {LineField::Quantity, "2", kEnterKey, true, LineField::Item}},
     .lines = {"SHIRT-RS|2|20.00|0.00||F||F", kBlank},
     .subtotal = "40.00",
     .calls = {"similar:SHIRT-"},
     .similarAnswer = "SHIRT-RS"},
    {.name = "SimilarItemsCancelledRefusesSilently",
     .steps = {{LineField::Item, "A1", kEnterKey, false, LineField::Item}},
     .lines = {kBlank},
     .subtotal = "0.00",
     .calls = {"similar:A1"},
     .similarAnswer = ""},
    {.name = "AnUnderscoreTypedMatchesOnlyItself",
     .steps = {{LineField::Item, "A_", kEnterKey, false, LineField::Item}},
     .lines = {kBlank},
     .subtotal = "0.00",
     .messages = {kNotValid}},
    {.name = "APercentTypedMatchesOnlyItself",
     .steps = {{LineField::Item, "%", kEnterKey, false, LineField::Item}},
     .lines = {kBlank},
     .subtotal = "0.00",
     .messages = {kNotValid}},
    {.name = "UnknownItemAddedToTheMasterIsFilled",
     .steps = {{LineField::Item, "NEWMUG"},
               {LineField::Quantity, "1", kEnterKey, true, LineField::Item}},
     .lines = {"NEWMUG|1|4.00|0.00||F||F", kBlank},
     .subtotal = "4.00",
     .calls = {"addsku:NEWMUG"},
     .addItemRight = true,
     .addItemAnswer = true},
    {.name = "UnknownItemNotAddedIsRefusedSilently",
     .steps = {{LineField::Item, "NEWCUP", kEnterKey, false, LineField::Item}},
     .lines = {kBlank},
     .subtotal = "0.00",
     .addItemRight = true,
     .addItemAnswer = false},
    {.name = "UnknownItemWithoutTheRightIsRefusedByTheFill",
     .steps = {{LineField::Item, "NEWBOWL", kEnterKey, false, LineField::Item}},
     .lines = {kBlank},
     .subtotal = "0.00",
     .messages = {kNotValid}},
    {.name = "ZeroQuantityBecomesOneAndKeepsTheCursor",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "0", kEnterKey, false, LineField::Quantity},
               {LineField::Quantity, "2", kEnterKey, true, LineField::Item}},
     .lines = {"A10|2|9.00|0.00||F||F", kBlank},
     .subtotal = "18.00"},
    {.name = "NegativeQuantityOutsideARefundIsRefused",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "-2", kEnterKey, false, LineField::Quantity}},
     .lines = {"A10|1|9.00|0.00||F||F"},
     .subtotal = "9.00",
     .messages = {std::string(order_entry::kPositiveQuantityText)}},
    {.name = "RefundTakesOnlyNegativeQuantities",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "2", kEnterKey, false, LineField::Quantity},
               {LineField::Quantity, "-3", kEnterKey, true, LineField::Item}},
     .lines = {"A10|-3|9.00|0.00||F||F", "|-1|0.00|0.00||F||F"},
     .subtotal = "-27.00",
     .messages = {std::string(order_entry::kNegativeOnRefundText)},
     .type = 'R'},
    {.name = "GiftCertificateSellsOneAtATime",
     .steps = {{LineField::Item, "GC25"},
               {LineField::Quantity, "2", kEnterKey, false, LineField::Quantity}},
     .lines = {"GC25|1|25.00|0.00||F||F"},
     .subtotal = "25.00",
     .messages = {std::string(order_entry::kGiftCertQuantityText)},
     .giftNumbers = {"       101"},
     .dialogs = {"giftcert:"}},
    {.name = "ShortItemBackOrderedOnYes",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "60", kEnterKey, true, LineField::Item}},
     .lines = {"A10|60|9.00|0.00||T||F", kBlank},
     .subtotal = "0.00",
     .backOrders = true},
    {.name = "ShortItemKeptOnNo",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "60", kEnterKey, true, LineField::Item}},
     .lines = {"A10|60|9.00|0.00||F||F", kBlank},
     .subtotal = "540.00",
     .backOrders = true,
     .backOrderAnswer = false},
    {.name = "WithoutBackOrdersNoLineIsOffered",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "60", kEnterKey, true, LineField::Item}},
     .lines = {"A10|60|9.00|0.00||F||F", kBlank},
     .subtotal = "540.00"},
    {.name = "RefundIsNeverOfferedForBackOrder",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "-60", kEnterKey, true, LineField::Item}},
     .lines = {"A10|-60|9.00|0.00||F||F", "|-1|0.00|0.00||F||F"},
     .subtotal = "-540.00",
     .type = 'R',
     .backOrders = true},
    {.name = "KitShortOfAComponent",
     .steps = {{LineField::Item, "KIT1"},
               {LineField::Quantity, "6", kEnterKey, true, LineField::Item}},
     .lines = {"KIT1|6|25.00|0.00||T||F", kBlank},
     .subtotal = "0.00",
     .backOrders = true,
     .onHand = {{"C1", 10}, {"C2", 10}, {"KIT1", 100}}},
    {.name = "KitWithEnoughOfEveryComponent",
     .steps = {{LineField::Item, "KIT1"},
               {LineField::Quantity, "5", kEnterKey, true, LineField::Item}},
     .lines = {"KIT1|5|25.00|0.00||F||F", kBlank},
     .subtotal = "125.00",
     .backOrders = true,
     .onHand = {{"C1", 10}, {"C2", 10}, {"KIT1", 0}}},
    {.name = "SurchargeLineFollowsItsItem",
     .steps = {{LineField::Item, "HEAVY"},
               {LineField::Quantity, "1", kEnterKey, true, LineField::Item}},
     .lines = {"HEAVY|1|40.00|0.00||F||F", "SURCH|1|5.00|0.00||F||F", kBlank},
     .subtotal = "45.00"},
    {.name = "CouponsFreeGiftIsAddedOnce",
     .steps = {{LineField::Item, "A10"},
               {LineField::Quantity, "1", kEnterKey, true, LineField::Item}},
     .lines = {"A10|1|9.00|0.00||F||F", "GIFTMUG|1|0.00|0.00||F||T", kBlank},
     .subtotal = "9.00",
     .coupon = "GIFT"},
    {.name = "NoLongerAvailableItemMovesToANewLine",
     .steps = {{LineField::Item, "NLA1", kEnterKey, true, LineField::Item}},
     .lines = {"NLA1|1|0.00|0.00||F|N|F", kBlank},
     .subtotal = "0.00",
     .messages = {"This item is no longer available!"}},
};

// Holds the scripted answers and the log of look-ups. The look-ups capture the fixture itself, so
// an answer changed after they were handed over still takes effect at the next opening.
class OrderLineEntryTest : public OrderFixtureTest {
protected:
    /// Look-ups that note each opening as "<kind>:<text>" and answer from the test.
    order_entry::LineLookups scriptedLookups() {
        order_entry::LineLookups lookups;
        // The opening is noted before the answer is returned, so a cancelled list is logged like a
        // used one.
        lookups.sizeColor = [this](core::Session&, const std::string& root) {
            calls.push_back("sizecolor:" + root);
            return sizeColorAnswer;
        };
        // Receives the text as typed, which may be just the beginning of an item.
        lookups.similar = [this](core::Session&, const std::string& typed) {
            calls.push_back("similar:" + typed);
            return similarAnswer;
        };
        // Opened without any text, hence the bare word in the log.
        lookups.skuLookup = [this](core::Session&) {
            calls.push_back("skulookup");
            return skuLookupAnswer;
        };
        // Really adds a stock record, because the line entry fills the line from stock afterwards.
        // The record priced 4.00 is what gives the NEWMUG line its price.
        lookups.addSku = [this](core::Session&, const std::string& item) {
            calls.push_back("addsku:" + item);
            stock(item, "New mug", "4.00");
        };
        // Adds no lines to the order; the tests look just at whether and for which item the offer
        // was opened.
        lookups.crossSell = [this](core::Session&, OrderState&, const std::string& item) {
            calls.push_back("crosssell:" + item);
            return true;
        };
        return lookups;
    }

    // Changes the stored stock table directly, through an alias of its own, so the session's own
    // stock area is not moved. An unknown item changes nothing and raises no error.
    void setOnHand(const std::string& sku, int64_t onhand) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_fix");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // Trailing blanks are cut before comparing, so padded text still matches the plain
            // item name.
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                skumast->replace("onhand", whole(onhand));
            }
        }
    }

    // Switches the setting that decides whether a short line is offered for back order at all.
    void useBackOrders(core::Session& s, bool on) {
        setCfg(s, {{"usebkodrs", platform::Value(on)}});
    }

    /// The `ItemTemp` row of an item.
    int64_t lineRecno(core::Session& s, const std::string& item) {
        platform::Table& lines = order_entry::lineTable(s);
        // The walk below moves the current row, which is the line the entry is working on, so the
        // place is kept and put back before returning.
        const platform::Table::Position kept = lines.position();
        // Stays 0 when no row has the item; with duplicates the last match in the current order
        // wins.
        int64_t recno = 0;
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (platform::rtrim(lines.get("item").text()) == item) {
                recno = lines.recno();
            }
        }
        lines.restore(kept);
        return recno;
    }

    // Shared by all the look-ups, so it also proves the order in which different ones opened.
    std::vector<std::string> calls;
    std::optional<std::string> sizeColorAnswer;
    std::optional<std::string> similarAnswer;
    // Not optional like the two above: an empty string is the one way to say that nothing was
    // chosen.
    std::string skuLookupAnswer;
};

// Runs the whole case table in one test against one installation. Each turn starts a new session
// and order, but stock changes and added items carry over to the next turn.
TEST_P(OrderLineEntryTest, EveryLineScenarioLeavesItsRowsAndTotals) {
    for (const LineCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The right and the stock counts are written first, so the session begins with them in
        // place.
        setLoginFields({{"additem_ok", platform::Value(c.addItemRight)}});
        for (const OnHand& change : c.onHand) {
            setOnHand(change.sku, change.onhand);
        }
        core::Session& s = startSession();
        useBackOrders(s, c.backOrders);
        // The type is given when the order is made, before any line exists, so even the first
        // blank line gets the sign that fits it.
        OrderState order = newOrder(s, kPlainCustomer, c.type);
        order.set("noshpcost", platform::Value(true));
        order.set("couponcode", text(c.coupon));
        // The remembered code is set together with the current one, so no case begins with the two
        // differing.
        order.set("vc_old_couponcode", text(c.coupon));
        dialogs.backOrder = c.backOrderAnswer;
        dialogs.giftNumbers = c.giftNumbers;
        // These two logs live in the fixture and would otherwise still hold the entries of the
        // case before.
        dialogs.shown.clear();
        calls.clear();
        sizeColorAnswer = c.sizeColorAnswer;
        similarAnswer = c.similarAnswer;
        if (c.addItemAnswer) {
            // The question starts with the item as typed, taken from the first step. Were it never
            // asked, the expectation would still be open at the end of the turn and fail the case.
            ui().expectYesNo(c.steps.front().text + std::string(order_entry::kAddItemQuestion),
                             *c.addItemAnswer);
        }
        // Drops what was shown while the session and order were set up, so that the message check
        // covers the line entry alone.
        ui().clear();
        OrderLineEntry entry(s, order);
        entry.setLookups(scriptedLookups());
        (void)entry.additemtempline();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.text);
            // Ties the steps together: the field a step leaves has to be the one the step before
            // moved to. For the first step it proves that starting a line puts the cursor in the
            // item.
            EXPECT_EQ(entry.focus(), step.field);
            const order_entry::LeaveResult result =
                entry.leaveField(step.field, step.text, step.key);
            EXPECT_EQ(result.accepted, step.accepted);
            EXPECT_EQ(result.next, step.next);
            // The answer and the model's own state are checked separately, as a right answer alone
            // would not show that the cursor really moved.
            EXPECT_EQ(entry.focus(), step.next);
        }
        EXPECT_EQ(lineRows(s, kLineFields), c.lines);
        EXPECT_EQ(order.number("subtotal"), platform::Decimal::parseOrThrow(c.subtotal));
        // Checked as a sum, so a case need not state the tax or shipping of the customer.
        EXPECT_EQ(order.number("odr_total"),
                  order.number("subtotal") + order.number("tax") + order.number("shipping"));
        EXPECT_EQ(ui().messages(MessageKind::Message), c.messages);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(dialogs.shown, c.dialogs);
        // An entry left over means that an announced question was never asked.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    }
}

// Needs the kit's count, the component's count and the count seen by the warning to be tellable
// apart, so KIT1 gets 77 and C1 gets 10. The warning has to show the kit with the component's
// figure, "KIT1:10".
TEST_P(OrderLineEntryTest, AShortKitLendsItsLatestComponentToTheWarningOnly) {
    setOnHand("C1", 10);
    setOnHand("KIT1", 77);
    core::Session& s = startSession();
    useBackOrders(s, true);
    OrderState order = newOrder(s);
    OrderLineEntry entry(s, order);
    entry.setLookups(scriptedLookups());
    (void)entry.additemtempline();
    ASSERT_TRUE(entry.leaveField(LineField::Item, "KIT1", kEnterKey).accepted);
    ASSERT_TRUE(entry.leaveField(LineField::Quantity, "6", kEnterKey).accepted);
    // C1 is short (10 - 12 < 0); C2 (50 - 6) is not.
    EXPECT_EQ(dialogs.warned, std::vector<std::string>{"KIT1:10"});
    // Asserted rather than expected, because the next line goes through the pointer.
    ASSERT_NE(s.area("SKU"), nullptr);
    // The work area has to show the kit's own 77 again once the warning is closed.
    EXPECT_EQ(s.area("SKU")->get("onhand").display(), "77");
    // Reads the table through a second alias, which shows what was stored and not just what the
    // session's area holds.
    auto skumast = data().open(*m_registry.find("skumast"), "skumast_chk");
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        if (platform::rtrim(skumast->get("sku").text()) == "KIT1") {
            EXPECT_EQ(skumast->get("onhand").display(), "77");
        }
    }
}

// Covers the two conditions that suppress the question one after the other: first a line with a
// number, then a line without one that is already on back order.
TEST_P(OrderLineEntryTest, ASavedOrBackOrderedLineIsNotAskedAgain) {
    core::Session& s = startSession();
    useBackOrders(s, true);
    OrderState order = newOrder(s);
    OrderLineEntry entry(s, order);
    entry.setLookups(scriptedLookups());
    (void)entry.additemtempline();
    ASSERT_TRUE(entry.leaveField(LineField::Item, "A10", kEnterKey).accepted);
    // A non-zero line number marks the line as saved; writing it straight to the table spares
    // storing the order.
    order_entry::lineTable(s).replace("itemnum", whole(7));
    // Would set the flag if the question were asked, so the flag staying off below shows that it
    // was not.
    dialogs.backOrder = true;
    ASSERT_TRUE(entry.quantityvalidate(80, kTabKey));
    EXPECT_FALSE(platform::logicalOf(order_entry::lineTable(s).get("backorderd")));
    // The number goes back to 0 so that the back-order flag is now the one reason left for not
    // asking.
    order_entry::lineTable(s).replace({{"itemnum", whole(0)}, {"backorderd", yes()}});
    ASSERT_TRUE(entry.quantityvalidate(90, kTabKey));
    EXPECT_TRUE(platform::logicalOf(order_entry::lineTable(s).get("backorderd")));
    // The validation keeps the key it was given, here Tab, although no field was left through
    // leaveField.
    EXPECT_EQ(entry.lastKey(), kTabKey);
}

// The log has four entries to explain: A100 opens its offer when first typed and again when
// retyped, A1 opens the similar items, and A10 opens an offer just through the explicit call at
// the end, since its flag alone is not enough.
TEST_P(OrderLineEntryTest, TheSameItemTypedAgainChangesNothingButOffersTheCrossSell) {
    core::Session& s = startSession();
    // Both items show their cross-sell by themselves; only A100 has cross-sell rows.
    auto skumast = data().open(*m_registry.find("skumast"), "skumast_fix");
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        const std::string sku = platform::rtrim(skumast->get("sku").text());
        if (sku == "A100" || sku == "A10") {
            skumast->replace("show_crsll", yes());
        }
    }
    // The single row makes A100 the item that has something to offer; A10 appears in it merely as
    // the offered one.
    appendRow(data(), "crosssll", {{"cs_item", text("A100")}, {"cs_csitem", text("A10")}});
    OrderState order = newOrder(s);
    OrderLineEntry entry(s, order);
    entry.setLookups(scriptedLookups());
    (void)entry.additemtempline();
    ASSERT_TRUE(entry.leaveField(LineField::Item, "A100", kEnterKey).accepted);
    // Differs from the stock price of 12.00, so a refill caused by retyping the same item would
    // show up.
    order_entry::lineTable(s).replace("it_unlist", money("3.00"));
    (void)entry.enterField(LineField::Item);
    EXPECT_EQ(entry.leaveField(LineField::Item, "A100", kEnterKey).next, LineField::Quantity);
    EXPECT_EQ(lineRows(s, {"item", "it_unlist"}), std::vector<std::string>{"A100|3.00"});
    // A beginning of the line's item is another item.
    (void)entry.enterField(LineField::Item);
    // "A1" begins both A100 and A10, so the list of similar items opens and the choice replaces
    // the line's item and its price of 3.00.
    similarAnswer = "A10";
    EXPECT_TRUE(entry.leaveField(LineField::Item, "A1", kEnterKey).accepted);
    EXPECT_EQ(lineRows(s, {"item", "it_unlist"}), std::vector<std::string>{"A10|9.00"});
    // "Up Sell" opens the offer for an item without cross-sell rows too.
    entry.crossSell(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"crosssell:A100", "crosssell:A100", "similar:A1",
                                               "crosssell:A10"}));
}

// Contrasts the two ways of removing a line: a customer request keeps the row with status D, a
// typo takes it out of the table. In both cases the line stops counting in the subtotal.
TEST_P(OrderLineEntryTest, RemovingLinesByTypoAndCustomerRequest) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    order.set("noshpcost", platform::Value(true));
    OrderLineEntry entry(s, order);
    entry.setLookups(scriptedLookups());
    (void)entry.additemtempline();
    ASSERT_TRUE(entry.leaveField(LineField::Item, "A10", kEnterKey).accepted);
    ASSERT_TRUE(entry.leaveField(LineField::Quantity, "1", kEnterKey).accepted);
    // "Add" with the blank line standing selects it; a second blank line is never made.
    entry.addButton();
    // Still two rows: the selection has moved to the blank line and nothing was added.
    EXPECT_EQ(lineRows(s, {"item", "selitem"}), (std::vector<std::string>{"A10|F", "|T"}));
    // Finding the row number leaves the current line alone, so the change of line comes from the
    // selection itself.
    entry.selectlineitem(lineRecno(s, "A10"));
    EXPECT_EQ(entry.focus(), LineField::Item);
    EXPECT_EQ(entry.customerRequest(), 0);
    EXPECT_EQ(lineRows(s, {"item", "it_status"}), (std::vector<std::string>{"A10|D", "|"}));
    EXPECT_EQ(order.number("subtotal"), platform::Decimal());
    // The cursor goes on to the blank line that was already standing.
    EXPECT_EQ(entry.focus(), LineField::Item);
    // A removed line takes no cursor: a click on it goes to "Add".
    entry.selectlineitem(lineRecno(s, "A10"));
    EXPECT_EQ(entry.focus(), LineField::AddButton);
    EXPECT_FALSE(entry.canEnter(LineField::Quantity));
    const std::vector<order_entry::LineGridRow> grid = entry.gridRows();
    // The rows are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(grid.size(), 2U);
    EXPECT_TRUE(grid[0].active);  // the blank line shows first: its state is empty
    EXPECT_FALSE(grid[1].active);
    EXPECT_EQ(grid[1].item, "A10");
    // The grid's texts are right-aligned to fixed widths: four characters for the quantity, eight
    // for the price and nine for the total.
    EXPECT_EQ(grid[1].quantity, "   1");
    EXPECT_EQ(grid[1].price, "    9.00");
    EXPECT_EQ(grid[1].total, "     9.00");

    // "Typo" on a filled line: it leaves the table, a line is started.
    OrderState second = newOrder(s);
    // Comes after a new order in the same session, whose line table holds none of the first
    // order's rows; the single row expected after the typo shows it.
    second.set("noshpcost", platform::Value(true));
    OrderLineEntry other(s, second);
    other.setLookups(scriptedLookups());
    (void)other.additemtempline();
    ASSERT_TRUE(other.leaveField(LineField::Item, "A10", kEnterKey).accepted);
    EXPECT_TRUE(other.deleteButtonsEnabled());
    EXPECT_EQ(other.typo(), 0);
    // The A10 row is gone, not marked, and the fresh blank line has quantity 1.
    EXPECT_EQ(lineRows(s, {"item", "quanto"}), std::vector<std::string>{"|1"});
    EXPECT_EQ(second.number("subtotal"), platform::Decimal());
    // Removing the line counts as a change even though the order is as empty as it was at the
    // start.
    EXPECT_TRUE(second.flag("dirtydata"));

    // Clearing the item of a filled line removes it as a typo; of the blank line it does not.
    ASSERT_TRUE(other.leaveField(LineField::Item, "A100", kTabKey).accepted);
    (void)other.enterField(LineField::Item);
    EXPECT_TRUE(other.leaveField(LineField::Item, "", kEnterKey).accepted);
    // The description and price of A100 must not linger on the blank line.
    EXPECT_EQ(lineRows(s, {"item", "desc", "it_unlist"}), std::vector<std::string>{"||0.00"});
    EXPECT_EQ(other.focus(), LineField::AddButton);
    // Leaving the button with Enter acts like pressing it. As a blank line is standing, the cursor
    // returns to its item and no second row appears.
    EXPECT_TRUE(other.leaveField(LineField::AddButton, "", kEnterKey).accepted);
    EXPECT_EQ(other.focus(), LineField::Item);
    EXPECT_EQ(lineRows(s, {"item"}), std::vector<std::string>{""});
}

/// A click on the back-order box, by a user with or without the override right.
struct BackOrderBoxCase {
    const char* name;
    bool checked;  // what the box shows after the click
    // True takes the right away, so the default is a user who may override.
    bool noOverrideRight = false;
    // Empty where no question is expected, either because the click is refused first or because
    // the box is being set.
    std::optional<bool> answer = {};
    // The line's back-order state after the click, which may differ from what the box showed.
    bool flag;
    // Whether the order's status text gains a note; a click that changes nothing leaves none.
    bool noted;
    std::vector<std::string> messages = {};
};

// The values follow the member order of the struct. The last case sets the box without the
// override right and still succeeds, so the right guards clearing alone.
const BackOrderBoxCase kBoxCases[] = {
    {"ClearedWithoutTheRightStays",
     false,
     true,
     {},
     true,
     false,
     {std::string(order_entry::kNoBackOrderRightText)}},
    {"ClearedAndConfirmed", false, false, true, false, true},
    {"ClearedAndNotConfirmed", false, false, false, true, false},
    {"SetByHand", true, true, {}, true, true},
};

TEST_P(OrderLineEntryTest, TheBackOrderBoxOverridesWithTheRightAndANote) {
    for (const BackOrderBoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        setLoginFields({{"no_bo_ovr", platform::Value(c.noOverrideRight)}});
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        // Gives the note something to follow, which shows that it is appended and does not replace
        // the text.
        order.set("odrstatus", text("Entered"));
        OrderLineEntry entry(s, order);
        entry.setLookups(scriptedLookups());
        (void)entry.additemtempline();
        ASSERT_TRUE(entry.leaveField(LineField::Item, "A10", kEnterKey).accepted);
        // Puts the line in the state before the click, the opposite of what the box shows after
        // it.
        order_entry::lineTable(s).replace("backorderd", platform::Value(!c.checked));
        ui().clear();
        if (c.answer) {
            ui().expectYesNo("considered by Dravik as out of stock", *c.answer);
        }
        entry.backOrderClicked(c.checked);
        EXPECT_EQ(entry.backOrdered(), c.flag);
        EXPECT_EQ(ui().messages(MessageKind::Message), c.messages);
        // The date is taken from the session's clock, so the expected text does not depend on a
        // fixed day.
        const std::string note =
            "Entered\r\n\r\nManual override of back order item: A10    By: JOE  " +
            s.clock().now().toMdy();
        EXPECT_EQ(order.text("odrstatus"), c.noted ? note : "Entered");
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
}

// Runs the look-up with three answers in turn: nothing chosen, an item in small letters and an
// item that cannot be sold. Afterwards it checks the three refusals.
TEST_P(OrderLineEntryTest, LookUpFillsTheLineAndF8IsRefusedOnClosedOrders) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    OrderLineEntry entry(s, order);
    entry.setLookups(scriptedLookups());
    (void)entry.additemtempline();
    // Choosing nothing still counts as success and leaves the cursor in the item of the same blank
    // line.
    skuLookupAnswer = "";
    EXPECT_TRUE(entry.lookupitem());
    EXPECT_EQ(entry.focus(), LineField::Item);
    skuLookupAnswer = "a100";
    entry.newLineWithLookup();
    EXPECT_EQ(entry.focus(), LineField::Quantity);
    // One row: the look-up filled the standing blank line instead of adding another, and stored
    // the item in capitals.
    EXPECT_EQ(lineRows(s, {"item", "it_unlist"}), std::vector<std::string>{"A100|12.00"});
    skuLookupAnswer = "INACT";
    entry.newLineWithLookup();
    EXPECT_EQ(entry.focus(), LineField::Item);
    // The item was refused, but the line started for it stays as a blank one.
    EXPECT_EQ(lineRows(s, {"item"}), (std::vector<std::string>{"A100", ""}));
    for (const auto& [flag, message] : std::vector<std::pair<const char*, std::string_view>>{
             {"archived", order_entry::kArchivedNoAddText},
             {"completed", order_entry::kCompletedNoAddText},
             {"settled", order_entry::kSettledNoAddText}}) {
        // The flags are never taken back, so they add up: the second turn has an archived and
        // completed order, the third one that is settled as well. The expected messages thus also
        // fix the precedence, settled before completed before archived.
        order.set(flag, yes());
        ui().clear();
        entry.newLineWithLookup();
        EXPECT_EQ(ui().messages(MessageKind::Message),
                  std::vector<std::string>{std::string(message)});
    }
    // Three openings for three answers; the refused attempts stop before the list opens.
    EXPECT_EQ(calls, (std::vector<std::string>{"skulookup", "skulookup", "skulookup"}));
}

// Walks one line table through an editable price, a fixed price, a hold, a released order and a
// saved line, reading the indicators after each change.
TEST_P(OrderLineEntryTest, PriceColoursAndTheBackOrderIndicatorsFollowTheLine) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    OrderLineEntry entry(s, order);
    entry.setLookups(scriptedLookups());
    (void)entry.additemtempline();
    ASSERT_TRUE(entry.leaveField(LineField::Item, "A100", kEnterKey).accepted);
    EXPECT_TRUE(entry.priceEditable());
    EXPECT_EQ(entry.priceColours().background, 0xFFFFFFU);
    EXPECT_EQ(entry.discountCaption(), "% Disc.");
    // Switches the meaning of the discount from a percentage to an amount, which the caption has
    // to follow.
    entry.toggleDiscountType();
    EXPECT_EQ(entry.discountCaption(), "$ Disc.");
    (void)entry.additemtempline();
    ASSERT_TRUE(entry.leaveField(LineField::Item, "A10", kEnterKey).accepted);
    EXPECT_FALSE(entry.priceEditable());
    EXPECT_EQ(entry.priceColours().background, 0x808080U);
    EXPECT_EQ(entry.priceColours().foreground, 0xFFFF00U);
    EXPECT_TRUE(entry.boLabelVisible());
    EXPECT_TRUE(entry.backOrderBoxEnabled());
    order_entry::lineTable(s).replace("schold", yes());
    // The flag was written straight to the table, so the indicators have to be worked out again by
    // this call.
    entry.bodisplay();
    EXPECT_TRUE(entry.scHoldLabelVisible());
    // A hold takes the place of the back-order label and also locks the box.
    EXPECT_FALSE(entry.boLabelVisible());
    EXPECT_FALSE(entry.backOrderBoxEnabled());
    // The hold is removed before the order is released, so that the locked box below is due to the
    // release.
    order_entry::lineTable(s).replace("schold", platform::Value(false));
    order.set("released", yes());
    entry.bodisplay();
    EXPECT_FALSE(entry.scHoldLabelVisible());
    EXPECT_FALSE(entry.boLabelVisible());
    EXPECT_FALSE(entry.backOrderBoxEnabled());
    // A saved line's item cannot be changed.
    order_entry::lineTable(s).replace("itemnum", whole(3));
    EXPECT_FALSE(entry.itemFieldEnabled());
    EXPECT_FALSE(entry.canEnter(LineField::Item));
    // Asking for the locked item is not an error; the cursor is sent on to the quantity.
    EXPECT_EQ(entry.enterField(LineField::Item), LineField::Quantity);
}

// Supplies the parameter for the TEST_P cases above, which GoogleTest has no instances of without
// it.
QUORVANE_INSTANTIATE_ENGINES(OrderLineEntryTest);

}  // namespace
}  // namespace quorvane::testing
