/*
 * Checks the screens that review possible duplicate customers and merge two into one. Most tests
 * build a CustomerMergeScreen directly on a pair of customers, script the Yes/No answers, press a
 * button and then read the tables to see which rows moved or were marked. The individual entry and
 * the customer view are reached through scripted forms instead. The tests share one set of
 * customers, orders and memberships, in which customer 2 is a near copy of customer 1 and customer
 * 3 is barred from merging by its source key.
 */
#include "customers/merge_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customer_fixture.h"
#include "customers/custview.h"
#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Value;

class MergeScreensTest : public testing::CustomerTest {
protected:
    // Gives the same session throughout a test. The tests that loop over cases call start()
    // directly instead, and so get a rig for each case.
    testing::SessionRig& rig() {
        if (m_rig == nullptr) {
            m_rig = &start();
        }
        return *m_rig;
    }
    // Customers 1 and 2 differ in capitals and in a trailing blank, which must not count, and in
    // company and ZIP code, which must. For customer 2 the order count is 3: live order 1000001
    // and archived orders 900 and 901. Order 1000002 has status D and is left out, and 1000003
    // counts under ship-to. A change to these rows alters the numbers expected by several tests.
    void customers() {
        installation();
        addCustomer({{"custnum", Value(int64_t{1})},
                     {"lastname", Value("Smith ")},
                     {"firstname", Value("Ann")},
                     {"company", Value("Acme")},
                     {"addr", Value("1 Main St")},
                     {"city", Value("Boston")},
                     {"state", Value("MA")},
                     {"zipcode", Value("02110")},
                     {"phone", Value("6175550100")},
                     {"custadvert", Value("AD1")},
                     {"entdate", Value(Date(2004, 5, 1))}});
        addCustomer({{"custnum", Value(int64_t{2})},
                     {"lastname", Value("SMITH")},
                     {"firstname", Value("ANN")},
                     {"company", Value("Acme Inc")},
                     {"addr", Value("1 MAIN ST")},
                     {"city", Value("Boston")},
                     {"state", Value("MA")},
                     {"zipcode", Value("02110-1234")},
                     {"phone", Value("6175550100")},
                     {"custadvert", Value("AD1")}});
        addCustomer({{"custnum", Value(int64_t{3})},
                     {"lastname", Value("Third")},
                     {"custadvert", Value("NODUP")}});
        addDataRow("adverts", {{"advert", Value("NODUP")}, {"nodedupe", Value(true)}});
        addOrder({{"ordernum", Value(int64_t{1000001})}, {"custnum", Value(int64_t{2})}});
        addOrder({{"ordernum", Value(int64_t{1000002})},
                  {"custnum", Value(int64_t{2})},
                  {"odr_status", Value("D")}});
        addOrder({{"ordernum", Value(int64_t{1000003})},
                  {"custnum", Value(int64_t{1})},
                  {"shiptocust", Value(int64_t{2})}});
        addArchivedRow(2003, "orders",
                       {{"ordernum", Value(int64_t{900})}, {"custnum", Value(int64_t{2})}});
        addArchivedRow(2012, "orders",
                       {{"ordernum", Value(int64_t{901})}, {"custnum", Value(int64_t{2})}});
        addDataRow("orvlcust", {{"custnum", Value(int64_t{2})}, {"ocodr_st", Value("D")}});
        addDataRow("orvlcust", {{"custnum", Value(int64_t{1})},
                                {"ocshiptoct", Value(int64_t{2})},
                                {"ocodr_st", Value("A")}});
    }
    // Rows start unprocessed, and the two numbers are stored as given, so 1,2 and 2,1 are two
    // separate rows.
    void queue(int64_t prime, int64_t dup) {
        addDataRow(
            "potential_duplicates",
            {{"primecust", Value(prime)}, {"dupcust", Value(dup)}, {"processed", Value(false)}});
    }
    std::vector<std::string> queueRows() {
        return rows("potential_duplicates", {"primecust", "dupcust", "processed"});
    }

    testing::SessionRig* m_rig = nullptr;
};

TEST_P(MergeScreensTest, TheScreenShowsBothCustomersAndWhatDiffers) {
    customers();
    queue(1, 2);
    queue(2, 1);
    // The empty last argument means the pair comes from the queue; "INDIVIDUAL" turns queue mode
    // off. Both orientations of the pair count towards totalLeft(), hence 2.
    CustomerMergeScreen screen(*rig().session, 1, 2, "");
    EXPECT_TRUE(screen.queueMode());
    EXPECT_EQ(screen.totalLeft(), 2);
    EXPECT_EQ(screen.left().name, "Smith, Ann");
    EXPECT_EQ(screen.left().cityStateZip, "Boston, MA  02110");
    EXPECT_EQ(screen.left().entered, "05/01/2004");
    EXPECT_FALSE(screen.differs(MergeLine::Name));  // case does not count
    EXPECT_FALSE(screen.differs(MergeLine::Addr));
    EXPECT_TRUE(screen.differs(MergeLine::Company));
    EXPECT_TRUE(screen.differs(MergeLine::CityStateZip));
    EXPECT_FALSE(screen.differs(MergeLine::Phone));
    EXPECT_FALSE(screen.differs(MergeLine::Addr2));
    // Orders live and archived, cancelled ones left out; memberships of every status.
    EXPECT_EQ(screen.right().counts.orders, 3);
    EXPECT_EQ(screen.right().counts.orderShipTo, 1);
    EXPECT_EQ(screen.right().counts.clubs, 1);
    EXPECT_EQ(screen.right().counts.clubShipTo, 1);
    EXPECT_EQ(screen.left().counts.orders, 1);
    EXPECT_FALSE(CustomerMergeScreen(*rig().session, 1, 2, "INDIVIDUAL").queueMode());
}

// Customer 2 disappears, so each queue row that names it on either side is marked processed,
// including 2|3, which is not the pair on the screen. 3|1 does not involve it and stays open.
// Order 1000002 moves to customer 1 although the order count leaves it out.
TEST_P(MergeScreensTest, MergeIntoLeftMovesTheRightCustomerAndMarksItsQueueRows) {
    customers();
    queue(1, 2);
    queue(2, 1);
    queue(2, 3);
    queue(3, 1);
    testing::SessionRig& r = rig();
    r.ui.expectYesNo("Merge customer 2 into customer 1?", true);
    CustomerMergeScreen screen(*r.session, 1, 2, "");
    screen.mergeIntoLeft();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(screen.merged());
    EXPECT_EQ(rows("cust", {"custnum"}), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(queueRows(), (std::vector<std::string>{"1|2|.T.", "2|1|.T.", "2|3|.T.", "3|1|.F."}));
    EXPECT_EQ(rows("orders", {"ordernum", "custnum"}),
              (std::vector<std::string>{"1000001|1", "1000002|1", "1000003|1"}));
}

TEST_P(MergeScreensTest, MergeIntoRightAsksTheOtherWayAndNoDoesNothing) {
    customers();
    testing::SessionRig& r = rig();
    // The two answers are used in turn: No leaves the screen open with three customers in place,
    // so the same screen can be asked again and Yes then merges.
    r.ui.expectYesNo("Merge customer 1 into customer 2?", false);
    r.ui.expectYesNo("Merge customer 1 into customer 2?", true);
    CustomerMergeScreen screen(*r.session, 1, 2, "INDIVIDUAL");
    screen.mergeIntoRight();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(rows("cust", {"custnum"}).size(), 3u);
    screen.mergeIntoRight();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(rows("cust", {"custnum"}), (std::vector<std::string>{"2", "3"}));
}

// Customer 2 still exists after leave(), so its other rows, 2|3 and 3|2, must stay in the queue.
// The pair goes into not_duplicates once, although the queue held it in both orientations.
TEST_P(MergeScreensTest, LeaveMarksOnlyThisPairInEitherOrientation) {
    customers();
    queue(1, 2);
    queue(2, 1);
    queue(2, 3);
    queue(3, 2);
    testing::SessionRig& r = rig();
    r.ui.expectYesNo("Mark these customers as not duplicates for future merge processing?", true);
    CustomerMergeScreen screen(*r.session, 1, 2, "");
    screen.leave();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(rows("not_duplicates", {"custnum1", "custnum2"}), std::vector<std::string>{"1|2"});
    EXPECT_EQ(queueRows(), (std::vector<std::string>{"1|2|.T.", "2|1|.T.", "2|3|.F.", "3|2|.F."}));
    // No closes the screen and leaves the pair as it was.
    r.ui.expectYesNo("Mark these customers", false);
    CustomerMergeScreen again(*r.session, 2, 3, "");
    again.leave();
    EXPECT_TRUE(again.closed());
    EXPECT_EQ(rows("not_duplicates", {"custnum1"}).size(), 1u);
}

// saveRemaining has no effect while abort is false, because the second question is then not asked.
struct StopCase {
    const char* name;
    bool abort;
    bool saveRemaining;
    bool closed;
    const char* processed;  // of both queue rows
};

TEST_P(MergeScreensTest, StopProcessingAsksItsTwoQuestions) {
    customers();
    for (const StopCase& c : {StopCase{"No keeps the screen", false, false, false, ".F."},
                              StopCase{"Save the rest", true, true, true, ".F."},
                              StopCase{"Discard the rest", true, false, true, ".T."}}) {
        SCOPED_TRACE(c.name);
        queue(1, 2);
        queue(2, 3);
        testing::SessionRig& r = start();
        r.ui.expectYesNo("Abort reviewing potential duplicate records?", c.abort);
        if (c.abort) {
            r.ui.expectYesNo("Save remaining potential duplicates to be reviewed at a later date?",
                             c.saveRemaining);
        }
        CustomerMergeScreen screen(*r.session, 1, 2, "");
        screen.stopProcessing();
        EXPECT_EQ(screen.closed(), c.closed);
        // While the screen is still open, end() reads Closed; it changes to Stopped once the
        // review is aborted.
        EXPECT_EQ(screen.end(), c.closed ? MergeScreenEnd::Stopped : MergeScreenEnd::Closed);
        const std::string p = c.processed;
        // Discarding marks the whole remaining queue, so 2|3 becomes .T. although the screen
        // showed 1 and 2. Saving leaves both rows unprocessed for a later review.
        EXPECT_EQ(queueRows(), (std::vector<std::string>{"1|2|" + p, "2|3|" + p}));
        EXPECT_TRUE(r.ui.remainingExpectations().empty());
        // The cases share one database. Without this delete the next case would find the old queue
        // rows next to its own two.
        data().connection().exec("DELETE FROM " + data().qualified("potential_duplicates__all"));
    }
}

TEST_P(MergeScreensTest, DetailsOpenTheCustomerView) {
    customers();
    testing::SessionRig& r = rig();
    int64_t shown = 0;
    r.screens.expectForm<CustomerView>(
        [&](CustomerView& view) { shown = platform::integerOf(view.value("custnum")); });
    CustomerMergeScreen screen(*r.session, 1, 2, "");
    // false selects the right-hand customer, number 2.
    screen.details(false);
    EXPECT_EQ(shown, 2);
}

struct EntryCase {
    const char* name;
    int64_t first;
    int64_t second;
    std::vector<std::string> messages;
    // The box that has the focus after a refusal, 1 or 2. It is checked just for cases in which
    // the entry screen refuses.
    int focus;
    bool entryRefuses;  // the entry screen stays open and is closed by its close box
    bool merges;
};

TEST_P(MergeScreensTest, TheIndividualEntryRefusesWhatCannotBeMerged) {
    customers();
    // Stored as 2,1 while the case enters 1,2, so the refusal has to look for the pair in both
    // orders.
    addDataRow("not_duplicates",
               {{"custnum1", Value(int64_t{2})}, {"custnum2", Value(int64_t{1})}});
    // The good pair needs a fourth customer: 1 and 2 are declared different, and 3 is excluded by
    // its source key.
    addCustomer({{"custnum", Value(int64_t{4})}, {"lastname", Value("Four")}});
    const std::vector<EntryCase> cases = {
        {"first box zero",
         0,
         2,
         {"You must enter a customer no. before continuing."},
         1,
         true,
         false},
        {"second box zero",
         2,
         0,
         {"You must enter a customer no. before continuing."},
         2,
         true,
         false},
        {"same number", 2, 2, {std::string(IndividualMergeEntry::kSameNumberText)}, 2, true, false},
        {"declared different either order",
         1,
         2,
         {"This customer no. pair has been already tagged as not a duplicate."},
         1,
         true,
         false},
        {"both missing or flagged",
         99,
         3,
         {"Customer # 99 was not found in the CUST table.",
          "The source key for customer # 3 :  NODUP was flagged to be excluded from de-dupe "
          "processing."},
         1,
         false,
         false},
        {"a good pair", 4, 2, {}, 1, false, true},
    };
    // The good pair has to come last, since its merge removes customer 2, whose number earlier
    // cases enter.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& r = start();
        int focus = 0;
        r.screens.expectForm<IndividualMergeEntry>([&](IndividualMergeEntry& entry) {
            EXPECT_EQ(entry.customer1, 0);
            EXPECT_EQ(entry.customer2, 0);
            entry.customer1 = c.first;
            entry.customer2 = c.second;
            entry.continueButton();
            focus = entry.focus();
        });
        bool merged = false;
        if (c.merges) {
            r.ui.expectYesNo("Merge customer 2 into customer 4?", true);
            r.screens.expectForm<CustomerMergeScreen>([&](CustomerMergeScreen& screen) {
                EXPECT_FALSE(screen.queueMode());
                EXPECT_EQ(screen.left().custnum, 4);
                screen.mergeIntoLeft();
                merged = screen.merged();
            });
        }
        // When the numbers get past the entry screen, the module opens a fresh entry afterwards,
        // both after a merge and after the two messages about 99 and 3. That second form must be
        // scripted and left by its exit button to end the module.
        if (!c.entryRefuses) {
            r.screens.expectForm<IndividualMergeEntry>(
                [](IndividualMergeEntry& entry) { entry.exitButton(); });
        }
        EXPECT_TRUE(r.session->modules.run(*r.session, "Customer_Duplicate_Check_Individual"));
        EXPECT_TRUE(r.screens.done());
        EXPECT_EQ(r.ui.messages(platform::MessageKind::Message), c.messages);
        if (c.entryRefuses) {
            EXPECT_EQ(focus, c.focus);
        }
        EXPECT_EQ(merged, c.merges);
    }
    // Of the six cases just the last changes the customers: 2 went into 4, and the refused pairs
    // left 1 and 3 alone.
    EXPECT_EQ(rows("cust", {"custnum"}), (std::vector<std::string>{"1", "3", "4"}));
}

QUORVANE_INSTANTIATE_ENGINES(MergeScreensTest);

}  // namespace
}  // namespace quorvane::customers
