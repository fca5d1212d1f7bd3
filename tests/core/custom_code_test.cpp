/*
 * Checks how a call of a numbered hook is routed to a client's own program. A program runs when
 * the map has an active row for the client and hook and the session holds a program registered
 * under the same client, hook and name; otherwise the call returns false and the caller takes its
 * standard step. The fixture writes the map rows, registers programs that record themselves in a
 * shared list and counts the standard steps, so a test can compare both outcomes. Rows and
 * registrations must be in place before the hook is called.
 */
#include "core/custom_code.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using core::Check_For_Custom_Code;
using core::Session;
using platform::Value;

// The same name finds the table in the registry, receives the rows and is looked up as a work area
// after a call.
constexpr const char* kMap = "custom_programs_map";

/// One row of `custom_programs_map`.
struct MapEntry {
    int clinum;
    int customId;
    bool active;
    // May hold a folder, an extension and capitals: c:\dravo\custom\SALTAX53.PRG still finds the
    // program registered as saltax53. An empty text runs nothing.
    std::string progcall;
};

/// One program built in: the client and hook it is registered for and its name.
struct Registration {
    int clientCode;
    int hook;
    std::string name;
};

/// One run of a client program as the program saw it.
struct ProgramRun {
    std::string name;
    std::vector<Value> arguments;
    // Taken when the program is entered, so it shows the work area the hook handed over, not the
    // one left behind afterwards.
    std::string selectedAtStart;
};

class CustomCodeTest : public InstallationTest {
protected:
    void addEntry(const MapEntry& entry) {
        appendRow(store().installation(), kMap,
                  {{"clinum", Value(entry.clinum)},
                   {"custom_id", Value(entry.customId)},
                   {"active", Value(entry.active)},
                   {"progcall", Value(entry.progcall)}});
    }
    void clearMap() {
        auto map = store().installation().open(*m_registry.find(kMap), kMap);
        // Goes back to the top after each deletion instead of stepping on. The loop ends because
        // goTop passes over deleted records and reaches the end of file once no live row is left.
        for (map->goTop(); !map->eof(); map->goTop()) {
            map->deleteRecord();
        }
    }
    /// Registers a program that records its runs in m_runs.
    void registerProgram(Session& session, const Registration& r) {
        // Registrations belong to one session, so a new session needs its own. The closure keeps a
        // copy of the name, because the Registration may be gone when the program runs, and writes
        // to this fixture, which must outlive the call.
        session.customPrograms.add(r.clientCode, r.hook, r.name,
                                   [this, name = r.name](Session& s, const std::vector<Value>& a) {
                                       m_runs.push_back({name, a, s.selected()});
                                   });
    }
    /// A replacing hook as its callers use it: the standard step only when no program ran.
    bool replacingHook(Session& session, int hook, int clientCode,
                       const std::vector<Value>& arguments = {}) {
        // The hook comes before the client here, while MapEntry and Registration put the client
        // first. Swapping the two numbers still compiles.
        bool ran = Check_For_Custom_Code(session, hook, clientCode, arguments);
        if (!ran) {
            ++m_standardSteps;
        }
        return ran;
    }

    // Filled by the programs that registerProgram creates, in the order they run.
    std::vector<ProgramRun> m_runs;
    // Counts the calls through replacingHook that returned false. Direct calls of
    // Check_For_Custom_Code leave it alone.
    int m_standardSteps = 0;
};

/// Which program, if any, one call of the hook runs, given the map and the programs built in.
struct RouteCase {
    const char* name;
    std::vector<MapEntry> entries;
    std::vector<Registration> registered;
    int hook;
    int clientCode;
    std::string runs;  // the program that runs; "" when the standard step runs
};

TEST_P(CustomCodeTest, RunsOnlyTheActiveRegisteredEntryOfTheClientAndHook) {
    // Each case varies one part of the match. In InactiveFirstEntryRunsNothing, client 53 and hook
    // 3 have an inactive row followed by an active one, and nothing runs: the first row for the
    // key decides, and the search does not go on to the second. In EntryOfAnotherClientNeverRuns
    // the program is registered for client 64, but the map has a row for 53 only, so registration
    // alone is not enough.
    const std::vector<RouteCase> cases = {
        {"ActiveEntryOfTheClient",
         {{53, 3, true, "saltax53"}},
         {{53, 3, "saltax53"}},
         3,
         53,
         "saltax53"},
        {"AnotherClientGetsTheStandardStep",
         {{53, 3, true, "saltax53"}},
         {{53, 3, "saltax53"}},
         3,
         0,
         ""},
        {"InactiveEntry", {{53, 3, false, "saltax53"}}, {{53, 3, "saltax53"}}, 3, 53, ""},
        {"AnotherHookOfTheClient", {{53, 3, true, "saltax53"}}, {{53, 3, "saltax53"}}, 4, 53, ""},
        {"EntryOfAnotherClientNeverRuns",
         {{53, 3, true, "saltax53"}},
         {{53, 3, "saltax53"}, {64, 3, "saltax53"}},
         3,
         64,
         ""},
        {"ProgramBuiltForAnotherClient",
         {{64, 3, true, "saltax53"}},
         {{53, 3, "saltax53"}},
         3,
         64,
         ""},
        {"ProgramBuiltForAnotherHook",
         {{53, 3, true, "saltax53"}},
         {{53, 5, "saltax53"}},
         3,
         53,
         ""},
        {"ProgramNotBuiltIn", {{53, 3, true, "notbuilt"}}, {{53, 3, "saltax53"}}, 3, 53, ""},
        {"EmptyProgcall", {{53, 3, true, ""}}, {{53, 3, "saltax53"}}, 3, 53, ""},
        {"ProgcallWithFolderAndExtension",
         {{53, 3, true, "c:\\dravo\\custom\\SALTAX53.PRG"}},
         {{53, 3, "saltax53"}},
         3,
         53,
         "saltax53"},
        {"FirstOfTwoEntriesForTheKey",
         {{53, 3, true, "first"}, {53, 3, true, "second"}},
         {{53, 3, "first"}, {53, 3, "second"}},
         3,
         53,
         "first"},
        {"InactiveFirstEntryRunsNothing",
         {{53, 3, false, "first"}, {53, 3, true, "second"}},
         {{53, 3, "first"}, {53, 3, "second"}},
         3,
         53,
         ""},
        {"HookOneRunsTheEntryOfTheClientOnly",
         {{53, 1, true, "after53"}, {64, 1, true, "after64"}},
         {{53, 1, "after53"}, {64, 1, "after64"}},
         1,
         64,
         "after64"},
        {"HookOneOfAClientWithoutEntry",
         {{53, 1, true, "after53"}, {64, 1, true, "after64"}},
         {{53, 1, "after53"}, {64, 1, "after64"}},
         1,
         0,
         ""},
    };
    // One installation serves all the cases; what differs between them is reset inside the loop.
    createInstallation();
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearMap();
        for (const MapEntry& e : c.entries) {
            addEntry(e);
        }
        // A fresh session starts without the programs of the case before, which could otherwise
        // answer for a key that this case leaves unregistered.
        SessionRig& rig = newSession();
        for (const Registration& r : c.registered) {
            registerProgram(*rig.session, r);
        }
        m_runs.clear();
        m_standardSteps = 0;

        EXPECT_EQ(replacingHook(*rig.session, c.hook, c.clientCode), !c.runs.empty());

        // Must be fatal, since the lines below index the first run. A failure here ends the whole
        // test, so the cases after it are not tried.
        ASSERT_EQ(m_runs.size(), c.runs.empty() ? 0u : 1u);
        if (!c.runs.empty()) {
            EXPECT_EQ(m_runs[0].name, c.runs);
            EXPECT_EQ(m_runs[0].arguments.size(), 0u);
        }
        EXPECT_EQ(m_standardSteps, c.runs.empty() ? 1 : 0);
        // Falling back to the standard step is silent, even when the row names a program that is
        // not built in.
        EXPECT_EQ(rig.ui.shown().size(), 0u);
        // The map must not stay open as a work area, whether or not a program ran.
        EXPECT_EQ(rig.session->area(kMap), nullptr);
    }
}

// One map row and one session serve both calls, so the client code alone decides. The call for 53
// adds one run and the call for 0 adds one standard step.
TEST_P(CustomCodeTest, SalesTaxReportOfClient53IsReplacedAndClient0PrintsTheStandard) {
    createInstallation({"maindata"}, 53);
    addEntry({53, 3, true, "saltaxrp_53"});
    SessionRig& rig = newSession();
    registerProgram(*rig.session, {53, 3, "saltaxrp_53"});

    EXPECT_TRUE(replacingHook(*rig.session, 3, 53, {Value(2), Value("Detail")}));
    EXPECT_FALSE(replacingHook(*rig.session, 3, 0, {Value(2), Value("Detail")}));

    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].arguments, (std::vector<Value>{Value(2), Value("Detail")}));
    EXPECT_EQ(m_standardSteps, 1);
}

// Ten is the largest number of arguments accepted. The list mixes dates, texts, numbers, a logical
// and a decimal, and comparing whole vectors checks values and order together.
TEST_P(CustomCodeTest, PassesTenFurtherArgumentsInOrder) {
    createInstallation();
    addEntry({53, 4, true, "overdue53"});
    SessionRig& rig = newSession();
    registerProgram(*rig.session, {53, 4, "overdue53"});
    const std::vector<Value> arguments = {Value(platform::Date(2024, 1, 1)),
                                          Value(platform::Date(2024, 3, 31)),
                                          Value("All"),
                                          Value("All"),
                                          Value("First quarter"),
                                          Value(1),
                                          Value("PREVIEW"),
                                          Value(true),
                                          Value(platform::Decimal::parseOrThrow("12.50")),
                                          Value("tenth")};

    EXPECT_TRUE(Check_For_Custom_Code(*rig.session, 4, 53, arguments));

    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].arguments, arguments);
}

// Eleven is one above the limit. The row and the program both match, so the refusal comes from the
// count alone; it shows a message and returns false.
TEST_P(CustomCodeTest, MoreThanTenFurtherArgumentsAreRefused) {
    createInstallation();
    addEntry({53, 4, true, "overdue53"});
    SessionRig& rig = newSession();
    registerProgram(*rig.session, {53, 4, "overdue53"});

    EXPECT_FALSE(Check_For_Custom_Code(*rig.session, 4, 53, std::vector<Value>(11, Value(1))));

    EXPECT_EQ(m_runs.size(), 0u);
    EXPECT_EQ(rig.ui.lastMessage(), "Too many parameters passed to Check_For_Custom_Code");
}

// Does not create the installation. A registered program is not enough without the map, and its
// absence is no error for the user: the call returns false and shows no message.
TEST_P(CustomCodeTest, WithoutTheMapTheStandardStepRuns) {
    SessionRig& rig = newSession();
    registerProgram(*rig.session, {53, 3, "saltax53"});

    EXPECT_FALSE(replacingHook(*rig.session, 3, 53));

    EXPECT_EQ(m_runs.size(), 0u);
    EXPECT_EQ(m_standardSteps, 1);
    EXPECT_EQ(rig.ui.shown().size(), 0u);
}

TEST_P(CustomCodeTest, ProgramStartsInTheCallersWorkAreaAndTheMapIsClosedAfter) {
    createInstallation();
    addEntry({53, 17, true, "count53"});
    SessionRig& rig = newSession();
    Session& s = *rig.session;
    registerProgram(s, {53, 17, "count53"});
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    // A caller that had the map open itself still finds it closed afterwards.
    ASSERT_EQ(core::Opendbf(s, kMap, s.dataSet.originaldir), 0);
    // Fixes the caller's work area after both tables are open, whichever area the opens left
    // selected.
    s.select("cfg");

    EXPECT_TRUE(Check_For_Custom_Code(s, 17, 53));

    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0].selectedAtStart, "cfg");
    EXPECT_EQ(s.selected(), "cfg");
    EXPECT_EQ(s.area(kMap), nullptr);
    // Closing the map must leave the caller's other tables open.
    EXPECT_NE(s.area("cfg"), nullptr);
}

TEST_P(CustomCodeTest, AProgramThatFailsStillLeavesTheMapClosed) {
    createInstallation();
    addEntry({53, 9, true, "usage53"});
    SessionRig& rig = newSession();
    Session& s = *rig.session;
    s.customPrograms.add(53, 9, "usage53", [](Session& session, const std::vector<Value>&) {
        // Moves the selection away before failing, so the check for cfg below proves that the hook
        // puts it back while the exception passes through.
        session.select("elsewhere");
        throw std::runtime_error("client program failed");
    });
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    s.select("cfg");

    // The exception must reach the caller; a swallowed one would look like an ordinary return.
    EXPECT_THROW((void)Check_For_Custom_Code(s, 9, 53), std::runtime_error);

    EXPECT_EQ(s.selected(), "cfg");
    EXPECT_EQ(s.area(kMap), nullptr);
}

QUORVANE_INSTANTIATE_ENGINES(CustomCodeTest);

// Works on the registry by itself, without session or store. Client and hook must both match:
// after adding 53 and 7, the neighbouring hooks 6 and 8 are not served, nor are clients 0 and 62,
// so client 0 is no wildcard.
TEST(CustomProgramsTest, ServesOnlyTheClientsAndHooksAProgramIsRegisteredFor) {
    core::CustomPrograms programs;
    EXPECT_FALSE(programs.serves(53, 7));
    programs.add(53, 7, "rowwriter", [](core::Session&, const std::vector<platform::Value>&) {});
    EXPECT_TRUE(programs.serves(53, 7));
    EXPECT_FALSE(programs.serves(53, 6));
    EXPECT_FALSE(programs.serves(53, 8));
    EXPECT_FALSE(programs.serves(0, 7));
    EXPECT_FALSE(programs.serves(62, 7));
}

}  // namespace
}  // namespace quorvane::testing
