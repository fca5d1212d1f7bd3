/*
 * Checks the settings panel against scripted user answers and real tables, in both its full and
 * its compact form. A test builds a session with `start()`, registers fake modules or scripts the
 * expected boxes and forms, then makes a `SettingsPanel` and presses buttons by name. The results
 * are read from what the fakes recorded, from the panel's state and from the tables. Scripting has
 * to come before the press, because modules and forms run inside it. Rows meant for a session are
 * mostly written before `start()`, and the tables of buttons, rules and expected outcomes drive
 * loops that make a new session per row.
 */
#include "shell/settings_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/table_grid.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/panel_test_support.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using core::TableGrid;
using platform::ShownKind;
using platform::Value;
using testing::SessionRig;

/// Who is logged in and what the installation says, for one panel.
struct PanelSetup {
    // `start()` seeks this login in `logins`, so it has to be one that `SetUp()` adds: "JOE" or
    // "QX". The revision history rules expect "QX" to be treated differently from "JOE".
    std::string lastid = "JOE";
    // The flag held in the session. It is separate from `storedDebug`, which goes into the
    // `logins` row, so a test can set the two to opposite values and see which one survives.
    bool debug = false;
    bool supervisor = false;
    bool dashboard = false;
    bool notitles = false;
    bool storedDebug = false;  // logins.debugmode of the user
    // Written to `exp_sd_pro` in `switches`. The launcher test expects "E" to open the compact
    // form and an empty value the full one.
    std::string edition;
};

/// A module a button started: its name, its arguments and whether the panel was hidden.
struct Started {
    // Compared exactly as registered, so the mixed case of names such as "Coupon_Codes_Add_Edit"
    // matters in the expected values.
    std::string module;
    std::vector<Value> arguments;
    // Taken at the moment the module runs, not after the press. The panel is visible again once
    // `press()` returns, so a later look could not tell whether it had been hidden.
    bool panelHidden = false;

    // Lets whole vectors of starts be compared in one expectation, so an extra start, a wrong
    // argument or a panel left visible fails the same check.
    friend bool operator==(const Started&, const Started&) = default;
};

/// The buttons of the full panel in form order and the modules they start ("" for none or
/// for the panel's own steps).
const std::vector<std::pair<std::string, std::string>> kFullButtons = {
    {"cmdSourceKeys", "adverts"},
    {"cmdLogins", "logins"},
    {"cmdCountryCodes", "countrys"},
    {"cmdSalesTax", "salestax"},
    {"cmdOrderSources", "source"},
    {"cmdClubs", "orvlans"},
    {"cmdFileMaintenance", "filemtdr"},
    {"cmdMergePurge", ""},
    {"cmdCompanySetup", "miscsetg"},
    {"cmdCatalogs", "catalogs"},
    {"cmdDataSets", "datasel"},
    {"cmdArchiveData", "archive"},
    {"cmdShippingMethods", "shipmeth"},
    {"cmdEmailEvents", "events"},
    {"cmdEmailAdjustments", "email"},
    {"cmdTerms", "terms"},
    {"cmdCompletedOrderSetup", "setup"},
    {"cmdExit", ""},
    {"cmdDemographicOptions", "demographic_options"},
    {"cmdCustPurchTypes", "customer_purchase_types_display"},
    {"cmdNotUsed1", ""},
    {"cmdNotUsed2", ""},
    {"cmdNotUsed3", ""},
    {"cmdNotUsed4", ""},
    {"cmdCreateReportData", "copy_to_backup"},
    {"cmdCouponCodes", "Coupon_Codes_Add_Edit"},
    {"cmdDataUpdates", "Data_Evaluation_Menu"},
    {"cmdRevisionHistory", ""},
    {"cmdDashboard", "dashboard"},
};

// Buttons of `kFullButtons` that the compact form lacks. Taking these nine from the 29 leaves 20.
// On a compact panel, looking one up gives null and pressing it returns false, even for
// "cmdClubs", which starts a module on the full panel.
const std::vector<std::string> kNotOnCompact = {
    "cmdClubs",    "cmdDataSets", "cmdArchiveData",     "cmdNotUsed1", "cmdNotUsed2",
    "cmdNotUsed3", "cmdNotUsed4", "cmdRevisionHistory", "cmdDashboard"};

// Shared ground for the parameterized tests. `m_rig` points at the rig of the latest `start()`
// call, so scripted boxes and screens have to be set after that call; a loop that starts a new
// session must script them again.
class SettingsPanelTest : public testing::InstallationTest {
protected:
    // The installation has to exist before logins can be added to it. Both logins are needed
    // because `start()` expects an exact match on the user's `sales_id`.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("JOE", "*NONE*");
        addLogin("QX", "*NONE*");
    }

    /// A session as the main loop leaves it: `cfg`, `switches`, the user's `logins` row
    /// and the data set's `datacfg` current.
    core::Session& start(const PanelSetup& setup) {
        // Both installation rows are written before the session is made, so the tables it opens
        // below already hold the values of this setup.
        setInstallationRow("switches", {{"dashboard", Value(setup.dashboard)},
                                        {"exp_sd_pro", Value(setup.edition)}});
        setInstallationRow("cfg", {{"notitles", Value(setup.notitles)}});
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        s.login.lastid = setup.lastid;
        s.login.debugmode = setup.debug;
        s.login.g_is_supervisor = setup.supervisor;
        // Points the session at the same data set that `dataSet()` returns. Rows a test appends
        // through `dataSet()` are therefore the ones the panel finds.
        s.dataSet.datadir = s.dataSet.dataroot + "/maindata";
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        // Runs after `cfg` and `switches` have been opened, as it works on the session's open
        // tables.
        EXPECT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        // Leaves the user's row current in `logins`. The next line writes to that current row, so
        // a missed seek would put the stored debug flag on the wrong record.
        EXPECT_TRUE(s.area("logins")->seek(Value(setup.lastid), platform::SeekMode::Exact));
        s.area("logins")->replace("debugmode", Value(setup.storedDebug));
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        registerSettingsPanel(s.modules);
        return s;
    }

    // The name has to stay in step with the `datadir` set in `start()`, or test rows would land in
    // a data set the session does not use.
    platform::Database& dataSet() { return *store().dataSet("maindata"); }

    /// Fake modules for every name, recording each start.
    void recordModules(core::Session& s, const ButtonPanel*& panel) {
        // "Merge - Purge" has an empty module name in `kFullButtons` because the answers decide
        // which of these two it starts, so they are added by hand.
        std::vector<std::string> names = {"Customer_Duplicate_Check",
                                          "Customer_Duplicate_Check_Individual"};
        for (const auto& [button, module] : kFullButtons) {
            if (!module.empty()) {
                names.push_back(module);
            }
        }
        for (const std::string& name : names) {
            // The fake copies `name`, since the loop's string is gone when the module runs, but
            // refers to the caller's `panel` pointer. That lets a test register modules first and
            // set the pointer once the panel exists. The pointer variable has to live as long as
            // the modules can run; while it is null, `panelHidden` is recorded as false.
            s.modules.add(
                name, [this, name, &panel](core::Session&, const std::vector<Value>& arguments) {
                    m_started.push_back({name, arguments, panel != nullptr && panel->hidden()});
                });
        }
    }

    SessionRig* m_rig = nullptr;
    std::vector<Started> m_started;
};

// --- buttons and rules -------------------------------------------------------------------

TEST_P(SettingsPanelTest, FullAndCompactPanelsHoldTheirButtonsInFormOrder) {
    // Both forms are made from one session with the same setup, so differences in buttons, titles
    // and groups come from the constructor's second argument alone.
    core::Session& s = start({});
    const SettingsPanel full(s, false);
    const SettingsPanel compact(s, true);
    EXPECT_EQ(buttonNames(full), expectedButtonNames(kFullButtons, kNotOnCompact, false));
    EXPECT_EQ(buttonNames(compact), expectedButtonNames(kFullButtons, kNotOnCompact, true));
    EXPECT_EQ(full.title(), "Quorvane Settings");
    EXPECT_EQ(compact.title(), "Quorvane Express Settings");
    EXPECT_EQ(full.formName(), "settings");
    EXPECT_EQ(compact.formName(), "settings_express");
    EXPECT_EQ(full.groups(),
              (std::vector<std::string>{"Information Export", "Accounting", "Customer Data",
                                        "Miscellaneous", "Data Sets", "Order Entry", "Custom"}));
    EXPECT_EQ(compact.groups(),
              (std::vector<std::string>{"Information Export", "Accounting", "Customer Data",
                                        "Miscellaneous", "Order Entry"}));
    EXPECT_EQ(full.window().caption, "");
    EXPECT_EQ(full.window().background, "dravik_default_background_steel.jpg");
    EXPECT_EQ(full.window().icon, "dvp.ico");
    EXPECT_FALSE(full.window().toolTips);
    EXPECT_EQ(full.button("cmdExit")->picture, "exit.bmp");
    EXPECT_EQ(full.button("cmdCompletedOrderSetup")->caption, "'Completed Order' Setup");
    // These placeholders keep their place on the form: they are visible but greyed, unlike the
    // revision history button, which disappears when it does not apply.
    for (const char* name : {"cmdNotUsed1", "cmdNotUsed2", "cmdNotUsed3", "cmdNotUsed4"}) {
        EXPECT_EQ(full.button(name)->caption, "<Not Used>");
        EXPECT_FALSE(full.button(name)->enabled);
        EXPECT_TRUE(full.button(name)->visible);
    }
}

/// The buttons the user and the switches decide, for one setup.
struct RuleRow {
    const char* name;
    bool compact;
    PanelSetup setup;
    bool reportDataEnabled;
    bool revisionVisible;
    bool dashboardEnabled;
    const char* dashboardCaption;
};

// Report data follows the supervisor flag in both forms. Revision history needs "QX" and debug
// mode together: "QX" without debug fails, and so does "JOE" with debug, even as supervisor. The
// dashboard switch changes both the enabled state and the caption. In the compact rows the
// revision and dashboard columns are not compared, since those buttons are absent; "CompactPlain"
// turns on what would show them on the full form.
const std::vector<RuleRow> kRuleRows = {
    {"Plain", false, {}, false, false, false, "Not Used"},
    {"Supervisor", false, {.supervisor = true}, true, false, false, "Not Used"},
    {"SupportInDebug", false, {.lastid = "QX", .debug = true}, false, true, false, "Not Used"},
    {"SupportNotInDebug", false, {.lastid = "QX"}, false, false, false, "Not Used"},
    {"OtherInDebug", false, {.debug = true, .supervisor = true}, true, false, false, "Not Used"},
    {"Dashboard", false, {.dashboard = true}, false, false, true, "Dashboard"},
    {"CompactPlain",
     true,
     {.lastid = "QX", .debug = true, .dashboard = true},
     false,
     false,
     false,
     ""},
    {"CompactSupervisor", true, {.supervisor = true}, true, false, false, ""},
};

// A session is started per row because the panel takes its rules from the session when it is
// constructed. The row name is added to the trace, so a failure tells which setup broke.
TEST_P(SettingsPanelTest, SupervisorSupportLoginAndDashboardRules) {
    for (const RuleRow& row : kRuleRows) {
        SCOPED_TRACE(row.name);
        core::Session& s = start(row.setup);
        const SettingsPanel panel(s, row.compact);
        EXPECT_EQ(panel.button("cmdCreateReportData")->enabled, row.reportDataEnabled);
        EXPECT_TRUE(panel.button("cmdCreateReportData")->visible);
        if (row.compact) {
            EXPECT_EQ(panel.button("cmdRevisionHistory"), nullptr);
            EXPECT_EQ(panel.button("cmdDashboard"), nullptr);
        } else {
            EXPECT_EQ(panel.button("cmdRevisionHistory")->visible, row.revisionVisible);
            EXPECT_EQ(panel.button("cmdDashboard")->enabled, row.dashboardEnabled);
            EXPECT_EQ(panel.button("cmdDashboard")->caption, row.dashboardCaption);
        }
        // Only the revision history is ever hidden.
        for (const PanelButton& button : panel.buttons()) {
            if (button.name != "cmdRevisionHistory") {
                EXPECT_TRUE(button.visible) << button.name;
            }
        }
    }
}

// The switch and the supervisor flag are changed after construction, and `activate()` must not
// pick them up. What does happen on activation is the menu installation: two calls give a count of
// 2, and construction itself adds nothing.
TEST_P(SettingsPanelTest, SettingsAreReadOnceWhenThePanelIsMade) {
    core::Session& s = start({});
    SettingsPanel panel(s, false);
    s.area("switches")->replace("dashboard", Value(true));
    s.login.g_is_supervisor = true;
    panel.activate();
    EXPECT_FALSE(panel.button("cmdDashboard")->enabled);
    EXPECT_FALSE(panel.button("cmdCreateReportData")->enabled);
    EXPECT_EQ(panel.genmenuInstalls(), 1);
    panel.activate();
    EXPECT_EQ(panel.genmenuInstalls(), 2);
}

// Supervisor and dashboard are both switched on so that the two conditional buttons that start
// modules can be pressed as well.
TEST_P(SettingsPanelTest, EveryButtonHidesThePanelAndStartsItsModule) {
    core::Session& s = start({.supervisor = true, .dashboard = true});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    SettingsPanel panel(s, false);
    shown = &panel;
    // Rows with an empty module are passed over: they start nothing, or run steps that have tests
    // of their own. "cmdExit" in particular would close the panel that the remaining rows still
    // need.
    for (const auto& [name, module] : kFullButtons) {
        if (module.empty()) {
            continue;
        }
        SCOPED_TRACE(name);
        m_started.clear();
        EXPECT_TRUE(panel.press(name));
        // "datasel" is the one module here that gets an argument, a single false. The others have
        // to be started with an empty list.
        const std::vector<Value> arguments =
            module == "datasel" ? std::vector<Value>{Value(false)} : std::vector<Value>{};
        EXPECT_EQ(m_started, (std::vector<Started>{{module, arguments, true}}));
        EXPECT_FALSE(panel.hidden());
        EXPECT_FALSE(panel.closed());
    }
    // Of the 29 buttons, 7 have no module, which leaves 22 presses. The menu is installed once per
    // press, when the panel comes back, so adding or removing a button with a module changes this
    // number.
    EXPECT_EQ(panel.genmenuInstalls(), 22);
}

// `press()` returns false for a greyed button, for a hidden one such as the revision history for
// "JOE", and for one the form does not have. The fakes are registered for the modules in
// `kFullButtons`, so a start that slipped through would show up in `m_started`.
TEST_P(SettingsPanelTest, GreyedButtonsStartNothing) {
    core::Session& s = start({});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    SettingsPanel panel(s, false);
    shown = &panel;
    for (const char* name : {"cmdNotUsed1", "cmdNotUsed4", "cmdCreateReportData", "cmdDashboard",
                             "cmdRevisionHistory"}) {
        EXPECT_FALSE(panel.press(name)) << name;
    }
    EXPECT_TRUE(m_started.empty());
    SettingsPanel compact(s, true);
    for (const std::string& name : kNotOnCompact) {
        EXPECT_FALSE(compact.press(name)) << name;
    }
    EXPECT_TRUE(m_started.empty());
}

TEST_P(SettingsPanelTest, ThePanelStandsOverTheNewDataSetAfterDataSets) {
    core::Session& s = start({});
    s.modules.add("datasel", [](core::Session& session, const std::vector<Value>&) {
        session.closeAll();
        core::OPENTABLE(session, "logins", session.dataSet.originaldir, {}, "sales_id");
        EXPECT_TRUE(session.area("logins")->seek(Value("JOE"), platform::SeekMode::Exact));
    });
    SettingsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdDataSets"));
    EXPECT_FALSE(panel.closed());
    EXPECT_FALSE(panel.hidden());
    EXPECT_EQ(panel.genmenuInstalls(), 1);
    // Set to the opposite of the stored value, which `start({})` leaves false. Exit then turning
    // it false shows that the reopened `logins` row was read.
    s.login.debugmode = true;
    EXPECT_TRUE(panel.press("cmdExit"));
    EXPECT_FALSE(s.login.debugmode);
}

// --- leaving -----------------------------------------------------------------------------

TEST_P(SettingsPanelTest, ExitTakesTheStoredDebugModeTheCloseBoxDoesNot) {
    // The session flag starts as the opposite of the stored one, so keeping it and copying it give
    // different results. With stored false, the session goes from true to false on Exit; it is
    // then set to true again and stays true after the close box.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        core::Session& s = start({.debug = !stored, .storedDebug = stored});
        SettingsPanel panel(s, false);
        EXPECT_TRUE(panel.press("cmdExit"));
        EXPECT_TRUE(panel.closed());
        EXPECT_EQ(s.login.debugmode, stored);

        s.login.debugmode = !stored;
        // The first panel is already closed, so the close box needs a panel of its own.
        SettingsPanel boxed(s, false);
        boxed.closeBoxPressed();
        EXPECT_TRUE(boxed.closed());
        EXPECT_EQ(s.login.debugmode, !stored);
    }
}

// Goes through the registered "settings" module instead of constructing the panel, which covers
// the choice of form from the edition. The callback presses Exit because it runs while the form is
// shown.
TEST_P(SettingsPanelTest, LauncherOpensTheEditionsForm) {
    for (const char* edition : {"", "E"}) {
        SCOPED_TRACE(edition);
        core::Session& s = start({.edition = edition});
        const std::string form(std::string(edition) == "E" ? kSettingsPanelCompactForm
                                                           : kSettingsPanelForm);
        m_rig->screens.expectForm<SettingsPanel>(form, [&](SettingsPanel& panel) {
            EXPECT_EQ(panel.compact(), std::string(edition) == "E");
            EXPECT_TRUE(panel.press("cmdExit"));
        });
        EXPECT_TRUE(s.modules.run(s, "settings"));
        EXPECT_TRUE(m_rig->screens.done());
    }
}

// --- Merge - Purge -----------------------------------------------------------------------

/// One run of "Merge - Purge": the queue left by an earlier run, the answers, what starts
/// and the `processed` flags after.
struct MergeRow {
    const char* name;
    std::vector<bool> processed;  // the queue's rows
    bool individual;
    std::optional<bool> continueAnswer;  // the second question, when it is asked
    std::vector<Started> started;
    std::vector<bool> processedAfter;
};

// A yes to the individual question goes straight to its module, even with an unprocessed row
// waiting, and leaves the queue alone. An empty or fully processed queue brings no second question
// and passes false. With rows left, declining to continue marks them processed and passes false,
// so {false, true, false} becomes all true; continuing passes true and leaves the flags as they
// were.
const std::vector<MergeRow> kMergeRows = {
    {"Individual",
     {false},
     true,
     std::nullopt,
     {{"Customer_Duplicate_Check_Individual", {}, true}},
     {false}},
    {"NothingLeft",
     {true, true},
     false,
     std::nullopt,
     {{"Customer_Duplicate_Check", {Value(false)}, true}},
     {true, true}},
    {"EmptyQueue",
     {},
     false,
     std::nullopt,
     {{"Customer_Duplicate_Check", {Value(false)}, true}},
     {}},
    {"LeftAndNewSearch",
     {false, true, false},
     false,
     false,
     {{"Customer_Duplicate_Check", {Value(false)}, true}},
     {true, true, true}},
    {"LeftAndContinued",
     {false, true, false},
     false,
     true,
     {{"Customer_Duplicate_Check", {Value(true)}, true}},
     {false, true, false}},
};

// The queue is emptied and refilled per row, since the data set outlives the sessions and would
// otherwise carry rows from one case into the next.
TEST_P(SettingsPanelTest, MergePurgeAsksAndPassesTheContinuationFlag) {
    for (const MergeRow& row : kMergeRows) {
        SCOPED_TRACE(row.name);
        {
            auto queue = dataSet().open(*m_registry.find("potential_duplicates"), "pd");
            // Going back to the top after a deletion reaches the next remaining record, so the
            // loop ends when none is left.
            for (queue->goTop(); !queue->eof(); queue->goTop()) {
                queue->deleteRecord();
            }
        }
        for (size_t i = 0; i < row.processed.size(); ++i) {
            appendRow(dataSet(), "potential_duplicates",
                      {{"primecust", Value(static_cast<int>(i) + 1)},
                       {"processed", Value(static_cast<bool>(row.processed[i]))}});
        }
        core::Session& s = start({});
        const ButtonPanel* shown = nullptr;
        recordModules(s, shown);
        m_started.clear();
        SettingsPanel panel(s, false);
        shown = &panel;
        m_rig->ui.expectYesNo("Merge an individual record?", row.individual);
        // The second question is scripted just for the rows that should reach it. An expectation
        // still waiting at the end means a question was not asked.
        if (row.continueAnswer) {
            // Counts the false flags, as the question has to name that number: {false, true,
            // false} gives 2.
            const int64_t left = std::count(row.processed.begin(), row.processed.end(), false);
            m_rig->ui.expectYesNo(continueDedupQuestion(left), *row.continueAnswer);
        }
        EXPECT_TRUE(panel.press("cmdMergePurge"));
        EXPECT_EQ(m_started, row.started);
        EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
        EXPECT_TRUE(m_rig->ui.failures().empty());
        std::vector<bool> after;
        // The flags are read through a newly opened table, so the check sees what was stored and
        // not what the panel holds in memory.
        auto queue = dataSet().open(*m_registry.find("potential_duplicates"), "pd");
        for (queue->goTop(); !queue->eof(); queue->skip()) {
            after.push_back(queue->get("processed").logical());
        }
        EXPECT_EQ(after, row.processedAfter);
    }
}

// Needs no session or store, so it is a plain test that does not repeat per engine.
TEST(ContinueDedupQuestion, TextAndCount) {
    EXPECT_EQ(continueDedupQuestion(12),
              "There are 12 unprocessed records left over from a previous de-dup session.\n"
              "Do you wish to continue processing this previous session's list?");
}

// --- Cust Purch Types --------------------------------------------------------------------

/// The default row of `temp_cpt` for one `datacfg`.
struct DefaultRow {
    const char* name;
    bool useTypes;
    int defaultNumber;
    std::vector<std::string> expectedDefaults;  // c_default in purch_type order
};

// Expected values follow `purch_type` order, not type number: number 2 is "Catalog", the first
// row, and 5 is "Web", the third. Zero marks nothing although "Retail" has the number 0, and a
// number no type has leaves every row at "No". With `use_cpt_no` off, the number is ignored.
const std::vector<DefaultRow> kDefaultRows = {
    {"Used", true, 2, {"Yes", "No", "No", "No"}},
    {"UsedLaterRow", true, 5, {"No", "No", "Yes", "No"}},
    {"NotUsed", false, 2, {"No", "No", "No", "No"}},
    {"ZeroNeverDefault", true, 0, {"No", "No", "No", "No"}},
    {"NoSuchType", true, 9, {"No", "No", "No", "No"}},
};

// The work table is inspected from inside the fake display module, which is the point where the
// real display would take over. By then it has to be filled, ordered, selected and on its first
// row.
TEST_P(SettingsPanelTest, PurchaseTypesWorkTableAndItsDefaultRow) {
    // In purch_type order: "Catalog" (2), "Retail" (0), "Web" (5), "Wholesale" (1).
    const std::vector<std::tuple<int, const char*, bool>> types = {
        {5, "Web", true}, {0, "Retail", false}, {2, "Catalog", true}, {1, "Wholesale", false}};
    // The source rows are added once, ahead of the loop, because the cases differ just in
    // `datacfg`. The advert carries the type number ("SK5" for "Web"), which shows that a row's
    // values stay together when sorted.
    for (const auto& [number, name, setAdvert] : types) {
        appendRow(dataSet(), "customer_purchase_types",
                  {{"type_num", Value(number)},
                   {"purch_type", Value(name)},
                   {"advert", Value("SK" + std::to_string(number))},
                   {"set_advert", Value(setAdvert)}});
    }
    for (const DefaultRow& row : kDefaultRows) {
        SCOPED_TRACE(row.name);
        core::Session& s = start({});
        s.area("datacfg")->replace(
            {{"use_cpt_no", Value(row.useTypes)}, {"dft_cpt_no", Value(row.defaultNumber)}});
        std::vector<std::string> purchTypes;
        std::vector<std::string> setAdverts;
        std::vector<std::string> defaults;
        std::vector<std::string> adverts;
        std::string order;
        s.modules.add("customer_purchase_types_display",
                      [&](core::Session& session, const std::vector<Value>&) {
                          platform::Table* work = session.area("temp_cpt");
                          // A failed assertion here leaves the lambda, not the test. The vectors
                          // then stay empty and the comparisons after the press fail too.
                          ASSERT_NE(work, nullptr);
                          EXPECT_EQ(session.selected(), "temp_cpt");
                          order = work->order();
                          // The display starts on the first row.
                          EXPECT_EQ(platform::rtrim(work->get("purch_type").text()), "Catalog");
                          for (; !work->eof(); work->skip()) {
                              purchTypes.push_back(platform::rtrim(work->get("purch_type").text()));
                              adverts.push_back(platform::rtrim(work->get("advert").text()));
                              setAdverts.push_back(platform::rtrim(work->get("c_setadvrt").text()));
                              defaults.push_back(platform::rtrim(work->get("c_default").text()));
                          }
                      });
        SettingsPanel panel(s, false);
        EXPECT_TRUE(panel.press("cmdCustPurchTypes"));
        EXPECT_EQ(platform::lower(order), "purch_type");
        EXPECT_EQ(purchTypes, (std::vector<std::string>{"Catalog", "Retail", "Web", "Wholesale"}));
        EXPECT_EQ(adverts, (std::vector<std::string>{"SK2", "SK0", "SK5", "SK1"}));
        EXPECT_EQ(setAdverts, (std::vector<std::string>{"Yes", "No", "Yes", "No"}));
        EXPECT_EQ(defaults, row.expectedDefaults);
    }
}

TEST_P(SettingsPanelTest, PurchaseTypesAreReadAfreshOnEveryPress) {
    appendRow(dataSet(), "customer_purchase_types",
              {{"type_num", Value(1)}, {"purch_type", Value("Retail")}});
    core::Session& s = start({});
    std::vector<int64_t> counts;
    s.modules.add("customer_purchase_types_display",
                  [&](core::Session& session, const std::vector<Value>&) {
                      // Counted before the blank row is added, so the first run records 1, for
                      // "Retail".
                      counts.push_back(session.area("temp_cpt")->count());
                      // The display may leave its own changes in the work table.
                      (void)session.area("temp_cpt")->appendBlank();
                  });
    SettingsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdCustPurchTypes"));
    appendRow(dataSet(), "customer_purchase_types",
              {{"type_num", Value(2)}, {"purch_type", Value("Web")}});
    // The first press leaves this table open in the session, as `start()` does not open it. The
    // new row was appended through the store and not through this area, so the area is refreshed
    // before the second press.
    s.area("customer_purchase_types")->refresh();
    EXPECT_TRUE(panel.press("cmdCustPurchTypes"));
    EXPECT_EQ(counts, (std::vector<int64_t>{1, 2}));
}

// --- Demographic Options -----------------------------------------------------------------

TEST_P(SettingsPanelTest, DemographicOptionsAreCopiedIntoMemory) {
    {
        auto options = dataSet().open(*m_registry.find("demographic_options"), "d");
        options->goTop();
        // There may be no record yet, and `replace()` needs a current one to write to.
        if (options->eof()) {
            (void)options->appendBlank();
        }
        options->replace({{"caption1", Value("Genre")}, {"list1", Value("Jazz,Blues")}});
    }
    core::Session& s = start({});
    std::vector<std::string> seen;
    s.modules.add("demographic_options", [&](core::Session& session, const std::vector<Value>&) {
        for (const char* name : {"caption1", "list1", "caption2", "list6"}) {
            const Value* value = session.memvar(name);
            seen.push_back(value == nullptr ? "<none>" : platform::rtrim(value->text()));
        }
    });
    SettingsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdDemographicOptions"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Genre", "Jazz,Blues", "", ""}));
    EXPECT_EQ(s.selected(), "demographic_options");
}

TEST_P(SettingsPanelTest, AnEmptyDemographicTableGivesEmptyValues) {
    {
        auto options = dataSet().open(*m_registry.find("demographic_options"), "d");
        for (options->goTop(); !options->eof(); options->goTop()) {
            options->deleteRecord();
        }
    }
    core::Session& s = start({});
    // A value from earlier use. With no record to copy from, the press has to overwrite it with an
    // empty text instead of leaving it in place.
    s.setMemvar("caption1", Value("left over"));
    // This starting text keeps a module that never ran apart from one that saw an empty value.
    std::string seen = "<not run>";
    s.modules.add("demographic_options", [&](core::Session& session, const std::vector<Value>&) {
        const Value* value = session.memvar("caption1");
        seen = value == nullptr ? "<none>" : value->text();
    });
    SettingsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdDemographicOptions"));
    EXPECT_EQ(seen, "");
}

// --- revision history --------------------------------------------------------------------

TEST_P(SettingsPanelTest, RevisionHistoryIsShownAndClosedAfter) {
    platform::Database& install = store().installation();
    const platform::TableSchema& schema = *m_registry.find(kRevisionHistoryTable);
    if (!install.hasTable(schema)) {
        install.createTable(schema);
    }
    core::Session& s = start({.lastid = "QX", .debug = true});
    // Gives the session a known selection, so the check after the press can tell that the panel
    // put it back when it closed the history.
    s.select("cfg");
    SettingsPanel panel(s, false);
    bool openDuring = false;
    m_rig->screens.expectForm<RevisionHistoryBrowse>([&](TableGrid& grid) {
        // Looked up while the browse is on screen; afterwards the table is closed again and the
        // area is null.
        openDuring = s.area(kRevisionHistoryTable) != nullptr;
        EXPECT_EQ(grid.alias(), kRevisionHistoryTable);
        grid.exit();
    });
    EXPECT_TRUE(panel.press("cmdRevisionHistory"));
    EXPECT_TRUE(m_rig->screens.done());
    EXPECT_TRUE(openDuring);
    EXPECT_EQ(s.area(kRevisionHistoryTable), nullptr);
    EXPECT_EQ(s.selected(), "cfg");
    EXPECT_FALSE(panel.closed());
}

// The counterpart of the test above: a table that was open before the press belongs to someone
// else in the session, so the panel must not close it.
TEST_P(SettingsPanelTest, RevisionHistoryAlreadyOpenStaysOpen) {
    platform::Database& install = store().installation();
    const platform::TableSchema& schema = *m_registry.find(kRevisionHistoryTable);
    if (!install.hasTable(schema)) {
        install.createTable(schema);
    }
    core::Session& s = start({.lastid = "QX", .debug = true});
    core::OPENTABLE(s, kRevisionHistoryTable, s.dataSet.originaldir);
    SettingsPanel panel(s, false);
    m_rig->screens.expectForm<RevisionHistoryBrowse>([](TableGrid&) {});
    EXPECT_TRUE(panel.press("cmdRevisionHistory"));
    EXPECT_NE(s.area(kRevisionHistoryTable), nullptr);
}

TEST_P(SettingsPanelTest, MissingRevisionHistoryShowsTheSystemBox) {
    platform::Database& install = store().installation();
    const platform::TableSchema& schema = *m_registry.find(kRevisionHistoryTable);
    if (install.hasTable(schema)) {
        // The view is dropped before the table, since an engine can refuse to drop a table that a
        // view still reads from.
        install.connection().exec("DROP VIEW " + install.qualified("revsion_history"));
        install.connection().exec("DROP TABLE " + install.qualified("revsion_history__all"));
    }
    core::Session& s = start({.lastid = "QX", .debug = true});
    SettingsPanel panel(s, false);
    m_rig->ui.expectSystemBox("Revision History table was not found.", platform::BoxAnswer::Ok);
    EXPECT_TRUE(panel.press("cmdRevisionHistory"));
    EXPECT_TRUE(m_rig->ui.remainingExpectations().empty());
    // The message box takes the place of the browse, so no form may have been shown. The press
    // still returns true, because the button itself did its work, and the panel stays open.
    EXPECT_EQ(m_rig->screens.shown.size(), 0u);
    EXPECT_FALSE(panel.closed());
    EXPECT_FALSE(panel.hidden());
}

// --- the grid ----------------------------------------------------------------------------

TEST_P(SettingsPanelTest, GridShowsAndWritesTheCellsOfATable) {
    appendRow(store().installation(), "manual",
              {{"number", Value(1)}, {"title", Value("Orders")}, {"contents", Value("Text")}});
    appendRow(store().installation(), "manual", {{"number", Value(2)}, {"title", Value("Stock")}});
    core::Session& s = start({});
    core::OPENTABLE(s, "manual", s.dataSet.originaldir);
    // The grid works on whatever alias it is given; the browse's form name is paired here with
    // `manual`, a table with a number field and text fields. Cells are addressed by row, then
    // column, both from 0, so `cell(0, 1)` is the title of the first record.
    TableGrid grid(s, std::string(RevisionHistoryBrowse::kFormName), "manual");
    EXPECT_EQ(grid.fields(), (std::vector<std::string>{"number", "title", "contents"}));
    ASSERT_EQ(grid.rowCount(), 2u);
    EXPECT_EQ(grid.cell(0, 1), "Orders");
    EXPECT_EQ(grid.cell(1, 0), "2");
    EXPECT_TRUE(grid.edit(1, 1, "Stock and items"));
    EXPECT_EQ(grid.cell(1, 1), "Stock and items");
    EXPECT_TRUE(grid.edit(0, 0, "7"));
    EXPECT_EQ(grid.cell(0, 0), "7");
    // Text that does not fit the field's type is refused with a message and the cell keeps its
    // last good value, 7.
    EXPECT_FALSE(grid.edit(0, 0, "seven"));
    EXPECT_EQ(m_rig->ui.lastMessage(), "This value does not suit the field number.");
    EXPECT_EQ(grid.cell(0, 0), "7");
    // Row 5 is past the two rows of the table; the edit returns false and changes nothing in the
    // first record.
    EXPECT_FALSE(grid.edit(5, 0, "1"));
    // Read back from the store rather than the grid, which shows that an accepted edit reaches the
    // table.
    EXPECT_EQ(firstRowValue(store().installation(), "manual", "number"), Value(7));
}

// Supplies the parameters for the `TEST_P` cases above, which have nothing to run with until the
// suite is instantiated.
QUORVANE_INSTANTIATE_ENGINES(SettingsPanelTest);

}  // namespace
}  // namespace quorvane::shell
