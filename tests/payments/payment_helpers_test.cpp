/*
 * Checks the payment helpers by what they return, the messages they show and the rows or files
 * they leave. The helpers that need no tables run as plain parameterized tests; the rest run on a
 * `maindata` data set that SetUp creates, for the engines instantiated at the end. A test writes
 * rows through table handles of its own, calls the helper with the fixture's one session, then
 * reads the stored rows back through a fresh handle. The session keeps its tables open, so a test
 * that changes settings between calls closes the settings area first.
 */
#include "payments/payment_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// Amounts come from text rather than floating point, so that 80.01 and 80.00 differ by exactly one
// cent when compared.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

// --- procedures without tables --------------------------------------------------------------

struct ReformatCase {
    // Becomes part of the test's name through the generator below, so it must be unique within the
    // suite and hold only ASCII letters and digits.
    const char* name;
    int64_t ordernum;
    const char* type;
    std::string expected;
};

class ReformatBORTNNumberTest : public ::testing::TestWithParam<ReformatCase> {};

TEST_P(ReformatBORTNNumberTest, DisplayForm) {
    const ReformatCase& c = GetParam();
    EXPECT_EQ(payments::ReformatBORTNNumber(c.ordernum, c.type), c.expected);
}

// For types B and R the last seven digits lose their leading zeros and are right-aligned in seven
// places, followed by a hyphen and the two digits that stood before them. 1020001234 splits into
// 1, 02 and 0001234, which gives "   1234-02". With another type, the empty one included, the
// whole number is right-aligned in ten places, and a number of eleven digits gives ten asterisks
// instead of a cut number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReformatBORTNNumberTest,
    ::testing::Values(ReformatCase{"BackOrderSub02OfOrder1234", 1020001234, "B", "   1234-02"},
                      ReformatCase{"RefundSub15", 2150654321, "R", " 654321-15"},
                      ReformatCase{"BackOrderOfSevenDigitParent", 1019999999, "B", "9999999-01"},
                      ReformatCase{"ParentWithInnerZeros", 1030100200, "B", " 100200-03"},
                      ReformatCase{"MainOrderTypeS", 1234567, "S", "   1234567"},
                      ReformatCase{"TenDigitsOfOtherType", 1020001234, "S", "1020001234"},
                      ReformatCase{"EmptyType", 1020001234, "", "1020001234"},
                      ReformatCase{"TooWideForTen", 12345678901, "S", "**********"}),
    [](const ::testing::TestParamInfo<ReformatCase>& info) { return info.param.name; });

struct SkuCase {
    const char* name;
    std::string sku;
    std::string expected;
};

class BarcodeFriendlySkuTest : public ::testing::TestWithParam<SkuCase> {};

TEST_P(BarcodeFriendlySkuTest, BarCodeForm) {
    const SkuCase& c = GetParam();
    EXPECT_EQ(payments::BarcodeFriendly_sku(c.sku), c.expected);
}

// Letters and digits stay as they are and each other character becomes one hyphen, but trailing
// blanks are dropped first, so "XY9      " ends as "XY9" while the blank in front of "A1" is
// replaced. The accented letter is two bytes in UTF-8 and must still give a single hyphen. Its
// literal is split in two because a hex escape would otherwise take the following "1" as one more
// digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarcodeFriendlySkuTest,
    ::testing::Values(SkuCase{"BlankAndSlashBecomeHyphens", "AB 12/c", "AB-12-c"},
                      SkuCase{"TrailingBlanksDropped", "XY9      ", "XY9"},
                      SkuCase{"LeadingBlankReplaced", " A1", "-A1"},
                      SkuCase{"Punctuation", "#.-_", "----"},
                      SkuCase{"AccentedLetterIsOneCharacter",
                              "\xC3\x84"
                              "1",
                              "-1"},
                      SkuCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<SkuCase>& info) { return info.param.name; });

// --- procedures on the data set -------------------------------------------------------------

class PaymentHelpersTest : public InstallationTest {
protected:
    // ICVNUM belongs to the process and outlives a test, so it is cleared both here and in
    // TearDown; otherwise a station number set by one test would reach the next.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        ::unsetenv("ICVNUM");
    }
    void TearDown() override {
        ::unsetenv("ICVNUM");
        InstallationTest::TearDown();
    }

    // The session is made on first use, so a test can write rows and settings before it exists.
    // Later calls return the same session with its open areas and current rows, which the tests of
    // a current order depend on.
    core::Session& session() {
        if (m_rig == nullptr) {
            m_rig = &newSession();
            m_rig->session->dataSet.datadir = "data/maindata";
        }
        return *m_rig->session;
    }
    platform::ScriptedUi& ui() {
        // Called for its effect: m_rig is null until the session has been made.
        session();
        return m_rig->ui;
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    void add(const std::string& table, const Fields& fields) { appendRow(data(), table, fields); }
    /// Writes fields into the settings row of a data-set table.
    void setDataSetRow(const std::string& table, const Fields& fields) {
        auto t = data().open(*m_registry.find(table), table);
        // An empty table is at its end right after goTop, so the first call appends the row and
        // later calls overwrite that same row. Fields that are not passed keep what an earlier
        // call wrote.
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }
    /// A field of the row whose `key` field holds `keyValue`, as another session reads it.
    Value field(const std::string& table, const std::string& key, const Value& keyValue,
                const std::string& name) {
        // The handle is opened anew for each call, so the value comes from the store and not from
        // a copy held by the session. The scan needs no index, and with duplicate keys the first
        // row wins.
        auto t = data().open(*m_registry.find(table), table);
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get(key) == keyValue) {
                return t->get(name);
            }
        }
        // ADD_FAILURE records the failure but does not end the test, so an empty value is still
        // returned for the caller's comparison.
        ADD_FAILURE() << "no row of " << table << " with " << key << " = " << keyValue.display();
        return Value();
    }
    int64_t rows(const std::string& table) {
        return data().open(*m_registry.find(table), table)->count();
    }
    /// Locks the row of `table` whose `key` is `keyValue` as another workstation would.
    std::unique_ptr<platform::Table> lockedByOther(const std::string& table, const std::string& key,
                                                   const Value& keyValue) {
        // The lock lasts as long as the returned handle. The caller has to keep it in a variable
        // during the call under test and let it go before expecting the row to be free.
        auto t = data().open(*m_registry.find(table), table);
        // The condition does all the work: the loop stops with the handle standing on the matching
        // row, which is the row locked below.
        for (t->goTop(); !t->eof() && !(t->get(key) == keyValue); t->skip()) {
        }
        EXPECT_FALSE(t->eof());
        EXPECT_TRUE(t->lock(platform::LockRetry{1}));
        return t;
    }
    /// Opens `orders` in the session and makes an order its current row, as the card-batch
    /// builder has it.
    void standOnOrder(int64_t ordernum) {
        // The area is opened in `ordernum` order because the seek below looks the number up
        // through the current order.
        core::OPENTABLE(session(), "orders", session().dataSet.datadir, {}, "ordernum");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(session().area("orders")->seek(Value(ordernum), platform::SeekMode::Exact));
    }

    // Null until session() first runs; use session() or ui() rather than reading it directly.
    SessionRig* m_rig = nullptr;
};

// Auto_Create_Payment_Record ------------------------------------------------------------------

struct AutoPaymentCase {
    const char* name;
    // Stored as set_no_pay in `datacfg`. When true, the order and the payment end with method U
    // and without card data, although the test passes "R".
    bool setNoPay;
    const char* odrType;
    // Decides only for type B here: an unreleased B order stays unprocessed even when
    // setAuthorized is true.
    bool released;
    const char* cardtype;
    bool setAuthorized;
    bool setSettled;
    // expected
    const char* mop;
    // Kept apart from cardKept because an unknown card type is emptied while the number, expiry
    // and cvv2 stay.
    const char* cardtypeAfter;
    bool cardKept;
    // Expected for the order's flag and, as a filled or empty payprocdt, for the payment.
    bool processed;
    bool settled;
};

// Each row changes little against "CardOrder", so a failing name points at one rule.
// "NotAuthorized" and "NotSettled" switch off one argument each and show that the two flags act
// independently: the first leaves processed false with settled true, the second the reverse.
const AutoPaymentCase kAutoPaymentCases[] = {
    {"NoPaymentEntryDataSet", true, "S", false, "V", true, true, "U", "", false, true, true},
    {"CardOrder", false, "S", false, "V", true, true, "R", "V", true, true, true},
    {"EveryCardLetterKept", false, "S", false, "N", true, true, "R", "N", true, true, true},
    {"UnknownCardTypeEmptied", false, "S", false, "X", true, true, "R", "", true, true, true},
    {"UnreleasedBackOrderStaysUnprocessed", true, "B", false, "", true, true, "U", "", false, false,
     true},
    {"ReleasedBackOrderBecomesProcessed", true, "B", true, "", true, true, "U", "", false, true,
     true},
    {"NotAuthorized", false, "S", false, "M", false, true, "R", "M", true, false, true},
    {"NotSettled", false, "S", false, "M", true, false, "R", "M", true, true, false},
};

TEST_P(PaymentHelpersTest, AutoCreatePaymentRecordCases) {
    int64_t ordernum = 1000;
    for (const AutoPaymentCase& c : kAutoPaymentCases) {
        SCOPED_TRACE(c.name);
        // Each case gets an order of its own, from 1001 upwards, since the rows of earlier cases
        // stay in the tables.
        ++ordernum;
        setDataSetRow("datacfg", {{"set_no_pay", Value(c.setNoPay)}});
        add("orders", {{"ordernum", Value(ordernum)},
                       {"odr_type", Value(c.odrType)},
                       {"released", Value(c.released)},
                       {"pending", Value(true)},
                       {"holdreason", Value("Waiting for payment")},
                       {"mop", Value("R")},
                       {"cardtype", Value(c.cardtype)},
                       {"cardnum", Value("4111111111111111")},
                       {"exp", Value("04/27")},
                       {"cvv2", Value("123")},
                       {"odr_total", Value(money("125.40"))}});
        // Payments of earlier cases are still there, so the check below is for one row more, not
        // for exactly one row.
        const int64_t paymentsBefore = rows("payments");
        // The session reads `datacfg` as it stands now.
        (void)session().closeArea("datacfg");

        // The method passed is "R" in every case, so an expected "U" can come only from the
        // set_no_pay setting.
        ASSERT_TRUE(payments::Auto_Create_Payment_Record(session(), "R", c.setAuthorized,
                                                         c.setSettled, ordernum));
        EXPECT_TRUE(ui().shown().empty());
        EXPECT_EQ(rows("payments"), paymentsBefore + 1);

        const Value key(ordernum);
        // The number is handed out by the procedure and written into the order; it is the only way
        // from the order to its new payment.
        const Value paynum = field("orders", "ordernum", key, "paynum");
        // Ends the test on zero, because the payment lookups below would have no row to find.
        ASSERT_GT(paynum.integer(), 0);
        // These lambdas open and scan the table on each call, so they see the rows as stored after
        // the procedure returned.
        auto order = [&](const char* name) { return field("orders", "ordernum", key, name); };
        auto payment = [&](const char* name) { return field("payments", "paynum", paynum, name); };
        const std::string card = c.cardKept ? "4111111111111111" : "";
        EXPECT_EQ(order("pending"), Value(false));
        EXPECT_EQ(order("holdreason"), Value(""));
        EXPECT_EQ(order("mop"), Value(c.mop));
        EXPECT_EQ(order("cardtype"), Value(c.cardtypeAfter));
        EXPECT_EQ(order("cardnum"), Value(card));
        EXPECT_EQ(order("exp"), Value(c.cardKept ? "04/27" : ""));
        EXPECT_EQ(order("cvv2"), Value(c.cardKept ? "123" : ""));
        EXPECT_EQ(order("processed"), Value(c.processed));
        EXPECT_EQ(order("settled"), Value(c.settled));

        EXPECT_EQ(payment("paymop"), Value(c.mop));
        EXPECT_EQ(payment("paycctype"), Value(c.cardtypeAfter));
        EXPECT_EQ(payment("payccnum"), Value(card));
        EXPECT_EQ(payment("payccexp"), Value(c.cardKept ? "04/27" : ""));
        EXPECT_EQ(payment("paycvv2"), Value(c.cardKept ? "123" : ""));
        EXPECT_EQ(payment("prime_amt"), Value(money("125.40")));
        const Date today(2024, 3, 5);
        // An empty date stands for a step that was not taken. The day is the one on which the
        // fixture's session is expected to run.
        EXPECT_EQ(payment("payprocdt"), Value(c.processed ? today : Date()));
        EXPECT_EQ(payment("paysettldt"), Value(c.settled ? today : Date()));
        // prime_amt holds the order total in either case, while collected follows the settled
        // flag: "NotSettled" has 125.40 due and zero collected.
        EXPECT_EQ(payment("collected"), Value(c.settled ? money("125.40") : Decimal()));
    }
}

TEST_P(PaymentHelpersTest, AutoCreatePaymentRecordGivesEachOrderItsOwnNumber) {
    add("orders", {{"ordernum", Value(1)}, {"odr_total", Value(money("10"))}});
    add("orders", {{"ordernum", Value(2)}, {"odr_total", Value(money("20"))}});
    ASSERT_TRUE(payments::Auto_Create_Payment_Record(session(), "U", true, true, 1));
    ASSERT_TRUE(payments::Auto_Create_Payment_Record(session(), "U", true, true, 2));
    const Value first = field("orders", "ordernum", Value(1), "paynum");
    const Value second = field("orders", "ordernum", Value(2), "paynum");
    // A number used twice would tie both orders to one payment. The amount of 20 below then shows
    // that the second number leads to the second order's payment and not to the first one's.
    EXPECT_NE(first, second);
    EXPECT_EQ(field("payments", "paynum", second, "prime_amt"), Value(money("20")));
}

TEST_P(PaymentHelpersTest, AutoCreatePaymentRecordOfMissingOrderWritesNothing) {
    // Another area is opened and selected beforehand, so that the last check can show that the
    // selection is put back on the failing path too.
    core::OPENTABLE(session(), "cust", session().dataSet.datadir);
    session().select("cust");
    EXPECT_FALSE(payments::Auto_Create_Payment_Record(session(), "U", true, true, 4242));
    EXPECT_EQ(ui().lastMessage(),
              " Error 4509: Order number: 4242 was not found in the orders table. No payment "
              "record has been created. ");
    // The refusal must come before a payment is appended, or a payment without an order would
    // remain.
    EXPECT_EQ(rows("payments"), 0);
    EXPECT_EQ(session().selected(), "cust");
}

TEST_P(PaymentHelpersTest, AutoCreatePaymentRecordOnOrderInUseWritesNoPayment) {
    add("orders", {{"ordernum", Value(7)}, {"odr_total", Value(money("10"))}});
    // Has to stay in scope until after the call, since the row is locked only while this handle
    // lives.
    auto held = lockedByOther("orders", "ordernum", Value(7));
    EXPECT_FALSE(payments::Auto_Create_Payment_Record(session(), "U", true, true, 7));
    EXPECT_EQ(ui().lastMessage(),
              "ERROR: Order number: 7 is in use by another. No payment record has been created.");
    // A payment and its order are written together or not at all: with the order locked, neither
    // the payment row nor the order's paynum may appear.
    EXPECT_EQ(rows("payments"), 0);
    EXPECT_EQ(field("orders", "ordernum", Value(7), "paynum"), Value(0));
}

// Apply_POA_Funds ----------------------------------------------------------------------------

class ApplyPoaFundsTest : public PaymentHelpersTest {
protected:
    // One customer, one payment and one order refer to each other. Balance and order total are
    // both 80.00, so the tests can work right at the limit, and method "C" differs from the "T"
    // that a successful run writes, which makes a stray write visible.
    void SetUp() override {
        PaymentHelpersTest::SetUp();
        add("cust", {{"custnum", Value(55)}, {"balance", Value(money("80.00"))}});
        add("payments", {{"paynum", Value(77)}, {"paymop", Value("C")}});
        add("orders", {{"ordernum", Value(9000)},
                       {"custnum", Value(55)},
                       {"paynum", Value(77)},
                       {"mop", Value("C")},
                       {"odr_total", Value(money("80.00"))}});
    }

    /// The four tables still as SetUp left them.
    void expectNothingChanged() {
        EXPECT_EQ(rows("payment_on_account"), 0);
        EXPECT_EQ(field("cust", "custnum", Value(55), "balance"), Value(money("80.00")));
        EXPECT_EQ(field("payments", "paynum", Value(77), "paymop"), Value("C"));
        // SetUp leaves paysettldt, payaccproc, settled and processed unset, so an untouched row
        // shows an empty date and false.
        EXPECT_EQ(field("payments", "paynum", Value(77), "paysettldt"), Value(Date()));
        EXPECT_EQ(field("payments", "paynum", Value(77), "payaccproc"), Value(false));
        EXPECT_EQ(field("orders", "ordernum", Value(9000), "mop"), Value("C"));
        EXPECT_EQ(field("orders", "ordernum", Value(9000), "settled"), Value(false));
        EXPECT_EQ(field("orders", "ordernum", Value(9000), "processed"), Value(false));
    }
};

TEST_P(ApplyPoaFundsTest, BalanceEqualToTheAmountPaysTheOrder) {
    // The procedure gets no order number; it works on the session's current `orders` row, which
    // therefore has to be set first.
    standOnOrder(9000);
    // Selected so that the check after the call can show that the selection is unchanged.
    session().select("orders");
    ASSERT_TRUE(payments::Apply_POA_Funds(session(), 55, money("80.00"), 77));
    EXPECT_TRUE(ui().shown().empty());
    EXPECT_EQ(session().selected(), "orders");

    EXPECT_EQ(field("cust", "custnum", Value(55), "balance"), Value(money("0")));
    ASSERT_EQ(rows("payment_on_account"), 1);
    // The transaction number is generated, so it is read from the table's only row; the ASSERT
    // above makes sure that there is exactly one.
    const Value trans = firstRowValue(data(), "payment_on_account", "transnum");
    auto debit = [&](const char* name) {
        return field("payment_on_account", "transnum", trans, name);
    };
    EXPECT_GT(trans.integer(), 0);
    EXPECT_EQ(debit("custnum"), Value(55));
    EXPECT_EQ(debit("transdate"), Value(Date(2024, 3, 5)));
    EXPECT_EQ(debit("transtime"), Value("14:07:09"));
    EXPECT_EQ(debit("amount"), Value(money("80.00")));
    EXPECT_EQ(debit("transtype"), Value("DEBIT"));
    EXPECT_EQ(debit("checknum"), Value("(AA-To Payment #: 77"));

    auto payment = [&](const char* name) { return field("payments", "paynum", Value(77), name); };
    // The payment is completed in one go: method, both dates and the collected amount are all set,
    // and the order below gets the same method "T".
    EXPECT_EQ(payment("payaccproc"), Value(true));
    EXPECT_EQ(payment("paymop"), Value("T"));
    EXPECT_EQ(payment("payprocdt"), Value(Date(2024, 3, 5)));
    EXPECT_EQ(payment("paysettldt"), Value(Date(2024, 3, 5)));
    EXPECT_EQ(payment("collected"), Value(money("80.00")));
    EXPECT_EQ(payment("prime_amt"), Value(money("80.00")));

    auto order = [&](const char* name) { return field("orders", "ordernum", Value(9000), name); };
    EXPECT_EQ(order("settled"), Value(true));
    EXPECT_EQ(order("processed"), Value(true));
    EXPECT_EQ(order("mop"), Value("T"));
}

TEST_P(ApplyPoaFundsTest, PartOfTheBalanceLeavesTheRest) {
    standOnOrder(9000);
    ASSERT_TRUE(payments::Apply_POA_Funds(session(), 55, money("30.25"), 77));
    // 80.00 less 30.25 leaves 49.75: what is taken off is the amount passed, not the order's
    // total.
    EXPECT_EQ(field("cust", "custnum", Value(55), "balance"), Value(money("49.75")));
}

/// A refusal before anything is written.
struct PoaRefusal {
    const char* name;
    int64_t custnum;
    const char* amount;
    int64_t paynum;
    // When true, payment 77 gets a settlement date before the call.
    bool paymentSettled;
};

TEST_P(ApplyPoaFundsTest, RefusalsChangeNothing) {
    // 80.01 is one cent over the balance, and the test above shows that 80.00 is accepted, so the
    // limit lies exactly at the balance. Zero and negative amounts are refused as well; a negative
    // one would otherwise raise the balance.
    const PoaRefusal cases[] = {
        {"BalanceShortByOneCent", 55, "80.01", 77, false},
        {"CustomerMissing", 56, "10.00", 77, false},
        {"PaymentMissing", 55, "10.00", 78, false},
        {"PaymentSettledAlready", 55, "10.00", 77, true},
        {"AmountZero", 55, "0", 77, false},
        {"AmountNegative", 55, "-10.00", 77, false},
    };
    standOnOrder(9000);
    for (const PoaRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.paymentSettled) {
            auto t = data().open(*m_registry.find("payments"), "payments");
            // SetUp added a single payment, so the first row is number 77.
            t->goTop();
            t->replace("paysettldt", Value(Date(2024, 3, 1)));
        }
        EXPECT_FALSE(payments::Apply_POA_Funds(session(), c.custnum, money(c.amount), c.paynum));
        // These refusals show no message; the return value is all the caller gets.
        EXPECT_TRUE(ui().shown().empty());
        // The fields are checked one by one because expectNothingChanged() requires an empty
        // paysettldt, which the settled case fills.
        EXPECT_EQ(rows("payment_on_account"), 0);
        EXPECT_EQ(field("cust", "custnum", Value(55), "balance"), Value(money("80.00")));
        EXPECT_EQ(field("orders", "ordernum", Value(9000), "settled"), Value(false));
        EXPECT_EQ(field("payments", "paynum", Value(77), "paymop"), Value("C"));
    }
}

TEST_P(ApplyPoaFundsTest, WithoutCurrentOrderNothingIsPaid) {
    // No order was made current in this session, and the customer and payment are valid, so the
    // missing order alone causes the refusal.
    EXPECT_FALSE(payments::Apply_POA_Funds(session(), 55, money("10.00"), 77));
    expectNothingChanged();
}

TEST_P(ApplyPoaFundsTest, RowInUseByAnotherUndoesEveryWrite) {
    // Each of the rows written after the debit row; the last one fails after three writes.
    const std::vector<std::pair<std::string, std::pair<std::string, Value>>> lockedRows = {
        {"cust", {"custnum", Value(55)}},
        {"payments", {"paynum", Value(77)}},
        {"orders", {"ordernum", Value(9000)}},
    };
    // Once is enough for all rounds: a failed run must leave the session on this order, or the
    // final call could not succeed.
    standOnOrder(9000);
    for (const auto& [table, key] : lockedRows) {
        SCOPED_TRACE(table);
        {
            // The inner block ends the lock before the tables are checked and before the next
            // round locks another row.
            auto held = lockedByOther(table, key.first, key.second);
            EXPECT_FALSE(payments::Apply_POA_Funds(session(), 55, money("80.00"), 77));
        }
        // With `orders` locked, the debit, the customer and the payment have already been written
        // when the failure comes, so this checks that all three are taken back.
        expectNothingChanged();
        // The session's copies read the stored rows again.
        EXPECT_EQ(session().area("orders")->get("mop"), Value("C"));
        // A session copy that kept the undone write would show a balance of zero here and mislead
        // the next run.
        EXPECT_EQ(session().area("cust")->get("balance"), Value(money("80.00")));
    }
    // Nothing was left half done to block a later run.
    EXPECT_TRUE(payments::Apply_POA_Funds(session(), 55, money("80.00"), 77));
    // One row, although the procedure ran four times: the three failed runs left no debit behind.
    EXPECT_EQ(rows("payment_on_account"), 1);
    EXPECT_EQ(field("cust", "custnum", Value(55), "balance"), Value(money("0")));
}

// Calculate_Next_Expect_date -----------------------------------------------------------------

struct PoLine {
    int64_t po;
    // Goes into the purchase order, not into its line; the line gets a fixed date of its own.
    Date required;
    bool poClosed;
    std::string item;
    bool lineClosed;
};

struct ExpectDateCase {
    const char* name;
    std::vector<PoLine> lines;
    // An empty date means that none is known yet.
    Date given;
    Date expected;
};

// The result is the earliest required date among open orders with an open line for the item, but
// never later than a given date. With March 20 given, a line due March 10 gives March 10 and one
// due April 1 gives March 20. Without an open line the result is empty, whatever was given. An
// open order that has no required date counts as earliest, so it makes the result empty even
// beside a March 10 order.
TEST_P(PaymentHelpersTest, NextExpectDateCases) {
    const Date mar10(2024, 3, 10), mar20(2024, 3, 20), apr1(2024, 4, 1);
    const std::vector<ExpectDateCase> cases = {
        {"EmptyDateOneOpenLine", {{1, mar20, false, "WIDGET", false}}, Date(), mar20},
        {"NoOpenLineGivesEmptyEvenWithDate", {}, mar10, Date()},
        {"OnlyClosedLine", {{1, mar20, false, "WIDGET", true}}, mar10, Date()},
        {"OnlyClosedOrder", {{1, mar20, true, "WIDGET", false}}, mar10, Date()},
        {"OtherItemOnly", {{1, mar20, false, "GADGET", false}}, mar10, Date()},
        {"EarlierThanGiven", {{1, mar10, false, "WIDGET", false}}, mar20, mar10},
        {"LaterThanGivenKeepsGiven", {{1, apr1, false, "WIDGET", false}}, mar20, mar20},
        {"SameAsGivenKeepsGiven", {{1, mar20, false, "WIDGET", false}}, mar20, mar20},
        {"EarliestOfSeveral",
         {{1, apr1, false, "WIDGET", false},
          {2, mar10, false, "WIDGET", false},
          {3, mar20, false, "WIDGET", false}},
         Date(),
         mar10},
        {"ClosedEarlierLineIgnored",
         {{1, mar10, false, "WIDGET", true}, {2, apr1, false, "WIDGET", false}},
         Date(),
         apr1},
        {"OpenOrderWithoutRequiredDateMakesEmpty",
         {{1, Date(), false, "WIDGET", false}, {2, mar10, false, "WIDGET", false}},
         mar20,
         Date()},
    };
    // Runs on across the cases, so every line gets a purchase order of its own and no number is
    // used twice.
    int64_t po = 0;
    for (const ExpectDateCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Both handles live in a block of their own and are closed before new rows are added
            // and the procedure reads the tables.
            auto porders = data().open(*m_registry.find("porders"), "porders");
            auto poitems = data().open(*m_registry.find("poitems"), "poitems");
            // The step is goTop, not skip: after a deletion the loop takes whatever row is now
            // first, until none is left.
            for (porders->goTop(); !porders->eof(); porders->goTop()) {
                porders->deleteRecord();
            }
            for (poitems->goTop(); !poitems->eof(); poitems->goTop()) {
                poitems->deleteRecord();
            }
        }
        for (const PoLine& line : c.lines) {
            ++po;
            add("porders", {{"po_number", Value(po)},
                            {"required", Value(line.required)},
                            {"closed", Value(line.poClosed)}});
            // The line's own date is April 1 in every case, so an expected March date proves that
            // the order's date is the one used.
            add("poitems", {{"po_number", Value(po)},
                            {"item", Value(line.item)},
                            {"closed", Value(line.lineClosed)},
                            {"required", Value(apr1)}});
        }
        EXPECT_EQ(payments::Calculate_Next_Expect_date(session(), c.given, "WIDGET"), c.expected);
    }
}

// CheckToRenameAnsFile ------------------------------------------------------------------------

class AnswerFileTest : public PaymentHelpersTest {
protected:
    void SetUp() override {
        PaymentHelpersTest::SetUp();
        // The blanks around the folder name are deliberate input: the folder created below is
        // plain "icverify", so the tests pass only if the setting is trimmed.
        setDataSetRow("datacfg", {{"icverdir", Value(" icverify ")}, {"icvclerk", Value("CL1")}});
        setInstallationRow("cfg", {{"icvertmout", Value(30)}});
        ::setenv("ICVNUM", "7", 1);
        // The folder setting is relative to the session's originaldir. The session is first made
        // here, after the settings have been written.
        m_folder = std::filesystem::path(session().dataSet.originaldir) / "icverify";
        std::filesystem::create_directories(m_folder);
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" byte for byte on every platform, so the contents can be
        // compared exactly.
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    std::string content(const std::string& name) { return readFile(m_folder / name); }
    bool exists(const std::string& name) { return std::filesystem::exists(m_folder / name); }

    std::filesystem::path m_folder;
};

TEST_P(AnswerFileTest, NoAnswerFileAsksNothing) {
    // Zero means that the batch may go on; a missing answer file is the normal case and asks
    // nothing.
    EXPECT_EQ(payments::CheckToRenameAnsFile(session(), 12), 0);
    EXPECT_TRUE(ui().shown().empty());
}

TEST_P(AnswerFileTest, YesMovesTheAnswerFileToTheBatchNameWithItsCardNumbersMasked) {
    // The name follows from the station: ICVNUM "7" is padded to three digits, giving
    // icver007.ans. Batch 12 gives bt12.ans as the new name.
    write("icver007.ans",
          "\"C4\",\"~CL1~\",\"1001\",\"4111111111111111\",\"2712\",\"25.00\"\r\n"
          "\"R\",\"1001\",\"Y123456\"\r\n");
    // The answer must be queued before the call that asks for it. Other tests here queue only the
    // start of the question.
    ui().expectYesNo(
        "Would you like to rename it to icverify/bt12.ans so it can be analyzed later?", true);
    EXPECT_EQ(payments::CheckToRenameAnsFile(session(), 12), 0);
    EXPECT_EQ(
        ui().messages(platform::MessageKind::Message),
        std::vector<std::string>{"An Answer file currently exists in the ICVERIFY directory.  "
                                 "It can not be determined if it is for this batch or not."});
    EXPECT_FALSE(exists("icver007.ans"));
    // Only the card number changes: twelve asterisks and its last four digits, so its length stays
    // the same. The clerk, order number, amount and answer line must come through unaltered for
    // the later analysis.
    EXPECT_EQ(content("bt12.ans"),
              "\"C4\",\"~CL1~\",\"1001\",\"************1111\",\"2712\",\"25.00\"\r\n"
              "\"R\",\"1001\",\"Y123456\"\r\n");
    // No group permission bit may be left on the saved file.
    EXPECT_EQ(std::filesystem::status(m_folder / "bt12.ans").permissions() &
                  std::filesystem::perms::group_all,
              std::filesystem::perms::none);
    // The masked text passes through this intermediate file, which must be gone once the rename is
    // complete.
    EXPECT_FALSE(exists("bt12.ans.masking"));
    EXPECT_TRUE(ui().remainingExpectations().empty());
}

TEST_P(AnswerFileTest, NoLeavesTheAnswerFile) {
    write("icver007.ans", "answer");
    ui().expectYesNo("Would you like to rename it to", false);
    // Declining is not an error: the result is zero, as with no file, and the answer file stays in
    // place.
    EXPECT_EQ(payments::CheckToRenameAnsFile(session(), 12), 0);
    EXPECT_EQ(content("icver007.ans"), "answer");
    EXPECT_FALSE(exists("bt12.ans"));
}

TEST_P(AnswerFileTest, SavedNameTakenLeavesBothFiles) {
    write("icver007.ans", "new answer");
    write("bt12.ans", "saved earlier");
    ui().expectYesNo("Would you like to rename it to", true);
    // Here the user agreed but the name is taken, so the result is -1 and neither file may be
    // overwritten or lost.
    EXPECT_EQ(payments::CheckToRenameAnsFile(session(), 12), -1);
    EXPECT_EQ(ui().lastMessage(),
              "Sorry, a saved Answer file already exists with name icverify/bt12.ans");
    EXPECT_EQ(content("icver007.ans"), "new answer");
    EXPECT_EQ(content("bt12.ans"), "saved earlier");
    EXPECT_FALSE(exists("bt12.ans.masking"));
}

struct AnswerSetupCase {
    const char* name;
    // Fields that replace the good settings for this case; empty when the fault lies elsewhere.
    Fields datacfg;
    int timeout;
    // No value means that the variable is unset, which gives a different message from a bad value.
    std::optional<std::string> icvnum;
    std::vector<std::string> messages;
};

TEST_P(AnswerFileTest, SetupRefusals) {
    const std::string notConfigured =
        "ERROR: Unable to determine if Answer file exists.  ICVERIFY not configured properly.  Go "
        "to Setup screen.";
    const std::string noStation =
        "ERROR: Unable to determine if Answer file exists.  ICVerify Station Number 'ICVNUM' is "
        "not "
        "set.";
    // Each case spoils one setting. Folder, clerk and timeout share a single message, while a
    // station problem shows its own reason first and then the general one. "0" and "abc" are
    // invalid and "1000" is too large. The messages are compared as a whole list, so their order
    // and number count too.
    const std::vector<AnswerSetupCase> cases = {
        {"NoFolder", {{"icverdir", Value("  ")}}, 30, "7", {notConfigured}},
        {"NoClerk", {{"icvclerk", Value("")}}, 30, "7", {notConfigured}},
        {"NoTimeout", {}, 0, "7", {notConfigured}},
        {"StationNotSet",
         {},
         30,
         std::nullopt,
         {"ICVerify Station Number 'ICVNUM' is not set.", noStation}},
        {"StationInvalid", {}, 30, "0", {"Invalid ICVerify Station Number.", noStation}},
        {"StationLetters", {}, 30, "abc", {"Invalid ICVerify Station Number.", noStation}},
        {"StationTooLarge", {}, 30, "1000", {"ICVerify Station Number is too large.", noStation}},
        {"FolderMissing",
         {{"icverdir", Value("no_such_folder")}},
         30,
         "7",
         {"The ICVERIFY directory is not a valid directory.  Please correct this before "
          "continuing."}},
    };
    // Written once for all cases, since no refusal may move or change it.
    write("icver007.ans", "answer");
    for (const AnswerSetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The good values are written first because the row still holds what the previous case
        // spoiled.
        setDataSetRow("datacfg", {{"icverdir", Value("icverify")}, {"icvclerk", Value("CL1")}});
        if (!c.datacfg.empty()) {
            setDataSetRow("datacfg", c.datacfg);
        }
        setInstallationRow("cfg", {{"icvertmout", Value(c.timeout)}});
        if (c.icvnum) {
            ::setenv("ICVNUM", c.icvnum->c_str(), 1);
        } else {
            ::unsetenv("ICVNUM");
        }
        // The session reads the settings as they stand now.
        (void)session().closeArea("datacfg");
        (void)session().closeArea("cfg");
        // Drops the messages of the previous case, so that the list compared below belongs to this
        // call alone.
        ui().clear();
        EXPECT_EQ(payments::CheckToRenameAnsFile(session(), 12), -1);
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), c.messages);
        EXPECT_EQ(content("icver007.ans"), "answer");
    }
}

// Gift certificates ---------------------------------------------------------------------------

struct GiftCertCase {
    const char* name;
    int64_t itemnum;
    // A general value, because a certificate found comes back as text and a missing one as the
    // number 0.
    Value expected;
};

TEST_P(PaymentHelpersTest, GetGCNumCases) {
    add("giftcert", {{"gc_itemnum", Value(501)}, {"gc_gcnum", Value("GC00042")}});
    add("giftcert", {{"gc_itemnum", Value(502)}, {"gc_gcnum", Value("GC00043")}});
    const std::vector<GiftCertCase> cases = {
        {"FirstLine", 501, Value("GC00042")},
        {"SecondLine", 502, Value("GC00043")},
        {"LineWithoutCertificate", 503, Value(0)},
        {"ZeroLine", 0, Value(0)},
    };
    for (const GiftCertCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(payments::GetGCNum(session(), c.itemnum), c.expected);
    }
}

TEST_P(PaymentHelpersTest, SaveUnusedGCNumbersAppendsEveryNumber) {
    core::OPENTABLE(session(), "cust", session().dataSet.datadir);
    session().select("cust");
    payments::SaveUnusedGCNumbers(session(), "GC00042");
    payments::SaveUnusedGCNumbers(session(), "GC00042");
    payments::SaveUnusedGCNumbers(session(), "77");
    // The same number saved twice stays as two rows; nothing is merged, and "77" is the third.
    EXPECT_EQ(rows("gclost"), 3);
    EXPECT_EQ(firstRowValue(data(), "gclost", "gcnum"), Value("GC00042"));
    EXPECT_EQ(session().selected(), "cust");
}

// Ship methods --------------------------------------------------------------------------------

struct ShipMethodCase {
    const char* name;
    int64_t smnum;
    std::string type;
    std::string viaName;
};

TEST_P(PaymentHelpersTest, ShipMethodLookups) {
    // The methods are added as 3, 1, 2, 4, so a lookup that relied on row position instead of the
    // number would return the wrong one.
    add("shipmeth",
        {{"smnum", Value(3)}, {"smname", Value("Second Day Air")}, {"smtype", Value("S")}});
    add("shipmeth", {{"smnum", Value(1)}, {"smname", Value("Ground")}, {"smtype", Value("G")}});
    add("shipmeth", {{"smnum", Value(2)}, {"smname", Value("Next Day")}, {"smtype", Value("O")}});
    add("shipmeth", {{"smnum", Value(4)}, {"smname", Value("Pick-up")}, {"smtype", Value("")}});
    // Method 4 and the missing methods both give an empty type; only the name tells them apart, as
    // a missing method gives "~".
    const std::vector<ShipMethodCase> cases = {
        {"Ground", 1, "G", "Ground"},
        {"Overnight", 2, "O", "Next Day"},
        {"SecondDay", 3, "S", "Second Day Air"},
        {"MethodWithoutType", 4, "", "Pick-up"},
        {"Missing", 9, "", "~"},
        {"Zero", 0, "", "~"},
    };
    for (const ShipMethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(payments::GetSMType(session(), c.smnum), c.type);
        EXPECT_EQ(payments::GetShipViaName(session(), c.smnum), c.viaName);
    }
    // The lookups leave the area open in number order.
    EXPECT_EQ(session().area("shipmeth")->order(), "smnum");
}

TEST_P(PaymentHelpersTest, ShipViaCoCases) {
    // Each row holds a name and a number. Number 2 appears twice and the later row wins, giving
    // "Next Day". The last row has one empty value and no number, so the search must cope with a
    // short row.
    session().arrays.shiparr = {
        {Value("Ground"), Value(1)},
        {Value("Old Next Day"), Value(2)},
        {Value("Next Day"), Value(2)},
        {Value()},
    };
    // Number 0 must not match the short row; like the unknown 3, it gives the error text.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {1, "Ground"},
        {2, "Next Day"},
        {3, "SMeth-Err"},
        {0, "SMeth-Err"},
    };
    for (const auto& [smnum, name] : cases) {
        SCOPED_TRACE(smnum);
        EXPECT_EQ(payments::ShipViaCo(session(), smnum), name);
    }
}

// Each fixture needs its own line, derived ones too, because GoogleTest runs TEST_P cases only for
// suites that are instantiated.
QUORVANE_INSTANTIATE_ENGINES(PaymentHelpersTest);
QUORVANE_INSTANTIATE_ENGINES(ApplyPoaFundsTest);
QUORVANE_INSTANTIATE_ENGINES(AnswerFileTest);

}  // namespace
}  // namespace quorvane::testing
