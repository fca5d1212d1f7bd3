/*
 * Saves a card payment with the real save, charges it through a scripted fake ICVerify, and checks
 * what reached the tables and the disk. SetUp leaves one saved but uncharged payment, whose number
 * in m_paynum is the key for the later look-ups. Three tests run ProcessCC_ICV for the exchange
 * and then Check_Address_Verification, which writes the outcome to the payment; the fourth reaches
 * both stages through ProcessPayments. Each test starts its peer before the exchange and ends with
 * the sweep for clear card data.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payments/card_confirmation.h"
#include "payments/card_exchange.h"
#include "payments/payment_save.h"
#include "payments/payment_save_fixture.h"
#include "payments/payment_values.h"
#include "payments/wexmoor_processing.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Value;

constexpr const char* kNumber = "4111111111111111";

/// A card payment saved and charged through the fake ICVerify with the real save: order 100
/// of customer 55 paid by Visa, and back order 200 of the same customer listed beside it.
class IcverifyProcessTest : public PaymentSaveTest {
protected:
    // The order matters: settings and rows must stand before the screens open on them, and the
    // card must be entered before the save that gives the payment its number.
    void SetUp() override {
        PaymentSaveTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        m_folder = m_config.home / "icverify";
        fs::create_directories(m_folder);
        setDataSetRow("datacfg", {{"icverdir", Value(m_folder.string())},
                                  {"icvclerk", Value("rify")},
                                  {"verify_adr", Value(true)},
                                  {"nosavedfcc", Value(true)}});
        setInstallationRow("cfg", {{"icvertmout", Value(20)}});
        addCustomer(55);
        addOrder(100, 55, "25.90", {{"catnum", Value(3)}});
        addOrder(200, 55, "30.00", {{"catnum", Value(3)}, {"odr_type", Value("B")}});
        add("items", {{"itemnum", Value(1)},
                      {"ordernum", Value(200)},
                      {"item", Value("HAT")},
                      {"quanto", Value(2)},
                      {"it_total", Value(money("30.00"))}});
        // The back order's line holds 2 HAT and the catalogue counts 5 on back order, so a settled
        // charge should leave 5 - 2 = 3, and any other outcome should leave 5.
        add("catgskus", {{"catnum", Value(3)},
                         {"item", Value("HAT")},
                         {"q_backordr", Value(5)},
                         {"s_backordr", Value(money("75.00"))}});
        openScreens(100, {100, 200}, {100});
        payByCard(kNumber, "123");
        values().set("settlecc", Value(true));
        values().set("zipcode", Value("12345"));
        values().set("addr", Value("1 Elm St"));
        values().set("cctotalchg", Value(money("25.90")));
        // A fatal failure here keeps the test body from running, so no test goes on with a payment
        // number of 0.
        ASSERT_EQ(payments::SavePayments(values()), 0);
        m_paynum = values().whole("paynum");
        ASSERT_GT(m_paynum, 0);
    }
    void TearDown() override {
        ::unsetenv("ICVNUM");
        PaymentSaveTest::TearDown();
    }

    // Trailing blanks are cut because a stored text may come back padded; an emptied field then
    // compares equal to "".
    std::string stored(const char* name) {
        return platform::rtrim(
            platform::textOf(field("payments", "paynum", Value(m_paynum), name)));
    }
    // Looks the row up by item alone, so the tests must keep a single HAT row in the catalogue.
    int64_t backOrdered() {
        return platform::integerOf(field("catgskus", "item", Value("HAT"), "q_backordr"));
    }
    // Counts every place where the text starts, moving on by one character. The tests expect
    // exactly 1 for a history line, which also catches a line stored twice.
    int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
    /// Every file under the program folder (but the peer's) and every text of the tables
    /// written: no clear card number, no security code left.
    void expectNoClearCardData() {
        for (const auto& entry : fs::recursive_directory_iterator(m_config.home)) {
            // Only files lying directly in the peer folder are passed over. Database files are
            // skipped too; the tables are read field by field below instead.
            if (entry.is_regular_file() && entry.path().parent_path() != m_config.home / "peer" &&
                entry.path().extension() != ".db" && entry.path().extension() != ".lock") {
                EXPECT_EQ(readFile(entry.path()).find(kNumber), std::string::npos) << entry.path();
            }
        }
        for (const auto& [table, key] : std::vector<std::pair<const char*, const char*>>{
                 {"payments", "paynum"}, {"orders", "custnum"}, {"cust", "custnum"}}) {
            // The payment is found by its own number, the orders and the customer by customer 55,
            // so back order 200 is searched as well as order 100.
            const Value which = std::string(key) == "paynum" ? Value(m_paynum) : Value(55);
            for (const platform::Record& r : rowsWhere(table, key, which)) {
                for (const platform::FieldDef& f : r.schema().fields()) {
                    EXPECT_EQ(platform::textOf(r.get(f.name)).find(kNumber), std::string::npos)
                        << table << "." << f.name;
                }
            }
        }
        // The security code is checked by emptiness, not by searching for "123", because three
        // digits could turn up by chance in other data.
        EXPECT_EQ(stored("paycvv2"), "");
        EXPECT_EQ(stored("paycvv2_enc"), "");
        EXPECT_EQ(
            platform::rtrim(platform::textOf(field("orders", "ordernum", Value(100), "cvv2_enc"))),
            "");
    }

    fs::path m_folder;
    int64_t m_paynum = 0;
};

TEST_P(IcverifyProcessTest, SettledCardIsSavedOnceAndLowersTheBackOrders) {
    FakeCardPeer peer("icverify", m_folder, "* answer Y123456A\n", m_config.home / "peer");
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    // The exchange leaves the answer's history line pending; it shows in icvstatus only after this
    // call, so the two calls cannot be swapped.
    EXPECT_EQ(payments::Check_Address_Verification(values()), 0);
    EXPECT_TRUE(values().exitForm);
    const std::string history = stored("icvstatus");
    // The trailing A of the answer is the AVS code for a street that matches and a zip that does
    // not, which gives the third line.
    for (const char* line : {"IC Verify request file created on 03/05/2024 At 02:07:09 PM",
                             "IC Verify answer file processed on 03/05/2024 At 02:07:09 PM",
                             " Last AVS result : Zip code does not match account information.",
                             "IC Verify settled on 03/05/2024 At 02:07:09 PM by User: ABC"}) {
        EXPECT_EQ(count(history, line), 1) << line << "\n" << history;
    }
    // Settle is ticked, with no refund and no forced approval, so the request goes out as C1.
    EXPECT_EQ(stored("icvcode"), "C1");
    EXPECT_EQ(platform::decimalOf(field("payments", "paynum", Value(m_paynum), "icvamount")),
              money("25.90"));
    EXPECT_EQ(stored("ccprocess"), "ICVerify");
    EXPECT_TRUE(platform::logicalOf(field("payments", "paynum", Value(m_paynum), "payvalidcc")));
    EXPECT_EQ(backOrdered(), 3);
    EXPECT_EQ(peer.ledger().size(), 1U);
    expectNoClearCardData();
}

TEST_P(IcverifyProcessTest, UnknownCodeKeepsTheAnswerButMarksNothing) {
    FakeCardPeer peer("icverify", m_folder, "* answer X123456\n", m_config.home / "peer");
    // True means that an answer was read, not that the card was approved: X123456 starts with no
    // known code and still returns true.
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    EXPECT_EQ(payments::Check_Address_Verification(values()), 0);
    EXPECT_FALSE(values().exitForm);
    const std::string history = stored("icvstatus");
    EXPECT_EQ(count(history, "IC Verify answer file processed"), 1) << history;
    EXPECT_EQ(count(history, "IC Verify settled"), 0);
    EXPECT_EQ(count(history, "IC Verify authorized"), 0);
    EXPECT_FALSE(platform::logicalOf(field("payments", "paynum", Value(m_paynum), "payvalidcc")));
    // A default Date is the empty date: the payment carries no processing day.
    EXPECT_EQ(field("payments", "paynum", Value(m_paynum), "payprocdt"), Value(platform::Date()));
    EXPECT_FALSE(platform::logicalOf(field("orders", "ordernum", Value(100), "processed")));
    EXPECT_TRUE(platform::logicalOf(field("orders", "ordernum", Value(100), "pending")));
    EXPECT_EQ(backOrdered(), 5);
    expectNoClearCardData();
}

TEST_P(IcverifyProcessTest, DeclineIsSavedAndTheScreenStays) {
    FakeCardPeer peer("icverify", m_folder, "* answer N000000A\n", m_config.home / "peer");
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    // Queued after the exchange has returned, so it can only be used up by the save; the empty
    // list checked below proves the question was really asked.
    ui().expectYesNo("", false);  // the save's hold question after a decline
    EXPECT_EQ(payments::Check_Address_Verification(values()), 0);
    EXPECT_FALSE(values().exitForm);
    EXPECT_TRUE(ui().remainingExpectations().empty());
    EXPECT_EQ(count(stored("icvstatus"), "IC Verify declined on 03/05/2024"), 1);
    EXPECT_FALSE(platform::logicalOf(field("payments", "paynum", Value(m_paynum), "payvalidcc")));
    EXPECT_EQ(backOrdered(), 5);
    expectNoClearCardData();
}

TEST_P(IcverifyProcessTest, TwoCardScreenProcessesThePrimaryCard) {
    session().login.privlevel = 9;
    values().set("tmpothmop", Value("None"));
    values().set("paymentnet", Value(Decimal(0)));
    // The handler must be registered before ProcessPayments, which opens the confirmation form
    // itself; the handler then stands in for the user pressing process.
    m_rig->screens.expectForm<payments::CardConfirmation>(
        [](payments::CardConfirmation& c) { c.process(); });
    FakeCardPeer peer("icverify", m_folder, "* answer Y111222\n", m_config.home / "peer");
    EXPECT_EQ(payments::wexmoor::ProcessPayments(values()), 0);
    EXPECT_TRUE(values().exitForm);
    EXPECT_TRUE(platform::logicalOf(field("payments", "paynum", Value(m_paynum), "process_1")));
    EXPECT_TRUE(platform::logicalOf(field("payments", "paynum", Value(m_paynum), "settled_1")));
    EXPECT_EQ(field("payments", "paynum", Value(m_paynum), "proc_dt_1"),
              Value(platform::Date(2024, 3, 5)));
    EXPECT_EQ(count(stored("icvstatus"), "IC Verify settled on 03/05/2024"), 1);
    // Filed in the ICVerify folder itself, the reference as the two-card screen sends it.
    const fs::path filed = m_folder / ("PN" + std::to_string(m_paynum) + "_rify_140709.007");
    ASSERT_TRUE(fs::exists(filed));
    EXPECT_NE(readFile(filed).find("\"Payment Number " + std::to_string(m_paynum) + "\""),
              std::string::npos);
    EXPECT_EQ(peer.ledger().size(), 1U);
    expectNoClearCardData();
}

// The TEST_P cases have no parameters of their own; without this line none of them would run.
QUORVANE_INSTANTIATE_ENGINES(IcverifyProcessTest);

}  // namespace
}  // namespace quorvane::testing
