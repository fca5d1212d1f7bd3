/*
 * Checks the quick review of orders: the texts and colours derived from an order row, paging
 * through the review, opening an order from it, and the two read-only browses. The text rules are
 * tested on loose records with a fixed date, without a screen. The paging tests first fill the
 * temporary orders table from chosen buckets and then create the review, which works on that
 * table. Both share it through the session, so a test can change a row by area name and see the
 * review act on the change.
 */
#include "order_dialogs/quick_review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "order_dialogs/status_buckets.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "status_fixture.h"

namespace quorvane::order_dialogs {
namespace {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

// Fields are laid over an active standard order, so a case names just what differs from it. The
// three expected texts come from separate rules and need not agree: a cancelled order with a later
// hold date reads as cancelled in the status while the hold panel still says DATE HOLD.
struct StatusCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> fields;
    std::string status;
    std::string hold;
    int holdColor;
    std::string payment;
};

// Shared by the cases below. The later date is five days after the 5 March the rules are tested
// with, so a hold until then is still running; a hold until 5 March itself no longer counts.
const Value kYes(true);
const Value kLater(Date(2024, 3, 10));

// clang-format off
const std::vector<StatusCase> kStatusCases = {
    {"Historical", {{"historical", kYes}, {"odr_status", Value("D")}}, "Historical ", "", kPanelGrey, ""},
    {"Cancelled", {{"odr_status", Value("D")}, {"holduntil", kLater}}, "Cancelled ", "DATE HOLD", kPanelGrey, ""},
    {"PendingAndHeld", {{"pending", kYes}, {"holduntil", kLater}}, "Pending/date Hold ", "PENDING HOLD", kPanelDarkRed, ""},
    {"DateHold", {{"holduntil", kLater}}, "Date Hold ", "DATE HOLD", kPanelGrey, ""},
    {"HeldUntilToday", {{"holduntil", Value(Date(2024, 3, 5))}}, "Entered, not authorized ", "", kPanelGrey, ""},
    {"Pending", {{"pending", kYes}}, "Pending Hold ", "PENDING HOLD", kPanelDarkRed, ""},
    {"Entered", {}, "Entered, not authorized ", "", kPanelGrey, ""},
    {"UnreleasedBackOrder", {{"odr_type", Value("B")}}, "Backordered ", "", kPanelGrey, ""},
    {"ReleasedBackOrder", {{"odr_type", Value("B")}, {"released", kYes}}, "Entered, not authorized ", "", kPanelGrey, ""},
    {"AuthorizedNotPrinted", {{"processed", kYes}}, "Autorized - not printed ", "", kPanelGrey, "Authorized"},
    {"PrintedNotShipped", {{"processed", kYes}, {"psbatchnum", Value(5)}, {"fxshipdate", Value(Date(2024, 3, 1))}},
     "Printed - not shipped ", "", kPanelGrey, "Authorized"},
    {"ShippedNotSettled", {{"processed", kYes}, {"psbatchnum", Value(5)}, {"shiptrack", Value("1Z")}},
     "Shipped - not settled ", "", kPanelGrey, "Authorized"},
    {"SettledNotExported", {{"processed", kYes}, {"psbatchnum", Value(5)}, {"shiptrack", Value("1Z")}, {"settled", kYes}},
     "Settled - not exported", "", kPanelGrey, "Settled"},
    {"SentToPos", {{"processed", kYes}, {"psbatchnum", Value(5)}, {"shiptrack", Value("1Z")}, {"settled", kYes},
                   {"senttopos", Value(Date(2024, 3, 1))}, {"completed", kYes}},
     "UNKNOWN ", "", kPanelGrey, "Settled"},
    {"ProcessedRefund", {{"processed", kYes}, {"odr_type", Value("R")}}, "UNKNOWN ", "", kPanelGrey, "Authorized"},
};
// clang-format on

class QuickReview : public testing::StatusFixtureTest {
protected:
    // Builds a record with the layout of the review's own table but adds it to no table, so the
    // rules can be tried on field combinations the stored orders do not have.
    Record orderRow(core::Session& s, const std::vector<std::pair<std::string, Value>>& fields) {
        // The fixture keeps a share in the layout beyond this call, because the returned record
        // was built from it.
        m_layout = s.store().registry().layout("order_review_orders_temp");
        Record row(*m_layout);
        row.set("odr_type", Value("S"));
        row.set("odr_status", Value("A"));
        // Applied after the two defaults, so a case that names odr_type or odr_status replaces
        // them.
        for (const auto& [field, value] : fields) {
            row.set(field, value);
        }
        return row;
    }

    /// The review's rows from the first, each "ordernum|currec|status", paging with Next.
    static std::vector<std::string> pageThrough(OrderQuickReview& review) {
        // Counts steps instead of waiting for an end, because next on the last row stays there.
        // With four rows next is called four times, the last without effect, and the review is
        // left on its last row.
        std::vector<std::string> rows;
        review.top();
        for (int64_t i = 0; i < review.total(); ++i) {
            // A reference into the review, so its texts are put into the row string before next
            // moves on.
            const QuickReviewDisplay& d = review.display();
            rows.push_back(d.fields.front().second + "|" + std::to_string(d.record) + "|" +
                           d.status);
            review.next();
        }
        return rows;
    }

    // Set by orderRow, and replaced each time it is called.
    std::shared_ptr<const platform::TableSchema> m_layout;
};

// Cases that meet several conditions show which one wins. An order marked historical and also
// cancelled reads Historical. One that is pending and held by date gets the combined status text,
// while its hold panel shows PENDING HOLD.
TEST_P(QuickReview, StatusTextsAndPanelsFollowTheFirstRuleMet) {
    core::Session& s = startSession();
    // Handed to the rules as an argument, so the outcome does not depend on the day the test runs.
    const Date today(2024, 3, 5);
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.name);
        const Record row = orderRow(s, c.fields);
        EXPECT_EQ(quickReviewStatus(row, today), c.status);
        EXPECT_EQ(quickReviewHold(row, today), (ColoredText{c.hold, c.holdColor}));
        // The payment text goes by two flags: settled gives Settled, processed alone gives
        // Authorized, and neither leaves it empty. A settled order is also processed in these
        // cases, so settled has to be asked first.
        EXPECT_EQ(quickReviewPayment(row), c.payment);
    }
    // The ship date alone turns this panel on. The status text goes by other fields: the case with
    // a ship date but no tracking number still reads as printed and not shipped.
    const Record shipped = orderRow(s, {{"fxshipdate", Value(Date(2024, 3, 1))}});
    EXPECT_EQ(quickReviewShipping(shipped), (ColoredText{"Shipped", kPanelBlueViolet}));
    EXPECT_EQ(quickReviewShipping(orderRow(s, {})), (ColoredText{"", kPanelGrey}));
    EXPECT_EQ(quickReviewMisc(orderRow(s, {{"completed", kYes}})),
              (ColoredText{"Completed", kPanelBlueViolet}));
    EXPECT_EQ(quickReviewMisc(orderRow(s, {})), (ColoredText{"", kPanelGrey}));
    EXPECT_EQ(quickReviewType("S"), (ColoredText{"Standard", rgb(0, 0, 225)}));
    EXPECT_EQ(quickReviewType("Z"), (ColoredText{"Zero Value", rgb(128, 128, 128)}));
    EXPECT_EQ(quickReviewType("R"), (ColoredText{"Refund", rgb(128, 0, 0)}));
    EXPECT_EQ(quickReviewType("B"), (ColoredText{"Backorder", rgb(128, 128, 0)}));
    // A type letter outside the known four is shown with its text, so the operator can see what is
    // stored.
    EXPECT_EQ(quickReviewType("X"), (ColoredText{"(UNKNOWN): X", rgb(128, 0, 0)}));
}

TEST_P(QuickReview, PagesInOrderNumberOrderWithEachLineOnce) {
    core::Session& s = startSession();
    // Three buckets give four rows: 106 and 118 wait for picking tickets, and 102 is taken twice
    // because it is both backordered and declined.
    BucketChoices choices;
    choices.set(Bucket::WaitingPickTicket, true);
    choices.set(Bucket::Backordered, true);
    choices.set(Bucket::Declined, true);
    // Must come before the review is created. Fatal, since there would be no rows to page through.
    ASSERT_TRUE(create_temp_orders_table(s, choices));
    OrderQuickReview review(s, "REVIEW");
    // Right after opening, all four buttons are enabled although the review stands on its first
    // row. They follow the position once a move has been made, as the checks after top and end
    // show.
    EXPECT_TRUE(review.topEnabled() && review.previousEnabled() && review.nextEnabled() &&
                review.endEnabled());
    EXPECT_EQ(review.total(), 4);
    // The rows come by order number, not bucket by bucket, and the record numbers run 1 to 4 in
    // that order. The two rows of 102 stay separate.
    EXPECT_EQ(pageThrough(review),
              (std::vector<std::string>{"102|1|Backordered ", "102|2|Backordered ",
                                        "106|3|Autorized - not printed ",
                                        "118|4|Autorized - not printed "}));
    // Next on the last order stays there.
    EXPECT_FALSE(review.nextEnabled());
    EXPECT_FALSE(review.endEnabled());
    // One step back from row 4 is row 3, order 106, whose lines and addresses are checked next.
    review.previous();
    EXPECT_EQ(review.position(), 3);
    EXPECT_TRUE(review.topEnabled() && review.previousEnabled() && review.nextEnabled() &&
                review.endEnabled());
    const QuickReviewDisplay& d = review.display();
    // Fatal, because three lines are indexed below.
    ASSERT_EQ(d.lines.size(), 3U);
    EXPECT_EQ(d.lines[0].item, "KIT1");
    EXPECT_EQ(d.lines[0].desc, "Mug kit");
    EXPECT_EQ(d.lines[1].itTotal, "25.00");
    // The store keeps texts without their trailing blanks.
    EXPECT_EQ(d.lines[2].desc, platform::rtrim(kItemNotFoundText));
    // Address parts are separated by a bare carriage return, not a newline.
    EXPECT_EQ(d.billTo, "Pat Plain\r, NY  10001");
    EXPECT_EQ(d.type, (ColoredText{"Standard", rgb(0, 0, 225)}));
    // R has no entry among the payment methods here, so the code itself is shown after the word
    // Unknown.
    EXPECT_EQ(d.mop, "Unknown:R");
    review.top();
    EXPECT_FALSE(review.topEnabled() || review.previousEnabled());
    EXPECT_TRUE(review.nextEnabled() && review.endEnabled());
    // Previous on the first row stays at position 1, as next does on the last.
    review.previous();
    EXPECT_EQ(review.position(), 1);
    EXPECT_FALSE(review.previousEnabled());
    review.end();
    EXPECT_EQ(review.position(), 4);
    EXPECT_TRUE(review.topEnabled() && review.previousEnabled());
    EXPECT_FALSE(review.nextEnabled() || review.endEnabled());
    // The lines table holds each line once, although 102 stands twice.
    EXPECT_EQ(s.area("order_review_items_temp")->count(), 3);
}

TEST_P(QuickReview, ViewOrderOpensTheRowsOwnOrderForEditing) {
    core::Session& s = startSession();
    std::vector<std::string> runs;
    // Stands in for the order entry screen and records how it was called. It captures the list by
    // reference, so the list is declared before it and lives as long as the session is used here.
    s.modules.add("order1", [&](core::Session& session, const std::vector<Value>& args) {
        // The customer travels as a session variable beside the two arguments. Should it be unset,
        // -1 is recorded, which the comparison below would show.
        const Value* custnum = session.memvar("custnum");
        runs.push_back(platform::textOf(args.at(0)) + "|" +
                       std::to_string(platform::integerOf(args.at(1))) + "|" +
                       std::to_string(custnum == nullptr ? -1 : platform::integerOf(*custnum)));
    });
    BucketChoices choices;
    choices.set(Bucket::WaitingPayment, true);
    ASSERT_TRUE(create_temp_orders_table(s, choices));
    OrderQuickReview review(s, "REVIEW");
    EXPECT_TRUE(review.viewOrderVisible());
    // The bucket holds 104, 105 and 117, so one step from the first row reaches 105. That the
    // module gets 105 proves the order is taken from the row shown, not from the first one.
    review.next();
    review.viewOrder();
    EXPECT_EQ(runs, std::vector<std::string>{"EDIT|105|1"});
    // A row whose customer is gone says so and stays.
    platform::Table& rows = *s.area("order_review_orders_temp");
    // replace writes to the table's current record, which is the row the review is showing. No
    // customer 998 exists, so the lookup before the order opens has to fail.
    rows.replace("custnum", Value(int64_t{998}));
    review.viewOrder();
    // Still the one call from before: the missing customer stops the review before it runs the
    // order module.
    EXPECT_EQ(runs.size(), 1U);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to locate customer no."});
    EXPECT_EQ(review.position(), 2);
}

TEST_P(QuickReview, TheChosenColourIsRecordedAndShownAtTheNextOpening) {
    core::Session& s = startSession();
    BucketChoices choices;
    choices.set(Bucket::WaitingPayment, true);
    ASSERT_TRUE(create_temp_orders_table(s, choices));
    {
        // The scope ends the first review before the stored colour is read and the second review
        // opens.
        OrderQuickReview review(s, "REVIEW");
        EXPECT_EQ(review.backColor(), std::nullopt);
        // The value that stands for a dialog closed without a choice must neither set a colour nor
        // store one.
        review.chooseColor(kNoColorChosen);
        EXPECT_EQ(review.backColor(), std::nullopt);
        review.chooseColor(rgb(10, 20, 30));
        review.chooseColor(rgb(40, 50, 60));
    }
    // Colours are kept per user and form name. Choosing twice leaves one row holding the second
    // colour, so the row is updated rather than added again.
    EXPECT_EQ(
        rows("form_settings", {"sales_id", "formname", "bk_color"}),
        std::vector<std::string>{"JOE|Quick_Order_Review|" + std::to_string(rgb(40, 50, 60))});
    OrderQuickReview again(s, "REVIEW");
    EXPECT_EQ(again.backColor(), rgb(40, 50, 60));
}

TEST_P(QuickReview, TheCustomersOrdersListEveryKindButEmptyOnes) {
    core::Session& s = startSession();
    registerOrderDialogModules(s.modules);
    // The module takes its customer from this session variable, so it has to be set before the
    // run.
    s.setMemvar("custnum", Value(int64_t{testing::kPlainCustomer}));
    screens().expectForm<OrderQuickReview>([](OrderQuickReview& review) {
        // Opened for the ORDERS caller, the review hides the View Order button that the REVIEW
        // caller sees.
        EXPECT_EQ(review.callingform(), "ORDERS");
        EXPECT_FALSE(review.viewOrderVisible());
        std::vector<std::string> orders;
        for (int64_t i = 0; i < review.total(); ++i) {
            orders.push_back(review.display().fields.front().second);
            review.next();
        }
        // 113 is an empty order and 116 another customer's.
        EXPECT_EQ(orders, (std::vector<std::string>{"101", "102", "103", "104", "105", "106", "107",
                                                    "108", "109", "110", "111", "112", "114", "115",
                                                    "117", "118", "119", "120"}));
        review.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "review_orders_for_current_customer"));
    // The table is still open after the form has closed. The card columns must be blank in each
    // row, and the category too, as these orders were chosen by customer and not by bucket.
    platform::Table& table = *s.area("order_review_orders_temp");
    for (table.goTop(); !table.eof(); table.skip()) {
        EXPECT_EQ(platform::textOf(table.get("cardnum")), "");
        EXPECT_EQ(platform::textOf(table.get("cardnum_last4")), "");
        EXPECT_EQ(platform::textOf(table.get("cvv2")), "");
        EXPECT_EQ(platform::textOf(table.get("category")), "");
        EXPECT_EQ(platform::textOf(table.get("fullname")), "Pat Plain");
    }
    finish();
}

TEST_P(QuickReview, TheBrowseIsReadOnlyWithoutTheCardColumns) {
    core::Session& s = startSession();
    BucketChoices choices;
    choices.set(Bucket::WaitingPayment, true);
    ASSERT_TRUE(create_temp_orders_table(s, choices));
    // Reads the table just filled: its three rows are orders 104, 105 and 117.
    OrderReviewBrowse grid(s);
    EXPECT_TRUE(grid.readOnly());
    EXPECT_EQ(grid.rowCount(), 3U);
    // The columns are left out of the grid altogether, not merely shown empty, so their names must
    // not appear in its field list.
    for (const std::string& field : grid.fields()) {
        EXPECT_NE(field, "cardnum_enc");
        EXPECT_NE(field, "cardnum_last4");
        EXPECT_NE(field, "cvv2_enc");
    }
    EXPECT_FALSE(grid.edit(0, 0, "X"));
}

TEST_P(QuickReview, TheOrdersRecordIsBrowsedReadOnlyWithoutAnyCardColumn) {
    core::Session& s = startSession();
    // An ASSERT that fails in this script returns from the script alone, so the checks after
    // browseOrderRecord still run.
    screens().expectForm<OrderRecordBrowse>([](OrderRecordBrowse& grid) {
        EXPECT_TRUE(grid.readOnly());
        ASSERT_EQ(grid.rowCount(), 1U);
        const std::vector<std::string>& fields = grid.fields();
        for (const std::string& field : fields) {
            EXPECT_FALSE(isCardColumn(field)) << field;
        }
        // Finds a column by name. An unknown name gives the size of the list, one past the last
        // column, so the two ASSERT_LT checks have to pass before the result is used as a cell
        // index.
        const auto at = [&fields](std::string_view name) {
            return static_cast<size_t>(std::find(fields.begin(), fields.end(), name) -
                                       fields.begin());
        };
        ASSERT_LT(at("ordernum"), fields.size());
        ASSERT_LT(at("holduntil"), fields.size());
        EXPECT_EQ(grid.cell(0, at("ordernum")), "105");
        EXPECT_EQ(grid.cell(0, at("odr_total")), "10");
        EXPECT_FALSE(grid.edit(0, at("odr_total"), "1.00"));
        grid.exit();
    });
    browseOrderRecord(s, 105);
    // Shows that the browse really was opened; otherwise none of the checks in the script would
    // have run.
    EXPECT_TRUE(screens().done());
    // Of the stored row nothing changed, and its card data stayed where it was.
    EXPECT_EQ(rows("orders", {"ordernum", "odr_total", "cardnum_last4"})[4], "105|10|1111");
    finish();
}

TEST_P(QuickReview, ShipToCarrierAndMopAreLookedUpWithoutMovingTheCustomer) {
    // Both lookup rows are written before the session starts. They provide one known carrier and
    // one known payment method, against which the unknown numbers and codes below are told apart.
    appendRow(data(), "shipmeth", {{"smnum", whole(3)}, {"smname", text("UPS Ground")}});
    appendRow(data(), "pmtmthds", {{"methodkey", text("C")}, {"pmtmethod", text("Check")}});
    core::Session& s = startSession();
    BucketChoices choices;
    choices.set(Bucket::WaitingPayment, true);
    ASSERT_TRUE(create_temp_orders_table(s, choices));
    // 104 ships to the business customer by a known method, 105 to a customer that is not
    // there by a number that is no method, 117 has neither and is paid by check.
    Table& rows = *s.area("order_review_orders_temp");
    // Gives each of the three orders a different mix of known and unknown references before the
    // review opens.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        switch (platform::integerOf(rows.get("ordernum"))) {
            case 104:
                rows.replace(
                    {{"shiptocust", whole(testing::kBusinessCustomer)}, {"shipvia", whole(3)}});
                break;
            case 105:
                rows.replace({{"shiptocust", whole(999)}, {"shipvia", whole(42)}});
                break;
            default:
                rows.replace("mop", text("C"));
        }
    }
    // Puts the customer table into a known state, no index order and standing on its first record,
    // to compare with afterwards.
    Table& cust = core::storedTable(s, "cust");
    (void)cust.setOrder("");
    cust.goTop();
    const int64_t shown = cust.recno();
    OrderQuickReview review(s, "REVIEW");
    std::vector<std::string> seen;
    review.top();
    for (int64_t i = 0; i < review.total(); ++i) {
        const QuickReviewDisplay& d = review.display();
        seen.push_back(d.fields.front().second + "|" + d.shipTo + "|" + d.carrier + "|" + d.mop);
        review.next();
    }
    // A customer that cannot be found leaves the ship-to address empty, and a method number that
    // is unknown or not given shows as a tilde. An unknown payment code is spelled out, as for R,
    // while C finds its name.
    EXPECT_EQ(seen, (std::vector<std::string>{"104|Pat Buyer\rAcme Supply\r, NY  10001|UPS "
                                              "Ground|Unknown:R",
                                              "105||~|Unknown:R", "117||~|Check"}));
    // The review looks up customers on this same open table. Both index order and record must be
    // back as they were, or other code using the table would find itself on a different customer.
    EXPECT_EQ(cust.order(), "");
    EXPECT_EQ(cust.recno(), shown);
    finish();
}

// Runs the suite once its name is given here; a new test in the fixture above needs no entry of
// its own.
QUORVANE_INSTANTIATE_ENGINES(QuickReview);

}  // namespace
}  // namespace quorvane::order_dialogs
