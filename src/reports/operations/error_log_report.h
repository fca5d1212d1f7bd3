#pragma once

#include <optional>
#include <string_view>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kErrorLogTitle = "Error Log Report";
inline constexpr std::string_view kErrorLogEmpty = "There are no error records for this report.";
inline constexpr std::string_view kErrorLogGathering = "Gathering data for report ...";
inline constexpr std::string_view kErrorLogByProgram = "error_log_report";
inline constexpr std::string_view kErrorLogByNumber = "error_log_report_by_error_num";

/// The screen "Error Log Report" (`Error_Log_Report`): the rows of `errorlog` over a date
/// and time range, by error number (every row) or by program and line (one counted row per
/// program, line and error number, most frequent first).
class ErrorLogScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "error_log_report";
    std::string_view formName() const override { return kFormName; }

    enum Sort { ByErrorNumber = 1, ByProgramAndLine = 2 };
    enum Mode { Summary = 1, Detail = 2 };

    explicit ErrorLogScreen(core::Session& session);

    int n_sort_selection = ByProgramAndLine;
    int n_summary_or_detail = Summary;
    bool l_show_only_fatal_errors = false;
    /// "Do not show errors with 0 error number".
    bool hideZeroErrors = true;

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
};

void Error_Log_Report(core::Session& session);
void registerErrorLogModules(core::Modules& modules);
/// The layouts `error_log_report` over `Error_header` and `error_log_report_by_error_num`
/// over `temp_errorlog`.
void registerErrorLogLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
