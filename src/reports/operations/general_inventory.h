#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kGenInvTitle = "General Inventory Report";
inline constexpr std::string_view kGenInvNoRows = "No items found in SKUMAST table.";
inline constexpr std::string_view kGenInvTextQuestion =
    "Export this report to a Tab Delimited File?";
inline constexpr std::string_view kGenInvTextPrompt = "Export:";
inline constexpr std::string_view kGenInvTextName = "GenInv.TXT";
inline constexpr std::string_view kGenInvExported = "Report data exported.";

/// The criteria of the General Inventory sums: shipments, refunds and adjustments dated from
/// `begdate` (empty: no lower limit) to `enddate`, both included; lines of historical orders
/// only with `includeHistorical`.
struct GeneralInventoryCriteria {
    platform::Date begdate;
    platform::Date enddate;
    bool includeHistorical = false;
};

/// The selection of the report's rows as one SELECT with bound values: every field of each
/// active `skumast` record (a kit's on hand, reserved, on order and reorder level as 0), then
/// `lowlevel`, `boqty`, `recvqty`, `shipqty`, `restockqty`, `defectqty`, `xferqty` and
/// `phyvarqty`, the sums taken by grouped subqueries over all SKUs at once (kits' shipments
/// exploded through `bom`; a kit's own row all zero), in `sku` order. `columns` are the
/// `rpInvGen` columns the select list fills, in order.
struct GeneralInventorySql {
    std::vector<std::string> columns;
    std::string select;
    std::string from;
    std::vector<platform::Value> params;
};
[[nodiscard]] GeneralInventorySql generalInventorySql(core::Session& session,
                                                      const GeneralInventoryCriteria& criteria);

/// The tab-separated text of the work table `rows`, in `sku` order: per row `sku`, `possku`,
/// `defaultdsc`, `onhand`, `reserved`, `boqty`, `onorder`, `reordlevel`, `lowlevel`,
/// `shipqty`, `restockqty`, `defectqty` and `xferqty`, texts without trailing blanks or
/// quotes, each record ended by CR LF.
[[nodiscard]] std::string generalInventoryText(platform::Table& rows);

/// The screen "General Inventory Report" (`rpinvgen`): for every active SKU its stock counts,
/// the units on back order, and what was shipped, returned, received, transferred and counted
/// in the date range; the layout `InvGen`, the spreadsheet copy of the whole work table and,
/// on every run with rows, the offer of the tab-separated file.
class GeneralInventoryScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "rpinvgen";
    std::string_view formName() const override { return kFormName; }

    explicit GeneralInventoryScreen(core::Session& session);

    /// "Include Historical Orders?".
    bool includeHistoricalOrders() const { return m_includeHistorical; }
    void setIncludeHistoricalOrders(bool on) { m_includeHistorical = on; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
    void afterReport() override;

private:
    bool m_includeHistorical = false;
    /// The file text of the last run with rows, offered once the layout has run.
    std::optional<std::string> m_fileText;
};

void rpInvGen(core::Session& session);
void registerGeneralInventoryModules(core::Modules& modules);
/// The layout `InvGen` over `rpInvGen`.
void registerGeneralInventoryLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
