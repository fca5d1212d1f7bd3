#include "shell/reports_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/panel_test_support.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::shell {
namespace {

using platform::Value;
using testing::SessionRig;

/// Who is logged in and what the installation says, for one panel.
struct PanelSetup {
    int client = 0;
    std::string lastid = "JOE";
    bool debug = false;
    int privilege = 9;
    bool purchasing = false;
    bool commission = false;
    bool profCommission = false;
    bool glReport = false;
    bool notitles = false;
    std::string edition;
};

/// A module a button started, and whether the panel was hidden while it ran.
struct Started {
    std::string module;
    bool panelHidden = false;

    friend bool operator==(const Started&, const Started&) = default;
};

/// A button's state where it differs from a plain report button (shown, enabled, own
/// caption).
struct State {
    bool visible = true;
    bool enabled = true;
    std::string caption;  // empty: the button's own caption

    friend bool operator==(const State&, const State&) = default;
};

std::ostream& operator<<(std::ostream& os, const State& state) {
    return os << (state.visible ? "shown" : "hidden") << "/"
              << (state.enabled ? "enabled" : "greyed") << " \"" << state.caption << "\"";
}

/// The buttons of the full panel in form order, with the modules they start ("" where
/// the panel does its own steps first).
const std::vector<std::pair<std::string, std::string>> kFullButtons = {
    {"cmdOpenOrders", "OpenOdrs"},
    {"cmdBackorders", "bkodrrep"},
    {"cmdOrderDetails", "opnodrrp"},
    {"cmdOnHoldByItem", "OnHoldrp"},
    {"cmdOrderStatus", "odrstat"},
    {"cmdRefunds", "refrep"},
    {"cmdOrderType", "ordrtype"},
    {"cmdOverPayments", "refund2"},
    {"cmdAccountsReceivable", "overdue_orders_report"},
    {"cmdWarehouseBackorders", "warehbo"},
    {"cmdShipping", "Shipping_Report"},
    {"cmdZeroValue", "zerorep"},
    {"cmdPurchaseOrders", "purchase_orders_report"},
    {"cmdZeroValueReasons", "zreasrep"},
    {"cmdRefundReasons", "rreasrep"},
    {"cmdItemsBySource", "itemrep"},
    {"cmdItemsSold", "itsoldrp"},
    {"cmdProductivityReview", "prodrevw"},
    {"cmdSalesAssocProductivity", "salesprd"},
    {"cmdSalesBySource", "advtrep"},
    {"cmdSourceAnalysis", "skeyrep"},
    {"cmdTelemarketing", "outtmrp"},
    {"cmdSalesBySalesperson", "salbyprs"},
    {"cmdItemsAuthorized", "itemauth"},
    {"cmdGeneralInventory", "rpInvGen"},
    {"cmdNlaItems", "nlaitrep"},
    {"cmdReturnedItems", "rpInvRet"},
    {"cmdSalesMop", "dailyrep"},
    {"cmdSalesTax", "saltaxrp"},
    {"cmdTaxByCustomer", "taxcstrp"},
    {"cmdMonthEnd", "rpMthEnd"},
    {"cmdPaymentOnAccountHist", "payment_on_account_history"},
    {"cmdOpenAccountBalances", "Open_Account_Balances"},
    {"cmdCommissionReport", "Commission_Report"},
    {"cmdSoundScan", "SoundScan_Report"},
    {"cmdProfCommissions", "Professional_Commission_Report"},
    {"cmdReOrder", "ReOrder_Report"},
    {"cmdItemsSoldMonthToMonth", "Items_Sold_Analysis"},
    {"cmdGlReport", "GL_report"},
    {"cmdInventoryCost", "inventory_cost_rep"},
    {"cmdErrorLog", "Error_Log_Report"},
    {"cmdPackerProductivity", "packerprod"},
    {"cmdRepClubReview", "Rep_Club_Analysis_Rep"},
    {"cmdTalliPay", "TalliPay_Orders_Report"},
    {"cmdRepClubsOnHold", "Rep_Club_On_Hold_Rep"},
    {"cmdClientBilling", "client_billing"},
    {"cmdProfitAnalysis", "profit_analysis_report"},
    {"cmdCreditCardUsage", ""},
};

/// The 17 report buttons the compact panel lacks.
const std::vector<std::string> kNotOnCompact = {"cmdWarehouseBackorders",
                                                "cmdProductivityReview",
                                                "cmdSalesAssocProductivity",
                                                "cmdSalesBySalesperson",
                                                "cmdMonthEnd",
                                                "cmdCommissionReport",
                                                "cmdSoundScan",
                                                "cmdProfCommissions",
                                                "cmdReOrder",
                                                "cmdItemsSoldMonthToMonth",
                                                "cmdGlReport",
                                                "cmdPackerProductivity",
                                                "cmdRepClubReview",
                                                "cmdTalliPay",
                                                "cmdRepClubsOnHold",
                                                "cmdClientBilling",
                                                "cmdCreditCardUsage"};

class ReportsPanelTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("JOE", "*NONE*");
        addLogin("QX", "*NONE*");
    }

    /// A session as the main loop leaves it for the panel: `cfg`, the client's `switches`
    /// row and the user's `logins` row current.
    core::Session& start(const PanelSetup& setup) {
        setInstallationRow("switches", {{"clinum", Value(setup.client)},
                                        {"purch_odr", Value(setup.purchasing)},
                                        {"comm_rep", Value(setup.commission)},
                                        {"prcomm_rep", Value(setup.profCommission)},
                                        {"glreport", Value(setup.glReport)},
                                        {"exp_sd_pro", Value(setup.edition)}});
        setInstallationRow("cfg", {{"notitles", Value(setup.notitles)}});
        m_rig = &newSession();
        core::Session& s = *m_rig->session;
        s.login.lastid = setup.lastid;
        s.startup.versioncode = setup.client;
        s.login.debugmode = setup.debug;
        s.login.privlevel = setup.privilege;
        for (const char* table : {"cfg", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        EXPECT_TRUE(config::selectClientSwitches(s));
        EXPECT_EQ(s.startup.versioncode, setup.client);
        s.area("cfg")->goTop();
        registerReportsPanel(s.modules);
        return s;
    }

    /// Fake report screens for every module of the panel, recording each start.
    void recordModules(core::Session& s, const ButtonPanel*& panel) {
        for (const auto& [button, module] : kFullButtons) {
            if (module.empty()) {
                continue;
            }
            s.modules.add(module,
                          [this, name = module, &panel](core::Session&, const std::vector<Value>&) {
                              m_started.push_back({name, panel != nullptr && panel->hidden()});
                          });
        }
    }

    /// An active `custom_programs_map` entry and the built-in program it names, which
    /// records its run.
    void customProgram(core::Session& s, int client, int hook, const ButtonPanel*& panel) {
        appendRow(store().installation(), "custom_programs_map",
                  {{"clinum", Value(client)},
                   {"custom_id", Value(hook)},
                   {"active", Value(true)},
                   {"progcall", Value("custom\\client_program.prg")}});
        s.customPrograms.add(
            client, hook, "client_program",
            [this, &panel](core::Session&, const std::vector<Value>&) {
                m_started.push_back({"client_program", panel != nullptr && panel->hidden()});
            });
    }

    SessionRig* m_rig = nullptr;
    std::vector<Started> m_started;
};

// --- the display rules -------------------------------------------------------------------

/// One panel as the rules make it: every button not listed is a plain report button.
struct RuleRow {
    const char* name;
    bool compact;
    PanelSetup setup;
    std::map<std::string, State> differing;
};

const State kHidden{false, false, ""};
const State kHiddenEnabled{false, true, ""};

/// The buttons the rules touch on a full panel of client 0 with no switches.
std::map<std::string, State> plainFull() {
    return {{"cmdErrorLog", kHidden},
            {"cmdPackerProductivity", kHidden},
            {"cmdTalliPay", kHidden},
            {"cmdGlReport", kHiddenEnabled},
            {"cmdPurchaseOrders", kHiddenEnabled},
            {"cmdProfCommissions", kHiddenEnabled},
            {"cmdCommissionReport", kHiddenEnabled},
            {"cmdSoundScan", {true, false, "Not Used"}},
            {"cmdMonthEnd", {true, false, "Not Used"}},
            {"cmdCreditCardUsage", {true, false, "<Not Used>"}}};
}

std::map<std::string, State> with(std::map<std::string, State> base,
                                  const std::map<std::string, std::optional<State>>& changes) {
    for (const auto& [name, state] : changes) {
        if (state) {
            base[name] = *state;
        } else {
            base.erase(name);
        }
    }
    return base;
}

const std::vector<RuleRow>& ruleRows() {
    static const std::vector<RuleRow> rows = {
        {"FullPlain", false, {}, plainFull()},
        {"FullEverySwitch",
         false,
         {.purchasing = true, .commission = true, .profCommission = true, .glReport = true},
         with(plainFull(), {{"cmdGlReport", std::nullopt},
                            {"cmdPurchaseOrders", std::nullopt},
                            {"cmdProfCommissions", std::nullopt},
                            {"cmdCommissionReport", std::nullopt}})},
        {"FullOnlyCommission",
         false,
         {.commission = true},
         with(plainFull(), {{"cmdCommissionReport", std::nullopt}})},
        {"FullOnlyProfCommission",
         false,
         {.profCommission = true},
         with(plainFull(), {{"cmdProfCommissions", std::nullopt}})},
        {"Client34",
         false,
         {.client = 34},
         with(plainFull(), {{"cmdSoundScan", std::nullopt}, {"cmdMonthEnd", std::nullopt}})},
        {"Client53", false, {.client = 53}, with(plainFull(), {{"cmdTalliPay", std::nullopt}})},
        {"Client68",
         false,
         {.client = 68},
         with(plainFull(), {{"cmdCreditCardUsage", std::nullopt}})},
        {"Client82",
         false,
         {.client = 82},
         with(plainFull(), {{"cmdPackerProductivity", State{true, true, "Units Sold by Dept"}}})},
        {"BelowLevel9",
         false,
         {.privilege = 8},
         with(plainFull(), {{"cmdProductivityReview", State{true, false, ""}},
                            {"cmdSalesAssocProductivity", State{true, false, ""}}})},
        {"Level1",
         false,
         {.privilege = 1},
         with(plainFull(), {{"cmdProductivityReview", State{true, false, ""}},
                            {"cmdSalesAssocProductivity", State{true, false, ""}}})},
        {"SupportInDebug",
         false,
         {.lastid = "QX", .debug = true},
         with(plainFull(), {{"cmdErrorLog", std::nullopt}})},
        {"SupportNotInDebug", false, {.lastid = "QX"}, plainFull()},
        {"OtherLoginInDebug", false, {.debug = true}, plainFull()},
        {"CompactPlain",
         true,
         {.client = 34, .privilege = 1},
         {{"cmdErrorLog", kHidden}, {"cmdPurchaseOrders", kHiddenEnabled}}},
        {"CompactPurchasing",
         true,
         {.purchasing = true, .glReport = true},
         {{"cmdErrorLog", kHidden}}},
        {"CompactSupportInDebug",
         true,
         {.lastid = "QX", .debug = true},
         {{"cmdPurchaseOrders", kHiddenEnabled}}},
    };
    return rows;
}

TEST_P(ReportsPanelTest, DisplayRulesByClientSwitchesPrivilegeAndLogin) {
    for (const RuleRow& row : ruleRows()) {
        SCOPED_TRACE(row.name);
        core::Session& s = start(row.setup);
        const ReportsPanel panel(s, row.compact);
        for (const PanelButton& button : panel.buttons()) {
            if (button.name == "cmdExit") {
                continue;
            }
            const auto it = row.differing.find(button.name);
            State expected = it == row.differing.end() ? State{} : it->second;
            State actual{button.visible, button.enabled,
                         it != row.differing.end() && !it->second.caption.empty() ? button.caption
                                                                                  : std::string()};
            // A button keeps its own caption unless the row says otherwise.
            if (expected.caption.empty()) {
                const auto own =
                    std::find_if(kFullButtons.begin(), kFullButtons.end(),
                                 [&](const auto& b) { return b.first == button.name; });
                EXPECT_NE(own, kFullButtons.end()) << button.name;
                EXPECT_NE(button.caption, "Not Used") << button.name;
                EXPECT_NE(button.caption, "<Not Used>") << button.name;
            }
            EXPECT_EQ(actual, expected) << button.name;
        }
    }
}

TEST_P(ReportsPanelTest, FullAndCompactPanelsHoldTheirButtonsInFormOrder) {
    core::Session& s = start({});
    const ReportsPanel full(s, false);
    const ReportsPanel compact(s, true);
    const std::vector<std::string> fullNames = buttonNames(full);
    const std::vector<std::string> compactNames = buttonNames(compact);
    std::vector<std::string> expectedFull = expectedButtonNames(kFullButtons, kNotOnCompact, false);
    std::vector<std::string> expectedCompact =
        expectedButtonNames(kFullButtons, kNotOnCompact, true);
    expectedFull.push_back("cmdExit");
    expectedCompact.push_back("cmdExit");
    EXPECT_EQ(fullNames, expectedFull);
    EXPECT_EQ(compactNames, expectedCompact);
    EXPECT_EQ(fullNames.size(), 49u);
    EXPECT_EQ(compactNames.size(), 32u);
    EXPECT_EQ(full.formName(), "repbtns");
    EXPECT_EQ(compact.formName(), "repbtns_express");
    EXPECT_EQ(full.groups().size(), 6u);
    EXPECT_EQ(compact.groups().size(), 5u);
    EXPECT_EQ(full.button("cmdOverPayments")->toolTip, "Report of over payments");
    EXPECT_EQ(full.button("cmdInventoryCost")->caption, "Inventory Cost ");
    EXPECT_EQ(full.button("cmdExit")->picture, "exit2.bmp");
    EXPECT_EQ(full.window().caption, "Reports");
    EXPECT_EQ(full.title(), "Reports");
    EXPECT_TRUE(full.window().closeBox);
    EXPECT_TRUE(full.window().toolTips);
}

TEST_P(ReportsPanelTest, CompactButtonsCannotBeReachedWhateverTheSettings) {
    core::Session& s = start({.client = 34,
                              .lastid = "QX",
                              .debug = true,
                              .purchasing = true,
                              .commission = true,
                              .profCommission = true,
                              .glReport = true});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ReportsPanel panel(s, true);
    shown = &panel;
    for (const std::string& name : kNotOnCompact) {
        EXPECT_EQ(panel.button(name), nullptr) << name;
        EXPECT_FALSE(panel.press(name)) << name;
    }
    EXPECT_TRUE(m_started.empty());
}

TEST_P(ReportsPanelTest, ShowingAgainAppliesOnlyTheRefreshRules) {
    core::Session& s = start({});
    ReportsPanel panel(s, false);
    s.area("switches")
        ->replace({{"purch_odr", Value(true)},
                   {"comm_rep", Value(true)},
                   {"prcomm_rep", Value(true)},
                   {"glreport", Value(true)}});
    s.login.privlevel = 5;
    s.startup.versioncode = 53;
    s.login.lastid = "QX";
    s.login.debugmode = true;
    panel.activate();
    EXPECT_TRUE(panel.button("cmdPurchaseOrders")->visible);
    EXPECT_TRUE(panel.button("cmdCommissionReport")->visible);
    EXPECT_TRUE(panel.button("cmdProfCommissions")->visible);
    EXPECT_FALSE(panel.button("cmdProductivityReview")->enabled);
    EXPECT_FALSE(panel.button("cmdSalesAssocProductivity")->enabled);
    EXPECT_TRUE(panel.button("cmdTalliPay")->visible);
    EXPECT_TRUE(panel.button("cmdTalliPay")->enabled);
    // Rules of the creation are not applied again.
    EXPECT_FALSE(panel.button("cmdGlReport")->visible);
    EXPECT_FALSE(panel.button("cmdErrorLog")->visible);
    s.area("switches")->replace("purch_odr", Value(false));
    panel.activate();
    EXPECT_FALSE(panel.button("cmdPurchaseOrders")->visible);
}

TEST_P(ReportsPanelTest, GeneralBarIsInstalledOnceWhenLoaded) {
    core::Session& s = start({});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ReportsPanel panel(s, false);
    shown = &panel;
    panel.activate();
    EXPECT_TRUE(panel.press("cmdOpenOrders"));
    EXPECT_TRUE(panel.press("cmdBackorders"));
    panel.activate();
    EXPECT_EQ(panel.genmenuInstalls(), 1);
}

// --- what the buttons start --------------------------------------------------------------

TEST_P(ReportsPanelTest, EveryButtonHidesThePanelAndStartsItsScreen) {
    const std::vector<std::pair<PanelSetup, std::vector<std::string>>> setups = {
        {{.client = 34,
          .lastid = "QX",
          .debug = true,
          .purchasing = true,
          .commission = true,
          .profCommission = true,
          .glReport = true},
         {}},
        {{.client = 53}, {"cmdTalliPay"}},
    };
    for (const auto& [setup, only] : setups) {
        core::Session& s = start(setup);
        const ButtonPanel* shown = nullptr;
        recordModules(s, shown);
        ReportsPanel panel(s, false);
        shown = &panel;
        for (const auto& [name, module] : kFullButtons) {
            if (module.empty() || name == "cmdPackerProductivity" || name == "cmdTalliPay") {
                continue;
            }
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) {
                continue;
            }
            SCOPED_TRACE(name);
            m_started.clear();
            EXPECT_TRUE(panel.press(name));
            EXPECT_EQ(m_started, (std::vector<Started>{{module, true}}));
            EXPECT_FALSE(panel.hidden());
            EXPECT_FALSE(panel.closed());
        }
        if (!only.empty()) {
            m_started.clear();
            EXPECT_TRUE(panel.press("cmdTalliPay"));
            EXPECT_EQ(m_started, (std::vector<Started>{{"TalliPay_Orders_Report", true}}));
        }
    }
}

TEST_P(ReportsPanelTest, GreyedButtonsStartNothing) {
    core::Session& s = start({.privilege = 3});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ReportsPanel panel(s, false);
    shown = &panel;
    for (const char* name : {"cmdProductivityReview", "cmdSalesAssocProductivity", "cmdSoundScan",
                             "cmdMonthEnd", "cmdCreditCardUsage", "cmdErrorLog", "cmdTalliPay",
                             "cmdPackerProductivity", "cmdGlReport", "cmdPurchaseOrders"}) {
        EXPECT_FALSE(panel.press(name)) << name;
    }
    EXPECT_TRUE(m_started.empty());
}

TEST_P(ReportsPanelTest, ALevel9UserRunsBothProductivityReports) {
    core::Session& s = start({.privilege = 9});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ReportsPanel panel(s, false);
    shown = &panel;
    EXPECT_TRUE(panel.press("cmdProductivityReview"));
    EXPECT_TRUE(panel.press("cmdSalesAssocProductivity"));
    EXPECT_EQ(m_started, (std::vector<Started>{{"prodrevw", true}, {"salesprd", true}}));
}

TEST_P(ReportsPanelTest, GlReportVariablesLiveWhileItsScreenIsOpen) {
    core::Session& s = start({.glReport = true});
    std::vector<std::optional<Value>> during;
    s.modules.add("GL_report", [&](core::Session& session, const std::vector<Value>&) {
        for (const char* name :
             {"ll_include_novalue_transactions", "ll_include_inventory_adjustments",
              "ll_export_inv_adj_details_to_excel"}) {
            const Value* value = session.memvar(name);
            during.push_back(value == nullptr ? std::nullopt : std::optional<Value>(*value));
        }
    });
    ReportsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdGlReport"));
    EXPECT_EQ(during, (std::vector<std::optional<Value>>{Value(false), Value(true), Value(false)}));
    for (const char* name : {"ll_include_novalue_transactions", "ll_include_inventory_adjustments",
                             "ll_export_inv_adj_details_to_excel"}) {
        EXPECT_EQ(s.memvar(name), nullptr) << name;
    }
}

TEST_P(ReportsPanelTest, ClubReviewLeavesTheSessionDateRange) {
    core::Session& s = start({});
    std::vector<std::optional<Value>> during;
    s.modules.add("Rep_Club_Analysis_Rep", [&](core::Session& session, const std::vector<Value>&) {
        for (const char* name : {"daterange", "begdate", "enddate"}) {
            const Value* value = session.memvar(name);
            during.push_back(value == nullptr ? std::nullopt : std::optional<Value>(*value));
        }
    });
    ReportsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdRepClubReview"));
    const platform::Date today(2024, 3, 5);
    EXPECT_EQ(during,
              (std::vector<std::optional<Value>>{Value("Today"), Value(today), Value(today)}));
    ASSERT_NE(s.memvar("daterange"), nullptr);
    EXPECT_EQ(*s.memvar("daterange"), Value("Today"));
    ASSERT_NE(s.memvar("enddate"), nullptr);
    EXPECT_EQ(*s.memvar("enddate"), Value(today));
    EXPECT_EQ(s.memvar("begdate"), nullptr);
    // Still there for screens opened after the panel has gone.
    panel.press("cmdExit");
    EXPECT_EQ(*s.memvar("daterange"), Value("Today"));
}

TEST_P(ReportsPanelTest, OnHoldReasonVariableEndsWithItsScreenAlsoWhenItFails) {
    core::Session& s = start({});
    std::optional<Value> during;
    s.modules.add("Rep_Club_On_Hold_Rep", [&](core::Session& session, const std::vector<Value>&) {
        const Value* value = session.memvar("vl_print_reason");
        during = value == nullptr ? std::nullopt : std::optional<Value>(*value);
        throw core::SessionEnd("ended", false);
    });
    ReportsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdRepClubsOnHold"));
    EXPECT_EQ(during, std::optional<Value>(Value(false)));
    EXPECT_EQ(s.memvar("vl_print_reason"), nullptr);
    EXPECT_FALSE(panel.hidden());
    EXPECT_THROW(panel.rethrowPending(), core::SessionEnd);
}

TEST_P(ReportsPanelTest, UnitsSoldByDeptRunsTheStandardReportWithoutAClientProgram) {
    core::Session& s = start({.client = 82});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    ReportsPanel panel(s, false);
    shown = &panel;
    EXPECT_TRUE(panel.press("cmdPackerProductivity"));
    EXPECT_EQ(m_started, (std::vector<Started>{{"packerprod", true}}));
}

TEST_P(ReportsPanelTest, UnitsSoldByDeptRunsTheClientProgramInsteadWhenThereIsOne) {
    core::Session& s = start({.client = 82});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    customProgram(s, 82, kPackerProductivityHook, shown);
    ReportsPanel panel(s, false);
    shown = &panel;
    EXPECT_TRUE(panel.press("cmdPackerProductivity"));
    EXPECT_EQ(m_started, (std::vector<Started>{{"client_program", true}}));
}

TEST_P(ReportsPanelTest, CreditCardUsageRunsOnlyTheClientProgram) {
    core::Session& s = start({.client = 68});
    const ButtonPanel* shown = nullptr;
    recordModules(s, shown);
    {
        ReportsPanel panel(s, false);
        shown = &panel;
        EXPECT_TRUE(panel.press("cmdCreditCardUsage"));
        EXPECT_TRUE(m_started.empty());
        EXPECT_TRUE(m_rig->ui.shown().empty());
        EXPECT_FALSE(panel.hidden());
        EXPECT_FALSE(panel.closed());
    }
    customProgram(s, 68, kCardUsageHook, shown);
    ReportsPanel panel(s, false);
    shown = &panel;
    EXPECT_TRUE(panel.press("cmdCreditCardUsage"));
    EXPECT_EQ(m_started, (std::vector<Started>{{"client_program", true}}));
}

// --- opening and leaving -----------------------------------------------------------------

TEST_P(ReportsPanelTest, LauncherOpensTheEditionsForm) {
    for (const char* edition : {"", "P", "E"}) {
        SCOPED_TRACE(edition);
        core::Session& s = start({.edition = edition});
        const std::string form(std::string(edition) == "E" ? kReportsPanelCompactForm
                                                           : kReportsPanelForm);
        bool closed = false;
        m_rig->screens.expectForm<ReportsPanel>(form, [&](ReportsPanel& panel) {
            EXPECT_EQ(panel.compact(), std::string(edition) == "E");
            EXPECT_TRUE(panel.press("cmdExit"));
            closed = panel.closed();
        });
        EXPECT_TRUE(s.modules.run(s, "repbtns"));
        EXPECT_TRUE(closed);
        EXPECT_TRUE(m_rig->screens.done());
    }
}

TEST_P(ReportsPanelTest, CloseBoxReleasesThePanelOnlyWithATitleBar) {
    {
        core::Session& s = start({});
        ReportsPanel panel(s, false);
        EXPECT_TRUE(panel.window().titleBar);
        panel.closeBoxPressed();
        EXPECT_TRUE(panel.closed());
    }
    core::Session& s = start({.notitles = true});
    ReportsPanel panel(s, false);
    EXPECT_FALSE(panel.window().titleBar);
    panel.closeBoxPressed();
    EXPECT_FALSE(panel.closed());
}

TEST_P(ReportsPanelTest, ExitLeavesTheDebugSwitchAlone) {
    core::Session& s = start({.lastid = "QX", .debug = true});
    ReportsPanel panel(s, false);
    EXPECT_TRUE(panel.press("cmdExit"));
    EXPECT_TRUE(panel.closed());
    EXPECT_TRUE(s.login.debugmode);
}

QUORVANE_INSTANTIATE_ENGINES(ReportsPanelTest);

}  // namespace
}  // namespace quorvane::shell
