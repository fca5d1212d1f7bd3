/*
 * Tests the lookup that fills a work table with source keys, lists them, and leaves the chosen key
 * in the memvar `itemvalue`. Keys are stored with addKey() before the lookup is constructed,
 * because the fill happens at the opening and again when the exclude box changes. Some tests use a
 * SourceKeyLookup directly and read its rows; others run the `advtlkup` module and act on the form
 * through expectForm(), which has to be set up before the run. The work table is also read
 * straight from the session's area, to compare it with the list.
 */
#include "marketing/source_key_lookup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "marketing/source_key_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;

// The expected lists hold only while the session's date is this same day: `STOPTODAY` must still
// be in force and `STARTTOMR` not yet.
const Date kToday(2024, 3, 5);

class SourceKeyLookupTest : public testing::SourceKeyTest {
protected:
    /// The keys the lookup lists, in their order.
    static std::vector<std::string> keys(SourceKeyLookup& lookup) {
        std::vector<std::string> out;
        // Asks for the rows one by one through key(), so a comparison with the result also covers
        // their order.
        for (int64_t row = 0; row < lookup.rowCount(); ++row) {
            out.push_back(lookup.key(row));
        }
        return out;
    }
};

// The work table is filled by one SQL statement; its in-force test must give the answers of
// the key rule: an empty stop date is in force whatever the start, otherwise start <= today
// <= stop with an empty start below every day; and only active keys while excluding.
TEST_P(SourceKeyLookupTest, TheFillListsTheKeysInForceAndActiveWhileExcluding) {
    struct Case {
        const char* key;
        Date start;
        Date stop;
        bool active;
        bool listedExcluding;
    };
    // With today at 2024-03-05, `STOPYEST` ends on 03-04 and drops out, while `STOPTODAY` ends
    // today and stays, the stop day being included. `STARTTOMR` begins on 03-06 and is out, yet
    // `FUTURE`, beginning on 04-04 without a stop date, is listed. `INACTSPAN` runs from 02-29 to
    // 03-10 and fails by its active flag alone.
    const std::vector<Case> cases = {
        {"EMPTY", {}, {}, true, true},
        {"FUTURE", kToday.addDays(30), {}, true, true},
        {"STOPYEST", {}, kToday.addDays(-1), true, false},
        {"STOPTODAY", {}, kToday, true, true},
        {"STOPTOMOR", {}, kToday.addDays(1), true, true},
        {"STARTTODY", kToday, kToday.addDays(10), true, true},
        {"STARTTOMR", kToday.addDays(1), kToday.addDays(10), true, false},
        {"INACTIVE", {}, {}, false, false},
        {"INACTSPAN", kToday.addDays(-5), kToday.addDays(5), false, false},
    };
    std::vector<std::string> excluding;
    std::vector<std::string> all;
    for (const Case& c : cases) {
        addKey(c.key, std::string("KEY ") + c.key, c.start, c.stop, c.active);
        if (c.listedExcluding) {
            excluding.push_back(c.key);
        }
        all.push_back(c.key);
    }
    // The cases are not in key order and the lookup lists by key, so both expectations are sorted
    // before comparing.
    std::sort(excluding.begin(), excluding.end());
    std::sort(all.begin(), all.end());

    core::Session& s = begin();
    // Needed for clearing the box further down, which is refused to anyone who is not a
    // supervisor.
    s.login.g_is_supervisor = true;
    SourceKeyLookup lookup(s);
    EXPECT_TRUE(lookup.excludeExpired());
    EXPECT_EQ(keys(lookup), excluding);
    EXPECT_EQ(lookup.current(), 0);
    // The work table holds the same rows as the list, on tag `advert`.
    platform::Table* work = s.area(kSourceKeyLookupTable);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->order(), "advert");
    EXPECT_EQ(work->count(), static_cast<int64_t>(excluding.size()));

    // Clearing the box and ticking it again refills the table both ways; the second answer must
    // equal the opening's.
    ASSERT_TRUE(lookup.setExcludeExpired(false));
    EXPECT_EQ(keys(lookup), all);
    ASSERT_TRUE(lookup.setExcludeExpired(true));
    EXPECT_EQ(keys(lookup), excluding);

    // The `not_exp` tag of the refilled table answers for today, as the opening's does.
    ASSERT_TRUE(work = s.area(kSourceKeyLookupTable));
    ASSERT_TRUE(work->setOrder("not_exp"));
    std::vector<std::string> between;
    // The loop below starts at the first true entry and runs to the end of the table without
    // testing the tag again, which works because true sorts after false.
    ASSERT_TRUE(work->seek(Value(true), platform::SeekMode::Exact));
    for (; !work->eof(); work->skip()) {
        between.push_back(platform::rtrim(work->get("advert").text()));
    }
    std::sort(between.begin(), between.end());
    // `EMPTY` and `FUTURE` are in the table but not here: they have no stop date, so the tag is
    // not true for them although the keys are in force.
    EXPECT_EQ(between, (std::vector<std::string>{"STARTTODY", "STOPTODAY", "STOPTOMOR"}));
    finish();
}

TEST_P(SourceKeyLookupTest, OnlyASupervisorClearsTheBox) {
    addKey("LIVE", "LIVE KEY");
    addKey("OFF", "INACTIVE KEY", {}, {}, false);
    struct Case {
        const char* name;
        bool supervisor;
        bool changed;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"a supervisor sees every key", true, true, {"LIVE", "OFF"}},
        {"anyone else keeps the keys in force and active", false, false, {"LIVE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        s.login.g_is_supervisor = c.supervisor;
        SourceKeyLookup lookup(s);
        EXPECT_EQ(lookup.excludeEnabled(), c.supervisor);
        EXPECT_EQ(lookup.setExcludeExpired(false), c.changed);
        // The box starts ticked, so it ends up cleared exactly when the change was accepted.
        EXPECT_EQ(lookup.excludeExpired(), !c.changed);
        EXPECT_EQ(keys(lookup), c.after);
    }
}

TEST_P(SourceKeyLookupTest, SelectAndCancelLeaveTheirAnswerInItemvalue) {
    addKey("AB", "FIRST");
    addKey("ABC", "SECOND");
    struct Case {
        const char* name;
        Value before;  // what the caller left in `itemvalue`
        bool select;
        int64_t row;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"select the first line", Value(false), true, 0, "AB"},
        {"select another line", Value(std::string("OLD")), true, 1, "ABC"},
        {"cancel over the start-up logical", Value(false), false, 1, ""},
        {"cancel over the caller's value", Value(std::string("KEEPME")), false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        // Holds a logical in some cases and text in others. The answer must be text either way,
        // even for a cancel.
        s.setMemvar("itemvalue", c.before);
        screens().expectForm<SourceKeyLookup>([&](SourceKeyLookup& lookup) {
            // Rows count from 0 in key order, so row 1 is `ABC`. The cancel cases stand on a key
            // too, and it must not reach `itemvalue`.
            lookup.setCurrent(c.row);
            if (c.select) {
                lookup.select();
            } else {
                lookup.cancel();
            }
        });
        EXPECT_TRUE(s.modules.run(s, "advtlkup"));
        const Value* itemvalue = s.memvar("itemvalue");
        ASSERT_NE(itemvalue, nullptr);
        // Checked before text() is read, as `itemvalue` may have started as a logical.
        ASSERT_TRUE(itemvalue->isText());
        EXPECT_EQ(itemvalue->text(), c.expected);
        finish();
    }
    // A lookup closed by its window, without Select or Cancel, leaves `itemvalue` empty.
    core::Session& s = begin();
    s.setMemvar("itemvalue", Value(std::string("KEEPME")));
    // The handler does nothing, so the form ends without an answer.
    screens().expectForm<SourceKeyLookup>([](SourceKeyLookup&) {});
    EXPECT_EQ(advtlkup(s), "");
    EXPECT_EQ(s.memvar("itemvalue")->text(), "");
}

TEST_P(SourceKeyLookupTest, LinesArePagedInKeyOrderAndEachOpeningSeesNewKeys) {
    // More keys than a page holds, added out of order.
    for (int i = 149; i >= 0; --i) {
        char key[8];
        // Three digits with leading zeros make text order equal number order. `K149` needs four
        // characters and the terminating zero, which fits the eight bytes.
        std::snprintf(key, sizeof key, "K%03d", i);
        addKey(key, std::string("DESCRIPTION OF ") + key);
    }
    core::Session& s = begin();
    {
        SourceKeyLookup lookup(s);
        ASSERT_EQ(lookup.rowCount(), 150);
        EXPECT_EQ(lookup.line(0), "K000       DESCRIPTION OF K000");
        EXPECT_EQ(lookup.line(70), "K070       DESCRIPTION OF K070");
        EXPECT_EQ(lookup.line(149), "K149       DESCRIPTION OF K149");
        // One past the last row gives an empty line, not a failure.
        EXPECT_EQ(lookup.line(150), "");
        // choose() takes a row number and does the selecting and closing in one step; row 70 is
        // `K070` because the rows start at `K000`.
        lookup.choose(70);
        EXPECT_TRUE(lookup.closed());
        EXPECT_EQ(lookup.result(), "K070");
    }
    // Another user adds a key: the next opening lists it.
    addKey("A1", "ADDED LATER");
    // The first lookup ended with its block, and this one fills its table anew. `A1` sorts before
    // `K000`, hence row 0.
    SourceKeyLookup again(s);
    EXPECT_EQ(again.rowCount(), 151);
    EXPECT_EQ(again.key(0), "A1");
}

TEST_P(SourceKeyLookupTest, BrowseDataIsForTheSupportLoginInDebugModeAndReadOnly) {
    addKey("AB", "FIRST");
    struct Case {
        const char* name;
        const char* login;
        bool debug;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"QX in debug mode", "QX", true, true},
        {"QX without debug mode", "QX", false, false},
        {"another login in debug mode", "SUP", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        s.login.lastid = c.login;
        s.login.debugmode = c.debug;
        SourceKeyLookup lookup(s);
        EXPECT_EQ(lookup.browseVisible(), c.visible);
        // browseData() is called in the hidden cases too, but there no form is announced and no
        // message may follow.
        if (c.visible) {
            screens().expectForm<SourceKeyBrowse>([&](SourceKeyBrowse& browse) {
                EXPECT_TRUE(browse.readOnly());
                EXPECT_EQ(browse.rowCount(), 1u);
                EXPECT_EQ(browse.cell(0, 0), "AB");
                // The refused edit is checked again below in the work table, where the key must
                // still be `AB`.
                EXPECT_FALSE(browse.edit(0, 0, "ZZ"));
                browse.exit();
            });
        }
        lookup.browseData();
        finish();
        EXPECT_EQ(messages(), std::vector<std::string>{});
        platform::Table* work = s.area(kSourceKeyLookupTable);
        ASSERT_NE(work, nullptr);
        work->goTop();
        EXPECT_EQ(platform::rtrim(work->get("advert").text()), "AB");
    }
}

// The lookup only reads the data set: another workstation holding a write on `adverts` (an
// add between its check and its append) neither stops it nor is waited for.
TEST_P(SourceKeyLookupTest, TheFillTakesNoWriteLockOfTheDataSet) {
    addKey("AB", "FIRST");
    core::Session& s = begin();
    // A second handle on the same table, under another alias, plays the other workstation.
    auto other = data().open(*m_registry.find("adverts"), "adverts_other");
    // Held from here to commit(), so the whole fill runs while the write is open.
    platform::SerialWrite write(*other);
    // A steady clock does not jump with the system time. It starts after the write is taken, so
    // the two seconds cover just the fill and the reading of the rows.
    const auto start = std::chrono::steady_clock::now();
    SourceKeyLookup lookup(s);
    EXPECT_EQ(keys(lookup), std::vector<std::string>{"AB"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    write.commit();
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeyLookupTest);

}  // namespace
}  // namespace quorvane::marketing
