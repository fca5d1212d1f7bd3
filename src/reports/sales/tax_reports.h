#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_layout.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

/// Registers the modules `itsoldrp`, `saltaxrp` and `taxcstrp`.
void registerTaxReportModules(core::Modules& modules);
/// Registers the layouts of the Quantity Sold by Item, Sales Tax and Tax by Customer reports.
void registerTaxReportLayouts(platform::ReportCatalog& catalog);

/// A value of a run as a banner prints it: dates MM/DD/YYYY, text without trailing blanks;
/// "" when the run has no such value.
[[nodiscard]] std::string bannerValue(const platform::ReportValues& values, const char* name);
/// A money column: two decimals, thousands grouped.
[[nodiscard]] platform::ReportColumn moneyColumn(const char* caption, const char* field,
                                                 double width = 70);
/// The column "Customer": last name, a comma and a blank, first name.
[[nodiscard]] platform::ReportColumn customerNameColumn(double width);

/// A typed entry in upper case, cut to `width` characters.
[[nodiscard]] std::string upperField(std::string_view typed, size_t width);

/// A work table `temporary_summary` of `columns` of every row of `rows` in its stored order,
/// open in the work area of that name (replacing an earlier one).
platform::Table& columnCopy(core::Session& session, platform::Table& rows,
                            const std::vector<std::string>& columns);

/// Writes `columns` of every row of `rows`, in its stored order, to the spreadsheet `file`
/// (.xlsx takes every row) with no count message; a copy that fails says why. True when the
/// file was written.
bool writeColumns(core::Session& session, platform::Table& rows,
                  const std::vector<std::string>& columns, const std::string& file);

}  // namespace quorvane::reports::sales
