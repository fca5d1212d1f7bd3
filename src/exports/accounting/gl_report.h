#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exports/accounting/gl_export.h"
#include "reports/frame/report_frame.h"

namespace quorvane::exports {

/// `gl_report`: the general-ledger summary of a date range and date basis, posted in report
/// mode (nothing stamped), then the differences report and the settlement / ship date
/// workbook when their boxes are checked.
class GlReport : public reports::frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "gl_report";
    explicit GlReport(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    std::string heading() const { return "G/L Report"; }
    const std::string& usedates() const { return m_usedates; }
    void setUsedates(std::string basis) { m_usedates = std::move(basis); }
    /// "Summary" is shown disabled: the screen always runs the summary.
    bool summaryDetailEnabled() const { return false; }
    bool includeNoValue = false;
    bool includeInventoryAdjustments = true;
    bool exportInvAdjDetails = false;
    /// "Export Inventory Adjustement Details to Excel?" follows the adjustments box.
    bool invAdjDetailsEnabled() const { return includeInventoryAdjustments; }
    bool runDifferences = false;
    bool runSettlementShip = false;

    /// The title bar is shown unless `cfg.notitles` is set; the title itself is empty.
    bool showsTitleBar();
    /// The four date bases in the order of their options.
    static const std::vector<std::string>& dateBases();

    /// The rows of the last differences report.
    const std::vector<GlOrderDetail>& differences() const { return m_differences; }

protected:
    std::optional<reports::frame::ReportRun> buildReport(Output output) override;
    void afterReport() override;

private:
    GlRun runValues();
    std::string m_usedates = "Date shipped";
    std::vector<GlCandidate> m_selection;
    GlRun m_run;
    GlResult m_result;
    bool m_posted = false;
    std::vector<GlOrderDetail> m_differences;
};

}  // namespace quorvane::exports
