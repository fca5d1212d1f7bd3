/*
 * Drives the ClubMonthProcessing screen object through a month's steps: Add Orders, Auto Process,
 * Del Orders and the summary report. Each step writes to the tables that the next one reads, so a
 * test has to call them in that order. The enabled flags and counts on the screen are checked
 * against the rows in orders, ccbatch, ocbatch and ccbatdel. Questions, file dialogs and forms are
 * answered by entries queued just before the call that raises them. A small separate suite checks
 * the text that names the states and stores of a batch.
 */
#include "clubs/club_month_processing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card_batches/batch_lock.h"
#include "clubs/month_club_ccbatch.h"
#include "clubs/month_club_fixture.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "customers/customer_card.h"
#include "payments/payment_values.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

#ifndef QUORVANE_MONTH_CLUB_DATA
#error "QUORVANE_MONTH_CLUB_DATA must name the folder of the month clubs' golden files"
#endif

namespace quorvane::clubs {
namespace {

namespace fs = std::filesystem;
using platform::Value;
using Strings = std::vector<std::string>;

constexpr const char* kCard = "4111111111111111";
// The tests put this number on a ccbatch row and its order and also lock it from a second session,
// so the three must stay the same.
constexpr int64_t kRealBatch = 41;

// Reads in binary mode so that line ends are compared byte for byte. A file that cannot be opened
// comes back as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MonthClubProcessingTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        addLogin("ABC", "x");
    }

    void readySession(core::Session& s) override { s.login.lastid = "ABC"; }

    // Customers 1 and 5 get a stored card, but only 1 pays by card; 5 pays by check, which shows
    // later that a check row leaves the card out.
    core::Session& start() {
        for (const auto& [table, fields] : testing::monthClubRows()) {
            appendRow(data(), table, fields);
        }
        core::Session& s = begin();
        platform::Table* cust = core::dataSetTable(s, "cust", "custnum");
        for (int64_t custnum : {1, 5}) {
            EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
            EXPECT_TRUE(customers::storeCustomerCard(s, *cust, kCard));
        }
        return s;
    }

    /// Add Orders from the screen, every question answered Yes.
    void addOrders(ClubMonthProcessing& screen) {
        ui().expectYesNo(std::string(kFirstBatchQuestion), true);
        ui().expectYesNo("6 new members found to process\nContinue?", true);
        screens().expectForm<OcValid>([](OcValid& form) { form.addOrders(); });
        screen.addOrders();
    }

    // Both answers are Yes and must be queued before the call. They are used up even when the step
    // then stops at a locked card batch.
    void autoProcess(ClubMonthProcessing& screen) {
        ui().expectYesNo(std::string(kAutoProcessQuestion), true);
        ui().expectYesNo(std::string(kNoMoneyQuestion), true);
        screen.autoProcess();
    }

    /// The order of a customer in batch 1 that Add Orders made.
    int64_t orderOf(core::Session& s, int64_t custnum) {
        platform::Table* orders = core::dataSetTable(s, "orders", "ordernum");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (platform::integerOf(orders->get("custnum")) == custnum) {
                return platform::integerOf(orders->get("ordernum"));
            }
        }
        return 0;
    }

    /// A row that a card batch sent to the card software and that came back approved, its
    /// order marked processed by that batch.
    void sentByCardBatch(core::Session& s, int64_t ordernum) {
        platform::Table* ccbatch = core::dataSetTable(s, "ccbatch", "");
        // The row is filled as a detached record on the table's schema and appended once, so no
        // half-filled row is ever in ccbatch.
        platform::Record row(ccbatch->schema());
        row.set("ccbatchid", Value(int64_t{900}));
        row.set("ccbatchnum", Value(kRealBatch));
        row.set("ordernum", Value(ordernum));
        row.set("custnum", Value(int64_t{1}));
        row.set("ocordernum", Value(testing::kMonth));
        row.set("ocbatchnum", Value(int64_t{1}));
        row.set("paynumch", Value("900"));
        row.set("mop", Value("R"));
        // The card goes in through setCardColumns and the session instead of a plain set, as it
        // fills more than a single text column would.
        ASSERT_TRUE(payments::setCardColumns(s, row, "cardnum", kCard));
        // Card rows hold the expiry as year then month without a slash: the customer's 12/30
        // becomes 3012.
        row.set("exp", Value("3012"));
        // codr_total is text, right-aligned in eight characters, while odr_total holds the same
        // amount as a decimal.
        row.set("codr_total", Value("   16.46"));
        row.set("odr_total", Value(platform::Decimal::parseOrThrow("16.46")));
        row.set("firstfield", Value("C6"));
        row.set("sales_id", Value("ABC"));
        row.set("approval", Value("APP123"));
        row.set("senttoicv", Value(true));
        row.set("processed", Value(true));
        (void)ccbatch->append(row);
        platform::Table* orders = core::dataSetTable(s, "orders", "ordernum");
        ASSERT_TRUE(orders->seek(Value(ordernum), platform::SeekMode::Exact));
        // Both fields go in together, so the order names the same card batch as the row above and
        // counts as processed by it.
        orders->replace({{"processed", Value(true)}, {"ccbatchnum", Value(kRealBatch)}});
    }
};

// Follows one batch from its first opening to Auto Process, checking after each step which of the
// next steps have become available.
TEST_P(MonthClubProcessingTest, TheFirstOpeningMakesTheBatchRowAndTheStepsFollowTheMonthsDates) {
    core::Session& s = start();
    ClubMonthProcessing screen(s, testing::teaClubMonth(), 1);
    // The new row still has empty store columns, while the screen's options already hold the
    // defaults 6 and 3. The two agree only after Add Orders.
    EXPECT_EQ(boxRows("ocbatch", {"ocordernum", "ocbatchnum", "orvlnum", "exclflma", "flposstore",
                                  "otposstore"}),
              Strings{"7|1|3|F||"});
    EXPECT_EQ(screen.options().flposstore, "6");
    EXPECT_EQ(screen.options().otposstore, "3");
    EXPECT_EQ(screen.headerLine(), " Club / Month / Year / Batch: Tea Club / March / 2024 / 1");
    EXPECT_EQ(screen.orderCount(), 1);  // member 8's earlier order
    // Member 8's earlier order is already counted, yet the card step stays off: having an order is
    // not enough, Add Orders must have run for the month.
    EXPECT_FALSE(screen.cardStepEnabled());
    addOrders(screen);
    EXPECT_EQ(screen.orderCount(), 7);
    EXPECT_TRUE(screen.cardStepEnabled());
    EXPECT_FALSE(screen.shipFileEnabled());
    // The options were written back once the orders were added.
    EXPECT_EQ(boxRows("ocbatch", {"flposstore", "otposstore"}), Strings{"6|3"});

    autoProcess(screen);
    EXPECT_EQ(screen.cardRowCount(), 7);
    EXPECT_TRUE(screen.shipFileEnabled());
    EXPECT_FALSE(screen.printWoEnabled());
    // The rows, in the orders' table order: member 8's check order first.
    EXPECT_EQ(boxRows("ccbatch", {"ordernum", "custnum", "mop", "exp", "codr_total", "firstfield",
                                  "paynumch", "failed", "failreas", "failedtype", "instate",
                                  "approval", "processed", "lastname", "sales_id", "ocbatchnum"})
                  .size(),
              7U);
    const Strings rows = boxRows(
        "ccbatch", {"custnum", "mop", "exp", "codr_total", "firstfield", "failed", "failreas",
                    "failedtype", "instate", "approval", "processed", "lastname", "cardnum"});
    // A check order is accepted too: failed stays F although failreas and failedtype are filled,
    // and the card column is empty, even for customer 5 with a card on file. Only customer 3, in
    // California, is marked instate.
    EXPECT_EQ(rows[0], "8|C||    0.00|C6|F|NON CREDIT CARD|N|F|AUTO|T|Hunt|");
    EXPECT_EQ(rows[1], "1|R|3012|   16.46|C6|F|||F|AUTO|T|Able|************1111");
    EXPECT_EQ(rows[2], "3|R||   16.95|C6|F|||T|AUTO|T|Cole|");
    EXPECT_EQ(rows[3], "5|C||   16.46|C6|F|NON CREDIT CARD|N|F|AUTO|T|Eads|");
    // The loop covers order 5001 as well, because Auto Process accepts the orders of the batch and
    // not just those Add Orders made.
    for (const std::string& order : boxRows("orders", {"processed", "approval"})) {
        EXPECT_EQ(order, "T|AUTO");
    }
    for (const std::string& payment : boxRows("payments", {"payapprov", "payprocdt"})) {
        EXPECT_EQ(payment, "AUTO|03/05/2024");
    }
    EXPECT_EQ(boxRows("ocords", {"proc_cc", "ccprocd"}), Strings{"03/05/2024|T"});
    EXPECT_EQ(messages().back(), std::string(kCardRowsUpdatedText));

    // A second Auto Process keeps the rows of the orders the first accepted.
    autoProcess(screen);
    EXPECT_EQ(screen.cardRowCount(), 7);
    EXPECT_EQ(boxRows("ccbatch", {"custnum"}).size(), 7U);

    // Batch 2 of the month opens with the month's steps done.
    ClubMonthProcessing later(s, testing::teaClubMonth(), 2);
    EXPECT_TRUE(later.shipFileEnabled());
    EXPECT_EQ(later.orderCount(), 0);
    finish();
}

TEST_P(MonthClubProcessingTest, AnOrderWithoutItsPaymentIsReportedAndGetsNoRow) {
    core::Session& s = start();
    ClubMonthProcessing screen(s, testing::teaClubMonth(), 1);
    addOrders(screen);
    // Order and payment are joined by payment number, so emptying the table leaves every order
    // without its partner.
    emptyTable("payments");
    // A missing payment is no failure of the call: updoccbt reports it, makes no row for that
    // order and still returns 0. The order number in the message is padded, so the text must match
    // to the space.
    EXPECT_EQ(updoccbt(s, testing::kMonth, 1), 0);
    Strings shown = messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        " ERROR 767 - No payment record was found. ORDER #:       5001"),
              shown.end());
    EXPECT_EQ(boxRows("ccbatch", {"ordernum"}).size(), 0U);
    // The same gap met through the screen is also reported by the step that marks payments, with a
    // different message.
    autoProcess(screen);
    shown = messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        "ERROR -247: Unable to locate PAYMENT record for order #5001."),
              shown.end());
    // The orders keep what was set.
    EXPECT_EQ(boxRows("orders", {"processed", "approval"})[0], "T|AUTO");
    finish();
}

TEST_P(MonthClubProcessingTest, ARowSentByACardBatchSurvivesAutoProcessAndIsVoidedByDelOrders) {
    core::Session& s = start();
    ClubMonthProcessing screen(s, testing::teaClubMonth(), 1);
    addOrders(screen);
    const int64_t ann = orderOf(s, 1);
    // Has to come before Auto Process, so that the builder finds a row that has been sent and must
    // keep it.
    sentByCardBatch(s, ann);

    // While the card batch is worked at another workstation, the batch is left alone.
    {
        // The lock is taken by a second session, since the test needs a holder other than the
        // screen's own. It lasts until the end of this block, and the same step succeeds right
        // after it.
        testing::SessionRig& other = newDataSetSession();
        const card_batches::BatchLock held(*other.session, kRealBatch);
        ASSERT_TRUE(held.held());
        autoProcess(screen);
        EXPECT_EQ(messages().back(), card_batches::kBatchInUse);
        // Only the sent row is there: the builder stopped before adding rows for the other orders.
        EXPECT_EQ(boxRows("ccbatch", {"ordernum"}).size(), 1U);
        // No save dialog is queued, because the locked batch must stop Del Orders before it asks
        // for a file. Row 1 is the first order made by Add Orders, and it is still active.
        ui().expectYesNo(std::string(kDelOrdersQuestion), true);
        screen.delOrders();
        EXPECT_EQ(messages().back(), card_batches::kBatchInUse);
        EXPECT_EQ(boxRows("orders", {"odr_status"})[1], "A");
    }
    autoProcess(screen);
    const Strings kept = boxRows("ccbatch", {"ordernum", "ccbatchnum", "approval", "senttoicv"});
    // The sent row was appended first, so it leads the table. It keeps its approval APP123 where
    // the builder would have written AUTO.
    EXPECT_EQ(kept[0], std::to_string(ann) + "|41|APP123|T");
    EXPECT_EQ(kept.size(), 7U);  // the card batch's row and the six the builder made

    // Del Orders: the dialog cancelled changes nothing.
    ui().expectYesNo(std::string(kDelOrdersQuestion), true);
    ui().expectSaveFile(std::nullopt, std::string(kVoidFileTitle));
    screen.delOrders();
    EXPECT_EQ(messages().back(), std::string(kDelCanceledText));
    EXPECT_EQ(boxRows("ccbatch", {"ordernum"}).size(), 7U);
    // A name that leaves the folder chosen is refused.
    const fs::path folder = fs::path(m_config.home) / "voids";
    // The path below climbs out of inner and then out of voids:
    // home/voids/inner/../../ICVER008.TXT comes down to home/ICVER008.TXT. The folder is made so
    // that each part of that path exists.
    fs::create_directories(folder / "inner");
    ui().expectYesNo(std::string(kDelOrdersQuestion), true);
    ui().expectSaveFile((folder / "inner" / ".." / ".." / "ICVER008.TXT").string());
    screen.delOrders();
    EXPECT_EQ(messages().back(), std::string(kVoidNameRefusedText));
    EXPECT_EQ(boxRows("orders", {"odr_status"})[1], "A");

    ui().expectYesNo(std::string(kDelOrdersQuestion), true);
    ui().expectSaveFile((folder / "ICVER008.TXT").string());
    screen.delOrders();
    const fs::path voidFile = folder / "ICVER008.TXT";
    // The whole file is compared with the golden one, so a change in its layout, even in a line
    // end, fails here.
    EXPECT_EQ(readFile(voidFile),
              readFile(fs::path(QUORVANE_MONTH_CLUB_DATA) / "ICVER008.TXT.expected"));
    struct stat st {};
    // Asserted because the mode below would mean nothing if stat had failed. The mask drops the
    // file type and leaves the permission bits, which must allow the owner alone to read and
    // write.
    ASSERT_EQ(::stat(voidFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    const Strings shown = messages();
    ASSERT_GE(shown.size(), 2U);
    EXPECT_EQ(shown[shown.size() - 2], voidFile.string() + std::string(kVoidFileTail));
    // All seven orders are marked, 5001 included, although only one had been sent and needed a
    // line in the void file.
    EXPECT_EQ(shown.back(), "         7" + std::string(kMarkedInactiveTail));
    for (const std::string& order : boxRows("orders", {"odr_status"})) {
        EXPECT_EQ(order, "D");
    }
    EXPECT_EQ(boxRows("ccbatch", {"ordernum"}).size(), 0U);
    // The card rows leave ccbatch and are kept in ccbatdel with the date of deletion, in the same
    // order, so the sent one is first again.
    const Strings copies = boxRows("ccbatdel", {"ordernum", "deletedate"});
    EXPECT_EQ(copies.size(), 7U);
    EXPECT_EQ(copies[0], std::to_string(ann) + "|03/05/2024");
    EXPECT_EQ(screen.orderCount(), 0);

    // Again: nothing live, nothing sent.
    ui().expectYesNo(std::string(kDelOrdersQuestion), true);
    // No save dialog is queued: with nothing sent there is no file to name, and the step goes on
    // to report zero orders.
    screen.delOrders();
    EXPECT_EQ(messages()[messages().size() - 2], std::string(kNothingSentText));
    EXPECT_EQ(messages().back(), "         0" + std::string(kMarkedInactiveTail));
    // Add Orders gives every member an order again.
    ui().expectYesNo(std::string(kAlreadyAddedQuestion), true);
    ui().expectYesNo(std::string(kFirstBatchQuestion), true);
    // Seven are found and not six, because member 8's earlier order was deleted with the others
    // and no longer counts as the order of the month.
    ui().expectYesNo("7 new members found to process\nContinue?", true);
    screens().expectForm<OcValid>([](OcValid& form) { form.addOrders(); });
    screen.addOrders();
    EXPECT_EQ(screen.orderCount(), 7);
    finish();
}

// Shipment rows are written straight into the tables, so the report can be checked without running
// Ship File. Their order numbers need not match real orders.
TEST_P(MonthClubProcessingTest, TheSummaryCountsTheBatchsCardRowsAndShipments) {
    core::Session& s = start();
    ClubMonthProcessing screen(s, testing::teaClubMonth(), 1);
    addOrders(screen);
    autoProcess(screen);
    appendRow(data(), "upsship",
              {{"ordernum", Value(int64_t{1})},
               {"ocordernum", Value(testing::kMonth)},
               {"ocbatchnum", Value(int64_t{1})},
               {"shstate", Value("HI")},
               {"giftmember", Value(true)}});
    appendRow(data(), "upsship",
              {{"ordernum", Value(int64_t{2})},
               {"ocordernum", Value(testing::kMonth)},
               {"ocbatchnum", Value(int64_t{1})},
               {"shstate", Value("CA")},
               {"newmember", Value(true)}});
    appendRow(data(), "abship",
              {{"ordernum", Value(int64_t{3})},
               {"ocordernum", Value(testing::kMonth)},
               {"ocbatchnum", Value(int64_t{1})},
               {"shstate", Value("NY")},
               {"giftmember", Value(true)},
               {"newmember", Value(true)}});
    // Drops whatever was recorded before, so that the request read below at index 0 is the
    // summary.
    m_rig->reports.clear();
    screen.summaryReport();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, std::string(kSummaryLayout));
    EXPECT_EQ(platform::textOf(report.values.at("statestore")),
              "ALL STATES - FL STORE 006  OTHERS STORE 003");
    ASSERT_EQ(report.records.size(), 1U);
    const platform::Record& row = report.records[0];
    const auto count = [&row](const char* field) { return platform::integerOf(row.get(field)); };
    // The five R rows are those of customers 1, 3, 6 twice and 7: 16.46 + 16.95 + 16.46 + 16.46 +
    // 16.00 = 82.33. Customers 5 and 8, who pay by check, are left out.
    EXPECT_EQ(count("ccproccnt"), 5);
    EXPECT_EQ(platform::decimalOf(row.get("ccprocamt")), platform::Decimal::parseOrThrow("82.33"));
    EXPECT_EQ(count("checkcnt"), 0);
    // One row in state, customer 3's, and six out of state make up all seven card rows, paid by
    // card or not.
    EXPECT_EQ(count("instatecnt"), 1);
    EXPECT_EQ(count("outstatecnt"), 6);
    // A shipment falls into one group only. The Hawaii row is a gift yet counts in upscnto and not
    // in upscntg, so the state goes before the gift mark. The New York row is both gift and new
    // and counts only in abcntg, so gift goes before new.
    EXPECT_EQ(count("upscnt"), 2);
    EXPECT_EQ(count("upscnto"), 1);
    EXPECT_EQ(count("upscntn"), 1);
    EXPECT_EQ(count("upscntg"), 0);
    EXPECT_EQ(count("abcnt"), 1);
    EXPECT_EQ(count("abcntg"), 1);
    EXPECT_EQ(count("abcntn"), 0);
    EXPECT_EQ(count("ocbatchnum"), 1);

    // Without the batch's row the question comes first.
    emptyTable("ocbatch");
    ui().expectYesNo(
        "WARNING: Unable to determine Ship-To State and Export Store.  OC #          7 "
        "Batch #          1  Continue?",
        true);
    screen.summaryReport();
    EXPECT_EQ(platform::textOf(m_rig->reports.requests().back().values.at("statestore")),
              "UNKNOWN");
    finish();
}

struct StatestoreCase {
    const char* name;
    BatchOptions options;
    const char* text;
};

class StatestoreTest : public ::testing::TestWithParam<StatestoreCase> {};

TEST_P(StatestoreTest, NamesTheStatesAndStores) {
    EXPECT_EQ(statestoreText(GetParam().options), GetParam().text);
}

// ExcludeFlMa sets onlyfl as well to show that exclflma is decided first. Store numbers are padded
// to three digits, so 7 prints as 007, and cases that name no store show the defaults 6 and 3 of
// BatchOptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatestoreTest,
    ::testing::Values(
        StatestoreCase{
            "ExcludeFlMa", {.exclflma = true, .onlyfl = true}, "EXCLUDE FL/MA - STORE 003"},
        StatestoreCase{"OnlyFl", {.onlyfl = true, .flposstore = "7"}, "FLORIDA ONLY - STORE 007"},
        StatestoreCase{"OnlyMa", {.onlyma = true}, "MASSACHUSETTS ONLY - STORE 003"},
        StatestoreCase{"All", {}, "ALL STATES - FL STORE 006  OTHERS STORE 003"}),
    [](const ::testing::TestParamInfo<StatestoreCase>& info) { return info.param.name; });

QUORVANE_INSTANTIATE_ENGINES(MonthClubProcessingTest);

}  // namespace
}  // namespace quorvane::clubs
