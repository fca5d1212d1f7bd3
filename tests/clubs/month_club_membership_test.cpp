/*
 * Seeds customers, clubs, adverts and logins in a test data set, then drives `MonthClubMembership`
 * through its public methods and checks what it shows and what it stores. The usual path is
 * `beginOn()` to get a session with a fixed date, a screen built on that session, answers queued
 * on the scripted UI, and then the call that asks for them. Results are read twice: from the
 * screen and its unsaved copy, and from `orvlcust` through table handles opened apart from the
 * screen. An answer has to be queued before the call that needs it, and messages pile up until
 * `ui().clear()`.
 */
#include "clubs/month_club_membership.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_membership.h"
#include "clubs/month_clubs.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

// The session's `custnum` and the seeded memberships both use this number, so a screen opened in
// EDIT finds the rows a test has added.
constexpr int64_t kCustomer = 100;
// A second customer without a company, used as a ship-to; its text is therefore just "Bo Ray",
// while the main customer shows as "Lee Farms  Ann Lee".
constexpr int64_t kShipTo = 200;

// Fixture with the rows the tests share, plus helpers that read `orvlcust` directly, so that a
// check on stored data does not depend on what the screen holds in memory.
class MonthClubMembershipTest : public testing::DataSetScreenTest {
protected:
    // Memberships are left out on purpose of the shared rows: each test adds its own to
    // `orvlcust`, because which one is newest decides what EDIT opens.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "cust",
                  {{"custnum", Value(kCustomer)},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")},
                   {"company", Value("Lee Farms")}});
        appendRow(
            data(), "cust",
            {{"custnum", Value(kShipTo)}, {"firstname", Value("Bo")}, {"lastname", Value("Ray")}});
        // The six clubs cover the cases the tests choose between: fixed length, open-ended (0
        // months), secondary with and without its own length, and one inactive club that must stay
        // out of the choices.
        addClub(1, "Wine", 12);
        addClub(2, "Cheese", 2);
        addClub(3, "Open", 0);
        addClub(4, "Extras", 0, true);
        addClub(5, "Extras Six", 6, true);
        addClub(6, "Retired", 12, false, false);
        appendRow(data(), "adverts", {{"advert", Value("SPRING24")}});
        // "ABC" is the login the sessions run under; "QRS" is a second valid sales ID, so a test
        // can tell a value the screen filled in from one that was seeded or typed.
        addLogin("ABC", "x");
        addLogin("QRS", "x");
    }

    // Prepares a session before a screen is built on it. The tests later start the screen by name
    // through `s.modules`, and `lastid` comes back as the sales ID of a new membership and as
    // `occancelby` on a cancelled one.
    void readySession(core::Session& s) override {
        registerMonthClubModules(s.modules);
        registerMonthClubMembershipModules(s.modules);
        s.login.lastid = "ABC";
        s.setMemvar("custnum", Value(kCustomer));
    }

    /// A session whose clock stands at `today`.
    core::Session& beginOn(Date today) {
        core::Session& s = begin();
        // The clock must be set before the screen is constructed, since the opening already
        // depends on today: the start month in ADD and the ended state in EDIT.
        m_rig->clock.set(platform::DateTime(today, 10, 0, 0));
        return s;
    }

    // Zero `months` makes the club open-ended. The defaults give a primary, active club, so a call
    // names the flags only when it departs from that.
    void addClub(int64_t number, const std::string& name, int64_t months, bool secondary = false,
                 bool active = true) {
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(number)},
                   {"orvlname", Value(name)},
                   {"nummonths", Value(months)},
                   {"active", Value(active)},
                   {"secondary", Value(secondary)}});
    }
    // Adds a running membership (status "A") for the main customer; an empty `end` means it has no
    // end. Fields in `more` override the defaults or add to them. The caller picks `ocnum`, and
    // the highest one counts as the newest.
    void addMembership(int64_t ocnum, int64_t club, Date start, Date end, Fields more = {}) {
        Fields row = {
            {"ocnum", Value(ocnum)},  {"custnum", Value(kCustomer)}, {"orvlnum", Value(club)},
            {"ocodr_st", Value("A")}, {"oc_start", Value(start)},    {"oc_end", Value(end)},
            {"oc_su", Value(start)},  {"ocmop", Value("R")},         {"ocsales_id", Value("QRS")}};
        for (auto& field : more) {
            // A default named in `more` is changed in place and the field is then appended as
            // well, so both entries carry the same value. With `ocmop` "C", for instance, no "R"
            // is left in the row.
            for (auto& [name, value] : row) {
                if (name == field.first) {
                    value = field.second;
                }
            }
            row.push_back(field);
        }
        appendRow(data(), "orvlcust", row);
    }
    // Looks the row up by exact number through its own table handle, so it sees what was saved and
    // not the screen's pending copy. A missing row gives the text "<missing>", which matches no
    // expected flag or date.
    Value stored(int64_t ocnum, const std::string& field) {
        auto t = data().open(*m_registry.find("orvlcust"), "orvlcust_read");
        if (!t->setOrder("ocnum") || !t->seek(Value(ocnum), platform::SeekMode::Exact)) {
            return Value("<missing>");
        }
        return t->get(field);
    }
    // Anything that is not a date becomes 1 January 1900. An empty date would not do as the
    // fallback, because it is the valid stored end of an open-ended membership.
    Date storedDate(int64_t ocnum, const std::string& field) {
        const Value value = stored(ocnum, field);
        return value.isDate() ? value.date() : Date(1900, 1, 1);
    }
    // Trims the text, so that expected values can be written without regard to padding in the
    // stored field.
    std::string storedText(int64_t ocnum, const std::string& field) {
        return platform::alltrim(platform::textOf(stored(ocnum, field)));
    }
    int64_t rows() { return data().open(*m_registry.find("orvlcust"), "count")->count(); }
    /// The highest stored membership number.
    int64_t newest() {
        // Walks the whole table and keeps the maximum, so the result does not depend on row order.
        // An empty table gives 0, which is below any number the tests use.
        auto t = data().open(*m_registry.find("orvlcust"), "orvlcust_newest");
        int64_t most = 0;
        for (t->goTop(); !t->eof(); t->skip()) {
            most = std::max(most, t->get("ocnum").integer());
        }
        return most;
    }
    // Puts start and end in one string such as "3/2004-2/2005". The four parts are independent: no
    // end reads "0/0", and a half-filled end such as "0/2005" stays visible.
    static std::string months(const MonthClubMembership& m) {
        return std::to_string(m.start().month) + "/" + std::to_string(m.start().year) + "-" +
               std::to_string(m.end().month) + "/" + std::to_string(m.end().year);
    }
};

// --- opening ---------------------------------------------------------------------------------

// ADD opens a blank membership with "Force Duplicates?" ticked; EDIT the newest one, with
// the date fields closed when it starts today or later; an ended one opens cancelled.
TEST_P(MonthClubMembershipTest, OpensInAddOrOnTheNewestMembership) {
    struct Case {
        const char* name;
        std::vector<std::pair<Date, Date>> stored;  // start, end
        const char* mode;
        bool adding;
        // The membership number expected on the screen; 0 stands for one that has not been saved
        // yet.
        int64_t shown;
        std::string status;
        // Checked against both the club and the start month, which open and close together in
        // these cases; `movingOpen` likewise covers both `first` and `last`.
        bool clubOpen;
        bool movingOpen;
        bool cancelOpen;
    };
    const Date today(2004, 5, 15);
    const std::vector<Case> cases = {
        {"ADD without memberships", {}, "ADD", true, 0, "ACTIVE", true, false, true},
        {"EDIT on the newest of two, started in the past",
         {{Date(2004, 1, 1), Date()}, {Date(2004, 3, 1), Date(2005, 2, 28)}},
         "EDIT",
         false,
         2,
         "ACTIVE",
         true,
         true,
         true},
        {"EDIT on one starting next month: date fields closed",
         {{Date(2004, 6, 1), Date()}},
         "EDIT",
         false,
         1,
         "ACTIVE",
         false,
         false,
         true},
        {"EDIT on one that ended: cancelled display",
         {{Date(2003, 1, 1), Date(2003, 12, 31)}},
         "EDIT",
         false,
         1,
         "CANCELLED",
         false,
         false,
         false},
        {"EDIT ending today is ended too",
         {{Date(2003, 6, 1), today}},
         "EDIT",
         false,
         1,
         "CANCELLED",
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data set, so rows of the previous case have to go first; otherwise
        // they would change both the count and the newest membership.
        emptyTable("orvlcust");
        int64_t number = 0;
        for (const auto& [start, end] : c.stored) {
            // Numbers run from 1 in the order listed, so the last pair of a case is the newest and
            // is the one EDIT must open.
            addMembership(++number, 1, start, end);
        }
        core::Session& s = beginOn(today);
        MonthClubMembership screen(s, c.mode);
        EXPECT_EQ(screen.adding(), c.adding);
        EXPECT_EQ(screen.ocnum(), c.shown);
        EXPECT_EQ(screen.statusText(), c.status);
        EXPECT_EQ(screen.count(), static_cast<int64_t>(c.stored.size()));
        EXPECT_EQ(screen.customerText(), "Lee Farms  Ann Lee");
        EXPECT_EQ(screen.enabled("club"), c.clubOpen);
        EXPECT_EQ(screen.enabled("startmonth"), c.clubOpen);
        EXPECT_EQ(screen.enabled("first"), c.movingOpen);
        EXPECT_EQ(screen.enabled("last"), c.movingOpen);
        EXPECT_EQ(screen.enabled("cancel"), c.cancelOpen);
        EXPECT_TRUE(screen.enabled("exit"));
        EXPECT_TRUE(screen.enabled("save"));
        // "Retired" is missing because it was added as inactive; secondary clubs are offered along
        // with primary ones, even to a customer without any membership.
        EXPECT_EQ(screen.clubChoices(),
                  (Strings{"Wine", "Cheese", "Open", "Extras", "Extras Six"}));
        // A blank membership takes its start from the clock (15 May 2004 gives 5/2004) and its
        // sales ID from the login. It has no end until a club is chosen.
        if (c.adding) {
            EXPECT_EQ(screen.ocnumText(), "");
            EXPECT_TRUE(platform::logicalOf(screen.copy().get("forcecc")));
            EXPECT_EQ(screen.paymentText(), "Credit Card");
            EXPECT_EQ(months(screen), "5/2004-0/0");
            EXPECT_EQ(platform::textOf(screen.copy().get("ocsales_id")), "ABC");
            EXPECT_EQ(screen.clubName(), "");
        } else {
            EXPECT_EQ(screen.clubName(), "Wine");
        }
        finish();
    }
}

// --- the club and the dates
// -----------------------------------------------------------------------

// Choosing a club and saving: the end month from the club's months (12 and 2, a leap
// February, December) or none for an open-ended club; `oc_end` is the end month's last day.
TEST_P(MonthClubMembershipTest, TheClubsMonthsGiveTheEnd) {
    struct Case {
        const char* name;
        Date today;
        const char* club;
        std::string shown;
        Date start;
        Date end;
    };
    // The start month counts as the first month, so the end month is start + months - 1. From
    // March with 12 months that is 14, February of the next year; from January with 2 it is
    // February 2004, which has 29 days. November with 2 gives exactly 12, which must stay December
    // of the same year.
    const std::vector<Case> cases = {
        {"12 months from March 2004", Date(2004, 3, 10), "Wine", "3/2004-2/2005", Date(2004, 3, 1),
         Date(2005, 2, 28)},
        {"2 months from January 2004", Date(2004, 1, 20), "Cheese", "1/2004-2/2004",
         Date(2004, 1, 1), Date(2004, 2, 29)},
        {"ending in December", Date(2004, 11, 2), "Cheese", "11/2004-12/2004", Date(2004, 11, 1),
         Date(2004, 12, 31)},
        {"an open-ended club", Date(2004, 3, 10), "Open", "3/2004-0/0", Date(2004, 3, 1), Date()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("orvlcust");
        core::Session& s = beginOn(c.today);
        MonthClubMembership screen(s, "ADD");
        screen.chooseClub(c.club);
        EXPECT_EQ(screen.clubName(), c.club);
        EXPECT_EQ(months(screen), c.shown);
        // `SaveRec()` returns 0 when the membership was stored and -1 when the save was refused.
        // The checks below need a stored row, hence the assertion.
        ASSERT_EQ(screen.SaveRec(), 0);
        // The number is read back instead of assumed, as the screen assigns it during the save.
        const int64_t number = newest();
        EXPECT_EQ(screen.ocnum(), number);
        EXPECT_FALSE(screen.adding());
        EXPECT_EQ(storedDate(number, "oc_start"), c.start);
        EXPECT_EQ(storedDate(number, "oc_end"), c.end);
        EXPECT_EQ(storedText(number, "ocodr_st"), "A");
        // `oc_su` keeps the actual day, here 10 March in the first case, while `oc_start` is moved
        // back to the first of that month.
        EXPECT_EQ(storedDate(number, "oc_su"), c.today);
        EXPECT_EQ(stored(number, "forcecc"), Value(true));
        // "R" is the code stored for the "Credit Card" that a new membership shows as its payment.
        EXPECT_EQ(storedText(number, "ocmop"), "R");
        finish();
    }
}

// A secondary club needs a current primary membership and ends with the primaries; a
// fixed-length one takes its own months instead.
TEST_P(MonthClubMembershipTest, ASecondaryClubFollowsThePrimaryMemberships) {
    struct Case {
        const char* name;
        std::vector<std::pair<Date, Date>> primaries;
        const char* club;
        std::string clubShown;
        std::string shown;
        // Expected `occanceldt` in the copy: today when the choice brought an end month, empty
        // when there is no end or the club was refused.
        Date canceldt;
        std::vector<std::string> messages;
    };
    const Date today(2005, 1, 20);
    // With several current primaries the latest end wins, so June and September give September,
    // and one without an end leaves the secondary open as well. A primary starting on 1 February
    // is not current on 20 January, so the choice is refused. "Extras Six" counts its own months,
    // 1 + 6 - 1 = June, although the primary runs to September.
    const std::vector<Case> cases = {
        {"two primaries ending June and September 2005",
         {{Date(2004, 7, 1), Date(2005, 6, 30)}, {Date(2004, 10, 1), Date(2005, 9, 30)}},
         "Extras",
         "Extras",
         "1/2005-9/2005",
         today,
         {}},
        {"one of them open ended",
         {{Date(2004, 7, 1), Date(2005, 6, 30)}, {Date(2004, 10, 1), Date()}},
         "Extras",
         "Extras",
         "1/2005-0/0",
         Date(),
         {}},
        {"the only primary starts next month",
         {{Date(2005, 2, 1), Date(2006, 1, 31)}},
         "Extras",
         "",
         "1/2005-0/0",
         Date(),
         {std::string(kSecondaryRefusedText)}},
        {"a fixed-length secondary club takes its own months",
         {{Date(2004, 7, 1), Date(2005, 9, 30)}},
         "Extras Six",
         "Extras Six",
         "1/2005-6/2005",
         today,
         {}},
        {"a name no club has",
         {},
         "Nothing",
         "",
         "1/2005-0/0",
         Date(),
         {std::string(kClubNotInTableText)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("orvlcust");
        int64_t number = 0;
        for (const auto& [start, end] : c.primaries) {
            // Club 1 is a primary club, which is what makes these rows count for the secondary
            // clubs chosen below.
            addMembership(++number, 1, start, end);
        }
        core::Session& s = beginOn(today);
        MonthClubMembership screen(s, "ADD");
        screen.chooseClub(c.club);
        EXPECT_EQ(screen.clubName(), c.clubShown);
        EXPECT_EQ(months(screen), c.shown);
        EXPECT_EQ(screen.copy().get("occanceldt"), Value(c.canceldt));
        EXPECT_EQ(messages(), c.messages);
        // A refused choice leaves the club name empty, and there is nothing to save. For an
        // accepted one, the stored `secondary` flag must have come from the club, as the test
        // never sets it.
        if (!c.clubShown.empty()) {
            ASSERT_EQ(screen.SaveRec(), 0);
            EXPECT_EQ(stored(newest(), "secondary"), Value(true));
        }
        finish();
    }
}

// Changing the start month or year moves `oc_start` and offers to move the end; the month
// and year fields refuse what is no month or year, and F4 fills a pair from the date chosen.
TEST_P(MonthClubMembershipTest, MonthAndYearFields) {
    core::Session& s = beginOn(Date(2004, 3, 10));
    MonthClubMembership screen(s, "ADD");
    screen.chooseClub("Wine");
    EXPECT_EQ(months(screen), "3/2004-2/2005");

    // Answering Yes works the end out again from the club's length: 12 months from May is 5 + 12 -
    // 1 = 16, so April 2005.
    ui().expectYesNo(std::string(kChangeEndingText), true);
    EXPECT_TRUE(screen.enterMonthField(MonthField::StartMonth, "5"));
    EXPECT_EQ(months(screen), "5/2004-4/2005");
    EXPECT_EQ(screen.copy().get("oc_start"), Value(Date(2004, 5, 1)));

    // No keeps the end, even where it now lies before the start.
    ui().expectYesNo(std::string(kChangeEndingText), false);
    EXPECT_TRUE(screen.enterMonthField(MonthField::StartYear, "2006"));
    EXPECT_EQ(months(screen), "5/2006-4/2005");
    // Leaving a field unchanged asks nothing.
    EXPECT_TRUE(screen.enterMonthField(MonthField::StartYear, "2006"));

    struct Refusal {
        MonthField field;
        const char* typed;
        std::string_view message;
    };
    // The months and years here lie just outside what is accepted, plus text that is no number.
    // "99" is not expanded to a full year. A zero is refused for the start month and start year
    // only; the end fields accept it, as the steps further down show.
    const std::vector<Refusal> refusals = {
        {MonthField::StartMonth, "13", kStartMonthText},
        {MonthField::StartMonth, "0", kStartMonthText},
        {MonthField::StartMonth, "x", kStartMonthText},
        {MonthField::EndMonth, "13", kEndMonthText},
        {MonthField::StartYear, "1899", kYearText},
        {MonthField::StartYear, "2100", kYearText},
        {MonthField::EndYear, "99", kYearText},
        {MonthField::StartYear, "0", kYearText},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.typed);
        // Drops the messages of the previous entry, so the comparison below sees exactly one
        // message per refusal.
        ui().clear();
        EXPECT_FALSE(screen.enterMonthField(r.field, r.typed));
        EXPECT_EQ(messages(), Strings{std::string(r.message)});
        // A refused entry leaves all four parts as they were, including the one that was typed
        // into.
        EXPECT_EQ(months(screen), "5/2006-4/2005");
    }
    ui().clear();
    // An end month of 0 means no end; the year left standing is dropped at the save.
    EXPECT_TRUE(screen.enterMonthField(MonthField::EndMonth, "0"));
    EXPECT_EQ(months(screen), "5/2006-0/2005");

    // F4: the picker on the start; the date chosen fills the start's month and year.
    ui().expectChooseDate(Date(2007, 8, 19));
    screen.chooseMonthDate(MonthField::StartYear);
    EXPECT_EQ(months(screen), "8/2007-0/2005");
    EXPECT_EQ(screen.copy().get("oc_start"), Value(Date(2007, 8, 1)));
    ui().expectChooseDate(Date(2008, 12, 3));
    // The field passed in only selects the pair; called on the end month, it fills the end year
    // too.
    screen.chooseMonthDate(MonthField::EndMonth);
    EXPECT_EQ(months(screen), "8/2007-12/2008");
    // A date out of the year range is refused as a whole, so its month is not taken over either.
    ui().expectChooseDate(Date(2150, 1, 1));
    screen.chooseMonthDate(MonthField::EndYear);
    EXPECT_EQ(messages(), Strings{std::string(kYearText)});
    EXPECT_EQ(months(screen), "8/2007-12/2008");
    // No date stands for a picker left without a choice; nothing changes.
    ui().expectChooseDate(std::nullopt);
    screen.chooseMonthDate(MonthField::StartMonth);
    EXPECT_EQ(months(screen), "8/2007-12/2008");

    // An end month without a year is refused by the save, and nothing is stored.
    ui().clear();
    // The field takes 0 on its own, which leaves 12/0 as the end. The mismatch between month and
    // year is found only by the save, which puts the focus on the year and keeps the screen in
    // ADD.
    EXPECT_TRUE(screen.enterMonthField(MonthField::EndYear, "0"));
    EXPECT_EQ(screen.SaveRec(), -1);
    EXPECT_EQ(messages(), Strings{std::string(kYearText)});
    EXPECT_EQ(screen.focus(), "endyear");
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(screen.adding());
    EXPECT_TRUE(screen.enterMonthField(MonthField::EndYear, "2008"));

    // `save()` goes beyond the bare `SaveRec()` used elsewhere: it also shows a notice, here for
    // two seconds.
    screen.save();
    EXPECT_EQ(ui().noticeTimes(), std::vector<std::chrono::milliseconds>{std::chrono::seconds(2)});
    EXPECT_EQ(storedDate(newest(), "oc_start"), Date(2007, 8, 1));
    EXPECT_EQ(storedDate(newest(), "oc_end"), Date(2008, 12, 31));
    EXPECT_EQ(screen.ocnumText(), std::to_string(newest()));
    finish();
}

// Hold: ticking fills empty dates with today and today + 31 days; emptying either is refused
// with its own message while ticked.
TEST_P(MonthClubMembershipTest, HoldDatesDefaultAndCannotBeEmptied) {
    core::Session& s = beginOn(Date(2005, 1, 20));
    MonthClubMembership screen(s, "ADD");
    EXPECT_FALSE(screen.enabled("ochold_st"));
    screen.setOnhold(true);
    EXPECT_TRUE(screen.enabled("ochold_st"));
    EXPECT_EQ(screen.text("ochold_st"), "01/20/2005");
    // 20 January plus 31 days is 20 February, because January itself has 31 days.
    EXPECT_EQ(screen.text("ochold_end"), "02/20/2005");
    // Both an empty string and the date mask with only its slashes count as empty. The refused
    // fields keep their dates.
    EXPECT_FALSE(screen.enterDate("ochold_st", ""));
    EXPECT_FALSE(screen.enterDate("ochold_end", "  /  /    "));
    EXPECT_EQ(messages(),
              (Strings{std::string(kHoldStartEmptyText), std::string(kHoldEndEmptyText)}));
    EXPECT_EQ(screen.text("ochold_st"), "01/20/2005");
    EXPECT_EQ(screen.text("ochold_end"), "02/20/2005");
    EXPECT_TRUE(screen.enterDate("ochold_end", "03/31/2005"));
    // Unticking closes the date fields but does not clear them, which is why ticking again finds
    // 31 March and has nothing to fill.
    screen.setOnhold(false);
    EXPECT_FALSE(screen.enabled("ochold_end"));
    screen.setOnhold(true);
    EXPECT_EQ(screen.text("ochold_end"), "03/31/2005");  // kept, not defaulted again
    finish();
}

// Source key and other sales IDs are checked on leaving; the second sales ID alone moves
// into the first at the save.
TEST_P(MonthClubMembershipTest, SourceKeySalesIdsAndTheirShift) {
    core::Session& s = beginOn(Date(2004, 3, 10));
    MonthClubMembership screen(s, "ADD");
    // "spr" passes although the only stored key is "SPRING24": the leading part is enough and case
    // does not matter. "fall" matches no key and the focus stays in the field.
    ASSERT_TRUE(screen.setText("ocadvert", "spr"));
    EXPECT_TRUE(screen.leaveAdvert());
    ASSERT_TRUE(screen.setText("ocadvert", "fall"));
    EXPECT_FALSE(screen.leaveAdvert());
    EXPECT_EQ(screen.focus(), "ocadvert");
    ASSERT_TRUE(screen.setText("ocadvert", "SPRING24"));
    ASSERT_TRUE(screen.setText("ocsalesid3", "zz"));
    EXPECT_FALSE(screen.leaveSalesId("ocsalesid3"));
    EXPECT_EQ(screen.focus(), "ocsalesid3");
    EXPECT_EQ(messages(), (Strings{std::string(kBadAdvertText), std::string(kBadSalesIdText)}));
    // Lower case is accepted here as well; the login is "QRS", and that is the form found in the
    // table after the save.
    ASSERT_TRUE(screen.setText("ocsalesid3", "qrs"));
    EXPECT_TRUE(screen.leaveSalesId("ocsalesid3"));
    EXPECT_FALSE(screen.setText("ocsalesid2", "ABCD"));  // wider than the field

    // The look-up's choice fills the key.
    s.modules.add("advtlkup", [](core::Session& session, const std::vector<Value>&) {
        // The look-up hands its choice back through the `itemvalue` memvar. It is given in lower
        // case to show that the screen turns it into upper case.
        session.setMemvar("itemvalue", Value("spring24"));
    });
    screen.advertLookup();
    EXPECT_EQ(screen.text("ocadvert"), "SPRING24");

    screen.chooseClub("Wine");
    ASSERT_EQ(screen.SaveRec(), 0);
    // Only the third ID was filled, so the save moves it into the empty second one and clears the
    // third. The screen's own copy shows the same shift afterwards.
    EXPECT_EQ(storedText(newest(), "ocsalesid2"), "QRS");
    EXPECT_EQ(storedText(newest(), "ocsalesid3"), "");
    EXPECT_EQ(storedText(newest(), "ocadvert"), "SPRING24");
    EXPECT_EQ(screen.text("ocsalesid2"), "QRS");
    finish();
}

// --- leaving, moving, undo
// ---------------------------------------------------------------------------

// Exit right after opening in ADD asks to save; without a club the save fails and the screen
// stays; New Call sets autoexit, Exit clears it.
TEST_P(MonthClubMembershipTest, ExitAndNewCall) {
    core::Session& s = beginOn(Date(2004, 3, 10));
    // The callback is queued first and runs while `modules.run()` has the screen open, so
    // everything inside it happens before the checks on `autoexit` below.
    screens().expectForm<MonthClubMembership>([&](MonthClubMembership& m) {
        // A new membership counts as changed even if nothing was typed. Yes leads to a save, which
        // fails without a club, so two messages appear and the screen stays open.
        ui().expectYesNo(std::string(kSaveChangesText), true);
        m.exit();
        EXPECT_EQ(messages(),
                  (Strings{std::string(kNoClubChosenText), std::string(kNotSavedText)}));
        EXPECT_FALSE(m.closed());
        EXPECT_EQ(rows(), 0);
        m.chooseClub("Cheese");
        ui().expectYesNo(std::string(kSaveChangesText), true);
        m.newCall();
        EXPECT_TRUE(m.closed());
    });
    ASSERT_TRUE(s.modules.run(s, "clubords", {Value("ADD")}));
    // The memvar outlives the screen and tells how it was left: true after New Call, false after
    // Exit.
    EXPECT_EQ(*s.memvar("autoexit"), Value(true));
    EXPECT_EQ(rows(), 1);

    // Nothing changed: Exit asks nothing.
    screens().expectForm<MonthClubMembership>([&](MonthClubMembership& m) {
        EXPECT_FALSE(m.adding());
        m.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "clubords", {Value("EDIT")}));
    EXPECT_EQ(*s.memvar("autoexit"), Value(false));

    // A change dropped with No.
    screens().expectForm<MonthClubMembership>([&](MonthClubMembership& m) {
        // Changes only the copy. Answering No still closes the screen, but the stored flag stays
        // false.
        m.setGift(true);
        ui().expectYesNo(std::string(kSaveChangesText), false);
        m.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "clubords", {Value("EDIT")}));
    // The membership saved earlier in this test was the first in an empty table and has number 1.
    EXPECT_EQ(stored(1, "giftmember"), Value(false));
    finish();
}

// Moving between stored memberships shows their months with no question; a change asks the
// move's own question, and a refused save stops the move.
TEST_P(MonthClubMembershipTest, MovingShowsEachMembershipAndAsksOnChanges) {
    // Number 3 starts before number 2, yet EDIT opens on 3: newest means the highest number and
    // not the latest start. None of the three has ended by 10 January 2004, so showing one causes
    // no change that would make a move ask to save.
    addMembership(1, 1, Date(2004, 1, 1), Date(2004, 6, 30));
    addMembership(2, 1, Date(2004, 7, 1), Date(2004, 12, 31));
    addMembership(3, 2, Date(2004, 2, 1), Date(2004, 3, 31));
    core::Session& s = beginOn(Date(2004, 1, 10));
    MonthClubMembership screen(s, "EDIT");
    EXPECT_EQ(screen.ocnum(), 3);
    screen.first();
    EXPECT_EQ(screen.ocnum(), 1);
    EXPECT_EQ(months(screen), "1/2004-6/2004");
    EXPECT_FALSE(screen.enabled("first"));
    EXPECT_FALSE(screen.enabled("previous"));
    EXPECT_TRUE(screen.enabled("next"));
    EXPECT_FALSE(screen.enabled("club"));  // closed after a move
    screen.next();
    EXPECT_EQ(months(screen), "7/2004-12/2004");
    screen.previous();
    EXPECT_EQ(months(screen), "1/2004-6/2004");
    screen.previous();  // pressed on the first: the first again
    EXPECT_EQ(screen.ocnum(), 1);
    EXPECT_FALSE(screen.enabled("previous"));
    screen.last();
    EXPECT_EQ(screen.ocnum(), 3);
    EXPECT_FALSE(screen.enabled("last"));
    EXPECT_TRUE(screen.enabled("first"));
    screen.next();  // pressed on the last
    EXPECT_EQ(screen.ocnum(), 3);
    // None of the moves so far may have shown anything, including those pressed at either end.
    EXPECT_EQ(ui().shown().size(), 0u);

    struct Case {
        void (MonthClubMembership::*move)();
        std::string_view question;
        int64_t reached;
    };
    // The order matters, as each move starts where the previous one ended: from 3 to 1, on to 2,
    // back to 1 and then to 3. The question differs by direction, though `first` and `previous`
    // share one.
    const std::vector<Case> cases = {
        {&MonthClubMembership::first, kSaveMembershipText, 1},
        {&MonthClubMembership::next, kSaveMembershipNextText, 2},
        {&MonthClubMembership::previous, kSaveMembershipText, 1},
        {&MonthClubMembership::last, kSaveOrderText, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.question));
        const int64_t from = screen.ocnum();
        // Flipping the stored flag makes sure there is a change to save. Membership 1 is left
        // twice, so its flag goes to true the first time and back to false the second.
        const bool gift = !platform::logicalOf(stored(from, "giftmember"));
        screen.setGift(gift);
        ui().expectYesNo(std::string(c.question), true);
        (screen.*c.move)();
        // Yes must save the membership being left before the next one is loaded, so the flag is
        // looked up under the old number.
        EXPECT_EQ(stored(from, "giftmember"), Value(gift));
        EXPECT_EQ(screen.ocnum(), c.reached);
    }
    finish();
}

// Undo copies the stored membership again; on a new one it leaves the screen.
TEST_P(MonthClubMembershipTest, UndoShowsTheStoredMonthsAgain) {
    addMembership(1, 1, Date(2004, 3, 1), Date(2005, 2, 28));
    core::Session& s = beginOn(Date(2004, 3, 10));
    MonthClubMembership screen(s, "EDIT");
    // No leaves the end at 2/2005, so only the start differs from the stored row and undo has a
    // visible change to take back.
    ui().expectYesNo(std::string(kChangeEndingText), false);
    ASSERT_TRUE(screen.enterMonthField(MonthField::StartMonth, "4"));
    EXPECT_EQ(months(screen), "4/2004-2/2005");
    ui().expectYesNo(std::string(kUndoText), true);
    screen.undo();
    EXPECT_EQ(months(screen), "3/2004-2/2005");
    EXPECT_FALSE(screen.closed());

    // A new membership has no stored row to go back to, so undo closes the screen and the row
    // count stays at 1.
    MonthClubMembership fresh(s, "ADD");
    ui().expectYesNo(std::string(kUndoText), true);
    fresh.undo();
    EXPECT_TRUE(fresh.closed());
    EXPECT_EQ(*s.memvar("autoexit"), Value(false));
    EXPECT_EQ(rows(), 1);
    finish();
}

// --- New, Cancel, Reactivate, Transfer
// ----------------------------------------------------------------

// New starts a blank membership without "Force Duplicates?"; Previous before saving it shows
// the stored one again.
TEST_P(MonthClubMembershipTest, NewMembershipAndPreviousBackToTheStoredOne) {
    addMembership(1, 1, Date(2004, 1, 1), Date());
    // The newest membership gets a payment code and a ship-to of its own, so the checks after New
    // can show that neither is carried over.
    addMembership(2, 2, Date(2004, 2, 1), Date(2004, 3, 31),
                  {{"ocmop", Value("C")}, {"ocshiptoct", Value(kShipTo)}});
    core::Session& s = beginOn(Date(2004, 2, 10));
    MonthClubMembership screen(s, "EDIT");
    EXPECT_EQ(screen.shipToText(), "Bo Ray");
    ui().expectYesNo(std::string(kAddMembershipText), true);
    screen.newMembership();
    EXPECT_TRUE(screen.adding());
    EXPECT_EQ(screen.clubName(), "");
    EXPECT_EQ(screen.focus(), "club");
    // This differs from a screen opened in ADD, where the flag starts ticked.
    EXPECT_FALSE(platform::logicalOf(screen.copy().get("forcecc")));
    EXPECT_EQ(screen.paymentText(), "Credit Card");
    EXPECT_EQ(screen.shipToText(), "");
    EXPECT_EQ(months(screen), "2/2004-0/0");
    EXPECT_TRUE(screen.enabled("club"));
    EXPECT_TRUE(screen.enabled("previous"));
    EXPECT_FALSE(screen.enabled("ochold_st"));

    // No drops the new membership. It had no row yet, so Previous leads to the newest stored one,
    // number 2, and not to number 1.
    ui().expectYesNo(std::string(kSaveMembershipText), false);
    screen.previous();
    EXPECT_EQ(screen.ocnum(), 2);
    EXPECT_FALSE(screen.adding());
    EXPECT_EQ(rows(), 2);
    finish();
}

// Cancel and Reactivate act on the copy and are stored with the next save; an ended
// membership reached by moving shows as active and offers Reactivate.
TEST_P(MonthClubMembershipTest, CancelAndReactivate) {
    addMembership(1, 1, Date(2003, 1, 1), Date(2003, 12, 31));
    addMembership(2, 1, Date(2004, 1, 1), Date());
    core::Session& s = beginOn(Date(2004, 2, 10));
    MonthClubMembership screen(s, "EDIT");
    ui().expectYesNo(std::string(kCancelThisMembershipText), true);
    screen.cancelMembership();
    EXPECT_EQ(screen.statusText(), "CANCELLED");
    EXPECT_FALSE(screen.enabled("cancel"));
    EXPECT_FALSE(screen.enabled("transfer"));
    // Cancelling has changed the copy only; the row still says "A" until `SaveRec()` writes "D"
    // together with the date and the login.
    EXPECT_EQ(storedText(2, "ocodr_st"), "A");
    ASSERT_EQ(screen.SaveRec(), 0);
    EXPECT_EQ(storedText(2, "ocodr_st"), "D");
    EXPECT_EQ(storedDate(2, "occanceldt"), Date(2004, 2, 10));
    EXPECT_EQ(storedText(2, "occancelby"), "ABC");

    // Membership 1 ended in 2003: reached by moving it shows "ACTIVE", the end rule makes it
    // "D" in the copy, so the move back asks to save and Cancel offers Reactivate.
    screen.first();
    EXPECT_EQ(screen.ocnum(), 1);
    EXPECT_EQ(screen.statusText(), "ACTIVE");
    EXPECT_EQ(platform::textOf(screen.copy().get("ocodr_st")), "D");
    // The same method serves both directions: with "D" in the copy it offers to reactivate, and
    // Yes sets "A" again and clears the cancel date.
    ui().expectYesNo(std::string(kReactivateText), true);
    screen.cancelMembership();
    EXPECT_EQ(platform::textOf(screen.copy().get("ocodr_st")), "A");
    EXPECT_EQ(screen.copy().get("occanceldt"), Value(Date()));
    EXPECT_FALSE(screen.enabled("club"));
    finish();
}

// Transfer on 15 May 2004 of a membership running March 2004 to February 2005: the old one is
// stored "T" ending that day; the new one starts 1 May 2004 in the club chosen, keeps the
// old method, ship-to, hold and flags, and names the old one.
TEST_P(MonthClubMembershipTest, TransferOnFifteenMay) {
    // Carries a payment code, ship-to, hold and gift flag that differ from those of a blank
    // membership, so that each one found on the new row must come from the transfer.
    addMembership(7, 1, Date(2004, 3, 1), Date(2005, 2, 28),
                  {{"ocmop", Value("C")},
                   {"ocshiptoct", Value(kShipTo)},
                   {"onhold", Value(true)},
                   {"ochold_st", Value(Date(2004, 6, 1))},
                   {"ochold_end", Value(Date(2004, 6, 30))},
                   {"giftmember", Value(true)}});
    core::Session& s = beginOn(Date(2004, 5, 15));
    MonthClubMembership screen(s, "EDIT");
    ui().expectYesNo(std::string(kTransferText), true);
    screen.transfer();
    // `transfer()` stores the old membership itself, before it sets up the new one; no separate
    // save is needed for these values.
    EXPECT_EQ(storedText(7, "ocodr_st"), "T");
    EXPECT_EQ(storedDate(7, "oc_end"), Date(2004, 5, 15));
    EXPECT_EQ(storedDate(7, "occanceldt"), Date(2004, 5, 15));
    EXPECT_EQ(storedText(7, "occancelby"), "ABC");
    EXPECT_TRUE(screen.adding());
    EXPECT_EQ(screen.clubName(), "");
    EXPECT_EQ(months(screen), "5/2004-0/0");
    // The hold was taken over, so its date fields are open at once. The cancel date just written
    // to the old membership is not taken over.
    EXPECT_TRUE(screen.enabled("ochold_st"));
    EXPECT_EQ(screen.copy().get("occanceldt"), Value(Date()));

    screen.chooseClub("Cheese");
    ASSERT_EQ(screen.SaveRec(), 0);
    const int64_t made = newest();
    EXPECT_GT(made, 7);
    EXPECT_EQ(storedDate(made, "oc_start"), Date(2004, 5, 1));
    // Two months from May is 5 + 2 - 1 = June, so the end is 30 June. The start is 1 May, while
    // `oc_su` holds the day of the transfer, 15 May.
    EXPECT_EQ(storedDate(made, "oc_end"), Date(2004, 6, 30));
    EXPECT_EQ(storedDate(made, "oc_su"), Date(2004, 5, 15));
    EXPECT_EQ(stored(made, "xfer_from").integer(), 7);
    EXPECT_EQ(storedText(made, "ocmop"), "C");
    EXPECT_EQ(stored(made, "ocshiptoct").integer(), kShipTo);
    EXPECT_EQ(stored(made, "onhold"), Value(true));
    EXPECT_EQ(storedDate(made, "ochold_end"), Date(2004, 6, 30));
    EXPECT_EQ(stored(made, "giftmember"), Value(true));
    EXPECT_EQ(storedText(made, "ocodr_st"), "A");
    EXPECT_EQ(stored(made, "orvlnum").integer(), 2);

    // The transferred one keeps the day of its transfer when shown and saved again.
    screen.first();
    EXPECT_EQ(screen.statusText(), "TRANSFER");
    ASSERT_EQ(screen.SaveRec(), 0);
    // An ordinary save would turn 5/2004 into the month's last day, 31 May; for a membership with
    // status "T" the exact day must survive.
    EXPECT_EQ(storedDate(7, "oc_end"), Date(2004, 5, 15));
    finish();
}

// The failure table: a chosen club removed before the save stores the rest with a warning;
// a transfer whose save fails starts no new membership.
TEST_P(MonthClubMembershipTest, SavesThatFailOrWarn) {
    core::Session& s = beginOn(Date(2004, 3, 10));
    MonthClubMembership screen(s, "ADD");
    screen.chooseClub("Wine");
    // Removes the clubs after the choice was made. The save still returns 0, but it stores club
    // number 0 and shows a warning.
    emptyTable("orvello");
    ASSERT_EQ(screen.SaveRec(), 0);
    EXPECT_EQ(messages(), Strings{std::string(kChosenClubGoneText)});
    EXPECT_EQ(stored(newest(), "orvlnum").integer(), 0);

    addClub(1, "Wine", 12);
    // Number 20 is above the membership saved just before, so EDIT opens this one.
    addMembership(20, 1, Date(2004, 1, 1), Date());
    ui().clear();
    MonthClubMembership edit(s, "EDIT");
    EXPECT_EQ(edit.ocnum(), 20);
    // The screen already holds its copy, so the transfer starts normally and only its save finds
    // no row. The cause is reported first, then the failed transfer.
    emptyTable("orvlcust");
    ui().expectYesNo(std::string(kTransferText), true);
    edit.transfer();
    EXPECT_EQ(messages(),
              (Strings{std::string(kOrvlcustGoneText), std::string(kTransferFailedText)}));
    EXPECT_FALSE(edit.adding());
    // The copy has already been marked as transferred when the save fails, while the table stays
    // empty.
    EXPECT_EQ(platform::textOf(edit.copy().get("ocodr_st")), "T");
    EXPECT_EQ(rows(), 0);
    finish();
}

// The ship-to step: the customer chosen, one that is not there, and a relock refused.
TEST_P(MonthClubMembershipTest, TheShipToStep) {
    addMembership(1, 1, Date(2004, 1, 1), Date());
    int64_t chosen = kShipTo;
    // Starts at -1, so that the 0 expected for a membership without ship-to proves that the module
    // really ran.
    int64_t offered = -1;
    core::Session& s = beginOn(Date(2004, 3, 10));
    ASSERT_NE(core::openedTable(s, "cust", s.dataSet.datadir), nullptr);
    s.modules.add("ship2src", [&](core::Session& session, const std::vector<Value>&) {
        offered = platform::integerOf(*session.memvar("shiptocust"));
        session.setMemvar("custnum", Value(chosen));
    });
    MonthClubMembership screen(s, "EDIT");
    screen.shipTo();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(screen.copy().get("ocshiptoct").integer(), kShipTo);
    EXPECT_EQ(screen.shipToText(), "Bo Ray");
    // `custnum` was used to bring back the choice, so the screen has to restore the main customer
    // afterwards.
    EXPECT_EQ(platform::integerOf(*s.memvar("custnum")), kCustomer);

    // No customer has number 999. The ship-to is then emptied instead of going back to 200, and
    // the screen stays open.
    chosen = 999;
    screen.shipTo();
    EXPECT_EQ(offered, kShipTo);
    EXPECT_EQ(messages(), Strings{std::string(kShipToMissingText)});
    EXPECT_EQ(screen.copy().get("ocshiptoct").integer(), 0);
    EXPECT_FALSE(screen.closed());

    testing::SessionRig& other = newDataSetSession();
    // The first session must give up its locks before the other one can lock the customer; that
    // lock is then held while the screen tries to get it back.
    core::QX_Unlock_All(s);
    ASSERT_NE(core::openedTable(*other.session, "cust", other.session->dataSet.datadir), nullptr);
    ASSERT_TRUE(core::LockCust(*other.session, kCustomer));
    chosen = kShipTo;
    // Yes makes the screen try again, which fails too; No then closes it and sets `autoexit`.
    ui().expectYesNo(std::string(kRelockText), true);
    ui().expectYesNo(std::string(kRelockText), false);
    // Drops the messages shown so far. The two answers queued just above remain and are used by
    // `shipTo()`.
    ui().clear();
    screen.shipTo();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(*s.memvar("autoexit"), Value(true));
    // Each refused try shows the lock message before the question.
    const Strings shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    for (const std::string& text : shown) {
        // Searching backwards from position 0 can only match at the start, so this checks the
        // beginning of the message and leaves its remainder open.
        EXPECT_EQ(text.rfind("Record is locked by another user. ", 0), 0u) << text;
    }
    // The step ended without a save, so the row still has no ship-to.
    EXPECT_EQ(stored(1, "ocshiptoct").integer(), 0);
    finish();
}

// Tests written with `TEST_P` run only once their suite is instantiated; this line does that for
// the fixture, so each test runs per engine the macro supplies.
QUORVANE_INSTANTIATE_ENGINES(MonthClubMembershipTest);

}  // namespace
}  // namespace quorvane::clubs
