#pragma once

#include <optional>
#include <string_view>

#include "reports/sales/keyed_report_screen.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

inline constexpr std::string_view kSkeyrepTitle = "Source Key Analysis Report";
inline constexpr std::string_view kSkeyrepLayout = "skrep";
inline constexpr std::string_view kSkeyrepRows = "tmpadv";
inline constexpr std::string_view kSkeyrepPreparing = " Preparing report... ";
inline constexpr std::string_view kSkeyrepExportPrompt = "Export to";
inline constexpr std::string_view kSkeyrepExported = "Report exported to ";

/// The Source Analysis screen (`skeyrep`): one row per mailed source key (and, over every
/// key, a blank-key row mailed once for the orders without a key) with the sales of its
/// counted orders in the range, their number and the sales per mailed piece (`salesbook`),
/// best key first. The archived years add into the same rows. Preview, Print (printer
/// dialog) and "Export to Excel" (every column, by the spreadsheet writer); no sales ID, no
/// export box.
class SkeyrepScreen : public KeyedReportScreen {
public:
    static constexpr std::string_view kFormName = "skeyrep";
    std::string_view formName() const override { return kFormName; }

    explicit SkeyrepScreen(core::Session& session);

    bool includecancel() const { return m_includecancel; }
    /// "Include Cancelled Orders".
    void setIncludecancel(bool on) { m_includecancel = on; }
    /// "Export to Excel": runreport("EXPORT").
    void exportToExcel() { runreport(Output::File); }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
    void produceFile(const frame::ReportRun& run, platform::Table& rows) override;

private:
    bool m_includecancel = true;
};

/// The launcher `skeyrep`: the screen, modal.
void skeyrep(core::Session& session);

/// Registers the layout `skrep`.
void registerSkeyrepLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales
