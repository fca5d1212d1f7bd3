/*
 * Runs addorder against a seeded club month and reads the tables back to check the orders, lines,
 * payments, customer totals and month row it writes. The fixture loads the rows, opens a session
 * and stores two cards; a test then queues its answers and an OcValid handler before the call,
 * because addorder asks while it runs. Order 5001 of member 8 is in the data from the start, so
 * counts and row positions allow for it. A second suite needs no tables and checks the arithmetic
 * of CalcOdrTotals alone.
 */
#include "clubs/month_club_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clubs/month_club_fixture.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "customers/customer_card.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::clubs {
namespace {

using platform::Decimal;
using platform::Value;
using Strings = std::vector<std::string>;

// Sixteen digits, which the order and payment rows are expected to show as twelve asterisks
// followed by 1111.
constexpr const char* kCard = "4111111111111111";

// Takes amounts as text, so a value such as 0.94875 does not pass through a double on its way into
// Decimal.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

class MonthClubOrdersTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        addLogin("ABC", "x");
    }

    // New orders and their lines are expected to carry this login in sales_id and it_salesid.
    void readySession(core::Session& s) override { s.login.lastid = "ABC"; }

    // Puts the rows in before begin(), so the session starts on the full data set. With zeroValue
    // set, the seeded month is one whose orders charge nothing.
    core::Session& start(bool zeroValue = false) {
        for (const auto& [table, fields] : testing::monthClubRows(zeroValue)) {
            appendRow(data(), table, fields);
        }
        core::Session& s = begin();
        // Member 1 and member 5 keep their cards in the vault.
        platform::Table* cust = core::dataSetTable(s, "cust", "custnum");
        for (int64_t custnum : {1, 5}) {
            // storeCustomerCard is handed the table and no customer number, so the seek must first
            // put cust on the right row.
            EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
            EXPECT_TRUE(customers::storeCustomerCard(s, *cust, kCard));
        }
        return s;
    }

    /// Runs Add Orders of a batch, answering the questions and confirming.
    void addOrders(core::Session& s, int64_t batch, bool reprocess, const std::string& found) {
        // Batch 1 has an opening question of its own. A later batch gets another one and is then
        // asked about reprocessing, so the reprocess argument has no effect when batch is 1.
        ui().expectYesNo(
            batch == 1 ? std::string(kFirstBatchQuestion) : std::string(kLaterBatchQuestion), true);
        if (batch > 1) {
            ui().expectYesNo(std::string(kReprocessQuestion), reprocess);
        }
        ui().expectYesNo(found + "\nContinue?", true);
        screens().expectForm<OcValid>([](OcValid& form) { form.addOrders(); });
        EXPECT_EQ(addorder(s, testing::teaClubMonth(), batch, BatchOptions{}), 0);
    }
};

// The month's lines come to 4.50 + 2 x 2.25 + 7.00 = 16.00, of which the mugs' 4.50 is untaxed. On
// the remaining 11.50 New York's 4 % gives 0.46 and California's 8.25 % gives 0.94875, rounded to
// 0.95, hence the totals 16.46 and 16.95.
TEST_P(MonthClubOrdersTest, BatchOneGivesEveryMemberInForceOneOrderWithLinesAndPayment) {
    core::Session& s = start();
    addOrders(s, 1, false, "6 new members found to process");
    // Members 1, 3, 5, 6 twice and 7, in customer order; 8 had an order of the month.
    EXPECT_EQ(boxRows("orders", {"custnum", "conclubnum", "ocbatchnum", "odr_type", "odr_status",
                                 "shipvia", "advert", "mop", "taxstate", "taxrate", "subtotal",
                                 "tax", "odr_total", "exp", "sales_id", "odr_source"}),
              (Strings{"8|19|1|S|A|0|CLUB|C|FL|0.000|0.00|0.00|0.00|||0",
                       "1|11|1|S|A|2|CLUB|R|NY|4.000|16.00|0.46|16.46|12/30|ABC|0",
                       "3|13|1|S|A|2|CLUB|R|CA|8.250|16.00|0.95|16.95||ABC|0",
                       "5|15|1|S|A|2|CLUB|C|NY|4.000|16.00|0.46|16.46|11/29|ABC|0",
                       "6|16|1|S|A|2|CLUB|R|NY|4.000|16.00|0.46|16.46||ABC|0",
                       "6|17|1|S|A|2|CLUB|R|NY|4.000|16.00|0.46|16.46||ABC|0",
                       "7|18|1|S|A|2|CLUB|R|NV|0.000|16.00|0.00|16.00|05/24|ABC|0"}));
    // Every new order has the month's three lines and one payment of its own.
    platform::Table* orders = core::dataSetTable(s, "orders", "ordernum");
    int made = 0;
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const int64_t ordernum = platform::integerOf(orders->get("ordernum"));
        // Order 5001 came with the data and uses payment 7001. Payments made by this run must have
        // higher numbers.
        if (ordernum == 5001) {
            continue;
        }
        ++made;
        EXPECT_GT(platform::integerOf(orders->get("paynum")), 7001);
    }
    EXPECT_EQ(made, 6);
    const Strings lines =
        boxRows("items", {"item", "quanto", "it_unlist", "taxable", "it_salesid"});
    // One line was in the table already; the six new orders add three each. The size is asserted
    // because the next check forms iterators up to the fourth row.
    ASSERT_EQ(lines.size(), 1U + 3U * 6U);
    EXPECT_EQ(Strings(lines.begin() + 1, lines.begin() + 4),
              (Strings{"TEA|1|4.50|T|ABC", "MUG|2|2.25|F|ABC", "CAP|1|7.00|T|ABC"}));
    // The first row belongs to order 5001. A C payment has empty card columns, even for customer
    // 5, who has a card in the vault.
    EXPECT_EQ(boxRows("payments", {"paymop", "paycctype", "payccnum", "payccexp"}),
              (Strings{"C|||", "R|V|************1111|12/30", "R|V||", "C|||", "R|V||", "R|V||",
                       "R|V||05/24"}));
    // The check payer's order still carries the card on file, masked.
    EXPECT_EQ(boxRows("orders", {"custnum", "cardnum"})[3], "5|************1111");
    // Customers 2, 4 and 8 got no order in this run, so their counters stay at zero. Customer 6
    // has two memberships, which gives ord_freq 2 and gross 2 x 16.46 = 32.92.
    EXPECT_EQ(boxRows("cust",
                      {"custnum", "exp", "ord_freq", "gross", "lastodate", "last_ad", "custtype"}),
              (Strings{"1|12/30|1|16.46|03/05/2024|CLUB|O", "2||0|0.00|||",
                       "3||1|16.95|03/05/2024|CLUB|O", "4||0|0.00|||",
                       "5|11/29|1|16.46|03/05/2024|CLUB|O", "6||2|32.92|03/05/2024|CLUB|O",
                       "7|05/24|1|16.00|03/05/2024|CLUB|O", "8||0|0.00|||"}));
    EXPECT_EQ(boxRows("ocords", {"ocbatchcnt", "addorders"}), Strings{"1|03/05/2024"});
    const Strings shown = messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Invalid credit card expiration date."),
              shown.end());
    EXPECT_EQ(shown.back(), " Done.      6 orders were added.  ");
    finish();

    // Run again: every member has an order of the month.
    ui().expectYesNo(std::string(kFirstBatchQuestion), true);
    // The result is 0 here just as after a run that added orders, so only the last message tells
    // the two apart. With nobody found, neither the "Continue?" question nor the form comes up.
    EXPECT_EQ(addorder(s, testing::teaClubMonth(), 1, BatchOptions{}), 0);
    EXPECT_EQ(messages().back(), "0 new members found to process\nAborting.");
    finish();
}

TEST_P(MonthClubOrdersTest, AZeroValueMonthMakesZeroOrdersWhoseLinesKeepThePrices) {
    core::Session& s = start(true);
    addOrders(s, 1, false, "6 new members found to process");
    const Strings orders =
        boxRows("orders", {"odr_type", "noshpcost", "shipping", "subtotal", "tax", "odr_total"});
    ASSERT_EQ(orders.size(), 7U);
    // Row 0 is order 5001, which this run did not make, so the check starts at row 1. The items
    // table likewise begins with a line that was there before.
    for (size_t n = 1; n < orders.size(); ++n) {
        EXPECT_EQ(orders[n], "Z|T|0.00|0.00|0.00|0.00");
    }
    EXPECT_EQ(boxRows("items", {"item", "it_unlist"})[1], "TEA|4.50");
    finish();
}

TEST_P(MonthClubOrdersTest, ALaterBatchReprocessesTheUnpaidFloridaOrder) {
    core::Session& s = start();
    addOrders(s, 1, false, "6 new members found to process");
    // Batch 1's orders were paid, all but member 8's.
    platform::Table* orders = core::dataSetTable(s, "orders", "ordernum");
    // Leaves 5001 as the only unprocessed order, so batch 2 has exactly one to reprocess. Writing
    // processed does not touch ordernum, the key being walked, so skip() still reaches the right
    // next row.
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        if (platform::integerOf(orders->get("ordernum")) != 5001) {
            orders->replace("processed", Value(true));
        }
    }
    addOrders(s, 2, true,
              "0 new members found to process\n1 unprocessed members found to reprocess");
    // The order moves from batch 1 to batch 2 and is priced again at 9.00, not at the month's
    // 16.00. Florida's 6 % of 9.00 is 0.54, so the total is 9.54. Its payment method changes from
    // C to R, in the payment row too.
    EXPECT_EQ(boxRows("orders", {"ordernum", "ocbatchnum", "taxstate", "posstore", "taxrate",
                                 "subtotal", "tax", "odr_total", "mop", "ship_date"})[0],
              "5001|2|FL|6|6.000|9.00|0.54|9.54|R|03/05/2024");
    EXPECT_EQ(boxRows("payments", {"paynum", "paymop", "paycctype"})[0], "7001|R|V");
    EXPECT_EQ(boxRows("ocords", {"ocbatchcnt"}), Strings{"2"});
    // The closing count covers new orders only; the reprocessed one is not in it.
    EXPECT_EQ(messages().back(), " Done.      0 orders were added.  ");
    finish();
}

TEST_P(MonthClubOrdersTest, CancelledConfirmationAndAMonthWithoutItemsAddNothing) {
    core::Session& s = start();
    ui().expectYesNo(std::string(kFirstBatchQuestion), true);
    ui().expectYesNo("6 new members found to process\nContinue?", true);
    // choose() takes a position counted from zero: 2 is NY, whose 4 % of 11.50 gives 0.46. Before
    // a choice is made the form shows the tax of CA, the first state listed.
    screens().expectForm<OcValid>([](OcValid& form) {
        EXPECT_EQ(form.count(), 6);
        EXPECT_EQ(form.states(), (Strings{"CA", "FL", "NY"}));
        EXPECT_EQ(form.noTaxTotal(), money("16.00"));
        EXPECT_EQ(form.salesTax(), money("0.94875"));  // CA's 8.25 % of 11.50, not rounded
        form.choose(2);
        EXPECT_EQ(form.salesTax(), money("0.46"));
        EXPECT_EQ(form.inStateTotal(), money("16.46"));
        form.cancel();
    });
    EXPECT_EQ(addorder(s, testing::teaClubMonth(), 1, BatchOptions{}), 0);
    EXPECT_EQ(messages().back(), std::string(kAddCanceledText));
    EXPECT_EQ(boxRows("orders", {"ordernum"}), Strings{"5001"});
    // Cancelling leaves the month row as it was, with no batch counted and no date set.
    EXPECT_EQ(boxRows("ocords", {"ocbatchcnt", "addorders"}), Strings{"0|"});
    finish();

    emptyTable("ocitems");
    // No answer is queued for this call, as a month without items has to stop before the first
    // question.
    EXPECT_EQ(addorder(s, testing::teaClubMonth(), 1, BatchOptions{}), 0);
    EXPECT_EQ(messages().back(), std::string(kNoItemsText));
    finish();
}

// Amounts are kept as text and parsed in the test. Each line holds a quantity, a unit price and
// whether it is taxable.
struct TotalsCase {
    const char* name;
    std::vector<OcValid::Line> lines;
    const char* rate;
    bool zero;
    const char* subtotal;
    const char* tax;
    const char* total;
};

class CalcOdrTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(CalcOdrTotalsTest, GivesSubtotalTaxAndTotal) {
    const TotalsCase& c = GetParam();
    const OrderTotals totals = CalcOdrTotals(c.lines, money(c.rate), c.zero);
    EXPECT_EQ(totals.subtotal, money(c.subtotal));
    EXPECT_EQ(totals.tax, money(c.tax));
    EXPECT_EQ(totals.total, money(c.total));
}

// TaxRoundedOnce has 3 x 3.33 = 9.99 taxable, and 8.25 % of that is 0.824175, so the tax is 0.82.
// Rounding per unit would give 3 x 0.27 = 0.81 instead. The untaxed 1.00 then brings the subtotal
// to 10.99 and the total to 11.81. ZeroValue shows that the zero flag overrides both price and
// rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalcOdrTotalsTest,
    ::testing::Values(
        TotalsCase{"TaxRoundedOnce",
                   {{3, money("3.33"), true}, {1, money("1.00"), false}},
                   "8.25",
                   false,
                   "10.99",
                   "0.82",
                   "11.81"},
        TotalsCase{"NoRate", {{2, money("5.00"), true}}, "0", false, "10.00", "0.00", "10.00"},
        TotalsCase{"ZeroValue", {{2, money("5.00"), true}}, "6", true, "0", "0", "0"},
        TotalsCase{
            "NothingTaxable", {{1, money("7.00"), false}}, "6", false, "7.00", "0.00", "7.00"}),
    [](const ::testing::TestParamInfo<TotalsCase>& info) { return info.param.name; });

// A TEST_P body runs only for the parameters its suite is instantiated with, and this line
// supplies them.
QUORVANE_INSTANTIATE_ENGINES(MonthClubOrdersTest);

}  // namespace
}  // namespace quorvane::clubs
