/*
 * Checks how a staged order's payment fields become payment records, first as a direct choice of
 * the kind string and then through whole imports. The parameterized cases call paymentKind on an
 * in-memory record and touch no store. The fixture tests stage rows, call start, import by order
 * number, and then read payments, orders and staged rows back from the data set. start has to come
 * before importRow because it builds the run, and the run reports the latest import only, so a
 * test that imports twice copies savedOrder in between.
 */
#include "import/imported_payments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/schema_catalog.h"
#include "imported_steps_fixture.h"
#include "payments/payment_values.h"

namespace quorvane::import::testing {
namespace {

// Staged orders are dated 2024-03-01 by the fixture, so a process or settle date taken from the
// order instead of the clock fails the comparisons with this value.
const Date kToday(2024, 3, 5);  // the rig's clock

class ImportedPaymentsTest : public ImportedStepsTest {
protected:
    // Sorted by paynum, so index 0 is the lowest number. The tests rely on this to tell a back
    // order's payment from its parent's, and an older payment from an added one.
    std::vector<platform::Record> payments() { return rows("payments", "paynum"); }
};

// One row of the table: the staged fields that are set, the data set's no-payment switch, and the
// exact string expected. The name becomes part of the test's name, so it has to be unique and hold
// only letters, digits or underscores.
struct KindCase {
    const char* name;
    bool noPay;
    Fields staged;
    const char* kind;
};

class PaymentKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PaymentKindTest, BuildsTheKindFromTheStagedPaymentFields) {
    const KindCase& c = GetParam();
    // A Record needs just its table definition, so the registry is filled without opening a
    // database. Fields a case does not mention keep the state of a new record.
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    platform::Record staged(*registry.find("import_orders"));
    for (const auto& [field, value] : c.staged) {
        staged.set(field, value);
    }
    EXPECT_EQ(paymentKind(staged, c.noPay), c.kind);
}

// Brand and number belong together: the case with card_num alone expects an empty kind, not C.
const Fields kCard = {{"credit_crd", Value("Visa")}, {"card_num", Value("4111111111111111")}};
// Appends without removing an earlier entry of the same name. Both users apply fields from front
// to back, so the later value wins, as when the paymop of U is laid over the card.
Fields with(Fields fields, const Fields& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}
// The certificate counts while it has both a number and an amount. With gcertnum2 set and total2
// left out, the kind is empty.
const Fields kCertificate = {{"gcertnum2", Value("GC1")}, {"total2", Value(money("5.00"))}};
const Fields kFlooz = {
    {"floozacct", Value("FZ9")}, {"flooztran", Value("T77")}, {"floozamt", Value(money("5.00"))}};

// The kind can hold several letters, in the fixed order card, certificate, Flooz: all three staged
// give CGF. The no-payment switch beats the card and gives U, while a staged card beats a staged
// letter U and gives C. The entries copy the constants above while the program initializes, so
// those must stay defined earlier in this same source file.
const KindCase kKindCases[] = {
    {"NoPayDataSet", true, {{"paymop", Value("E")}}, "U"},
    {"PrePaid", false, {{"paymop", Value("E")}}, "E"},
    {"NoCharge", false, {{"paymop", Value("U")}}, "U"},
    {"Card", false, kCard, "C"},
    {"CardLetter", false, {{"paymop", Value("R")}}, "C"},
    {"CardWithoutBrand", false, {{"card_num", Value("4111111111111111")}}, ""},
    {"CardOverNoCharge", false, with(kCard, {{"paymop", Value("U")}}), "C"},
    {"CardOnANoPaymentDataSet", true, kCard, "U"},
    {"Certificate", false, kCertificate, "G"},
    {"CertificateUsedUp", false, {{"gcertnum2", Value("GC1")}}, ""},
    {"Flooz", false, kFlooz, "F"},
    {"CardAndCertificate", false, with(kCard, kCertificate), "CG"},
    {"CardAndFlooz", false, with(kCard, kFlooz), "CF"},
    {"CardCertificateAndFlooz", false, with(with(kCard, kCertificate), kFlooz), "CGF"},
    {"OtherLetter", false, {{"paymop", Value("T")}}, "T"},
    {"Nothing", false, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaymentKindTest, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ImportedPaymentsTest, ACardOrderSplitIntoABackOrderPaysTheBackOrderFirstUnapproved) {
    // MUG has stock 10 and CAP has 0, so the second line moves to a back order and the 20.00 total
    // splits into 10.00 for each order.
    stage(1, {{"MUG", 1, "10.00"}, {"CAP", 1, "10.00"}},
          with(kCard, {{"subtotal", Value(money("20.00"))},
                       {"total", Value(money("20.00"))},
                       {"exp_date", Value("11/26")},
                       {"approval", Value("AP1")},
                       {"mop", Value("R")}}));
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    // order() returns nullopt for a number it cannot find and the results are dereferenced below,
    // so the test stops here when no back order was made.
    ASSERT_GT(run().savedBackOrder, 0);

    const auto paid = payments();
    ASSERT_EQ(paid.size(), 2u);
    const auto back = order(run().savedBackOrder);
    const auto main = order(run().savedOrder);
    // The back order's payment is drawn first.
    EXPECT_EQ(wholeAt(*back, "paynum"), wholeAt(paid[0], "paynum"));
    EXPECT_EQ(wholeAt(*main, "paynum"), wholeAt(paid[1], "paynum"));
    // Both payments carry the whole card, not just the first. Of the 16 digits the plain field
    // keeps the last four behind twelve asterisks, and the full number comes back only by
    // decrypting payccnum_enc under the payment card context.
    for (const auto& payment : paid) {
        EXPECT_EQ(textAt(payment, "paymop"), "R");
        EXPECT_EQ(textAt(payment, "paycctype"), "V");
        EXPECT_EQ(textAt(payment, "payccexp"), "11/26");
        EXPECT_EQ(textAt(payment, "payccnum"), "************1111");
        EXPECT_EQ(decrypt(payment, "payccnum_enc", payments::kPaymentCardContext),
                  "4111111111111111");
    }
    EXPECT_EQ(numberAt(paid[0], "prime_amt"), money("10.00"));
    // The staged approval AP1 goes to the parent alone. The back order starts without one and
    // therefore is not marked processed.
    EXPECT_EQ(textAt(*back, "approval"), "");
    EXPECT_FALSE(flagAt(*back, "processed"));
    EXPECT_EQ(textAt(*main, "approval"), "AP1");
    EXPECT_TRUE(flagAt(*main, "processed"));
    EXPECT_EQ(textAt(*main, "mop"), "R");
    // The order holds its own encrypted copy of the card number, under the same context as the
    // payment's copy.
    EXPECT_EQ(decrypt(*back, "cardnum_enc", payments::kPaymentCardContext), "4111111111111111");
}

TEST_P(ImportedPaymentsTest, AnEmptyParentGetsNoPaymentAndItsBackOrderIsPaid) {
    // The single line has no stock, so everything moves to the back order and the parent is left
    // without lines. It keeps paynum 0, and the one payment belongs to the back order.
    stage(1, {{"CAP", 1, "10.00"}}, with(kCard, {{"mop", Value("R")}}));
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    EXPECT_EQ(textAt(*order(run().savedOrder), "odr_type"), "E");
    EXPECT_EQ(wholeAt(*order(run().savedOrder), "paynum"), 0);
    const auto paid = payments();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(wholeAt(*order(run().savedBackOrder), "paynum"), wholeAt(paid[0], "paynum"));
}

TEST_P(ImportedPaymentsTest, TwoOrdersOnOneCertificateShareWhatRemainsAndTheShortOneIsPended) {
    const Fields certificate = {{"gcertnum2", Value("GC1")},
                                {"total2", Value(money("30.00"))},
                                {"mop2", Value("G")},
                                {"total", Value(money("17.00"))}};
    // Both rows name certificate GC1 with 30.00 on it. The first order uses 17.00 and leaves
    // 13.00, which is less than the second order's 17.00.
    stage(1, {{"MUG", 1, "17.00"}}, certificate);
    stage(2, {{"MUG", 1, "17.00"}}, certificate);
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const int64_t first = run().savedOrder;
    // The remainder is written to each staged row with this certificate, the imported one as well
    // as the waiting one: 30.00 - 17.00 = 13.00. This is how the second import learns what is
    // left.
    for (const auto& row : rows("import_orders")) {
        EXPECT_EQ(numberAt(row, "total2"), money("13.00")) << wholeAt(row, "ordernum");
    }
    ASSERT_EQ(importRow(2), 0) << run().refusal;
    const int64_t second = run().savedOrder;

    const auto paid = payments();
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(textAt(paid[0], "paymop"), "G");
    EXPECT_EQ(textAt(paid[0], "giftcertno"), "GC1");
    EXPECT_EQ(textAt(*order(first), "mop"), "G");
    EXPECT_FALSE(flagAt(*order(first), "pending"));
    // What remains does not cover the second order: a payment without method, and a hold.
    EXPECT_EQ(textAt(paid[1], "paymop"), "");
    EXPECT_EQ(textAt(paid[1], "giftcertno"), "");
    // The order is still linked to its payment record although that payment has no method, so a
    // pended order does not end up with paynum 0.
    EXPECT_EQ(wholeAt(*order(second), "paynum"), wholeAt(paid[1], "paynum"));
    EXPECT_EQ(textAt(*order(second), "mop"), "");
    EXPECT_TRUE(flagAt(*order(second), "pending"));
    EXPECT_EQ(textAt(*order(second), "holdreason"),
              "Gift certificate amount is less than the order total.");
    EXPECT_EQ(textAt(*order(second), "holdcode"), "PENDING");
    EXPECT_EQ(run().counts.pendingOrders, 1);
}

TEST_P(ImportedPaymentsTest, CardWithFloozKeepsTheFloozPartBesideTheCard) {
    stage(1, {{"MUG", 1, "17.00"}}, with(with(kCard, kFlooz), {{"total", Value(money("17.00"))}}));
    // This row is never imported. It shares the Flooz account with the first row, so that the
    // check at the end can see its floozamt drop as well.
    stage(2, {{"MUG", 1, "1.00"}}, with(kFlooz, {{"total", Value(money("1.00"))}}));
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto paid = payments();
    ASSERT_EQ(paid.size(), 1u);
    // No method letter is staged here; the card alone leads to R. The Flooz part goes into the
    // payoth fields, and the card is charged the rest: 17.00 - 5.00 = 12.00.
    EXPECT_EQ(textAt(paid[0], "paymop"), "R");
    EXPECT_EQ(textAt(paid[0], "payothdesc"), "Flooz Tran ID:T77");
    EXPECT_EQ(textAt(paid[0], "payothmop"), "F");
    EXPECT_EQ(numberAt(paid[0], "payothamt"), money("5.00"));
    EXPECT_EQ(textAt(paid[0], "giftcertn1"), "FZ9");
    EXPECT_EQ(numberAt(paid[0], "prime_amt"), money("12.00"));
    // The Flooz amount did not cover the order: nothing remains for the next.
    for (const auto& row : rows("import_orders")) {
        EXPECT_EQ(numberAt(row, "floozamt"), money("0.00"));
    }
}

TEST_P(ImportedPaymentsTest, CardWithACertificateSpendsTheCertificateFirst) {
    // The certificate's 5.00 is used up first and the card takes 17.00 - 5.00 = 12.00. The
    // approval is staged blank, so the payment gets no process date and the order is not marked
    // processed.
    stage(1, {{"MUG", 1, "17.00"}},
          with(with(kCard, kCertificate),
               {{"mop2", Value("G")}, {"total", Value(money("17.00"))}, {"approval", Value("")}}));
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto paid = payments();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(textAt(paid[0], "paymop"), "R");
    EXPECT_EQ(textAt(paid[0], "payothdesc"), "Gift certificate");
    EXPECT_EQ(textAt(paid[0], "payothmop"), "G");
    EXPECT_EQ(numberAt(paid[0], "payothamt"), money("5.00"));
    EXPECT_EQ(textAt(paid[0], "giftcertn1"), "GC1");
    EXPECT_EQ(numberAt(paid[0], "prime_amt"), money("12.00"));
    EXPECT_TRUE(paid[0].get("payprocdt").date().isEmpty());
    EXPECT_EQ(numberAt(rows("import_orders")[0], "total2"), money("0.00"));
    const auto made = order(run().savedOrder);
    EXPECT_EQ(textAt(*made, "mop"), "R");
    EXPECT_FALSE(flagAt(*made, "processed"));
}

TEST_P(ImportedPaymentsTest, AnotherMethodLetterKeepsTheSourcesProcessedAndSettledMarks) {
    stage(1, {{"MUG", 1, "10.00"}},
          {{"paymop", Value("T")}, {"processed", Value(true)}, {"settled", Value(true)}});
    // Only the order's mop is staged here, with no paymop, card, certificate or Flooz fields. The
    // order keeps the letter K but gets paynum 0.
    stage(2, {{"MUG", 1, "10.00"}}, {{"mop", Value("K")}});
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const int64_t first = run().savedOrder;
    ASSERT_EQ(importRow(2), 0) << run().refusal;
    const auto paid = payments();
    // A row with neither a payment method nor payment fields makes no payment.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(textAt(paid[0], "paymop"), "T");
    // The staged marks are plain true values without a date, so the payment records the day of the
    // import for both.
    EXPECT_EQ(paid[0].get("payprocdt").date(), kToday);
    EXPECT_EQ(paid[0].get("paysettldt").date(), kToday);
    EXPECT_EQ(numberAt(paid[0], "prime_amt"), money("10.00"));
    EXPECT_EQ(textAt(*order(first), "mop"), "T");
    EXPECT_TRUE(flagAt(*order(first), "settled"));
    EXPECT_EQ(wholeAt(*order(run().savedOrder), "paynum"), 0);
    EXPECT_EQ(textAt(*order(run().savedOrder), "mop"), "K");
}

TEST_P(ImportedPaymentsTest, ANoPaymentDataSetRecordsNoChargeSettledAndProcessedButBackOrders) {
    // The table may or may not hold a row already, so the switch is set on the first row if there
    // is one and on a new row otherwise.
    auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_write");
    datacfg->goTop();
    if (datacfg->eof()) {
        appendRow(data(), "datacfg", {{"set_no_pay", Value(true)}});
    } else {
        datacfg->replace("set_no_pay", Value(true));
    }
    stage(1, {{"MUG", 1, "10.00"}, {"CAP", 1, "10.00"}},
          with(kCard, {{"total", Value(money("20.00"))}}));
    start();
    ASSERT_EQ(importRow(1), 0) << run().refusal;
    const auto paid = payments();
    ASSERT_EQ(paid.size(), 2u);
    // The staged card is ignored for parent and back order alike: both payments become U and are
    // settled today. Only the parent's is also processed.
    for (const auto& payment : paid) {
        EXPECT_EQ(textAt(payment, "paymop"), "U");
        EXPECT_EQ(textAt(payment, "payapprov"), "No Charge");
        EXPECT_EQ(payment.get("paysettldt").date(), kToday);
    }
    EXPECT_TRUE(paid[0].get("payprocdt").date().isEmpty());  // the back order's
    EXPECT_EQ(paid[1].get("payprocdt").date(), kToday);
    EXPECT_TRUE(flagAt(*order(run().savedOrder), "processed"));
    EXPECT_TRUE(flagAt(*order(run().savedOrder), "settled"));
    EXPECT_FALSE(flagAt(*order(run().savedBackOrder), "processed"));
    EXPECT_TRUE(flagAt(*order(run().savedBackOrder), "settled"));
    // The choice is written back to the staged row too, although that row was staged with a card
    // and no paymop.
    EXPECT_EQ(textAt(*run().row, "paymop"), "U");
}

TEST_P(ImportedPaymentsTest, ExistingNumbersAddTheStagedPaymentOnceAndNeverTwice) {
    // start stands on the first process row, so the fixture's row has to go before one with
    // use_ex_nos can take its place.
    emptyTable("import_orders_programs");
    appendRow(data(), "import_orders_programs",
              {{"process", Value("Client")}, {"use_ex_nos", Value(true)}});
    appendRow(data(), "payments", {{"paynum", Value(int64_t{900})}, {"paymop", Value("C")}});
    const Fields lineless = {{"paymop", Value("R")}, {"payccnum", Value("4111111111111111")}};
    // The three rows cover the three outcomes. Number 900 already exists and is left alone, 901 is
    // new and is added, and 0 adds nothing, so two payments remain in the end.
    stage(3001, {}, with(lineless, {{"paynum", Value(int64_t{900})}}));
    stage(3002, {}, with(lineless, {{"paynum", Value(int64_t{901})}}));
    stage(3003, {}, with(lineless, {{"paynum", Value(int64_t{0})}}));
    start();
    for (int64_t staged : {3001, 3002, 3003}) {
        ASSERT_EQ(importRow(staged), 0) << staged << run().refusal;
    }
    const auto paid = payments();
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(textAt(paid[0], "paymop"), "C");  // the one there before, unchanged
    EXPECT_EQ(wholeAt(paid[1], "paynum"), 901);
    EXPECT_EQ(textAt(paid[1], "payccnum"), "************1111");
    EXPECT_EQ(decrypt(paid[1], "payccnum_enc", payments::kPaymentCardContext), "4111111111111111");
    EXPECT_FALSE(flagAt(paid[1], "ccvalidoff"));
    // The order keeps its staged number 3001 and points at the existing payment 900, even though
    // the import added no payment for it.
    EXPECT_EQ(wholeAt(*order(3001), "paynum"), 900);
}

QUORVANE_INSTANTIATE_ENGINES(ImportedPaymentsTest);

}  // namespace
}  // namespace quorvane::import::testing
