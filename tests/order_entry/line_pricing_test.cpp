/*
 * Enters items through two paths, the order screen's item field and the Big Screen's look-up, and
 * compares the lines, messages, dialogs and order flags they leave with expected text. In the
 * table-driven tests a case describes the order, keyItems builds it and enters the items, and the
 * rows read back are compared as strings joined with bars. The tests start a line with
 * additemtempline before enterLineItem fills it, and the filled line stays current for the steps
 * that follow. Other tests look at what one entry leaves for the next, such as a standing free
 * gift, the drop ship vendor or the totals.
 */
#include "order_entry/line_pricing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/refund_restock.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderState;

/// The line fields most cases compare.
const std::vector<std::string> kPriceFields = {"item",     "quanto",   "it_unlist",
                                               "discount", "dllrdisc", "it_status"};

/// One entry case: the order, the items keyed before, the item keyed, and what follows.
struct PricingCase {
    // Shown through SCOPED_TRACE when a comparison fails. The cases use designated initializers,
    // which C++ accepts only in declaration order, so moving a field of this struct means
    // reordering the cases that name it.
    const char* name;
    std::string item;
    // Outcome of the last entry alone, because keyItems overwrites its result on each pass. A
    // refusal among the items in `before` has to be caught by the rows and messages.
    bool accepted = true;
    // With the default fields, "A10|2|9.00|5.00|F|" reads as item A10, quantity 2, list price
    // 9.00, discount 5.00, not in dollars, and an empty status. The closing bar belongs to that
    // empty last field.
    std::vector<std::string> lines;  // kPriceFields (or `fields`) of every line, entry order
    std::vector<std::string> messages = {};
    // The dialogs opened, as a kind followed by its details: "nla:NLA1" is the notice form for
    // item NLA1, and "sku:DS3:Call vendor 202" carries the item and the notice text. An empty list
    // demands that none was opened.
    std::vector<std::string> dialogs = {};
    std::vector<std::string> before = {};
    // The wholesale customer pays 7.00 instead of 9.00 for A10 in catalog 6. An item list price or
    // a catalog price still goes first, so A100 stays at 11.00 or 12.00 for that customer.
    int64_t customer = kPlainCustomer;
    // 'R' negates the quantity and accepts an inactive item, and 'Z' prices at 0.00 without
    // needing zeroValueFlag, which the 'B' case does set. The coupon's gift is withheld for 'R',
    // 'Z', 'Q' and 'B'.
    char type = 'S';
    bool zeroValueFlag = false;
    // A100 costs 12.00 under catalog 5 and 11.00, its item list price, under catalog 6. Several
    // cases about the fallback prices therefore use 6.
    int64_t catnum = 5;
    std::string advert = {};
    const char* advtdiscount = "0";
    // Adds to the key's percent and does not compound with it: 5 and 10 give 15.00, where
    // compounding would give 14.50. For client 53 the club percent joins the sum, 5 + 10 + 20 =
    // 35.00.
    const char* couponPercent = "0";
    const char* clubPercent = "0";
    int client = 0;
    // Decides whether the key's percent comes on top of the key's own price for an item. For A100
    // with KEY10 the line is 9.50 with discount 0.00 when false, and 9.50 with 10.00 when true.
    bool useAdDis = false;
    bool loginEditPrice = true;
    /// The order starts with its blank line of quantity 0 (a new order), this discount
    /// type on it.
    bool newOrderBlank = false;
    // Read only together with newOrderBlank. The blank line then carries a discount of 2.00 in
    // dollars, and an item entered under KEY5 must replace both the amount and the dollar mark.
    // Changing the amount alone would make 5 percent into 5 dollars.
    bool blankInDollars = false;
    std::string coupon = {};
    // Answers handed to the gift certificate dialog. With none, the dialog counts as cancelled:
    // the item is still accepted, but the line has no number and its description lacks the "(#42)"
    // part.
    std::vector<std::string> giftNumbers = {};
    std::vector<std::string> fields = {};
    // The order's own flag after the last entry. It stays true when a stocked item is refused
    // after DS1, since the order still holds the drop ship line.
    bool orderDropShip = false;
};

const std::string kNotValid = "Not a valid, active SKU.  Please re-enter.";

// Read together, the rows give the precedence of the price sources: the source key's price for the
// item (A100 at 9.50), the catalog price (12.00), the item list price (11.00), the wholesale price
// for a wholesale customer (A10 at 7.00), then the SKU's list price (9.00). A zero at one step
// counts as no price and moves on to the next. A refused item leaves its line blank, with quantity
// 1 and price 0.00.
const PricingCase kCases[] = {
    {.name = "CatalogPriceOfTheOrdersCatalog", .item = "A100", .lines = {"A100|1|12.00|0.00|F|"}},
    {.name = "OtherCatalogTakesTheItemsListPrice",
     .item = "A100",
     .lines = {"A100|1|11.00|0.00|F|"},
     .catnum = 6},
    {.name = "ItemListPriceZeroTakesTheSkuListPrice",
     .item = "A10",
     .lines = {"A10|1|9.00|0.00|F|"},
     .catnum = 6},
    {.name = "PrefixItemTakesNoCatalogPriceOfTheLongerItem",
     .item = "A10",
     .lines = {"A10|1|9.00|0.00|F|"}},
    {.name = "CatalogPriceZeroCountsAsNone", .item = "B200", .lines = {"B200|1|6.00|0.00|F|"}},
    {.name = "SizeColourChildTakesTheRootsCatalogPrice",
     .item = "SHIRT-RS",
     .lines = {"SHIRT-RS|1|20.00|0.00|F|"}},
    {.name = "SizeColourChildOutsideTheCatalog",
     .item = "SHIRT-BL",
     .lines = {"SHIRT-BL|1|15.00|0.00|F|"},
     .catnum = 6},
    {.name = "WholesaleCustomerPaysTheWholesalePrice",
     .item = "A10",
     .lines = {"A10|1|7.00|0.00|F|"},
     .customer = kWholesaleCustomer,
     .catnum = 6},
    {.name = "WholesaleCustomerStillPaysTheItemsListPrice",
     .item = "A100",
     .lines = {"A100|1|11.00|0.00|F|"},
     .customer = kWholesaleCustomer,
     .catnum = 6},
    {.name = "WholesaleCustomerStillPaysTheCatalogPrice",
     .item = "A100",
     .lines = {"A100|1|12.00|0.00|F|"},
     .customer = kWholesaleCustomer},
    {.name = "WholesaleCustomerWithoutWholesalePricePaysTheList",
     .item = "NOTE2",
     .lines = {"NOTE2|1|6.00|0.00|F|"},
     .customer = kWholesaleCustomer,
     .catnum = 6},
    {.name = "SourceKeySkuPriceReplacesTheCatalogPriceWithoutDiscount",
     .item = "A100",
     .lines = {"A100|1|9.50|0.00|F|"},
     .advert = "KEY10",
     .advtdiscount = "10"},
    {.name = "SourceKeySkuPriceWithTheKeysPercentOnTop",
     .item = "A100",
     .lines = {"A100|1|9.50|10.00|F|"},
     .advert = "KEY10",
     .advtdiscount = "10",
     .useAdDis = true},
    {.name = "SourceKeyPercentOnAnItemWithoutKeyPrice",
     .item = "A10",
     .lines = {"A10|1|9.00|10.00|F|"},
     .advert = "KEY10",
     .advtdiscount = "10"},
    {.name = "KeyUnknownGivesThePercent",
     .item = "A100",
     .lines = {"A100|1|12.00|4.00|F|"},
     .advert = "KEY1",
     .advtdiscount = "4"},
    {.name = "CouponPercentAddsToTheKeysPercent",
     .item = "A10",
     .lines = {"A10|1|9.00|15.00|F|"},
     .advert = "KEY5",
     .advtdiscount = "5",
     .couponPercent = "10"},
    {.name = "ClubPercentAddsForClient53",
     .item = "A10",
     .lines = {"A10|1|9.00|35.00|F|"},
     .advert = "KEY5",
     .advtdiscount = "5",
     .couponPercent = "10",
     .clubPercent = "20",
     .client = 53},
    {.name = "ClubPercentIgnoredForOtherClients",
     .item = "A10",
     .lines = {"A10|1|9.00|15.00|F|"},
     .advert = "KEY5",
     .advtdiscount = "5",
     .couponPercent = "10",
     .clubPercent = "20"},
    {.name = "DollarLineBecomesPercentWhenTheKeyWritesAPercent",
     .item = "A10",
     .lines = {"A10|2|9.00|5.00|F|"},
     .advert = "KEY5",
     .advtdiscount = "5",
     .newOrderBlank = true,
     .blankInDollars = true},
    {.name = "ZeroValueOrderPricesAtZeroWithoutCostWeightOrShipping",
     .item = "A100",
     .lines = {"A100|1|0.00|10.00|0.00|0.00|0.00"},
     .type = 'Z',
     .advert = "KEY10",
     .advtdiscount = "10",
     .fields = {"item", "quanto", "it_unlist", "discount", "it_uncost", "it_weight",
                "it_shpcost"}},
    {.name = "ZeroValueBackOrderPricesAtZero",
     .item = "A100",
     .lines = {"A100|1|0.00|0.00|F|"},
     .type = 'B',
     .zeroValueFlag = true},
    {.name = "CostWeightShippingBinAndPriceEditFromTheSku",
     .item = "A100",
     .lines = {"A100|Blue mug|T|4.00|20.00|1.50|BIN-7|T|F|0"},
     .fields = {"item", "desc", "taxable", "it_uncost", "it_weight", "it_shpcost", "refbin",
                "editprice", "dropship", "vendor_num"}},
    {.name = "NoPriceEditWithoutTheLoginsRight",
     .item = "A100",
     .lines = {"A100|F"},
     .loginEditPrice = false,
     .fields = {"item", "editprice"}},
    {.name = "ItemListDescriptionStandsAsTheSkus",
     .item = "MUG-ALIAS",
     .lines = {"MUG-ALIAS|Alias mug|10.00"},
     .fields = {"item", "desc", "it_unlist"}},
    {.name = "NoLongerAvailableWithNothingBeyondReserved",
     .item = "NLA1",
     .lines = {"NLA1|1|0.00|0.00|F|N"},
     .messages = {"This item is no longer available!"}},
    {.name = "NoLongerAvailableNoticeFormForClient75",
     .item = "NLA1",
     .lines = {"NLA1|1|0.00|0.00|F|N"},
     .dialogs = {"nla:NLA1"},
     .client = 75},
    {.name = "NoLongerAvailableWithStockIsSold", .item = "NLA2", .lines = {"NLA2|1|30.00|0.00|F|"}},
    {.name = "NoLongerAvailableOnARefundIsNeverZeroed",
     .item = "NLA1",
     .lines = {"NLA1|-1|30.00|0.00|F|"},
     .type = 'R'},
    {.name = "FirstLineOfANewOrderTakesTheDefaultQuantity",
     .item = "A10",
     .lines = {"A10|2|9.00|0.00|F|"},
     .newOrderBlank = true},
    {.name = "FirstLineOfANewRefundTakesTheDefaultQuantityNegated",
     .item = "A10",
     .lines = {"A10|-2|9.00|0.00|F|"},
     .type = 'R',
     .newOrderBlank = true},
    {.name = "LaterLinesKeepOne",
     .item = "A10",
     .lines = {"A100|1|12.00|0.00|F|", "A10|1|9.00|0.00|F|"},
     .before = {"A100"}},
    {.name = "InactiveItemRefused",
     .item = "INACT",
     .accepted = false,
     .lines = {"|1|0.00|0.00|F|"},
     .messages = {kNotValid}},
    {.name = "InactiveItemOnARefund",
     .item = "INACT",
     .lines = {"INACT|-1|5.00|0.00|F|"},
     .type = 'R'},
    {.name = "UnknownItemRefused",
     .item = "NOPE",
     .accepted = false,
     .lines = {"|1|0.00|0.00|F|"},
     .messages = {kNotValid}},
    {.name = "PatternCharactersMatchNoItem",
     .item = "A1%",
     .accepted = false,
     .lines = {"|1|0.00|0.00|F|"},
     .messages = {kNotValid}},
    {.name = "DropShipAfterStockedLinesRefused",
     .item = "DS1",
     .accepted = false,
     .lines = {"A100|F|0", "|F|0"},
     .messages = {"Unable to add a drop ship item to this order.  Order has non drop ship items "
                  "on it."},
     .before = {"A100"},
     .fields = {"item", "dropship", "vendor_num"}},
    {.name = "StockedAfterDropShipLinesRefused",
     .item = "A100",
     .accepted = false,
     .lines = {"DS1|T|101", "|F|0"},
     .messages = {"Unable to add item to this order.  Order has drop ship items on it."},
     .before = {"DS1"},
     .fields = {"item", "dropship", "vendor_num"},
     .orderDropShip = true},
    {.name = "TwoDropShipItemsOfOneVendor",
     .item = "DS2",
     .lines = {"DS1|T|101", "DS2|T|101"},
     .before = {"DS1"},
     .fields = {"item", "dropship", "vendor_num"},
     .orderDropShip = true},
    {.name = "DropShipItemOfAnotherVendorRefusedWithItsNotice",
     .item = "DS3",
     .accepted = false,
     .lines = {"DS1|T|101", "|F|0"},
     .messages = {"This Drop Ship item is from a different vendor.  Unable to add this item to "
                  "the same order."},
     .dialogs = {"sku:DS3:Call vendor 202"},
     .before = {"DS1"},
     .fields = {"item", "dropship", "vendor_num"},
     .orderDropShip = true},
    {.name = "DropShipItemWithoutVendorRefused",
     .item = "DS0",
     .accepted = false,
     .lines = {"|F|0"},
     .messages = {"This Drop Ship item does not specify a vendor in the SKUMAST table.  Unable "
                  "to add this item to the order."},
     .fields = {"item", "dropship", "vendor_num"}},
    {.name = "GiftCertificateNumberInTheLine",
     .item = "GC25",
     .lines = {"GC25|Gift certificate (#42)|        42|F"},
     .dialogs = {"giftcert:"},
     .giftNumbers = {"        42"},
     .fields = {"item", "desc", "it_gcnum", "taxable"}},
    {.name = "GiftCertificateDialogCancelled",
     .item = "GC25",
     .lines = {"GC25|Gift certificate|"},
     .dialogs = {"giftcert:"},
     .fields = {"item", "desc", "it_gcnum"}},
    {.name = "SkuNoticeOfTheDay",
     .item = "NOTE1",
     .lines = {"NOTE1|1|6.00|0.00|F|"},
     .dialogs = {"sku:NOTE1:Fragile: ship boxed"}},
    {.name = "SkuNoticeWithoutStopDateNeverShows",
     .item = "NOTE2",
     .lines = {"NOTE2|1|6.00|0.00|F|"}},
    {.name = "CouponFreeGiftAdded",
     .item = "A10",
     .lines = {"A10|1|9.00|F|T", "GIFTMUG|1|0.00|T|F"},
     .messages = {"blue:Based on the coupon code, a free gift will be added to this order."},
     .coupon = "GIFT",
     .fields = {"item", "quanto", "it_unlist", "free_gift", "selitem"}},
    {.name = "CouponFreeGiftEndingTodayAdded",
     .item = "A10",
     .lines = {"A10|F", "GIFTMUG|T"},
     .messages = {"blue:Based on the coupon code, a free gift will be added to this order."},
     .coupon = "TODAY",
     .fields = {"item", "free_gift"}},
    {.name = "CouponFreeGiftStartingLaterNotAdded",
     .item = "A10",
     .lines = {"A10|F"},
     .coupon = "FUTURE",
     .fields = {"item", "free_gift"}},
    {.name = "CouponFreeGiftWithoutGiftItem",
     .item = "A10",
     .lines = {"A10|F"},
     .messages = {"Item # A10 should receive a free gift, but no item has been entered for this "
                  "coupon code."},
     .coupon = "NOGIFT",
     .fields = {"item", "free_gift"}},
    {.name = "CouponGiftWithoutStockRecordAddsNoLine",
     .item = "A10",
     .lines = {"A10|F"},
     .messages = {"Warning - Item was not found."},
     .coupon = "GHOSTGIFT",
     .fields = {"item", "free_gift"}},
    {.name = "CouponGiftRefusedByTheDropShipRuleAddsNoLine",
     .item = "DS1",
     .lines = {"DS1|F"},
     .messages = {"blue:Based on the coupon code, a free gift will be added to this order.",
                  "Unable to add item to this order.  Order has drop ship items on it."},
     .coupon = "GIFT",
     .fields = {"item", "free_gift"},
     .orderDropShip = true},
    {.name = "NoFreeGiftOnARefund",
     .item = "A10",
     .lines = {"A10|F"},
     .type = 'R',
     .coupon = "GIFT",
     .fields = {"item", "free_gift"}},
    {.name = "NoFreeGiftOnAZeroValueOrder",
     .item = "A10",
     .lines = {"A10|F"},
     .type = 'Z',
     .coupon = "GIFT",
     .fields = {"item", "free_gift"}},
    {.name = "NoFreeGiftOnAQuote",
     .item = "A10",
     .lines = {"A10|F"},
     .type = 'Q',
     .coupon = "GIFT",
     .fields = {"item", "free_gift"}},
    {.name = "NoFreeGiftOnABackOrder",
     .item = "A10",
     .lines = {"A10|F"},
     .type = 'B',
     .coupon = "GIFT",
     .fields = {"item", "free_gift"}},
};

// The two entry paths differ in a single call inside keyItems, so a difference between their
// results comes from that call and not from the set-up.
class LinePricingTest : public OrderFixtureTest {
protected:
    /// Keys the case's items through one entry path on a fresh order: the order screen's
    /// item field, or the Big Screen's F8 look-up. The result of the last entry.
    bool keyItems(core::Session& s, const PricingCase& c, bool bigScreen, OrderState& order) {
        order = newOrder(s, c.customer, c.type, c.catnum, c.advert, c.advtdiscount, c.clubPercent);
        order.set("vn_coupon_item_disc_pct", money(c.couponPercent));
        order.set("couponcode", text(c.coupon));
        order.set("zerovalue", platform::Value(c.zeroValueFlag));
        dialogs.giftNumbers = c.giftNumbers;
        // The dialog list belongs to the fixture and outlives a case, so it is emptied here.
        // Messages are not cleared; the caller skips the older ones by count.
        dialogs.shown.clear();
        if (c.newOrderBlank) {
            // The quantity of 0 is what lets the item bring its own default: 2 for A10, or -2 on a
            // refund. A line started later has 1 and keeps it.
            addLine(s, {{"sortorder", whole(1)},
                        {"quanto", whole(0)},
                        {"dllrdisc", platform::Value(c.blankInDollars)},
                        {"discount", money(c.blankInDollars ? "2.00" : "0.00")}});
        }
        std::vector<std::string> items = c.before;
        items.push_back(c.item);
        bool accepted = false;
        // Each pass first asks for a blank line. If one is already there, such as the quantity 0
        // line above, it is used again, which is why the expected rows of those cases hold a
        // single line.
        for (const std::string& item : items) {
            (void)order_entry::additemtempline(s, order);
            accepted = bigScreen ? order_entry::chooseLineItem(s, order, item)
                                 : order_entry::enterLineItem(s, order, item);
        }
        return accepted;
    }

    /// The messages and information boxes shown since the first `from` ("blue:" before
    /// the latter).
    std::vector<std::string> shownMessages(size_t from) {
        // Questions and other kinds of entry are left out. A position in this list is therefore
        // not a position in ui().shown(), and `from` has to be a count taken earlier from this
        // same method.
        std::vector<std::string> all;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::Message) {
                all.push_back(entry.text);
            } else if (entry.kind == platform::ShownKind::MessBlue) {
                all.push_back("blue:" + entry.text);
            }
        }
        // The limit keeps the erased range inside the list: with 2 entries and a `from` of 5 it
        // removes 2 and returns an empty list.
        all.erase(all.begin(), all.begin() + static_cast<long>(std::min(from, all.size())));
        return all;
    }
};

// Runs each case through both paths on one session, then compares the two sets of complete lines,
// which can reveal a difference in a field the case does not list. Login and configuration values
// are rewritten per case, so one case's setting does not reach the next.
TEST_P(LinePricingTest, EveryCaseIsPricedAlikeByBothEntryPaths) {
    for (const PricingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        setLoginFields({{"editprice", platform::Value(c.loginEditPrice)}});
        setDatacfg({{"use_ad_dis", platform::Value(c.useAdDis)}});
        core::Session& s = startSession(c.client);
        std::vector<std::string> rowsByPath[2];
        for (int path = 0; path < 2; ++path) {
            SCOPED_TRACE(path == 0 ? "order screen" : "Big Screen");
            // Has to be taken before the entry, since the messages of the first path are still in
            // the log when the second one runs.
            const size_t shownBefore = shownMessages(0).size();
            OrderState order(s);
            EXPECT_EQ(keyItems(s, c, path == 1, order), c.accepted);
            EXPECT_EQ(lineRows(s, c.fields.empty() ? kPriceFields : c.fields), c.lines);
            EXPECT_EQ(shownMessages(shownBefore), c.messages);
            EXPECT_EQ(dialogs.shown, c.dialogs);
            EXPECT_EQ(order.flag("dropship"), c.orderDropShip);
            rowsByPath[path] = allLineFields(s);
        }
        EXPECT_EQ(rowsByPath[0], rowsByPath[1]);
    }
}

/// A coupon changed on an order that holds its free-gift line already.
struct GiftStandingCase {
    const char* name;
    std::string coupon;
    std::string message;  // empty: none
};

const GiftStandingCase kGiftStandingCases[] = {
    {"CouponCleared", "",
     "Item GIFTMUG was added as a free gift.  The item may need to be removed because the "
     "previous coupon code was cleared."},
    {"AnotherCouponWithAGift", "GIFT2",
     "Item GIFTMUG was added as a free gift.  The item may need to be removed because the new "
     "coupon code has a free gift which will not be added until this is removed."},
    {"AnotherCouponWithoutAGift", "PCT10",
     "Item GIFTMUG was added as a free gift.  The item may need to be removed because the new "
     "coupon code does not have a free gift attached to it."},
    {"SameCoupon", "GIFT", ""},
    {"UnknownCoupon", "NOSUCH", ""},
};

// Builds an order that has its gift under GIFT, changes the coupon and enters a second item. The
// lines must come out the same in all cases: A10, one GIFTMUG at 0.00, then A100 at 12.00. Just
// the notice differs.
TEST_P(LinePricingTest, ASecondGiftIsNeverAddedAndTheStandingOneIsNamed) {
    for (const GiftStandingCase& c : kGiftStandingCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        order.set("couponcode", text("GIFT"));
        (void)order_entry::additemtempline(s, order);
        ASSERT_TRUE(order_entry::enterLineItem(s, order, "A10"));
        // The old and the new code are both set by hand here. With GIFT in each, the entry is
        // treated as no change and gives no notice.
        order.set("vc_old_couponcode", text("GIFT"));
        order.set("couponcode", text(c.coupon));
        // Counted after the first entry, whose own announcement of the gift would otherwise be
        // part of the comparison.
        const size_t before = shownMessages(0).size();
        (void)order_entry::additemtempline(s, order);
        ASSERT_TRUE(order_entry::enterLineItem(s, order, "A100"));
        EXPECT_EQ(lineRows(s, {"item", "it_unlist", "free_gift"}),
                  (std::vector<std::string>{"A10|9.00|F", "GIFTMUG|0.00|T", "A100|12.00|F"}));
        EXPECT_EQ(shownMessages(before),
                  c.message.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{c.message});
    }
}

// Adding the gift puts a second line behind the entered one, so the fill has to end on HEAVY
// again. The surcharge step that follows works from the current item, and standing on GIFTMUG it
// would look at the wrong one.
TEST_P(LinePricingTest, AfterTheFreeGiftTheEnteredLineAndItsSkuStandCurrent) {
    for (bool bigScreen : {false, true}) {
        SCOPED_TRACE(bigScreen ? "Big Screen" : "order screen");
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        order.set("couponcode", text("GIFT"));
        (void)order_entry::additemtempline(s, order);
        ASSERT_TRUE(bigScreen ? order_entry::chooseLineItem(s, order, "HEAVY")
                              : order_entry::enterLineItem(s, order, "HEAVY"));
        EXPECT_EQ(shown(order_entry::lineTable(s).get("item")), "HEAVY");
        ASSERT_NE(s.area("SKU"), nullptr);
        EXPECT_EQ(shown(s.area("SKU")->get("sku")), "HEAVY");
        EXPECT_EQ(shown(s.area("SKU")->get("surcharge")), "SURCH");
        EXPECT_EQ(lineRows(s, {"item", "it_unlist", "free_gift", "selitem"}),
                  (std::vector<std::string>{"HEAVY|40.00|F|T", "GIFTMUG|0.00|T|F"}));
        // The surcharge line the screen adds next is the entered item's.
        EXPECT_EQ(order_entry::AddSurChargeSKU(s, order), 0);
        EXPECT_EQ(lineRows(s, {"item", "it_unlist", "free_gift", "selitem"}),
                  (std::vector<std::string>{"HEAVY|40.00|F|T", "GIFTMUG|0.00|T|F",
                                            "SURCH|5.00|F|F"}));
    }
}

// The key's 5 percent comes off each line: 9.00 gives 8.55 and 12.00 gives 11.40. The subtotal is
// 19.95, 8 percent of it is 1.596 and rounds to 1.60, and the total is 21.55.
TEST_P(LinePricingTest, AnEnteredItemTotalsAlikeByBothPaths) {
    for (bool bigScreen : {false, true}) {
        SCOPED_TRACE(bigScreen ? "Big Screen" : "order screen");
        core::Session& s = startSession();
        OrderState order = newOrder(s, kPlainCustomer, 'S', 5, "KEY5", "5");
        order.set("taxrate", money("8.00"));
        order.set("noshpcost", platform::Value(true));
        for (const char* item : {"A10", "A100"}) {
            (void)order_entry::additemtempline(s, order);
            ASSERT_TRUE(bigScreen ? order_entry::chooseLineItem(s, order, item)
                                  : order_entry::enterLineItem(s, order, item));
            // What both screens run after an accepted item.
            order_entry::Calc1ItemTotal(s, order);
            // Sums the line totals, so it comes after Calc1ItemTotal has worked out the current
            // line. Tax and order total in turn build on this sum. Called earlier, the second pass
            // would miss the 11.40 of A100.
            order_entry::CalcSubTotal(s, order);
            order_entry::CalcTax(s, order);
            order_entry::CalcOdrTotal(s, order);
        }
        EXPECT_EQ(lineRows(s, {"item", "itemtotal"}),
                  (std::vector<std::string>{"A10|8.55", "A100|11.40"}));
        EXPECT_EQ(order.number("subtotal"), platform::Decimal::parseOrThrow("19.95"));
        EXPECT_EQ(order.number("tax"), platform::Decimal::parseOrThrow("1.60"));
        EXPECT_EQ(order.number("odr_total"), platform::Decimal::parseOrThrow("21.55"));
        EXPECT_EQ(order.text("itemlist"), shown(order_entry::lineTable(s).get("descline")));
        EXPECT_EQ(shown(order_entry::lineTable(s).get("item")), "A100");
    }
}

// An order takes the vendor of its first drop ship item and then refuses another vendor's. The
// three orders share one session, so a vendor remembered from `first` would wrongly refuse DS3 in
// `second`.
TEST_P(LinePricingTest, TheDropShipVendorFollowsTheOrdersLines) {
    core::Session& s = startSession();
    OrderState first = newOrder(s);
    (void)order_entry::additemtempline(s, first);
    ASSERT_TRUE(order_entry::enterLineItem(s, first, "DS1"));
    EXPECT_TRUE(first.flag("dropship"));
    // Another order shown in the same session has no vendor until its own lines give one.
    OrderState second = newOrder(s);
    (void)order_entry::additemtempline(s, second);
    EXPECT_TRUE(order_entry::enterLineItem(s, second, "DS3"));
    (void)order_entry::additemtempline(s, second);
    EXPECT_FALSE(order_entry::enterLineItem(s, second, "DS1"));
    // A line keyed over takes another vendor's item: its own former item does not count.
    OrderState third = newOrder(s);
    (void)order_entry::additemtempline(s, third);
    ASSERT_TRUE(order_entry::enterLineItem(s, third, "DS3"));
    // No new line is started before this call, so DS1 replaces DS3 on the same line. The order
    // then has no other drop ship line to compare vendors with.
    EXPECT_TRUE(order_entry::enterLineItem(s, third, "DS1"));
    EXPECT_EQ(lineRows(s, {"item", "dropship", "vendor_num"}),
              std::vector<std::string>{"DS1|T|101"});
    EXPECT_TRUE(third.flag("dropship"));
}

/// A line adder (cross-sell, specials, surcharge) on an order that holds a filled line and,
/// with `blank`, its blank line.
struct AdderCase {
    const char* name;
    std::string item;
    bool blank;
    bool added;
    std::vector<std::string> lines;  // item|quanto|it_unlist|sortorder|selitem
};

// A successful add looks the same with and without the blank line: A10 has sort order 2 and the
// selection. After a refusal the selection stays where it was, on A100 or on the blank line. DS1
// is refused because A100 is a stocked item.
const AdderCase kAdderCases[] = {
    {"FilledItemAddsALine", "A10", false, true, {"A100|1|12.00|1|F", "A10|1|9.00|2|T"}},
    {"FilledItemTakesTheBlankLine", "A10", true, true, {"A100|1|12.00|1|F", "A10|1|9.00|2|T"}},
    {"RefusedItemAddsNoLine", "INACT", false, false, {"A100|1|12.00|1|T"}},
    {"RefusedItemLeavesTheBlankLineAsItWas", "DS1", true, false,
     {"A100|1|12.00|1|F", "|1|0.00|2|T"}},
    {"UnknownItemAddsNoLine", "NOPE", false, false, {"A100|1|12.00|1|T"}},
};

TEST_P(LinePricingTest, LineAddersGoThroughTheFillAndAddNoLineForARefusedItem) {
    for (const AdderCase& c : kAdderCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = startSession();
        OrderState order = newOrder(s);
        (void)order_entry::additemtempline(s, order);
        ASSERT_TRUE(order_entry::enterLineItem(s, order, "A100"));
        if (c.blank) {
            (void)order_entry::additemtempline(s, order);
        }
        EXPECT_EQ(order_entry::addFilledLine(s, order, c.item), c.added);
        EXPECT_EQ(lineRows(s, {"item", "quanto", "it_unlist", "sortorder", "selitem"}), c.lines);
    }
}

// The second call finds the blank line and adds none. That line takes -1 from the refund type and
// 5 + 10 = 15.00 from the key and coupon percents.
TEST_P(LinePricingTest, StartingALineKeepsOneBlankLineAndStartsItFromTheOrder) {
    core::Session& s = startSession();
    OrderState order = newOrder(s, kPlainCustomer, 'R', 5, "KEY5", "5", "0");
    order.set("vn_coupon_item_disc_pct", money("10"));
    EXPECT_EQ(order_entry::additemtempline(s, order), 0);
    EXPECT_EQ(order_entry::additemtempline(s, order), 0);
    EXPECT_EQ(lineRows(s, {"item", "quanto", "discount", "dllrdisc", "sortorder", "it_salesid",
                           "selitem"}),
              std::vector<std::string>{"|-1|15.00|F|1|JOE|T"});
    // The key's own share is kept apart from the coupon's, so this is 5 and not 15.
    EXPECT_EQ(order.number("n_source_key_discount"), platform::Decimal(5));
}

TEST_P(LinePricingTest, TypedItemOnItsOwnLineOrEmptied) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    (void)order_entry::additemtempline(s, order);
    ASSERT_TRUE(order_entry::enterLineItem(s, order, "A100"));
    // A marker price that pricing would not give: it survives only if the item is not priced
    // again, which would bring back 12.00. The spaces around the code typed next must not count as
    // a difference.
    order_entry::lineTable(s).replace("it_unlist", money("3.00"));
    // The line's own item is not priced again; a longer or shorter one is another item.
    EXPECT_TRUE(order_entry::enterLineItem(s, order, " A100 "));
    EXPECT_EQ(lineRows(s, {"item", "it_unlist"}), std::vector<std::string>{"A100|3.00"});
    // A10 is the beginning of A100, so a comparison over just the typed length would take it for
    // the same item and keep 3.00.
    EXPECT_TRUE(order_entry::enterLineItem(s, order, "A10"));
    EXPECT_EQ(lineRows(s, {"item", "desc", "it_unlist"}),
              std::vector<std::string>{"A10|Plain cup|9.00"});
    // An emptied entry is accepted and clears the description and price, while the line's item
    // stays A10 and taxable is T.
    EXPECT_TRUE(order_entry::enterLineItem(s, order, ""));
    EXPECT_EQ(lineRows(s, {"item", "desc", "it_unlist", "taxable"}),
              std::vector<std::string>{"A10||0.00|T"});
}

// No additemtempline comes first here, so the look-up must start the line itself. The quantity is
// A10's default of 2, as on the first line of a new order.
TEST_P(LinePricingTest, LookUpIntoAnEmptyListStartsALineAtTheDefaultQuantity) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    EXPECT_TRUE(order_entry::chooseLineItem(s, order, "A10"));
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_unlist", "sortorder", "it_salesid"}),
              std::vector<std::string>{"A10|2|9.00|1|JOE"});
}

// A code made of blanks is refused without touching a line, and the message names the routine that
// was called. Both calls report in order, and the lines are compared in full to notice a change in
// an unrelated field.
TEST_P(LinePricingTest, WrongArgumentsAreRefusedByName) {
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    (void)order_entry::additemtempline(s, order);
    const std::vector<std::string> before = allLineFields(s);
    EXPECT_FALSE(order_entry::filllineitemfromsku(s, order, "  "));
    order_entry::add_item_to_order(s, order, "", "Message", true);
    EXPECT_EQ(allLineFields(s), before);
    EXPECT_EQ(shownMessages(0), (std::vector<std::string>{
                                    "Invalid parameter(s).  FILLLINEITEMFROMSKU",
                                    "Invalid parameter(s).  ADD_ITEM_TO_ORDER"}));
}

QUORVANE_INSTANTIATE_ENGINES(LinePricingTest);

}  // namespace
}  // namespace quorvane::testing
