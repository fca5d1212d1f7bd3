/*
 * Fills small data sets with stock, purchase order, customer and payment rows, runs the
 * maintenance updates over them, and checks both the returned count and the rows left in the
 * tables. Rows go in through data() first; begin() then gives the session that the updates and
 * screens work on. The on-order steps share that session: the evaluation leaves its result in the
 * kActiveSkus area, and the export and the update follow it. Screen tests queue the expected forms
 * and answers before the call that will ask for them.
 */
#include "maintenance/data_updates.h"

#include <filesystem>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "support/data_set_screen_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

/// Today is 03/05/2024 (the installation fixture's clock).
class DataUpdatesTest : public DataSetScreenTest {
protected:
    // An omitted `expect` stores a blank date, which stockRows() shows as nothing after the last
    // bar: stock("SKU-A", 20) reads back as "SKU-A|20|".
    void stock(const char* sku, int64_t onorder, Date expect = {}, bool active = true) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"onorder", Value(onorder)},
                   {"expectdate", Value(expect)},
                   {"active", Value(active)},
                   {"defaultdsc", Value(std::string("Desc ") + sku)}});
    }
    void item(const char* item, const char* sku) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
    }
    void po(int64_t number, Date required, bool closed = false) {
        appendRow(data(), "porders",
                  {{"po_number", Value(number)}, {"required", Value(required)},
                   {"closed", Value(closed)}});
    }
    // The open quantity is `ordered` less `received`, and counts only while both the line and its
    // order are open. `item` may hold a catalog item or the SKU itself; the updates have to find
    // the SKU either way.
    void line(int64_t po, const char* item, int64_t ordered, int64_t received,
              bool closed = false) {
        appendRow(data(), "poitems",
                  {{"po_number", Value(po)},
                   {"item", Value(item)},
                   {"qtyord", Value(ordered)},
                   {"qtyrec", Value(received)},
                   {"closed", Value(closed)}});
    }

    /// SKU-A: two catalog items, 10 open units (6 on its SKU, 4 on a catalog item), 20 on
    /// record. SKU-B: 15 open against 20. SKU-C: none open, 0 on record. SKU-D inactive.
    /// SKU-E and SKU-F: 14 and 13 open against 20, a difference of 6 and of 7.
    void purchaseOrders() {
        stock("SKU-A", 20);
        stock("SKU-B", 20);
        stock("SKU-C", 0);
        // The 9 on record has no purchase line behind it, so an update that took in inactive SKUs
        // would turn it into 0.
        stock("SKU-D", 9, {}, false);
        stock("SKU-E", 20);
        stock("SKU-F", 20);
        item("A1", "SKU-A");
        item("A2", "SKU-A");
        item("B1", "SKU-B");
        item("C1", "SKU-C");
        item("D1", "SKU-D");
        item("E1", "SKU-E");
        item("F1", "SKU-F");
        line(1, "E1", 14, 0);
        line(1, "F1", 13, 0);
        po(1, Date(2025, 5, 10));
        po(2, Date(2025, 6, 1));
        po(3, Date(2024, 4, 1), true);  // closed
        // This line names the SKU instead of a catalog item, so its 8 - 2 = 6 units belong to A1
        // and A2 alike, and both rows show the full total of 10.
        line(1, "SKU-A", 8, 2);          // 6 open
        line(2, "A2", 4, 0);             // 4 open, through a catalog item
        // Were the closed order counted, SKU-A would have 60 open units instead of 10.
        line(3, "SKU-A", 50, 0);         // closed order
        line(1, "B1", 15, 0);
        // Counting these 5 units would bring SKU-B to 15 + 5 = 20, equal to its record, and its
        // difference would vanish from the results.
        line(2, "B1", 5, 0, true);       // closed line
        // 3 ordered less 3 received leaves 0, which agrees with the record, so SKU-C is listed by
        // the evaluation but is not a difference.
        line(1, "SKU-C", 3, 3);          // fully received
    }

    // Each row comes back as one string with its fields joined by bars, so a whole table can be
    // compared in one expectation.
    std::vector<std::string> stockRows() { return boxRows("skumast", {"sku", "onorder", "expectdate"}); }
};

TEST_P(DataUpdatesTest, OnOrderEvaluationShowsDifferencesExportsLargeOnesAndUpdates) {
    purchaseOrders();
    core::Session& s = begin();
    // The count goes by catalog item, not by SKU: A1, A2, B1, E1 and F1 differ, while C1 agrees at
    // 0/0.
    EXPECT_EQ(maintenance::evaluateOnOrder(s), 5) << "both rows of SKU-A, SKU-B's, E's and F's";
    platform::Table& rows = *s.area(maintenance::kActiveSkus);
    std::vector<std::string> seen;
    // The area holds the active SKUs whether or not they differ, so C1 is among the rows and D1,
    // of the inactive SKU, is not.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        seen.push_back(platform::rtrim(rows.get("item").text()) + " " +
                       std::to_string(rows.get("onorder").integer()) + "/" +
                       std::to_string(rows.get("po_totals").integer()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A1 20/10", "A2 20/10", "B1 20/15", "C1 0/0",
                                               "E1 20/14", "F1 20/13"}));

    // A difference of 7 or more is written; one of 6 or 5 is not.
    std::string file = maintenance::exportOnOrderIssues(s);
    ASSERT_FALSE(file.empty());
    QUORVANE_REQUIRE_PYTHON();
    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(';'.join(','.join(str(c) for c in r) for r in ws.iter_rows(values_only=True)))";
    int status = 0;
    // The differences are 10 for A1 and A2 and 7 for F1. B1 with 20 - 15 = 5 and E1 with 20 - 14 =
    // 6 stay below the limit and must be missing from the sheet.
    EXPECT_EQ(runCommand(std::string(kPython) + " -c " + shellQuoted(script) + " " +
                             shellQuoted(file),
                         status),
              "sku,item,defaultdsc,onorder,po_totals;SKU-A,A1,Desc SKU-A,20,10;"
              "SKU-A,A2,Desc SKU-A,20,10;SKU-F,F1,Desc SKU-F,20,13\n");

    // A receipt posted after the evaluation counts as it stands at the update.
    data().connection().exec("UPDATE " +
                             data().qualified(data().physicalName(store().registry().get("poitems")) +
                                              "__all") +
                             " SET qtyrec = 5 WHERE item = 'B1' AND po_number = 1");
    // B1 now has 15 - 5 = 10 open units, so SKU-B must become 10 and not the 15 found by the
    // evaluation. The result is again 5 because it counts catalog item rows, though just four SKUs
    // change.
    EXPECT_EQ(maintenance::updateOnOrder(s), 5);
    EXPECT_EQ(stockRows(), (std::vector<std::string>{"SKU-A|10|", "SKU-B|10|", "SKU-C|0|",
                                                     "SKU-D|9|", "SKU-E|14|", "SKU-F|13|"}));
}

// Follows one screen through evaluation, a refused update and an accepted one, then evaluates
// again on a new screen to show that the update left nothing to correct.
TEST_P(DataUpdatesTest, OnOrderScreenAsksBeforeTheUpdateAndSaysWhenNothingDiffers) {
    purchaseOrders();
    core::Session& s = begin();
    {
        maintenance::OnOrderScreen screen(s);
        // The grid opens inside evaluate(), so its handler has to be queued beforehand; the
        // handler must also exit the grid for evaluate() to go on.
        screens().expectForm<maintenance::OnOrderDifferences>(
            [](maintenance::OnOrderDifferences& grid) {
                EXPECT_TRUE(grid.readOnly());
                // All six catalog items of active SKUs are shown, C1 included although its totals
                // agree.
                EXPECT_EQ(grid.rowCount(), 6u);
                grid.exit();
            });
        screen.evaluate();
        EXPECT_TRUE(screen.differencesFound());
        ui().expectYesNo(" Update 'On Order' numbers?", false);
        screen.update();
        EXPECT_EQ(stockRows()[0], "SKU-A|20|") << "No changes nothing";
        ui().expectYesNo(" Update 'On Order' numbers?", true);
        screen.update();
    }
    // There are two messages for three actions: the refused update adds none.
    EXPECT_EQ(messages(), (std::vector<std::string>{"Evaluation Complete. Update is needed.",
                                                    "Update Complete."}));
    maintenance::OnOrderScreen again(s);
    // No grid is queued here, because with equal totals the screen gives its message and shows no
    // differences form.
    again.evaluate();
    EXPECT_FALSE(again.differencesFound());
    EXPECT_EQ(messages().back(), "No incorrect totals were found. ");
    finish();
}

TEST_P(DataUpdatesTest, ExpectedDatesComeFromTheEarliestOpenOrder) {
    // The lines below name the SKUs directly, so this test needs no catalog item rows.
    stock("SKU-A", 0);                    // open lines on orders of 10 May and 1 June
    stock("SKU-B", 0, Date(2024, 2, 10));  // last month, no open line: cleared, not counted
    stock("SKU-C", 0, Date(2025, 4, 1));   // earlier than its open order: kept
    stock("SKU-D", 0, Date(2025, 7, 1));   // later than its open order: moved
    stock("SKU-E", 0, Date(2024, 2, 1), false);  // inactive: untouched
    po(1, Date(2025, 5, 10));
    po(2, Date(2025, 6, 1));
    // The line of the June order is added before that of the May order, so taking the first line
    // found instead of the earliest date would give SKU-A 06/01/2025.
    line(2, "SKU-A", 1, 0);
    line(1, "SKU-A", 1, 0);
    line(1, "SKU-C", 1, 0);
    line(2, "SKU-D", 1, 0);
    core::Session& s = begin();
    // The two counted are SKU-A, from blank to 10 May, and SKU-D, from 1 July back to 1 June.
    // SKU-B changes as well, but clearing a date does not add to the count.
    EXPECT_EQ(maintenance::updateExpectedDates(s), 2);
    EXPECT_EQ(stockRows(),
              (std::vector<std::string>{"SKU-A|0|05/10/2025", "SKU-B|0|", "SKU-C|0|04/01/2025",
                                        "SKU-D|0|06/01/2025", "SKU-E|0|02/01/2024"}));
}

// Covers the order in which the carrier rules apply: the card payment rule, the default carrier
// and the zone of the destination's zip code, along with the history text each change leaves on
// the order.
TEST_P(DataUpdatesTest, CarriersByPaymentAndZipCodeWithTheirHistory) {
    data().createTable(store().registry().get("Ship_zones_by_zip"));  // client 85's table
    appendRow(data(), "Ship_zones_by_zip",
              {{"zipcode", Value("97301")}, {"shipvia", Value(int64_t{7})}});
    // The zone table holds the five-digit "97301", so the match must ignore the "-1234" suffix for
    // order 2 to reach carrier 7.
    appendRow(data(), "cust", {{"custnum", Value(int64_t{1})}, {"zipcode", Value("97301-1234")}});
    appendRow(data(), "cust", {{"custnum", Value(int64_t{2})}, {"zipcode", Value("10001")}});
    // With `shipto` at 0 the order goes to the customer itself; otherwise the zip code comes from
    // the ship-to customer, as for order 2, whose own customer's zip code 10001 has no zone.
    const auto order = [this](int64_t num, const char* mop, int64_t shipvia, int64_t cust,
                              int64_t shipto = 0) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(num)},
                   {"mop", Value(mop)},
                   {"shipvia", Value(shipvia)},
                   {"custnum", Value(cust)},
                   {"shiptocust", Value(shipto)},
                   {"odr_type", Value("S")}});
    };
    // Customer 1 does have a zone, with carrier 7, yet the order ends at 40: payment "R" decides
    // before the zip code does.
    order(1, "R", 12, 1);     // card order: 40
    order(2, "C", 0, 2, 1);   // 0 -> 4, then the ship-to's zone 7
    order(3, "C", 5, 2);      // no zone for 10001: 4
    order(4, "C", 4, 9);      // customer missing: kept
    order(5, "R", 40, 1);     // already 40
    // By its payment this row would go to 40 if it were treated as an order; its type "R" keeps
    // carrier 3.
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{6})}, {"mop", Value("R")}, {"shipvia", Value(int64_t{3})},
               {"odr_type", Value("R")}});  // a refund: untouched
    core::Session& s = begin();
    // Orders 1, 2 and 3 change. Order 2 is counted once although its carrier moves twice, from 0
    // to 4 and then to 7.
    EXPECT_EQ(maintenance::updateCarriers(s), 3);
    std::vector<std::string> rows = boxRows("orders", {"ordernum", "shipvia"});
    EXPECT_EQ(rows, (std::vector<std::string>{"1|40", "2|7", "3|4", "4|4", "5|40", "6|3"}));
    auto orders = data().open(store().registry().get("orders"), "orders_check");
    orders->goTop();
    std::string history = orders->get("odrstatus").text();
    // The old carrier is padded to ten columns here, so "12" follows eight padding blanks, while
    // the new one is written unpadded. The expected text depends on this exact spacing.
    EXPECT_NE(history.find("\r Changed the carrier to 40 from         12- UPDATE CARRIER program on:  "),
              std::string::npos)
        << history;
    orders->skip();
    history = orders->get("odrstatus").text();
    EXPECT_NE(history.find(" Changed the carrier from 0 to 4 - UPDATE CARRIER program on:  "),
              std::string::npos);
    // Both steps of order 2 stay in its history, and in this second message the new and the old
    // number are both padded to ten columns.
    EXPECT_NE(history.find(" Changed the carrier to          7 from          4- UPDATE"),
              std::string::npos);
}

// One customer, one payment and one archived order carry card data, which gives the expected count
// of 3: rows are counted, not the fields emptied in them.
TEST_P(DataUpdatesTest, CardRemovalEmptiesEveryFormLiveAndArchived) {
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{1})},
               {"cardnum", Value("************1111")},
               {"cardnum_enc", Value("sealed")},
               {"cardnum_hmac", Value("ab12")},
               {"cardnum_first6", Value("411111")},
               {"cardnum_last4", Value("1111")}});
    appendRow(data(), "payments",
              {{"paynum", Value(int64_t{1})}, {"payccnum", Value("************1111")}});
    // The year is entered in ordrhist and its orders table is made in the 2022 folder, so the
    // removal has an archive to reach besides the live tables.
    appendRow(data(), "ordrhist", {{"year", Value(int64_t{2022})}, {"dirname", Value("2022")}});
    platform::Database& year = *store().yearFolder("maindata", 2022);
    year.createTable(store().registry().get("orders"));
    appendRow(year, "orders",
              {{"ordernum", Value(int64_t{9})},
               {"cardnum", Value("************4242")},
               {"cardnum_hmac", Value("ff00")}});
    core::Session& s = begin();
    EXPECT_EQ(maintenance::removeCardData(s), 3);
    // Five empty fields joined by bars give four bars and nothing else; any leftover value would
    // show between them.
    EXPECT_EQ(boxRows("cust", {"cardnum", "cardnum_enc", "cardnum_hmac", "cardnum_first6",
                               "cardnum_last4"}),
              std::vector<std::string>{"||||"});
    EXPECT_EQ(boxRows("payments", {"payccnum"}), std::vector<std::string>{""});
    auto archived = year.open(store().registry().get("orders"), "archived_orders");
    archived->goTop();
    EXPECT_EQ(archived->get("cardnum"), Value(""));
    EXPECT_EQ(archived->get("cardnum_hmac"), Value(""));
}

// The menu is built once and the session is changed afterwards, so the captions must be worked out
// from the session at each call and not kept from construction.
TEST_P(DataUpdatesTest, MenuButtonsByClientAndLoginAndTheCardRemovalQuestions) {
    core::Session& s = begin();
    s.startup.versioncode = 42;
    s.login.lastid = "JOE";
    maintenance::DataEvaluationMenu menu(s);
    EXPECT_FALSE(menu.carrierEnabled());
    EXPECT_EQ(menu.carrierCaption(), "Not Used");
    EXPECT_FALSE(menu.cardRemovalEnabled());
    EXPECT_EQ(menu.cardRemovalCaption(), "Not Used");
    s.startup.versioncode = 86;
    s.login.lastid = "QX";
    s.login.debugmode = true;
    EXPECT_EQ(menu.carrierCaption(), "Update Shipping Carrier by Zipcode ");
    EXPECT_EQ(menu.cardRemovalCaption(), "Delete Credit Card Information");

    // Not a development workstation: refused before any question.
    menu.removeCards();
    EXPECT_EQ(messages().back(),
              "This machine is not set to Development mode, you cannot run the credit card "
              "removal feature.");
    {
        platform::Table& local = s.addArea(
            store().workstation().open(store().registry().get("local_cfg"), "local_cfg"));
        // replace() writes to the current row, so an empty local_cfg first needs a blank row to
        // hold the development flag.
        if (local.count() == 0) {
            (void)local.append(platform::Record(local.schema()));
        }
        local.goTop();
        local.replace("develmode", Value(true));
    }
    // Two confirmations are asked in turn. Yes to the first and No to the second must still abort,
    // so the first answer alone removes nothing.
    ui().expectYesNo("This feature will delete ALL the credit card information", true);
    ui().expectYesNo("Once again, this feature will REMOVE ALL credit card data", false);
    menu.removeCards();
    EXPECT_EQ(messages().back(), " CC removal Aborted.");
    finish();
}

// Runs the structure check with an opening that throws, to show that the user's login and debug
// flag are put back on the failure path too.
TEST_P(DataUpdatesTest, StructureCheckRunsAsTheSupportLoginAndTheUserComesBack) {
    core::Session& s = begin();
    s.login.lastid = "JOE";
    s.login.debugmode = false;
    // The login is captured inside the hook because the switch lasts only for the check; after the
    // call the session already shows JOE again.
    std::string seenId;
    bool seenDebug = false;
    s.hooks.openData = [&](core::Session& session) {
        seenId = session.login.lastid;
        seenDebug = session.login.debugmode;
        throw std::runtime_error("the opening failed");
    };
    maintenance::DataEvaluationMenu menu(s);
    EXPECT_THROW(menu.evaluateStructures(), std::runtime_error);
    EXPECT_EQ(seenId, "QX");
    EXPECT_TRUE(seenDebug);
    EXPECT_EQ(s.login.lastid, "JOE");
    EXPECT_FALSE(s.login.debugmode);
}

// The TEST_P bodies take the engine as their parameter and become runnable tests through this
// instantiation.
QUORVANE_INSTANTIATE_ENGINES(DataUpdatesTest);

}  // namespace
}  // namespace quorvane::testing
