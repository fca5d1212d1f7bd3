#pragma once

#include <string_view>

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

/// The Sales (MOP) layouts: the standard one, client 33's, client 65's and the accounting
/// settlement format's.
inline constexpr std::string_view kDailyrepLayout = "DAILYREP";
inline constexpr std::string_view kDailyrepFennickLayout = "DAILYREP_FENNICK";
inline constexpr std::string_view kDailyrepWdxLayout = "dailyrep_WDX_alt_ordernum";
inline constexpr std::string_view kDailyrepExpandedLayout = "dailyrep-mop-expanded";
/// The Profit Analysis layout.
inline constexpr std::string_view kProfitAnalysisLayout = "profit_analysis_report";

/// Registers the five layouts above. Each groups by `paymop` and `paycctype` (the profit
/// analysis lists its lines in customer and order order) and totals the money columns.
void registerMopLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales
