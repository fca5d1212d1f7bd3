#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kItemsSoldNoRows = "No data was found for this report.";
inline constexpr std::string_view kItemsSoldLabel = "Items sold is based on the ship date. ";

/// The shared month list `month_arr`: "JAN" to "DEC".
[[nodiscard]] const std::array<std::string_view, 12>& month_arr();

/// The screen "Items Sold Month-to-Month Analysis" (`Items_Sold_Analysis`): the monthly rows
/// of `skus_sold` from a start month to a stop month, brought up to date first.
class ItemsSoldAnalysisScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "items_sold_analysis";
    std::string_view formName() const override { return kFormName; }

    explicit ItemsSoldAnalysisScreen(core::Session& session);

    // Start and stop: a month of month_arr() ("APR") and a year; both the current month on
    // opening.
    std::string c_start_month;
    int n_start_year = 0;
    std::string c_stop_month;
    int n_stop_year = 0;

    bool allSkus() const { return m_allSkus; }
    /// "All SKUs": unticking it opens the SKU picker at once.
    void setAllSkus(bool on);
    bool selectSkusEnabled() const { return !m_allSkus; }
    /// "Select SKU(s)": the picker, starting with an empty choice.
    void selectSkus();

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    bool m_allSkus = true;
};

void Items_Sold_Analysis(core::Session& session);
void registerItemsSoldAnalysisModules(core::Modules& modules);
/// The layout `Items_Sold_Analysis` over `temp_m2m`.
void registerItemsSoldAnalysisLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
