/*
 * Checks the steps that prepare one order for printing: the check digit, the printed lines, the
 * address blocks, the customer lock, the drop-ship test and the print stamps. The line tests store
 * an order, its lines and its SKUs, hand the stored order row to `UpdateItemLotTable` and read
 * what it left in the session's `itemp` area. Several tests run a table of cases, each in a
 * session from `start` that `finish` ends, while the stored rows carry over from case to case. A
 * case that depends on changed data therefore has to reset it first.
 */
#include "printing/print_order.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

// Odd and even mean positions counted from 1, not values: `010000000` has its 1 at position 2,
// where it weighs 1. The result is what brings the sum up to the next multiple of ten, so 95 gives
// 5 and 171 gives 9. A sum that is already a multiple, such as 0, gives 0 and not 10. A short code
// is weighed as far as it goes.
TEST(CheckDigitTest, WeighsOddDigitsThreeAndEvenDigitsOne) {
    struct Case {
        const char* code;
        const char* digit;
    };
    const std::vector<Case> cases = {
        {"123456789", "5"},      // weighted sum 95
        {"000000000", "0"},      // sum 0
        {"100000000", "7"},      // 3
        {"010000000", "9"},      // 1
        {"1234567890123", "5"},  // only the first nine digits count
        {"12", "5"},             // 3 + 2
        {"", "0"},
        {"999999999", "9"},  // 5 * 27 + 4 * 9 = 171
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckDigit(c.code), c.digit) << c.code;
    }
}

class PrintOrderTest : public testing::DataSetScreenTest {
protected:
    // `client` goes into `versioncode`, which the tests use to switch on client-specific printing;
    // 0 serves as the ordinary case. `datacfg` is opened here, so a test that needs other settings
    // writes its row before calling this.
    core::Session& start(int client = 0) {
        core::Session& s = begin();
        s.startup.versioncode = client;
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        return s;
    }
    void addOrder(int64_t ordernum, std::vector<std::pair<std::string, Value>> fields = {}) {
        fields.emplace_back("ordernum", Value(ordernum));
        // Customer 7 is added only if the test names no customer, so the field does not appear
        // twice in the row.
        if (std::none_of(fields.begin(), fields.end(),
                         [](const auto& f) { return f.first == "custnum"; })) {
            fields.emplace_back("custnum", Value(int64_t{7}));
        }
        appendRow(data(), "orders", fields);
    }
    // The counter gives each line its own item number, across orders too, and the number is
    // returned so that a test can find the line again or tie other rows to it. The price is 5 per
    // piece: a quantity of 4 has a total of 20.
    int64_t addLine(int64_t ordernum, const std::string& item, int64_t qty,
                    std::vector<std::pair<std::string, Value>> fields = {}) {
        fields.emplace_back("itemnum", Value(++m_itemnum));
        fields.emplace_back("ordernum", Value(ordernum));
        fields.emplace_back("item", Value(item));
        fields.emplace_back("quanto", Value(qty));
        fields.emplace_back("it_unlist", Value(Decimal(5)));
        fields.emplace_back("it_total", Value(Decimal(5 * qty)));
        appendRow(data(), "items", fields);
        return m_itemnum;
    }
    // Item and SKU get the same code, so a test can use one name in order lines, `itemlots` and
    // `bom`. Extra fields such as `setsku` go to the `skumast` row.
    void addSku(const std::string& sku, const std::string& desc,
                std::vector<std::pair<std::string, Value>> fields = {}) {
        appendRow(data(), "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
        fields.emplace_back("sku", Value(sku));
        fields.emplace_back("defaultdsc", Value(desc));
        appendRow(data(), "skumast", fields);
    }
    // The row is a copy of what is stored at the time of the call, so a test that changes the
    // order has to read it again. After a miss the test has already failed, and the returned
    // record only lets the function end.
    Record orderRow(int64_t ordernum) {
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->record();
            }
        }
        ADD_FAILURE() << "no order " << ordernum;
        return orders->record();
    }
    int64_t storedGroup(int64_t itemnum) {
        auto items = data().open(*m_registry.find("items"), "items_read");
        for (items->goTop(); !items->eof(); items->skip()) {
            if (items->get("itemnum").integer() == itemnum) {
                return items->get("sa_group").integer();
            }
        }
        // This cannot be mistaken for a group: ungrouped lines show 0, and ship-alone groups start
        // at 1.
        return -1;
    }
    // Values are held without trailing blanks and the price as text with two decimals, so
    // expectations can be written as plain strings.
    struct Line {
        std::string item;
        int64_t quanto;
        std::string status;
        std::string statline;
        std::string price;
    };
    std::vector<Line> itempLines(core::Session& s) {
        std::vector<Line> lines;
        Table* itemp = s.area("itemp");
        EXPECT_NE(itemp, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so the check above
        // reports the missing area and this leaves before it is used.
        if (itemp == nullptr) {
            return lines;
        }
        for (itemp->goTop(); !itemp->eof(); itemp->skip()) {
            lines.push_back({platform::rtrim(itemp->get("item").text()),
                             itemp->get("quanto").integer(),
                             platform::rtrim(itemp->get("status").text()),
                             platform::rtrim(itemp->get("statline").text()),
                             platform::decimalOf(itemp->get("it_unlist")).toString(2)});
        }
        return lines;
    }
    // Joins the lines into one text such as `OWN,WAITING/B`, so a single comparison covers the
    // items, their status and their order. The order's own lines have a blank status and show the
    // item alone.
    static std::string itemsOf(const std::vector<Line>& lines) {
        std::string text;
        for (const Line& line : lines) {
            text += (text.empty() ? "" : ",") + line.item +
                    (line.status.empty() ? "" : "/" + line.status);
        }
        return text;
    }

    // GoogleTest makes a new fixture object for each test, so the first line of a test has item
    // number 1, and the count goes on over the sessions of that test.
    int64_t m_itemnum = 0;
};

// A back order's family: its main order (shipped), a sister back order printed in a batch
// and one still waiting; a cancelled and a refund member are left out.
TEST_P(PrintOrderTest, PackingSlipsListTheRelatedLinesOfTheFamily) {
    for (const char* sku : {"OWN", "SHIPPED", "PRINTED", "WAITING", "CANCELLED", "REFUND"}) {
        addSku(sku, std::string("desc ") + sku);
    }
    // The ship date puts the lines of 100 among those already shipped. The other orders point to
    // 100 by `backodrnum`, which makes them one family.
    addOrder(100, {{"fxshipdate", Value(platform::Date(2024, 3, 1))}});
    addOrder(101, {{"odr_type", Value("B")}, {"backodrnum", Value(int64_t{100})}});
    // Order 102 has a batch number and a print date but no ship date, which puts its line among
    // those shipped separately.
    addOrder(102, {{"odr_type", Value("B")},
                   {"backodrnum", Value(int64_t{100})},
                   {"psbatchnum", Value(int64_t{4})},
                   {"psprtdate", Value(platform::Date(2024, 3, 2))}});
    addOrder(103, {{"odr_type", Value("B")}, {"backodrnum", Value(int64_t{100})}});
    // Order 104 drops out by its `odr_status` and 105 by its `odr_type`. Their lines carry no mark
    // of their own, so the exclusion is decided on the order.
    addOrder(104, {{"odr_type", Value("B")},
                   {"backodrnum", Value(int64_t{100})},
                   {"odr_status", Value("D")}});
    addOrder(105, {{"odr_type", Value("R")}, {"backodrnum", Value(int64_t{100})}});
    addLine(100, "SHIPPED", 1);
    addLine(101, "OWN", 2);
    addLine(102, "PRINTED", 1);
    addLine(103, "WAITING", 3, {{"backorderd", Value(true)}});
    // Order 103 itself is listed, but this line has status D and is not, so WAITING appears only
    // once in the expected text.
    addLine(103, "WAITING", 1, {{"it_status", Value("D")}});
    addLine(104, "CANCELLED", 1);
    addLine(105, "REFUND", 1);

    struct Case {
        const char* name;
        const char* mode;
        bool incShipped;
        int client;
        std::string items;
    };
    // The sections follow a fixed order: own lines, back-ordered, printed, shipped. The last two
    // need `ps_incshpd`, while the back-ordered one depends on the mode and the client.
    const std::vector<Case> cases = {
        {"PICK prints the order's own lines only", "PICK", false, 0, "OWN"},
        {"PACK adds the back-ordered related lines", "PACK", false, 0, "OWN,WAITING/B"},
        {"PACK with ps_incshpd adds every section", "PACK", true, 0,
         "OWN,WAITING/B,PRINTED/P,SHIPPED/S"},
        {"client 53 adds them in PICK too", "PICK", false, 53, "OWN,WAITING/B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own `ps_incshpd`, so the settings row is replaced; otherwise the rows
        // of earlier cases would pile up in front of it. This comes before `start`, which opens
        // the table.
        emptyTable("datacfg");
        appendRow(data(), "datacfg", {{"ps_incshpd", Value(c.incShipped)}});
        core::Session& s = start(c.client);
        bool banner = false;
        // The order printed is the back order 101, not the main order, so its relatives have to be
        // found through the `backodrnum` 100 that they share.
        ASSERT_EQ(UpdateItemLotTable(s, orderRow(101), c.mode, banner), 0);
        const std::vector<Line> lines = itempLines(s);
        EXPECT_EQ(itemsOf(lines), c.items);
        for (const Line& line : lines) {
            if (line.status == "S") {
                EXPECT_EQ(line.statline, "Items already shipped:");
            } else if (line.status == "P") {
                EXPECT_EQ(line.statline, "Items shipped separately:");
            } else if (line.status == "B") {
                EXPECT_EQ(line.statline, "Back ordered items:");
                // Waiting lines are stored with price 5 like the others but show 0.00, while the
                // order's own lines keep their price.
                EXPECT_EQ(line.price, "0.00");
            } else {
                EXPECT_EQ(line.statline, "Items included in this shipment:");
                EXPECT_EQ(line.price, "5.00");
            }
        }
        finish();
    }
}

// A set of two components (2 and 3 per set) on a line of 4: components of 8 and 12 at
// price 0 in PICK; the set stays whole in PACK; client 53 keeps the set line before them.
TEST_P(PrintOrderTest, SetsExplodeIntoTheirComponents) {
    addSku("KIT", "The kit", {{"setsku", Value(true)}});
    addSku("PART1", "Part one");
    addSku("PART2", "Part two");
    appendRow(
        data(), "bom",
        {{"parentsku", Value("KIT")}, {"compsku", Value("PART1")}, {"qty", Value(int64_t{2})}});
    appendRow(
        data(), "bom",
        {{"parentsku", Value("KIT")}, {"compsku", Value("PART2")}, {"qty", Value(int64_t{3})}});
    addOrder(200);
    addLine(200, "KIT", 4);

    struct Case {
        const char* name;
        const char* mode;
        int client;
        std::string items;
    };
    const std::vector<Case> cases = {
        {"PICK explodes", "PICK", 0, "PART1,PART2"},
        {"PACK keeps the set whole", "PACK", 0, "KIT"},
        {"client 53 keeps the set line first", "PICK", 53, "KIT,PART1,PART2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start(c.client);
        bool banner = false;
        ASSERT_EQ(UpdateItemLotTable(s, orderRow(200), c.mode, banner), 0);
        std::vector<Line> lines = itempLines(s);
        std::string items;
        for (const Line& line : lines) {
            // Only the item codes are joined here, so the status of a component is not part of
            // this comparison.
            items += (items.empty() ? "" : ",") + line.item;
        }
        EXPECT_EQ(items, c.items);
        // In the PACK case there are no component lines and this loop checks nothing; the
        // comparison of the item list above is what catches a lost component.
        for (const Line& line : lines) {
            if (line.item == "PART1") {
                EXPECT_EQ(line.quanto, 8);
                EXPECT_EQ(line.price, "0.00");
            }
            if (line.item == "PART2") {
                EXPECT_EQ(line.quanto, 12);
            }
        }
        finish();
    }
}

TEST_P(PrintOrderTest, ASetWithoutComponentsCannotBePicked) {
    // EMPTYKIT is flagged as a set but has no `bom` row, and NOSUCHITEM has no SKU row at all.
    // Either one makes PICK return -1 for the whole order.
    addSku("EMPTYKIT", "No parts", {{"setsku", Value(true)}});
    addOrder(210);
    addLine(210, "EMPTYKIT", 1);
    addOrder(211);
    addLine(211, "NOSUCHITEM", 1);
    core::Session& s = start();
    bool banner = false;
    EXPECT_EQ(UpdateItemLotTable(s, orderRow(210), "PICK", banner), -1);
    EXPECT_EQ(UpdateItemLotTable(s, orderRow(211), "PICK", banner), -1);
    // Packing slips keep sets whole, and an unknown item prints with its notice.
    EXPECT_EQ(UpdateItemLotTable(s, orderRow(211), "PACK", banner), 0);
    // The session has made three calls by now, and the top row must be the one of the last, so the
    // two failed calls may not leave rows in front of it.
    Table& itemp = *s.area("itemp");
    itemp.goTop();
    // Only trailing blanks are cut, so the blank at the start of the expected text belongs to the
    // notice itself.
    EXPECT_EQ(platform::rtrim(itemp.get("desc").text()), " SKU not found in SKU.DBF");
    finish();
}

// Ship-alone lines get groups 1 and 2 on the first print, written to `items`, and keep
// them on the next; a back-ordered line gets BACKORDER; a gift certificate its number.
TEST_P(PrintOrderTest, ShipAloneGroupsAreKeptAndBinsShown) {
    addSku("BIG1", "Big one", {{"shipalone", Value(true)}});
    addSku("BIG2", "Big two", {{"shipalone", Value(true)}});
    addSku("SMALL", "Small");
    addSku("LATE", "Late", {{"expectdate", Value(platform::Date(2024, 4, 1))}});
    addSku("GIFT", "Gift certificate");
    appendRow(data(), "itemlots", {{"il_item", Value("SMALL")}, {"il_lot", Value("A-01")}});
    addOrder(300, {{"odr_type", Value("")}});
    // The numbers are kept so that the groups can be read back from the stored `items` rows and
    // not only from `itemp`.
    const int64_t big1 = addLine(300, "BIG1", 1);
    const int64_t small = addLine(300, "SMALL", 1, {{"gwcharge", Value(true)}});
    const int64_t big2 = addLine(300, "BIG2", 1);
    addLine(300, "GIFT", 1);
    // `m_itemnum` still holds the number of the GIFT line just added, so this row has to be
    // written before another `addLine`.
    appendRow(data(), "giftcert",
              {{"gc_itemnum", Value(m_itemnum)}, {"gc_gcnum", Value("1234567")}});
    (void)small;
    // The second pass finds the groups of the first already stored in `items`. Counting on from
    // them would give 3 and 4; expected are 1 and 2 again.
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        core::Session& s = start();
        bool banner = false;
        ASSERT_EQ(UpdateItemLotTable(s, orderRow(300), "PACK", banner), 0);
        EXPECT_TRUE(banner);
        EXPECT_EQ(storedGroup(big1), 1);
        EXPECT_EQ(storedGroup(big2), 2);
        Table& itemp = *s.area("itemp");
        std::vector<std::string> shown;
        for (itemp.goTop(); !itemp.eof(); itemp.skip()) {
            // Each row becomes one text of item, group, bin and description, with bars between
            // them, so a blank bin shows as two bars in a row.
            shown.push_back(platform::rtrim(itemp.get("item").text()) + "|" +
                            platform::alltrim(itemp.get("sa_group").text()) + "|" +
                            platform::rtrim(itemp.get("il_lot").text()) + "|" +
                            platform::rtrim(itemp.get("desc").text()));
        }
        // Ungrouped lines come first and the ship-alone groups follow in rising order. The lines
        // were entered as BIG1, SMALL, BIG2, GIFT, so this order is made while the table is
        // filled. The blank before A-01 is part of the bin text, as only trailing blanks are cut.
        EXPECT_EQ(shown, (std::vector<std::string>{"GIFT|0||Gift certificate (GC# 1234567)",
                                                   "SMALL|0| A-01|Small", "BIG1|1||Big one",
                                                   "BIG2|2||Big two"}));
        finish();
    }
}

TEST_P(PrintOrderTest, AddressBlocksForBuyerAndReceiver) {
    appendRow(data(), "country", {{"countrycd", Value("CA")}, {"countrynm", Value("Canada")}});
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{7})},
               {"firstname", Value("Pat")},
               {"lastname", Value("Plain")},
               {"company", Value("Plain Co")},
               {"addr", Value("1 Main St")},
               {"city", Value("Springfield")},
               {"state", Value("IL")},
               {"zipcode", Value("62701")}});
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{8})},
               {"firstname", Value("Lee")},
               {"lastname", Value("North")},
               {"addr", Value("2 Bay Rd")},
               {"addr2", Value("Unit 4")},
               {"city", Value("Toronto")},
               {"state", Value("ON")},
               {"zipcode", Value("M5V")},
               {"country", Value("CA")},
               {"province", Value("Ontario")}});
    addOrder(400, {{"shiptocust", Value(int64_t{8})}});
    struct Case {
        const char* name;
        int client;
        int64_t shipto;
        char kind;
        bool printedBefore;
        std::string ship;
        std::string revised;
    };
    // The buyer has no country, so no country line follows, but the carriage return after the city
    // line stays. The receiver's blocks in Canada end with the country and no return. Parts that
    // are empty, such as the buyer's `addr2` or the receiver's company, leave no blank line.
    const std::string bill = "Pat Plain\rPlain Co\r1 Main St\rSpringfield, IL  62701\r";
    // A receiver of 0 means that the buyer gets the goods. Client 68 changes the receiver's block
    // only; the buyer's block is expected to be the same in each case. Kind W shows REVISED only
    // if the order was printed before, while kind P shows it even for an order that was not.
    const std::vector<Case> cases = {
        {"receiver apart", 0, 8, 'P', false,
         "Lee North\r2 Bay Rd\rUnit 4\rToronto, ON  M5V\rCanada", "REVISED"},
        {"no receiver: the buyer's block", 0, 0, 'P', false, bill, "REVISED"},
        {"client 68: no name, province and country", 68, 8, 'P', false,
         "2 Bay Rd\rUnit 4\rToronto, ON  M5V\rOntario  Canada", "REVISED"},
        {"client 68 without receiver", 68, 0, 'P', false, "Plain Co\r1 Main St", "REVISED"},
        {"first work order", 0, 8, 'W', false,
         "Lee North\r2 Bay Rd\rUnit 4\rToronto, ON  M5V\rCanada", ""},
        {"later work order", 0, 8, 'W', true,
         "Lee North\r2 Bay Rd\rUnit 4\rToronto, ON  M5V\rCanada", "REVISED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start(c.client);
        Record order = orderRow(400);
        // This changes only the copy in memory, so the stored order 400 is the same at the start
        // of each case.
        order.set("printed", Value(c.printedBefore));
        OrderAddresses addresses;
        EXPECT_EQ(FillBillToShipToCursors(s, 7, c.shipto, c.kind, order, addresses), 0);
        EXPECT_EQ(addresses.gc_bill_to_cust, bill);
        EXPECT_EQ(addresses.gc_ship_to_cust, c.ship);
        EXPECT_EQ(addresses.gc_billto_country, "United States");
        // The country names are filled in apart from the blocks: a customer without a country gets
        // United States here, although the block itself does not name it.
        EXPECT_EQ(addresses.gc_shipto_country, c.shipto == 8 ? "Canada" : "United States");
        Table& tocust = *s.area("tocust");
        tocust.goTop();
        EXPECT_EQ(platform::rtrim(tocust.get("revised").text()), c.revised);
        // Kind W sets `printed` on the record passed in, and that flag is what makes a later work
        // order say REVISED. Kind P leaves it as it was.
        EXPECT_EQ(order.get("printed").logical(), c.printedBefore || c.kind == 'W');
        finish();
    }
}

TEST_P(PrintOrderTest, TheCustomerLockAndTheDropShipTest) {
    appendRow(data(), "cust", {{"custnum", Value(int64_t{7})}, {"lastname", Value("Plain")}});
    appendRow(data(), "adverts", {{"advert", Value("DS1")}, {"dropship", Value(true)}});
    appendRow(data(), "adverts", {{"advert", Value("CAT1")}});
    addOrder(500, {{"advert", Value("DS1")}});
    addOrder(501, {{"advert", Value("CAT1")}});
    addOrder(502, {{"advert", Value("NONE")}});
    core::Session& s = start();
    EXPECT_TRUE(printing::LockCust(s, 7));
    // Asking again for a customer that the session already holds succeeds, so a repeated call is
    // no error.
    EXPECT_TRUE(printing::LockCust(s, 7));
    // An unknown customer gives false and a message in which the number is padded to a fixed
    // width. The two successful calls before it have shown nothing, as the list holds this one
    // message.
    EXPECT_FALSE(printing::LockCust(s, 99));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              " Error!  Customer record not found for customer #:         99"});
    // The advert of 500 has the flag, that of 501 has a row without it, and that of 502 has no
    // row, which counts as no drop shipment.
    EXPECT_TRUE(IS_Drop_ship(s, orderRow(500)));
    // The advert row that was found stays behind in `CurAdvert`. It is read here before the next
    // call, which looks for another advert.
    EXPECT_EQ(platform::rtrim(s.area("CurAdvert")->get("advert").text()), "DS1");
    EXPECT_FALSE(IS_Drop_ship(s, orderRow(501)));
    EXPECT_FALSE(IS_Drop_ship(s, orderRow(502)));

    // A second workstation cannot take the customer this one holds.
    core::Session& other = start();
    // The first session is still open and keeps its lock, so the refusal comes from the lock and
    // not from a missing customer.
    EXPECT_FALSE(printing::LockCust(other, 7));
    finish();
}

// The print marks a print leaves, by mode; a picking ticket of a simultaneous run leaves
// none, since its packing slip stamps the order.
TEST_P(PrintOrderTest, PrintStampsByMode) {
    struct Case {
        const char* name;
        const char* mode;
        bool simultaneous;
        bool dated;
        bool slip;
    };
    // A mode that is neither PICK nor PACK, such as a layout's name, is stamped like an ordinary
    // picking ticket: date and time, but no packing slip fields.
    const std::vector<Case> cases = {
        {"picking ticket", "PICK", false, true, false},
        {"packing slip", "PACK", false, true, true},
        {"picking ticket of a simultaneous run", "PICK", true, false, false},
        {"packing slip of a simultaneous run", "PACK", true, true, true},
        {"a layout's name", "PickTicket", false, true, false},
    };
    addOrder(600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = start();
        s.login.lastid = "ABC";
        // The flag belongs to the session, so it has to be set again for each case, before the
        // stamps are written.
        s.part<PrintRunState>().simultaneous = c.simultaneous;
        // Order 600 is the only stored order, so the code below works on it without a seek.
        Table* orders = core::openedTable(s, "orders", s.dataSet.datadir, core::ModeClause::Default,
                                          "ordernum");
        ASSERT_NE(orders, nullptr);
        // The cases share order 600, so the stamps of the case before are wiped first. Otherwise
        // the picking ticket of the simultaneous run would appear to leave the stamps of the
        // packing slip before it.
        orders->replace({{"psprtdate", Value(platform::Date())},
                         {"psprttime", Value("")},
                         {"packslpid", Value("")},
                         {"packslpdt", Value(platform::DateTime())}});
        EXPECT_EQ(UpdatePSPrtVars(s, *orders, 4, c.mode), 0);
        // The row is read through a newly opened table, so the checks see what was stored and not
        // what `orders` holds in this session.
        const Record row = orderRow(600);
        EXPECT_EQ(row.get("psprtdate"), Value(c.dated ? s.clock().today() : platform::Date()));
        EXPECT_EQ(platform::rtrim(row.get("psprttime").text()), c.dated ? "14:07:09" : "");
        EXPECT_EQ(platform::rtrim(row.get("packslpid").text()), c.slip ? "ABC" : "");
        EXPECT_EQ(row.get("packslpdt").isEmpty(), !c.slip);
        finish();
    }
    core::Session& s = start();
    Table* orders =
        core::openedTable(s, "orders", s.dataSet.datadir, core::ModeClause::Default, "ordernum");
    ASSERT_NE(orders, nullptr);
    // `UpdatePrtVars` gets the table and a record in memory. The date is checked in the stored row
    // and the time in the record, so the two checks together show that both are written.
    Record memory = orders->record();
    EXPECT_EQ(UpdatePrtVars(s, *orders, &memory), 0);
    EXPECT_EQ(orderRow(600).get("print_dt"), Value(s.clock().today()));
    EXPECT_EQ(platform::rtrim(memory.get("print_tm").text()), "14:07:09");
    finish();
}

// This gives the PrintOrderTest cases their parameters; the plain TEST on the check digit does not
// depend on it and runs once.
QUORVANE_INSTANTIATE_ENGINES(PrintOrderTest);

}  // namespace
}  // namespace quorvane::printing
