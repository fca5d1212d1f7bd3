#pragma once

#include <array>
#include <string_view>

#include "shell/button_panel.h"

namespace quorvane::shell {

/// The form names of the SKU/Inventory panel, full and compact.
inline constexpr std::string_view kSkuPanelForm = "sku_inventory_vendors_btns";
inline constexpr std::string_view kSkuPanelCompactForm = "sku_inventory_vendors_btns_express";

/// The SKU/Inventory panel: items, stock, cross-sell items, warehouses, reordering,
/// receiving, out-of-stock batches, size/color groups, two inventory reports and vendors.
/// Gated buttons are greyed (never hidden) from `switches` as read when the panel is made;
/// the general menu bar is put up each time the panel becomes active. The compact twin has
/// no "Warehouses" and no "Reorder Inventory".
class SkuInventoryPanel : public ButtonPanel {
public:
    SkuInventoryPanel(core::Session& session, bool compact);
    static constexpr std::array<std::string_view, 2> kFormNames{kSkuPanelForm,
                                                                kSkuPanelCompactForm};

    bool compact() const { return m_compact; }
    /// File > Exit of the general bar leaves as the Exit button does.
    void fileExit() override { exitPanel(); }

private:
    /// Exit: `debugmode` back from the user's `logins` row, then the panel ends.
    void exitPanel();

    bool m_compact;
};

}  // namespace quorvane::shell
