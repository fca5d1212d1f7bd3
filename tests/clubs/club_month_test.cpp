/*
 * Exercises the month clubs from the month-name helpers up to the printed member list, against
 * rows stored in a real data set. A test first adds its rows, then calls begin() for a session and
 * drives the screen objects directly or through modules run by name. Forms that open inside a call
 * are met by handlers queued with expectForm, so these are set up before that call. The new-month
 * dialog takes its club from the work table that chooseClub positions, while the member list takes
 * club, month and cut-off from the variables set by publish(). Results are read back from the
 * tables, the list rows, the messages and the recorded reports.
 */
#include "clubs/club_months.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_batches.h"
#include "clubs/club_member_list.h"
#include "clubs/club_month_items.h"
#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "shell/batch_processing_panel.h"
#include "shell/panels.h"
#include "clubs/club_fixture.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

// The int64_t parameter widens plain int literals, so the row helpers hand every number to Value
// in one type.
Value num(int64_t n) {
    return Value(n);
}

// A value that is no date becomes the default Date, so a comparison with a real date fails cleanly
// instead of asking the wrong kind of value for its date.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

class ClubMonthTest : public DataSetScreenTest {
protected:
    // Tests that run "clubpros" or "occusts" by name register nothing themselves and rely on the
    // registration made here.
    void readySession(core::Session& s) override {
        s.login.lastid = "JOE";
        clubs::registerClubMonthModules(s.modules);
    }

    void addClub(int64_t number, const char* name, bool active = true, bool secondary = false) {
        appendRow(data(), "orvello",
                  {{"orvlnum", num(number)},
                   {"orvlname", Value(name)},
                   {"nummonths", num(12)},
                   {"active", Value(active)},
                   {"secondary", Value(secondary)}});
    }

    // The month's name and number are passed separately and nothing here checks that they agree.
    // The last date follows from the number: 3 and 2024 store 03/31/2024.
    void addMonth(int64_t number, int64_t club, const char* month, int64_t monthNo, int64_t year) {
        appendRow(data(), "ocords",
                  {{"ocordernum", num(number)},
                   {"orvlnum", num(club)},
                   {"ocmonth", Value(month)},
                   {"ocmonthno", num(monthNo)},
                   {"ocyear", num(year)},
                   {"oclastdate", Value(clubs::FindLastDay(monthNo, year))}});
    }

    /// The club list's work table put on the club of that name.
    void chooseClub(core::Session& s, const char* name) {
        // The result is the record pointer: returning from the loop leaves the work table on the
        // matching club, where NewClubMonth picks it up. Names are compared without trailing
        // blanks. A failed assertion ends only this helper, not the test that called it.
        clubs::buildOrvlTmp(s);
        platform::Table* list = s.area(clubs::kOrvlTmpArea);
        ASSERT_NE(list, nullptr);
        for (list->goTop(); !list->eof(); list->skip()) {
            if (platform::rtrim(platform::textOf(list->get("orvlname"))) == name) {
                return;
            }
        }
        FAIL() << "no club " << name;
    }

    std::vector<std::string> listTexts(const clubs::ClubProcessList& list) {
        std::vector<std::string> out;
        for (const clubs::ClubListRow& row : list.rows()) {
            out.push_back(row.text);
        }
        return out;
    }
};

// --- month names and last days --------------------------------------------------------------

struct MonthCase {
    const char* name;
    int number;
    // True where the month-not-found message is expected; the number is then 1, the same as for
    // January, so only the message tells the two apart.
    bool message;
};

TEST_P(ClubMonthTest, FindMonthKnowsTheTwelveEnglishNamesOnly) {
    core::Session& s = begin();
    // Trailing blanks are accepted, as in "May  ", but case matters: "january" counts as unknown,
    // just like the empty name.
    const std::vector<MonthCase> cases = {
        {"January", 1, false},   {"February", 2, false}, {"September", 9, false},
        {"December", 12, false}, {"May  ", 5, false},    {"Mai", 1, true},
        {"january", 1, true},    {"", 1, true},
    };
    for (const MonthCase& c : cases) {
        // Drops the message of the case before, which would otherwise be counted against this one.
        ui().clear();
        EXPECT_EQ(clubs::FindMonth(s, c.name), c.number) << c.name;
        EXPECT_EQ(messages(), c.message
                                  ? std::vector<std::string>{std::string(clubs::kMonthNotFoundText)}
                                  : std::vector<std::string>{})
            << c.name;
    }
}

struct LastDayCase {
    int month;
    int year;
    Date last;
};

TEST_P(ClubMonthTest, FindLastDayIsTheMonthsLastDay) {
    // December checks the step into the next year. The February rows cover the leap rule: 2000
    // divides by 400 and has 29 days, while 1900 divides by 100 only and has 28.
    const std::vector<LastDayCase> cases = {
        {12, 2024, Date(2024, 12, 31)}, {12, 1999, Date(1999, 12, 31)},
        {2, 2024, Date(2024, 2, 29)},   {2, 2023, Date(2023, 2, 28)},
        {2, 2000, Date(2000, 2, 29)},   {2, 1900, Date(1900, 2, 28)},
        {4, 2024, Date(2024, 4, 30)},   {1, 2024, Date(2024, 1, 31)},
        {11, 2024, Date(2024, 11, 30)},
    };
    for (const LastDayCase& c : cases) {
        EXPECT_EQ(clubs::FindLastDay(c.month, c.year), c.last) << c.month << "/" << c.year;
    }
}

// --- the new month --------------------------------------------------------------------------

TEST_P(ClubMonthTest, TheFirstMonthIsOneAndItsRowHoldsTheDefaults) {
    addClub(3, "Wine of the Month");
    core::Session& s = begin();
    chooseClub(s, "Wine of the Month");
    clubs::NewClubMonth dialog(s);
    EXPECT_EQ(dialog.clubName(), "Wine of the Month");
    EXPECT_EQ(dialog.month(), "March");  // the clock's month
    EXPECT_EQ(dialog.year(), 2024);
    // A refused year or month leaves the dialog's value as it was: 95 is turned down and 2024
    // stays.
    EXPECT_FALSE(dialog.setYear(95));
    EXPECT_EQ(dialog.year(), 2024);
    EXPECT_FALSE(dialog.setMonth("Marzo"));
    EXPECT_TRUE(dialog.setMonth("February"));
    EXPECT_TRUE(dialog.setYear(2024));
    ASSERT_TRUE(dialog.SaveRec());
    EXPECT_EQ(dialog.ocordernum(), 1);
    // Read against the column list, the tail "0|4|F|||||F" means batch count 0, shipvia 4,
    // crzeroval false, four step columns still empty (addorders, proc_cc, ctshipfile, prtwo) and
    // ccprocd false. The last date comes from the month chosen, February 2024, not from the March
    // the dialog opened with.
    EXPECT_EQ(boxRows("ocords", {"ocordernum", "orvlnum", "orvlname", "ocmonth", "ocmonthno",
                                 "ocyear", "oclastdate", "ocbatchcnt", "shipvia", "crzeroval",
                                 "addorders", "proc_cc", "ctshipfile", "prtwo", "ccprocd"}),
              std::vector<std::string>{"1|3|Wine of the Month|February|2|2024|02/29/2024|0|4|F||"
                                       "|||F"});
    finish();
}

// Months of all clubs share one sequence; the same month twice gets a row of its own and
// becomes the club's last month.
TEST_P(ClubMonthTest, MonthsShareOneSequenceOverAllClubs) {
    addClub(1, "Cheese");
    addClub(2, "Wine");
    core::Session& s = begin();
    const std::vector<std::pair<const char*, const char*>> made = {
        {"Cheese", "April"}, {"Wine", "April"}, {"Cheese", "May"}, {"Cheese", "May"}};
    // The clubs alternate on purpose: Wine's April takes 2 between Cheese's 1 and 3, so a counter
    // kept per club would fail here. The second May for Cheese is not merged with the first and
    // takes 4.
    for (const auto& [club, month] : made) {
        chooseClub(s, club);
        clubs::NewClubMonth dialog(s);
        ASSERT_TRUE(dialog.setMonth(month));
        ASSERT_TRUE(dialog.SaveRec());
    }
    EXPECT_EQ(boxRows("ocords", {"ocordernum", "orvlnum", "ocmonth"}),
              (std::vector<std::string>{"1|1|April", "2|2|April", "3|1|May", "4|1|May"}));
    clubs::buildOrvlTmp(s);
    clubs::ClubProcessList list(s);
    EXPECT_EQ(listTexts(list), (std::vector<std::string>{"Cheese                --  May, 2024",
                                                         "Wine                  --  April, 2024"}));
    finish();
}

TEST_P(ClubMonthTest, SaveClosesWithOkPressedAndCancelAsks) {
    addClub(1, "Cheese");
    core::Session& s = begin();
    chooseClub(s, "Cheese");
    screens().expectForm<clubs::NewClubMonth>([this](clubs::NewClubMonth& d) {
        // Each answer is queued just before the cancel() that asks for it. "No" has to keep the
        // dialog open, which closed() checks before the second try ends it.
        ui().expectYesNo("Cancel Changes?", false);
        d.cancel();
        EXPECT_FALSE(d.closed());
        ui().expectYesNo("Cancel Changes?", true);
        d.cancel();
    });
    EXPECT_FALSE(clubs::ocprnew(s));
    screens().expectForm<clubs::NewClubMonth>([](clubs::NewClubMonth& d) { d.save(); });
    EXPECT_TRUE(clubs::ocprnew(s));
    // The saved month gets number 1, so the cancelled dialog left neither a row nor a used-up
    // number behind.
    EXPECT_EQ(boxRows("ocords", {"ocordernum", "ocmonth"}), std::vector<std::string>{"1|March"});
    finish();
}

// Two workstations creating months and item lines at once never share a number.
TEST_P(ClubMonthTest, TwoWorkstationsCreatingMonthsAndLinesGetDistinctNumbers) {
    constexpr int kEach = 15;
    addClub(1, "Cheese");
    // Gives ClubMonthItems a month to edit, and explains the extra 1 in the count of months below.
    addMonth(1, 1, "March", 3, 2024);
    // The returned code tells where a workstation stopped: 3 for a month that was not saved, 4 for
    // an item line that was not saved, 5 when all saves worked but some message was shown, and 0
    // for a clean run.
    inChildWorkstations(2, [&](ChildWorkstation& workstation, int) {
        core::Session& s = workstation.session;
        clubs::buildOrvlTmp(s);
        clubs::ClubMonthItems items(s, "EDIT");
        for (int i = 0; i < kEach; ++i) {
            clubs::NewClubMonth dialog(s);
            if (!dialog.SaveRec()) {
                return 3;
            }
            // A month and a line are saved in turn within one loop, so both number sequences are
            // under contention from the two workstations at the same time.
            items.addLine();
            if (!items.SaveRec()) {
                return 4;
            }
        }
        return workstation.ui.messages(platform::MessageKind::Message).empty() ? 0 : 5;
    });
    std::set<std::string> months;
    for (const std::string& row : boxRows("ocords", {"ocordernum"})) {
        months.insert(row);
    }
    // A set keeps one copy of equal numbers, so a shared number would show as a smaller size.
    // Expected are 1 + 2 * 15 = 31 months.
    EXPECT_EQ(months.size(), 1U + 2 * kEach);
    std::set<std::string> lines;
    for (const std::string& row : boxRows("ocitems", {"ocitemnum"})) {
        lines.insert(row);
    }
    EXPECT_EQ(lines.size(), 2U * kEach);
    // The set is ordered as text, where "1" comes before "10" and "2"; the first element therefore
    // shows that numbering began at 1.
    EXPECT_EQ(*lines.begin(), "1");
    // The plain row count must be 30 as well; with the set's size above, this rules out surplus
    // rows that repeat a number.
    EXPECT_EQ(boxRows("ocitems", {"ocitemnum"}).size(), 2U * kEach);
}

// --- the club list --------------------------------------------------------------------------

TEST_P(ClubMonthTest, TheListShowsActiveClubsByNameWithTheirHighestNumberedMonth) {
    addClub(1, "Zinfandel Club");
    addClub(2, "Apples and Pears of the Month");
    addClub(3, "Retired", false);
    addClub(4, "Books");
    addMonth(1, 2, "June", 6, 2005);
    addMonth(2, 2, "April", 4, 2005);  // the higher number, though earlier in the year
    addMonth(3, 3, "May", 5, 2005);
    core::Session& s = begin();
    clubs::ClubProcessList list(s);
    // "Retired" is missing although it has a month, because it is not active. A long club name is
    // cut to fit its column, so the first row loses "the Month".
    EXPECT_EQ(listTexts(list),
              (std::vector<std::string>{"Apples and Pears of   --  April, 2005",
                                        "Books                 --   Never Processed ",
                                        "Zinfandel Club        --   Never Processed "}));
    // -1 stands for no club chosen. A new list starts there even when it has rows, which is why
    // the new month is refused below.
    EXPECT_EQ(list.current(), -1);
    list.processNewMonth();
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(clubs::kSelectClubText)});
    finish();
}

TEST_P(ClubMonthTest, WithNoActiveClubTheListIsEmptyAndANewMonthIsRefused) {
    addClub(3, "Retired", false);
    core::Session& s = begin();
    clubs::ClubProcessList list(s);
    EXPECT_TRUE(list.rows().empty());
    list.processNewMonth();
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(clubs::kSelectClubText)});
    finish();
}

// A club without months opens the new-month dialog; cancelled, nothing further opens.
TEST_P(ClubMonthTest, ChoosingAClubWithoutMonthsThenCancellingOpensNothingMore) {
    addClub(1, "Cheese");
    core::Session& s = begin();
    clubs::ClubProcessList list(s);
    screens().expectForm<clubs::NewClubMonth>([this](clubs::NewClubMonth& d) {
        ui().expectYesNo("Cancel Changes?", true);
        d.cancel();
    });
    list.chooseClub(0);
    EXPECT_EQ(listTexts(list),
              std::vector<std::string>{"Cheese                --   Never Processed "});
    // Just the dialog was shown: cancelling must not lead on to the month screen.
    EXPECT_EQ(screens().shown, std::vector<std::string>{"ocprnew"});
    finish();
}

// A new month from the list opens the month screen in ADD; the list shows the month after.
TEST_P(ClubMonthTest, ANewMonthOpensTheMonthScreenAndTheListShowsIt) {
    addClub(1, "Cheese");
    addClub(2, "Wine");
    addMonth(1, 2, "January", 1, 2024);
    core::Session& s = begin();
    clubs::ClubProcessList list(s);
    // Rows are in name order, so index 1 is Wine, which already has month 1; the new month
    // therefore gets number 2.
    list.setCurrent(1);
    screens().expectForm<clubs::NewClubMonth>([](clubs::NewClubMonth& d) {
        ASSERT_TRUE(d.setMonth("July"));
        ASSERT_TRUE(d.setYear(2025));
        d.save();
    });
    // Queued together with the dialog above, since one call of processNewMonth() opens both in
    // turn: the dialog, and after its save the month screen.
    screens().expectForm<clubs::ClubMonthItems>([](clubs::ClubMonthItems& m) {
        EXPECT_EQ(m.mode(), "ADD");
        EXPECT_EQ(m.ocordernum(), 2);
        EXPECT_EQ(m.heading(), "Wine  July  2025");
        m.save();
    });
    list.processNewMonth();
    // The row texts have changed after the new month, but the same club must still be the current
    // one.
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(list.rows()[1].text, "Wine                  --  July, 2025");
    // A club with months opens straight on its last month in EDIT.
    screens().expectForm<clubs::ClubMonthItems>([](clubs::ClubMonthItems& m) {
        EXPECT_EQ(m.mode(), "EDIT");
        EXPECT_EQ(m.ocordernum(), 2);
    });
    list.chooseClub(1);
    finish();
}

TEST_P(ClubMonthTest, ClubprosKeepsTheBatchTableOpenWhileTheListRuns) {
    addClub(1, "Cheese");
    core::Session& s = begin();
    screens().expectForm<clubs::ClubProcessList>([&s](clubs::ClubProcessList& list) {
        // Checked inside the handler because the area exists only while the module runs; after the
        // run both it and the club work table must be gone.
        EXPECT_NE(s.area("ocbatch"), nullptr);
        EXPECT_EQ(list.rows().size(), 1U);
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "clubpros"));
    EXPECT_EQ(s.area("ocbatch"), nullptr);
    EXPECT_EQ(s.area(clubs::kOrvlTmpArea), nullptr);
    finish();
}

struct PanelCase {
    const char* name;
    bool replenishment;  // both club models in use: the club-type dialog comes first
};

// The Batch Processing panel's club button runs the month clubs' list directly, or after the
// club-type dialog's "C".
TEST_P(ClubMonthTest, TheBatchPanelsClubButtonOpensTheMonthClubList) {
    const std::vector<PanelCase> cases = {{"month clubs only", false}, {"both, choice C", true}};
    addClub(1, "Cheese");
    for (const PanelCase& c : cases) {
        // The switches row is written before begin(), so the session opened below finds the
        // setting of this case.
        setInstallationRow("switches",
                           {{"cont_club", Value(true)}, {"repl_club", Value(c.replenishment)}});
        core::Session& s = begin();
        clubs::registerClubBatchModules(s.modules);
        // Both tables are opened before selectClientSwitches and the panel are used, and cfg is
        // put on its first record.
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        ASSERT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        shell::registerBatchProcessingPanel(s.modules);
        // Forms are expected in the order they open: the panel, the club-type dialog when both
        // models are on, the club list, and then the panel again, which comes back after the club
        // button and has to be left with cmdExit.
        screens().expectForm<shell::BatchProcessingPanel>(
            [](shell::BatchProcessingPanel& panel) { EXPECT_TRUE(panel.press("cmdClubs")); });
        if (c.replenishment) {
            screens().expectForm<clubs::ProcClubPick>(
                [](clubs::ProcClubPick& dialog) { dialog.continuityClub(); });
        }
        screens().expectForm<clubs::ClubProcessList>([&c](clubs::ClubProcessList& list) {
            EXPECT_EQ(list.rows().size(), 1U) << c.name;
            list.exit();
        });
        screens().expectForm<shell::BatchProcessingPanel>(
            [](shell::BatchProcessingPanel& panel) { EXPECT_TRUE(panel.press("cmdExit")); });
        EXPECT_TRUE(s.modules.run(s, "procmenu")) << c.name;
        EXPECT_EQ(s.area("ocbatch"), nullptr) << c.name;
        // Each case has its own begin(), so it is finished before the next one changes the
        // switches. The club added above the loop serves both cases.
        finish();
    }
}

// --- the member list ------------------------------------------------------------------------

class ClubMemberListTest : public ClubMonthTest {
protected:
    void addCustomer(int64_t custnum, const char* first, const char* last) {
        appendRow(data(), "cust",
                  {{"custnum", num(custnum)},
                   {"firstname", Value(first)},
                   {"lastname", Value(last)},
                   {"active", Value(true)}});
    }

    // A default end date stands for a membership without an end, as fixture() uses it. The start
    // fills both oc_su and oc_start, and a hold reason is stored only when onhold is set.
    void addMember(int64_t ocnum, int64_t custnum, int64_t club, Date start, Date end,
                   const char* status = "A", bool onhold = false, Date holdFrom = {},
                   Date holdTo = {}) {
        appendRow(data(), "orvlcust",
                  {{"ocnum", num(ocnum)},
                   {"custnum", num(custnum)},
                   {"orvlnum", num(club)},
                   {"oc_su", Value(start)},
                   {"oc_start", Value(start)},
                   {"oc_end", Value(end)},
                   {"ocodr_st", Value(status)},
                   {"onhold", Value(onhold)},
                   {"ochold_st", Value(holdFrom)},
                   {"ochold_end", Value(holdTo)},
                   {"ochold_res", Value(onhold ? "VACATION" : "")}});
    }

    // All orders share the ship date 03/04/2024, which the batch test later finds in the work
    // table's oc_su.
    void addOrder(int64_t ordernum, int64_t custnum, int64_t month, int64_t batch,
                  const char* status) {
        appendRow(data(), "orders",
                  {{"ordernum", num(ordernum)},
                   {"custnum", num(custnum)},
                   {"ocordernum", num(month)},
                   {"ocbatchnum", num(batch)},
                   {"odr_status", Value(status)},
                   {"ship_date", Value(Date(2024, 3, 4))}});
    }

    /// Club 1 with month 7 (March 2024, cut-off 03/15/2024) and eleven customers.
    void fixture() {
        // Each customer differs from Ann Young's plain membership in about one respect, so a wrong
        // list points to the rule that broke. The days next to the cut-off matter most: 03/14 has
        // ended, 03/15 still counts, 03/16 is too late.
        addClub(1, "Cheese");
        addClub(2, "Wine");
        addMonth(7, 1, "March", 3, 2024);
        const Date cutoff(2024, 3, 15);
        addCustomer(10, "Ann", "Young");   // in force
        addCustomer(11, "Bo", "Adams");    // on hold over the cut-off
        addCustomer(12, "Cy", "Baker");    // held before the cut-off only
        addCustomer(13, "Di", "Cole");     // starts after the cut-off
        addCustomer(14, "Ed", "Dunn");     // ended before it
        addCustomer(15, "Flo", "Evans");   // has a live order of the month
        addCustomer(16, "Gus", "Ford");    // whose only order of the month was cancelled
        addCustomer(17, "Hal", "Grant");   // another club
        addCustomer(18, "Ida", "Hill");    // cancelled membership
        addCustomer(19, "Jo", "Irwin");    // ends on the cut-off day
        addCustomer(20, "Kim", "Abbott");  // on hold from the cut-off day
        addMember(1, 10, 1, Date(2024, 1, 1), Date());
        addMember(2, 11, 1, Date(2024, 1, 1), Date(), "A", true, Date(2024, 3, 1),
                  Date(2024, 3, 31));
        addMember(3, 12, 1, Date(2024, 1, 1), Date(), "A", true, Date(2024, 2, 1),
                  Date(2024, 3, 14));
        addMember(4, 13, 1, cutoff.addDays(1), Date());
        addMember(5, 14, 1, Date(2023, 1, 1), cutoff.addDays(-1));
        addMember(6, 15, 1, Date(2024, 1, 1), Date());
        addMember(7, 16, 1, Date(2024, 1, 1), Date());
        addMember(8, 17, 2, Date(2024, 1, 1), Date());
        addMember(9, 18, 1, Date(2024, 1, 1), Date(), "D");
        addMember(10, 19, 1, Date(2024, 1, 1), cutoff);
        addMember(11, 20, 1, Date(2024, 1, 1), Date(), "A", true, cutoff, Date(2024, 4, 30));
        addOrder(100, 15, 7, 1, "A");
        addOrder(101, 16, 7, 1, "D");
        addOrder(102, 10, 8, 1, "A");  // another month's order
        // Two live orders for one customer in the same batch: the batch list is expected to show
        // him once per order, not once per customer.
        addOrder(103, 13, 7, 2, "A");
        addOrder(104, 13, 7, 2, "A");
        // Cancelled, so Bo Adams stays among the members not yet ordered and does not appear in
        // batch 2.
        addOrder(105, 11, 7, 2, "D");
    }

    // Has to run before a ClubMemberList is built. The cut-off set here, 03/15/2024, differs from
    // the 03/31/2024 stored in the month's row, and the expected lists follow this one: Jo Irwin,
    // whose membership ends on 03/15, is still in.
    void publish(core::Session& s) {
        s.setMemvar("orvlnum", num(1));
        s.setMemvar("orvlname", Value("Cheese"));
        s.setMemvar("ocordernum", num(7));
        s.setMemvar("oclastdate", Value(Date(2024, 3, 15)));
    }
};

TEST_P(ClubMemberListTest, TheMembersNotYetOrderedAtTheCutOffHeldOnesLast) {
    fixture();
    core::Session& s = begin();
    publish(s);
    // Batch 0 asks for the members without a live order of the month; any other number used in
    // these tests asks for that batch's orders.
    clubs::ClubMemberList list(s, 0);
    EXPECT_EQ(list.clubLine(), "Club: Cheese");
    // Two runs by last name: Baker, Ford, Irwin, Young, and then the held ones, Abbott and Adams.
    // Five of the eleven are left out: 13 starts late and has orders, 14 has ended, 15 has a live
    // order, 17 is in another club and 18 is cancelled.
    EXPECT_EQ(list.custnums(), (std::vector<int64_t>{12, 16, 19, 10, 20, 11}));
    EXPECT_EQ(list.counts().totcnt, 6);
    EXPECT_EQ(list.counts().holdcnt, 2);
    EXPECT_EQ(list.counts().activecnt, 4);
    // The last column tells whether the hold covers the cut-off, not whether onhold is set: Cy
    // Baker has the flag, but his hold ended on 03/14, so he shows "No".
    EXPECT_EQ(list.rows()[0], "    12  Cy Baker              01/01/2024                 No ");
    EXPECT_EQ(list.rows()[2], "    19  Jo Irwin              01/01/2024    03/15/2024   No ");
    EXPECT_EQ(list.rows()[5], "    11  Bo Adams              01/01/2024                 Yes");
    EXPECT_EQ(clubs::ClubMemberList::countText(1234), "  1,234");
    platform::Table* work = s.area(clubs::kOccstTmpArea);
    ASSERT_NE(work, nullptr);
    // The bottom record must be Bo Adams, membership 2, which shows that the work table itself is
    // in the order of the screen.
    work->goBottom();
    EXPECT_EQ(platform::rtrim(platform::textOf(work->get("ochold_res"))), "VACATION");
    EXPECT_EQ(platform::integerOf(work->get("ocnum")), 2);
    finish();
}

TEST_P(ClubMemberListTest, ABatchListsItsLiveOrdersCustomersAllActive) {
    fixture();
    core::Session& s = begin();
    publish(s);
    clubs::ClubMemberList batch2(s, 2);
    EXPECT_EQ(batch2.custnums(), (std::vector<int64_t>{13, 13}));
    EXPECT_EQ(batch2.counts().holdcnt, 0);
    EXPECT_EQ(batch2.counts().activecnt, batch2.counts().totcnt);
    // The date columns stay blank for a batch, although the work table does hold the order's ship
    // date in oc_su.
    EXPECT_EQ(batch2.rows()[0], "    13  Di Cole                                          No ");
    platform::Table* work = s.area(clubs::kOccstTmpArea);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(dateOf(work->get("oc_su")), Date(2024, 3, 4));
    EXPECT_EQ(platform::textOf(work->get("ochold_res")), "");
    clubs::ClubMemberList batch1(s, 1);
    // Order 102 is also in batch 1 and live, but belongs to month 8, and 101 is cancelled; just
    // customer 15 remains.
    EXPECT_EQ(batch1.custnums(), std::vector<int64_t>{15});
    clubs::ClubMemberList batch5(s, 5);
    EXPECT_TRUE(batch5.rows().empty());
    EXPECT_EQ(batch5.counts().totcnt, 0);
    finish();
}

TEST_P(ClubMemberListTest, PrintSendsTheListInCustomerOrderWhichTheScreenKeeps) {
    fixture();
    core::Session& s = begin();
    publish(s);
    screens().expectForm<clubs::ClubMemberList>([](clubs::ClubMemberList& list) {
        list.print();
        // Printing re-sorts the list from last name to customer number, and held members are no
        // longer kept at the end.
        EXPECT_EQ(list.custnums(), (std::vector<int64_t>{10, 11, 12, 16, 19, 20}));
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "occusts", {num(0)}));
    EXPECT_EQ(s.area(clubs::kOccstTmpArea), nullptr);
    // The report service of the rig records the request, so layout, values and the order of the
    // records can be checked without any printing.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "clubmemb");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDefault);
    EXPECT_EQ(platform::textOf(report.values.at("clubname")), "Cheese");
    std::vector<int64_t> printed;
    for (const platform::Record& row : report.records) {
        printed.push_back(platform::integerOf(row.get("custnum")));
    }
    EXPECT_EQ(printed, (std::vector<int64_t>{10, 11, 12, 16, 19, 20}));
    EXPECT_EQ(platform::textOf(*s.memvar("clubname")), "Cheese");
    finish();
}

TEST_P(ClubMemberListTest, TheMemberReportReadsBackFromThePdf) {
    ensureGuiApplication();
    fixture();
    core::Session& s = begin();
    publish(s);
    // Rendering a PDF needs the actual layout, unlike the recorded request of the test before,
    // which checks just its name.
    clubs::registerClubMemberLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "clubmemb.pdf";
    printToPdf(*m_rig, pdf, [&] {
        clubs::ClubMemberList list(s, 0);
        list.print();
    });
    // Asserted ahead of the pdftotext requirement, so the printing itself is checked before that
    // tool is needed.
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // The report writes names as "last, first", unlike the screen rows, and carries the hold
    // reason, which those rows do not show.
    for (const char* expected : {"Club Customer List", "Club: Cheese", "Young, Ann", "Adams, Bo",
                                 "Abbott, Kim", "VACATION"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // Customer-number order: 10 before 11 before 20.
    EXPECT_LT(text.find("Young, Ann"), text.find("Adams, Bo"));
    EXPECT_LT(text.find("Adams, Bo"), text.find("Abbott, Kim"));
    // Di Cole's membership starts after the cut-off, so the name must be absent from the printed
    // text too.
    EXPECT_EQ(text.find("Cole, Di"), std::string::npos);
    finish();
}

// Each fixture needs its own line, as parameterized tests run only when instantiated; deriving
// ClubMemberListTest from ClubMonthTest does not carry this over, nor does it repeat the base's
// tests.
QUORVANE_INSTANTIATE_ENGINES(ClubMonthTest);
QUORVANE_INSTANTIATE_ENGINES(ClubMemberListTest);

}  // namespace
}  // namespace quorvane::testing
