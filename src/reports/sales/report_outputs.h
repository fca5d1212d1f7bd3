#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_layout.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
struct FieldDef;
class Table;
class TableSchema;
}  // namespace quorvane::platform

namespace quorvane::reports::frame {
struct Selection;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::sales {

/// The columns of a report's work table `rows` that its spreadsheet copy holds, made anew
/// as `temporary_summary` in its work area and returned at its top. `orderBy` names the
/// work table's columns (SQL); "" keeps the stored order: the live rows first, then the
/// archived years newest first, whatever order the table stands on.
platform::Table& copyColumns(core::Session& session, platform::Table& rows,
                             const std::vector<std::string>& columns,
                             const std::string& orderBy = {});

/// Puts one pass of a selection in the order `order` (SQL over its tables): the stored order
/// its rows take, and the order they are inserted in, so the work table's record numbers
/// follow the stored order too and rows of equal key on any tag keep it. Call it once the
/// selection's `from` is complete.
void orderPass(frame::Selection& selection, const std::string& order);

/// Adds to a selection one column for each field of `layout` that `expression` gives SQL
/// for, in the layout's order; a field given "" is left to its blank.
void selectLayoutColumns(frame::Selection& selection, const platform::TableSchema& layout,
                         const std::function<std::string(const platform::FieldDef&)>& expression);

/// A join of the stored table `table` (SQL name) as `alias` on `alias.key = on` that takes
/// the first row of each key only, so a key stored twice gives no second line.
[[nodiscard]] std::string firstRowJoin(const std::string& table, const std::string& alias,
                                       const std::string& key, const std::string& on);

/// Writes `table` in its order to the spreadsheet `file`: .xlsx takes every row. A failure
/// is shown; false then.
bool writeWholeTable(core::Session& session, platform::Table& table, const std::string& file);

// --- the layouts ---------------------------------------------------------------------------

/// The criteria line under a layout's title: "From <begdate> To <enddate>", then
/// `keyCaption` and `advert` when a caption is given, "   Sales ID: " and `sales_id` when
/// one was typed, "   Processed orders only" with `processedonly` and "   Cancelled orders
/// included" with `includecancel`.
[[nodiscard]] platform::TextLine criteriaLine(std::string keyCaption);

/// A column of amounts with thousands separators.
[[nodiscard]] platform::ReportColumn amountColumn(const char* caption, const char* field,
                                                  double width, int decimals = 2);

}  // namespace quorvane::reports::sales
