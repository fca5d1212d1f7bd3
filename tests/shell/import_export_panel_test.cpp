/*
 * Tests a panel of buttons that starts import and export modules: which buttons it offers, what a
 * press starts and what the session looks like afterwards. A test gets its session from start(),
 * builds a panel or has the launcher build it, and presses buttons by name. Where it matters what
 * ran, recordModules() first registers fake modules, which log each start and the batch variables
 * they could see. Expected looks and starts stand in constant tables and are compared as whole
 * vectors, so order counts as well as content.
 */
#include "shell/import_export_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using platform::Date;
using platform::ShownKind;
using platform::Value;
using testing::SessionRig;

const Date kToday(2024, 3, 5);
// The order matters: snapshots list the values in this sequence, and kNone and kPanelValues are
// matched against them position by position. A fifth name would need a fifth entry in both.
const std::vector<std::string> kBatchMemvars = {"n_sortby", "d_begdate", "d_enddate",
                                                "c_daterange"};

/// A module a panel started, and whether the panel was hidden while it ran.
struct Started {
    std::string module;
    bool panelHidden = false;

    friend bool operator==(const Started&, const Started&) = default;
};

// Has to cover the module column of kButtonRows, because a start is logged only for a name
// registered from this list.
const std::vector<std::string> kModules = {"export",
                                           "import",
                                           "Exp2DVP_Batches",
                                           "NCOA_customer_update",
                                           "Export_Orders_Programs",
                                           "drop_ship_vendor_files_creation",
                                           "sku2prxy",
                                           "Import_Orders_Programs",
                                           "Export_Shipped_Orders_Batches",
                                           "Import_Wizard_Data"};

class ImportExportPanelTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
    }

    // Writes the switches first and opens the session's tables afterwards, so that they already
    // hold the wanted values. Each call makes a new session and points m_rig at it, which lets a
    // test loop over several setups.
    core::Session& start(int clientCode, bool wizard = false, bool compactEdition = false,
                         bool notitles = false) {
        // compactEdition sets only the stored edition code. The panel constructor takes its own
        // flag, so a test that builds a panel directly has to pass the edition there too.
        setInstallationRow("switches", {{"wizardupg", Value(wizard)},
                                        {"exp_sd_pro", Value(compactEdition ? "E" : "")}});
        setInstallationRow("cfg", {{"notitles", Value(notitles)}});
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        EXPECT_TRUE(config::selectClientSwitches(s));
        // The installation holds the switches of client 0 only; the code is the session's.
        s.startup.versioncode = clientCode;
        s.area("cfg")->goTop();
        return s;
    }

    /// Fake modules for every name; each records its start and what the batch screens'
    /// variables held while it ran.
    void recordModules(core::Session& s, const ButtonPanel*& panel) {
        // panel is a reference to the caller's pointer because the modules are registered before
        // the panel exists. The caller sets the pointer once the panel is built, and it must still
        // be alive whenever a module runs, since the lambda keeps the reference.
        for (const std::string& name : kModules) {
            s.modules.add(name,
                          [this, name, &panel](core::Session& session, const std::vector<Value>&) {
                              // Taken while the module runs, as the panel is visible again once
                              // press() returns. A pointer still null counts as not hidden.
                              m_started.push_back({name, panel != nullptr && panel->hidden()});
                              std::vector<std::optional<Value>> values;
                              for (const std::string& memvar : kBatchMemvars) {
                                  const Value* value = session.memvar(memvar);
                                  // An absent variable becomes nullopt, which keeps it apart from
                                  // one that exists with an empty value.
                                  values.push_back(value == nullptr ? std::nullopt
                                                                    : std::optional<Value>(*value));
                              }
                              m_memvarsDuring.push_back(std::move(values));
                          });
        }
    }

    static std::vector<std::optional<Value>> memvars(core::Session& s) {
        std::vector<std::optional<Value>> values;
        for (const std::string& memvar : kBatchMemvars) {
            const Value* value = s.memvar(memvar);
            values.push_back(value == nullptr ? std::nullopt : std::optional<Value>(*value));
        }
        return values;
    }

    SessionRig* m_rig = nullptr;
    std::vector<Started> m_started;
    // Grows in step with m_started: entry n holds the variables seen by start n, so a test that
    // clears one clears both.
    std::vector<std::vector<std::optional<Value>>> m_memvarsDuring;
};

const std::vector<std::optional<Value>> kNone(4, std::nullopt);
const std::vector<std::optional<Value>> kPanelValues = {Value(1), Value(kToday), Value(kToday),
                                                        Value("Today")};

// --- the buttons by edition, client code and switch ----------------------------------------

/// What one button looks like on a panel.
struct Look {
    std::string name;
    std::string caption;
    std::string picture;
    bool enabled;
    bool visible;

    friend bool operator==(const Look&, const Look&) = default;
};

std::ostream& operator<<(std::ostream& os, const Look& look) {
    return os << look.name << " '" << look.caption << "' " << look.picture
              << (look.enabled ? " enabled" : " greyed") << (look.visible ? "" : " hidden");
}

struct LookRow {
    const char* name;
    bool compact;
    int clientCode;
    bool wizard;
    std::vector<Look> looks;
};

const Look kExportCustomers{"cmdExportCustomers", "", "mail.bmp", true, true};
const Look kImportCustomers{"cmdImportCustomers", "", "import.bmp", true, true};
const Look kFulfillment{"cmdExportFulfillment", "", "exp2dvp.bmp", true, true};
const Look kNcoa{"cmdNcoa", "", "ncoa.bmp", true, true};
const Look kAccounting{"cmdExportAccounting", "", "acct.bmp", true, true};
const Look kDropShip{"cmdDropShip", "", "drops.bmp", true, true};
const Look kCatalog{"cmdExportCatalogSkus", "", "sku2prxy.bmp", true, true};
const Look kImportOrders{"cmdImportOrders", "", "impodrs.bmp", true, true};
const Look kShipped{"cmdExportShipped", "", "export_shipped_orders_batches.bmp", true, true};
// Has the same name as kShipped but is greyed, with a caption in place of the picture. The full
// panel shows kShipped to client 68 and this one to clients 0 and 67.
const Look kCustom{"cmdExportShipped", "<Custom>", "", false, true};
const Look kWizardOn{"cmdImportWizard", "Import Wizard Data", "", true, true};
// With the switch off the button stays in the list, greyed and invisible, so the panel keeps the
// same number of entries.
const Look kWizardOff{"cmdImportWizard", "", "", false, false};
const Look kExit{"cmdExit", "", "exit.bmp", true, true};

// The rows copy the constants above when they are initialised, so those have to be defined earlier
// in the file. The full panel has 11 buttons and the compact one 8; client code 68 does not bring
// shipped orders back there.
const std::vector<LookRow> kLookRows = {
    {"FullClient68",
     false,
     68,
     false,
     {kExportCustomers, kImportCustomers, kFulfillment, kNcoa, kAccounting, kDropShip, kCatalog,
      kImportOrders, kShipped, kWizardOff, kExit}},
    {"FullOtherClient",
     false,
     0,
     false,
     {kExportCustomers, kImportCustomers, kFulfillment, kNcoa, kAccounting, kDropShip, kCatalog,
      kImportOrders, kCustom, kWizardOff, kExit}},
    {"FullClient67WithWizard",
     false,
     67,
     true,
     {kExportCustomers, kImportCustomers, kFulfillment, kNcoa, kAccounting, kDropShip, kCatalog,
      kImportOrders, kCustom, kWizardOn, kExit}},
    {"CompactClient68",
     true,
     68,
     false,
     {kExportCustomers, kImportCustomers, kFulfillment, kAccounting, kCatalog, kImportOrders,
      kWizardOff, kExit}},
    {"CompactWithWizard",
     true,
     0,
     true,
     {kExportCustomers, kImportCustomers, kFulfillment, kAccounting, kCatalog, kImportOrders,
      kWizardOn, kExit}},
};

TEST_P(ImportExportPanelTest, ButtonsFollowEditionClientCodeAndWizardSwitch) {
    for (const LookRow& row : kLookRows) {
        SCOPED_TRACE(row.name);
        core::Session& s = start(row.clientCode, row.wizard);
        const ImportExportPanel panel(s, row.compact);
        std::vector<Look> looks;
        for (const PanelButton& button : panel.buttons()) {
            looks.push_back(
                {button.name, button.caption, button.picture, button.enabled, button.visible});
        }
        EXPECT_EQ(looks, row.looks);
    }
}

// Client 0 without the wizard switch has one greyed and one hidden button. A press on either must
// return false and leave no start and no variable behind.
TEST_P(ImportExportPanelTest, CustomButtonStartsNothing) {
    core::Session& s = start(0);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ImportExportPanel panel(s, false);
    shown = &panel;
    EXPECT_FALSE(panel.press("cmdExportShipped"));
    EXPECT_FALSE(panel.press("cmdImportWizard"));
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(memvars(s), kNone);
}

// --- what the buttons start --------------------------------------------------------------

struct ButtonRow {
    const char* button;
    const char* module;
    // Kept apart from batchScreen because the two do not always go together: the catalog and order
    // import modules run with the panel hidden but get no variables.
    bool hides;
    bool batchScreen;
};

const std::vector<ButtonRow> kButtonRows = {
    {"cmdExportCustomers", "export", false, false},
    {"cmdImportCustomers", "import", false, false},
    {"cmdExportFulfillment", "Exp2DVP_Batches", true, true},
    {"cmdNcoa", "NCOA_customer_update", false, false},
    {"cmdExportAccounting", "Export_Orders_Programs", false, false},
    {"cmdDropShip", "drop_ship_vendor_files_creation", false, false},
    {"cmdExportCatalogSkus", "sku2prxy", true, false},
    {"cmdImportOrders", "Import_Orders_Programs", true, false},
    {"cmdExportShipped", "Export_Shipped_Orders_Batches", true, true},
    {"cmdImportWizard", "Import_Wizard_Data", false, false},
};

TEST_P(ImportExportPanelTest, EachButtonStartsItsModuleWithTheBatchVariablesOnlyForBatches) {
    // Client 68 with the wizard switch on is the setup in which every button of the table is
    // enabled.
    core::Session& s = start(68, true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ImportExportPanel panel(s, false);
    shown = &panel;
    for (const ButtonRow& row : kButtonRows) {
        SCOPED_TRACE(row.button);
        m_started.clear();
        m_memvarsDuring.clear();
        EXPECT_TRUE(panel.press(row.button));
        EXPECT_EQ(m_started, (std::vector<Started>{{row.module, row.hides}}));
        // Has to stop the test when nothing was logged, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(m_memvarsDuring.size(), 1u);
        EXPECT_EQ(m_memvarsDuring.front(), row.batchScreen ? kPanelValues : kNone);
        EXPECT_EQ(memvars(s), kNone);
        EXPECT_FALSE(panel.hidden());
        EXPECT_FALSE(panel.closed());
    }
}

TEST_P(ImportExportPanelTest, CompactPanelCannotReachNcoaDropShipOrShippedOrders) {
    core::Session& s = start(68, true, true);
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ImportExportPanel panel(s, true);
    shown = &panel;
    // Presses whatever the compact panel offers and collects what ran. Exit is last in its list,
    // so the panel closes only after the other buttons have had their turn.
    for (const PanelButton& button : panel.buttons()) {
        (void)panel.press(button.name);
    }
    std::vector<std::string> modules;
    for (const Started& started : m_started) {
        modules.push_back(started.module);
    }
    EXPECT_EQ(modules, (std::vector<std::string>{"export", "import", "Exp2DVP_Batches",
                                                 "Export_Orders_Programs", "sku2prxy",
                                                 "Import_Orders_Programs", "Import_Wizard_Data"}));
}

TEST_P(ImportExportPanelTest, BatchVariablesEndAlsoWhenTheScreenThrows) {
    core::Session& s = start(68);
    s.modules.add("Exp2DVP_Batches", [](core::Session& session, const std::vector<Value>&) {
        // The screen puts its own starting values in before it fails.
        session.setMemvar("n_sortby", Value(3));
        throw core::SessionEnd("ended", false);
    });
    ImportExportPanel panel(s, false);
    // press() returns true although the module threw: the exception is held back while the
    // variables are removed and the panel is shown again, and rethrowPending() raises it
    // afterwards. The 3 that the module stored must be gone too.
    EXPECT_TRUE(panel.press("cmdExportFulfillment"));
    EXPECT_EQ(memvars(s), kNone);
    EXPECT_FALSE(panel.hidden());
    EXPECT_THROW(panel.rethrowPending(), core::SessionEnd);
}

TEST_P(ImportExportPanelTest, AnEarlierVariableOfTheSameNameComesBack) {
    core::Session& s = start(68);
    // A variable that exists before the press is only covered for a while: it reads Today while
    // the module runs and Last Month afterwards. The other three did not exist, so they must be
    // absent again.
    s.setMemvar("c_daterange", Value("Last Month"));
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ImportExportPanel panel(s, false);
    shown = &panel;
    EXPECT_TRUE(panel.press("cmdExportShipped"));
    ASSERT_EQ(m_memvarsDuring.size(), 1u);
    EXPECT_EQ(m_memvarsDuring.front(), kPanelValues);
    const std::vector<std::optional<Value>> after = {std::nullopt, std::nullopt, std::nullopt,
                                                     Value("Last Month")};
    EXPECT_EQ(memvars(s), after);
}

// --- window, launcher and Exit -----------------------------------------------------------

TEST_P(ImportExportPanelTest, WindowHasNoCloseBoxNoBarAndCannotMove) {
    // notitles is a negative switch: true must give titleBar false. The other window properties
    // are the same in both rounds.
    for (const bool notitles : {false, true}) {
        SCOPED_TRACE(notitles);
        core::Session& s = start(68, false, false, notitles);
        ImportExportPanel panel(s, false);
        EXPECT_EQ(panel.title(), "Import / Export Menu");
        EXPECT_EQ(panel.window().caption, "");
        EXPECT_EQ(panel.window().titleBar, !notitles);
        EXPECT_FALSE(panel.window().closeBox);
        EXPECT_FALSE(panel.window().movable);
        EXPECT_FALSE(panel.window().toolTips);
        EXPECT_FALSE(panel.window().installsGenmenu);
        panel.activate();
        EXPECT_EQ(panel.genmenuInstalls(), 0);
        panel.closeBoxPressed();
        EXPECT_FALSE(panel.closed());
    }
}

TEST_P(ImportExportPanelTest, LauncherOpensTheFormOfTheEditionAndExitReturns) {
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        // Here the edition reaches the panel through the stored code, E for compact, because the
        // launcher builds the form itself.
        core::Session& s = start(68, false, compact);
        registerImportExportPanel(s.modules);
        // The expectation has to be queued before expmenu runs. Its callback stands in for the
        // user and presses Exit; done() then proves that the form was really shown.
        m_rig->screens.expectForm<ImportExportPanel>(
            compact ? kImportExportCompactForm : kImportExportForm, [&](ImportExportPanel& panel) {
                EXPECT_EQ(panel.compact(), compact);
                EXPECT_TRUE(panel.press("cmdExit"));
                EXPECT_TRUE(panel.closed());
            });
        EXPECT_TRUE(s.modules.run(s, "expmenu"));
        EXPECT_TRUE(m_rig->screens.done());
        EXPECT_TRUE(m_rig->ui.shown().empty());
    }
}

// The TEST_P bodies above run only through this instantiation, once for each engine it supplies.
QUORVANE_INSTANTIATE_ENGINES(ImportExportPanelTest);

}  // namespace
}  // namespace quorvane::shell
