#pragma once

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

/// The modules `advtrep`, `skeyrep`, `itemrep`, `outtmrp` and `itemauth` (the Reports
/// panel's "Sales by Source", "Source Analysis", "Items By Source", "Telemarketing" and
/// "Items Authorized").
void registerSourceReportModules(core::Modules& modules);

/// The layouts `sales_by_source_key`, `skrep`, `itemrep`, `OutTmRp` and `itemauth`.
void registerSourceReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales
