#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/sales/mop_screen.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

inline constexpr std::string_view kProfitAnalysisTitle = "Profit Analysis Report";

/// The Profit Analysis report `profit_analysis_report` ("Profit Analysis Report"): one row
/// per active order line with a `skus` row, its profit and profit percentage, the order's
/// payment columns (payment form under the authorised and settled dates only), the method of
/// payment's name and the order's whole share of its payment on every line, in customer and
/// order order; Preview, Print, Graph and the "Sales MOP.XLS" copy.
class ProfitAnalysisReport : public MopReportScreen {
public:
    static constexpr std::string_view kFormName = "profit_analysis_report";
    std::string_view formName() const override { return kFormName; }

    explicit ProfitAnalysisReport(core::Session& session);

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
};

/// The module `profit_analysis_report`: the screen until it closes.
void profit_analysis_report(core::Session& session);
void registerProfitAnalysisModules(core::Modules& modules);

}  // namespace quorvane::reports::sales
