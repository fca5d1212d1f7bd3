/*
 * Drives the inventory button panel through scripted sessions and checks which buttons it offers,
 * what each one starts and how the panel closes. The fixture's start writes switch, cfg and logins
 * rows, then builds a session whose tables are open and positioned, so it has to run before a
 * panel is made. recordModules swaps the real modules for fakes that log into m_started, and the
 * tests compare that log with tables of expected rows. The last test goes through the module
 * registry instead, opening the panel by its main loop names.
 */
#include "shell/sku_inventory_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using platform::ShownKind;
using platform::Value;
using testing::SessionRig;

/// A module a panel started, and whether the panel was hidden while it ran.
struct Started {
    std::string module;
    bool panelHidden = false;
    // Number of values handed to the module. The expected rows in this suite all have 0, so a
    // button that began passing an argument would fail the comparison.
    size_t arguments = 0;

    // Lets EXPECT_EQ compare whole vectors of starts, so one assertion covers the module, the
    // hidden state, the argument count and that nothing else was started.
    friend bool operator==(const Started&, const Started&) = default;
};

/// Every module the full panel's buttons start, and the compact panel's.
const std::vector<std::string> kFullModules = {"skus",
                                               "invadj",
                                               "csitemae",
                                               "Warehouse_Info",
                                               "reorder_criteria",
                                               "select_purchase_order",
                                               "miscbtch",
                                               "size_color_group_setup",
                                               "Warehouse_Receiving",
                                               "Inventory_Count_Sheet",
                                               "vendor"};

// Shared setup for the panel tests. A test calls start for a session, optionally recordModules for
// the fakes, and only then builds a panel, because the panel takes its switches from the session
// when it is constructed.
class SkuInventoryPanelTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("JOE", "*NONE*");
    }

    /// A session of JOE with `cfg`, `switches` and `logins` open as the main loop leaves
    /// them.
    core::Session& start(bool purchasing, bool warehouses, bool notitles = false,
                         bool loginDebug = false) {
        // The three rows are written before the session exists, so the tables it opens below
        // already hold the values the test asked for.
        setInstallationRow("switches",
                           {{"purch_odr", Value(purchasing)}, {"multi_wh", Value(warehouses)}});
        setInstallationRow("cfg", {{"notitles", Value(notitles)}});
        setInstallationRow("logins", {{"debugmode", Value(loginDebug)}});
        // Keeps the address of the newest rig for tests that look at its ui or screens. A test
        // that calls start in a loop gets a new session per pass, and m_rig then refers to the
        // last one.
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        s.login.lastid = "JOE";
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        EXPECT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        // Opened in sales_id order because the seek below looks JOE up by that key. The Exit tests
        // depend on logins standing on this row, as the debug flag is read from it.
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        EXPECT_TRUE(s.area("logins")->seek(Value("JOE"), platform::SeekMode::Exact));
        return s;
    }

    /// Fake modules for every name, recording each start and the panel's state then.
    void recordModules(core::Session& s, const ButtonPanel*& panel) {
        for (const std::string& name : kFullModules) {
            // The lambda refers to the caller's pointer, not to a copy of it. Fakes can therefore
            // be registered while the pointer is still null and see the panel once the test
            // assigns it; the pointer variable must outlive every press.
            s.modules.add(name, [this, name, &panel](core::Session&,
                                                     const std::vector<Value>& arguments) {
                // With no panel assigned yet the start is logged as not hidden, so a test that
                // forgets to set its pointer would fail on the rows that expect true.
                m_started.push_back({name, panel != nullptr && panel->hidden(), arguments.size()});
            });
        }
    }

    // Null until start has run.
    SessionRig* m_rig = nullptr;
    // Grows with each fake started, in order. Tests that press several buttons and expect one
    // entry at a time clear it before each press.
    std::vector<Started> m_started;
};

// --- the gated buttons ------------------------------------------------------------------

/// Which buttons a panel has and which of them are enabled, for one set of switches.
struct GateRow {
    const char* name;
    bool compact;
    bool purchasing;
    bool warehouses;
    // Names in panel order, since the test compares this list with the collected one element by
    // element.
    std::vector<std::string> greyed;
};

// Purchasing off greys cmdReorder, cmdReceivePOs and cmdVendors; warehouses off greys
// cmdWarehouses. The compact panel has neither cmdWarehouses nor cmdReorder, so CompactNoSwitches
// lists just two names, and CompactPurchasing lists none although its warehouses switch is off.
const std::vector<GateRow> kGateRows = {
    {"FullNoSwitches",
     false,
     false,
     false,
     {"cmdWarehouses", "cmdReorder", "cmdReceivePOs", "cmdVendors"}},
    {"FullPurchasing", false, true, false, {"cmdWarehouses"}},
    {"FullWarehouses", false, false, true, {"cmdReorder", "cmdReceivePOs", "cmdVendors"}},
    {"FullBoth", false, true, true, {}},
    {"CompactNoSwitches", true, false, true, {"cmdReceivePOs", "cmdVendors"}},
    {"CompactPurchasing", true, true, false, {}},
};

// The order matters: the test expects the panel to report its buttons in exactly this sequence.
// cmdExit is the one entry without a module behind it.
const std::vector<std::string> kFullButtons = {"cmdSkus",
                                               "cmdInventoryAdjustments",
                                               "cmdCrossSell",
                                               "cmdWarehouses",
                                               "cmdReorder",
                                               "cmdReceivePOs",
                                               "cmdOutOfStock",
                                               "cmdSizeColor",
                                               "cmdWarehouseReceiving",
                                               "cmdCountSheet",
                                               "cmdVendors",
                                               "cmdExit"};

TEST_P(SkuInventoryPanelTest, GatedButtonsAreGreyedNeverHidden) {
    for (const GateRow& row : kGateRows) {
        SCOPED_TRACE(row.name);
        core::Session& s = start(row.purchasing, row.warehouses);
        const SkuInventoryPanel panel(s, row.compact);
        std::vector<std::string> names;
        std::vector<std::string> greyed;
        for (const PanelButton& button : panel.buttons()) {
            names.push_back(button.name);
            EXPECT_TRUE(button.visible) << button.name;
            if (!button.enabled) {
                greyed.push_back(button.name);
            }
        }
        std::vector<std::string> expected = kFullButtons;
        if (row.compact) {
            // Erasing by value keeps the order of the rest, which leaves the compact panel's ten
            // names out of twelve.
            std::erase(expected, "cmdWarehouses");
            std::erase(expected, "cmdReorder");
        }
        EXPECT_EQ(names, expected);
        EXPECT_EQ(greyed, row.greyed);
    }
}

// A greyed button must refuse in press itself, not merely look disabled: press returns false and
// no fake is reached.
TEST_P(SkuInventoryPanelTest, GreyedButtonStartsNothing) {
    core::Session& s = start(false, false);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    SkuInventoryPanel panel(s, false);
    shown = &panel;
    for (const char* name : {"cmdWarehouses", "cmdReorder", "cmdReceivePOs", "cmdVendors"}) {
        EXPECT_FALSE(panel.press(name)) << name;
    }
    EXPECT_TRUE(m_started.empty());
    // Control step with an ungated button. It shows that the fakes are wired up, so the empty log
    // above really comes from the greying.
    EXPECT_TRUE(panel.press("cmdOutOfStock"));
    EXPECT_EQ(m_started, (std::vector<Started>{{"miscbtch", false, 0}}));
}

TEST_P(SkuInventoryPanelTest, SwitchesAreReadOnceWhenThePanelIsMade) {
    core::Session& s = start(false, false);
    SkuInventoryPanel panel(s, false);
    // Changes the row under a living panel. Even activate must not pick up the new values; only a
    // panel constructed afterwards does.
    s.area("switches")->replace({{"purch_odr", Value(true)}, {"multi_wh", Value(true)}});
    panel.activate();
    EXPECT_FALSE(panel.button("cmdVendors")->enabled);
    EXPECT_FALSE(panel.button("cmdWarehouses")->enabled);
    const SkuInventoryPanel next(s, false);
    EXPECT_TRUE(next.button("cmdVendors")->enabled);
    EXPECT_TRUE(next.button("cmdWarehouses")->enabled);
}

// --- what the buttons start --------------------------------------------------------------

struct ButtonRow {
    const char* button;
    const char* module;
    // True if the panel is expected to be hidden while the module runs. It has to be visible again
    // once press returns.
    bool hides;
};

// Only the first two buttons hide the panel. cmdExit has no row because it starts no module and
// would close the panel the loop goes on using.
const std::vector<ButtonRow> kButtonRows = {
    {"cmdSkus", "skus", true},
    {"cmdInventoryAdjustments", "invadj", true},
    {"cmdCrossSell", "csitemae", false},
    {"cmdWarehouses", "Warehouse_Info", false},
    {"cmdReorder", "reorder_criteria", false},
    {"cmdReceivePOs", "select_purchase_order", false},
    {"cmdOutOfStock", "miscbtch", false},
    {"cmdSizeColor", "size_color_group_setup", false},
    {"cmdWarehouseReceiving", "Warehouse_Receiving", false},
    {"cmdCountSheet", "Inventory_Count_Sheet", false},
    {"cmdVendors", "vendor", false},
};

TEST_P(SkuInventoryPanelTest, EachButtonStartsItsModuleHiddenOnlyWhereItSaysSo) {
    core::Session& s = start(true, true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    SkuInventoryPanel panel(s, false);
    shown = &panel;
    for (const ButtonRow& row : kButtonRows) {
        SCOPED_TRACE(row.button);
        // Without this the log would still hold the previous rows' starts and the comparison with
        // a single entry would fail from the second row on.
        m_started.clear();
        EXPECT_TRUE(panel.press(row.button));
        EXPECT_EQ(m_started, (std::vector<Started>{{row.module, row.hides, 0}}));
        EXPECT_FALSE(panel.hidden());
        EXPECT_FALSE(panel.closed());
    }
}

TEST_P(SkuInventoryPanelTest, CompactButtonsStartTheSameModules) {
    core::Session& s = start(true, true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    SkuInventoryPanel panel(s, true);
    shown = &panel;
    for (const ButtonRow& row : kButtonRows) {
        SCOPED_TRACE(row.button);
        m_started.clear();
        // The full table is reused, so cmdWarehouses and cmdReorder take the else branch: press
        // returns false for a button the panel does not have, and nothing starts.
        const bool onCompact = panel.button(row.button) != nullptr;
        EXPECT_EQ(panel.press(row.button), onCompact);
        if (onCompact) {
            EXPECT_EQ(m_started, (std::vector<Started>{{row.module, row.hides, 0}}));
        } else {
            EXPECT_TRUE(m_started.empty());
        }
    }
}

// No fakes are registered here, so skus is unknown to the session. The press still counts as
// handled and returns true; the user gets one Unavail notice and can carry on.
TEST_P(SkuInventoryPanelTest, ModuleNotBuiltInShowsTheNoticeAndThePanelStays) {
    core::Session& s = start(true, true);
    SkuInventoryPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdSkus"));
    ASSERT_EQ(m_rig->ui.shown().size(), 1u);
    EXPECT_EQ(m_rig->ui.shown().front().kind, ShownKind::Unavail);
    EXPECT_FALSE(panel.hidden());
    EXPECT_FALSE(panel.closed());
}

// The exception does not leave press. The panel unhides, closes and holds the exception until
// rethrowPending, so the caller of the panel can pass it on after the window has been dealt with.
TEST_P(SkuInventoryPanelTest, ThePanelIsShownAgainWhenAHidingModuleThrows) {
    core::Session& s = start(true, true);
    s.modules.add("skus", [](core::Session&, const std::vector<Value>&) {
        throw core::SessionEnd("ended", false);
    });
    SkuInventoryPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdSkus"));
    EXPECT_FALSE(panel.hidden());
    EXPECT_TRUE(panel.closed());
    EXPECT_THROW(panel.rethrowPending(), core::SessionEnd);
}

// --- window, activation and Exit --------------------------------------------------------

TEST_P(SkuInventoryPanelTest, WindowFollowsNotitlesAndKeepsTheTitle) {
    for (const bool notitles : {false, true}) {
        SCOPED_TRACE(notitles);
        core::Session& s = start(false, false, notitles);
        const SkuInventoryPanel panel(s, false);
        // notitles removes the title bar only. The title stays available through title(), while
        // the window caption is empty in both cases.
        EXPECT_EQ(panel.window().titleBar, !notitles);
        EXPECT_EQ(panel.title(), "Inventory / SKU Maintenance");
        EXPECT_EQ(panel.window().caption, "");
        EXPECT_FALSE(panel.window().closeBox);
        EXPECT_FALSE(panel.window().toolTips);
        EXPECT_EQ(panel.groups(),
                  (std::vector<std::string>{"SKUs", "Inventory", "Purchase Orders", "Reports"}));
    }
}

TEST_P(SkuInventoryPanelTest, NoCloseBoxExitIsTheOnlyWayOut) {
    core::Session& s = start(false, false);
    SkuInventoryPanel panel(s, false);
    panel.closeBoxPressed();
    EXPECT_FALSE(panel.closed());
    EXPECT_TRUE(panel.press("cmdExit"));
    EXPECT_TRUE(panel.closed());
}

TEST_P(SkuInventoryPanelTest, GeneralBarIsPutUpOnEveryActivation) {
    core::Session& s = start(true, true);
    // An empty module, so cmdSkus runs through hiding and showing again. cmdCrossSell has no
    // module in this test, yet the bar goes up after it as well: the count runs 1, 2, 3.
    s.modules.add("skus", [](core::Session&, const std::vector<Value>&) {});
    SkuInventoryPanel panel(s, false);
    panel.activate();
    EXPECT_EQ(panel.genmenuInstalls(), 1);
    EXPECT_TRUE(panel.press("cmdSkus"));
    EXPECT_EQ(panel.genmenuInstalls(), 2);
    EXPECT_TRUE(panel.press("cmdCrossSell"));
    EXPECT_EQ(panel.genmenuInstalls(), 3);
}

TEST_P(SkuInventoryPanelTest, ExitCopiesTheLoginsDebugFlagIntoTheSession) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        core::Session& s = start(false, false, false, flag);
        // Starts from the opposite value, so the check passes only if Exit really copies the flag
        // from the logins row, for true as well as for false.
        s.login.debugmode = !flag;
        SkuInventoryPanel panel(s, false);
        EXPECT_TRUE(panel.press("cmdExit"));
        EXPECT_EQ(s.login.debugmode, flag);
    }
}

// The menu's way out has to do both parts of cmdExit's work: close the panel and copy the debug
// flag.
TEST_P(SkuInventoryPanelTest, FileExitOfTheGeneralBarLeavesAsExitDoes) {
    core::Session& s = start(false, false, false, true);
    s.login.debugmode = false;
    SkuInventoryPanel panel(s, false);
    panel.fileExit();
    EXPECT_TRUE(panel.closed());
    EXPECT_TRUE(s.login.debugmode);
}

TEST_P(SkuInventoryPanelTest, MainLoopNamesOpenTheFullAndTheCompactForm) {
    core::Session& s = start(true, true);
    registerSkuInventoryPanel(s.modules);
    for (const auto& [module, form] : std::vector<std::pair<std::string, std::string_view>>{
             {"SKU_INVENTORY_VENDORS_BTNS", kSkuPanelForm},
             {"SKU_INVENTORY_VENDORS_BTNS_EXPRESS", kSkuPanelCompactForm}}) {
        SCOPED_TRACE(module);
        bool compact = false;
        // The script must be queued before the module runs, because the form is opened and left
        // inside that call. It presses cmdExit so that the run can return.
        m_rig->screens.expectForm<SkuInventoryPanel>(form, [&](SkuInventoryPanel& panel) {
            compact = panel.compact();
            EXPECT_TRUE(panel.press("cmdExit"));
        });
        EXPECT_TRUE(s.modules.run(s, module));
        EXPECT_TRUE(m_rig->screens.done());
        // The compact form is recognised by the _express ending of its form name, so each module
        // name must lead to the matching variant.
        EXPECT_EQ(compact, form.ends_with("_express"));
    }
}

// TEST_P cases run only with parameters from an instantiation, so this line is what makes the
// suite above run.
QUORVANE_INSTANTIATE_ENGINES(SkuInventoryPanelTest);

}  // namespace
}  // namespace quorvane::shell
