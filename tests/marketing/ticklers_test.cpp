#include "marketing/ticklers.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "tickler_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using testing::TicklerTest;

class TicklersTest : public TicklerTest {};

// --- adding ----------------------------------------------------------------------------------

struct AddCase {
    const char* name;
    Date date;
    const char* time;  // typed into the box; nullptr keeps the default (when opened)
    bool stored;
    const char* message;  // the last message; "" for none
};

const AddCase kAddCases[] = {
    {"TodayAtTheDefaultTimeIsRefused", Date(2024, 3, 5), nullptr, false, kTimePassed.data()},
    {"TodayOneMinuteLaterIsAccepted", Date(2024, 3, 5), "14:08:09", true, ""},
    {"TodayAtTheSecondOfTheClockIsRefused", Date(2024, 3, 5), "14:07:09", false,
     kTimePassed.data()},
    {"TodayAtTwentyFourIsAccepted", Date(2024, 3, 5), "24:00:00", true, ""},
    {"YesterdayIsRefused", Date(2024, 3, 4), "23:00:00", false, kDatePassed.data()},
    {"TheEmptyDateIsRefused", Date(), "10:00:00", false, kDatePassed.data()},
    {"TomorrowEarlyIsAccepted", Date(2024, 3, 6), "00:00:01", true, ""},
    {"ABadTimeIsRefusedBeforeTheDate", Date(2024, 3, 4), "10:60:00", false, kMinutesTooHigh.data()},
};

TEST_P(TicklersTest, AddChecksTheDateAndTimeAgainstTheClock) {
    for (const AddCase& c : kAddCases) {
        SCOPED_TRACE(c.name);
        emptyTable("ticklers");
        core::Session& s = begin();
        TicklerAddEdit screen(s, "CUSTOMER", "ADD", 0);
        EXPECT_EQ(screen.date(), kToday);
        EXPECT_EQ(screen.timeText(), "14:07:09");
        EXPECT_TRUE(screen.dueEnabled());
        EXPECT_FALSE(screen.completedEnabled());
        screen.setDate(c.date);
        if (c.time != nullptr) {
            screen.setTimeText(c.time);
        }
        screen.setComments("Ring back about the catalog");
        ASSERT_TRUE(screen.setCustnum(12));
        ASSERT_TRUE(screen.setOrdernum(345));
        ASSERT_TRUE(screen.setPaynum(6));
        screen.save();
        EXPECT_EQ(screen.closed(), c.stored);
        EXPECT_EQ(ui().lastMessage(), c.message);
        if (c.stored) {
            ASSERT_EQ(stored().size(), 1U);
            EXPECT_EQ(boxRows("ticklers", {"event_loc", "custnum", "ordernum", "paynum", "comments",
                                           "sales_id", "completed"}),
                      std::vector<std::string>{"CUSTOMER|12|345|6|Ring back about the catalog|"
                                               "JOE|F"});
            EXPECT_GT(screen.savedRecordId(), 0);
        } else {
            EXPECT_EQ(stored(), std::vector<std::string>{});
        }
        finish();
    }
}

TEST_P(TicklersTest, AddNumbersEachTicklerAndAsksAboutEmptyComments) {
    core::Session& s = begin();
    TicklerAddEdit first(s, "MAINLINE", "ADD", 0);
    first.setDate(Date(2024, 3, 6));
    ui().expectYesNo(std::string(kNoCommentsQuestion), false);
    first.save();
    EXPECT_FALSE(first.closed());
    EXPECT_EQ(first.focus(), TicklerAddEdit::Focus::Comments);
    EXPECT_EQ(stored(), std::vector<std::string>{});

    ui().expectYesNo(std::string(kNoCommentsQuestion), true);
    first.save();
    EXPECT_TRUE(first.closed());

    TicklerAddEdit second(s, "MAINLINE", "ADD", 0);
    second.setDate(Date(2024, 3, 7));
    second.setComments("Second");
    second.save();
    EXPECT_TRUE(second.closed());
    EXPECT_EQ(second.savedRecordId(), first.savedRecordId() + 1);
    EXPECT_EQ(stored(),
              (std::vector<std::string>{
                  std::to_string(first.savedRecordId()) + "|03/06/2024|14:07:09|JOE|F|F",
                  std::to_string(second.savedRecordId()) + "|03/07/2024|14:07:09|JOE|F|F"}));
    finish();
}

TEST_P(TicklersTest, CancelAsksAndClosesWithoutSavingOnYes) {
    core::Session& s = begin();
    TicklerAddEdit screen(s, "MAINLINE", "ADD", 0);
    screen.setDate(Date(2024, 3, 9));
    screen.setComments("Never mind");
    ui().expectYesNo(std::string(kCancelChangesQuestion), false);
    screen.cancel();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo(std::string(kCancelChangesQuestion), true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(stored(), std::vector<std::string>{});
    finish();
}

TEST_P(TicklersTest, NumbersWiderThanTheirFieldsAreRefused) {
    core::Session& s = begin();
    TicklerAddEdit screen(s, "MAINLINE", "ADD", 0);
    EXPECT_TRUE(screen.setCustnum(9'999'999'999));
    EXPECT_FALSE(screen.setCustnum(10'000'000'000));
    EXPECT_FALSE(screen.setPaynum(-1));
    EXPECT_TRUE(screen.setOrdernum(99'999'999'999));
    EXPECT_FALSE(screen.setOrdernum(100'000'000'000));
    EXPECT_EQ(screen.custnum(), 9'999'999'999);
    EXPECT_EQ(screen.paynum(), 0);
    finish();
}

TEST_P(TicklersTest, ARefusedTimeIsToldOnceWhenSaveFollowsLeavingTheBox) {
    core::Session& s = begin();
    TicklerAddEdit screen(s, "MAINLINE", "ADD", 0);
    screen.setDate(Date(2024, 3, 6));
    screen.setComments("Later");
    screen.setTimeText("25:00:00");
    EXPECT_FALSE(screen.leaveTime());
    screen.save();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.focus(), TicklerAddEdit::Focus::Time);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kHoursTooHigh)});
    screen.setTimeText(" 9:30:00");
    EXPECT_TRUE(screen.leaveTime());
    EXPECT_EQ(screen.timeText(), "09:30:00");
    screen.save();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(stored(), std::vector<std::string>{"1|03/06/2024|09:30:00|JOE|F|F"});
    finish();
}

TEST_P(TicklersTest, TwoWorkstationsAddingAtOnceGetDifferentKeys) {
    constexpr int kEach = 6;
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int index) {
        core::Session& s = workstation.session;
        s.dataSet.originaldir = m_config.home.string();
        s.login.lastid = index == 0 ? "JOE" : "ANN";
        for (int i = 0; i < kEach; ++i) {
            TicklerAddEdit screen(s, "MAINLINE", "ADD", 0);
            screen.setDate(Date(2024, 3, 6 + i));
            screen.setComments("From " + std::to_string(index));
            screen.save();
            if (!screen.closed()) {
                return 3;
            }
        }
        return 0;
    });
    const std::vector<std::string> rows = stored();
    ASSERT_EQ(rows.size(), static_cast<size_t>(2 * kEach));
    std::set<std::string> keys;
    for (const std::string& row : rows) {
        keys.insert(row.substr(0, row.find('|')));
    }
    EXPECT_EQ(keys.size(), rows.size());
}

// --- editing ---------------------------------------------------------------------------------

TEST_P(TicklersTest, EditKeepsDateTimeOwnerAndOriginAndWritesTheRest) {
    addTickler(7, "JOE", Date(2024, 3, 1), "09:00:00", false, "Chase payment", "CUSTSCREEN");
    core::Session& s = begin();
    {
        TicklerAddEdit screen(s, "MAINLINE", "EDIT", 7);
        ASSERT_FALSE(screen.closed());
        EXPECT_FALSE(screen.dueEnabled());
        EXPECT_TRUE(screen.completedEnabled());
        EXPECT_EQ(screen.date(), Date(2024, 3, 1));
        EXPECT_EQ(screen.timeText(), "09:00:00");
        EXPECT_EQ(screen.comments(), "Chase payment");
        // The due boxes take nothing while editing.
        screen.setDate(Date(2024, 4, 1));
        screen.setTimeText("10:00:00");
        EXPECT_EQ(screen.date(), Date(2024, 3, 1));
        screen.setCompleted(true);
        ASSERT_TRUE(screen.setPaynum(55));
        screen.save();
        EXPECT_TRUE(screen.closed());
    }
    EXPECT_EQ(
        boxRows("ticklers", {"record_id", "action_dt", "action_tm", "event_loc", "custnum",
                             "paynum", "comments", "sales_id", "completed"}),
        std::vector<std::string>{"7|03/01/2024|09:00:00|CUSTSCREEN|0|55|Chase payment|JOE|T"});
    finish();
}

TEST_P(TicklersTest, EditOrSnoozeOfAMissingRecordIdSaysSoAndCloses) {
    core::Session& s = begin();
    TicklerAddEdit edit(s, "MAINLINE", "EDIT", 41);
    EXPECT_TRUE(edit.closed());
    TicklerSnooze snooze(s, 41, {kToday, "10:00:00"});
    EXPECT_TRUE(snooze.closed());
    EXPECT_FALSE(snooze.answer().apply);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{missingTicklerText(41), missingTicklerText(41)}));
    EXPECT_EQ(missingTicklerText(41),
              "Unable to find record ID 41 in the TICKLERS table.  The table may need to be "
              "reindexed.");
    finish();
}

// --- the snooze screen -----------------------------------------------------------------------

struct SnoozeCase {
    const char* name;
    std::optional<Date> date;  // typed; nullopt keeps the starting date
    const char* time;          // typed; nullptr keeps the starting time
    int days;
    int hours;
    std::string_view message;  // "" when it applies
    bool byCounters;
};

// The tickler starts at 03/05/2024 16:00:00; the clock stands at 14:07:09 that day.
const SnoozeCase kSnoozeCases[] = {
    {"NothingChangedApplies", std::nullopt, nullptr, 0, 0, "", false},
    {"ANewDateApplies", Date(2024, 3, 8), nullptr, 0, 0, "", false},
    {"CountersApply", std::nullopt, nullptr, 1, 2, "", true},
    {"ADateAndCountersAreRefused", Date(2024, 3, 8), nullptr, 1, 0, kSnoozeBothWays, false},
    {"ATimeAndHoursAreRefused", std::nullopt, "18:00:00", 0, 3, kSnoozeBothWays, false},
    {"AChangedDateInThePastIsRefused", Date(2024, 3, 4), nullptr, 0, 0, kDatePassed, false},
    {"AChangedTimeTodayNotLaterThanNowIsRefused", std::nullopt, "14:07:09", 0, 0, kTimePassed,
     false},
    {"AChangedTimeTodayLaterThanNowApplies", std::nullopt, "14:07:10", 0, 0, "", false},
    {"ABadTimeIsRefused", std::nullopt, "10:00:60", 0, 0, kSecondsTooHigh, false},
};

TEST_P(TicklersTest, SnoozeSaveTestsInOrder) {
    addTickler(3, "JOE", kToday, "16:00:00");
    for (const SnoozeCase& c : kSnoozeCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        TicklerSnooze screen(s, 3, {kToday, "16:00:00"});
        ASSERT_FALSE(screen.closed());
        if (c.date) {
            screen.setDate(*c.date);
        }
        if (c.time != nullptr) {
            screen.setTimeText(c.time);
        }
        ASSERT_TRUE(screen.setDays(c.days));
        ASSERT_TRUE(screen.setHours(c.hours));
        screen.save();
        const bool applies = c.message.empty();
        EXPECT_EQ(screen.closed(), applies);
        EXPECT_EQ(screen.answer().apply, applies);
        EXPECT_EQ(ui().lastMessage(), std::string(c.message));
        if (applies) {
            EXPECT_EQ(screen.answer().byCounters, c.byCounters);
            if (c.byCounters) {
                EXPECT_EQ(screen.answer().days, c.days);
                EXPECT_EQ(screen.answer().hours, c.hours);
            } else {
                EXPECT_EQ(screen.answer().due,
                          (TicklerDue{c.date.value_or(kToday), c.time ? c.time : "16:00:00"}));
            }
        }
        finish();
    }
}

TEST_P(TicklersTest, SnoozeCountersHaveBoundsAndCancelGivesBackDoNotApply) {
    addTickler(3, "JOE", kToday, "16:00:00");
    core::Session& s = begin();
    TicklerSnooze screen(s, 3, {kToday, "16:00:00"});
    EXPECT_TRUE(screen.setDays(kMaxSnoozeDays));
    EXPECT_FALSE(screen.setDays(kMaxSnoozeDays + 1));
    EXPECT_FALSE(screen.setDays(-1));
    EXPECT_TRUE(screen.setHours(24));
    EXPECT_FALSE(screen.setHours(25));
    EXPECT_EQ(screen.days(), kMaxSnoozeDays);
    EXPECT_EQ(screen.hours(), 24);
    ui().expectYesNo(std::string(kCancelChangesQuestion), true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_FALSE(screen.answer().apply);
    finish();
}

// --- the list --------------------------------------------------------------------------------

TEST_P(TicklersTest, SnoozeByOneDayAndTwoHoursCrossesMidnight) {
    addTickler(1, "JOE", Date(2024, 3, 5), "23:30:00");
    core::Session& s = begin();
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
    screens().expectForm<TicklerSnooze>([](TicklerSnooze& snooze) {
        EXPECT_EQ(snooze.date(), Date(2024, 3, 5));
        EXPECT_EQ(snooze.timeText(), "23:30:00");
        ASSERT_TRUE(snooze.setDays(1));
        ASSERT_TRUE(snooze.setHours(2));
        snooze.save();
    });
    list.snooze();
    EXPECT_EQ(stored(), std::vector<std::string>{"1|03/07/2024|01:30:00|JOE|F|T"});
    EXPECT_EQ(ids(list.lines()), std::vector<int64_t>{1});
    finish();
}

TEST_P(TicklersTest, SnoozeOfACompletedTicklerChangesNothingAndSaysSo) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00", true);
    core::Session& s = begin();
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
    list.setIncludeCompleted(true);
    ASSERT_EQ(ids(list.lines()), std::vector<int64_t>{1});
    screens().expectForm<TicklerSnooze>([](TicklerSnooze& snooze) {
        snooze.setDate(Date(2024, 3, 9));
        snooze.save();
    });
    list.snooze();
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kCompletedNoSnooze)});
    EXPECT_EQ(stored(), std::vector<std::string>{"1|03/06/2024|09:00:00|JOE|T|T"});
    finish();
}

TEST_P(TicklersTest, SnoozeAllMovesTheOpenOnesOfTheListAndCountsTheCompleted) {
    // JOE's three completed and two open ones in the range; one of his past the range, and
    // another user's in it.
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00", true);
    addTickler(2, "JOE", Date(2024, 3, 7), "10:00:00");
    addTickler(3, "JOE", Date(2024, 3, 8), "11:00:00", true);
    addTickler(4, "JOE", Date(2024, 3, 9), "22:30:00");
    addTickler(5, "JOE", Date(2024, 3, 10), "13:00:00", true);
    addTickler(6, "JOE", Date(2024, 5, 1), "08:00:00");
    addTickler(7, "ANN", Date(2024, 3, 7), "10:00:00");
    core::Session& s = begin();
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
    list.setIncludeCompleted(true);
    list.setEnddate(Date(2024, 3, 31));
    ASSERT_EQ(ids(list.lines()), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    list.select(3);
    screens().expectForm<TicklerSnooze>([](TicklerSnooze& snooze) {
        // The snooze screen starts on the current line.
        EXPECT_EQ(snooze.date(), Date(2024, 3, 9));
        ASSERT_TRUE(snooze.setDays(1));
        ASSERT_TRUE(snooze.setHours(2));
        snooze.save();
    });
    list.snoozeAll();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "         3 completed orders were found.  They were not changed."});
    EXPECT_EQ(stored(), (std::vector<std::string>{
                            "1|03/06/2024|09:00:00|JOE|T|T", "2|03/08/2024|12:00:00|JOE|F|F",
                            "3|03/08/2024|11:00:00|JOE|T|F", "4|03/11/2024|00:30:00|JOE|F|F",
                            "5|03/10/2024|13:00:00|JOE|T|F", "6|05/01/2024|08:00:00|JOE|F|F",
                            "7|03/07/2024|10:00:00|ANN|F|F"}));
    // Refiltered, the first line current.
    EXPECT_EQ(list.current(), 0);
    finish();
}

TEST_P(TicklersTest, SnoozeAllWithADateGivesEveryOpenTicklerTheSameDue) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00");
    addTickler(2, "JOE", Date(2024, 3, 7), "10:00:00");
    addTickler(3, "ANN", Date(2024, 3, 7), "10:00:00");
    core::Session& s = begin();
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
    screens().expectForm<TicklerSnooze>([](TicklerSnooze& snooze) {
        snooze.setDate(Date(2024, 4, 2));
        snooze.setTimeText("8:15:00");
        snooze.save();
    });
    list.snoozeAll();
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(stored(), (std::vector<std::string>{"1|04/02/2024|08:15:00|JOE|F|T",
                                                  "2|04/02/2024|08:15:00|JOE|F|F",
                                                  "3|03/07/2024|10:00:00|ANN|F|F"}));
    finish();
}

TEST_P(TicklersTest, ASnoozeNotAppliedLeavesTheListAsItWas) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00");
    addTickler(2, "JOE", Date(2024, 3, 7), "10:00:00");
    core::Session& s = begin();
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
    list.select(1);
    // The close box.
    screens().expectForm<TicklerSnooze>([](TicklerSnooze& snooze) { snooze.setHours(3); });
    list.snooze();
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(stored(), (std::vector<std::string>{"1|03/06/2024|09:00:00|JOE|F|F",
                                                  "2|03/07/2024|10:00:00|JOE|F|T"}));
    finish();
}

TEST_P(TicklersTest, DeleteRefusesACompletedTicklerAndAsksForAnOpenOne) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00", false, "", "CUSTSCREEN  ");
    addTickler(2, "JOE", Date(2024, 3, 7), "10:00:00", true);
    addTickler(3, "JOE", Date(2024, 3, 8), "11:00:00");
    core::Session& s = begin();
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
    list.setIncludeCompleted(true);
    list.select(1);
    list.remove();
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kCompletedNoDelete)});

    list.select(2);
    ui().expectYesNo("Delete tickler called from MAINLINE on 03/08/2024  11:00:00 ?", true);
    list.remove();
    // The last line went: the first is current.
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(list.current(), 0);

    ui().expectYesNo("Delete tickler called from CUSTSCREEN on 03/06/2024  09:00:00 ?", false);
    list.remove();
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{1, 2}));
    ui().expectYesNo("Delete tickler called from CUSTSCREEN on 03/06/2024  09:00:00 ?", true);
    list.remove();
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{2}));
    EXPECT_EQ(stored(), std::vector<std::string>{"2|03/07/2024|10:00:00|JOE|T|T"});
    finish();
}

TEST_P(TicklersTest, RangesDatesAndTheCompletedBoxRefilter) {
    addTickler(1, "JOE", Date(2023, 1, 2), "09:00:00");
    addTickler(2, "JOE", kToday, "10:00:00");
    addTickler(3, "JOE", kToday, "08:00:00", true);
    addTickler(4, "JOE", Date(2026, 3, 5), "11:00:00");
    addTickler(5, "JOE", Date(2026, 3, 6), "11:00:00");
    addTickler(6, "ANN", kToday, "07:00:00");
    core::Session& s = begin();
    // Opened on "Today" over every open one (as the running pop-up does).
    TicklerList list(s, "MAINLINE", TicklerList::StartRange::Today,
                     {.salesId = "JOE", .begin = Date(), .end = std::nullopt});
    EXPECT_EQ(list.range(), core::ReportRange::Today);
    EXPECT_EQ(list.begdate(), kToday);
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{1, 2, 4, 5}));

    list.setIncludeCompleted(true);
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{3, 2}));
    list.chooseRange(core::ReportRange::All);
    EXPECT_EQ(list.begdate(), Date());
    EXPECT_EQ(list.enddate(), Date(2026, 3, 5));
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{1, 3, 2, 4}));
    list.setBegdate(Date(2024, 1, 1));
    EXPECT_EQ(list.range(), core::ReportRange::Custom);
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{3, 2, 4}));
    list.setIncludeCompleted(false);
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{2, 4}));

    screens().expectForm<core::DateseltForm>([](core::DateseltForm& picker) {
        picker.setDate(Date(2026, 3, 6));
        picker.ok();
    });
    list.pickEnddate();
    EXPECT_EQ(list.enddate(), Date(2026, 3, 6));
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{2, 4, 5}));
    finish();
}

TEST_P(TicklersTest, AddAndEditFromTheListMakeTheirTicklerCurrent) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00");
    addTickler(2, "JOE", Date(2024, 3, 8), "10:00:00");
    core::Session& s = begin();
    TicklerList list(s, "ORDER1", TicklerList::StartRange::All, joeAll());
    screens().expectForm<TicklerAddEdit>([](TicklerAddEdit& screen) {
        EXPECT_FALSE(screen.editing());
        screen.setDate(Date(2024, 3, 7));
        screen.setComments("Between");
        screen.save();
    });
    list.add();
    ASSERT_EQ(list.lines().size(), 3U);
    EXPECT_EQ(list.current(), 1);
    const int64_t added = list.lines()[1].recordId;
    EXPECT_EQ(list.lines()[1].eventLoc, "ORDER1");
    EXPECT_EQ(added, 3);

    list.select(2);
    screens().expectForm<TicklerAddEdit>([](TicklerAddEdit& screen) {
        EXPECT_TRUE(screen.editing());
        screen.setComments("Done now");
        screen.setCompleted(true);
        screen.save();
    });
    list.edit();
    // Completed, it left the list: the first line is current.
    EXPECT_EQ(ids(list.lines()), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(list.current(), 0);
    finish();
}

TEST_P(TicklersTest, TheListFlagsOnlyItsCurrentLineAndClearsItsOwnRows) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00");
    addTickler(2, "JOE", Date(2024, 3, 7), "10:00:00");
    appendRow(data(), "ticklers",
              {{"record_id", Value(3)},
               {"action_dt", Value(Date(2024, 3, 7))},
               {"action_tm", Value("10:00:00")},
               {"sales_id", Value("ANN")},
               {"sel_record", Value(true)}});
    core::Session& s = begin();
    {
        TicklerList list(s, "MAINLINE", TicklerList::StartRange::All, joeAll());
        list.select(1);
        EXPECT_EQ(stored(), (std::vector<std::string>{"1|03/06/2024|09:00:00|JOE|F|F",
                                                      "2|03/07/2024|10:00:00|JOE|F|T",
                                                      "3|03/07/2024|10:00:00|ANN|F|T"}));
        list.clearMarks();
    }
    EXPECT_EQ(stored(), (std::vector<std::string>{"1|03/06/2024|09:00:00|JOE|F|F",
                                                  "2|03/07/2024|10:00:00|JOE|F|F",
                                                  "3|03/07/2024|10:00:00|ANN|F|T"}));
    finish();
}

TEST_P(TicklersTest, AnUnknownStartRangeSaysSoAndOpensOnAll) {
    addTickler(1, "JOE", Date(2024, 3, 6), "09:00:00");
    core::Session& s = begin();
    ui().expectSystemBox(std::string(kUnknownDateRange), platform::BoxAnswer::Ok);
    screens().expectForm<TicklerList>([](TicklerList& list) {
        EXPECT_EQ(list.range(), core::ReportRange::All);
        EXPECT_EQ(list.enddate(), Date(2026, 3, 5));
        list.exit();
    });
    ticklers(s, "MAINLINE", "WEEK", joeAll());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(TicklersTest);

}  // namespace
}  // namespace quorvane::marketing
