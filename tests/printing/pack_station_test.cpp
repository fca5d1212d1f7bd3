/*
 * Drives the pack station's screens as a packer would and checks the messages, printed layouts,
 * order stamps and stock that result. A typical test changes the stored order or settings, begins
 * a session with station(), passes atStation a step that works the selected-order screen, and then
 * reads the tables again before finish(). Expected questions and forms are queued before the call
 * that raises them. Refusals, stops and interruptions are tables of cases run in a loop on the
 * same order, so state left by one case has to be reset or kept harmless for the next.
 */
#include "printing/pack_station.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/record_locks.h"
#include "printing/pack_station_fixture.h"
#include "release/oos_items.h"

namespace quorvane::testing {
namespace {

using printing::GiftMessageLocation;
using printing::Oosorder;
using printing::Pickstat;

// The text holds the login set by station() and the moment the tests expect as "now", 2:07:09 PM
// on March 5, 2024. Tests of the stored date fields rest on the same moment.
constexpr const char* kShippedLine =
    "03/05/2024 02:07:09 PM:  Order was automatically marked as shipped by PKR during the packing "
    "slip print process at the packing station.";
constexpr const char* kUnauditedLine =
    "03/05/2024 02:07:09 PM:  Packing slip was printed by PKR after incomplete audit or no audit.";

// One order number typed at the entry screen and the single message it must bring.
struct RefusalCase {
    const char* name;
    int64_t typed;
    // Written to order kPacked even if `typed` names another order, as in the not-found case,
    // where the list is empty.
    std::vector<std::pair<std::string, platform::Value>> fields;  // of the packed order
    const char* message;
};

// Neighbouring conditions are combined to pin the order of the checks: cancelled wins over
// unprocessed, unprocessed over pending, and pending over settled. The last case sets the settled
// flag alone, so it is reached after the others have passed.
const std::vector<RefusalCase> kRefusals = {
    {"an order that is not there", 999, {}, "This order no. was not found in the ORDERS table."},
    {"a cancelled order, also unprocessed, is refused as cancelled",
     kPacked,
     {{"odr_status", platform::Value("D")}, {"processed", platform::Value(false)}},
     "This order no. was cancelled."},
    {"an unprocessed order",
     kPacked,
     {{"processed", platform::Value(false)}, {"pending", platform::Value(true)}},
     "This order has not been authorized for shipment."},
    {"an order on pending hold",
     kPacked,
     {{"pending", platform::Value(true)}, {"icvsettled", platform::Value(true)}},
     "This order is on pending hold."},
    {"a settled card order",
     kPacked,
     {{"icvsettled", platform::Value(true)}},
     "This order has been settled through your bank.  You cannot modify it."},
};

class PackStationModelTest : public PackStationTest {
protected:
    /// Opens the order at the station and runs `step` on the selected-order screen.
    void atStation(core::Session& s, int64_t ordernum, std::function<void(Oosorder&)> step) {
        // The step has to be queued before proceed(), which opens the screen and runs it. Whatever
        // a step needs from the open screen, such as the tmpoos snapshot, exists only inside the
        // step.
        screens().expectForm<Oosorder>(std::move(step));
        Pickstat entry(s);
        entry.setOrderNumber(ordernum);
        entry.proceed();
        // The entry field goes back to zero once the order screen is done, ready for the next
        // number; the refusal test expects the same after a refusal.
        EXPECT_EQ(entry.orderNumber(), 0);
    }
    // Changes the stored row, not a session's open area. Tests call it before they start the
    // session that prints.
    void markShipped(bool on) {
        setDataSetRow("settings_pack_station", {{"mark_shppd", Value(on)}});
    }
};

TEST_P(PackStationModelTest, TheFirstRefusalThatAppliesIsShownAndNothingOpens) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // The cases write to the same stored order, so the fields they touch are put back first.
        // Otherwise the "D" of the cancelled case would still be there and hide the later
        // refusals.
        setOrderFields(kPacked, {{"odr_status", Value("")},
                                 {"processed", Value(true)},
                                 {"pending", Value(false)},
                                 {"icvsettled", Value(false)}});
        setOrderFields(kPacked, c.fields);
        core::Session& s = station();
        Pickstat entry(s);
        entry.setOrderNumber(c.typed);
        entry.proceed();
        EXPECT_EQ(entry.orderNumber(), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // No snapshot area exists after a refusal: the checks stop the entry before the order's
        // copy is left open.
        EXPECT_EQ(s.area("tmpoos"), nullptr);
        finish();
    }
}

TEST_P(PackStationModelTest, ZeroDoesNothingAndAnOrderOpensOverItsSnapshot) {
    core::Session& s = station();
    {
        // No number is set, so the entry still holds zero. No form is queued either, as proceed()
        // is expected to return without a message or a screen.
        Pickstat entry(s);
        entry.proceed();
        EXPECT_EQ(messages(), std::vector<std::string>{});
    }
    atStation(s, kPacked, [&](Oosorder& order) {
        // The settings area is open while the order screen is up; the checks after atStation show
        // that it and the snapshot are closed on exit.
        EXPECT_NE(s.area("settings_pack_station"), nullptr);
        // The stored names are "Anna" and "Baker"; the screen gives them in capitals.
        EXPECT_EQ(order.firstName(), "ANNA");
        EXPECT_EQ(order.lastName(), "BAKER");
        EXPECT_EQ(order.custnum(), kBuyer);
        EXPECT_EQ(order.ordernum(), kPacked);
        EXPECT_EQ(order.orderDate(), platform::Date(2024, 3, 1));
        EXPECT_EQ(order.orderTotal().toString(2), "42.50");
        EXPECT_EQ(order.outOfStockCaption(), "Select Item to Tag as OUT OF STOCK");
        EXPECT_EQ(order.giftMessageLocation(), GiftMessageLocation::PackingSlip);
        order.exit();
    });
    EXPECT_EQ(s.area("tmpoos"), nullptr);
    EXPECT_EQ(s.area("settings_pack_station"), nullptr);
    finish();
}

TEST_P(PackStationModelTest, TheItemScreenGetsTheLinesWithASetExplodedIntoItsParts) {
    // NOSKU has neither a stock nor an item record. The expected rows below hold no line for it,
    // so such an item is left off the screen.
    appendRow(data(), "items",
              {{"itemnum", Value(kPacked * 10 + 3)},
               {"ordernum", Value(kPacked)},
               {"item", Value("NOSKU")},
               {"quanto", Value(1)}});
    setOrderFields(kPacked, {});
    // The set line of quantity 2: each part's quantity is its units per set times two.
    {
        auto items = data().open(*m_registry.find("items"), "items");
        for (items->goTop(); !items->eof(); items->skip()) {
            if (items->get("item").text() == "SET") {
                items->replace("quanto", Value(2));
            }
        }
    }
    // Auditing is on here, which adds "Order Audit" to the caption and makes printing depend on
    // the audit result.
    core::Session& s = station(true);
    std::vector<std::string> rows;
    atStation(s, kPacked, [&](Oosorder& order) {
        EXPECT_EQ(order.outOfStockCaption(), "Select Item to Tag as OUT OF STOCK / Order Audit");
        // Queued from inside the order screen's step, because tagOutOfStock() below is what opens
        // the item screen.
        screens().expectForm<release::OosItems>([&](release::OosItems& items) {
            for (const release::OosItemRow& row : items.rows()) {
                rows.push_back(row.item + "|" + std::to_string(row.quanto) + "|" + row.desc + "|" +
                               row.audit_ok);
            }
            // Every line is marked yes before leaving with the audit, which makes auditResult()
            // true. The print that follows is then expected to raise no question.
            items.allYes();
            items.auditAndExit();
        });
        order.tagOutOfStock();
        EXPECT_TRUE(order.auditResult());
        EXPECT_EQ(s.area("tmpoosit"), nullptr);
        // A complete audit prints without the audit question.
        order.printPackingSlip();
        order.exit();
    });
    EXPECT_EQ(layouts(), std::vector<std::string>{"packslp1"});
    // P keeps its line quantity of 2. The two sets become 2 x 2 = 4 of A, 1 x 2 = 2 of B and 3 x 2
    // = 6 of C, with part names in braces. The audit mark is padded to three characters, hence "No
    // " with a blank.
    EXPECT_EQ(rows, (std::vector<std::string>{"P|2|Item P|No ", "{A}|4|Part A|No ",
                                              "{B}|2|Part B|No ", "{C}|6|Part C|No "}));
    finish();
}

TEST_P(PackStationModelTest, MarkedShippedOnceItsStockMovesOnceAndALaterPrintOnlyRestamps) {
    markShipped(true);
    core::Session& s = station();
    atStation(s, kPacked, [](Oosorder& order) {
        order.printPackingSlip();
        // The snapshot is not read again: a second print asks nothing.
        order.printPackingSlip();
        order.exit();
    });
    EXPECT_EQ(layouts(), (std::vector<std::string>{"packslp1", "packslp1"}));
    EXPECT_EQ(reports().requests()[0].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(reports().requests()[0].values.at("formnm"), Value("P"));
    EXPECT_EQ(reports().requests()[0].values.at("shippingcarrierbanner"), Value("Ground"));
    EXPECT_EQ(reports().requests()[0].values.at("specialshippingbanner"), Value(""));
    // One record for each of the order's two lines: the set stays a single line on the slip,
    // unlike on the item screen.
    EXPECT_EQ(reports().requests()[0].records.size(), 2u);
    EXPECT_EQ(orderField(kPacked, "shiptrack").text(), "PACK STATION");
    EXPECT_EQ(orderField(kPacked, "fxshipdate").date(), platform::Date(2024, 3, 5));
    EXPECT_EQ(orderField(kPacked, "packslpid").text(), "PKR");
    // A carriage return parts the history entries. The order was printed twice, yet there is one
    // shipped line, so the second print did not mark it again.
    EXPECT_EQ(orderField(kPacked, "odrstatus").text(),
              std::string("03/01/2024 keyed by ABC\r") + kShippedLine);
    EXPECT_TRUE(orderField(kPacked, "psprtdate").isEmpty());
    // Two P leave, so on hand and reserved both go from 10 to 8; one set takes two of A with the
    // same result. Had the second print moved stock as well, both would read "6/6".
    EXPECT_EQ(stock("P"), "8/8");
    EXPECT_EQ(stock("A"), "8/8");
    // The order names no other ship-to customer, so the buyer stands in both places.
    EXPECT_EQ(m_builtFor, (std::pair<int64_t, int64_t>{kBuyer, kBuyer}));

    // Opened again it is a shipped duplicate: four questions, and the stock stays.
    core::Session& again = station();
    // The new snapshot carries the stamps of the first print. The print date brings the first two
    // questions and the shipped mark the other two; they are queued in the order they are asked,
    // and a No to one of them would end the print.
    ui().expectYesNo("previously printed by PKR.  Are you sure", true);
    ui().expectYesNo("This will be a duplicate packing slip.", true);
    ui().expectYesNo("This order has been shipped.", true);
    ui().expectYesNo("Are you sure you want to print the packing slip?", true);
    atStation(again, kPacked, [](Oosorder& order) {
        order.printPackingSlip();
        order.exit();
    });
    EXPECT_EQ(stock("P"), "8/8");
    EXPECT_EQ(orderField(kPacked, "odrstatus").text(),
              std::string("03/01/2024 keyed by ABC\r") + kShippedLine);
    finish();
}

TEST_P(PackStationModelTest, ACancelledOrFailedPrintStampsNothingAndMovesNoStock) {
    markShipped(true);
    // Method 2 makes a finished print set the overnight flag, so the check below that the flag is
    // still false has something to prove.
    setOrderFields(kPacked, {{"shipvia", Value(2)}});
    for (platform::ReportOutcome outcome :
         {platform::ReportOutcome::Cancelled, platform::ReportOutcome::Failed}) {
        core::Session& s = station();
        reports().setOutcome(outcome);
        atStation(s, kPacked, [](Oosorder& order) {
            // Even with this choice the report service receives just the slip, and the screen
            // stays open. After a finished slip the external card test sees a card follow and the
            // screen close.
            order.setGiftMessageLocation(GiftMessageLocation::Both);
            order.printPackingSlip();
            EXPECT_FALSE(order.closed());
            order.exit();
        });
        EXPECT_EQ(layouts(), std::vector<std::string>{"packslp1"});
        EXPECT_EQ(orderField(kPacked, "shiptrack").text(), "");
        EXPECT_TRUE(orderField(kPacked, "fxshipdate").isEmpty());
        EXPECT_TRUE(orderField(kPacked, "packslpdt").isEmpty());
        EXPECT_FALSE(orderField(kPacked, "overnight").logical());
        EXPECT_EQ(orderField(kPacked, "odrstatus").text(), "03/01/2024 keyed by ABC");
        // Both figures are untouched although the shipped setting is on: stock moves only after
        // the report service has answered that the slip is done.
        EXPECT_EQ(stock("P"), "10/10");
        finish();
    }
}

TEST_P(PackStationModelTest, APackAndHoldOrderIsHeldNeverShipped) {
    markShipped(true);
    // The hold flag outranks the shipped setting switched on above. The order gets its ship date
    // and packer, but "FUTURE HOLD" takes the place of "PACK STATION" and the stock stays.
    setOrderFields(kPacked, {{"shphold", Value(true)}});
    core::Session& s = station();
    atStation(s, kPacked, [](Oosorder& order) {
        order.printPackingSlip();
        order.exit();
    });
    EXPECT_EQ(orderField(kPacked, "shiptrack").text(), "FUTURE HOLD");
    EXPECT_EQ(orderField(kPacked, "fxshipdate").date(), platform::Date(2024, 3, 5));
    // The hold entry carries the date without a time or a packer, unlike the shipped line.
    EXPECT_EQ(orderField(kPacked, "odrstatus").text(),
              "03/01/2024 keyed by ABC\rFUTURE HOLD PACKED ON 03/05/2024");
    EXPECT_EQ(orderField(kPacked, "packslpid").text(), "PKR");
    EXPECT_EQ(stock("P"), "10/10");
    finish();
}

TEST_P(PackStationModelTest, WithoutTheSettingOnlyThePackStampsAreWritten) {
    // The shipped setting is left off, so the print stamps date, packer and overnight flag but
    // leaves shiptrack, history and stock alone. Method 2 brings the special banner as well as its
    // own name.
    setOrderFields(kPacked, {{"shipvia", Value(2)}});
    core::Session& s = station();
    atStation(s, kPacked, [](Oosorder& order) {
        order.printPackingSlip();
        order.exit();
    });
    EXPECT_EQ(reports().requests()[0].values.at("specialshippingbanner"), Value("Overnight"));
    EXPECT_EQ(reports().requests()[0].values.at("shippingcarrierbanner"), Value("Next Day"));
    EXPECT_TRUE(orderField(kPacked, "overnight").logical());
    // 14:07:09 is the same moment as the "02:07:09 PM" in the history lines.
    EXPECT_EQ(orderField(kPacked, "packslpdt").dateTime(),
              platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9));
    EXPECT_EQ(orderField(kPacked, "shiptrack").text(), "");
    EXPECT_EQ(orderField(kPacked, "odrstatus").text(), "03/01/2024 keyed by ABC");
    EXPECT_EQ(stock("P"), "10/10");
    finish();
}

TEST_P(PackStationModelTest, TheSupportLoginInDebugModePreviewsBeforeThePrintDialog) {
    core::Session& s = station();
    // Replaces the PKR that station() has just set, so it must come after that call. Together with
    // debug mode it turns the output from the print dialog into a preview followed by the dialog.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    atStation(s, kPacked, [](Oosorder& order) {
        order.printPackingSlip();
        order.exit();
    });
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(reports().requests().size(), 1u);
    EXPECT_EQ(reports().requests()[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(orderField(kPacked, "packslpid").text(), "QX");
    finish();
}

TEST_P(PackStationModelTest, AnUnauditedPrintAsksAndWritesItsLineAfterTheShippedOne) {
    markShipped(true);
    core::Session& s = station(true);
    // The answers are used up in order: the first print gets No and ends there, the second gets
    // Yes and goes through.
    ui().expectYesNo("has not been audited or it was found to be incomplete", false);
    ui().expectYesNo("has not been audited or it was found to be incomplete", true);
    atStation(s, kPacked, [](Oosorder& order) {
        order.printPackingSlip();  // No: nothing at all
        order.printPackingSlip();
        order.exit();
    });
    EXPECT_EQ(layouts(), std::vector<std::string>{"packslp1"});
    // Two print calls but one build, so a No stops the print before the slip's lines are made.
    EXPECT_EQ(m_builds, 1);
    // Both entries carry the same time, so their place in the text is what shows that the shipped
    // line is written first.
    EXPECT_EQ(orderField(kPacked, "odrstatus").text(),
              std::string("03/01/2024 keyed by ABC\r") + kShippedLine + "\r" + kUnauditedLine);
    finish();
}

// A state of the snapshot, the questions it raises and the answer that ends the print.
struct StopCase {
    const char* name;
    std::vector<std::pair<std::string, platform::Value>> fields;
    // In the order asked. Where the list is not empty, its last answer is the No that stops the
    // print.
    std::vector<std::pair<const char*, bool>> answers;
    const char* message;  // or nullptr
};

// A print date alone raises two questions, and a shipped mark alone raises two others; an order
// with both is asked all four. The second case sets no packer, so it matches the question without
// a name.
const std::vector<StopCase> kStops = {
    {"No to the first duplicate question",
     {{"packslpdt", platform::Value(platform::DateTime(platform::Date(2024, 3, 2), 9, 0, 0))},
      {"packslpid", platform::Value("ZED")}},
     {{"previously printed by ZED.", false}},
     nullptr},
    {"No to the second duplicate question",
     {{"packslpdt", platform::Value(platform::DateTime(platform::Date(2024, 3, 2), 9, 0, 0))}},
     {{"previously printed by", true}, {"duplicate packing slip", false}},
     nullptr},
    {"No to the last shipped question",
     {{"shiptrack", platform::Value("1Z999")}},
     {{"has been shipped", true}, {"Are you sure you want to print the packing slip?", false}},
     nullptr},
    {"a snapshot that is not processed",
     {{"processed", platform::Value(false)}},
     {},
     "You are not allowed to print a packing slip for orders that have not been processed."},
};

TEST_P(PackStationModelTest, EachNoOrRefusalStopsBeforeAnythingIsPrintedOrStamped) {
    markShipped(true);
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.name);
        core::Session& s = station();
        atStation(s, kPacked, [&](Oosorder& order) {
            // The snapshot as it was read; the order itself stays processed.
            platform::Table& snapshot = *s.area("tmpoos");
            snapshot.goTop();
            snapshot.replace(c.fields);
            for (const auto& [text, answer] : c.answers) {
                ui().expectYesNo(text, answer);
            }
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(layouts(), std::vector<std::string>{});
        // The counter is not reset between cases, so zero here also covers the cases run before.
        EXPECT_EQ(m_builds, 0);
        EXPECT_EQ(messages(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // The print dates set above live in the snapshot; the stored order must not have picked
        // them up.
        EXPECT_TRUE(orderField(kPacked, "packslpdt").isEmpty());
        EXPECT_EQ(stock("P"), "10/10");
        finish();
    }
}

TEST_P(PackStationModelTest, NoCompanyNameNoDefaultFormOrAMissingOrderPrintNothing) {
    setDataSetRow("datacfg", {{"co_name", Value("")}});
    {
        core::Session& s = station();
        atStation(s, kPacked, [](Oosorder& order) {
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(messages(),
                  std::vector<std::string>{"Unable to find a company name for the packing slip.  "
                                           "Please  enter a name in the DATACFG table before "
                                           "continuing."});
        finish();
    }
    // The name is put back so that the following blocks get past the company check and reach the
    // choice of form.
    setDataSetRow("datacfg", {{"co_name", Value("Acme Mail")}});
    {
        core::Session& s = station();
        // The three answers lead to the abort: No to the default form, Yes to choosing one, and
        // then a file dialog left without a file, given as nullopt.
        ui().expectYesNo("The packing slip form was not found.  Set to default?", false);
        ui().expectYesNo("Would you like to set the packing slip form?", true);
        ui().expectOpenFile(std::nullopt, "Select Packing Slip Form:");
        atStation(s, kPacked, [&](Oosorder& order) {
            // station() has set a valid form already, so the name is overwritten inside the step,
            // just before printing.
            s.setMemvar("dftpackingslip", Value("NOSUCHFORM"));
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(messages(), std::vector<std::string>{
                                  " No valid packing slip was selected. Aborting printing. "});
        EXPECT_EQ(layouts(), std::vector<std::string>{});
        finish();
    }
    {
        core::Session& s = station();
        // With Yes the print goes on with packslp1 in place of the unknown form, and no file
        // dialog is expected.
        ui().expectYesNo("Set to default?", true);
        atStation(s, kPacked, [&](Oosorder& order) {
            s.setMemvar("dftpackingslip", Value("NOSUCHFORM"));
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(layouts(), std::vector<std::string>{"packslp1"});
        EXPECT_EQ(firstRowValue(data(), "datacfg", "packslipfm").text(), "packslp1");
        finish();
    }
    // The block above printed and stamped the order. Without clearing the print date, the next
    // session would be asked the duplicate questions, which are not queued there.
    setOrderFields(kPacked, {{"packslpdt", Value(platform::DateTime())}});
    {
        // A form the slip test takes but that names no declared layout prints nothing.
        core::Session& s = station();
        atStation(s, kPacked, [&](Oosorder& order) {
            s.setMemvar("dftpackingslip", Value("PACKSLP1OLD"));
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(messages(), std::vector<std::string>{
                                  " No valid packing slip was selected. Aborting printing. "});
        EXPECT_EQ(layouts(), std::vector<std::string>{});
        EXPECT_TRUE(orderField(kPacked, "packslpdt").isEmpty());
        finish();
    }
    setOrderFields(kPacked, {{"packslpdt", Value(platform::DateTime())}});
    {
        core::Session& s = station();
        atStation(s, kPacked, [&](Oosorder& order) {
            // Emptied once the order screen is open, so the snapshot still exists. Printing looks
            // the order up in the table again and stops when it is gone.
            emptyTable("orders");
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(messages(), std::vector<std::string>{
                                  "Unable to locate order # 5001 in the ORDERS table.  Unable to "
                                  "print packing slip."});
        EXPECT_EQ(layouts(), std::vector<std::string>{});
        finish();
    }
}

TEST_P(PackStationModelTest, ADropShipOrderPrintsTheVendorFormWithItsValues) {
    // The order is a drop shipment through its advert code: DS1 is flagged here and set on the
    // order below. That alone swaps the default slip for the vendor form.
    appendRow(data(), "adverts", {{"advert", Value("DS1")}, {"dropship", Value(true)}});
    setOrderFields(kPacked, {{"advert", Value("DS1")},
                             {"shipcost", Value(platform::Decimal::parseOrThrow("5.00"))},
                             {"weight", Value(platform::Decimal::parseOrThrow("1.50"))},
                             {"user1", Value("3")}});
    // The totals add this row to the order's own figures: 5.00 + 7.25 = 12.25 for cost and 1.50 +
    // 2.00 = 3.50 for weight. The row is tied to the order by fd_orderno.
    appendRow(data(), "fdxtknos",
              {{"fd_orderno", Value(kPacked)},
               {"fd_shpcost", Value(platform::Decimal::parseOrThrow("7.25"))},
               {"fd_weight", Value(platform::Decimal::parseOrThrow("2.00"))}});
    core::Session& s = station();
    atStation(s, kPacked, [](Oosorder& order) {
        order.printPackingSlip();
        order.exit();
    });
    ASSERT_EQ(layouts(), std::vector<std::string>{"VJ_drop_ship_form"});
    const auto& values = reports().requests()[0].values;
    EXPECT_EQ(values.at("totalshipcost").decimal().toString(2), "12.25");
    EXPECT_EQ(values.at("totalshipweight").decimal().toString(2), "3.50");
    // The carton count is the text of the order's user1 field, so it is compared as the string "3"
    // and not as a number.
    EXPECT_EQ(values.at("no_of_cartons"), Value("3"));
    // The ship-to block holds the company's own address from datacfg, and the bill-to block the
    // buyer's. Lines are parted by newlines, and the country stands on a line of its own.
    EXPECT_EQ(values.at("shiptoaddr"), Value("Acme Mail\n9 Dock Rd\nPortland OR 97201"));
    EXPECT_EQ(values.at("curbilltoaddr"),
              Value("Baker Co\n1 Main St\nSpringfield, IL  62701\nUSA"));
    finish();
}

TEST_P(PackStationModelTest, AnExternalCardPrintsTheSlipThenTheCardAndCloses) {
    core::Session& s = station();
    atStation(s, kPacked, [](Oosorder& order) {
        order.setGiftMessageLocation(GiftMessageLocation::ExternalCard);
        order.printPackingSlip();
        // The screen closes itself after the card, so this step does not call exit() as the others
        // do.
        EXPECT_TRUE(order.closed());
    });
    EXPECT_EQ(layouts(), (std::vector<std::string>{"packslp1", "giftcard"}));
    EXPECT_EQ(reports().requests()[0].values.at("giftmessagelocation"), Value(2));
    ASSERT_EQ(reports().requests()[1].records.size(), 1u);
    EXPECT_EQ(reports().requests()[1].records[0].get("ordernum"), Value(kPacked));
    // The card's record already holds the packer, although the order had none before: the slip's
    // stamps are written before the card's record is read.
    EXPECT_EQ(reports().requests()[1].records[0].get("packslpid").text(), "PKR");
    EXPECT_EQ(s.area("giftcard"), nullptr);
    finish();
}

TEST_P(PackStationModelTest, TheSettingsScreenSavesOrLeavesTheSetting) {
    core::Session& s = station();
    // Two forms are queued for the two settings() calls below, the first cancelled and the second
    // saved. The second starts from false again, which shows that cancel dropped the change.
    screens().expectForm<printing::SettingsPackStation>([](printing::SettingsPackStation& set) {
        EXPECT_FALSE(set.markShipped());
        set.setMarkShipped(true);
        set.cancel();
    });
    screens().expectForm<printing::SettingsPackStation>([](printing::SettingsPackStation& set) {
        EXPECT_FALSE(set.markShipped());
        set.setMarkShipped(true);
        set.save();
    });
    Pickstat entry(s);
    entry.settings();
    EXPECT_FALSE(firstRowValue(data(), "settings_pack_station", "mark_shppd").logical());
    entry.settings();
    EXPECT_TRUE(firstRowValue(data(), "settings_pack_station", "mark_shppd").logical());
    finish();
}

TEST_P(PackStationModelTest, AMissingSettingsTableIsMadeWithOneBlankRow) {
    // The second argument names the table to leave out, so opening the settings has to create it.
    fullDataSet("nosettings", {"settings_pack_station"});
    core::Session& s = *newDataSetSession("nosettings").session;
    EXPECT_TRUE(printing::openPackStationSettings(s));
    // The one row made is blank, and a blank setting reads as "do not mark shipped".
    EXPECT_FALSE(printing::packStationMarksShipped(s));
    platform::Database& other = *store().dataSet("nosettings");
    EXPECT_EQ(
        other.open(*m_registry.find("settings_pack_station"), "settings_pack_station")->count(), 1);
}

// Two stations open the same unshipped order and print its slip at once: the stock moves
// once and the order gets one shipped line.
TEST_P(PackStationModelTest, TwoStationsPrintingOneOrderAtOnceMoveItsStockOnce) {
    markShipped(true);
    // A directory on disk lets the two workstations signal each other; it has to exist before
    // either one starts.
    const std::filesystem::path meeting = m_dir.path() / "meeting";
    std::filesystem::create_directories(meeting);
    inChildWorkstations(2, [&](ChildWorkstation& workstation, int index) {
        core::Session& s = workstation.session;
        s.login.lastid = index == 0 ? "PK1" : "PK2";
        s.dataSet.originaldir = s.dataSet.datadir;
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        s.setMemvar("dftpackingslip", Value("packslp1"));
        // Each workstation records into its own service, so its result speaks for its own print
        // alone.
        platform::RecordingReportService reports;
        workstation.context.setReports(&reports);
        printing::registerPrintingLayouts(workstation.context.reportLayouts());
        // Does by hand what the entry screen does otherwise: Oosorder is constructed directly
        // below and needs the settings and the snapshot open. Result 2 means this setup failed, 3
        // that the number of prints was not one, and 0 success.
        if (!printing::openPackStationSettings(s) || !printing::buildTmpoos(s, kPacked)) {
            return 2;
        }
        // Both snapshots are taken before either prints.
        { std::ofstream(meeting / std::to_string(index)); }
        // Each side writes a file named after its index and waits for the other's, 0 for "1" and 1
        // for "0". Both snapshots thus show an unshipped order, and whether the stock moves once
        // is decided at printing time.
        while (!std::filesystem::exists(meeting / std::to_string(1 - index))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Oosorder order(s);
        order.printPackingSlip();
        return reports.requests().size() == 1 ? 0 : 3;
    });
    // One movement takes two P and one B from 10. A second one would leave "6/6" and "8/8".
    EXPECT_EQ(stock("P"), "8/8");
    EXPECT_EQ(stock("B"), "9/9");
    const std::string history = orderField(kPacked, "odrstatus").text();
    // The seeded history has no carriage return and each added entry brings one, so a count of 1
    // means one shipped line.
    EXPECT_EQ(std::count(history.begin(), history.end(), '\r'), 1) << history;
    EXPECT_EQ(orderField(kPacked, "shiptrack").text(), "PACK STATION");
}

/// A report service that accepts every document and, while the slip prints, lets another
/// user act on the order.
class MeanwhileReports : public platform::ReportService {
public:
    explicit MeanwhileReports(std::function<void()> meanwhile)
        : m_meanwhile(std::move(meanwhile)) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        layouts.push_back(request.layout);
        if (m_meanwhile) {
            // The callback is taken out of the member before it is called, so it runs during the
            // first document only; later ones are just recorded. It runs before Done is returned,
            // that is, before the order can be stamped.
            std::exchange(m_meanwhile, nullptr)();
        }
        return platform::ReportOutcome::Done;
    }
    std::vector<std::string> layouts;

private:
    std::function<void()> m_meanwhile;
};

/// What another user does to the order while its slip prints, and what the packer is told.
struct MeanwhileCase {
    const char* name;
    // Also decides the wording: with the setting on, the message says "packed or shipped", without
    // it just "packed".
    bool markShipped;
    enum class Act { Cancel, Lock, Remove } act;
    const char* message;
};

// The cases share one order and run in sequence. The cancelled state is reset at the top of the
// loop and the lock released at its end, but a removed order is not put back.
const MeanwhileCase kMeanwhile[] = {
    {"cancelled, the recorder refuses", true, MeanwhileCase::Act::Cancel,
     "The packing slip of order # 5001 printed, but the order was cancelled in the meantime: it "
     "is not marked as packed or shipped."},
    {"held by another user, the recorder cannot write", true, MeanwhileCase::Act::Lock,
     "The packing slip of order # 5001 printed, but the order is locked by another user: it is "
     "not marked as packed or shipped."},
    {"held by another user, only packed", false, MeanwhileCase::Act::Lock,
     "The packing slip of order # 5001 printed, but the order is locked by another user: it is "
     "not marked as packed."},
    // Last: the order is gone for the cases after it.
    {"removed", true, MeanwhileCase::Act::Remove,
     "The packing slip of order # 5001 printed, but the order is no longer in the ORDERS table: "
     "it is not marked as packed or shipped."},
};

// The slip printed, but the order could not take its stamps: the packer is told, and the
// order, its history and the stock stay as they were.
TEST_P(PackStationModelTest, AnAcceptedSlipWhoseOrderCannotBeStampedIsSaidSo) {
    for (const MeanwhileCase& c : kMeanwhile) {
        SCOPED_TRACE(c.name);
        markShipped(c.markShipped);
        // Undoes the "D" left by the cancelled case; without it the entry screen would refuse the
        // order before anything printed.
        setOrderFields(kPacked, {{"odr_status", Value("")}});
        // A second session plays the other user, so that the lock taken below belongs to someone
        // other than the packer.
        SessionRig& other = newDataSetSession();
        core::Session& o = *other.session;
        // Stays null unless the case takes a lock, and so tells the end of the loop whether there
        // is one to release.
        platform::Table* held = nullptr;
        MeanwhileReports reports([&] {
            switch (c.act) {
                case MeanwhileCase::Act::Cancel:
                    setOrderFields(kPacked, {{"odr_status", Value("D")}});
                    break;
                case MeanwhileCase::Act::Lock:
                    held = core::openedTable(o, "orders", o.dataSet.datadir);
                    // An ASSERT in here leaves the lambda, not the test: the slip still counts as
                    // printed, and the failure is reported with the checks that follow.
                    ASSERT_NE(held, nullptr);
                    ASSERT_TRUE(held->setOrder("ordernum"));
                    // The lock is taken on the current row, so the table must first stand on the
                    // packed order.
                    ASSERT_TRUE(held->seek(Value(kPacked), platform::SeekMode::Exact));
                    ASSERT_TRUE(core::Locked(o, *held, 0));
                    break;
                case MeanwhileCase::Act::Remove:
                    emptyTable("orders");
                    break;
            }
        });
        core::Session& s = station();
        m_rig->context->setReports(&reports);
        atStation(s, kPacked, [](Oosorder& order) {
            order.printPackingSlip();
            order.exit();
        });
        EXPECT_EQ(reports.layouts, std::vector<std::string>{"packslp1"});
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // A removed order has no row to read, and orderField would report that as a failure of its
        // own.
        if (c.act != MeanwhileCase::Act::Remove) {
            EXPECT_EQ(orderField(kPacked, "shiptrack").text(), "");
            EXPECT_TRUE(orderField(kPacked, "fxshipdate").isEmpty());
            EXPECT_TRUE(orderField(kPacked, "packslpdt").isEmpty());
            EXPECT_EQ(orderField(kPacked, "odrstatus").text(), "03/01/2024 keyed by ABC");
        }
        EXPECT_EQ(stock("P"), "10/10");
        EXPECT_EQ(stock("A"), "10/10");
        if (held != nullptr) {
            // Released before the next case, which prints the same order and writes to it first.
            core::QX_Unlock_All(o);
        }
        // `reports` is local to this turn of the loop, so the context must go back to the rig's
        // own service before it is destroyed.
        m_rig->context->setReports(&m_rig->reports);
        finish();
    }
}

// TEST_P only defines the bodies; this line supplies the parameters they run with. It has to stay
// in the same namespace as the suite.
QUORVANE_INSTANTIATE_ENGINES(PackStationModelTest);

}  // namespace
}  // namespace quorvane::testing
