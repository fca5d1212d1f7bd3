/*
 * Checks what creating payment records writes to the orders and payments tables and to the order
 * screen's work table, and how card numbers are kept in their columns. The two table-driven tests
 * run all their cases against one data set, so each case takes fresh order numbers, opens the
 * payment screens before the call and closes them before the next case. Other tests cover a
 * missing order, a locked order and the list of refund reasons. The last one works on a record in
 * memory and stores nothing.
 */
#include "payments/payment_records.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "order_dialogs/refund_reasons.h"
#include "payments/payment_helpers.h"
#include "payments/payment_save_fixture.h"
#include "payments/payment_values.h"

namespace quorvane::testing {
namespace {

using platform::Value;

// Trailing blanks are cut, so a padded or blank column compares equal to a plain literal or to "".
std::string text(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

class PaymentRecordsTest : public PaymentSaveTest {
public:
    /// The card columns of an order holding `number` and the code `cvv`, method "R", type V.
    Fields cardFields(const char* number, const char* cvv) {
        // A scratch record that is never stored. Going through the real setters gives the order
        // the same protected columns the program itself would write.
        platform::Record r(*m_registry.find("orders"));
        EXPECT_TRUE(payments::setCardColumns(session(), r, "cardnum", number));
        EXPECT_TRUE(payments::setCvvColumns(session(), r, "cvv2", cvv));
        Fields fields = {{"mop", Value("R")}, {"cardtype", Value("V")}, {"exp", Value("11/28")}};
        // The exp column is in this list as well but was set by hand above. Copying it from the
        // scratch record, where it was never set, would add a second, empty entry for the same
        // field.
        for (const payments::CardColumn& column : payments::kCardColumns) {
            if (column.order != "exp") {
                fields.emplace_back(std::string(column.order), r.get(column.order));
            }
        }
        return fields;
    }
    Fields with(Fields fields, const Fields& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    }
};

// With parentHasCard false no parent order is stored at all, so backodrnum points at nothing; it
// does not mean a parent without a card.
struct RecordCase {
    const char* name;
    bool useordercc;
    const char* type;
    bool parentHasCard;
    // expected
    bool takesParentsCard;
};

// The card is taken only if the setting is on, the order is of type R or B, and the parent exists.
// Each of the three refusing rows breaks just one of these conditions.
const RecordCase kRecordCases[] = {
    {"BackOrderWithoutTheSettingIsEmptied", false, "B", true, false},
    {"RefundWithTheSettingTakesTheParentsCard", true, "R", true, true},
    {"BackOrderWithTheSettingTakesTheParentsCard", true, "B", true, true},
    {"StandardOrderNeverTakesACard", true, "S", true, false},
    {"MissingParentLeavesTheCardEmpty", true, "B", false, false},
};

TEST_P(PaymentRecordsTest, CreatePaymentRecordCases) {
    addCustomer(1);
    int64_t parent = 1000000;
    for (const RecordCase& c : kRecordCases) {
        SCOPED_TRACE(c.name);
        // Orders of earlier cases stay in the data set, so every case needs its own parent.
        ++parent;
        setDataSetRow("datacfg", {{"useordercc", Value(c.useordercc)}});
        if (c.parentHasCard) {
            addOrder(parent, 1, "80.00", cardFields("4111111111111111", "321"));
        }
        // Derived from the parent to stay unique: parent 1000001 gives child 1011000001.
        const int64_t child = 1010000000 + parent;
        // The child starts with a card of its own, ending in 0004, so the test can tell a replaced
        // or emptied card from one left alone. The negative total must reach the payment with its
        // sign.
        addOrder(child, 1, "-35.50",
                 with(cardFields("5500000000000004", "555"),
                      {{"odr_type", Value(c.type)}, {"backodrnum", Value(parent)}}));
        // Needed before the call, which is asked by its last argument to stamp the work table too.
        openScreens(child, {child}, {child});
        ASSERT_TRUE(payments::Create_Payment_Record(session(), child, true));

        const platform::Record order = row("orders", "ordernum", Value(child));
        const int64_t paynum = platform::integerOf(order.get("paynum"));
        ASSERT_GT(paynum, 0);
        const platform::Record payment = row("payments", "paynum", Value(paynum));
        EXPECT_EQ(payment.get("prime_amt").decimal(), money("-35.50"));
        EXPECT_EQ(payment.get("collected").decimal(), money("-35.50"));
        // The amount counts as collected, but the payment is neither marked as a valid card charge
        // nor given a processing date.
        EXPECT_FALSE(platform::logicalOf(payment.get("payvalidcc")));
        EXPECT_TRUE(payment.get("payprocdt").isEmpty());
        if (c.takesParentsCard) {
            const platform::Record source = row("orders", "ordernum", Value(parent));
            // Each entry pairs the order's column name with the payment's. The parent's values
            // must arrive unchanged in the new payment and also replace those of the child order.
            for (const payments::CardColumn& column : payments::kCardColumns) {
                EXPECT_EQ(text(payment.get(column.payment)), text(source.get(column.order)))
                    << column.payment;
                EXPECT_EQ(text(order.get(column.order)), text(source.get(column.order)))
                    << column.order;
            }
            EXPECT_EQ(text(payment.get("paymop")), "R");
            EXPECT_EQ(text(order.get("mop")), "R");
            // Proves that the parent's card won: the child's own would give 0004, and two empty
            // columns would have passed the comparison above.
            EXPECT_EQ(text(payment.get("payccnum_last4")), "1111");
        } else {
            // Not taking the parent's card does not mean keeping the child's: its own number,
            // method and type are emptied on the order and stay out of the payment.
            for (const payments::CardColumn& column : payments::kCardColumns) {
                EXPECT_EQ(text(payment.get(column.payment)), "") << column.payment;
                EXPECT_EQ(text(order.get(column.order)), "") << column.order;
            }
            EXPECT_EQ(text(payment.get("paymop")), "");
            EXPECT_EQ(text(order.get("mop")), "");
            EXPECT_EQ(text(order.get("cardtype")), "");
        }
        // The order screen's row is stamped the same.
        platform::Table& work =
            order_entry::orderWorkTable(session(), order_entry::kOrdersWorkTable);
        // The work table was opened for the child alone, so its first row is the one to check.
        work.goTop();
        EXPECT_EQ(platform::integerOf(work.get("paynum")), paynum);
        EXPECT_EQ(text(work.get("cardnum_hmac")), text(order.get("cardnum_hmac")));
        closePaymentsScreens();
    }
}

// With false as the last argument the stored order gets its payment number, while its row in the
// open work table stays at 0.
TEST_P(PaymentRecordsTest, WithoutTheWorkTableStampOnlyTheOrderIsStamped) {
    addCustomer(1);
    addOrder(5, 1, "10.00");
    openScreens(5, {5}, {5});
    ASSERT_TRUE(payments::Create_Payment_Record(session(), 5, false));
    EXPECT_GT(platform::integerOf(field("orders", "ordernum", Value(5), "paynum")), 0);
    platform::Table& work = order_entry::orderWorkTable(session(), order_entry::kOrdersWorkTable);
    work.goTop();
    EXPECT_EQ(platform::integerOf(work.get("paynum")), 0);
}

TEST_P(PaymentRecordsTest, AMissingOrderGetsNoPayment) {
    EXPECT_FALSE(payments::Create_Payment_Record(session(), 4242, false));
    EXPECT_EQ(ui().lastMessage(), "Unable to locate order # 4242 in the ORDERS table.");
    // Opened under an alias of its own to count the rows: a refused order must not leave a payment
    // behind.
    EXPECT_EQ(data().open(*m_registry.find("payments"), "payments_count")->count(), 0);
}

TEST_P(PaymentRecordsTest, AnOrderHeldElsewhereGetsNoPaymentAndNothingIsWritten) {
    addCustomer(1);
    addOrder(6, 1, "10.00");
    // Kept in a variable so that the other holder's lock lasts through the call and the checks
    // after it.
    auto held = lockedByOther("orders", "ordernum", Value(6));
    EXPECT_FALSE(payments::Create_Payment_Record(session(), 6, false));
    EXPECT_EQ(platform::integerOf(field("orders", "ordernum", Value(6), "paynum")), 0);
    EXPECT_EQ(data().open(*m_registry.find("payments"), "payments_count")->count(), 0);
}

struct AutoAddCase {
    const char* name;
    bool autocrpyrc;
    const char* parentMop;
    const char* secondMethod;
    const char* parentType;
    // expected: the back orders 1 (active, unpaid), 2 (cancelled), 3 (paid already)
    bool firstPaid;
};

// Back orders are paid only with the setting on, method R, no second method and a parent of type
// S. Each of the other four rows changes just one of these.
const AutoAddCase kAutoAddCases[] = {
    {"CardOrderPaysItsBackOrders", true, "R", "", "S", true},
    {"SettingOffPaysNone", false, "R", "", "S", false},
    {"CheckOrderPaysNone", true, "C", "", "S", false},
    {"SecondMethodPaysNone", true, "R", "C", "S", false},
    {"OnlyStandardOrdersCount", true, "R", "", "B", false},
};

TEST_P(PaymentRecordsTest, AutoAddPaymentRecordsCases) {
    addCustomer(1);
    int64_t parent = 2000000;
    for (const AutoAddCase& c : kAutoAddCases) {
        SCOPED_TRACE(c.name);
        ++parent;
        setDataSetRow("datacfg", {{"autocrpyrc", Value(c.autocrpyrc)}});
        const int64_t parentPayment = parent;
        add("payments", {{"paynum", Value(parentPayment)},
                         {"paymop", Value(c.parentMop)},
                         {"payothmop", Value(c.secondMethod)}});
        addOrder(parent, 1, "90.00",
                 {{"mop", Value(c.parentMop)},
                  {"paynum", Value(parentPayment)},
                  {"odr_type", Value(c.parentType)}});
        // The three back orders differ in their leading digits: parent 2000001 gives 1012000001,
        // 1022000001 and 1032000001.
        const int64_t first = 1010000000 + parent;
        const int64_t cancelled = 1020000000 + parent;
        const int64_t paid = 1030000000 + parent;
        addOrder(first, 1, "10.00", {{"odr_type", Value("B")}, {"backodrnum", Value(parent)}});
        addOrder(
            cancelled, 1, "10.00",
            {{"odr_type", Value("B")}, {"backodrnum", Value(parent)}, {"odr_status", Value("D")}});
        // No payments row 7 is added; a number other than 0 is enough for the order to count as
        // paid, and it must still be 7 afterwards.
        addOrder(paid, 1, "10.00",
                 {{"odr_type", Value("B")}, {"backodrnum", Value(parent)}, {"paynum", Value(7)}});
        openScreens(parent, {parent, first}, {parent});
        // Takes the values of the open payment screen instead of an order number, so openScreens
        // has to come first.
        payments::Auto_Add_Payment_Records(values());
        const int64_t firstPayment =
            platform::integerOf(field("orders", "ordernum", Value(first), "paynum"));
        // Compares two truth values, so the cases that must not pay are checked by the same line.
        EXPECT_EQ(firstPayment != 0, c.firstPaid);
        if (c.firstPaid) {
            EXPECT_EQ(rowsWhere("payments", "paynum", Value(firstPayment)).size(), 1u);
            platform::Table& work =
                order_entry::orderWorkTable(session(), order_entry::kOrdersWorkTable);
            // The work table holds the parent as well, so the back order has to be sought by
            // number; a seek needs the index order set first.
            ASSERT_TRUE(work.setOrder("ordernum"));
            ASSERT_TRUE(work.seek(Value(first), platform::SeekMode::Exact));
            EXPECT_EQ(platform::integerOf(work.get("paynum")), firstPayment);
        }
        EXPECT_EQ(platform::integerOf(field("orders", "ordernum", Value(cancelled), "paynum")), 0);
        EXPECT_EQ(platform::integerOf(field("orders", "ordernum", Value(paid), "paynum")), 7);
        closePaymentsScreens();
    }
}

TEST_P(PaymentRecordsTest, EnterInTheReasonListPicksTheHighlightedReason) {
    // No list open: nothing happens.
    payments::Select_Highlighted_Refund_Reason(session());
    add("reasons_for_refund_and_zv_orders",
        {{"reason_no", Value(1)}, {"reason", Value("Damage")}, {"refund", Value(true)}});
    add("reasons_for_refund_and_zv_orders",
        {{"reason_no", Value(7)}, {"reason", Value("Arrived Broken")}, {"refund", Value(true)}});
    order_entry::OrderState order(session());
    order_dialogs::RefundReasonList list(session(), order, "");
    // Constructing the list is enough to make it the session's open one; before that, the call at
    // the top had no list to act on.
    EXPECT_EQ(order_dialogs::openRefundReasonList(session()), &list);
    list.setCurrent(1);
    EXPECT_TRUE(list.pressKey("ENTER"));
    EXPECT_TRUE(list.closed());
    EXPECT_EQ(list.result(), 1);
}

TEST_P(PaymentRecordsTest, CardColumnsKeepTheNumberOnlyInTheVault) {
    platform::Record r(*m_registry.find("payments"));
    // The number goes in with dashes, but the hash below equals that of the bare digits, so both
    // spellings lead to the same card.
    ASSERT_TRUE(payments::setCardColumns(session(), r, "payccnum", "4111-1111-1111-1111"));
    EXPECT_EQ(text(r.get("payccnum")).find("4111111111111111"), std::string::npos);
    EXPECT_EQ(text(r.get("payccnum_last4")), "1111");
    EXPECT_EQ(text(r.get("payccnum_first6")), "411111");
    EXPECT_EQ(text(r.get("payccnum_hmac")), payments::cardHash(session(), "4111111111111111"));
    // A number that differs only in its last digit must give another hash.
    EXPECT_NE(text(r.get("payccnum_hmac")), payments::cardHash(session(), "4111111111111112"));
    EXPECT_EQ(payments::clearCardNumber(session(), r, "payccnum"), "4111111111111111");
    ASSERT_TRUE(payments::setCvvColumns(session(), r, "paycvv2", "123"));
    // The visible column shows only asterisks, while clearCvv still gets 123 back from the record.
    EXPECT_EQ(text(r.get("paycvv2")), "***");
    EXPECT_EQ(payments::clearCvv(session(), r, "paycvv2"), "123");
    // Emptied, every column goes.
    ASSERT_TRUE(payments::setCardColumns(session(), r, "payccnum", ""));
    for (const char* field :
         {"payccnum", "payccnum_enc", "payccnum_hmac", "payccnum_first6", "payccnum_last4"}) {
        EXPECT_EQ(text(r.get(field)), "") << field;
    }
    EXPECT_EQ(payments::clearCardNumber(session(), r, "payccnum"), "");
    // Text that is no card number is refused with nothing set.
    ui().clear();
    // The messages were cleared just before, so the one found below can only come from this
    // refusal. The columns were already empty and must stay so.
    EXPECT_FALSE(payments::setCardColumns(session(), r, "payccnum", "ABC"));
    EXPECT_EQ(text(r.get("payccnum")), "");
    EXPECT_FALSE(ui().lastMessage().empty());
}

QUORVANE_INSTANTIATE_ENGINES(PaymentRecordsTest);

}  // namespace
}  // namespace quorvane::testing
