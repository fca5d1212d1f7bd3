/*
 * Calls the tickler pop-up with a mode and the name of the calling program, and checks whether a
 * list opens, under which range and with which records in order. One table covers modes and
 * preferences. The other tests cover wrong arguments, a user without a `logins` row, the caller's
 * work area, and the ways in by hot key and module name. Each test stores its rows, calls begin()
 * for a session as JOE, scripts the boxes and forms it expects, makes the call and ends with
 * finish().
 */
#include "marketing/tickler_popup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/table_open.h"
#include "marketing/ticklers.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "tickler_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;

class TicklerPopupTest : public testing::TicklerTest {
protected:
    /// JOE's ticklers: two open ones due today, one open yesterday, one open next month,
    /// one completed today; and ANN's one open today.
    void addTheTicklers() {
        // Record ids run against the times of day: 1 is due at 16:00 and 2 at 09:00. The expected
        // order {3, 2, 1, 4} therefore proves sorting by date and time, not by id.
        addTickler(1, "JOE", kToday, "16:00:00");
        addTickler(2, "JOE", kToday, "09:00:00");
        addTickler(3, "JOE", Date(2024, 3, 4), "09:00:00");
        addTickler(4, "JOE", Date(2024, 4, 5), "09:00:00");
        addTickler(5, "JOE", kToday, "10:00:00", true);
        addTickler(6, "ANN", kToday, "11:00:00");
    }
};

// `range` and `shown` are compared inside the list's callback, so they count only where `opens` is
// true and are left empty elsewhere.
struct ModeCase {
    const char* name;
    bool atLogin;                                   // tick_pop_b
    bool whileRunning;                              // tick_pop_r
    enum Rows { None, All, OverdueAndLater } rows;  // addTheTicklers(), or only overdue and future
    const char* mode;
    bool opens;
    core::ReportRange range;
    std::vector<int64_t> shown;
};

// BEGIN follows `tick_pop_b` and opens only when an open tickler is due today, listing just those.
// RUNNING follows `tick_pop_r` and opens for any open tickler, overdue or later ones included,
// although its range reads Today. ALT-T opens with both preferences off and even with nothing to
// list.
const ModeCase kModeCases[] = {
    {"BeginShowsTodaysOpenOnes",
     true,
     false,
     ModeCase::All,
     "BEGIN",
     true,
     core::ReportRange::Today,
     {2, 1}},
    {"BeginWithoutThePreference", false, true, ModeCase::All, "BEGIN", false, {}, {}},
    {"BeginWithNoneDueToday", true, true, ModeCase::None, "BEGIN", false, {}, {}},
    {"BeginWithOnlyOverdueOrLaterOnes",
     true,
     true,
     ModeCase::OverdueAndLater,
     "BEGIN",
     false,
     {},
     {}},
    {"RunningShowsOverdueAndLaterOnes",
     true,
     true,
     ModeCase::OverdueAndLater,
     "RUNNING",
     true,
     core::ReportRange::Today,
     {3, 4}},
    {"RunningShowsEveryOpenOneUnderToday",
     false,
     true,
     ModeCase::All,
     "RUNNING",
     true,
     core::ReportRange::Today,
     {3, 2, 1, 4}},
    {"RunningWithoutThePreference", true, false, ModeCase::All, "RUNNING", false, {}, {}},
    {"RunningWithNoOpenOnes", true, true, ModeCase::None, "RUNNING", false, {}, {}},
    {"AltTShowsEveryOpenOneUnderAll",
     false,
     false,
     ModeCase::All,
     "ALT-T",
     true,
     core::ReportRange::All,
     {3, 2, 1, 4}},
    {"AltTOpensAnEmptyList",
     false,
     false,
     ModeCase::None,
     "ALT-T",
     true,
     core::ReportRange::All,
     {}},
    {"ModesAreCapitals", true, true, ModeCase::All, "running", false, {}, {}},
};

TEST_P(TicklerPopupTest, ModesAndPreferences) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.name);
        // Each pass writes the same record ids and the same login again, so both tables are
        // emptied first.
        emptyTable("ticklers");
        emptyTables(store().installation(), {"logins"});
        addUser("JOE", c.atLogin, c.whileRunning);
        if (c.rows == ModeCase::All) {
            addTheTicklers();
        } else if (c.rows == ModeCase::OverdueAndLater) {
            addTickler(3, "JOE", Date(2024, 3, 4), "09:00:00");
            addTickler(4, "JOE", Date(2024, 4, 5), "09:00:00");
            // A completed tickler due today is added as well. It must neither open the BEGIN list
            // nor appear among the {3, 4} of RUNNING.
            addTickler(5, "JOE", kToday, "10:00:00", true);
        }
        core::Session& s = begin();
        // The checks in the callback run only if the list opens. This flag makes a list that never
        // came up fail the test.
        bool shown = false;
        if (c.opens) {
            screens().expectForm<TicklerList>([&](TicklerList& list) {
                shown = true;
                EXPECT_EQ(list.range(), c.range);
                EXPECT_EQ(ids(list.lines()), c.shown);
                list.exit();
            });
        }
        // Modes are matched by case, so the lower-case word is refused with a box that repeats it
        // as passed.
        if (std::string(c.mode) == "running") {
            ui().expectSystemBox(
                "Unrecognized parameter [PC_MODE]: running was passed to the "
                "CALL_TICKLERS_FORM program.",
                platform::BoxAnswer::Ok);
        }
        // True is expected in every case, also when no list opens or the mode is refused, so the
        // result says nothing about what was shown.
        EXPECT_TRUE(s.modules.run(s, "Call_Ticklers_Form", {Value(c.mode), Value("MAINLINE")}));
        EXPECT_EQ(shown, c.opens);
        EXPECT_EQ(screens().shown,
                  c.opens ? std::vector<std::string>{"ticklers"} : std::vector<std::string>{});
        finish();
    }
}

TEST_P(TicklerPopupTest, ArgumentErrorsAreToldAndChangeNothing) {
    // With both preferences on and open ticklers due today, only the arguments can keep the list
    // closed.
    addUser("JOE", true, true);
    addTheTicklers();
    const std::vector<std::string> before = stored();
    core::Session& s = begin();
    struct Case {
        std::vector<Value> arguments;
        std::string text;
    };
    // In order: no arguments, a number as mode, no program name, a date as program name, and an
    // unknown mode. The blanks around WEEKLY are gone in the message, so the mode is trimmed
    // before it is reported.
    const std::vector<Case> cases = {
        {{}, std::string(kNoPopupParameters)},
        {{Value(3), Value("MAINLINE")}, std::string(kBadPopupMode)},
        {{Value("BEGIN")}, std::string(kBadPopupProgram)},
        {{Value("BEGIN"), Value(Date(2024, 1, 1))}, std::string(kBadPopupProgram)},
        {{Value(" WEEKLY "), Value("MAINLINE")},
         "Unrecognized parameter [PC_MODE]: WEEKLY was passed to the CALL_TICKLERS_FORM program."},
    };
    for (const Case& c : cases) {
        ui().expectSystemBox(c.text, platform::BoxAnswer::Ok);
        Call_Ticklers_Form(s, c.arguments);
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(screens().shown, std::vector<std::string>{});
    finish();
}

TEST_P(TicklerPopupTest, AUserWithoutALoginsRowGetsNoListAndNoMessage) {
    // Only ANN gets a row, while the session runs as JOE. ALT-T, which needs no preference, stays
    // closed too, and NONSENSE brings no message, so a missing row ends the call before the mode
    // is complained about.
    addUser("ANN", true, true);
    addTheTicklers();
    core::Session& s = begin();
    for (const char* mode : {"BEGIN", "RUNNING", "ALT-T", "NONSENSE"}) {
        Call_Ticklers_Form(s, {Value(mode), Value("MAINLINE")});
    }
    EXPECT_EQ(ui().shown(), std::vector<platform::ShownEntry>{});
    EXPECT_EQ(screens().shown, std::vector<std::string>{});
    finish();
}

TEST_P(TicklerPopupTest, TheCallersTableOrderAndRowAreLeftAsTheyWere) {
    addUser("JOE", true, true);
    addTheTicklers();
    // Order 200 is appended last but sorts in the middle, so its record number and its place in
    // `ordernum` order differ.
    for (int64_t order : {300, 100, 200}) {
        appendRow(data(), "orders", {{"ordernum", Value(order)}, {"custnum", Value(order / 100)}});
    }
    core::Session& s = begin();
    core::OPENTABLE(s, "orders", s.dataSet.datadir, core::ModeClause::SHARED, "ordernum");
    s.select("orders");
    // The reference is used again after the pop-up closes, which relies on the `orders` area
    // staying open throughout.
    platform::Table& orders = *s.area("orders");
    ASSERT_TRUE(orders.seek(Value(int64_t{200}), platform::SeekMode::Exact));
    const int64_t recno = orders.recno();
    screens().expectForm<TicklerList>([](TicklerList& list) {
        // The list refilters, which moves no work area of the caller.
        list.chooseRange(core::ReportRange::LastMonth);
        list.exit();
    });
    Call_Ticklers_Form(s, {Value("RUNNING"), Value("ORDER1")});
    EXPECT_EQ(s.selected(), "orders");
    EXPECT_EQ(orders.order(), "ordernum");
    EXPECT_EQ(orders.recno(), recno);
    finish();
}

TEST_P(TicklerPopupTest, TheHotKeyAndTheCustomerScreensNameReachThePopup) {
    addUser("JOE", false, true);
    addTickler(4, "JOE", Date(2024, 4, 5), "09:00:00");
    core::Session& s = begin();
    app::bindStartupKeys(s);
    std::vector<std::string> locations;
    // Alt+F8 on the main loop, then the customer screen's own call by its lower-case name.
    for (int i = 0; i < 2; ++i) {
        // One expectation is queued for each of the two calls below, and both must find the same
        // list.
        screens().expectForm<TicklerList>([&](TicklerList& list) {
            EXPECT_EQ(list.range(), core::ReportRange::Today);
            EXPECT_EQ(ids(list.lines()), std::vector<int64_t>{4});
            list.exit();
        });
    }
    // The list comes up under Today, not All, so the hot key acts like RUNNING and obeys
    // `tick_pop_r`, unlike the ALT-T mode.
    EXPECT_TRUE(s.keys.trigger("ALT+F8"));
    // The module is found by its lower-case name here and as `Call_Ticklers_Form` in the mode
    // test, so lookup ignores case.
    EXPECT_TRUE(s.modules.has("call_ticklers_form"));
    EXPECT_TRUE(s.modules.run(s, "call_ticklers_form", {Value("RUNNING"), Value("custscreen")}));
    // With the preference cleared nothing opens.
    emptyTables(store().installation(), {"logins"});
    // The preference is changed while the session is open and takes effect on the next key press,
    // so it is read at each call and not kept from the start.
    addUser("JOE", true, false);
    // The key still reports true although no list opens, so the count of forms shown, still two,
    // is what proves it.
    EXPECT_TRUE(s.keys.trigger("ALT+F8"));
    EXPECT_EQ(screens().shown, (std::vector<std::string>{"ticklers", "ticklers"}));
    finish();
}

// GoogleTest runs TEST_P bodies only for suites that are instantiated, so a new suite needs a line
// like this.
QUORVANE_INSTANTIATE_ENGINES(TicklerPopupTest);

}  // namespace
}  // namespace quorvane::marketing
