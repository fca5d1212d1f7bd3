/*
 * Checks how account postings change three things together: the rows of the account table, the
 * customer's balance and the flag on the payment concerned. It drives the posting screen, the card
 * batch, the card answer and the core posting call, then reads the stored rows back through the
 * fixture. Further tests repeat a posting, make each write fail in turn, look at how a card number
 * is stored, and let two workstations post at the same time. Nearly every expected balance is
 * worked out from the fixture's opening 100.00.
 */
#include "core/account_postings.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/answer_evaluation.h"
#include "core/next_numbers.h"
#include "payments/payment_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/transaction.h"
#include "receivables/account_fixture.h"
#include "receivables/account_transactions.h"
#include "support/write_hook.h"

namespace quorvane::receivables {
namespace {

using platform::Decimal;
using platform::Value;
using testing::money;

class AccountPostingsTest : public testing::AccountTest {
public:
    void SetUp() override {
        AccountTest::SetUp();
        // Payment 77 belongs to order 9000 and serves the card batch; 78 and 79 serve the payment
        // and the refund of the card answer. With separate payments, a flag set on the wrong one
        // shows.
        add("payments", {{"paynum", Value(77)}, {"paymop", Value("C")}});
        add("payments", {{"paynum", Value(78)}, {"payothmop", Value("T")}});
        add("payments", {{"paynum", Value(79)}, {"payothmop", Value("T")}});
        add("orders", {{"ordernum", Value(9000)},
                       {"custnum", Value(55)},
                       {"paynum", Value(77)},
                       {"mop", Value("C")},
                       {"odr_total", Value(money("80.00"))}});
    }

    bool flag(int64_t paynum, const char* name) {
        return platform::logicalOf(field("payments", "paynum", Value(paynum), name));
    }
    // Apply_POA_Funds is given no order number, so the session's orders area has to stand on the
    // order beforehand. A failed ASSERT leaves only this helper, not the test that called it.
    void standOnOrder(int64_t ordernum) {
        core::OPENTABLE(session(), "orders", session().dataSet.datadir, {}, "ordernum");
        ASSERT_TRUE(session().area("orders")->seek(Value(ordernum), platform::SeekMode::Exact));
    }
    /// The posting screen of customer 55 with the method `row` chosen and `amount` typed.
    void postByHand(bool credit, const char* amount, int methodRow, const char* checknum,
                    const char* comments) {
        auto [methods, cards] = accountEntryLists(session());
        AccountEntryScreen screen(session(), 55, methods, cards);
        ASSERT_TRUE(screen.setAmountText(amount));
        screen.leaveAmount();
        // Rows count from zero in display order: 0 is Check (C), 2 is Cash (A).
        screen.chooseMethod(methodRow);
        screen.setChecknum(checknum);
        screen.setComments(comments);
        EXPECT_TRUE(screen.postTransaction(credit));
    }
};

/// One writer of the account table, run on the fixture.
struct WriterCase {
    const char* name;
    // Receives the test as an argument, so the lambdas need no capture.
    std::function<void(AccountPostingsTest&)> run;
    // Expected lines in the format of accountRows(); empty when the writer must post nothing.
    std::vector<std::string> rows;
    // The balance after the run, starting from 100.00.
    const char* balance;
    int64_t flaggedPayment;  // 0: none
};

TEST_P(AccountPostingsTest, EveryWriterPostsItsTextsDirectionAndFlag) {
    // The posted comments carry the order number right-aligned in ten places: six spaces and four
    // digits.
    const std::string tenWide9000 = "      9000";
    const std::vector<WriterCase> cases = {
        {"CreditByHand",
         [](AccountPostingsTest& t) { t.postByHand(true, "25.50", 0, "1001", "Prepaid"); },
         {"CREDIT|25.50|1001|Prepaid|C|AB|||||"},
         "125.50",
         0},
        {"DebitByHandNegativeTypedStoredAbsolute",
         [](AccountPostingsTest& t) { t.postByHand(false, "-30", 2, "", "Cash back"); },
         {"DEBIT|30.00||Cash back|A|AB|||||"},
         "70.00",
         0},
        {"DebitByHandBeyondTheBalance",
         [](AccountPostingsTest& t) { t.postByHand(false, "150.00", 0, "77", ""); },
         {"DEBIT|150.00|77||C|AB|||||"},
         "-50.00",
         0},
        {"CardBatchPaysTheOrderFromTheAccount",
         [](AccountPostingsTest& t) {
             t.standOnOrder(9000);
             // 100.00 - 80.00 leaves 20.00, and the flag of payment 77 is set along with it.
             EXPECT_TRUE(payments::Apply_POA_Funds(t.session(), 55, money("80.00"), 77));
         },
         {"DEBIT|80.00|(AA-To Payment #: 77||||||||"},
         "20.00",
         77},
        {"CardAnswerSecondPart",
         [](AccountPostingsTest& t) {
             // An amount within the balance: 100.00 - 40.00 = 60.00. The approval and the payment
             // number end up in their own columns of the row.
             EXPECT_EQ(card_processors::Apply_Funds_From_Cust_Account(t.session(), false, 78, 55,
                                                                      money("40.00"), 9000, "Y123"),
                       "OK");
         },
         {"DEBIT|40.00|To Payment #: 78|Amount applied as payment on order #'s (2nd payment): " +
          tenWide9000 + "|||Y123||||78"},
         "60.00",
         78},
        {"CardAnswerSecondPartOfARefund",
         [](AccountPostingsTest& t) {
             // A refund arrives as a negative amount and is stored as a credit of its absolute
             // value, so -12.00 raises the balance to 112.00.
             EXPECT_EQ(card_processors::Apply_Funds_From_Cust_Account(t.session(), true, 79, 55,
                                                                      money("-12.00"), 9000, ""),
                       "OK");
         },
         {"CREDIT|12.00|From Payment #: 79|Amount credited as a refund on refund order #'s (2nd "
          "payment): " +
          tenWide9000 + "|||||||79"},
         "112.00",
         79},
        {"CardAnswerNotCoveredPostsNothing",
         [](AccountPostingsTest& t) {
             // One cent more than the balance. The refusal comes back as text that shows the
             // balance without cents, and neither a row nor a flag may remain.
             EXPECT_EQ(card_processors::Apply_Funds_From_Cust_Account(t.session(), false, 78, 55,
                                                                      money("100.01"), 9000, ""),
                       "Settle attempt: Not enough on account:100");
         },
         {},
         "100.00",
         0},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one data set, so rows, balance and flags are put back first; otherwise
        // each expected balance would depend on the cases before it.
        emptyTables(data(), {"payment_on_account"});
        setDataSetRow("cust", {{"balance", Value(money("100.00"))}});
        {
            auto t = data().open(*m_registry.find("payments"), "payments_reset");
            for (t->goTop(); !t->eof(); t->skip()) {
                // Without clearing the flag, a later case on the same payment would find it
                // claimed and post nothing.
                t->replace({{"payaccproc", Value(false)}, {"paysettldt", Value(platform::Date())}});
            }
        }
        c.run(*this);
        EXPECT_EQ(accountRows(), c.rows);
        EXPECT_EQ(balance(), money(c.balance));
        // All three payments are checked, so a flag on the wrong one fails too. A flaggedPayment
        // of 0 matches none of them and requires all to be clear.
        for (int64_t paynum : {77, 78, 79}) {
            EXPECT_EQ(flag(paynum, "payaccproc"), paynum == c.flaggedPayment) << paynum;
        }
    }
}

TEST_P(AccountPostingsTest, APaymentFlaggedAlreadyIsNeverPostedAgain) {
    EXPECT_EQ(card_processors::Apply_Funds_From_Cust_Account(session(), false, 78, 55,
                                                             money("10.00"), 9000, ""),
              "OK");
    // A second run (a rerun after a kill, or another workstation) finds the flag set.
    EXPECT_EQ(card_processors::Apply_Funds_From_Cust_Account(session(), false, 78, 55,
                                                             money("10.00"), 9000, ""),
              "OK");
    // Both calls answered "OK", so only the row count and the balance show that the second posted
    // nothing: 90.00, not 80.00.
    EXPECT_EQ(accountRows().size(), 1u);
    EXPECT_EQ(balance(), money("90.00"));
    EXPECT_FALSE(core::claimPaymentFlag(session(), 78, "payaccproc"));
    // Each flag is claimed on its own: the first claim wins and the repeat gets false.
    EXPECT_TRUE(core::claimPaymentFlag(session(), 79, "payaccover"));
    EXPECT_FALSE(core::claimPaymentFlag(session(), 79, "payaccover"));
    // A payment that does not exist gives the same false as one claimed already.
    EXPECT_FALSE(core::claimPaymentFlag(session(), 4242, "payaccproc"));
}

TEST_P(AccountPostingsTest, ADebitThatMustBeCoveredIsJudgedByTheStoredBalance) {
    // The session's copy says 100.00; another workstation spent 90.00 meanwhile.
    core::OPENTABLE(session(), "cust", session().dataSet.datadir, {}, "custnum");
    // Loads the row with 100.00 into the session's area; it must happen before the stored balance
    // is changed, or there would be no outdated copy to test.
    ASSERT_TRUE(session().area("cust")->seek(Value(55), platform::SeekMode::Exact));
    setDataSetRow("cust", {{"balance", Value(money("10.00"))}});
    // One cent above the stored 10.00, yet well within the 100.00 that the session still holds.
    core::AccountPosting debit{.transnum = 1,
                               .custnum = 55,
                               .credit = false,
                               .amount = money("10.01"),
                               .onlyWhatBalanceCovers = true};
    EXPECT_EQ(core::postAccountTransaction(session(), debit), core::PostingOutcome::NotCovered);
    // The limit is inclusive: a debit equal to the balance is posted and leaves 0.00.
    debit.amount = money("10.00");
    EXPECT_EQ(core::postAccountTransaction(session(), debit), core::PostingOutcome::Posted);
    EXPECT_EQ(balance(), money("0.00"));
    // No customer 56 exists, and that is reported as an outcome of its own, not as NotCovered.
    debit.custnum = 56;
    EXPECT_EQ(core::postAccountTransaction(session(), debit), core::PostingOutcome::NoCustomer);
    // Just the posted debit left a row; the two refused ones added none.
    EXPECT_EQ(accountRows().size(), 1u);
}

TEST_P(AccountPostingsTest, AFailureAfterTheAppendChangesNothing) {
    // In the caller's transaction: the caller fails after the posting.
    core::PostingOutcome outcome = core::PostingOutcome::NoCustomer;
    try {
        // Opened by the caller, so the posting becomes part of it. The exception leaves the block
        // without a commit, which takes the posting back.
        platform::Transaction transaction(session().store().dataSet("maindata")->connection());
        outcome = core::postAccountTransaction(
            session(), {.transnum = 5, .custnum = 55, .amount = money("9.99")});
        throw std::runtime_error("the caller's next write failed");
    } catch (const std::runtime_error&) {
    }
    // The variable started as NoCustomer, so this shows that the posting had succeeded before the
    // caller failed.
    EXPECT_EQ(outcome, core::PostingOutcome::Posted);
    EXPECT_EQ(rows("payment_on_account"), 0);
    EXPECT_EQ(balance(), money("100.00"));

    // Every write of an account payment of a card batch failing in turn, from the append on.
    standOnOrder(9000);
    // The first number creates its counter row; the writes counted are those of every run.
    ASSERT_GT(core::GetRecNo(session(), "payment_on_account", "transnum"), 0);
    // A first run that succeeds counts the writes, which tells the loop below how many points of
    // failure there are.
    int writes = 0;
    {
        const testing::BeforeEachWrite count(session(), "maindata", [&writes] { ++writes; });
        ASSERT_TRUE(payments::Apply_POA_Funds(session(), 55, money("80.00"), 77));
    }
    // The counting run really paid the order, so its row, balance, flag and order changes are
    // undone before the failing runs.
    emptyTables(data(), {"payment_on_account"});
    setDataSetRow("cust", {{"balance", Value(money("100.00"))}});
    {
        auto t = data().open(*m_registry.find("payments"), "payments_reset");
        for (t->goTop(); !t->eof(); t->skip()) {
            t->replace({{"payaccproc", Value(false)},
                        {"paysettldt", Value(platform::Date())},
                        {"paymop", Value("C")}});
        }
        auto o = data().open(*m_registry.find("orders"), "orders_reset");
        o->goTop();
        o->replace({{"settled", Value(false)}, {"processed", Value(false)}, {"mop", Value("C")}});
    }
    // With too few writes seen, the loop below would pass while testing next to nothing.
    ASSERT_GT(writes, 3);
    for (int failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        int seen = 0;
        // The order was reset through another table handle, so the session's area reads its row
        // again.
        session().area("orders")->refresh();
        {
            const testing::BeforeEachWrite hook(session(), "maindata", [&] {
                // With failAt at 3, two writes go through and the third throws. Because the
                // comparison is for equality, writes after that one are let through again.
                if (++seen == failAt) {
                    throw std::runtime_error("injected write failure");
                }
            });
            bool paid = false;
            try {
                paid = payments::Apply_POA_Funds(session(), 55, money("80.00"), 77);
            } catch (const std::runtime_error&) {
            }
            // Holds whether the call lets the exception out or catches it and returns false.
            EXPECT_FALSE(paid);
        }
        // Each round must leave the starting state untouched; the next round relies on it, since
        // nothing is reset inside the loop.
        EXPECT_EQ(rows("payment_on_account"), 0);
        EXPECT_EQ(balance(), money("100.00"));
        EXPECT_FALSE(flag(77, "payaccproc"));
        EXPECT_EQ(field("orders", "ordernum", Value(9000), "mop"), Value("C"));
    }
}

TEST_P(AccountPostingsTest, TheCardNumberReachesTheRowOnlyThroughTheVault) {
    const core::AccountPosting posting{.transnum = 8,
                                       .custnum = 55,
                                       .amount = money("5.00"),
                                       .fields = {{"source", Value("R")}},
                                       .cardNumber = "4111-1111-1111-1111"};
    ASSERT_EQ(core::postAccountTransaction(session(), posting), core::PostingOutcome::Posted);
    auto t = data().open(*m_registry.find("payment_on_account"), "card_row");
    t->goTop();
    // Twelve stars and the last four digits. The number was passed with dashes, and none of them
    // are kept in the mask.
    EXPECT_EQ(platform::textOf(t->get("p_cardnum")), "************1111");
    EXPECT_EQ(platform::textOf(t->get("p_cardnum_first6")), "411111");
    EXPECT_EQ(platform::textOf(t->get("p_cardnum_last4")), "1111");
    std::string error;
    platform::CardVault* vault = session().context().cardVault(error);
    ASSERT_NE(vault, nullptr) << error;
    // The hash equals that of the bare digits, so the dashes were removed before hashing; the same
    // card typed either way gives the same hash.
    EXPECT_EQ(platform::textOf(t->get("p_cardnum_hmac")), vault->keyedHash("4111111111111111"));
    // Decrypting takes the context constant of the account table as well as the stored text, and
    // it returns the number without dashes.
    const std::optional<platform::Secret> clear =
        vault->decrypt(platform::textOf(t->get("p_cardnum_enc")), error, core::kAccountCardContext);
    ASSERT_TRUE(clear.has_value()) << error;
    EXPECT_EQ(clear->reveal(), "4111111111111111");
    // Goes through every column of the schema, so a column added later is covered without changing
    // this test.
    for (const platform::FieldDef& f : t->schema().fields()) {
        EXPECT_EQ(platform::textOf(t->get(f.name)).find("4111111111111111"), std::string::npos)
            << f.name;
    }
}

TEST_P(AccountPostingsTest, TwoWorkstationsPostingFiveHundredCreditsEachGiveTheExactBalance) {
    constexpr int kCredits = 500;
    // Runs the body once in each of two child workstations. The distinct results 3 and 4 tell a
    // failure to draw a number from a posting that never got through.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int index) {
        core::Session& s = workstation.session;
        for (int i = 0; i < kCredits; ++i) {
            // Drawn once per credit and outside the transaction, so every retry of that credit
            // keeps the same number.
            const int64_t transnum = core::GetRecNo(s, "payment_on_account", "transnum");
            if (transnum <= 0) {
                return 3;
            }
            const core::AccountPosting credit{.transnum = transnum,
                                              .custnum = 55,
                                              .amount = index == 0 ? money("1.01") : money("0.07"),
                                              .checknum = "WS" + std::to_string(index)};
            bool posted = false;
            // A false result means the posting did not go through and is tried again, up to 20
            // times in all.
            for (int attempt = 0; attempt < 20 && !posted; ++attempt) {
                posted = platform::unlessRecordLocked([&] {
                    platform::Transaction transaction(s.store().dataSet("maindata")->connection());
                    if (core::postAccountTransaction(s, credit) != core::PostingOutcome::Posted) {
                        // Throwing skips the commit, so an outcome other than Posted leaves
                        // nothing behind.
                        throw std::runtime_error("not posted");
                    }
                    transaction.commit();
                });
            }
            if (!posted) {
                return 4;
            }
        }
        return 0;
    });
    // 100.00 + 505.00 + 35.00 = 640.00. An update lost between the two workstations would leave
    // the balance short.
    EXPECT_EQ(balance(), money("100.00") + money("1.01") * Decimal(kCredits) +
                             money("0.07") * Decimal(kCredits));
    auto t = data().open(*m_registry.find("payment_on_account"), "all_rows");
    std::set<int64_t> numbers;
    Decimal sum(0);
    for (t->goTop(); !t->eof(); t->skip()) {
        numbers.insert(platform::integerOf(t->get("transnum")));
        sum = sum + platform::decimalOf(t->get("amount"));
    }
    // A set drops duplicates, so 1000 entries mean that no number was handed out twice.
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kCredits));
    // The rows must add up to what the balance gained, 540.00, so table and balance agree.
    EXPECT_EQ(sum, balance() - money("100.00"));
}

TEST_P(AccountPostingsTest, TwoWorkstationsDebitingOnlyWhatIsCoveredNeverOverdraw) {
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int index) {
        core::Session& s = workstation.session;
        // Two times 70 debits of 1.00 ask for 140.00 of the 100.00 available, so 40 of them have
        // to be refused.
        for (int i = 0; i < 70; ++i) {
            // The ranges 1000 to 1069 and 1100 to 1169 cannot meet, so no shared counter is
            // needed.
            const core::AccountPosting debit{.transnum = 1000 + 100 * index + i,
                                             .custnum = 55,
                                             .credit = false,
                                             .amount = money("1.00"),
                                             .onlyWhatBalanceCovers = true};
            for (int attempt = 0; attempt < 20; ++attempt) {
                if (platform::unlessRecordLocked([&] {
                        platform::Transaction transaction(
                            s.store().dataSet("maindata")->connection());
                        // A refused debit simply ends without a commit. It is a final answer and
                        // not a reason to retry, unlike a locked record.
                        if (core::postAccountTransaction(s, debit) ==
                            core::PostingOutcome::Posted) {
                            transaction.commit();
                        }
                    })) {
                    break;
                }
            }
        }
        return 0;
    });
    EXPECT_EQ(balance(), money("0.00"));
    // Exactly 100 rows of 1.00 account for the balance of zero; more would mean an overdraft,
    // fewer a debit without its row.
    EXPECT_EQ(rows("payment_on_account"), 100);
}

// TEST_P bodies run only once they are instantiated with parameters.
QUORVANE_INSTANTIATE_ENGINES(AccountPostingsTest);

}  // namespace
}  // namespace quorvane::receivables
