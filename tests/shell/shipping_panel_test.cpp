#include "shell/shipping_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using platform::Date;
using platform::Value;
using testing::SessionRig;

const std::vector<std::string> kGlobals = {"expfilename", "impfilename", "exportall", "maketxtfile",
                                           "daterange",   "startdate",   "enddate",   "findate"};
/// The globals as a press gives them on 03/05/2024 with the test's `cfg` row.
const std::vector<std::optional<Value>> kPressValues = {Value("C:\\ship\\out.txt"),
                                                        Value("C:\\ship\\in.txt"),
                                                        Value(true),
                                                        Value(false),
                                                        Value("Month To Date"),
                                                        Value(Date(2024, 3, 1)),
                                                        Value(Date(2024, 3, 5)),
                                                        Value(Date(2024, 3, 5))};
const std::vector<std::optional<Value>> kUndefined(kGlobals.size(), std::nullopt);

const std::vector<std::string> kModules = {"harvey",
                                           "pickstat",
                                           "shipfles",
                                           "impfedex",
                                           "Batch_Print_batches",
                                           "impups",
                                           "Quick_Mark_Open",
                                           "Ship_Starship_interface",
                                           "shipping_manifest_interface"};

class ShippingPanelTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
    }

    core::Session& start(bool harvey, bool compactEdition = false, bool notitles = false) {
        setInstallationRow("switches", {{"harvey", Value(harvey)},
                                        {"exp_sd_pro", Value(compactEdition ? "E" : "")}});
        setInstallationRow("cfg", {{"notitles", Value(notitles)},
                                   {"tocps", Value("  C:\\ship\\out.txt")},
                                   {"fromcps", Value(" C:\\ship\\in.txt  ")}});
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        EXPECT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        return s;
    }

    /// Fake modules for every name, recording each start and the globals while it ran.
    void recordModules(core::Session& s, const ButtonPanel*& panel) {
        for (const std::string& name : kModules) {
            s.modules.add(name, [this, name, &panel](core::Session& session,
                                                     const std::vector<Value>& arguments) {
                EXPECT_TRUE(arguments.empty());
                EXPECT_FALSE(panel != nullptr && panel->hidden()) << name;
                m_started.push_back(name);
                m_globalsDuring.push_back(globals(session));
            });
        }
    }

    static std::vector<std::optional<Value>> globals(core::Session& s) {
        std::vector<std::optional<Value>> values;
        for (const std::string& name : kGlobals) {
            const Value* value = s.memvar(name);
            values.push_back(value == nullptr ? std::nullopt : std::optional<Value>(*value));
        }
        return values;
    }

    SessionRig* m_rig = nullptr;
    std::vector<std::string> m_started;
    std::vector<std::vector<std::optional<Value>>> m_globalsDuring;
};

// --- buttons of both panels ----------------------------------------------------------------

struct ButtonRow {
    const char* button;
    const char* picture;
    const char* module;
    bool setsGlobals;
};

const std::vector<ButtonRow> kFullRows = {
    {"cmdHarvey", "harvey.bmp", "harvey", false},
    {"cmdPackStation", "pickstat.bmp", "pickstat", false},
    {"cmdShippingFiles", "shipbtn.bmp", "shipfles", false},
    {"cmdImportFedex", "impfedex.bmp", "impfedex", false},
    {"cmdPrintBatches", "prtps.bmp", "Batch_Print_batches", false},
    {"cmdImportUps", "impups.bmp", "impups", false},
    {"cmdQuickMark", "quickmark.bmp", "Quick_Mark_Open", false},
    {"cmdStarShip", "starship.bmp", "Ship_Starship_interface", true},
};

const std::vector<ButtonRow> kCompactRows = {
    {"cmdShippingFiles", "shipbtn.bmp", "shipfles", false},
    {"cmdImportFedex", "impfedex.bmp", "impfedex", false},
    {"cmdPrintBatches", "prtps.bmp", "Batch_Print_batches", false},
    {"cmdImportUps", "impups.bmp", "impups", false},
    {"cmdUsps", "usps logo.jpg", "shipping_manifest_interface", true},
};

void checkButtons(core::Session& s, bool compact, const std::vector<ButtonRow>& rows,
                  const ButtonPanel*& shown, std::vector<std::string>& started,
                  std::vector<std::vector<std::optional<Value>>>& during) {
    ShippingPanel panel(s, compact);
    shown = &panel;
    std::vector<std::string> names;
    for (const PanelButton& button : panel.buttons()) {
        names.push_back(button.name);
    }
    std::vector<std::string> expected;
    for (const ButtonRow& row : rows) {
        expected.push_back(row.button);
    }
    expected.push_back("cmdExit");
    EXPECT_EQ(names, expected);
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.button);
        started.clear();
        during.clear();
        EXPECT_EQ(panel.button(row.button)->picture, row.picture);
        EXPECT_TRUE(panel.press(row.button));
        EXPECT_EQ(started, std::vector<std::string>{row.module});
        EXPECT_FALSE(panel.closed());
        if (row.setsGlobals) {
            ASSERT_EQ(during.size(), 1u);
            EXPECT_EQ(during.front(), kPressValues);
        }
    }
    shown = nullptr;
}

TEST_P(ShippingPanelTest, FullPanelButtonsStartTheirModulesOnTopOfThePanel) {
    core::Session& s = start(true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    checkButtons(s, false, kFullRows, shown, m_started, m_globalsDuring);
}

TEST_P(ShippingPanelTest, CompactPanelHasOnlyItsButtonsAndTheUspsInterface) {
    core::Session& s = start(true, true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    checkButtons(s, true, kCompactRows, shown, m_started, m_globalsDuring);
    const ShippingPanel panel(s, true);
    EXPECT_EQ(panel.button("cmdUsps")->caption, "Import / Export to USPS Systems");
}

TEST_P(ShippingPanelTest, NoGlobalIsDefinedBeforeAnInterfaceButton) {
    core::Session& s = start(true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ShippingPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdShippingFiles"));
    EXPECT_EQ(m_globalsDuring.front(), kUndefined);
}

// --- the Harvey CPS switch -----------------------------------------------------------------

TEST_P(ShippingPanelTest, HarveyFollowsTheSwitchEachTimeThePanelRefreshes) {
    core::Session& s = start(false);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ShippingPanel panel(s, false);
    shown = &panel;
    EXPECT_FALSE(panel.button("cmdHarvey")->enabled);
    EXPECT_TRUE(panel.button("cmdHarvey")->visible);
    EXPECT_FALSE(panel.press("cmdHarvey"));
    EXPECT_TRUE(m_started.empty());
    for (const PanelButton& button : panel.buttons()) {
        EXPECT_EQ(button.enabled, button.name != "cmdHarvey") << button.name;
    }

    s.area("switches")->replace("harvey", Value(true));
    panel.activate();
    EXPECT_TRUE(panel.press("cmdHarvey"));
    EXPECT_EQ(m_started, std::vector<std::string>{"harvey"});

    // A screen opened from the panel turns the switch off: the panel greys it on return.
    s.modules.add("harvey", [](core::Session& session, const std::vector<Value>&) {
        session.area("switches")->replace("harvey", Value(false));
    });
    EXPECT_TRUE(panel.press("cmdHarvey"));
    EXPECT_FALSE(panel.button("cmdHarvey")->enabled);
}

// --- the shipping-interface globals --------------------------------------------------------

TEST_P(ShippingPanelTest, EveryPressResetsTheGlobalsAndTheyOutliveThePanel) {
    core::Session& s = start(false);
    s.modules.add("Ship_Starship_interface",
                  [this](core::Session& session, const std::vector<Value>&) {
                      m_globalsDuring.push_back(globals(session));
                      // The interface screen edits what it is bound to.
                      session.setMemvar("expfilename", Value("D:\\other.txt"));
                      session.setMemvar("impfilename", Value("D:\\back.txt"));
                      session.setMemvar("exportall", Value(false));
                      session.setMemvar("daterange", Value("Today"));
                      session.setMemvar("startdate", Value(Date(2024, 3, 5)));
                  });
    {
        ShippingPanel panel(s, false);
        EXPECT_TRUE(panel.press("cmdStarShip"));
        EXPECT_TRUE(panel.press("cmdStarShip"));
        EXPECT_TRUE(panel.press("cmdExit"));
        EXPECT_TRUE(panel.closed());
    }
    ASSERT_EQ(m_globalsDuring.size(), 2u);
    EXPECT_EQ(m_globalsDuring[0], kPressValues);
    EXPECT_EQ(m_globalsDuring[1], kPressValues);
    const std::vector<std::optional<Value>> left = {Value("D:\\other.txt"),
                                                    Value("D:\\back.txt"),
                                                    Value(false),
                                                    Value(false),
                                                    Value("Today"),
                                                    Value(Date(2024, 3, 5)),
                                                    Value(Date(2024, 3, 5)),
                                                    Value(Date(2024, 3, 5))};
    EXPECT_EQ(globals(s), left);
}

TEST_P(ShippingPanelTest, StartDateIsTheFirstOfTheCurrentMonth) {
    core::Session& s = start(false);
    m_rig->clock.set(platform::DateTime(Date(2024, 12, 31), 23, 59, 0));
    setShippingInterfaceGlobals(s);
    EXPECT_EQ(*s.memvar("startdate"), Value(Date(2024, 12, 1)));
    EXPECT_EQ(*s.memvar("enddate"), Value(Date(2024, 12, 31)));
    EXPECT_EQ(*s.memvar("findate"), Value(Date(2024, 12, 31)));
}

TEST_P(ShippingPanelTest, WithoutCfgTheFileNamesAreEmpty) {
    core::Session& s = start(false);
    EXPECT_TRUE(s.closeArea("cfg"));
    setShippingInterfaceGlobals(s);
    EXPECT_EQ(*s.memvar("expfilename"), Value(""));
    EXPECT_EQ(*s.memvar("impfilename"), Value(""));
}

// --- window, launcher and Exit -----------------------------------------------------------

TEST_P(ShippingPanelTest, WindowKeepsItsTitleBarAndHasNoCloseBox) {
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        core::Session& s = start(true, false, true);
        ShippingPanel panel(s, compact);
        EXPECT_TRUE(panel.window().titleBar);
        EXPECT_EQ(panel.window().caption, "");
        EXPECT_FALSE(panel.window().closeBox);
        EXPECT_FALSE(panel.window().movable);
        EXPECT_FALSE(panel.window().toolTips);
        EXPECT_FALSE(panel.window().installsGenmenu);
        EXPECT_EQ(panel.window().background, "dravik_default_background_steel.jpg");
        EXPECT_EQ(panel.groups(), (std::vector<std::string>{"Shipping", "Processing"}));
        EXPECT_EQ(panel.button("cmdExit")->picture, "exit2.bmp");
        panel.closeBoxPressed();
        EXPECT_FALSE(panel.closed());
        EXPECT_TRUE(panel.press("cmdExit"));
        EXPECT_TRUE(panel.closed());
    }
}

TEST_P(ShippingPanelTest, LauncherOpensTheFormOfTheEdition) {
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        core::Session& s = start(true, compact);
        registerShippingPanel(s.modules);
        m_rig->screens.expectForm<ShippingPanel>(
            compact ? kShippingCompactForm : kShippingForm, [&](ShippingPanel& panel) {
                EXPECT_EQ(panel.compact(), compact);
                EXPECT_EQ(panel.button("cmdStarShip") != nullptr, !compact);
                EXPECT_EQ(panel.button("cmdUsps") != nullptr, compact);
                EXPECT_TRUE(panel.press("cmdExit"));
            });
        EXPECT_TRUE(s.modules.run(s, "shipbtns"));
        EXPECT_TRUE(m_rig->screens.done());
    }
}

QUORVANE_INSTANTIATE_ENGINES(ShippingPanelTest);

}  // namespace
}  // namespace quorvane::shell
