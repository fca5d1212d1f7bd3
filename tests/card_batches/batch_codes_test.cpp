/*
 * Pins the rules that turn an order's state into what a batch row carries: transaction code,
 * amount text, expiry, wording and failure letters, plus how a batch header's flags and counts are
 * read. Most cases are tables of plain inputs and expected results that need no data set. Only the
 * last group opens a session, because its answers depend on the `dfsettlecc` setting and the
 * clock. A new rule is usually covered by adding a row to the matching table.
 */
#include "card_batches/batch_codes.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "card_batches/batch_build.h"
#include "card_batches/batch_fixture.h"
#include "card_batches/tables.h"
#include "platform/store/decimal.h"

namespace quorvane::testing {
namespace {

using card_batches::CodeInputs;
using card_batches::HeaderState;

// `inputs` names only the fields that matter to a case and leaves the others at their defaults.
// `approval` is the approval expected on the row, not the one passed in. `name` becomes part of
// the test name, so it must be unique and made of letters and digits.
struct CodeCase {
    const char* name;
    CodeInputs inputs;
    const char* code;
    const char* approval;
    bool intoIcvcode;
};

class TransactionCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TransactionCodeTest, ChoosesTheCodeAndTheApprovalItCarries) {
    const CodeCase& c = GetParam();
    const card_batches::RowCode row = card_batches::transactionCode(c.inputs);
    EXPECT_EQ(row.code, c.code);
    EXPECT_EQ(row.approval, c.approval);
    EXPECT_EQ(row.intoIcvcode, c.intoIcvcode);
}

// A return gives C3 whatever else is set, and without settling the code is C4. When settling,
// forcing decides between otherwise equal inputs: C4 with approval OK1 gives C5 when forced but CO
// when not. The approval is carried only by forced rows that are no return, and client 68 keeps it
// there even though its C5 becomes C1.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransactionCodeTest,
    ::testing::Values(
        CodeCase{"ReturnInAuthorisation", {.returnOrder = true}, "C3", "", false},
        CodeCase{"ReturnInSettlement",
                 {.returnOrder = true, .settles = true, .forceSettlement = true, .approval = "OK1"},
                 "C3",
                 "",
                 false},
        CodeCase{"AuthoriseOnly", {.icvcode = "C4", .approval = "OK1"}, "C4", "", true},
        CodeCase{"ForcedWithApproval",
                 {.settles = true, .forceSettlement = true, .icvcode = "C4", .approval = "OK1"},
                 "C5",
                 "OK1",
                 true},
        CodeCase{
            "ForcedWithoutApproval", {.settles = true, .forceSettlement = true}, "C1", "", true},
        CodeCase{"ApprovedOutsideABatch", {.settles = true, .approval = "OK1"}, "C5", "", true},
        CodeCase{"CaptureAfterC4",
                 {.settles = true, .icvcode = "C4", .approval = "OK1"},
                 "CO",
                 "",
                 true},
        CodeCase{"CaptureAfterCO", {.settles = true, .icvcode = "CO"}, "CO", "", true},
        CodeCase{
            "SaleAfterC1", {.settles = true, .icvcode = "C1", .approval = "OK1"}, "C1", "", true},
        CodeCase{"Sale", {.settles = true}, "C1", "", true},
        CodeCase{"Client68SendsC1ForC5",
                 {.settles = true, .approval = "OK1", .clientCode = 68},
                 "C1",
                 "",
                 true},
        CodeCase{"Client68Forced",
                 {.settles = true, .forceSettlement = true, .approval = "OK1", .clientCode = 68},
                 "C1",
                 "OK1",
                 true}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// `codr` is empty when the amount does not fit its picture; `tax` shows stars instead.
struct PictureCase {
    const char* amount;
    std::optional<std::string> codr;
    const char* tax;
};

class AmountPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(AmountPictureTest, WritesTheAmountUnsignedAndBlankPadded) {
    const PictureCase& c = GetParam();
    const platform::Decimal amount = platform::Decimal::parseOrThrow(c.amount);
    EXPECT_EQ(card_batches::codrTotal(amount), c.codr);
    EXPECT_EQ(card_batches::taxText(amount), c.tax);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AmountPictureTest,
                         ::testing::Values(PictureCase{"99999.99", "99999.99", "*******"},
                                           PictureCase{"-12.5", "   12.50", "  12.50"},
                                           PictureCase{"0", "    0.00", "   0.00"},
                                           PictureCase{"9999.994", " 9999.99", "9999.99"},
                                           PictureCase{"100000.00", std::nullopt, "*******"},
                                           PictureCase{"-100000.00", std::nullopt, "*******"}));

TEST(BatchCodesTest, ExpiryIsStoredYearFirst) {
    EXPECT_EQ(card_batches::expYYMM("07/09"), "0907");
    EXPECT_EQ(card_batches::expYYMM("12/29"), "2912");
    // An empty date mask counts as no expiry, just like empty text.
    EXPECT_EQ(card_batches::expYYMM("  /  "), "");
    EXPECT_EQ(card_batches::expYYMM(""), "");
}

TEST(BatchCodesTest, WordsOfTheCodes) {
    EXPECT_EQ(card_batches::transactionWord("C1"), "Sales");
    EXPECT_EQ(card_batches::transactionWord("CO"), "Sales");
    // The second argument asks for capitals.
    EXPECT_EQ(card_batches::transactionWord("C5", true), "SALES");
    EXPECT_EQ(card_batches::transactionWord("C3"), "Credit");
    EXPECT_EQ(card_batches::transactionWord("C3", true), "CREDIT");
    EXPECT_EQ(card_batches::transactionWord("C4"), "Authorize");
    EXPECT_EQ(card_batches::transactionWord("C6"), "Authorize");
    // An unknown code gives empty text rather than an error.
    EXPECT_EQ(card_batches::transactionWord("XX"), "");
}

TEST(BatchCodesTest, FailureTextsKeepTheirBlanks) {
    namespace f = card_batches::failure;
    EXPECT_EQ(f::kBlankCardText, " Blank card number ");
    EXPECT_EQ(f::kZeroTotalText, " Order total was zero.");
    EXPECT_EQ(f::kTotalTooLargeText, " Order total too large.");
    EXPECT_EQ(f::kOtherProcessorText, " Return must be processed through ");
    EXPECT_EQ(f::kAccountBalanceText, " Local Cust Account - not enough balance. ");
    EXPECT_EQ(f::kBackOrderedText, " Back Ordered items on regular order. ");
    // Starting from an empty std::string makes each `+` append text. The nine letters are all
    // different, so two swapped constants would change the result.
    EXPECT_EQ(std::string() + f::kBlankCard + f::kExpiry + f::kZeroTotal + f::kNoIsoCode +
                  f::kNotCard + f::kReturnOrDecline + f::kOtherProcessor + f::kAccountBalance +
                  f::kBackOrdered,
              "CEZINRMPB");
}

// The last two fields are separate answers: AnsweredShort is complete for isIncompleteBatch() but
// incomplete in the list.
struct HeaderCase {
    const char* name;
    bool createdreq, procans, onhold, canceled;
    int sent, success, failed;
    HeaderState state;
    bool incomplete, incompleteInList;
};

class HeaderStateTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderStateTest, ReadsTheStateOfAHeader) {
    const HeaderCase& c = GetParam();
    // The header is built in memory from the real `ccbhinfo` field list, so no store has to be
    // opened.
    platform::TableDef def{.name = "ccbhinfo", .database = platform::DatabaseKind::Work};
    def.fields = card_batches::ccbhinfoFields();
    const platform::TableSchema schema(std::move(def));
    platform::Record header(schema);
    header.set("createdreq", platform::Value(c.createdreq));
    header.set("procans", platform::Value(c.procans));
    header.set("onhold", platform::Value(c.onhold));
    header.set("canceled", platform::Value(c.canceled));
    header.set("sentcnt", platform::Value(c.sent));
    header.set("successcnt", platform::Value(c.success));
    header.set("failedcnt", platform::Value(c.failed));
    EXPECT_EQ(card_batches::headerState(header), c.state);
    EXPECT_EQ(card_batches::isIncompleteBatch(header), c.incomplete);
    EXPECT_EQ(card_batches::isIncompleteInList(header), c.incompleteInList);
}

// An answered batch is short in the list when its results do not add up to what was sent: 4 + 1 =
// 5 is complete, 3 + 1 = 4 of 5 is not. Waiting counts as incomplete in both senses, while a hold
// or a cancellation ends that although nothing was answered.
INSTANTIATE_TEST_SUITE_P(
    States, HeaderStateTest,
    ::testing::Values(
        HeaderCase{"New", false, false, false, false, 0, 0, 0, HeaderState::New, false, false},
        HeaderCase{"Waiting", true, false, false, false, 5, 0, 0, HeaderState::Waiting, true, true},
        HeaderCase{"OnHold", true, false, true, false, 5, 0, 0, HeaderState::OnHold, false, false},
        HeaderCase{"Answered", true, true, false, false, 5, 4, 1, HeaderState::Answered, false,
                   false},
        HeaderCase{"AnsweredShort", true, true, false, false, 5, 3, 1, HeaderState::Answered, false,
                   true},
        HeaderCase{"Cancelled", true, false, false, true, 5, 0, 0, HeaderState::Cancelled, false,
                   false}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The settings-dependent rules, on the data set of both engines (the clock stands at
// 03/05/2024).
class BatchSettingsTest : public CardBatchTest {};

// The fixture stores `dfsettlecc` as false, so the first four checks see separate authorisation
// and settlement.
TEST_P(BatchSettingsTest, FlagNameAndSettlingFollowTheInstallation) {
    EXPECT_EQ(card_batches::batchFlagName(session(), false), "processed");
    EXPECT_EQ(card_batches::batchFlagName(session(), true), "settled");
    EXPECT_FALSE(card_batches::batchSettles(session(), false));
    EXPECT_TRUE(card_batches::batchSettles(session(), true));
    // With the setting on, an authorisation batch settles too, and both kinds of batch share the
    // "processed" flag.
    session().setMemvar("dfsettlecc", platform::Value(true));
    EXPECT_EQ(card_batches::batchFlagName(session(), true), "processed");
    EXPECT_TRUE(card_batches::batchSettles(session(), false));
}

TEST_P(BatchSettingsTest, ExpiryTestOfTheRows) {
    // With the clock in March 2024, 03/24 is still good and 02/24 is not. The year outweighs the
    // month: 12/23 fails and 01/25 passes. Year 80 passes but 81 fails, which fixes where
    // two-digit years change century. A blank expiry passes here, whereas months 00 and 13 are
    // refused.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"", true},       {"  /  ", true},  {"03/24", true},  {"02/24", false}, {"12/80", true},
        {"01/81", false}, {"13/29", false}, {"00/29", false}, {"12/23", false}, {"01/25", true}};
    for (const auto& [expiry, valid] : cases) {
        EXPECT_EQ(card_batches::validexp2(session(), expiry), valid) << expiry;
    }
    // The check only returns its answer; a refused expiry must not put a message on the screen.
    EXPECT_TRUE(ui().shown().empty());
}

QUORVANE_INSTANTIATE_ENGINES(BatchSettingsTest);

}  // namespace
}  // namespace quorvane::testing
