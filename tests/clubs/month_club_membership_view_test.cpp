/*
 * Checks the membership viewer as a plain model, with no window: table rows go in, the viewer is
 * built from a session, and its texts and button states are read back. The fixture seeds two
 * customers and one club, and each test adds its own memberships before it calls begin() and
 * builds the viewer. The customer is not passed to the viewer but left in the session's memvar
 * `custnum`. The second test also reaches the viewer through the module `orvlview`, scripting the
 * form before the module runs.
 */
#include "clubs/month_club_membership_view.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/month_club_membership.h"
#include "clubs/month_clubs.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

constexpr int64_t kCustomer = 100;

class MonthClubMembershipViewTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "cust",
                  {{"custnum", Value(kCustomer)},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")},
                   {"company", Value("Lee Farms")}});
        // Serves twice: as the owner of memberships that customer 100 must not see, and as the
        // ship-to contact of membership 5, which gives "Ray Co  Bo Ray".
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{200})},
                   {"firstname", Value("Bo")},
                   {"lastname", Value("Ray")},
                   {"company", Value("Ray Co")}});
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(int64_t{1})},
                   {"orvlname", Value("Wine")},
                   {"nummonths", Value(int64_t{12})},
                   {"active", Value(true)}});
    }
    // The modules have to be registered here for the later run of "orvlview" to find its entry,
    // and `custnum` has to be set because the viewer's constructor takes only the session.
    void readySession(core::Session& s) override {
        registerMonthClubMembershipModules(s.modules);
        s.setMemvar("custnum", Value(kCustomer));
    }
    void addMembership(int64_t ocnum, int64_t custnum, const char* status, int64_t club,
                       Fields more = {}) {
        Fields row = {{"ocnum", Value(ocnum)},
                      {"custnum", Value(custnum)},
                      {"orvlnum", Value(club)},
                      {"ocodr_st", Value(status)},
                      {"oc_start", Value(Date(2003, 1, 1))},
                      {"oc_end", Value(Date(2003, 12, 31))},
                      {"ocmop", Value("C")}};
        // The extra fields go after the defaults, so a field can stand in the row twice.
        // Membership 9 passes `ocmop` "Z" behind the default "C" and is expected to read "None",
        // so the later value has to win.
        for (auto& field : more) {
            row.push_back(std::move(field));
        }
        appendRow(data(), "orvlcust", row);
    }
};

// One membership: shown on opening with the moving buttons closed; an ended "A" stays
// "ACTIVE" (no end rule here), a club number no club has shows a blank name.
TEST_P(MonthClubMembershipViewTest, OneMembershipShownAsStored) {
    struct Case {
        const char* name;
        const char* status;
        int64_t club;
        std::string statusText;
        std::string clubName;
    };
    const std::vector<Case> cases = {
        {"ended yet active", "A", 1, "ACTIVE", "Wine"},
        {"on hold", "H", 1, "ON HOLD", "Wine"},
        {"cancelled", "D", 1, "CANCELLED", "Wine"},
        {"transferred, opened on", "T", 1, "CANCELLED", "Wine"},
        {"a club that is not there", "A", 44, "ACTIVE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses membership number 3 again. Without emptying the table the second case
        // would find two rows of that number and the count of 1 would not hold.
        emptyTable("orvlcust");
        addMembership(3, kCustomer, c.status, c.club);
        addMembership(4, 200, "A", 1);  // another customer's
        core::Session& s = begin();
        MonthClubMembershipViewer view(s);
        EXPECT_EQ(view.ocnum(), 3);
        EXPECT_EQ(view.count(), 1);
        EXPECT_EQ(view.statusText(), c.statusText);
        EXPECT_EQ(view.clubName(), c.clubName);
        EXPECT_EQ(view.customerText(), "Lee Farms  Ann Lee");
        EXPECT_EQ(view.paymentText(), "Check");
        EXPECT_EQ(view.text("oc_end"), "12/31/2003");
        EXPECT_EQ(view.shipToText(), "");
        EXPECT_FALSE(view.firstEnabled());
        EXPECT_FALSE(view.lastEnabled());
        // The texts are derived for display while the copied row keeps the stored letter: the "T"
        // case reads "CANCELLED" above and still holds "T" here.
        EXPECT_EQ(platform::textOf(view.copy().get("ocodr_st")), c.status);
        finish();
    }
}

// Moving through three memberships; a transferred one reached by moving shows "UNKNOWN";
// the ship-to and hold show from the membership; Exit closes through the module, and the
// session's own `orvlcust` is not limited to the customer afterwards.
TEST_P(MonthClubMembershipViewTest, MovingAndLeaving) {
    addMembership(1, kCustomer, "T", 1);
    // Number 2 belongs to the other customer and lies between 1 and 5, so the step back from 5
    // must pass over it to reach 1.
    addMembership(2, 200, "A", 1);
    addMembership(5, kCustomer, "D", 1, {{"ocshiptoct", Value(int64_t{200})}});
    addMembership(9, kCustomer, "A", 1,
                  {{"onhold", Value(true)},
                   {"ochold_st", Value(Date(2003, 3, 1))},
                   {"ochold_end", Value(Date(2003, 3, 31))},
                   {"ocmop", Value("Z")}});
    core::Session& s = begin();
    MonthClubMembershipViewer view(s);
    // The viewer opens on the last of the customer's memberships: 9 out of 1, 5 and 9.
    EXPECT_EQ(view.ocnum(), 9);
    EXPECT_EQ(view.count(), 3);
    EXPECT_TRUE(view.holdOpen());
    EXPECT_EQ(view.paymentText(), "None");
    EXPECT_TRUE(view.firstEnabled());
    // Pressing against the end leaves the number at 9 and closes the Last button; the next step
    // back opens it again.
    view.next();  // pressed on the last
    EXPECT_EQ(view.ocnum(), 9);
    EXPECT_FALSE(view.lastEnabled());
    view.previous();
    EXPECT_EQ(view.ocnum(), 5);
    EXPECT_EQ(view.statusText(), "CANCELLED");
    EXPECT_EQ(view.shipToText(), "Ray Co  Bo Ray");
    EXPECT_FALSE(view.holdOpen());
    EXPECT_TRUE(view.lastEnabled());
    view.previous();
    EXPECT_EQ(view.ocnum(), 1);
    EXPECT_EQ(view.statusText(), "UNKNOWN");
    // Arriving at the first membership does not close the First button yet. Only the further press
    // below, which finds nothing before number 1, closes it.
    EXPECT_TRUE(view.firstEnabled());
    view.previous();  // pressed on the first
    EXPECT_EQ(view.ocnum(), 1);
    EXPECT_FALSE(view.firstEnabled());
    view.last();
    EXPECT_EQ(view.ocnum(), 9);
    view.first();
    EXPECT_EQ(view.ocnum(), 1);

    // The script must be in place before the module runs, as the form is shown during that run.
    // The module builds a viewer of its own, which opens on 9 although the one above stands on 1.
    screens().expectForm<MonthClubMembershipViewer>([](MonthClubMembershipViewer& v) {
        EXPECT_EQ(v.ocnum(), 9);
        v.exit();
        EXPECT_TRUE(v.closed());
    });
    ASSERT_TRUE(s.modules.run(s, "orvlview"));
    // Left otherwise than by Exit (the close box): the launcher still answers 0.
    screens().expectForm<MonthClubMembershipViewer>([](MonthClubMembershipViewer&) {});
    EXPECT_EQ(orvlview(s), 0);
    platform::Table* shared = core::openedTable(s, "orvlcust", s.dataSet.datadir);
    ASSERT_NE(shared, nullptr);
    // Counts the rows the session's table lets through: three of customer 100 and one of customer
    // 200. A limit to the customer left behind would give 3.
    int64_t seen = 0;
    for (shared->goTop(); !shared->eof(); shared->skip()) {
        ++seen;
    }
    EXPECT_EQ(seen, 4);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubMembershipViewTest);

}  // namespace
}  // namespace quorvane::clubs
