/*
 * Checks how a customer's orders are counted, how the per-user showarch flag is read and written,
 * and which order the history opens. Each fixture test builds its data set, writes live and
 * archived rows, and then starts a session on them. Expectations look at the returned values and
 * also at the state left behind: the stored logins row, the messages shown and the custords work
 * area. The mapping from a picked order number to its main order needs no store and is tested on
 * its own.
 */
#include "customers/customer_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customer_fixture.h"
#include "maintenance/archive_years.h"
#include "platform/store/value.h"

namespace quorvane::customers {
namespace {

using platform::Value;
using testing::Fields;

class CustomerOrdersTest : public testing::CustomerTest {
protected:
    // Writes a live order row, while archived() puts its row under a given year. Keeping the two
    // apart lets a test choose exactly which source an order can be found in.
    void order(int64_t ordernum, int64_t custnum, const char* status = "") {
        addOrder({{"ordernum", Value(ordernum)},
                  {"custnum", Value(custnum)},
                  {"odr_status", Value(status)}});
    }
    void archived(int year, int64_t ordernum, int64_t custnum) {
        addArchivedRow(year, "orders",
                       {{"ordernum", Value(ordernum)}, {"custnum", Value(custnum)}});
    }
    // Opens logins separately and scans it, so the answer is what was stored and not what the
    // session holds. The id is compared after right-trimming, so padding in sales_id cannot hide a
    // match. If no row matches, the false result is ambiguous, which is why ADD_FAILURE fails the
    // test as well.
    bool storedShowarch(const std::string& id = "ABC") {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_read");
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (platform::rtrim(logins->get("sales_id").text()) == id) {
                return logins->get("showarch").logical();
            }
        }
        ADD_FAILURE() << "no logins row " << id;
        return false;
    }
};

TEST_P(CustomerOrdersTest, CountsMainOrdersOfTheDataSetAndOfTheArchivesWhenShown) {
    installation();
    // Customer 1: live orders of every kind; 2: archived only; 3: nothing; 4: cancelled main.
    order(1000001, 1);
    order(1000007, 1);
    order(1011000001, 1);  // back order
    order(2021000001, 1);  // refund
    // Belongs to customer 2000, not 2, so customer 2 still has no live order.
    order(1000002, 2'000);
    order(1000004, 4, "D");
    archived(2004, 1000005, 2);
    // Ten digits, so not a main order: customer 2 has three archived rows but an expected count of
    // 2.
    archived(2004, 1010000005, 2);
    archived(2003, 1000003, 2);
    archived(2003, 1000009, 1);

    struct Case {
        const char* name;
        int64_t custnum;
        bool showarch;
        OrderCount expected;
    };
    // Expected values are count, larchonly and inclarchived. Customer 1 has four live rows, of
    // which 1000001 and 1000007 count, giving 2; with archives shown, 1000009 from 2003 makes 3.
    // larchonly means that no live main order was found, so it is true even for customer 3, who
    // has no orders at all.
    const std::vector<Case> cases = {
        {"LiveMainOrdersOnly", 1, false, {2, false, false}},
        {"LiveAndArchived", 1, true, {3, false, true}},
        {"ArchivedOnlyHidden", 2, false, {0, true, false}},
        {"ArchivedOnlyShown", 2, true, {2, true, true}},
        {"NoOrders", 3, true, {0, true, true}},
        {"CancelledMainOrderCounts", 4, false, {1, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag must be stored before start(), and each case overwrites what the previous one
        // left.
        setLogin("ABC", {{"showarch", Value(c.showarch)}});
        testing::SessionRig& rig = start();
        const OrderCount count = CountOrders(*rig.session, c.custnum);
        EXPECT_EQ(count.count, c.expected.count);
        EXPECT_EQ(count.larchonly, c.expected.larchonly);
        EXPECT_EQ(count.inclarchived, c.expected.inclarchived);
        EXPECT_TRUE(rig.ui.shown().empty());
        // Counting must leave the user's stored choice as it was when nothing goes wrong with the
        // archives.
        EXPECT_EQ(storedShowarch(), c.showarch);
    }
}

// The middle year has no orders table, so the count must step over it: one live order, one from
// 2005 and one from 2003 give 3. The archived orders are in that total although inclarchived comes
// back false.
TEST_P(CustomerOrdersTest, AListedYearWithoutOrdersTurnsShowarchOffAndTheRestStillCount) {
    installation();
    order(1000001, 1);
    archived(2005, 1000020, 1);
    addArchivedRow(2004, "items", {{"ordernum", Value(int64_t{1000010})}});  // no orders table
    archived(2003, 1000003, 1);
    setLogin("ABC", {{"showarch", Value(true)}});
    setLogin("DEF", {{"showarch", Value(true)}});
    testing::SessionRig& rig = start();

    const OrderCount count = CountOrders(*rig.session, 1);
    EXPECT_EQ(count.count, 3);
    EXPECT_FALSE(count.larchonly);
    EXPECT_FALSE(count.inclarchived);
    EXPECT_FALSE(storedShowarch("ABC"));
    // Only the row of the logged-in user is switched off.
    EXPECT_TRUE(storedShowarch("DEF"));
    EXPECT_FALSE(showArchived(*rig.session));
    // With showarch now off, the same call sees just the live order.
    EXPECT_EQ(CountOrders(*rig.session, 1).count, 1);
}

TEST_P(CustomerOrdersTest, AMissingYearListShowsItsMessageAndGivesTheLiveCount) {
    installation();
    order(1000001, 1);
    archived(2004, 1000005, 1);
    dropDataSetTable("ordrhist");
    setLogin("ABC", {{"showarch", Value(true)}});
    testing::SessionRig& rig = start();

    const OrderCount count = CountOrders(*rig.session, 1);
    EXPECT_EQ(count.count, 1);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(maintenance::kOrdrhistMissingText)});
}

TEST_P(CustomerOrdersTest, ShowArchivedReadsAndWritesTheUsersOwnRowFresh) {
    installation();
    testing::SessionRig& rig = start("DEF");
    EXPECT_FALSE(showArchived(*rig.session));
    // Written after the session started, so a value remembered from start() would fail the next
    // check.
    setLogin("DEF", {{"showarch", Value(true)}});  // another workstation
    EXPECT_TRUE(showArchived(*rig.session));
    setShowArchived(*rig.session, false);
    EXPECT_FALSE(storedShowarch("DEF"));
    setShowArchived(*rig.session, true);
    EXPECT_TRUE(storedShowarch("DEF"));
    EXPECT_FALSE(storedShowarch("ABC"));

    rig.session->login.lastid = "ZZZ";  // no row: off, and nothing written
    EXPECT_FALSE(showArchived(*rig.session));
    setShowArchived(*rig.session, true);
    EXPECT_FALSE(storedShowarch("ABC"));
}

// Order 1011000009 is stored first but is no main order, and 1000003 is lower but stored later, so
// 1000009 wins. Since a live order exists, the last argument makes no difference and custords is
// not built.
TEST_P(CustomerOrdersTest, HistoryOpensTheFirstLiveMainOrderInStoredOrder) {
    installation();
    order(1011000009, 1);
    order(1000009, 1);
    order(1000003, 1);
    order(1000001, 2);
    archived(2004, 1000100, 1);
    testing::SessionRig& rig = start();
    EXPECT_EQ(historyOrderToOpen(*rig.session, 1, true), 1000009);
    EXPECT_EQ(historyOrderToOpen(*rig.session, 1, false), 1000009);
    EXPECT_EQ(rig.session->area("custords"), nullptr);
}

TEST_P(CustomerOrdersTest, HistoryOfAnArchiveOnlyCustomerBuildsCustordsFromTheNewestYear) {
    installation();
    order(1000001, 2);
    order(1012000050, 1);  // a live back order is no main order
    // The newest year holds nothing for customer 1, so the year used must be 2004, the newest one
    // with orders of that customer.
    archived(2005, 1000500, 3);
    archived(2004, 1000040, 1);
    archived(2004, 1021000060, 1);
    archived(2004, 1000060, 1);
    archived(2004, 2011000060, 1);
    archived(2004, 1000050, 1);
    archived(2003, 1000070, 1);
    testing::SessionRig& rig = start();

    // With the last argument false, the archives are not offered and 0 means there is no order to
    // open.
    EXPECT_EQ(historyOrderToOpen(*rig.session, 1, false), 0);
    EXPECT_EQ(historyOrderToOpen(*rig.session, 1, true), 1000060);
    platform::Table* custords = rig.session->area("custords");
    ASSERT_NE(custords, nullptr);
    std::vector<std::string> lines;
    for (custords->goTop(); !custords->eof(); custords->skip()) {
        lines.push_back(custords->get("ordernum").display() + "|" + custords->get("odr").display() +
                        "|" + custords->get("sub").display() + "|" +
                        (custords->get("archived").logical() ? "Y" : "N"));
    }
    // Main orders run from high to low, each followed by its related orders. The number splits at
    // seven digits: 1021000060 gives odr 1000060 and sub 102, and a main order has sub 0. Order
    // 1000070 is absent because it lies in 2003, an older year than the one used.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1000060|1000060|0|Y",
                         "1021000060|1000060|102|Y",
                         "2011000060|1000060|201|Y",
                         "1000050|1000050|0|Y",
                         "1000040|1000040|0|Y",
                     }));
    EXPECT_EQ(historyOrderToOpen(*rig.session, 9, true), 0);
    // A customer with live orders afterwards opens a live one.
    EXPECT_EQ(historyOrderToOpen(*rig.session, 2, true), 1000001);
}

// The main order is the remainder after dividing by 10,000,000: 2011234567 gives 1234567, and
// 1990000123 gives 123. Seven-digit numbers such as 9999999 come back unchanged, and 1000000000
// leaves 0.
TEST(MainOrderOf, BackOrdersAndRefundsOpenTheirMainOrder) {
    struct Case {
        int64_t picked;
        int64_t main;
    };
    for (const Case& c : std::vector<Case>{{1000001, 1000001},
                                           {9999999, 9999999},
                                           {1011000001, 1000001},
                                           {1990000123, 123},
                                           {2011234567, 1234567},
                                           {1000000000, 0}}) {
        SCOPED_TRACE(c.picked);
        EXPECT_EQ(mainOrderOf(c.picked), c.main);
    }
}

// TEST_P bodies run only for an instantiated suite, so removing this line would drop the fixture
// tests and leave just the plain MainOrderOf test.
QUORVANE_INSTANTIATE_ENGINES(CustomerOrdersTest);

}  // namespace
}  // namespace quorvane::customers
