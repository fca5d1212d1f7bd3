/*
 * Fills a button panel from a fixed table of reports, then adjusts single buttons to the client
 * code, the login and the switches in the settings. The constructor adds the buttons first,
 * because the rules and the replaced actions look them up by name, and ends with the one-time
 * rules and a first refresh. A click either starts the row's module or runs a member function that
 * first sets memory variables in the session or asks a custom-code hook.
 */
#include "shell/reports_panel.h"

#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/custom_code.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/value.h"
#include "shell/panels.h"

namespace quorvane::shell {

using platform::Value;

namespace {

constexpr const char* kOrderGroup = "Order Processing";
constexpr const char* kSalesGroup = "Sales";
constexpr const char* kInventoryGroup = "Inventory";
constexpr const char* kAccountingGroup = "Accounting";
constexpr const char* kMiscGroup = "Miscellaneous";
constexpr const char* kCustomGroup = "Custom";

constexpr const char* kNotUsed = "Not Used";
constexpr const char* kNotUsedBracketed = "<Not Used>";

/// How a button is made; the rules of the panel change it afterwards.
enum class Start { Shown, Hidden, Greyed, HiddenGreyed };

/// One report button: what it shows, where it stands, what it starts and whether the
/// compact twin has it. An empty module means the panel does its own steps.
struct ReportButton {
    // The key for at(). The rules further down repeat these names as literals, so a renamed row
    // needs the same change there.
    const char* name;
    const char* caption;
    // Rows in the Custom group all have compact set to false, and must, as the compact twin does
    // not declare that group.
    const char* group;
    // Five rows leave this empty, and the constructor replaces the action of each of them by name.
    const char* module;
    bool compact;
    Start start = Start::Shown;
    const char* toolTip = "";
};

// The order in which the form holds the buttons.
const std::vector<ReportButton> kReportButtons = {
    {"cmdOpenOrders", "Open Orders", kOrderGroup, "OpenOdrs", true},
    {"cmdBackorders", "Backorders", kOrderGroup, "bkodrrep", true},
    {"cmdOrderDetails", "Order Details", kOrderGroup, "opnodrrp", true},
    {"cmdOnHoldByItem", "On Hold by Item", kOrderGroup, "OnHoldrp", true},
    {"cmdOrderStatus", "Order Status", kOrderGroup, "odrstat", true},
    {"cmdRefunds", "Refunds", kAccountingGroup, "refrep", true},
    {"cmdOrderType", "Order Type", kOrderGroup, "ordrtype", true},
    {"cmdOverPayments", "Over Payments", kAccountingGroup, "refund2", true, Start::Shown,
     "Report of over payments"},
    {"cmdAccountsReceivable", "Accounts Receivable", kAccountingGroup, "overdue_orders_report",
     true},
    {"cmdWarehouseBackorders", "Warehouse Backorders", kInventoryGroup, "warehbo", false},
    {"cmdShipping", "Shipping", kOrderGroup, "Shipping_Report", true},
    {"cmdZeroValue", "Zero Value", kOrderGroup, "zerorep", true},
    {"cmdPurchaseOrders", "Purchase Orders", kInventoryGroup, "purchase_orders_report", true},
    {"cmdZeroValueReasons", "Zero Value Reasons", kOrderGroup, "zreasrep", true},
    {"cmdRefundReasons", "Refund Reasons", kAccountingGroup, "rreasrep", true},
    {"cmdItemsBySource", "Items By Source", kSalesGroup, "itemrep", true},
    {"cmdItemsSold", "Items Sold", kSalesGroup, "itsoldrp", true},
    {"cmdProductivityReview", "Productivity Review", kSalesGroup, "prodrevw", false},
    {"cmdSalesAssocProductivity", "Sales Assoc. Productivity", kSalesGroup, "salesprd", false},
    {"cmdSalesBySource", "Sales by Source", kSalesGroup, "advtrep", true},
    {"cmdSourceAnalysis", "Source Analysis", kSalesGroup, "skeyrep", true},
    {"cmdTelemarketing", "Telemarketing", kSalesGroup, "outtmrp", true},
    {"cmdSalesBySalesperson", "Sales by Salesperson", kSalesGroup, "salbyprs", false},
    {"cmdItemsAuthorized", "Items Authorized", kSalesGroup, "itemauth", true},
    {"cmdGeneralInventory", "General Inventory", kInventoryGroup, "rpInvGen", true},
    {"cmdNlaItems", "NLA Items", kInventoryGroup, "nlaitrep", true},
    {"cmdReturnedItems", "Returned Items", kInventoryGroup, "rpInvRet", true},
    {"cmdSalesMop", "Sales (MOP)", kAccountingGroup, "dailyrep", true},
    {"cmdSalesTax", "Sales Tax", kAccountingGroup, "saltaxrp", true},
    {"cmdTaxByCustomer", "Tax by Customer", kAccountingGroup, "taxcstrp", true},
    {"cmdMonthEnd", "Month End", kCustomGroup, "rpMthEnd", false, Start::Greyed},
    {"cmdPaymentOnAccountHist", "Payment On Account Hist.", kAccountingGroup,
     "payment_on_account_history", true},
    {"cmdOpenAccountBalances", "Open Account Balances", kAccountingGroup, "Open_Account_Balances",
     true},
    {"cmdCommissionReport", "Commission Report", kAccountingGroup, "Commission_Report", false},
    {"cmdSoundScan", "SoundScan", kCustomGroup, "SoundScan_Report", false, Start::Greyed},
    {"cmdProfCommissions", "Prof. Commissions", kAccountingGroup, "Professional_Commission_Report",
     false},
    {"cmdReOrder", "Re-Order", kInventoryGroup, "ReOrder_Report", false},
    {"cmdItemsSoldMonthToMonth", "Items Sold Month-to-Month", kInventoryGroup,
     "Items_Sold_Analysis", false},
    {"cmdGlReport", "G/L Report", kAccountingGroup, "", false, Start::Hidden},
    {"cmdInventoryCost", "Inventory Cost ", kInventoryGroup, "inventory_cost_rep", true},
    {"cmdErrorLog", "Error Log", kMiscGroup, "Error_Log_Report", true, Start::HiddenGreyed},
    {"cmdPackerProductivity", "Packer Productivity", kCustomGroup, "", false, Start::HiddenGreyed},
    {"cmdRepClubReview", "Replenishment Club Review", kMiscGroup, "", false},
    {"cmdTalliPay", "TalliPay", kCustomGroup, "TalliPay_Orders_Report", false, Start::HiddenGreyed},
    {"cmdRepClubsOnHold", "Replenishment Clubs - On Hold", kMiscGroup, "", false},
    {"cmdClientBilling", "Client Billing", kMiscGroup, "client_billing", false},
    {"cmdProfitAnalysis", "Profit Analysis", kSalesGroup, "profit_analysis_report", true},
    {"cmdCreditCardUsage", "Credit Card Usage", kCustomGroup, "", false},
};

}  // namespace

ReportsPanel::ReportsPanel(core::Session& session, bool compact)
    : ButtonPanel(session, std::string(compact ? kReportsPanelCompactForm : kReportsPanelForm),
                  "Reports"),
      m_compact(compact) {
    PanelWindow& window = windowSettings();
    window.caption = "Reports";
    titleBarFromSettings();
    window.closeBox = true;
    window.movable = true;
    window.toolTips = true;
    window.installsGenmenu = true;
    window.genmenuOnLoadOnly = true;
    if (compact) {
        setGroups({kOrderGroup, kSalesGroup, kInventoryGroup, kAccountingGroup, kMiscGroup});
    } else {
        setGroups({kOrderGroup, kSalesGroup, kInventoryGroup, kAccountingGroup, kMiscGroup,
                   kCustomGroup});
    }

    for (const ReportButton& report : kReportButtons) {
        if (compact && !report.compact) {
            continue;
        }
        PanelButton entry;
        entry.name = report.name;
        entry.caption = report.caption;
        entry.group = report.group;
        entry.toolTip = report.toolTip;
        // The compact twin has none of the buttons made greyed or hidden but "Error Log",
        // so it starts as the full panel does.
        const Start start = report.start;
        // One start value gives two separate flags: Greyed is visible but disabled, Hidden is
        // invisible but enabled, HiddenGreyed is neither. A rule that reveals a Hidden button
        // therefore sets one flag, while one that reveals a HiddenGreyed button must set both.
        entry.visible = start == Start::Shown || start == Start::Greyed;
        entry.enabled = start == Start::Shown || start == Start::Hidden;
        entry.hidesPanel = true;
        entry.action = starts(report.module);
        add(std::move(entry));
    }
    // The five names belong to rows with compact false, so the twin has no such buttons to look
    // up. The lambdas keep a bare pointer to this panel, which must stay at its address as long as
    // a button can be pressed.
    if (!compact) {
        at("cmdGlReport").action = [this] { glReport(); };
        at("cmdRepClubReview").action = [this] { replenishmentClubReview(); };
        at("cmdRepClubsOnHold").action = [this] { replenishmentClubsOnHold(); };
        at("cmdPackerProductivity").action = [this] { packerProductivity(); };
        // Inside the lambda session() needs this->, because the constructor's parameter of the
        // same name hides the member function and is not captured.
        at("cmdCreditCardUsage").action = [this] {
            // Whatever the hook answers, nothing else runs for this button.
            (void)core::Check_For_Custom_Code(this->session(), kCardUsageHook,
                                              this->session().startup.versioncode);
        };
    }

    PanelButton exit;
    exit.name = "cmdExit";
    exit.picture = "exit2.bmp";
    exit.label = "Exit";
    exit.action = [this] { close(); };
    add(std::move(exit));

    // The refresh runs here too, so that the buttons are right before the first showing. Called
    // from a constructor, the virtual refreshControls resolves to this class's own version.
    applyCreationRules();
    refreshControls();
}

void ReportsPanel::applyCreationRules() {
    core::Session& s = session();
    // Both conditions must hold. The test stands before the compact return because Error Log is on
    // both panels, hidden and greyed until now.
    if (s.login.lastid == "QX" && s.login.debugmode) {
        PanelButton& errorLog = at("cmdErrorLog");
        errorLog.visible = true;
        errorLog.enabled = true;
    }
    if (m_compact) {
        return;
    }
    // The button starts shown and enabled, so the rule works by exclusion: client 68 keeps it as
    // made, another code sees it greyed under the bracketed caption.
    if (s.startup.versioncode != kCardUsageClient) {
        PanelButton& usage = at("cmdCreditCardUsage");
        usage.enabled = false;
        usage.caption = kNotUsedBracketed;
    }
    // Here it is the other way round: both buttons start greyed under their real captions. Client
    // 34 gets them enabled; for another code they stay greyed and only the caption changes.
    for (const char* name : {"cmdSoundScan", "cmdMonthEnd"}) {
        PanelButton& button = at(name);
        if (s.startup.versioncode == kSoundScanClient) {
            button.enabled = true;
        } else {
            button.caption = kNotUsed;
        }
    }
    // The button was made enabled but hidden, so setting its visibility is enough.
    if (config::rowLogical(s, "switches", "glreport")) {
        at("cmdGlReport").visible = true;
    }
    // The button starts hidden and greyed, so client 82 needs both flags as well as the new
    // caption. Its action stays packerProductivity, which passes the client code to the hook.
    if (s.startup.versioncode == kUnitsByDeptClient) {
        PanelButton& packer = at("cmdPackerProductivity");
        packer.visible = true;
        packer.enabled = true;
        packer.caption = "Units Sold by Dept";
    }
}

// Has to give the right result however often it runs. Visibility that follows a switch is assigned
// true or false each time, so a switch turned off later hides its button again at the next
// refresh.
void ReportsPanel::refreshControls() {
    core::Session& s = session();
    at("cmdPurchaseOrders").visible = config::rowLogical(s, "switches", "purch_odr");
    if (m_compact) {
        return;
    }
    // This only disables. Level 9 leaves the two buttons as they are, so a later refresh does not
    // enable them again.
    if (s.login.privlevel != 9) {
        at("cmdProductivityReview").enabled = false;
        at("cmdSalesAssocProductivity").enabled = false;
    }
    at("cmdProfCommissions").visible = config::rowLogical(s, "switches", "prcomm_rep");
    // Shown, it is a report button like the others: a shown button that nothing could
    // ever enable would only puzzle the user.
    at("cmdCommissionReport").visible = config::rowLogical(s, "switches", "comm_rep");
    if (s.startup.versioncode == kTalliPayClient) {
        PanelButton& tallipay = at("cmdTalliPay");
        tallipay.visible = true;
        tallipay.enabled = true;
    }
}

void ReportsPanel::glReport() {
    // The object needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement, before runModule starts the screen. Inventory adjustments start ticked, the other
    // two boxes clear.
    const core::PrivateMemvars variables(session(),
                                         {{"ll_include_novalue_transactions", Value(false)},
                                          {"ll_include_inventory_adjustments", Value(true)},
                                          {"ll_export_inv_adj_details_to_excel", Value(false)}});
    runModule("GL_report");
}

void ReportsPanel::replenishmentClubReview() {
    core::Session& s = session();
    // Read once, so that begdate and enddate agree even when midnight passes between the two
    // settings.
    const platform::Date today = s.clock().today();
    // The range stays the session's for the screens opened later; only the start date ends
    // with the review.
    s.setMemvar("daterange", Value("Today"));
    s.setMemvar("enddate", Value(today));
    const core::PrivateMemvars variables(s, {{"begdate", Value(today)}});
    runModule("Rep_Club_Analysis_Rep");
}

void ReportsPanel::replenishmentClubsOnHold() {
    // The box starts cleared at each opening, whatever was chosen the last time.
    const core::PrivateMemvars variables(session(), {{"vl_print_reason", Value(false)}});
    runModule("Rep_Club_On_Hold_Rep");
}

void ReportsPanel::packerProductivity() {
    core::Session& s = session();
    // A true answer from hook 30 ends the matter. The standard report runs only on false, so one
    // click never starts both.
    if (!core::Check_For_Custom_Code(s, kPackerProductivityHook, s.startup.versioncode)) {
        runModule("packerprod");
    }
}

void repbtns(core::Session& session) {
    // The edition is looked up anew at each opening. The panel is a local object that lives until
    // show() returns, which the pointers in its button actions rely on.
    ReportsPanel panel(session, config::isCompactEdition(session));
    session.screens().show(panel);
}

void registerReportsPanel(core::Modules& modules) {
    modules.add("repbtns",
                [](core::Session& session, const std::vector<Value>&) { repbtns(session); });
}

}  // namespace quorvane::shell
