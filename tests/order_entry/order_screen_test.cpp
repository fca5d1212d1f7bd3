// The order screen through its launcher: the modes and set-up, the loading of an order, the
// listed sets and tabs, the display rules and the status words, on both engines.

#include <string>
#include <vector>

#include "order_entry/order_display.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "order_screen_fixture.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::Date;
using platform::Value;

/// The caption without its access-key mark.
std::string plain(std::string caption) {
    // Takes out every '&', wherever it stands, so "&Copy" and "Cop&y" both compare as "Copy". A
    // literal ampersand in a caption would go too, so expected captions must be written without
    // one.
    std::erase(caption, '&');
    return caption;
}

// --- modes ---------------------------------------------------------------------------------

TEST(LaunchModeTest, ModeWordsGiveKindModeAndTypeText) {
    // The expected result is a whole LaunchMode, compared with its own ==, so a case fails if the
    // kind letter, the mode, the type text or the flag differs.
    struct Case {
        const char* word;
        order_entry::LaunchMode expected;
    };
    // "add " shows that case and trailing blanks don't count, and an empty word means a new
    // standard order. ZERO and REFUND keep the type text STANDARD and differ from ADD by their
    // kind letter alone. EDIT has no type text, because the order that is loaded brings its own.
    const std::vector<Case> cases = {
        {"ADD", {'S', "ADD", "STANDARD", false}},       {"add ", {'S', "ADD", "STANDARD", false}},
        {"ZERO", {'Z', "ADD", "STANDARD", false}},      {"REFUND", {'R', "ADD", "STANDARD", false}},
        {"NO CUST QUOTE", {'Q', "ADD", "QUOTE", true}}, {"EDIT", {'S', "EDIT", "", false}},
        {"", {'S', "ADD", "STANDARD", false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order_entry::launchModeOf(c.word), c.expected) << c.word;
    }
}

// Builds a customer row by hand and checks the text made from it. The parts of the block are
// parted by "\r", not "\n", and the second address line joins the first with " - " instead of
// taking a line of its own.
TEST(AddressBlockTest, CompanyAddressCityAndForeignCountryOnTheirOwnLines) {
    platform::TableSchema schema(platform::TableDef{.name = "c",
                                                    .fields = {{"company", 'C', 30, 0},
                                                               {"addr", 'C', 30, 0},
                                                               {"addr2", 'C', 30, 0},
                                                               {"city", 'C', 20, 0},
                                                               {"state", 'C', 2, 0},
                                                               {"zipcode", 'C', 10, 0},
                                                               {"country", 'C', 20, 0}}});
    struct Case {
        std::vector<std::string> values;  // company, addr, addr2, city, state, zip, country
        std::string expected;
    };
    // An empty company takes no line, and the countries "USA", "US" and blank are dropped, while
    // "France" gets a last line. The punctuation round an empty state stays: "Paris" + ", " + "" +
    // "  " + "75001" gives a comma and three blanks before the zip.
    const std::vector<Case> cases = {
        {{"", "1 Main St", "", "Albany", "NY", "12207", "USA"}, "1 Main St\rAlbany, NY  12207"},
        {{"Acme", "1 Main St", "Suite 4", "Albany", "NY", "12207", ""},
         "Acme\r1 Main St - Suite 4\rAlbany, NY  12207"},
        {{"", "9 Rue", "", "Paris", "", "75001", "France"}, "9 Rue\rParis,   75001\rFrance"},
        {{"", "2 Elm", "", "Troy", "NY", "12180", "US"}, "2 Elm\rTroy, NY  12180"},
    };
    // Runs parallel to the values of each case, so both must keep the same order. The loop below
    // is bounded by the values, so a case may not list more than these seven.
    const char* names[] = {"company", "addr", "addr2", "city", "state", "zipcode", "country"};
    for (const Case& c : cases) {
        platform::Record row(schema);
        for (size_t i = 0; i < c.values.size(); ++i) {
            row.set(names[i], Value(c.values[i]));
        }
        EXPECT_EQ(order_entry::customerAddressBlock(row), c.expected);
    }
}

// --- set-up through the launcher -------------------------------------------------------------

/// What one opening of the screen showed.
struct Opened {
    // The cases fill this struct by position, so a member put in the middle shifts the values of
    // every case after it. The defaulted == below compares all members at once, and a new member
    // is therefore checked without further code.
    std::string cmode;
    int64_t nordernum = 0;
    char cordertype = ' ';
    char ctab = ' ';
    int64_t nparent = 0;
    std::string tabs;  // "OBR" letters of the tabs that accept clicks
    std::string mainNumber;
    std::string subNumber;
    int64_t totalOrders = 0;
    int64_t recordPosition = 0;
    bool counterShown = false;
    std::string typeWord;
    std::string statusWord;

    friend bool operator==(const Opened&, const Opened&) = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as Opened. Without it a failed comparison would print the raw bytes of the struct
// instead of readable values.
void PrintTo(const Opened& o, std::ostream* os) {
    *os << o.cmode << " #" << o.nordernum << " kind " << o.cordertype << " tab " << o.ctab
        << " parent " << o.nparent << " tabs " << o.tabs << " [" << o.mainNumber << "|"
        << o.subNumber << "] " << o.recordPosition << "/" << o.totalOrders
        << (o.counterShown ? " counter" : " no counter") << " " << o.typeWord << " "
        << o.statusWord;
}

// Copies what the tests compare out of the screen, because the screen is released before the
// comparison runs. It has to be called inside the step given to runOrderScreen().
Opened observe(OrderScreen& screen) {
    Opened o;
    o.cmode = screen.cmode;
    o.nordernum = screen.nordernum;
    o.cordertype = screen.cordertype;
    o.ctab = screen.ctab;
    o.nparent = screen.nparentordernum;
    // The first piece is wrapped in std::string so that + joins text; two bare literals can't be
    // added. The letters come in the fixed order O, B, R, which is how the expected values have to
    // be spelt.
    o.tabs = std::string(screen.ltab1enabled ? "O" : "") + (screen.ltab2enabled ? "B" : "") +
             (screen.ltab3enabled ? "R" : "");
    o.mainNumber = screen.mainNumberText();
    o.subNumber = screen.subNumberText();
    o.totalOrders = screen.totalOrders();
    o.recordPosition = screen.recordPosition();
    o.counterShown = screen.control("txtCordstmp108").visible;
    o.typeWord = screen.order().text("tmp_type");
    o.statusWord = screen.order().text("tmp_status");
    return o;
}

// Adds a set of linked orders to the order screen fixture. The orders are stored only by tests
// that call storeFamily(), so the others start without them and are free to use the same numbers.
class OrderScreenSetupTest : public OrderScreenTest {
protected:
    /// Customer 1: main orders 1001 and 1002; 1001 has back orders 01 and 02 and refund 01.
    void storeFamily() {
        // A linked order's number holds its kind, its sequence and its parent: 1010001001 is
        // 1,000,000,000 for a back order + 01 x 10,000,000 + 1001, and 2010001001 is the same with
        // 2,000,000,000 for a refund. The screen shows these as main number "1001" and sub number
        // "01".
        storeOrder(1001);
        storeOrder(1002, {}, {"A10"});
        // The link to the parent is stored in backodrnum as well as in the number, and refunds use
        // the same field. Each order gets a different item so that the linked lines can be told
        // apart by item in the grid test.
        storeOrder(1010001001, {{"odr_type", text("B")}, {"backodrnum", whole(1001)}}, {"KIT1"});
        storeOrder(1020001001, {{"odr_type", text("B")}, {"backodrnum", whole(1001)}}, {"B200"});
        storeOrder(2010001001, {{"odr_type", text("R")}, {"backodrnum", whole(1001)}}, {"A100"});
    }
};

// Opens the screen once for each case through the launcher and compares a snapshot of it, the
// messages, the bound keys and the work tables. What must hold while the screen is open is
// collected inside the step; what must be gone afterwards is checked once runOrderScreen() has
// returned.
TEST_P(OrderScreenSetupTest, ModesAndOrdersOpenTheScreenAsTheyShould) {
    storeFamily();
    struct Case {
        const char* name;
        int64_t custnum;
        const char* mode;
        int64_t ordernum;
        Opened expected;
        std::vector<std::string> messages;
    };
    // Counts belong to the tab that opens: 1020001001 is the second of the two back orders of
    // 1001, so it shows total 2, position 2, and only the "B" tab takes clicks. Order 1001 opens
    // all three tabs because it has linked orders of both kinds; 1002 has none and opens "O"
    // alone. A new order has the number and the parent -1 and hides the counter.
    const std::vector<Case> cases = {
        {"edit 0 shows the highest number, a refund, on its own tab",
         kPlainCustomer,
         "EDIT",
         0,
         {"EDIT", 2010001001, 'R', 'R', 1001, "R", "1001", "01", 1, 1, true, "REFUND", "ACTIVE"},
         {}},
        {"edit a main order with linked back orders and refunds opens every tab",
         kPlainCustomer,
         "EDIT",
         1001,
         {"EDIT", 1001, 'S', 'O', 0, "OBR", "1001", "", 2, 1, true, "STANDARD", "ACTIVE"},
         {}},
        {"edit the second main order",
         kPlainCustomer,
         "EDIT",
         1002,
         {"EDIT", 1002, 'S', 'O', 0, "O", "1002", "", 2, 2, true, "STANDARD", "ACTIVE"},
         {}},
        {"edit a back order opens only the back-order tab",
         kPlainCustomer,
         "EDIT",
         1020001001,
         {"EDIT", 1020001001, 'B', 'B', 1001, "B", "1001", "02", 2, 2, true, "BACKORDER", "ACTIVE"},
         {}},
        {"an order not listed shows the last one after its message",
         kPlainCustomer,
         "EDIT",
         777,
         {"EDIT", 2010001001, 'R', 'R', 1001, "R", "1001", "01", 1, 1, true, "REFUND", "ACTIVE"},
         {"Could not find order: 777"}},
        {"add: a new standard order on the Order tab",
         kPlainCustomer,
         "ADD",
         0,
         {"ADD", -1, 'S', 'O', -1, "O", "NEW", "", 2, 2, false, "STANDARD", "ACTIVE"},
         {}},
        {"zero value",
         kPlainCustomer,
         "ZERO",
         0,
         {"ADD", -1, 'Z', 'O', -1, "O", "NEW", "", 2, 2, false, "STANDARD", "ACTIVE"},
         {}},
        {"refund",
         kPlainCustomer,
         "REFUND",
         0,
         {"ADD", -1, 'R', 'R', -1, "R", "NEW", "", 1, 2, false, "STANDARD", "ACTIVE"},
         {}},
        {"a customer without orders: a new order, one blank line",
         kBusinessCustomer,
         "ADD",
         0,
         {"ADD", -1, 'S', 'O', -1, "O", "NEW", "", 0, 0, false, "STANDARD", "ACTIVE"},
         {}},
        {"quote without a customer",
         0,
         "NO CUST QUOTE",
         0,
         {"ADD", -1, 'Q', 'O', -1, "O", "NEW", "", 0, 0, false, "QUOTE", "ACTIVE"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Customer 0 skips the opening and locking of `cust` in customerSession(), which is the
        // state a quote without a customer starts from.
        core::Session& s = customerSession(c.custnum);
        // These live outside the step because the screen is already released when they are
        // compared. If the launcher fails, the ASSERT in runOrderScreen() leaves only that helper,
        // and `seen` keeps its empty defaults and fails the comparison below.
        Opened seen;
        std::vector<std::string> keysWhileOpen;
        std::vector<std::string> lines;
        runOrderScreen(s, c.mode, c.ordernum, [&](OrderScreen& screen) {
            seen = observe(screen);
            keysWhileOpen = s.keys.boundKeys();
            lines = lineRows(s, {"item"});
        });
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(messages(), c.messages);
        // The list is in text order, not key order, so "F12" comes before "F3". The next check
        // expects an empty list: the screen has to give back on closing each key it bound.
        EXPECT_EQ(keysWhileOpen, (std::vector<std::string>{"F12", "F3", "F6", "F7", "F8"}));
        EXPECT_EQ(s.keys.boundKeys(), std::vector<std::string>{});
        // Both work tables belong to one opening of the screen. They must be gone from the session
        // after it closes, so that a later opening builds them anew.
        EXPECT_EQ(s.area("COrdsTmp"), nullptr);
        EXPECT_EQ(s.area("ItemTemp"), nullptr);
        // A new order starts with a single line whose item is empty, ready for typing. Stored
        // lines are checked in LinesLoadWithDescriptionsAndAfterwardsTheirTotals.
        if (std::string(c.mode) != "EDIT") {
            EXPECT_EQ(lines, std::vector<std::string>{""}) << "one blank line";
        }
        finish();
    }
}

TEST_P(OrderScreenSetupTest, ANewOrderTakesTheDefaultsAndTheLastSourceKey) {
    core::Session& s = customerSession(kBusinessCustomer);
    // Has to be set before the launcher runs, since the new order picks up its source key while it
    // is being set up. KEY10 then also brings the discount of 10.00 checked below.
    s.part<order_entry::OrderEntryState>().lastAdvert = "KEY10";
    runOrderScreen(s, "ADD", 0, [&](OrderScreen& screen) {
        const order_entry::OrderState& m = screen.order();
        EXPECT_EQ(m.text("advert"), "KEY10");
        EXPECT_EQ(m.number("advtdiscount").toString(2), "10.00");
        // Catalog 5 and ship method 2 come from the `cfg` row written in SetUp(). The ...ptr
        // fields are positions in the session's lists, counted from 1: "Spring", with catalog 5,
        // stands second in catarr, so catptr is 2, and "Second day" stands second in shiparr, so
        // shipptr is 2.
        EXPECT_EQ(m.whole("catnum"), 5);
        EXPECT_EQ(m.whole("catptr"), 2);
        EXPECT_EQ(m.whole("shipvia"), 2);
        EXPECT_EQ(m.whole("shipptr"), 2);
        EXPECT_EQ(m.whole("odr_source"), 99);
        EXPECT_EQ(m.text("sales_id"), "JOE");
        EXPECT_EQ(m.text("odr_status"), "A");
        EXPECT_EQ(m.get("odr_date"), Value(Date(2024, 3, 5)));
        EXPECT_EQ(m.number("gftwrapchg").toString(2), "3.00");
        EXPECT_EQ(m.number("taxrate").toString(3), "8.000");
        // A new order has no number of its own yet and carries -1, the same value that `nordernum`
        // shows in the ADD cases above.
        EXPECT_EQ(m.whole("ordernum"), -1);
        // This customer has a company, a state and a zip but no street or city. An empty address
        // line is kept, hence the two "\r" in a row, while an empty company would take no line at
        // all.
        EXPECT_EQ(m.text("tmpcustinfo"), "Acme Supply\r\r, NY  10001");
        EXPECT_TRUE(screen.control("pgOrder").enabled);
        EXPECT_FALSE(screen.control("pgBackorder").enabled);
        EXPECT_FALSE(screen.control("cmgCancelodrbtn89").enabled);
        EXPECT_FALSE(screen.control("cmgTop_btn83").enabled);
    });
    finish();
}

// Opens without any customer row standing in `cust`. The flag marks the order as such a quote, and
// the customer number, name and address block must come out as 0 and empty, not as leftovers of
// another customer.
TEST_P(OrderScreenSetupTest, AQuoteHasNoCustomer) {
    core::Session& s = customerSession(0);
    runOrderScreen(s, "NO CUST QUOTE", 0, [&](OrderScreen& screen) {
        EXPECT_TRUE(screen.order().flag("no_cust_quote"));
        EXPECT_EQ(screen.order().text("lastname"), "");
        EXPECT_EQ(screen.order().whole("custnum"), 0);
        EXPECT_EQ(screen.order().text("tmpcustinfo"), "");
    });
    finish();
}

TEST_P(OrderScreenSetupTest, TabsListTheirOrdersNumberedInNumberOrder) {
    storeFamily();
    core::Session& s = customerSession();
    runOrderScreen(s, "EDIT", 1001, [&](OrderScreen& screen) {
        // Lists one tab and returns its rows as "number:recnum" followed by the total and the
        // order the table is left on. The same open screen serves all four calls, so each call
        // also shows that the filter of the one before is fully replaced.
        auto listed = [&](int64_t number, char tab) {
            screen.setfilteron_cordstmp(number, tab, true);
            std::string out;
            platform::Table& cords = *s.area("COrdsTmp");
            // The walk moves the work table that the screen itself uses. Its position is kept and
            // put back so that the "at" part reports where setfilteron_cordstmp() left it, not the
            // end of the table.
            const auto kept = cords.position();
            for (cords.goTop(); !cords.eof(); cords.skip()) {
                out += std::to_string(platform::integerOf(cords.get("ordernum"))) + ":" +
                       std::to_string(platform::integerOf(cords.get("recnum"))) + " ";
            }
            cords.restore(kept);
            return out + "total " + std::to_string(screen.totalOrders()) + " at " +
                   std::to_string(platform::integerOf(cords.get("ordernum")));
        };
        // recnum starts again at 1 in each tab and follows the order numbers. Asked for 1001, the
        // back-order tab stands on its first row, as 1001 isn't one of its own; asked for 1002,
        // the Order tab stands on 1002 itself. With nothing listed, the order number reads as 0.
        EXPECT_EQ(listed(1001, 'B'), "1010001001:1 1020001001:2 total 2 at 1010001001");
        EXPECT_EQ(listed(1001, 'R'), "2010001001:1 total 1 at 2010001001");
        EXPECT_EQ(listed(1002, 'O'), "1001:1 1002:2 total 2 at 1002");
        EXPECT_EQ(listed(1002, 'B'), "total 0 at 0");
    });
    finish();
}

TEST_P(OrderScreenSetupTest, LinkedLinesAreDrawnByTheirOrdersKindAndState) {
    storeFamily();
    // Adds a third back order with status "D", which the display rules show as CANCELLED. Its line
    // is expected in a colour of its own and in italics, unlike the two active back orders.
    storeOrder(1030001001,
               {{"odr_type", text("B")}, {"backodrnum", whole(1001)}, {"odr_status", text("D")}},
               {"C1"});
    core::Session& s = customerSession();
    runOrderScreen(s, "EDIT", 1001, [&](OrderScreen& screen) {
        EXPECT_TRUE(screen.linkedGridShown);
        EXPECT_TRUE(screen.control("grdLinkItem").visible);
        std::vector<std::string> looks;
        platform::Table& linked = *s.area("LinkTemp");
        for (linked.goTop(); !linked.eof(); linked.skip()) {
            const order_entry::LinkedLineLook look = order_entry::linkedLineLook(linked.record());
            looks.push_back(platform::rtrim(linked.get("item").text()) + " " +
                            std::to_string(look.colour) + (look.italic ? " italic" : ""));
        }
        // The lines follow the numbers of their orders, so the back orders 01, 02 and 03 come
        // before the refund. Active back-order lines share one colour and the refund line has
        // another.
        EXPECT_EQ(looks, (std::vector<std::string>{"KIT1 65535", "B200 65535", "C1 8421504 italic",
                                                   "A100 150"}));
    });
    finish();
}

// --- loading an order -----------------------------------------------------------------------

TEST_P(OrderScreenSetupTest, LoadingAnOrderSetsItsWordsCouponAndShipTo) {
    // Gives the method key "V" a name to show, so that an order stored with mop "V" reads "VISA".
    // An order without a method shows "None".
    appendRow(data(), "pmtmthds", {{"pmtmethod", text("VISA")}, {"methodkey", text("V")}});
    struct Case {
        const char* name;
        Fields fields;
        std::string typeWord;
        std::string mop;
        std::string shippingTip;
        const char* couponPct;
        bool freeShip;
        const char* advtdiscount;
        int64_t shiptocust;
        std::string shipToStart;
        std::vector<std::string> messages;
    };
    // Each case stores its fields on an otherwise plain order and lists what loading makes of
    // them. A coupon that isn't on file gives no discount and no message, whereas a missing
    // ship-to customer gives an error and sets shiptocust back from 99 to 0.
    const std::vector<Case> cases = {
        {"plain", {}, "STANDARD", "None", "", "0.00", false, "0.00", 0, "", {}},
        {"paid by card, source key, percent coupon",
         {{"mop", text("V")}, {"advert", text("KEY10")}, {"couponcode", text("PCT10")}},
         "STANDARD",
         "VISA",
         "",
         "10.00",
         false,
         "10.00",
         0,
         "",
         {}},
        {"free-shipping coupon",
         {{"couponcode", text("SHIPFREE")}},
         "STANDARD",
         "None",
         "Shipping was determined by the coupon",
         "0.00",
         true,
         "0.00",
         0,
         "",
         {}},
        {"a coupon no longer on file",
         {{"couponcode", text("GONE")}},
         "STANDARD",
         "None",
         "",
         "0.00",
         false,
         "0.00",
         0,
         "",
         {}},
        {"zero value",
         {{"odr_type", text("Z")}},
         "ZERO VALUE",
         "None",
         "",
         "0.00",
         false,
         "0.00",
         0,
         "",
         {}},
        {"ship-to customer",
         {{"shiptocust", whole(5)}},
         "STANDARD",
         "None",
         "",
         "0.00",
         false,
         "0.00",
         5,
         "5 - Pat Buyer",
         {}},
        {"ship-to customer missing",
         {{"shiptocust", whole(99)}},
         "STANDARD",
         "None",
         "",
         "0.00",
         false,
         "0.00",
         0,
         "",
         {"Error 304 - Ship to customer not found in customer table!"}},
    };
    // Raised before each use, so the cases run on orders 3001 to 3007. Every case needs a new
    // number because the orders of earlier cases stay in the data set.
    int64_t ordernum = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeOrder(++ordernum, c.fields);
        core::Session& s = customerSession();
        runOrderScreen(s, "EDIT", ordernum, [&](OrderScreen& screen) {
            const order_entry::OrderState& m = screen.order();
            EXPECT_EQ(m.text("tmp_type"), c.typeWord);
            EXPECT_EQ(m.text("tmpmop"), c.mop);
            EXPECT_EQ(screen.control("txtShipping57").toolTip, c.shippingTip);
            EXPECT_EQ(m.number("vn_coupon_item_disc_pct").toString(2), c.couponPct);
            EXPECT_EQ(m.flag("vl_coupon_free_ship"), c.freeShip);
            EXPECT_EQ(m.number("advtdiscount").toString(2), c.advtdiscount);
            EXPECT_EQ(m.whole("shiptocust"), c.shiptocust);
            // Compares only as much of the text as the case gives. An empty shipToStart therefore
            // matches any text, and only the case that names "5 - Pat Buyer" looks at the
            // contents.
            EXPECT_EQ(m.text("tmpshipcustinfo").substr(0, c.shipToStart.size()), c.shipToStart);
            // Loading fills many fields of the order, and none of that may count as a change made
            // by the user.
            EXPECT_FALSE(m.flag("dirtydata"));
            EXPECT_EQ(m.whole("shipptr"), 2);
            EXPECT_EQ(m.whole("catptr"), 2);
            // srcarr has two entries in customerSession(), so 3 is one past its end: the pointer
            // of a source that the list doesn't hold.
            EXPECT_EQ(m.whole("srcptr"), 3) << "order source 0 is not in the list";
        });
        // The messages of an opening: each case's own, shown twice (launcher, screen) at most.
        std::vector<std::string> shown = messages();
        // std::unique drops only equal neighbours, which suits a message repeated directly after
        // itself. Two different messages would both stay and fail the comparison.
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        EXPECT_EQ(shown, c.messages);
        finish();
    }
}

// The description isn't stored with the line by storeOrder(), so it has to be looked up by item.
// An item that isn't found keeps its line and its total of 10.00 and shows the notice in place of
// a description.
TEST_P(OrderScreenSetupTest, LinesLoadWithDescriptionsAndAfterwardsTheirTotals) {
    storeOrder(1001, {}, {"A100", "NOPE"});
    core::Session& s = customerSession();
    runOrderScreen(s, "EDIT", 1001, [&](OrderScreen&) {
        EXPECT_EQ(lineRows(s, {"item", "desc", "itemtotal"}),
                  (std::vector<std::string>{
                      "A100|Blue mug|10.00",
                      "NOPE|" + std::string(order_entry::kSkuNotFoundText) + "|10.00"}));
    });
    finish();
}

// --- F8 ----------------------------------------------------------------------------------

TEST_P(OrderScreenSetupTest, F8RefusesSettledCompletedAndArchivedOrdersInThatOrder) {
    struct Case {
        Fields fields;
        std::vector<std::string> messages;
        int lines;
    };
    // Each refused case drops the flag that decided the one before, which proves the order
    // settled, completed, archived. With no flag set, F8 adds a line to the stored one and gives
    // 2; a refusal leaves 1.
    const std::vector<Case> cases = {
        {{}, {}, 2},
        {{{"settled", yes()}, {"completed", yes()}, {"archived", yes()}},
         {"Unable to add an item to a settled order."},
         1},
        {{{"completed", yes()}, {"archived", yes()}},
         {"Unable to add an item to a completed order."},
         1},
        {{{"archived", yes()}}, {"Unable to add an item to an archived order."}, 1},
    };
    for (const Case& c : cases) {
        // The distance from the start of the vector is the index of the case, giving orders 1001
        // to 1004. This works only while `c` is a reference into `cases`; a copy would have an
        // address elsewhere.
        storeOrder(1001 + static_cast<int64_t>(&c - cases.data()));
        core::Session& s = customerSession();
        runOrderScreen(s, "EDIT", 1001 + static_cast<int64_t>(&c - cases.data()),
                       [&](OrderScreen& screen) {
                           for (const auto& [name, value] : c.fields) {
                               // The flags are set on the loaded order, not in the stored row, so
                               // the refusal comes from the order as the screen holds it at the
                               // moment the key is pressed.
                               screen.order().set(name, value);
                           }
                           ui().clear();
                           // The key counts as handled even when the line is refused, so the
                           // result is true in all cases and the message and line count tell them
                           // apart.
                           EXPECT_TRUE(s.keys.trigger("F8"));
                           EXPECT_EQ(messages(), c.messages);
                           EXPECT_EQ(static_cast<int>(lineRows(s, {"item"}).size()), c.lines);
                       });
        finish();
    }
}

// --- display rules --------------------------------------------------------------------------

/// One display case: fields put into the shown order 1002, the status word and colour
/// expected, controls expected to take input or not, captions.
using Fields = std::vector<std::pair<std::string, platform::Value>>;

// Filled by position, and a case may stop early: members left out take their defaults, so "on
// hold" checks only the word, the grey colour and the navigator. To set `supervisor`, a case must
// spell out the empty lists before it.
struct DisplayCase {
    const char* name;
    Fields fields;
    std::string status;
    int colour = order_entry::kStatusGrey;
    std::vector<std::string> takingInput;
    std::vector<std::string> notTakingInput;
    std::vector<std::pair<std::string, std::string>> captions;
    std::vector<std::string> hidden;
    bool supervisor = false;
    bool viewOnly = false;
};

// Adds nothing to its base, but gives the display tests a suite name of their own, which needs its
// own line at the end of the file to be run.
class OrderScreenDisplayTest : public OrderScreenTest {};

TEST_P(OrderScreenDisplayTest, OrderStatesGiveStatusWordControlsAndCaptions) {
    // A new order in these tests is dated 5 March 2024, and these two dates lie on either side of
    // it. As a hold date, 20 March gives ON HOLD and 1 March is past and leaves the order ACTIVE.
    const Value later(Date(2024, 3, 20));
    const Value earlier(Date(2024, 3, 1));
    // Several cases set two states at once to show which word wins: pending beats a hold date,
    // archived beats cancelled, completed shows although the card processor has settled, and view
    // only beats cancelled. A printed order is locked unless the user is a supervisor or the order
    // has prteditok. A cancelled order keeps its cancel button, which then reads "Activate Order".
    const std::vector<DisplayCase> cases = {
        {"active",
         {},
         "ACTIVE",
         order_entry::kStatusGrey,
         {"txtQuanto47", "txtOdr_date", "cmgSavebtn90", "cmgCancelodrbtn89", "cmgHoldbtn88",
          "cmgCopybtn98", "cmgProcessbtn58"},
         {"txtItem46", "cmgItembtn62"},
         {{"cmgProcessbtn58", "Process Payments"},
          {"cmgCancelodrbtn89", "Cancel Order"},
          {"cmgGiftmessgbtn", "Gift Msg"}},
         {"E_order_label"}},
        {"paid",
         {{"paynum", whole(7)}},
         "ACTIVE",
         order_entry::kStatusGrey,
         {},
         {},
         {{"cmgProcessbtn58", "Reprocess Pymts"}}},
        {"cancelled",
         {{"odr_status", text("D")}},
         "CANCELLED",
         order_entry::kStatusGrey,
         {"cmgCancelodrbtn89", "cmgSavebtn90"},
         {"txtQuanto47", "txtOdr_date", "cmgProcessbtn58", "cmgGiftmessgbtn", "cmgCommbtn65"},
         {{"cmgCancelodrbtn89", "Activate Order"}, {"cmgGiftmessgbtn", "Add"}}},
        {"pending hold beats on hold",
         {{"pending", yes()}, {"holduntil", later}},
         "PENDING HOLD",
         order_entry::kStatusPendingRed,
         {"cmgHoldbtn88"},
         {},
         {}},
        {"on hold", {{"holduntil", later}}, "ON HOLD"},
        {"hold date past", {{"holduntil", earlier}}, "ACTIVE"},
        {"archived and cancelled", {{"archived", yes()}, {"odr_status", text("D")}}, "ARCHIVED"},
        {"completed", {{"completed", yes()}}, "COMPLETED"},
        {"shipped",
         {{"fxshipdate", earlier}},
         "SHIPPED",
         order_entry::kStatusGrey,
         {"cmgSavebtn90", "Line_Notes"},
         {"txtQuanto47", "txtAdvert44", "cmgAdvertbtn61", "cboSrcptr45", "cmgCancelodrbtn89",
          "cboShipptr53", "cboCatptr54", "cmgShiptobtn"}},
        {"tracking number", {{"shiptrack", text("1Z999")}}, "SHIPPED"},
        {"exported", {{"exp_batch", whole(12)}}, "EXPORTED"},
        {"printed, user not a supervisor: locked",
         {{"psprtdate", earlier}},
         "PRINTED",
         order_entry::kStatusGrey,
         {"txtAdvert44", "cmgCancelodrbtn89", "cboCatptr54"},
         {"txtQuanto47", "txtOdr_date", "txtShipping57", "cmgShiptobtn", "cmgGiftmessgbtn",
          "cboShipptr53", "Tax_chk"}},
        {"printed, supervisor: open",
         {{"psprtdate", earlier}},
         "PRINTED",
         order_entry::kStatusGrey,
         {"txtQuanto47", "txtOdr_date", "cboShipptr53"},
         {},
         {},
         {},
         true},
        {"printed, edits allowed on the order",
         {{"psprtdate", earlier}, {"prteditok", yes()}},
         "PRINTED",
         order_entry::kStatusGrey,
         {"txtQuanto47", "cmgShiptobtn"},
         {}},
        {"settled",
         {{"settled", yes()}},
         "SETTLED",
         order_entry::kStatusGrey,
         {},
         {"txtQuanto47", "txtAdvert44", "cmgCancelodrbtn89"}},
        {"processed", {{"processed", yes()}}, "PROCESSED"},
        {"view only",
         {{"odr_status", text("D")}},
         "VIEW ONLY",
         order_entry::kStatusGrey,
         {},
         {},
         {},
         {},
         false,
         true},
        {"card-processor settled",
         {{"icvsettled", yes()}},
         "ACTIVE",
         order_entry::kStatusGrey,
         {"cmgSavebtn90", "cmgUndobtn91", "cmgHoldbtn88", "cboShipptr53", "cboCatptr54",
          "cmgFdxnosbtn110", "cmgShiptobtn", "cmgProcessbtn58"},
         {"txtQuanto47", "txtOdr_date", "cmgCancelodrbtn89", "Tax_chk", "cmgCopybtn98"},
         {{"cmgProcessbtn58", "Reprocess Pymts"}, {"cmgCancelodrbtn89", "Cancel Order"}}},
        {"card-processor settled and completed",
         {{"icvsettled", yes()}, {"completed", yes()}},
         "COMPLETED",
         order_entry::kStatusGrey,
         {"cmgShiptobtn"},
         {"cmgSavebtn90", "cmgUndobtn91", "cboShipptr53", "Percent_Discount"}},
        {"empty parent",
         {{"odr_type", text("E")}, {"odr_status", text("E")}},
         "",
         order_entry::kStatusGrey,
         {},
         {"txtQuanto47", "cmgSavebtn90", "cmgCancelodrbtn89", "cmgHoldbtn88", "cmdDetails"},
         {},
         {"txtM_tmp_st", "txtAdvert44", "cboShipptr53", "txtM_odr_to72", "cmgProcessbtn58",
          "Tax_chk", "chkNoshpcost56", "edtGiftmsg"}},
    };
    // Order 1001 is there only to give 1002 a neighbour for the navigator. The cases change the
    // loaded order and not the stored rows, so one pair of orders serves them all.
    storeOrder(1001);
    storeOrder(1002);
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = customerSession();
        // These two settings belong to the session and not to the order, so they are set before
        // the launcher runs. They are written in every case, also when false, so that no case
        // depends on the one before.
        s.login.g_is_supervisor = c.supervisor;
        s.setMemvar("glvieworder", Value(c.viewOnly));
        runOrderScreen(s, "EDIT", 1002, [&](OrderScreen& screen) {
            for (const auto& [name, value] : c.fields) {
                screen.order().set(name, value);
            }
            // The fields above were put straight into the order, after the opening had already
            // worked out the display. This call applies the rules again to the changed order.
            screen.updatedisplay();
            EXPECT_EQ(screen.order().text("tmp_status"), c.status);
            EXPECT_EQ(screen.statusBackColour, c.colour);
            for (const std::string& name : c.takingInput) {
                EXPECT_TRUE(screen.takesInput(name)) << name;
            }
            for (const std::string& name : c.notTakingInput) {
                EXPECT_FALSE(screen.takesInput(name)) << name;
            }
            for (const auto& [name, caption] : c.captions) {
                EXPECT_EQ(plain(screen.control(name).caption), caption) << name;
            }
            for (const std::string& name : c.hidden) {
                EXPECT_FALSE(screen.control(name).visible) << name;
            }
            // Tied to the name of the case in the table: if that name is changed there and not
            // here, these two checks are skipped without a failure.
            if (std::string(c.name) == "empty parent") {
                EXPECT_TRUE(screen.control("E_order_label").visible);
                EXPECT_EQ(screen.control("E_order_label").caption, order_entry::kEmptyParentNotice);
            }
            // The navigator: 1002 is the last of two main orders.
            EXPECT_TRUE(screen.control("cmgTop_btn83").enabled);
            // Checked for every state, including view only and the empty parent: moving between
            // orders depends on the place in the list and not on the state of the order shown.
            EXPECT_TRUE(screen.control("cmgPrev_btn84").enabled);
            EXPECT_FALSE(screen.control("cmgNext_btn85").enabled);
            EXPECT_FALSE(screen.control("cmgEnd_btn86").enabled);
        });
        finish();
    }
}

// Opens one order of each kind and checks which controls its tab shows. Released and zero-value
// back orders keep odr_type "B"; the flags stored with them change the type word, and release also
// hides the back-order box and its labels.
TEST_P(OrderScreenDisplayTest, TabsShowTheirOwnControls) {
    storeOrder(1001);
    storeOrder(1010001001, {{"odr_type", text("B")}, {"backodrnum", whole(1001)}});
    storeOrder(1020001001,
               {{"odr_type", text("B")}, {"backodrnum", whole(1001)}, {"released", yes()}});
    storeOrder(1030001001,
               {{"odr_type", text("B")}, {"backodrnum", whole(1001)}, {"zerovalue", yes()}});
    storeOrder(2010001001, {{"odr_type", text("R")}, {"backodrnum", whole(1001)}});
    struct Case {
        int64_t ordernum;
        std::string recordLabel;
        std::string typeWord;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
        std::string firstDelete;
        bool newEnabled;
        bool holdEnabled;
    };
    // The linked grid and the source list show on the main order and not on the plain back order.
    // New and Copy work only from a main order. On a refund the second delete button is hidden and
    // the first one reads "Delete" instead of "Typo".
    const std::vector<Case> cases = {
        {1001,
         "Record:",
         "STANDARD",
         {"cmgShiptobtn", "cboSrcptr45", "chkBackorderd96", "cboShipptr53", "grdLinkItem",
          "cmgDeleteitembutton64.Command2"},
         {},
         "Typo",
         true,
         true},
        {1010001001,
         "Backorder Record:",
         "BACKORDER",
         {"cmgShiptobtn", "txtAdvert44", "chkBackorderd96", "lblB_o_39", "cboShipptr53"},
         {"cboSrcptr45", "grdLinkItem"},
         "Typo",
         false,
         true},
        {1020001001,
         "Backorder Record:",
         "RELEASED (B/O)",
         {"cmgShiptobtn"},
         {"chkBackorderd96", "lblB_o_39", "lblSCH_o_39"},
         "Typo",
         false,
         true},
        {1030001001,
         "Backorder Record:",
         "ZV-BACKORDER",
         {"chkBackorderd96"},
         {},
         "Typo",
         false,
         true},
        {2010001001,
         "Refund Record:",
         "REFUND",
         {"chkNoshpcost56"},
         {"cmgShiptobtn", "edtTmpshipcustinfo", "cmgGiftmessgbtn", "txtAdvert44", "cboSrcptr45",
          "cmgGcnumbtn112", "cmgCsbtn114", "chkBackorderd96", "cboShipptr53", "cboCatptr54",
          "txtM_fxship60", "Label1", "cmgDeleteitembutton64.Command2"},
         "Delete",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordernum);
        core::Session& s = customerSession();
        runOrderScreen(s, "EDIT", c.ordernum, [&](OrderScreen& screen) {
            screen.refresh();
            EXPECT_EQ(screen.control("lblRecord_24").caption, c.recordLabel);
            EXPECT_EQ(screen.order().text("tmp_type"), c.typeWord);
            for (const std::string& name : c.shown) {
                EXPECT_TRUE(screen.control(name).visible) << name;
            }
            for (const std::string& name : c.hidden) {
                EXPECT_FALSE(screen.control(name).visible) << name;
            }
            // A dotted name reaches a single button inside a button group, here the first of the
            // delete buttons.
            EXPECT_EQ(screen.control("cmgDeleteitembutton64.Command1").caption, c.firstDelete);
            EXPECT_EQ(screen.control("cmgAddbtn87").enabled, c.newEnabled);
            EXPECT_EQ(screen.control("cmgCopybtn98").enabled, c.newEnabled);
            EXPECT_EQ(screen.control("cmgHoldbtn88").enabled, c.holdEnabled)
                << "edit mode enables Hold on every tab";
        });
        finish();
    }
}

TEST_P(OrderScreenDisplayTest, DataSetSettingsChangeTheLocksCouponsAndMenuBars) {
    struct Case {
        const char* name;
        Fields datacfg;
        bool shipToOnShipped;
        bool couponShown;
        std::string bar10;
        char bar10Kind;
    };
    const std::vector<Case> cases = {
        {"defaults", {}, false, false, "Print Packing Slip", 'P'},
        {"edit authorised orders", {{"editorder", yes()}}, true, false, "Print Packing Slip", 'P'},
        {"coupons and pick tickets",
         {{"usecoupons", yes()}, {"pckslptype", text("PICK")}},
         false,
         true,
         "Print Picking Ticket",
         'T'},
    };
    // The order is stored as shipped because that is the state in which the ship-to button is
    // locked by default. Only then can the `editorder` setting be seen to open it.
    storeOrder(1001, {{"fxshipdate", Value(Date(2024, 3, 2))}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts all three settings back before each case, as the data set outlives a case.
        // Otherwise `editorder` from the second case would still be on in the third, where the
        // ship-to button is expected to be locked.
        setDatacfg(
            {{"editorder", Value(false)}, {"usecoupons", Value(false)}, {"pckslptype", text("")}});
        setDatacfg(c.datacfg);
        // The session starts only after the settings are written, so that the opening of the data
        // set and the screen work with the values of this case.
        core::Session& s = customerSession();
        runOrderScreen(s, "EDIT", 1001, [&](OrderScreen& screen) {
            EXPECT_EQ(screen.takesInput("cmgShiptobtn"), c.shipToOnShipped);
            // Line notes stay open on a shipped order under all of the settings, unlike the
            // ship-to button checked above.
            EXPECT_EQ(screen.takesInput("Line_Notes"), true);
            EXPECT_EQ(screen.control("CouponCode_txt").visible, c.couponShown);
            EXPECT_EQ(screen.control("coupon_lbl").visible, c.couponShown);
            // The caption and the kind letter of bar 10 must change together: "Print Packing Slip"
            // goes with 'P', and pckslptype "PICK" gives "Print Picking Ticket" with 'T'.
            EXPECT_EQ(plain(screen.processBars[10].caption), c.bar10);
            EXPECT_EQ(screen.processBar10Kind, c.bar10Kind);
            EXPECT_EQ(plain(screen.processBars[2].caption), "Cancel Current Order");
        });
        finish();
    }
}

}  // namespace

// TEST_P bodies don't run until their suite is instantiated, so each new fixture class with such
// tests needs a line here. LaunchModeTest and AddressBlockTest are plain TESTs that open no data
// set, so they run once and not per engine.
QUORVANE_INSTANTIATE_ENGINES(OrderScreenSetupTest);
QUORVANE_INSTANTIATE_ENGINES(OrderScreenDisplayTest);

}  // namespace quorvane::testing
