/*
 * Checks how the row of the logged-in user is found in logins: by the whole ID, with blanks and
 * case ignored, and read anew on each call. The finder works on the session's own logins area, so
 * that table has to be open first. IDs that are refused outright leave the table untouched, while
 * a sought ID that is absent moves it to eof.
 */
#include "core/user_login.h"

#include <string>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class UserLoginTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("ANN", "*NONE*");
        addLogin("JOE", "*NONE*");
        addLogin("ZED", "*NONE*");
    }
};

struct UserRowCase {
    const char* name;
    const char* lastid;
    const char* found;  // the row's sales_id, nullptr for none
};

// JOEY must not settle on JOE, and the ID with a stray byte must give no row. After a hit the
// table stays ordered by sales_id.
TEST_P(UserLoginTest, FindsTheUsersRowByTheWholeId) {
    const UserRowCase cases[] = {
        {"own id", "JOE", "JOE"},
        {"blanks and small letters", " joe ", "JOE"},
        {"no such login", "BOB", nullptr},
        {"empty", "", nullptr},
        {"longer id never matches its first letters", "JOEY", nullptr},
        {"not UTF-8", "J\xff", nullptr},
    };
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    ASSERT_NE(core::openedTable(s, "logins", s.dataSet.originaldir), nullptr);
    for (const UserRowCase& c : cases) {
        s.area("logins")->goTop();  // on ANN: the finder has to seek
        s.login.lastid = c.lastid;
        platform::Table* row = core::userLoginRow(s);
        if (c.found == nullptr) {
            EXPECT_EQ(row, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->get("sales_id"), Value(c.found)) << c.name;
        EXPECT_EQ(row->order(), "sales_id") << c.name;
    }
}

TEST_P(UserLoginTest, ReadsTheRowItStandsOnFreshAndNeedsLoginsOpen) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    EXPECT_EQ(core::userLoginRow(s), nullptr) << "logins is not open";

    platform::Table* logins = core::openedTable(s, "logins", s.dataSet.originaldir);
    ASSERT_NE(logins, nullptr);
    ASSERT_NE(core::userLoginRow(s), nullptr);
    auto outside = store().installation().open(*m_registry.find("logins"), "outside");
    ASSERT_TRUE(outside->setOrder("sales_id"));
    ASSERT_TRUE(outside->seek(Value("JOE"), platform::SeekMode::Exact));
    // The session already stands on JOE when another handle changes the row, so the next call has
    // to read it again even though the position is right.
    outside->replace("salesname", Value("Changed elsewhere"));

    EXPECT_EQ(core::userLoginRow(s), logins);
    EXPECT_EQ(logins->get("salesname"), Value("Changed elsewhere"));
}

TEST_P(UserLoginTest, RefusedIdsLeaveTheTableAsItWas) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    platform::Table* logins = core::openedTable(s, "logins", s.dataSet.originaldir);
    ASSERT_NE(logins, nullptr);
    for (const char* id : {"", "JOEY", "J\xff"}) {
        // No order and the second row: a changed tag or a moved record would both show in the
        // checks below.
        ASSERT_TRUE(logins->setOrder(""));
        logins->goTop();
        logins->skip();
        const platform::Table::Position before = logins->position();
        EXPECT_FALSE(core::seekLoginId(*logins, id)) << id;
        EXPECT_EQ(logins->order(), "") << id;
        EXPECT_EQ(logins->recno(), before.recno) << id;
    }
    // BOB is a usable ID, so the seek does run, and missing it costs the table its position.
    EXPECT_FALSE(core::seekLoginId(*logins, "BOB"));
    EXPECT_TRUE(logins->eof()) << "a sought ID that is not there leaves the table at eof";
}

QUORVANE_INSTANTIATE_ENGINES(UserLoginTest);

}  // namespace
}  // namespace quorvane::testing
