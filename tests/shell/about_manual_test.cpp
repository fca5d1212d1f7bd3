/*
 * Drives the about box, the manual viewer and the list-line formatter through a scripted screen
 * queue and a recording report sink. A test queues what it will do on a form with `expectForm`,
 * then calls the shell function that shows the form, so the queue has to be filled first. Values
 * are copied out of the form inside the step and compared afterwards. The table `manual` is filled
 * in a scrambled storage order, which makes record number, section number and list index differ.
 * The viewer's position lives in a session variable, so reopening within one session finds it
 * again.
 */
#include "shell/about_manual.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;
using shell::AboutBox;
using shell::ManualSection;
using shell::ManualViewer;

/// One section of the sample manual, in the order it is stored.
struct Section {
    int number;
    std::string title;
    std::string text;
};

// Stored out of order, so the list shows the tag's order and not the natural one.
const std::vector<Section> kSections = {
    {3, "Customers", "Finding and adding customers."},
    {1, "Getting Started", "Logging in.\rChoosing a data set."},
    {12, "Reports", "Printing the sales reports."},
    {2, "Orders", "Keying an order."},
    {5, "Shipping", "Shipping the orders of the day."},
};

class AboutManualTest : public InstallationTest {
protected:
    // The base set-up has to run first, because `createInstallation` and `store()` build on it.
    // The fixture ends with two `switches` rows, one for client code 7 and one for code 0.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"}, 7);
        setInstallationRow("switches", {{"client", Value("Harbour Seeds")}});
        // Row zero is what the about box falls back to when the session's code matches no row.
        appendRow(store().installation(), "switches",
                  {{"clinum", Value(0)}, {"client", Value("Standard Edition")}});
    }

    // Rows are appended in vector order, so the position in `kSections` gives the record number
    // that the position cases below depend on.
    void addSections(const std::vector<Section>& sections) {
        for (const Section& s : sections) {
            appendRow(store().installation(), "manual",
                      {{"number", Value(s.number)},
                       {"title", Value(s.title)},
                       {shell::kManualTextField, Value(s.text)}});
        }
    }

    /// Opens the viewer; `step` acts on it (Exit is pressed afterwards unless it closed).
    void openManual(SessionRig& rig, std::function<void(ManualViewer&)> step) {
        // `step` is captured by copy, so the queued handler does not depend on the parameter of
        // this call.
        rig.screens.expectForm<ManualViewer>([step](ManualViewer& viewer) {
            step(viewer);
            // A step may close the viewer itself, and then a second Exit must not be pressed.
            if (!viewer.closed()) {
                viewer.exit();
            }
        });
        shell::manual(*rig.session);
        EXPECT_TRUE(rig.screens.done());
    }

    /// The index the viewer shows as current when opened.
    std::optional<size_t> currentOnOpening(SessionRig& rig) {
        std::optional<size_t> current;
        // The result stays empty both when the viewer has no current section and when the step did
        // not run; `done()` in `openManual` tells the two apart.
        openManual(rig, [&](ManualViewer& viewer) { current = viewer.currentIndex(); });
        return current;
    }
};

// --- about box ------------------------------------------------------------------------------

TEST_P(AboutManualTest, AboutShowsTheClientAndTheVersions) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.startup.versioncode = 7;
    s.startup.dvp_version = "5.75.0005 [04-14-2005]";
    s.startup.gcversion = "Build 1.4.2";
    s.startup.betaversion = true;
    std::vector<std::string> lines;
    bool beta = false;
    rig.screens.expectForm<AboutBox>([&](AboutBox& box) {
        lines = {box.client(), box.clientLine(), box.versionLine(), box.buildLine()};
        beta = box.beta();
        box.ok();
    });
    shell::about(s);
    EXPECT_EQ(lines, (std::vector<std::string>{"Harbour Seeds", "Licensed to: Harbour Seeds",
                                               "Version 5.75.0005 [04-14-2005]", "Build 1.4.2"}));
    EXPECT_TRUE(beta);
    EXPECT_EQ(s.startup.versioncode, 7);
    EXPECT_EQ(rig.screens.shown, std::vector<std::string>{"about"});
}

// Code 41 has no `switches` row. The box shows the client of row 0, and the session's own
// `versioncode` is rewritten from 41 to 0.
TEST_P(AboutManualTest, ClientCodeWithoutRowShowsRowZeroAndBecomesZero) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.startup.versioncode = 41;
    std::string client;
    // Starts as a non-empty text, so the later check for an empty build line cannot pass without
    // the handler having run.
    std::string build = "unset";
    rig.screens.expectForm<AboutBox>([&](AboutBox& box) {
        client = box.client();
        build = box.buildLine();
        EXPECT_FALSE(box.beta());
        box.ok();
    });
    shell::about(s);
    EXPECT_EQ(client, "Standard Edition");
    EXPECT_EQ(build, "");
    EXPECT_EQ(s.startup.versioncode, 0);
}

TEST_P(AboutManualTest, AboutLeavesTheSelectedAreaAlone) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.startup.versioncode = 7;
    // `cfg` is opened and selected first, so that the area `switches`, which the about box needs,
    // is an additional one and the selection has something to lose.
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    s.select("cfg");
    rig.screens.expectForm<AboutBox>([](AboutBox& box) { box.ok(); });
    shell::about(s);
    EXPECT_EQ(s.selected(), "cfg");
    EXPECT_NE(s.area("switches"), nullptr);
}

// --- manual viewer --------------------------------------------------------------------------

struct LineCase {
    const char* name;
    int number;
    std::string title;
    std::string line;
};

// Pure formatting, so it needs neither an installation nor a session.
class ManualLineTest : public ::testing::TestWithParam<LineCase> {};

// The number is right-aligned in three columns in the list: 5 gets two blanks before it and 12
// gets one. The heading of an opened section is one column narrower, as in " 2. Orders".
TEST_P(ManualLineTest, FormatsTheNumberInTwoPlaces) {
    EXPECT_EQ(shell::manualLine(GetParam().number, GetParam().title), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ManualLineTest,
                         ::testing::Values(LineCase{"OneDigit", 5, "Shipping", "  5. Shipping"},
                                           LineCase{"TwoDigits", 12, "Reports", " 12. Reports"},
                                           LineCase{"Zero", 0, "Preface", "  0. Preface"},
                                           LineCase{"EmptyTitle", 7, "", "  7. "}),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             // The case name becomes part of the test name, for which GoogleTest
                             // accepts no blanks or punctuation.
                             return std::string(info.param.name);
                         });

TEST_P(AboutManualTest, ListsTheSectionsInNumberOrderAndStartsOnTheFirst) {
    addSections(kSections);
    SessionRig& rig = newSession();
    std::vector<std::string> lines;
    std::optional<size_t> current;
    openManual(rig, [&](ManualViewer& viewer) {
        for (const shell::ManualEntry& entry : viewer.entries()) {
            lines.push_back(entry.line);
        }
        current = viewer.currentIndex();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"  1. Getting Started", "  2. Orders",
                                               "  3. Customers", "  5. Shipping", " 12. Reports"}));
    EXPECT_EQ(current, std::optional<size_t>(0));
    // The launcher opened `manual` itself (the login menu runs it before any data set).
    ASSERT_NE(rig.session->area("manual"), nullptr);
    // The tag `number` gives the list its order; without it the rows would come as stored, 3, 1,
    // 12, 2, 5.
    EXPECT_EQ(rig.session->area("manual")->order(), "number");
}

TEST_P(AboutManualTest, ChoosingASectionShowsItsTextAndTheViewerStaysOpen) {
    addSections(kSections);
    SessionRig& rig = newSession();
    std::string heading;
    std::string text;
    bool stillOpen = false;
    rig.screens.expectForm<ManualViewer>([&](ManualViewer& viewer) {
        // The index counts from zero in list order, so 1 is section 2, "Orders". The section form
        // opens from inside `choose`, which is why its handler is queued second.
        viewer.choose(1);
        // Read once the section has been left again, which shows that closing it does not take the
        // viewer along.
        stillOpen = !viewer.closed();
        viewer.exit();
    });
    rig.screens.expectForm<ManualSection>([&](ManualSection& section) {
        heading = section.heading();
        text = section.text();
        section.exit();
    });
    shell::manual(*rig.session);
    EXPECT_EQ(heading, " 2. Orders");
    EXPECT_EQ(text, "Keying an order.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(rig.screens.shown, (std::vector<std::string>{"manual", "mancmts"}));
}

TEST_P(AboutManualTest, TheChosenSectionIsCurrentWhenReopened) {
    addSections(kSections);
    SessionRig& rig = newSession();
    rig.screens.expectForm<ManualViewer>([](ManualViewer& viewer) {
        // Index 3 is the fourth section by number, 5 "Shipping", although it is stored as record
        // 5.
        viewer.choose(3);
        viewer.exit();
    });
    rig.screens.expectForm<ManualSection>([](ManualSection& section) {
        EXPECT_EQ(section.title(), "Shipping");
        section.exit();
    });
    shell::manual(*rig.session);
    EXPECT_EQ(currentOnOpening(rig), std::optional<size_t>(3));
}

/// A remembered position, the section it makes current on opening and what an Exit right
/// after remembers.
struct PositionCase {
    const char* name;
    std::optional<int> remembered;  // none: nothing remembered yet
    std::optional<size_t> current;
    // A record number, or 0 and -1 for the places before the first and after the last record; not
    // a list index.
    int64_t kept;
};

TEST_P(AboutManualTest, RememberedPositionPlacesTheTable) {
    addSections(kSections);
    // Record 1 holds section 3, third by number, hence index 2. With nothing remembered, or with
    // record 9 out of range, the viewer starts on section 1, which is stored as record 2, so 2 is
    // kept.
    const std::vector<PositionCase> cases = {
        // Records 1 to 5 hold sections 3, 1, 12, 2 and 5.
        {"NothingRemembered", std::nullopt, 0, 2},
        {"BeforeTheFirst", 0, std::nullopt, 0},
        {"AfterTheLast", -1, std::nullopt, -1},
        {"RecordOne", 1, 2, 1},
        {"RecordFive", 5, 3, 5},
        {"PastTheLastRecord", 9, 0, 2},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, since the position would otherwise carry over from the case
        // before.
        SessionRig& rig = newSession();
        if (c.remembered) {
            rig.session->setMemvar(shell::kManualPositionVariable, Value(*c.remembered));
        }
        EXPECT_EQ(currentOnOpening(rig), c.current);
        const Value* kept = rig.session->memvar(shell::kManualPositionVariable);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->integer(), c.kept);
    }
}

TEST_P(AboutManualTest, OpeningLeavesOtherTablesWhereTheyStood) {
    addSections(kSections);
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    core::OPENTABLE(s, "switches", s.dataSet.originaldir, core::ModeClause::SHARED, "clinum");
    platform::Table& switches = *s.area("switches");
    // Moves away from where opening left the table, so a stray reposition would show.
    switches.goBottom();
    const int64_t recno = switches.recno();
    s.select("switches");
    // Index 99 lies beyond the five entries. No section form is queued, so the choice has to pass
    // without opening one.
    openManual(rig, [](ManualViewer& viewer) { viewer.choose(99); });
    EXPECT_EQ(switches.recno(), recno);
    EXPECT_EQ(s.selected(), "switches");
}

TEST_P(AboutManualTest, PrintRunsTheManualReportOverEveryRowToThePrinter) {
    addSections(kSections);
    SessionRig& rig = newSession();
    std::optional<size_t> afterPrint;
    openManual(rig, [&](ManualViewer& viewer) {
        // Selecting makes the entry current without opening its section, unlike `choose`.
        viewer.select(2);
        viewer.print();
        afterPrint = viewer.currentIndex();
    });
    ASSERT_EQ(rig.reports.requests().size(), 1u);
    const platform::RecordedReport& report = rig.reports.requests()[0];
    EXPECT_EQ(report.layout, "manual");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDefault);
    std::vector<int64_t> numbers;
    for (const platform::Record& row : report.records) {
        numbers.push_back(row.get("number").integer());
    }
    EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3, 5, 12}));
    // Section 12 sorts last, so it is the fifth record printed although it is stored third.
    EXPECT_EQ(report.records[4].get(shell::kManualTextField).text(), "Printing the sales reports.");
    // The report covers five rows, yet the viewer must stand on the entry it had before printing.
    EXPECT_EQ(afterPrint, std::optional<size_t>(2));
    EXPECT_TRUE(rig.context->reportLayouts().contains("manual"));
}

TEST_P(AboutManualTest, EmptyManualListsNothingChoosesNothingAndPrintsAnEmptyReport) {
    SessionRig& rig = newSession();
    // Both start values are wrong on purpose for an empty manual, so the checks fail if the viewer
    // does not set them.
    size_t count = 99;
    std::optional<size_t> current = 0;
    openManual(rig, [&](ManualViewer& viewer) {
        count = viewer.entries().size();
        current = viewer.currentIndex();
        // Even index 0 is out of range here; the list of shown screens confirms that no section
        // opened.
        viewer.choose(0);
        viewer.print();
    });
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(current, std::nullopt);
    EXPECT_EQ(rig.screens.shown, std::vector<std::string>{"manual"});
    ASSERT_EQ(rig.reports.requests().size(), 1u);
    EXPECT_EQ(rig.reports.requests()[0].layout, "manual");
    EXPECT_TRUE(rig.reports.requests()[0].records.empty());
}

TEST_P(AboutManualTest, HelpMenusReachBothDialogsThroughTheModules) {
    addSections(kSections);
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    shell::registerAboutAndManual(s.modules);
    rig.screens.expectForm<AboutBox>([](AboutBox& box) { box.ok(); });
    rig.screens.expectForm<ManualViewer>([](ManualViewer& viewer) { viewer.exit(); });
    EXPECT_TRUE(s.modules.run(s, "about"));
    // The capitals check that module names are found regardless of case; the screen still reports
    // itself as "manual".
    EXPECT_TRUE(s.modules.run(s, "MANUAL"));
    EXPECT_EQ(rig.screens.shown, (std::vector<std::string>{"about", "manual"}));
    EXPECT_TRUE(rig.screens.done());
}

// The `TEST_P` bodies above run only for the parameters instantiated here; `ManualLineTest` has
// its own list.
QUORVANE_INSTANTIATE_ENGINES(AboutManualTest);

}  // namespace
}  // namespace quorvane::testing
