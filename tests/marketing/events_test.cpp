/*
 * Checks the event list and the event add/edit screen against a database, from the text of one
 * line up to the modules that open the screens. The fixture reads `events` and `evrules` back
 * through tables of its own, so a test compares what was saved and not what a screen holds in
 * memory. Each parameterised test first calls begin() for a session, adds any rows it needs and
 * then drives the screen through its public methods. Yes/no answers and nested screens are
 * scripted, and the script has to be in place before the call that uses it.
 */
#include "marketing/events.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_selection_fixture.h"
#include "platform/store/connection.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::marketing {
namespace {

using platform::MessageKind;
using platform::Value;
using Lines = std::vector<std::string>;

// One case for eventLine; `name` only labels a failure and plays no part in the line.
struct LineCase {
    const char* name;
    int64_t eventnum;
    const char* eventname;
    bool active;
    const char* expected;
};

// The number is right-aligned in 5 places, followed by 7 blanks, the name padded or cut to 25, 2
// blanks and a three-character answer. The long name has 35 characters, so it stops after the
// first "t" of "twenty-five".
TEST(EventLine, NumberNameAndActiveInTheirColumns) {
    const LineCase cases[] = {
        {"ShortName", 7, "Spring", true, "    7       Spring                     Yes"},
        {"LongNameCut", 12345, "A name much longer than twenty-five", false,
         "12345       A name much longer than t  No "},
    };
    // An empty name still fills its column, so the gap before the answer is 7 + 25 + 2 = 34
    // blanks.
    EXPECT_EQ(eventLine(1, "", false), "    1" + std::string(7 + 25 + 2, ' ') + "No ");
    for (const LineCase& c : cases) {
        EXPECT_EQ(eventLine(c.eventnum, c.eventname, c.active), c.expected) << c.name;
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments, because the preprocessor groups by parentheses and not by braces.
    EXPECT_EQ((EventRuleRow{1, "NY customers", true}.line()), "NY customers   Yes");
    EXPECT_EQ((EventRuleRow{1, "NY customers", false}.line()), "NY customers   No ");
}

// Keeps no fields of its own. The readers open their table anew on each call, so a test can call
// them both before and after a save.
class EventsTest : public EventSelectionTest {
protected:
    /// The stored events as "number|name|active|table|column", in number order.
    Lines storedEvents() {
        auto table = data().open(*m_registry.find("events"), "events_read");
        // The order has to be set before goTop, which then lands on the lowest number. An empty
        // table is at its end at once and gives an empty list.
        EXPECT_TRUE(table->setOrder("eventnum"));
        Lines out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(std::to_string(table->get("eventnum").integer()) + "|" +
                          table->get("eventname").text() + "|" +
                          (table->get("active").logical() ? "T" : "F") + "|" +
                          table->get("datetable").text() + "|" + table->get("datecolumn").text());
        }
        return out;
    }

    /// The stored rules as "event:rule", in table order.
    Lines storedRules() {
        // No order is set here, so rules rewritten by a save can show up behind rows that were
        // left alone; the edit test's expected list depends on that.
        auto table = data().open(*m_registry.find("evrules"), "evrules_read");
        Lines out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(std::to_string(table->get("eventnum").integer()) + ":" +
                          std::to_string(table->get("optnum").integer()));
        }
        return out;
    }

    // Gives one flag per offered rule by position, not by rule number: in these tests rule 1 is at
    // index 0 and rule 5 at index 4.
    static std::vector<bool> selected(const EventAddEdit& screen) {
        std::vector<bool> out;
        for (const EventRuleRow& row : screen.rules()) {
            out.push_back(row.selected);
        }
        return out;
    }

    Lines messages() const { return m_rig->ui.messages(MessageKind::Message); }

    /// Makes every write of the rule number `optnum` into `evrules` fail in the engine.
    void refuseRule(int64_t optnum) {
        platform::Database& db = data();
        // The statement goes straight to the connection, past the table layer, so it needs the
        // physical table name with its `__all` suffix.
        const std::string physical = db.physicalName(*m_registry.find("evrules")) + "__all";
        const std::string number = std::to_string(optnum);
        if (engine() == platform::Engine::Postgres) {
            // Postgres checks the stored rows when a constraint is added, so this must run before
            // a row with that rule number exists.
            db.connection().exec("ALTER TABLE " + db.qualified(physical) +
                                 " ADD CONSTRAINT refused_rule CHECK (optnum <> " + number + ")");
            return;
        }
        // The schema prefix comes with one closing character, dropped here to leave the bare
        // schema. SQLite takes the schema on the trigger's name, while the table after ON is named
        // without it.
        std::string schema = db.qualified("");
        schema.pop_back();
        // ABORT undoes the failing insert but leaves the surrounding transaction open, so taking
        // back the earlier writes remains the save's own job.
        db.connection().exec("CREATE TRIGGER " + schema + ".refused_rule BEFORE INSERT ON " +
                             physical + " WHEN NEW.optnum = " + number +
                             " BEGIN SELECT RAISE(ABORT, 'refused rule'); END");
    }
};

TEST_P(EventsTest, TheListShowsEveryEventInNumberOrder) {
    core::Session& session = begin();
    addEvent(20, "", "", {});
    addEvent(3, "ORDERS", "odr_date", {1});
    // Event 9 is written directly so that it can be inactive; it still gets a line. The rows go in
    // as 20, 3, 9 and must come out as 3, 9, 20.
    appendRow(data(), "events",
              {{"eventnum", Value(int64_t{9})},
               {"eventname", Value("Sleeping")},
               {"active", Value(false)}});
    EventsList list(session);
    list.load();
    Lines lines;
    for (const EventRow& row : list.rows()) {
        lines.push_back(row.line);
    }
    EXPECT_EQ(lines, (Lines{"    3       Event 3                    Yes",
                            "    9       Sleeping                   No ",
                            "   20       Event 20                   Yes"}));
}

TEST_P(EventsTest, AddRefusesAMissingNameOrDateParameterThenSavesWithADrawnNumber) {
    core::Session& session = begin();
    EventAddEdit screen(session, true);
    screen.open();
    // The number stays 0 until a save succeeds; only then is one drawn.
    EXPECT_EQ(screen.eventnum(), 0);
    EXPECT_TRUE(screen.active());
    EXPECT_EQ(screen.dateParameters(), (Lines{"Order Date", "Customer Entry Date", "Bad Column"}));
    ASSERT_EQ(screen.rules().size(), 5u);
    EXPECT_EQ(selected(screen), (std::vector<bool>(5, false)));

    // A name of blanks counts as missing. The name is checked before the date parameter, so each
    // refusal gives one message and moves the focus to one field.
    screen.setEventname("   ");
    EXPECT_FALSE(screen.ok());
    EXPECT_EQ(screen.focus(), EventFocus::Name);
    screen.setEventname("Spring mailing");
    EXPECT_FALSE(screen.ok());
    EXPECT_EQ(screen.focus(), EventFocus::DateParameter);
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(messages(),
              (Lines{std::string(kNoEventNameText), std::string(kNoDateParameterText)}));
    EXPECT_EQ(storedEvents(), Lines{});

    screen.setDateParameter("Customer Entry Date");
    // Indexes 3 and 0 select rules 4 and 1, while index 1 is toggled twice and ends unselected.
    // The stored rows follow the list's order, not the order of the toggles.
    screen.toggleRule(3);
    screen.toggleRule(0);
    screen.toggleRule(1);
    screen.toggleRule(1);
    EXPECT_TRUE(screen.ok());
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(screen.eventnum(), 1);
    EXPECT_EQ(storedEvents(), (Lines{"1|Spring mailing|T|CUST|entdate"}));
    EXPECT_EQ(storedRules(), (Lines{"1:1", "1:4"}));
}

TEST_P(EventsTest, EditLoadsTheEventAndReplacesItsRulesWhole) {
    core::Session& session = begin();
    // Event 5 is the bystander: its row and its rule must come through the save of event 4
    // unchanged.
    addEvent(4, "ORDERS", "odr_date", {3, 99, 1});
    addEvent(5, "", "", {2});
    EventAddEdit screen(session, false, 4);
    screen.open();
    EXPECT_EQ(screen.eventname(), "Event 4");
    EXPECT_EQ(screen.dateParameter(), "Order Date");
    // Rule 99 has no `evopts` row: it is passed over here and dropped by the save.
    EXPECT_EQ(selected(screen), (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(messages(), Lines{});
    // Index 0 drops rule 1 and index 4 adds rule 5, which leaves 3 and 5. The old rows of event 4
    // are replaced, so the new ones follow event 5's row in table order.
    screen.toggleRule(0);
    screen.toggleRule(4);
    screen.setActive(false);
    screen.setEventname("Renamed");
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(storedEvents(), (Lines{"4|Renamed|F|ORDERS|odr_date", "5|Event 5|T||"}));
    EXPECT_EQ(storedRules(), (Lines{"5:2", "4:3", "4:5"}));
}

TEST_P(EventsTest, EditOfAnEventWhoseDateParameterIsGoneNeedsANewOne) {
    core::Session& session = begin();
    // No offered date parameter stands for `ship_date`, so opening the screen gives a message and
    // leaves the field empty instead of keeping the stored columns.
    addEvent(4, "ORDERS", "ship_date", {1});
    EventAddEdit screen(session, false, 4);
    screen.open();
    EXPECT_EQ(messages(), (Lines{std::string(kNoEvdtfldsText)}));
    EXPECT_EQ(screen.dateParameter(), "");
    EXPECT_FALSE(screen.ok());
    EXPECT_EQ(messages().back(), std::string(kNoDateParameterText));
    screen.setDateParameter("Order Date");
    EXPECT_TRUE(screen.ok());
    EXPECT_EQ(storedEvents(), (Lines{"4|Event 4|T|ORDERS|odr_date"}));
}

TEST_P(EventsTest, NoNumberGivesError901AndWritesNothing) {
    core::Session& session = begin();
    session.login.debugmode = true;
    // Answering No leaves the save without an event number. It is then refused with the screen
    // still open, and neither table gets a row.
    m_rig->ui.expectYesNo("Create one?", false);
    EventAddEdit screen(session, true);
    screen.open();
    screen.setEventname("Spring");
    screen.setDateParameter("Order Date");
    screen.toggleRule(0);
    EXPECT_FALSE(screen.ok());
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(messages().back(), std::string(kNoEventNumberText));
    EXPECT_EQ(storedEvents(), Lines{});
    EXPECT_EQ(storedRules(), Lines{});
}

TEST_P(EventsTest, ASaveFailingHalfWayLeavesTheEventAndItsRulesAsTheyWere) {
    core::Session& session = begin();
    addEvent(4, "ORDERS", "odr_date", {1, 2});
    // Comes after addEvent, whose rules 1 and 2 are still accepted, and before the save that tries
    // to add rule 5.
    refuseRule(5);
    EventAddEdit screen(session, false, 4);
    screen.open();
    screen.setEventname("Renamed");
    screen.toggleRule(4);  // rule 5: its row cannot be written
    EXPECT_FALSE(screen.ok());
    // The failure does not leave ok() as an exception: ok() returns false, and the exception is
    // held until rethrowPending() is called.
    EXPECT_THROW(screen.rethrowPending(), std::exception);
    EXPECT_EQ(storedEvents(), (Lines{"4|Event 4|T|ORDERS|odr_date"}));
    EXPECT_EQ(storedRules(), (Lines{"4:1", "4:2"}));
}

TEST_P(EventsTest, CancelWritesNothing) {
    core::Session& session = begin();
    EventAddEdit screen(session, true);
    screen.open();
    screen.setEventname("Never");
    screen.setDateParameter("Order Date");
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(storedEvents(), Lines{});
}

TEST_P(EventsTest, TheModulesRunTheListAndTheAddEditScreen) {
    core::Session& session = begin();
    EXPECT_TRUE(session.modules.has("events"));
    EXPECT_TRUE(session.modules.has("eventae"));
    addEvent(2, "", "", {});
    // The form scripts are used in the order they are queued: add() runs the first EventAddEdit
    // script and choose(0) the second, both while the list is still open. A failed ASSERT leaves
    // only its own lambda, not the test.
    m_rig->screens.expectForm<EventsList>([](EventsList& list) {
        ASSERT_EQ(list.rows().size(), 1u);
        list.add();
        ASSERT_EQ(list.rows().size(), 2u);
        EXPECT_EQ(list.rows()[1].line, "    3       Added                      Yes");
        list.choose(0);
        EXPECT_EQ(list.rows()[0].line, "    2       Event 2                    No ");
        list.closeScreen();
    });
    m_rig->screens.expectForm<EventAddEdit>([](EventAddEdit& screen) {
        EXPECT_TRUE(screen.adding());
        screen.setEventname("Added");
        screen.setDateParameter("Order Date");
        EXPECT_TRUE(screen.ok());
    });
    m_rig->screens.expectForm<EventAddEdit>([](EventAddEdit& screen) {
        EXPECT_FALSE(screen.adding());
        EXPECT_EQ(screen.eventnum(), 2);
        screen.setActive(false);
        screen.setDateParameter("Customer Entry Date");
        EXPECT_TRUE(screen.ok());
    });
    // The next number is seeded past the highest event number.
    EXPECT_TRUE(session.modules.run(session, "events", {}));
    EXPECT_TRUE(m_rig->screens.done());
    EXPECT_EQ(storedEvents(), (Lines{"2|Event 2|F|CUST|entdate", "3|Added|T|ORDERS|odr_date"}));
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so new tests in this
// suite need no line of their own here.
QUORVANE_INSTANTIATE_ENGINES(EventsTest);

}  // namespace
}  // namespace quorvane::marketing
