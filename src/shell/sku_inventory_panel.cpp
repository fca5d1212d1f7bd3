/*
 * Describes the SKU and inventory panel as a list of buttons in four groups, most of them starting
 * a module by name. Two switches read in the constructor decide which buttons are greyed, and the
 * edition decides whether two of them exist at all. The Exit button and the menu bar's File > Exit
 * share one way out, which restores the debug mode before closing. Each edition is registered as a
 * module of its own.
 */
#include "shell/sku_inventory_panel.h"

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "shell/panels.h"

namespace quorvane::shell {

namespace {

constexpr const char* kSkusGroup = "SKUs";
constexpr const char* kInventoryGroup = "Inventory";
constexpr const char* kPurchaseGroup = "Purchase Orders";
constexpr const char* kReportsGroup = "Reports";

/// Shows the panel as the main loop opens it: modal, until its Exit.
void showPanel(core::Session& session, bool compact) {
    // The panel is a local whose Exit action points back to it, so it must outlive the modal show.
    SkuInventoryPanel panel(session, compact);
    session.screens().show(panel);
}

}  // namespace

SkuInventoryPanel::SkuInventoryPanel(core::Session& session, bool compact)
    : ButtonPanel(session, std::string(compact ? kSkuPanelCompactForm : kSkuPanelForm),
                  "Inventory / SKU Maintenance"),
      m_compact(compact) {
    PanelWindow& window = windowSettings();
    window.caption.clear();
    titleBarFromSettings();
    window.closeBox = false;
    window.toolTips = false;
    window.installsGenmenu = true;
    setGroups({kSkusGroup, kInventoryGroup, kPurchaseGroup, kReportsGroup});

    // The switches are read once: a change made from a screen opened here shows the next
    // time the panel is opened.
    const bool purchasing = config::rowLogical(session, "switches", "purch_odr");
    // Gates only the Warehouses button, which the compact panel does not have.
    const bool warehouses = config::rowLogical(session, "switches", "multi_wh");

    // A false enabled greys the button but keeps its place in the layout; hides asks for the panel
    // to be hidden around the module. Buttons stand within their group in the order of these
    // calls.
    const auto button = [&](const char* name, const char* caption, const char* group, bool enabled,
                            bool hides, const char* module) {
        PanelButton entry;
        entry.name = name;
        entry.caption = caption;
        entry.group = group;
        entry.enabled = enabled;
        entry.hidesPanel = hides;
        entry.action = starts(module);
        add(std::move(entry));
    };
    // SKUs and Inventory Adjustments are the only two that hide the panel.
    button("cmdSkus", "SKUs", kSkusGroup, true, true, "skus");
    button("cmdInventoryAdjustments", "Inventory Adjustments", kInventoryGroup, true, true,
           "invadj");
    button("cmdCrossSell", "Cross Sell Items", kSkusGroup, true, false, "csitemae");
    // With purch_odr off, the full panel greys Reorder Inventory, Receive POs and Vendors; the
    // compact one greys just the last two, as it has no reorder button.
    if (!compact) {
        button("cmdWarehouses", "Warehouses", kInventoryGroup, warehouses, false, "Warehouse_Info");
        button("cmdReorder", "Reorder Inventory", kPurchaseGroup, purchasing, false,
               "reorder_criteria");
    }
    button("cmdReceivePOs", "Receive POs", kPurchaseGroup, purchasing, false,
           "select_purchase_order");
    button("cmdOutOfStock", "Out of Stock / NLA ", kInventoryGroup, true, false, "miscbtch");
    button("cmdSizeColor", "Size / Color Matrix", kSkusGroup, true, false,
           "size_color_group_setup");
    button("cmdWarehouseReceiving", "Warehouse Receiving", kReportsGroup, true, false,
           "Warehouse_Receiving");
    button("cmdCountSheet", "Inventory Count Sheet", kReportsGroup, true, false,
           "Inventory_Count_Sheet");
    button("cmdVendors", "Vendors / Purchase Orders", kPurchaseGroup, purchasing, false, "vendor");

    PanelButton exit;
    exit.name = "cmdExit";
    exit.picture = "exit.bmp";
    exit.label = "Exit";
    exit.action = [this] { exitPanel(); };
    add(std::move(exit));
}

// Both ways of leaving come through here, so the debug mode is put back whichever one is used.
void SkuInventoryPanel::exitPanel() {
    debugModeFromLogins();
    close();
}

void registerSkuInventoryPanel(core::Modules& modules) {
    // The edition follows from the module name called, not from the session as in the Shipping
    // launcher.
    modules.add("SKU_INVENTORY_VENDORS_BTNS",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    showPanel(session, false);
                });
    modules.add("SKU_INVENTORY_VENDORS_BTNS_EXPRESS",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    showPanel(session, true);
                });
}

}  // namespace quorvane::shell
