#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

// What the salesperson screens share: the associate table built from the logins, work
// tables filled by one SQL statement, and the preview followed by a printing question.

/// The associate table and its work area.
inline constexpr std::string_view kSaleasscRows = "saleassc";

/// One row of `saleassc`.
struct Associate {
    std::string salesId;
    std::string salesname;
    /// "Yes" when chosen, "No " when not (as the list shows it).
    std::string usename;
};

/// Builds `saleassc` afresh in its work area: one row per login of `logins` with its
/// `sales_id` and `salesname`, `usename` "No ", on the tag `sales_id`. Returns the rows in
/// that order.
std::vector<Associate> buildSaleassc(core::Session& session);

/// The SQL name of an open work area's table.
[[nodiscard]] std::string workSql(core::Session& session, const platform::Table& table);

/// A work table of the registry's layout `name` made anew in the work area of its name, its
/// columns `columns` filled by `select` (values bound), every other column blank; on the
/// layout's tags (hidden keys computed), at its top on `order` ("" for the natural order).
platform::Table& fillLayoutTable(core::Session& session, std::string_view name,
                                 const std::vector<std::string>& columns, const std::string& select,
                                 const std::vector<platform::Value>& params,
                                 std::string_view order = {});

/// A work table of the fields given (no tags) made anew under `alias` from `select`, which
/// yields every field in order; at its top in the order the rows were selected.
platform::Table& fillFieldsTable(core::Session& session, std::string_view alias,
                                 std::vector<platform::FieldDef> fields, const std::string& select,
                                 const std::vector<platform::Value>& params);

/// The preview of a request; then `question` (Yes/No), and Yes sends the same request to the
/// printer after the printer dialog.
void previewThenAskToPrint(core::Session& session, platform::ReportRequest request,
                           const std::string& question);

}  // namespace quorvane::reports::sales
