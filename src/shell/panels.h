#pragma once

namespace quorvane::core {
class Modules;
}

namespace quorvane::shell {

/// Registers the six panels of the main screen under the names the main loop's dispatch
/// runs ("SKU_INVENTORY_VENDORS_BTNS", "expmenu", "repbtns", "settings", "procmenu",
/// "shipbtns" and the compact SKU panel), and the shell's modules their buttons start.
void registerPanels(core::Modules& modules);

// Each panel's own registration (defined in its file).
void registerSkuInventoryPanel(core::Modules& modules);
void registerImportExportPanel(core::Modules& modules);
void registerShippingPanel(core::Modules& modules);
void registerReportsPanel(core::Modules& modules);
void registerSettingsPanel(core::Modules& modules);
void registerBatchProcessingPanel(core::Modules& modules);

}  // namespace quorvane::shell
