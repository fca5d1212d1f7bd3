/*
 * Checks which rows buildAccountHistory and buildOpenBalances select and in what order, without
 * opening a screen. Both builders return the row count and leave their rows in the session's
 * kAccountReportRows area, so a test calls a builder first and reads the area afterwards. The
 * customers and movements are already there when a test begins.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "receivables/account_reports.h"
#include "receivables_report_fixture.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

class AccountReportsSelectionTest : public testing::ReceivablesReportTest {
protected:
    // Needs a builder to have run first: s.area() gives a null pointer while the area is not open,
    // and it is dereferenced here.
    platform::Table& rows(core::Session& s) { return *s.area(kAccountReportRows); }
};

struct HistoryCase {
    const char* name;
    Date begin;
    Date end;
    // Listed in the expected row order; the size doubles as the expected return value.
    std::vector<int64_t> transnums;
};

TEST_P(AccountReportsSelectionTest, TheHistoryTakesTheRangeWithBothEndsByCustomerAndDate) {
    const std::vector<HistoryCase> cases = {
        {"both bounds included", Date(2024, 2, 1), Date(2024, 3, 5), {2, 3, 1}},
        // An empty begin takes every movement up to the end, also one whose customer is gone.
        {"empty begin", Date(), Date(2024, 3, 5), {4, 2, 3, 1, 5}},
        {"one day", Date(2024, 3, 1), Date(2024, 3, 1), {1}},
        {"none", Date(2025, 1, 1), Date(2025, 2, 1), {}},
    };
    core::Session& s = begin();
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildAccountHistory(s, c.begin, c.end), static_cast<int64_t>(c.transnums.size()));
        // All cases share one session, so rows left over from the case before would show up here
        // as extra numbers.
        EXPECT_EQ(integers(rows(s), "transnum"), c.transnums);
    }
    finish();
}

TEST_P(AccountReportsSelectionTest, AHistoryRowIsTheMovementAsStoredWithItsCustomer) {
    core::Session& s = begin();
    ASSERT_EQ(buildAccountHistory(s, Date(), Date(2024, 3, 5)), 5);
    const platform::Record debit = rowWith(rows(s), "transnum", 3);
    EXPECT_EQ(platform::textOf(debit.get("transtype")), "DEBIT");
    EXPECT_EQ(platform::decimalOf(debit.get("amount")), Decimal::parseOrThrow("30.00"));
    EXPECT_EQ(platform::textOf(debit.get("lastname")), "Smith");
    EXPECT_EQ(platform::textOf(debit.get("firstname")), "John");
    EXPECT_EQ(platform::textOf(debit.get("company")), "Acme");
    EXPECT_EQ(platform::textOf(debit.get("p_cardnum")), "************1111");
    // The card number's keyed hash stays in its table.
    EXPECT_EQ(platform::textOf(debit.get("p_cardnum_hmac")), "");
    // Movement 5 has no customer to join. Its row is kept, with the customer fields empty.
    const platform::Record orphan = rowWith(rows(s), "transnum", 5);
    EXPECT_EQ(platform::textOf(orphan.get("lastname")), "");
    finish();
}

TEST_P(AccountReportsSelectionTest, OpenBalancesListEveryNonZeroBalanceNegativesLastByBalance) {
    core::Session& s = begin();
    ASSERT_EQ(buildOpenBalances(s, OpenBalancesOrder::Balance), 3);
    std::vector<std::string> names;
    std::vector<Decimal> balances;
    for (rows(s).goTop(); !rows(s).eof(); rows(s).skip()) {
        names.push_back(platform::textOf(rows(s).get("lastname")));
        balances.push_back(platform::decimalOf(rows(s).get("balance")));
    }
    // Balances descend, 300, 75, -20, so the credit owed to Jones ends the list.
    EXPECT_EQ(names, (std::vector<std::string>{"Adams", "Smith", "Jones"}));
    EXPECT_EQ(balances,
              (std::vector<Decimal>{Decimal::parseOrThrow("300"), Decimal::parseOrThrow("75"),
                                    Decimal::parseOrThrow("-20")}));
    // Building again in the same session replaces the first result, so the count is 3 and not 6.
    ASSERT_EQ(buildOpenBalances(s, OpenBalancesOrder::LastName), 3);
    names.clear();
    for (rows(s).goTop(); !rows(s).eof(); rows(s).skip()) {
        names.push_back(platform::textOf(rows(s).get("lastname")));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Adams", "Jones", "Smith"}));
    EXPECT_EQ(platform::textOf(rowWith(rows(s), "balance", 300).get("phone")), "555-4000");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(AccountReportsSelectionTest);

}  // namespace
}  // namespace quorvane::receivables
