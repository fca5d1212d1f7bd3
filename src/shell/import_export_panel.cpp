#include "shell/import_export_panel.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "shell/panels.h"

namespace quorvane::shell {

ImportExportPanel::ImportExportPanel(core::Session& session, bool compact)
    : ButtonPanel(session, std::string(compact ? kImportExportCompactForm : kImportExportForm),
                  "Import / Export Menu"),
      m_compact(compact) {
    PanelWindow& window = windowSettings();
    window.caption.clear();
    titleBarFromSettings();
    window.closeBox = false;
    window.movable = false;
    window.toolTips = false;
    window.installsGenmenu = false;

    const auto picture = [&](const char* name, const char* file, const char* label, bool hides,
                             std::function<void()> action) -> PanelButton& {
        PanelButton entry;
        entry.name = name;
        entry.picture = file;
        entry.label = label;
        entry.hidesPanel = hides;
        entry.action = std::move(action);
        return add(std::move(entry));
    };

    picture("cmdExportCustomers", "mail.bmp", "Export Customers", false, starts("export"));
    picture("cmdImportCustomers", "import.bmp", "Import Customers", false, starts("import"));
    picture("cmdExportFulfillment", "exp2dvp.bmp", "Export Orders for Fulfillment", true,
            [this] { openBatchScreen("Exp2DVP_Batches"); });
    if (!compact) {
        picture("cmdNcoa", "ncoa.bmp", "NCOA Customer Update", false,
                starts("NCOA_customer_update"));
    }
    picture("cmdExportAccounting", "acct.bmp", "Export Orders to Accounting", false,
            starts("Export_Orders_Programs"));
    if (!compact) {
        picture("cmdDropShip", "drops.bmp", "Create Drop Ship Files", false,
                starts("drop_ship_vendor_files_creation"));
    }
    picture("cmdExportCatalogSkus", "sku2prxy.bmp", "Export Catalogs SKUs", true,
            starts("sku2prxy"));
    picture("cmdImportOrders", "impodrs.bmp", "Import Orders", true,
            starts("Import_Orders_Programs"));
    if (!compact) {
        PanelButton& shipped = picture(
            "cmdExportShipped", "export_shipped_orders_batches.bmp", "Export Shipped Orders", true,
            [this] { openBatchScreen("Export_Shipped_Orders_Batches"); });
        if (session.startup.versioncode != kShippedOrdersClient) {
            shipped.caption = std::string(kCustomCaption);
            shipped.picture.clear();
            shipped.label.clear();
            shipped.enabled = false;
        }
    }

    // The conversion from another program is offered only to installations that have the
    // upgrade switch; without it the button stays blank, greyed and out of sight.
    const bool wizard = config::rowLogical(session, "switches", "wizardupg");
    PanelButton convert;
    convert.name = "cmdImportWizard";
    convert.caption = wizard ? "Import Wizard Data" : "";
    convert.enabled = wizard;
    convert.visible = wizard;
    convert.action = starts("Import_Wizard_Data");
    add(std::move(convert));

    picture("cmdExit", "exit.bmp", "Exit", false, [this] { close(); });
}

void ImportExportPanel::openBatchScreen(const char* module) {
    const platform::Date today = session().clock().today();
    const core::PrivateMemvars memvars(session(), {{"n_sortby", platform::Value(1)},
                                                   {"d_begdate", platform::Value(today)},
                                                   {"d_enddate", platform::Value(today)},
                                                   {"c_daterange", platform::Value("Today")}});
    runModule(module);
}

void expmenu(core::Session& session) {
    ImportExportPanel panel(session, config::isCompactEdition(session));
    session.screens().show(panel);
}

void registerImportExportPanel(core::Modules& modules) {
    modules.add("expmenu", [](core::Session& session, const std::vector<platform::Value>&) {
        expmenu(session);
    });
}

}  // namespace quorvane::shell
