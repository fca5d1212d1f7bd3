#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// The most records a spreadsheet copy takes (the row limit of the older workbook format,
/// which the report screens still promise).
inline constexpr int64_t kCopy2XlsMaxRecords = 65'535;
/// The largest copy the older workbook writer made directly; larger ones went through the
/// spreadsheet application. Both are written directly here.
inline constexpr int64_t kCopy2XlsDirectRecords = 16'383;
/// The wait text of a spreadsheet copy.
inline constexpr std::string_view kCopy2XlsWaitText = "Creating Excel file ...";

/// A spreadsheet file name as the user gave it; only the workstation folder `c:\dravo`
/// stands for a folder of this machine.
[[nodiscard]] std::filesystem::path spreadsheetPath(Session& session, const std::string& name);

/// A whole number with thousands separators ("65,536").
[[nodiscard]] std::string withThousands(int64_t number);

/// Copies the table of the selected work area (its undeleted rows, in its order and under
/// its filter) to a spreadsheet: .xlsx, or comma-separated text for a name ending ".csv".
/// Returns the number of records copied; -1 for a file name that is not text or cannot be
/// written, -2 when no table is open, -3 for more than 65,535 records (deleted ones
/// counted); -4 (no spreadsheet application) cannot arise, as none is needed. Each failure
/// shows its message; the count is shown unless `hideCount` is true.
[[nodiscard]] int64_t Copy2XLS(Session& session, const platform::Value& fileName,
                               std::optional<bool> hideCount = std::nullopt);

/// Runs `request` over the rows of `table` that `keep` passes (every row when `keep` is
/// empty), from the top in the order `order` (the table's own when ""). The table's order
/// and row are put back and its filter taken off however the run ends. Nothing runs, and
/// the answer is empty, when the session has no report service.
std::optional<platform::ReportOutcome> reportOverRows(
    Session& session, platform::ReportRequest request, platform::Table& table,
    std::function<bool(const platform::Record&)> keep, std::string_view order = {});

/// Creates the chart properties and chart data tables as work tables under the stems of the
/// two file names (replacing tables of those names), open for the caller to fill.
void g_Create_Graph_Tables(Session& session, std::string_view propertyFile,
                           std::string_view dataFile);

/// The slice colours of a pie: `color1` of each row of the selected chart data table, from
/// the first row on, in the cycle "Red", "Navy", ... "Black".
void g_Assign_Pie_Chart_Colors(Session& session);

}  // namespace quorvane::core
